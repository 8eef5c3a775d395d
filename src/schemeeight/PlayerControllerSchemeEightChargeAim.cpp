// The free-movement charge's aim: whom or what the Warden dashes at (a remembered lock, the camera
// wedge, the current target), where the dash stops short of the enemy's ring, and whether the way
// there is safe from walls, the dungeon's end, water and holes. Preparing fixes all of it.
#include <algorithm>
#include <cmath>
#include <limits>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/DataModel.h"
#include "dungeon/LevelManager.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "foundation/CustomUtils.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "schemeeight/SchemeEightCollisionQueries.h"
#include "schemeeight/SchemeEightGeometry.h"
#include "schemeeight/SchemeEightMovementResolver.h"
#include "schemeeight/SchemeEightState.h"
#include "world/CustomDestructable.h"

namespace game {

using engine::Vec3;
using schemeeight::Flat;
using QTI = engine::QueryTriggerInteraction;

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kRangeSquared = CustomConstants::SCHEME_EIGHT_CHARGE_RANGE * CustomConstants::SCHEME_EIGHT_CHARGE_RANGE;
constexpr float kMinimumAimSquared = 0.0004f;
constexpr float kSightHeight = 0.5f;
constexpr float kRouteCacheSeconds = 0.1f;
constexpr float kRouteCacheMoveSquared = 0.09f;
constexpr float kClipToleranceSquared = 0.0001f;
constexpr float kPositionPenetration = 0.01f;

using schemeeight::FlatUnit;

// The route test of an aim at `target`, kept for 0.1 s of unscaled time while hero and target stay
// within 0.3 m (only on the cheap poll, never when physics is synchronised for a real start).
template <typename RouteTest>
bool CachedChargeRouteTest(SchemeEightState& s, engine::Component* target, Vec3 at, bool syncPhysics,
                           RouteTest&& routeClear) {
  // Unscaled time keeps the 0.1 s lifetime real while the game's time scale is slowed or stopped.
  const float now = engine::Time::unscaledTime();
  const Vec3 targetAt = target->transform().position();
  // All conditions must hold before the stored answer is reused: a cheap poll, the same target, a
  // fresh entry, and both hero and target near where they stood. The store holds one entry, so
  // polling a different target replaces it. With the hero moved 0.2 m the squared shift is 0.04
  // and the entry stands; at 0.4 m it is 0.16 and the route is tested again.
  if (!syncPhysics && CustomConstants::SCHEME_EIGHT_CHARGE_AIM_CHEAP_POLL && s.schemeEightChargeRouteTarget.Get() == target &&
      now - s.schemeEightChargeRouteTime < kRouteCacheSeconds &&
      (at - s.schemeEightChargeRoutePlayerPosition).SqrMagnitude() < kRouteCacheMoveSquared &&
      (targetAt - s.schemeEightChargeRouteTargetPosition).SqrMagnitude() < kRouteCacheMoveSquared)
    return s.schemeEightChargeRouteResult;
  // A synchronised call also ends up here and stores its result, so later polls can start from it.
  const bool clear = routeClear();
  s.schemeEightChargeRouteTarget = target;
  s.schemeEightChargeRouteTime = now;
  s.schemeEightChargeRoutePlayerPosition = at;
  s.schemeEightChargeRouteTargetPosition = targetAt;
  s.schemeEightChargeRouteResult = clear;
  return clear;
}

// Relative comparison: the tolerance is a millionth of the larger value, about 0.00003 for angles
// near 30 degrees. The tiny floor matters when both values are zero, because the strict less-than
// would otherwise compare 0 with 0 and call them different.
bool ApproximatelyEqual(float a, float b) {
  return std::fabs(a - b) < std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)),
                                     8.0f * std::numeric_limits<float>::denorm_min());
}

// Sets the out pointer even when the answer is false, so callers must go by the return value and
// not by the pointer.
bool IsUsableDestructible(engine::Component* candidate, CustomDestructable*& destructible) {
  destructible = dynamic_cast<CustomDestructable*>(candidate);
  return destructible && candidate->isActiveAndEnabled() && destructible->IsDestructable() &&
         !destructible->IsDestroyed();
}

// Searching backwards from position 0 can match only at the start, so "HoleCollider (2)" passes
// for "HoleCollider" while "BigHoleCollider" does not.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

// ---- Targets ----

