// Scheme eight's unified target choice. Each update builds the candidates near the
// hero, describes the hero's situation, lets the resolver choose, applies the fallbacks of combat
// (a destructible blocking the shot, webs, a target hidden for a moment, an enemy behind the
// hero, a destructible to shoot, marks of fighting enemies, a melee barrel) and writes the result
// as the hero's target. The steps run in a fixed order; each is one function below.
#include "schemeeight/SchemeEightIntentTarget.h"

#include <algorithm>
#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomAttack.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/Time.h"
#include "foundation/CustomUtils.h"
#include "items/PlayerEquipment.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "schemeeight/SchemeEightState.h"
#include "schemeeight/SchemeEightTargetAccess.h"
#include "schemeeight/SchemeEightTargetCandidates.h"
#include "schemeeight/SchemeEightTargetMemory.h"
#include "schemeeight/SchemeEightTargetResolver.h"
#include "types/CustomConstants.h"
#include "ui/frontend/CameraAutoRotateToggle.h"
#include "world/AbstractDestructable.h"

namespace game::s8intent {

using Resolver = SchemeEightTargetResolver;
using Reason = SchemeEightTargetReason;
using schemeeight::AsDestructable;
using schemeeight::HasExplicitTarget;

namespace {

// Both name the same living object (two empty references never match).
bool Same(const engine::Component* a, const SchemeEightTargetObject& b) { return a && a == b.Get(); }

// Gives null for a null component or one that is not an enemy, so the steps below use it as a
// yes-or-no test too.
EnemyCharacter* AsEnemy(engine::Component* c) { return CustomCharacter::EnemyOf(c); }

// An object that is gone counts as dead, and that test must come first because the others read
// through the pointer. A character whose death has started counts even while isAlive is still set.
bool IsDeadOrDying(const CustomCharacter* c) { return !engine::IsAlive(c) || !c->isAlive || c->deathStarted; }

// Clears a build flag when the build ends, also when it fails.
class BuildFlag {
 public:
  // The destructor sets the flag to false rather than to its earlier value, so two of these must
  // not be nested on the same flag. Copying is forbidden because the copy's end would clear the
  // flag while the build still runs.
  BuildFlag(bool& flag, bool value) : flag_(flag) { flag_ = value; }
  ~BuildFlag() { flag_ = false; }
  BuildFlag(const BuildFlag&) = delete;
  BuildFlag& operator=(const BuildFlag&) = delete;

 private:
  bool& flag_;
};

// The attack itself, an active throw skill and a ranged skill still resolving all count, so
// targeting rules for shots also hold before and after the attack flag is set.
bool RangedUnderWay(const PlayerCharacter* hero, const PlayerController* controller) {
  return hero->rangedAttackStarted || controller->facing().IsSchemeEightThrowSkillActive() ||
         controller->IsSchemeEightRangedSkillResolving;
}

bool HasMainWeapon(const PlayerCharacter* hero) {
  const PlayerEquipment* equipment = hero->equipment.Get();
  return equipment && equipment->mainWeapon;
}

// The situation fields both the intent update and the charge fill the same way.
void FillSharedContext(PlayerCharacter* hero, PlayerController* controller, SchemeEightTargetContext& context) {
  // Only these six fields are common. The charge leaves out the lock, the current target and the
  // other remembered enemies, which therefore keep their defaults there.
  context.cameraAim = controller->IsSchemeEightCameraAimActive();
  context.movementHeld = controller->freeMovement().IsSchemeEightMovementHeld();
  context.kickCapable = CustomUtils::IsKickEnabled(hero);
  context.inCombat = CustomUtils::IsSchemeEightInCombat(hero);
  context.autoRotateOff = !CameraAutoRotateToggle::IsInCombatAutoRotateEnabled();
  context.cameraTurnedByHand = controller->IsSchemeEightCameraTurnedByHand();
}

// One run of the intent update: what the steps hand on to each other.
struct IntentRun {
  // The raw pointers are meant for one update only; the run is a local object and what must last
  // is written to the state or the controller's memory.
  PlayerCharacter* hero = nullptr;
  PlayerController* controller = nullptr;
  PlayerControls* controls = nullptr;
  SchemeEightState* state = nullptr;
  bool acquireFar = false, force = false, attackPress = false, unarmedMeleeSkill = false;

