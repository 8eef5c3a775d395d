/*
 * Starts a skill's action in layers, each calling the one below it. The base checks and spends the
 * hero's energy and fires the performed-triggers; the next layer adds the animator trigger; the
 * attack layer first marks the character with its attack record, then runs the others and turns
 * the hero toward the target. Init has to run before an attack action starts, since it builds the
 * record that the start hands to the character.
 */
#include "combat/CustomAction.h"

#include <algorithm>
#include <cctype>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/PlayerCharacter.h"
#include "foundation/CustomUtils.h"
#include "player/PlayerController.h"
#include "stats/CharacterStats.h"
#include "stats/Energy.h"
#include "world/CustomTrigger.h"

namespace game {

namespace {

// Empty text counts as blank, as all_of is true for an empty range. The unsigned char matters:
// isspace is undefined for negative char values.
bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

Energy* HeroEnergy(CustomCharacter* character) {
  auto* hero = CustomCharacter::HeroOf(character);
  CharacterStats* stats = hero ? hero->Stats() : nullptr;
  return stats ? stats->EnergyStat() : nullptr;
}

}  // namespace

void CustomAction::Awake() {
  // A character set by Init later replaces the one found here.
  character = GetComponentInParent<CustomCharacter>();
  if (!character) character = CharacterManager::GetPlayerCharacter();
}

bool CustomAction::ActionPossible() { return character && character->isAlive; }

bool CustomAction::CanFinishAction() { return character && !character->interrupted; }

bool CustomAction::ShowIcon() { return character && character->isAlive && !character->transformed; }

// Free cases come first: no skill, a cost below 1, or a performer who is not a hero. A hero
// without an energy stat also passes, and UseEnergy then takes nothing.
bool CustomAction::CanPayEnergy() const {
  const CustomSkill* s = skill.Get();
  if (!s || s->energyRequired < 1 || !CustomCharacter::HeroOf(character.Get())) return true;
  const Energy* energy = HeroEnergy(character.Get());
  return !energy || energy->HasEnoughEnergy(s->energyRequired);
}

// Does not check the balance itself; StartAction calls it only after CanPayEnergy has agreed.
void CustomAction::UseEnergy() {
  CustomSkill* s = skill.Get();
  if (s && s->energyRequired >= 1)
    if (Energy* energy = CustomCharacter::HeroOf(character.Get()) ? HeroEnergy(character.Get()) : nullptr)
      energy->UseEnergy(s->energyRequired);
}

bool CustomAction::StartAction() {
  if (!CanPayEnergy()) return false;
  UseEnergy();
  CustomUtils::ExecuteTrigger(&actionPerformedTriggers);
  return true;
}

bool TriggerAction::StartAction() {
  // A start refused for lack of energy must not play the animation, so the base goes first.
  if (!CustomAction::StartAction()) return false;
  CustomCharacter* c = character.Get();
  if (CharacterModel* model = c ? c->model.Get() : nullptr; model && !IsBlank(animationTrigger))
    model->AnimationTrigger(animationTrigger);
  return true;
}

void TriggerAttackAction::Init(CustomSkill* skillToPerform, CustomCharacter* performer) {
  TriggerAction::Init(skillToPerform, performer);
  // A fresh record per Init, so holders of an earlier one keep it unchanged. Without a skill, the
  // id, name and times stay at CustomAttack's defaults.
  attack = std::make_shared<CustomAttack>();
  if (skillToPerform) {
    attack->skill = skillToPerform->id;
    attack->name = skillToPerform->sceneObject().GetName();
    attack->castTime = skillToPerform->castTime;
    attack->duration = skillToPerform->duration;
  }
  attack->animationTrigger = animationTrigger;
  attack->damagePercentage = damagePercentage;
  attack->canCrit = canCrit;
  attack->attackType = attackType;
  attack->attackDamageType = attackDamageType;
  attack->hitType = hitType;
}

bool TriggerAttackAction::StartAction() {
  CustomCharacter* c = character.Get();
  // Checked ahead of the base's own check so that a refused start leaves the used attack, the
  // flags and the weapons as they were.
  if (!c || !CanPayEnergy()) return false;
  c->usedAttack = attack;
  if (ranged) c->rangedAttackStarted = true;
  else c->attackStarted = true;
  if (attack) c->lastUsedSkill = attack->skill;
  if (CharacterModel* model = c->model.Get()) {
    if (showWeapon) ranged ? model->ShowRangedWeapon() : model->ShowMainWeapon();
    // Runs after the show step, so hiding wins when both flags are set.
    if (hideAllWeapons) model->HideWeapons();
  }
  TriggerAction::StartAction();
  auto* hero = CustomCharacter::HeroOf(c);
  if (PlayerController* controller = hero ? hero->Controller() : nullptr; controller && AutoRotateSchemeEightTowardTarget()) {
    const Skill id = attack ? attack->skill : Skill::NONE;
    if (id == Skill::WARDEN__ASSAULT || id == Skill::WARDEN__CRUSHING_BLOW)
      controller->BeginSchemeEightDirectMeleeSkillFacing(id);
    else
      controller->BeginSchemeEightOffensiveSkillFacing();
  }
  return true;
}

}  // namespace game
