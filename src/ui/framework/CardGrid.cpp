/*
 * Gathers the active children first and the inactive ones after, then places them row by row.
 */
#include "ui/framework/CardGrid.h"

#include <vector>

#include "engine/Engine.h"
#include "ui/framework/ScreenRects.h"

namespace game {

void CardGrid::Arrange() {
  std::vector<engine::SceneObject*> order;
  for (const bool shown : {true, false})
    for (engine::Transform* child : sceneObject().transform().children())
      if (child->sceneObject().activeSelf() == shown) order.push_back(&child->sceneObject());
  // Zero would divide by zero below.
  const int across = columns > 0 ? columns : 1;
  int index = 0;
  for (engine::SceneObject* card : order) {
    // With 4 columns and a pitch of 210 by 215, index 5 goes to 210, 215.
    const float x = static_cast<float>(index % across) * pitch.x, y = static_cast<float>(index / across) * pitch.y;
    layout::Place(*card, {x, y, cellSize.x, cellSize.y});
    ++index;
  }
}

}  // namespace game
