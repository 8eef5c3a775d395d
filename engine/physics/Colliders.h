#pragma once
// Collider components. A collider takes part in queries and trigger contacts while it is enabled
// on an active object in a scene; its shape follows its object's transform (position, rotation
// and the absolute values of the lossy scale) and its own centre and size values.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/PhysicMaterial.h"

namespace engine {

class Rigidbody;
struct RaycastHit;

class Collider : public Component {
 public:
  Collider() = default;
  Collider(const Collider& other);
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  // A change reaches the physics world as a shape change does, so its layer revisions see it.
  void SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
  }
  // Layers this collider never makes contact with (masks), and layers it makes contact with
  // even where the layer collision matrix says no. They affect contacts, not queries.
  int excludeLayers() const { return excludeLayers_; }
  void SetExcludeLayers(int mask) { excludeLayers_ = mask; }
  int includeLayers() const { return includeLayers_; }
  void SetIncludeLayers(int mask) { includeLayers_ = mask; }
  // The surface of a solid collider in collisions (shared; none: its body's, else the default).
  const std::shared_ptr<PhysicMaterial>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<PhysicMaterial> material) { material_ = std::move(material); }

  // World box around the shape; an empty box at the origin while the collider takes no part.
  Bounds bounds() const;
  // The point of the collider nearest to `position` (the position itself when inside).
  Vec3 ClosestPoint(Vec3 position) const;
  Vec3 ClosestPointOnBounds(Vec3 position) const { return bounds().ClosestPoint(position); }
  // A ray against this collider only, whatever its layer; a ray starting inside misses.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
  Rigidbody* attachedRigidbody() const;
  // Enabled on an active object, so queries and contacts see it.
  bool IsRegistered() const { return slot_.index >= 0; }

  // The shape with the transform's current pose, or with the given position and rotation of
  // the transform. False when there is no shape (a mesh collider without mesh).
  bool WorldShape(geom::Shape& out) const;
  bool ShapeAtPose(Vec3 position, Quat rotation, geom::Shape& out) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Size values changed: the world refreshes the shape before the next query.
  void ShapeChanged();
  // The shape for a transform pose (the transform's lossy scale applies).
  virtual bool BuildShape(Vec3 position, Quat rotation, Vec3 scale, geom::Shape& out) const = 0;

 private:
  friend class PhysicsWorld;
  // Registration slot in the world; a copy starts unregistered.
  struct Slot {
    int index = -1;
    Slot() = default;
    Slot(const Slot&) {}
    Slot& operator=(const Slot&) { return *this; }
  };
  bool isTrigger_ = false;
  int excludeLayers_ = 0;
  int includeLayers_ = 0;
  std::shared_ptr<PhysicMaterial> material_;
  Slot slot_;
};

class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
  explicit BoxCollider(Vec3 size, Vec3 center = {}) : center_(center), size_(size) {}
  Vec3 center() const { return center_; }
  void SetCenter(Vec3 c) {
    center_ = c;
    ShapeChanged();
  }
  Vec3 size() const { return size_; }
  void SetSize(Vec3 s) {
    size_ = s;
    ShapeChanged();
  }

 protected:
  bool BuildShape(Vec3 position, Quat rotation, Vec3 scale, geom::Shape& out) const override;

 private:
  Vec3 center_{};
  Vec3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
 public:
  SphereCollider() = default;
  explicit SphereCollider(float radius, Vec3 center = {}) : center_(center), radius_(radius) {}
  Vec3 center() const { return center_; }
  void SetCenter(Vec3 c) {
    center_ = c;
    ShapeChanged();
  }
  float radius() const { return radius_; }
  void SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
  }

 protected:
  bool BuildShape(Vec3 position, Quat rotation, Vec3 scale, geom::Shape& out) const override;

 private:
  Vec3 center_{};
  float radius_ = 0.5f;
};

// A capsule along one local axis (`direction`: 0 x, 1 y, 2 z); `height` includes both caps and
// is never less than two radii.
class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() = default;
  CapsuleCollider(float radius, float height, int direction = 1, Vec3 center = {})
      : center_(center), radius_(radius), height_(height), direction_(direction) {}
  Vec3 center() const { return center_; }
  void SetCenter(Vec3 c) {
    center_ = c;
    ShapeChanged();
  }
  float radius() const { return radius_; }
  void SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
  }
  float height() const { return height_; }
  void SetHeight(float h) {
    height_ = h;
    ShapeChanged();
  }
  int direction() const { return direction_; }
  void SetDirection(int axis) {
    direction_ = axis;
    ShapeChanged();
  }

 protected:
  bool BuildShape(Vec3 position, Quat rotation, Vec3 scale, geom::Shape& out) const override;

 private:
  Vec3 center_{};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

// A mesh collider answers as the box of its mesh's local bounds (turned with the object).
class MeshCollider : public Collider {
 public:
  MeshCollider() = default;
  explicit MeshCollider(Bounds meshBounds) : meshBounds_(meshBounds), hasMesh_(true) {}
  bool hasMesh() const { return hasMesh_; }
  Bounds meshBounds() const { return meshBounds_; }
  void SetMeshBounds(Bounds b) {
    meshBounds_ = b;
    hasMesh_ = true;
    ShapeChanged();
  }
  void ClearMesh() {
    hasMesh_ = false;
    ShapeChanged();
  }
  bool convex() const { return convex_; }
  void SetConvex(bool c) { convex_ = c; }

 protected:
  bool BuildShape(Vec3 position, Quat rotation, Vec3 scale, geom::Shape& out) const override;

 private:
  Bounds meshBounds_{};
  bool hasMesh_ = false;
  bool convex_ = false;
};

}  // namespace engine
