#pragma once
// Lays its children out as cards in rows of `columns`, one cell each, from its top-left corner: the
// shown ones first in their order, then the hidden ones. A card that hides closes its gap, and a
// reordering of the children (the gem store's bonus packages put first) moves the cards on the
// screen. Laid out late in every frame and at once by `Arrange`.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class CardGrid : public engine::Component {
 public:
  int columns = 4;
  engine::Vec2 cellSize{200, 200};
  // From one cell's corner to the next one's, across and down.
  engine::Vec2 pitch{210, 215};

  void Arrange();

 protected:
  void LateUpdate() override { Arrange(); }
};

}  // namespace game
