#pragma once
// What OnCollisionEnter, OnCollisionStay and OnCollisionExit receive: the other collider of the
// contact, its body, where the two touch and how fast they met. Valid during the callback only.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

struct ContactPoint {
  Vec3 point{};   // on the other collider's surface
  Vec3 normal{};  // unit, out of the other collider towards this object
  float separation = 0;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

class Collision {
 public:
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other collider's body, if any
  // The other's velocity minus this object's at the contact (a body falling on a floor gets an
  // upward vector); on exit, their velocities as they parted.
  Vec3 relativeVelocity{};
  // One point per touching pair; none on exit.
  std::vector<ContactPoint> contacts;

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<std::size_t>(index)); }
  SceneObject& sceneObject() const;
  Transform& transform() const;
};

}  // namespace engine
