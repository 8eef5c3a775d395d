// Texture, render-format and interface-rectangle helpers.
#include <gtest/gtest.h>

#include <functional>

#include "engine/Engine.h"
#include "foundation/CustomUtils.h"

namespace {

using engine::RenderTextureFormat;
using game::CustomUtils;

// A texture whose every pixel encodes its own coordinates, so a copied block shows where it came from.
engine::Texture2DPtr Coordinates(int width, int height) {
  // Pixels are listed row by row with x running fastest, the order SetPixels takes. In a 5 by 4
  // texture, pixel (3, 2) is entry 13 and has the colour (3, 2, 0, 1).
  auto texture = engine::Texture2D::Create("atlas", width, height);
  std::vector<engine::Color> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(engine::Color(float(x), float(y), 0, 1));
  // Apply is deliberately not called, so the atlas keeps an applyCount of 0 and the final check
  // can show that copying left it alone.
  texture->SetPixels(pixels);
  return texture;
}

// Sharing depends on the width alone: a 5 by 2 sprite on the 5 by 4 atlas returns the whole atlas,
// including the half outside its rectangle. Narrower sprites get a new texture whose size is cut
// to whole pixels, so 2.9 by 1.6 becomes 2 by 1.
TEST(TextureFromSprite, FullWidthSpritesShareTheTextureOthersGetTheirRectangleCopied) {
  struct Case {
    const char* name;
    engine::Rect rect;
    bool shared;
    int width, height;  // of the copy
    int fromX, fromY;   // where the copy's first pixel came from
  };
  const Case cases[] = {
      {"whole texture", {0, 0, 5, 4}, true, 0, 0, 0, 0},
      {"full width, lower half only", {0, 0, 5, 2}, true, 0, 0, 0, 0},
      {"inner block", {1, 2, 3, 2}, false, 3, 2, 1, 2},
      {"fractional size truncates", {2, 1, 2.9f, 1.6f}, false, 2, 1, 2, 1},
      {"single pixel at the top right", {4, 3, 1, 1}, false, 1, 1, 4, 3},
  };
  engine::Runtime rt;
  auto atlas = Coordinates(5, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto sprite = engine::Sprite::Create("icon", atlas, c.rect);
    engine::LogCapture log;
    auto texture = CustomUtils::TextureFromSprite(*sprite);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    if (c.shared) {
      EXPECT_EQ(texture, atlas);
      continue;
    }
    EXPECT_NE(texture, atlas);
    EXPECT_EQ(texture->width(), c.width);
    EXPECT_EQ(texture->height(), c.height);
    // The copied pixels must be applied exactly once.
    EXPECT_EQ(texture->applyCount(), 1);
    // Shifts each copy coordinate by the block's origin: for the inner block at (1, 2), copy pixel
    // (2, 1) must hold the colour (3, 3, 0, 1).
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        EXPECT_EQ(texture->GetPixel(x, y), engine::Color(float(c.fromX + x), float(c.fromY + y), 0, 1)) << x << "," << y;
  }
  EXPECT_EQ(atlas->applyCount(), 0);
}

// The sprite is 4 wide on a texture 8 wide, so the copying path is taken. Reading fails with a
// logged error, yet the caller still gets a texture of the sprite's size with transparent pixels,
// not null.
TEST(TextureFromSprite, AnUnreadableTextureIsReportedAndTheCopyStaysClear) {
  engine::Runtime rt;
  auto sealed = engine::Texture2D::Create("sealed", 8, 8, engine::TextureFormat::RGBA32, false);
  auto sprite = engine::Sprite::Create("icon", sealed, {0, 0, 4, 4});
  engine::LogCapture log;
  auto texture = CustomUtils::TextureFromSprite(*sprite);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Texture 'sealed' is not readable"));
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 4);
  EXPECT_EQ(texture->GetPixel(0, 0), engine::Color(0, 0, 0, 0));
}

// The two helpers differ only in their fallback: DefaultHDR for one, Default for the other.
TEST(RenderFormats, SupportedFormatsPassThroughOthersFallBackToTheDeviceDefault) {
  struct Case {
    RenderTextureFormat format;
    bool supported;
    RenderTextureFormat hdr, plain;
  };
  const Case cases[] = {
      {RenderTextureFormat::ARGBHalf, true, RenderTextureFormat::ARGBHalf, RenderTextureFormat::ARGBHalf},
      {RenderTextureFormat::ARGBHalf, false, RenderTextureFormat::DefaultHDR, RenderTextureFormat::Default},
      {RenderTextureFormat::ARGB32, false, RenderTextureFormat::DefaultHDR, RenderTextureFormat::Default},
      {RenderTextureFormat::RGB565, true, RenderTextureFormat::RGB565, RenderTextureFormat::RGB565},
      {RenderTextureFormat::RGB565, false, RenderTextureFormat::DefaultHDR, RenderTextureFormat::Default},
  };
  for (const Case& c : cases) {
    // The trace number packs both inputs: the format's value times ten, plus 1 when it is
    // supported.
    SCOPED_TRACE(static_cast<int>(c.format) * 10 + int(c.supported));
    engine::Runtime rt;
    engine::SystemInfo::SetRenderTextureFormatSupported(c.format, c.supported);
    EXPECT_EQ(CustomUtils::SupportedHdrFormat(c.format), c.hdr);
    EXPECT_EQ(CustomUtils::SupportedFormat(c.format), c.plain);
  }
  // The device defaults are the engine's values 9 and 7.
  EXPECT_EQ(static_cast<int>(RenderTextureFormat::DefaultHDR), 9);
  EXPECT_EQ(static_cast<int>(RenderTextureFormat::Default), 7);
}

// Left and bottom go straight into offsetMin, while right and top are negated into offsetMax, so
// an inset of 12 from the right is stored as -12 and -4 becomes 4, past the parent's edge.
TEST(RectInsets, EachSetterMovesOneCoordinateAndKeepsTheOther) {
  struct Case {
    const char* name;
    std::function<void(engine::ui::RectTransform&, float)> set;
    float value;
    engine::Vec2 offsetMin, offsetMax;
  };
  const Case cases[] = {
      {"left", CustomUtils::SetLeft, 12, {12, 3}, {-5, -7}},
      {"right", CustomUtils::SetRight, 12, {2, 3}, {-12, -7}},
      {"top", CustomUtils::SetTop, 12, {2, 3}, {-5, -12}},
      {"bottom", CustomUtils::SetBottom, 12, {2, 12}, {-5, -7}},
      {"negative right grows outwards", CustomUtils::SetRight, -4, {2, 3}, {4, -7}},
      {"zero top", CustomUtils::SetTop, 0, {2, 3}, {-5, 0}},
  };
  engine::Runtime rt;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& rect = rt.CreateObject(c.name).AddComponent<engine::ui::RectTransform>();
    // Anchors stretched over the whole parent make the offsets distances from its edges. The four
    // starting offsets all differ, so a setter writing to the wrong coordinate is noticed.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.offsetMin = {2, 3};
    rect.offsetMax = {-5, -7};
    c.set(rect, c.value);
    EXPECT_EQ(rect.offsetMin.x, c.offsetMin.x);
    EXPECT_EQ(rect.offsetMin.y, c.offsetMin.y);
    EXPECT_EQ(rect.offsetMax.x, c.offsetMax.x);
    EXPECT_EQ(rect.offsetMax.y, c.offsetMax.y);
    EXPECT_EQ(rect.anchorMax.x, 1.0f);
  }
}

}  // namespace
