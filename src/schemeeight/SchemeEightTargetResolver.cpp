// The target resolver's measures, comparisons and the order of preference among the eligible
// candidates. Lower scores and tiers are better; every scan keeps the earlier candidate on a tie.
#include "schemeeight/SchemeEightTargetResolver.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "schemeeight/BowTargetSelectionResolver.h"
#include "types/CustomConstants.h"

namespace game {

namespace {
using C = CustomConstants;
using Reason = SchemeEightTargetReason;
}  // namespace

// ---- derived measures ----

bool SchemeEightTargetResolver::IsEligible(const Candidate& c) {
  // A close threat stays eligible off screen, so an enemy behind the camera can still be chosen.
  // The finite test keeps NaN and infinite distances out of the later comparisons, which rely on
  // ordered numbers.
  return c.target && c.inRange && c.hasClearPath && std::isfinite(c.distance) && (c.onScreen || c.isCloseThreat);
}

// Off screen the offset says nothing useful, so the yaw stands alone. On screen the smaller
// measure wins: if the edge constant were 30, an offset of 0.25 would give 15 degrees and beat a
// yaw of 40.
float SchemeEightTargetResolver::GetViewAngle(const Candidate& c) {
  if (!c.onScreen) return c.aimYaw;
  return std::min(c.aimYaw, c.screenOffset * 2.0f * C::SCHEME_EIGHT_TARGET_SCREEN_EDGE_DEGREES);
}

// Full bonus up to the close distance, none from the far distance on, and a straight line between:
// halfway gives half. The two early returns also keep the division from being reached when both
// distances are equal.
float SchemeEightTargetResolver::GetAttackerBonus(float distance) {
  if (distance <= C::SCHEME_EIGHT_TARGET_ATTACKER_BONUS_CLOSE) return C::SCHEME_EIGHT_TARGET_ATTACKER_BONUS_DEGREES;
  if (distance >= C::SCHEME_EIGHT_TARGET_ATTACKER_BONUS_FAR) return 0.0f;
  return (C::SCHEME_EIGHT_TARGET_ATTACKER_BONUS_FAR - distance) * C::SCHEME_EIGHT_TARGET_ATTACKER_BONUS_DEGREES /
         (C::SCHEME_EIGHT_TARGET_ATTACKER_BONUS_FAR - C::SCHEME_EIGHT_TARGET_ATTACKER_BONUS_CLOSE);
}

// Full health, zero and negative values earn nothing, and the negated range test rejects NaN as
// well. A health share of 0.25 earns three quarters of the bonus.
float SchemeEightTargetResolver::GetLowHealthBonus(float healthLeft) {
  if (!C::SCHEME_EIGHT_TARGET_PREFER_LOW_HEALTH || !(healthLeft > 0.0f && healthLeft < 1.0f)) return 0.0f;
  return (1.0f - healthLeft) * C::SCHEME_EIGHT_TARGET_LOW_HEALTH_BONUS_DEGREES;
}

// Everything is expressed in degrees so that angle, distance and bonuses can be added up. Bonuses
// are subtracted because lower is better, and the score may fall below zero.
float SchemeEightTargetResolver::GetAutoScore(const Candidate& c, bool useHealth) {
  float score = GetViewAngle(c) + C::SCHEME_EIGHT_TARGET_AUTO_DEGREES_PER_METRE * c.distance;
  if (c.isEnemy && c.isAttacker) score -= GetAttackerBonus(c.distance);
  if (useHealth && c.isEnemy) score -= GetLowHealthBonus(c.healthLeft);
  return score;
}

// Tier 0 is an enemy in usable melee reach and tier 1 a destructible there. Without a melee
// ability that fits, the same enemy is ranked by distance and the destructible falls to tier 3,
// level with farther enemies.
int SchemeEightTargetResolver::GetAutoTier(const Candidate& c, bool meleeCapable) {
  if (meleeCapable && c.inPlayerMeleeReach) return c.isEnemy ? 0 : 1;
  if (!c.isEnemy) return 3;
  if (c.distance <= BowTargetSelectionResolver::PreferredTargetRange) return 2;
  // A far enemy that has not noticed the hero ranks below the crates around.
  if (C::SCHEME_EIGHT_TARGET_FAR_IDLE_ENEMY_BELOW_DESTRUCTIBLES && !c.isEngaged && !c.isAttacker) return 4;
  return 3;
}

// The kick counts per candidate, so a hero who can only kick is melee capable for kickable targets
// and not for the others.
bool SchemeEightTargetResolver::IsMeleeCapableFor(const Candidate& c, const Context& context) {
  return context.meleeCapable || (context.kickCapable && c.kickable);
}

// Returns the full width of the band, which the caller halves. The hug distance is tested before
// the wider close distance, and max ensures that closeness never narrows the band.
float SchemeEightTargetResolver::GetCameraAimBand(const Candidate& c) {
  float band = C::SCHEME_EIGHT_TARGET_CAMERA_AIM_BAND;
  if (c.isEnemy && !std::isnan(c.distance) && C::SCHEME_EIGHT_TARGET_CAMERA_AIM_CLOSE_ENEMY_WIDE_BAND) {
    // An enemy close by fills much of the screen: aiming roughly at it is enough.
    if (c.distance <= C::SCHEME_EIGHT_TARGET_CAMERA_AIM_HUG_METRES)
      band = std::max(band, C::SCHEME_EIGHT_TARGET_CAMERA_AIM_HUG_BAND);
    else if (c.distance <= C::SCHEME_EIGHT_TARGET_CAMERA_AIM_CLOSE_METRES)
      band = std::max(band, C::SCHEME_EIGHT_TARGET_CAMERA_AIM_CLOSE_BAND);
  }
  return band;
}

// The offset is measured from the screen centre, so a band of 0.2 accepts offsets up to 0.1.
bool SchemeEightTargetResolver::IsInCameraAimBand(const Candidate& c) {
  return c.onScreen && c.screenOffset <= GetCameraAimBand(c) * 0.5f;
}

int SchemeEightTargetResolver::GetCameraAimClass(const Candidate& c) {
  if (!c.isEnemy) return 2;
  return c.inPlayerMeleeReach ? 0 : 1;
}

// An idle enemy in reach is no threat here; it must be engaged or have attacked. TryPickCameraAim
// uses this to narrow its choice.
bool SchemeEightTargetResolver::IsMeleeThreatInView(const Candidate& c) {
  return c.isEnemy && c.inPlayerMeleeReach && (c.isEngaged || c.isAttacker) && c.onScreen;
}

// Enemies always pass. A destructible passes out of combat, but in combat only for a basic ranged
// attack while the enemies-only rule is on.
bool SchemeEightTargetResolver::IsCameraAimCandidate(const Candidate& c, const Context& context) {
  if (c.isEnemy || !context.inCombat || !C::SCHEME_EIGHT_TARGET_COMBAT_CAMERA_AIM_ENEMIES_ONLY) return true;
  return IsBasicRangedCameraAim(context);
}

bool SchemeEightTargetResolver::IsBasicRangedCameraAim(const Context& context) {
  if (!C::SCHEME_EIGHT_TARGET_COMBAT_CAMERA_AIM_BASIC_RANGED_DESTRUCTIBLES || context.skillPress ||
      context.meleeOnly || context.lightningHands)
    return false;
  return C::SCHEME_EIGHT_POWER_SHOT_SKIPS_DESTRUCTIBLES ? !context.powerShot : true;
}

bool SchemeEightTargetResolver::PowerShotPrefersEnemy(const Context& context) {
  return C::SCHEME_EIGHT_POWER_SHOT_PREFERS_ENEMY_ALWAYS && context.powerShot;
}

bool SchemeEightTargetResolver::SkillSkipsDestructibles(const Context& context) {
  return context.inCombat && ((C::SCHEME_EIGHT_TARGET_COMBAT_SKILLS_SKIP_DESTRUCTIBLES && context.skillPress) ||
                              (C::SCHEME_EIGHT_POWER_SHOT_SKIPS_DESTRUCTIBLES && context.powerShot));
}

bool SchemeEightTargetResolver::IsFoughtEnemy(const Candidate& c, const Context& context) {
  return C::SCHEME_EIGHT_RANGED_KEEP_FOUGHT_ENEMY && context.foughtEnemy && context.foughtEnemy == c.target;
}

bool SchemeEightTargetResolver::FoughtEnemyHoldsRangedShot(const Context& context) {
  return C::SCHEME_EIGHT_RANGED_KEEP_FOUGHT_ENEMY && C::SCHEME_EIGHT_FOUGHT_ENEMY_HELD_BLOCKS_DESTRUCTIBLES &&
         context.ranged && context.foughtEnemyHeld;
}

// Copies the first match and leaves found untouched on failure, so callers must check the return
// value before trusting it. An empty target never matches.
bool SchemeEightTargetResolver::TryFind(Candidates list, const SchemeEightTargetObject& target, Candidate& found) {
  if (!target) return false;
  for (const Candidate& c : list) {
    if (c.target == target) {
      found = c;
      return true;
    }
  }
  return false;
}

// ---- comparisons ----

bool SchemeEightTargetResolver::IsBetterAimed(const Candidate& a, const Candidate& b) {
  int ca = GetCameraAimClass(a), cb = GetCameraAimClass(b);
  if (ca != cb) return ca < cb;
  if (a.distance != b.distance) return a.distance < b.distance;
  return a.screenOffset < b.screenOffset;
}

bool SchemeEightTargetResolver::IsMoreCentred(const Candidate& a, const Candidate& b) {
  if (a.screenOffset != b.screenOffset) return a.screenOffset < b.screenOffset;
  return a.distance < b.distance;
}

// Direction comes before distance here, as the held movement is what expresses the choice; an
// enemy still beats any destructible.
bool SchemeEightTargetResolver::IsBetterMovementMelee(const Candidate& a, const Candidate& b) {
  if (a.isEnemy != b.isEnemy) return a.isEnemy;
  if (a.aimYaw != b.aimYaw) return a.aimYaw < b.aimYaw;
  return a.distance < b.distance;
}

// Being inside the enemy's own reach outranks both health and distance. A health value of zero or
// less on either side skips the health rule and leaves distance to decide.
bool SchemeEightTargetResolver::IsBetterThreat(const Candidate& a, const Candidate& b, bool useHealth) {
  if (a.inEnemyReach != b.inEnemyReach) return a.inEnemyReach;
  // Two threats about as near: finish the weaker one first.
  if (useHealth && C::SCHEME_EIGHT_TARGET_PREFER_LOW_HEALTH && a.healthLeft > 0.0f && b.healthLeft > 0.0f &&
      a.healthLeft != b.healthLeft &&
      std::fabs(a.distance - b.distance) <= C::SCHEME_EIGHT_TARGET_LOW_HEALTH_THREAT_METRES)
    return a.healthLeft < b.healthLeft;
  return a.distance < b.distance;
}

// ---- the main entry and the order of preference ----

SchemeEightTargetResult SchemeEightTargetResolver::Resolve(Candidates candidates, const Context& context) {
  // Only ranged choices drop candidates that are out of view; for the others inView is ignored.
  const bool needsView = context.ranged && C::SCHEME_EIGHT_TARGET_RANGED_NEEDS_VIEW;
  std::vector<Candidate> eligible;
  eligible.reserve(candidates.size());
  for (const Candidate& c : candidates)
    if (IsEligible(c) && (!needsView || c.inView)) eligible.push_back(c);

  Result result;
  if (!eligible.empty()) result = ResolveAmong(eligible, context);
  // The full candidate list is searched this time, because a marked target out of view was already
  // filtered from the eligible ones.
  if (!result.target && needsView && !BlocksOutOfViewPick(context)) {
    SchemeEightTargetObject picked;
    if (TryPickMarkedOutOfView(candidates, context, picked)) return {picked, Reason::MarkedOutOfView};
  }
  if (!result.target) return {};
  return result;
}

// A ladder of rules in which the first one to match returns, so moving a step changes who wins.
// Explicit input comes first (camera aim, held far aim, movement), then the current and locked
// enemies in melee reach, then close threats, then the lock at any distance, and last the scored
// choice.
SchemeEightTargetResult SchemeEightTargetResolver::ResolveAmong(Candidates eligible, const Context& context) {
  SchemeEightTargetObject picked;
  if (context.cameraAim) {
    bool farAim = false;
    if (TryPickCameraAim(eligible, context, picked, farAim))
      return {picked, farAim ? Reason::CameraAimFar : Reason::CameraAim};
  }

  Candidate found;
  // Reached when camera aim is off or picked nothing. Once the far enemy comes into melee reach it
  // no longer qualifies and the melee rules below take over.
  if (C::SCHEME_EIGHT_CAMERA_AIM_FAR_ENEMY_FOR_RANGED && context.farAimTarget && !context.meleeOnly &&
      TryFind(eligible, context.farAimTarget, found) && found.isEnemy && !found.inPlayerMeleeReach &&
      found.onScreen && found.screenOffset <= FarAimHeldScreenOffset)
    return {found.target, Reason::FarAimHeld};

  // Must come before the melee engagement rule, which would otherwise hold the current enemy and
  // make it impossible to switch by moving towards another.
  if (context.movementHeld && TryPickMovementMelee(eligible, context, picked))
    return {picked, Reason::MovementDirection};

  Candidate current;
  const bool hasCurrentCandidate = TryFind(eligible, context.currentTarget, current);
  if (hasCurrentCandidate && current.isEnemy && current.inPlayerMeleeReach)
    return {current.target, Reason::MeleeEngagement};
  Candidate locked;
  const bool hasLockedCandidate = TryFind(eligible, context.lockedTarget, locked);
  if (hasLockedCandidate && locked.isEnemy && locked.inPlayerMeleeReach) return {locked.target, Reason::MeleeEngagement};

  // With the constant on, health counts only while no current target is eligible, so a rival
  // losing health does not pull the choice away.
  const bool useHealth = !hasCurrentCandidate || !C::SCHEME_EIGHT_TARGET_LOW_HEALTH_ONLY_WITHOUT_TARGET;
  // An ineligible current target is passed as an empty candidate while the flag stays true; the
  // picker therefore checks current.target as well.
  if (TryPickCloseThreat(eligible, hasCurrentCandidate ? current : Candidate{}, static_cast<bool>(context.currentTarget),
                         useHealth, picked))
    return {picked, Reason::CloseThreat};

  if (hasLockedCandidate) return {locked.target, Reason::Locked};
  return PickAuto(eligible, context);
}

// ---- pickers ----

bool SchemeEightTargetResolver::TryPickCameraAim(Candidates eligible, const Context& context,
                                                 SchemeEightTargetObject& picked, bool& farAim) {
  farAim = false;
  if (C::SCHEME_EIGHT_CAMERA_AIM_FAR_ENEMY_FOR_RANGED && !context.meleeOnly && !context.lightningHands &&
      TryPickFarAimEnemy(eligible, context, picked)) {
    farAim = true;
    return true;
  }

  // An enemy striking at the hero from up close outranks whatever the camera points at.
  const bool threatInView = std::any_of(eligible.begin(), eligible.end(), IsMeleeThreatInView);
  const Candidate* best = nullptr;
  for (const Candidate& c : eligible) {
    if (!IsInCameraAimBand(c) || !IsCameraAimCandidate(c, context)) continue;
    // With a threat in view only such threats compete, and the most centred wins. If none of them
    // lies in its aim band, nothing is picked and the later rules decide.
    if (threatInView && !IsMeleeThreatInView(c)) continue;
    if (!best || (threatInView ? IsMoreCentred(c, *best) : IsBetterAimed(c, *best))) best = &c;
  }
  if (!best) return false;

  picked = best->target;
  Candidate current;
  // Keeps the current target while it is nearly as good, so that small camera movements do not
  // flip the choice. Among threats the margin is screen offset; otherwise it is metres, and only
  // within the same class, so a crate is not kept over an enemy.
  if (TryFind(eligible, context.currentTarget, current) && current.target != best->target &&
      IsInCameraAimBand(current)) {
    const bool keep = threatInView ? IsMeleeThreatInView(current) &&
                                         current.screenOffset <= best->screenOffset + CameraAimDeadZone
                                   : GetCameraAimClass(current) == GetCameraAimClass(*best) &&
                                         current.distance <= best->distance + CameraAimDeadZoneMetres;
    if (keep) picked = current.target;
  }
  return true;
}

bool SchemeEightTargetResolver::TryPickFarAimEnemy(Candidates eligible, const Context& context,
                                                   SchemeEightTargetObject& picked) {
  bool nearPresent = false;
  const Candidate* best = nullptr;
  for (const Candidate& c : eligible) {
    if (!c.isEnemy) continue;
    if (c.inPlayerMeleeReach) {
      if (c.onScreen && IsInCameraAimBand(c)) return false;  // the near enemy is what is aimed at
      nearPresent = true;
      continue;
    }
    // Far aim has its own screen limit in place of the aim band, and the nearest enemy within it
    // wins, with the offset as tie-break.
    if (!c.onScreen || c.screenOffset > FarAimScreenOffset) continue;
    if (!best || c.distance < best->distance ||
        (c.distance == best->distance && c.screenOffset < best->screenOffset))
      best = &c;
  }
  if (!best) return false;
  // Far aim means looking past a near enemy at a distant one. Without a near enemy it applies only
  // if a far target is already held; otherwise the ordinary camera aim handles the enemy.
  if (!nearPresent && !context.farAimTarget) return false;

  picked = best->target;
  Candidate current;
  if (TryFind(eligible, context.currentTarget, current) && current.isEnemy && !current.inPlayerMeleeReach &&
      current.onScreen && current.screenOffset <= FarAimScreenOffset &&
      current.distance <= best->distance + CameraAimDeadZoneMetres)
    picked = current.target;
  return true;
}

bool SchemeEightTargetResolver::TryPickMovementMelee(Candidates eligible, const Context& context,
                                                     SchemeEightTargetObject& picked) {
  const Candidate* best = nullptr;
  for (const Candidate& c : eligible) {
    if (c.aimYaw > MovementArcDegrees || !c.inPlayerMeleeReach) continue;
    // Enemies in reach and within the arc qualify without further tests. A destructible also needs
    // a usable melee attack or kick, no combat and no power shot that prefers enemies.
    if (!c.isEnemy && !(IsMeleeCapableFor(c, context) && !context.inCombat && !PowerShotPrefersEnemy(context)))
      continue;
    if (!best || IsBetterMovementMelee(c, *best)) best = &c;
  }
  if (!best) return false;

  picked = best->target;
  Candidate current;
  // The current target may be off by the dead zone compared with the best, but must still lie
  // inside the arc. Requiring the same kind stops a crate from being kept when an enemy is the
  // better pick.
  if (TryFind(eligible, context.currentTarget, current) && current.inPlayerMeleeReach &&
      current.aimYaw <= MovementArcDegrees && current.aimYaw <= best->aimYaw + MovementDeadZoneDegrees &&
      current.isEnemy == best->isEnemy)
    picked = current.target;
  return true;
}

bool SchemeEightTargetResolver::TryPickCloseThreat(Candidates eligible, const Candidate& current, bool hasCurrent,
                                                   bool useHealth, SchemeEightTargetObject& picked) {
  const Candidate* best = nullptr;
  for (const Candidate& c : eligible) {
    if (!c.isEnemy || !c.isCloseThreat) continue;
    if (!best || IsBetterThreat(c, *best, useHealth)) best = &c;
  }
  if (!best) return false;
  picked = best->target;
  // The current threat is kept even if another is nearer or weaker. It gives way only when the
  // best one is inside enemy reach and the current one is not.
  if (hasCurrent && current.target && current.isEnemy && current.isCloseThreat &&
      current.inEnemyReach == best->inEnemyReach)
    picked = current.target;
  return true;
}

SchemeEightTargetResult SchemeEightTargetResolver::PickAuto(Candidates eligible, const Context& context) {
  Candidate current;
  const bool hasCurrent = TryFind(eligible, context.currentTarget, current);
  const bool useHealth = C::SCHEME_EIGHT_TARGET_LOW_HEALTH_ONLY_WITHOUT_TARGET ? !hasCurrent : true;
  // A power shot out of combat looks for an enemy first and settles for a crate only without one.
  const bool holdBackDestructibles = !context.inCombat && PowerShotPrefersEnemy(context);
  // A purely melee choice skips enemies out of reach, except the current target, which may still
  // compete while the hero closes in.
  const bool meleeOnlyReach = context.meleeOnly && !context.ranged;

  const Candidate* best = nullptr;
  int bestTier = 0;
  float bestScore = 0.0f;
  // Reports whether a destructible was held back, which tells the caller if a second pass could
  // find anything. In combat destructibles are dropped before that flag is set.
  auto scan = [&](bool allowDestructibles) {
    bool skippedDestructible = false;
    for (const Candidate& c : eligible) {
      if (!c.isEnemy && context.inCombat) continue;
      if (!c.isEnemy && !allowDestructibles) {
        skippedDestructible = true;
        continue;
      }
      if (c.isEnemy && meleeOnlyReach && !c.inPlayerMeleeReach && c.target != context.currentTarget) continue;
      int tier = GetAutoTier(c, IsMeleeCapableFor(c, context));
      float score = GetAutoScore(c, useHealth);
      // Scores are compared only within a tier: tier 2 with score 60 beats tier 3 with score 5.
      // The strict comparisons keep the earlier candidate on a tie.
      if (!best || tier < bestTier || (tier == bestTier && score < bestScore)) {
        best = &c;
        bestTier = tier;
        bestScore = score;
      }
    }
    return skippedDestructible;
  };
  // The scan must stand first in the condition, since it fills best before best is tested. The
  // second pass runs only if the first found nothing and had skipped a destructible.
  if (scan(!holdBackDestructibles) && !best) scan(true);
  if (!best) return {};

  // Keeping the current target must not bring back what the scan refused: a destructible in
  // combat, or one held back once an enemy was found.
  if (hasCurrent && current.target != best->target && !(context.inCombat && !current.isEnemy) &&
      !(holdBackDestructibles && best->isEnemy && !current.isEnemy)) {
    int currentTier = GetAutoTier(current, IsMeleeCapableFor(current, context));
    float currentScore = GetAutoScore(current, useHealth);
    // Stickiness works only within the same tier: with a best score of 20, a current score of 24
    // stays if the allowance is at least 4. The exception below crosses tiers, but bestTier > 1
    // ends it for an enemy in usable melee reach, which is tier 0.
    bool keep = currentTier == bestTier && currentScore <= bestScore + C::SCHEME_EIGHT_TARGET_STICKY_DEGREES;
    // A crate being smashed is not dropped for an enemy that has not come for the hero yet.
    if (!current.isEnemy && current.inPlayerMeleeReach && best->isEnemy && !best->isAttacker && bestTier > 1)
      keep = true;
    if (keep) return {current.target, Reason::KeptCurrent};
  }
  return {best->target, Reason::Auto};
}

}  // namespace game
