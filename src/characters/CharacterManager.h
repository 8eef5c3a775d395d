#pragma once
// The per-level registry of characters: the hero chosen by the loaded class, the friendly,
// hostile, non-player and dead characters the rest of the game searches, targeting and sight
// queries over them, the level of each enemy kind, the level's counted kills and the hit colours.
// The lists are filled by the characters themselves; the registry adds nothing.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "foundation/Singleton.h"
#include "dungeon/Cell.h"
#include "types/CustomConstants.h"

namespace engine {
class Collider;
}

namespace game {

class CustomCharacter;
class EnemyAIController;
class EnemyCharacter;
class PlayerCharacter;
class RPGEnemyStatCalculator;
class TileInfo;
enum class EnemyId : std::int32_t;

// Marks a character object; nothing looks it up.
class CharacterInfo : public engine::Component {};

class CharacterManager : public Singleton<CharacterManager> {
 public:
  static constexpr std::int32_t MAX_NUMBER_OF_ENEMIES = 200;

  // Orders corpses seen by a free-moving hero: nearest the screen centre, then nearest, then
  // the order they were found in.
  struct CorpseCameraCandidate {
    CorpseCameraCandidate(EnemyCharacter* corpse, float cameraCenterScore, float distance, std::int32_t order)
        : corpse(corpse), cameraCenterScore(cameraCenterScore), distance(distance), order(order) {}
    EnemyCharacter* corpse;
    float cameraCenterScore;
    float distance;
    std::int32_t order;
  };

  // Chosen by class at initialisation or on first lookup.
  engine::Ref<engine::SceneObject> player;
  // The hero and every pet or summoned minion.
  std::vector<engine::Ref<CustomCharacter>> friendlyCharacters;
  // Every hostile non-player character, in registration order.
  std::vector<engine::Ref<EnemyCharacter>> enemyCharacters;
  // Every non-player character created in the level; dead ones stay.
  std::vector<engine::Ref<CustomCharacter>> allNonPlayerCharacters;
  // Hostile characters whose death handling has run.
  std::vector<engine::Ref<CustomCharacter>> corpseCharacters;
  // Set on the scene object; GetEnemyStatCalculator prepares it on first use.
  engine::Ref<RPGEnemyStatCalculator> statCalculator;
  // The three hero objects present in the level scene; the ones not loaded are destroyed.
  engine::Ref<engine::SceneObject> ranger;
  engine::Ref<engine::SceneObject> warden;
  engine::Ref<engine::SceneObject> mage;
  engine::Ref<engine::SceneObject> teleportEffect;
  engine::Color basicHitColor{1, 1, 1, 1};
  engine::Color frozenColor{0.5f, 0.8f, 1, 1};
  engine::Color poisonColor{0.4f, 1, 0.4f, 1};
  engine::Color bleedColor{1, 0.2f, 0.2f, 1};
  engine::Color fireColor{1, 0.6f, 0.2f, 1};
  bool enemyPowerLevelReloadRequired = false;
  // Level of each enemy kind by id; 0 = not fixed yet.
  std::array<std::int32_t, MAX_NUMBER_OF_ENEMIES> enemyLevels{};
  std::int32_t levelCountedKills = 0;

  // ---- The hero ----
  // The hero's object, chosen by the loaded class on first use (WARDEN, RANGER, MAGE; else the
  // object tagged "Player").
  static engine::SceneObject* GetPlayerObject();
  // The hero, or none.
  static PlayerCharacter* GetPlayerCharacter();
  static std::int32_t GetPlayerCharacterLevel();
  void SetPlayer(engine::SceneObject* object) { player = object; }

  // ---- Registration and upkeep ----
  void RemoveCharacter(const CustomCharacter* character);
  // Reloads the active scene.
  void KillPlayer();
  // Chasing enemies re-plan their path on their next step.
  void RecalculateAIPathfinding();
  // Hunting enemies return home; every living enemy leaves combat.
  void ResetEnemyCombatStates();

