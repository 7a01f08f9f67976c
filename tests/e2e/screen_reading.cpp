// Reading the title's menu, the board's cells and the previews off a picture.
#include "screen_reading.h"

#include <sstream>
#include <vector>

#include "board/panel.h"
#include "support/pixels.h"
#include "text_looks.h"
#include "window/frm_game.h"

namespace {

constexpr int kDesktopTwipsPerPixel = 15;

// What the menu's items read.
constexpr std::array<const char*, kMenuItems> kMenuTexts = {"ひたすらモード", "ぱずるモード", "ゲームをやめる"};

// The title and its shadow lie in this band, and nothing else does; it keeps
// off the sides, so that a pixel's shadow or title lies on the picture.
constexpr Rect kTitleBand{2, kTitle.at.y - 6, kGameWidth - 2, kTitle.at.y + 134};
constexpr int kShadowOffset = 2;
// Parts of the title screen that no text reaches: left of the title and the
// menu above the credit line, and between the title's shadow and the menu.
constexpr std::array<Rect, 2> kClearOfText = {Rect{0, kTitleBand.y0, kTitle.at.x, kCreditAt.y - 2},
                                              Rect{0, kTitleBand.y1, kGameWidth, kMenu[0].at.y - 6}};

// Whether `c` lies between black and the title's colour, channel by channel:
// what the title drawn over its black shadow gives, and never the background.
bool BetweenBlackAndTitle(Color c) {
  for (int shift : {0, 8, 16}) {
    if (((c >> shift) & 0xFFu) > ((Shade::Title >> shift) & 0xFFu)) return false;
  }
  return true;
}

::testing::AssertionResult ShowsShadowedTitle(const Surface& shot) {
  int title = 0, shadow = 0;
  for (int y = kTitleBand.y0; y < kTitleBand.y1; ++y) {
    for (int x = kTitleBand.x0; x < kTitleBand.x1; ++x) {
      const Color c = shot.Pixel(x, y);
      if (c == Shade::Title) {
        ++title;
        if (x < kTitle.at.x || y < kTitle.at.y)
          return ::testing::AssertionFailure() << "title colour left of or above the title at " << x << "," << y;
        if (!BetweenBlackAndTitle(shot.Pixel(x + kShadowOffset, y + kShadowOffset)))
          return ::testing::AssertionFailure() << "no shadow right and below the title's pixel " << x << "," << y;
      } else if (c == Shade::Black) {
        ++shadow;
        if (shot.Pixel(x - kShadowOffset, y - kShadowOffset) != Shade::Title)
          return ::testing::AssertionFailure() << "black pixel " << x << "," << y << " is no shadow of the title";
      }
    }
  }
  if (title < 1000 || shadow < 200)
    return ::testing::AssertionFailure() << "title " << title << " pixels, shadow " << shadow;
  return ::testing::AssertionSuccess();
}

bool OnRing(int x, int y, int lo, int hi) {
  const bool inside = x >= lo && x <= hi && y >= lo && y <= hi;
  return inside && (x == lo || x == hi || y == lo || y == hi);
}

constexpr int kLast = kPanelSize - 1;
constexpr int kMarkLo = 16;  // the target mark is the ring from 16 to 47 of the cell
constexpr int kMarkHi = 47;

// Whether the panel's inside is the empty face, with the target mark or not.
bool IsEmptyFace(const Surface& shot, Point at, bool marked) {
  for (int y = 1; y < kLast; ++y) {
    for (int x = 1; x < kLast; ++x) {
      const Color want = marked && OnRing(x, y, kMarkLo, kMarkHi) ? Shade::Yellow : Shade::DarkGreen;
      if (shot.Pixel(at.x + x, at.y + y) != want) return false;
    }
  }
  return true;
}

// Pieces of `color` inside the panel, a pixel touching another at a side or
// a corner; the pips of a face lie well apart.
int CountBlobs(const Surface& shot, Point at, Color color) {
  std::vector<bool> seen(kPanelSize * kPanelSize, false);
  auto take = [&](int x, int y) {
    if (x < 1 || y < 1 || x >= kLast || y >= kLast || seen[y * kPanelSize + x]) return false;
    if (shot.Pixel(at.x + x, at.y + y) != color) return false;
    seen[y * kPanelSize + x] = true;
    return true;
  };
  int blobs = 0;
  for (int y0 = 1; y0 < kLast; ++y0) {
    for (int x0 = 1; x0 < kLast; ++x0) {
      if (!take(x0, y0)) continue;
      ++blobs;
      std::vector<Point> todo{{x0, y0}};
      while (!todo.empty()) {
        const Point p = todo.back();
        todo.pop_back();
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            if (take(p.x + dx, p.y + dy)) todo.push_back(Point{p.x + dx, p.y + dy});
          }
        }
      }
    }
  }
  return blobs;
}

