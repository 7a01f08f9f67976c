// Build tool: writes the window's icon at one size as raw RGBA bytes, row after row, for the browser's build to pack
// as the PNGs its manifest names (tools/web_site.py png): the browser's build tools run under node, which has no PNG
// library to link. Usage: rokumasu_icon_pixels SIZE OUT.rgba
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "window/icon.h"

int main(int argc, char* argv[]) {
  int size = 0;
  const std::string_view text = argc == 3 ? argv[1] : "";
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  if (error != std::errc{} || end != text.data() + text.size() || size < 16 || size > 1024) {
    std::fprintf(stderr, "usage: rokumasu_icon_pixels SIZE OUT.rgba  (SIZE from 16 to 1024)\n");
    return 2;
  }
  std::vector<std::uint8_t> rgba;
  for (const std::uint32_t argb : MakeIcon(size)) {
    for (const int shift : {16, 8, 0, 24}) rgba.push_back(static_cast<std::uint8_t>(argb >> shift));
  }
  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr) {
    std::perror(argv[2]);
    return 1;
  }
  const bool written = std::fwrite(rgba.data(), 1, rgba.size(), out) == rgba.size();
  return std::fclose(out) == 0 && written ? 0 : 1;
}
