#include "player/PlayerController.h"

#include "characters/PlayerCharacter.h"
#include "engine/core/Time.h"
#include "foundation/CollisionMemoryScript.h"
#include "foundation/CustomUtils.h"

namespace game {

bool PlayerController::IsInPerfectBlockTimeFrame() const {
  if (!perfectBlockManualTouch) return false;
  const float since = engine::Time::time() - perfectBlockTime;
  return since > 0.0f && since < 0.3f;
}

bool PlayerController::EnemyCharacterInMeleeRange() const {
  const PlayerControls* c = controls.Get();
  if (c && c->controlScheme == ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE)
    return CustomUtils::HasSchemeEightMeleeEnemyInRange(GetComponent<PlayerCharacter>());
  engine::Collider* range = meleeButtonRangeCollider.Get();
  if (!range) return false;
  CollisionMemoryScript* memory = CustomUtils::CollisionScript(range);
  return memory && memory->HasCollisionWithEnemyCharactersOnly();
}

}  // namespace game
