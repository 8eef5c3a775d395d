/*
 * Walks from the component's own transform up through its parents, so one disabled canvas hides
 * everything below it even while the objects themselves stay active.
 */
#include "ui/screens/sheet/OnScreenWatch.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace game {

bool IsOnScreen(const engine::Component& component) {
  if (!component.sceneObject().activeInHierarchy()) return false;
  for (const engine::Transform* t = &component.transform(); t; t = t->parent())
    if (const auto* canvas = t->sceneObject().GetComponent<engine::ui::Canvas>(); canvas && !canvas->enabled()) return false;
  return true;
}

}  // namespace game
