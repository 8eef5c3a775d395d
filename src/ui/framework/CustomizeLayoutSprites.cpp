/*
 * Draws small white textures pixel by pixel, with the shape held only in the alpha, and wraps each
 * in a sprite. The four getters go through Cached, which looks up a slot in the current runtime's
 * Cache service and fills it on the first request, so later requests share one sprite. MakeCircle
 * and MakeBox bypass that cache and build a new texture and sprite on each call.
 */
#include "ui/framework/CustomizeLayoutSprites.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"

namespace game {

namespace {

struct Cache {
  engine::SpritePtr filledCircle, ring, filledBox, outlineBox;
};

engine::SpritePtr& Cached(engine::SpritePtr Cache::*slot, bool outlineOnly, bool circle) {
  // The member pointer picks the slot, and the two flags count only while that slot is empty, so a
  // getter must pass the flags that belong to its slot.
  engine::SpritePtr& sprite = engine::Runtime::Current().Service<Cache>().*slot;
  if (!sprite) sprite = circle ? CustomizeLayoutSprites::MakeCircle(outlineOnly) : CustomizeLayoutSprites::MakeBox(outlineOnly);
  return sprite;
}

// The engine's stand-in texture has no wrap, filter or save settings, and its sprite covers the
// whole texture with its pivot at the centre; 32-bit RGBA is what it keeps.
engine::Texture2DPtr MakeTexture(const char* name, int size) {
  return engine::Texture2D::Create(name, size, size, engine::TextureFormat::RGBA32);
}

}  // namespace

engine::SpritePtr CustomizeLayoutSprites::FilledCircle() { return Cached(&Cache::filledCircle, false, true); }
engine::SpritePtr CustomizeLayoutSprites::Ring() { return Cached(&Cache::ring, true, true); }
engine::SpritePtr CustomizeLayoutSprites::FilledBox() { return Cached(&Cache::filledBox, false, false); }
engine::SpritePtr CustomizeLayoutSprites::OutlineBox() { return Cached(&Cache::outlineBox, true, false); }

engine::SpritePtr CustomizeLayoutSprites::MakeCircle(bool outlineOnly) {
  constexpr float half = CircleSize / 2.0f;
  constexpr float innerEdge = half * 0.88f;  // a ring as wide as an eighth of the radius
  auto texture = MakeTexture(outlineOnly ? "Ring" : "Filled Circle", CircleSize);
  std::vector<engine::Color> pixels(static_cast<std::size_t>(CircleSize * CircleSize));
  for (int i = 0; i < CircleSize; ++i) {
    for (int j = 0; j < CircleSize; ++j) {
      const float dx = static_cast<float>(i) + 0.5f - half, dy = static_cast<float>(j) + 0.5f - half;
      const float d = std::sqrt(dx * dx + dy * dy);
      // The alpha fades over the last pixel before the rim. Pixel (0, 63) lies about 63.5 from the
      // centre, so it gets 64 - 63.5 = 0.5.
      const float outer = std::clamp(half - d, 0.0f, 1.0f);
      const float inner = std::clamp(d - innerEdge, 0.0f, 1.0f);
      // The smaller of the two alphas leaves a band that is opaque from about 57.3 to 63 and fades
      // on both sides.
      pixels[static_cast<std::size_t>(i * CircleSize + j)] = {1, 1, 1, outlineOnly ? std::min(outer, inner) : outer};
    }
  }
  texture->SetPixels(pixels);
  texture->Apply();
  return engine::Sprite::Create(texture->GetName(), texture);
}

engine::SpritePtr CustomizeLayoutSprites::MakeBox(bool outlineOnly) {
  auto texture = MakeTexture(outlineOnly ? "Outline Box" : "Filled Box", BoxSize);
  std::vector<engine::Color> pixels(static_cast<std::size_t>(BoxSize * BoxSize));
  for (int i = 0; i < BoxSize; ++i)
    for (int j = 0; j < BoxSize; ++j) {
      // Indices 0, 1, 14 and 15 of 16 form the frame, which leaves a middle of 12 by 12 pixels.
      const bool frame = i < 2 || i >= BoxSize - 2 || j < 2 || j >= BoxSize - 2;
      pixels[static_cast<std::size_t>(i * BoxSize + j)] = {1, 1, 1, outlineOnly && !frame ? 0.0f : 1.0f};
    }
  texture->SetPixels(pixels);
  texture->Apply();
  return engine::Sprite::Create(texture->GetName(), texture);
}

}  // namespace game
