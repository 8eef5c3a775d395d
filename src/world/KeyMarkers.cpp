/*
 * Turns a key type into a tint and hangs a tinted copy of the interface's gizmo template under a
 * parent. ColorOf also serves as the test of whether a type is a key at all.
 */
#include "world/KeyMarkers.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Render.h"
#include "foundation/GizmoObject.h"
#include "ui/screens/GuiManager.h"

namespace game {

bool KeyMarkers::ColorOf(CustomItemType keyType, engine::Color& color) {
  switch (keyType) {
    case CustomItemType::KEY_GOLD: color = engine::Color(1.0f, 0.92156863f, 0.015686275f, 1.0f); return true;
    case CustomItemType::KEY_SILVER: color = engine::Color(0.0f, 1.0f, 0.0f, 1.0f); return true;
    case CustomItemType::KEY_BRONZE: color = engine::Color(1.0f, 0.0f, 0.0f, 1.0f); return true;
    // `color` is left untouched here, so a caller must look at the result before using it.
    default: return false;
  }
}

void KeyMarkers::Add(engine::Transform* parent, CustomItemType keyType, float height, float scale) {
  engine::Color color;
  const GuiManager* gui = GuiManager::InstanceIfSet();
  // All conditions are checked before the copy is made, so a refused call leaves no stray object
  // in the scene.
  if (!parent || !gui || !gui->showGizmoObject || !gui->gizmoObject || !ColorOf(keyType, color)) return;
  engine::SceneObject& marker = engine::Runtime::Current().Instantiate(*gui->gizmoObject);
  auto* gizmo = marker.GetComponent<GizmoObject>();
  if (!gizmo) return;
  // A copy's references still name the template's parts: the marker tints its own model.
  if (auto* own = marker.GetComponentInChildren<engine::MeshRenderer>(true)) gizmo->renderer = own;
  gizmo->AdGizmoAndSetColor(parent, color, height, scale);
}

}  // namespace game
