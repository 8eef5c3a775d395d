/*
 * Ties a HUD button to the skill in its slot, starts that skill on a press and advances its
 * cooldown. Init subscribes to the hero's skill events and the load event, and each of them leads
 * to UpdateButton, which fetches the skill again. Perform puts the skill on cooldown, and Update
 * counts that time until the reset. OnDestroy must undo the subscriptions, since their callbacks
 * hold a bare pointer to this button.
 */
#include "ui/screens/UIButtonAction.h"

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomAction.h"
#include "combat/PlayerSkills.h"
#include "combat/WardenCharacter.h"
#include "dungeon/LevelManager.h"
#include "engine/core/Time.h"
#include "items/PlayerEquipment.h"
#include "session/GameManager.h"

namespace game {

bool UIButtonAction::CanPeformIfIdle() const {
  if (!HasSkill()) return false;
  if (!idleRequired) return true;
  const PlayerCharacter* hero = CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr;
  return hero && hero->idle;
}

bool UIButtonAction::EquipmentRequirementsMet() const {
  const CustomSkill* s = skill.Get();
  if (!s) return false;
  if (!s->requiresMeleeWeapon && !s->requiresTwoHandedMeleeWeapon && !s->requiresRangedWeapon && !s->requiresShield)
    return true;
  const PlayerCharacter* hero = CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr;
  if (!hero) return false;
  // Tested before the gear, so such a Warden passes even with no equipment object.
  if (const auto* warden = dynamic_cast<const WardenCharacter*>(hero); warden && warden->CanUseUnarmedSkill(s->id))
    return true;
  const PlayerEquipment* gear = hero->equipment.Get();
  if (!gear) return false;
  const bool twoHanded = hero->IsMainWeaponTwoHanded();
  // The two melee requirements exclude each other by weapon: a two-handed one meets only the
  // two-handed requirement, never the plain melee one.
  return (s->requiresRangedWeapon && gear->rangedWeapon) || (s->requiresMeleeWeapon && gear->mainWeapon && !twoHanded) ||
         (s->requiresTwoHandedMeleeWeapon && gear->mainWeapon && twoHanded) || (s->requiresShield && gear->offHand);
}

bool UIButtonAction::Perform() {
  CustomSkill* s = skill.Get();
  if (actionStarted || !locationEnabled || !s || !s->IsLearned() || s->IsOnCooldown() || !interactable) return false;
  if (!button || !button->activeSelf() || !EquipmentRequirementsMet()) return false;
  PlayerCharacter* hero = CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr;
  if (!hero || (s->idleRequired && !hero->idle) || !s->SkillPossible()) return false;
  // Idleness is given up before the start, so the action already sees a busy hero; a refusal below
  // restores it.
  if (s->idleRequired) hero->SetIdle(false);
  PlayerSkills* skills = hero->skills.Get();
  // Blocks a second Perform on this button from within the start call. It is cleared as soon as
  // that call returns, not when the action ends.
  actionStarted = true;
  const bool started = skills ? skills->StartSkillAction(s) : s->action && s->action->StartAction();
  actionStarted = false;
  if (started && s->CooldownAmount() > 0.0f) s->SetOnCooldown();
  // A refused start gives the hero back its idleness.
  else if (!started && s->idleRequired) hero->SetIdle(true);
  return true;
}

void UIButtonAction::Init() {
  if (initialized) return;
  PlayerCharacter* hero = CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr;
  PlayerSkills* skills = hero ? hero->skills.Get() : nullptr;
  // The hero may not exist yet; leaving initialized false lets Update try again next frame.
  if (!skills) return;
  player = hero;
  tree = skills;
  if (GameManager::IsInstanceSet()) GameManager::Instance().onLoadGame.Add([this](GameManager&) { UpdateButton(); }, this);
  skills->OnSkillSelected.Add([this](PlayerSkills*) { UpdateButton(); }, this);
  skills->OnSkillPointSpent.Add([this](PlayerSkills*) { UpdateButton(); }, this);
  if (slot == 6) skill = skills->skill5;
  if (LevelManager::InCity()) locationEnabled = false;
  UpdateButton();
  initialized = true;
}

void UIButtonAction::UpdateButton() {
  const PlayerSkills* skills = tree.Get();
  skill = skills ? skills->GetSelectedSkill(slot) : nullptr;
  CustomSkill* s = skill.Get();
  // Hiding the widget also blocks the skill, because Perform refuses while the button is not
  // active.
  if (engine::SceneObject* widget = button.Get()) widget->SetActive(s && s->ShowIcon() && s->slot != -1);
}

void UIButtonAction::Update() {
  Init();
  if (!locationEnabled) return;
  CustomSkill* s = skill.Get();
  if (!s || !s->reloadingInProgress) return;
  // Time is added first and tested on the next frame, so a 2 s cooldown resets on the update after
  // the count reaches 2.
  if (s->elapsedCooldownTime >= s->CooldownAmount()) s->ResetCooldown();
  else if (!GameManager::IsGamePaused()) s->elapsedCooldownTime += engine::Time::deltaTime();
}

void UIButtonAction::OnDestroy() {
  if (PlayerSkills* skills = tree.Get()) {
    skills->OnSkillSelected.RemoveOwner(this);
    skills->OnSkillPointSpent.RemoveOwner(this);
  }
  if (GameManager::IsInstanceSet()) GameManager::Instance().onLoadGame.RemoveOwner(this);
}

}  // namespace game
