// Blink under a grid scheme: the third free cell ahead, a nearer one when a monster stands in the
// way, the jump breaking a root, and no jump when nothing ahead can be reached.
#include <gtest/gtest.h>

#include "combat/BlinkAction.h"
#include "combat/CustomEffect.h"
#include "combat/MageCharacter.h"
#include "combat/MageSkills.h"
#include "combat/tests/RangedShotTestLevel.h"

namespace game::test {
namespace {

// A corridor running east from the hero's cell at world (6, 2).
constexpr const char* kCorridor =
    "################\n"
    "################\n"
    "################\n"
    "#..............#\n"
    "################\n"
    "################\n"
    "################\n"
    "################\n";

class BlinkTest : public testing::Test {
 protected:
  RangedShotLevel<MageCharacter> level{kCorridor};
  BlinkSkill& skill = level.Learn<BlinkSkill>(Skill::MAGE__BLINK, 1);
  BlinkAction& action = level.hero->sceneObject().AddComponent<BlinkAction>();

  void SetUp() override {
    skill.energyRequired = 10;
    action.Init(&skill, level.hero);
  }
  bool Blink() {
    if (!action.ActionPossible()) return false;
    const bool started = action.StartAction();
    level.Frames(10);
    return started;
  }
  Cell* HeroCell() { return level.hero->GetCellPosition(); }
  Cell* CellAt(float z) { return level.grid->GetCellAtPosition({6, 0, z}); }
};

TEST_F(BlinkTest, LandsOnTheThirdCellAheadOrShortOfAMonsterInTheWay) {
  ASSERT_EQ(HeroCell(), CellAt(2));
  ASSERT_TRUE(Blink());
  EXPECT_EQ(HeroCell(), CellAt(8));
  EXPECT_EQ(level.HeroEnergy().CurrentEnergy(), level.HeroEnergy().MaxEnergy() - 10);
  level.AddTarget<ShotTarget>("Monster", {6, 0, 14});
  ASSERT_TRUE(Blink());
  EXPECT_EQ(HeroCell(), CellAt(12));
}

TEST_F(BlinkTest, TheJumpBreaksARoot) {
  std::make_shared<RootDurationDebuff>(level.hero, 10.0f)->ApplyEffect();
  ASSERT_TRUE(level.hero->rooted);
  ASSERT_TRUE(Blink());
  EXPECT_EQ(HeroCell(), CellAt(8));
  EXPECT_FALSE(level.hero->rooted);
  EXPECT_EQ(level.hero->GetBuff<RootDurationDebuff>(), nullptr);
}

TEST_F(BlinkTest, WithOnlyTheFirstCellFreeItLandsThere) {
  for (float z : {6.0f, 8.0f, 10.0f}) level.AddTarget<ShotTarget>("Monster", {6, 0, z});
  ASSERT_TRUE(Blink());
  EXPECT_EQ(HeroCell(), CellAt(4));
}

TEST_F(BlinkTest, NothingReachableAheadMeansNoBlinkAndNothingSpent) {
  level.hero->transform().SetRotation(engine::Quat::Euler({0, 180, 0}));
  level.hero->orientation = Orientation::WEST;
  EXPECT_FALSE(Blink());
  EXPECT_EQ(HeroCell(), CellAt(2));
  EXPECT_EQ(level.HeroEnergy().CurrentEnergy(), level.HeroEnergy().MaxEnergy());
}

}  // namespace
}  // namespace game::test
