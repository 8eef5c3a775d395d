// Scheme eight's unified target choice through the intent update: its throttle, the lock, a
// target lost during a ranged attack, the outline on the current target, and the steps that keep
// or replace what the resolver would choose.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Time.h"
#include "player/PlayerControls.h"
#include "schemeeight/tests/TargetTestScene.h"
#include "types/CustomConstants.h"

namespace game::test {
namespace {

using engine::Vec3;

// Runs the scheme eight intent update on small staged scenes and checks which target the hero
// holds afterwards. A test places enemies, walls or crates, lets the scene settle, changes the
// hero's or controller's state and then calls this helper, which passes its far-acquire and force
// flags on and holds the last two flags at false. The choice is read back through the scene's
// target, while locks, marks and remembered barrels are read from the controls and the scheme
// state. Forcing matters for order: without it, a call soon after the last one may leave the old
// choice standing, so tests that are not about timing force the update.
void Update(TargetScene& s, bool acquireFar = true, bool force = false) {
  CustomUtils::UpdateSchemeEightIntentTarget(s.hero, acquireFar, force, false, false);
}

// The first update finds nobody and starts the interval. The second runs 0.04 s later with an
// enemy in view and still leaves no target, so an empty result is throttled just like a found one.
TEST(IntentTarget, RechoosesAtMostEveryFiftiethOfTenSecondsAndAtOnceWhenForced) {
  TargetScene s;
  s.GiveBow();
  s.Settle();
  Update(s);
  EXPECT_EQ(s.Target(), nullptr);
  EnemyCharacter& enemy = s.Enemy("Enemy", {0, 0, 9});
  s.Settle();  // 0.04 s later
  Update(s);
  EXPECT_EQ(s.Target(), nullptr);
  // No time passes between this call and the one before, so the force flag alone explains the new
  // target.
  Update(s, true, true);
  EXPECT_EQ(s.Target(), &enemy);
  // A dead hero has no target.
  s.hero->isAlive = false;
  // Forced, so that the throttle cannot be the reason for the result: the living enemy is still in
  // place and only the hero's death clears the target.
  Update(s, true, true);
  EXPECT_EQ(s.Target(), nullptr);
}

// The locked enemy stands at 30 m with another at about 9 m, so a choice by distance would give
// the wrong answer. Moved to 41 m, it loses both the lock and the target in the same update, which
// then falls back to the near enemy.
TEST(IntentTarget, ALockIsChosenOverANearerEnemyAndDroppedWithTheLockPastFortyMetres) {
  TargetScene s;
  s.GiveBow();
  EnemyCharacter& near = s.Enemy("Near", {1, 0, 9});
  EnemyCharacter& locked = s.Enemy("Locked", {0, 0, 30});
  s.Settle();
  s.controls->SetSchemeEightFocusLock(&locked);
  Update(s, true, true);
  EXPECT_EQ(s.Target(), &locked);
  locked.transform().SetPosition({0, 0, 41});
  s.Settle();
  Update(s, true, true);
  EXPECT_EQ(s.controls->SchemeEightRememberedLock(), nullptr);
  EXPECT_EQ(s.Target(), &near);
}

// A killed enemy still exists as an object while a destroyed one does not, so the loss has to be
// noticed in two different ways. Both must lead to the second enemy without waiting for the
// interval.
TEST(IntentTarget, ATargetKilledOrDestroyedDuringARangedAttackIsReplacedAtOnce) {
  for (const bool destroyed : {false, true}) {
    SCOPED_TRACE(destroyed ? "destroyed" : "killed");
    TargetScene s;
    s.GiveBow();
    EnemyCharacter& first = s.Enemy("First", {0, 0, 9});
    EnemyCharacter& second = s.Enemy("Second", {3, 0, 12});
    s.Settle();
    Update(s, true, true);
    ASSERT_EQ(s.Target(), &first);
    s.hero->rangedAttackStarted = true;
    if (destroyed) {
      s.rt.Destroy(&first.sceneObject());
      // The frame lets the destruction take effect, and at 0.001 s it is far too short to let the
      // throttle interval run out.
      s.rt.StepFrames(1, 0.001f);
    } else {
      first.isAlive = false;
    }
    // Neither forced nor far-acquiring, and within the interval: the loss alone runs the update.
    Update(s, false, false);
    EXPECT_EQ(s.Target(), &second);
  }
}

// The look follows the distance to the target: 1.9 m gives the melee frame, 12 m the ranged one.
// No bow is given here, so the ranged frame does not depend on holding one.
TEST(IntentTarget, TheOutlineShowsOnTheCurrentTargetOnlyInItsReachLook) {
  TargetScene s;
  EnemyCharacter& near = s.Enemy("Near", {0, 0, 1.9f});
  EnemyCharacter& far = s.Enemy("Far", {3, 0, 12});
  UIHealthBar& nearBar = s.Bar(near);
  UIHealthBar& farBar = s.Bar(far);
  s.Settle();
  Update(s, true, true);
  ASSERT_EQ(s.Target(), &near);
  EXPECT_TRUE(nearBar.IsTargetOutlineShown());
  EXPECT_TRUE(nearBar.IsTargetOutlineInWeaponRange());
  EXPECT_EQ(nearBar.TargetOutlineSprite(), "TargetOutlineFrameMelee");
  EXPECT_FALSE(farBar.IsTargetOutlineShown());
  // Asking for an outline on what is not the target shows none.
  CustomUtils::SetEnemyTargetOutlineVisible(s.hero, &far, true);
  EXPECT_FALSE(farBar.IsTargetOutlineShown());
  // The target moves on: the old outline goes, the new one is out of reach.
  CustomUtils::SetCameraCenteredBowTarget(s.hero, &far);
  EXPECT_FALSE(nearBar.IsTargetOutlineShown());
  EXPECT_TRUE(farBar.IsTargetOutlineShown());
  EXPECT_EQ(farBar.TargetOutlineSprite(), "TargetOutlineFrameRanged");
  // An interaction highlight takes the outline away.
  ContainerDestructable& chest = s.Crate({-3, 0.5f, 3});
  s.Controller().SetSchemeEightInteractionHighlightTarget(&chest);
  // The outline is asked for on the true target this time, unlike the earlier refused request, so
  // the highlight on the chest is what suppresses it.
  CustomUtils::SetEnemyTargetOutlineVisible(s.hero, &far, true);
  EXPECT_FALSE(farBar.IsTargetOutlineShown());
}

// The steps that keep or replace the resolver's choice, each from a small situation. `Near` is
// the hero's current target before the update unless the case sets another.
struct StepCase {
  const char* name;
  // Runs after the scene has settled and Near has been made the current target, but before the
  // physics sync and the forced update. A setup may therefore move or destroy objects freely.
  std::function<void(TargetScene&, EnemyCharacter& near, EnemyCharacter& far, ContainerDestructable& barrel)> setup;
  const char* expected;  // "Near", "Far", "Barrel" or "" for none
};

// Near alone, 12 m ahead behind a wall, seen a moment before the update.
void NearSeenBehindAWall(TargetScene& s, EnemyCharacter& near, EnemyCharacter& far, ContainerDestructable& barrel) {
  // With Far and the barrel gone there is no other candidate, so the result can only be Near or
  // none.
  s.rt.DestroyImmediate(&far.sceneObject());
  s.rt.DestroyImmediate(&barrel.sceneObject());
  near.transform().SetPosition({0, 0, 12});
  s.Wall({0, 1, 6}, {8, 4, 0.5f});
  // Starts the hidden grace afresh. One case updates at once and keeps Near, the other first steps
  // past the grace and loses it.
  s.Controller().MarkSchemeEightTargetSeen(&near);
}

// A ranged attack without a target while Far fights the hero from behind a wall at its back.
void ShootingWhileFarFightsUnseen(TargetScene& s, EnemyCharacter& near, EnemyCharacter& far,
                                  ContainerDestructable&) {
  // Near has to go, or it would be an enemy in view and the destructible would not be considered.
  s.rt.DestroyImmediate(&near.sceneObject());
  s.hero->targetCharacter = nullptr;
  s.GiveBow();
  s.hero->rangedAttackStarted = true;
  far.transform().SetPosition({0, 0, -12});
  s.Wall({0, 1, -6}, {8, 4, 0.5f});
  s.Controller().RecordSchemeEightEnemyAttack(&far);
}

TEST(IntentTarget, StepsThatKeepOrReplaceTheResolversChoice) {
  const StepCase cases[] = {
      {"a pending tap keeps the target",
       [](TargetScene& s, EnemyCharacter&, EnemyCharacter& far, ContainerDestructable&) {
         // The tap and the lock both point at Far, and a lock alone would switch to it, as a later
         // case shows. Near staying proves that the pending tap holds the choice back.
         s.controls->SetSchemeEightPointerAttackTarget(&far, false);
         s.controls->SetSchemeEightFocusLock(&far);
       },
       "Near"},
      {"a ranged attack keeps its committed target",
       [](TargetScene& s, EnemyCharacter&, EnemyCharacter& far, ContainerDestructable&) {
         s.hero->rangedAttackStarted = true;
         // The current target is still Near, so the update must take the committed one rather than
         // just leave the target alone.
         s.State().schemeEightCommittedRangedTarget = &far;
       },
       "Far"},
      {"the lock outranks the automatic choice",
       [](TargetScene& s, EnemyCharacter&, EnemyCharacter& far, ContainerDestructable&) {
         s.controls->SetSchemeEightFocusLock(&far);
       },
       "Far"},
      {"a press barrel stays while the press swings",
       [](TargetScene& s, EnemyCharacter& near, EnemyCharacter&, ContainerDestructable& barrel) {
         near.transform().SetPosition({-3, 0, 12});
         s.hero->targetCharacter = &barrel;
         // The barrel is the target, the remembered press barrel and under a latched press all at
         // once. Near remains as a living enemy that could otherwise be chosen.
         s.State().schemeEightIntentPressBarrel = &barrel;
         s.controls->schemeEightMeleeAttackInputLatched = true;
       },
       "Barrel"},
      {"a target out of sight stays through its hidden grace", NearSeenBehindAWall, "Near"},
      {"after its hidden grace a target out of sight is let go",
       [](TargetScene& s, EnemyCharacter& near, EnemyCharacter& far, ContainerDestructable& barrel) {
         NearSeenBehindAWall(s, near, far, barrel);
         // Steps 0.1 s beyond the grace, so rounding in the 0.02 s frames cannot leave the
         // sighting just inside it.
         s.rt.StepSeconds(CustomConstants::SCHEME_EIGHT_TARGET_HIDDEN_GRACE + 0.1f, 0.02f);
       },
       ""},
      {"in ranged combat with no enemy in view a destructible in view is shot", ShootingWhileFarFightsUnseen,
       "Barrel"},
      {"but not by a skill",
       [](TargetScene& s, EnemyCharacter& near, EnemyCharacter& far, ContainerDestructable& barrel) {
         // The rest of the situation equals the case before, so this flag alone turns the barrel
         // into no target.
         s.Controller().IsSchemeEightSkillTargeting = true;
         ShootingWhileFarFightsUnseen(s, near, far, barrel);
       },
       ""},
      {"in melee-only combat a far fighting enemy is marked",
       [](TargetScene& s, EnemyCharacter& near, EnemyCharacter& far, ContainerDestructable&) {
         s.rt.DestroyImmediate(&near.sceneObject());
         s.hero->targetCharacter = nullptr;
         s.Controller().RecordSchemeEightEnemyAttack(&far);
       },
       "Far"},
      {"in melee-only combat with nothing chosen the barrel in reach",
       [](TargetScene& s, EnemyCharacter& near, EnemyCharacter& far, ContainerDestructable&) {
         s.rt.DestroyImmediate(&near.sceneObject());
         s.hero->targetCharacter = nullptr;
         far.transform().SetPosition({0, 0, -12});  // fighting behind the camera
         s.Controller().RecordSchemeEightEnemyAttack(&far);
       },
       "Barrel"},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    TargetScene s;
    EnemyCharacter& near = s.Enemy("Near", {-2, 0, 8});
    EnemyCharacter& far = s.Enemy("Far", {2, 0, 14});
    ContainerDestructable& barrel = s.Crate({0.8f, 0.5f, 1.3f});
    s.Settle();
    s.hero->targetCharacter = &near;
    c.setup(s, near, far, barrel);
    // Setups move bodies and add walls after the scene settled. Without the sync, sight checks
    // could still see the old positions.
    engine::Physics::SyncTransforms();
    Update(s, true, true);
    engine::Component* target = s.Target();
    // An unexpected target reads as "?" and not as an empty string, so it cannot pass for a case
    // that expects none.
    const std::string got = !target ? "" : target == &near ? "Near" : target == &far ? "Far" : target == &barrel ? "Barrel" : "?";
    EXPECT_EQ(got, c.expected);
  }
}

// The update marks the far attacker but also remembers the barrel in reach, about 1.5 m away. The
// melee refresh then swaps the target to that barrel, records it as the press barrel and clears
// the mark.
TEST(IntentTarget, AMeleePressInMeleeOnlyCombatSwingsAtTheBarrelInsteadOfTheMarkedFarAttacker) {
  TargetScene s;
  EnemyCharacter& far = s.Enemy("Far", {2, 0, 14});
  ContainerDestructable& barrel = s.Crate({0.8f, 0.5f, 1.3f});
  s.Settle();
  s.Controller().RecordSchemeEightEnemyAttack(&far);
  Update(s, true, true);
  ASSERT_EQ(s.Target(), &far);
  EXPECT_EQ(s.State().schemeEightIntentFarAttackerMark.Get(), &far);
  EXPECT_EQ(s.State().schemeEightIntentCombatMeleeBarrel.Get(), &barrel);
  CustomUtils::RefreshCameraCenteredMeleeTarget(s.hero);
  EXPECT_EQ(s.Target(), &barrel);
  EXPECT_EQ(s.State().schemeEightIntentPressBarrel.Get(), &barrel);
  EXPECT_EQ(s.State().schemeEightIntentFarAttackerMark.Get(), nullptr);
  // While the press swings the barrel stays the target.
  s.controls->schemeEightMeleeAttackInputLatched = true;
  Update(s, true, true);
  EXPECT_EQ(s.Target(), &barrel);
  s.controls->schemeEightMeleeAttackInputLatched = false;
  // With the latch released, the next update forgets the press barrel, so it cannot hold the
  // target beyond its own swing.
  Update(s, true, true);
  EXPECT_EQ(s.State().schemeEightIntentPressBarrel.Get(), nullptr);
}

TEST(IntentTarget, TheChargeChoosesADestructibleAndReusesItForAFifthOfASecond) {
  TargetScene s;
  ContainerDestructable& crate = s.Crate({0, 0.5f, 6});
  s.Settle();
  EXPECT_EQ(CustomUtils::ResolveSchemeEightChargeDestructible(s.hero, true), &crate);
  // The query flag is down again once the choice has been made, so it does not leak into later
  // target choices.
  EXPECT_FALSE(s.State().schemeEightChargeDestructibleQuery);
  s.rt.Destroy(&crate.sceneObject());
  // At 0.05 s the stored choice is still within its reuse time, so the next call meets a stored
  // crate that no longer exists.
  s.rt.StepFrames(1, 0.05f);
  EXPECT_EQ(CustomUtils::ResolveSchemeEightChargeDestructible(s.hero, false), nullptr);  // gone reads as none
  EXPECT_EQ(CustomUtils::ResolveSchemeEightChargeDestructible(s.hero, true), nullptr);
}

// An empty list of fighters counts as not dead, otherwise a hero who fought nobody would seem to
// have just won. A started death is enough, even though the enemy's alive flag is left untouched.
TEST(IntentTarget, LastFightersDeadNeedsAFighterAndAllOfThemDead) {
  TargetScene s;
  EnemyCharacter& a = s.Enemy("A", {0, 0, 9});
  EXPECT_FALSE(CustomUtils::AreSchemeEightLastFightersDead(s.hero));
  s.State().schemeEightIntentLastFighters.emplace_back(&a);
  EXPECT_FALSE(CustomUtils::AreSchemeEightLastFightersDead(s.hero));
  a.deathStarted = true;
  EXPECT_TRUE(CustomUtils::AreSchemeEightLastFightersDead(s.hero));
}

}  // namespace
}  // namespace game::test
