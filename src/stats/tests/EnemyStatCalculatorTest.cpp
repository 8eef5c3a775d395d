// The enemy stat calculator: the model hero, floor experience budgets and shares, and the spread
// of a floor's gold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "dungeon/LevelManager.h"
#include "records/IPlayerData.h"
#include "session/GameData.h"
#include "stats/RPGEnemyStatCalculator.h"
#include "stats/tests/StatTestScene.h"
#include "types/Difficulty.h"
#include "world/QuestManager.h"

namespace game {
namespace {

using Calc = RPGEnemyStatCalculator;

TEST(EnemyStatCalculator, ModelHeroRows) {
  engine::Runtime rt;
  auto& calc = rt.CreateObject("Calculator").AddComponent<Calc>();
  // The rows below read from the calculator's configuration, so the test stops here when it is
  // absent.
  ASSERT_TRUE(calc.configured);
  struct Row {
    int level;
    CustomRarity rarity;
    int effectiveHealth;
    int averageDamage;
  };
  // Effective health and average damage of the model hero; enemies are scaled from these two
  // numbers.
  const Row rows[] = {{1, CustomRarity::BASIC, 110, 22},
                      {10, CustomRarity::UNCOMMON, 237, 43},
                      {30, CustomRarity::MASTER, 606, 97},
                      {60, CustomRarity::DIVINE_5, 1587, 236},
                      {99, CustomRarity::DIVINE_5, 2286, 340}};
  for (const Row& row : rows) {
    EXPECT_EQ(Calc::ModelRarity(row.level), row.rarity) << row.level;
    EXPECT_EQ(calc.GetPlayerModifiedHealth(row.level), row.effectiveHealth) << row.level;
    EXPECT_EQ(calc.GetPlayerModifiedDamage(row.level), row.averageDamage) << row.level;
  }
  // Enemy damage is the model hero's effective health divided by the second argument, and enemy
  // health is the hero's average damage times it: 22 x 4 = 88 at level 1. Fractions go up, as 43 x
  // 2.5 = 107.5 gives 108.
  EXPECT_EQ(calc.CalculateDamage(1, 10.0f), 11);  // 110 / 10 rounded up
  EXPECT_EQ(calc.CalculateDamage(1, 4.0f), 28);   // 27.5
  EXPECT_EQ(calc.CalculateHealth(1, 4.0f), 88);
  EXPECT_EQ(calc.CalculateHealth(10, 2.5f), 108);  // 107.5
}

TEST(EnemyStatCalculator, LevelsOutsideTheModel) {
  engine::Runtime rt;
  auto& calc = rt.CreateObject("Calculator").AddComponent<Calc>();
  // Level 100 lies above the model and reads as 0, and a damage derived from it is 0 as well.
  EXPECT_EQ(calc.GetPlayerModifiedHealth(100), 0);
  EXPECT_EQ(calc.CalculateDamage(100, 10.0f), 0);
  // A level of 0 or below comes only from a corrupt record: an error, never a read before the table.
  engine::LogCapture log;
  EXPECT_EQ(calc.GetPlayerModifiedHealth(0), 0);
  EXPECT_EQ(calc.GetPlayerModifiedDamage(-5), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

TEST(EnemyStatCalculator, FloorExperienceBudgets) {
  engine::Runtime rt;
  struct Row {
    Difficulty difficulty;
    // Kept as a plain number and cast at the call, so that a row can also use a floor such as 30
    // that the calculator does not know.
    int floor;
    int level;
    int budget;
  };
  // The notes write the budget through E(n), and the numbers fit E(n) = 200 x (n - 1) squared:
  // E(9) = 200 x 64 = 12800. After the division the result goes up to the next multiple of 10, so
  // 32266.7 becomes 32270. In the HELL difficulties the floor decides below level 40 and the
  // hero's level from there on, which is why floor 30 is accepted at level 40.
  const Row rows[] = {
      {Difficulty::NORMAL, 0, 1, 200},        // E(2)
      {Difficulty::NORMAL, 1, 50, 2600},      // E(3) + E(4), at any hero level
      {Difficulty::NORMAL, 5, 1, 12800},      // E(9)
      {Difficulty::NORMAL, 10, 1, 16900},     // E(14) / 2
      {Difficulty::NORMAL, 23, 1, 22500},     // E(16) / 2
      {Difficulty::HARD, 0, 1, 22500},        // E(16) / 2
      {Difficulty::HARD, 14, 1, 32270},       // E(23) / 3 = 32266.7, up to 32270
      {Difficulty::INSANE, 3, 1, 35270},      // E(24) / 3 = 35266.7
      {Difficulty::IMPOSSIBLE, 13, 1, 64070}, // E(32) / 3 = 64066.7
      {Difficulty::NIGHTMARE, 14, 1, 64800},  // E(37) / 4
      {Difficulty::HELL, 0, 39, 64800},       // below level 40 by floor: E(37) / 4
      {Difficulty::HELL_5, 12, 20, 76050},    // E(40) / 4
      {Difficulty::HELL_10, 3, 40, 76050},    // from level 40 the floor does not count
      {Difficulty::HELL_3, 30, 40, 76050},
      {Difficulty::HELL, 5, 98, 160070},      // E(99) / 12 = 160066.7
  };
  for (const Row& row : rows)
    EXPECT_EQ(Calc::CalculateTotalExperienceForFloor(row.difficulty, static_cast<DungeonFloor>(row.floor), row.level),
              row.budget)
        << ToString(row.difficulty) << " floor " << row.floor << " level " << row.level;
}

TEST(EnemyStatCalculator, UnknownFloorsAndDifficulties) {
  engine::Runtime rt;
  engine::LogCapture log;
  // Level 39 is used on purpose: from level 40 HELL ignores the floor, and floor 30 would get a
  // budget instead of an error.
  EXPECT_EQ(Calc::CalculateTotalExperienceForFloor(Difficulty::HELL, static_cast<DungeonFloor>(30), 39), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Floor number unknown: 30"));
  EXPECT_EQ(Calc::CalculateTotalExperienceForFloor(Difficulty::NORMAL, DungeonFloor::TEST_FLOOR, 1), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Floor number unknown: TEST_FLOOR"));
  EXPECT_EQ(Calc::CalculateTotalExperienceForFloor(static_cast<Difficulty>(0), DungeonFloor::MINES_1, 1), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Difficulty unknown: 0"));

  auto& data = rt.CreateObject("GameData").AddComponent<GameData>();
  // The test level answers with a flat 1000 before difficulty or floor matter; the same difficulty
  // 0 gave an error above.
  data.useTestLevel = true;
  EXPECT_EQ(Calc::CalculateTotalExperienceForFloor(static_cast<Difficulty>(0), DungeonFloor::NONE, 1), 1000);
}

TEST(EnemyStatCalculator, SharesOfTheBudget) {
  engine::Runtime rt;
  const auto normal = Difficulty::NORMAL;
  // MINES_1 has a budget of 2600: a quarter, 650, for the boss, 15 percent, 390, for the elite and
  // 60 percent, 1560, for the common enemies. On MINES_2 the common enemies get 40 percent of
  // 8200, which is 3280.
  EXPECT_EQ(Calc::CalculateBossExperience(normal, DungeonFloor::MINES_1, 1), 650);
  EXPECT_EQ(Calc::CalculateEliteExperience(normal, DungeonFloor::MINES_1, 1), 390);
  EXPECT_EQ(Calc::CalculateCommonEnemyTotalExperienceForWholeFloorIncludingBossRoom(normal, DungeonFloor::MINES_1, 1),
            1560);
  // A floor with a boss room keeps less for its common enemies; the tutorial gives them all.
  EXPECT_EQ(Calc::CalculateCommonEnemyTotalExperienceForWholeFloorIncludingBossRoom(normal, DungeonFloor::MINES_2, 1),
            3280);
  EXPECT_EQ(Calc::CalculateCommonEnemyTotalExperienceForWholeFloorIncludingBossRoom(normal, DungeonFloor::TUTORIAL, 1),
            200);
  // The sum stops before the named floor: MINES_2 adds up floor 0 with 200 and MINES_1 with 2600,
  // but not its own 8200.
  EXPECT_EQ(Calc::CalculateTotalExperienceForDifficulty(normal, DungeonFloor::MINES_2, 1), 200 + 2600);
  // Every NORMAL floor 0 to 13, then HARD's floors 1 to 2.
  int expected = 0;
  for (int f = 0; f <= 13; ++f) expected += Calc::CalculateTotalExperienceForFloor(normal, static_cast<DungeonFloor>(f), 1);
  expected += Calc::CalculateTotalExperienceForFloor(Difficulty::HARD, DungeonFloor::MINES_1, 1) +
              Calc::CalculateTotalExperienceForFloor(Difficulty::HARD, DungeonFloor::MINES_2, 1);
  // HALLS_1 is left out in the same way, and so is floor 0 of HARD, although that floor has a
  // budget of its own.
  EXPECT_EQ(Calc::CalculateTotalExperienceForDifficulty(Difficulty::HARD, DungeonFloor::HALLS_1, 1), expected);
}

TEST(EnemyStatCalculator, QuestExperience) {
  engine::Runtime rt;
  auto& quests = rt.CreateObject("Quests").AddComponent<QuestManager>();
  const auto floor = DungeonFloor::MINES_2;  // budget 8200, quest share 1640
  EXPECT_EQ(Calc::CalculateSingleQuestExperience(Difficulty::NORMAL, floor, 1, false), 1640);  // no quests
  // The flag splits the floor's quest share of 1640. The flagged quest gets a fifth, 328, and the
  // two others halve the remaining 1312, 656 each; both amounts go up to the next ten. The quest
  // on MINES_1 does not count for this floor.
  quests.quests = {{floor, true}, {floor, false}, {floor, false}, {DungeonFloor::MINES_1, true}};
  EXPECT_EQ(Calc::CalculateSingleQuestExperience(Difficulty::NORMAL, floor, 1, true), 330);   // 328
  EXPECT_EQ(Calc::CalculateSingleQuestExperience(Difficulty::NORMAL, floor, 1, false), 660);  // 1312 / 2
  // With no flagged quest on the floor nothing is set aside, and the two share the full 1640.
  quests.quests = {{floor, false}, {floor, false}};
  EXPECT_EQ(Calc::CalculateSingleQuestExperience(Difficulty::NORMAL, floor, 1, false), 820);
}

// A scene with a level manager on MINES_1 at NORMAL, a calculator known to the character manager,
// and a hero. Enemies are added by each test, because their number decides how the shares are
// divided.
class CalculatorScene : public ::testing::Test {
 protected:
  test::StatScene scene;
  LevelManager* levels = nullptr;
  Calc* calc = nullptr;

  void SetUp() override {
    auto& object = scene.rt.CreateObject("LevelManager");
    levels = &object.AddComponent<LevelManager>();
    levels->difficultySettings = {DifficultySetting{}};
    levels->currentDifficulty = Difficulty::NORMAL;
    levels->currentLocation = CustomLocation::DUNGEON;
    levels->currentFloor = DungeonFloor::MINES_1;
    calc = &scene.rt.CreateObject("Calculator").AddComponent<Calc>();
    // The manager gets the calculator before the hero and any enemy enter the scene.
    scene.manager->statCalculator = calc;
    scene.AddHero<WardenCharacter>();
  }

  EnemyCharacter& Enemy(CharacterType type) {
    return scene.AddEnemy("Enemy", 100, [type](EnemyCharacter& e, EnemyStats&) { e.characterType = type; });
  }
};

TEST_F(CalculatorScene, SingleEnemyExperience) {
  std::vector<EnemyCharacter*> commons;
  for (int i = 0; i < 4; ++i) commons.push_back(&Enemy(CharacterType::NORMAL));
  auto& elite = Enemy(CharacterType::ELITE);
  auto& boss = Enemy(CharacterType::BOSS);
  struct Row {
    CustomLocation location;
    DungeonFloor floor;
    int common, elite, boss;
  };
  // Amounts go up to the next ten: 78 becomes 80 and 66.7 becomes 70. On the start level the type
  // makes no difference, so all three enemies get the same. In the boss room a common enemy gets 5
  // percent of the common share, however many there are in this scene.
  const Row rows[] = {
      {CustomLocation::DUNGEON, DungeonFloor::MINES_1, 390, 390, 650},     // 1560 / 4 common enemies
      {CustomLocation::DUNGEON_BOSS, DungeonFloor::MINES_1, 80, 390, 650},  // 1560 x 0.05 = 78
      {CustomLocation::DUNGEON, DungeonFloor::TUTORIAL, 70, 70, 70},        // the start level: 200 / 3
  };
  for (const Row& row : rows) {
    // SetSingleEnemyExperience takes no location, so the level manager has to carry it. The floor
    // is set in both places to keep them in step.
    levels->currentLocation = row.location;
    levels->currentFloor = row.floor;
    for (EnemyCharacter* e : {commons[0], &elite, &boss})
      Calc::SetSingleEnemyExperience(e, Difficulty::NORMAL, row.floor, 1);
    EXPECT_EQ(commons[0]->Stats()->experience, row.common) << ToString(row.floor);
    EXPECT_EQ(elite.Stats()->experience, row.elite) << ToString(row.floor);
    EXPECT_EQ(boss.Stats()->experience, row.boss) << ToString(row.floor);
  }
  // The later rows gave 80 and 70 to a common enemy, but the stored value stays at that of the
  // first row.
  EXPECT_EQ(Calc::State().summonedEnemyExperience, 390);  // the first common value, kept for the run
}

struct Record : IPlayerData {
  explicit Record(int level) : level_(level) {}
  std::int32_t GetPlayerLevel() const override { return level_; }
  int level_;
};

// One floor layout with the gold expected for it. The amounts for elite and boss are compared only
// when the case has such an enemy.
struct GoldCase {
  const char* name;
  CustomLocation location;
  DungeonFloor floor;
  int commons;
  bool elite;
  bool boss;
  int eliteGold;
  int bossGold;
  std::map<int, int> commonGold;  // amount -> how many common enemies got it
  int chests;
  int leftInEnemies;
};

// GoogleTest finds this by argument-dependent lookup and prints the name of a failing case instead
// of the raw bytes of the struct.
void PrintTo(const GoldCase& c, std::ostream* os) { *os << c.name; }

class GoldSpread : public CalculatorScene, public ::testing::WithParamInterface<GoldCase> {};

TEST_P(GoldSpread, OverBossEliteCommonsAndChests) {
  const GoldCase& c = GetParam();
  auto& data = scene.rt.CreateObject("GameData").AddComponent<GameData>();
  data.playerData = std::make_shared<Record>(5);  // the budget is 600; enemies share half
  data.lastLevelCompleteFloor = DungeonFloor::MINES_1;
  std::vector<EnemyCharacter*> commons;
  for (int i = 0; i < c.commons; ++i) commons.push_back(&Enemy(CharacterType::NORMAL));
  EnemyCharacter* elite = c.elite ? &Enemy(CharacterType::ELITE) : nullptr;
  EnemyCharacter* boss = c.boss ? &Enemy(CharacterType::BOSS) : nullptr;
  // The fixed seed keeps the run repeatable. The expectation counts amounts, not enemies, so it
  // does not matter which of the common enemies are paid.
  Probability::rnd().SetSeed(5);

  // Takes no list of enemies, so all of them must be in the scene before this call.
  calc->CalculateCommonEnemyTotalMoneyForWholeFloorIncludingBossRoom(Difficulty::NORMAL, c.location, c.floor);

  EXPECT_EQ(Calc::State().moneyToDropFromDungeonLevel, 600);
  if (elite) {
    EXPECT_EQ(elite->Stats()->money, c.eliteGold);
  }
  if (boss) {
    EXPECT_EQ(boss->Stats()->money, c.bossGold);
  }
  // Enemies without gold are left out, so {30, 2} among eight means that the other six got
  // nothing.
  std::map<int, int> commonGold;
  for (EnemyCharacter* e : commons)
    if (e->Stats()->money != 0) ++commonGold[e->Stats()->money];
  EXPECT_EQ(commonGold, c.commonGold);
  EXPECT_EQ(Calc::State().moneyToDropFromChests, c.chests);
  EXPECT_EQ(Calc::State().moneyToDropFromEnemies, c.leftInEnemies);
}

// Without an elite, two of eight common enemies are paid from 150. They get 70 each, 140 together,
// and the 10 left over join the chests' 150 to make 160. With nobody to pay, the chests take both
// halves, 300. In a boss room the common enemies get nothing, and if the boss is absent too, its
// 120 goes to the chests. The tutorial hands out nothing here and leaves the whole 300 in the
// enemies' share.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoldSpread,
    ::testing::Values(
        // half = 150: two of eight commons get 30, the elite 90; the chests get 150 + (150 - 90).
        GoldCase{"elite and commons", CustomLocation::DUNGEON, DungeonFloor::MINES_1, 8, true, false, 90, 0,
                 {{30, 2}}, 210, 0},
        GoldCase{"elite alone gets half", CustomLocation::DUNGEON, DungeonFloor::MINES_1, 0, true, false, 150, 0, {}, 150,
                 0},
        GoldCase{"commons without elite", CustomLocation::DUNGEON, DungeonFloor::MINES_1, 8, false, false, 0, 0,
                 {{70, 2}}, 160, 0},
        GoldCase{"nobody to pay", CustomLocation::DUNGEON, DungeonFloor::MINES_1, 0, false, false, 0, 0, {}, 300, 0},
        // The boss room of a boss floor keeps 0.4 of the enemies' half: 120, all for the boss.
        GoldCase{"boss room", CustomLocation::DUNGEON_BOSS, DungeonFloor::MINES_2, 2, false, true, 0, 120, {}, 0, 0},
        GoldCase{"boss room without a boss", CustomLocation::DUNGEON_BOSS, DungeonFloor::MINES_2, 2, false, false, 0, 0,
                 {}, 120, 0},
        // The floor before the boss room keeps 0.6: 180, half 90; one of four commons gets 20.
        GoldCase{"floor before a boss room", CustomLocation::DUNGEON, DungeonFloor::MINES_2, 4, true, false, 60, 0,
                 {{20, 1}}, 120, 0},
        GoldCase{"tutorial keeps it all in the enemies' share", CustomLocation::DUNGEON, DungeonFloor::TUTORIAL, 4, true,
                 false, 0, 0, {}, 0, 300}),
    [](const ::testing::TestParamInfo<GoldCase>& info) {
      std::string name = info.param.name;
      // Test names may hold only letters, digits and underscores, so spaces and apostrophes are
      // replaced. The case names must stay distinct after that. The cast is needed because isalnum
      // is undefined for negative char values.
      std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
      return name;
    });

}  // namespace
}  // namespace game
