/*
 * Checks reading the screen's pixels and encoding them as JPEG. The first test shrinks the
 * runtime's screen and reads inside it, beyond it and with a scripted failure. The second encodes
 * generated images and compares the size that FrameSize finds in the bytes with the size that went
 * in.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/render/Display.h"
#include "engine/render/ScreenCapture.h"

using namespace engine;

namespace {

// The frame header of a baseline JPEG: height and width follow the precision byte.
std::pair<int, int> FrameSize(const std::vector<std::uint8_t>& jpeg) {
  // Starts behind the two-byte start marker. The bound keeps the furthest byte read, i + 8, inside
  // the data.
  for (std::size_t i = 2; i + 9 < jpeg.size();) {
    if (jpeg[i] != 0xFF) return {-1, -1};
    const int marker = jpeg[i + 1];
    const int length = jpeg[i + 2] << 8 | jpeg[i + 3];
    // For a 13 by 7 image the height bytes are 0 and 7 and the width bytes 0 and 13, which gives
    // {13, 7}.
    if (marker == 0xC0) return {jpeg[i + 7] << 8 | jpeg[i + 8], jpeg[i + 5] << 8 | jpeg[i + 6]};
    // A segment's length counts its own two bytes but not the two of the marker.
    i += 2 + static_cast<std::size_t>(length);
  }
  return {-1, -1};
}

}  // namespace

TEST(ScreenCapture, ReadsTheFramesClearColourInsideTheScreenAndFailsOutsideItOrWhenScripted) {
  Runtime rt;
  Screen::Current().width = 40;
  Screen::Current().height = 30;
  ScreenCapture& capture = ScreenCapture::Current();
  RawImage image = capture.ReadPixels(0, 0, 40, 30);
  ASSERT_EQ(image.rgb.size(), 40u * 30u * 3u);
  EXPECT_EQ(image.rgb[0], capture.clearRed);
  EXPECT_EQ(image.rgb[image.rgb.size() - 1], capture.clearBlue);
  // One column too many is refused, not cut to fit; an empty block is refused as well.
  EXPECT_THROW(capture.ReadPixels(0, 0, 41, 30), std::runtime_error);
  EXPECT_THROW(capture.ReadPixels(0, 0, 0, 30), std::runtime_error);
  capture.readFailure = "context lost";
  EXPECT_THROW(capture.ReadPixels(0, 0, 40, 30), std::runtime_error);
  // Failed reads count too: one good read and three that threw.
  EXPECT_EQ(capture.reads, 4);
}

TEST(ScreenCapture, EncodesABaselineJpegOfTheImageSizeAndRefusesInconsistentImages) {
  struct Case {
    int width, height;
  };
  // JPEG works in blocks of 8 by 8. The sizes cover less than a block, exactly one, sides that are
  // no multiple of 8, and many blocks.
  for (const Case c : {Case{1, 1}, Case{8, 8}, Case{13, 7}, Case{64, 48}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    RawImage image{c.width, c.height, {}};
    for (int i = 0; i < c.width * c.height; ++i)
      for (int k = 0; k < 3; ++k) image.rgb.push_back(static_cast<std::uint8_t>((i * 7 + k * 50) % 256));
    const std::vector<std::uint8_t> jpeg = EncodeToJPG(image);
    ASSERT_GE(jpeg.size(), 4u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    EXPECT_EQ(jpeg[jpeg.size() - 2], 0xFF);
    EXPECT_EQ(jpeg[jpeg.size() - 1], 0xD9);
    EXPECT_EQ(FrameSize(jpeg), std::make_pair(c.width, c.height));
    EXPECT_EQ(EncodeToJPG(image), jpeg) << "the same pixels give the same bytes";
  }
  EXPECT_THROW(EncodeToJPG(RawImage{}), std::invalid_argument);
  // A 2 by 2 image needs 12 bytes, so 11 is one short.
  EXPECT_THROW(EncodeToJPG(RawImage{2, 2, std::vector<std::uint8_t>(11)}), std::invalid_argument);
}
