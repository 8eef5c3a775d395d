// Free movement (control scheme 8): whether a monster's body fits along a step, whether a diagonal
// step may squeeze past a standing enemy, the route searches' edge test, and the hero's predicted
// contact and approach that make a monster wait or give a step up. Queries only: nothing moves.
#include "schemeeight/EnemySchemeEightStepSafety.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "characters/CustomCharacter.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "foundation/CustomUtils.h"
#include "foundation/SweepRegion.h"
#include "player/PlayerController.h"
#include "schemeeight/EnemySchemeEightSteps.h"
#include "schemeeight/SchemeEightCharge.h"
#include "schemeeight/SchemeEightMovementResolver.h"
#include "types/CustomConstants.h"

namespace game {

namespace {

using QTI = engine::QueryTriggerInteraction;

// Slack when two penetration depths are compared. A body resting against another may show a tiny
// change from rounding, and without the slack that would count as pushing deeper and block the
// step.
constexpr float kDepthTolerance = 0.0001f;
// Segments up to this length count as clear without a query. The same check keeps the later
// division by the length away from zero.
constexpr float kMinimumSegment = 0.0001f;
// Compared with a squared speed, so 0.0001 stands for 0.01 units per second. A slower hero counts
// as standing and gets no prediction.
constexpr float kMovingHeroSqrSpeed = 0.0001f;

// With the constant set, sweeps meet characters only. Walls then never stop a step here and must
// be ruled out by the cell checks.
int StepMask() {
  return CustomConstants::SCHEME_EIGHT_ENEMY_STEP_IGNORES_DUNGEON ? CustomUtils::GetCharacterMask()
                                                                  : CustomUtils::GetDungeonOrCharacterMask();
}

engine::Vec3 Flat(engine::Vec3 v) { return {v.x, 0.0f, v.z}; }

engine::Vec3 AbsScale(const engine::Collider& c) { return CustomUtils::AbsScale(c.transform().lossyScale()); }

// Turns a layer index into its mask bit, e.g. layer 3 gives 8.
int LayerBit(const engine::Collider& c) { return 1 << c.sceneObject().layer(); }

// Layers either side excludes from contact with the other.
bool Excluded(const engine::Collider& a, const engine::Collider& b) {
  // One side's exclusion is enough, so the result is the same whichever collider comes first.
  return (a.excludeLayers() & LayerBit(b)) != 0 || (b.excludeLayers() & LayerBit(a)) != 0;
}

// A body shape placed for a sweep: a vertical capsule or a box.
struct BodyShape {
  // Selects the valid fields: radius and halfSegment for a capsule, halfExtents and orientation
  // for a box.
  bool capsule = false;
  engine::Vec3 offset{};  // of the shape's centre from the character's pivot, in the planned pose
  // halfSegment runs from the centre to the centre of an end cap, so the cap itself is not part of
  // it.
  float radius = 0.0f, halfSegment = 0.0f;
  engine::Vec3 halfExtents{};
  engine::Quat orientation = engine::Quat::identity();
};

// Fills the shape for the pose after the turn. It returns false for a collider that is neither a
// box nor a capsule, and for a capsule lying along another axis than its local Y; the segment test
// then reports the way as blocked.
bool ShapeOf(const engine::Collider* body, engine::Vec3 pivot, engine::Quat turn, BodyShape& shape) {
  const engine::Vec3 s = AbsScale(*body);
  const engine::Transform& t = body->transform();
  if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(body)) {
    if (capsule->direction() != 1) return false;
    shape.capsule = true;
    // The offset is turned along with the body, so a collider whose centre lies beside the pivot
    // swings round it as the monster turns.
    shape.offset = turn * (t.TransformPoint(capsule->center()) - pivot);
    // The wider horizontal scale counts: radius 0.4 with scale x 1 and z 1.5 gives 0.6.
    shape.radius = capsule->radius() * std::max(s.x, s.z);
    // A height of 2 at scale 1 with radius 0.4 leaves 1 - 0.4 = 0.6. A capsule shorter than its
    // own width is clamped to 0 and swept as a sphere.
    shape.halfSegment = std::max(s.y * capsule->height() * 0.5f - shape.radius, 0.0f);
    return true;
  }
  if (const auto* box = dynamic_cast<const engine::BoxCollider*>(body)) {
    shape.offset = turn * (t.TransformPoint(box->center()) - pivot);
    const engine::Vec3 size = box->size();
    shape.halfExtents = {s.x * size.x / 2.0f, s.y * size.y / 2.0f, s.z * size.z / 2.0f};
    shape.orientation = turn * t.rotation();
    return true;
  }
  return false;
}

// The bounds of the shape's cast from c0 by delta and of its overlap at the end.
engine::geom::Aabb SweptBounds(const BodyShape& shape, engine::Vec3 c0, engine::Vec3 up, engine::Vec3 delta) {
  using engine::geom::D3;
  if (shape.capsule) return SweepRegion::SweptCapsule(D3(c0 + up), D3(c0 - up), shape.radius, D3(delta));
  D3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // The world axes are turned into the box's own directions and brought back to length 1, so that
  // only the half extents carry its size.
  for (D3& axis : axes) axis = engine::geom::Unit(D3(shape.orientation * axis.ToVec3()));
  return SweepRegion::SweptBox(D3(c0), axes, D3(shape.halfExtents), D3(delta));
}

// Penetrated at the start of a sweep: the engine reports distance 0 and no point.
// The facing of a step in each of the eight compass ways, built once per process: the very
// quaternions the edge tests of every search would build again.
const engine::Quat& StepFacing(int way) {
  // A function-local static is built on the first call and then shared by all monsters. The index
  // is not checked here, so callers must pass 0 to 7.
  static const std::array<engine::Quat, 8> facings = [] {
    std::array<engine::Quat, 8> built{};
    for (int i = 0; i < 8; ++i)
      built[static_cast<std::size_t>(i)] =
          engine::Quat::Euler(0.0f, OrientationMethods::GetRotationDegree(static_cast<Orientation>(i)), 0.0f);
    return built;
  }();
  return facings[static_cast<std::size_t>(way)];
}

// Both conditions are needed. A hit at distance 0 that does carry a contact point is a real
// obstacle and still blocks the step.
bool StartedInside(const engine::RaycastHit& hit) { return hit.distance == 0.0f && hit.point == engine::Vec3{}; }

}  // namespace

