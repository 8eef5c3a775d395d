#pragma once
// The free-moving hero's target under scheme eight: the camera-centred pick of the enemy or
// destructible that attacks, shots and throws go for, its outline, and the auto-target turn.
// Free functions; CustomUtils forwards the names other folders call.
#include <functional>
#include <string>
#include <vector>

#include "foundation/CustomUtils.h"

namespace game::s8bow {

// Forgets the free-movement bow target of the hero.
void ClearCameraCenteredBowTarget(PlayerCharacter* hero);
// The first camera on the hero's camera rig or its active children, else the main camera.
engine::Camera* GetCameraCenteredBowTargetCamera(const PlayerCharacter* hero);
// ---- Camera-centred bow target (the hero's target under free movement) ----
// The per-frame upkeep, the re-pick now, and the re-pick that also turns the hero at once.
void UpdateCameraCenteredBowTarget(PlayerCharacter* hero);
void RefreshCameraCenteredBowTarget(PlayerCharacter* hero, bool preferAimedDestructibles);
void AutoTargetEnemyInCameraCenter(PlayerCharacter* hero, bool meleeFallback);
// The only writer of the hero's target under scheme eight; switches the health-bar outlines.
void SetCameraCenteredBowTarget(PlayerCharacter* hero, engine::Component* target);
void SetEnemyTargetOutlineVisible(PlayerCharacter* hero, engine::Component* target, bool visible);
bool IsEligibleCameraCenteredBowTarget(PlayerCharacter* hero, engine::Component* target, float range,
                                       float targetDistance);
std::vector<BowTargetCandidate> GetCameraCenteredBowTargetCandidates(PlayerCharacter* hero, float range,
                                                                     bool includeDestructiblesWithEnemies);
bool TryGetCameraCenteredBowTargetMetrics(PlayerCharacter* hero, engine::Component* target, float& cameraCenterDistance,
                                          float& targetDistance);
// A destructible standing between the hero and the enemy, nearer than any wall, to shoot first.
engine::Component* TryGetSchemeEightBlockingDestructible(PlayerCharacter* hero, engine::Component* blocked);
EnemyCharacter* TryGetSchemeEightAutoTargetOverride(PlayerCharacter* hero, engine::Component* current);
bool CanSeeDestructable(const PlayerCharacter* hero, CustomDestructable* destructable, float range);
bool IsValidSchemeEightMeleeEnemyTarget(const PlayerCharacter* hero, const EnemyCharacter* enemy);
bool IsValidSchemeEightMeleeDestructibleTarget(const PlayerCharacter* hero, const CustomDestructable* destructable);
bool RotateCharacterTowardsTarget(PlayerCharacter* hero, const engine::Transform* target, float maxDegreesDelta);
// The homing search without unified targeting: the selection's pick among centred enemies
// (the last two arguments are not used).
engine::Transform* GetClosestCenteredEnemyInShootingRange(PlayerCharacter* hero, float range, float rayHeight = 0.0f,
                                                          float rayInterval = 0.0f);

}  // namespace game::s8bow