bool PlayerController::IsSchemeEightChargeTarget(const EnemyCharacter* enemy, Vec3 cameraForward, Vec3 facing,
                                                 bool requireWedge, float& angle, float& distance) const {
  // Both outputs start at infinity, but a rejection by the wedge or the sight line leaves measured
  // values in them. Read them only after a true result.
  angle = kInfinity;
  distance = kInfinity;
  const CustomCharacter* hero = character.Get();
  // An enemy on the hero's own side is refused here, as is one whose death has begun while it
  // still counts as alive.
  if (!hero || !engine::IsAlive(enemy) || !enemy->isAlive || enemy->deathStarted || !enemy->isActiveAndEnabled() ||
      enemy->friendly == hero->friendly)
    return false;
  const Vec3 from = transform().position();
  const Vec3 offset = Flat(enemy->transform().position() - from);
  const float squared = offset.SqrMagnitude();
  // Within 0.02 m the flat offset gives no dependable direction, so such an enemy is refused
  // before any angle is taken.
  if (squared <= kMinimumAimSquared || squared > kRangeSquared) return false;
  distance = std::sqrt(squared);
  angle = schemeeight::DegreesBetween(cameraForward, offset);
  // The smaller of the two angles counts. An enemy 40 degrees off the camera but 10 degrees off
  // the hero's facing is rated at 10. A zero facing vector leaves the camera as the sole
  // reference.
  if (facing.SqrMagnitude() > 0.0f) angle = std::min(angle, schemeeight::DegreesBetween(facing, offset));
  // Without the wedge demand an enemy at any angle qualifies, even behind the hero, which is how
  // locks and current targets are tested.
  if (requireWedge && angle > SchemeEightChargeHalfAngle) return false;
  const Vec3 up{0.0f, kSightHeight, 0.0f};
  // The line runs between points 0.5 m above both origins, so the floor does not cut it. Triggers
  // are ignored, and a hit on the dungeon mask means the enemy is out of sight.
  return !engine::Physics::Linecast(from + up, enemy->transform().position() + up, CustomUtils::GetDungeonMask(),
                                    QTI::Ignore);
}

// True means a plain melee attack would already reach, so the charge should not be spent. A coarse
// flat distance cut comes first and the real reach test decides after it. With the constant
// switched off the answer is false and melee reach blocks no charge.
bool PlayerController::IsSchemeEightChargeTargetInMeleeReach(const EnemyCharacter* enemy) const {
  if (!CustomConstants::SCHEME_EIGHT_CHARGE_BLOCKED_IN_MELEE_RANGE || !engine::IsAlive(enemy)) return false;
  if (schemeeight::HorizontalDistance(enemy->transform().position(), transform().position()) >
      SchemeEightChargeMeleeCheckRange)
    return false;
  return CustomUtils::IsWithinBasicMeleeReach(character.Get(), enemy, 0.0f);
}

bool PlayerController::IsSchemeEightChargeDestructibleInMeleeReach(const engine::Component* destructible) const {
  if (!CustomConstants::SCHEME_EIGHT_CHARGE_BLOCKED_IN_MELEE_RANGE || !engine::IsAlive(destructible)) return false;
  if (schemeeight::HorizontalDistance(destructible->transform().position(), transform().position()) >
      SchemeEightChargeMeleeCheckRange)
    return false;
  return CustomUtils::IsSchemeEightMeleeTargetInRange(character.Get(), destructible);
}

// On success body holds the collider to aim at; on every failure it is null.
bool PlayerController::TryGetSchemeEightChargeDestructible(engine::Component* candidate, engine::Collider*& body) {
  body = nullptr;
  CustomDestructable* destructible = nullptr;
  if (!CustomConstants::SCHEME_EIGHT_CHARGE_DESTRUCTIBLES || !engine::IsAlive(candidate) ||
      !IsUsableDestructible(candidate, destructible))
    return false;
  // The body is looked up again when the candidate changes or the remembered collider is gone, so
  // repeated polls of one object skip the lookup.
  if (schemeEightChargeDestructibleBodyOwner.Get() != candidate || !schemeEightChargeDestructibleBody) {
    schemeEightChargeDestructibleBodyOwner = candidate;
    schemeEightChargeDestructibleBody = CustomUtils::GetSchemeEightMeleeBody(candidate);
  }
  engine::Collider* found = schemeEightChargeDestructibleBody.Get();
  if (!schemeeight::IsUsable(found)) return false;
  const Vec3 at = transform().position();
  // Range is measured to the nearest point of the bounds, so a wide object counts as soon as its
  // near side is in range, even if its centre is not.
  const Vec3 nearest = found->bounds().ClosestPoint(at);
  if (schemeeight::HorizontalDistance(nearest, at) > CustomConstants::SCHEME_EIGHT_CHARGE_RANGE) return false;
  body = found;
  return true;
}

