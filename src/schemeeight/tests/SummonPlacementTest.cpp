// The summon under scheme 8: without an enemy in front the creature takes the first free cell of
// the camera-relative order (the cell in the camera's 8-way direction first); with an enemy the
// hero faces, it takes the best scored cell next to that enemy and faces it; a summon whose cells
// are all gone by the time it starts creates nothing and gives its energy back. An enemy summoner
// fighting under these rules takes the same order around its own facing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "combat/RangerSkills.h"
#include "combat/SummonMinionAction.h"
#include "combat/tests/SkillActionTestLevel.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyAIController.h"

namespace game::test {
namespace {

using engine::Vec3;

// A creature template with a body: the free-movement search measures its footprint.
engine::SceneObject& WolfTemplate(engine::Runtime& rt) {
  engine::SceneObject& t = rt.CreateAsset("Wolf");
  auto& wolf = t.AddComponent<EnemyCharacter>();
  wolf.friendly = true;
  auto& ai = t.AddComponent<IdleEnemyAI>();
  wolf.controller = &ai;
  ai.character = &wolf;
  ai.characterCollider = &t.AddComponent<engine::BoxCollider>(Vec3{1, 2, 1}, Vec3{0, 1, 0});
  t.AddComponent<CharacterModel>();
  return t;
}

class SchemeEightSummon : public testing::Test {
 protected:
  SkillActionLevel level;
  RangerCharacter& hero = level.AddClassHero<RangerCharacter>({6, 0, 6});
  engine::SceneObject* rig = nullptr;  // set by Build
  SummonMinionAction& summon = Build();

