// Build tool: writes the window's icon at the sizes Windows shows a program's
// file at, as one .ico of 32-bit images with alpha, for the Windows program's
// resources, or at the sizes given, for the browser's page. Usage:
// rokumasu_make_ico OUT.ico [SIZE...]
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "window/icon.h"

namespace {
constexpr int kWindowsSizes[] = {16, 24, 32, 48, 64, 256};

void Put16(std::vector<std::uint8_t>& out, unsigned v) {
  for (int shift : {0, 8}) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift : {0, 8, 16, 24}) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// One image as an .ico holds it: a bitmap header of twice the height (the
// colours and the mask), the 0xAARRGGBB pixels bottom row first, and an
// all-clear mask, since the alpha says what shows.
std::vector<std::uint8_t> IconImage(int size) {
  const std::vector<std::uint32_t> argb = MakeIcon(size);
  std::vector<std::uint8_t> out;
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(size));
  Put32(out, static_cast<std::uint32_t>(2 * size));
  Put16(out, 1);
  Put16(out, 32);
  for (int i = 0; i < 6; ++i) Put32(out, 0);  // no compression; sizes and colours unused
  for (int y = size - 1; y >= 0; --y) {
    for (int x = 0; x < size; ++x) Put32(out, argb[static_cast<std::size_t>(y * size + x)]);
  }
  const std::size_t mask_row = static_cast<std::size_t>((size + 31) / 32 * 4);
  out.resize(out.size() + mask_row * static_cast<std::size_t>(size), 0);
  return out;
}
}  // namespace

int main(int argc, char* argv[]) {
  std::vector<int> sizes(std::begin(kWindowsSizes), std::end(kWindowsSizes));
  if (argc > 2) sizes.assign(argc - 2, 0);
  for (int i = 2; i < argc; ++i) sizes[static_cast<std::size_t>(i - 2)] = std::atoi(argv[i]);
  const bool sizes_known = std::all_of(sizes.begin(), sizes.end(), [](int size) { return size >= 16 && size <= 256; });
  if (argc < 2 || !sizes_known) {
    std::fprintf(stderr, "usage: rokumasu_make_ico OUT.ico [SIZE...] (sizes 16 to 256)\n");
    return 2;
  }
  std::vector<std::vector<std::uint8_t>> images;
  for (int size : sizes) images.push_back(IconImage(size));
  std::vector<std::uint8_t> file;
  Put16(file, 0);
  Put16(file, 1);  // an icon
  Put16(file, static_cast<unsigned>(images.size()));
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const int size = sizes[i];
    file.push_back(static_cast<std::uint8_t>(size >= 256 ? 0 : size));  // 0 stands for 256
    file.push_back(static_cast<std::uint8_t>(size >= 256 ? 0 : size));
    file.push_back(0);  // no palette
    file.push_back(0);
    Put16(file, 1);
    Put16(file, 32);
    Put32(file, static_cast<std::uint32_t>(images[i].size()));
    Put32(file, offset);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const std::vector<std::uint8_t>& image : images) file.insert(file.end(), image.begin(), image.end());
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  return std::fclose(out) == 0 && written ? 0 : 1;
}