// Picks the enemy with the smallest angle and lets distance decide between practically equal
// angles. With enemies at 12 degrees and 2 m, 10 degrees and 6 m, and 10 degrees and 3 m, the last
// one wins. Returns null when nobody qualifies.
EnemyCharacter* PlayerController::FindSchemeEightChargeWedgeTarget(Vec3 cameraForward, Vec3 facing,
                                                                   bool skipMeleeReach) const {
  if (!CharacterManager::IsInstanceSet()) return nullptr;
  EnemyCharacter* best = nullptr;
  float bestAngle = kInfinity;
  float bestDistance = kInfinity;
  for (const engine::Ref<EnemyCharacter>& ref : CharacterManager::Instance().enemyCharacters) {
    EnemyCharacter* enemy = ref.Get();
    float angle = kInfinity, distance = kInfinity;
    if (!IsSchemeEightChargeTarget(enemy, cameraForward, facing, true, angle, distance)) continue;
    // Skipping lets a farther enemy be chosen past one in melee reach. Without it the close enemy
    // can win, and the caller then refuses the charge.
    if (skipMeleeReach && IsSchemeEightChargeTargetInMeleeReach(enemy)) continue;
    // The first candidate is taken outright, so the infinite starting values do not enter the
    // comparison.
    const bool better = !best || (ApproximatelyEqual(angle, bestAngle) ? distance < bestDistance : angle < bestAngle);
    if (!better) continue;
    best = enemy;
    bestAngle = angle;
    bestDistance = distance;
  }
  return best;
}

// ---- Aim ----

bool PlayerController::CanStartSchemeEightCharge() {
  Vec3 direction;
  float distance = 0.0f;
  EnemyCharacter* target = nullptr;
  // Without the cheap poll each call does the full synchronised aim and nothing is kept per frame.
  if (!CustomConstants::SCHEME_EIGHT_CHARGE_AIM_CHEAP_POLL)
    return TryGetSchemeEightChargeAim(direction, distance, target, true);
  SchemeEightState& s = schemeEightState();
  const int frame = engine::Time::frameCount();
  // Repeated questions within one frame share one answer. Preparing sets the frame mark to -1, so
  // a question later in that frame is worked out anew.
  if (s.schemeEightChargeAimFrame != frame) {
    s.schemeEightChargeAimResult = TryGetSchemeEightChargeAim(direction, distance, target, false);
    s.schemeEightChargeAimFrame = frame;
  }
  return s.schemeEightChargeAimResult;
}

