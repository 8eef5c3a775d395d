#include "ui/screens/UIButtonAction.h"

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomAction.h"
#include "combat/PlayerSkills.h"

namespace game {

bool UIButtonAction::CanPeformIfIdle() const {
  if (!HasSkill()) return false;
  if (!idleRequired) return true;
  const PlayerCharacter* hero = CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr;
  return hero && hero->idle;
}

bool UIButtonAction::Perform() {
  CustomSkill* s = skill.Get();
  if (actionStarted || !s || !s->IsLearned() || s->IsOnCooldown() || !interactable) return false;
  if (!button || !button->activeSelf()) return false;
  PlayerCharacter* hero = CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr;
  if (!hero || (s->idleRequired && !hero->idle) || !s->SkillPossible()) return false;
  if (s->idleRequired) hero->SetIdle(false);
  PlayerSkills* skills = hero->skills.Get();
  actionStarted = true;
  const bool started = skills ? skills->StartSkillAction(s) : s->action && s->action->StartAction();
  actionStarted = false;
  if (started && s->CooldownAmount() > 0.0f) s->SetOnCooldown();
  // A refused start gives the hero back its idleness.
  else if (!started && s->idleRequired) hero->SetIdle(true);
  return true;
}

}  // namespace game
