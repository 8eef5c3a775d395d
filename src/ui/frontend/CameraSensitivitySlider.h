#pragma once
// The camera sensitivity slider and the multiplier that camera turns read every frame without
// any slider existing. The setting (-5..15) is the control-settings record "sensitivity"; the
// cached multiplier follows cloud restores.
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Slider.h"

namespace game {

class CameraSensitivitySlider : public engine::Component {
 public:
  engine::Ref<engine::ui::Slider> slider;  // its own component when unset

  static float SensitivityMultiplier();
  // Sets the cache directly (as a loaded value).
  static void SetSensitivityMultiplier(float multiplier);
  static void EnsureSensitivityLoaded();
  static void RefreshFromSettings();
  static void ListenForRestores();
  static float CalculateMultiplier(int setting);
  static void ResetStatics();

  // The slider's change listener: rounds halves to even, clamps, caches and stores.
  void SetSensitivity(float value);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Setting {
    explicit Setting(engine::Runtime&) {}
    float sensitivityMultiplier = 1.0f;
    bool sensitivityLoaded = false;
    bool listeningForRestores = false;
    engine::Ref<CameraSensitivitySlider> openSlider;
  };
  static Setting& State() { return engine::Runtime::Current().Service<Setting>(); }
  engine::EventToken listenerToken_ = 0;
  bool listening_ = false;
};

}  // namespace game
