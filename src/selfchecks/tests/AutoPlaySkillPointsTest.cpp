// The driver spends a new hero's skill points on the character sheet as a player does: in the
// tree's order under scheme eight, for a Mage under a grid scheme its fireball first, for a Ranger
// its wolf, and for a Warden under a grid scheme its retaliation in the shield bash's place.
#include <gtest/gtest.h>

#include <vector>

#include "characters/PlayerCharacter.h"
#include "combat/PlayerSkills.h"
#include "stats/PlayerStats.h"
#include "player/PlayerControls.h"
#include "player/PlayerController.h"
#include "selfchecks/AutoPlay.h"
#include "selfchecks/tests/AutoPlayTestGame.h"
#include "types/CharacterClass.h"
#include "types/ControlScheme.h"
#include "types/Skill.h"
#include "ui/framework/ControlSettingsService.h"

namespace {

using game::Skill;
using game::testing::kAutoPlayFrame;

struct PointsCase {
  const char* name;
  bool grid;
  // What the hero's first points learn, and what they leave unlearned.
  std::vector<Skill> learned, notLearned;
  game::CharacterClass characterClass = game::CharacterClass::MAGE;
  int points = 2;
};

class TwoSkillPoints : public testing::TestWithParam<PointsCase> {};

// Seed 1's tutorial, the hero raised by a level a point (two for the Mage, to level 3) before its
// first step.
TEST_P(TwoSkillPoints, GoToTheSkillsTheSchemeWants) {
  const PointsCase c = GetParam();
  game::testing::AutoPlayTestGame game(1);
  if (c.grid)
    game::ControlSettingsService::Instance().CommitScheme(
        static_cast<int>(game::ControlScheme::BUTTONS_STRAFING_BOTTOM));
  game::PlayerCharacter* hero = game.StartNewHero(c.characterClass);
  ASSERT_TRUE(hero && hero->skills && hero->Controller() && hero->Controller()->controls);
  ASSERT_EQ(hero->Controller()->controls->IsSchemeEight(), !c.grid);
  game::PlayerSkills& tree = *hero->skills;
  ASSERT_TRUE(hero->Stats());
  for (int level = 1; level <= c.points; ++level) hero->Stats()->LevelUp();
  ASSERT_EQ(tree.SkillPointsAtCurrentLevel() - tree.PointsSpent(), c.points);
  tree.pointsToSpent = c.points;

  game::AutoPlayDriver driver;
  driver.Begin();
  for (int frame = 0; frame < 3000 * c.points && tree.pointsToSpent > 0; ++frame) {
    driver.Tick();
    game.rt.Step(kAutoPlayFrame);
  }
  driver.End();
  EXPECT_EQ(tree.pointsToSpent, 0);
  for (Skill id : c.learned) EXPECT_EQ(tree.GetSkillRank(id), 1) << "skill " << static_cast<int>(id);
  for (Skill id : c.notLearned) EXPECT_EQ(tree.GetSkillRank(id), 0) << "skill " << static_cast<int>(id);
}

INSTANTIATE_TEST_SUITE_P(
    AutoPlaySkillPoints, TwoSkillPoints,
    testing::Values(PointsCase{"UnderAGridSchemeTheFireballAndTheBlink", true,
                               {Skill::MAGE__FIREBALL, Skill::MAGE__BLINK}, {Skill::MAGE__CORPSE_EXPLOSION}},
                    PointsCase{"UnderSchemeEightTheTreesFirstTwo", false,
                               {Skill::MAGE__BLINK, Skill::MAGE__CORPSE_EXPLOSION}, {Skill::MAGE__FIREBALL}},
                    // Five points fill the Warden's five slots: the fifth goes to the retaliation
                    // under a grid scheme, to the shield bash under scheme eight.
                    PointsCase{"AGridWardensFifthTheRetaliation", true,
                               {Skill::WARDEN__WHIRLWIND, Skill::WARDEN__SHOCKWAVE, Skill::WARDEN__CRUSHING_BLOW,
                                Skill::WARDEN__HAMMER_THROW, Skill::WARDEN__RETALIATION},
                               {Skill::WARDEN__SHIELD_BASH}, game::CharacterClass::WARDEN, 5},
                    PointsCase{"ASchemeEightWardensFifthTheShieldBash", false,
                               {Skill::WARDEN__WHIRLWIND, Skill::WARDEN__SHOCKWAVE, Skill::WARDEN__CRUSHING_BLOW,
                                Skill::WARDEN__HAMMER_THROW, Skill::WARDEN__SHIELD_BASH},
                               {Skill::WARDEN__RETALIATION}, game::CharacterClass::WARDEN, 5},
                    PointsCase{"AGridRangersWolfAndItsLightningArrow", true,
                               {Skill::RANGER__SUMMON_WOLF, Skill::RANGER__LIGHTNING_ARROW},
                               {Skill::RANGER__EXPLOSIVE_SHOT}, game::CharacterClass::RANGER},
                    PointsCase{"ASchemeEightRangersTreesFirstTwoShots", false,
                               {Skill::RANGER__LIGHTNING_ARROW, Skill::RANGER__EXPLOSIVE_SHOT},
                               {Skill::RANGER__SUMMON_WOLF}, game::CharacterClass::RANGER}),
    [](const testing::TestParamInfo<PointsCase>& info) { return info.param.name; });

}  // namespace