// Works in three stages: pick an enemy or a breakable object, derive direction and stop from it,
// then test the way. The outputs are meaningful only when the result is true. Pass syncPhysics for
// a real start, which needs current collider positions and a fresh route test.
bool PlayerController::TryGetSchemeEightChargeAim(Vec3& direction, float& distance, EnemyCharacter*& target,
                                                  bool syncPhysics) {
  direction = {};
  distance = CustomConstants::SCHEME_EIGHT_CHARGE_RANGE;
  target = nullptr;
  // Cleared before the first early return, so an object from an earlier aim cannot be taken over
  // by a later prepare.
  schemeEightChargeAimedDestructible = nullptr;
  PlayerCharacter* hero = player.Get();
  CustomCharacter* c = character.Get();
  // A charge that is prepared or running blocks a second one, so polling during the dash answers
  // false.
  if (!hero || !c || !CustomUtils::IsFreeMovement(hero) || !c->isAlive || c->rooted || c->frozen || c->stunned ||
      schemeEightChargePrepared || schemeEightChargeActive)
    return false;
  engine::Camera* camera = hero->cameraBack ? GetPlayerViewCamera() : engine::Camera::main();
  if (!camera) return false;
  const Vec3 cameraForward = FlatUnit(camera->transform().forward());
  // A camera looking straight down or up has no flat heading from which angles could be measured.
  if (cameraForward.SqrMagnitude() <= 0.0f) return false;
  const bool unified =
      CustomConstants::SCHEME_EIGHT_CHARGE_USES_UNIFIED_TARGET && CustomConstants::SCHEME_EIGHT_UNIFIED_TARGETING;
  // Outside unified targeting the facing stays zero, and the wedge is then measured from the
  // camera alone.
  const Vec3 facing = unified ? FlatUnit(transform().forward()) : Vec3{};
  // Physics queries see moved transforms only after a sync. The cheap poll skips that cost and
  // works with the positions physics already has.
  if (syncPhysics || !CustomConstants::SCHEME_EIGHT_CHARGE_AIM_CHEAP_POLL) engine::Physics::SyncTransforms();

  engine::Component* object = nullptr;
  engine::Collider* body = nullptr;
  float angle = 0.0f, range = 0.0f;
  if (unified) {
    // A remembered lock, then the camera aim, then the current target: a pick already in melee
    // reach refuses the charge rather than looking further.
    const PlayerControls* ctl = controls.Get();
    // A lock that is out of range, hidden or dead is not a refusal; the search goes on with the
    // camera aim.
    if (engine::Component* lock = ctl ? ctl->SchemeEightRememberedLock() : nullptr) {
      auto* enemy = CustomCharacter::EnemyOf(lock);
      if (enemy && IsSchemeEightChargeTarget(enemy, cameraForward, facing, false, angle, range)) {
        if (IsSchemeEightChargeTargetInMeleeReach(enemy)) return false;
        target = enemy;
      } else if (!enemy && TryGetSchemeEightChargeDestructible(lock, body)) {
        if (IsSchemeEightChargeDestructibleInMeleeReach(lock)) return false;
        object = lock;
      }
    }
    if (!target && !object && IsSchemeEightCameraAimActive()) {
      // Facing is passed as zero so that the camera alone decides, and melee reach is not skipped
      // so that the enemy best centred can refuse the charge.
      if (EnemyCharacter* aimed = FindSchemeEightChargeWedgeTarget(cameraForward, {}, false)) {
        if (IsSchemeEightChargeTargetInMeleeReach(aimed)) return false;
        target = aimed;
      }
    }
    if (!target && !object) {
      engine::Component* currentTarget = hero->targetCharacter.Get();
      auto* current = CustomCharacter::EnemyOf(currentTarget);
      // The current target needs range and sight but not the wedge, so the hero may charge one
      // standing off to the side.
      if (current && IsSchemeEightChargeTarget(current, cameraForward, facing, false, angle, range)) {
        if (IsSchemeEightChargeTargetInMeleeReach(current)) return false;
        target = current;
      } else if (!current && currentTarget && CustomUtils::IsSchemeEightSkillDestructibleAllowed(hero, currentTarget) &&
                 TryGetSchemeEightChargeDestructible(currentTarget, body)) {
        if (IsSchemeEightChargeDestructibleInMeleeReach(currentTarget)) return false;
        object = currentTarget;
      }
    }
    if (!target && !object && CustomConstants::SCHEME_EIGHT_CHARGE_DESTRUCTIBLES) {
      // The proposed breakable object: one already in melee reach is only skipped here.
      engine::Component* proposed = CustomUtils::ResolveSchemeEightChargeDestructible(hero, syncPhysics);
      if (proposed && TryGetSchemeEightChargeDestructible(proposed, body) &&
          !IsSchemeEightChargeDestructibleInMeleeReach(proposed))
        object = proposed;
    }
  }
  // Last resort, and the sole enemy search when unified targeting is off. Enemies in melee reach
  // are passed over here in favour of others in the wedge.
  if (!target && !object) target = FindSchemeEightChargeWedgeTarget(cameraForward, facing, true);
  if (object) return TryGetSchemeEightChargeDestructibleAim(object, body, syncPhysics, direction, distance);
  if (!target) return false;

  const Vec3 at = transform().position();
  // With enemy spacing the aim point is where the enemy will come to rest; otherwise it is where
  // it stands now.
  const Vec3 aimPoint = CustomConstants::SCHEME_EIGHT_CHARGE_STOPS_AT_ENEMY_SPACING
                            ? GetSchemeEightChargeRestPosition(target)
                            : target->transform().position();
  const Vec3 offset = Flat(aimPoint - at);
  distance = offset.Magnitude();
  // The guard avoids dividing by zero when the hero already stands on the aim point.
  direction = distance <= 0.00001f ? Vec3{} : offset / distance;
  engine::CapsuleCollider* capsule = GetSchemeEightMovementCollider();
  if (!capsule) return false;
  // A negative value tells the route test that no spacing stop was worked out.
  float spacingStop = -1.0f;
  if (CustomConstants::SCHEME_EIGHT_CHARGE_STOPS_AT_ENEMY_SPACING) {
    spacingStop = GetSchemeEightChargeStopDistance(target, capsule, distance);
    if (spacingStop <= SchemeEightChargeMinimumStop) return false;
  }
  if (!CustomConstants::SCHEME_EIGHT_CHARGE_SAFE_ROUTE) {
    engine::RaycastHit hit;
    // Without the safe route test one sweep over the full distance decides. The charge is refused
    // only if something blocks it within the first 0.04 m; a later obstacle does not prevent the
    // start.
    return !movementResolver().TryGetSchemeEightMovementCollision(direction * distance, capsule,
                                                                  CustomUtils::GetDungeonOrCharacterMask(), hit, {}) ||
           hit.distance > 0.04f;
  }
  // The lambda sweeps the route only when the stored answer cannot be used.
  return CachedChargeRouteTest(schemeEightState(), target, at, syncPhysics,
                               [&] { return IsSchemeEightChargeRouteClear(capsule, direction, distance, spacingStop); });
}

