// The free-movement placement search of the bear trap. Until free-movement targeting scores its
// candidates no placement is found, so a bear trap under control scheme 8 does not start; the
// grid schemes never ask.
#include "combat/PlantTrapAction.h"

namespace game {

bool PlantTrapAction::GetSchemeEightPreferredDirection(engine::Vec3& direction, EnemyCharacter*& enemy) {
  direction = {};
  enemy = nullptr;
  return false;
}

bool PlantTrapAction::TryResolveSchemeEightPlacement(engine::Vec3 /*preferredDirection*/, engine::Vec3& direction,
                                                     engine::Vec3& position) {
  direction = {};
  position = {};
  return false;
}

bool PlantTrapAction::IsSchemeEightTrapPlacementClear(engine::Vec3 /*position*/, engine::Vec3 /*direction*/) {
  return false;
}

bool PlantTrapAction::TryGetSchemeEightGroundHeight(engine::Vec3 /*position*/, float& /*height*/) { return false; }

}  // namespace game
