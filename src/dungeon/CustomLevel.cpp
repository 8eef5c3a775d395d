#include "dungeon/CustomLevel.h"

#include "world/CustomDestructable.h"

namespace game {

CustomDestructable* CustomLevel::GetDestructableCell(const Cell* cell) const {
  if (!cell) return nullptr;
  auto it = destructables_.find({cell->dataX, cell->dataY});
  if (it == destructables_.end()) return nullptr;
  return dynamic_cast<CustomDestructable*>(it->second.Get());
}

}  // namespace game
