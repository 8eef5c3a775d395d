// Summons: the fixed grid cells around the owner with the creature's yaw, its owner, its lifetime
// on the owner's buff, and a summon that creates nothing.
#include <gtest/gtest.h>

#include "combat/RangerSkills.h"
#include "combat/SummonMinionAction.h"
#include "combat/tests/SkillActionTestLevel.h"

namespace game::test {
namespace {

// A creature template as the editor holds it: character, controller and model.
engine::SceneObject& WolfTemplate(engine::Runtime& rt) {
  engine::SceneObject& t = rt.CreateAsset("Wolf");
  t.AddComponent<EnemyCharacter>().friendly = true;
  t.AddComponent<IdleEnemyAI>();
  t.AddComponent<CharacterModel>();
  return t;
}

std::vector<EnemyCharacter*> Summoned(engine::Runtime& rt) {
  std::vector<EnemyCharacter*> creatures;
  for (EnemyCharacter* e : rt.FindAll<EnemyCharacter>())
    if (e->summonOwner) creatures.push_back(e);
  return creatures;
}

class SummonTest : public testing::Test {
 protected:
  SkillActionLevel level;

  SummonMinionAction& Summoner(RangerCharacter& hero, float duration = 3.0f) {
    auto& a = level.AddSkillAction<SummonWolfSkill, SummonMinionAction>(hero, Skill::RANGER__SUMMON_WOLF, 1,
                                                                       duration, 20);
    a.minionTemplate = &WolfTemplate(level.rt);
    return a;
  }
  std::vector<EnemyCharacter*> Wolves() { return Summoned(level.rt); }
};

TEST(Summon, TheGridCellOrderAndTheCreaturesYaw) {
  // A wall cell ahead still leads the cell order: the left side cell comes ninth, facing across
  // the line ahead; without a cell ahead only the side and back cells are tried, facing the
  // owner's way. A free cell ahead takes the creature facing the owner's way, a held one sends it
  // one further, facing the owner.
  constexpr const char* kWallAhead = "#######\n#....##\n#....##\n#....##\n#######\n";
  constexpr const char* kNoCellAhead = "#####  \n#....  \n#....  \n#....  \n#####  \n";
  constexpr const char* kCorridor = "#######\n#..o..#\n#######\n";
  struct Case {
    const char* what;
    const char* picture;
    engine::Vec3 hero;
    engine::Vec3 creature;
    float yaw;
  } cases[] = {{"wall cell ahead", kWallAhead, {4, 0, 8}, {2, 0, 8}, 90.0f},
               {"no cell ahead", kNoCellAhead, {4, 0, 8}, {2, 0, 8}, 0.0f},
               {"free cell ahead", kCorridor, {2, 0, 8}, {2, 0, 10}, 0.0f},
               {"held cell ahead", kCorridor, {2, 0, 4}, {2, 0, 8}, 180.0f}};
  auto yaw = [](const CustomCharacter& c) { return std::fmod(c.transform().eulerAngles().y + 360.0f, 360.0f); };
  for (const Case& c : cases) {
    SkillActionLevel level(c.picture);
    RangerCharacter& hero = level.AddClassHero<RangerCharacter>(c.hero);
    auto& summon = level.AddSkillAction<SummonWolfSkill, SummonMinionAction>(hero, Skill::RANGER__SUMMON_WOLF, 1, 3.0f);
    summon.minionTemplate = &WolfTemplate(level.rt);
    level.Frames(1);
    ASSERT_TRUE(SkillActionLevel::Use(summon)) << c.what;
    EXPECT_EQ(summon.rotation, c.yaw) << c.what;
    const std::vector<EnemyCharacter*> wolves = Summoned(level.rt);
    ASSERT_EQ(wolves.size(), 1u) << c.what;
    EXPECT_FLOAT_EQ(wolves[0]->transform().position().x, c.creature.x) << c.what;
    EXPECT_FLOAT_EQ(wolves[0]->transform().position().z, c.creature.z) << c.what;
    EXPECT_NEAR(yaw(*wolves[0]), std::fmod(yaw(hero) + c.yaw, 360.0f), 1e-2f) << c.what;
    EXPECT_EQ(wolves[0]->summonOwner.Get(), &hero);
  }
}

TEST_F(SummonTest, TwoSummonsLiveSideBySideEachUntilItsOwnBuffEnds) {
  RangerCharacter& hero = level.AddClassHero<RangerCharacter>({6, 0, 10});
  SummonMinionAction& summon = Summoner(hero, 3.0f);
  level.Frames(1);
  ASSERT_TRUE(summon.ActionPossible());
  ASSERT_TRUE(summon.StartAction());
  std::vector<EnemyCharacter*> first = Wolves();
  ASSERT_EQ(first.size(), 1u);
  engine::Ref<EnemyCharacter> firstWolf = first[0];
  level.Seconds(1.5f);
  ASSERT_TRUE(summon.ActionPossible());  // the first wolf holds the cell ahead now
  ASSERT_TRUE(summon.StartAction());
  EXPECT_EQ(Wolves().size(), 2u);
  EXPECT_EQ(hero.GetOtherSameEffectCount<SummonMinionBuff>(), 2);

  level.Seconds(2.0f);
  EXPECT_EQ(firstWolf.Get(), nullptr);
  ASSERT_EQ(Wolves().size(), 1u);
  level.Seconds(2.0f);
  EXPECT_TRUE(Wolves().empty());
}

TEST_F(SummonTest, ASummonThatCreatesNothingRefundsItsEnergy) {
  RangerCharacter& hero = level.AddClassHero<RangerCharacter>({6, 0, 10});
  SummonMinionAction& summon = Summoner(hero);
  summon.minionTemplate = &level.rt.CreateAsset("Not a creature");
  level.Frames(1);
  const int energy = SkillActionLevel::EnergyOf(hero).StatCurrentValue();
  EXPECT_FALSE(SkillActionLevel::Use(summon));
  EXPECT_EQ(SkillActionLevel::EnergyOf(hero).StatCurrentValue(), energy);
  EXPECT_FALSE(summon.skill->IsOnCooldown());
  EXPECT_TRUE(Wolves().empty());
}

TEST_F(SummonTest, WithoutASkillTheCreatureHasNoTimeLimit) {
  RangerCharacter& hero = level.AddClassHero<RangerCharacter>({6, 0, 10});
  engine::SceneObject& o = level.rt.CreateObject("summoner");
  o.transform().SetParent(&hero.transform(), false);
  auto& summon = o.AddComponent<SummonMinionAction>();
  summon.minionTemplate = &WolfTemplate(level.rt);
  level.Frames(1);
  ASSERT_TRUE(summon.FindSpawnPlaceAndSpawn());
  EXPECT_EQ(hero.GetOtherSameEffectCount<SummonMinionBuff>(), 0);
  level.Seconds(10.0f);
  EXPECT_EQ(Wolves().size(), 1u);
}

}  // namespace
}  // namespace game::test
