// Which enemies and destructibles become target candidates, with the measures they carry.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "enemies/EnemyAIController.h"
#include "engine/core/Time.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightState.h"
#include "schemeeight/SchemeEightTargetResolver.h"
#include "schemeeight/tests/TargetTestScene.h"
#include "types/CustomConstants.h"

namespace game::test {
namespace {

using CandidateScene = TargetScene;

// The two enemies mirror each other at 9 m along z, so direction from the hero is the only
// difference. The enemy ahead is listed on the plain build. The one behind appears only after it
// is recorded as an attacker and a press is flagged.
TEST(TargetCandidates, OffScreenFarEnemyIsNoCandidateExceptAsAFarHunterOnARangedPress) {
  CandidateScene s;
  EnemyCharacter& behind = s.Enemy("Behind", {0, 0, -9});
  EnemyCharacter& ahead = s.Enemy("Ahead", {0, 0, 9});
  s.Settle();
  s.Build();
  EXPECT_EQ(s.Find(behind), nullptr);
  const SchemeEightTargetCandidate* seen = s.Find(ahead);
  ASSERT_NE(seen, nullptr);
  EXPECT_TRUE(seen->isEnemy && seen->inRange && seen->onScreen && seen->inView);
  EXPECT_NEAR(seen->screenOffset, 0.0f, 1e-3f);
  EXPECT_NEAR(seen->aimYaw, 0.0f, 1e-3f);
  EXPECT_NEAR(seen->distance, 9.0f, 1e-3f);

  // An attacker behind the hero during a ranged press is found, but not as seen.
  PlayerController& c = *s.hero->Controller();
  c.RecordSchemeEightEnemyAttack(&behind);
  // The flag is set straight in the state, so the next Build sees a press without simulated input.
  // Both this and the recorded attack must be in place before that Build.
  c.schemeEightState().schemeEightIntentAttackPressQuery = true;
  s.Build();
  const SchemeEightTargetCandidate* far = s.Find(behind);
  ASSERT_NE(far, nullptr);
  EXPECT_TRUE(far->hasClearPath && far->isAttacker);
  EXPECT_FALSE(far->onScreen || far->inView);
  EXPECT_FLOAT_EQ(far->screenOffset, 1.0f);  // behind the camera
  // The enemy lies on -z while the hero faces +z, so the yaw is half a turn, in degrees.
  EXPECT_NEAR(far->aimYaw, 180.0f, 1e-2f);
  EXPECT_TRUE(c.schemeEightState().schemeEightIntentInCombat);  // an attacker fights the hero
}

// Each of the first three enemies breaks one rule: range, side or life. Near breaks none and is
// the control, so the null lookups cannot pass just because the list is empty.
TEST(TargetCandidates, EnemiesOutOfRangeFriendlyOrDeadAreSkipped) {
  CandidateScene s;
  EnemyCharacter& far = s.Enemy("Far", {0, 0, 41});
  EnemyCharacter& friendOfHero = s.Enemy("Friend", {0, 0, 5}, 180.0f, true);
  EnemyCharacter& dying = s.Enemy("Dying", {1, 0, 5});
  EnemyCharacter& near = s.Enemy("Near", {-1, 0, 5});
  dying.deathStarted = true;
  s.Settle();
  s.Build();
  EXPECT_EQ(s.Find(far), nullptr);
  EXPECT_EQ(s.Find(friendOfHero), nullptr);
  EXPECT_EQ(s.Find(dying), nullptr);
  ASSERT_NE(s.Find(near), nullptr);
  // Near is a candidate at this point, so being listed does not by itself put the hero in combat.
  EXPECT_FALSE(s.hero->Controller()->schemeEightState().schemeEightIntentInCombat);  // nobody fights
  EXPECT_GT(s.Find(near)->healthLeft, 0.99f);
}

// Distance and centring pull in opposite directions here. Centre is 12 m away at yaw 0, while Edge
// at x 3, z 4 is 5 m away and about 37 degrees to the side.
TEST(TargetCandidates, StandingStillTheCentredEnemyHasTheSmallerOffsetAndYaw) {
  CandidateScene s;
  EnemyCharacter& centre = s.Enemy("Centre", {0, 0, 12});
  EnemyCharacter& edge = s.Enemy("Edge", {3, 0, 4});
  s.Settle();
  s.Build();
  const SchemeEightTargetCandidate* a = s.Find(centre);
  const SchemeEightTargetCandidate* b = s.Find(edge);
  ASSERT_TRUE(a && b);
  EXPECT_LT(a->screenOffset, b->screenOffset);
  EXPECT_LT(a->aimYaw, b->aimYaw);
  EXPECT_LT(b->distance, a->distance);
}

TEST(TargetCandidates, FarDestructibleNeedsARangedAttack) {
  CandidateScene s;
  ContainerDestructable& crate = s.Crate({0, 0.5f, 20});
  s.Settle();
  s.Build();
  EXPECT_EQ(s.Find(crate), nullptr);
  // Nothing in the scene moves between the two builds, so this switch alone turns the crate at 20
  // m into a candidate.
  s.hero->Controller()->hasRangedAttack = true;
  s.Build();
  const SchemeEightTargetCandidate* c = s.Find(crate);
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->isEnemy);
  EXPECT_TRUE(c->inRange && c->inView && c->onScreen && c->hasClearPath && c->kickable);
  EXPECT_FALSE(c->inPlayerMeleeReach);
  // Health is a measure for enemies. A destructible reports 0 here, whereas the unhurt enemy in
  // the test above reports over 0.99.
  EXPECT_FLOAT_EQ(c->healthLeft, 0.0f);

