#pragma once
// The action of the summon skills (the Ranger's wolf, the Mage's elemental; which creature comes
// is the action's template). The possibility test searches and keeps the spawn cell; the start
// creates the creature there at once, with its first target and a timed buff on the owner that
// removes it when the skill's duration runs out.
#include <array>
#include <vector>
#include <string>

#include "combat/CustomAction.h"
#include "combat/CustomEffect.h"
#include "engine/core/Math.h"
#include "types/Orientation.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

class Cell;
class EnemyCharacter;
class PlayerCharacter;

class SummonMinionAction : public CustomAction {
 public:
  // The eight grid directions clockwise from EAST (world +z).
  static constexpr std::array<Orientation, 8> SchemeEightOrientations = {
      Orientation::EAST,      Orientation::SOUTHEAST, Orientation::SOUTH,     Orientation::SOUTHWEST,
      Orientation::WEST,      Orientation::NORTHWEST, Orientation::NORTH,     Orientation::NORTHEAST};

  engine::Ref<engine::SceneObject> minionTemplate;
  engine::Ref<engine::SceneObject> smokeTemplate;
  std::string spawnSound;
  // The result of the last spawn-cell search and the creature's extra yaw there.
  Cell* spawnCell = nullptr;
  float rotation = 0.0f;
  engine::Vec3 schemeEightCameraForward{};
  engine::Ref<EnemyCharacter> schemeEightFocusEnemy;
  bool schemeEightRunning = false;
  engine::Vec3 schemeEightRunDirection{};

  // Searches the spawn cell and keeps it.
  bool ActionPossible() override;
  // Spends the energy and creates the creature on the kept cell. A summon that creates nothing
  // gives its energy back and reports false, so the skill does not go on cooldown either.
  bool StartAction() override;
  // Creates the creature on the kept cell; false when nothing was created.
  bool SpawnMinion();
  bool FindSpawnPlaceAndSpawn();
  void SpawnTwoMinions();

 private:
  bool CanSpawnMinion();
  bool CanSpawnMinionOnGrid();
  // The free-movement searches.
  bool CanSpawnMinionRelativeToSchemeEightCamera();
  bool CanSpawnMinionForSchemeEightEnemy();
  bool IsCurrentSchemeEightSpawnCellClear() const;
  engine::Quat GetSchemeEightSpawnRotation(engine::Vec3 position) const;
  bool UsesSchemeEightPlacement() const;
  static EnemyCharacter* GetSchemeEightFocusEnemy(const PlayerCharacter* player, engine::Vec3 cameraForward);
  bool TryUseSchemeEightEnemyAwareSpawnCell(Cell* origin, EnemyCharacter* enemy);
  bool TryUseSchemeEightSpawnCell(Cell* origin, Cell* candidate, int maxPathLength);
  // The cells tried in order from the owner's cell, each spelt as steps (F forward, L and R the
  // sides, B back; a leading S starts at the owner's cell), with its path limit.
  bool TrySchemeEightSpawnOrder(Cell* origin, Orientation forward, Orientation left, Orientation right, bool heroRun);
  Cell* GetSchemeEightRunClaimedCell(const Cell* origin) const;
  bool IsSchemeEightRunClaimedCell(const Cell* origin, const Cell* candidate) const;
  bool IsSchemeEightSpawnCandidateFree(const Cell* origin, const Cell* candidate) const;
  static void CollectSchemeEightCellsAround(const Cell* center, int radius, std::vector<Cell*>& result);
  static bool IsSchemeEightDiagonalSideBlocked(const Cell* from, const Cell* to, const Cell* playerCell);

 public:
  // The free-movement spawn scores and view tests (lower scores are better).
  static constexpr float SpawnFrontCos = 0.3f;
  static constexpr float SpawnSidePenalty = 2.0f;
  static constexpr float SpawnSidePenaltyAttacking = 0.5f;
  static constexpr float SpawnBehindPlayerPenalty = 10.0f;
  static constexpr float SpawnBehindEnemyPenalty = 4.0f;
  static constexpr float SpawnPreferredEnemyDistance = 1.5f;
  static constexpr float SpawnPlayerDistanceWeight = 0.75f;
  static constexpr float SpawnCanAttackBonus = 3.0f;
  static constexpr float SpawnNoSightPenalty = 3.0f;
  static constexpr float SpawnNearPlayerDistanceWeight = 2.0f;
  static constexpr float SpawnNearEnemyDistanceWeight = 0.25f;
  static constexpr float SpawnNearCanAttackBonus = 1.5f;
  static constexpr float SpawnNearNoSightPenalty = 1.0f;
  static constexpr float SpawnNearPlayerMaxCells = 2.9f;
  static constexpr float SpawnNearBehindPlayerExtra = 5.0f;
  static constexpr float SpawnNearBehindShoulderPenalty = 2.0f;
  static constexpr float SpawnCameraSidePenalty = 1.5f;
  static constexpr float SpawnCameraSideAngle = 50.0f;
  static constexpr float SpawnCameraSideFarAngle = 90.0f;
  static constexpr float SpawnDiagonalAttackPenalty = 0.75f;
  static constexpr float SpawnOffCameraPenalty = 4.0f;
  static constexpr float SpawnCameraEyeCells = 2.0f;
  static constexpr float SpawnFocusDegreesPerCell = 15.0f;
  static constexpr float SpawnCameraViewMinDot = 0.6f;
  static constexpr float SpawnFrontOfPlayerMinDot = 0.1f;
  static float ScoreSchemeEightSpawnCandidate(engine::Vec3 player, engine::Vec3 enemy, engine::Vec3 candidate,
                                              bool hasSight, bool inAttackReach, bool inCameraView,
                                              const engine::Vec3* distanceAnchor, const engine::Vec3* cameraForward,
                                              bool diagonalToEnemy);
  static bool IsInCameraView(engine::Vec3 player, engine::Vec3 point, engine::Vec3 cameraForward);
  static bool IsInFrontOfPlayer(engine::Vec3 player, engine::Vec3 point, engine::Vec3 cameraForward);
  static float ScoreSchemeEightFocusCandidate(engine::Vec3 player, engine::Vec3 enemy, engine::Vec3 cameraForward);
};

// Keeps a summoned creature alive for the skill's duration on its owner's effect list.
class SummonMinionBuff : public CustomDurationBuff {
 public:
  static constexpr float kSmokeSeconds = 2.0f;

  SummonMinionBuff(engine::SceneObject* minion, engine::SceneObject* smoke, engine::SpritePtr icon,
                   CustomCharacter* sourceCharacter, float duration);

  engine::Ref<engine::SceneObject> minion;
  engine::Ref<engine::SceneObject> smoke;

 protected:
  void OnAdd() override;
  void OnRemove() override;
};

}  // namespace game
