// The combat sight line of free movement (level geometry and intact destructibles
// block it, characters never do), the hero's sight of an enemy, and the aim points on enemies and
// destructibles that shots are launched at.
#include "schemeeight/SchemeEightSight.h"

#include "characters/CustomController.h"
#include "characters/PlayerCharacter.h"
#include "enemies/EnemyCharacter.h"
#include "engine/Engine.h"
#include "foundation/CustomUtils.h"
#include "schemeeight/SchemeEightGeometry.h"
#include "types/CustomConstants.h"
#include "world/CustomDestructable.h"

namespace game::s8sight {

using engine::Vec3;
using namespace schemeeight;

namespace {

// A null object, a missing collider and a disabled collider all come back as null, so callers need
// only one check before reading bounds.
engine::Collider* EnabledCollider(const engine::SceneObject* object) {
  engine::Collider* collider = object ? object->GetComponent<engine::Collider>() : nullptr;
  return collider && collider->enabled() ? collider : nullptr;
}

}  // namespace

// Gathers the hits along the whole segment instead of stopping at the first, because some of them
// must be looked past. One blocking hit settles the answer, so the order of the hits does not
// matter.
bool HasSchemeEightCombatLineOfSight(Vec3 source, Vec3 destination, const engine::Transform* target) {
  const Vec3 d = destination - source;
  const float length = d.Magnitude();
  // Points that practically coincide count as seeing each other, and returning here also keeps the
  // division below away from a zero length.
  if (length <= kFloatEpsilon) return true;
  const Vec3 direction = d / length;
  // This is a reference to a buffer held in shared state, so nothing called inside the loop may
  // run this sight check again, or the hits still being read would be overwritten.
  CustomUtils::RaycastHitBuffer& hits = CustomUtils::State().schemeEightCombatSightHits;
  const int count = FillGrowing(hits, [&](CustomUtils::RaycastHitBuffer& b) {
    return engine::Physics::RaycastNonAlloc(source, direction, b, length, CustomUtils::GetDungeonOrCharacterMask(),
                                            engine::QueryTriggerInteraction::Ignore);
  });
  for (int i = 0; i < count; ++i) {
    const engine::Collider* collider = hits[static_cast<std::size_t>(i)].collider.Get();
    // The target's own colliders are skipped because the ray ends on or in the target, which would
    // otherwise block the view of itself.
    if (!collider || IsInside(collider, target)) continue;
    // This test has to come before the dungeon test: the `continue` for a destroyed destructible
    // keeps its remaining collider from being judged as level geometry further down.
    if (const auto* destructible = collider->GetComponentInParent<CustomDestructable>(true)) {
      if (!destructible->IsDestroyed()) return false;
      continue;
    }
    // Whatever is left and is not dungeon, such as a character caught by the mask, falls through
    // and does not block.
    if (CustomUtils::IsColliderWithDungeon(collider)) return false;
  }
  return true;
}

// The range is inclusive: with a range of 10, an enemy at exactly 10 is still tested for sight and
// one at 10.1 is refused before any ray is cast.
bool CanSeeEnemy(const PlayerCharacter* player, const CustomCharacter* enemy, float range) {
  if (!engine::IsAlive(player) || !engine::IsAlive(enemy)) return false;
  // Both ends are raised by the same amount, so the measured distance equals the one between the
  // two transform positions.
  const Vec3 lift{0.0f, kHeadHeight, 0.0f};
  const Vec3 from = player->transform().position() + lift;
  const Vec3 to = enemy->transform().position() + lift;
  const Vec3 offset = to - from;
  const float distance = offset.Magnitude();
  if (distance > range) return false;
  // Free movement uses the line that intact destructibles also block. Outside it, the single ray
  // below uses only the dungeon mask, so its first hit is enough to decide.
  if (CustomUtils::IsFreeMovement(player)) return HasSchemeEightCombatLineOfSight(from, to, &enemy->transform());
  if (distance <= 0.0f) return true;
  return !engine::Physics::Raycast(from, offset / distance, distance, CustomUtils::GetDungeonMask(),
                                   engine::QueryTriggerInteraction::Ignore);
}

// A missing or dead object yields the zero vector, which cannot be told from a real position at
// the origin, so the caller has to check the object first.
Vec3 GetSchemeEightDestructiblePoint(CustomDestructable* destructable) {
  const engine::SceneObject* object = destructable ? destructable->GetSceneObject() : nullptr;
  if (!engine::IsAlive(object)) return {};
  const engine::Collider* collider = EnabledCollider(object);
  // The bounds are used only while the object is active and its collider enabled; otherwise the
  // point is a fixed height above the object's position.
  if (collider && object->activeInHierarchy()) return collider->bounds().center;
  return object->transform().position() + Vec3{0.0f, kDestructibleHeight, 0.0f};
}

// Only the height is replaced; x and z stay those of `plainPoint`. Without an enabled collider
// there are no bounds to fit the height to, and `plainPoint` is returned whole.
Vec3 GetSchemeEightLevelDestructiblePoint(CustomDestructable* /*destructable*/,
                                          const engine::SceneObject* destructableObject, float launchY,
                                          Vec3 plainPoint) {
  const engine::Collider* collider =
      engine::IsAlive(destructableObject) ? EnabledCollider(destructableObject) : nullptr;
  if (!collider) return plainPoint;
  return {plainPoint.x, CustomUtils::ClampSchemeEightLevelHeight(launchY, collider->bounds()), plainPoint.z};
}

// `point` is written even on failure: it holds the launch point after an early refusal, or the
// last side point tried. Callers must go by the return value.
bool TryGetSchemeEightEnemyAimPoint(const CustomCharacter* target, Vec3 launchPoint, Vec3& point, bool level,
                                    bool clampToBody) {
  point = launchPoint;
  const auto* enemy = CustomCharacter::EnemyOf(target);
  if (!engine::IsAlive(enemy) || !enemy->isAlive || enemy->friendly || !enemy->characterEnabled ||
      !enemy->sceneObject().activeInHierarchy() || !enemy->controller)
    return false;
  // A shot that need not stay level may use any visible point on the enemy, so `clampToBody` has
  // no effect on this path.
  if (!level) return TryGetSchemeEightVisibleEnemyPoint(launchPoint, enemy, point, true);
  const engine::Collider* body = enemy->controller->GetActiveCharacterCollider();
  const engine::Bounds bounds = body ? body->bounds() : engine::Bounds{};
  const Vec3 at = body ? bounds.center : enemy->transform().position();
  float height = launchPoint.y;
  // A level shot without clamping must already be at body height. For a body spanning y 0 to 1.8,
  // a launch at 1.8 passes and one at 2.0 is refused. With no body collider the launch height is
  // kept unchecked.
  if (clampToBody && body) {
    height = CustomUtils::ClampSchemeEightLevelHeight(launchPoint.y, bounds);
  } else if (body && (launchPoint.y < bounds.min().y || launchPoint.y > bounds.max().y)) {
    return false;
  }
  point = {at.x, height, at.z};
  if (IsSchemeEightAimPointClear(launchPoint, point, enemy, true)) return true;
  // The height is dropped so that the sides are taken across the horizontal line of fire. A launch
  // point straight above or below the target leaves no such direction, and the search ends.
  const Vec3 direction = NormalizedOrZero(Flat(point - launchPoint));
  if (direction == Vec3{}) return false;
  const Vec3 side = BodySideOffset(body, direction);  // the right side first
  // The loop overwrites `point`, so both side points are measured from this copy; otherwise the
  // second would start from the first.
  const Vec3 centre = point;
  for (const Vec3 candidate : {centre + side, centre - side}) {
    point = candidate;
    if (IsSchemeEightAimPointClear(launchPoint, point, enemy, true)) return true;
  }
  return false;
}

bool TryGetSchemeEightVisibleAimPoint(const PlayerCharacter* player, engine::Component* target, Vec3 launchPoint,
                                      Vec3& point, bool level, bool clampToBody) {
  point = launchPoint;
  if (!CustomUtils::IsFreeMovement(player) || !engine::IsAlive(target)) return false;
  auto* destructable = dynamic_cast<CustomDestructable*>(target);
  engine::SceneObject* object = destructable ? destructable->GetSceneObject() : nullptr;
  if (!object)
    return TryGetSchemeEightEnemyAimPoint(dynamic_cast<const CustomCharacter*>(target), launchPoint, point, level,
                                          clampToBody);
  if (!object->activeInHierarchy() || !destructable->IsDestructable() || destructable->IsDestroyed()) return false;
  point = GetSchemeEightDestructiblePoint(destructable);
  // With a launch height of 1.2 and a plain point at y 0.5, `level` alone aims at 1.2, `level`
  // with `clampToBody` fits 1.2 to the collider bounds, and without `level` the point stays at
  // 0.5.
  if (level && clampToBody)
    point = GetSchemeEightLevelDestructiblePoint(destructable, object, launchPoint.y, point);
  else if (level)
    point.y = launchPoint.y;
  CustomUtils::SchemeEightProjectileContact wall;
  // The thin sight ray runs first, and only if it is clear does the wall test with the
  // projectile's radius follow. The contact it fills in is discarded, as only its existence
  // counts.
  return HasSchemeEightCombatLineOfSight(launchPoint, point, &object->transform()) &&
         !TryGetSchemeEightThinWallContact(launchPoint, point, CustomConstants::SCHEME_EIGHT_PROJECTILE_WALL_RADIUS,
                                           wall);
}

bool TryGetSchemeEightVisibleAimPoint(const PlayerCharacter* player, Vec3 launchPoint, Vec3& point) {
  // A dead or missing player gives a null target, which the longer overload refuses.
  engine::Component* target = engine::IsAlive(player) ? player->targetCharacter.Get() : nullptr;
  return TryGetSchemeEightVisibleAimPoint(player, target, launchPoint, point, false, false);
}

}  // namespace game::s8sight