// ---- Body sweeps ----

bool EnemySchemeEightStepSafety::IsSchemeEightStepSegmentClear(engine::Vec3 from, engine::Vec3 to,
                                                               bool synchronizeTransforms,
                                                               std::optional<engine::Quat> plannedRotation,
                                                               const engine::Collider* onlyObstacle,
                                                               const engine::Collider* ignoreObstacle,
                                                               SweepRegion* region) {
  // The collider in use is tested first, and for a hostile monster its character capsule may have
  // to fit as well. Without a collider in use nothing can be proved, so the step counts as
  // blocked.
  const engine::Collider* body = ai_->GetActiveCharacterCollider();
  if (!body) return false;
  // Brings the physics scene up to date with moved transforms. Callers that test many segments in
  // a row pass false and must have synchronized beforehand.
  if (synchronizeTransforms) engine::Physics::SyncTransforms();
  if (!IsSchemeEightBodySegmentClear(body, from, to, plannedRotation, onlyObstacle, ignoreObstacle, region))
    return false;
  const CustomCharacter* c = ai_->character.Get();
  if (!c || c->friendly) return true;
  const engine::CapsuleCollider* capsule = ai_->schemeEightCharacterCollider.Get();
  const auto* enemy = CustomCharacter::EnemyOf(c);
  // No second sweep when the capsule is absent, was the body just tested, or belongs to an enemy
  // that is judged by its box alone.
  if (!capsule || capsule == body || (enemy && SchemeEightMovementResolver::IsSchemeEightBoxOnlyEnemy(enemy)))
    return true;
  return IsSchemeEightBodySegmentClear(capsule, from, to, plannedRotation, onlyObstacle, ignoreObstacle, region);
}

