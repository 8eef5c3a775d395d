#pragma once
// Components that keep a phrase key and redraw their target whenever the current language, the
// loaded phrases or the key change.
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/TomeLocalization.h"

namespace game {

class TomeLocalizedBehaviour : public engine::Component {
 public:
  std::string phraseName;

  const std::string& PhraseName() const { return phraseName; }
  void PhraseName(const std::string& value);
  void UpdateLocalization();

 protected:
  // The translation of the phrase in the current language, or none.
  virtual void UpdateTranslation(const TomeTranslation* translation) = 0;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::EventToken subscription_ = 0;
};

// Writes the translation into the UI text widget on the same object; without a translation the
// widget keeps its text.
class TomeLocalizedText : public TomeLocalizedBehaviour {
 public:
  std::string FallbackText;

 protected:
  void Awake() override;
  void UpdateTranslation(const TomeTranslation* translation) override;
};

// Formats the translation (or FallbackText without one) with Args and writes it into the UI text
// widget on the same object.
class TomeLocalizedTextArgs : public TomeLocalizedBehaviour {
 public:
  std::string FallbackText;
  std::optional<TextArgs> Args;

  // Sets argument `index` (the list grows to index + 1, new slots empty) and redraws; nothing for
  // a negative index.
  void SetArg(const engine::FormatArg& arg, int index);

 protected:
  void Awake() override;
  void UpdateTranslation(const TomeTranslation* translation) override;
};

// Shows a slider's value as argument 0 of a localized label: once when created, then on every
// change of the slider it listens to.
class TomeSliderToArg : public engine::Component {
 public:
  engine::Ref<engine::ui::Slider> Slider;
  engine::Ref<TomeLocalizedTextArgs> LocalizedTextArgs;

  void OnValueChanged(float value);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::ui::Slider> listened_;
  engine::EventToken subscription_ = 0;
};

}  // namespace game
