#pragma once
// Hit zones and bodies for the class tests: trigger boxes with a collision memory around a
// controller, and body boxes on the hit-box layer that the zones see.
#include <string>

#include "characters/CustomController.h"
#include "characters/CustomCharacter.h"
#include "engine/Engine.h"
#include "engine/physics/LayerMask.h"
#include "foundation/CollisionMemoryScript.h"
#include "foundation/CustomUtils.h"
#include "types/Layers.h"

namespace game::test {

// A body box 1 unit wide on the hit-box layer, carried by the character.
inline engine::BoxCollider& AddBody(engine::Runtime& rt, CustomCharacter& c) {
  engine::SceneObject& body = rt.CreateObject(c.name + " body");
  body.transform().SetParent(&c.transform(), false);
  body.SetLayer(engine::LayerMask::NameToLayer(Layers::HITBOX));
  auto& box = body.AddComponent<engine::BoxCollider>(engine::Vec3{1, 2, 1}, engine::Vec3{0, 1, 0});
  if (CustomController* controller = c.controller.Get()) controller->characterCollider = &box;
  return box;
}

// A 1 x 2 x 1 trigger at a local offset of the controller's character: the zone of one
// neighbouring cell.
inline engine::BoxCollider& AddZone(engine::Runtime& rt, CustomController& controller, engine::Vec3 local) {
  engine::SceneObject& zone = rt.CreateObject("Zone");
  zone.transform().SetParent(&controller.transform(), false);
  zone.transform().SetLocalPosition(local + engine::Vec3{0, 1, 0});
  auto& box = zone.AddComponent<engine::BoxCollider>(engine::Vec3{1, 2, 1});
  box.SetIsTrigger(true);
  zone.AddComponent<CollisionMemoryScript>();
  return box;
}

// The four zones of a character facing +z: one cell ahead, behind, to the left (-x) and right.
inline void AddFourZones(engine::Runtime& rt, CustomController& controller) {
  CustomUtils::ResetCachedLayerMasks();
  controller.forwardCollider = &AddZone(rt, controller, {0, 0, 2});
  controller.backwardCollider = &AddZone(rt, controller, {0, 0, -2});
  controller.leftCollider = &AddZone(rt, controller, {-2, 0, 0});
  controller.rightCollider = &AddZone(rt, controller, {2, 0, 0});
}

}  // namespace game::test
