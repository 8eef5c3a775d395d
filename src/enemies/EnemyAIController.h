#pragma once
// The enemies' decision logic. So far the notice the scene loader gives before it unloads a
// scene (scheme-eight pursuit state bound to that scene is released once the engine reports the
// scene unloaded), the target, path and state the effects touch, and the end of a confusion.
// The state machine joins it with the enemies.
#include <cstdint>
#include <list>
#include <set>
#include <unordered_map>

#include "characters/CustomController.h"
#include "dungeon/Cell.h"
#include "engine/Engine.h"

namespace game {

// The cells enemies have reserved for a free-movement step (control scheme 8), keyed by the
// cell's indices, per runtime.
struct SchemeEightStepReservations {
  explicit SchemeEightStepReservations(engine::Runtime&) {}
  struct Holder {
    ICellOccupied* character = nullptr;
    engine::Ref<engine::Object> life;  // none when the holder is not an engine object
    bool hasLife = false;
  };
  std::unordered_map<std::int64_t, Holder> cells;
  static std::int64_t Key(const Cell& c) { return (static_cast<std::int64_t>(c.dataX) << 32) | static_cast<std::uint32_t>(c.dataY); }
  // Whether the cell is held by anyone; `other` set: by a holder that is gone or not `other`.
  bool Holds(const Cell* cell, const ICellOccupied* other, bool anyone) const;
  // The current runtime's reservations, none before the first reservation.
  static const SchemeEightStepReservations* Find();
};

class EnemyAIController : public CustomController {
 public:
  enum class State : std::int32_t { STANDING = 0, PATROLLING = 1, ATTACKING = 2, SEARCHING = 3, RETURNING = 4 };

  State currentState = State::STANDING;
  // The character it fights, or none.
  engine::Ref<CustomCharacter> targetCharacter;
  // The planned path of cells.
  std::list<CellPtr> path;
  // The board changed: the path is planned anew on the enemy's next step.
  bool recalculatePath = false;

  // Every enemy reaches what it sees; a melee-only pet's path test joins with the pets.
  virtual bool CanReachOpponent(const CustomCharacter* /*target*/) { return true; }
  // Alive and attacking or searching.
  bool IsAttackingOrSearchForPlayer() const;

  // A target of the enemy's own side is dropped when neither is confused any more; the path is
  // cleared and the enemy patrols again.
  void EndConfusion();

  // Remembers a valid scene's handle; subscribes to the runtime's unload notice once.
  static void PrepareSchemeEightSceneUnload(engine::Scene scene);
  static bool IsSchemeEightSceneUnloading(engine::Scene scene);

  // ---- Free-movement step reservations (the cell an enemy steps into) ----
  static bool IsSchemeEightCellReserved(const Cell* cell);
  // Held by a reserving character that no longer exists or is not `entity`.
  static bool IsSchemeEightCellReservedByAnother(const Cell* cell, const ICellOccupied* entity);
  static void ReserveSchemeEightCell(const Cell& cell, ICellOccupied* character);
  static void ReleaseSchemeEightCell(const Cell& cell);

 private:
  static void OnSchemeEightSceneUnloaded(engine::Scene scene);

  // Scene handles and the subscription belong to one runtime.
  struct RuntimeState {
    std::set<int> unloadingScenes;
    engine::EventToken subscription = 0;
  };
  static RuntimeState& Shared();
};

}  // namespace game