  // ---- Queries ----
  CustomCharacter* GetOpponentCharacter(CustomCharacter* character);
  static bool CanTargetOpponent(CustomCharacter* character, CustomCharacter* opponent);
  EnemyCharacter* GetClosestEnemyTargetingPlayer(CustomCharacter* observer);
  std::vector<EnemyCharacter*> GetVisibleEnemies(CustomCharacter* observer, bool frontOnly);
  std::vector<CustomCharacter*> GetVisibleFriendlies(CustomCharacter* observer, bool frontOnly);
  EnemyCharacter* GetClosestVisibleEnemy(CustomCharacter* observer, bool frontOnly,
                                         const std::vector<CustomCharacter*>* alreadyHitTargets = nullptr);
  std::vector<EnemyCharacter*> GetVisibleDeadEnemyCorpses(CustomCharacter* observer);
  static bool IsEligibleDeadEnemyCorpse(const CustomCharacter* observer, const CustomCharacter* corpse);
  std::vector<EnemyCharacter*> GetVisibleRessurectableEnemyCorpses(CustomCharacter* observer, CustomCharacter* player);
  // The one shared result list, valid until the next call: the distant-tile refresh asks per tile.
  std::vector<CustomCharacter*>& GetCharactersOnTile(const TileInfo* tile, bool includePlayer);
  CustomCharacter* GetCharacterAtPosition(const Cell* cell);
  EnemyCharacter* GetBoss();
  // A boss still listed though no longer alive (between its death and its death handling).
  bool IsBossDefeated();
  // Enemy characters that exist and are neither elite nor boss.
  std::int32_t GetNumberOfCommonEnemies() const;
  bool HasHostileEnemyTargeting(const CustomCharacter* target,
                                const std::function<bool(EnemyCharacter*)>& counts = nullptr);
  bool TryGetPlayerPetFightTarget(const CustomCharacter* player, std::vector<EnemyCharacter*>* output);
  bool IsPlayerPetFighting(const CustomCharacter* player) { return TryGetPlayerPetFightTarget(player, nullptr); }
  bool AreEnemiesAttackingOrSearchingForPlayer();

  // ---- Enemy levels, stats and the kill ratio ----
  std::int32_t GetEnemyLevel(EnemyId id) const;
  // Fixes the kind's level at the hero's current one the first time it is asked.
  std::int32_t CalculateEnemyLevel(EnemyId id);
  void ResetEnemyLevels() { enemyLevels.fill(0); }
  void ReloadEnemyStats();
  void ReloadEnemyPowerLevelStats();
  RPGEnemyStatCalculator* GetEnemyStatCalculator();
  static bool IsCountedForKillRatio(const EnemyCharacter* enemy);
  void RegisterCountedKill(const EnemyCharacter* enemy);
  float GetLevelKillRatio() const;

  // ---- Projectile-impact alerts ----
  // A hero projectile's impact wakes the nearest sleeping enemy that can walk to it within a few
  // cell steps, and one that flies close past an idle enemy wakes it at once. Impacts are queued
  // and served over later frames by a search of bounded work per frame.
  static constexpr std::int32_t ProjectileAlertSteps = CustomConstants::PLAYER_PROJECTILE_IMPACT_AGGRO_MAX_STEPS;
  static constexpr std::int32_t ProjectileAlertGridWidth = 21;
  static constexpr std::int32_t ProjectileAlertGridSize = 441;
  static constexpr std::int32_t ProjectileAlertCenterIndex = 220;
  static constexpr std::int32_t ProjectileAlertCellLimit = 221;
  static constexpr std::int32_t MaxPendingProjectileAlerts = 32;
  static constexpr float MaxProjectileAlertWait = 1.0f;
  static constexpr float ProjectileAlertRadius = 10.0f;
  static constexpr float NearMissRadius = 3.0f;
  static constexpr std::int32_t ProjectileAlertBudget = CustomConstants::PLAYER_PROJECTILE_IMPACT_AGGRO_WORK_PER_FRAME;
  // An impact alert says the projectile or beam came from this far behind the point it touched.
  static constexpr float ProjectileAlertIncomingBack = 2.0f;

  struct ProjectileAlert {
    engine::Ref<PlayerCharacter> player;
    engine::Ref<CustomCharacter> directTarget;
    std::optional<engine::Vec3> directTargetPosition;
    engine::Vec3 impact{};
    engine::Vec3 incomingOrigin{};
    std::int32_t frame = 0;
    std::int32_t remaining = 0;
    float queuedAt = 0.0f;
    // The grid's cells at queue time: a rebuilt grid makes the alert stale.
    const std::vector<std::vector<std::unique_ptr<Cell>>>* map = nullptr;
  };
  enum class ProjectileAlertPhase : std::int32_t { Idle = 0, CollectCandidates = 1, Search = 2, Alert = 3 };

