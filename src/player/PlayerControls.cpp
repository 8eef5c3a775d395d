#include "player/PlayerControls.h"

namespace game {

void PlayerControls::SetSchemeEightPointerAttackTarget(engine::Component* target, bool useRangedAttack) {
  if (controlScheme != ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE || !target) return;
  pointerAttackTarget_ = target;
  pointerAttackRanged_ = useRangedAttack;
}

bool PlayerControls::IsSchemeEightRangedTarget(const engine::Component* component) const {
  return component && pointerAttackRanged_ && pointerAttackTarget_.Get() == component;
}

}  // namespace game