// Works in two stages: a cast along the way finds what would be run into, then an overlap at the
// end judges bodies that were already touched at the start. Height differences between the two
// points are ignored.
bool EnemySchemeEightStepSafety::IsSchemeEightBodySegmentClear(const engine::Collider* body, engine::Vec3 from,
                                                               engine::Vec3 to,
                                                               std::optional<engine::Quat> plannedRotation,
                                                               const engine::Collider* onlyObstacle,
                                                               const engine::Collider* ignoreObstacle,
                                                               SweepRegion* region) {
  if (!body) return false;
  const engine::Vec3 delta{to.x - from.x, 0.0f, to.z - from.z};
  const float length = delta.Magnitude();
  if (length <= kMinimumSegment) return true;
  const CustomCharacter* c = ai_->character.Get();
  const engine::Transform& pivot = c ? c->transform() : ai_->transform();
  // The rotation that leads from the present facing to the planned one. Facing 0 with 90 planned
  // gives a turn of 90, so an offset pointing along z ends up along x. Without a planned rotation
  // the present pose is kept.
  const engine::Quat turn = plannedRotation ? *plannedRotation * pivot.rotation().Inverse() : engine::Quat::identity();
  BodyShape shape;
  if (!ShapeOf(body, pivot.position(), turn, shape)) return false;

  const int mask = StepMask();
  const engine::Vec3 direction = delta * (1.0f / length);
  const engine::Vec3 up = engine::Vec3::up() * shape.halfSegment;
  // Decides which colliders matter, for cast and overlap alike. Triggers, the monster's own parts
  // and excluded layers never do; with onlyObstacle set, everything else is ignored too.
  const auto counts = [&](const engine::Collider* hit) {
    return hit && !(onlyObstacle && hit != onlyObstacle) && hit != ignoreObstacle && !hit->isTrigger() &&
           !hit->transform().IsChildOf(pivot) && !Excluded(*hit, *body);
  };

  const engine::Vec3 c0 = from + shape.offset;
  // Nothing of the mask near the whole way: neither the cast nor the overlap below meets anything.
  if (region && region->SurelyEmpty(SweptBounds(shape, c0, up, delta), mask, pivot)) return true;
  int n = 0;
  // A completely filled buffer may have dropped hits, so 16 hits in 16 places double it and repeat
  // the cast. The buffer must never start empty, as doubling zero would not end the loop. The
  // larger size is kept for later calls.
  while (true) {
    n = shape.capsule ? engine::Physics::CapsuleCastNonAlloc(c0 + up, c0 - up, shape.radius, direction,
                                                             ai_->schemeEightStepHits, length, mask, QTI::Ignore)
                      : engine::Physics::BoxCastNonAlloc(c0, shape.halfExtents, direction, ai_->schemeEightStepHits,
                                                         shape.orientation, length, mask, QTI::Ignore);
    if (n < static_cast<int>(ai_->schemeEightStepHits.size())) break;
    ai_->schemeEightStepHits.resize(ai_->schemeEightStepHits.size() * 2);
  }
  for (int i = 0; i < n; ++i) {
    const engine::RaycastHit& hit = ai_->schemeEightStepHits[static_cast<std::size_t>(i)];
    // A body it overlaps already is judged by the overlap test below: moving out is allowed.
    if (counts(hit.collider.Get()) && !StartedInside(hit) && hit.distance < length) return false;
  }

  const engine::Vec3 c1 = c0 + delta;
  // Same growing buffer as for the cast, here for the pose at the end of the segment.
  while (true) {
    n = shape.capsule ? engine::Physics::OverlapCapsuleNonAlloc(c1 + up, c1 - up, shape.radius,
                                                                ai_->schemeEightOverlapHits, mask, QTI::Ignore)
                      : engine::Physics::OverlapBoxNonAlloc(c1, shape.halfExtents, ai_->schemeEightOverlapHits,
                                                            shape.orientation, mask, QTI::Ignore);
    if (n < static_cast<int>(ai_->schemeEightOverlapHits.size())) break;
    ai_->schemeEightOverlapHits.resize(ai_->schemeEightOverlapHits.size() * 2);
  }
  const engine::Transform& bt = body->transform();
  // ComputePenetration takes the position of the collider's transform, not the centre of its
  // shape, so this offset differs from shape.offset and the two must not be swapped.
  const engine::Vec3 bodyOffset = turn * (bt.position() - pivot.position());
  const engine::Quat bodyRotation = turn * bt.rotation();
  for (int i = 0; i < n; ++i) {
    const engine::Collider* other = ai_->schemeEightOverlapHits[static_cast<std::size_t>(i)];
    if (!counts(other)) continue;
    engine::Vec3 dir;
    float endDepth = 0.0f, startDepth = 0.0f;
    const engine::Vec3 op = other->transform().position();
    const engine::Quat orot = other->transform().rotation();
    // The exact test at the end pose; a collider that the overlap query found but that does not
    // penetrate is no obstacle.
    if (!engine::Physics::ComputePenetration(*body, from + delta + bodyOffset, bodyRotation, *other, op, orot, dir,
                                             endDepth))
      continue;
    // Blocks when the body was free of the other at the start or sinks deeper into it. Going from
    // depth 0.10 to 0.05 passes, from 0.10 to 0.12 does not. Without the comparison, a monster
    // already pressed against another could never walk out.
    if (!engine::Physics::ComputePenetration(*body, from + bodyOffset, bodyRotation, *other, op, orot, dir,
                                             startDepth) ||
        endDepth > startDepth + kDepthTolerance)
      return false;
  }
  return true;
}

