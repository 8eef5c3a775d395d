// The collision core of free movement: the hero's movement capsule and its geometry, the capsule
// cast that finds what a move would hit, the penetration test between the capsule and another
// collider, and the resolver that turns a requested move into the move actually made (sliding
// along walls and characters, keeping enemy spacing, squeezing through an enemy gap or out of
// spacing the hero started inside).
#include "schemeeight/SchemeEightMovementResolver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "characters/CharacterModel.h"
#include "characters/CustomCharacter.h"
#include "characters/PlayerCharacter.h"
#include "characters/PlayerIdleDiagnosticHistory.h"
#include "engine/core/Time.h"
#include "foundation/CustomUtils.h"
#include "platform/input/InputMapping.h"
#include "player/ControlSchemeInputResolver.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightCollisionQueries.h"
#include "schemeeight/SchemeEightFreeMovement.h"
#include "schemeeight/SchemeEightState.h"

namespace game {

using engine::Vec3;
using QTI = engine::QueryTriggerInteraction;

namespace {

// Compared with squared lengths, so a move shorter than about 0.00035 units (the root of 1.19e-7)
// counts as no move at all.
constexpr float kEpsilon = std::numeric_limits<float>::epsilon();

// Without a hero nothing can be under it and the answer is false. The collider is dereferenced
// unchecked, so callers must test it for null first.
bool UnderHero(const engine::Collider* c, const CustomCharacter* hero) {
  return hero && c->transform().IsChildOf(hero->transform());
}

}  // namespace

SchemeEightState& SchemeEightMovementResolver::state() const { return hero_->schemeEightState(); }

// ---- Capsule ----

engine::CapsuleCollider* SchemeEightMovementResolver::GetSchemeEightMovementCollider() {
  // The cached capsule counts only while it hangs under the present hero's transform; after a
  // change of hero that test fails and the capsule is looked up again. A lookup that finds none
  // stores null, so the next call tries again.
  CustomCharacter* hero = hero_->character.Get();
  if (!hero) return nullptr;
  SchemeEightState& s = state();
  engine::CapsuleCollider* cached = s.schemeEightMovementCollider.Get();
  if (cached && cached->transform().IsChildOf(hero->transform())) return cached;
  engine::CapsuleCollider* capsule = hero_->GetSchemeEightCharacterCollider();
  s.schemeEightMovementCollider = capsule;
  return capsule;
}

// Takes the capsule's axis to be local y: height scales with y, radius with the larger of x and z,
// and absolute values keep mirrored (negative) scales from giving negative sizes. At scale 1,
// height 1.8 and radius 0.3 give a half segment of 1.8 / 2 - 0.3 = 0.6. A capsule no taller than
// its diameter clamps to 0 and is treated as a sphere.
void SchemeEightMovementResolver::GetSchemeEightCapsuleGeometry(const engine::CapsuleCollider& capsule, Vec3& centre,
                                                                float& radius, float& halfSegment) {
  const engine::Transform& t = capsule.transform();
  const Vec3 scale = t.lossyScale();
  centre = t.TransformPoint(capsule.center());
  radius = capsule.radius() * std::max(std::fabs(scale.x), std::fabs(scale.z));
  halfSegment = std::max(0.0f, std::fabs(scale.y) * capsule.height() / 2.0f - radius);
}

bool SchemeEightMovementResolver::IsSchemeEightCharacterCollider(const engine::Collider* collider) {
  return collider && collider->GetComponentInParent<CustomCharacter>(true) != nullptr;
}

// The null test has to come first because the later ones read the collider. A null capsule skips
// just the pair exclusion; the other rules still apply.
bool SchemeEightMovementResolver::IsSchemeEightCollisionCandidate(const engine::CapsuleCollider* capsule,
                                                                  const engine::Collider* other) const {
  if (!other || !other->enabled() || other->isTrigger() || other == capsule) return false;
  if (UnderHero(other, hero_->character.Get())) return false;
  return !capsule || !s8q::Excludes(*other, *capsule);
}

bool SchemeEightMovementResolver::IsSchemeEightPenetratedDeeperThan(const engine::CapsuleCollider* capsule,
                                                                    engine::Vec3 offset, engine::Vec3 fallback,
                                                                    int layerMask, float limit) {
  const int count = GetSchemeEightOverlaps(capsule, offset, layerMask);
  // Refers to the shared overlap buffer, which the next overlap query overwrites. The loop can
  // read it in place because the penetration test it calls runs no overlap query.
  const std::vector<engine::Collider*>& hits = SchemeEightOverlapHits();
  for (int i = 0; i < count; ++i) {
    const engine::Collider* other = hits[static_cast<std::size_t>(i)];
    if (!IsSchemeEightCollisionCandidate(capsule, other)) continue;
    engine::Vec3 push;
    float depth = 0.0f;
    if (TryGetSchemeEightPenetration(capsule, other, offset, fallback, push, depth) && depth > limit) return true;
  }
  return false;
}

// Two upright capsules are solved by geometry; other pairs go through the engine's penetration
// query, with the push flattened to the ground plane. Direction and depth are zeroed first, so a
// false answer leaves both at zero. The direction points out of the other collider, towards the
// side the capsule should leave by.
bool SchemeEightMovementResolver::TryGetSchemeEightPenetration(const engine::CapsuleCollider* capsule,
                                                               const engine::Collider* other, Vec3 offset,
                                                               Vec3 fallback, Vec3& direction, float& depth) {
  direction = {};
  depth = 0.0f;
  if (!capsule || !other) return false;
  const auto* otherCapsule = dynamic_cast<const engine::CapsuleCollider*>(other);
  const Vec3 up = Vec3::up();
  // The closed form below needs both axes vertical: both capsules must lie along their local y,
  // and a dot product above 0.999 allows a tilt of about 2.5 degrees.
  if (otherCapsule && capsule->direction() == 1 && otherCapsule->direction() == 1 &&
      Vec3::Dot(capsule->transform().up(), up) > 0.999f && Vec3::Dot(otherCapsule->transform().up(), up) > 0.999f) {
    Vec3 c1, c2;
    float r1, r2, h1, h2;
    GetSchemeEightCapsuleGeometry(*capsule, c1, r1, h1);
    GetSchemeEightCapsuleGeometry(*otherCapsule, c2, r2, h2);
    c1 += offset;
    // g is the vertical gap between the two centre segments, 0 while they overlap in height. With
    // centres 1.5 apart in y and half segments of 0.6, g is 0.3; radii of 0.25 each then touch at
    // a horizontal distance of sqrt(0.5 * 0.5 - 0.3 * 0.3) = 0.4, so an actual distance of 0.3
    // means a depth of 0.1. The early return also keeps the square root's argument positive.
    const float g = std::max(0.0f, std::fabs(c1.y - c2.y) - h1 - h2);
    if (g >= r1 + r2) return false;
    const Vec3 apart{c1.x - c2.x, 0.0f, c1.z - c2.z};
    const float d = apart.Magnitude();
    const float dep = std::sqrt((r1 + r2) * (r1 + r2) - g * g) - d;
    if (dep <= 0.00001f) return false;
    const Vec3 flatFallback{fallback.x, 0.0f, fallback.z};
    // Nearly coincident centres give no usable direction, so the flat fallback is used, then the
    // capsule's forward. The resolver passes the move itself as fallback, so a hero exactly inside
    // a character is pushed along the move and not blocked by it.
    if (d > 0.00001f)
      direction = apart / d;
    else if (flatFallback.SqrMagnitude() > 0.00001f)
      direction = flatFallback.Normalized();
    else
      direction = capsule->transform().forward();
    depth = dep;
    return true;
  }
  const engine::Transform& t = capsule->transform();
  Vec3 dir;
  float dist = 0.0f;
  // The offset is added to the position handed to the query, so a pose can be tested without
  // moving the hero.
  if (!engine::Physics::ComputePenetration(*capsule, t.position() + offset, t.rotation(), *other,
                                           other->transform().position(), other->transform().rotation(), dir, dist))
    return false;
  // The push loses its height because the result is horizontal; a purely vertical push, as from a
  // floor, counts as no penetration. The depth stays as measured along the unflattened push.
  dir.y = 0.0f;
  if (dir.SqrMagnitude() <= 0.00001f) return false;
  direction = dir.Normalized();
  depth = dist;
  return true;
}

int SchemeEightMovementResolver::GetSchemeEightOverlaps(const engine::CapsuleCollider* capsule, Vec3 offset,
                                                        int layerMask) {
  // A null capsule returns 0 without touching the buffer, which may still hold earlier hits, so
  // callers must go by the returned count and not by the buffer's size.
  if (!capsule) return 0;
  const auto [centre, radius, half] = s8q::CapsuleAt(*capsule, offset);
  return s8q::OverlapCapsule(centre, half, radius, layerMask, QTI::Ignore, state().schemeEightOverlapHits, &queries_);
}

const std::vector<engine::Collider*>& SchemeEightMovementResolver::SchemeEightOverlapHits() const {
  return state().schemeEightOverlapHits;
}

// ---- Movement collision query ----

bool SchemeEightMovementResolver::TryGetSchemeEightMovementCollision(Vec3 movement, engine::CapsuleCollider* capsule,
                                                                     int layerMask, engine::RaycastHit& closestHit,
                                                                     Vec3 offset) {
  // Cleared before the early return, so a false answer never leaves an old hit behind. The length
  // test that follows also protects the division by length in the cast.
  closestHit = {};
  if (!capsule || movement.SqrMagnitude() <= kEpsilon) return false;
  const engine::Transform& t = capsule->transform();
  const Vec3 scale = t.lossyScale();
  const float radius = capsule->radius() * std::max(std::fabs(scale.x), std::fabs(scale.z));
  const float half = std::max(0.0f, std::max(capsule->height() * std::fabs(scale.y), 2.0f * radius) / 2.0f - radius);
  const Vec3 centre = t.TransformPoint(capsule->center()) + offset;
  const Vec3 axis = t.up() * half;
  const float length = movement.Magnitude();
  std::vector<engine::RaycastHit>& hits = state().freeMovementCollisionHits;
  // The cast reaches one skin (0.02) past the move, so a surface just beyond its end is found in
  // time for the resolver to stop short of it: a move of 0.1 casts 0.12, and a wall met head-on at
  // 0.11 ends the travel at 0.09.
  const int count = s8q::CapsuleCast(centre + axis, centre - axis, radius, movement / length,
                                     length + freeMovementCollisionSkin, layerMask, QTI::Ignore, hits, &queries_);
  const CustomCharacter* hero = hero_->character.Get();
  bool found = false;
  for (int i = 0; i < count; ++i) {
    engine::RaycastHit hit = hits[i];
    const engine::Collider* c = hit.collider.Get();
    if (!c || s8q::Excludes(*c, *capsule) || UnderHero(c, hero)) continue;
    Vec3 direction;
    float depth = 0.0f;
    // For a character the capsule already penetrates, the horizontal push-out replaces the cast's
    // normal and the distance becomes 0. The hit then beats farther ones, yet a move leading out
    // of the character is still dropped by the test below.
    if (IsSchemeEightCharacterCollider(c) &&
        TryGetSchemeEightPenetration(capsule, c, offset, movement, direction, depth)) {
      hit.normal = direction;
      hit.distance = 0.0f;
    }
    const Vec3 flat{hit.normal.x, 0.0f, hit.normal.z};
    // Keeps the hits the move heads into. Normals with no horizontal part (floors, ceilings) and
    // surfaces the move runs along or leaves are skipped; without this a hero touching a wall
    // would be held by it when walking away.
    if (flat.SqrMagnitude() <= 0.000001f || Vec3::Dot(movement, flat) >= -0.000001f) continue;
    if (!found || hit.distance < closestHit.distance) {
      closestHit = hit;
      found = true;
    }
  }
  return found;
}

// ---- The resolver ----

Vec3 SchemeEightMovementResolver::ResolveSchemeEightMovementCollisions(Vec3 movement, engine::CapsuleCollider* capsule,
                                                                       int layerMask, bool& collided,
                                                                       bool relaxInitialSpacing, bool useGapSpacing) {
  collided = false;
  // offset is the part of the move already made and movement the part still wanted. The hero's
  // transform does not change here, so the queries are given the offset to see the capsule where
  // it would be.
  Vec3 offset{};
  if (!capsule) return movement;
  const bool diagnostics = PlayerIdleDiagnosticHistory::IsEnabled();
  // The first pass meets the first obstacle and the second follows the slide along it. A slide
  // still left after the second pass is dropped, so a hero pushed into a corner stops there.
  for (int pass = 0; pass < schemeEightCollisionSlideIterations; ++pass) {
    // Push-out of the characters the capsule already penetrates.
    const int count = GetSchemeEightOverlaps(capsule, offset, layerMask);
    const std::vector<engine::Collider*>& overlaps = state().schemeEightOverlapHits;
    for (int i = 0; i < count; ++i) {
      engine::Collider* other = overlaps[i];
      Vec3 direction;
      float depth = 0.0f;
      if (!IsSchemeEightCollisionCandidate(capsule, other) || !IsSchemeEightCharacterCollider(other) ||
          !TryGetSchemeEightPenetration(capsule, other, offset, movement, direction, depth))
        continue;
      // Removes just the part going into the character: a move of (0.06, 0, 0.08) against a
      // push-out of (-1, 0, 0) has m = -0.06 and becomes (0, 0, 0.08). A move leading out has m >=
      // 0 and stays whole, so an overlapped hero can walk free.
      const float m = Vec3::Dot(movement, direction);
      if (m < 0.0f) {
        movement -= direction * m;
        collided = true;
      }
    }
    // Capture of the initial overlaps is requested for the first pass of a plain run, while offset
    // is still zero. The two fallback modes do not request it, since the spacing fallback decides
    // from that list whether a relaxed run is worth trying.
    movement = ResolveSchemeEightEnemySpacingOverlaps(movement, capsule, offset, collided,
                                                      pass == 0 && !relaxInitialSpacing && !useGapSpacing,
                                                      relaxInitialSpacing, useGapSpacing);
    if (movement.SqrMagnitude() <= kEpsilon) return offset + movement;

    engine::RaycastHit wall, spacing;
    const bool hasWall = TryGetSchemeEightMovementCollision(movement, capsule, layerMask, wall, offset);
    const bool hasSpacing =
        TryGetSchemeEightEnemySpacingCollision(movement, capsule, offset, relaxInitialSpacing, useGapSpacing, spacing);
    // The nearer obstacle decides this pass; at equal distance the physical hit wins over the
    // enemy spacing.
    const bool useSpacing = hasSpacing && (!hasWall || spacing.distance < wall.distance);
    if (!useSpacing && !hasWall) return offset + movement;
    const engine::RaycastHit& hit = useSpacing ? spacing : wall;
    if (diagnostics) {
      hero_->movementDiagnosticGate = useSpacing ? "enemy spacing" : "physical collision";
      hero_->freeMovement().movementDiagnosticBlocker = hit.collider.Get();
    }

    const float length = movement.Magnitude();
    const Vec3 direction = movement / length;
    // Stops one skin short of the surface. A hit nearer than the skin, or an overlap at distance
    // 0, clamps to no travel, so the hero is not moved backwards.
    const float travel = std::clamp(hit.distance - freeMovementCollisionSkin, 0.0f, length);
    offset += direction * travel;
    const Vec3 remaining = movement - direction * travel;
    Vec3 n{hit.normal.x, 0.0f, hit.normal.z};
    // A normal without a horizontal part becomes zero, which makes f 0 and lets the rest of the
    // move through.
    n = n.Magnitude() <= 0.00001f ? Vec3{} : n.Normalized();
    const float f = Vec3::Dot(remaining, n);
    if (f >= 0.0f) return offset + remaining;
    collided = true;
    const bool character = IsSchemeEightCharacterCollider(hit.collider.Get());
    const float remainingLength = remaining.Magnitude();
    // A wall met within 15 degrees of head-on stops the move instead of sliding along it.
    if (!character && remainingLength * schemeEightWallSlideMaxInwardRatio < -f) return offset;
    // Takes the inward part out of the move. For a remainder of 0.1 at 45 degrees to the surface
    // the slide is 0.0707; along a character it keeps that length, while along a wall the next
    // line scales it by 0.707 to 0.05, so steeper contact slides more slowly.
    Vec3 slide = remaining - n * f;
    if (!character && remainingLength > 0.0f) slide = slide * (slide.Magnitude() / remainingLength);
    // The slide has to come out shorter than what it replaces; if rounding leaves it no shorter,
    // the move ends at the offset reached.
    if (slide.SqrMagnitude() >= remaining.SqrMagnitude()) return offset;
    movement = slide;
  }
  return offset;
}

// Runs the plain resolver first and tries looser enemy spacing when less than a quarter of the
// requested progress is left. The gap run comes before the relaxed one, and a fallback is taken
// only if it gets farther along the request and passes the recovery test.
Vec3 SchemeEightMovementResolver::ResolveSchemeEightMovementWithSpacingFallback(Vec3 movement,
                                                                                engine::CapsuleCollider* capsule,
                                                                                int layerMask, bool& collided) {
  SchemeEightState& s = state();
  // Has to be cleared before the plain run: leftovers from an earlier move could otherwise trigger
  // the relaxed run below.
  s.schemeEightInitialSpacingOverlaps.clear();
  const Vec3 r0 = ResolveSchemeEightMovementCollisions(movement, capsule, layerMask, collided, false, false);
  const float l = movement.SqrMagnitude();
  if (l <= kEpsilon) return r0;
  // e and l are both scaled by the requested length: for a move of 0.1, l is 0.01, and e = 0.0025
  // means 0.025 units of progress, exactly the quarter asked for. Progress is measured after the
  // dungeon clip, but the plain result is returned unclipped.
  float e = Vec3::Dot(ClipSchemeEightMovementToDungeon(r0), movement);
  if (e >= 0.25f * l) return r0;
  const bool diagnostics = PlayerIdleDiagnosticHistory::IsEnabled();
  Vec3 best = r0;
  // Takes the fallback runs' collision flag, so a rejected attempt leaves the caller's collided as
  // the plain run set it.
  bool ignored = false;
  // A fallback move is taken clipped to the dungeon; the label says which of the two limited it.
  Vec3 candidate;
  auto accept = [&](Vec3 resolved, const char* label) {
    const std::string gate = hero_->movementDiagnosticGate;
    const engine::Ref<engine::Collider> blocker = hero_->freeMovement().movementDiagnosticBlocker;
    candidate = ClipSchemeEightMovementToDungeon(resolved);
    // A fallback must beat the progress so far by 0.01 percent of the full move, which keeps
    // rounding noise from switching modes. e is captured by reference, so after an accepted gap
    // move the relaxed run has to beat the gap's progress.
    if (Vec3::Dot(candidate, movement) > e + 0.0001f * l && IsSchemeEightRecoverySafe(capsule, candidate, layerMask)) {
      if (diagnostics)
        hero_->movementDiagnosticGate = candidate.SqrMagnitude() < resolved.SqrMagnitude() ? "dungeon boundary" : label;
      return true;
    }
    if (diagnostics) {
      hero_->movementDiagnosticGate = gate;
      hero_->freeMovement().movementDiagnosticBlocker = blocker;
    }
    return false;
  };
  if (TryFindSchemeEightEnemyGap(movement, capsule)) {
    if (accept(ResolveSchemeEightMovementCollisions(movement, capsule, layerMask, ignored, false, true),
               "enemy spacing gap")) {
      const Vec3 r1 = candidate;
      collided = true;
      const float progress = Vec3::Dot(r1, movement);
      if (progress >= 0.25f * l) return r1;
      // A gap move short of the quarter is kept as the best so far, and the relaxed run still gets
      // its chance.
      best = r1;
      e = progress;
    }
  }
  if (!s.schemeEightInitialSpacingOverlaps.empty()) {
    if (accept(ResolveSchemeEightMovementCollisions(movement, capsule, layerMask, ignored, true, false),
               "enemy spacing fallback")) {
      collided = true;
      return candidate;
    }
  }
  return best;
}

// ---- Near walls ----

bool SchemeEightMovementResolver::IsSchemeEightHeadingIntoNearWall(Vec3 direction) {
  engine::CapsuleCollider* capsule = GetSchemeEightMovementCollider();
  direction.y = 0.0f;
  if (!capsule || direction.SqrMagnitude() <= kEpsilon) return false;
  direction = direction.Normalized();
  // While near-wall walking is active, the release extras are added to both the reach and the
  // angle limit. Continuing is thus easier than starting, which keeps a hero at the threshold from
  // flickering between the two states.
  const bool active = state().schemeEightNearWallWalkActive;
  const float probe = CustomConstants::SCHEME_EIGHT_NEAR_WALL_WALK_DISTANCE +
                      (active ? CustomConstants::SCHEME_EIGHT_NEAR_WALL_WALK_RELEASE_EXTRA_DISTANCE : 0.0f);
  const float limit = CustomConstants::SCHEME_EIGHT_NEAR_WALL_WALK_MAX_DEGREES +
                      (active ? CustomConstants::SCHEME_EIGHT_NEAR_WALL_WALK_RELEASE_EXTRA_DEGREES : 0.0f);
  const int mask = CustomUtils::GetDungeonMask();
  engine::RaycastHit hit;
  if (!TryGetSchemeEightMovementCollision(direction * probe, capsule, mask, hit, {})) return false;
  Vec3 normal = hit.normal;
  // At distance 0 the capsule already touches the wall, so the surface normal is taken from a ray
  // instead. The ray starts at the capsule's centre, not its surface, and therefore needs the
  // radius added to the probe length. If it misses, no wall is reported.
  if (hit.distance <= 0.0f) {
    Vec3 centre;
    float radius, half;
    GetSchemeEightCapsuleGeometry(*capsule, centre, radius, half);
    engine::RaycastHit ray;
    if (!engine::Physics::Raycast(centre, direction, ray, probe + radius, mask, QTI::Ignore)) return false;
    normal = ray.normal;
  }
  if (std::fabs(normal.y) > CustomConstants::SCHEME_EIGHT_NEAR_WALL_WALK_MAX_NORMAL_Y) return false;
  Vec3 flat{normal.x, 0.0f, normal.z};
  // The ray may have replaced the normal, so its horizontal part is tested again before it is
  // normalized.
  if (flat.SqrMagnitude() <= 0.000001f) return false;
  flat = flat.Normalized();
  // Head-on is 0 degrees and walking parallel to the wall is 90: a heading of (0, 0, 1) against a
  // normal of (0, 0, -1) gives 0.
  return Vec3::Angle(direction, -flat) <= limit;
}

// ---- The controller's forwards ----

SchemeEightMovementResolver& PlayerSchemeEightCalls::movementResolver() {
  // The resolver reaches the hero through hero_, so the forwards fetch it here, bound to the
  // current hero, instead of keeping a reference.
  return schemeEightState().movementResolver.For(Hero());
}
engine::CapsuleCollider* PlayerSchemeEightCalls::GetSchemeEightMovementCollider() {
  return movementResolver().GetSchemeEightMovementCollider();
}
int PlayerSchemeEightCalls::GetSchemeEightOverlaps(const engine::CapsuleCollider* capsule, Vec3 offset, int layerMask) {
  return movementResolver().GetSchemeEightOverlaps(capsule, offset, layerMask);
}
const std::vector<engine::Collider*>& PlayerSchemeEightCalls::SchemeEightOverlapHits() const {
  // The buffer belongs to the state, so this const access needs no bound resolver.
  return schemeEightState().schemeEightOverlapHits;
}
Vec3 PlayerSchemeEightCalls::ResolveSchemeEightMovementCollisions(Vec3 movement, engine::CapsuleCollider* capsule,
                                                                  int layerMask, bool& collided,
                                                                  bool relaxInitialSpacing, bool useGapSpacing) {
  return movementResolver().ResolveSchemeEightMovementCollisions(movement, capsule, layerMask, collided,
                                                                 relaxInitialSpacing, useGapSpacing);
}
Vec3 PlayerSchemeEightCalls::ResolveSchemeEightMovementWithSpacingFallback(Vec3 movement,
                                                                           engine::CapsuleCollider* capsule,
                                                                           int layerMask, bool& collided) {
  return movementResolver().ResolveSchemeEightMovementWithSpacingFallback(movement, capsule, layerMask, collided);
}
Vec3 PlayerSchemeEightCalls::ResolveSchemeEightEnemySpacingOverlaps(Vec3 movement, engine::CapsuleCollider* capsule,
                                                                    Vec3 offset, bool& collided,
                                                                    bool captureInitialOverlaps,
                                                                    bool relaxInitialSpacing, bool useGapSpacing) {
  return movementResolver().ResolveSchemeEightEnemySpacingOverlaps(
      movement, capsule, offset, collided, captureInitialOverlaps, relaxInitialSpacing, useGapSpacing);
}
bool PlayerSchemeEightCalls::TryGetSchemeEightOverlapRecovery(engine::CapsuleCollider* capsule, int layerMask,
                                                              bool allowHazardRecovery, Vec3 requestedMovement,
                                                              Vec3& recovery) {
  return movementResolver().TryGetSchemeEightOverlapRecovery(capsule, layerMask, allowHazardRecovery, requestedMovement,
                                                             recovery);
}
bool PlayerSchemeEightCalls::ShouldUseSchemeEightEnemyCapsule(const EnemyCharacter* enemy) {
  return SchemeEightMovementResolver::ShouldUseSchemeEightEnemyCapsule(enemy);
}
Vec3 PlayerSchemeEightCalls::ClipSchemeEightMovementToDungeon(Vec3 movement) {
  return movementResolver().ClipSchemeEightMovementToDungeon(movement);
}
bool PlayerSchemeEightCalls::TryGetSchemeEightCornerAssistMovement(Vec3 requested, Vec3 resolved,
                                                                   engine::CapsuleCollider* capsule, int layerMask,
                                                                   bool blocked, Vec3& assisted) {
  return movementResolver().TryGetSchemeEightCornerAssistMovement(requested, resolved, capsule, layerMask, blocked,
                                                                  assisted);
}

}  // namespace game