  // A wall between the eye and the crate leaves it seen but without a clear path.
  s.Wall({0, 0.6f, 10}, {2, 1.2f, 0.5f});
  // The wall was added after the last Settle, so the scene has to settle again before Build checks
  // the path.
  s.Settle();
  s.Build();
  // The lookup is repeated so that the assertion reads the measures of the new build, not those
  // taken before the wall stood.
  c = s.Find(crate);
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->hasClearPath);
}

TEST(TargetCandidates, AnglesBehindTheCameraAreOffScreenWithOffsetOne) {
  CandidateScene s;
  // The outputs start at values that the first call must change, so an output left unwritten fails
  // the test.
  bool onScreen = true;
  float offset = 0.0f, yaw = -1.0f;
  CustomUtils::GetSchemeEightTargetAngles(s.hero, s.camera, {0, 0, 1}, {0, 1, -10}, onScreen, offset, yaw);
  EXPECT_FALSE(onScreen);
  EXPECT_FLOAT_EQ(offset, 1.0f);
  EXPECT_NEAR(yaw, 180.0f, 1e-3f);
  // The point differs from the hero's position in height only. Its flat direction has no length,
  // and the yaw must come out as 0 instead of NaN or the 180 left by the first call.
  CustomUtils::GetSchemeEightTargetAngles(s.hero, s.camera, {0, 0, 1}, {0, 1, 0}, onScreen, offset, yaw);
  EXPECT_FLOAT_EQ(yaw, 0.0f);  // straight above the hero: no direction
}


// An enemy whose decision logic attacks the hero; its logic stays still so the state holds.
EnemyCharacter& Engaged(CandidateScene& s, const std::string& name, engine::Vec3 at) {
  EnemyCharacter& e = s.Enemy<EnemyAIController>(name, at);
  auto* ai = e.GetComponent<EnemyAIController>();
  // Build still reads the state and target of a disabled controller, so the two assignments below
  // are enough to make the enemy count as engaged.
  ai->SetEnabled(false);
  ai->currentState = EnemyAIController::State::ATTACKING;
  ai->targetCharacter = s.hero;
  return e;
}