// Horizontal reach used to judge whether two bodies fit side by side: the larger of the capsule
// radius and half the box's longer side. Corners are not measured, and a missing body or collider
// adds 0.
float EnemySchemeEightStepSafety::GetSchemeEightLargestBodyRadius(const CustomController* body) {
  if (!body) return 0.0f;
  float radius = 0.0f;
  if (const engine::CapsuleCollider* capsule = body->schemeEightCharacterCollider.Get()) {
    const engine::Vec3 s = AbsScale(*capsule);
    radius = capsule->radius() * std::max(s.x, s.z);
  }
  if (const engine::BoxCollider* box = body->GetCharacterBoxCollider()) {
    const engine::Vec3 s = AbsScale(*box);
    radius = std::max(radius, 0.5f * std::max(box->size().x * s.x, box->size().z * s.z));
  }
  return radius;
}

// ---- Passing a standing enemy on a diagonal ----

bool EnemySchemeEightStepSafety::CanBypassStandingEnemies() const {
  const CustomCharacter* c = ai_->character.Get();
  return CustomConstants::SCHEME_EIGHT_ENEMY_DIAGONAL_PAST_STANDING_ENEMY && c && !c->friendly &&
         ai_->IsSchemeEightActive();
}

// Returns the occupant only if it is the sole reason the cell cannot be used: the cell is
// walkable, not blocked and not reserved, and the enemy on it is alive, hostile, not moving and
// not this monster's target. Otherwise null.
EnemyCharacter* EnemySchemeEightStepSafety::GetPassableStandingEnemy(const Cell* cell) const {
  if (!cell || !cell->walkable || cell->blocked || ai_->IsSchemeEightCellReserved(cell)) return nullptr;
  const CustomCharacter* own = ai_->character.Get();
  auto* occupant = CustomCharacter::EnemyOf(cell->GetOccupiedEntity());
  if (!occupant || occupant == own) return nullptr;
  if (occupant->friendly || !occupant->isAlive || occupant->movementStarted || occupant == ai_->targetCharacter.Get())
    return nullptr;
  return cell->IsOccupiedByAnotherEntity(own) ? occupant : nullptr;
}

bool EnemySchemeEightStepSafety::FitsPastStandingEnemy(const EnemyCharacter* occupant) const {
  if (!occupant) return false;
  // Strictly less: radii of 0.3 and 0.4 need a pass width above 0.7.
  return GetSchemeEightLargestBodyRadius(ai_) + GetSchemeEightLargestBodyRadius(occupant->controller.Get()) <
         CustomConstants::SCHEME_EIGHT_ENEMY_STANDING_PASS_WIDTH;
}

bool EnemySchemeEightStepSafety::CanPassStandingEnemySide(const Cell* /*from*/, const Cell* /*to*/,
                                                          const Cell* side) const {
  // The answer depends on the side cell alone. Unlike AreDiagonalSidesPassable, it does not ask
  // whether the monster is attacking or retreating.
  if (!CanBypassStandingEnemies()) return false;
  const EnemyCharacter* standing = GetPassableStandingEnemy(side);
  return standing && FitsPastStandingEnemy(standing);
}

// Judges the two cells beside a diagonal step. acceptedSide stays null when both are free and
// names the occupied cell when the step is allowed only by squeezing past the enemy there, so
// callers can tell the two cases apart.
bool EnemySchemeEightStepSafety::AreDiagonalSidesPassable(CellPtr cellA, CellPtr cellB, CellPtr& acceptedSide) const {
  acceptedSide = nullptr;
  const bool freeA = ai_->IsDiagonalSideFree(cellA), freeB = ai_->IsDiagonalSideFree(cellB);
  if (freeA && freeB) return true;
  // At least one side must be really free; two standing enemies always close the diagonal.
  // Squeezing past one is also limited to an attacking monster that is not retreating.
  if ((!freeA && !freeB) || !CanBypassStandingEnemies() || ai_->currentState != EnemyAIController::State::ATTACKING ||
      ai_->retreatActive)
    return false;
  CellPtr blocked = freeA ? cellB : cellA;
  const EnemyCharacter* standing = GetPassableStandingEnemy(blocked);
  if (!standing || !FitsPastStandingEnemy(standing)) return false;
  acceptedSide = blocked;
  return true;
}

// ---- The route searches' edge ----

