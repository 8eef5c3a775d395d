// Freeze, root, stun and confusion: duration debuffs that set and clear a state flag.
#include "characters/CharacterModel.h"
#include "characters/CustomCharacter.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomEffect.h"
#include "combat/RootedWebVisual.h"
#include "engine/core/Log.h"
#include "enemies/EnemyAIController.h"
#include "types/CustomConstants.h"
#include "ui/screens/GuiManager.h"

namespace game {

namespace {
// A character whose death has started counts as dead even while isAlive is still set.
bool Living(const CustomCharacter* character) { return character && character->isAlive && !character->deathStarted; }
}  // namespace

FreezeDurationDebuff::FreezeDurationDebuff(CustomCharacter* character, float d)
    : CustomDurationBuff(InterfaceIcon(&GuiManager::frozenDebuff), character, d) {}

void FreezeDurationDebuff::OnAdd() {
  CustomCharacter* character = targetCharacter.Get();
  // Hands the duration to the character's own Freeze instead of setting a flag here as the root
  // does.
  if (Living(character)) character->Freeze(duration);
}

RootDurationDebuff::RootDurationDebuff(CustomCharacter* character, float d)
    : CustomDurationBuff(InterfaceIcon(&GuiManager::rootDebuff), character, d) {}

void RootDurationDebuff::OnAdd() {
  CustomCharacter* character = targetCharacter.Get();
  if (!Living(character)) return;
  engine::Log::Info("Start of root.");
  character->rooted = true;
  // The web is only decoration for the hero. Its prefab comes from the GuiManager, so that must
  // exist; the root itself already holds without it.
  if (CustomCharacter::HeroOf(character) && CustomConstants::ROOT_WEB_VISUAL_ENABLED &&
      GuiManager::IsInstanceSet())
    if (engine::SceneObject* web = GuiManager::Instance().rootWebEffectPrefab.Get())
      RootedWebVisual::Attach(character, web);
}

void RootDurationDebuff::OnRemove() {
  CustomCharacter* character = targetCharacter.Get();
  // With overlapping roots of 2 and 5 seconds, the first to end leaves the flag set and the last
  // one clears it. Living isn't asked, so a dying character is released too.
  if (!character || character->HasOtherSameEffect<RootDurationDebuff>(this)) return;
  engine::Log::Info("End of root.");
  character->rooted = false;
}

StunDurationDebuff::StunDurationDebuff(CustomCharacter* character, float d, bool interruptAction)
    : CustomDurationBuff(InterfaceIcon(&GuiManager::stunDebuff), character, d), interrupt(interruptAction) {}

void StunDurationDebuff::OnAdd() {
  CustomCharacter* character = targetCharacter.Get();
  if (!Living(character)) return;
  CharacterModel* model = character->model.Get();
  // Without a wound animation name neither kind of stun takes hold, not even the one that only
  // pauses the animator.
  if (!model || model->A__WOUND.empty()) return;
  engine::Log::Info("Start of stun.");
  if (interrupt) {
    character->interruptable = false;
    character->StopAttackSound();
    model->AnimationTrigger(model->A__WOUND);
    character->SetIdle(false);
    character->interrupted = true;
  } else {
    character->AcquireAnimatorPause();
    // Remembers that this debuff took a pause, so OnRemove gives back exactly one, or none if
    // OnAdd returned early.
    holdsAnimatorPause = true;
  }
  character->stunned = true;
}

void StunDurationDebuff::OnRemove() {
  CustomCharacter* character = targetCharacter.Get();
  if (!character) return;
  // Comes before the overlap check, because each debuff must return its own pause even while
  // another stun goes on.
  if (holdsAnimatorPause) {
    holdsAnimatorPause = false;
    character->ReleaseAnimatorPause();
  }
  if (character->HasOtherSameEffect<StunDurationDebuff>(this)) return;
  engine::Log::Info("End of stun.");
  character->stunned = false;
}

void ConfusionDurationDebuff::OnAdd() {
  CustomCharacter* character = targetCharacter.Get();
  if (!character) return;
  engine::Log::Info("Start of confusion.");
  character->SetConfused(true);
  // Drops the enemy's current target, so it doesn't carry the one from before the confusion into
  // it.
  if (auto* ai = CustomController::EnemyAIOf(character->controller.Get())) ai->targetCharacter = nullptr;
}

void ConfusionDurationDebuff::OnRemove() {
  CustomCharacter* character = targetCharacter.Get();
  if (!character) return;
  engine::Log::Info("End of confusion.");
  // Cleared before EndConfusion, so the controller finds the character no longer confused.
  character->SetConfused(false);
  // Confusion is meant for enemies; any other controller has no confusion to end.
  if (auto* ai = CustomController::EnemyAIOf(character->controller.Get())) ai->EndConfusion();
}

}  // namespace game
