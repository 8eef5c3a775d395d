// Projectiles as the set of their own collider shapes swept along a segment: an
// enemy's clearance toward the hero before it shoots, the initial contact between a shooter and
// its spawn point, and the per-frame contact of thin-wall flight; with the collider
// classification the hit handlers share.
#include "schemeeight/SchemeEightProjectiles.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "characters/CustomCharacter.h"
#include "characters/CustomController.h"
#include "characters/PlayerCharacter.h"
#include "characters/SchemeEightCapsule.h"
#include "combat/ArrowProjectile.h"
#include "foundation/CustomUtils.h"
#include "schemeeight/SchemeEightGeometry.h"
#include "schemeeight/SchemeEightSight.h"
#include "types/CustomConstants.h"
#include "world/FireballBurningGround.h"

namespace game::s8shots {

using engine::Vec3;
using namespace schemeeight;

namespace {

// Stands for no contact yet, so that the first real distance is smaller.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Extra sweep length for a target whose body collider is not available to take its size from.
constexpr float kClearanceDefaultPad = 0.75f;
constexpr float kReachabilityShortfall = 0.001f;

using Shape = CustomUtils::ProjectileClearanceShape;

// A shape set at a sweep's start.
struct Placed {
  Vec3 center;
  engine::Quat rotation;
  Vec3 end0, end1;  // a capsule's end-sphere centres
};

// The shape already holds world-scale sizes relative to the projectile's root, so a turn and a
// shift are enough here. Applying the root's scale again would count it twice.
Placed Place(const Shape& shape, Vec3 origin, engine::Quat rotation) {
  Placed p{origin + rotation * shape.center, rotation * shape.rotation, {}, {}};
  const Vec3 axis = p.rotation * shape.axis * shape.halfSegment;
  p.end0 = p.center + axis;
  p.end1 = p.center - axis;
  return p;
}

// The kind numbers are those BuildShape assigns: 1 is a sphere, 2 a capsule, and the rest a box. A
// new kind has to be added here and in SweepPlaced, or it would be queried as a box.
int OverlapPlaced(const Shape& shape, const Placed& p, int mask, CustomUtils::ColliderBuffer& buffer) {
  using engine::Physics;
  // Triggers are reported as well, so the visitors have to sort out what counts.
  constexpr auto q = engine::QueryTriggerInteraction::Collide;
  return FillGrowing(buffer, [&](CustomUtils::ColliderBuffer& b) {
    switch (shape.kind) {
      case 1:
        return Physics::OverlapSphereNonAlloc(p.center, shape.radius, b, mask, q);
      case 2:
        return Physics::OverlapCapsuleNonAlloc(p.end0, p.end1, shape.radius, b, mask, q);
      default:
        return Physics::OverlapBoxNonAlloc(p.center, shape.halfExtents, b, p.rotation, mask, q);
    }
  });
}

int SweepPlaced(const Shape& shape, const Placed& p, Vec3 direction, float length, int mask,
                CustomUtils::RaycastHitBuffer& buffer) {
  using engine::Physics;
  constexpr auto q = engine::QueryTriggerInteraction::Collide;
  return FillGrowing(buffer, [&](CustomUtils::RaycastHitBuffer& b) {
    switch (shape.kind) {
      case 1:
        return Physics::SphereCastNonAlloc(p.center, shape.radius, direction, b, length, mask, q);
      case 2:
        return Physics::CapsuleCastNonAlloc(p.end0, p.end1, shape.radius, direction, b, length, mask, q);
      default:
        return Physics::BoxCastNonAlloc(p.center, shape.halfExtents, direction, b, p.rotation, length, mask, q);
    }
  });
}

// Every collider each shape overlaps where it is placed (at distance 0, no hit), then every hit
// of its sweep over `length`; `visit(shape, placed, collider, distance, hit)`.
template <class Visit>
void ForEachShapeContact(const CustomUtils::ProjectileShapes& shapes, Vec3 origin, engine::Quat rotation,
                         Vec3 direction, float length, Visit&& visit) {
  const int mask = CustomUtils::GetDungeonOrCharacterMask();
  // These buffers are shared and are read while visit runs, so a visitor must not start a query
  // that refills them. The reachability ray of TryGetSchemeEightProjectileContact uses a separate
  // buffer for this reason, and TryGetThinWallContactCore, which also fills the projectile hits,
  // is called before this loop and not from within it.
  CustomUtils::ColliderBuffer& overlaps = CustomUtils::State().schemeEightProjectileOverlaps;
  CustomUtils::RaycastHitBuffer& hits = CustomUtils::State().schemeEightProjectileHits;
  for (const Shape& shape : shapes) {
    const Placed placed = Place(shape, origin, rotation);
    const int overlapCount = OverlapPlaced(shape, placed, mask, overlaps);
    for (int i = 0; i < overlapCount; ++i)
      visit(shape, placed, overlaps[static_cast<std::size_t>(i)], 0.0f,
            static_cast<const engine::RaycastHit*>(nullptr));
    // A zero-length segment has no direction to sweep along, so the overlaps are the whole answer.
    if (length <= kFloatEpsilon) continue;
    const int hitCount = SweepPlaced(shape, placed, direction, length, mask, hits);
    for (int i = 0; i < hitCount; ++i) {
      const engine::RaycastHit hit = hits[static_cast<std::size_t>(i)];
      visit(shape, placed, hit.collider.Get(), hit.distance, &hit);
    }
  }
}

// An object on the way from the collider up to the root (the root aside) is switched off.
bool InactiveBelowRoot(const engine::Collider& collider, const engine::Transform& root) {
  // The root is left out so that a template which is itself switched off still yields its shapes.
  // The walk uses activeSelf, because the state in the hierarchy would include the root.
  for (const engine::Transform* t = &collider.transform(); t && t != &root; t = t->parent())
    if (!t->sceneObject().activeSelf()) return true;
  return false;
}

// Converts a collider into a shape relative to the root, with scale already applied. False means a
// collider type that cannot be swept here or a mesh collider without a mesh, and the caller leaves
// it out.
bool BuildShape(const engine::Collider& collider, const engine::Transform& root, Shape& shape) {
  const engine::Transform& t = collider.transform();
  const Vec3 s = CustomUtils::AbsScale(t.lossyScale());
  Vec3 local;
  if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider)) {
    shape.kind = 0;
    local = box->center();
    shape.halfExtents = {s.x * box->size().x / 2.0f, s.y * box->size().y / 2.0f, s.z * box->size().z / 2.0f};
  } else if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&collider)) {
    shape.kind = 1;
    local = sphere->center();
    // The largest scale axis sets the radius, since a sphere collider stays a sphere under uneven
    // scale.
    shape.radius = std::max({s.x, s.y, s.z}) * sphere->radius();
  } else if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&collider)) {
    shape.kind = 2;
    local = capsule->center();
    const int d = capsule->direction();
    shape.axis = d == 0 ? Vec3{1, 0, 0} : d == 2 ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    // The scale along the capsule's own axis stretches the height, and the larger of the other two
    // sets the radius. Along z with scale (1, 1, 2), height 1 and radius 0.2, the radius stays 0.2
    // and the half segment is 2 * 1 / 2 - 0.2 = 0.8.
    const float along = d == 0 ? s.x : d == 2 ? s.z : s.y;
    const float across = d == 0 ? std::max(s.y, s.z) : d == 2 ? std::max(s.x, s.y) : std::max(s.x, s.z);
    shape.radius = across * capsule->radius();
    shape.halfSegment = std::max(0.0f, along * capsule->height() / 2.0f - shape.radius);
  } else if (const auto* mesh = dynamic_cast<const engine::MeshCollider*>(&collider)) {
    if (!mesh->hasMesh()) return false;
    // A mesh is swept as the box of its local bounds, which can reach beyond the visible surface.
    shape.kind = 0;
    local = mesh->meshBounds().center;
    const Vec3 e = mesh->meshBounds().extents;
    shape.halfExtents = {s.x * e.x, s.y * e.y, s.z * e.z};
  } else {
    return false;
  }
  const engine::Quat rootInverse = root.rotation().Inverse();
  shape.layer = collider.sceneObject().layer();
  shape.isTrigger = collider.isTrigger();
  shape.rotation = rootInverse * t.rotation();
  // Taking out the root's position and rotation lets Place set the same shape at another origin,
  // so shapes cached from a template serve for later shots.
  shape.center = rootInverse * (t.TransformPoint(local) - root.position());
  return true;
}