bool EnemySchemeEightStepSafety::CanTraverseSchemeEightPathStep(const Cell* from, const Cell* to) {
  // Checks whose answer can change between searches come before the cache lookup, so a cached
  // sweep result cannot override them.
  if (!from || !to || ai_->SchemeEightSteps().IsRecentSchemeEightBlockedStep(from, to)) return false;
  if (!ai_->IsSchemeEightCornerSafeStep(from, to)) return false;
  const Orientation d = DataModel::GetCellDirection(from, to);
  // This reservation check applies only to the step out of the monster's own cell. Edges further
  // along the route skip it.
  if (CustomCharacter* c = ai_->character.Get(); c && Cell::Same(c->GetCellPosition(), from)) {
    if (ai_->IsSchemeEightReserved(to)) return false;
    if (ai_->IsDiagonal(d)) {
      CellPtr sideA = nullptr, sideB = nullptr;
      ai_->SchemeEightSteps().GetSchemeEightSideCells(from, d, sideA, sideB);
      if (ai_->IsSchemeEightReserved(sideA) || ai_->IsSchemeEightReserved(sideB)) return false;
    }
  }
  // A door the monster may open counts as passable without a sweep, and nothing is cached for it,
  // so the answer follows the door and the monster's present ability.
  if (ai_->CanOpenDoorsNow() && (ai_->IsEnemyPassableDoorCell(to) || ai_->IsEnemyPassableDoorCell(from))) return true;
  const int bit = static_cast<int>(d);
  // Any other direction value has no bit in the cache word and no prebuilt facing, so it is swept
  // each time.
  const bool cacheable = bit >= 0 && bit <= 7;
  if (cacheable) {
    // The low byte of the word says which ways are known, the high byte which of them are clear.
    // Way 3 uses bits 3 and 11: 0x0808 means known and clear, 0x0008 known and blocked.
    if (const std::uint16_t word = ai_->schemeEightTraversalCache.Get(*from); (word >> bit) & 1)
      return ((word >> (8 + bit)) & 1) != 0;
  }
  const engine::Quat facing =
      cacheable ? StepFacing(bit) : engine::Quat::Euler(0.0f, OrientationMethods::GetRotationDegree(d), 0.0f);
  // Sweeps in the facing of the step, not the present one. Transforms are not synchronized per
  // edge, so the physics scene must be current before a search starts.
  const bool clear =
      IsSchemeEightStepSegmentClear(ai_->GetSchemeEightCellPosition(from), ai_->GetSchemeEightCellPosition(to), false,
                                    facing, nullptr, nullptr, &ai_->schemeEightSweepRegion);
  if (cacheable) {
    std::uint16_t& word = ai_->schemeEightTraversalCache.Word(*from);
    // Bits are only added here, never removed, so an answer holds for as long as the cached word
    // does.
    word = static_cast<std::uint16_t>(word | (1u << bit) | (clear ? 1u << (8 + bit) : 0u));
  }
  return clear;
}

// ---- The hero's predicted contact ----

