#pragma once
// The hero's start spot in a tile template or level scene. So far what the grid build asks of
// it: on the tutorial floor it is the start point of the reachability flood and of the main path.
// Moving the hero there joins it with the spawners.
#include "dungeon/Cell.h"
#include "dungeon/LevelManager.h"
#include "engine/Engine.h"

namespace game {

class PlayerSpawner : public engine::Component, public Initable {
 public:
  void Init() override {}
  bool CheckPathOnDataModelCreation() override {
    return LevelManager::IsInstanceSet() && LevelManager::Instance().currentFloor == DungeonFloor::TUTORIAL;
  }
  engine::Vec3 GetCheckPathPosition() override { return transform().position(); }
};

}  // namespace game