// The nearest candidate of one contact search.
struct Nearest {
  engine::Collider* collider = nullptr;
  float distance = kInfinity;
  bool blocker = false;
  Vec3 point{};

  // At equal distance a blocker replaces a character, never the reverse.
  bool Improves(float d, bool isBlocker) const {
    // With a character recorded at 2.0, a blocker at 2.0 replaces it. With a blocker recorded at
    // 2.0, neither a character nor another blocker at 2.0 does, so a projectile reaching a wall
    // and a body together stops at the wall.
    if (d < distance || !isBlocker) return d < distance;
    return d <= distance && !blocker;
  }
  void Record(engine::Collider* c, float d, Vec3 p, bool isBlocker) {
    // The test is repeated here, so a caller may record a candidate without asking first.
    if (!Improves(d, isBlocker)) return;
    collider = c;
    distance = d;
    point = p;
    blocker = isBlocker;
  }
};

}  // namespace

}  // namespace game::s8shots

namespace game {

// Collects the shapes and the arrow test once, so that TryGetSchemeEightProjectileContact does not
// have to search the object's children on each call. The shapes are a snapshot: colliders switched
// on or off afterwards are not noticed.
CustomUtils::SchemeEightProjectileTrace::SchemeEightProjectileTrace(engine::SceneObject& projectileObject)
    : projectile(&projectileObject),
      shapes(GetProjectileClearanceShapes(projectileObject, false)),
      isArrow(projectileObject.GetComponent<ArrowProjectile>() != nullptr) {}

}  // namespace game

