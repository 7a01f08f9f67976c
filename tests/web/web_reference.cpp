// What the Linux headless game shows for a seed, for the browser tests to compare the page's canvas with: the title,
// and a game's screen after its opening and after each press, with the time area at each time shown while it waits.
// Usage: rokumasu_web_reference SEED OUT_DIR [endless|puzzle CELL...], a CELL as "col,row". Writes raw RGB
// pictures (640 x 480, top row first) and OUT_DIR/manifest.json naming them. rokumasu_web_reference --layout
// prints where the game draws what the browser tests look at and press, from the game's layout table, as JSON;
// rokumasu_web_reference --icon SIZE OUT writes the window's icon at SIZE as raw RGBA, for the page's icons to be
// compared with.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "support/scene.h"
#include "window/icon.h"

namespace {

// Where the time is shown, and how many of its values a step records: the
// browser may wait this many tenths before it looks.
constexpr Rect kTimeShown = kTimeArea.area;
constexpr int kTimesRecorded = 40;
// Frames a step may take to come back to waiting (the opening, a long
// chain); more is a fault.
constexpr int kMostFramesToSettle = 400;

// One run of the game from its start, pressing without waiting.
class Player {
 public:
  explicit Player(std::uint32_t seed) : scene_({.seed = seed}) {
    Tick();  // the first title frame
  }

  void Tick() { scene_.Tick(); }

  const Surface& Screen() const { return scene_.host.screen; }
  BoardAccess& Board() { return board_; }

  // A press on menu item `item` as the player makes it: the pointer onto the
  // item, a title frame to highlight it, the press.
  void Choose(int item) {
    const Spot at = InMenuBand(item);
    frm_.MouseMove(0, 0, static_cast<float>(at.x), static_cast<float>(at.y));
    Tick();
    scene_.PressMenuItem(item);
  }

  // Runs frames until the board waits for the player again or the game is
  // over; false when it does neither.
  bool Settle() {
    for (int frame = 0; frame < kMostFramesToSettle; ++frame) {
      Tick();
      if (Settled()) return true;
    }
    return false;
  }
  bool Settled() { return board_.State() == BoardState::Waiting || board_.State() == BoardState::Over; }

  // A press on the middle of cell (col, row) and the frame that acts on it;
  // whether the board placed a panel there.
  bool Press(int col, int row) {
    const int before = board_.Panel(col, row).GetNumber();
    scene_.ClickCell(col, row);
    Tick();
    return before == 0 && board_.Panel(col, row).GetNumber() != 0;
  }

