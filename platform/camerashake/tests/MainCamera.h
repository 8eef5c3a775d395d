#pragma once
// Test support: a main camera (tagged, enabled) at a rest pose, for the shaker to act on.
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace shaketest {

inline engine::Transform& MainCamera(engine::Runtime& rt, engine::Vec3 position, engine::Quat rotation) {
  auto& object = rt.CreateObject("Main Camera");
  object.SetTag("MainCamera");
  object.AddComponent<engine::Camera>();
  object.transform().SetLocalPosition(position);
  object.transform().SetLocalRotation(rotation);
  return object.transform();
}

}  // namespace shaketest
