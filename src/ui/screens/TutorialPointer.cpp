/*
 * Makes hint pointers from the inventory touch icon and lays their fingertip on a point in world
 * space.
 */
#include "ui/screens/TutorialPointer.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/screens/GuiManager.h"

namespace game {

engine::Vec2 PointerCentreOf(const engine::SceneObject& control) {
  const engine::Vec3 p = control.transform().position();
  return {p.x, p.y};
}

void PlacePointerTipAt(engine::SceneObject& pointer, engine::Vec2 target) {
  engine::Transform& t = pointer.transform();
  engine::Vec2 shift{0, 0};
  if (const auto* rect = pointer.GetComponent<engine::ui::RectTransform>()) {
    const engine::Vec2 size = rect->rectSize();
    const engine::Vec3 scale = t.lossyScale();
    // The tip's offset from the rectangle's centre: at 100 by 100 and scale 1 it is (-28, 30), so
    // the centre goes 28 right of and 30 below the target.
    shift = {(kPointerTip.x - 0.5f) * size.x * scale.x, (kPointerTip.y - 0.5f) * size.y * scale.y};
  }
  t.SetPosition({target.x - shift.x, target.y - shift.y, t.position().z});
}

engine::SceneObject* CopyTouchIconInventory(engine::Transform& parent, const char* name) {
  const GuiManager* gui = GuiManager::InstanceIfSet();
  const engine::SceneObject* icon = gui ? gui->touchIconInventory.Get() : nullptr;
  if (!icon) return nullptr;
  engine::SceneObject& copy = engine::Runtime::Current().Instantiate(*icon, &parent);
  copy.SetName(name);
  // Hidden until the caller has put it under the right control and shows it.
  copy.SetActive(false);
  // A graphic that still took raycasts would swallow the press meant for the control beneath it.
  for (auto* image : copy.GetComponentsInChildren<engine::ui::Image>(true)) image->raycastTarget = false;
  for (auto* text : copy.GetComponentsInChildren<engine::ui::Text>(true)) text->raycastTarget = false;
  return &copy;
}

}  // namespace game
