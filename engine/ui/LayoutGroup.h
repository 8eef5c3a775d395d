#pragma once
// A group that gives its children the sizes their layout elements ask for: each active child with
// an element that is not ignored gets its preferred width and height, at least its minimum (a side
// without either wish keeps its size, as does a child without an element). The children stay where
// their anchors and pivots put them; the group arranges nothing else. Applied after every frame's
// updates and whenever `SetLayout` is called.
#include "engine/core/Component.h"

namespace engine::ui {

class LayoutGroup : public Component {
 public:
  bool childControlWidth = true;
  bool childControlHeight = true;

  void SetLayout();

 protected:
  void LateUpdate() override { SetLayout(); }
};

}  // namespace engine::ui
