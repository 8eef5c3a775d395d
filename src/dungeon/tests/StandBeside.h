#pragma once
// Puts the hero on a free cell beside a target cell, turned to face it, as a player walks up to a
// chest or a gate: each side in turn, the first one the grid lets the hero stand on and face from.
#include "characters/PlayerCharacter.h"
#include "dungeon/DataModel.h"
#include "engine/Engine.h"

namespace dungeon_test {

// One frame stepped per side tried; false when no side is free.
inline bool StandBesideFacing(engine::Runtime& rt, game::PlayerCharacter& hero, const game::Cell& target, float delta) {
  game::DataModel& grid = game::DataModel::Instance();
  struct Side {
    engine::Vec3 offset;  // from the target to the hero's cell
    float yaw;            // the hero's heading towards the target
  };
  for (const Side side : {Side{{0, 0, -2}, 0.0f}, Side{{0, 0, 2}, 180.0f}, Side{{-2, 0, 0}, 90.0f}, Side{{2, 0, 0}, 270.0f}}) {
    const game::Cell* beside = grid.GetCellAtPosition(target.GetPos() + side.offset);
    if (!beside || !hero.SetNewPosition(beside->GetPos(), engine::Quat::Euler(0.0f, side.yaw, 0.0f))) continue;
    rt.Step(delta);
    if (grid.GetForwardCell(&hero) == &target) return true;
  }
  return false;
}

}  // namespace dungeon_test
