// The free-movement charge's aim: whom or what the Warden dashes at (a remembered lock, the camera
// wedge, the current target), where the dash stops short of the enemy's ring, and whether the way
// there is safe from walls, the dungeon's end, water and holes. Preparing fixes all of it; the
// dash then runs along the prepared direction and ends, however it ends, where the capsule was
// last clear.
#include "schemeeight/SchemeEightCharge.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomAttack.h"
#include "combat/WardenCharacter.h"
#include "combat/WardenSkills.h"
#include "dungeon/DataModel.h"
#include "dungeon/LevelManager.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "foundation/CustomUtils.h"
#include "platform/scheduler/Scheduler.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "schemeeight/SchemeEightCollisionQueries.h"
#include "schemeeight/SchemeEightFreeMovement.h"
#include "schemeeight/SchemeEightGeometry.h"
#include "schemeeight/SchemeEightIntentTarget.h"
#include "schemeeight/SchemeEightMovementResolver.h"
#include "schemeeight/SchemeEightState.h"
#include "session/GameManager.h"
#include "stats/CharacterStats.h"
#include "stats/Energy.h"
#include "types/CustomConstants.h"
#include "world/CustomCameraShaker.h"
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
constexpr float kClipToleranceSquared = 0.0001f;
constexpr float kPositionPenetration = 0.01f;

using schemeeight::FlatUnit;

// The route test of an aim at `target`, kept for 0.1 s of unscaled time while hero and target stay
// within 0.3 m (only on the cheap poll, never when physics is synchronised for a real start).
template <typename RouteTest>
bool CachedChargeRouteTest(SchemeEightState& s, engine::Component* target, Vec3 at, bool syncPhysics,
                           RouteTest&& routeClear) {
  const float now = engine::Time::unscaledTime();
  const Vec3 targetAt = target->transform().position();
  if (!syncPhysics && CustomConstants::SCHEME_EIGHT_CHARGE_AIM_CHEAP_POLL &&
      s.schemeEightChargeRouteTarget.Get() == target &&
      now - s.schemeEightChargeRouteTime < CustomConstants::SCHEME_EIGHT_CHARGE_ROUTE_CACHE_SECONDS &&
      (at - s.schemeEightChargeRoutePlayerPosition).SqrMagnitude() <
          CustomConstants::SCHEME_EIGHT_CHARGE_ROUTE_CACHE_MOVE_SQUARED &&
      (targetAt - s.schemeEightChargeRouteTargetPosition).SqrMagnitude() <
          CustomConstants::SCHEME_EIGHT_CHARGE_ROUTE_CACHE_MOVE_SQUARED)
    return s.schemeEightChargeRouteResult;
  const bool clear = routeClear();
  s.schemeEightChargeRouteTarget = target;
  s.schemeEightChargeRouteTime = now;
  s.schemeEightChargeRoutePlayerPosition = at;
  s.schemeEightChargeRouteTargetPosition = targetAt;
  s.schemeEightChargeRouteResult = clear;
  return clear;
}

bool ApproximatelyEqual(float a, float b) {
  return std::fabs(a - b) <
         std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), 8.0f * std::numeric_limits<float>::denorm_min());
}

