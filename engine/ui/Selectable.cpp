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

// ---- Toggle ----

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  ToggleGroup* g = group.Get();
  if (!on && g && !g->allowSwitchOff) return;  // the group's one toggle that is on stays on
  isOn_ = on;
  if (on && g) g->NotifyToggleOn(*this);
  onValueChanged.Raise(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  if (on)
    if (ToggleGroup* g = group.Get()) g->NotifyToggleOn(*this, false);
}

// ---- ToggleGroup ----

void ToggleGroup::RegisterToggle(Toggle& toggle) {
  toggle.group = this;
  for (const Ref<Toggle>& t : toggles)
    if (t.Get() == &toggle) return;
  toggles.emplace_back(&toggle);
}

void ToggleGroup::NotifyToggleOn(const Toggle& toggle, bool notify) {
  // A copy: a listener may register or destroy toggles while others switch off.
  const std::vector<Ref<Toggle>> members = toggles;
  for (const Ref<Toggle>& member : members) {
    Toggle* other = member.Get();
    if (!other || other == &toggle || !other->isOn()) continue;
    if (notify) {
      other->isOn_ = false;
      other->onValueChanged.Raise(false);
    } else {
      other->isOn_ = false;
    }
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  for (const Ref<Toggle>& t : toggles)
    if (t && t->isOn()) return true;
  return false;
}

}  // namespace engine::ui
