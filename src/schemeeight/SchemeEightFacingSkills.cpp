// The hero's free-movement facings and aims for skills (Shockwave, Lightning Hands, actions that
// hold a direction): they mark the facing and its action; the turn itself belongs to
// the facing upkeep.
#include "foundation/CustomUtils.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightFacing.h"

namespace game {

void SchemeEightFacing::EndSchemeEightLightningHandsFacing(engine::Component* action) {
  if (!action || schemeEightLightningHandsAction.Get() != action) return;
  ClearSchemeEightLightningHandsFacing();
}

}  // namespace game
