// The free-moving hero's camera-centred target: the bow selection's ranking, its eligibility
// limits, the camera-centre measure, the destructible blocking a shot, the older choice without
// unified targeting, and the enemy a homing shot flies at.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "player/PlayerControls.h"
#include "schemeeight/BowTargetSelectionResolver.h"
#include "schemeeight/tests/TargetTestScene.h"
#include "types/CustomConstants.h"
#include "types/ScopedConstantOverride.h"

namespace game::test {
namespace {

using Bow = BowTargetSelectionResolver;

TEST(BowTargetSelection, RanksEnemiesNearBeforeFarAndByMeasureKeepingTheFirstOnTies) {
  TargetScene s;
  EnemyCharacter& a = s.Enemy("A", {0, 0, 5});
  EnemyCharacter& b = s.Enemy("B", {0, 0, 11});
  ContainerDestructable& crate = s.Crate({0, 0.5f, 4});
  struct Case {
    const char* name;
    std::vector<BowTargetCandidate> list;
    bool prefer;
    engine::Component* expected;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      // With pick-by-yaw, 10 degrees at 5 m (20) beats 0 degrees at 11 m (22).
      {"lower measure", {{&b, 22.0f, 11.0f, true}, {&a, 20.0f, 5.0f, true}}, false, &a},
      {"equal measure: nearer", {{&b, 20.0f, 11.0f, true}, {&a, 20.0f, 5.0f, true}}, false, &a},
      {"full tie: the first", {{&b, 20.0f, 5.0f, true}, {&a, 20.0f, 5.0f, true}}, false, &b},
      {"an enemy beats a better-centred destructible", {{&crate, 1.0f, 4.0f, true}, {&b, 30.0f, 11.0f, true}}, false, &b},
      {"near before far", {{&b, 5.0f, 19.0f, true}, {&a, 40.0f, 18.1f, true}}, false, &a},
      {"aimed: a destructible ranks with a far enemy", {{&b, 6.0f, 19.0f, true}, {&crate, 5.0f, 4.0f, true}}, true, &crate},
      {"not aimed: the far enemy first", {{&b, 6.0f, 19.0f, true}, {&crate, 5.0f, 4.0f, true}}, false, &b},
      {"aimed: a near enemy still first", {{&crate, 1.0f, 4.0f, true}, {&a, 30.0f, 5.0f, true}}, true, &a},
      {"aimed, equal measure: the enemy", {{&crate, 6.0f, 4.0f, true}, {&b, 6.0f, 19.0f, true}}, true, &b},
      {"ineligible and unmeasured are passed over",
       {{&a, 1.0f, 5.0f, false}, {&b, inf, 11.0f, true}, {&crate, 9.0f, 4.0f, true}}, false, &crate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Bow::SelectTarget(nullptr, false, &c.list, true, c.prefer), c.expected);
  }
  // Without a refresh an eligible current target stays whatever else is there; no list: none.
  const std::vector<BowTargetCandidate> better{{&a, 0.0f, 5.0f, true}};
  EXPECT_EQ(Bow::SelectTarget(&b, true, &better, false, false), &b);
  EXPECT_EQ(Bow::SelectTarget(&b, false, &better, false, false), &a);
  EXPECT_EQ(Bow::SelectTarget(&b, true, nullptr, true, false), nullptr);
  EXPECT_TRUE(BowTargetCandidate(&a, 0, 0, true).isEnemy);
  EXPECT_FALSE(BowTargetCandidate(&crate, 0, 0, true).isEnemy);
}

TEST(BowTargetSelection, NoAssistedTargetLiesPastFortyMetresWhateverTheRange) {
  EXPECT_TRUE(Bow::IsEligible(true, true, 40.0f, 100.0f, true));
  EXPECT_FALSE(Bow::IsEligible(true, true, 40.01f, 100.0f, true));
  EXPECT_FALSE(Bow::IsEligible(true, true, 12.0f, 10.0f, true));
  EXPECT_FALSE(Bow::IsEligible(true, true, -1.0f, 10.0f, true));
  EXPECT_FALSE(Bow::IsEligible(false, true, 5.0f, 10.0f, true));
  EXPECT_FALSE(Bow::IsEligible(true, false, 5.0f, 10.0f, true));
  EXPECT_FALSE(Bow::IsEligible(true, true, 5.0f, 10.0f, false));
}

TEST(CameraCenteredTarget, TheMeasureIsTheTurnFromTheCameraPlusTwoDegreesAMetreAndNoneOffScreen) {
  TargetScene s;
  EnemyCharacter& ahead = s.Enemy("Ahead", {0, 0, 5});
  EnemyCharacter& aside = s.Enemy("Aside", {40, 0, 1});
  s.Settle();
  float measure = 0, distance = 0;
  ASSERT_TRUE(CustomUtils::TryGetCameraCenteredBowTargetMetrics(s.hero, &ahead, measure, distance));
  EXPECT_NEAR(distance, 5.0f, 1e-4f);
  EXPECT_NEAR(measure, 10.0f, 1e-3f);  // straight ahead: no turn
  EXPECT_FALSE(CustomUtils::TryGetCameraCenteredBowTargetMetrics(s.hero, &aside, measure, distance));
  EXPECT_EQ(measure, std::numeric_limits<float>::max());
  const std::vector<BowTargetCandidate> list = CustomUtils::GetCameraCenteredBowTargetCandidates(s.hero, 40, false);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].target.Get(), &ahead);
}

