#pragma once
// The level definition of a scene: where it is, its name and music, its theme, sky and fog, and
// at run time the registries of the interactables and destructibles standing on grid cells.
// CustomDungeonLevel builds its floor from tiles (generated or from a stored layout seed);
// CustomPremadeLevel instances one ready-made template.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dungeon/Cell.h"
#include "dungeon/DungeonTheme.h"
#include "engine/Engine.h"
#include "engine/render/Material.h"
#include "foundation/RandomNonRepeatingList.h"
#include "types/CustomLocation.h"
#include "types/CustomLootType.h"

namespace game {

class CustomDestructable;
class CustomInteractable;
class CustomTrigger;
class DungeonTileFactory;
class ExitDoorInteractable;

class CustomLevel : public engine::Component {
 public:
  static constexpr int TILE_CELL_COUNT_CITY = 9;
  static constexpr int TILE_CELL_COUNT_DUNGEON_OUTSIDE = 15;
  static constexpr int TILE_CELL_COUNT_DUNGEON_INSIDE = 9;
  static constexpr float OPEN_EXIT_DELAY_SECONDS = 1.0f;
  static constexpr const char* PLAYER_LIGHT_LAYER = "Player Light";

  CustomLocation location = CustomLocation::DUNGEON;
  std::string nameKey;
  std::vector<engine::Ref<CustomTrigger>> startLevelTriggers;
  // Triggers fired by the death of the level's enemies: of one kind (an EnemyId value), of any
  // enemy, or of its elite or boss whatever their kind. The level builder hands them to the
  // enemies once they exist.
  struct EnemyDeathTrigger {
    static constexpr int ANY = -1;
    static constexpr int ELITE = -2;
    static constexpr int BOSS = -3;
    int enemyKind = ELITE;
    engine::Ref<CustomTrigger> trigger;
  };
  std::vector<EnemyDeathTrigger> enemyDeathTriggers;
  // Triggers the hero fires by reaching the level's step spots: the first trigger stands on the
  // first spot in start-up tile order, the next on the next, the last spot takes the rest.
  std::vector<engine::Ref<CustomTrigger>> stepTriggers;
  // Triggers fired whenever the hero's equipment changes while the level lasts.
  std::vector<engine::Ref<CustomTrigger>> equipChangedTriggers;
  std::string musicId;
  std::string combatMusicId;
  std::shared_ptr<DungeonTheme> theme;
  engine::MaterialPtr skybox;
  std::vector<engine::MaterialPtr> skyboxList;
  RandomNonRepeatingList<engine::MaterialPtr> skyboxesRandomList;
  bool fogEnabled = false;
  engine::Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  engine::Ref<engine::SceneObject> realtimeSun;  // template
  engine::Ref<engine::SceneObject> playerSunInstance;
  bool initialized = false;

  void Init();
  int GetTileCellCount() const;
  bool IsOutsideLevel() const { return !skyboxList.empty(); }
  void OnCreateLevel();

  // The first registration of a cell stays.
  void AddInteractableCell(const Cell& cell, CustomInteractable* interactable);
  void AddDestructableCell(const Cell& cell, engine::Component* destructable);
  // Registers or replaces (the destructibles' own move between cells).
  void SetDestructableCell(const Cell& cell, engine::Component* destructable) {
    destructables_[{cell.dataX, cell.dataY}] = destructable;
  }
  CustomInteractable* GetInteractableCell(const Cell* cell) const;
  CustomDestructable* GetDestructableCell(const Cell* cell) const;
  // By world position; an error naming the position when no cell lies there.
  CustomInteractable* GetInteractableCell(engine::Vec3 position) const;
  CustomDestructable* GetDestructableCell(engine::Vec3 position) const;
  // The registered interactables in registration order (the still living ones).
  std::vector<CustomInteractable*> Interactables() const;

  void OpenExitInteractables();
  void OpenExitDoors();
  // The exits that are open or have been asked to open (the opening follows on the next frame).
  std::vector<ExitDoorInteractable*> OpenedExits() const;
  bool CanShowImportantForFinishFloorButton() const;
  void ShowImportantForFinishFloorIfReady(bool neutral);
  engine::SceneObject* GetRealtimeSunInstance();
  engine::MaterialPtr GetSkybox();

 protected:
  void Awake() override { Init(); }

 private:
  using Key = std::pair<int, int>;
  std::map<Key, engine::Ref<engine::Component>> interactables_;
  std::vector<Key> interactableOrder_;  // registration order, which the lock pass follows
  std::map<Key, engine::Ref<engine::Component>> destructables_;
};

class CustomDungeonLevel : public CustomLevel {
 public:
  std::int32_t dungeonLevel = 0;
  engine::Ref<DungeonTileFactory> tileFactory;
  bool randomDungeon = true;
  std::int32_t randomDungeonSize = -1;
  std::string dungeonSeed;
  std::vector<engine::Ref<engine::SceneObject>> normalEnemies;
  std::vector<engine::Ref<engine::SceneObject>> strongEnemies;
  engine::Ref<engine::SceneObject> elite;
  engine::Ref<CustomLevel> bossLevel;
  engine::Ref<engine::SceneObject> shrine, barrel, crate, urn;
  // The loots of the level's first chests, counted in tile order from the entry; later chests
  // keep their own.
  std::vector<CustomLootType> chestLootTypes;
};

class CustomPremadeLevel : public CustomLevel {
 public:
  engine::Ref<engine::SceneObject> levelTemplate;
  engine::Ref<engine::SceneObject> boss;
  std::vector<engine::Ref<engine::SceneObject>> normalEnemies;
  // The enemy of the level's single-enemy spots (none: they stay empty), standing or rooted there.
  engine::Ref<engine::SceneObject> guard;
  bool guardStanding = false, guardRooted = false;
};

}  // namespace game
