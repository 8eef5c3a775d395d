#pragma once
// The layout rectangle of a UI element, relative to its parent: anchors as fractions of the parent
// (lower-left and upper-right corner) and the offsets of the element's corners from those anchors
// in pixels; the pivot is the centre. With anchorMin (0, 0) and anchorMax (1, 1) the element stretches over its parent and
// the offsets are its insets (the upper-right ones negative inwards). Headless: plain state.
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
  // The point rotation and scale turn about, as fractions of the rectangle. The offsets and the
  // anchored position stay centre-based (headless: remembered for what a renderer would use).
  Vec2 pivot{0.5f, 0.5f};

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
  // The drawn size: the anchors' span of the parent rectangle plus the offsets (the root's span
  // is its offsets).
  Vec2 rectSize() const;
  // Sets the drawn width or height keeping the anchors and the centre, as a layout would.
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
