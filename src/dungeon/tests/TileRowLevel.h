#pragma once
// A row of square tiles 24 units wide running east (+z), each a neighbour of the next, with
// switchable chunks ("Floor": two colliding slabs, "Props": three barrels), a tile factory that
// switches distant tiles on an injected stopwatch, the character registry and a hero.
#include <functional>
#include <string>
#include <vector>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/DungeonCreator.h"
#include "dungeon/DungeonTileFactory.h"
#include "dungeon/LevelManager.h"
#include "dungeon/TileInfo.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "engine/Engine.h"

namespace game::test {

class TileRow {
 public:
  static constexpr float kTileSize = 24.0f;
  static constexpr float kFrame = 1.0f / 60.0f;

  engine::Runtime rt;
  double clockMs = 0.0;
  CharacterManager* registry = nullptr;
  DungeonTileFactory* factory = nullptr;
  std::vector<TileInfo*> tiles;  // tile number i + 1 at index i
  PlayerCharacter* hero = nullptr;

  explicit TileRow(int count, bool chunks = true) {
    registry = &rt.CreateObject("CharacterManager").AddComponent<CharacterManager>();
    factory = &rt.CreateObject("factory").AddComponent<DungeonTileFactory>();
    factory->disableTileEnabled = true;
    factory->tileChunkClockMs = [this] { return clockMs; };
    for (int i = 0; i < count; ++i) tiles.push_back(&AddTile(i, count, chunks));
    engine::SceneObject& o = rt.CreateObject("Hero");
    o.SetTag("Player");
    hero = &o.AddComponent<PlayerCharacter>();
    registry->SetPlayer(&o);
  }

  // The level manager reaching the factory through a builder that builds nothing (its object
  // is off), as enemies find their tiles in a level.
  void ConnectLevel() {
    engine::SceneObject& builderObject = rt.CreateObject("DungeonCreator");
    builderObject.SetActive(false);
    DungeonCreator& builder = builderObject.AddComponent<DungeonCreator>();
    builder.tileFactory = factory;
    rt.CreateObject("LevelManager").AddComponent<LevelManager>().dungeonCreator = &builder;
  }
  // An enemy as a completed switch-off leaves it, whatever its tile.
  static void SwitchedOff(EnemyCharacter& enemy) {
    enemy.requestedCharacterEnabled = false;
    ++enemy.characterStateRequestVersion;
    enemy.characterEnabled = false;
  }

  TileInfo& Tile(int number) { return *tiles[static_cast<std::size_t>(number - 1)]; }
  bool On(int number) { return Tile(number).sceneObject().activeSelf(); }
  TileChunkState& State(int number) { return *factory->GetTileChunkState(&Tile(number)); }
  bool WantedOn(int number) { return State(number).requestedActive; }
  // Where the hero stands on a tile: its centre, or `dz` units from the tile's west border.
  static engine::Vec3 Centre(int number) { return {12.0f, 0.0f, kTileSize * static_cast<float>(number - 1) + 12.0f}; }

  // The hero on a tile; it knows the tile and asks for a refresh, as a step onto it would.
  void PutHero(int number, engine::Vec3 at) {
    hero->transform().SetPosition(at);
    hero->currentTile = &Tile(number);
    hero->tileRefreshRequired = true;
  }
  void PutHero(int number) { PutHero(number, Centre(number)); }

  EnemyCharacter& AddEnemy(const std::string& name, engine::Vec3 at, int spawnTile) {
    engine::SceneObject& o = rt.CreateObject(name);
    o.SetActive(false);
    o.transform().SetPosition(at);
    auto& enemy = o.AddComponent<EnemyCharacter>();
    enemy.name = name;
    auto& ai = o.AddComponent<EnemyAIController>();
    ai.character = &enemy;
    enemy.controller = &ai;
    rt.CreateObject(name + "_body").transform().SetParent(&o.transform(), false);
    enemy.spawnTileNumber = spawnTile;
    o.SetActive(true);
    return enemy;
  }

  static EnemyAIController& Ai(EnemyCharacter& enemy) { return *static_cast<EnemyAIController*>(enemy.controller.Get()); }

  void Frames(int n) { rt.StepFrames(n, kFrame); }

 private:
  TileInfo& AddTile(int index, int count, bool chunks) {
    engine::SceneObject& o = rt.CreateObject("Tile_" + std::to_string(index + 1));
    const float z0 = kTileSize * static_cast<float>(index);
    o.transform().SetPosition({0, 0, z0});
    auto& tile = o.AddComponent<TileInfo>();
    tile.tileNumber = index + 1;
    tile.startPosition = {0, 0, z0};
    tile.endPosition = {kTileSize, 0, z0 + kTileSize};
    tile.centerPosition = {12, 0, z0 + 12};
    if (index > 0) tile.neighbourTiles.push_back(index);
    if (index + 1 < count) tile.neighbourTiles.push_back(index + 2);
    if (chunks) {
      auto group = [&](const char* name) {
        engine::SceneObject& g = rt.CreateObject(name);
        g.transform().SetParent(&o.transform(), false);
        tile.activationChunkGroups.emplace_back(&g);
        return &g;
      };
      engine::SceneObject* floor = group("Floor");
      engine::SceneObject* props = group("Props");
      for (int i = 0; i < 2; ++i) {
        engine::SceneObject& slab = rt.CreateObject("Slab");
        slab.transform().SetParent(&floor->transform(), false);
        slab.AddComponent<engine::BoxCollider>(engine::Vec3{24, 1, 12}, engine::Vec3{0, 0, 0});
      }
      for (int i = 0; i < 3; ++i) rt.CreateObject("Barrel").transform().SetParent(&props->transform(), false);
    }
    factory->createdTiles.push_back(&tile);
    return tile;
  }
};

}  // namespace game::test
