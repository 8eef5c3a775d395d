/*
 * Registers the body with the PhysicsWorld while it is enabled and turns forces into motion.
 * AddForce queues a force or changes the velocity at once; IntegrateVelocity spends the queue,
 * then Integrate moves and turns the transform, which alone holds the pose.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody::Rigidbody(const Rigidbody& other) = default;

Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() { Runtime::Current().Service<PhysicsWorld>().Register(*this); }

void Rigidbody::OnDisable() {
  if (Runtime::HasCurrent())
    if (PhysicsWorld* w = Runtime::Current().FindService<PhysicsWorld>()) w->Unregister(*this);
}

Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }
void Rigidbody::MovePosition(Vec3 p) { transform().SetPosition(p); }
void Rigidbody::MoveRotation(Quat q) { transform().SetRotation(q); }

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  // A body left asleep would have its queued force discarded by the next IntegrateVelocity.
  sleeping_ = false;
  switch (mode) {
    case ForceMode::Force:
      accumulatedForce_ += force;
      break;
    case ForceMode::Acceleration:
      // Cancels the division by mass in IntegrateVelocity.
      accumulatedForce_ += force * mass_;
      break;
    case ForceMode::Impulse:
      velocity_ += force / mass_;
      break;
    case ForceMode::VelocityChange:
      velocity_ += force;
      break;
  }
}

void Rigidbody::AddExplosionForce(float explosionForce, Vec3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
  const Vec3 at = position();
  const float distance = (at - explosionPosition).Magnitude();
  if (explosionRadius > 0.0f && distance > explosionRadius) return;
  // An impulse of 10 at distance 3 with radius 6 gives 5, so a mass of 2 gains a speed of 2.5.
  const float strength = explosionRadius > 0.0f ? explosionForce * (1.0f - distance / explosionRadius) : explosionForce;
  Vec3 away = at - (explosionPosition - Vec3{0.0f, upwardsModifier, 0.0f});
  // Too short a vector has no usable direction to normalize.
  away = away.SqrMagnitude() > 1e-12f ? away.Normalized() : Vec3::up();
  AddForce(away * strength, mode);
}

void Rigidbody::Integrate(float dt, Vec3 gravity) {
  if (!IntegrateVelocity(dt, gravity)) return;
  Transform& t = transform();
  // Uses the velocity this step has just updated, so a fall from rest already moves in its first
  // step.
  t.SetPosition(t.position() + velocity_ * dt);
  IntegrateRotation(dt);
}

bool Rigidbody::IntegrateVelocity(float dt, Vec3 gravity) {
  if (isKinematic_ || sleeping_) {
    // Dropped, not kept, or the forces would pile up and all act at once later.
    accumulatedForce_ = {};
    return false;
  }
  if (useGravity_) velocity_ += gravity * dt;
  velocity_ += accumulatedForce_ / mass_ * dt;
  accumulatedForce_ = {};
  // Dividing keeps the factor above zero however large the drag: 50 at a dt of 0.02 halves the
  // velocity.
  velocity_ = velocity_ * (1.0f / (1.0f + drag_ * dt));
  return true;
}

void Rigidbody::IntegrateRotation(float dt) {
  angularVelocity_ = angularVelocity_ * (1.0f / (1.0f + angularDrag_ * dt));
  float w = angularVelocity_.Magnitude();
  Transform& t = transform();
  // The check avoids dividing by zero; multiplying on the left turns about world axes.
  if (w > 0.0f) t.SetRotation(Quat::AngleAxis(w * dt, angularVelocity_ / w) * t.rotation());
}

}  // namespace engine
