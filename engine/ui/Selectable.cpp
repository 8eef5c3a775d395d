#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  for (const SceneObject* o = &sceneObject(); o; o = o->parentObject())
    if (auto* group = o->GetComponent<CanvasGroup>())
      if (!group->interactable) return false;
  return true;
}

Selectable* Selectable::FirstUsable(const std::vector<Ref<Selectable>>& candidates) {
  for (const Ref<Selectable>& c : candidates)
    if (Selectable* s = c.Get(); s && s->isActiveAndEnabled() && s->IsInteractable()) return s;
  return nullptr;
}

}  // namespace engine::ui
