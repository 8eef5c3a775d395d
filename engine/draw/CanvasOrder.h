#pragma once
// The drawing order of a UI root: roots are drawn from the lowest order up, equal orders (and
// roots without one, order 0) in scene and creation order.
#include "engine/core/Component.h"

namespace engine::draw {

class CanvasOrder : public Component {
 public:
  int sortingOrder = 0;
};

}  // namespace engine::draw
