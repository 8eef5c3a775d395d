#pragma once
// Projectiles under free movement: their clearance shapes swept along a segment, first contacts,
// and the aim direction a launch takes.
// Free functions; CustomUtils forwards the names other folders call.
#include <functional>
#include <string>
#include <vector>

#include "foundation/CustomUtils.h"

namespace game::s8shots {

// Thin-wall flight: a free-moving hero's projectiles find walls, characters and destructibles
// by sweeping each frame's path instead of through their trigger volumes.
bool UsesSchemeEightThinProjectileWalls(const CustomCharacter* shooter);
// Toward the hero's current target from the origin, never against the fallback.
engine::Vec3 GetSchemeEightProjectileAimDirection(const PlayerCharacter* player, engine::Vec3 origin,
                                                  engine::Vec3 fallbackDirection);
engine::Vec3 GetSchemeEightLaunchPointAimDirection(const PlayerCharacter* player, engine::Vec3 launchPoint,
                                                   engine::Vec3 firingForward, engine::Vec3 centreAim);
// A bow or wand shot's direction, with the basic shot's spread beyond the reliable range.
engine::Vec3 GetSchemeEightRangedAttackDirection(const PlayerCharacter* player, const CustomAttack* attack,
                                                 const engine::Transform* firingTransform, bool longRangeSpreadEnabled,
                                                 float reliableRange, float maximumSpreadAngle,
                                                 std::optional<engine::Vec3> projectileOrigin,
                                                 std::optional<engine::Vec3> launchPoint);
CustomUtils::ProjectileShapes GetProjectileClearanceShapes(const engine::SceneObject& projectile, bool cache);
// The template launched from the origin with the rotation would touch the target before any
// wall, crate or other character.
bool HasSchemeEightProjectileClearance(const CustomCharacter* shooter, const CustomCharacter* target,
                                       const engine::SceneObject* projectileTemplate, engine::Vec3 origin,
                                       engine::Quat rotation);
// The living character other than the source owning a hit-box collider; none when source and
// character are both friendly (hero and pets), so enemy and trap projectiles hit anyone else.
CustomCharacter* GetHostileTargetCharacter(const CustomCharacter* source, const engine::Collider* collider);
bool HitDestructable(const engine::Collider* collider);
bool HitEnvironment(const engine::Collider* collider);
engine::Vec3 GetSchemeEightEnemyProjectileOrigin(const CustomCharacter* shooter, const engine::Transform* emitter);
void IgnoreInitialProjectileContact(engine::SceneObject* projectile, const engine::Collider* contact);
// What lies between the shooter's axis and the spawn point: hit at once on launch.
engine::Collider* FindSchemeEightInitialProjectileContact(const CustomCharacter* shooter,
                                                          engine::SceneObject* projectile, engine::Vec3 origin,
                                                          engine::Vec3 spawnPosition, engine::Quat rotation,
                                                          engine::Vec3& impactPosition, bool thinWalls,
                                                          std::optional<engine::Vec3> wallEndpoint = std::nullopt);
engine::Collider* FindSchemeEightInitialProjectileContact(const CustomCharacter* shooter,
                                                          engine::SceneObject* projectile, engine::Vec3 origin,
                                                          engine::Vec3 spawnPosition, engine::Quat rotation,
                                                          bool thinWalls);
// The nearest character, destructible or (with thin walls) wall the projectile's shapes meet
// from `origin` to `end`; at equal distance a wall or crate beats a character.
bool TryGetSchemeEightProjectileContact(const CustomCharacter* shooter, engine::SceneObject* projectile,
                                        engine::Vec3 origin, engine::Vec3 end, engine::Quat rotation, bool thinWalls,
                                        CustomUtils::SchemeEightProjectileContact& contact,
                                        const CustomUtils::ColliderFilter& acceptContact = {},
                                        bool initialContact = false,
                                        std::optional<engine::Vec3> wallFrom = std::nullopt,
                                        std::optional<engine::Vec3> wallTo = std::nullopt,
                                        const CustomUtils::SchemeEightProjectileTrace* trace = nullptr);
bool TryGetThinWallContactCore(engine::Vec3 from, engine::Vec3 to, float radius,
                               CustomUtils::SchemeEightProjectileContact& contact, const CustomCharacter* shooter,
                               const engine::SceneObject* projectile, const CustomUtils::ColliderFilter& outerAccept,
                               const CustomUtils::ProjectileShapes* shapes,
                               const CustomUtils::ColliderFilter& acceptContact);
// The collider's point nearest the position (a non-convex mesh: its bounds').
engine::Vec3 SchemeEightProjectileSurfacePoint(const engine::Collider* collider, engine::Vec3 position);

}  // namespace game::s8shots
