// What the free-moving hero sees and aims at: the combat sight line (walls and intact crates
// block it, characters and broken crates do not), visible points on an enemy behind a pillar
// (right side first, thin gaps rejected with clearance), level flight under a short enemy's
// top, destructible aim points behind a thin gap, shots never turned against the firing
// direction, the basic shot's spread, and the body turning without the camera.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/CustomAttack.h"
#include "engine/services/Random.h"
#include "schemeeight/tests/SightTestScene.h"
#include "types/CustomConstants.h"
#include "types/ScopedConstantOverride.h"

namespace game::test {
namespace {

using engine::Vec3;

TEST(CombatLineOfSight, LevelGeometryAndIntactCratesBlockCharactersAndBrokenCratesDoNot) {
  struct Row {
    const char* name;
    int obstacle;  // 0 none, 1 wall, 2 crate, 3 broken crate, 4 enemy, 5 wall under the target
    bool clear;
  } rows[] = {
      {"nothing between", 0, true},     {"a wall", 1, false}, {"an intact crate", 2, false},
      {"a broken crate", 3, true},      {"an enemy", 4, true}, {"the target's own wall", 5, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SightScene s;
    engine::SceneObject& target = s.rt.CreateObject("target");
    target.transform().SetPosition({0, 1, 10});
    if (row.obstacle == 1) s.Wall({0, 1, 5}, {2, 3, 0.2f});
    if (row.obstacle == 2) s.Crate({0, 1, 5});
    if (row.obstacle == 3) s.Crate({0, 1, 5}).destroyed = true;  // its collider stays
    if (row.obstacle == 4) s.Enemy("Goblin", {0, 0, 5});
    if (row.obstacle == 5) s.Wall({0, 1, 5}, {2, 3, 0.2f}).transform().SetParent(&target.transform(), true);
    s.Settle();
    EXPECT_EQ(CustomUtils::HasSchemeEightCombatLineOfSight({0, 1, 0}, {0, 1, 10}, &target.transform()), row.clear);
  }
}

TEST(CombatLineOfSight, ACrowdThatFillsTheBufferStillFindsTheWallBehindIt) {
  SightScene s;
  for (int i = 0; i < 40; ++i) s.Enemy("Rat" + std::to_string(i), {0, 0, 1.5f + 0.1f * static_cast<float>(i)});
  s.Wall({0, 1, 9}, {2, 3, 0.2f});
  s.Settle();
  EXPECT_FALSE(CustomUtils::HasSchemeEightCombatLineOfSight({0, 1, 0}, {0, 1, 10}, nullptr));
  EXPECT_GE(CustomUtils::State().schemeEightCombatSightHits.size(), 64u);
}

TEST(CanSeeEnemy, FreeMovementUsesTheCombatSightLineAndTheGridSchemesOneRayAgainstWalls) {
  SightScene s;
  EnemyCharacter& goblin = s.Enemy("Goblin", {0, 0, 8});
  ContainerDestructable& crate = s.Crate({0, 1.5f, 4});
  s.Settle();
  EXPECT_FALSE(CustomUtils::CanSeeEnemy(s.hero, &goblin, 20));  // the crate blocks the eyes
  EXPECT_FALSE(CustomUtils::CanSeeEnemy(s.hero, &goblin, 7.9f));
  s.UseGridScheme();
  EXPECT_TRUE(CustomUtils::CanSeeEnemy(s.hero, &goblin, 20));  // crates are no level geometry
  crate.sceneObject().SetActive(false);
  s.Wall({0, 1.5f, 4}, {2, 3, 0.2f});
  s.Settle();
  EXPECT_FALSE(CustomUtils::CanSeeEnemy(s.hero, &goblin, 20));
}

// A goblin 10 ahead behind a narrow pillar at 5 that hides its centre and head.
struct Pillar {
  SightScene s;
  EnemyCharacter* goblin = nullptr;
  explicit Pillar(float pillarX) {
    goblin = &s.Enemy("Goblin", {0, 0, 10});
    s.Wall({pillarX, 1.5f, 5}, {0.3f, 3, 0.2f}, "pillar");
  }
};

TEST(VisibleEnemyPoint, BehindAPillarTheVisibleSideIsAimedAtRightSideFirst) {
  struct Row {
    const char* name;
    float pillarX;
    float expectedX;
  } rows[] = {
      {"the pillar leaves both shoulders: right (+x) first", 0.0f, 0.4f},
      {"the pillar hides the right shoulder: left", 0.1f, -0.4f},
      {"the pillar hides the left shoulder: right", -0.1f, 0.4f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Pillar p(row.pillarX);
    p.s.Settle();
    Vec3 point;
    EXPECT_FALSE(CustomUtils::IsSchemeEightEnemyCenterVisibleFrom({0, 1, 0}, p.goblin));
    ASSERT_TRUE(CustomUtils::TryGetSchemeEightVisibleEnemyPoint({0, 1, 0}, p.goblin, point));
    EXPECT_FLOAT_EQ(point.x, row.expectedX);  // 0.8 of the half width, 0.5
    EXPECT_FLOAT_EQ(point.y, 1.0f);
    EXPECT_FLOAT_EQ(point.z, 10.0f);
  }
}

TEST(VisibleEnemyPoint, AGapNarrowerThanTheThinClearanceIsSeenThroughOnlyWithoutIt) {
  Pillar p(-0.1f);
  // A second wall leaves a gap of 0.21 around the right-side line at x 0.2; the line passes 0.06
  // from its edge, closer than the 0.08 clearance.
  p.s.Wall({0.76f, 1.5f, 5}, {1.0f, 3, 0.2f});
  p.s.Settle();
  Vec3 point;
  EXPECT_TRUE(CustomUtils::TryGetSchemeEightVisibleEnemyPoint({0, 1, 0}, p.goblin, point, false));
  EXPECT_FLOAT_EQ(point.x, 0.4f);
  EXPECT_FALSE(CustomUtils::TryGetSchemeEightVisibleEnemyPoint({0, 1, 0}, p.goblin, point, true));
  EXPECT_EQ(point, CustomUtils::GetSchemeEightEnemyCenter(p.goblin));  // reset to the centre
}

TEST(EnemyAimPoint, LevelFlightKeepsTheLaunchHeightAndGoesUnderAShortEnemysTop) {
  struct Row {
    const char* name;
    float height;  // of the body
    bool clamp;
    bool found;
    float aimY;
    float width = 1.0f;
  } rows[] = {
      {"tall enemy: level", 2.0f, true, true, 1.4f},
      {"top 0.15 below the launch: 0.15 under the top", 1.25f, true, true, 1.1f},
      {"too thin to clamp into: the centre", 0.25f, true, true, 0.125f, 0.2f},
      {"unclamped above the body: none", 1.25f, false, false, 0.0f},
      {"unclamped within the body: level", 2.0f, false, true, 1.4f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SightScene s;
    EnemyCharacter& goblin = s.Enemy("Goblin", {0, 0, 8}, 180.0f, false, 2.0f, row.height, row.width);
    s.Settle();
    Vec3 point;
    EXPECT_EQ(CustomUtils::TryGetSchemeEightEnemyAimPoint(&goblin, {0, 1.4f, 0}, point, true, row.clamp), row.found);
    if (row.found) {
      EXPECT_FLOAT_EQ(point.y, row.aimY);
    }
    // Friends and the dead are never aimed at.
    goblin.friendly = true;
    EXPECT_FALSE(CustomUtils::TryGetSchemeEightEnemyAimPoint(&goblin, {0, 1.4f, 0}, point, true, true));
  }
}

TEST(VisibleAimPoint, ACrateBehindAThinGapHasNoAimPoint) {
  SightScene s;
  ContainerDestructable& crate = s.Crate({0, 0.5f, 6});
  s.Settle();
  // Set after the frames: each frame's target upkeep chooses anew.
  s.hero->targetCharacter = &crate;
  Vec3 point;
  ASSERT_TRUE(CustomUtils::TryGetSchemeEightVisibleAimPoint(s.hero, {0, 0.5f, 0}, point));
  EXPECT_EQ(point, Vec3(0, 0.5f, 6));
  // Two walls 0.1 apart: the ray passes between them, the thin sweep does not.
  s.Wall({-0.55f, 0.5f, 3}, {1, 2, 0.2f});
  s.Wall({0.55f, 0.5f, 3}, {1, 2, 0.2f});
  s.Settle();
  s.hero->targetCharacter = &crate;
  EXPECT_TRUE(CustomUtils::HasSchemeEightCombatLineOfSight({0, 0.5f, 0}, {0, 0.5f, 6}, &crate.transform()));
  EXPECT_FALSE(CustomUtils::TryGetSchemeEightVisibleAimPoint(s.hero, {0, 0.5f, 0}, point));
  s.UseGridScheme();
  EXPECT_FALSE(CustomUtils::TryGetSchemeEightVisibleAimPoint(s.hero, {0, 0.5f, 0}, point));
}

TEST(ProjectileAim, AShotAimsLevelAtItsTargetAndNeverTurnsAgainstTheFiringDirection) {
  SightScene s;
  EnemyCharacter& goblin = s.Enemy("Goblin", {3, 0, 8});
  s.Settle();
  s.hero->targetCharacter = &goblin;  // after the frames, whose target upkeep chooses anew
  const Vec3 launch{0, 1.2f, 0.5f};
  const Vec3 toGoblin = (Vec3{3, 1.2f, 8} - launch).Normalized();
  const Vec3 centreAim{0, 0, 1};
  Vec3 d = CustomUtils::GetSchemeEightLaunchPointAimDirection(s.hero, launch, {0, 0, 1}, centreAim);
  EXPECT_NEAR((d - toGoblin).Magnitude(), 0.0f, 1e-6f);
  d = CustomUtils::GetSchemeEightProjectileAimDirection(s.hero, launch, centreAim);
  EXPECT_NEAR((d - toGoblin).Magnitude(), 0.0f, 1e-6f);
  // Behind the firing direction: the centre aim, the fallback.
  goblin.transform().SetPosition({3, 0, -8});
  s.Settle();
  s.hero->targetCharacter = &goblin;
  EXPECT_EQ(CustomUtils::GetSchemeEightLaunchPointAimDirection(s.hero, launch, {0, 0, 1}, centreAim), centreAim);
  EXPECT_EQ(CustomUtils::GetSchemeEightProjectileAimDirection(s.hero, launch, centreAim), centreAim);
  // Under the grid schemes nothing is re-aimed.
  goblin.transform().SetPosition({3, 0, 8});
  s.UseGridScheme();
  s.Settle();
  s.hero->targetCharacter = &goblin;
  EXPECT_EQ(CustomUtils::GetSchemeEightProjectileAimDirection(s.hero, launch, centreAim), centreAim);
}

struct Spread {
  SightScene s;
  EnemyCharacter* goblin = nullptr;
  CustomAttack basic, skill;
  Spread(float distance) {
    goblin = &s.Enemy("Goblin", {0, 0, distance});
    basic.skill = Skill::BASIC_ATTACK;
    skill.skill = Skill::RANGER__PIERCE;
    s.Settle();
    s.hero->targetCharacter = goblin;  // after the frames, whose target upkeep chooses anew
  }
  Vec3 Shot(const CustomAttack& attack) {
    return CustomUtils::GetSchemeEightRangedAttackDirection(s.hero, &attack, &s.hero->transform(), true, 10.0f, 5.0f,
                                                            std::nullopt, std::nullopt);
  }
};

TEST(RangedSpread, BasicShotsBeyondTheReliableRangeSpreadSidewaysWithinTheAngle) {
  engine::Random::InitState(7);
  {
    Spread far(20);
    float least = 0, most = 0;
    for (int i = 0; i < 300; ++i) {
      const Vec3 d = far.Shot(far.basic);
      EXPECT_EQ(d.y, 0.0f);
      EXPECT_NEAR(d.Magnitude(), 1.0f, 1e-6f);
      const float yaw = std::atan2(d.x, d.z) * 180.0f / 3.14159265f;
      EXPECT_LE(std::fabs(yaw), 5.0f + 1e-3f);
      least = std::min(least, yaw);
      most = std::max(most, yaw);
    }
    EXPECT_LT(least, -4.0f);  // the whole angle is used, both ways
    EXPECT_GT(most, 4.0f);
    EXPECT_EQ(far.Shot(far.skill), Vec3(0, 0, 1));  // skills' shots never spread
  }
  Spread near(9.5f);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(near.Shot(near.basic), Vec3(0, 0, 1));
}

TEST(RangedSpread, WithoutLevelFlightTheShotAlsoTiltsWithinTheCircle) {
  ScopedConstantOverride<bool> level{CustomConstants::SCHEME_EIGHT_SHOT_LEVEL_FLIGHT, false};
  engine::Random::InitState(11);
  Spread far(20);
  bool tilted = false;
  for (int i = 0; i < 100; ++i) {
    const Vec3 d = far.Shot(far.basic);
    tilted = tilted || d.y != 0.0f;
    EXPECT_LE(engine::Vec3::Angle(d, Vec3(0, 0, 1)), 5.0f * std::sqrt(2.0f) + 1e-3f);
  }
  EXPECT_TRUE(tilted);
}

TEST(RotateBody, TheHeroTurnsInStepsAndTheCameraRigStaysWhereItWas) {
  SightScene s;
  engine::SceneObject& rig = s.rt.CreateObject("CameraBack");
  rig.transform().SetParent(&s.hero->transform(), false);
  rig.transform().SetLocalPosition({0, 3, -4});
  s.hero->cameraBack = &rig;
  const Vec3 rigAt = rig.transform().position();
  const engine::Quat rigFacing = rig.transform().rotation();
  // 120 degrees to the right of +z.
  const Vec3 point{std::sin(120.0f * 3.14159265f / 180.0f) * 5, 0, std::cos(120.0f * 3.14159265f / 180.0f) * 5};
  EXPECT_FALSE(CustomUtils::RotateCharacterTowardsPosition(s.hero, point, 45.0f));
  EXPECT_FALSE(CustomUtils::RotateCharacterTowardsPosition(s.hero, point, 45.0f));
  EXPECT_TRUE(CustomUtils::RotateCharacterTowardsPosition(s.hero, point, 45.0f));
  EXPECT_NEAR(s.hero->transform().eulerAngles().y, 120.0f, 0.1f);
  EXPECT_NEAR((rig.transform().position() - rigAt).Magnitude(), 0.0f, 1e-5f);
  EXPECT_LT(engine::Quat::Angle(rig.transform().rotation(), rigFacing), 0.01f);
  EXPECT_TRUE(CustomUtils::RotateCharacterTowardsPosition(s.hero, s.hero->transform().position(), 45.0f));
  s.UseGridScheme();
  EXPECT_FALSE(CustomUtils::RotateCharacterTowardsPosition(s.hero, {0, 0, 5}, 45.0f));
}

TEST(LevelHeight, TheLaunchHeightIsClampedIntoTheBoxLessItsMargins) {
  struct Row {
    float launchY, boxCentreY, boxHeight, expected;
  } rows[] = {
      {1.0f, 1.0f, 2.0f, 1.0f}, {2.5f, 1.0f, 2.0f, 1.85f}, {-1.0f, 1.0f, 2.0f, 0.15f}, {5.0f, 0.7f, 0.2f, 0.7f},
  };
  for (const Row& row : rows) {
    const engine::Bounds box({0, row.boxCentreY, 0}, {1, row.boxHeight, 1});
    EXPECT_FLOAT_EQ(CustomUtils::ClampSchemeEightLevelHeight(row.launchY, box), row.expected);
  }
}

}  // namespace
}  // namespace game::test
