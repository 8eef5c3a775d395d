/*
 * Runs the death sequence as three routines side by side, bound to this object: greying, border
 * darkening and the text. The first two only drive the post-processing effect and end at once
 * without one; the text routine alone decides how the death ends, by a restart or the hardcore
 * dialog. AddDeathScreen builds the objects and hands the same effect to the low-health script.
 */
#include "ui/screens/combat/DeathGreyOutScript.h"

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "foundation/AudioManager.h"
#include "platform/scheduler/Scheduler.h"
#include "session/GameManager.h"
#include "ui/screens/GuiManager.h"
#include "ui/framework/LayoutHelpers.h"
#include "ui/screens/combat/LowHealthScript.h"
#include "world/MobilePostProcessing.h"

namespace game {

void DeathGreyOutScript::Start() {
  if (engine::Animator* text = youDiedTextAnimator.Get()) text->keepAnimatorStateOnDisable = true;
  ResetSettings();
}

void DeathGreyOutScript::ResetSettings() {
  if (MobilePostProcessing* effect = postProcessing.Get()) {
    effect->ImageFiltering = false;
    effect->Saturation = startSaturation;
  }
}

void DeathGreyOutScript::StartGreyOut() {
  // Set before anything starts, so a repeated death call cannot run a second set of routines on
  // the same effect and restart the level twice.
  if (deathCalled) return;
  deathCalled = true;
  hardcoreEndDialogShown = false;
  if (engine::SceneObject* h = hud.Get()) {
    // Without a HUD reference the whole GUI canvas is hidden instead.
    h->SetActive(false);
  } else if (GuiManager* gui = GuiManager::InstanceIfSet()) {
    if (engine::SceneObject* canvas = gui->guiCanvas.Get()) canvas->SetActive(false);
  }
  platform::Scheduler::RunBound(CenterGreyOut(), sceneObject());
  platform::Scheduler::RunBound(BorderDarkening(0.005f, 5.0f), sceneObject());
  platform::Scheduler::RunBound(TextSequence(), sceneObject());
}

engine::Routine DeathGreyOutScript::CenterGreyOut() {
  MobilePostProcessing* effect = postProcessing.Get();
  if (!effect) co_return;
  effect->ImageFiltering = true;
  effect->Saturation = startSaturation;
  // An increment pointing away from the end value ends at once instead of running forever.
  auto short_of_end = [this](float s) {
    return saturationIncrement > 0.0f ? s < endSaturation : saturationIncrement < 0.0f && s > endSaturation;
  };
  while (short_of_end(effect->Saturation)) {
    co_await platform::Scheduler::WaitForSeconds(durationIncrement);
    // The effect may be destroyed during the wait; the raw pointer is used again only after the
    // reference proves it still exists.
    if (!postProcessing) co_return;
    effect->Saturation += saturationIncrement;
  }
  // Removes the overshoot of the last step: from 1 to 0 by -0.08 the thirteenth step lands near
  // -0.04. It also sets the end value when the loop takes no step.
  effect->Saturation = endSaturation;
}

engine::Routine DeathGreyOutScript::BorderDarkening(float smoothness, float duration) {
  MobilePostProcessing* effect = postProcessing.Get();
  if (!effect) co_return;
  effect->Vignette = true;
  const engine::Color black{0, 0, 0, 1};
  // The progress per step: 0.005 over 5 seconds gives 0.001, so about 1000 steps of 0.005 seconds.
  const float increment = smoothness / duration;
  for (float progress = 0.0f; progress < 1.0f; progress += increment) {
    // Blends from the colour already reached, not from the first one, so the steps compound and
    // the border darkens much faster than progress suggests: after 100 steps under 1% of the
    // starting colour is left.
    effect->VignetteColor = engine::Color::Lerp(effect->VignetteColor, black, progress);
    co_await platform::Scheduler::WaitForSeconds(smoothness);
    if (!postProcessing) co_return;
  }
  effect->VignetteColor = black;
}

engine::Routine DeathGreyOutScript::TextSequence() {
  if (AudioManager* audio = AudioManager::InstanceIfSet()) audio->StopMusic();
  co_await platform::Scheduler::WaitForSeconds(youDiedTextDelay);
  if (engine::Animator* text = youDiedTextAnimator.Get()) {
    // AddDeathScreen leaves the text object inactive, so it is switched on before its trigger is
    // set.
    text->sceneObject().SetActive(true);
    text->SetTrigger("ShowText");
  }
  co_await platform::Scheduler::WaitForSeconds(youDiedTextShowTime);
  if (engine::Animator* text = youDiedTextAnimator.Get()) text->SetTrigger("HideText");
  co_await platform::Scheduler::WaitForSeconds(restartLevelAfter);
  const PlayerCharacter* hero = CharacterManager::GetPlayerCharacter();
  const bool hardcore = hero && hero->hardcore;
  // With no hero found, hardcore is false and the level restarts.
  if (!hardcore || PlayerCharacter::AnkhUsedThisDeath()) {
    // Cleared before the restart so that the ankh covers this death only; left set, it would also
    // spare a hardcore hero the end dialog at the next one.
    PlayerCharacter::AnkhUsedThisDeath() = false;
    if (GameManager* manager = GameManager::InstanceIfSet()) manager->Restart();
    co_return;
  }
  engine::Log::Info("Hardcore character dead: end dialog");
  hardcoreEndDialogShown = true;
  if (GuiManager* gui = GuiManager::InstanceIfSet()) gui->ShowHardcoreEndDialog();
}

DeathGreyOutScript& AddDeathScreen(PlayerCharacter& hero, engine::SceneObject& hud) {
  engine::SceneObject& screen = layout::Child(hero.sceneObject(), "DeathScreen");
  MobilePostProcessing* effect = nullptr;
  if (engine::Camera* camera = hero.GetComponentInChildren<engine::Camera>(true)) {
    effect = camera->GetComponent<MobilePostProcessing>();
    if (!effect) effect = &camera->sceneObject().AddComponent<MobilePostProcessing>();
  }
  DeathGreyOutScript& death = screen.AddComponent<DeathGreyOutScript>();
  death.postProcessing = effect;
  death.hud = &hud;
  engine::SceneObject& text = layout::Child(screen, "YouDiedText");
  death.youDiedTextAnimator = &text.AddComponent<engine::Animator>();
  text.SetActive(false);
  LowHealthScript& lowHealth = screen.AddComponent<LowHealthScript>();
  lowHealth.player = &hero;
  lowHealth.postProcessing = effect;
  return death;
}

}  // namespace game
