// The hero's free-movement facings and aims for skills (Shockwave, Lightning Hands, actions that
// hold a direction, the charge): they mark the facing and its action; the turn itself belongs to
// the facing upkeep.
#include "foundation/CustomUtils.h"
#include "player/PlayerController.h"

namespace game {

// A free-movement charge needs the charge dash's aim; until the dash exists no charge is aimed, so
// none starts under control scheme 8.
bool PlayerController::TryPrepareSchemeEightCharge() { return false; }

bool PlayerController::CanStartSchemeEightCharge() { return false; }

void PlayerController::EndSchemeEightLightningHandsFacing(engine::Component* action) {
  if (!action || schemeEightLightningHandsAction.Get() != action) return;
  ClearSchemeEightLightningHandsFacing();
}

}  // namespace game
