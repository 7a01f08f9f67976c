// Build tool: writes the window's icon at one size as a PNG with alpha, for
// the desktop's icon theme. Usage: rokumasu_make_icon SIZE OUT.png
#include <png.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "window/icon.h"

namespace {
// The icon's 0xAARRGGBB pixels as bytes R, G, B, A, row after row.
std::vector<png_byte> ToRgbaBytes(const std::vector<std::uint32_t>& argb) {
  std::vector<png_byte> bytes;
  bytes.reserve(argb.size() * 4);
  for (const std::uint32_t p : argb) {
    for (const int shift : {16, 8, 0, 24}) bytes.push_back(static_cast<png_byte>(p >> shift));
  }
  return bytes;
}

bool WritePng(const char* path, int size, const std::vector<png_byte>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGBA;
  if (png_image_write_to_file(&image, path, 0, rgba.data(), 0, nullptr) != 0) return true;
  std::fprintf(stderr, "rokumasu_make_icon: %s: %s\n", path, image.message);
  return false;
}

// The side length in pixels, from 16 to 1024.
bool ParseSize(std::string_view text, int& size) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  return error == std::errc{} && end == text.data() + text.size() && size >= 16 && size <= 1024;
}
}  // namespace

int main(int argc, char** argv) {
  int size = 0;
  if (argc != 3 || !ParseSize(argv[1], size)) {
    std::fprintf(stderr, "usage: rokumasu_make_icon SIZE OUT.png  (SIZE from 16 to 1024)\n");
    return 2;
  }
  return WritePng(argv[2], size, ToRgbaBytes(MakeIcon(size))) ? 0 : 1;
}
