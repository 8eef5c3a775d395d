#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// The size an element asks for on one side: its preferred size, at least its minimum; negative
// when it asks for none.
float Wanted(float preferred, float minimum) { return preferred >= 0 || minimum >= 0 ? std::max(preferred, minimum) : -1; }

}  // namespace

void LayoutGroup::SetLayout() {
  for (Transform* child : transform().children()) {
    SceneObject& object = child->sceneObject();
    if (!object.activeInHierarchy()) continue;
    auto* rect = object.GetComponent<RectTransform>();
    const auto* element = object.GetComponent<LayoutElement>();
    if (!rect || !element || !element->enabled() || element->ignoreLayout) continue;
    const float width = Wanted(element->preferredWidth, element->minWidth);
    const float height = Wanted(element->preferredHeight, element->minHeight);
    if (childControlWidth && width >= 0) rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
    if (childControlHeight && height >= 0) rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
  }
}

}  // namespace engine::ui
