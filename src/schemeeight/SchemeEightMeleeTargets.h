#pragma once
// Where the free-moving hero's melee swings go: the nearest attackable enemy in reach along the
// run or the most centred one, breakable containers when no enemy is in reach.
// Free functions; CustomUtils forwards the names other folders call.
#include <functional>
#include <string>
#include <vector>

#include "foundation/CustomUtils.h"

namespace game::s8melee {

// Under scheme eight: the current enemy target is in melee range, or (unless it is the far-aim
// enemy of a ranged hero) some enemy is.
bool HasSchemeEightMeleeEnemyInRange(const PlayerCharacter* hero);
// The breakable the free-moving hero's melee goes to, with no movement direction.
CustomDestructable* GetSchemeEightMeleeDestructibleTarget(const PlayerCharacter* hero);
// ---- Free-movement queries ----
// Under free movement, with both alive and the aggressor hostile, may make the aggressor the
// hero's current target; no effect under the grid schemes.
void TrySelectSchemeEightAggroTarget(PlayerCharacter* player, CustomCharacter* aggressor);
// Through the frame cache: the same hero and camera pose in one frame gives the same answer.
EnemyCharacter* GetBestSchemeEightMeleeTarget(PlayerCharacter* hero);
EnemyCharacter* GetBestSchemeEightMeleeTarget(PlayerCharacter* hero, engine::Vec3 preferredMovementDirection,
                                              const CustomUtils::SchemeEightEnemyFilter& isEligible);
EnemyCharacter* GetBestSchemeEightMeleeTarget(PlayerCharacter* hero,
                                              const CustomUtils::SchemeEightEnemyFilter& isEligible);
CustomDestructable* GetSchemeEightMeleeDestructibleTarget(PlayerCharacter* hero,
                                                          engine::Vec3 preferredMovementDirection);
bool IsValidSchemeEightMeleeDestructable(const CustomDestructable* destructable);
void UpdateSchemeEightMovementMeleePreview(PlayerCharacter* hero, engine::Vec3 movementDirection,
                                           bool acquireDestructible, bool unarmedMeleeSkill);
void RefreshCameraCenteredMeleeTarget(PlayerCharacter* hero);
void RefreshCameraCenteredMeleeTarget(PlayerCharacter* hero, engine::Vec3 preferredMovementDirection,
                                      bool unarmedMeleeSkill);
// A melee press swings at the barrel in reach rather than run at the far attacker the intent
// targeting marked.
bool TrySwingAtBarrelInsteadOfFarAttacker(PlayerCharacter* hero);
void ClearCameraCenteredTargetIfMatches(PlayerCharacter* hero, const engine::Component* target);
bool IsEligibleSchemeEightActionEnemy(const PlayerCharacter* hero, const EnemyCharacter* enemy);
bool IsSchemeEightEnemyInMeleeRange(const PlayerCharacter* hero, const EnemyCharacter* enemy);

}  // namespace game::s8melee