bool EnemySchemeEightStepSafety::PredictsSchemeEightPlayerContact(engine::Vec3 endPosition, engine::Quat finalRotation,
                                                                  float turnSeconds, float plannedSpeed) {
  // Plays the step forward over the lookahead time with the hero keeping its velocity: first the
  // turn on the spot, then the walk, then standing at the place reached. True as soon as one phase
  // meets the hero; a disabled feature or a stopped clock gives false.
  const CustomCharacter* c = ai_->character.Get();
  if (!CustomConstants::SCHEME_EIGHT_ENEMY_STEP_ANTICIPATION || !c || c->friendly || !ai_->IsSchemeEightActive() ||
      engine::Time::deltaTime() <= 0.0f)
    return false;
  PlayerCharacter* hero = ai_->Player();
  PlayerController* heroController = hero ? hero->Controller() : nullptr;
  if (!heroController) return false;
  const engine::Vec3 velocity = heroController->SchemeEightMotion().Velocity;
  if (velocity.SqrMagnitude() <= kMovingHeroSqrSpeed) return false;
  const engine::Collider* heroBody = heroController->GetActiveCharacterCollider();
  if (!heroBody) return false;

  // Done once here, because the segment tests below are called with synchronization off.
  engine::Physics::SyncTransforms();
  const float lookahead = CustomConstants::SCHEME_EIGHT_ENEMY_STEP_LOOKAHEAD;
  const engine::Vec3 p = c->transform().position();
  const float t = std::min(std::max(turnSeconds, 0.0f), lookahead);
  if (t > 0.0f) {
    const engine::Quat r0 = c->transform().rotation();
    const float angle = ai_->SchemeEightSteps().SchemeEightTurnAngle(r0, finalRotation);
    // The facing reached when the turn time ends. At 450 degrees per second, 0.1 seconds of a 90
    // degree turn give 45 / 90 = 0.5 of the way. The check for angle 0 avoids dividing by zero.
    const engine::Quat rt =
        angle == 0.0f
            ? finalRotation
            : engine::Quat::Slerp(
                  r0, finalRotation,
                  std::min(t * CustomConstants::SCHEME_EIGHT_ENEMY_STEP_TURN_DEGREES_PER_SECOND / angle, 1.0f));
    // The turn is judged by its first and last facing only; those in between are not sampled.
    if (!IsSchemeEightPredictedPlayerSegmentClear(p, p, 0.0f, t, velocity, r0, heroBody) ||
        !IsSchemeEightPredictedPlayerSegmentClear(p, p, 0.0f, t, velocity, rt, heroBody))
      return true;
  }
  // The turn uses up the whole lookahead, so the walk lies beyond the prediction.
  if (t >= lookahead) return false;
  const float speed = plannedSpeed > 0.0f ? plannedSpeed : EnemySchemeEightSteps::SchemeEightStepSpeed(*ai_);
  const float distance = engine::Vec3::Distance(p, endPosition);
  // Walking gets the time left after the turn. With 0.3 seconds left, speed 2 and 1 unit to go, it
  // lasts 0.3 seconds and q lies 0.6 units along.
  const float walk = std::min(distance / speed, lookahead - t);
  const engine::Vec3 q =
      distance <= speed * walk ? endPosition : engine::Vec3::MoveTowards(p, endPosition, speed * walk);
  if (walk > 0.0f && !IsSchemeEightPredictedPlayerSegmentClear(p, q, t, t + walk, velocity, finalRotation, heroBody))
    return true;
  // A monster that arrives early can still be run into, so the remaining time is tested at q with
  // only the hero moving.
  if (t + walk < lookahead)
    return !IsSchemeEightPredictedPlayerSegmentClear(q, q, t + walk, lookahead, velocity, finalRotation, heroBody);
  return false;
}

bool EnemySchemeEightStepSafety::IsSchemeEightPredictedPlayerSegmentClear(engine::Vec3 from, engine::Vec3 to,
                                                                          float fromTime, float toTime,
                                                                          engine::Vec3 playerVelocity,
                                                                          engine::Quat facing,
                                                                          const engine::Collider* playerBody) {
  // In the hero's frame: the hero stands still and the monster's points move back by its travel.
  const engine::Vec3 f = from - playerVelocity * fromTime;
  // A hero moving at 2 units per second along x shifts the point for time 0.5 by 1 unit against x.
  const engine::Vec3 g = to - playerVelocity * toTime;
  // The segment test accepts very short ways and ignores hits that start inside, so the poses at
  // both ends are tested separately. At time 0 the start is left out, since the monster is already
  // there.
  if (fromTime > 0.0f && !IsSchemeEightPredictedPlayerPoseClear(f, facing, playerBody)) return false;
  if (!IsSchemeEightPredictedPlayerPoseClear(g, facing, playerBody)) return false;
  return IsSchemeEightStepSegmentClear(f, g, false, facing, playerBody, nullptr);
}

bool EnemySchemeEightStepSafety::IsSchemeEightPredictedPlayerPoseClear(engine::Vec3 position, engine::Quat facing,
                                                                       const engine::Collider* playerBody) {
  // Follows the same rule as the real step: the collider in use must be clear and, unless the
  // enemy is judged by its box alone, the character capsule too.
  const engine::Collider* active = ai_->GetActiveCharacterCollider();
  if (!active || !IsSchemeEightPredictedBodyPoseClear(active, position, facing, playerBody)) return false;
  if (const auto* enemy = CustomCharacter::EnemyOf(ai_->character.Get());
      enemy && SchemeEightMovementResolver::IsSchemeEightBoxOnlyEnemy(enemy))
    return true;
  const engine::CapsuleCollider* capsule = ai_->schemeEightCharacterCollider.Get();
  return !capsule || capsule == active || IsSchemeEightPredictedBodyPoseClear(capsule, position, facing, playerBody);
}

