// What the free-moving hero can actually see of an enemy (its centre, its head or
// either side of its body), aim lines tested for thin walls a plain ray passes through, turning
// the hero's body without the camera, and thrown projectiles redirected at a visible part.
#include <algorithm>
#include <cmath>

#include "characters/CustomController.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomProjectile.h"
#include "combat/CustomProjectileSpell.h"
#include "engine/render/Camera.h"
#include "foundation/CustomUtils.h"
#include "schemeeight/SchemeEightGeometry.h"
#include "schemeeight/SchemeEightSight.h"
#include "types/CustomConstants.h"
#include "schemeeight/SchemeEightProjectiles.h"

namespace game::s8sight {

using engine::Vec3;
using namespace schemeeight;

namespace {

// In degrees: RotateCharacterTowardsPosition reports the hero as facing its goal once the
// remaining angle is no larger than this.
constexpr float kFacingTolerance = 0.1f;
// A quaternion dot of 0.999999 is an angle of about 0.16 degrees. Below that the body is put
// exactly on the goal instead of taking another partial step.
constexpr float kSameRotationDot = 0.999999f;

// Shared body of the two public overloads. The launch direction is replaced only when a visible
// point was found that is not behind the hero; on any early return the projectile keeps the
// direction it had.
template <class Projectile>
void AimAtVisiblePart(Projectile* projectile, const PlayerCharacter* hero, engine::Component* target) {
  if (!engine::IsAlive(projectile) || !engine::IsAlive(target) ||
      !CustomUtils::UsesSchemeEightThinProjectileWalls(hero))
    return;
  const Vec3 from = projectile->transform().position();
  Vec3 point;
  if (!CustomUtils::TryGetSchemeEightVisibleAimPoint(hero, target, from, point, true, false)) return;
  // Heights are dropped before the comparison, so a target far above or below still counts as
  // ahead. A point exactly to the side gives 0 and is accepted.
  if (Vec3::Dot(Flat(point - from), Flat(hero->transform().forward())) < 0.0f) return;
  projectile->SetLaunchDirection(point - from);
}

}  // namespace

bool IsKickEnabled(const PlayerCharacter* hero) {
  return CustomConstants::PLAYER_KICK_BREAKABLE_ENABLED && engine::IsAlive(hero) && !hero->transformed;
}

// True means the hero faces the position, which includes a position right above, below or at the
// hero, where there is nothing to turn to. False means the turn is still under way, or that free
// movement or the camera rig is absent and nothing was changed.
bool RotateCharacterTowardsPosition(PlayerCharacter* hero, Vec3 position, float maxDegreesDelta) {
  if (!CustomUtils::IsFreeMovement(hero)) return false;
  engine::SceneObject* rig = hero->cameraBack.Get();
  if (!rig) return false;
  const Vec3 offset = Flat(position - hero->transform().position());
  if (offset.SqrMagnitude() <= kFloatEpsilon) return true;
  const engine::Quat desired = engine::Quat::LookRotation(offset.Normalized());
  // The rig's world pose has to be read before the body turns, because a rig that follows the
  // hero's transform would already have swung with it afterwards.
  const Vec3 rigPosition = rig->transform().position();
  const engine::Quat rigRotation = rig->transform().rotation();
  const engine::Quat current = hero->transform().rotation();
  // An infinite or NaN step means no limit, and the body takes the goal rotation in this call.
  const bool unlimited = !std::isfinite(maxDegreesDelta);
  // The dot is compared without its sign because a quaternion and its negation describe the same
  // rotation.
  hero->transform().SetRotation(unlimited || std::fabs(engine::Quat::Dot(current, desired)) >= kSameRotationDot
                                    ? desired
                                    : engine::Quat::RotateTowards(current, desired, maxDegreesDelta));
  // The view stays where it was: only the body turns.
  rig->transform().SetPosition(rigPosition);
  rig->transform().SetRotation(rigRotation);
  return engine::Quat::Angle(hero->transform().rotation(), desired) <= kFacingTolerance;
}

// Both the hero's head and the camera must see some part of the enemy, though not necessarily the
// same part. Since both ends are raised by the same height, the range is the distance between the
// two positions, with any difference in floor height included.
bool CanSeeEnemyForSchemeEightAutoTurn(const PlayerCharacter* hero, const CustomCharacter* enemy,
                                       const engine::Camera* camera, float range) {
  if (!engine::IsAlive(hero) || !engine::IsAlive(enemy) || !engine::IsAlive(camera)) return false;
  const Vec3 eye = hero->transform().position() + Vec3{0.0f, kHeadHeight, 0.0f};
  const Vec3 head = enemy->transform().position() + Vec3{0.0f, kHeadHeight, 0.0f};
  if ((head - eye).Magnitude() > range) return false;
  Vec3 point;
  return TryGetSchemeEightVisibleEnemyPoint(eye, enemy, point, false) &&
         TryGetSchemeEightVisibleEnemyPoint(camera->transform().position(), enemy, point, false);
}

// Stricter than TryGetSchemeEightVisibleEnemyPoint: a visible head or flank does not count when
// the centre is hidden.
bool IsSchemeEightEnemyCenterVisibleFrom(Vec3 source, const CustomCharacter* enemy) {
  if (!engine::IsAlive(enemy)) return false;
  return HasSchemeEightCombatLineOfSight(source, CustomUtils::GetSchemeEightEnemyCenter(enemy), &enemy->transform());
}

// Tries the centre, the head, then the two sides, and stops at the first clear one, so the centre
// is preferred. For a living enemy, point is written even on failure and then holds the centre;
// otherwise it is left alone.
bool TryGetSchemeEightVisibleEnemyPoint(Vec3 source, const CustomCharacter* enemy, Vec3& point, bool thinClearance) {
  if (!engine::IsAlive(enemy)) return false;
  const Vec3 centre = CustomUtils::GetSchemeEightEnemyCenter(enemy);
  const auto clear = [&](Vec3 candidate) {
    point = candidate;
    return IsSchemeEightAimPointClear(source, candidate, enemy, thinClearance);
  };
  if (clear(centre) || clear(enemy->transform().position() + Vec3{0.0f, kHeadHeight, 0.0f})) return true;
  const Vec3 offset = Flat(centre - source);
  // A source directly above or below the centre gives no horizontal direction, hence no left or
  // right to try.
  if (offset.SqrMagnitude() <= kFloatEpsilon) {
    point = centre;
    return IsSchemeEightAimPointClear(source, centre, enemy, thinClearance);
  }
  const engine::Collider* body = enemy->controller ? enemy->controller->GetActiveCharacterCollider() : nullptr;
  const Vec3 side = BodySideOffset(body, offset.Normalized());  // the right side first
  if (clear(centre + side) || clear(centre - side)) return true;
  // The last failed attempt left the far side in point, so the centre is put back for callers that
  // read it regardless of the result.
  point = centre;
  return false;
}

// The sight line is tested first, and the swept test for thin walls runs only if it passed and the
// caller asked for clearance. Without a living enemy the line is still tested, just with no target
// transform. The wall contact itself is discarded.
bool IsSchemeEightAimPointClear(Vec3 source, Vec3 point, const CustomCharacter* enemy, bool thinClearance) {
  if (!HasSchemeEightCombatLineOfSight(source, point, engine::IsAlive(enemy) ? &enemy->transform() : nullptr))
    return false;
  CustomUtils::SchemeEightProjectileContact wall;
  return !thinClearance ||
         !TryGetSchemeEightThinWallContact(source, point, CustomConstants::SCHEME_EIGHT_PROJECTILE_WALL_RADIUS, wall);
}

bool TryGetSchemeEightThinWallContact(Vec3 from, Vec3 to, float radius,
                                      CustomUtils::SchemeEightProjectileContact& contact,
                                      const CustomUtils::ColliderFilter& acceptContact) {
  return s8shots::TryGetThinWallContactCore(from, to, radius, contact, nullptr, nullptr, {}, nullptr,
                                                acceptContact);
}

// Decides whether a collider counts as a thin wall. Without shapes, just the environment test and
// acceptContact apply; with them, the shooter's and projectile's own colliders, the outer filter
// and the layers are checked as well.
bool AcceptsThinWall(const engine::Collider* collider, const CustomCharacter* shooter,
                     const engine::SceneObject* projectile, const CustomUtils::ColliderFilter& outerAccept,
                     const CustomUtils::ProjectileShapes* shapes, const CustomUtils::ColliderFilter& acceptContact) {
  if (!engine::IsAlive(collider) || !CustomUtils::HitEnvironment(collider) || CustomUtils::HitDestructable(collider))
    return false;
  if (shapes) {
    if (engine::IsAlive(shooter) && IsInside(collider, &shooter->transform())) return false;
    if (engine::IsAlive(projectile) && IsInside(collider, &projectile->transform())) return false;
    if (outerAccept && !outerAccept(collider)) return false;
    // One shape whose layer collides is enough. An empty list has none, so it rejects the
    // collider.
    if (std::none_of(shapes->begin(), shapes->end(),
                     [&](const CustomUtils::ProjectileClearanceShape& s) { return LayersCollide(s.layer, collider); }))
      return false;
  }
  return acceptContact ? acceptContact(collider) : true;
}

// Keeps a level shot's height inside the body, a margin away from top and bottom. With a margin of
// 0.25, a body from 0 to 2 lowers a launch at 3 to 1.75. A body from 0 to 0.4 has low 0.25 above
// high 0.15, a range std::clamp must not be given, so its centre is used.
float ClampSchemeEightLevelHeight(float launchY, engine::Bounds bounds) {
  const float low = bounds.min().y + CustomConstants::SCHEME_EIGHT_SHOT_LEVEL_BODY_MARGIN;
  const float high = bounds.max().y - CustomConstants::SCHEME_EIGHT_SHOT_LEVEL_BODY_MARGIN;
  return low > high ? bounds.center.y : std::clamp(launchY, low, high);
}

// The hero is checked once, here, while the target is looked up through the kept reference at each
// call. An empty provider is returned when thin walls do not apply or the target is not alive, so
// callers must test it before calling.
ProjectileAimPointProvider CreateSchemeEightAimPointProvider(const PlayerCharacter* hero, CustomCharacter* target) {
  if (!CustomUtils::UsesSchemeEightThinProjectileWalls(hero) || !engine::IsAlive(target)) return {};
  engine::Ref<CustomCharacter> kept = target;
  return
      [kept](Vec3 from, Vec3& point) { return TryGetSchemeEightEnemyAimPoint(kept.Get(), from, point, true, false); };
}

void AimSchemeEightProjectileAtVisiblePart(CustomProjectile* projectile, const PlayerCharacter* hero,
                                           engine::Component* target) {
  AimAtVisiblePart(projectile, hero, target);
}

void AimSchemeEightProjectileAtVisiblePart(CustomProjectileSpell* projectile, const PlayerCharacter* hero,
                                           engine::Component* target) {
  AimAtVisiblePart(projectile, hero, target);
}

}  // namespace game::s8sight