// A die face: small pips on its ground, or the large red pip of 1 with its
// black outline. Any other colour inside makes it no face.
CellLook ReadFace(const Surface& shot, Point at, CellKind kind, Color ground, Color pip) {
  const Rect inside = Block(at.x + 1, at.y + 1, kLast - 1, kLast - 1);
  const int red = CountColor(shot, inside, Shade::Red);
  const int known = CountColor(shot, inside, ground) + CountColor(shot, inside, pip) + red;
  if (known != (kLast - 1) * (kLast - 1)) return CellLook{};
  // The large pip's outline is black: the small pips' colour on a white face.
  const int outlines = pip == Shade::Black ? 1 : 0;
  const int pips = CountBlobs(shot, at, pip);
  if (red > 0) return pips == outlines ? CellLook{kind, 1} : CellLook{};
  return pips >= 2 && pips <= 5 ? CellLook{kind, pips} : CellLook{};
}

}  // namespace

float PointsOf(int base_size) { return static_cast<float>(base_size) * FontScaleFor(kDesktopTwipsPerPixel); }

Rect MenuItemArea(int item) {
  return Block(0, kMenu[static_cast<std::size_t>(item)].at.y, kGameWidth, kMenuBands.pitch);
}

Point OnMenuItem(int item) { return InMenuBand(item); }