namespace game::s8shots {

// Collects the enabled colliders below the projectile as sweepable shapes. With cache set, the
// result is kept under the instance ID and not refreshed here, so it suits templates that do not
// change. Live projectiles are read with cache off.
CustomUtils::ProjectileShapes GetProjectileClearanceShapes(const engine::SceneObject& projectile, bool cache) {
  auto& cached = CustomUtils::State().schemeEightProjectileShapes;
  if (cache)
    if (auto it = cached.find(projectile.GetInstanceID()); it != cached.end()) return it->second;
  CustomUtils::ProjectileShapes shapes;
  const engine::Transform& root = projectile.transform();
  for (const engine::Collider* collider : projectile.GetComponentsInChildren<engine::Collider>(true)) {
    // The search also returns colliders on inactive objects, so disabled and switched-off ones
    // have to be dropped by hand.
    if (!collider || !collider->enabled() || InactiveBelowRoot(*collider, root)) continue;
    // The ground fire belongs to the projectile's object tree but not to its flying body, and
    // would make the swept shape too large.
    if (collider->GetComponentInParent<FireballBurningGround>(true)) continue;
    Shape shape;
    if (BuildShape(*collider, root, shape)) shapes.push_back(shape);
  }
  if (cache) cached[projectile.GetInstanceID()] = shapes;
  return shapes;
}

// Sweeps the projectile's shapes straight ahead from the origin and asks whether the target is met
// before something that stops the shot. The rotation decides where it flies, so the caller must
// already have turned it toward the target.
bool HasSchemeEightProjectileClearance(const CustomCharacter* shooter, const CustomCharacter* target,
                                       const engine::SceneObject* projectileTemplate, Vec3 origin,
                                       engine::Quat rotation) {
  if (!engine::IsAlive(shooter) || !engine::IsAlive(target) || !engine::IsAlive(projectileTemplate) || !target->isAlive)
    return false;
  const Vec3 aim = target->transform().position() + Vec3{0.0f, kHeadHeight, 0.0f};
  const CustomUtils::ProjectileShapes shapes = GetProjectileClearanceShapes(*projectileTemplate, true);
  // Without shapes there is nothing to sweep, so a plain line of sight to the head height has to
  // do.
  if (shapes.empty()) return CustomUtils::HasSchemeEightCombatLineOfSight(origin, aim, &target->transform());
  const engine::Collider* body = target->controller ? target->controller->GetActiveCharacterCollider() : nullptr;
  // The length of the half extents covers the body from its centre to its farthest corner: extents
  // of (0.5, 1, 0.5) give about 1.22 m.
  const float pad = body ? body->bounds().extents.Magnitude() : kClearanceDefaultPad;
  const Vec3 forward = rotation * Vec3::forward();
  // Distance to the aim point measured along the flight direction. A negative value means that the
  // target is behind the muzzle.
  const float along = Vec3::Dot(aim - origin, forward);
  if (along < 0.0f || along > CustomConstants::SCHEME_EIGHT_CLEARANCE_MAX_ALONG) return false;
  const float length = pad + along;
  const engine::Transform* shooterRoot = &shooter->transform();
  float targetDistance = kInfinity, blockerDistance = kInfinity;
  // Whether the collider is the target (1), something in the way (2), or neither (0).
  const auto classify = [&](const engine::Collider* c) {
    const CustomCharacter* hostile = GetHostileTargetCharacter(shooter, c);
    if (hostile == target) return 1;
    // Another hostile character, a destructible object or the level is in the way. A friendly body
    // that is none of these does not hold up the shot.
    return hostile || HitDestructable(c) || HitEnvironment(c) ? 2 : 0;
  };
  ForEachShapeContact(
      shapes, origin, rotation, forward, length,
      [&](const Shape& shape, const Placed&, const engine::Collider* c, float distance, const engine::RaycastHit*) {
        if (!c || IsInside(c, shooterRoot) || !LayersCollide(shape.layer, c)) return;
        const int kind = classify(c);
        if (kind == 1) targetDistance = std::min(targetDistance, distance);
        if (kind == 2) blockerDistance = std::min(blockerDistance, distance);
      });
  // The comparison is strict, so a blocker at the same distance as the target refuses the shot,
  // also when both are already overlapped at distance 0. The isfinite test refuses when the target
  // was not met at all.
  return std::isfinite(targetDistance) && targetDistance <= length && targetDistance < blockerDistance;
}

// Returns null for a collider without a target character and also for a friendly one, so callers
// need just one test.
CustomCharacter* GetHostileTargetCharacter(const CustomCharacter* source, const engine::Collider* collider) {
  CustomCharacter* c = CustomUtils::GetTargetCharacter(source, collider);
  return c && !CustomUtils::IsFriendlyPair(source, c) ? c : nullptr;
}

bool HitDestructable(const engine::Collider* collider) { return CustomUtils::GetDestructable(collider) != nullptr; }

bool HitEnvironment(const engine::Collider* collider) { return CustomUtils::IsColliderWithDungeon(collider); }

// Thin walls apply to shots of a hero in free movement; for other shooters the environment stops
// the full projectile shape.
bool UsesSchemeEightThinProjectileWalls(const CustomCharacter* shooter) {
  if (!CustomConstants::SCHEME_EIGHT_PROJECTILE_THIN_WALL_HIT) return false;
  const auto* hero = CustomCharacter::HeroOf(shooter);
  return hero && CustomUtils::IsFreeMovement(hero);
}

Vec3 GetSchemeEightEnemyProjectileOrigin(const CustomCharacter* shooter, const engine::Transform* emitter) {
  if (!emitter) return {};
  const Vec3 at = emitter->position();
  if (!engine::IsAlive(shooter)) return at;
  // Keeps the emitter's height but moves the point onto the shooter's own axis, so the path is
  // checked from the body outwards. A shooter at (2, 0, 3) with an emitter at (2.6, 1.4, 3) gives
  // (2, 1.4, 3). An emitter that already reaches through a wall would otherwise start behind it.
  return {shooter->transform().position().x, at.y, shooter->transform().position().z};
}

// Switches off the collisions between the projectile's enabled colliders and this one contact.
// Other obstacles still stop it, and a collider enabled later is not covered.
void IgnoreInitialProjectileContact(engine::SceneObject* projectile, const engine::Collider* contact) {
  if (!engine::IsAlive(projectile) || !engine::IsAlive(contact)) return;
  for (const engine::Collider* own : projectile->GetComponentsInChildren<engine::Collider>(true))
    if (own && own->enabled()) engine::Physics::IgnoreCollision(*own, *contact, true);
}

// Checks the stretch between the shooter and the spawn point, where a projectile that appears at
// its spawn point would miss a wall or body. Without a contact it returns null and sets the impact
// position to the spawn position, so that value is usable either way.
engine::Collider* FindSchemeEightInitialProjectileContact(const CustomCharacter* shooter,
                                                          engine::SceneObject* projectile, Vec3 origin,
                                                          Vec3 spawnPosition, engine::Quat rotation,
                                                          Vec3& impactPosition, bool thinWalls,
                                                          std::optional<Vec3> wallEndpoint) {
  std::optional<Vec3> wallStart;
  // The wall test runs level at the endpoint's height: origin (0, 1, 0) and endpoint (0.5, 1.3, 1)
  // give a start of (0, 1.3, 0). Without an endpoint both ends stay empty and the search uses the
  // origin and spawn position.
  if (wallEndpoint) wallStart = Vec3{origin.x, wallEndpoint->y, origin.z};
  CustomUtils::SchemeEightProjectileContact contact;
  if (TryGetSchemeEightProjectileContact(shooter, projectile, origin, spawnPosition, rotation, thinWalls, contact, {},
                                         true, wallStart, wallEndpoint, nullptr)) {
    impactPosition = contact.position;
    return contact.collider;
  }
  impactPosition = spawnPosition;
  return nullptr;
}

engine::Collider* FindSchemeEightInitialProjectileContact(const CustomCharacter* shooter,
                                                          engine::SceneObject* projectile, Vec3 origin,
                                                          Vec3 spawnPosition, engine::Quat rotation, bool thinWalls) {
  Vec3 impact;
  return FindSchemeEightInitialProjectileContact(shooter, projectile, origin, spawnPosition, rotation, impact,
                                                 thinWalls);
}

// Finds the first thing the projectile meets on the way from origin to end. Thin walls are tested
// first with a small sphere, then the projectile's own shapes are swept for characters and
// blockers, and Nearest keeps the closest of both. On false the contact is empty.
bool TryGetSchemeEightProjectileContact(const CustomCharacter* shooter, engine::SceneObject* projectile, Vec3 origin,
                                        Vec3 end, engine::Quat rotation, bool thinWalls,
                                        CustomUtils::SchemeEightProjectileContact& contact,
                                        const CustomUtils::ColliderFilter& acceptContact, bool initialContact,
                                        std::optional<Vec3> wallFrom, std::optional<Vec3> wallTo,
                                        const CustomUtils::SchemeEightProjectileTrace* trace) {
  contact = {};
  if (!engine::IsAlive(shooter) || !engine::IsAlive(projectile)) return false;
  // A trace is used only for the projectile it was made from. With a different one the shapes and
  // the arrow test are worked out again.
  const bool traced = trace && trace->projectile.Get() == projectile;
  const CustomUtils::ProjectileShapes built =
      traced ? CustomUtils::ProjectileShapes{} : GetProjectileClearanceShapes(*projectile, false);
  const CustomUtils::ProjectileShapes& shapes = traced ? trace->shapes : built;
  if (shapes.empty()) return false;
  const Vec3 segment = end - origin;
  const float length = segment.Magnitude();
  const Vec3 direction = length <= kFloatEpsilon ? Vec3{} : segment / length;
  // The restriction for arrows in judge does not apply to the initial contact, where a character's
  // other colliders count too.
  const bool isArrow =
      !initialContact && (traced ? trace->isArrow : projectile->GetComponent<ArrowProjectile>() != nullptr);
  const engine::Transform* shooterRoot = &shooter->transform();
  const engine::Transform* projectileRoot = &projectile->transform();
  const Vec3 shooterForward = shooter->transform().forward();
  const Vec3 rayStart = wallFrom.value_or(origin);
  Nearest nearest;

  const auto accepted = [&](const engine::Collider* c) {
    return c && !IsInside(c, shooterRoot) && !IsInside(c, projectileRoot) && (!acceptContact || acceptContact(c));
  };
  // The wall sphere has no layer of its own, so a wall counts if at least one of the projectile's
  // shapes could collide with it.
  const auto wallAccepted = [&](const engine::Collider* c) {
    return accepted(c) &&
           std::any_of(shapes.begin(), shapes.end(), [&](const Shape& s) { return LayersCollide(s.layer, c); });
  };
  // A character behind a wall is not hit through the wall.
  const auto reachable = [&](const engine::Collider* candidate, const engine::Transform* owner, Vec3 point) {
    if (!thinWalls) return true;
    // The ray starts at the start of the wall path, so that reachability and the wall test look
    // from the same place.
    const Vec3 ray = point - rayStart;
    const float rayLength = ray.Magnitude();
    if (rayLength < kFloatEpsilon) return true;
    CustomUtils::RaycastHitBuffer& sight = CustomUtils::State().schemeEightProjectileSightHits;
    const int count = FillGrowing(sight, [&](CustomUtils::RaycastHitBuffer& b) {
      return engine::Physics::RaycastNonAlloc(rayStart, ray / rayLength, b, rayLength, CustomUtils::GetDungeonMask(),
                                              engine::QueryTriggerInteraction::Ignore);
    });
    for (int i = 0; i < count; ++i) {
      const engine::RaycastHit& hit = sight[static_cast<std::size_t>(i)];
      const engine::Collider* c = hit.collider.Get();
      // The candidate and its owner's other colliders cannot hide it, and a destructible object is
      // left out because it is judged as a blocker in its own right.
      if (!c || c == candidate || IsInside(c, owner) || HitDestructable(c) || !wallAccepted(c)) continue;
      // The last millimetre is ignored, so a wall touching the contact point does not hide it. For
      // a point 2.0 m away, a wall at 1.99 m blocks and one at 1.9995 m does not.
      if (hit.distance < rayLength - kReachabilityShortfall) return false;
    }
    return true;
  };
  // Whether the collider counts, and as what.
  const auto judge = [&](engine::Collider* c, const Shape& shape, bool& blocker, const engine::Transform*& owner) {
    CustomCharacter* hostile = GetHostileTargetCharacter(shooter, c);
    bool character = hostile && hostile != shooter;
    if (character && isArrow && !shape.isTrigger) {
      // A solid arrow strikes characters through their scheme-eight body capsule only.
      character = IsActiveSchemeEightCapsule(hostile->controller.Get(), c);
    }
    // At launch, a character behind the origin as seen from the shooter's facing is not hit, even
    // if the projectile's shape overlaps it.
    if (character && initialContact && Vec3::Dot(hostile->transform().position() - origin, shooterForward) < 0.0f)
      character = false;
    // With thin walls the level is left out here, because the small sphere alone decides about
    // walls. Otherwise a wide projectile would catch on corners it should pass.
    blocker = HitDestructable(c) || (!thinWalls && HitEnvironment(c));
    owner = character ? &hostile->transform() : &c->transform();
    return character || blocker;
  };

  // Done before the shape sweep for two reasons: a wall recorded first lets farther candidates be
  // dropped early, and both searches fill the same hit buffer.
  if (thinWalls) {
    const Vec3 from = wallFrom.value_or(origin);
    const Vec3 to = wallTo.value_or(end);
    CustomUtils::SchemeEightProjectileContact wall;
    if (TryGetThinWallContactCore(from, to, CustomConstants::SCHEME_EIGHT_PROJECTILE_WALL_RADIUS, wall, shooter,
                                  projectile, acceptContact, &shapes, {})) {
      const float span = (from - to).Magnitude();
      // The wall path may be longer or shorter than the projectile's segment, so its distance is
      // carried over as a fraction. A hit at 0.6 on a wall path of 1.2 is halfway, which is 0.25
      // on a segment of 0.5. Without this the two kinds of contact could not be compared.
      nearest.Record(wall.collider, span <= kFloatEpsilon ? 0.0f : length * wall.distance / span, wall.point, true);
    }
  }
  ForEachShapeContact(shapes, origin, rotation, direction, length,
                      [&](const Shape& shape, const Placed& placed, engine::Collider* c, float distance,
                          const engine::RaycastHit* hit) {
                        bool blocker = false;
                        const engine::Transform* owner = nullptr;
                        if (!accepted(c) || !LayersCollide(shape.layer, c) || !judge(c, shape, blocker, owner)) return;
                        // Farther candidates cost no surface point and no reachability ray.
                        if (!nearest.Improves(distance, blocker)) return;
                        // An overlap at the start has no hit point, so a point on the collider
                        // near the shape's centre takes its place.
                        const Vec3 point =
                            !hit || distance <= 0.0f ? SchemeEightProjectileSurfacePoint(c, placed.center) : hit->point;
                        if (reachable(c, owner, point)) nearest.Record(c, distance, point, blocker);
                      });
  if (!nearest.collider) return false;
  // The third value is where the projectile's root is at the moment of contact, the fourth the
  // point on the surface that was hit. With a large projectile the two can be well apart.
  contact = {nearest.collider, nearest.distance, origin + direction * nearest.distance, nearest.point};
  return true;
}

// Sweeps a small sphere along the path against the level's colliders, leaving triggers out. The
// caller's filters are applied through AcceptsThinWall, and distances are measured along from-to,
// not along the projectile's own segment.
bool TryGetThinWallContactCore(Vec3 from, Vec3 to, float radius, CustomUtils::SchemeEightProjectileContact& contact,
                               const CustomCharacter* shooter, const engine::SceneObject* projectile,
                               const CustomUtils::ColliderFilter& outerAccept,
                               const CustomUtils::ProjectileShapes* shapes,
                               const CustomUtils::ColliderFilter& acceptContact) {
  contact = {};
  const int mask = CustomUtils::GetDungeonMask();
  constexpr auto q = engine::QueryTriggerInteraction::Ignore;
  CustomUtils::ColliderBuffer& overlaps = CustomUtils::State().schemeEightThinOverlaps;
  const int overlapCount = FillGrowing(overlaps, [&](CustomUtils::ColliderBuffer& b) {
    return engine::Physics::OverlapSphereNonAlloc(from, radius, b, mask, q);
  });
  for (int i = 0; i < overlapCount; ++i) {
    engine::Collider* c = overlaps[static_cast<std::size_t>(i)];
    // An accepted wall that already touches the start ends the search at distance 0. Nothing can
    // be nearer, so the first one found is taken and the sweep is skipped.
    if (!s8sight::AcceptsThinWall(c, shooter, projectile, outerAccept, shapes, acceptContact)) continue;
    contact = {c, 0.0f, from, SchemeEightProjectileSurfacePoint(c, from)};
    return true;
  }
  const Vec3 path = to - from;
  const float length = path.Magnitude();
  if (length <= kFloatEpsilon) return false;
  const Vec3 direction = path / length;
  // This is the buffer ForEachShapeContact uses for its own sweeps, so this method must not be
  // called from one of its visitors.
  CustomUtils::RaycastHitBuffer& hits = CustomUtils::State().schemeEightProjectileHits;
  const int hitCount = FillGrowing(hits, [&](CustomUtils::RaycastHitBuffer& b) {
    return engine::Physics::SphereCastNonAlloc(from, radius, direction, b, length, mask, q);
  });
  for (int i = 0; i < hitCount; ++i) {
    const engine::RaycastHit& hit = hits[static_cast<std::size_t>(i)];
    engine::Collider* c = hit.collider.Get();
    if (!s8sight::AcceptsThinWall(c, shooter, projectile, outerAccept, shapes, acceptContact)) continue;
    // The hits are not taken to be sorted, so they are compared one by one; at equal distance the
    // first stays.
    if (!contact.collider || hit.distance < contact.distance)
      contact = {c, hit.distance, from + direction * hit.distance, hit.point};
  }
  return contact.collider != nullptr;
}

Vec3 SchemeEightProjectileSurfacePoint(const engine::Collider* collider, Vec3 position) {
  if (!engine::IsAlive(collider)) return position;
  const auto* mesh = dynamic_cast<const engine::MeshCollider*>(collider);
  // ClosestPoint works on convex shapes, so a non-convex mesh is answered with the nearest point
  // of its bounds. That point may lie off the visible surface.
  return mesh && !mesh->convex() ? collider->ClosestPointOnBounds(position) : collider->ClosestPoint(position);
}

}  // namespace game::s8shots