 private:
  Scene scene_;
  FrmGame& frm_ = scene_.frm;
  BoardAccess& board_ = scene_.board;
};

std::string Json(const Rect& r) {
  return "[" + std::to_string(r.x0) + ", " + std::to_string(r.y0) + ", " + std::to_string(r.x1) + ", " +
         std::to_string(r.y1) + "]";
}

// Where the browser tests look and press, each area as [x0, y0, x1, y1] with
// its right and bottom edges left out: the picture, the board and its cell
// size, the panels to come, the time's area, a point on each menu item and
// the band the pointer highlights it in.
std::string LayoutJson() {
  std::string previews, menu, bands;
  for (const Spot& p : kPreviews) {
    previews += (previews.empty() ? "" : ", ") + Json(Rect{p.x, p.y, p.x + kPanelSize, p.y + kPanelSize});
  }
  for (int item = 0; item < static_cast<int>(kMenu.size()); ++item) {
    const Spot at = InMenuBand(item);
    menu += (menu.empty() ? "[" : ", [") + std::to_string(at.x) + ", " + std::to_string(at.y) + "]";
    bands += (bands.empty() ? "" : ", ") + Json(MenuBandArea(item));
  }
  return "{\"picture\": [" + std::to_string(kGameWidth) + ", " + std::to_string(kGameHeight) +
         "], \"board\": " + Json(kBoardArea) + ", \"cell\": " + std::to_string(kPanelSize) + ", \"previews\": [" +
         previews + "], \"time_area\": " + Json(kTimeShown) + ", \"menu\": [" + menu + "], \"menu_bands\": [" + bands +
         "]}";
}

void Write(const Surface& s, const Rect& r, const std::string& path) {
  std::vector<char> rgb;
  for (int y = r.y0; y < r.y1; ++y) {
    for (int x = r.x0; x < r.x1; ++x) {
      const Color c = s.Pixel(x, y);
      rgb.push_back(static_cast<char>(c >> 16));
      rgb.push_back(static_cast<char>(c >> 8));
      rgb.push_back(static_cast<char>(c));
    }
  }
  std::ofstream(path, std::ios::binary).write(rgb.data(), static_cast<std::streamsize>(rgb.size()));
}

struct Cell {
  int col = 0, row = 0;
};

// Plays the game to the moment it settles after `presses` (none: after its
// opening), writes that screen as `name`.rgb, then lets the board wait and
// writes the time area for each time it shows; returns the step's entry of
// the manifest, or nothing when the game did not settle.
std::optional<std::string> RecordStep(std::uint32_t seed, const std::string& dir, int item,
                                      const std::vector<Cell>& presses, const std::string& name) {
  Player player(seed);
  player.Choose(item);
  if (!player.Settle()) return std::nullopt;
  bool placed = false;
  for (const Cell& cell : presses) {
    placed = player.Press(cell.col, cell.row);
    if (!player.Settled() && !player.Settle()) return std::nullopt;
  }
  BoardAccess& board = player.Board();
  Write(player.Screen(), kWholePicture, dir + "/" + name + ".rgb");
  std::string step = "{\"screen\": \"" + name + ".rgb\", \"placed\": " + (placed ? "true" : "false") +
                     ", \"score\": " + std::to_string(board.Score()) + ", \"level\": " + std::to_string(board.Level()) +
                     ", \"state\": " + std::to_string(static_cast<int>(board.State())) + ", \"times\": [";
  int shown = -1, recorded = 0;
  while (recorded < kTimesRecorded && board.State() == BoardState::Waiting) {
    if (const int now = (board.Time() + 9) / 10; now != shown) {
      const std::string file = name + "-time-" + std::to_string(now) + ".rgb";
      Write(player.Screen(), kTimeShown, dir + "/" + file);
      step += std::string(recorded ? ", " : "") + "[" + std::to_string(now) + ", \"" + file + "\"]";
      shown = now;
      ++recorded;
    }
    player.Tick();
  }
  return step + "]}";
}

// The icon's 0xAARRGGBB pixels as bytes R, G, B, A, row after row.
void WriteIcon(int size, const std::string& path) {
  std::vector<char> rgba;
  for (const std::uint32_t argb : MakeIcon(size)) {
    for (const int shift : {16, 8, 0, 24}) rgba.push_back(static_cast<char>(argb >> shift));
  }
  std::ofstream(path, std::ios::binary).write(rgba.data(), static_cast<std::streamsize>(rgba.size()));
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc == 2 && std::string(argv[1]) == "--layout") {
    std::cout << LayoutJson() << "\n";
    return 0;
  }
  if (argc == 4 && std::string(argv[1]) == "--icon") {
    WriteIcon(std::atoi(argv[2]), argv[3]);
    return 0;
  }
  if (argc < 3) {
    std::cerr << "usage: rokumasu_web_reference SEED OUT_DIR [endless|puzzle CELL...]\n";
    return 2;
  }
  const auto seed = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10));
  const std::string dir = argv[2];
  Player title(seed);
  Write(title.Screen(), kWholePicture, dir + "/title.rgb");
  std::string manifest = "{\"title\": \"title.rgb\", \"steps\": [";
  if (argc > 3) {
    const int item = std::string(argv[3]) == "puzzle" ? 1 : 0;
    std::vector<Cell> presses;
    for (int i = 4; i <= argc; ++i) {
      const std::optional<std::string> step =
          RecordStep(seed, dir, item, presses, presses.empty() ? "opened" : "step-" + std::to_string(presses.size()));
      if (!step) {
        std::cerr << "the game did not settle after " << presses.size() << " presses\n";
        return 1;
      }
      manifest += (presses.empty() ? "" : ", ") + *step;
      if (i == argc) break;
      Cell cell;
      if (std::sscanf(argv[i], "%d,%d", &cell.col, &cell.row) != 2) return 2;
      presses.push_back(cell);
    }
  }
  std::ofstream(dir + "/manifest.json") << manifest << "]}\n";
  return 0;
}