::testing::AssertionResult ShowsHighlight(const Surface& shot, int item) {
  for (int i = 0; i < kMenuItems; ++i) {
    const TextPlace& at = kMenu[static_cast<std::size_t>(i)].at;
    const Color want = i == item ? Shade::Blue : Shade::Navy;
    if (!ShowsGameText(shot, MenuItemArea(i), Shade::Background, at.x, at.y, PointsOf(at.size), want,
                       kMenuTexts[static_cast<std::size_t>(i)]))
      return ::testing::AssertionFailure() << "menu item " << i << " is not shown in " << (i == item ? "blue" : "navy");
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult ShowsTitleScreen(const Surface& shot) {
  for (const Rect& r : kClearOfText) {
    if (!AllColor(shot, r, Shade::Background))
      return ::testing::AssertionFailure()
             << "not all background in " << r.x0 << "," << r.y0 << "-" << r.x1 << "," << r.y1;
  }
  return ShowsShadowedTitle(shot);
}

std::string Describe(const CellLook& look) {
  switch (look.kind) {
    case CellKind::Empty:
      return "empty";
    case CellKind::Target:
      return "target";
    case CellKind::WhiteFace:
      return "white " + std::to_string(look.pips);
    case CellKind::BlackFace:
      return "black " + std::to_string(look.pips);
    case CellKind::Other:
      break;
  }
  return "no face";
}

Point CellCorner(int col, int row) { return Point{kBoardLeft + kPanelSize * col, kBoardTop + kPanelSize * row}; }

Point CellMiddle(int col, int row) {
  const Point corner = CellCorner(col, row);
  return Point{corner.x + kPanelSize / 2, corner.y + kPanelSize / 2};
}

CellLook ReadPanel(const Surface& shot, Point at) {
  const Color border = shot.Pixel(at.x, at.y);
  for (int i = 0; i < kPanelSize; ++i) {
    for (Point p : {Point{i, 0}, Point{i, kLast}, Point{0, i}, Point{kLast, i}}) {
      if (shot.Pixel(at.x + p.x, at.y + p.y) != border) return CellLook{};
    }
  }
  if (border == Shade::White) return ReadFace(shot, at, CellKind::BlackFace, Shade::Black, Shade::Grey);
  if (border != Shade::Black) return CellLook{};
  if (IsEmptyFace(shot, at, false)) return kEmptyCell;
  if (IsEmptyFace(shot, at, true)) return kTargetCell;
  return ReadFace(shot, at, CellKind::WhiteFace, Shade::White, Shade::Black);
}

Surface PanelPicture(const Surface& shot, Point at) {
  Surface panel(kPanelSize, kPanelSize);
  BitBlt(panel, 0, 0, kPanelSize, kPanelSize, shot, at.x, at.y);
  return panel;
}

bool ShowsPanel(const Surface& shot, Point at, const Surface& panel) {
  return SameArea(PanelPicture(shot, at), panel, Block(0, 0, kPanelSize, kPanelSize));
}

BoardLooks ReadBoard(const Surface& shot) {
  BoardLooks looks;
  for (int c = 0; c < kBoardCells; ++c) {
    for (int r = 0; r < kBoardCells; ++r) looks[c][r] = ReadPanel(shot, CellCorner(c, r));
  }
  return looks;
}

BoardLooks OpenedBoard() {
  BoardLooks board;
  for (int c = 0; c < kBoardCells; ++c) {
    for (int r = 0; r < kBoardCells; ++r) {
      const bool around_middle = c >= 1 && c <= 3 && r >= 1 && r <= 3;
      board[c][r] = around_middle ? kTargetCell : kEmptyCell;
    }
  }
  return board;
}

::testing::AssertionResult BoardShows(const Surface& shot, const BoardLooks& expected) {
  const BoardLooks seen = ReadBoard(shot);
  std::ostringstream wrong;
  for (int r = 0; r < kBoardCells; ++r) {
    for (int c = 0; c < kBoardCells; ++c) {
      if (seen[c][r] != expected[c][r])
        wrong << " (" << c << "," << r << ") shows " << Describe(seen[c][r]) << ", not " << Describe(expected[c][r])
              << ";";
    }
  }
  if (wrong.str().empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "cells" << wrong.str();
}

::testing::AssertionResult ShowsModeName(const Surface& shot, const char* name) {
  // Both modes' names lie at one place, right of the board above "PANEL".
  const TextPlace& at = kModeNames[0].at;
  if (ShowsGameText(shot, Rect{kBoardRight + 16, 0, kGameWidth, kHeadings[0].at.y - 4}, Shade::Background, at.x, at.y,
                    PointsOf(at.size), Shade::Blue, name))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the mode name does not read " << name;
}

Rect AreaOfColor(const Surface& shot, Color color) {
  Rect box{shot.Width(), shot.Height(), 0, 0};
  for (int y = 0; y < shot.Height(); ++y) {
    const Color* row = shot.Row(y);
    for (int x = 0; x < shot.Width(); ++x) {
      if (row[x] != color) continue;
      box = Rect{std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
    }
  }
  return box.Empty() ? Rect{} : box;
}

Surface Crop(const Surface& shot, const Rect& r) {
  Surface part(r.x1 - r.x0, r.y1 - r.y0);
  BitBlt(part, 0, 0, part.Width(), part.Height(), shot, r.x0, r.y0);
  return part;
}

std::optional<Surface> WholePixels(const Surface& shot, int scale, std::string& why) {
  Surface picture(shot.Width() / scale, shot.Height() / scale);
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const Color c = shot.Pixel(x * scale, y * scale);
      if (!AllColor(shot, Block(x * scale, y * scale, scale, scale), c)) {
        why = "the square of picture pixel " + std::to_string(x) + "," + std::to_string(y) + " is not of one colour";
        return std::nullopt;
      }
      picture.MutableRow(y)[x] = c;
    }
  }
  return picture;
}