TEST(CameraCenteredTarget, ABarrelInACorridorBlocksTheShotAtTheEnemyBehindItUnlessAWallComesFirst) {
  TargetScene s;
  s.Controller().hasRangedAttack = true;
  s.Wall({-1.5f, 1, 6}, {0.5f, 4, 14});
  s.Wall({1.5f, 1, 6}, {0.5f, 4, 14});
  ContainerDestructable& barrel = s.Crate({0, 1, 4}, {1, 2, 1});
  EnemyCharacter& enemy = s.Enemy("Enemy", {0, 0, 9});
  s.Settle();
  EXPECT_EQ(CustomUtils::TryGetSchemeEightBlockingDestructible(s.hero, &enemy), &barrel);
  // In combat no destructible is an automatic pick; the intent update shoots the barrel because
  // the enemy locked behind it cannot be shot.
  s.controls->SetSchemeEightFocusLock(&enemy);
  s.Controller().RecordSchemeEightEnemyAttack(&enemy);
  CustomUtils::UpdateSchemeEightIntentTarget(s.hero, true, true, false, false);
  EXPECT_EQ(s.Target(), &barrel);
  EXPECT_EQ(s.State().schemeEightIntentBlockedEnemy.Get(), &enemy);

  s.Wall({0, 1, 2}, {3, 4, 0.3f}, "door");
  s.Settle();
  EXPECT_EQ(CustomUtils::TryGetSchemeEightBlockingDestructible(s.hero, &enemy), nullptr);
}

TEST(CameraCenteredTarget, WithoutUnifiedTargetingARefreshPicksTheCentredEnemyAndKeepsAnEligibleOne) {
  ScopedConstantOverride<bool> older{CustomConstants::SCHEME_EIGHT_UNIFIED_TARGETING, false};
  TargetScene s;
  EnemyCharacter& centred = s.Enemy("Centred", {0.5f, 0, 10});
  EnemyCharacter& aside = s.Enemy("Aside", {5, 0, 8});
  s.Settle();
  CustomUtils::RefreshCameraCenteredBowTarget(s.hero, false);
  EXPECT_EQ(s.Target(), &centred);
  // The per-frame upkeep keeps an eligible enemy within the preferred range.
  CustomUtils::SetCameraCenteredBowTarget(s.hero, &aside);
  CustomUtils::UpdateCameraCenteredBowTarget(s.hero);
  EXPECT_EQ(s.Target(), &aside);
  // A far enemy yields to a near one the selection picks; a near one stays.
  EnemyCharacter& farAway = s.Enemy("Far away", {-1, 0, 25});
  s.Settle();
  CustomUtils::SetCameraCenteredBowTarget(s.hero, &farAway);
  CustomUtils::UpdateCameraCenteredBowTarget(s.hero);
  EXPECT_EQ(s.Target(), &centred);
  // A destroyed target is let go and another picked.
  ContainerDestructable& crate = s.Crate({0, 0.5f, 5});
  s.Settle();
  s.hero->targetCharacter = &crate;
  crate.DestroyDestructable();
  EXPECT_EQ(s.Target(), &centred);
  // Out of free movement the target is cleared.
  s.UseGridScheme();
  CustomUtils::UpdateCameraCenteredBowTarget(s.hero);
  EXPECT_EQ(s.Target(), nullptr);
}

TEST(HomingTarget, TheCurrentEnemyWithinSixteenMetresHomesAndNothingElseUnderUnifiedTargeting) {
  TargetScene s;
  EnemyCharacter& near = s.Enemy("Near", {0, 0, 10});
  EnemyCharacter& far = s.Enemy("Far", {0.5f, 0, 16.5f});
  s.Settle();
  constexpr float range = CustomUtils::SchemeEightReliableHomingRange;
  EXPECT_EQ(CustomUtils::GetSchemeEightHomingTarget(s.hero, range), nullptr);  // no current enemy
  CustomUtils::SetCameraCenteredBowTarget(s.hero, &near);
  EXPECT_EQ(CustomUtils::GetSchemeEightHomingTarget(s.hero, range), &near);
  CustomUtils::SetCameraCenteredBowTarget(s.hero, &far);
  EXPECT_EQ(CustomUtils::GetSchemeEightHomingTarget(s.hero, range), nullptr);  // 16.5 m

  // Without unified targeting the shot picks the centred enemy itself, unless the explicit
  // target is out of range.
  ScopedConstantOverride<bool> older{CustomConstants::SCHEME_EIGHT_UNIFIED_TARGETING, false};
  s.hero->targetCharacter = nullptr;
  EXPECT_EQ(CustomUtils::GetSchemeEightHomingTarget(s.hero, range), &near);
  EXPECT_EQ(s.Target(), &near);
  s.controls->SetSchemeEightPointerAttackTarget(&far, true);
  s.hero->targetCharacter = &far;
  ASSERT_TRUE(s.controls->HasExplicitSchemeEightTarget());
  EXPECT_EQ(CustomUtils::GetSchemeEightHomingTarget(s.hero, range), nullptr);
  EXPECT_EQ(s.Target(), &far);
}

}  // namespace
}  // namespace game::test
