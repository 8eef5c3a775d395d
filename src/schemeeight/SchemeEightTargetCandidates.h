#pragma once
// The candidate list of scheme eight's target choice (the enemies and destructibles near the
// hero), the unified-targeting switch and the homing target.
// Free functions; CustomUtils forwards the names other folders call.
#include <functional>
#include <string>
#include <vector>

#include "foundation/CustomUtils.h"

namespace game::s8candidates {

// Melee reach is tested for candidates this near; sight lines start this high above the feet;
// enemies beyond the range are no candidates.
inline constexpr float SchemeEightIntentReachCheckRange = 8.0f;
inline constexpr float SchemeEightIntentPathHeight = 1.0f;
inline constexpr float SchemeEightIntentEnemyRange = 40.0f;

// Scheme eight's unified targeting is in force for the hero.
bool UsesSchemeEightUnifiedTargeting(const PlayerCharacter* hero);
EnemyCharacter* GetSchemeEightHomingTarget(PlayerCharacter* hero, float reliableRange);
// Active, enabled, alive, hostile, within the range and in sight.
bool IsEligibleSchemeEightHomingTarget(const PlayerCharacter* hero, const EnemyCharacter* enemy, float reliableRange);
// Clears and fills the list; also records whether the hero is in combat and who fights it.
void BuildSchemeEightTargetCandidates(PlayerCharacter* hero, std::vector<SchemeEightTargetCandidate>& output);
// Viewport position of the point (off screen with offset 1 behind the camera) and the flat
// angle in degrees between the aim and the direction from the hero to the point.
void GetSchemeEightTargetAngles(const PlayerCharacter* hero, const engine::Camera* camera, engine::Vec3 aimDirection,
                                engine::Vec3 point, bool& onScreen, float& screenOffset, float& aimYaw);
bool IsSchemeEightComponentInView(const PlayerCharacter* hero, const engine::Component* target);
// Enough of the collider's bounds is on screen; gives the middle of the visible span.
bool IsSchemeEightDestructiblePartlyVisible(const engine::SceneObject* destructableObject, const engine::Camera* camera,
                                            float& visibleMiddleX);
float GetSchemeEightEnemyHealthLeft(const CustomCharacter* enemy);
bool HasSchemeEightIntentEnemyPath(engine::Vec3 heroPosition, const CustomCharacter* enemy);
// The enemy walks back to its post (it drops out of target choice meanwhile).
bool IsSchemeEightReturningEnemy(const EnemyCharacter* enemy);
// The hero can aim at destructibles beyond melee: a charge query, a ranged attack or throw
// under way, or a ranged attack at hand.
bool CanTargetSchemeEightDestructibleAtRange(const PlayerCharacter* hero);

}  // namespace game::s8candidates
