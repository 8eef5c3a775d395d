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

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float value) {
  const RectTransform* parent = ParentOf(*this);
  const Vec2 parentSize = parent ? parent->rectSize() : Vec2{0, 0};
  const int i = axis == Axis::Horizontal ? 0 : 1;
  const float span = i == 0 ? anchorMax.x - anchorMin.x : anchorMax.y - anchorMin.y;
  const float delta = value - (i == 0 ? parentSize.x : parentSize.y) * span;
  const float centre = i == 0 ? anchoredPosition().x : anchoredPosition().y;
  if (i == 0) {
    offsetMin.x = centre - delta * 0.5f;
    offsetMax.x = centre + delta * 0.5f;
  } else {
    offsetMin.y = centre - delta * 0.5f;
    offsetMax.y = centre + delta * 0.5f;
  }
}

}  // namespace engine::ui
