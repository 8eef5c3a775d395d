#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// The size a child asks for on one axis: its element's preferred (else its own), at least the minimum.
float Wish(const LayoutElement* element, int axis, float own) {
  if (!element) return own;
  const float preferred = axis == 0 ? element->preferredWidth : element->preferredHeight;
  const float minimum = axis == 0 ? element->minWidth : element->minHeight;
  return std::max(preferred >= 0 ? preferred : own, minimum);
}

}  // namespace

void HorizontalOrVerticalLayoutGroup::SetLayout() {
  Transform& self = transform();
  if (!sceneObject().GetComponent<RectTransform>()) return;
  const int along = vertical_ ? 1 : 0;
  float cursor = vertical_ ? padding.top : padding.left;
  for (int i = 0; i < self.childCount(); ++i) {
    SceneObject& child = self.GetChild(i)->sceneObject();
    auto* rect = child.GetComponent<RectTransform>();
    if (!rect || !child.activeSelf()) continue;
    const auto* element = child.GetComponent<LayoutElement>();
    if (element && element->enabled() && element->ignoreLayout) continue;
    if (element && !element->enabled()) element = nullptr;

    const Vec2 own = rect->rectSize();
    const Vec2 size{childControlWidth ? Wish(element, 0, own.x) : own.x, childControlHeight ? Wish(element, 1, own.y) : own.y};
    const Vec3 scale = child.transform().localScale();
    const Vec2 counted{childScaleWidth ? std::abs(scale.x) : 1.0f, childScaleHeight ? std::abs(scale.y) : 1.0f};
    const Vec2 slot{size.x * counted.x, size.y * counted.y};
    // The slot's top-left corner from the group's top-left corner, y downwards.
    const float slotX = along == 0 ? cursor : padding.left;
    const float slotY = along == 1 ? cursor : padding.top;
    cursor += (along == 0 ? slot.x : slot.y) + spacing;

    // Anchored at the group's top-left corner; scaled about its pivot, the rectangle's counted
    // scale brings it onto its slot.
    rect->anchorMin = rect->anchorMax = {0, 1};
    const Vec2 slotMin{slotX, -(slotY + slot.y)};
    const Vec2 min{slotMin.x + (counted.x - 1.0f) * size.x * rect->pivot.x,
                   slotMin.y + (counted.y - 1.0f) * size.y * rect->pivot.y};
    rect->offsetMin = min;
    rect->offsetMax = min + size;
  }
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
  SceneObject& object = rect.sceneObject();
  if (auto* group = object.GetComponent<HorizontalOrVerticalLayoutGroup>(); group && group->enabled()) group->SetLayout();
  Transform& t = object.transform();
  for (int i = 0; i < t.childCount(); ++i)
    if (auto* child = t.GetChild(i)->sceneObject().GetComponent<RectTransform>()) ForceRebuildLayoutImmediate(*child);
}

}  // namespace engine::ui
