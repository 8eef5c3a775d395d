/*
 * Resolves a rectangle from its parent: an edge lies at a fraction of the parent's drawn size plus
 * a stored offset. The parent's size is worked out the same way and nothing is cached, so a change
 * higher up shows at the next call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"

namespace engine::ui {

namespace {

const RectTransform* ParentOf(const RectTransform& rect) {
  Transform* parent = rect.transform().parent();
  return parent ? parent->sceneObject().GetComponent<RectTransform>() : nullptr;
}

}  // namespace

Vec2 RectTransform::rectSize() const {
  const RectTransform* parent = ParentOf(*this);
  if (!parent) return size();
  const Vec2 span = anchorMax - anchorMin;
  const Vec2 parentSize = parent->rectSize();
  return {parentSize.x * span.x + size().x, parentSize.y * span.y + size().y};
}

// In a parent 200 wide, anchors 0 and 1 with offsets 10 and -10 give edges at -90 and 90.
Rect RectTransform::localRect() const {
  const RectTransform* parent = ParentOf(*this);
  const Vec2 parentSize = parent ? parent->rectSize() : Vec2{0, 0};
  const Vec2 min{parentSize.x * (anchorMin.x - 0.5f) + offsetMin.x, parentSize.y * (anchorMin.y - 0.5f) + offsetMin.y};
  const Vec2 max{parentSize.x * (anchorMax.x - 0.5f) + offsetMax.x, parentSize.y * (anchorMax.y - 0.5f) + offsetMax.y};
  return {min.x, min.y, max.x - min.x, max.y - min.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float value) {
  const RectTransform* parent = ParentOf(*this);
  const Vec2 parentSize = parent ? parent->rectSize() : Vec2{0, 0};
  const int i = axis == Axis::Horizontal ? 0 : 1;
  const float span = i == 0 ? anchorMax.x - anchorMin.x : anchorMax.y - anchorMin.y;
  // What the offsets must add to the anchors' span: 150 wanted over a full span of 200 gives -50.
  const float delta = value - (i == 0 ? parentSize.x : parentSize.y) * span;
  // Read before either offset is written, since it is derived from both.
  const float at = i == 0 ? anchoredPosition().x : anchoredPosition().y;
  const float p = i == 0 ? pivot.x : pivot.y;
  if (i == 0) {
    offsetMin.x = at - delta * p;
    offsetMax.x = at + delta * (1.0f - p);
  } else {
    offsetMin.y = at - delta * p;
    offsetMax.y = at + delta * (1.0f - p);
  }
}

}  // namespace engine::ui
