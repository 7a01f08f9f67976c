// Build tool: draws the README's pictures, the title screen and an endless
// game in play, with the game's own code on in-memory surfaces, as PNGs.
// Usage: rokumasu_draw_pictures DIR  (writes DIR/title.png and DIR/play.png)
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/scene.h"

namespace {

// The surface's 0x00RRGGBB pixels as bytes R, G, B, row after row.
std::vector<png_byte> ToRgbBytes(const Surface& s) {
  std::vector<png_byte> bytes;
  bytes.reserve(static_cast<std::size_t>(s.Width()) * static_cast<std::size_t>(s.Height()) * 3);
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x) {
      for (const int shift : {16, 8, 0}) bytes.push_back(static_cast<png_byte>(s.Pixel(x, y) >> shift));
    }
  }
  return bytes;
}

bool WritePng(const std::string& path, const Surface& s) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(s.Width());
  image.height = static_cast<png_uint_32>(s.Height());
  image.format = PNG_FORMAT_RGB;
  const std::vector<png_byte> rgb = ToRgbBytes(s);
  if (png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0) return true;
  std::fprintf(stderr, "rokumasu_draw_pictures: %s: %s\n", path.c_str(), image.message);
  return false;
}

// Whether a placement of the current number at (c, r) would merge.
bool WouldMerge(Scene& scene, int c, int r) {
  for (const auto& [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
    const int nc = c + dc, nr = r + dr;
    if (nc >= 0 && nc < 6 && nr >= 0 && nr < 6 && scene.board.Panel(nc, nr).GetNumber() == scene.board.Current()) {
      return true;
    }
  }
  return false;
}

// A target cell where the placement merges if `merge`, else one where it
// does not; any target when there is no such one. False when none is left.
bool ChooseTarget(Scene& scene, bool merge, int& col, int& row) {
  bool found = false;
  for (int c = 0; c < 6; ++c) {
    for (int r = 0; r < 6; ++r) {
      if (scene.board.Panel(c, r).GetState() != PanelState::Target) continue;
      if (WouldMerge(scene, c, r) == merge) {
        col = c, row = r;
        return true;
      }
      if (!found) col = c, row = r, found = true;
    }
  }
  return found;
}

int PanelsOnBoard(Scene& scene) {
  int n = 0;
  for (int c = 0; c < 6; ++c) {
    for (int r = 0; r < 6; ++r) n += scene.board.Panel(c, r).GetNumber() != 0;
  }
  return n;
}

// Plays `placements` placements of an endless game, each to the next
// waiting frame; false if the game ends first.
bool PlayEndless(Scene& scene, int placements) {
  if (!scene.StartAndOpen(GameMode::Endless)) return false;
  for (int i = 0; i < placements; ++i) {
    int col = 0, row = 0;
    // Fill the board a little before merging, so that the picture shows a
    // game well under way.
    if (!ChooseTarget(scene, PanelsOnBoard(scene) >= 16, col, row)) return false;
    scene.ClickCell(col, row);
    scene.Tick();
    for (int frame = 0; frame < 200 && scene.board.State() != BoardState::Waiting; ++frame) scene.Tick();
    if (scene.board.State() != BoardState::Waiting) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: rokumasu_draw_pictures DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  Scene scene;
  scene.Tick();  // the title is drawn on the first frame
  if (!WritePng(dir + "/title.png", scene.frm.PicGame)) return 1;
  if (!PlayEndless(scene, 25)) {
    std::fprintf(stderr, "rokumasu_draw_pictures: the endless game ended before its 25th placement\n");
    return 1;
  }
  return WritePng(dir + "/play.png", scene.frm.PicGame) ? 0 : 1;
}
