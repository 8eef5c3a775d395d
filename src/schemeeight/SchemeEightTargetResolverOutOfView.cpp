// The target resolver's rules over every candidate, seen or not: keeping a marked enemy that left
// the view, turning a ranged press to an enemy behind, marking fighters, and the destructibles
// struck or shot during combat. Also the combat linger and the partial view of a box.
#include <algorithm>
#include <cmath>
#include <limits>

#include "schemeeight/SchemeEightTargetResolver.h"
#include "types/CustomConstants.h"

namespace game {

namespace {
using C = CustomConstants;
using Reason = SchemeEightTargetReason;
using Candidate = SchemeEightTargetCandidate;

// The finite test matters for the nearest-enemy searches below: a NaN distance taken first would
// stay nearest, because each later less-than comparison against it is false.
bool IsUsableEnemy(const Candidate& c) { return c.isEnemy && c.inRange && std::isfinite(c.distance); }

// What any pick that needs an attack path now and the view asks of a candidate.
bool IsShootableNow(const Candidate& c) {
  // Being inView is required in both cases; the close-threat flag only stands in for onScreen. An
  // enemy striking from just off the screen edge can therefore pass, while one outside the wider
  // view cannot.
  return c.inView && c.inRange && c.hasClearPath && std::isfinite(c.distance) && (c.onScreen || c.isCloseThreat);
}

// The current target when it qualifies, else the lowest automatic score (earlier wins ties).
template <class Qualifies>
bool TryPickDestructible(std::span<const Candidate> candidates, const SchemeEightTargetContext& context,
                         Qualifies qualifies, Reason reason, SchemeEightTargetResult& result) {
  // A qualifying current target returns from inside the loop whatever its score, even after a
  // better-scored one was seen, so the aim does not hop between crates as scores shift. On false,
  // `result` is left as the caller passed it.
  const Candidate* best = nullptr;
  float bestScore = 0.0f;
  for (const Candidate& c : candidates) {
    if (c.isEnemy || !IsShootableNow(c) || !qualifies(c)) continue;
    if (context.currentTarget && c.target == context.currentTarget) {
      result = {c.target, reason};
      return true;
    }
    float score = SchemeEightTargetResolver::GetAutoScore(c, true);
    if (!best || score < bestScore) {
      best = &c;
      bestScore = score;
    }
  }
  if (!best) return false;
  result = {best->target, reason};
  return true;
}
}  // namespace

bool SchemeEightTargetResolver::BlocksOutOfViewPick(const Context& context) {
  // The switch replaces one blocking condition with another. With it on and no lightning hands,
  // camera aim no longer blocks; a camera turned by hand does, unless the while-turning switch
  // lifts that too. With it off, or with lightning hands, camera aim alone decides.
  if (C::SCHEME_EIGHT_RANGED_BEHIND_AFTER_MANUAL_TURN && !context.lightningHands)
    return C::SCHEME_EIGHT_RANGED_BEHIND_WHILE_TURNING_BY_HAND ? false : context.cameraTurnedByHand;
  return context.cameraAim;
}

// An empty `except` leaves out no enemy that has a target, so any close threat with a clear path
// then counts. The ranged resolver relies on this when there is no fought enemy.
bool SchemeEightTargetResolver::HasOtherCloseThreat(Candidates candidates, const SchemeEightTargetObject& except) {
  return std::any_of(candidates.begin(), candidates.end(), [&](const Candidate& c) {
    return c.isEnemy && c.inRange && c.hasClearPath && c.isCloseThreat && c.target != except;
  });
}

bool SchemeEightTargetResolver::TryPickMarkedOutOfView(Candidates candidates, const Context& context,
                                                       SchemeEightTargetObject& picked) {
  // Slot order is priority: current, locked, recent chaser, fought enemy. An empty slot, or one
  // whose enemy is out of range or has no acceptable path, falls through to the next, so a current
  // target behind a wall can yield to a locked one in the open.
  const SchemeEightTargetObject* slots[] = {&context.currentTarget, &context.lockedTarget, &context.recentChaser,
                                            &context.foughtEnemy};
  // The grace for a recently clear path covers whichever slot is being tested, not just the
  // chaser's.
  const bool keepChaser = C::SCHEME_EIGHT_RANGED_KEEP_CHASER_WITHOUT_PATH && !context.lightningHands;
  for (int slot = 0; slot < 4; ++slot) {
    const SchemeEightTargetObject& marked = *slots[slot];
    if (!marked) continue;
    for (const Candidate& c : candidates) {
      if (c.target != marked || !IsUsableEnemy(c)) continue;
      // The give-way rule below applies in the last slot alone. If the fought enemy is also the
      // current or locked target, an earlier slot keeps it even while another enemy strikes.
      const bool fought = IsFoughtEnemy(c, context);
      // The fought enemy gives way to another enemy that is striking at the hero now.
      if (slot == 3 && fought && HasOtherCloseThreat(candidates, marked)) continue;
      // A path that is clear now suffices for any slot. Without one, the fought enemy can lean on
      // its own recent-path flag, and other marks need the chaser grace.
      if (c.hasClearPath || (fought && c.foughtPathRecently) || (keepChaser && c.clearPathRecently)) {
        picked = c.target;
        return true;
      }
    }
  }
  return false;
}

bool SchemeEightTargetResolver::TryFindFoughtOutOfView(Candidates candidates, const Context& context,
                                                       SchemeEightTargetObject& picked) {
  if (!context.foughtEnemy || !C::SCHEME_EIGHT_RANGED_KEEP_FOUGHT_ENEMY) return false;
  for (const Candidate& c : candidates) {
    if (!IsUsableEnemy(c) || c.target != context.foughtEnemy) continue;
    // The first usable match settles the answer, since the list holds one candidate per enemy;
    // scanning on could find nothing better.
    if (!c.hasClearPath && !c.foughtPathRecently) return false;
    picked = c.target;
    return true;
  }
  return false;
}

bool SchemeEightTargetResolver::TryResolveRangedOutOfView(Candidates candidates, const Context& context,
                                                          Result& result) {
  // This rule answers a ranged attack press and nothing else, so the hero is not swung round while
  // merely standing or walking. Automatic rotation must be on, and the view requirement for ranged
  // targets must be in force, or out-of-view enemies would need no special rule.
  if (!C::SCHEME_EIGHT_RANGED_TURN_BEHIND_WHEN_NONE_IN_VIEW || !context.ranged ||
      !C::SCHEME_EIGHT_TARGET_RANGED_NEEDS_VIEW || !context.attackPress || BlocksOutOfViewPick(context) ||
      context.autoRotateOff)
    return false;

  // One pass gathers three facts: whether a destructible is in view, the nearest usable enemy, and
  // the nearest that is engaged or attacking. The destructible test asks for no clear path, so a
  // blocked crate in view counts as well.
  bool destructibleInView = false;
  const Candidate* nearest = nullptr;
  const Candidate* nearestFighting = nullptr;
  for (const Candidate& c : candidates) {
    if (!c.isEnemy) {
      destructibleInView = destructibleInView || (c.inRange && c.inView);
      continue;
    }
    if (!IsUsableEnemy(c) || !c.hasClearPath) continue;
    if (!nearest || c.distance < nearest->distance) nearest = &c;
    if (C::SCHEME_EIGHT_RANGED_TURN_TO_FIGHTING_ENEMY_BEHIND && (c.isEngaged || c.isAttacker) &&
        (!nearestFighting || c.distance < nearestFighting->distance))
      nearestFighting = &c;
  }

  SchemeEightTargetObject picked;
  // The fought enemy outranks even a nearer fighter, and may qualify on a recent path where the
  // loop above demanded a clear one. It loses this precedence while a different close threat has a
  // clear path to the hero.
  if (!HasOtherCloseThreat(candidates, context.foughtEnemy) && TryFindFoughtOutOfView(candidates, context, picked)) {
    result = {picked, Reason::RangedOutOfView};
    return true;
  }
  // A crate in view is a shot to take; turning away for an idle enemy behind is not.
  const Candidate* chosen = nearestFighting ? nearestFighting : (destructibleInView ? nullptr : nearest);
  // With an idle enemy 4 m behind and a crate in view, `chosen` is null and no turn happens. Add a
  // fighter 9 m behind and it is chosen, despite the crate and the closer idle enemy. With no
  // crate in view and no fighter, the idle one at 4 m is taken.
  if (!chosen) return false;
  result = {chosen->target, Reason::RangedOutOfView};
  return true;
}

bool SchemeEightTargetResolver::TryResolveAutoMark(Candidates candidates, const Context& context, bool allowFighting,
                                                   Result& result) {
  if (context.cameraAim || context.lightningHands) return false;
  const bool fightingMarks = allowFighting && C::SCHEME_EIGHT_TARGET_MARK_FIGHTING_ENEMY;
  // `fightingMarks` needs both the caller's permission and the switch. When it is off, pet targets
  // are the one kind left to mark, and without their switch there is no work to do.
  if (!fightingMarks && !C::SCHEME_EIGHT_TARGET_MARK_PET_TARGET) return false;

  const Candidate* best = nullptr;
  int bestClass = 0;
  Reason bestReason = Reason::None;
  for (const Candidate& c : candidates) {
    if (!c.isEnemy || !IsShootableNow(c)) continue;
    // A hero limited to melee should not be marked onto an enemy he cannot hit, so the enemy must
    // be attacking or within reach unless the attack is ranged.
    if (context.meleeOnly && !(c.isAttacker || c.inPlayerMeleeReach || context.ranged)) continue;
    int markClass;
    Reason reason;
    if (fightingMarks && (c.isEngaged || c.isAttacker)) {
      markClass = 0;
      reason = Reason::FightingPlayer;
    } else if (fightingMarks && c.isPetAttacker) {
      markClass = 1;
      reason = Reason::FightingPet;
    } else if (c.isPetTarget && (fightingMarks || C::SCHEME_EIGHT_TARGET_MARK_PET_TARGET)) {
      // Marking fighters brings pet targets along even when their own switch is off.
      markClass = 2;
      reason = Reason::PetTarget;
    } else {
      continue;
    }
    // Class is compared before distance: an engaged enemy at 12 m (class 0) beats a pet's target
    // at 3 m (class 2). Distance decides within one class, and on an exact tie the earlier
    // candidate stays.
    if (!best || markClass < bestClass || (markClass == bestClass && c.distance < best->distance)) {
      best = &c;
      bestClass = markClass;
      bestReason = reason;
    }
  }
  if (!best) return false;
  result = {best->target, bestReason};
  return true;
}

bool SchemeEightTargetResolver::TryResolveCombatMeleeDestructible(Candidates candidates, const Context& context,
                                                                  Result& result) {
  // This refuses ranged attacks while the in-view resolver below requires them, so for one context
  // at most one of the two can pick a destructible.
  if (!C::SCHEME_EIGHT_TARGET_COMBAT_MELEE_DESTRUCTIBLE_IN_REACH || !context.meleeOnly || !context.inCombat ||
      context.ranged || context.cameraAim || context.lightningHands || SkillSkipsDestructibles(context))
    return false;
  return TryPickDestructible(
      candidates, context,
      [&](const Candidate& c) {
        // The 90 degree limit keeps a blow from spinning the hero round in a fight: a crate at 80
        // degrees from the aim passes, one at 100 does not.
        return c.aimYaw <= MovementArcDegrees && c.inPlayerMeleeReach && IsMeleeCapableFor(c, context);
      },
      Reason::CombatMeleeDestructible, result);
}

bool SchemeEightTargetResolver::TryResolveCombatDestructibleInView(Candidates candidates, const Context& context,
                                                                   Result& result) {
  // No enemy is looked for here, so the caller must have ruled enemies out first. The last
  // condition holds the shot back while the fought enemy still claims it.
  if (!C::SCHEME_EIGHT_TARGET_COMBAT_SHOOTS_DESTRUCTIBLE_WHEN_NO_ENEMY || !context.ranged || !context.inCombat ||
      !C::SCHEME_EIGHT_TARGET_RANGED_NEEDS_VIEW || context.cameraAim || context.lightningHands ||
      SkillSkipsDestructibles(context) || FoughtEnemyHoldsRangedShot(context))
    return false;
  return TryPickDestructible(
      candidates, context, [](const Candidate&) { return true; }, Reason::CombatDestructibleInView, result);
}

// ---- combat linger ----

bool SchemeEightCombatState::IsActive(bool fighting, float now, float& lastFightTime, float lingerSeconds) {
  // `lastFightTime` is the caller's memory between calls and is refreshed on each fighting call.
  // With a last fight at 10 s and a linger of 3 s, combat is still active at 13 s and over at 13.5
  // s.
  if (fighting) {
    lastFightTime = now;
    return true;
  }
  return now - lastFightTime <= lingerSeconds;
}

bool SchemeEightCombatState::IsActive(bool fighting, bool lastFightersAllDead, float now, float& lastFightTime,
                                      float lingerSeconds) {
  // Negative infinity makes the elapsed time infinite, beyond any finite linger. It stays stored,
  // so combat does not revive when the all-dead flag drops; a new fight has to set the time again.
  // While `fighting` is true the flag is ignored.
  if (!fighting && lastFightersAllDead) lastFightTime = -std::numeric_limits<float>::infinity();
  return IsActive(fighting, now, lastFightTime, lingerSeconds);
}

// ---- partial view ----

bool SchemeEightPartialView::TryGetVisibleSpan(std::span<const engine::Vec3> corners, int count, float minVisibleWidth,
                                               float& visibleMiddleX) {
  // A negative count is caught before the cast, which would otherwise turn it into a huge size.
  const size_t n = count > 0 ? std::min(static_cast<size_t>(count), corners.size()) : 0;
  bool any = false;
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (size_t i = 0; i < n; ++i) {
    const engine::Vec3& p = corners[i];
    // Written as a negated comparison so that a NaN depth is skipped as well as zero and negative
    // ones.
    if (!(p.z > 0.0f)) continue;  // behind the camera
    if (!any) {
      minX = maxX = p.x;
      minY = maxY = p.y;
      any = true;
      continue;
    }
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  if (!any) return false;
  // Clamping follows the min and max over all corners, so a box larger than the screen still spans
  // it. Corners from x -0.2 to 0.1 become 0 to 0.1: a width of 0.1 and a middle of 0.05, which is
  // the middle of the visible strip rather than of the box.
  minX = std::clamp(minX, 0.0f, 1.0f);
  maxX = std::clamp(maxX, 0.0f, 1.0f);
  minY = std::clamp(minY, 0.0f, 1.0f);
  maxY = std::clamp(maxY, 0.0f, 1.0f);
  if (maxX - minX < minVisibleWidth || !(maxY - minY > 0.0f)) return false;
  visibleMiddleX = (minX + maxX) * 0.5f;
  return true;
}

}  // namespace game