namespace game {

// ---- CustomUtils's forwards ----

bool CustomUtils::UsesSchemeEightThinProjectileWalls(const CustomCharacter* shooter) {
  // The s8shots qualifier is needed in these forwards: the plain name would find the CustomUtils
  // member itself, and the call would recurse without end.
  return s8shots::UsesSchemeEightThinProjectileWalls(shooter);
}
engine::Vec3 CustomUtils::GetSchemeEightProjectileAimDirection(const PlayerCharacter* player, engine::Vec3 origin,
                                                               engine::Vec3 fallbackDirection) {
  return s8shots::GetSchemeEightProjectileAimDirection(player, origin, fallbackDirection);
}
engine::Vec3 CustomUtils::GetSchemeEightLaunchPointAimDirection(const PlayerCharacter* player, engine::Vec3 launchPoint,
                                                                engine::Vec3 firingForward, engine::Vec3 centreAim) {
  return s8shots::GetSchemeEightLaunchPointAimDirection(player, launchPoint, firingForward, centreAim);
}
engine::Vec3 CustomUtils::GetSchemeEightRangedAttackDirection(const PlayerCharacter* player, const CustomAttack* attack,
                                                              const engine::Transform* firingTransform,
                                                              bool longRangeSpreadEnabled, float reliableRange,
                                                              float maximumSpreadAngle,
                                                              std::optional<engine::Vec3> projectileOrigin,
                                                              std::optional<engine::Vec3> launchPoint) {
  return s8shots::GetSchemeEightRangedAttackDirection(player, attack, firingTransform, longRangeSpreadEnabled,
                                                      reliableRange, maximumSpreadAngle, projectileOrigin, launchPoint);
}
CustomUtils::ProjectileShapes CustomUtils::GetProjectileClearanceShapes(const engine::SceneObject& projectile,
                                                                        bool cache) {
  return s8shots::GetProjectileClearanceShapes(projectile, cache);
}
bool CustomUtils::HasSchemeEightProjectileClearance(const CustomCharacter* shooter, const CustomCharacter* target,
                                                    const engine::SceneObject* projectileTemplate, engine::Vec3 origin,
                                                    engine::Quat rotation) {
  return s8shots::HasSchemeEightProjectileClearance(shooter, target, projectileTemplate, origin, rotation);
}
CustomCharacter* CustomUtils::GetHostileTargetCharacter(const CustomCharacter* source,
                                                        const engine::Collider* collider) {
  return s8shots::GetHostileTargetCharacter(source, collider);
}
bool CustomUtils::HitDestructable(const engine::Collider* collider) { return s8shots::HitDestructable(collider); }
bool CustomUtils::HitEnvironment(const engine::Collider* collider) { return s8shots::HitEnvironment(collider); }
engine::Vec3 CustomUtils::GetSchemeEightEnemyProjectileOrigin(const CustomCharacter* shooter,
                                                              const engine::Transform* emitter) {
  return s8shots::GetSchemeEightEnemyProjectileOrigin(shooter, emitter);
}
void CustomUtils::IgnoreInitialProjectileContact(engine::SceneObject* projectile, const engine::Collider* contact) {
  s8shots::IgnoreInitialProjectileContact(projectile, contact);
}
engine::Collider* CustomUtils::FindSchemeEightInitialProjectileContact(
    const CustomCharacter* shooter, engine::SceneObject* projectile, engine::Vec3 origin, engine::Vec3 spawnPosition,
    engine::Quat rotation, engine::Vec3& impactPosition, bool thinWalls, std::optional<engine::Vec3> wallEndpoint) {
  return s8shots::FindSchemeEightInitialProjectileContact(shooter, projectile, origin, spawnPosition, rotation,
                                                          impactPosition, thinWalls, wallEndpoint);
}
engine::Collider* CustomUtils::FindSchemeEightInitialProjectileContact(const CustomCharacter* shooter,
                                                                       engine::SceneObject* projectile,
                                                                       engine::Vec3 origin, engine::Vec3 spawnPosition,
                                                                       engine::Quat rotation, bool thinWalls) {
  // This overload has no wall endpoint and drops the impact position, so the wall test runs
  // directly from the origin to the spawn position.
  return s8shots::FindSchemeEightInitialProjectileContact(shooter, projectile, origin, spawnPosition, rotation,
                                                          thinWalls);
}
bool CustomUtils::TryGetSchemeEightProjectileContact(const CustomCharacter* shooter, engine::SceneObject* projectile,
                                                     engine::Vec3 origin, engine::Vec3 end, engine::Quat rotation,
                                                     bool thinWalls, SchemeEightProjectileContact& contact,
                                                     const ColliderFilter& acceptContact, bool initialContact,
                                                     std::optional<engine::Vec3> wallFrom,
                                                     std::optional<engine::Vec3> wallTo,
                                                     const SchemeEightProjectileTrace* trace) {
  return s8shots::TryGetSchemeEightProjectileContact(shooter, projectile, origin, end, rotation, thinWalls, contact,
                                                     acceptContact, initialContact, wallFrom, wallTo, trace);
}
engine::Vec3 CustomUtils::SchemeEightProjectileSurfacePoint(const engine::Collider* collider, engine::Vec3 position) {
  return s8shots::SchemeEightProjectileSurfacePoint(collider, position);
}

}  // namespace game
