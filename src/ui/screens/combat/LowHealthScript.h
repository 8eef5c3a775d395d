#pragma once
// The low-health warning: a coloured vignette on the gameplay camera that widens as the hero's
// health falls below 70 % and fades away again above 75 %.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "platform/tween/TweenRunner.h"

namespace game {

class AudioManager;
class Health;
class MobilePostProcessing;
class PlayerCharacter;
class RPGStat;

class LowHealthScript : public engine::Component {
 public:
  engine::Ref<PlayerCharacter> player;
  engine::Ref<MobilePostProcessing> postProcessing;
  engine::Color vignetteColor{1, 0, 0, 1};
  float startIntensity = 0.001f;
  float endIntensity = 1.0f;
  float duration = 0.3f;  // to a stronger vignette; twice this back to none
  engine::Ref<AudioManager> audioManager;

  void ResetSettings();
  void OnHealthChange(RPGStat* sender);
  // Tweens the softness from its current value in real time; a new tween replaces the running one.
  void StartTween(float targetFloat, float tweenDuration);
  void SetVignetteIntensity(float intensity);
  float GetVignetteIntensity() const;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  Health* HeroHealth() const;
  platform::TweenHandle tween;
};

}  // namespace game
