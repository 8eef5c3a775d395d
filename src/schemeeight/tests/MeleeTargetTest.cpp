// Where the free-moving hero's melee swings go: along the run the nearest enemy ahead, standing
// the one nearest the screen centre, a barrel only when no enemy is in reach and out of combat,
// one search per frame and pose, and the barrel a press swings at instead of a far attacker.
#include <gtest/gtest.h>

#include <cmath>

#include "schemeeight/tests/TargetTestScene.h"
#include "types/CustomConstants.h"
#include "types/ScopedConstantOverride.h"

namespace game::test {
namespace {

using engine::Vec3;

constexpr Vec3 kAhead{0, 0, 1};

// An enemy `metres` from the hero, `degrees` to the right of straight ahead, facing the hero.
EnemyCharacter& EnemyAt(TargetScene& s, const std::string& name, float metres, float degrees) {
  const float r = degrees * engine::Mathf::Deg2Rad;
  return s.Enemy(name, {metres * std::sin(r), 0, metres * std::cos(r)}, 180.0f + degrees);
}

TEST(MeleeTarget, RunningTheEnemyStraightAheadBeatsOneAsNearButTurnedAndOneBehindIsNeverChosen) {
  {
  TargetScene s;
  EnemyCharacter& ahead = EnemyAt(s, "Ahead", 2.0f, 0.0f);
  EnemyCharacter& off = EnemyAt(s, "Off", 2.0f, 30.0f);
  s.Settle();
  ASSERT_TRUE(CustomUtils::IsSchemeEightMeleeTargetInRange(s.hero, &off));
  EXPECT_EQ(CustomUtils::GetBestSchemeEightMeleeTarget(s.hero, kAhead, nullptr), &ahead);
  // Running toward the turned one: now it lies straight ahead.
  const float r = 30.0f * engine::Mathf::Deg2Rad;
  EXPECT_EQ(CustomUtils::GetBestSchemeEightMeleeTarget(s.hero, {std::sin(r), 0, std::cos(r)}, nullptr), &off);
  // A filter passes over the one it rejects.
  EXPECT_EQ(CustomUtils::GetBestSchemeEightMeleeTarget(
                s.hero, kAhead, [&](const EnemyCharacter* e) { return e != &ahead; }),
            &off);
  }
  TargetScene t;
  EnemyCharacter& behind = t.Enemy("Behind", {0, 0, -1.8f}, 0.0f);
  t.Settle();
  ASSERT_TRUE(CustomUtils::IsSchemeEightMeleeTargetInRange(t.hero, &behind));  // it reaches the hero
  EXPECT_EQ(CustomUtils::GetBestSchemeEightMeleeTarget(t.hero, kAhead, nullptr), nullptr);
  EXPECT_EQ(CustomUtils::GetBestSchemeEightMeleeTarget(t.hero, {0, 0, -1}, nullptr), &behind);
}

TEST(MeleeTarget, StandingTheEnemyNearTheScreenCentreBeatsANearerOneAtTheEdge) {
  TargetScene s;
  EnemyCharacter& centre = EnemyAt(s, "Centre", 1.95f, 5.0f);
  EnemyCharacter& edge = EnemyAt(s, "Edge", 1.6f, -60.0f);
  s.Settle();
  const Vec3 c = s.camera->WorldToViewportPoint(centre.transform().position() + Vec3{0, 1.5f, 0});
  const Vec3 e = s.camera->WorldToViewportPoint(edge.transform().position() + Vec3{0, 1.5f, 0});
  ASSERT_LT(std::fabs(c.x - 0.5f), std::fabs(e.x - 0.5f));
  ASSERT_TRUE(CustomUtils::IsSchemeEightMeleeTargetInRange(s.hero, &edge));
  EXPECT_EQ(CustomUtils::GetBestSchemeEightMeleeTarget(s.hero, Vec3{}, nullptr), &centre);
}

TEST(MeleeTarget, NothingInReachIsNoMeleeTarget) {
  TargetScene far;
  far.Enemy("Far", {0, 0, 6});
  far.Settle();
  EXPECT_EQ(CustomUtils::GetBestSchemeEightMeleeTarget(far.hero), nullptr);
  EXPECT_FALSE(CustomUtils::HasSchemeEightMeleeEnemyInRange(far.hero));
}

TEST(MeleeTarget, OneSearchPerFrameAndPoseServesEveryAskAndTheNextFrameSearchesAgain) {
  TargetScene s;
  EnemyCharacter& enemy = EnemyAt(s, "Enemy", 1.9f, 0.0f);
  s.Settle();
  ASSERT_EQ(CustomUtils::GetBestSchemeEightMeleeTarget(s.hero), &enemy);
  // The enemy steps away within the frame: the cached answer stands for the unmoved hero.
  enemy.transform().SetPosition({0, 0, 9});
  engine::Physics::SyncTransforms();
  EXPECT_EQ(CustomUtils::GetBestSchemeEightMeleeTarget(s.hero), &enemy);
  // The full choice never reads the cache.
  EXPECT_EQ(CustomUtils::GetBestSchemeEightMeleeTarget(s.hero, Vec3{}, nullptr), nullptr);
  // A hero moved by a millimetre searches anew, and so does the next frame.
  enemy.transform().SetPosition({0, 0, 1.9f});
  engine::Physics::SyncTransforms();
  ASSERT_EQ(CustomUtils::GetBestSchemeEightMeleeTarget(s.hero), &enemy);
  s.hero->transform().SetPosition({0.001f, 0, 0});
  enemy.transform().SetPosition({0, 0, 9});
  engine::Physics::SyncTransforms();
  EXPECT_EQ(CustomUtils::GetBestSchemeEightMeleeTarget(s.hero), nullptr);
  enemy.transform().SetPosition({0, 0, 1.9f});
  s.rt.StepFrames(1, 0.02f);
  EXPECT_EQ(CustomUtils::GetBestSchemeEightMeleeTarget(s.hero), &enemy);
  // A cached enemy that died in the frame is not handed out.
  enemy.isAlive = false;
  EXPECT_EQ(CustomUtils::GetBestSchemeEightMeleeTarget(s.hero), nullptr);
}

TEST(MeleeTarget, ABarrelInReachIsTheMeleeTargetOnlyOutOfCombat) {
  TargetScene s;
  ContainerDestructable& barrel = s.Crate({0, 0.5f, 1.4f});
  EnemyCharacter& far = s.Enemy("Far", {4, 0, 10});
  s.Settle();
  EXPECT_EQ(CustomUtils::GetSchemeEightMeleeDestructibleTarget(s.hero, Vec3{}), &barrel);
  EXPECT_EQ(CustomUtils::GetSchemeEightMeleeDestructibleTarget(s.hero, kAhead), &barrel);

  // The far enemy attacks: combat, and the barrel is no melee target unless it is the target.
  s.Controller().RecordSchemeEightEnemyAttack(&far);
  s.Build();
  ASSERT_TRUE(CustomUtils::IsSchemeEightInCombat(s.hero));
  s.hero->targetCharacter = nullptr;  // the frames' upkeep may have chosen it out of combat
  EXPECT_EQ(CustomUtils::GetSchemeEightMeleeDestructibleTarget(s.hero, Vec3{}), nullptr);
  s.hero->targetCharacter = &barrel;
  EXPECT_EQ(CustomUtils::GetSchemeEightMeleeDestructibleTarget(s.hero, Vec3{}), &barrel);
}

TEST(MeleeTarget, AnEnemyInReachComesBeforeABarrel) {
  TargetScene t;
  t.Crate({0, 0.5f, 1.4f});
  EnemyAt(t, "Near", 1.9f, -40.0f);
  t.Settle();
  EXPECT_EQ(CustomUtils::GetSchemeEightMeleeDestructibleTarget(t.hero, Vec3{}), nullptr);
  EXPECT_TRUE(CustomUtils::HasSchemeEightMeleeEnemyInRange(t.hero));
}

TEST(MeleeTarget, AMeleePressSwingsAtTheBarrelInReachInsteadOfTheMarkedFarAttacker) {
  TargetScene s;
  ContainerDestructable& barrel = s.Crate({0, 0.5f, 1.4f});
  EnemyCharacter& far = s.Enemy("Far", {0, 0, 12});
  s.Settle();
  SchemeEightState& state = s.State();
  CustomUtils::SetCameraCenteredBowTarget(s.hero, &far);
  state.schemeEightIntentFarAttackerMark = &far;
  state.schemeEightIntentCombatMeleeBarrel = &barrel;
  ASSERT_TRUE(CustomUtils::TrySwingAtBarrelInsteadOfFarAttacker(s.hero));
  EXPECT_EQ(s.Target(), &barrel);
  EXPECT_EQ(state.schemeEightIntentPressBarrel.Get(), &barrel);
  EXPECT_EQ(state.schemeEightIntentFarAttackerMark.Get(), nullptr);
  // Without the mark on the current target there is nothing to swap.
  EXPECT_FALSE(CustomUtils::TrySwingAtBarrelInsteadOfFarAttacker(s.hero));
}

TEST(MeleeTarget, UnderUnifiedTargetingAnAttackIsRecordedAndTheTargetLeftToTheIntentUpdate) {
  TargetScene s;
  EnemyCharacter& attacker = s.Enemy("Attacker", {0, 0, -1.8f}, 0.0f);
  EnemyCharacter& ahead = s.Enemy("Ahead", {0, 0, 9});
  s.Settle();
  CustomUtils::SetCameraCenteredBowTarget(s.hero, &ahead);
  CustomUtils::TrySelectSchemeEightAggroTarget(s.hero, &attacker);
  EXPECT_EQ(s.Target(), &ahead);
  EXPECT_TRUE(s.Controller().IsSchemeEightRecentAttacker(&attacker));
  // A destroyed barrel that was the target is let go and the choice made anew.
  ContainerDestructable& barrel = s.Crate({3, 0.5f, 6});
  s.Settle();
  s.hero->targetCharacter = &barrel;
  barrel.DestroyDestructable();
  EXPECT_NE(s.Target(), &barrel);
}


TEST(MeleeTarget, WithoutUnifiedTargetingAnAttackerTakesTheTargetFromAFarOrOutOfReachOne) {
  ScopedConstantOverride<bool> older{CustomConstants::SCHEME_EIGHT_UNIFIED_TARGETING, false};
  struct Case {
    const char* name;
    Vec3 current;
    Vec3 attacker;
    float attackerYaw;
    bool attackerTakesIt;
  };
  for (const Case c : {Case{"a striking attacker behind, the target 10 m off", {0, 0, 10}, {0, 0, -1.8f}, 0.0f, true},
                       Case{"a far attacker, the target 20 m off", {0, 0, 20}, {3, 0, 12}, 180.0f, true},
                       Case{"a far attacker, the target 10 m off", {0, 0, 10}, {3, 0, 12}, 180.0f, false}}) {
    SCOPED_TRACE(c.name);
    TargetScene s;
    EnemyCharacter& current = s.Enemy("Current", c.current);
    EnemyCharacter& attacker = s.Enemy("Attacker", c.attacker, c.attackerYaw);
    s.Settle();
    CustomUtils::SetCameraCenteredBowTarget(s.hero, &current);
    CustomUtils::TrySelectSchemeEightAggroTarget(s.hero, &attacker);
    EXPECT_EQ(s.Target(), c.attackerTakesIt ? static_cast<engine::Component*>(&attacker) : &current);
  }
}

TEST(MeleeTarget, TheMovementPreviewTakesTheEnemyAheadAndABarrelOnlyWhenAskedTo) {
  ScopedConstantOverride<bool> older{CustomConstants::SCHEME_EIGHT_UNIFIED_TARGETING, false};
  TargetScene s;
  ContainerDestructable& barrel = s.Crate({0, 0.5f, 1.4f});
  s.Settle();
  s.hero->targetCharacter = nullptr;
  CustomUtils::UpdateSchemeEightMovementMeleePreview(s.hero, kAhead, false, false);
  EXPECT_EQ(s.Target(), nullptr);
  CustomUtils::UpdateSchemeEightMovementMeleePreview(s.hero, kAhead, true, false);
  EXPECT_EQ(s.Target(), &barrel);
  EnemyCharacter& enemy = EnemyAt(s, "Enemy", 1.9f, 40.0f);
  s.Settle();
  CustomUtils::UpdateSchemeEightMovementMeleePreview(s.hero, kAhead, true, false);
  EXPECT_EQ(s.Target(), &enemy);
}

}  // namespace
}  // namespace game::test
