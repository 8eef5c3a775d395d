#pragma once
// What a monster's grid logic remembers between frames: its state, target and route, the path
// searches' rate limits, provocation and pet taunts, doors, attack times and the ranged keeper's
// retreat. The controller derives from it, so the fields stay its own: copied and reset with it.
#include <cstdint>
#include <list>
#include <unordered_map>

#include "dungeon/CardinalSearch.h"
#include "dungeon/Cell.h"
#include "engine/Engine.h"

namespace game {

class CustomCharacter;
class PlayerCharacter;

struct EnemyAIGridMemory {
  enum class State : std::int32_t { STANDING = 0, PATROLLING = 1, ATTACKING = 2, SEARCHING = 3, RETURNING = 4 };
  using Route = std::list<CellPtr>;

  State currentState = State::PATROLLING;
  // The character it fights or pursues, or none.
  engine::Ref<CustomCharacter> targetCharacter;
  // The cell it heads for to reach its target (the target's cell or an approach cell).
  CellPtr lastTargetPosition = nullptr;
  // The remaining route; the first entry is the next cell to enter, never the cell it stands on.
  Route path;
  // The cell of the current patrol or confusion walk.
  CellPtr destination = nullptr;
  bool aggroPlayed = false;
  // Hits taken (damage-over-time ticks excepted) since its last step forward or the end of its
  // last block.
  std::int32_t hitReceivedCount = 0;
  engine::Ref<PlayerCharacter> player;
  // The hero whose projectile alerted it; kept while it attacks or searches.
  engine::Ref<PlayerCharacter> projectileAlertPlayer;
  float lastNonBlockingSearchTime = 0.0f;
  float lastBlockingSearchTime = 0.0f;
  // Reachability answers of a melee pet, dropped as a whole at expiry.
  std::unordered_map<const CustomCharacter*, bool> opponentRouteCache;
  float opponentRouteCacheExpiry = 0.0f;
  // The last decision started no step or turn, or it is stunned or rooted and not walking.
  bool lastTimeWaiting = false;
  // The board changed: a new route to the target at the next pursuit step.
  bool recalculatePath = false;
  bool facingLocked = false;
  engine::Ref<CustomCharacter> provokedBy;
  float provokedUntil = 0.0f;
  float nextProvokedRepathTime = 0.0f;
  bool provokedApproach = false;
  CellPtr approachQueueTargetCell = nullptr;
  float approachQueueUntil = 0.0f;
  CellPtr legacyMeleeApproachTargetCell = nullptr;
  engine::Ref<CustomCharacter> legacyMeleeApproachTarget;
  engine::Ref<CustomCharacter> petTauntBy;
  float petTauntUntil = 0.0f;
  // Door handling: it may open doors (hurt by the hero or a pet), the door it waits at and since
  // when, and until when it leaves doors alone after giving one up.
  bool doorOpeningProvoked = false;
  CellPtr doorWaitCell = nullptr;
  float doorWaitStart = 0.0f;
  float doorRetryTime = 0.0f;
  CardinalSearch::CellPredicate enemyDoorPass;
  // When its last attack or shot ended.
  float lastAttackTime = 0.0f;
  // Seconds of special-attack cooldown left; counts down while at least 0.
  float lastUsedTime = 0.0f;
  // The ranged keeper's retreat.
  bool retreatActive = false;
  engine::Ref<CustomCharacter> retreatTarget;
  float nextRetreatAllowedTime = 0.0f;
  bool attackedSinceRetreat = true;
  CellPtr retreatLastPlayerCell = nullptr;
  float playerApproachedTime = -100.0f;
  float lastRetreatStartTime = -100.0f;
  float rangedHoldStartTime = -1.0f;
};

}  // namespace game
