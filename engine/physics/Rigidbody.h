#pragma once
// A rigid body: mass, gravity, drag, velocities and forces, integrated in fixed steps by the
// physics world. A body that is not kinematic and has solid colliders is swept along each step's
// motion against the solid colliders it may touch: at a contact it stops at the surface (the
// velocity's part into it removed) or bounces, and both objects get collision callbacks. No
// impulse passes between bodies (the other body keeps its velocity), and there is no friction.
// A kinematic body is moved only by its transform and is never pushed.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicMaterial.h"

namespace engine {

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };
enum class CollisionDetectionMode { Discrete = 0, Continuous = 1, ContinuousDynamic = 2, ContinuousSpeculative = 3 };

class Rigidbody : public Component {
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float m) { mass_ = m > 1e-7f ? m : 1e-7f; }
  float drag() const { return drag_; }
  void SetDrag(float d) { drag_ = d < 0 ? 0 : d; }
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d) { angularDrag_ = d < 0 ? 0 : d; }
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool g) { useGravity_ = g; }
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool k) { isKinematic_ = k; }
  bool detectCollisions() const { return detectCollisions_; }
  void SetDetectCollisions(bool d) { detectCollisions_ = d; }
  CollisionDetectionMode collisionDetectionMode() const { return collisionMode_; }
  void SetCollisionDetectionMode(CollisionDetectionMode m) { collisionMode_ = m; }
  int excludeLayers() const { return excludeLayers_; }
  void SetExcludeLayers(int mask) { excludeLayers_ = mask; }
  int includeLayers() const { return includeLayers_; }
  void SetIncludeLayers(int mask) { includeLayers_ = mask; }

  Vec3 velocity() const { return velocity_; }
  void SetVelocity(Vec3 v) { velocity_ = v; }
  // Degrees per second about each world axis.
  Vec3 angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(Vec3 w) { angularVelocity_ = w; }

  Vec3 position() const;
  Quat rotation() const;
  void MovePosition(Vec3 p);
  void MoveRotation(Quat q);

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  // A blast of `explosionForce` at `explosionPosition`: pushes the body away from it (straight up
  // when the body sits on it), full strength at the centre and falling off linearly to nothing at
  // `explosionRadius` (a radius of 0 or less: full strength at any distance); `upwardsModifier`
  // lowers the blast's centre by that much for the direction, lifting the body. Nothing beyond
  // the radius.
  void AddExplosionForce(float explosionForce, Vec3 explosionPosition, float explosionRadius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);
  // Force added with Force or Acceleration since the last step (cleared by each step).
  Vec3 GetAccumulatedForce() const { return accumulatedForce_; }
  void WakeUp() { sleeping_ = false; }
  void Sleep() {
    sleeping_ = true;
    velocity_ = {};
    angularVelocity_ = {};
  }
  bool IsSleeping() const { return sleeping_; }
  // The surface of its colliders that have none of their own.
  const std::shared_ptr<PhysicMaterial>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<PhysicMaterial> material) { material_ = std::move(material); }

  // One fixed step of the world without collisions (public for the world; not for game code).
  void Integrate(float dt, Vec3 gravity);
  // The parts of a step: forces, gravity and drag into the velocities (false, and nothing
  // changed but the forces cleared, for a kinematic or sleeping body), then the turn.
  bool IntegrateVelocity(float dt, Vec3 gravity);
  void IntegrateRotation(float dt);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool detectCollisions_ = true;
  bool sleeping_ = false;
  CollisionDetectionMode collisionMode_ = CollisionDetectionMode::Discrete;
  int excludeLayers_ = 0;
  int includeLayers_ = 0;
  Vec3 velocity_{};
  Vec3 angularVelocity_{};
  Vec3 accumulatedForce_{};
  std::shared_ptr<PhysicMaterial> material_;
};

}  // namespace engine
