#pragma once
// What a monster remembers between frames under free movement (control scheme 8), one part per
// collaborator of its controller (the EnemySchemeEight* classes of src/schemeeight/): the action
// hold, the hunt after lost sight, the melee routes with the approach queue, and the steps. The
// controller derives from each part, so the fields stay its own: copied with it, reset with it.
#include <cstdint>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dungeon/CardinalSearch.h"
#include "dungeon/Cell.h"
#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "foundation/SweepRegion.h"

namespace game {

class CustomCharacter;
class EnemyAIController;
class PlayerController;

// Answer words per cell for one search (zero: nothing known), by the cell's indices. Emptied by a
// new stamp instead of freeing a node per answer, since a search asks about hundreds of cells.
class CellAnswerWords {
 public:
  std::uint16_t Get(const Cell& cell) const {
    if (cell.dataX < 0 || cell.dataY < 0) return GetOutside(cell);
    if (cell.dataX >= columns_ || cell.dataY >= rows_) return 0;
    const Slot& slot = slots_[static_cast<std::size_t>(cell.dataX) * static_cast<std::size_t>(rows_) +
                              static_cast<std::size_t>(cell.dataY)];
    return slot.stamp == stamp_ ? slot.word : 0;
  }
  // The cell's word, zero when nothing was written since the last clear.
  std::uint16_t& Word(const Cell& cell);
  void clear();

 private:
  struct Slot {
    std::uint32_t stamp = 0;
    std::uint16_t word = 0;
  };
  std::uint16_t GetOutside(const Cell& cell) const;
  void Grow(int columns, int rows);
  std::vector<Slot> slots_;  // column-major: dataX * rows_ + dataY
  int columns_ = 0;
  int rows_ = 0;
  std::uint32_t stamp_ = 1;
  // Cells with a negative index (none on a level's grid).
  std::unordered_map<std::int64_t, std::uint16_t> outside_;
};

// The cells enemies have reserved for a free-movement step (control scheme 8), keyed by the
// cell's indices, per runtime.
struct SchemeEightStepReservations {
  explicit SchemeEightStepReservations(engine::Runtime&) {}
  struct Holder {
    ICellOccupied* character = nullptr;
    engine::Ref<engine::Object> life;  // none when the holder is not an engine object
    bool hasLife = false;
    // A controller's step entry: `life` follows the controller, whose character is asked anew.
    EnemyAIController* owner = nullptr;
  };
  std::unordered_map<std::int64_t, Holder> cells;
  static std::int64_t Key(const Cell& c) {
    return (static_cast<std::int64_t>(c.dataX) << 32) | static_cast<std::uint32_t>(c.dataY);
  }
  // Whether the cell is held by anyone; `other` set: by a holder that is gone or not `other`.
  bool Holds(const Cell* cell, const ICellOccupied* other, bool anyone) const;
  // The current runtime's reservations, none before the first reservation.
  static const SchemeEightStepReservations* Find();
};

// Standing still for a cast or a shot, and the route kept meanwhile.
struct EnemySchemeEightHoldMemory {
  enum class SchemeEightActionHoldKind : std::int32_t { None = 0, Cast = 1, Ranged = 2 };
  static constexpr float SCHEME_EIGHT_ACTION_HOLD_SECONDS = 1.5f;
  static constexpr float SCHEME_EIGHT_RANGED_PROBE_SECONDS = 0.25f;
  static constexpr float SCHEME_EIGHT_RANGED_SOMETIMES_CHANCE = 0.35f;
  static constexpr float SCHEME_EIGHT_PET_HOLD_MAX_SECONDS = 1.5f;
  static constexpr int SCHEME_EIGHT_PET_HOLD_MAX_CELLS = 2;
  // A ranged keeper waits at most this long in place while its shot cools.
  static constexpr float SCHEME_EIGHT_SHOT_COOLING_HOLD_SECONDS = 6.0f;