// The aim goes to the nearest point of the object's bounds, so distance already ends at its
// surface and only the hero's own radius and a margin come off. At 4 m with a radius of 0.5 m the
// stop is 3.5 m less the margin.
bool PlayerController::TryGetSchemeEightChargeDestructibleAim(engine::Component* destructible, engine::Collider* body,
                                                              bool syncPhysics, Vec3& direction, float& distance) {
  direction = {};
  if (!destructible || !body) return false;
  const Vec3 at = transform().position();
  const Vec3 offset = Flat(body->bounds().ClosestPoint(at) - at);
  if (offset.SqrMagnitude() <= kMinimumAimSquared) return false;
  distance = offset.Magnitude();
  direction = offset / distance;
  engine::CapsuleCollider* capsule = GetSchemeEightMovementCollider();
  if (!capsule) return false;
  Vec3 centre;
  float radius = 0.0f, half = 0.0f;
  SchemeEightMovementResolver::GetSchemeEightCapsuleGeometry(*capsule, centre, radius, half);
  const float spacingStop = distance - radius - SchemeEightChargeDestructibleStopMargin;
  if (spacingStop <= SchemeEightChargeMinimumStop) return false;
  // Recorded for preparing to pick up. It may remain set when the route then fails, but preparing
  // reads it only after a successful aim and each new aim clears it.
  schemeEightChargeAimedDestructible = destructible;
  if (!CustomConstants::SCHEME_EIGHT_CHARGE_SAFE_ROUTE) return true;
  return CachedChargeRouteTest(schemeEightState(), destructible, at, syncPhysics,
                               [&] { return IsSchemeEightChargeRouteClear(capsule, direction, distance, spacingStop); });
}

// ---- Stop, route, hazards ----

Vec3 PlayerController::GetSchemeEightChargeRestPosition(const CustomCharacter* target) {
  // Without a target the result is the world origin, which is not a usable aim point.
  if (!target) return Vec3{};
  // A stepping enemy is charged where it will stand.
  if (EnemyAIController* ai = CustomController::EnemyAIOf(target->controller.Get())) return ai->GetSchemeEightRestPosition();
  return target->transform().position();
}

