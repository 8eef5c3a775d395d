#pragma once
// Melee reach under every scheme: the reach of the attacker's forward hit zone against the
// nearest point of the target's body, the hit-zone shape questions and the volume primitives.
// Free functions; CustomUtils forwards the names other folders call.
#include <functional>
#include <string>
#include <vector>

#include "foundation/CustomUtils.h"

namespace game::s8reach {

// The slack of the cheap distance test before the exact reach, and the squared reach between
// neighbouring cells.
inline constexpr float SchemeEightMeleePrecheckMargin = 0.25f;
inline constexpr float SchemeEightAdjacentMeleeReachSquared = 10.0f;

// Both exist, the target lives, and they are not both friendly.
bool IsCharacterAttackable(const CustomCharacter* source, const CustomCharacter* target);
// A character's active body collider; else the target's own collider or its first child's.
engine::Collider* GetSchemeEightMeleeBody(const engine::Component* target);
// Distance from `position` to the target's body and the attacker's hit-zone reach at the pose;
// false (distance +infinity, reach 0) when either cannot be measured or the reach is none.
bool TryGetSchemeEightMeleeDistancesAtPose(const CustomCharacter* attacker, const engine::Component* target,
                                           engine::Vec3 position, engine::Quat rotation, float& distance, float& reach);
bool TryGetSchemeEightMeleeDistances(const CustomCharacter* attacker, const engine::Component* target,
                                     engine::Vec3 position, float& distance, float& reach);
bool TryGetSchemeEightMeleeForwardReach(const CustomCharacter* attacker, float& reach);
// The attacker's distances with the reach cut to where a character target also reaches back.
bool TryGetReciprocalMeleeDistances(const CustomCharacter* attacker, const engine::Component* target,
                                    engine::Vec3 position, float& distance, float& reach);
bool TryGetReciprocalMeleeDistancesAtPose(const CustomCharacter* attacker, const engine::Component* target,
                                          engine::Vec3 position, engine::Quat rotation, float& distance, float& reach);
// Within the reach less the margin, each within the other's reach, and a clear lane.
bool IsWithinBasicMeleeReach(const CustomCharacter* attacker, const engine::Component* target, float margin);
bool IsWithinBasicMeleeReachAtPose(const CustomCharacter* attacker, const engine::Component* target,
                                   engine::Vec3 position, engine::Quat rotation);
// The attacker's own reach only, with the sight line that destructibles allow (melee attacks
// other than the basic one, and destructibles).
bool IsWithinSchemeEightMeleeReach(const CustomCharacter* attacker, const engine::Component* target, float margin);
// Free movement only: a character by basic or reciprocal enemy reach, anything else by reach.
bool IsSchemeEightMeleeTargetInRange(const PlayerCharacter* hero, const engine::Component* target);
bool IsSchemeEightMeleeTargetInRange(const CustomCharacter* hero, const engine::Component* target);
// An enemy fighting the free-moving hero whose own basic melee reaches the hero.
bool IsWithinSchemeEightReciprocalEnemyMeleeReach(const PlayerCharacter* hero, const CustomCharacter* target);
// The hero's summoned pet against a hostile enemy, while pets use the enemy melee rules.
bool IsSchemeEightPetMeleePair(const CustomCharacter* attacker, const CustomCharacter* target);
// An enemy's basic melee on the hero (or a pet's on an enemy) from a pose: by reach, or from a
// neighbouring cell within about 3.16 m, but not across a blocked diagonal corner unless
// allowed.
bool IsWithinSchemeEightEnemyBasicMeleeGeometryAtPose(const CustomCharacter* attacker, const CustomCharacter* target,
                                                      engine::Vec3 position, engine::Quat rotation,
                                                      std::optional<bool> allowCorner);
bool IsWithinSchemeEightEnemyBasicMeleeReachAtPose(const CustomCharacter* attacker, const CustomCharacter* target,
                                                   engine::Vec3 position, engine::Quat rotation,
                                                   std::optional<bool> allowCorner);
bool IsWithinSchemeEightEnemyBasicMeleeReach(const CustomCharacter* attacker, const CustomCharacter* target);
bool AreSchemeEightCellsDiagonal(const Cell* from, const Cell* to);
// Diagonal neighbours whose two flank cells are not both walkable and unblocked.
bool IsSchemeEightCornerBlockedDiagonal(const DataModel* grid, const Cell* from, const Cell* to);
bool IsSchemeEightCornerBlockedDiagonal(const Cell* sideA, const Cell* sideB);
// No living character other than the two (pets aside for the hero) in the lane at chest height.
bool HasBasicMeleeLineOfSight(const CustomCharacter* attacker, const engine::Component* target, engine::Vec3 position);
// Neither level geometry nor an intact destructible between; a destructible may also be seen
// through its nearest point.
bool HasSchemeEightMeleeLineOfSight(engine::Vec3 position, const engine::Component* target);
// Whom a spinning attacker strikes: bodies at overlapping heights, reciprocal reach (or the
// enemy's own reach back), and the melee sight line.
bool IsWithinSchemeEightWhirlwindReach(const CustomCharacter* attacker, const CustomCharacter* target);
// A cheap test on boxes that rules out pairs far apart before the costly reach tests.
bool CanSchemeEightMeleePairBeInReach(const PlayerCharacter* hero, const EnemyCharacter* enemy, float playerMeleeRange);
// Scheme-eight combat for target choice: lingers after the last fight, ends at once when the
// last fighters are all dead.
bool IsSchemeEightInCombat(PlayerCharacter* hero);
// ---- Melee volumes ----
// How far ahead of the pose, along its flat facing, the attacker's forward hit zone extends.
bool TryGetSchemeEightMeleeForwardReachAtPose(const CustomCharacter* attacker, engine::Vec3 position,
                                              engine::Quat rotation, float& reach);
// A capsule standing along world up: its world centre and horizontal radius.
bool TryGetSchemeEightUprightMeleeCapsule(const engine::Collider* collider, engine::Vec3& center, float& radius);
// How far from the target's position an attacker may stand and still hit it.
bool TryGetSchemeEightMeleeSearchRadius(const CustomCharacter* attacker, const CustomCharacter* target, float& radius);
// The two colliders, at their poses, overlap by more than touching.
bool SchemeEightAttackVolumesOverlap(const engine::Collider* attackCollider, const engine::Collider* targetCollider);
// ---- Melee hit zones ----
// The first intact destructible touching the hit zone, by the zone's collision memory.
CustomDestructable* GetDestructableInHitzone(const engine::Collider* collider);
// Free movement only, for a living source with an active body: the attackable character, other
// than the source and `excluded`, whose active body lies in the box at the centre (horizontal
// half extents, the source's body height) nearest the centre; ties go to the smaller instance id.
CustomCharacter* GetSchemeEightCharacterInFootprint(const CustomCharacter* source, engine::Vec3 center,
                                                    engine::Quat rotation, engine::Vec2 halfExtents,
                                                    const CustomCharacter* excluded);
bool IsCharacterBodyOverlappingAttackCollider(const engine::Collider* attackCollider, const CustomCharacter* target);
bool IsCharacterBodyOverlappingAttackColliderAtPose(const engine::Collider* attackCollider, engine::Vec3 attackPosition,
                                                    engine::Quat attackRotation, const CustomCharacter* target);
// The attacker's hit zone as it would stand with the attacker at the pose.
bool IsCharacterBodyOverlappingAttackColliderAtPose(const CustomCharacter* attacker, engine::Vec3 attackerPosition,
                                                    engine::Quat attackerRotation, const CustomCharacter* target);

}  // namespace game::s8reach