  static void AlertProjectileImpact(CustomCharacter* source, engine::Vec3 position, CustomCharacter* directTarget,
                                    std::optional<engine::Vec3> incomingOrigin);
  static void AlertProjectileColliderImpact(CustomCharacter* source, const engine::Collider* collider,
                                            engine::Vec3 position, CustomCharacter* directTarget,
                                            std::optional<engine::Vec3> contactPoint,
                                            std::optional<engine::Vec3> incomingOrigin);
  static void AlertProjectileNearMiss(CustomCharacter* source, engine::Vec3 from, engine::Vec3 to);
  // Writes the segment's point nearest the enemy; whether the enemy is within the radius of it
  // on the ground plane.
  static bool IsProjectileNearMiss(engine::Vec3& closest, engine::Vec3 enemyPosition, engine::Vec3 from,
                                   engine::Vec3 to, float radius);
  static std::int32_t PickClosestAlertCandidate(const std::vector<std::int32_t>& depths,
                                                const std::vector<float>& distances);
  static bool ProjectileAlertCellOpen(const Cell* cell);

  // Visible for testing.
  const std::deque<ProjectileAlert>& PendingProjectileAlerts() const { return projectileAlerts; }
  ProjectileAlertPhase CurrentProjectileAlertPhase() const { return projectileAlertPhase; }

 protected:
  void InitializeSingleton() override;
  // Serves the queued impact alerts.
  void Update() override;

 private:
  engine::SceneObject* ChoosePlayerObject();
  std::vector<CustomCharacter*> charactersOnTile;

  // ---- Alert state; every buffer is sized once and reused ----
  std::deque<ProjectileAlert> projectileAlerts;
  std::vector<engine::Ref<EnemyCharacter>> projectileAlertCandidates;
  std::array<const Cell*, ProjectileAlertCellLimit> projectileAlertCells{};
  std::array<std::uint8_t, ProjectileAlertCellLimit> projectileAlertDepth{};
  std::array<std::uint8_t, ProjectileAlertGridSize> projectileAlertCellDepth{};
  std::vector<std::int32_t> projectileAlertPickDepths;
  std::vector<float> projectileAlertPickDistances;
  std::array<bool, ProjectileAlertGridSize> projectileAlertVisited{};
  std::array<bool, ProjectileAlertGridSize> projectileAlertGoals{};
  std::array<std::int16_t, ProjectileAlertGridSize> projectileAlertParents{};
  std::optional<ProjectileAlert> activeProjectileAlert;
  const Cell* projectileAlertOrigin = nullptr;
  std::int32_t projectileAlertHead = 0;
  std::int32_t projectileAlertTail = 0;
  std::int32_t projectileAlertEnemyIndex = 0;
  std::int32_t projectileAlertGoalsLeft = 0;
  ProjectileAlertPhase projectileAlertPhase = ProjectileAlertPhase::Idle;
  bool projectileAlertUseWallLinks = false;
  std::vector<engine::Ref<EnemyCharacter>> nearMissCandidates;
  std::int32_t nearMissCandidatesFrame = -1;

  void QueueProjectileAlert(PlayerCharacter* player, engine::Vec3 position, CustomCharacter* directTarget,
                            std::optional<engine::Vec3> incomingOrigin);
  void StepProjectileAlerts();
  bool IsProjectileAlertCurrent() const;
  void FinishProjectileAlert();
  EnemyAIController* GetProjectileAlertController(EnemyCharacter* enemy) const;
  bool IsProjectileAlertAwake(EnemyCharacter* enemy) const;
  bool StartProjectileAlertSearch();
  std::int32_t GetProjectileAlertIndex(const Cell* cell) const;
  void AddProjectileAlertGoal(std::int32_t index);
  void AddProjectileAlertNeighbour(const Cell* from, std::int32_t dx, std::int32_t dy, std::int32_t depth);
  bool ProjectileAlertRouteStillOpen(std::int32_t index) const;
  const Cell* FindProjectileAlertOrigin(const ProjectileAlert& alert) const;
  const Cell* GetProjectileAlertCellAt(engine::Vec3 point) const;
  const Cell* GetProjectileAlertCell(std::int32_t x, std::int32_t y) const;
  void CheckProjectileNearMiss(PlayerCharacter* player, engine::Vec3 from, engine::Vec3 to);
  // One unit of the Alert phase; false when the frame's work ends here.
  bool ProjectileAlertPickStep(std::int32_t& budget);
};

}  // namespace game