  SchemeEightActionHoldKind actionHoldKind = SchemeEightActionHoldKind::None;
  engine::Ref<CustomCharacter> actionHoldTarget;
  // A refused shot is asked again only from this time on.
  float actionNextRangedProbeTime = 0.0f;
  float actionHoldUntil = 0.0f;
  float actionNextCastHoldTime = 0.0f;
  float actionNextRangedRollTime = 0.0f;
  float actionNextHoldRevalidateTime = 0.0f;
  float schemeEightPetHoldSince = -1.0f;
  engine::Ref<CustomCharacter> routeKeepTarget;
};

// The hunt after lost sight: tracking, the walk to the last known place, the search around it.
struct EnemySchemeEightPursuitMemory {
  engine::Ref<CustomCharacter> schemeEightPursuitTarget;
  CellPtr schemeEightLastKnownPlayerCell = nullptr;
  engine::Vec3 schemeEightLastKnownPlayerPosition{};
  engine::Vec3 schemeEightLastPlayerDirection{};
  CellPtr schemeEightPursuitRouteDestination = nullptr;
  std::set<std::pair<int, int>> schemeEightSearchedCells;
  float schemeEightLostSightTime = 0.0f;
  float schemeEightPursuitStartedTime = 0.0f;
  float schemeEightSearchStartedTime = 0.0f;
  float schemeEightNextPursuitRepathTime = 0.0f;
  int schemeEightTrackedCellTransitions = 0;
  int schemeEightSearchCellsVisited = 0;
  bool schemeEightLostSight = false;
  bool schemeEightTrackingEnded = false;
  bool schemeEightSearchStarted = false;
  bool schemeEightLostSightReplanQueued = false;
  float schemeEightLostSightReplanRequestTime = 0.0f;
};

// Melee routes to an attack cell, the approach queue behind a blocker, the corner-attack grant.
struct EnemySchemeEightRouteMemory {
  static constexpr int SCHEME_EIGHT_ROUTE_IMPROVE_MIN_SAVING = 20;
  static constexpr float SCHEME_EIGHT_QUEUE_LIMIT_GAP_SECONDS = 3.0f;

  float schemeEightNextMeleeRepathTime = 0.0f;
  float schemeEightNextRouteImproveTime = 0.0f;
  CellPtr schemeEightMeleeApproachDestination = nullptr;
  CellPtr schemeEightMeleeApproachTargetCell = nullptr;
  engine::Ref<CustomCharacter> schemeEightMeleeApproachTarget;
  engine::Vec3 schemeEightMeleeApproachTargetPosition{};
  // Attack-cell answers of one search: bits 0 and 1, known and reaches without a corner; bits 2
  // and 3, the same where a corner is allowed.
  CellAnswerWords schemeEightMeleeReachCache;
  bool approachBlocked = false;
  engine::Ref<CustomCharacter> approachBlockedTarget;
  CellPtr approachBlockedTargetCell = nullptr;
  CellPtr approachBlockedDestination = nullptr;
  engine::Vec3 approachBlockedTargetPosition{};
  engine::Ref<CustomCharacter> queueBlocker;
  CellPtr queueBlockerCell = nullptr;
  engine::Ref<CustomCharacter> queueTarget;
  float queueSince = 0.0f;
  float queueLastSeen = -100.0f;
  bool queueGaveUp = false;
  engine::Ref<CustomCharacter> schemeEightCornerAttackTarget;
  int schemeEightCornerAttackCellX = 0;
  int schemeEightCornerAttackCellY = 0;
  float schemeEightCornerAttackUntil = 0.0f;
};

// The cell step: its reservations, the routine that plays it, the memory of a refused step, the
// buffers of its sweeps and the hold for an approaching hero.
struct EnemySchemeEightStepMemory {
  CellPtr reservedOrigin = nullptr;
  CellPtr reservedDestination = nullptr;
  CellPtr reservedSideA = nullptr;
  CellPtr reservedSideB = nullptr;
  bool hasSchemeEightStepReservation = false;
  engine::RoutineHandle schemeEightStepHandle;
  engine::Vec3 schemeEightStepStart{};
  engine::Quat schemeEightStepStartRotation = engine::Quat::identity();
  CellPtr schemeEightBlockedStepOrigin = nullptr;
  CellPtr schemeEightBlockedStepDestination = nullptr;
  float schemeEightBlockedStepRetryTime = 0.0f;
  std::vector<engine::RaycastHit> schemeEightStepHits = std::vector<engine::RaycastHit>(16);
  std::vector<engine::Collider*> schemeEightOverlapHits = std::vector<engine::Collider*>(16);
  // Per origin cell: low byte, edge d tested; high byte, edge d clear. Emptied before each search.
  CellAnswerWords schemeEightTraversalCache;
  // The colliders near the searches' edge sweeps, listed while the world stays unchanged.
  SweepRegion schemeEightSweepRegion;
  float schemeEightHoldStartTime = -1.0f;
  float schemeEightHoldLastCheckTime = 0.0f;
  engine::Ref<PlayerController> schemeEightIncomingCharge;
  CardinalSearch::SidePredicate schemeEightPassSideCheck;
  std::vector<CellPtr> schemeEightPatrolCandidates;
  bool schemeEightReturningBackwardAnimation = false;
};

}  // namespace game