namespace game {

// ---- CustomUtils's forwards ----

bool CustomUtils::CanSeeEnemy(const PlayerCharacter* player, const CustomCharacter* enemy, float range) {
  // The `s8sight::` qualifier is required in these forwards: an unqualified name would find the
  // class member first, and the function would call itself without end.
  return s8sight::CanSeeEnemy(player, enemy, range);
}
bool CustomUtils::HasSchemeEightCombatLineOfSight(engine::Vec3 source, engine::Vec3 destination,
                                                  const engine::Transform* target) {
  return s8sight::HasSchemeEightCombatLineOfSight(source, destination, target);
}
bool CustomUtils::TryGetSchemeEightEnemyAimPoint(const CustomCharacter* target, engine::Vec3 launchPoint,
                                                 engine::Vec3& point, bool level, bool clampToBody) {
  return s8sight::TryGetSchemeEightEnemyAimPoint(target, launchPoint, point, level, clampToBody);
}
bool CustomUtils::TryGetSchemeEightVisibleAimPoint(const PlayerCharacter* player, engine::Component* target,
                                                   engine::Vec3 launchPoint, engine::Vec3& point, bool level,
                                                   bool clampToBody) {
  return s8sight::TryGetSchemeEightVisibleAimPoint(player, target, launchPoint, point, level, clampToBody);
}
bool CustomUtils::TryGetSchemeEightVisibleAimPoint(const PlayerCharacter* player, engine::Vec3 launchPoint,
                                                   engine::Vec3& point) {
  // The shorter argument list selects the overload that takes the target from the player.
  return s8sight::TryGetSchemeEightVisibleAimPoint(player, launchPoint, point);
}
bool CustomUtils::IsKickEnabled(const PlayerCharacter* hero) { return s8sight::IsKickEnabled(hero); }
bool CustomUtils::RotateCharacterTowardsPosition(PlayerCharacter* hero, engine::Vec3 position, float maxDegreesDelta) {
  return s8sight::RotateCharacterTowardsPosition(hero, position, maxDegreesDelta);
}
bool CustomUtils::IsSchemeEightEnemyCenterVisibleFrom(engine::Vec3 source, const CustomCharacter* enemy) {
  return s8sight::IsSchemeEightEnemyCenterVisibleFrom(source, enemy);
}
bool CustomUtils::TryGetSchemeEightVisibleEnemyPoint(engine::Vec3 source, const CustomCharacter* enemy,
                                                     engine::Vec3& point, bool thinClearance) {
  return s8sight::TryGetSchemeEightVisibleEnemyPoint(source, enemy, point, thinClearance);
}
float CustomUtils::ClampSchemeEightLevelHeight(float launchY, engine::Bounds bounds) {
  // The level aim code above calls this clamp through `CustomUtils`, so a change here affects both
  // enemy and destructible aim heights.
  return s8sight::ClampSchemeEightLevelHeight(launchY, bounds);
}
ProjectileAimPointProvider CustomUtils::CreateSchemeEightAimPointProvider(const PlayerCharacter* hero,
                                                                          CustomCharacter* target) {
  return s8sight::CreateSchemeEightAimPointProvider(hero, target);
}

}  // namespace game
