#pragma once
// The drawing order of a UI root: roots are drawn from the lowest order up, equal orders (and
// roots without one, order 0) in scene and creation order. A root object that holds one is a UI
// root even without a canvas (a layout's group of screen widgets, such as the HUD's panels).
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine::draw {

class CanvasOrder : public Component {
 public:
  int sortingOrder = 0;
  // Where the column of widgets the layouts left unplaced stands, as a share of the root's width
  // (UiPlacement.h): 0.5 in the middle.
  float columnX = 0.5f;
};

// Marks `root` as a UI root drawn in that order, its unplaced widgets' column at `columnX`.
inline CanvasOrder& MarkUiRoot(SceneObject& root, int sortingOrder = 0, float columnX = 0.5f) {
  CanvasOrder* order = root.GetComponent<CanvasOrder>();
  if (!order) order = &root.AddComponent<CanvasOrder>();
  order->sortingOrder = sortingOrder;
  order->columnX = columnX;
  return *order;
}

}  // namespace engine::draw
