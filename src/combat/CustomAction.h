#pragma once
// What a skill does when used. So far the base every skill action derives from: initialised once
// with its skill and character, asked whether it can run, started, and told at the animation event
// that releases the skill's projectile or effect.
#include "characters/CustomCharacter.h"
#include "combat/CustomSkill.h"
#include "engine/core/Component.h"

namespace game {

class CustomAction : public engine::Component {
 public:
  engine::Ref<CustomSkill> skill;
  engine::Ref<CustomCharacter> character;

  virtual void Init(CustomSkill* skillToPerform, CustomCharacter* performer) {
    skill = skillToPerform;
    character = performer;
  }
  virtual bool ActionPossible() { return true; }
  virtual bool ShowIcon() { return true; }
  // True when the action started: it spends the energy and runs the skill.
  virtual bool StartAction() { return false; }
  virtual void ShootProjectile() {}
};

}  // namespace game
