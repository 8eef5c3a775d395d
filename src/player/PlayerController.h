#pragma once
// The hero's controller. So far: the energy of the power attack in progress and the perfect-block
// window that hit resolution asks about.
#include <cstdint>

#include "characters/CustomController.h"
#include "player/PlayerControls.h"

namespace game {

class PlayerController : public CustomController {
 public:
  // Energy put into the power attack in progress: 0 for a plain attack, at most
  // Energy::POWER_ATTACK_ENERGY_LIMIT.
  std::int32_t energyUsed = 0;
  // Set when the player raises the block by hand; cleared when a block breaks.
  bool perfectBlockManualTouch = false;
  // Game time in seconds at which the block started; 9999 means no block.
  float perfectBlockTime = 9999.0f;
  engine::Ref<PlayerControls> controls;
  // The melee-range trigger used outside scheme 8.
  engine::Ref<engine::Collider> meleeButtonRangeCollider;

  // Under scheme 8 the free-movement reach test; otherwise whether the melee-range trigger's
  // collision memory holds a character hostile to the hero (false without collider or memory).
  bool EnemyCharacterInMeleeRange() const;

  // A hand-raised block began less than 0.3 s (and more than 0) ago.
  bool IsInPerfectBlockTimeFrame() const;
};

}  // namespace game