bool EnemySchemeEightStepSafety::IsSchemeEightPredictedBodyPoseClear(const engine::Collider* body,
                                                                     engine::Vec3 position, engine::Quat facing,
                                                                     const engine::Collider* playerBody) const {
  if (!body || !playerBody) return true;
  // A hero body that could not stop a real step, being a trigger, outside the step mask or on an
  // excluded layer, cannot cause a predicted contact either.
  if (playerBody->isTrigger() || (StepMask() & LayerBit(*playerBody)) == 0 || Excluded(*playerBody, *body)) return true;
  const CustomCharacter* c = ai_->character.Get();
  const engine::Transform& pivot = c ? c->transform() : ai_->transform();
  const engine::Quat turn = facing * pivot.rotation().Inverse();
  const engine::Transform& bt = body->transform();
  // Only the monster's body is placed in the planned pose. The hero's stays where it is, because
  // its travel is already taken out of the position.
  const engine::Vec3 plannedPosition = position + turn * (bt.position() - pivot.position());
  const engine::Quat plannedRotation = turn * bt.rotation();
  const engine::Transform& pt = playerBody->transform();
  engine::Vec3 dir;
  float planned = 0.0f, current = 0.0f;
  if (!engine::Physics::ComputePenetration(*body, plannedPosition, plannedRotation, *playerBody, pt.position(),
                                           pt.rotation(), dir, planned))
    return true;
  // Overlapping in the plan but not now is a new contact. If both overlap already, only getting
  // deeper counts, so a touching monster may still move away.
  if (!engine::Physics::ComputePenetration(*body, bt.position(), bt.rotation(), *playerBody, pt.position(),
                                           pt.rotation(), dir, current))
    return false;
  return planned <= current + kDepthTolerance;
}

engine::Collider* EnemySchemeEightStepSafety::GetSchemeEightStepPlayerBody() {
  PlayerCharacter* hero = ai_->Player();
  PlayerController* heroController = hero ? hero->Controller() : nullptr;
  return heroController ? heroController->GetActiveCharacterCollider() : nullptr;
}

// ---- Waiting for an approaching hero ----

bool EnemySchemeEightStepSafety::ShouldHoldForApproachingPlayer() {
  const CustomCharacter* c = ai_->character.Get();
  auto* hero = CustomCharacter::HeroOf(ai_->targetCharacter.Get());
  PlayerController* heroController = hero ? hero->Controller() : nullptr;
  // The order matters: heroController is non-null only if hero is, so the later operands may use
  // both.
  const bool considered =
      CustomConstants::SCHEME_EIGHT_ENEMY_HOLD_FOR_APPROACHING_PLAYER && c && !c->friendly &&
      ai_->IsSchemeEightActive() && ai_->currentState == EnemyAIController::State::ATTACKING && heroController &&
      IsPlayerClosingIn(c->transform().position(), hero->transform().position(),
                        heroController->SchemeEightMotion().Velocity,
                        ai_->movementDistance * CustomConstants::SCHEME_EIGHT_ENEMY_HOLD_RADIUS_CELLS);
  if (!considered) {
    // A negative start time means that no window is open, so the next approach gets the full
    // holding time.
    ai_->schemeEightHoldStartTime = -1.0f;
    return false;
  }
  // A window runs out after its longest hold; only a break in the approach opens a new one.
  const float now = ai_->Now();
  // A long pause between calls also counts as a break in the approach. The last check time must be
  // updated after this comparison, or the gap would always be 0.
  if (ai_->schemeEightHoldStartTime < 0.0f ||
      now - ai_->schemeEightHoldLastCheckTime > CustomConstants::SCHEME_EIGHT_ENEMY_HOLD_RESET_GAP_SECONDS)
    ai_->schemeEightHoldStartTime = now;
  ai_->schemeEightHoldLastCheckTime = now;
  // With a limit of 1.5 seconds, a window opened at 10.0 holds until 11.5. After that the answer
  // stays false while the hero keeps coming, so the monster cannot be frozen for good.
  return now - ai_->schemeEightHoldStartTime < CustomConstants::SCHEME_EIGHT_ENEMY_HOLD_MAX_SECONDS;
}

bool EnemySchemeEightStepSafety::IsPlayerClosingIn(engine::Vec3 enemyPos, engine::Vec3 playerPos,
                                                   engine::Vec3 playerVelocity, float radius) {
  // The offset points from the hero to the monster, so its dot product with the velocity is the
  // closing speed, negative when the hero walks away.
  const engine::Vec3 offset = Flat(enemyPos - playerPos);
  const engine::Vec3 velocity = Flat(playerVelocity);
  const float distance = offset.Magnitude();
  const float speed = velocity.Magnitude();
  // The lower limits keep the division away from zero and ignore a hero who is barely moving.
  if (distance > radius || distance <= 0.0001f || speed <= 0.1f) return false;
  // A hero moving at 4 and closing at 3 has a ratio of 0.75. Walking past sideways gives about 0
  // and does not count as an approach.
  return engine::Vec3::Dot(offset * (1.0f / distance), velocity) >=
         speed * CustomConstants::SCHEME_EIGHT_ENEMY_HOLD_MIN_CLOSING_RATIO;
}

