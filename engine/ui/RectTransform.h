#pragma once
// The layout rectangle of a UI element, relative to its parent: anchors as fractions of the parent
// (lower-left and upper-right corner) and the offsets of the element's corners from those anchors
// in pixels. With anchorMin (0, 0) and anchorMax (1, 1) the element stretches over its parent and
// the offsets are its insets (the upper-right ones negative inwards). Headless: plain state.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 offsetMin{0, 0};
  Vec2 offsetMax{0, 0};
};

}  // namespace engine::ui
