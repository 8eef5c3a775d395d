// What the free-moving hero faces while it blocks: a trap projectile about to hit it, else its
// enemy target or the enemy that threatens it most; once the camera turns by 3 degrees the
// camera heading leads and the choice is renewed every 0.1 s within 30 degrees of it.
#include <cmath>
#include <limits>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomProjectile.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "foundation/CustomUtils.h"
#include "player/PlayerController.h"
#include "schemeeight/IncomingTrapProjectileResolver.h"
#include "schemeeight/SchemeEightAimMemory.h"
#include "schemeeight/SchemeEightFacing.h"
#include "schemeeight/SchemeEightMeleeTargets.h"
#include "types/CharacterClass.h"
#include "world/AbstractDestructable.h"

namespace game {

namespace {

// Keeps a blocking hero turned toward one thing at a time, taken in the order projectile, facing
// target, plain direction. The begin step stores the starting camera heading, a first target and
// the hero's own forward. The update step drops stored choices that no longer hold, rescans if the
// camera leads, then turns by a step scaled to frame time. Both stored choices live on the
// controller; the selectors return a candidate and leave storing it to their callers. One impact
// test serves the projectile scan and the recheck of a projectile already held.
constexpr float kSnap = std::numeric_limits<float>::max();
constexpr float kMinimumCastRadius = 0.05f;

engine::Vec3 Flat(engine::Vec3 v) { return {v.x, 0.0f, v.z}; }

// The angle comes from the dot product over both lengths, so (0,0,1) against (1,0,1) gives 1 /
// 1.414 and 45 degrees. A near-zero vector counts as 0 degrees, straight ahead. The clamp keeps
// rounding from pushing the ratio past 1, where acos would return NaN. Nothing is flattened here,
// so callers pass horizontal vectors.
float HorizontalAngle(engine::Vec3 from, engine::Vec3 offset) {
  const float lengths = from.Magnitude() * offset.Magnitude();
  if (lengths < 1e-15f) return 0.0f;
  return std::acos(std::clamp(engine::Vec3::Dot(from, offset) / lengths, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
}

}  // namespace

// Clears the stored projectile before any early return, so a false result leaves none behind. The
// camera's forward and the hero's forward are both offered to the selector, and the camera rig
// stands in when there is no view camera.
bool SchemeEightFacing::TryFaceIncomingTrapProjectile() {
  hero_->schemeEightBlockProjectileTarget = nullptr;
  PlayerCharacter* hero = hero_->player.Get();
  engine::SceneObject* rig = hero ? hero->cameraBack.Get() : nullptr;
  if (!rig) return false;
  const engine::Camera* camera = hero_->GetPlayerViewCamera();
  const engine::Vec3 cameraForward = camera ? camera->transform().forward() : rig->transform().forward();
  CustomProjectile* projectile = SelectSchemeEightIncomingProjectile(cameraForward, hero->transform().forward());
  hero_->schemeEightBlockProjectileTarget = projectile;
  if (!projectile) return false;
  const engine::Vec3 offset = Flat(projectile->transform().position() - hero->transform().position());
  // A projectile straight above or below has no horizontal direction to look along, so the turn is
  // skipped, yet the result is still true because the projectile was chosen. The huge step limit
  // completes the turn in one call.
  if (offset.x != 0.0f || offset.z != 0.0f) ApplySchemeEightPlayerRotation(engine::Quat::LookRotation(offset), kSnap);
  return true;
}

// Outside free movement this returns before setting the steering flag, and
// UpdateSchemeEightBlockFacing then calls it again on its next run.
void SchemeEightFacing::BeginSchemeEightBlockFacing() {
  PlayerCharacter* hero = hero_->player.Get();
  if (!CustomUtils::IsFreeMovement(hero)) return;
  hero_->schemeEightBlockSteeringActive = true;
  hero_->schemeEightBlockCameraSteeringActive = false;
  schemeEightBlockInitialCameraHeading = GetSchemeEightCameraHeading();
  // Zero makes the first scan due at once when the camera takes over, instead of after a full
  // interval.
  hero_->schemeEightBlockNextTargetScan = 0.0f;
  engine::Component* target = hero->targetCharacter.Get();
  // A current target that is not an enemy, such as a destructible, gives way to a threat; with no
  // threat it is kept.
  if (!CustomCharacter::EnemyOf(target))
    if (EnemyCharacter* threat = SelectSchemeEightBlockThreat()) target = threat;
  hero_->schemeEightBlockFacingTarget = target;
  const engine::Vec3 forward = Flat(hero->transform().forward());
  schemeEightBlockFallbackDirection = forward.Normalized();
}

// Ranks recent attackers above enemies that are merely in their attacking state against the hero,
// and by full 3D distance within each group. Returns null when neither kind is valid.
EnemyCharacter* SchemeEightFacing::SelectSchemeEightBlockThreat() const {
  if (!CharacterManager::IsInstanceSet()) return nullptr;
  const PlayerCharacter* hero = hero_->player.Get();
  if (!hero) return nullptr;
  EnemyCharacter* best = nullptr;
  bool bestRecent = false;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const engine::Ref<EnemyCharacter>& ref : CharacterManager::Instance().enemyCharacters) {
    EnemyCharacter* enemy = ref.Get();
    if (!enemy || !enemy->isAlive || enemy->deathStarted || enemy->friendly) continue;
    const bool recent = hero_->IsSchemeEightRecentAttacker(enemy);
    const EnemyAIController* ai = enemy->Controller();
    const bool attacking =
        ai && ai->targetCharacter.Get() == hero && ai->currentState == EnemyAIController::State::ATTACKING;
    // Once a recent attacker is held, enemies that are only attacking are passed over without
    // measuring them.
    if (!recent && !(attacking && !bestRecent)) continue;
    const float distance = (enemy->transform().position() - hero->transform().position()).Magnitude();
    // An attacking enemy at 2 is replaced by a recent attacker at 6, and that one by a recent
    // attacker at 4. Distance decides only between enemies of the same kind.
    const bool better = !best || (recent && !bestRecent) || (recent == bestRecent && distance < bestDistance);
    // Validity is tested last, for candidates that would win. An invalid one leaves the best and
    // its distance untouched, so it cannot shut out a farther valid enemy.
    if (!better || !IsSchemeEightValidFacingEnemy(enemy)) continue;
    best = enemy;
    bestRecent = recent;
    bestDistance = distance;
  }
  return best;
}

// Eligibility has to come first, because the distance below dereferences both pointers. After that
// either melee reach or the block range is enough, so an enemy within melee reach is accepted
// whatever its centre distance.
bool SchemeEightFacing::IsSchemeEightValidFacingEnemy(const EnemyCharacter* enemy) const {
  const PlayerCharacter* hero = hero_->player.Get();
  if (!s8melee::IsEligibleSchemeEightActionEnemy(hero, enemy)) return false;
  return CustomUtils::IsSchemeEightMeleeTargetInRange(hero, enemy) ||
         (enemy->transform().position() - hero->transform().position()).Magnitude() <= SchemeEightBlockTargetRange;
}

// Lower is better: 0 within melee reach, 1 up to the split distance, 2 beyond it or when hero or
// enemy is missing.
int SchemeEightFacing::GetSchemeEightBlockRangeTier(const EnemyCharacter* enemy) const {
  const PlayerCharacter* hero = hero_->player.Get();
  if (!hero || !enemy) return 2;
  if (CustomUtils::IsSchemeEightMeleeTargetInRange(hero, enemy)) return 0;
  return (enemy->transform().position() - hero->transform().position()).Magnitude() <= SchemeEightBlockRangeTierSplit
             ? 1
             : 2;
}

// Finds the best enemy inside the cone around the desired direction, then lets the current one
// keep its place if it is nearly as good. Without that second part two enemies at similar angles
// could swap on successive scans.
EnemyCharacter* SchemeEightFacing::SelectSchemeEightEnemyForHeading(engine::Vec3 desiredDirection,
                                                                    EnemyCharacter* current) const {
  if (!CharacterManager::IsInstanceSet()) return nullptr;
  const PlayerCharacter* hero = hero_->player.Get();
  if (!hero) return nullptr;
  EnemyCharacter* best = nullptr;
  int bestTier = 0;
  float bestAngle = 0.0f, bestDistance = 0.0f;
  for (const engine::Ref<EnemyCharacter>& ref : CharacterManager::Instance().enemyCharacters) {
    EnemyCharacter* enemy = ref.Get();
    if (!IsSchemeEightValidFacingEnemy(enemy)) continue;
    const engine::Vec3 offset = Flat(enemy->transform().position() - hero->transform().position());
    const float angle = HorizontalAngle(desiredDirection, offset);
    if (angle > SchemeEightActionTargetCone) continue;
    const int tier = GetSchemeEightBlockRangeTier(enemy);
    // The squared length is enough here, since it is only compared with other squared lengths.
    const float distance = offset.SqrMagnitude();
    bool better = !best;
    if (!better) {
      // Tier outranks angle, so a tier 0 enemy at 25 degrees beats a tier 1 enemy at 3 degrees.
      // Angle, distance and finally the lower instance ID settle ties, which keeps the result
      // independent of list order.
      if (tier != bestTier)
        better = tier < bestTier;
      else if (angle != bestAngle)
        better = angle < bestAngle;
      else if (distance != bestDistance)
        better = distance < bestDistance;
      else
        better = enemy->GetInstanceID() < best->GetInstanceID();
    }
    if (!better) continue;
    best = enemy;
    bestTier = tier;
    bestAngle = angle;
    bestDistance = distance;
  }
  if (current && IsSchemeEightValidFacingEnemy(current)) {
    const float angle = GetSchemeEightFacingAngle(current, desiredDirection);
    // The best angle has meaning only when a best exists, hence the test for null first. With the
    // current enemy at 12 degrees and the best at 10, the gap of 2 must be below the margin and
    // the tiers equal for the current one to stay.
    if (angle <= SchemeEightActionTargetCone && (!best || (angle - bestAngle < SchemeEightActionTargetSwitchMargin &&
                                                           GetSchemeEightBlockRangeTier(current) == bestTier)))
      return current;
  }
  return best;
}

// Reports whether the projectile will reach the hero within the prediction window, and when. The
// time starts at infinity, so the early failures leave no usable value. Cheap state checks come
// before the cast.
bool SchemeEightFacing::TryGetSchemeEightBlockProjectileImpact(const CustomProjectile* projectile,
                                                               engine::Vec3 desiredDirection,
                                                               engine::Vec3 alternateDirection, float& timeToImpact) {
  timeToImpact = std::numeric_limits<float>::infinity();
  const PlayerCharacter* hero = hero_->player.Get();
  const PlayerControls* c = hero_->controls.Get();
  if (!hero || !c) return false;
  const CharacterClass cls = hero->characterClass;
  if (!IncomingTrapProjectileResolver::IsEligibleBlocker(c->IsSchemeEight(), cls == CharacterClass::WARDEN,
                                                         cls == CharacterClass::RANGER, cls == CharacterClass::MAGE))
    return false;
  // Writing the speed test as not greater than zero also rejects NaN.
  if (!engine::IsAlive(projectile) || !projectile->isActiveAndEnabled() || !projectile->triggerEnabled ||
      !projectile->IsBlockableTrapProjectile() || !(projectile->projectileSpeed > 0.0f))
    return false;
  const engine::Collider* body = hero_->GetActiveCharacterCollider();
  const engine::Vec3 travel = projectile->GetTravelDirection();
  if (!body || !body->enabled() || travel.SqrMagnitude() <= 0.0f) return false;
  // Being ahead of one of the two directions is enough; callers with a single direction pass it
  // twice.
  if (!IncomingTrapProjectileResolver::IsAheadOfEither(
          projectile->transform().position() - hero->transform().position(), desiredDirection, alternateDirection))
    return false;
  engine::Vec3 origin = projectile->transform().position();
  float radius = kMinimumCastRadius;
  if (const engine::Collider* own = projectile->GetComponent<engine::Collider>()) {
    const engine::Bounds bounds = own->bounds();
    origin = bounds.center;
    // The smaller horizontal half-size is used, with a floor: half-sizes of 0.3 and 0.2 give 0.2,
    // while 0.3 and 0.02 give 0.05.
    radius = std::max(kMinimumCastRadius, std::min(bounds.extents.x, bounds.extents.z));
  }
  return IncomingTrapProjectileResolver::TryGetImpactTime(origin, travel, projectile->projectileSpeed, radius,
                                                          SchemeEightBlockProjectilePredictionWindow,
                                                          &hero->transform(), &projectile->transform(), timeToImpact);
}

CustomProjectile* SchemeEightFacing::SelectSchemeEightIncomingProjectile(engine::Vec3 desiredDirection,
                                                                         engine::Vec3 alternateDirection) {
  const PlayerCharacter* hero = hero_->player.Get();
  const PlayerControls* c = hero_->controls.Get();
  if (!hero || !c || !engine::Runtime::HasCurrent()) return nullptr;
  const CharacterClass cls = hero->characterClass;
  // The impact test repeats this check for each projectile; making it here as well ends the call
  // before the scene is searched.
  if (!IncomingTrapProjectileResolver::IsEligibleBlocker(c->IsSchemeEight(), cls == CharacterClass::WARDEN,
                                                         cls == CharacterClass::RANGER, cls == CharacterClass::MAGE))
    return nullptr;
  CustomProjectile* best = nullptr;
  float bestTime = std::numeric_limits<float>::infinity();
  for (CustomProjectile* projectile : engine::Runtime::Current().FindAll<CustomProjectile>(false)) {
    float time = 0.0f;
    if (!TryGetSchemeEightBlockProjectileImpact(projectile, desiredDirection, alternateDirection, time)) continue;
    // The earliest impact wins, and the lower instance ID breaks an exact tie so the choice does
    // not depend on search order.
    if (!best || time < bestTime || (time == bestTime && projectile->GetInstanceID() < best->GetInstanceID())) {
      best = projectile;
      bestTime = time;
    }
  }
  return best;
}

void SchemeEightFacing::UpdateSchemeEightBlockFacing() {
  PlayerCharacter* hero = hero_->player.Get();
  if (!hero) return;
  if (!hero_->schemeEightBlockSteeringActive) BeginSchemeEightBlockFacing();
  const float heading = GetSchemeEightCameraHeading();
  engine::Vec3 desired, alternate;
  // The wrapped difference matters near north: from 359 to 1 the camera has turned 2 degrees, not
  // 358, so the starting direction still leads. At the activation angle itself the camera takes
  // over.
  const bool fallback = !hero_->schemeEightBlockCameraSteeringActive &&
                        std::fabs(SchemeEightAimMemory::DeltaAngle(schemeEightBlockInitialCameraHeading, heading)) <
                            SchemeEightActionSteeringActivationAngle;
  if (fallback) {
    desired = schemeEightBlockFallbackDirection;
    // Before the camera leads, a projectile ahead of either the stored direction or the hero's
    // present facing still counts.
    alternate = hero->transform().forward();
  } else {
    // Camera steering stays for the rest of the block.
    hero_->schemeEightBlockCameraSteeringActive = true;
    // The stored direction is overwritten too, so it follows the camera heading from here on.
    desired = alternate = schemeEightBlockFallbackDirection = GetSchemeEightHeadingDirection(heading);
  }
  float time = 0.0f;
  const auto* projectile = dynamic_cast<const CustomProjectile*>(hero_->schemeEightBlockProjectileTarget.Get());
  // A held projectile is tested again on each update and released once it no longer threatens a
  // hit, without waiting for the next scan.
  if (!projectile || !TryGetSchemeEightBlockProjectileImpact(projectile, desired, alternate, time))
    hero_->schemeEightBlockProjectileTarget = nullptr;
  engine::Component* target = hero_->schemeEightBlockFacingTarget.Get();
  // Until the camera leads, the target chosen at the start is kept or dropped but not replaced by
  // a scan.
  bool rechoose = !fallback;
  if (auto* enemy = CustomCharacter::EnemyOf(target)) {
    if (!IsSchemeEightValidFacingEnemy(enemy))
      hero_->schemeEightBlockFacingTarget = nullptr;
    else if (!fallback && GetSchemeEightFacingAngle(enemy, desired) > SchemeEightActionTargetCone)
      hero_->schemeEightBlockFacingTarget = nullptr;
  } else if (target) {
    const auto* d = dynamic_cast<const AbstractDestructable*>(target);
    // A destructible survives only while the starting direction leads, and then only if it is
    // still active, destructible and within melee reach.
    const bool keep = fallback && d && d->isActiveAndEnabled() && d->IsDestructable() &&
                      CustomUtils::IsSchemeEightMeleeTargetInRange(hero, d);
    if (!keep) hero_->schemeEightBlockFacingTarget = nullptr;
  }
  const float now = engine::Time::time();
  if (rechoose && now >= hero_->schemeEightBlockNextTargetScan) {
    hero_->schemeEightBlockNextTargetScan = now + SchemeEightActionTargetScanInterval;
    hero_->schemeEightBlockProjectileTarget = SelectSchemeEightIncomingProjectile(desired, desired);
    // The surviving enemy goes in as the current one and gets the switch margin; one dropped above
    // goes in as null and gets no such preference.
    hero_->schemeEightBlockFacingTarget =
        SelectSchemeEightEnemyForHeading(desired, CustomCharacter::EnemyOf(hero_->schemeEightBlockFacingTarget.Get()));
  }
  // The degrees allowed this frame, so the turning speed does not depend on frame rate.
  const float step = SchemeEightTargetRotationSpeed * engine::Time::deltaTime();
  if (engine::Component* p = hero_->schemeEightBlockProjectileTarget.Get())
    RotateSchemeEightTowardsTargetOrCamera(&p->transform(), step);
  else if (engine::Component* t = hero_->schemeEightBlockFacingTarget.Get())
    RotateSchemeEightTowardsTargetOrCamera(&t->transform(), step);
  else
    RotateSchemeEightTowardsTargetOrCamera(nullptr, step, desired);
}

}  // namespace game