// The cases cross view with wall at 12 m. View decides whether the enemy is a candidate, and the
// wall decides whether it fights. A walled enemy in view is thus listed without combat, and a
// clear one behind brings combat without being listed.
TEST(TargetCandidates, AnEngagedFarEnemyThatHasNotAttackedFightsOnlyWhenItCanReachTheHero) {
  struct Case {
    const char* name;
    engine::Vec3 at;
    bool wall;  // between the hero and the enemy
    bool fighting;
    bool candidate;
  };
  for (const Case c : {Case{"seen, clear path", {0, 0, 12}, false, true, true},
                       Case{"seen, walled off", {0, 0, 12}, true, false, true},
                       Case{"behind, clear combat sight", {0, 0, -12}, false, true, false},
                       Case{"behind, walled off", {0, 0, -12}, true, false, false}}) {
    SCOPED_TRACE(c.name);
    // Each case gets its own scene, so combat state and fighters cannot carry over from the case
    // before.
    CandidateScene s;
    EnemyCharacter& hunter = Engaged(s, "Hunter", c.at);
    // Half the enemy's z puts the wall midway on either side of the hero: z 6 for an enemy at 12,
    // and z -6 for one at -12.
    if (c.wall) s.Wall({0, 1, c.at.z / 2}, {6, 4, 0.5f});
    s.Settle();
    s.Build();
    const SchemeEightTargetCandidate* found = s.Find(hunter);
    EXPECT_EQ(found != nullptr, c.candidate);
    if (found) {
      // Engagement comes from the controller's state alone. No attack was recorded, so isAttacker
      // stays false.
      EXPECT_TRUE(found->isEngaged && !found->isAttacker && !found->isCloseThreat);
    }
    EXPECT_EQ(s.State().schemeEightIntentInCombat, c.fighting);
    const auto& fighters = s.State().schemeEightIntentFighters;
    EXPECT_EQ(fighters.size(), c.fighting ? 1u : 0u);
  }
}

// This is the walled case again at 7 m instead of 12. The path is blocked just the same, but at
// this distance the enemy counts as fighting anyway.
TEST(TargetCandidates, AnEngagedEnemyWithinReachCheckRangeFightsWithoutAPath) {
  CandidateScene s;
  EnemyCharacter& near = Engaged(s, "Near", {0, 0, 7});
  s.Wall({0, 1, 3.5f}, {6, 4, 0.5f});
  s.Settle();
  s.Build();
  ASSERT_NE(s.Find(near), nullptr);
  EXPECT_FALSE(s.Find(near)->hasClearPath);
  EXPECT_TRUE(s.State().schemeEightIntentInCombat);  // not a hunter: 8 m or nearer
}

TEST(TargetCandidates, TheFramesBuildTheListOncePerIntervalAndAnewAfterIt) {
  CandidateScene s;
  EnemyCharacter& first = s.Enemy("First", {0, 0, 9});
  s.Settle();  // each frame's target upkeep runs the intent update
  // This is a reference to the live list, so the later size checks see each rebuild without
  // fetching it again.
  const auto& built = s.State().schemeEightIntentCandidates;
  ASSERT_EQ(built.size(), 1u);
  // The time is copied, because the next rebuild may move the stored value and elapsed must count
  // from this one.
  const float last = s.State().schemeEightIntentLastUpdateTime;
  EnemyCharacter& second = s.Enemy("Second", {2, 0, 9});
  for (int frame = 0; frame < 5; ++frame) {
    s.rt.StepFrames(1, 0.02f);
    const float elapsed = engine::Time::time() - last;
    SCOPED_TRACE(elapsed);
    // The expected size follows from elapsed time, not from the frame number, so it holds wherever
    // in the interval Settle stopped. Until the interval has passed, Second exists in the scene
    // but not in the list.
    EXPECT_EQ(built.size(), elapsed >= CustomConstants::SCHEME_EIGHT_TARGET_UPDATE_INTERVAL ? 2u : 1u);
  }
  // The five frames add 0.1 s, which must be enough to complete the interval. The indexing below
  // relies on both entries being there.
  ASSERT_EQ(built.size(), 2u);
  EXPECT_EQ(built[0].target.Get(), &first);
  EXPECT_EQ(built[1].target.Get(), &second);
  // A forced update builds at once, within the interval.
  s.Enemy("Third", {-2, 0, 9});
  CustomUtils::UpdateSchemeEightIntentTarget(s.hero, true, true, false, false);
  EXPECT_EQ(built.size(), 3u);
}

}  // namespace
}  // namespace game::test
