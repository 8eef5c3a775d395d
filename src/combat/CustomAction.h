#pragma once
// What a skill does when used. The skill initialises its action once, asks it whether it can run
// and whether its icon shows, and starts it on each use; the attack animation then calls back
// into the class controller's hit handlers or into the action's ShootProjectile.
//
// CustomAction spends the skill's energy and fires its performed-triggers; TriggerAction also
// fires an animator trigger; TriggerAttackAction builds the skill's attack record once and makes
// it the character's used attack on every start.
#include <memory>
#include <string>
#include <vector>

#include "characters/CustomCharacter.h"
#include "combat/CustomAttack.h"
#include "combat/CustomSkill.h"
#include "engine/core/Component.h"
#include "types/AttackDamageType.h"
#include "types/AttackType.h"
#include "types/HitEffectType.h"

namespace game {

class CustomTrigger;

class CustomAction : public engine::Component {
 public:
  engine::Ref<CustomCharacter> character;
  engine::Ref<CustomSkill> skill;
  // Fired each time the action starts; may be empty.
  std::vector<engine::Ref<CustomTrigger>> actionPerformedTriggers;

  virtual void Init(CustomSkill* skillToPerform, CustomCharacter* performer) {
    skill = skillToPerform;
    character = performer;
  }
  // The character is present and alive.
  virtual bool ActionPossible();
  // The character was not interrupted.
  virtual bool CanFinishAction();
  // The character is present, alive and not transformed.
  virtual bool ShowIcon();
  // Spends the skill's energy and fires the performed-triggers. A hero who cannot pay the cost
  // does not start: false, nothing spent, nothing fired.
  virtual bool StartAction();
  virtual void ShootProjectile() {}

 protected:
  // The character of the action's object or its parents, else the hero.
  void Awake() override;
  // The hero pays a cost of at least 1; everyone else pays nothing.
  bool CanPayEnergy() const;
  // Takes the skill's cost from the hero's energy when there is enough.
  void UseEnergy();
};

class TriggerAction : public CustomAction {
 public:
  // The animator trigger of the action; blank fires none.
  std::string animationTrigger;

  void Init(CustomSkill* skillToPerform, CustomCharacter* performer) override { CustomAction::Init(skillToPerform, performer); }
  bool StartAction() override;
};

class TriggerAttackAction : public TriggerAction {
 public:
  std::int32_t damagePercentage = 100;
  bool canCrit = false;
  bool showWeapon = false;
  bool hideAllWeapons = false;
  // Sets the ranged-attack flag instead of the melee one.
  bool ranged = false;
  AttackType attackType = AttackType::MELEE_ATTACK;
  AttackDamageType attackDamageType = AttackDamageType::PHYSICAL;
  HitEffectType hitType = HitEffectType::NONE;
  // Built by Init and reused by every start; hit handlers change it in place.
  std::shared_ptr<CustomAttack> attack;

  void Init(CustomSkill* skillToPerform, CustomCharacter* performer) override;
  // The used attack, the attack flag and the last skill are set before the energy is spent and the
  // animation starts.
  bool StartAction() override;
  // A projectile carries the Warden's stance bonus under a reservation until it hits.
  virtual bool ResolveDefensiveStanceBonusOnProjectileImpact() const { return false; }
  virtual bool AutoRotateSchemeEightTowardTarget() const { return true; }
  std::shared_ptr<CustomAttack> GetCustomAttack() const { return attack ? attack->Clone() : nullptr; }
};

}  // namespace game
