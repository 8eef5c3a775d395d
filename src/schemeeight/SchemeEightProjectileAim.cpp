// The direction a free-moving hero's bow arrow, wand bolt or lightning arrow leaves
// in: at a visible part of the target, level with the launch height, never against the firing
// direction, with a sideways spread for basic shots beyond the reliable range.
#include <algorithm>

#include "characters/CustomController.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomAttack.h"
#include "enemies/EnemyCharacter.h"
#include "engine/render/Camera.h"
#include "engine/services/Random.h"
#include "foundation/CustomUtils.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightBowTarget.h"
#include "schemeeight/SchemeEightGeometry.h"
#include "schemeeight/SchemeEightProjectiles.h"
#include "schemeeight/SchemeEightTargetMemory.h"
#include "types/CustomConstants.h"
#include "types/Skill.h"
#include "world/CustomDestructable.h"
#include "schemeeight/SchemeEightSight.h"

namespace game::s8shots {

using engine::Vec3;
using namespace schemeeight;

namespace {

bool IsTargetInHiddenGrace(const PlayerCharacter* hero, const engine::Component* target) {
  const PlayerController* controller = hero->Controller();
  // A hero without a controller has no target memory and so no grace.
  return controller && controller->targetMemory().IsSchemeEightTargetInHiddenGrace(target);
}

// The offset to the point when it is not against the reference direction (flat), else none.
std::optional<Vec3> AimAlong(Vec3 from, Vec3 point, Vec3 reference) {
  const Vec3 offset = point - from;
  if (offset.SqrMagnitude() <= kFloatEpsilon) return std::nullopt;
  // Heights are ignored, and a point exactly to the side is still accepted. With reference (0, 0,
  // 1), the offset (1, 0, 0) has dot 0 and passes, while (1, 0, -0.1) is refused.
  if (Vec3::Dot(Flat(offset), Flat(reference)) < 0.0f) return std::nullopt;
  return offset;
}

// A returned enemy has a controller with an active character collider, and
// GetSchemeEightProjectileAimDirection relies on that when it reads the bounds without a further
// check.
const EnemyCharacter* AimableEnemy(const engine::Component* target) {
  const auto* enemy = CustomCharacter::EnemyOf(target);
  if (!engine::IsAlive(enemy) || !enemy->isAlive || enemy->friendly || !enemy->characterEnabled ||
      !enemy->isActiveAndEnabled() || !enemy->controller || !enemy->controller->GetActiveCharacterCollider())
    return nullptr;
  return enemy;
}

}  // namespace

// Picks a point on the target, a destructible object first and else an enemy, and turns it into a
// unit direction. When there is no usable target, or the point lies against the fallback
// direction, the fallback is returned as it was passed in.
Vec3 GetSchemeEightProjectileAimDirection(const PlayerCharacter* player, Vec3 origin, Vec3 fallbackDirection) {
  if (!CustomUtils::IsFreeMovement(player)) return fallbackDirection;
  engine::Component* target = player->targetCharacter.Get();
  auto* destructable = dynamic_cast<CustomDestructable*>(target);
  engine::SceneObject* object = destructable ? destructable->GetSceneObject() : nullptr;
  Vec3 point;
  if (object && object->activeInHierarchy() && destructable->IsDestructable() && !destructable->IsDestroyed()) {
    point = s8sight::GetSchemeEightDestructiblePoint(destructable);
    if (CustomConstants::SCHEME_EIGHT_SHOT_LEVEL_FLIGHT) {
      const Vec3 level = s8sight::GetSchemeEightLevelDestructiblePoint(destructable, object, origin.y, point);
      // The level point replaces the ordinary one only if it can be seen from the origin.
      // Otherwise the ordinary point stays and has its own sight test below.
      if (CustomUtils::HasSchemeEightCombatLineOfSight(origin, level, &object->transform())) point = level;
    }
    if (!CustomUtils::HasSchemeEightCombatLineOfSight(origin, point, &object->transform())) return fallbackDirection;
  } else if (const EnemyCharacter* enemy = AimableEnemy(target)) {
    const Vec3 centre = enemy->controller->GetActiveCharacterCollider()->bounds().center;
    point = centre;
    bool hidden = false;
    Vec3 aim;
    // The order matters: a level aim point is preferred, and only when none is found does the
    // constant choose between a sight test to the body centre and a search for a visible part.
    if (CustomConstants::SCHEME_EIGHT_SHOT_LEVEL_FLIGHT &&
        CustomUtils::TryGetSchemeEightEnemyAimPoint(enemy, origin, aim, true, true))
      point = aim;
    else if (!CustomConstants::SCHEME_EIGHT_AIM_AT_VISIBLE_PART)
      hidden = !CustomUtils::HasSchemeEightCombatLineOfSight(origin, centre, &enemy->transform());
    else if (CustomUtils::TryGetSchemeEightVisibleEnemyPoint(origin, enemy, aim, false))
      point = aim;
    else
      hidden = true;
    if (hidden) {
      // A hidden target has three outcomes: unified targeting keeps the fallback, a target outside
      // its grace is given up for the camera's forward direction, and one still within the grace
      // is shot at through its body centre.
      if (CustomUtils::UsesSchemeEightUnifiedTargeting(player)) return fallbackDirection;
      if (!IsTargetInHiddenGrace(player, enemy)) {
        const engine::Camera* camera = s8bow::GetCameraCenteredBowTargetCamera(player);
        return camera ? NormalizedOrZero(camera->transform().forward()) : fallbackDirection;
      }
      point = centre;
    }
  } else {
    return fallbackDirection;
  }
  const std::optional<Vec3> offset = AimAlong(origin, point, fallbackDirection);
  return offset ? offset->Normalized() : fallbackDirection;
}

// Refines an aim already found, this time from the point where the projectile really starts.
// centreAim is the answer whenever thin walls are not in use, no visible point is found, or the
// point lies against firingForward.
Vec3 GetSchemeEightLaunchPointAimDirection(const PlayerCharacter* player, Vec3 launchPoint, Vec3 firingForward,
                                           Vec3 centreAim) {
  if (!UsesSchemeEightThinProjectileWalls(player)) return centreAim;
  Vec3 aim;
  bool found = CustomConstants::SCHEME_EIGHT_SHOT_LEVEL_FLIGHT &&
               CustomUtils::TryGetSchemeEightVisibleAimPoint(player, player->targetCharacter.Get(), launchPoint, aim,
                                                             true, true);
  // The level search comes first; this wider search runs only if that one is switched off or found
  // nothing.
  if (!found) found = CustomUtils::TryGetSchemeEightVisibleAimPoint(player, launchPoint, aim);
  if (!found) return centreAim;
  const std::optional<Vec3> offset = AimAlong(launchPoint, aim, firingForward);
  return offset ? NormalizedOrZero(*offset) : centreAim;
}

// The direction is built in steps: the firing transform's forward, then the aim from the
// projectile origin, then the aim from the launch point, with each result serving as the fallback
// of the next. Spread is added last, so it applies to whichever direction won.
Vec3 GetSchemeEightRangedAttackDirection(const PlayerCharacter* player, const CustomAttack* attack,
                                         const engine::Transform* firingTransform, bool longRangeSpreadEnabled,
                                         float reliableRange, float maximumSpreadAngle,
                                         std::optional<Vec3> projectileOrigin, std::optional<Vec3> launchPoint) {
  if (!firingTransform) return Vec3::forward();
  const Vec3 firingForward = NormalizedOrZero(firingTransform->forward());
  Vec3 direction = firingForward;
  if (projectileOrigin) direction = GetSchemeEightProjectileAimDirection(player, *projectileOrigin, direction);
  if (launchPoint) direction = GetSchemeEightLaunchPointAimDirection(player, *launchPoint, firingForward, direction);
  if (!longRangeSpreadEnabled || !CustomUtils::IsFreeMovement(player) || !attack ||
      attack->skill != Skill::BASIC_ATTACK || maximumSpreadAngle <= 0.0f)
    return direction;
  const auto* enemy = CustomCharacter::EnemyOf(player->targetCharacter.Get());
  // The distance is horizontal, and a target exactly at the reliable range still gets no spread.
  if (!engine::IsAlive(enemy) || !enemy->isAlive ||
      HorizontalDistance(player->transform().position(), enemy->transform().position()) <= reliableRange)
    return direction;
  // A point inside the unit circle, by rejection.
  float x = 0.0f, y = 0.0f;
  do {
    x = engine::Random::Range(-1.0f, 1.0f);
    y = engine::Random::Range(-1.0f, 1.0f);
  } while (x * x + y * y > 1.0f);
  float yaw = x * maximumSpreadAngle;
  float pitch = y * maximumSpreadAngle;
  // Level flight allows no vertical deviation, so the pitch is dropped and the yaw is drawn anew,
  // evenly over the full angle. A yaw taken from the circle would favour the middle. The draws
  // above are still used up, so the random sequence advances in both modes.
  if (CustomConstants::SCHEME_EIGHT_SHOT_LEVEL_FLIGHT) {
    yaw = engine::Random::Range(-maximumSpreadAngle, maximumSpreadAngle);
    pitch = 0.0f;
  }
  // The right-hand factor acts first: the direction is pitched about the firing transform's right
  // axis and then turned about the world's up axis.
  const engine::Quat turn =
      engine::Quat::AngleAxis(yaw, Vec3::up()) * engine::Quat::AngleAxis(pitch, firingTransform->right());
  return (turn * direction).Normalized();
}

}  // namespace game::s8shots
