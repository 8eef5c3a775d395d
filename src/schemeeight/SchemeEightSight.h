#pragma once
// What the free-moving hero can see: the combat sight line past level geometry and destructibles,
// and the visible parts and aim points of an enemy.
// Free functions; CustomUtils forwards the names other folders call.
#include <functional>
#include <string>
#include <vector>

#include "foundation/CustomUtils.h"

namespace game::s8sight {

// Eye to eye within the range: the combat sight line in free movement, else one ray against
// level geometry.
bool CanSeeEnemy(const PlayerCharacter* player, const CustomCharacter* enemy, float range);
// No level collider and no intact destructible on the line between the two points (the
// target's own colliders aside); characters never block.
bool HasSchemeEightCombatLineOfSight(engine::Vec3 source, engine::Vec3 destination, const engine::Transform* target);
engine::Vec3 GetSchemeEightDestructiblePoint(CustomDestructable* destructable);
engine::Vec3 GetSchemeEightLevelDestructiblePoint(CustomDestructable* destructable,
                                                  const engine::SceneObject* destructableObject, float launchY,
                                                  engine::Vec3 plainPoint);
// A clear aim point on a living hostile enemy: at the launch height (`level`, clamped into the
// body with `clampToBody`) or anywhere visible, else to either side of the body.
bool TryGetSchemeEightEnemyAimPoint(const CustomCharacter* target, engine::Vec3 launchPoint, engine::Vec3& point,
                                    bool level, bool clampToBody);
bool TryGetSchemeEightVisibleAimPoint(const PlayerCharacter* player, engine::Component* target,
                                      engine::Vec3 launchPoint, engine::Vec3& point, bool level, bool clampToBody);
bool TryGetSchemeEightVisibleAimPoint(const PlayerCharacter* player, engine::Vec3 launchPoint, engine::Vec3& point);
// ---- Visibility and aim points ----
bool IsKickEnabled(const PlayerCharacter* hero);
// Turns the hero's body (not the camera rig) toward the point; true once it faces it.
bool RotateCharacterTowardsPosition(PlayerCharacter* hero, engine::Vec3 position, float maxDegreesDelta);
bool CanSeeEnemyForSchemeEightAutoTurn(const PlayerCharacter* hero, const CustomCharacter* enemy,
                                       const engine::Camera* camera, float range);
bool IsSchemeEightEnemyCenterVisibleFrom(engine::Vec3 source, const CustomCharacter* enemy);
// The centre, the head, then the two sides of the body, the first with a clear aim line; on
// failure the point is the centre.
bool TryGetSchemeEightVisibleEnemyPoint(engine::Vec3 source, const CustomCharacter* enemy, engine::Vec3& point,
                                        bool thinClearance = false);
bool IsSchemeEightAimPointClear(engine::Vec3 source, engine::Vec3 point, const CustomCharacter* enemy,
                                bool thinClearance);
float ClampSchemeEightLevelHeight(float launchY, engine::Bounds bounds);
ProjectileAimPointProvider CreateSchemeEightAimPointProvider(const PlayerCharacter* hero, CustomCharacter* target);
void AimSchemeEightProjectileAtVisiblePart(CustomProjectile* projectile, const PlayerCharacter* hero,
                                           engine::Component* target);
void AimSchemeEightProjectileAtVisiblePart(CustomProjectileSpell* projectile, const PlayerCharacter* hero,
                                           engine::Component* target);
bool TryGetSchemeEightThinWallContact(engine::Vec3 from, engine::Vec3 to, float radius,
                                      CustomUtils::SchemeEightProjectileContact& contact,
                                      const CustomUtils::ColliderFilter& acceptContact = {});
// Level geometry that is no destructible, outside shooter and projectile, that the filters and
// (with shapes) some shape's layer accept.
bool AcceptsThinWall(const engine::Collider* collider, const CustomCharacter* shooter,
                     const engine::SceneObject* projectile, const CustomUtils::ColliderFilter& outerAccept,
                     const CustomUtils::ProjectileShapes* shapes, const CustomUtils::ColliderFilter& acceptContact);

}  // namespace game::s8sight
