#pragma once
// The character of every monster, of what monsters raise or release and of what the hero
// summons: its kind, its loot source, its summoner, its typed stats and controller, and three
// pieces of bookkeeping of non-player characters: the switching of distant tiles as a versioned
// wish applied over frames, the tiles it must keep switched on while it fights or dies, and the
// end of its death animation.
#include <cstdint>
#include <vector>

#include "characters/CustomCharacter.h"
#include "types/CustomItemType.h"
#include "types/CustomLootType.h"
#include "types/EnemyId.h"
#include "enemies/EnemyStats.h"

namespace game {

class DungeonTileFactory;
class EnemyAIController;
class TileInfo;

class EnemyCharacter : public CustomCharacter {
 public:
  // A dying enemy whose death animation makes no progress for this long counts as finished.
  static constexpr float DEATH_VISUAL_TIMEOUT_SECONDS = 5.0f;

  EnemyId id = EnemyId::GOBLIN_GREEN;
  CustomLootType lootType = CustomLootType::COMMON_ENEMY_LOOT;
  // Its corpse may be raised, replaced by the template.
  bool ressurectable = false;
  engine::Ref<engine::SceneObject> resurrectedCharacterTemplate;
  // The hero that summoned this pet or minion, or none.
  engine::Ref<CustomCharacter> summonOwner;

  // ---- Switched on and off with distant tiles: the latest wish, its version, what was applied ----
  // The children a disable switches off and an enable switches on: those on at the first disable.
  std::vector<engine::Ref<engine::SceneObject>> activeObjectChildren;
  bool requestedCharacterEnabled = true;
  std::int32_t characterStateRequestVersion = 0;
  std::int32_t applyingCharacterStateRequestVersion = 0;
  // Switched-off enemies do not count in hit-zone queries.
  bool characterEnabled = true;
  bool disableRequested = false;
  bool isApplyingEnable = false;
  bool isApplyingDisable = false;
  // An apply started and stopped early: the applied state is uncertain until the next completes.
  bool characterStateNeedsReconciliation = false;
  bool disableRoutineRunning = false;
  // A copy of the level's remains template left at the corpse by its first switch-off.
  engine::Ref<engine::SceneObject> corpseRemains;

  // ---- Tiles kept switched on ----
  engine::Ref<TileInfo> protectedOccupiedTile;
  engine::Ref<TileInfo> protectedNextTile;
  bool protectedStepMoving = false;
  std::int32_t protectedStepRequestFrame = -1;

  // ---- The end of the death animation ----
  bool deathVisualComplete = false;
  float deathAnimationProgressTime = 0.0f;
  float deathAnimationLastProgress = -1.0f;
  // The position taken to whole units, for the idle repair of an enable.
  engine::Vec3 cacheVectorPosition{};

  bool IsRessurectable() const {
    return !isAlive && deathFinished && ressurectable && resurrectedCharacterTemplate.Get();
  }
  EnemyStats* Stats() override;
  EnemyCharacter* AsEnemy() override { return this; }
  const EnemyCharacter* AsEnemy() const override { return this; }
  EnemyAIController* Controller() const;
  // The level builder's tile factory, none outside levels.
  static DungeonTileFactory* GetDungeonTileFactory();

  // Fighting, searching, returning, or dying until its death visual has finished.
  bool ShouldProtectTile() const;
  // Asked by the AI before each grid step; false means the step must not start yet.
  bool PrepareProtectedStep(Cell* destination);
  // Whether the tile at the position can be walked on now.
  bool CanUseBatchedTileForGridMovement(engine::Vec3 position) const;
  void UpdateProtectedTiles();
  void UpdateDeathVisual();

  // Queues itself with the tile factory while it asks for that, else switches on at once.
  void EnableCharacter() override;
  void DisableCharacter() override;
  // Whether the enemy may be switched off now: not while its tiles are protected; alive only when
  // standing or patrolling, out of combat, not stepping and idle; dead once its death finished;
  // and the tile under it switched off (or its chunks no longer wanted).
  bool CanBeDisabled() override;
  // A disable request would change something.
  bool NeedsDisableRequest() const {
    return characterEnabled || requestedCharacterEnabled || characterStateNeedsReconciliation || disableRequested;
  }
  bool IsCurrentEnableRequest(std::int32_t requestVersion) const {
    return requestVersion == characterStateRequestVersion && requestedCharacterEnabled;
  }
  // Still wants to be on, is active, and its tile cannot carry grid movement yet.
  bool IsQueuedActivationWaitingForTileReadiness(DungeonTileFactory& factory);
  // Applies a queued activation that is still wanted and not applied yet; whether it did.
  bool TryApplyQueuedActivation();
  // The remembered children on, counts as on; a corpse whose death visual ended keeps its model
  // off. Stops before any child once the request is no longer current.
  void ApplyEnable(std::int32_t requestVersion);
  // The remembered children off, a finished corpse without its model and with its remains;
  // whether the enemy ended disabled. Stops before any child once the request no longer stands.
  bool ApplyDisable(std::int32_t requestVersion);

  // On the minimap while in combat, unless on its way home.
  bool ShowOnMinimap() override;
  // A living boss entering combat starts the combat music.
  void SetInCombat(bool inCombat) override;
  // Ends the attack bookkeeping (the AI's last attack time) and returns to idle.
  void SetIdle() override;
  using CustomCharacter::SetIdle;
  AttackDamageType GetMainWeaponDamageType() const override;
  AttackDamageType GetRangedWeaponDamageType() const override;
  // Items of its loot tables, a gem by chance and its gold, left in a bag; a boss also ends the
  // combat music. Called once by the death sequence.
  void DropLootOnDeath() override;

 protected:
  void Awake() override;
  // Two seconds after its first frame an enemy that carries a key shows the key's marker.
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Enabled, alive, and no apply running or left unfinished.
  bool IsSettled() const {
    return characterEnabled && isAlive && !isApplyingDisable && !characterStateNeedsReconciliation;
  }
  bool DisableRequestStands(std::int32_t requestVersion) const {
    return requestVersion == characterStateRequestVersion && !requestedCharacterEnabled && disableRequested;
  }
  // Waits a frame at a time until the enemy may be switched off, then applies the request.
  engine::Routine DisableRoutine();
  void ReportProtectedTiles(TileInfo* occupied, TileInfo* next);
  void DropItemsGemAndGold(EnemyStats& enemyStats);
};

}  // namespace game
