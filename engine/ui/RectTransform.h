#pragma once
// The layout rectangle of a UI element, relative to its parent: anchors as fractions of the parent
// (lower-left and upper-right corner) and the offsets of the element's corners from those anchors
// in pixels; the pivot is the centre. With anchorMin (0, 0) and anchorMax (1, 1) the element stretches over its parent and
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

  // The pivot (the centre) relative to the anchors; moving it keeps the size.
  Vec2 anchoredPosition() const { return (offsetMin + offsetMax) * 0.5f; }
  void SetAnchoredPosition(Vec2 p) {
    const Vec2 shift = p - anchoredPosition();
    offsetMin = offsetMin + shift;
    offsetMax = offsetMax + shift;
  }
  // Width and height while the anchors are one point.
  Vec2 size() const { return offsetMax - offsetMin; }
  void SetSize(Vec2 s) {
    const Vec2 centre = anchoredPosition();
    offsetMin = centre - s * 0.5f;
    offsetMax = centre + s * 0.5f;
  }
};

}  // namespace engine::ui
