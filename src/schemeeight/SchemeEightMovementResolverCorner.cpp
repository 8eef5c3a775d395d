// The dungeon clip, which keeps every free move, recovery and charge step inside the level's
// existing cells, and the corner assist, which nudges a hero pushing into a wall edge sideways by
// up to one and a half capsule radii until the way ahead is free.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "characters/CustomCharacter.h"
#include "dungeon/DataModel.h"
#include "dungeon/LevelManager.h"
#include "engine/core/Time.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightCollisionQueries.h"
#include "schemeeight/SchemeEightMovementResolver.h"
#include "schemeeight/SchemeEightState.h"

namespace game {

using engine::Vec3;
using QTI = engine::QueryTriggerInteraction;

namespace {

constexpr float kEpsilon = std::numeric_limits<float>::epsilon();

// Whether two flat directions lie within the tolerance (a zero direction matches any).
bool SameWay(Vec3 a, Vec3 b, float toleranceDegrees) {
  if (a.SqrMagnitude() <= 0.0f || b.SqrMagnitude() <= 0.0f) return true;
  return Vec3::Angle(a, b) <= toleranceDegrees;
}

}  // namespace

Vec3 SchemeEightMovementResolver::ClipSchemeEightMovementToDungeon(Vec3 movement) {
  // The clip starts from the hero's transform position, so the move passed in must be the whole
  // displacement from where the hero stands now, not a later leg of it.
  if (LevelManager::InCity()) return movement;
  const DataModel* grid = DataModel::InstanceIfSet();
  const CustomCharacter* hero = hero_->character.Get();
  if (!grid || !hero) return {};
  return grid->ClipMovementToExistingCells(hero->transform().position(), movement);
}

// Tells whether the capsule, shifted by offset, can take this straight leg. It fails if the leg
// leaves the dungeon cells, meets a solid or an enemy ring, crosses or ends in water or a hole, or
// ends deeper inside a body than it began. A zero-length leg or a missing grid also fails, the
// grid even in the city.
bool SchemeEightMovementResolver::IsSchemeEightCornerSegmentSafe(engine::CapsuleCollider* capsule, Vec3 offset,
                                                                 Vec3 movement, int layerMask) {
  const DataModel* grid = DataModel::InstanceIfSet();
  const CustomCharacter* hero = hero_->character.Get();
  if (!grid || !capsule || !hero || movement.SqrMagnitude() <= kEpsilon) return false;
  // A difference above 0.0001 units (0.00000001 squared) means the clip shortened the leg;
  // anything smaller is taken as rounding.
  if (!LevelManager::InCity() &&
      (grid->ClipMovementToExistingCells(hero->transform().position() + offset, movement) - movement).SqrMagnitude() >
          0.00000001f)
    return false;
  const float length = movement.Magnitude();
  engine::RaycastHit hit;
  if (TryGetSchemeEightMovementCollision(movement, capsule, layerMask, hit, offset) && hit.distance < length + 0.02f)
    return false;
  if (TryGetSchemeEightEnemySpacingCollision(movement, capsule, offset, false, false, hit)) return false;
  SchemeEightState& s = state();
  const auto [centre, radius, half] = s8q::CapsuleAt(*capsule, offset);
  const Vec3 axis{0.0f, half, 0.0f};
  // The casts above ignore triggers, so the path is swept again with triggers included to find
  // water and holes. This refills the buffer the collision query used.
  const int casts = s8q::CapsuleCast(centre + axis, centre - axis, radius, movement / length, length + 0.02f, layerMask,
                                     QTI::Collide, s.freeMovementCollisionHits, &queries_);
  for (int i = 0; i < casts; ++i)
    if (IsSchemeEightWaterOrHoleTrigger(s.freeMovementCollisionHits[i].collider.Get())) return false;
  const int overlaps = s8q::OverlapCapsule(centre + movement, half, radius, layerMask, QTI::Collide,
                                           s.schemeEightOverlapHits, &queries_);
  for (int i = 0; i < overlaps; ++i)
    if (IsSchemeEightWaterOrHoleTrigger(s.schemeEightOverlapHits[i])) return false;
  const int count = GetSchemeEightOverlaps(capsule, offset + movement, layerMask);
  const std::vector<engine::Collider*> bodies(s.schemeEightOverlapHits.begin(),
                                              s.schemeEightOverlapHits.begin() + count);
  for (engine::Collider* other : bodies) {
    if (!IsSchemeEightCollisionCandidate(capsule, other)) continue;
    Vec3 direction;
    float after = 0.0f, before = 0.0f;
    if (!TryGetSchemeEightPenetration(capsule, other, offset + movement, movement, direction, after)) continue;
    // Ending inside a body is accepted when the capsule was inside it at the start and got no
    // deeper: 0.05 before and 0.03 after passes, while a new overlap fails. A hero already
    // touching something can still slip along it.
    if (!TryGetSchemeEightPenetration(capsule, other, offset, movement, direction, before) || after > before + 0.00001f)
      return false;
  }
  return true;
}

// Carries one nudge across several calls. When idle it searches for a side and distance that open
// the way, while active it hands out one sideways step per call, and once finished it is marked
// spent. On a false return assisted equals resolved, so the caller can use it either way.
bool SchemeEightMovementResolver::TryGetSchemeEightCornerAssistMovement(Vec3 requested, Vec3 resolved,
                                                                        engine::CapsuleCollider* capsule, int layerMask,
                                                                        bool blocked, Vec3& assisted) {
  SchemeEightState& s = state();
  assisted = resolved;
  CustomCharacter* hero = hero_->character.Get();
  if (!capsule || !hero || requested.SqrMagnitude() <= kEpsilon) {
    s.schemeEightCornerAssistActive = false;
    return false;
  }
  const Vec3 flat{requested.x, 0.0f, requested.z};
  const float h = flat.Magnitude();
  const Vec3 d = h <= 0.00001f ? Vec3{} : flat / h;
  const float p = Vec3::Dot(resolved, d);
  // Stuck means less than a tenth of the request was achieved along its own direction: for h =
  // 0.1, p below 0.01. Sideways sliding does not count as progress.
  const bool stuck = p < schemeEightCornerAssistMinimumProgressRatio * h;
  const bool sameBody = s.schemeEightCornerAssistBody.Get() == capsule;
  const bool sameWay = SameWay(d, s.schemeEightCornerAssistDirection, schemeEightCornerAssistDirectionTolerance);

  // A finished nudge is not repeated against the same obstacle. A different capsule, a turn of
  // more than 15 degrees or real progress lifts the block.
  if (s.schemeEightCornerAssistSpent && sameBody && sameWay && stuck) return false;
  s.schemeEightCornerAssistSpent = false;

  // Wall-blocked: a wall, not a character, and no enemy ring at or before it. Cast only where the
  // answer decides (a blocked, stuck move): most frames walk freely and never read it.
  std::optional<bool> wallBlockedAnswer;
  auto wallBlocked = [&] {
    if (!wallBlockedAnswer) {
      engine::RaycastHit wall, ring;
      wallBlockedAnswer = TryGetSchemeEightMovementCollision(flat, capsule, layerMask, wall, {}) &&
                          !IsSchemeEightCharacterCollider(wall.collider.Get()) &&
                          !(TryGetSchemeEightEnemySpacingCollision(flat, capsule, {}, false, false, ring) &&
                            ring.distance <= wall.distance);
    }
    return *wallBlockedAnswer;
  };

  Vec3 centre;
  float radius, half;
  GetSchemeEightCapsuleGeometry(*capsule, centre, radius, half);
  const float maximum = schemeEightCornerAssistMaximumRadiusRatio * radius;
  const Vec3 probe = d * (schemeEightCornerAssistForwardProbeRadiusRatio * radius);

  // The casts in wallBlocked come last, so they run only when the cheap conditions hold. A nudge
  // dropped here may be replaced by a new search in the same call.
  if (s.schemeEightCornerAssistActive && !(sameBody && sameWay && blocked && stuck && wallBlocked()))
    s.schemeEightCornerAssistActive = false;

  if (!s.schemeEightCornerAssistActive) {
    if (!blocked || !stuck || !wallBlocked()) return false;
    int side = s.schemeEightCornerAssistLastSide != 0 ? s.schemeEightCornerAssistLastSide : 1;
    const PlayerControls* c = hero_->controls.Get();
    const engine::Vec2 stick = c ? c->GetFreeMovementAxes() : engine::Vec2{};
    if (c && std::fabs(stick.x) > 0.1f) {
      Vec3 r = hero->transform().right();
      r.y = 0.0f;
      r = r.SqrMagnitude() > 0.0f ? r.Normalized() : r;
      // Projects the stick's sideways push, taken along the hero's right, onto the perpendicular
      // of d. With d = (0, 0, 1), right = (1, 0, 0) and stick.x = -0.5 the product is -0.5, so
      // side -1 is tried first.
      const float product = stick.x * (r.x * d.z - r.z * d.x);
      side = product < 0.0f ? -1 : 1;
    }
    const Vec3 perpendicular{d.z, 0.0f, -d.x};
    bool started = false;
    // Tries short distances before long ones, and the preferred side first at each: a radius of
    // 0.3 gives steps of 0.075 up to 0.45. A shorter nudge to the other side therefore beats a
    // longer one to the preferred side.
    for (int n = 1; n <= 6 && !started; ++n) {
      const float distance = maximum * static_cast<float>(n) / 6.0f;
      for (int which = 0; which < 2 && !started; ++which) {
        const Vec3 sv = perpendicular * static_cast<float>(which == 0 ? side : -side);
        // Both legs must be clear: the sideways one, then half a radius forward from its end, or
        // the nudge would lead to another blocked spot.
        if (IsSchemeEightCornerSegmentSafe(capsule, {}, sv * distance, layerMask) &&
            IsSchemeEightCornerSegmentSafe(capsule, sv * distance, probe, layerMask)) {
          started = true;
          s.schemeEightCornerAssistActive = true;
          s.schemeEightCornerAssistOrigin = hero->transform().position();
          s.schemeEightCornerAssistDirection = d;
          s.schemeEightCornerAssistSide = sv;
          s.schemeEightCornerAssistBody = capsule;
          s.schemeEightCornerAssistDistance = distance;
        }
      }
    }
    if (!started) return false;
  }

  const Vec3 sv = s.schemeEightCornerAssistSide;
  // Progress is read from the hero's actual position, not summed from the steps handed out, so
  // steps cut short elsewhere are made up later.
  const float w = Vec3::Dot(sv, hero->transform().position() - s.schemeEightCornerAssistOrigin);
  const float remaining = std::max(0.0f, s.schemeEightCornerAssistDistance - w);
  if (w >= maximum - 0.001f || remaining <= 0.001f) {
    s.schemeEightCornerAssistActive = false;
    s.schemeEightCornerAssistLastSide = Vec3::Dot(Vec3{d.z, 0.0f, -d.x}, sv) >= 0.0f ? 1 : -1;
    s.schemeEightCornerAssistSpent = true;
    return false;
  }
  // Limited by what is left, by half the distance this speed covers in the frame, and by the
  // requested length, so the assist is no longer than the move asked for.
  const float step = std::min(
      {remaining, 0.5f * hero_->movementDistance * hero_->forwardMovementSpeed * engine::Time::deltaTime(), h});
  // Checked anew on each call because enemies and obstacles may have moved. A failure ends the
  // nudge without marking it spent, so the next call may search again.
  if (IsSchemeEightCornerSegmentSafe(capsule, {}, sv * remaining, layerMask) &&
      IsSchemeEightCornerSegmentSafe(capsule, sv * remaining, probe, layerMask) &&
      IsSchemeEightCornerSegmentSafe(capsule, {}, sv * step, layerMask)) {
    assisted = sv * step;
    return true;
  }
  s.schemeEightCornerAssistActive = false;
  return false;
}

}  // namespace game
