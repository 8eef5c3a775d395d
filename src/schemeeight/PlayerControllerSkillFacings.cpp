// The hero's free-movement facings and aims for skills (Shockwave, Lightning Hands, actions that
// hold a direction): they mark the facing and its action; the turn itself belongs to
// the facing upkeep.
#include "foundation/CustomUtils.h"
#include "player/PlayerController.h"

namespace game {

void PlayerController::BeginSchemeEightShockwaveFacing(engine::Component* action, engine::Collider* /*zone1*/,
                                                       engine::Collider* /*zone2*/, engine::Collider* /*zone3*/) {
  if (!CustomUtils::IsFreeMovement(player.Get())) return;
  schemeEightShockwaveFacing = true;
  schemeEightShockwaveFacingAction = action;
}

void PlayerController::BeginSchemeEightActionFacing(engine::Vec3 direction) {
  if (!CustomUtils::IsFreeMovement(player.Get())) return;
  schemeEightActionFacing = true;
  schemeEightActionFacingDirection = direction;
}

void PlayerController::BeginSchemeEightLightningHandsFacing(engine::Component* action) {
  if (!CustomUtils::IsFreeMovement(player.Get())) return;
  schemeEightLightningHandsAction = action;
  schemeEightLightningHandsFacing = true;
}

void PlayerController::EndSchemeEightLightningHandsFacing(engine::Component* action) {
  if (!action || schemeEightLightningHandsAction.Get() != action) return;
  ClearSchemeEightLightningHandsFacing();
}

}  // namespace game