  engine::Component* t = nullptr;  // the target on entry
  // Needed because t is null both when there was no target and when the target's object is gone.
  // Only the second case can be a lost target.
  bool tSet = false;               // set on entry, even when its object is gone
  // The target was lost during a ranged attack; the run then skips the throttle, treats the
  // current target as none and resolves over all candidates.
  bool dropped = false;
  // False while a ranged attack runs and retargeting after a kill is on; a lock then has to be
  // something that can be shot at.
  bool lockAllowed = true;
  engine::Component* c = nullptr;  // the context's current target
  engine::Component* lock = nullptr;
  SchemeEightTargetContext context;
  bool viewNeeded = false;
  // m1 is the first mark found in combat, m2 the one that may replace a chosen destructible.
  bool hasM1 = false, hasM2 = false;
  SchemeEightTargetResult m1, m2;
  // The choice is held in stages: x is what the resolver chose or a fallback put in its place, web
  // is kept apart so that an enemy behind the hero can still win over it, and y is the final
  // choice that gets written.
  SchemeEightTargetResult x;
  engine::Component* web = nullptr;
  SchemeEightTargetResult y;

  // The list lives in the state, not in the run, because the queries over the last candidates read
  // it after the update has ended.
  std::vector<SchemeEightTargetCandidate>& Candidates() const { return state->schemeEightIntentCandidates; }
};

// 1. Only under unified targeting; a dead hero has no target.
bool StepGate(IntentRun& r) {
  // Fills the pointers that the later steps use without checking, so it has to run first. As in
  // the other steps that return a bool, false ends the update.
  if (!CustomUtils::UsesSchemeEightUnifiedTargeting(r.hero)) return false;
  r.controller = r.hero->Controller();
  r.controls = r.controller ? r.controller->controls.Get() : nullptr;
  if (!r.controller || !r.controls) return false;
  r.state = &r.controller->schemeEightState();
  if (!r.hero->isAlive) {
    CustomUtils::ClearCameraCenteredBowTarget(r.hero);
    return false;
  }
  return true;
}

// 2. A target lost during a ranged attack is dropped and skips the throttle.
bool StepThrottle(IntentRun& r) {
  r.t = r.hero->targetCharacter.Get();
  // Comparing with an empty reference tells a reference that was never set from one whose object
  // has gone.
  r.tSet = !r.hero->targetCharacter.SameIdentity(engine::Ref<engine::Component>());
  if (CustomConstants::SCHEME_EIGHT_RETARGET_AFTER_KILL) {
    r.lockAllowed = !r.hero->rangedAttackStarted;
    r.dropped = r.hero->rangedAttackStarted && r.tSet && !s8intent::IsSchemeEightRangedSelectionAvailable(r.t);
  }
  const float now = engine::Time::time();
  // A forced update or a dropped target does not wait for the interval; otherwise a shot could go
  // on at nothing until the next regular update.
  if (!r.dropped && !r.force &&
      now - r.state->schemeEightIntentLastUpdateTime < CustomConstants::SCHEME_EIGHT_TARGET_UPDATE_INTERVAL)
    return false;
  // Written before the steps that may still end the update, so an update that merely keeps a tap
  // or a committed target also starts a new interval.
  r.state->schemeEightIntentLastUpdateTime = now;
  return true;
}

// 3. A dropped target whose object is gone is cleared first.
void StepDropped(IntentRun& r) {
  // Without this the stale reference could stay: t is null here, and if the update also chooses
  // null, the last step sees no difference and writes nothing.
  if (r.dropped && !r.t) r.hero->targetCharacter = nullptr;
  r.c = r.dropped ? nullptr : r.t;
}

// 4. A pending tap keeps its target.
bool StepPendingTap(IntentRun& r) {
  // Without a pending tap, or once the tapped target is dead or gone, the update goes on; a
  // dropped target is null here and so does not hold it up.
  if (!r.controls->HasPendingSchemeEightPointerTarget() || !IsSchemeEightPointerTargetStillValid(r.c))
    return true;
  CustomUtils::SetEnemyTargetOutlineVisible(r.hero, r.c, true);
  return false;
}

// 5. The barrel a press swung at stays while that swing goes on and no enemy is in reach.
bool StepPressBarrel(IntentRun& r) {
  // The barrel is set elsewhere when a press picks it; this step only keeps or forgets it.
  engine::Component* barrel = r.state->schemeEightIntentPressBarrel.Get();
  if (!barrel) return true;
  const bool swinging = r.hero->attackStarted || r.controls->IsSchemeEightMeleeAttackInputLatched();
  const bool skillSkips =
      CustomConstants::SCHEME_EIGHT_TARGET_COMBAT_SKILLS_SKIP_DESTRUCTIBLES && r.controller->facing().IsSchemeEightSkillActive();
  // All conditions must hold: the barrel is still the target, the swing or its held input goes on,
  // no enemy is in melee reach and no skill is active that skips destructibles.
  if (r.c == barrel && swinging && !CustomUtils::GetBestSchemeEightMeleeTarget(r.hero) && !skillSkips) {
    CustomUtils::SetEnemyTargetOutlineVisible(r.hero, r.c, true);
    return false;
  }
  // Once any condition fails the barrel is forgotten, so it cannot hold the target again when a
  // later swing begins.
  r.state->schemeEightIntentPressBarrel = nullptr;
  return true;
}

// 6. A ranged attack keeps the target it committed to.
bool StepCommittedRanged(IntentRun& r) {
  if (!CustomConstants::SCHEME_EIGHT_RANGED_COMMIT_TARGET) return true;
  // The attack itself commits to its target. A throw skill commits too when the setting covers the
  // whole attack.
  const bool committing = r.hero->rangedAttackStarted || (CustomConstants::SCHEME_EIGHT_RANGED_COMMIT_WHOLE_ATTACK &&
                                                          r.controller->facing().IsSchemeEightThrowSkillActive());
  engine::Component* committed = r.controller->cameraTurns().SchemeEightCommittedRangedTarget();
  // A committed target that died, was disabled or can no longer be shot releases the attack to the
  // normal choice below.
  if (!committing || !committed || !s8intent::IsSchemeEightRangedSelectionAvailable(committed)) return true;
  // When something else changed the hero's target in the meantime, the committed one is written
  // back; otherwise refreshing its outline is enough.
  if (committed == r.t)
    CustomUtils::SetEnemyTargetOutlineVisible(r.hero, committed, true);
  else
    CustomUtils::SetCameraCenteredBowTarget(r.hero, committed);
  return false;
}

// 7. The focus lock: an invalid one is cleared, and during a ranged attack one that cannot be
// shot at.
void StepLock(IntentRun& r) {
  // The lock is cleared in the controls as well as in the run, so an invalid one does not return
  // on the next update.
  r.lock = r.controls->SchemeEightRememberedLock();
  if (r.lock && !IsSchemeEightLockValid(r.hero, r.lock)) {
    r.controls->ClearSchemeEightFocusLock();
    r.lock = nullptr;
  }
  // A lock that is valid in general may still be no target for a shot, such as an enemy on its way
  // back; it is then given up while the attack runs.
  if (r.lock && !r.lockAllowed && !s8intent::IsSchemeEightRangedSelectionAvailable(r.lock)) {
    r.controls->ClearSchemeEightFocusLock();
    r.lock = nullptr;
  }
}

// 8. The build, flagged while it runs for a ranged attack press.
void StepBuild(IntentRun& r) {
  // The flag is true only when this is an attack press during a ranged action, and it goes back to
  // false when the step ends, so no later build runs under it.
  BuildFlag flag(r.state->schemeEightIntentAttackPressQuery, r.attackPress && RangedUnderWay(r.hero, r.controller));
  CustomUtils::BuildSchemeEightTargetCandidates(r.hero, r.Candidates());
}

// 9. The hero's situation.
void StepContext(IntentRun& r) {
  // Must run after the build, because the last question below reads the new candidate list, and
  // after the lock and the dropped target have been settled.
  PlayerController& pc = *r.controller;
  SchemeEightTargetContext& ctx = r.context;
  ctx.lockedTarget = r.lock;
  ctx.currentTarget = r.c;
  FillSharedContext(r.hero, &pc, ctx);
  // An unarmed melee skill makes the hero melee capable even without a main weapon.
  ctx.meleeCapable = r.unarmedMeleeSkill || HasMainWeapon(r.hero);
  ctx.ranged = RangedUnderWay(r.hero, &pc);
  ctx.attackPress = r.attackPress;
  ctx.lightningHands = pc.schemeEightLightningHandsFacing;
  // While lightning hands steers the hero, neither the recent chaser nor the fought enemy is
  // passed on, so neither can pull the choice.
  ctx.recentChaser = ctx.lightningHands ? nullptr : pc.targetMemory().SchemeEightRecentChaser();
  const bool rangedAtHand = pc.hasRangedAttack && r.hero->equipment && r.hero->equipment->rangedWeapon;
  // True only when nothing the hero has or does works at a distance: no skill targeting, no throw
  // skill, no lightning hands and no usable ranged weapon.
  ctx.meleeOnly =
      !pc.IsSchemeEightSkillTargeting && !pc.facing().IsSchemeEightThrowSkillActive() && !ctx.lightningHands && !rangedAtHand;
  ctx.skillPress = pc.facing().IsSchemeEightSkillActive();
  ctx.powerShot = pc.IsSchemeEightPowerShotCharging();
  ctx.foughtEnemy = ctx.lightningHands || pc.targetMemory().IsSchemeEightIgnoringFoughtEnemy() ? nullptr : pc.SchemeEightFoughtEnemy();
  ctx.farAimTarget =
      CustomConstants::SCHEME_EIGHT_CAMERA_AIM_FAR_ENEMY_FOR_RANGED ? pc.targetMemory().SchemeEightFarAimTarget() : nullptr;
  // Reads foughtEnemy from this context, so that field has to be set first.
  ctx.foughtEnemyHeld = IsSchemeEightFoughtEnemyHeld(r.hero, ctx);
  r.viewNeeded = ctx.ranged && CustomConstants::SCHEME_EIGHT_TARGET_RANGED_NEEDS_VIEW;
}

// 10. Combat extras: a melee barrel in reach and the marks of fighting enemies.
void StepCombatExtras(IntentRun& r) {
  // Cleared before the combat test, so a barrel found in a fight does not outlast it.
  r.state->schemeEightIntentCombatMeleeBarrel = nullptr;
  if (!r.state->schemeEightIntentInCombat) return;
  const auto& all = r.Candidates();
  SchemeEightTargetResult barrel;
  if (Resolver::TryResolveCombatMeleeDestructible(all, r.context, barrel))
    r.state->schemeEightIntentCombatMeleeBarrel = barrel.target;
  r.hasM1 = Resolver::TryResolveAutoMark(all, r.context, true, r.m1);
  // A pet's target found as the first mark serves as the second as well, which saves a search.
  // Otherwise the second search runs only when the pet has targets at all.
  if (r.hasM1 && r.m1.reason == Reason::PetTarget) {
    r.m2 = r.m1;
    r.hasM2 = true;
  } else if (!r.state->schemeEightIntentPetTargets.empty()) {
    r.hasM2 = Resolver::TryResolveAutoMark(all, r.context, false, r.m2);
  }
}

// 11 and 12. Unless far targets are wanted, only candidates that continue what the hero does;
// then the resolver chooses.
void StepResolve(IntentRun& r) {
  const auto& all = r.Candidates();
  // A dropped target also opens the full list, because the hero needs a new target in the middle
  // of the attack and not just one that continues the old one.
  if (r.acquireFar || r.dropped) {
    r.x = Resolver::Resolve(all, r.context);
    return;
  }
  // The filter works on a copy. The full list stays in the state, since the fallbacks after this
  // step still choose from all candidates.
  std::vector<SchemeEightTargetCandidate> continuous;
  for (const SchemeEightTargetCandidate& c : all)
    if (IsSchemeEightContinuousCandidate(c, r.context)) continuous.push_back(c);
  r.x = Resolver::Resolve(continuous, r.context);
}

// 13. Nothing chosen: a destructible blocking the shot at the lock or the fought-over enemy.
void StepBlockingDestructible(IntentRun& r) {
  SchemeEightState& s = *r.state;
  // With a target chosen nothing is blocked, so the remembered enemy is forgotten.
  if (r.x.target.Get()) {
    s.schemeEightIntentBlockedEnemy = nullptr;
    return;
  }
  engine::Component* blocked = nullptr;
  // The remembered enemy matters from the second update on. Say the current enemy stands behind a
  // barrel: the first update targets the barrel and remembers the enemy. In the next one the
  // current target is the barrel, not an enemy, so only the memory still tells whose shot is
  // blocked and keeps the barrel chosen.
  if (AsEnemy(r.lock))
    blocked = r.lock;
  else if (r.context.inCombat)
    blocked = AsEnemy(r.c) ? r.c : s.schemeEightIntentBlockedEnemy.Get();
  engine::Component* found = nullptr;
  // During a ranged attack the blocked enemy must itself be something that can be shot; there is
  // no point in clearing the way to one that cannot.
  if (blocked && (r.lockAllowed || s8intent::IsSchemeEightRangedSelectionAvailable(blocked)))
    found = CustomUtils::TryGetSchemeEightBlockingDestructible(r.hero, blocked);
  s.schemeEightIntentBlockedEnemy = found ? blocked : nullptr;
  r.x = {found, Reason::None};
  // The view test drops the destructible as the choice but leaves the blocked enemy remembered, so
  // the next update can find it again.
  if (found && r.viewNeeded && !s8candidates::IsSchemeEightComponentInView(r.hero, found)) r.x = {};
}

// 14. A web to cut free during combat.
void StepWebFallback(IntentRun& r) {
  // The web is not put into x. The step for enemies behind looks at x alone, so such an enemy is
  // preferred to the web.
  if (!r.x.target.Get()) r.web = GetSchemeEightCombatWebFallback(r.hero, r.context);
}

// 15. A current enemy hidden for a moment stays.
void StepHiddenGrace(IntentRun& r) {
  if (r.x.target.Get() || r.web) return;
  auto* enemy = AsEnemy(r.c);
  // A dead enemy is refused even within its grace time, which is meant for enemies that are merely
  // out of sight.
  if (!enemy || IsDeadOrDying(enemy) || !r.controller->targetMemory().IsSchemeEightTargetInHiddenGrace(enemy)) return;
  if (r.viewNeeded && !s8candidates::IsSchemeEightComponentInView(r.hero, enemy)) return;
  // The reason is None, so the combat barrel step does not take this enemy for an automatic pick
  // and replace it.
  r.x = {r.t, Reason::None};
}

// 16. A ranged press turns to an enemy behind when none can be shot in view.
void StepRangedBehind(IntentRun& r) {
  if (r.x.target.Get()) return;
  SchemeEightTargetResult behind;
  if (Resolver::TryResolveRangedOutOfView(r.Candidates(), r.context, behind)) r.x = behind;
}

// 17. The choice so far; in combat with nothing to shoot at, a destructible in view.
void StepChoice(IntentRun& r) {
  // The order matters: the resolver's choice or its fallbacks, then the web, then a destructible
  // in view. The last search runs only when both others are empty.
  r.y = r.x.target.Get() ? r.x : SchemeEightTargetResult{r.web, Reason::None};
  if (r.y.target.Get()) return;
  SchemeEightTargetResult destructible;
  if (Resolver::TryResolveCombatDestructibleInView(r.Candidates(), r.context, destructible)) r.y = destructible;
}

// 18. Without a lock: an enemy chosen stays; otherwise the mark of a fighting enemy or of the
// pet's target.
void StepMarks(IntentRun& r) {
  // A lock or a chosen enemy ends the step, so marks can fill an empty choice or replace a
  // destructible but do not displace an enemy.
  if (r.lock || AsEnemy(r.y.target.Get())) return;
  if (!r.y.target.Get() && r.hasM1) {
    r.y = r.m1;
    // A hero who can only fight hand to hand cannot hit this attacker yet, so it is also recorded
    // as a far attacker. The choice is the same either way.
    if (r.context.meleeOnly && r.m1.reason == Reason::FightingPlayer &&
        !IsSchemeEightIntentCandidateInMeleeReach(r.hero, r.m1.target.Get()))
      r.state->schemeEightIntentFarAttackerMark = r.m1.target;
  } else if (r.hasM2 && (!r.y.target.Get() || !r.state->schemeEightIntentBlockedEnemy.Get())) {
    r.y = r.m2;
  }
}

// 19. Without a lock: the barrel in melee reach rather than nothing or a far automatic pick.
void StepCombatBarrel(IntentRun& r) {
  engine::Component* barrel = r.state->schemeEightIntentCombatMeleeBarrel.Get();
  if (r.lock || !barrel) return;
  engine::Component* y = r.y.target.Get();
  // The chosen enemy gives way only when it was an automatic pick, is out of melee reach and is
  // not already the current target. An enemy the hero was already after stays, however far away it
  // is.
  const bool farAuto = AsEnemy(y) && r.y.reason == Reason::Auto && y != r.c &&
                       !IsSchemeEightIntentCandidateInMeleeReach(r.hero, y);
  if (!y || farAuto) r.y = {barrel, Reason::CombatMeleeDestructible};
}

// 20 and 21. The far-attacker mark and the far-aim enemy follow the choice.
void StepMarksFollow(IntentRun& r) {
  SchemeEightState& s = *r.state;
  engine::Component* y = r.y.target.Get();
  // A mark set earlier in this update survives because it is the choice; if the barrel step
  // replaced it, or the choice has moved on, it is cleared here.
  if (!Same(y, s.schemeEightIntentFarAttackerMark)) s.schemeEightIntentFarAttackerMark = nullptr;
  if (!CustomConstants::SCHEME_EIGHT_CAMERA_AIM_FAR_ENEMY_FOR_RANGED) return;
  // Only an enemy chosen for one of these two reasons is remembered. Any other choice writes null
  // and so ends the hold on the far enemy.
  const bool farAim = AsEnemy(y) && (r.y.reason == Reason::CameraAimFar || r.y.reason == Reason::FarAimHeld);
  r.controller->targetMemory().SetSchemeEightFarAimTarget(farAim ? y : nullptr);
}

// 22. Write the choice, or refresh the current target's outline.
void StepApply(IntentRun& r) {
  engine::Component* y = r.y.target.Get();
  // Compared with the target on entry, so an unchanged choice does not count as a new selection. A
  // dropped target that still exists differs from an empty choice and is cleared by this write.
  if (y != r.t)
    CustomUtils::SetCameraCenteredBowTarget(r.hero, y);
  else if (r.c)
    CustomUtils::SetEnemyTargetOutlineVisible(r.hero, r.c, true);
}

}  // namespace

// ---- The intent update ----

void UpdateSchemeEightIntentTarget(PlayerCharacter* hero, bool acquireFar, bool force, bool attackPress,
                                   bool unarmedMeleeSkill) {
  // The order of the steps is part of the result: each reads what earlier ones left in the run or
  // the state. Gate and throttle come before any work, the steps that keep a target come before
  // the costly build, and a target kept by them leaves the candidate list of the previous build in
  // place.
  if (!engine::IsAlive(hero)) return;
  IntentRun r;
  r.hero = hero;
  r.acquireFar = acquireFar;
  r.force = force;
  r.attackPress = attackPress;
  r.unarmedMeleeSkill = unarmedMeleeSkill;
  if (!StepGate(r) || !StepThrottle(r)) return;
  StepDropped(r);
  if (!StepPendingTap(r) || !StepPressBarrel(r) || !StepCommittedRanged(r)) return;
  StepLock(r);
  StepBuild(r);
  StepContext(r);
  StepCombatExtras(r);
  StepResolve(r);
  StepBlockingDestructible(r);
  StepWebFallback(r);
  StepHiddenGrace(r);
  StepRangedBehind(r);
  StepChoice(r);
  StepMarks(r);
  StepCombatBarrel(r);
  StepMarksFollow(r);
  StepApply(r);
}

// ---- The charge's destructible ----

engine::Component* ResolveSchemeEightChargeDestructible(PlayerCharacter* hero, bool force) {
  // Finds the destructible a charging attack would hit, without writing the hero's target. The
  // result is kept in the state for a short time.
  if (!CustomUtils::UsesSchemeEightUnifiedTargeting(hero) || !hero->isAlive) return nullptr;
  PlayerController* controller = hero->Controller();
  SchemeEightState& s = controller->schemeEightState();
  // Uses unscaled time, unlike the intent update, so the reuse time passes at the same rate when
  // the game is slowed.
  const float now = engine::Time::unscaledTime();
  // An empty result is reused as well, so a charge with nothing to hit does not rebuild the list
  // on each call. A result whose object has gone reads as null.
  if (!force && now - s.schemeEightChargeDestructibleTime < SchemeEightChargeDestructibleReuseSeconds)
    return s.schemeEightChargeDestructibleResult.Get();
  s.schemeEightChargeDestructibleTime = now;
  s.schemeEightChargeDestructibleResult = nullptr;
  {
    // The braces end the flag before the resolver runs. The build overwrites the same list as the
    // intent update, so later queries over the last candidates see this one.
    BuildFlag flag(s.schemeEightChargeDestructibleQuery, true);
    CustomUtils::BuildSchemeEightTargetCandidates(hero, s.schemeEightIntentCandidates);
  }
  SchemeEightTargetContext context;
  FillSharedContext(hero, controller, context);
  context.recentChaser = controller->schemeEightLightningHandsFacing ? nullptr : controller->targetMemory().SchemeEightRecentChaser();
  context.meleeCapable = HasMainWeapon(hero);
  // The charge is judged as a ranged skill press, whatever the hero is doing at the moment.
  context.ranged = context.skillPress = true;
  SchemeEightTargetResult pick = Resolver::Resolve(s.schemeEightIntentCandidates, context);
  if (!pick.target.Get() && context.inCombat)
    Resolver::TryResolveCombatDestructibleInView(s.schemeEightIntentCandidates, context, pick);
  // Only a destructible is kept. When an enemy wins the choice the result stays null, so a
  // destructible is not offered in its place.
  if (AsDestructable(pick.target.Get())) s.schemeEightChargeDestructibleResult = pick.target;
  return s.schemeEightChargeDestructibleResult.Get();
}

// ---- Queries over the last candidate list ----

namespace {

// Searches the list from the last build, so the answer can be as old as that build. Null means
// either that the target was not a candidate or that there is no hero, controller or target.
const SchemeEightTargetCandidate* FindLast(const PlayerCharacter* hero, const engine::Component* target) {
  const PlayerController* controller = engine::IsAlive(hero) ? hero->Controller() : nullptr;
  if (!controller || !target) return nullptr;
  for (const SchemeEightTargetCandidate& c : controller->schemeEightState().schemeEightIntentCandidates)
    if (c.target.Get() == target) return &c;
  return nullptr;
}

}  // namespace

bool IsSchemeEightFoughtEnemyHeld(const PlayerCharacter* hero, const SchemeEightTargetContext& context) {
  const engine::Component* fought = context.foughtEnemy.Get();
  if (!fought) return false;
  const SchemeEightTargetCandidate* c = FindLast(hero, fought);
  // An enemy that is no longer a candidate counts as held. One in the list counts only while it is
  // out of view, has no clear path and had none recently; any one of these three ends the hold.
  return !c || (!c->inView && !c->hasClearPath && !c->foughtPathRecently);
}

// A target missing from the last list counts as out of reach.
bool IsSchemeEightIntentCandidateInMeleeReach(const PlayerCharacter* hero, const engine::Component* target) {
  const SchemeEightTargetCandidate* c = FindLast(hero, target);
  return c && c->inPlayerMeleeReach;
}

// Keeps the web with the lowest score, and of equal scores the first in the list: with 3, 2 and 2
// the second web wins. Outside combat, while a skill skips destructibles or while the fought enemy
// holds the shot, no web is offered.
WebDestructable* GetSchemeEightCombatWebFallback(const PlayerCharacter* hero, const SchemeEightTargetContext& context) {
  if (!CustomConstants::SCHEME_EIGHT_TARGET_COMBAT_WEB_FALLBACK || !context.inCombat ||
      Resolver::SkillSkipsDestructibles(context) || Resolver::FoughtEnemyHoldsRangedShot(context))
    return nullptr;
  const PlayerController* controller = engine::IsAlive(hero) ? hero->Controller() : nullptr;
  if (!controller) return nullptr;
  WebDestructable* best = nullptr;
  float bestScore = 0.0f;
  for (const SchemeEightTargetCandidate& c : controller->schemeEightState().schemeEightIntentCandidates) {
    if (!IsSchemeEightCombatWebCandidate(c, context)) continue;
    const float score = Resolver::GetAutoScore(c, true);
    if (!best || score < bestScore) {
      best = dynamic_cast<WebDestructable*>(c.target.Get());
      bestScore = score;
    }
  }
  return best;
}

// Keeps the automatic update from jumping to something new far away. Remembered targets, close
// threats and what the camera aims at pass first; the rest must be in melee reach and fit what the
// hero is doing.
bool IsSchemeEightContinuousCandidate(const SchemeEightTargetCandidate& candidate,
                                      const SchemeEightTargetContext& context) {
  const engine::Component* target = candidate.target.Get();
  if (Same(target, context.currentTarget) || Same(target, context.lockedTarget) || candidate.isCloseThreat ||
      Same(target, context.farAimTarget) || (context.ranged && Same(target, context.foughtEnemy)))
    return true;
  if (context.cameraAim && Resolver::IsInCameraAimBand(candidate) && Resolver::IsCameraAimCandidate(candidate, context))
    return true;
  // Covers enemies at any time and destructibles outside combat. An enemy in reach passes only
  // when the hero is moving toward it within the movement arc. A destructible passes when the hero
  // can strike it or roughly faces it.
  if (candidate.isEnemy || !context.inCombat) {
    if (!candidate.inPlayerMeleeReach) return false;
    const bool meleeCapable = Resolver::IsMeleeCapableFor(candidate, context);
    if (context.movementHeld && candidate.aimYaw <= Resolver::MovementArcDegrees && (candidate.isEnemy || meleeCapable))
      return true;
    if (candidate.isEnemy) return false;
    return meleeCapable || candidate.aimYaw <= SchemeEightIntentFacingDestructibleDegrees;
  }
  // What remains is a destructible during combat; only a web in melee reach may continue then.
  return candidate.inPlayerMeleeReach && IsSchemeEightCombatWebCandidate(candidate, context);
}

// While movement is held the web must lie within the movement arc, so the hero is not turned away
// from where the player steers.
bool IsSchemeEightCombatWebCandidate(const SchemeEightTargetCandidate& candidate,
                                     const SchemeEightTargetContext& context) {
  return CustomConstants::SCHEME_EIGHT_TARGET_COMBAT_WEB_FALLBACK &&
         dynamic_cast<WebDestructable*>(candidate.target.Get()) && candidate.inView &&
         Resolver::IsEligible(candidate) && (!context.movementHeld || candidate.aimYaw <= Resolver::MovementArcDegrees);
}

// ---- Validity ----

bool IsSchemeEightLockValid(const PlayerCharacter* hero, const engine::Component* locked) {
  // The stricter of the validity tests: a locked enemy must be hostile and within the enemy range,
  // with the exact limit still allowed. A destructible has no distance limit here, and any other
  // kind of object cannot be locked.
  if (!engine::IsAlive(locked) || !locked->sceneObject().activeInHierarchy()) return false;
  if (const auto* enemy = CustomCharacter::EnemyOf(locked))
    return enemy->isAlive && !enemy->deathStarted && !enemy->friendly && engine::IsAlive(hero) &&
           engine::Vec3::Distance(hero->transform().position(), enemy->transform().position()) <=
               s8candidates::SchemeEightIntentEnemyRange;
  if (const CustomDestructable* d = AsDestructable(locked)) return !d->IsDestroyed() && d->IsDestructable();
  return false;
}

// Looser than the lock's test: friendly characters and other objects may be tapped, and distance
// does not matter. Null or inactive objects fail.
bool IsSchemeEightPointerTargetStillValid(const engine::Component* target) {
  if (!engine::IsAlive(target) || !target->sceneObject().activeInHierarchy()) return false;
  if (const auto* character = dynamic_cast<const CustomCharacter*>(target))
    return character->isAlive && !character->deathStarted;
  if (const CustomDestructable* d = AsDestructable(target)) return !d->IsDestroyed();
  return true;
}

// Adds to the tap's test that an enemy must be enabled, hostile and not on its way back, and a
// destructible still breakable. Distance and sight are not asked, so a true answer does not mean
// that a shot would hit.
bool IsSchemeEightRangedSelectionAvailable(const engine::Component* target) {
  if (!IsSchemeEightPointerTargetStillValid(target)) return false;
  if (const auto* enemy = CustomCharacter::EnemyOf(target))
    return enemy->isActiveAndEnabled() && !enemy->friendly && !s8candidates::IsSchemeEightReturningEnemy(enemy);
  if (const CustomDestructable* d = AsDestructable(target)) return d->IsDestructable();
  return true;
}

bool AreSchemeEightLastFightersDead(const PlayerCharacter* hero) {
  const PlayerController* controller = engine::IsAlive(hero) ? hero->Controller() : nullptr;
  if (!controller) return false;
  const auto& last = controller->schemeEightState().schemeEightIntentLastFighters;
  // The empty test is needed because all_of is true for an empty list, which would report a won
  // fight when there was none. A fighter whose object is gone counts as dead.
  return !last.empty() && std::all_of(last.begin(), last.end(),
                                      [](const engine::Ref<CustomCharacter>& f) { return IsDeadOrDying(f.Get()); });
}

bool IsSchemeEightSkillDestructibleAllowed(PlayerCharacter* hero, const engine::Component* target) {
  // The rule concerns only destructibles during combat; everything else is allowed at once.
  if (!CustomConstants::SCHEME_EIGHT_TARGET_COMBAT_SKILLS_SKIP_DESTRUCTIBLES || !AsDestructable(target) ||
      !CustomUtils::IsSchemeEightInCombat(hero))
    return true;
  // A target the player chose explicitly overrides the rule.
  if (HasExplicitTarget(hero)) return true;
  const PlayerController* controller = hero->Controller();
  // The remaining exception is a destructible that blocks the shot at an enemy: an enemy must be
  // remembered as blocked, and this destructible must be the hero's target.
  return controller && controller->schemeEightState().schemeEightIntentBlockedEnemy.Get() &&
         hero->targetCharacter.Get() == target;
}

}  // namespace game::s8intent

namespace game {

// ---- CustomUtils's forwards ----

void CustomUtils::UpdateSchemeEightIntentTarget(PlayerCharacter* hero, bool acquireFar, bool force, bool attackPress,
                                                bool unarmedMeleeSkill) {
  s8intent::UpdateSchemeEightIntentTarget(hero, acquireFar, force, attackPress, unarmedMeleeSkill);
}
engine::Component* CustomUtils::ResolveSchemeEightChargeDestructible(PlayerCharacter* hero, bool force) {
  return s8intent::ResolveSchemeEightChargeDestructible(hero, force);
}
bool CustomUtils::AreSchemeEightLastFightersDead(const PlayerCharacter* hero) {
  return s8intent::AreSchemeEightLastFightersDead(hero);
}

}  // namespace game