// A stored charger alone is not enough; its charge must still be in progress.
bool EnemySchemeEightStepSafety::IsSchemeEightBeingCharged() const {
  const PlayerController* charger = ai_->schemeEightIncomingCharge.Get();
  return CustomConstants::SCHEME_EIGHT_ENEMY_AWARE_OF_INCOMING_CHARGE && charger &&
         charger->charge().IsSchemeEightChargeInProgress();
}

// Tells whether the monster may back out towards the cell position it stepped from. Already being
// there counts as yes; a missing character or hero as no.
bool EnemySchemeEightStepSafety::CanYieldSchemeEightStep(engine::Vec3 originPosition, float stepSpeed) {
  const CustomCharacter* c = ai_->character.Get();
  if (!c) return false;
  const engine::Vec3 here = c->transform().position();
  const engine::Vec3 back = originPosition - here;
  if (back.SqrMagnitude() <= 0.0f) return true;
  const PlayerCharacter* hero = ai_->player.Get();
  if (!hero) return false;
  // Backing out must lead away from the hero. Moving straight across, where the product is 0, is
  // refused as well.
  if (engine::Vec3::Dot(back, Flat(here - hero->transform().position())) <= 0.0f) return false;
  // Only this frame's share of the way is tested, so the answer holds for one frame and must be
  // asked again in the next. The cap keeps a long frame from testing a large jump.
  const engine::Vec3 next = engine::Vec3::MoveTowards(
      here, originPosition,
      std::min(engine::Time::deltaTime(), CustomConstants::SCHEME_EIGHT_ENEMY_YIELD_FRAME_CAP) * stepSpeed);
  return IsSchemeEightStepSegmentClear(here, next, false, std::nullopt, nullptr, nullptr);
}

// ---- The controller's side: the collaborator bound to it, and the forwards other folders call ----

EnemySchemeEightStepSafety EnemyAIController::SchemeEightStepSafety() { return EnemySchemeEightStepSafety(*this); }
// This forward takes no sweep region, so callers from outside always get the full physics queries.
bool EnemyAIController::IsSchemeEightStepSegmentClear(engine::Vec3 from, engine::Vec3 to, bool synchronizeTransforms,
                                                      std::optional<engine::Quat> plannedRotation,
                                                      const engine::Collider* onlyObstacle,
                                                      const engine::Collider* ignoreObstacle) {
  return SchemeEightStepSafety().IsSchemeEightStepSegmentClear(from, to, synchronizeTransforms, plannedRotation,
                                                               onlyObstacle, ignoreObstacle);
}
bool EnemyAIController::FitsPastStandingEnemy(const EnemyCharacter* occupant) const {
  return EnemySchemeEightStepSafety(*this).FitsPastStandingEnemy(occupant);
}
bool EnemyAIController::CanPassStandingEnemySide(const Cell* from, const Cell* to, const Cell* side) const {
  return EnemySchemeEightStepSafety(*this).CanPassStandingEnemySide(from, to, side);
}
bool EnemyAIController::AreDiagonalSidesPassable(CellPtr cellA, CellPtr cellB, CellPtr& acceptedSide) const {
  return EnemySchemeEightStepSafety(*this).AreDiagonalSidesPassable(cellA, cellB, acceptedSide);
}
// Not const, because a search fills the controller's traversal cache through it.
bool EnemyAIController::CanTraverseSchemeEightPathStep(const Cell* from, const Cell* to) {
  return SchemeEightStepSafety().CanTraverseSchemeEightPathStep(from, to);
}
// Asking has an effect: each call opens, extends or closes the holding window kept in the
// controller.
bool EnemyAIController::ShouldHoldForApproachingPlayer() {
  return SchemeEightStepSafety().ShouldHoldForApproachingPlayer();
}
bool EnemyAIController::IsPlayerClosingIn(engine::Vec3 enemyPos, engine::Vec3 playerPos, engine::Vec3 playerVelocity,
                                          float radius) {
  return EnemySchemeEightStepSafety::IsPlayerClosingIn(enemyPos, playerPos, playerVelocity, radius);
}
bool EnemyAIController::CanYieldSchemeEightStep(engine::Vec3 originPosition, float stepSpeed) {
  return SchemeEightStepSafety().CanYieldSchemeEightStep(originPosition, stepSpeed);
}

}  // namespace game
