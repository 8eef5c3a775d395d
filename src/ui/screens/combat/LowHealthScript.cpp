/*
 * Drives a camera vignette from the hero's health. Start finds the hero and subscribes to two of
 * his health events; both run OnHealthChange, which picks a target softness and hands it to
 * StartTween. The tween's updates write the effect's VignetteSoftness, and the next tween starts
 * from that same field, so it holds the state of the fade. Without an effect or a hero's health
 * the events change nothing.
 */
#include "ui/screens/combat/LowHealthScript.h"

#include <algorithm>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "foundation/AudioManager.h"
#include "session/GameData.h"
#include "stats/Health.h"
#include "stats/PlayerStats.h"
#include "world/MobilePostProcessing.h"

namespace game {

Health* LowHealthScript::HeroHealth() const {
  PlayerCharacter* hero = player.Get();
  PlayerStats* stats = hero ? hero->Stats() : nullptr;
  return stats ? stats->HealthStat() : nullptr;
}

void LowHealthScript::Start() {
  if (!audioManager) audioManager = AudioManager::InstanceIfSet();
  if (!player && CharacterManager::IsInstanceSet()) player = CharacterManager::GetPlayerCharacter();
  if (Health* health = HeroHealth()) {
    health->OnValueChange.Add([this](RPGStat* sender) { OnHealthChange(sender); }, this);
    health->OnCurrentValueChange.Add([this](RPGStat* sender) { OnHealthChange(sender); }, this);
  }
  ResetSettings();
}

void LowHealthScript::OnDestroy() {
  // The tween's update callback holds a raw this, so it has to be cancelled before the component
  // goes.
  platform::TweenRunner::Cancel(tween);
  if (Health* health = HeroHealth()) {
    health->OnValueChange.RemoveOwner(this);
    health->OnCurrentValueChange.RemoveOwner(this);
  }
}

void LowHealthScript::ResetSettings() {
  if (MobilePostProcessing* effect = postProcessing.Get()) {
    effect->Vignette = false;
    effect->VignetteSoftness = startIntensity;
  }
}

void LowHealthScript::OnHealthChange(RPGStat* /*sender*/) {
  MobilePostProcessing* effect = postProcessing.Get();
  const Health* health = HeroHealth();
  if (!effect || !health) return;
  const float p = health->CurrentHealthPercent();
  const GameData* data = GameData::InstanceIfSet();
  const bool recording = data && (data->videoRecordingMode || data->screenshotRecordingMode);
  if (p > 0.75f || recording) {
    // Away from rest the softness is eased back first; an event that finds it already at
    // startIntensity switches the vignette off.
    if (effect->VignetteSoftness != startIntensity)
      StartTween(startIntensity, 2.0f * duration);
    else
      effect->Vignette = false;
    return;
  }
  effect->Vignette = true;
  effect->VignetteColor = vignetteColor;
  // With the default intensities, p = 0.3 gives 1.7 * 0.4 = 0.68; p = 0.1 gives 1.02, cut to 1; p
  // = 0.72 gives a negative difference, raised to 0.001, and so 0.0017.
  StartTween(std::min(endIntensity, 1.7f * std::clamp(0.7f - p, startIntensity, endIntensity)), duration);
}

void LowHealthScript::StartTween(float targetFloat, float tweenDuration) {
  platform::TweenRunner::Cancel(tween);
  platform::FloatTween t;
  t.from = GetVignetteIntensity();
  t.to = targetFloat;
  t.duration = tweenDuration;
  t.easing = engine::TweenEasing::InOutQuint;
  t.unscaledTime = true;
  t.onUpdate = [this](float value) { SetVignetteIntensity(value); };
  t.owner = this;
  tween = platform::TweenRunner::Float(std::move(t));
}

void LowHealthScript::SetVignetteIntensity(float intensity) {
  if (MobilePostProcessing* effect = postProcessing.Get()) effect->VignetteSoftness = intensity;
}

float LowHealthScript::GetVignetteIntensity() const {
  const MobilePostProcessing* effect = postProcessing.Get();
  return effect ? effect->VignetteSoftness : startIntensity;
}

}  // namespace game