// Subtracts both body radii and a margin from the distance between centres. At 6 m, with radii of
// 0.5 m and 0.4 m, 5.1 m less the margin remains. The result can be negative when the two stand
// close, so callers compare it with the minimum stop.
float PlayerController::GetSchemeEightChargeStopDistance(const CustomCharacter* target,
                                                         engine::CapsuleCollider* capsule, float centerDistance) const {
  float targetRadius = 0.0f;
  const CustomController* tc = target ? target->controller.Get() : nullptr;
  if (const engine::Collider* body = tc ? tc->GetActiveCharacterCollider() : nullptr) {
    const Vec3 scale = body->transform().lossyScale();
    if (const auto* cap = dynamic_cast<const engine::CapsuleCollider*>(body))
      targetRadius = cap->radius() * std::max(std::fabs(scale.x), std::fabs(scale.z));
    else if (const auto* box = dynamic_cast<const engine::BoxCollider*>(body))
      targetRadius = 0.5f * std::min(std::fabs(box->size().x * scale.x), std::fabs(box->size().z * scale.z));
  }
  float heroRadius = 0.0f;
  if (capsule) {
    Vec3 centre;
    float half = 0.0f;
    SchemeEightMovementResolver::GetSchemeEightCapsuleGeometry(*capsule, centre, heroRadius, half);
  }
  return centerDistance - (targetRadius + heroRadius + SchemeEightChargeEnemyStopMargin);
}

// Tests the stretch up to the stop, not the whole distance to the target, so what lies behind the
// stopping point does not matter. The tests run in order: dungeon cells, solid collisions, then
// water and holes.
bool PlayerController::IsSchemeEightChargeRouteClear(engine::CapsuleCollider* capsule, Vec3 direction, float distance,
                                                     float spacingStop) {
  if (!capsule) return false;
  Vec3 centre;
  float radius = 0.0f, half = 0.0f;
  SchemeEightMovementResolver::GetSchemeEightCapsuleGeometry(*capsule, centre, radius, half);
  // Without a spacing stop two hero radii are left free before the aim point: 5 m with a radius of
  // 0.5 m gives 4 m.
  const float stop = spacingStop > 0.0f ? spacingStop : distance - 2.0f * radius;
  // So short a dash counts as clear without a sweep. Callers that pass a spacing stop have already
  // refused this case themselves.
  if (stop <= SchemeEightChargeMinimumStop) return true;
  const Vec3 move = direction * stop;
  if (!LevelManager::InCity() && DataModel::IsInstanceSet()) {
    // If clipping to existing cells shifts the end of the move by more than 0.01 m, the way would
    // leave the dungeon. The city skips this test.
    const Vec3 clipped = DataModel::Instance().ClipMovementToExistingCells(transform().position(), move);
    if ((clipped - move).SqrMagnitude() > kClipToleranceSquared) return false;
  }
  engine::RaycastHit hit;
  if (movementResolver().TryGetSchemeEightMovementCollision(move, capsule, CustomUtils::GetDungeonMask(), hit, {}) &&
      hit.distance < stop)
    return false;
  float hazard = kInfinity;
  return !TryGetSchemeEightChargeHazard(capsule, move, hazard);
}

// A hazard needs both the tag and one of the name beginnings. Renaming such a scene object, or
// changing its tag, takes it out of the hazard test.
bool PlayerController::IsSchemeEightChargeHazardCollider(const engine::Collider* collider) {
  if (!engine::IsAlive(collider) || !collider->sceneObject().CompareTag("Obst")) return false;
  const std::string& name = collider->sceneObject().GetName();
  return StartsWith(name, "WaterCollider") || StartsWith(name, "InvisibleObstacle") || StartsWith(name, "HoleCollider");
}

// Reports the nearest hazard from two sweeps, or infinity with a false result when there is none.
// The distance can slightly exceed the movement's length, because the sweep reaches one collision
// skin further.
bool PlayerController::TryGetSchemeEightChargeHazard(engine::CapsuleCollider* capsule, Vec3 movement,
                                                    float& hazardDistance) {
  hazardDistance = kInfinity;
  const float length = movement.Magnitude();
  if (!capsule || length <= 0.0f) return false;
  Vec3 centre;
  float radius = 0.0f, half = 0.0f;
  SchemeEightMovementResolver::GetSchemeEightCapsuleGeometry(*capsule, centre, radius, half);
  const Vec3 direction = movement / length;
  const float reach = length + SchemeEightMovementResolver::freeMovementCollisionSkin;
  const int mask = CustomUtils::GetDungeonMask();
  // Both sweeps write into this buffer shared through the state, so the first must be scanned
  // before the second overwrites it.
  std::vector<engine::RaycastHit>& hits = schemeEightState().freeMovementCollisionHits;
  bool found = false;
  const auto scan = [&](int count) {
    for (int i = 0; i < count; ++i) {
      if (!IsSchemeEightChargeHazardCollider(hits[i].collider.Get())) continue;
      if (hits[i].distance < hazardDistance) hazardDistance = hits[i].distance;
      found = true;
    }
  };
  const Vec3 up{0.0f, half, 0.0f};
  // Triggers are included here, unlike in the sight test, so hazards built as trigger colliders
  // are found too.
  scan(s8q::CapsuleCast(centre + up, centre - up, radius, direction, reach, mask, QTI::Collide, hits));
  const Vec3 feet = transform().position();
  // The second sweep runs at a fixed height above the feet, to catch low hazards that the body
  // capsule might pass over.
  const Vec3 foot{centre.x, feet.y + SchemeEightChargeFootSweepHeight, centre.z};
  scan(schemeeight::FillGrowing(hits, [&](std::vector<engine::RaycastHit>& buffer) {
    return engine::Physics::SphereCastNonAlloc(foot, radius, direction, buffer, reach, mask, QTI::Collide);
  }));
  return found;
}

