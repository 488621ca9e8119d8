/*
 * Checks bitmaps in memory and as PNG files, then the generated icons, by looking at single
 * pixels. The file tests write under the system's temporary directory, each with its own file
 * name, and remove what they wrote once it has been read. Failures are expected as
 * std::runtime_error, with the path in the message where the text is checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "art/icons.h"
#include "platform/render/bitmap.h"

using namespace eng;
using namespace art;

namespace {
std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("tracklayer_" + name)).string();
}
}  // namespace

// Red follows the column and green the row, so a mirrored or upside-down image would not compare
// equal. The uneven 5 by 3 size also shows up swapped dimensions.
TEST(RenderImage, PngRoundTripKeepsPixelsAndOrientation) {
  Bitmap img(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      std::uint8_t* p = img.At(x, y);
      p[0] = static_cast<std::uint8_t>(x * 50);
      p[1] = static_cast<std::uint8_t>(y * 100);
      p[2] = 7;
      p[3] = static_cast<std::uint8_t>(255 - x);
    }
  const std::string path = TempPath("roundtrip.png");
  WritePng(path, img);
  const Bitmap back = ReadPng(path);
  EXPECT_EQ(back.width, 5);
  EXPECT_EQ(back.height, 3);
  EXPECT_EQ(back.pixels, img.pixels);
  std::filesystem::remove(path);

  Bitmap flipped = img;
  flipped.FlipRows();
  // Row 0 now holds the old row 2, green 200; with three rows the middle one stays put at 100.
  EXPECT_EQ(flipped.At(2, 0)[1], img.At(2, 2)[1]);
  EXPECT_EQ(flipped.At(2, 1)[1], img.At(2, 1)[1]);
}

TEST(RenderImage, ErrorsNameTheFile) {
  const std::string missingDir = "/nonexistent_dir/shot.png";
  try {
    WritePng(missingDir, Bitmap(2, 2));
    // FAIL returns from the test rather than throwing, so the catch below does not swallow it.
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(missingDir), std::string::npos) << e.what();
  }
  EXPECT_THROW(WritePng(TempPath("empty.png"), Bitmap()), std::runtime_error);
  const std::string notPng = TempPath("not.png");
  std::ofstream(notPng) << "hello";
  try {
    ReadPng(notPng);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(notPng), std::string::npos) << e.what();
  }
  std::filesystem::remove(notPng);
}

TEST(RenderIcons, IconsHaveShapeAndTransparentSurroundings) {
  for (int i = 0; i < kIconCount; ++i) {
    const Icon icon = static_cast<Icon>(i);
    const Bitmap img = MakeIcon(icon, 64);
    SCOPED_TRACE(i);
    EXPECT_EQ(img.height, 64);
    EXPECT_EQ(img.width, icon == Icon::GaugeBar ? 256 : 64);
    int opaque = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) opaque += img.At(x, y)[3] > 200;
    const int total = img.width * img.height;
    // Integer division: a 64 by 64 icon needs more than 341 opaque pixels, the 256 by 64 bar more
    // than 1365.
    EXPECT_GT(opaque, total / 12);
    if (icon == Icon::White) continue;
    EXPECT_LT(opaque, total);
    EXPECT_LT(img.At(0, 0)[3], 40);  // corners stay clear: the shapes are round
    EXPECT_LT(img.At(img.width - 1, img.height - 1)[3], 40);
  }
  // The ring's centre is hollow, the circle's is not.
  EXPECT_EQ(MakeIcon(Icon::Ring, 64).At(32, 32)[3], 0);
  EXPECT_EQ(MakeIcon(Icon::Circle, 64).At(32, 32)[3], 255);
}
