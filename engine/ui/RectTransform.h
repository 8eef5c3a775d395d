#pragma once
// The layout rectangle of a UI element, relative to its parent: anchors as fractions of the parent's
// rectangle (lower-left and upper-right corner) and the offsets of the element's corners from those
// anchors in pixels. Anchors at one point pin the element there: anchored (0, 0) it keeps its distance
// from the parent's lower-left corner however wide the parent grows. With anchorMin (0, 0) and
// anchorMax (1, 1) the element stretches over its parent and the offsets are its insets (the
// upper-right ones negative inwards). The pivot is the point, as fractions of the element, that the
// anchored position names and that scale turns about. Headless: plain state.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine::ui {

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 offsetMin{0, 0};
  Vec2 offsetMax{0, 0};
  // The point scale turns about, as fractions of the rectangle. Changing it keeps the rectangle
  // where it is (the offsets are what is stored) and moves what the anchored position names.
  Vec2 pivot{0.5f, 0.5f};

  // The pivot relative to the anchors' point at the pivot's fractions; moving it keeps the size.
  Vec2 anchoredPosition() const {
    return {offsetMin.x + (offsetMax.x - offsetMin.x) * pivot.x, offsetMin.y + (offsetMax.y - offsetMin.y) * pivot.y};
  }
  void SetAnchoredPosition(Vec2 p) {
    const Vec2 shift = p - anchoredPosition();
    offsetMin = offsetMin + shift;
    offsetMax = offsetMax + shift;
  }
  // Width and height while the anchors are one point.
  Vec2 size() const { return offsetMax - offsetMin; }
  // The size beyond the anchors' span, keeping the pivot where it is.
  void SetSize(Vec2 s) {
    const Vec2 at = anchoredPosition();
    offsetMin = {at.x - s.x * pivot.x, at.y - s.y * pivot.y};
    offsetMax = {at.x + s.x * (1.0f - pivot.x), at.y + s.y * (1.0f - pivot.y)};
  }
  // The drawn size: the anchors' span of the parent rectangle plus the offsets (the root's span
  // is its offsets).
  Vec2 rectSize() const;
  // The drawn rectangle in the parent's space, the parent's centre at the origin: the anchors'
  // points of the parent's rectangle moved by the offsets (a root's is its offsets).
  Rect localRect() const;
  // Sets the drawn width or height keeping the anchors and the pivot, as a layout would.
  enum class Axis { Horizontal = 0, Vertical = 1 };
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The corners in world space, bottom-left, top-left, top-right, bottom-right: the object's
  // position is the centre and the size is scaled by the object's world scale (no rotation).
  void GetWorldCorners(Vec3 corners[4]) const {
    const Vec3 c = transform().position();
    const Vec3 scale = transform().lossyScale();
    const Vec2 s = size();
    const float hw = s.x * scale.x * 0.5f, hh = s.y * scale.y * 0.5f;
    corners[0] = {c.x - hw, c.y - hh, c.z};
    corners[1] = {c.x - hw, c.y + hh, c.z};
    corners[2] = {c.x + hw, c.y + hh, c.z};
    corners[3] = {c.x + hw, c.y - hh, c.z};
  }
};

}  // namespace engine::ui
