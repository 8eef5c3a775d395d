/*
 * Builds one named object per call in the given runtime, sets its place and layer, and only then
 * adds the collider, so the collider starts out where the test wants it. The builders return
 * references to colliders on objects created through the runtime, so a test must keep that runtime
 * alive while using them.
 */
#pragma once
// Small scene builders for the physics tests.
#include <string>

#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace physics_test {

using engine::Quat;
using engine::Vec3;

inline engine::BoxCollider& Box(engine::Runtime& rt, const std::string& name, Vec3 position, Vec3 size,
                                Quat rotation = Quat::identity(), int layer = 0) {
  auto& o = rt.CreateObject(name);
  o.transform().SetPosition(position);
  o.transform().SetRotation(rotation);
  o.SetLayer(layer);
  return o.AddComponent<engine::BoxCollider>(size);
}

inline engine::SphereCollider& Sphere(engine::Runtime& rt, const std::string& name, Vec3 position, float radius,
                                      int layer = 0) {
  auto& o = rt.CreateObject(name);
  o.transform().SetPosition(position);
  o.SetLayer(layer);
  return o.AddComponent<engine::SphereCollider>(radius);
}

// The default direction 1 stands the capsule upright, along y. The height includes both caps.
inline engine::CapsuleCollider& Capsule(engine::Runtime& rt, const std::string& name, Vec3 position, float radius,
                                        float height, int direction = 1, Quat rotation = Quat::identity(),
                                        int layer = 0) {
  auto& o = rt.CreateObject(name);
  o.transform().SetPosition(position);
  o.transform().SetRotation(rotation);
  o.SetLayer(layer);
  return o.AddComponent<engine::CapsuleCollider>(radius, height, direction);
}

// A hit without a collider gives "-", the same mark the test tables use for a miss.
inline std::string NameOf(const engine::RaycastHit& h) { return h.collider ? h.collider->sceneObject().GetName() : "-"; }

}  // namespace physics_test