bool IsUsableDestructible(engine::Component* candidate, CustomDestructable*& destructible) {
  destructible = dynamic_cast<CustomDestructable*>(candidate);
  return destructible && candidate->isActiveAndEnabled() && destructible->IsDestructable() &&
         !destructible->IsDestroyed();
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

// ---- Targets ----

bool SchemeEightCharge::IsSchemeEightChargeTarget(const EnemyCharacter* enemy, Vec3 cameraForward, Vec3 facing,
                                                  bool requireWedge, float& angle, float& distance) const {
  angle = kInfinity;
  distance = kInfinity;
  const CustomCharacter* hero = hero_->character.Get();
  if (!hero || !engine::IsAlive(enemy) || !enemy->isAlive || enemy->deathStarted || !enemy->isActiveAndEnabled() ||
      enemy->friendly == hero->friendly)
    return false;
  const Vec3 from = hero_->transform().position();
  const Vec3 offset = Flat(enemy->transform().position() - from);
  const float squared = offset.SqrMagnitude();
  if (squared <= kMinimumAimSquared || squared > kRangeSquared) return false;
  distance = std::sqrt(squared);
  angle = schemeeight::DegreesBetween(cameraForward, offset);
  if (facing.SqrMagnitude() > 0.0f) angle = std::min(angle, schemeeight::DegreesBetween(facing, offset));
  if (requireWedge && angle > SchemeEightChargeHalfAngle) return false;
  const Vec3 up{0.0f, kSightHeight, 0.0f};
  return !engine::Physics::Linecast(from + up, enemy->transform().position() + up, CustomUtils::GetDungeonMask(),
                                    QTI::Ignore);
}

bool SchemeEightCharge::IsSchemeEightChargeTargetInMeleeReach(const EnemyCharacter* enemy) const {
  if (!CustomConstants::SCHEME_EIGHT_CHARGE_BLOCKED_IN_MELEE_RANGE || !engine::IsAlive(enemy)) return false;
  if (schemeeight::HorizontalDistance(enemy->transform().position(), hero_->transform().position()) >
      SchemeEightChargeMeleeCheckRange)
    return false;
  return CustomUtils::IsWithinBasicMeleeReach(hero_->character.Get(), enemy, 0.0f);
}

bool SchemeEightCharge::IsSchemeEightChargeDestructibleInMeleeReach(const engine::Component* destructible) const {
  if (!CustomConstants::SCHEME_EIGHT_CHARGE_BLOCKED_IN_MELEE_RANGE || !engine::IsAlive(destructible)) return false;
  if (schemeeight::HorizontalDistance(destructible->transform().position(), hero_->transform().position()) >
      SchemeEightChargeMeleeCheckRange)
    return false;
  return CustomUtils::IsSchemeEightMeleeTargetInRange(hero_->character.Get(), destructible);
}

bool SchemeEightCharge::TryGetSchemeEightChargeDestructible(engine::Component* candidate, engine::Collider*& body) {
  body = nullptr;
  CustomDestructable* destructible = nullptr;
  if (!CustomConstants::SCHEME_EIGHT_CHARGE_DESTRUCTIBLES || !engine::IsAlive(candidate) ||
      !IsUsableDestructible(candidate, destructible))
    return false;
  if (schemeEightChargeDestructibleBodyOwner.Get() != candidate || !schemeEightChargeDestructibleBody) {
    schemeEightChargeDestructibleBodyOwner = candidate;
    schemeEightChargeDestructibleBody = CustomUtils::GetSchemeEightMeleeBody(candidate);
  }
  engine::Collider* found = schemeEightChargeDestructibleBody.Get();
  if (!schemeeight::IsUsable(found)) return false;
  const Vec3 at = hero_->transform().position();
  const Vec3 nearest = found->bounds().ClosestPoint(at);
  if (schemeeight::HorizontalDistance(nearest, at) > CustomConstants::SCHEME_EIGHT_CHARGE_RANGE) return false;
  body = found;
  return true;
}

EnemyCharacter* SchemeEightCharge::FindSchemeEightChargeWedgeTarget(Vec3 cameraForward, Vec3 facing,
                                                                    bool skipMeleeReach) const {
  if (!CharacterManager::IsInstanceSet()) return nullptr;
  EnemyCharacter* best = nullptr;
  float bestAngle = kInfinity;
  float bestDistance = kInfinity;
  for (const engine::Ref<EnemyCharacter>& ref : CharacterManager::Instance().enemyCharacters) {
    EnemyCharacter* enemy = ref.Get();
    float angle = kInfinity, distance = kInfinity;
    if (!IsSchemeEightChargeTarget(enemy, cameraForward, facing, true, angle, distance)) continue;
    if (skipMeleeReach && IsSchemeEightChargeTargetInMeleeReach(enemy)) continue;
    const bool better = !best || (ApproximatelyEqual(angle, bestAngle) ? distance < bestDistance : angle < bestAngle);
    if (!better) continue;
    best = enemy;
    bestAngle = angle;
    bestDistance = distance;
  }
  return best;
}

// ---- Aim ----

bool SchemeEightCharge::CanStartSchemeEightCharge() {
  Vec3 direction;
  float distance = 0.0f;
  EnemyCharacter* target = nullptr;
  if (!CustomConstants::SCHEME_EIGHT_CHARGE_AIM_CHEAP_POLL)
    return TryGetSchemeEightChargeAim(direction, distance, target, true);
  SchemeEightState& s = hero_->schemeEightState();
  const int frame = engine::Time::frameCount();
  if (s.schemeEightChargeAimFrame != frame) {
    s.schemeEightChargeAimResult = TryGetSchemeEightChargeAim(direction, distance, target, false);
    s.schemeEightChargeAimFrame = frame;
  }
  return s.schemeEightChargeAimResult;
}

bool SchemeEightCharge::TryGetSchemeEightChargeAim(Vec3& direction, float& distance, EnemyCharacter*& target,
                                                   bool syncPhysics) {
  direction = {};
  distance = CustomConstants::SCHEME_EIGHT_CHARGE_RANGE;
  target = nullptr;
  schemeEightChargeAimedDestructible = nullptr;
  PlayerCharacter* hero = hero_->player.Get();
  CustomCharacter* c = hero_->character.Get();
  if (!hero || !c || !CustomUtils::IsFreeMovement(hero) || !c->isAlive || c->rooted || c->frozen || c->stunned ||
      hero_->schemeEightChargePrepared || hero_->schemeEightChargeActive)
    return false;
  engine::Camera* camera = hero->cameraBack ? hero_->GetPlayerViewCamera() : engine::Camera::main();
  if (!camera) return false;
  const Vec3 cameraForward = FlatUnit(camera->transform().forward());
  if (cameraForward.SqrMagnitude() <= 0.0f) return false;
  const bool unified =
      CustomConstants::SCHEME_EIGHT_CHARGE_USES_UNIFIED_TARGET && CustomConstants::SCHEME_EIGHT_UNIFIED_TARGETING;
  const Vec3 facing = unified ? FlatUnit(hero_->transform().forward()) : Vec3{};
  if (syncPhysics || !CustomConstants::SCHEME_EIGHT_CHARGE_AIM_CHEAP_POLL) engine::Physics::SyncTransforms();

  engine::Component* object = nullptr;
  engine::Collider* body = nullptr;
  float angle = 0.0f, range = 0.0f;
  if (unified) {
    // A remembered lock, then the camera aim, then the current target: a pick already in melee
    // reach refuses the charge rather than looking further.
    const PlayerControls* ctl = hero_->controls.Get();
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
    if (!target && !object && hero_->IsSchemeEightCameraAimActive()) {
      if (EnemyCharacter* aimed = FindSchemeEightChargeWedgeTarget(cameraForward, {}, false)) {
        if (IsSchemeEightChargeTargetInMeleeReach(aimed)) return false;
        target = aimed;
      }
    }
    if (!target && !object) {
      engine::Component* currentTarget = hero->targetCharacter.Get();
      auto* current = CustomCharacter::EnemyOf(currentTarget);
      if (current && IsSchemeEightChargeTarget(current, cameraForward, facing, false, angle, range)) {
        if (IsSchemeEightChargeTargetInMeleeReach(current)) return false;
        target = current;
      } else if (!current && currentTarget && s8intent::IsSchemeEightSkillDestructibleAllowed(hero, currentTarget) &&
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
  if (!target && !object) target = FindSchemeEightChargeWedgeTarget(cameraForward, facing, true);
  if (object) return TryGetSchemeEightChargeDestructibleAim(object, body, syncPhysics, direction, distance);
  if (!target) return false;

  const Vec3 at = hero_->transform().position();
  const Vec3 aimPoint = CustomConstants::SCHEME_EIGHT_CHARGE_STOPS_AT_ENEMY_SPACING
                            ? GetSchemeEightChargeRestPosition(target)
                            : target->transform().position();
  const Vec3 offset = Flat(aimPoint - at);
  distance = offset.Magnitude();
  direction = distance <= 0.00001f ? Vec3{} : offset / distance;
  engine::CapsuleCollider* capsule = hero_->GetSchemeEightMovementCollider();
  if (!capsule) return false;
  float spacingStop = -1.0f;
  if (CustomConstants::SCHEME_EIGHT_CHARGE_STOPS_AT_ENEMY_SPACING) {
    spacingStop = GetSchemeEightChargeStopDistance(target, capsule, distance);
    if (spacingStop <= SchemeEightChargeMinimumStop) return false;
  }
  if (!CustomConstants::SCHEME_EIGHT_CHARGE_SAFE_ROUTE) {
    engine::RaycastHit hit;
    return !hero_->movementResolver().TryGetSchemeEightMovementCollision(
               direction * distance, capsule, CustomUtils::GetDungeonOrCharacterMask(), hit, {}) ||
           hit.distance > 0.04f;
  }
  return CachedChargeRouteTest(hero_->schemeEightState(), target, at, syncPhysics, [&] {
    return IsSchemeEightChargeRouteClear(capsule, direction, distance, spacingStop);
  });
}

bool SchemeEightCharge::TryGetSchemeEightChargeDestructibleAim(engine::Component* destructible, engine::Collider* body,
                                                               bool syncPhysics, Vec3& direction, float& distance) {
  direction = {};
  if (!destructible || !body) return false;
  const Vec3 at = hero_->transform().position();
  const Vec3 offset = Flat(body->bounds().ClosestPoint(at) - at);
  if (offset.SqrMagnitude() <= kMinimumAimSquared) return false;
  distance = offset.Magnitude();
  direction = offset / distance;
  engine::CapsuleCollider* capsule = hero_->GetSchemeEightMovementCollider();
  if (!capsule) return false;
  Vec3 centre;
  float radius = 0.0f, half = 0.0f;
  SchemeEightMovementResolver::GetSchemeEightCapsuleGeometry(*capsule, centre, radius, half);
  const float spacingStop = distance - radius - SchemeEightChargeDestructibleStopMargin;
  if (spacingStop <= SchemeEightChargeMinimumStop) return false;
  schemeEightChargeAimedDestructible = destructible;
  if (!CustomConstants::SCHEME_EIGHT_CHARGE_SAFE_ROUTE) return true;
  return CachedChargeRouteTest(hero_->schemeEightState(), destructible, at, syncPhysics, [&] {
    return IsSchemeEightChargeRouteClear(capsule, direction, distance, spacingStop);
  });
}

// ---- Stop, route, hazards ----

Vec3 SchemeEightCharge::GetSchemeEightChargeRestPosition(const CustomCharacter* target) {
  if (!target) return Vec3{};
  // A stepping enemy is charged where it will stand.
  if (EnemyAIController* ai = CustomController::EnemyAIOf(target->controller.Get()))
    return ai->GetSchemeEightRestPosition();
  return target->transform().position();
}

float SchemeEightCharge::GetSchemeEightChargeStopDistance(const CustomCharacter* target,
                                                          engine::CapsuleCollider* capsule,
                                                          float centerDistance) const {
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

bool SchemeEightCharge::IsSchemeEightChargeRouteClear(engine::CapsuleCollider* capsule, Vec3 direction, float distance,
                                                      float spacingStop) {
  if (!capsule) return false;
  Vec3 centre;
  float radius = 0.0f, half = 0.0f;
  SchemeEightMovementResolver::GetSchemeEightCapsuleGeometry(*capsule, centre, radius, half);
  const float stop = spacingStop > 0.0f ? spacingStop : distance - 2.0f * radius;
  if (stop <= SchemeEightChargeMinimumStop) return true;
  const Vec3 move = direction * stop;
  if (!LevelManager::InCity() && DataModel::IsInstanceSet()) {
    const Vec3 clipped = DataModel::Instance().ClipMovementToExistingCells(hero_->transform().position(), move);
    if ((clipped - move).SqrMagnitude() > kClipToleranceSquared) return false;
  }
  engine::RaycastHit hit;
  if (hero_->movementResolver().TryGetSchemeEightMovementCollision(move, capsule, CustomUtils::GetDungeonMask(), hit,
                                                                   {}) &&
      hit.distance < stop)
    return false;
  float hazard = kInfinity;
  return !TryGetSchemeEightChargeHazard(capsule, move, hazard);
}

bool SchemeEightCharge::IsSchemeEightChargeHazardCollider(const engine::Collider* collider) {
  if (!engine::IsAlive(collider) || !collider->sceneObject().CompareTag("Obst")) return false;
  const std::string& name = collider->sceneObject().GetName();
  return StartsWith(name, "WaterCollider") || StartsWith(name, "InvisibleObstacle") || StartsWith(name, "HoleCollider");
}

bool SchemeEightCharge::TryGetSchemeEightChargeHazard(engine::CapsuleCollider* capsule, Vec3 movement,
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
  std::vector<engine::RaycastHit>& hits = hero_->schemeEightState().freeMovementCollisionHits;
  bool found = false;
  const auto scan = [&](int count) {
    for (int i = 0; i < count; ++i) {
      if (!IsSchemeEightChargeHazardCollider(hits[i].collider.Get())) continue;
      if (hits[i].distance < hazardDistance) hazardDistance = hits[i].distance;
      found = true;
    }
  };
  const Vec3 up{0.0f, half, 0.0f};
  scan(s8q::CapsuleCast(centre + up, centre - up, radius, direction, reach, mask, QTI::Collide, hits));
  const Vec3 feet = hero_->transform().position();
  const Vec3 foot{centre.x, feet.y + SchemeEightChargeFootSweepHeight, centre.z};
  scan(schemeeight::FillGrowing(hits, [&](std::vector<engine::RaycastHit>& buffer) {
    return engine::Physics::SphereCastNonAlloc(foot, radius, direction, buffer, reach, mask, QTI::Collide);
  }));
  return found;
}

bool SchemeEightCharge::IsSchemeEightChargePositionClear(engine::CapsuleCollider* capsule) {
  return capsule &&
         !hero_->movementResolver().IsSchemeEightPenetratedDeeperThan(
             capsule, {}, hero_->schemeEightChargeDirection, CustomUtils::GetDungeonMask(), kPositionPenetration);
}

// ---- Preparing ----

bool SchemeEightCharge::TryPrepareSchemeEightCharge() {
  hero_->schemeEightState().schemeEightChargeAimFrame = -1;
  Vec3 direction;
  float distance = 0.0f;
  EnemyCharacter* target = nullptr;
  if (!TryGetSchemeEightChargeAim(direction, distance, target, true)) return false;
  PlayerCharacter* hero = hero_->player.Get();
  hero_->schemeEightChargeDirection = direction;
  hero_->schemeEightChargeDistance = distance;
  hero_->schemeEightChargeStopDistance = distance;
  hero_->schemeEightChargeTarget = target;
  schemeEightChargeDestructible = target ? nullptr : schemeEightChargeAimedDestructible.Get();
  schemeEightChargeAimedDestructible = nullptr;
  if (target && CustomConstants::SCHEME_EIGHT_CHARGE_STOPS_AT_ENEMY_SPACING)
    hero_->schemeEightChargeStopDistance =
        GetSchemeEightChargeStopDistance(target, hero_->GetSchemeEightMovementCollider(), distance);
  if (auto* ai = target ? CustomController::EnemyAIOf(target->controller.Get()) : nullptr)
    ai->schemeEightIncomingCharge = hero_;
  schemeEightChargePreparedTime = engine::Time::time();
  engine::Component* aimed = target ? static_cast<engine::Component*>(target) : schemeEightChargeDestructible.Get();
  hero_->schemeEightChargeHadTarget = aimed != nullptr;
  if (direction.SqrMagnitude() > 0.0f) {
    // The hero turns; the camera rig keeps its place and heading in the world.
    engine::SceneObject* rig = hero ? hero->cameraBack.Get() : nullptr;
    const Vec3 rigPosition = rig ? rig->transform().position() : Vec3{};
    const engine::Quat rigRotation = rig ? rig->transform().rotation() : engine::Quat{};
    hero_->transform().SetRotation(engine::Quat::LookRotation(direction));
    if (rig) {
      rig->transform().SetPosition(rigPosition);
      rig->transform().SetRotation(rigRotation);
    }
    hero_->freeMovement().UpdateFreeMovementOrientation();
  }
  // The charged one becomes the hero's camera-centred target.
  if (hero && aimed && CustomConstants::SCHEME_EIGHT_UNIFIED_TARGETING && hero->targetCharacter.Get() != aimed)
    CustomUtils::SetCameraCenteredBowTarget(hero, aimed);
  hero_->schemeEightChargePrepared = true;
  return true;
}

// ---- Scheme-eight dash ----

namespace {

// Ends a dash however its routine ends: put back where the capsule was last clear, then cleared.
class DashFinish {
 public:
  explicit DashFinish(PlayerController* controller) : controller_(controller) {}
  DashFinish(const DashFinish&) = delete;
  DashFinish& operator=(const DashFinish&) = delete;
  ~DashFinish() {
    PlayerController* c = controller_.Get();
    if (!c) return;
    CustomCharacter* hero = c->character.Get();
    engine::CapsuleCollider* capsule = hero ? c->GetSchemeEightMovementCollider() : nullptr;
    if (CustomConstants::SCHEME_EIGHT_CHARGE_SAFE_DASH && hero && capsule) {
      engine::Physics::SyncTransforms();
      if (!c->charge().IsSchemeEightChargePositionClear(capsule)) {
        c->transform().SetPosition(c->charge().schemeEightChargeSafePosition);
        hero->GetCellPosition();
      }
    }
    c->charge().ClearSchemeEightCharge(true);
  }

 private:
  engine::Ref<PlayerController> controller_;
};

bool DashGoesOn(const CustomCharacter* c) { return c && c->isAlive && !c->rooted && !c->interrupted; }

}  // namespace

void SchemeEightCharge::ClearSchemeEightCharge(bool restoreIdle) {
  const bool wasPrepared = hero_->schemeEightChargePrepared;
  const bool wasActive = hero_->schemeEightChargeActive;
  hero_->schemeEightChargePrepared = false;
  hero_->schemeEightChargeActive = false;
  schemeEightChargeDestructible = nullptr;
  hero_->schemeEightChargeTarget = nullptr;
  CustomCharacter* c = hero_->character.Get();
  if ((!wasPrepared && !wasActive) || !c) return;
  c->chargeRequested = false;
  c->attackStarted = false;
  c->rangedAttackStarted = false;
  if (wasActive) {
    c->movementStarted = false;
    c->movingForward = false;
    if (CharacterModel* model = c->model.Get()) model->AnimationEnd(model->A__CHARGE);
    if (restoreIdle && c->isAlive && DataModel::IsInstanceSet()) {
      c->GetCellPosition();
      if (CharacterManager::IsInstanceSet()) CharacterManager::Instance().RecalculateAIPathfinding();
    }
  }
  hero_->schemeEightAttackWasActive = false;
  if (restoreIdle && c->isAlive && !c->frozen && !c->stunned && !c->teleportRequested && !c->teleportInProgress)
    c->SetIdle();
}

engine::Routine SchemeEightCharge::SchemeEightChargeCoroutine() {
  engine::Ref<CustomCharacter> self = hero_->character;
  CustomCharacter* c = self.Get();
  if (!c) co_return;
  DashFinish finish(hero_);
  hero_->Play("CHARGE");
  c->ClearNextFacingInteractable();
  CharacterModel* model = c->model.Get();
  if (model) model->AnimationStart(model->A__CHARGE);
  const bool stopsAtSpacing = CustomConstants::SCHEME_EIGHT_CHARGE_STOPS_AT_ENEMY_SPACING;
  float remaining = stopsAtSpacing && hero_->schemeEightChargeTarget ? hero_->schemeEightChargeStopDistance
                                                                     : hero_->schemeEightChargeDistance;
  const float speed = remaining / PlayerController::ChargeDuration(remaining);
  const float fixedY = hero_->transform().position().y;
  engine::Collider* impact = nullptr;
  const bool safeDash = CustomConstants::SCHEME_EIGHT_CHARGE_SAFE_DASH;
  engine::CapsuleCollider* dashCapsule = hero_->GetSchemeEightMovementCollider();
  schemeEightChargeSafePosition = hero_->transform().position();
  const engine::Vec3 direction = hero_->schemeEightChargeDirection;

  while (self && remaining > 0.02f && DashGoesOn(c)) {
    if (GameManager::IsGamePaused() || c->frozen || c->stunned) {
      co_await engine::NextFrame{};
      continue;
    }
    engine::Physics::SyncTransforms();
    if (safeDash && dashCapsule) {
      if (!IsSchemeEightChargePositionClear(dashCapsule)) {
        hero_->transform().SetPosition(schemeEightChargeSafePosition);
        c->GetCellPosition();
        break;
      }
      schemeEightChargeSafePosition = hero_->transform().position();
    }
    float step =
        std::min(remaining, speed * std::min(engine::Time::deltaTime(), PlayerController::MAX_STEP_FRAME_TIME));
    bool blocked = false;
    engine::Collider* ring = nullptr;
    if (stopsAtSpacing && dashCapsule &&
        hero_->movementResolver().TryGetSchemeEightChargeRingOverlap(dashCapsule, direction, ring)) {
      impact = ring;
      hero_->freeMovement().movementDiagnosticBlocker = ring;
      hero_->movementDiagnosticGate = "charge ring overlap";
      break;
    }
    engine::RaycastHit hit;
    if (hero_->movementResolver().TryGetSchemeEightMovementCollision(
            direction * step, dashCapsule, CustomUtils::GetDungeonOrCharacterMask(), hit, {})) {
      impact = hit.collider.Get();
      step = std::min(step, std::max(hit.distance - 0.02f, 0.0f));
      blocked = true;
    }
    float distance = 0.0f;
    engine::RaycastHit spacing;
    if (stopsAtSpacing && dashCapsule && step > 0.0f &&
        hero_->movementResolver().TryGetSchemeEightEnemySpacingCollision(direction * step, dashCapsule, {}, false,
                                                                         false, spacing) &&
        spacing.distance < step + 0.02f) {
      impact = spacing.collider.Get();
      blocked = true;
      step = std::max(spacing.distance - 0.02f, 0.0f);
    }
    if (safeDash && dashCapsule && TryGetSchemeEightChargeHazard(dashCapsule, direction * step, distance) &&
        distance < step + 0.02f) {
      impact = nullptr;
      blocked = true;
      step = std::max(distance - 0.02f, 0.0f);
    }
    const engine::Vec3 wanted = direction * step;
    const engine::Vec3 move = hero_->ClipSchemeEightMovementToDungeon(wanted);
    const engine::Vec3 at = hero_->transform().position();
    hero_->transform().SetPosition({at.x + move.x, fixedY, at.z + move.z});
    remaining -= move.Magnitude();
    c->GetCellPosition();
    if (move.Magnitude() + 1e-5f < wanted.Magnitude() || blocked) break;
    co_await engine::NextFrame{};
  }
  if (!self || !DashGoesOn(c)) co_return;

  auto* hero = CustomCharacter::HeroOf(c);
  CustomCharacter* target = hero_->schemeEightChargeTarget.Get();
  if (!impact && stopsAtSpacing && target && target->isAlive && !target->deathStarted &&
      CustomUtils::IsWithinBasicMeleeReach(c, target, 0.0f))
    if (CustomController* tc = target->controller.Get()) impact = tc->GetActiveCharacterCollider();
  engine::Component* destructible = schemeEightChargeDestructible.Get();
  if (!impact && destructible && CustomUtils::IsSchemeEightMeleeTargetInRange(hero, destructible)) {
    impact = schemeEightChargeDestructibleBodyOwner.Get() == destructible && schemeEightChargeDestructibleBody
                 ? schemeEightChargeDestructibleBody.Get()
                 : CustomUtils::GetSchemeEightMeleeBody(destructible);
  }
  CustomCharacter* struck = impact ? impact->GetComponentInParent<CustomCharacter>(true) : nullptr;
  CustomDestructable* broken = impact && !struck ? CustomUtils::GetDestructable(impact) : nullptr;
  if (struck && struck != c && struck->isAlive && !struck->deathStarted && struck->friendly != c->friendly) {
    if (c->usedAttack) {
      std::shared_ptr<CustomAttack> attack = c->usedAttack->Clone();
      attack->interrupts = true;
      struck->ReceiveDamage(c, attack.get(), c->ComboPercentageDamageBonus(), c->ComboCriticalChanceBonus(),
                            attack->hitType);
    }
    struck->ShowHitEffect(c, HitEffectType::WHITE);
    CustomCameraShaker::BigExplosion();
  } else if (broken && broken->IsDestructable() && !broken->IsDestroyed()) {
    broken->Damage(&hero_->transform(), c, HitEffectType::WHITE);
    CustomCameraShaker::BigExplosion();
  } else if (hero_->schemeEightChargeHadTarget) {
    if (auto* warden = WardenCharacter::Of(c); warden && warden->Skills())
      if (ChargeSkill* charge = warden->Skills()->ChargeSkill()) charge->CancelCast();
  }
}

bool SchemeEightCharge::IsSchemeEightChargeInProgress() const {
  return hero_->schemeEightChargeActive ||
         (hero_->schemeEightChargePrepared &&
          engine::Time::time() - schemeEightChargePreparedTime < SchemeEightChargeWindUpAwarenessSeconds);
}

// ---- The controller's forwards ----

// The state is reachable from a const controller already; the collaborator's const members change
// nothing.
SchemeEightCharge& PlayerSchemeEightCalls::charge() const { return schemeEightState_.Get().charge.For(Hero()); }
bool PlayerSchemeEightCalls::TryGetSchemeEightChargeHazard(engine::CapsuleCollider* capsule, engine::Vec3 movement,
                                                           float& hazardDistance) {
  return charge().TryGetSchemeEightChargeHazard(capsule, movement, hazardDistance);
}
bool PlayerSchemeEightCalls::TryGetSchemeEightChargeAim(engine::Vec3& direction, float& distance,
                                                        EnemyCharacter*& target, bool syncPhysics) {
  return charge().TryGetSchemeEightChargeAim(direction, distance, target, syncPhysics);
}
float PlayerSchemeEightCalls::GetSchemeEightChargeStopDistance(const CustomCharacter* target,
                                                               engine::CapsuleCollider* capsule,
                                                               float centerDistance) const {
  return charge().GetSchemeEightChargeStopDistance(target, capsule, centerDistance);
}
bool PlayerSchemeEightCalls::IsSchemeEightChargeHazardCollider(const engine::Collider* collider) {
  return SchemeEightCharge::IsSchemeEightChargeHazardCollider(collider);
}
bool PlayerSchemeEightCalls::TryPrepareSchemeEightCharge() { return charge().TryPrepareSchemeEightCharge(); }
bool PlayerSchemeEightCalls::CanStartSchemeEightCharge() { return charge().CanStartSchemeEightCharge(); }

}  // namespace game
