// Which enemies and destructibles become target candidates, with the measures they carry.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/Camera.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightState.h"
#include "schemeeight/SchemeEightTargetResolver.h"
#include "schemeeight/tests/SightTestScene.h"

namespace game::test {
namespace {

struct CandidateScene : SightScene {
  engine::Camera* camera = nullptr;
  std::vector<SchemeEightTargetCandidate> list;

  CandidateScene() {
    engine::SceneObject& rig = rt.CreateObject("Camera rig");
    rig.transform().SetPosition({0, 2, -3});
    camera = &rig.AddComponent<engine::Camera>();
    hero->cameraBack = &rig;
  }
  void Build() { CustomUtils::BuildSchemeEightTargetCandidates(hero, list); }
  const SchemeEightTargetCandidate* Find(const engine::Component& target) const {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.target.Get() == &target; });
    return it == list.end() ? nullptr : &*it;
  }
};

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
  c.schemeEightState().schemeEightIntentAttackPressQuery = true;
  s.Build();
  const SchemeEightTargetCandidate* far = s.Find(behind);
  ASSERT_NE(far, nullptr);
  EXPECT_TRUE(far->hasClearPath && far->isAttacker);
  EXPECT_FALSE(far->onScreen || far->inView);
  EXPECT_FLOAT_EQ(far->screenOffset, 1.0f);  // behind the camera
  EXPECT_NEAR(far->aimYaw, 180.0f, 1e-2f);
  EXPECT_TRUE(c.schemeEightState().schemeEightIntentInCombat);  // an attacker fights the hero
}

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
  EXPECT_FALSE(s.hero->Controller()->schemeEightState().schemeEightIntentInCombat);  // nobody fights
  EXPECT_GT(s.Find(near)->healthLeft, 0.99f);
}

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
  s.hero->Controller()->hasRangedAttack = true;
  s.Build();
  const SchemeEightTargetCandidate* c = s.Find(crate);
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->isEnemy);
  EXPECT_TRUE(c->inRange && c->inView && c->onScreen && c->hasClearPath && c->kickable);
  EXPECT_FALSE(c->inPlayerMeleeReach);
  EXPECT_FLOAT_EQ(c->healthLeft, 0.0f);

  // A wall between the eye and the crate leaves it seen but without a clear path.
  s.Wall({0, 0.6f, 10}, {2, 1.2f, 0.5f});
  s.Settle();
  s.Build();
  c = s.Find(crate);
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->hasClearPath);
}

TEST(TargetCandidates, AnglesBehindTheCameraAreOffScreenWithOffsetOne) {
  CandidateScene s;
  bool onScreen = true;
  float offset = 0.0f, yaw = -1.0f;
  CustomUtils::GetSchemeEightTargetAngles(s.hero, s.camera, {0, 0, 1}, {0, 1, -10}, onScreen, offset, yaw);
  EXPECT_FALSE(onScreen);
  EXPECT_FLOAT_EQ(offset, 1.0f);
  EXPECT_NEAR(yaw, 180.0f, 1e-3f);
  CustomUtils::GetSchemeEightTargetAngles(s.hero, s.camera, {0, 0, 1}, {0, 1, 0}, onScreen, offset, yaw);
  EXPECT_FLOAT_EQ(yaw, 0.0f);  // straight above the hero: no direction
}

}  // namespace
}  // namespace game::test
