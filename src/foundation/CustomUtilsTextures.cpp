/*
 * Copies a sprite's area into a texture of its own, replaces render texture formats the device
 * can't use, and moves single edges of UI rectangles.
 */
#include "foundation/CustomUtils.h"

namespace game {

engine::Texture2DPtr CustomUtils::TextureFromSprite(const engine::Sprite& sprite) {
  const engine::Texture2DPtr& source = sprite.texture;
  // A sprite as wide as its texture gets the shared source back, not a copy, so writing to the
  // result changes the sprite's own texture.
  if (sprite.rect.width == static_cast<float>(source->width())) return source;
  int width = static_cast<int>(sprite.rect.width);
  int height = static_cast<int>(sprite.rect.height);
  auto texture = engine::Texture2D::Create(sprite.GetName(), width, height);
  texture->SetPixels(source->GetPixels(static_cast<int>(sprite.rect.x), static_cast<int>(sprite.rect.y), width, height));
  texture->Apply();
  return texture;
}

engine::RenderTextureFormat CustomUtils::SupportedHdrFormat(engine::RenderTextureFormat format) {
  return engine::SystemInfo::SupportsRenderTextureFormat(format) ? format : engine::RenderTextureFormat::DefaultHDR;
}

engine::RenderTextureFormat CustomUtils::SupportedFormat(engine::RenderTextureFormat format) {
  return engine::SystemInfo::SupportsRenderTextureFormat(format) ? format : engine::RenderTextureFormat::Default;
}

void CustomUtils::SetLeft(engine::ui::RectTransform& rect, float left) {
  rect.offsetMin = engine::Vec2(left, rect.offsetMin.y);
}

// Right and top insets are negated because offsetMax is measured from the upper right anchor: an
// inset of 20 stores -20. The other coordinate is kept.
void CustomUtils::SetRight(engine::ui::RectTransform& rect, float right) {
  rect.offsetMax = engine::Vec2(-right, rect.offsetMax.y);
}

void CustomUtils::SetTop(engine::ui::RectTransform& rect, float top) {
  rect.offsetMax = engine::Vec2(rect.offsetMax.x, -top);
}

void CustomUtils::SetBottom(engine::ui::RectTransform& rect, float bottom) {
  rect.offsetMin = engine::Vec2(rect.offsetMin.x, bottom);
}

}  // namespace game
