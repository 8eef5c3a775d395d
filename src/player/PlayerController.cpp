#include "player/PlayerController.h"

#include "engine/core/Time.h"

namespace game {

bool PlayerController::IsInPerfectBlockTimeFrame() const {
  if (!perfectBlockManualTouch) return false;
  const float since = engine::Time::time() - perfectBlockTime;
  return since > 0.0f && since < 0.3f;
}

}  // namespace game
