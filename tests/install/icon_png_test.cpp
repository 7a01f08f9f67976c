// The icons the install puts in the hicolor theme: PNGs with alpha holding
// exactly the window icon's pixels, enlarged by whole pixels or drawn at 48.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "window/icon.h"

namespace {
struct PngPixels {
  bool has_alpha = false;
  int width = 0, height = 0;
  std::vector<std::uint32_t> argb;  // 0xAARRGGBB, row after row
};

// Reads a PNG with libpng as 8-bit RGBA; fails the test when it cannot.
PngPixels ReadPng(const std::string& path) {
  PngPixels out;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    ADD_FAILURE() << path << ": " << image.message;
    return out;
  }
  out.has_alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> rgba(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0) {
    ADD_FAILURE() << path << ": " << image.message;
    return out;
  }
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
    out.argb.push_back(std::uint32_t{rgba[i + 3]} << 24 | std::uint32_t{rgba[i]} << 16 |
                       std::uint32_t{rgba[i + 1]} << 8 | rgba[i + 2]);
  }
  return out;
}

// Each pixel of `icon` (size × size) as a `scale` × `scale` block.
std::vector<std::uint32_t> Enlarge(const std::vector<std::uint32_t>& icon, int size, int scale) {
  const int big = size * scale;
  std::vector<std::uint32_t> out(static_cast<std::size_t>(big * big));
  for (int y = 0; y < big; ++y) {
    for (int x = 0; x < big; ++x) {
      out[static_cast<std::size_t>(y * big + x)] = icon[static_cast<std::size_t>(y / scale * size + x / scale)];
    }
  }
  return out;
}

struct InstalledIcon {
  int size;
  int drawn_at;  // the size of the picture it enlarges
};

class InstalledIcons : public testing::TestWithParam<InstalledIcon> {};

// Whether two square pictures of `side` agree pixel for pixel; else where
// they first differ, and on how many pixels.
testing::AssertionResult SamePicture(const std::vector<std::uint32_t>& seen, const std::vector<std::uint32_t>& expected,
                                     int side) {
  if (seen.size() != expected.size())
    return testing::AssertionFailure() << seen.size() << " pixels, not " << expected.size();
  std::size_t first = seen.size(), differ = 0;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    if (seen[i] == expected[i]) continue;
    if (differ++ == 0) first = i;
  }
  if (differ == 0) return testing::AssertionSuccess();
  const auto at = static_cast<int>(first);
  return testing::AssertionFailure() << differ << " pixels differ, the first at (" << at % side << ", " << at / side
                                     << "): " << std::hex << seen[first] << " where " << expected[first]
                                     << " is expected";
}

TEST_P(InstalledIcons, HoldTheWindowIconsPixels) {
  const char* theme = std::getenv("ROKUMASU_STAGED_HICOLOR");
  ASSERT_NE(theme, nullptr) << "ROKUMASU_STAGED_HICOLOR names the staged hicolor folder";
  const InstalledIcon icon = GetParam();
  const std::string side = std::to_string(icon.size);
  const PngPixels png = ReadPng(std::string(theme) + "/" + side + "x" + side + "/apps/io.github.rokumasu.Rokumasu.png");
  ASSERT_EQ(png.width, icon.size);
  ASSERT_EQ(png.height, icon.size);
  EXPECT_TRUE(png.has_alpha) << "the margin must stay transparent";
  const std::vector<std::uint32_t> expected =
      Enlarge(MakeIcon(icon.drawn_at), icon.drawn_at, icon.size / icon.drawn_at);
  EXPECT_TRUE(SamePicture(png.argb, expected, icon.size)) << "the " << side << " icon beside the window icon";
}

INSTANTIATE_TEST_SUITE_P(HicolorSizes, InstalledIcons,
                         testing::Values(InstalledIcon{32, 32}, InstalledIcon{48, 48}, InstalledIcon{64, 32},
                                         InstalledIcon{128, 32}, InstalledIcon{256, 32}),
                         [](const auto& param_info) { return std::to_string(param_info.param.size); });
}  // namespace