// Tolerates an overlap of up to 0.01 m, so merely touching a wall does not count as blocked. It
// reads the prepared charge direction, so preparing must have come first.
bool PlayerController::IsSchemeEightChargePositionClear(engine::CapsuleCollider* capsule) {
  return capsule && !movementResolver().IsSchemeEightPenetratedDeeperThan(
                        capsule, {}, schemeEightChargeDirection, CustomUtils::GetDungeonMask(), kPositionPenetration);
}

// ---- Preparing ----

bool PlayerController::TryPrepareSchemeEightCharge() {
  // Drops this frame's polled answer, because preparing changes the state that answer was based
  // on.
  schemeEightState().schemeEightChargeAimFrame = -1;
  Vec3 direction;
  float distance = 0.0f;
  EnemyCharacter* target = nullptr;
  // Always a synchronised aim, so the charge does not start from a cached route. On failure none
  // of the prepared charge fields are written.
  if (!TryGetSchemeEightChargeAim(direction, distance, target, true)) return false;
  PlayerCharacter* hero = player.Get();
  schemeEightChargeDirection = direction;
  schemeEightChargeDistance = distance;
  schemeEightChargeStopDistance = distance;
  schemeEightChargeTarget = target;
  // Must be copied before the next line clears the aimed object. An enemy and a breakable object
  // exclude each other.
  schemeEightChargeDestructible = target ? nullptr : schemeEightChargeAimedDestructible.Get();
  schemeEightChargeAimedDestructible = nullptr;
  if (target && CustomConstants::SCHEME_EIGHT_CHARGE_STOPS_AT_ENEMY_SPACING)
    schemeEightChargeStopDistance = GetSchemeEightChargeStopDistance(target, GetSchemeEightMovementCollider(), distance);
  // Gives the charged enemy's AI a link back to this controller.
  if (auto* ai = target ? CustomController::EnemyAIOf(target->controller.Get()) : nullptr)
    ai->schemeEightIncomingCharge = this;
  schemeEightChargePreparedTime = engine::Time::time();
  engine::Component* aimed = target ? static_cast<engine::Component*>(target) : schemeEightChargeDestructible.Get();
  schemeEightChargeHadTarget = aimed != nullptr;
  if (direction.SqrMagnitude() > 0.0f) {
    // The hero turns; the camera rig keeps its place and heading in the world.
    engine::SceneObject* rig = hero ? hero->cameraBack.Get() : nullptr;
    // Saved before the turn, since a rig attached below the hero would swing round with it;
    // position and rotation are put back afterwards.
    const Vec3 rigPosition = rig ? rig->transform().position() : Vec3{};
    const engine::Quat rigRotation = rig ? rig->transform().rotation() : engine::Quat{};
    // Skipped for a zero direction, from which no rotation can be built.
    transform().SetRotation(engine::Quat::LookRotation(direction));
    if (rig) {
      rig->transform().SetPosition(rigPosition);
      rig->transform().SetRotation(rigRotation);
    }
    UpdateFreeMovementOrientation();
  }
  // The charged one becomes the hero's camera-centred target.
  if (hero && aimed && CustomConstants::SCHEME_EIGHT_UNIFIED_TARGETING && hero->targetCharacter.Get() != aimed)
    CustomUtils::SetCameraCenteredBowTarget(hero, aimed);
  // Set once everything else is in place. From here on the aim refuses any further charge while
  // this flag stays set.
  schemeEightChargePrepared = true;
  return true;
}

}  // namespace game
