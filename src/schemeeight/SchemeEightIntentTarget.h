#pragma once
// Scheme eight's unified target choice: the intent target's update over the candidate list, the
// charge destructible, and the queries over the hero's last candidates.
// Free functions; CustomUtils forwards the names other folders call.
#include <functional>
#include <string>
#include <vector>

#include "foundation/CustomUtils.h"

namespace game::s8intent {

// A destructible within this yaw of the aim counts as faced; the charge reuses its destructible
// choice for this long (unscaled seconds).
inline constexpr float SchemeEightIntentFacingDestructibleDegrees = 45.0f;
inline constexpr float SchemeEightChargeDestructibleReuseSeconds = 0.2f;

// At most every 0.05 s unless forced; the losing of the target during a ranged attack forces it.
void UpdateSchemeEightIntentTarget(PlayerCharacter* hero, bool acquireFar, bool force, bool attackPress,
                                   bool unarmedMeleeSkill);
engine::Component* ResolveSchemeEightChargeDestructible(PlayerCharacter* hero, bool force);
// Queries over the hero's last candidate list.
bool IsSchemeEightFoughtEnemyHeld(const PlayerCharacter* hero, const SchemeEightTargetContext& context);
bool IsSchemeEightIntentCandidateInMeleeReach(const PlayerCharacter* hero, const engine::Component* target);
WebDestructable* GetSchemeEightCombatWebFallback(const PlayerCharacter* hero, const SchemeEightTargetContext& context);
bool IsSchemeEightContinuousCandidate(const SchemeEightTargetCandidate& candidate,
                                      const SchemeEightTargetContext& context);
bool IsSchemeEightCombatWebCandidate(const SchemeEightTargetCandidate& candidate,
                                     const SchemeEightTargetContext& context);
bool IsSchemeEightLockValid(const PlayerCharacter* hero, const engine::Component* locked);
bool IsSchemeEightPointerTargetStillValid(const engine::Component* target);
bool IsSchemeEightRangedSelectionAvailable(const engine::Component* target);
bool AreSchemeEightLastFightersDead(const PlayerCharacter* hero);
bool IsSchemeEightSkillDestructibleAllowed(PlayerCharacter* hero, const engine::Component* target);

}  // namespace game::s8intent
