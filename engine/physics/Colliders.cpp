/*
 * Turns collider components into world-space shapes and tells the physics world when they come, go
 * or change. Enabling registers a collider with the PhysicsWorld service, and later size changes
 * only mark it dirty there while it stays registered. Point, ray and bounds queries build a fresh
 * shape from the current transform through WorldShape and the subclass's BuildShape, then hand it
 * to the geom functions. Sizes use absolute scale, whereas centre offsets keep its sign, so a
 * negative scale mirrors the offset without inverting the shape.
 */
#include "engine/physics/Colliders.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentCast.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

using geom::D3;

void Axes(Quat rotation, D3 out[3]) {
  out[0] = geom::Unit(D3(rotation * Vec3::right()));
  out[1] = geom::Unit(D3(rotation * Vec3::up()));
  out[2] = geom::Unit(D3(rotation * Vec3::forward()));
}

// World centre of a local offset under a pose with the transform's scale.
D3 Place(Vec3 position, Quat rotation, Vec3 scale, Vec3 local) {
  return D3(position + rotation * Vec3::Scale(scale, local));
}

D3 AbsScale(Vec3 s) { return {std::fabs(static_cast<double>(s.x)), std::fabs(static_cast<double>(s.y)), std::fabs(static_cast<double>(s.z))}; }

// Null without a current runtime or a physics service, so teardown and change notices can be
// skipped; OnEnable asks the runtime directly instead.
PhysicsWorld* FindWorld() {
  return Runtime::HasCurrent() ? Runtime::Current().FindService<PhysicsWorld>() : nullptr;
}

}  // namespace

// The slot is left out on purpose: it keeps index -1, so the copy is unregistered until its own
// OnEnable.
Collider::Collider(const Collider& other)
    : Component(other),
      isTrigger_(other.isTrigger_),
      excludeLayers_(other.excludeLayers_),
      includeLayers_(other.includeLayers_),
      material_(other.material_) {}

Collider::~Collider() {
  if (IsRegistered())
    if (PhysicsWorld* w = FindWorld()) w->Unregister(*this);
}

void Collider::OnEnable() { Runtime::Current().Service<PhysicsWorld>().Register(*this); }

void Collider::OnDisable() {
  if (PhysicsWorld* w = FindWorld()) w->Unregister(*this);
}

void Collider::OnDestroy() {
  if (PhysicsWorld* w = FindWorld()) w->Forget(*this);
}

void Collider::ShapeChanged() {
  if (!IsRegistered()) return;
  if (PhysicsWorld* w = FindWorld()) w->MarkDirty(*this);
}

bool Collider::WorldShape(geom::Shape& out) const {
  const Transform& t = transform();
  return BuildShape(t.position(), t.rotation(), t.lossyScale(), out);
}

bool Collider::ShapeAtPose(Vec3 position, Quat rotation, geom::Shape& out) const {
  return BuildShape(position, rotation, transform().lossyScale(), out);
}

Bounds Collider::bounds() const {
  geom::Shape s;
  // Only bounds needs registration; ClosestPoint and Raycast also answer for a disabled collider.
  if (!IsRegistered() || !WorldShape(s)) return {};
  geom::Aabb a = s.Bounds();
  Bounds b;
  b.SetMinMax(a.lo.ToVec3(), a.hi.ToVec3());
  return b;
}

Vec3 Collider::ClosestPoint(Vec3 position) const {
  geom::Shape s;
  if (!WorldShape(s)) return position;
  return geom::ClosestPoint(s, D3(position)).ToVec3();
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  geom::Shape s;
  if (!WorldShape(s)) return false;
  D3 d = geom::Unit(D3(ray.direction));
  if (geom::Len2(d) == 0) return false;
  geom::SweepHit h;
  if (!geom::RayCast(D3(ray.origin), d, maxDistance, s, h)) return false;
  hit.point = h.point.ToVec3();
  hit.normal = h.normal.ToVec3();
  hit.distance = static_cast<float>(h.distance);
  hit.collider = const_cast<Collider*>(this);
  return true;
}

// GetComponentInParent<Rigidbody>(): the nearest live body on this object or an active parent.
Rigidbody* Collider::attachedRigidbody() const {
  for (const SceneObject* o = &sceneObject(); o; o = o->parentObject()) {
    // An inactive object is passed over, but the walk still goes on to its parents.
    if (!o->activeInHierarchy()) continue;
    for (const auto& c : o->components())
      if (c->IsAlive())
        if (Rigidbody* body = ComponentCast<Rigidbody>(c.get())) return body;
  }
  return nullptr;
}

bool BoxCollider::BuildShape(Vec3 position, Quat rotation, Vec3 scale, geom::Shape& out) const {
  D3 axes[3];
  Axes(rotation, axes);
  D3 s = AbsScale(scale);
  D3 half{std::fabs(static_cast<double>(size_.x)) * s.x * 0.5, std::fabs(static_cast<double>(size_.y)) * s.y * 0.5,
          std::fabs(static_cast<double>(size_.z)) * s.z * 0.5};
  out = geom::Shape::Box(Place(position, rotation, scale, center_), axes, half);
  return true;
}

bool SphereCollider::BuildShape(Vec3 position, Quat rotation, Vec3 scale, geom::Shape& out) const {
  D3 s = AbsScale(scale);
  // The largest axis scale wins, so the sphere stays round: radius 0.5 under scale (1, 2, 3) gives
  // 1.5.
  double r = std::fabs(static_cast<double>(radius_)) * std::max({s.x, s.y, s.z});
  out = geom::Shape::Sphere(Place(position, rotation, scale, center_), r);
  return true;
}

bool CapsuleCollider::BuildShape(Vec3 position, Quat rotation, Vec3 scale, geom::Shape& out) const {
  int k = direction_ >= 0 && direction_ <= 2 ? direction_ : 1;
  D3 s = AbsScale(scale);
  double along = s[k];
  double across = std::max(s[(k + 1) % 3], s[(k + 2) % 3]);
  double r = std::fabs(static_cast<double>(radius_)) * across;
  // Height is clamped to two radii. Along y with radius 0.5, height 2 and scale (1, 3, 2), across
  // is 2, r is 1 and halfHeight is 3, so the segment ends lie 2 from the centre.
  double halfHeight = std::max(std::fabs(static_cast<double>(height_)) * along * 0.5, r);
  D3 axes[3];
  Axes(rotation, axes);
  D3 c = Place(position, rotation, scale, center_);
  // Zero when the clamp applied; Shape::Capsule then makes a point core, a plain sphere.
  D3 off = axes[k] * (halfHeight - r);
  out = geom::Shape::Capsule(c - off, c + off, r);
  return true;
}

bool MeshCollider::BuildShape(Vec3 position, Quat rotation, Vec3 scale, geom::Shape& out) const {
  // Without a mesh there is no shape: bounds are empty, rays miss and ClosestPoint returns its
  // input.
  if (!hasMesh_) return false;
  D3 axes[3];
  Axes(rotation, axes);
  D3 s = AbsScale(scale);
  // Extents are already half sizes, so the 0.5 of BoxCollider is absent here.
  D3 e = AbsScale(meshBounds_.extents);
  out = geom::Shape::Box(Place(position, rotation, scale, meshBounds_.center), axes, {e.x * s.x, e.y * s.y, e.z * s.z});
  return true;
}

}  // namespace engine
