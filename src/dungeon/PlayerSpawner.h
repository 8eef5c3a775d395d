#pragma once
// The hero's start spot in a tile template or level scene: the grid build moves the hero here
// (or to the first spawn spot when a new act begins from the city), and once it starts the hero
// takes its spawn cell. On the tutorial floor it is also the start point of the reachability
// flood and of the main path.
#include "dungeon/Cell.h"
#include "dungeon/LevelManager.h"
#include "engine/Engine.h"

namespace game {

class PlayerCharacter;

class PlayerSpawner : public engine::Component, public Initable {
 public:
  engine::Ref<engine::Transform> firstSpawnPosition;
  engine::Ref<PlayerCharacter> player;

  void Init() override;
  bool CheckPathOnDataModelCreation() override {
    return LevelManager::IsInstanceSet() && LevelManager::Instance().currentFloor == DungeonFloor::TUTORIAL;
  }
  engine::Vec3 GetCheckPathPosition() override { return transform().position(); }

 protected:
  void Start() override;

 private:
  void FindPlayer();
};

}  // namespace game
