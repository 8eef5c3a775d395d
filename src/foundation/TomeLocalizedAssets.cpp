/*
 * Swaps the clip, sprite or font of a sibling component when the translation changes. Each class
 * saves the original asset in Awake, and its UpdateTranslation then assigns whatever
 * LocalizedAsset picks.
 */
#include "foundation/TomeLocalizedAssets.h"

namespace game {

void TomeLocalizedAudioSource::Awake() {
  // A fallback that is already set wins. Otherwise the present clip is saved, since
  // UpdateTranslation overwrites it and it could not be recovered later.
  if (FallbackAudioClip) return;
  if (auto* source = GetComponent<engine::AudioSource>()) FallbackAudioClip = source->clip;
}

void TomeLocalizedAudioSource::UpdateTranslation(const TomeTranslation* translation) {
  if (auto* source = GetComponent<engine::AudioSource>()) source->clip = LocalizedAsset(translation, FallbackAudioClip);
}

void TomeLocalizedImage::Awake() {
  if (FallbackSprite) return;
  if (auto* image = GetComponent<engine::ui::Image>()) FallbackSprite = image->sprite;
}

void TomeLocalizedImage::UpdateTranslation(const TomeTranslation* translation) {
  // The result is assigned even when it is null: the fallback stands in for a missing translation,
  // not for one without a sprite.
  if (auto* image = GetComponent<engine::ui::Image>()) image->sprite = LocalizedAsset(translation, FallbackSprite);
}

void TomeLocalizedSpriteRenderer::Awake() {
  if (FallbackSprite) return;
  if (auto* renderer = GetComponent<engine::SpriteRenderer>()) FallbackSprite = renderer->sprite;
}

void TomeLocalizedSpriteRenderer::UpdateTranslation(const TomeTranslation* translation) {
  if (auto* renderer = GetComponent<engine::SpriteRenderer>())
    renderer->sprite = LocalizedAsset(translation, FallbackSprite);
}

void TomeLocalizedTextFont::Awake() {
  if (FallbackFont) return;
  if (auto* widget = GetComponent<engine::ui::Text>()) FallbackFont = widget->font;
}

// Changes the font alone; the widget's text is left as it is.
void TomeLocalizedTextFont::UpdateTranslation(const TomeTranslation* translation) {
  if (auto* widget = GetComponent<engine::ui::Text>()) widget->font = LocalizedAsset(translation, FallbackFont);
}

}  // namespace game
