#pragma once
// The hero's input wrapper. So far: the active control scheme, the attack-press latch and the
// pointer-chosen attack target of scheme 8.
#include "engine/Engine.h"
#include "types/ControlScheme.h"

namespace game {

class PlayerControls : public engine::Component {
 public:
  ControlScheme controlScheme = ControlScheme::BUTTONS_STRAFING_BOTTOM;
  // When set, an attack input is ignored until it has been released.
  bool attackPressDisableUntilNoAttack = false;

  // Under scheme 8, with a target: remembers it and whether it was chosen for a ranged attack.
  void SetSchemeEightPointerAttackTarget(engine::Component* target, bool useRangedAttack);
  // The component exists and is the pointer target chosen for a ranged attack.
  bool IsSchemeEightRangedTarget(const engine::Component* component) const;

 private:
  engine::Ref<engine::Component> pointerAttackTarget_;
  bool pointerAttackRanged_ = false;
};

}  // namespace game
