// The free-movement spawn searches of the summon: the camera-relative search of the hero and the
// search of an enemy owner fighting under free-movement rules. Until free-movement targeting
// scores its candidates they find no cell, so a summon under control scheme 8 does not start.
#include "combat/SummonMinionAction.h"

namespace game {

bool SummonMinionAction::CanSpawnMinionRelativeToSchemeEightCamera() {
  schemeEightFocusEnemy = nullptr;
  schemeEightCameraForward = {};
  schemeEightRunning = false;
  schemeEightRunDirection = {};
  return false;
}

bool SummonMinionAction::CanSpawnMinionForSchemeEightEnemy() {
  schemeEightFocusEnemy = nullptr;
  return false;
}

}  // namespace game
