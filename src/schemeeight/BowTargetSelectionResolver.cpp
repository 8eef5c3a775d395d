/*
 * Filters target candidates and picks the single best one. SelectTarget keeps the current target
 * when it may; otherwise it makes one pass over the list, where IsBetter compares the ranks from
 * RankOf first, then the centre measure, then distance. It relies on the eligible flag stored in
 * each candidate and does not call IsEligible itself. No state is kept between calls.
 */
#include "schemeeight/BowTargetSelectionResolver.h"

#include <cmath>

#include "enemies/EnemyCharacter.h"

namespace game {

BowTargetCandidate::BowTargetCandidate(engine::Component* target, float cameraCenterAngle, float distance,
                                       bool eligible)
    : BowTargetCandidate(target, cameraCenterAngle, distance, eligible,
                         CustomCharacter::EnemyOf(target) != nullptr) {}

bool BowTargetSelectionResolver::IsEligible(bool alive, bool hostile, float distance, float range,
                                            bool hasLineOfSight) {
  // Both limits are inclusive, and the smaller one decides: with a range of 60, a target at 45
  // still fails the cap of 40. A NaN distance fails every comparison and so is refused.
  return alive && hostile && hasLineOfSight && distance >= 0.0f && distance <= range &&
         distance <= MaximumAssistedTargetRange;
}

namespace {

struct Rank {
  int priority = 0;  // higher wins
  int bucket = 0;    // lower wins
};

Rank RankOf(const BowTargetCandidate& c, bool prefer) {
  const bool near = c.distance <= BowTargetSelectionResolver::PreferredTargetRange;
  if (prefer) {
    // Aimed destructibles rank with far enemies: only a near enemy outranks what the aim is on.
    const int p = c.isEnemy && near ? 1 : 0;
    return {p, p == 1 ? 0 : 1};
  }
  // An enemy at 30 gets {1, 1} and a destructible at 5 gets {0, 0}; priority is compared first, so
  // the enemy wins.
  return {c.isEnemy ? 1 : 0, near ? 0 : 1};
}

bool IsBetter(const BowTargetCandidate& a, const BowTargetCandidate& b, bool prefer) {
  const Rank ra = RankOf(a, prefer), rb = RankOf(b, prefer);
  if (ra.priority != rb.priority) return ra.priority > rb.priority;
  if (ra.bucket != rb.bucket) return ra.bucket < rb.bucket;
  if (a.cameraCenterAngle != b.cameraCenterAngle) return a.cameraCenterAngle < b.cameraCenterAngle;
  // With aimed destructibles preferred, an enemy wins an equal measure; kinds then agree.
  if (prefer && a.isEnemy != b.isEnemy) return a.isEnemy;
  return a.distance < b.distance;
}

}  // namespace

engine::Component* BowTargetSelectionResolver::SelectTarget(engine::Component* currentTarget,
                                                            bool currentTargetEligible,
                                                            const std::vector<BowTargetCandidate>* candidates,
                                                            bool refreshSelection, bool preferAimedDestructibles) {
  if (currentTarget && !refreshSelection && currentTargetEligible) return currentTarget;
  if (!candidates) return nullptr;
  const BowTargetCandidate* best = nullptr;
  for (const BowTargetCandidate& c : *candidates) {
    // A NaN measure must not become best: comparisons with it are false, so no later candidate of
    // equal rank could displace it.
    if (!c.target.Get() || !c.eligible || !std::isfinite(c.cameraCenterAngle) || !std::isfinite(c.distance)) continue;
    // On a full tie IsBetter is false, so the earlier candidate in the list stays.
    if (!best || IsBetter(c, *best, preferAimedDestructibles)) best = &c;
  }
  return best ? best->target.Get() : nullptr;
}

}  // namespace game
