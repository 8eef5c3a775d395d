/*
 * Checks the bounds of texture reads and writes, and that format support belongs to one runtime.
 * Refusals are tested from both sides: the result of the call and the errors that a LogCapture
 * collects while it is alive.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/Render.h"

using namespace engine;

TEST(Texture2D, BlocksOutsideTheTextureOrOfTheWrongSizeAreRefusedAndChangeNothing) {
  Runtime rt;
  const Color red = Color::red();
  struct Case {
    int x, y, w, h;
    std::size_t pixels;
    bool accepted;
  };
  // The texture is 3 by 2. The block at x 2 with width 2 would end at column 4, the 2 by 2 block
  // gets 3 pixels instead of 4, and row 2 lies above the top row, 1.
  const Case cases[] = {
      {0, 0, 3, 2, 6, true}, {1, 1, 2, 1, 2, true}, {2, 1, 2, 1, 2, false},
      {-1, 0, 1, 1, 1, false}, {0, 0, 2, 2, 3, false}, {0, 2, 1, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
    // A new texture and log for each case, so that the counts below belong to this one call.
    auto texture = Texture2D::Create("t", 3, 2);
    LogCapture log;
    EXPECT_EQ(texture->SetPixels(c.x, c.y, c.w, c.h, std::vector<Color>(c.pixels, red)), c.accepted);
    EXPECT_EQ(log.Count(LogLevel::Error), c.accepted ? 0 : 1);
    int written = 0;
    // A new texture is clear, so each red pixel was written by the call. A refused block must
    // leave none, not even the part that would have fitted.
    for (Color p : texture->GetPixels()) written += p == red ? 1 : 0;
    EXPECT_EQ(written, c.accepted ? c.w * c.h : 0);
    if (c.accepted) {
      EXPECT_EQ(texture->GetPixel(c.x, c.y), red);
    }
  }
}

TEST(Texture2D, UnreadableTexturesAndOutOfRangeReadsGiveNoPixels) {
  Runtime rt;
  auto sealed = Texture2D::Create("sealed", 2, 2, TextureFormat::RGBA32, false);
  auto open = Texture2D::Create("open", 2, 2);
  LogCapture log;
  EXPECT_TRUE(sealed->GetPixels().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Texture 'sealed' is not readable"));
  // Starts inside but would reach column 3 of a texture 2 wide.
  EXPECT_TRUE(open->GetPixels(1, 1, 2, 1).empty());
  EXPECT_EQ(open->GetPixels(1, 1, 1, 1).size(), 1u);
  // One error from the sealed texture and one from the block outside; the good read logs nothing.
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_EQ(open->GetPixel(5, 5), Color(0, 0, 0, 0));
}

TEST(SystemInfo, RenderFormatSupportIsPerRuntime) {
  {
    // The inner scope ends this runtime before the next one starts, and its changed settings must
    // go with it.
    Runtime rt;
    EXPECT_TRUE(SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::ARGBHalf));
    EXPECT_FALSE(SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::RGB565));
    SystemInfo::SetRenderTextureFormatSupported(RenderTextureFormat::ARGBHalf, false);
    SystemInfo::SetRenderTextureFormatSupported(RenderTextureFormat::RGB565, true);
    EXPECT_FALSE(SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::ARGBHalf));
    EXPECT_TRUE(SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::RGB565));
  }
  Runtime fresh;
  EXPECT_TRUE(SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::ARGBHalf));
  EXPECT_FALSE(SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::RGB565));
}
