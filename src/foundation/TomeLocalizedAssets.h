#pragma once
// Localized components that swap an asset per language instead of a text: each one drives the
// component of its kind on its own scene object. When created it takes that component's current
// asset as its fallback unless one is set; a translation whose object is not exactly an asset of
// the component's kind clears the asset.
#include <memory>
#include <typeinfo>

#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/TomeLocalizedBehaviour.h"

namespace game {

// The asset a translation stands for: the fallback without a translation, none when its object is
// missing or of another kind.
template <class Asset>
std::shared_ptr<Asset> LocalizedAsset(const TomeTranslation* translation, const std::shared_ptr<Asset>& fallback) {
  if (!translation) return fallback;
  engine::Object* object = translation->Object.Get();
  if (!object || typeid(*object) != typeid(Asset)) return nullptr;
  return static_cast<Asset*>(object)->weak_from_this().lock();
}

class TomeLocalizedAudioSource : public TomeLocalizedBehaviour {
 public:
  engine::AudioClipPtr FallbackAudioClip;

 protected:
  void Awake() override;
  void UpdateTranslation(const TomeTranslation* translation) override;
};

class TomeLocalizedImage : public TomeLocalizedBehaviour {
 public:
  engine::SpritePtr FallbackSprite;

 protected:
  void Awake() override;
  void UpdateTranslation(const TomeTranslation* translation) override;
};

class TomeLocalizedSpriteRenderer : public TomeLocalizedBehaviour {
 public:
  engine::SpritePtr FallbackSprite;

 protected:
  void Awake() override;
  void UpdateTranslation(const TomeTranslation* translation) override;
};

class TomeLocalizedTextFont : public TomeLocalizedBehaviour {
 public:
  engine::ui::FontPtr FallbackFont;

 protected:
  void Awake() override;
  void UpdateTranslation(const TomeTranslation* translation) override;
};

}  // namespace game
