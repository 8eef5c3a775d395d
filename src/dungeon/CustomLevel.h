#pragma once
// The level component of a location (set in the level scene). So far: the phrase key of its name
// and the ids of its music tracks, matched against the names of the audio service's music list.
#include <map>
#include <string>
#include <utility>

#include "dungeon/Cell.h"
#include "engine/Engine.h"

namespace game {

class CustomDestructable;

class CustomLevel : public engine::Component {
 public:
  std::string nameKey;
  std::string musicId;
  std::string combatMusicId;

  // The level's cell-to-destructible table (filled as destructibles take their cells).
  void SetDestructableCell(const Cell& cell, engine::Component* destructable) {
    destructables_[{cell.dataX, cell.dataY}] = destructable;
  }
  // The destructible registered on the cell, or none.
  CustomDestructable* GetDestructableCell(const Cell* cell) const;

 private:
  std::map<std::pair<int, int>, engine::Ref<engine::Component>> destructables_;
};

}  // namespace game
