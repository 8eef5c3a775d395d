// Enemy spacing and overlap recovery of free movement: the hero's capsule, grown by a 0.2 m ring,
// may not move further into the body of a living hostile enemy; a gap between two enemies may be
// squeezed through with a 0.15 m ring; spacing the hero started a move inside can be left again;
// and the hero is pushed out of character bodies, level geometry and water or hole hazards.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "characters/CustomCharacter.h"
#include "characters/PlayerCharacter.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/Time.h"
#include "foundation/CustomUtils.h"
#include "player/ControlSchemeInputResolver.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightCollisionQueries.h"
#include "schemeeight/SchemeEightMovementResolver.h"
#include "schemeeight/SchemeEightState.h"
#include "schemeeight/SchemeEightTouches.h"
#include "types/CustomConstants.h"
#include "types/EnemyId.h"

namespace game {

using engine::Vec3;
using QTI = engine::QueryTriggerInteraction;

namespace {

// Mostly compared with squared lengths, so a vector shorter than about 0.00035 m counts as zero;
// TryGetSchemeEightHorizontalHazardEscape compares it with a plain distance.
constexpr float kEpsilon = std::numeric_limits<float>::epsilon();

Vec3 Flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

// Bit for bit (0, 1, 0): `up * half` is then (0, half, 0) exactly, for a finite half.
bool IsExactlyWorldUp(Vec3 up) {
  // The x and z bits are compared because == 0.0f would also accept negative zero, which would put
  // a negative zero into up * half and break the exact match with the upright query.
  return std::bit_cast<std::uint32_t>(up.x) == 0 && up.y == 1.0f && std::bit_cast<std::uint32_t>(up.z) == 0;
}

// The hit buffers are reused between queries and may be longer than the latest result, so entries
// from count onwards are stale and must not be searched. The min keeps the end iterator inside the
// list.
bool Contains(const std::vector<engine::Collider*>& list, int count, const engine::Collider* c) {
  return std::find(list.begin(), list.begin() + std::min<int>(count, static_cast<int>(list.size())), c) !=
         list.begin() + std::min<int>(count, static_cast<int>(list.size()));
}

}  // namespace

// A spacing ring belongs to one collider per enemy, the controller's active character collider.
// Other colliders of the same enemy fail the last test, so they add no second ring. Dead and
// friendly enemies have no ring.
bool SchemeEightMovementResolver::IsSchemeEightEnemySpacingCollider(const engine::CapsuleCollider* capsule,
                                                                    const engine::Collider* other) const {
  if (!IsSchemeEightCollisionCandidate(capsule, other)) return false;
  const auto* enemy = other->GetComponentInParent<EnemyCharacter>(true);
  if (!enemy || !enemy->isAlive || enemy->friendly) return false;
  const CustomController* ctl = enemy->controller.Get();
  return ctl && ctl->GetActiveCharacterCollider() == other;
}

// Gives the horizontal vector from the nearest point of the collider to the hero's axis. It is not
// normalised: its length is the horizontal distance, which TryGetSchemeEightChargeRingOverlap uses
// to rank enemies. False means that no usable direction exists, and callers must then skip the
// collider.
bool SchemeEightMovementResolver::TryGetSchemeEightSpacingEscape(Vec3 centre, float halfSegment,
                                                                 const engine::Collider* other, Vec3& escape) {
  escape = {};
  if (!other) return false;
  const engine::Bounds bounds = other->bounds();
  // The query sits at the height of the collider's centre, kept within the hero's capsule segment.
  // With centre.y 1.0, halfSegment 0.5 and a bounds centre at 2.0, it is taken at y 1.5.
  const Vec3 query{centre.x, std::clamp(bounds.center.y, centre.y - halfSegment, centre.y + halfSegment), centre.z};
  const Vec3 p = other->ClosestPoint(query);
  escape = {centre.x - p.x, 0.0f, centre.z - p.z};
  if (escape.SqrMagnitude() > 0.000001f) return true;
  // Less than a millimetre apart (0.000001 is the squared length), the nearest point gives no
  // reliable direction, as when the axis is inside the body. The direction away from the bounds
  // centre is used instead.
  escape = {centre.x - bounds.center.x, 0.0f, centre.z - bounds.center.z};
  return escape.SqrMagnitude() > 0.000001f;
}

// Takes out of the movement the part that leads further into a ring and keeps the part along it.
// With an escape normal (-1, 0, 0), a movement of (0.1, 0, 0.1) has dot -0.1 and becomes (0, 0,
// 0.1). Movement away from the enemy has a positive dot and passes unchanged, so the hero can
// leave a ring. The collided flag is set but not cleared here, so the caller must initialise it.
Vec3 SchemeEightMovementResolver::ResolveSchemeEightEnemySpacingOverlaps(Vec3 movement,
                                                                         engine::CapsuleCollider* capsule, Vec3 offset,
                                                                         bool& collided, bool captureInitialOverlaps,
                                                                         bool relaxInitialSpacing, bool useGapSpacing) {
  if (!capsule) return movement;
  SchemeEightState& s = state();
  const auto [centre, radius, half] = s8q::CapsuleAt(*capsule, offset);
  const int mask = CustomUtils::GetCharacterMask();
  const int count = s8q::OverlapCapsule(centre, half, radius + schemeEightEnemySpacing, mask, QTI::Ignore,
                                        s.schemeEightOverlapHits, &queries_);
  int gapCount = 0;
  // The narrower query needs its own buffer, because the loop below still reads the wide query's
  // hits while it looks colliders up in this one.
  if (useGapSpacing)
    gapCount = s8q::OverlapCapsule(centre, half, radius + schemeEightGapEnemySpacing, mask, QTI::Ignore,
                                   s.schemeEightGapOverlapHits, &queries_);
  std::vector<Vec3>& normals = s.schemeEightEnemySpacingNormals;
  normals.clear();
  for (int i = 0; i < count; ++i) {
    engine::Collider* other = s.schemeEightOverlapHits[i];
    if (!IsSchemeEightEnemySpacingCollider(capsule, other)) continue;
    // Captured before the relax test, so with both flags set an enemy recorded here is already
    // exempt in this same call. The list is appended to, not cleared, in this method.
    if (captureInitialOverlaps) s.schemeEightInitialSpacingOverlaps.push_back(other);
    if (relaxInitialSpacing && IsInitialSchemeEightSpacingOverlap(other)) continue;
    // One of the two gap enemies that touches the 0.2 m ring but not the 0.15 m ring does not
    // restrict the movement. At 0.17 m from the capsule, for example, it is skipped here, while
    // another enemy at that distance would block.
    if (useGapSpacing && IsSchemeEightGapEnemy(other) && !Contains(s.schemeEightGapOverlapHits, gapCount, other))
      continue;
    Vec3 escape;
    if (!TryGetSchemeEightSpacingEscape(centre, half, other, escape)) continue;
    normals.push_back(escape.Normalized());
  }
  if (normals.empty()) return movement;
  // Removing the part against one normal can turn the movement back into an enemy handled earlier,
  // so the normals are gone through twice.
  for (int pass = 0; pass < 2; ++pass) {
    for (const Vec3& n : normals) {
      const float o = Vec3::Dot(movement, n);
      if (o < 0.0f) {
        movement -= n * o;
        collided = true;
      }
    }
  }
  // Between two rings that form a wedge, two passes may not be enough. Movement (0, 0, 1) against
  // normals (0.8, 0, -0.6) and (-0.8, 0, -0.6) shrinks to about (-0.011, 0, 0.014), which still
  // has a dot of about -0.017 with the first normal. The hero then stands still instead of
  // creeping into the wedge.
  for (const Vec3& n : normals) {
    if (Vec3::Dot(movement, n) < -0.000001f) {
      // Wedged between rings.
      collided = true;
      return {};
    }
  }
  return movement;
}

// The swept counterpart of ResolveSchemeEightEnemySpacingOverlaps: it finds the first ring the
// capsule would run into along the movement. The same relax and gap exemptions apply, so both must
// be called with matching flags or one would block what the other lets through.
bool SchemeEightMovementResolver::TryGetSchemeEightEnemySpacingCollision(Vec3 movement,
                                                                         engine::CapsuleCollider* capsule, Vec3 offset,
                                                                         bool relaxInitialSpacing, bool useGapSpacing,
                                                                         engine::RaycastHit& closestHit) {
  closestHit = {};
  if (!capsule || movement.SqrMagnitude() <= kEpsilon) return false;
  SchemeEightState& s = state();
  const auto [centre, radius, half] = s8q::CapsuleAt(*capsule, offset);
  const Vec3 axis{0.0f, half, 0.0f};
  const float length = movement.Magnitude();
  const Vec3 direction = movement / length;
  bool found = false;
  // Each enemy is judged in one pass: the first sweeps the wide ring for ordinary enemies, the
  // second the narrow ring for the two gap enemies. Without gap spacing the first pass covers them
  // all.
  for (int pass = 0; pass < (useGapSpacing ? 2 : 1); ++pass) {
    const float ring = radius + (pass == 0 ? schemeEightEnemySpacing : schemeEightGapEnemySpacing);
    const int count =
        s8q::CapsuleCast(centre + axis, centre - axis, ring, direction, length + 0.02f, CustomUtils::GetCharacterMask(),
                         QTI::Ignore, s.freeMovementCollisionHits, &queries_);
    for (int i = 0; i < count; ++i) {
      const engine::RaycastHit& hit = s.freeMovementCollisionHits[i];
      const engine::Collider* c = hit.collider.Get();
      if (!IsSchemeEightEnemySpacingCollider(capsule, c)) continue;
      if (relaxInitialSpacing && IsInitialSchemeEightSpacingOverlap(c)) continue;
      if (useGapSpacing && IsSchemeEightGapEnemy(c) != (pass == 1)) continue;
      const Vec3 n = Flat(hit.normal);
      // Hits with an almost vertical normal, and rings the hero slides along or leaves, are no
      // obstacle. Without this test a hero touching a ring could not walk away from it.
      if (n.SqrMagnitude() <= 0.000001f || Vec3::Dot(movement, n) >= -0.000001f) continue;
      if (!found || hit.distance < closestHit.distance) {
        closestHit = hit;
        found = true;
      }
    }
  }
  return found;
}

// Looks for the nearest spacing enemy on either side of the walking direction and remembers the
// pair for IsSchemeEightGapEnemy. The old pair is cleared first, so a failed search leaves no
// enemy with the narrow ring. The width of the gap is not measured here; the narrow-ring tests
// decide whether the hero fits through.
bool SchemeEightMovementResolver::TryFindSchemeEightEnemyGap(Vec3 movement, engine::CapsuleCollider* capsule) {
  SchemeEightState& s = state();
  s.schemeEightGapLeft = nullptr;
  s.schemeEightGapRight = nullptr;
  const Vec3 flat = Flat(movement);
  if (!capsule || flat.SqrMagnitude() <= kEpsilon) return false;
  const Vec3 direction = flat.Normalized();
  Vec3 centre;
  float radius, half;
  GetSchemeEightCapsuleGeometry(*capsule, centre, radius, half);
  // The search circle is shifted 0.25 m forward and reaches 0.75 m past the spacing ring, so it
  // favours enemies ahead while still finding those beside the hero.
  const int count =
      s8q::OverlapCapsule(centre + direction * 0.25f, half, radius + schemeEightEnemySpacing + 0.75f,
                          CustomUtils::GetCharacterMask(), QTI::Ignore, s.schemeEightGapQueryHits, &queries_);
  engine::Collider* left = nullptr;
  engine::Collider* right = nullptr;
  float leftDistance = 0.0f, rightDistance = 0.0f;
  for (int i = 0; i < count; ++i) {
    engine::Collider* other = s.schemeEightGapQueryHits[i];
    if (!IsSchemeEightEnemySpacingCollider(capsule, other)) continue;
    const Vec3 rel = Flat(other->bounds().center - centre);
    const float forward = Vec3::Dot(direction, rel);
    // Measured to the enemy's bounds centre: from half a metre behind the hero, so that a pair
    // being passed still counts, to one metre ahead.
    if (forward < -0.5f || forward > 1.0f) continue;
    // Positive means right of the walking direction. Walking along (0, 0, 1), an enemy at offset
    // (1, 0, 0) gives 1. An enemy within 0.0001 of the line straight ahead counts for neither
    // side, as it blocks the way and does not flank it.
    const float side = direction.z * rel.x - direction.x * rel.z;
    const float d2 = rel.SqrMagnitude();
    if (side < -0.0001f && (!left || d2 < leftDistance)) {
      left = other;
      leftDistance = d2;
    } else if (side > 0.0001f && (!right || d2 < rightDistance)) {
      right = other;
      rightDistance = d2;
    }
  }
  if (!left || !right) return false;
  s.schemeEightGapLeft = left;
  s.schemeEightGapRight = right;
  return true;
}

bool SchemeEightMovementResolver::IsSchemeEightGapEnemy(const engine::Collider* collider) const {
  const SchemeEightState& s = state();
  // The null test matters: when no gap is stored both slots are null and would match a null
  // collider.
  return collider && (s.schemeEightGapLeft.Get() == collider || s.schemeEightGapRight.Get() == collider);
}

// Looks the collider up in the list that ResolveSchemeEightEnemySpacingOverlaps fills when asked
// to capture. An enemy whose ring the hero enters later in the move is not in it and blocks as
// usual.
bool SchemeEightMovementResolver::IsInitialSchemeEightSpacingOverlap(const engine::Collider* collider) const {
  const auto& list = state().schemeEightInitialSpacingOverlaps;
  return collider && std::find(list.begin(), list.end(), collider) != list.end();
}

// ---- Recovery ----

void SchemeEightMovementResolver::RecoverSchemeEightCharacterOverlaps(engine::Vec2 axes, int layerMask) {
  // In each pass the character overlapped deepest is found, the hero is moved out of it, and the
  // overlaps are queried again from the new place, since one push can change the others.
  engine::CapsuleCollider* capsule = GetSchemeEightMovementCollider();
  CustomCharacter* hero = hero_->character.Get();
  if (!capsule || !hero) return;
  const Vec3 heroForward = hero->transform().forward();
  const PlayerCharacter* p = hero_->player.Get();
  const engine::SceneObject* rig = p ? p->cameraBack.Get() : nullptr;
  const Vec3 cameraForward =
      rig ? hero_->touches().GetSchemeEightMovementForward(rig->transform().forward(), axes) : heroForward;
  const Vec3 fallback = ControlSchemeInputResolver::ResolveFreeMovementDirection(
      ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE, axes, heroForward, cameraForward);
  // Recovery is spread over frames at no more than 3 m per second: a frame of 1/60 s allows 0.05
  // m, or less if the per-frame maximum is smaller. The budget is shared by the passes, and with a
  // zero frame time nothing moves.
  float budget = std::min(3.0f * engine::Time::deltaTime(), schemeEightMaximumRecoveryPerFrame);
  if (budget <= 0.00001f) return;
  bool moved = false;
  for (int pass = 0; pass < schemeEightOverlapRecoveryIterations; ++pass) {
    const int count = GetSchemeEightOverlaps(capsule, {}, layerMask);
    engine::Collider* deepest = nullptr;
    Vec3 push{};
    float deepestDepth = 0.0f;
    for (int i = 0; i < count; ++i) {
      engine::Collider* other = state().schemeEightOverlapHits[i];
      Vec3 direction;
      float depth = 0.0f;
      if (!IsSchemeEightCollisionCandidate(capsule, other) || !IsSchemeEightCharacterCollider(other) ||
          !TryGetSchemeEightPenetration(capsule, other, {}, fallback, direction, depth))
        continue;
      if (!deepest || depth > deepestDepth) {
        deepest = other;
        deepestDepth = depth;
        push = direction;
      }
    }
    if (!deepest) break;
    // The skin pushes slightly past the contact, so the bodies do not stay exactly touching. The
    // budget may cut the push short, leaving the rest for a later frame.
    Vec3 step = push * std::min(deepestDepth + schemeEightOverlapRecoverySkin, budget);
    bool accepted = false;
    // A refused step is halved up to four times before giving up, so a push of 0.04 m is also
    // tried at 0.02, 0.01, 0.005 and 0.0025 m. This lets the hero use what little room there is
    // beside a wall.
    for (int attempt = 0; attempt < 5 && !accepted; ++attempt) {
      Vec3 direction;
      float depth = 0.0f;
      const bool still = TryGetSchemeEightPenetration(capsule, deepest, step, fallback, direction, depth);
      // A partial step is enough as long as it makes the overlap measurably shallower.
      // IsSchemeEightRecoverySafe refills the shared overlap buffer, which is why the deepest
      // collider was picked before this loop and the hits are not read again in this pass.
      if ((!still || depth < deepestDepth - 0.00001f) && IsSchemeEightRecoverySafe(capsule, step, layerMask))
        accepted = true;
      else
        step = step * 0.5f;
    }
    if (!accepted) break;
    hero->transform().SetPosition(hero->transform().position() + step);
    // The next pass queries physics, which must see the position just written to the transform.
    engine::Physics::SyncTransforms();
    moved = true;
    if (pass == schemeEightOverlapRecoveryIterations - 1) break;
    budget -= step.Magnitude();
    if (budget <= 0.00001f) break;
  }
  if (moved) hero->GetCellPosition();
}

void SchemeEightMovementResolver::RecoverSchemeEightOverlapsDuringAction() {
  // Covers the time in which the hero stands and attacks, shoots or blocks. A started movement, a
  // teleport or a charge excludes this recovery, so it does not shift a hero whose position is
  // being changed by them.
  const CustomCharacter* hero = hero_->character.Get();
  if (!CustomConstants::SCHEME_EIGHT_ENEMY_STEP_COMMITS_AGAINST_PLAYER || !hero_->IsSchemeEightActive() || !hero ||
      !hero->isAlive || hero->movementStarted || hero->teleportRequested || hero->teleportInProgress ||
      hero_->schemeEightChargePrepared || hero_->schemeEightChargeActive ||
      !(hero->attackStarted || hero->rangedAttackStarted || hero->blockStarted))
    return;
  engine::Physics::SyncTransforms();
  // There is no stick input in this case, so zero axes are passed for the fallback direction.
  RecoverSchemeEightCharacterOverlaps({}, CustomUtils::GetDungeonOrCharacterMask());
}

// Tests a correction before it is applied. It must not be trimmed by the dungeon clip, must meet
// no obstacle on the way, and must not bring a new or deeper overlap at its end.
bool SchemeEightMovementResolver::IsSchemeEightRecoverySafe(engine::CapsuleCollider* capsule, Vec3 correction,
                                                            int layerMask) {
  if (!capsule) return false;
  // Compared exactly: if the clip changes the correction at all, it is refused instead of
  // shortened. RecoverSchemeEightCharacterOverlaps then tries a smaller one itself.
  if ((ClipSchemeEightMovementToDungeon(correction) - correction).SqrMagnitude() > 0.0f) return false;
  engine::RaycastHit hit;
  if (TryGetSchemeEightMovementCollision(correction, capsule, layerMask, hit, {}) &&
      hit.distance < correction.Magnitude() + 0.02f)
    return false;
  const int count = GetSchemeEightOverlaps(capsule, correction, layerMask);
  // Copy: the penetration tests below do not touch the overlap buffer, but keep it simple to read.
  const std::vector<engine::Collider*> overlaps(state().schemeEightOverlapHits.begin(),
                                                state().schemeEightOverlapHits.begin() + count);
  for (engine::Collider* other : overlaps) {
    if (!IsSchemeEightCollisionCandidate(capsule, other)) continue;
    Vec3 direction;
    float after = 0.0f, before = 0.0f;
    if (!TryGetSchemeEightPenetration(capsule, other, correction, correction, direction, after)) continue;
    // An overlap that existed before may remain if it does not get deeper: from 0.05 to 0.03 m
    // passes, from 0.03 to 0.05 m does not. If the collider was not overlapped at the start, the
    // correction would push the hero into it and is refused.
    if (!TryGetSchemeEightPenetration(capsule, other, {}, correction, direction, before) || after > before + 0.00001f)
      return false;
  }
  return true;
}

// Adds up a horizontal offset out of solid geometry and, if allowed, out of water or hole
// triggers. The hero is not moved here: each pass tests the capsule at its real position plus the
// offset found so far, and the caller decides what to do with the result.
bool SchemeEightMovementResolver::TryGetSchemeEightOverlapRecovery(engine::CapsuleCollider* capsule, int layerMask,
                                                                   bool allowHazardRecovery, Vec3 requestedMovement,
                                                                   Vec3& recovery) {
  recovery = {};
  if (!capsule) return false;
  SchemeEightState& s = state();
  const CustomCharacter* hero = hero_->character.Get();
  const engine::Transform& t = capsule->transform();
  const Vec3 scale = t.lossyScale();
  const float radius = capsule->radius() * std::max(std::fabs(scale.x), std::fabs(scale.z));
  // Distance from the centre to an end sphere's centre. Height 2 and radius 0.5 at scale 1 give
  // 0.5; a capsule shorter than its diameter gives 0 and acts as a sphere.
  const float half = std::max(0.0f, std::fabs(scale.y) * capsule->height() / 2.0f - radius);
  for (int pass = 0; pass < schemeEightOverlapRecoveryIterations; ++pass) {
    const Vec3 centre = t.TransformPoint(capsule->center()) + recovery;
    const Vec3 axis = t.up() * half;
    std::vector<engine::Collider*>& hits = s.schemeEightOverlapHits;
    int count = 0;
    if (IsExactlyWorldUp(t.up()) && std::isfinite(half)) {
      // The same end centres as the resolver's upright queries: answered from the frame's memo.
      count = s8q::OverlapCapsule(centre, half, radius, layerMask, QTI::Collide, hits, &queries_);
    } else {
      // Doubling an empty buffer would keep it empty and the loop would not end.
      if (hits.empty()) hits.resize(1);
      for (;;) {
        count = engine::Physics::OverlapCapsuleNonAlloc(centre + axis, centre - axis, radius, hits, layerMask,
                                                        QTI::Collide);
        // A completely filled buffer may have cut off further hits, so the query is repeated with
        // twice the room until a slot stays free.
        if (count < static_cast<int>(hits.size())) break;
        hits.resize(hits.size() * 2);
      }
    }
    if (count == 0) break;
    const engine::Collider* solid = nullptr;
    Vec3 solidDirection{};
    float solidDepth = 0.0f;
    bool hazard = false;
    Vec3 hazardDirection{};
    float hazardDistance = 0.0f;
    for (int i = 0; i < count; ++i) {
      const engine::Collider* other = hits[i];
      // Character bodies are left to RecoverSchemeEightCharacterOverlaps, and the hero's own child
      // colliders would otherwise push him away from himself.
      if (!other || other == capsule || IsSchemeEightCharacterCollider(other) || s8q::Excludes(*other, *capsule) ||
          (hero && other->transform().IsChildOf(hero->transform())))
        continue;
      if (!other->isTrigger()) {
        Vec3 dir;
        float depth = 0.0f;
        if (!engine::Physics::ComputePenetration(*capsule, t.position() + recovery, t.rotation(), *other,
                                                 other->transform().position(), other->transform().rotation(), dir,
                                                 depth))
          continue;
        dir = Flat(dir);
        // The push is horizontal, so a contact such as a floor, whose direction is vertical, gives
        // nothing to push along. Very deep overlaps are ignored instead of throwing the hero a
        // long way.
        if (depth > schemeEightMaximumOverlapDepth || dir.SqrMagnitude() <= kEpsilon) continue;
        if (!solid || depth > solidDepth) {
          solid = other;
          solidDepth = depth;
          solidDirection = dir.Normalized();
        }
      } else if (allowHazardRecovery && IsSchemeEightWaterOrHoleTrigger(other)) {
        Vec3 dir;
        float distance = 0.0f;
        if (!TryGetSchemeEightHorizontalHazardEscape(other, centre, radius, dir, distance)) continue;
        // A hazard counts only while the requested movement leads further in, against the way out.
        // With no requested movement the dot is 0 and the hero is left where he is.
        if (Vec3::Dot(dir, requestedMovement) >= -0.000001f) continue;
        // Hazards are chosen by the shortest way out, whereas solids are chosen by the greatest
        // depth.
        if (!hazard || distance < hazardDistance) {
          hazard = true;
          hazardDirection = dir;
          hazardDistance = distance;
        }
      }
    }
    Vec3 push;
    // Solid geometry goes first. A hazard is handled in a pass in which no solid overlap remains.
    if (solid)
      push = solidDirection * (solidDepth + schemeEightOverlapRecoverySkin);
    else if (hazard)
      push = hazardDirection * (hazardDistance + schemeEightOverlapRecoverySkin);
    else
      break;
    Vec3 next = Flat(recovery + push);
    // The limit applies to the sum of the passes, not to one push, so several passes cannot add up
    // to a jump.
    if (next.Magnitude() > schemeEightMaximumRecoveryPerFrame)
      next = next.Normalized() * schemeEightMaximumRecoveryPerFrame;
    // Once the offset no longer changes, for instance when it is held at the limit, further passes
    // would repeat the same result.
    if ((next - recovery).SqrMagnitude() <= kEpsilon) break;
    recovery = next;
  }
  return recovery.SqrMagnitude() > kEpsilon;
}

bool SchemeEightMovementResolver::IsSchemeEightWaterOrHoleTrigger(const engine::Collider* collider) {
  if (!collider || !collider->isTrigger() || !collider->CompareTag("Obst")) return false;
  const std::string& name = collider->sceneObject().GetName();
  // rfind with position 0 matches at the start of the name only: "WaterCollider (3)" is accepted,
  // "OldWaterCollider" is not. Renaming such objects in a level therefore changes how they are
  // treated.
  for (const char* prefix : {"WaterCollider", "InvisibleObstacle", "HoleCollider"})
    if (name.rfind(prefix, 0) == 0) return true;
  return false;
}

// Finds the nearest side of the hazard's bounds, widened by the hero's radius so that the whole
// capsule gets out. With bounds from x -2 to 2, radius 0.4 and the hero at x 1.8, the sides are at
// -2.4 and 2.4, and the way out is +x by 0.6 unless a z side is nearer. The bounds are
// axis-aligned, so a rotated hazard is treated as its enclosing box.
bool SchemeEightMovementResolver::TryGetSchemeEightHorizontalHazardEscape(const engine::Collider* hazard, Vec3 centre,
                                                                          float radius, Vec3& direction,
                                                                          float& distance) {
  direction = {};
  distance = std::numeric_limits<float>::infinity();
  if (!hazard) return false;
  const engine::Bounds b = hazard->bounds();
  const float planes[4] = {b.center.x - b.extents.x - radius, b.center.x + b.extents.x + radius,
                           b.center.z - b.extents.z - radius, b.center.z + b.extents.z + radius};
  for (int i = 0; i < 4; ++i) {
    const float at = i < 2 ? centre.x : centre.z;
    const float d = std::fabs(planes[i] - at);
    // At equal distances the earlier side stays, so x is preferred to z and the lower side to the
    // upper.
    if (d < distance) {
      distance = d;
      const float sign = planes[i] >= at ? 1.0f : -1.0f;
      direction = i < 2 ? Vec3{sign, 0.0f, 0.0f} : Vec3{0.0f, 0.0f, sign};
    }
  }
  return distance > kEpsilon && direction.SqrMagnitude() > kEpsilon;
}

// Finds the nearest enemy whose ring the hero already stands in and who is in the way of a charge.
// It overwrites the shared overlap buffer, so a caller must not hold on to earlier hits.
bool SchemeEightMovementResolver::TryGetSchemeEightChargeRingOverlap(engine::CapsuleCollider* capsule, Vec3 direction,
                                                                     engine::Collider*& enemy) {
  enemy = nullptr;
  if (!capsule) return false;
  SchemeEightState& s = state();
  Vec3 centre;
  float radius, half;
  GetSchemeEightCapsuleGeometry(*capsule, centre, radius, half);
  const int count = s8q::OverlapCapsule(centre, half, radius + schemeEightEnemySpacing, CustomUtils::GetCharacterMask(),
                                        QTI::Ignore, s.schemeEightOverlapHits, &queries_);
  float best = 0.0f;
  for (int i = 0; i < count; ++i) {
    engine::Collider* other = s.schemeEightOverlapHits[i];
    Vec3 escape;
    if (!IsSchemeEightEnemySpacingCollider(capsule, other) ||
        !TryGetSchemeEightSpacingEscape(centre, half, other, escape))
      continue;
    // The escape points from the enemy to the hero, so a dot below -0.5 means that the enemy lies
    // within 60 degrees of the charge direction. Enemies beside or behind the hero do not stop the
    // charge. The direction must be a unit vector for this limit to hold.
    if (Vec3::Dot(escape.Normalized(), direction) >= -0.5f) continue;
    const float d2 = escape.SqrMagnitude();
    if (!enemy || d2 < best) {
      enemy = other;
      best = d2;
    }
  }
  return enemy != nullptr;
}

bool SchemeEightMovementResolver::IsSchemeEightBoxOnlyEnemy(const EnemyCharacter* enemy) {
  if (!enemy) return false;
  if (enemy->id == EnemyId::DRAGON_RED || enemy->id == EnemyId::MANTICORA_BOSS) return true;
  const CustomController* ctl = enemy->controller.Get();
  const engine::BoxCollider* box = ctl ? ctl->GetCharacterBoxCollider() : nullptr;
  // Without a controller or a box there is nothing to measure, so the enemy is reported as
  // box-only and gets no capsule.
  if (!box) return true;
  const Vec3 scale = box->transform().lossyScale();
  // The longer horizontal side decides, in world units: a box 2.5 wide at scale 2 measures 5 and
  // is over the limit, while exactly 4 is not.
  return std::max(box->size().x * std::fabs(scale.x), box->size().z * std::fabs(scale.z)) > 4.0f;
}

bool SchemeEightMovementResolver::ShouldUseSchemeEightEnemyCapsule(const EnemyCharacter* enemy) {
  // A null enemy needs this test, because IsSchemeEightBoxOnlyEnemy answers false for null and the
  // negation below would then ask for a capsule.
  if (!enemy || !enemy->controller || !enemy->isAlive) return false;
  return !IsSchemeEightBoxOnlyEnemy(enemy);
}

}  // namespace game