  SummonMinionAction& Build() {
    hero.Controller()->controls->controlScheme = ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
    rig = &level.rt.CreateObject("CameraRig");
    rig->transform().SetParent(&hero.transform(), false);
    hero.cameraBack = rig;
    auto& a = level.AddSkillAction<SummonWolfSkill, SummonMinionAction>(hero, Skill::RANGER__SUMMON_WOLF, 1, 3.0f, 20);
    a.minionTemplate = &WolfTemplate(level.rt);
    return a;
  }
  EnemyCharacter* Wolf() {
    for (EnemyCharacter* e : level.rt.FindAll<EnemyCharacter>())
      if (e->summonOwner) return e;
    return nullptr;
  }
  void ExpectWolfAt(Vec3 at, float yaw) {
    EnemyCharacter* wolf = Wolf();
    ASSERT_NE(wolf, nullptr);
    EXPECT_FLOAT_EQ(wolf->transform().position().x, at.x);
    EXPECT_FLOAT_EQ(wolf->transform().position().z, at.z);
    EXPECT_NEAR(std::remainder(wolf->transform().eulerAngles().y - yaw, 360.0f), 0.0f, 1e-2f);
  }
};

TEST(SchemeEightSpawnScore, MatchesTheTermsWorkedByHand) {
  const Vec3 forward{0, 0, 1};
  // In front, halfway to the enemy, able to attack: 2 x 1 + 0.25 x 1 - 1.5.
  EXPECT_FLOAT_EQ(SummonMinionAction::ScoreSchemeEightSpawnCandidate({}, {0, 0, 8}, {0, 0, 4}, true, true, true,
                                                                     nullptr, &forward, false),
                  0.75f);
  // Behind the hero, out of view, no sight: 10 + 5 + 4 + 3 (camera far side) + 2 + 0.75 + 1.
  EXPECT_FLOAT_EQ(SummonMinionAction::ScoreSchemeEightSpawnCandidate({}, {0, 0, 8}, {0, 0, -4}, false, false, false,
                                                                     nullptr, &forward, false),
                  25.75f);
  // Beyond the enemy, diagonal attack: 2 x 2.5 + 0.25 x 0.5 + 4 - 1.5 + 0.75.
  EXPECT_FLOAT_EQ(SummonMinionAction::ScoreSchemeEightSpawnCandidate({}, {0, 0, 8}, {0, 0, 10}, true, true, true,
                                                                     nullptr, &forward, true),
                  8.375f);
  // The enemy on the hero's spot: only the distance counts.
  EXPECT_FLOAT_EQ(SummonMinionAction::ScoreSchemeEightSpawnCandidate({}, {}, {0, 0, 6}, true, true, true, nullptr,
                                                                     &forward, false),
                  1.5f);
}

TEST(SchemeEightSpawnView, TheEyeLiesEightUnitsBehindTheHero) {
  const Vec3 forward{0, 0, 1};
  EXPECT_TRUE(SummonMinionAction::IsInCameraView({}, {0, 0, -4}, forward));  // still ahead of the eye
  EXPECT_FALSE(SummonMinionAction::IsInCameraView({}, {12, 0, 0}, forward));  // 56 degrees from the eye
  EXPECT_FALSE(SummonMinionAction::IsInFrontOfPlayer({}, {0, 0, -4}, forward));
  EXPECT_TRUE(SummonMinionAction::IsInFrontOfPlayer({}, {1, 0, 4}, forward));
}

TEST_F(SchemeEightSummon, WithoutAnEnemyTheCellInTheCamerasDirectionComesFirst) {
  level.Frames(1);
  ASSERT_TRUE(SkillActionLevel::Use(summon));
  ExpectWolfAt({6, 0, 8}, 0.0f);  // facing along the camera
}

TEST_F(SchemeEightSummon, HalfwayBetweenEastAndSouthTheOrderStepsDiagonally) {
  rig->transform().SetEulerAngles({0, 22.5f, 0});
  level.Frames(1);
  ASSERT_TRUE(SkillActionLevel::Use(summon));
  ExpectWolfAt({8, 0, 8}, 22.5f);  // the south-east neighbour
}

TEST_F(SchemeEightSummon, AHeldCellAheadPassesToTheNextOfTheOrder) {
  level.AddTarget("Goblin", {6, 0, 8});
  level.Frames(1);
  ASSERT_TRUE(SkillActionLevel::Use(summon));
  ExpectWolfAt({4, 0, 8}, 0.0f);  // ahead and to the left (north, -x)
}

TEST_F(SchemeEightSummon, TheCreatureGoesNextToTheEnemyTheHeroFacesAndFacesIt) {
  TargetEnemy& goblin = level.AddTarget("Goblin", {6, 0, 12});
  level.Frames(1);
  hero.targetCharacter = &goblin;
  ASSERT_TRUE(SkillActionLevel::Use(summon));
  EXPECT_EQ(summon.schemeEightFocusEnemy.Get(), &goblin);
  // The cell in front of the enemy scores 2 x 1 + 0.25 x 0.5 - 1.5; its diagonal neighbours pay
  // for the longer way and the diagonal attack, the cells beside the hero lack the attack.
  ExpectWolfAt({6, 0, 10}, 0.0f);
}

TEST_F(SchemeEightSummon, ASummonWhoseCellsAreGoneCreatesNothingAndRefunds) {
  level.Frames(1);
  ASSERT_TRUE(summon.ActionPossible());
  for (int x = 0; x <= 14; x += 2)
    for (int z = 0; z <= 30; z += 2)
      if (Cell* cell = DataModel::Instance().GetCellAtPosition({static_cast<float>(x), 0, static_cast<float>(z)});
          cell && !(x == 6 && z == 6))
        cell->walkable = false;
  const int energy = SkillActionLevel::EnergyOf(hero).StatCurrentValue();
  EXPECT_FALSE(summon.StartAction());
  EXPECT_EQ(SkillActionLevel::EnergyOf(hero).StatCurrentValue(), energy);
  EXPECT_EQ(Wolf(), nullptr);
}

// An enemy summoner at (6, 20) in the hall the hero summons in, with `held` cells taken by
// standing targets and `stepped` ones claimed by an enemy stepping into them; the creature takes the first free cell of the fixed order around the
// summoner's own facing, whatever the camera looks at, and keeps the summoner's yaw.
TEST(SchemeEightEnemySummon, UsesTheSameOrderAroundItsOwnFacing) {
  struct Case {
    const char* what;
    float yaw;
    std::vector<Vec3> held, stepped;
    Vec3 creature;
  } cases[] = {
      {"facing east, the cell ahead", 0.0f, {}, {}, {6, 0, 22}},
      {"facing west, the cell ahead", 180.0f, {}, {}, {6, 0, 18}},
      {"the cell ahead held: ahead and to the left", 0.0f, {{6, 0, 22}}, {}, {4, 0, 22}},
      {"ahead and ahead-left held: ahead and to the right", 0.0f, {{6, 0, 22}, {4, 0, 22}}, {}, {8, 0, 22}},
      {"the cell ahead stepped into: ahead and to the left", 0.0f, {}, {{6, 0, 22}}, {4, 0, 22}},
      // A diagonal facing has no sides: after the cell ahead comes the one two ahead.
      {"facing south-east, the cell ahead held", 45.0f, {{8, 0, 22}}, {}, {10, 0, 24}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SkillActionLevel hall;
    RangerCharacter& ranger = hall.AddClassHero<RangerCharacter>({6, 0, 6});
    ranger.Controller()->controls->controlScheme = ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
    engine::SceneObject& view = hall.rt.CreateObject("CameraRig");
    view.transform().SetParent(&ranger.transform(), false);
    view.transform().SetEulerAngles({0, 90.0f, 0});  // looking south: the camera plays no part
    ranger.cameraBack = &view;
    TargetEnemy& shaman = hall.AddTarget("Shaman", {6, 0, 20}, c.yaw);
    for (const Vec3& at : c.held) hall.AddTarget("Blocker", at);
    TargetEnemy& walker = hall.AddTarget("Walker", {12, 0, 28});
    for (const Vec3& at : c.stepped)
      EnemyAIController::ReserveSchemeEightCell(*DataModel::Instance().GetCellAtPosition(at), &walker);
    engine::SceneObject& holder = hall.rt.CreateObject("Shaman summon");
    holder.transform().SetParent(&shaman.transform(), false);
    auto& action = holder.AddComponent<SummonMinionAction>();
    action.Init(nullptr, &shaman);
    action.minionTemplate = &WolfTemplate(hall.rt);
    hall.Frames(1);
    ASSERT_TRUE(CustomController::EnemyAIOf(shaman.controller.Get())->UsesSchemeEightCombat());
    ASSERT_TRUE(SkillActionLevel::Use(action));
    EXPECT_EQ(action.schemeEightFocusEnemy.Get(), nullptr);
    EnemyCharacter* wolf = nullptr;
    for (EnemyCharacter* e : hall.rt.FindAll<EnemyCharacter>())
      if (!dynamic_cast<TargetEnemy*>(e)) wolf = e;
    ASSERT_NE(wolf, nullptr);
    EXPECT_FLOAT_EQ(wolf->transform().position().x, c.creature.x);
    EXPECT_FLOAT_EQ(wolf->transform().position().z, c.creature.z);
    EXPECT_NEAR(std::remainder(wolf->transform().eulerAngles().y - c.yaw, 360.0f), 0.0f, 1e-2f);
  }
}

}  // namespace
}  // namespace game::test
