// The grid's debug view: flat coloured boxes without colliders, so they never change what the
// casts, steps or searches see.
#include <string>

#include "dungeon/DataModel.h"
#include "foundation/CustomUtils.h"

namespace game {

namespace {
constexpr engine::Color kMagenta{1, 0, 1, 1};
}  // namespace

engine::SceneObject& DataModel::CreateTestCube(float x, float z, engine::Color color) const {
  engine::SceneObject& cube = CustomUtils::CreateCube(x, z, actualTileSize, color);
  cube.transform().SetPosition({x, 0.1f, z});
  return cube;
}

engine::SceneObject& DataModel::CreateYellowCube(float x, float z, float size) {
  return CustomUtils::CreateCube(x, z, size, engine::Color::yellow());
}

void DataModel::DisplayDataModel() const {
  if (!DrawDataModelInEditor) return;
  int boxes = 0;
  for (const auto& column : data)
    for (const auto& slot : column) {
      const Cell* cell = slot.get();
      if (!cell) continue;
      const float x = static_cast<float>(cell->posX), z = static_cast<float>(cell->posZ);
      ++boxes;
      if (!cell->walkable) {
        // Walls stand out above the floor boxes.
        engine::Transform& t = CreateTestCube(x, z, engine::Color::red()).transform();
        t.SetLocalScale({actualTileSize, 0.2f, actualTileSize});
      } else if (!cell->hasPathToSpawn) {
        CreateTestCube(x, z, kMagenta);
      } else {
        CreateTestCube(x, z, cell->blockVisibility ? engine::Color::blue() : engine::Color::green());
      }
    }
  engine::Log::Info("Grid debug view: " + std::to_string(boxes) + " cells");
}

}  // namespace game
