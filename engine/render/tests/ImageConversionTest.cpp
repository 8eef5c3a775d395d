// The image decoder: PNG and JPEG files to textures with their rows from the bottom; anything
// else, a cut-off file and an oversized header refused with a reason.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/ImageConversion.h"
#include "engine/render/tests/ImageBytes.h"

namespace {

using engine::ImageConversion;

TEST(ImageConversion, DecodesPngWithTheTopRowLastAndJpegToItsColour) {
  // Two rows, opaque red above half-transparent blue, show both the vertical flip and the alpha.
  const std::string png = imagetest::Png(3, 2, {{255, 0, 0, 255}, {0, 0, 255, 128}});
  std::string reason;
  auto texture = ImageConversion::LoadImage("thumb", png, &reason);
  ASSERT_TRUE(texture) << reason;
  EXPECT_EQ(texture->width(), 3);
  EXPECT_EQ(texture->height(), 2);
  EXPECT_EQ(texture->format(), engine::TextureFormat::RGBA32);
  EXPECT_EQ(texture->GetPixel(0, 1), engine::Color(1, 0, 0, 1));  // the file's first row is the top
  EXPECT_EQ(texture->GetPixel(2, 0), engine::Color(0, 0, 1, 128 / 255.0f));

  auto jpeg = ImageConversion::LoadImage("thumb", imagetest::Jpeg(16, 9, 0, 200, 0), &reason);
  ASSERT_TRUE(jpeg) << reason;
  EXPECT_EQ(jpeg->width(), 16);
  EXPECT_EQ(jpeg->height(), 9);
  const engine::Color c = jpeg->GetPixel(8, 4);
  // JPEG is lossy, so the colour may be off by 0.03, about 7 steps of 255.
  EXPECT_NEAR(c.g, 200 / 255.0f, 0.03f);
  EXPECT_NEAR(c.r, 0.0f, 0.03f);
}

TEST(ImageConversion, RefusesWhatIsNoWholeImage) {
  const std::string png = imagetest::Png(4, 4, {{1, 2, 3, 4}});
  const std::string jpeg = imagetest::Jpeg(8, 8, 9, 9, 9);
  std::string oversized = png;
  // Eight signature bytes, four of chunk length and four of chunk type come before the width,
  // which is stored with its high byte first. Setting byte 16 turns the width 4 into 0x7f000004,
  // over two billion.
  oversized[16] = 0x7f;  // the header's width: above the decoder's limit
  // The cuts end the files at different stages: the PNG halfway, one JPEG among its leading
  // tables, the other 20 bytes early, without its end marker.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"empty", ""},
      {"text", "<html>not found</html>"},
      {"cut png", png.substr(0, png.size() / 2)},
      {"cut jpeg header", jpeg.substr(0, 40)},
      {"cut jpeg scan", jpeg.substr(0, jpeg.size() - 20)},
      {"oversized png", oversized},
  };
  for (const auto& [name, bytes] : cases) {
    std::string reason;
    EXPECT_FALSE(ImageConversion::LoadImage("x", bytes, &reason)) << name;
    // A refusal has to explain itself, whatever the wording.
    EXPECT_FALSE(reason.empty()) << name;
  }
}

// The bound applies to width and height separately and includes its own value: 64 passes and 65
// fails on either side. Both formats are tried, since each has its own header.
TEST(ImageConversion, ASmallerBoundRefusesLargerPicturesFromTheirHeader) {
  struct Case {
    const char* name;
    std::string bytes;
    bool decoded;
  } cases[] = {
      {"png at the bound", imagetest::Png(64, 2, {{1, 2, 3, 4}}), true},
      {"png one wider", imagetest::Png(65, 2, {{1, 2, 3, 4}}), false},
      {"png one taller", imagetest::Png(2, 65, {{1, 2, 3, 4}}), false},
      {"jpeg at the bound", imagetest::Jpeg(64, 8, 9, 9, 9), true},
      {"jpeg one wider", imagetest::Jpeg(65, 8, 9, 9, 9), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string reason;
    // The third argument is the bound in pixels. The cast is needed because a shared pointer does
    // not turn into a bool by itself in a comparison.
    EXPECT_EQ(static_cast<bool>(ImageConversion::LoadImage("x", c.bytes, 64, &reason)), c.decoded);
    // The exact text is checked so that a picture refused for some other reason does not pass as
    // one over the bound.
    if (!c.decoded) {
      EXPECT_EQ(reason, "image too large");
    }
    // The decoder's own bound takes them all.
    EXPECT_TRUE(ImageConversion::LoadImage("x", c.bytes));
  }
}

}  // namespace
