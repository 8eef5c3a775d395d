#pragma once
// Spots in tile templates and level scenes where something is placed when the level is built or
// started: enemies chosen by the tile's room enemy generator, fixed enemies, shrines, breakable
// containers and random decorations.
#include <cstdint>
#include <string>
#include <vector>

#include "dungeon/CustomTile.h"
#include "engine/Engine.h"
#include "types/CharacterType.h"
#include "types/CustomLootType.h"

namespace game {

class CustomDungeonLevel;
class CustomLevel;
class CustomPremadeLevel;

class EnemySpawner : public engine::Component {
 public:
  CustomTile tile;
  bool spawned = false;
  bool boss = false;
  bool overrideCanPatrolToStandOnly = false;
  bool overrideCanAggroToNoAggro = false;

  // False when refused (no template, the spot used, spawning switched off).
  bool Spawn(const engine::SceneObject* characterTemplate);
};

// Added to every placed tile and to a premade level's root: one spawner per step.
class RoomEnemyGenerator : public engine::Component {
 public:
  static constexpr int FIRST_ENEMY_STRONG_CHANCE = 95;
  static constexpr int LATER_ENEMY_STRONG_CHANCE = 10;
  static constexpr int LATER_ENEMY_NORMAL_CHANCE = 95;

  CustomTile tile;
  std::vector<engine::Ref<EnemySpawner>> enemySpawners;
  engine::Ref<CustomLevel> currentLevel;
  std::int32_t premadeSpawnerIndex = 0;
  bool initialized = false;
  bool complete = false;
  bool oneSpawned = false;
  bool strongEnemySpawned = false;
  bool startupDeferred = false;

  void PrepareNextStartupSpawn();
  bool IsStartupSpawnComplete() const { return complete; }
  bool IsStartupDeferred() const { return startupDeferred && !complete; }
  void InitializeSpawners();
  void PrepareRandomDungeonSpawn(CustomDungeonLevel& level);
  void PreparePremadeSpawn(CustomPremadeLevel& level);
  EnemySpawner* GetRandomSpawner();
  static const engine::SceneObject* GetRandomEnemy(const std::vector<engine::Ref<engine::SceneObject>>& templates);
  void Spawn(EnemySpawner* spawner, const engine::SceneObject* characterTemplate);

 protected:
  void Start() override;
};

class SingleEnemySpawner : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> characterTemplate;
  bool spawned = false;
  bool canPatrol = true;
  CharacterType characterType = CharacterType::NORMAL;
  CustomLootType lootType = CustomLootType::COMMON_ENEMY_LOOT;
  bool overrideToStanding = false;
  bool overrideToRooted = false;

  bool Spawn(const engine::SceneObject* characterTemplate);

 protected:
  void Start() override;
};

class ObjectSpawner : public engine::Component {
 public:
  std::string parentName = "Props";
  std::vector<engine::Ref<engine::SceneObject>> templates = std::vector<engine::Ref<engine::SceneObject>>(1);
  std::int32_t minLevelRequired = 1;
  std::int32_t spawnPercentChance = 100;
  std::int32_t angleVariation = 0;

 protected:
  void Awake() override;
};

// Copies a template onto the spot (coordinates rounded, halves to even) as the spot's child.
class PlacementSpawner : public engine::Component {
 public:
  engine::SceneObject* SpawnObject(const engine::SceneObject* objectTemplate);
};

class ShrineSpawner : public PlacementSpawner {};
class AbstractBreakableSpawner : public PlacementSpawner {};
class BreakableCrateSpawner : public AbstractBreakableSpawner {};
class BreakableBarellSpawner : public AbstractBreakableSpawner {};
class BreakableUrnSpawner : public AbstractBreakableSpawner {};
class BreakableRandomSpawner : public AbstractBreakableSpawner {};

class DungeonCreator;

// Its operations do nothing; scenes keep it for the builder reference.
class LevelCreator : public engine::Component {
 public:
  engine::Ref<DungeonCreator> dungeonCreator;
  void CreateLevel() {}
  void NextLevel() {}
};

}  // namespace game
