// The names of the board's, the panels' and the window's states, modes and
// colours, for failure messages.
#include "support/names.h"

namespace {
// Turns an enum value into a fixed word and prints it with its number. The stream operators all
// pass through Named, where the value's type picks the NameOf overload. A value that matches no
// enumerator leaves its switch and reaches the closing return, so it still prints, with its number
// to tell it by.
template <typename Enum>
std::ostream& Named(std::ostream& out, Enum value) {
  // The cast is needed: streaming the value itself would pick the operator for that enum, which
  // calls Named again without end.
  return out << NameOf(value) << " (" << static_cast<int>(value) << ")";
}
}  // namespace

const char* NameOf(BoardState state) {
  switch (state) {
    case BoardState::Opening:
      return "Opening";
    case BoardState::Waiting:
      return "Waiting";
    case BoardState::Placing:
      return "Placing";
    case BoardState::Vanishing:
      return "Vanishing";
    case BoardState::Adding:
      return "Adding";
    case BoardState::Over:
      return "Over";
  }
  // With no default label above, a compiler that checks switches can warn when a new enumerator
  // has no name here.
  return "no board state";
}

const char* NameOf(PanelState state) {
  switch (state) {
    case PanelState::Still:
      return "Still";
    case PanelState::Target:
      return "Target";
    case PanelState::Appear:
      return "Appear";
    case PanelState::Vanish:
      return "Vanish";
    case PanelState::Change:
      return "Change";
  }
  return "no panel state";
}

const char* NameOf(PanelColor color) {
  switch (color) {
    case PanelColor::White:
      return "white";
    case PanelColor::Black:
      return "black";
  }
  // A colour of 7, being neither of the two, prints as "no colour (7)".
  return "no colour";
}

const char* NameOf(GameMode mode) {
  switch (mode) {
    case GameMode::Endless:
      return "endless";
    case GameMode::Puzzle:
      return "puzzle";
  }
  return "no mode";
}

const char* NameOf(WindowState state) {
  switch (state) {
    case WindowState::Title:
      return "title";
    case WindowState::Game:
      return "game";
  }
  return "no screen";
}

std::ostream& operator<<(std::ostream& out, BoardState state) { return Named(out, state); }
std::ostream& operator<<(std::ostream& out, PanelState state) { return Named(out, state); }
std::ostream& operator<<(std::ostream& out, PanelColor color) { return Named(out, color); }
std::ostream& operator<<(std::ostream& out, GameMode mode) { return Named(out, mode); }
std::ostream& operator<<(std::ostream& out, WindowState state) { return Named(out, state); }
