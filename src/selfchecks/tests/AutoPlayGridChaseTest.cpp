// Under a grid scheme, an armed hero played by itself turns on an enemy that goes for it before it
// walks on to a chest or a bag: a hero that walks away is caught from behind at the far chest; a
// Warden beside two enemies fights the weaker first. A hero who shoots shoots an enemy attacking it
// on its row or column from where it stands. Beside an elite or a boss the hero drinks its potion
// sooner than beside a plain enemy. It waits out the flames of a fire grate out of their reach. A Ranger keeps its freezing shot, and the energy for
// it, for the boss beside it, and a shooter's walk to an enemy closes the wider gap first where its
// path would step across the enemy's line. A Mage casts its skills of short reach only at an
// enemy within it, and blinks away from an enemy beside it only where it lands clear of the others;
// it starts the lightning of its hands only when it can stand its three seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomSkill.h"
#include "combat/PlayerSkills.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "engine/Engine.h"
#include "items/CustomItemGenerator.h"
#include "items/PlayerEquipment.h"
#include "player/PlayerControls.h"
#include "player/PlayerController.h"
#include "selfchecks/AutoPlay.h"
#include "selfchecks/AutoPlayGoals.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "selfchecks/tests/AutoPlayTestGame.h"
#include "session/CustomSceneManager.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "session/HeadlessSession.h"
#include "stats/CharacterStats.h"
#include "stats/Energy.h"
#include "stats/Health.h"
#include "types/CustomScene.h"
#include "types/CharacterClass.h"
#include "types/Skill.h"
#include "ui/framework/ControlSettingsService.h"
#include "ui/screens/hud/UIButtonAction.h"
#include "world/Traps.h"

namespace {

using game::testing::kAutoPlayFrame;

// A few steps: the reach within which the hero counts as chased.
constexpr std::size_t kChasedWithin = 6;

// The living enemies attacking the hero, each with its cell.
std::vector<std::pair<const game::EnemyCharacter*, const game::Cell*>> Chasers(const game::PlayerCharacter& hero) {
  std::vector<std::pair<const game::EnemyCharacter*, const game::Cell*>> chasers;
  for (const auto& ref : game::CharacterManager::Instance().enemyCharacters) {
    const game::EnemyCharacter* enemy = ref.Get();
    const game::EnemyAIController* ai = enemy ? enemy->Controller() : nullptr;
    const game::Cell* at = enemy ? game::AutoPlayCellOf(*enemy) : nullptr;
    if (ai && at && enemy->isAlive && !enemy->friendly &&
        ai->getState() == game::EnemyAIController::State::ATTACKING && ai->targetCharacter.Get() == &hero)
      chasers.emplace_back(enemy, at);
  }
  return chasers;
}

// The walk in steps from `from` beside the nearest enemy attacking the hero within a few steps.
std::optional<std::size_t> StepsToChaser(game::DataModel& grid, const game::PlayerCharacter& hero,
                                         const game::Cell* from) {
  std::optional<std::size_t> nearest;
  for (const auto& [enemy, at] : Chasers(hero)) {
    const std::size_t steps =
        game::AutoPlayFindWalk(grid, const_cast<game::Cell*>(from), at, false, 4096).size();
    if (steps == 0 || steps > kChasedWithin + 1) continue;
    if (!nearest || steps < *nearest) nearest = steps;
  }
  return nearest;
}

// The cells from the hero to the nearest enemy attacking it on its row or column within five
// cells, every cell between walkable and held by nothing but that enemy's own step; 0: none.
int CellsToChaserOnTheLine(game::DataModel& grid, const game::PlayerCharacter& hero, const game::Cell* here) {
  int nearest = 0;
  for (const auto& [enemy, at] : Chasers(hero)) {
    const int dx = at->dataX - here->dataX, dy = at->dataY - here->dataY;
    const int cells = std::abs(dx) + std::abs(dy);
    if ((dx != 0 && dy != 0) || cells == 0 || cells > 5 || (nearest && cells >= nearest)) continue;
    const int sx = (dx > 0) - (dx < 0), sy = (dy > 0) - (dy < 0);
    bool open = true;
    for (int k = 1; k < cells && open; ++k) {
      const game::Cell* c = grid.CellAt(here->dataX + sx * k, here->dataY + sy * k);
      open = c && c->walkable && !game::DataModel::IsCellOccupiedByAnotherEntity(c, enemy);
    }
    if (open) nearest = cells;
  }
  return nearest;
}

// A new hero of the class on seed 1's tutorial, played under the grid scheme.
game::PlayerCharacter* StartGridHero(game::testing::AutoPlayTestGame& game, game::CharacterClass characterClass) {
  game::ControlSettingsService::Instance().CommitScheme(
      static_cast<int>(game::ControlScheme::BUTTONS_STRAFING_BOTTOM));
  return game.StartNewHero(characterClass);
}

// Seed 1's tutorial under the grid scheme, played by the driver for the class: after each of its
// decisions `look` sees the frame, the hero's cell and facing before the press, and the grid.
using Look = std::function<void(int frame, const game::PlayerCharacter& hero, const game::Cell* here,
                                game::Orientation facing, game::DataModel& grid)>;
// `before` sees the hero and its runtime once the floor has started, before the driver's first press.
using Before = std::function<void(game::PlayerCharacter& hero, engine::Runtime& rt)>;
game::AutoPlayTally PlayTheGridTutorial(game::CharacterClass characterClass, const Look& look, const Before& before = {}) {
  game::testing::AutoPlayTestGame game(1);
  game::PlayerCharacter* hero = StartGridHero(game, characterClass);
  EXPECT_TRUE(hero && hero->Controller() && hero->Controller()->controls);
  if (!hero || !hero->Controller() || !hero->Controller()->controls) return {};
  EXPECT_FALSE(hero->Controller()->controls->IsSchemeEight());

  if (before) before(*hero, game.rt);
  game::AutoPlayDriver driver;
  driver.Begin();
  for (int frame = 0; frame < 20000 && hero->isAlive; ++frame) {
    const game::Cell* here = game::AutoPlayCellOf(*hero);
    const game::Orientation facing = hero->orientation;
    driver.Tick();
    if (game::DataModel* grid = game::DataModel::InstanceIfSet(); grid && here) look(frame, *hero, here, facing, *grid);
    game.rt.Step(kAutoPlayFrame);
    if (!game::CharacterManager::IsInstanceSet() || game::CharacterManager::GetPlayerCharacter() != hero) break;
  }
  driver.End();
  return driver.tally();
}

bool Pressed(const char* action) { return game::AutoTestVirtualActions::GetButton(action); }

// Every forward step an armed hero takes while chased shortens its walk to the chaser; `chasedSteps`
// and `stepsAway` count them.
void CheckChasedStep(int frame, const game::PlayerCharacter& hero, const game::Cell* here, game::Orientation facing,
                     game::DataModel& grid, int& chasedSteps, int& stepsAway) {
  const game::PlayerEquipment* gear = hero.equipment.Get();
  if (!gear || gear->HasNoWeapon() || !Pressed(game::PlayerControls::ACTION_MOVE_FORWARD)) return;
  const std::optional<std::size_t> before = StepsToChaser(grid, hero, here);
  if (!before || *before <= 1) return;
  ++chasedSteps;
  const game::Cell* next = grid.GetNeighbourCell(here, facing);
  const std::optional<std::size_t> after = next ? StepsToChaser(grid, hero, next) : std::nullopt;
  if (!after || *after >= *before) {
    ++stepsAway;
    ADD_FAILURE() << "frame " << frame << ": a step from (" << here->dataX << ", " << here->dataY
                  << ") walks away from a chaser, steps to beside it: " << *before - 1;
  }
}

// The heroes who fight the tutorial's enemies beside them (the Ranger finds its bow later).
class AnArmedGridHero : public testing::TestWithParam<game::CharacterClass> {};

TEST_P(AnArmedGridHero, StepsOnlyTowardsTheEnemyChasingIt) {
  int chasedSteps = 0, stepsAway = 0;
  const game::AutoPlayTally tally = PlayTheGridTutorial(GetParam(), [&](int frame, const game::PlayerCharacter& hero,
                                                                        const game::Cell* here, game::Orientation facing,
                                                                        game::DataModel& grid) {
    CheckChasedStep(frame, hero, here, facing, grid, chasedSteps, stepsAway);
  });
  EXPECT_GT(chasedSteps, 0) << "no enemy chased the armed hero";
  EXPECT_EQ(stepsAway, 0);
  EXPECT_GT(tally.kills, 0);
}

INSTANTIATE_TEST_SUITE_P(AutoPlayGridChase, AnArmedGridHero,
                         testing::Values(game::CharacterClass::WARDEN, game::CharacterClass::RANGER),
                         [](const testing::TestParamInfo<game::CharacterClass>& info) {
                           return info.param == game::CharacterClass::WARDEN ? "Warden" : "Ranger";
                         });

// The Mage with its wand: while an enemy attacking it stands on its line within a shot's reach it
// never steps forward, and it looses shots at enemies two cells away and more; any step it takes
// while chased still shortens its walk to the chaser.
TEST(AutoPlayGridChase, AGridHeroWhoShootsShootsTheChaserOnItsLineFromWhereItStands) {
  int shotsFromAfar = 0, stepsOnTheLine = 0, chasedSteps = 0, stepsAway = 0;
  const game::AutoPlayTally tally = PlayTheGridTutorial(
      game::CharacterClass::MAGE, [&](int frame, const game::PlayerCharacter& hero, const game::Cell* here,
                                      game::Orientation facing, game::DataModel& grid) {
        const game::PlayerEquipment* gear = hero.equipment.Get();
        if (!gear || !gear->GetRangedWeapon()) return;
        CheckChasedStep(frame, hero, here, facing, grid, chasedSteps, stepsAway);
        const int cells = CellsToChaserOnTheLine(grid, hero, here);
        if (cells > 0 && Pressed(game::PlayerControls::ACTION_MOVE_FORWARD)) {
          ++stepsOnTheLine;
          ADD_FAILURE() << "frame " << frame << ": a step forward with a chaser " << cells << " cells away on the line";
        }
        if (cells > 1 && Pressed(game::PlayerControls::ACTION_ATTACK_INTERACT)) ++shotsFromAfar;
      });
  EXPECT_EQ(stepsOnTheLine, 0);
  EXPECT_EQ(stepsAway, 0);
  EXPECT_GT(shotsFromAfar, 0) << "no shot at a chaser two cells away or more";
  EXPECT_GT(tally.kills, 0);
}

// The Mage's skills learned by hand into the slots given, before the driver's first press.
void LearnMageSkills(game::PlayerCharacter& hero, std::initializer_list<game::Skill> ids) {
  game::PlayerSkills& tree = *hero.skills;
  int slot = 1;
  for (const game::Skill id : ids)
    if (game::CustomSkill* skill = tree.GetSkill(id)) {
      skill->unlocked = true;
      skill->rank = 1;
      skill->SetSlot(slot++);
    }
  tree.OnSkillSelected.Raise(&tree);
}

// The living enemy on the cell, or none.
const game::EnemyCharacter* EnemyOn(const game::Cell* cell) {
  for (const auto& ref : game::CharacterManager::Instance().enemyCharacters)
    if (const game::EnemyCharacter* enemy = ref.Get();
        enemy && enemy->isAlive && !enemy->friendly && cell && game::Cell::Same(game::AutoPlayCellOf(*enemy), cell))
      return enemy;
  return nullptr;
}

// The grid Mage with the lightning of its hands in slot 1 and the frost nova in slot 2, the
// tutorial's enemies shot at from afar: the lightning goes only at an enemy on the cell it faces
// or the free one's beyond, the nova only at one on a cell around the hero, and both are cast.
TEST(AutoPlayGridChase, AGridMageCastsItsSkillsOfShortReachOnlyAtAnEnemyWithinIt) {
  int hands = 0, novas = 0, castsOutOfReach = 0;
  PlayTheGridTutorial(
      game::CharacterClass::MAGE,
      [&](int frame, const game::PlayerCharacter&, const game::Cell* here, game::Orientation facing,
          game::DataModel& grid) {
        if (Pressed(game::PlayerControls::ACTION_USE_SKILL_1)) {
          ++hands;
          const game::Cell* faced = grid.GetNeighbourCell(here, facing);
          const game::Cell* beyond = faced && !faced->IsOccupied() ? grid.GetNeighbourCell(faced, facing) : nullptr;
          if (!EnemyOn(faced) && !EnemyOn(beyond)) {
            ++castsOutOfReach;
            ADD_FAILURE() << "frame " << frame << ": the hands' lightning with no enemy within two cells before the hero";
          }
        }
        if (Pressed(game::PlayerControls::ACTION_USE_SKILL_2)) {
          ++novas;
          bool around = false;
          for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
              around = around || ((dx || dy) && EnemyOn(grid.CellAt(here->dataX + dx, here->dataY + dy)));
          if (!around) {
            ++castsOutOfReach;
            ADD_FAILURE() << "frame " << frame << ": the frost nova with no enemy on a cell around the hero";
          }
        }
      },
      [](game::PlayerCharacter& hero, engine::Runtime&) {
        LearnMageSkills(hero, {game::Skill::MAGE__LIGHTNING_HANDS, game::Skill::MAGE__FROST_NOVA});
      });
  EXPECT_TRUE(hands > 0 && novas > 0) << hands << " casts of the hands' lightning, " << novas << " of the frost nova";
  EXPECT_EQ(castsOutOfReach, 0);
}

// The grid Mage with the lightning of its hands in slot 1, on seed 1's tutorial, its health held
// at most at the case's share of it (in percent) while an enemy is within two steps: the lightning holds it for three
// seconds with no drink, so it is started only at 70% of the Mage's health or more and never with
// two enemies beside it. At full health it is cast; held below 70%, the Mage fights on with its
// wand where it faced an enemy in reach.
class AGridMageAtItsHealth : public testing::TestWithParam<int> {};

TEST_P(AGridMageAtItsHealth, StartsItsHandsLightningOnlyWhenItCanStandItsThreeSeconds) {
  const int heldAtPercent = GetParam();
  const bool held = heldAtPercent < 70;
  int hands = 0, badCasts = 0, facedInReach = 0;
  PlayTheGridTutorial(
      game::CharacterClass::MAGE,
      [&](int frame, const game::PlayerCharacter& hero, const game::Cell* here, game::Orientation facing,
          game::DataModel& grid) {
        game::CharacterStats* stats = hero.stats.Get();
        if (!stats) return;
        int beside = 0, near = 0;
        for (int dx = -2; dx <= 2; ++dx)
          for (int dy = -2; dy <= 2; ++dy)
            if (const int steps = std::abs(dx) + std::abs(dy); steps > 0 && steps <= 2 &&
                                                              EnemyOn(grid.CellAt(here->dataX + dx, here->dataY + dy))) {
              ++near;
              beside += steps == 1;
            }
        // (held only in a fight: held out of one, the Mage would walk home to rest for good)
        if (game::Health* health = stats->HealthStat(); health && near > 0)
          health->SetStatCurrentValue(std::min(health->StatCurrentValue(), stats->MaxHealth() * heldAtPercent / 100));
        const bool low = stats->CurrentHealth() * 100 < stats->MaxHealth() * 70;
        if (Pressed(game::PlayerControls::ACTION_ATTACK_INTERACT) && EnemyOn(grid.GetNeighbourCell(here, facing)))
          ++facedInReach;
        if (!Pressed(game::PlayerControls::ACTION_USE_SKILL_1)) return;
        ++hands;
        if (low || beside >= 2) {
          ++badCasts;
          ADD_FAILURE() << "frame " << frame << ": the hands' lightning at " << stats->CurrentHealth() << " of "
                        << stats->MaxHealth() << " health with " << beside << " enemies beside";
        }
      },
      [](game::PlayerCharacter& hero, engine::Runtime&) {
        LearnMageSkills(hero, {game::Skill::MAGE__LIGHTNING_HANDS});
      });
  EXPECT_EQ(badCasts, 0);
  if (held) {
    EXPECT_GT(facedInReach, 0) << "the Mage never faced an enemy within the lightning's reach";
  } else {
    EXPECT_GT(hands, 0) << "no lightning of the hands at full health";
  }
}

INSTANTIATE_TEST_SUITE_P(AutoPlayGridChase, AGridMageAtItsHealth,
                         testing::Values(100, 60), [](const testing::TestParamInfo<int>& info) {
                           return "HeldAt" + std::to_string(info.param) + "Percent";
                         });

// The grid Mage on its first cell, a wand worn and its blink learned, an enemy held on the cell
// beside it; the way straight away from that enemy is free for the blink's three cells, and the
// case may hold a second enemy one cell beyond where the blink would land. The Mage blinks away
// from the enemy beside it onto the third cell, but not to land beside the second one.
struct BlinkCase {
  const char* name;
  bool enemyBeyond;
};

void PrintTo(const BlinkCase& c, std::ostream* os) { *os << c.name; }

class AGridMageBesideAnEnemy : public testing::TestWithParam<BlinkCase> {};

TEST_P(AGridMageBesideAnEnemy, BlinksAwayOnlyWhereNoOtherEnemyStandsNearItsLanding) {
  const BlinkCase c = GetParam();
  game::testing::AutoPlayTestGame game(1);
  game::PlayerCharacter* hero = StartGridHero(game, game::CharacterClass::MAGE);
  ASSERT_TRUE(hero);
  hero->equipment->EquipItem(game::CustomItemGenerator().GenerateBasicWand());
  LearnMageSkills(*hero, {game::Skill::MAGE__BLINK});
  game::DataModel& grid = game::DataModel::Instance();
  const game::Cell* start = game::AutoPlayCellOf(*hero);
  ASSERT_TRUE(start);
  // A way from the start with three free cells, a cell beside the start on the other side, and a
  // cell one beyond the landing.
  std::optional<game::Orientation> away;
  const game::Cell *beside = nullptr, *landing = nullptr, *beyond = nullptr;
  for (const game::Orientation way : {game::Orientation::NORTH, game::Orientation::EAST, game::Orientation::SOUTH,
                                      game::Orientation::WEST}) {
    const game::Cell* cell = start;
    bool free = true;
    for (int k = 0; k < 3 && free; ++k) free = game::DataModel::IsAvailable(cell = grid.GetNeighbourCell(cell, way));
    const game::Cell* back = grid.GetNeighbourCell(start, game::OrientationMethods::GetOpposite(way));
    const game::Cell* past = free ? grid.GetNeighbourCell(cell, way) : nullptr;
    if (free && back && back->walkable && past && past->walkable) {
      away = way;
      beside = back;
      landing = cell;
      beyond = past;
      break;
    }
  }
  ASSERT_TRUE(away) << "no way from the start to blink along";
  // Only the enemies the case holds stand on the floor.
  std::vector<std::pair<game::EnemyCharacter*, const game::Cell*>> held;
  for (const auto& ref : game::CharacterManager::Instance().enemyCharacters)
    if (game::EnemyCharacter* enemy = ref.Get()) {
      if (held.size() < (c.enemyBeyond ? 2u : 1u)) held.emplace_back(enemy, held.empty() ? beside : beyond);
      else enemy->sceneObject().SetActive(false);
    }
  ASSERT_EQ(held.size(), c.enemyBeyond ? 2u : 1u);

  game::AutoPlayDriver driver;
  driver.Begin();
  bool blinked = false;
  const game::Cell* landedOn = nullptr;
  for (int frame = 0; frame < 432 && hero->isAlive && !landedOn; ++frame) {
    for (const auto& [enemy, cell] : held) {
      enemy->transform().SetPosition(cell->GetPos());
      enemy->lastCellPosition = enemy->lastOccupiedCell = const_cast<game::Cell*>(cell);
    }
    driver.Tick();
    blinked = blinked || Pressed(game::PlayerControls::ACTION_USE_SKILL_1);
    game.rt.Step(kAutoPlayFrame);
    if (const game::Cell* here = game::AutoPlayCellOf(*hero); here && !game::Cell::Same(here, start) &&
        !hero->teleportInProgress && !hero->teleportRequested)
      landedOn = here;
  }
  driver.End();
  if (c.enemyBeyond) {
    EXPECT_FALSE(blinked) << "a blink to land beside the enemy beyond";
  } else {
    EXPECT_TRUE(blinked) << "no blink away from the enemy beside the Mage";
    EXPECT_TRUE(game::Cell::Same(landedOn, landing)) << "the blink did not carry the Mage three cells away";
  }
}

INSTANTIATE_TEST_SUITE_P(AutoPlayGridChase, AGridMageBesideAnEnemy,
                         testing::Values(BlinkCase{"WithNothingBeyond", false},
                                         BlinkCase{"WithAnEnemyBeyondTheLanding", true}),
                         [](const testing::TestParamInfo<BlinkCase>& info) { return info.param.name; });

// The worn potion could be drunk now (what the driver asks before its "Drink Potion" press).
bool PotionReady(const game::PlayerCharacter& hero) {
  const game::PlayerController* controller = hero.Controller();
  const game::PlayerControls* controls = controller ? controller->controls.Get() : nullptr;
  const game::UIButtonAction* button = controls ? controls->healingButton.Get() : nullptr;
  game::CustomSkill* potion = button ? button->skill.Get() : nullptr;
  return button && button->ButtonShown() && button->IsWaitingForReadiness() && button->CanPeformIfIdle() && potion &&
         potion->SkillPossible();
}

// The share of its health, in percent, below which the hero of the class beside an enemy of that
// kind drinks; a Mage's share holds only while it has learned no skill (its fireball comes first).
struct DrinkCase {
  const char* name;
  game::CharacterClass heroClass;
  game::CharacterType kind;
  int drinkBelow;
};

class AGridHeroBeside : public testing::TestWithParam<DrinkCase> {};

// The tutorial's enemies made the case's kind: the hero never swings (or shoots) at one beside it
// with its potion ready below the case's share of its health, and it drinks beside one at least once.
TEST_P(AGridHeroBeside, DrinksBelowItsShareOfHealth) {
  const DrinkCase c = GetParam();
  bool made = false;
  int swingsWhenLow = 0, drinks = 0;
  PlayTheGridTutorial(c.heroClass, [&](int frame, const game::PlayerCharacter& hero, const game::Cell* here,
                                       game::Orientation, game::DataModel&) {
    if (!made)
      for (const auto& ref : game::CharacterManager::Instance().enemyCharacters)
        if (game::EnemyCharacter* enemy = ref.Get()) {
          enemy->characterType = c.kind;
          made = true;
        }
    bool beside = false;
    for (const auto& ref : game::CharacterManager::Instance().enemyCharacters)
      if (const game::EnemyCharacter* enemy = ref.Get(); enemy && enemy->isAlive && !enemy->friendly) {
        const game::Cell* at = game::AutoPlayCellOf(*enemy);
        beside = beside || (at && std::abs(at->dataX - here->dataX) + std::abs(at->dataY - here->dataY) == 1);
      }
    game::CharacterStats* stats = hero.stats.Get();
    const game::CustomSkill* fireball = hero.skills ? hero.skills->GetSkill(game::Skill::MAGE__FIREBALL) : nullptr;
    if (c.heroClass == game::CharacterClass::MAGE && (!fireball || fireball->IsLearned())) return;
    if (!beside || !stats || !PotionReady(hero)) return;
    const bool low = stats->CurrentHealth() * 100 < stats->MaxHealth() * c.drinkBelow;
    if (Pressed(game::PlayerControls::ACTION_DRINK_POTION)) ++drinks;
    if (low && Pressed(game::PlayerControls::ACTION_ATTACK_INTERACT)) {
      ++swingsWhenLow;
      ADD_FAILURE() << "frame " << frame << ": a swing at " << stats->CurrentHealth() << " of "
                    << stats->MaxHealth() << " health with the potion ready";
    }
  });
  EXPECT_TRUE(made);
  EXPECT_EQ(swingsWhenLow, 0);
  EXPECT_GT(drinks, 0) << "no drink beside an enemy";
}

INSTANTIATE_TEST_SUITE_P(AutoPlayGridChase, AGridHeroBeside,
                         testing::Values(DrinkCase{"AnElite", game::CharacterClass::WARDEN, game::CharacterType::ELITE, 60},
                                         DrinkCase{"ABoss", game::CharacterClass::WARDEN, game::CharacterType::BOSS, 60},
                                         DrinkCase{"APlainEnemy", game::CharacterClass::WARDEN, game::CharacterType::NORMAL, 40},
                                         DrinkCase{"AnEliteShotAtByAMageWithNoSkillYet", game::CharacterClass::MAGE,
                                                   game::CharacterType::ELITE, 60},
                                         DrinkCase{"APlainEnemyShotAtByAMageWithNoSkillYet", game::CharacterClass::MAGE,
                                                   game::CharacterType::NORMAL, 40}),
                         [](const testing::TestParamInfo<DrinkCase>& info) { return info.param.name; });

// The tutorial's enemies made bosses, and the Ranger given a bow, the freezing shot in slot 1 and
// two other shots in slots 2 and 3. It looses the freeze only at a boss beside it on
// its line that is not frozen yet (not in the round of its skills at whatever it shoots, nor at a
// boss still on its way, whose three seconds would run out on the walk), and it does loose it;
// while a boss goes for it, no other skill spends the energy the freeze needs.
TEST(AutoPlayGridChase, AGridRangerKeepsItsFreezingShotForTheBossBesideIt) {
  bool made = false, learned = false;
  int freezes = 0, wastedFreezes = 0, skillsIntoTheReserve = 0, frozenBosses = 0;
  const char* const slots[] = {game::PlayerControls::ACTION_USE_SKILL_1, game::PlayerControls::ACTION_USE_SKILL_2,
                               game::PlayerControls::ACTION_USE_SKILL_3};
  PlayTheGridTutorial(game::CharacterClass::RANGER, [&](int frame, const game::PlayerCharacter& hero, const game::Cell* here,
                                                        game::Orientation facing, game::DataModel& grid) {
    if (!made)
      for (const auto& ref : game::CharacterManager::Instance().enemyCharacters)
        if (game::EnemyCharacter* enemy = ref.Get()) {
          enemy->characterType = game::CharacterType::BOSS;
          made = true;
        }
    game::PlayerSkills& tree = *hero.skills;
    if (!learned) {
      hero.equipment->EquipItem(game::CustomItemGenerator().GenerateBasicBow());
      const game::Skill ids[] = {game::Skill::RANGER__FREEZING_SHOT, game::Skill::RANGER__LIGHTNING_ARROW,
                                 game::Skill::RANGER__EXPLOSIVE_SHOT};
      for (int slot = 1; slot <= 3; ++slot)
        if (game::CustomSkill* skill = tree.GetSkill(ids[slot - 1])) {
          skill->unlocked = true;
          skill->rank = 1;
          skill->SetSlot(slot);
        }
      tree.OnSkillSelected.Raise(&tree);
      learned = true;
      return;
    }
    const game::CustomSkill* freeze = tree.GetSkill(game::Skill::RANGER__FREEZING_SHOT);
    if (!learned || !freeze) return;
    const game::Cell* faced = grid.GetNeighbourCell(here, facing);
    bool bossChases = false;
    const game::EnemyCharacter* facedBoss = nullptr;
    for (const auto& [enemy, at] : Chasers(hero)) {
      bossChases = bossChases || enemy->IsBossEnemy();
      if (enemy->frozen) ++frozenBosses;
      if (game::Cell::Same(at, faced) && enemy->IsBossEnemy() && !enemy->frozen) facedBoss = enemy;
    }
    if (Pressed(slots[0])) {
      ++freezes;
      if (!facedBoss) {
        ++wastedFreezes;
        ADD_FAILURE() << "frame " << frame << ": the freezing shot loosed with no boss beside the hero before it";
      }
    }
    game::CharacterStats* stats = hero.stats.Get();
    const game::Energy* energy = stats ? stats->EnergyStat() : nullptr;
    for (int slot = 2; slot <= 3; ++slot)
      if (const game::CustomSkill* other = tree.GetSelectedSkill(slot);
          other && energy && bossChases && Pressed(slots[slot - 1]) &&
          energy->CurrentEnergy() - other->energyRequired < freeze->energyRequired) {
        ++skillsIntoTheReserve;
        ADD_FAILURE() << "frame " << frame << ": skill " << slot << " spends " << other->energyRequired << " of "
                      << energy->CurrentEnergy() << " energy, less left than the freeze's "
                      << freeze->energyRequired;
      }
  });
  EXPECT_TRUE(made && learned);
  EXPECT_EQ(wastedFreezes, 0);
  EXPECT_EQ(skillsIntoTheReserve, 0);
  EXPECT_GT(freezes, 0) << "the freezing shot was never loosed";
  EXPECT_GT(frozenBosses, 0) << "no boss was frozen";
}

// The Warden with two enemies or more beside it swings at the one with the least health left:
// seed 1's crypts' necromancer came up beside a skeleton the Warden had left at 98 of its 265
// health, and the two wore it down together. The tutorial's enemies start with less health the
// later the game lists them (the driver's walk goes to the one listed first of those as near).
TEST(AutoPlayGridChase, AGridWardenBesideTwoEnemiesSwingsAtTheWeakest) {
  int swingsAmongTwo = 0, swingsAtAStronger = 0;
  const auto weakenTheLaterListed = [](game::PlayerCharacter&, engine::Runtime&) {
    const auto& enemies = game::CharacterManager::Instance().enemyCharacters;
    const auto count = static_cast<std::int32_t>(enemies.size());
    for (std::int32_t i = 0; i < count; ++i)
      if (game::EnemyCharacter* enemy = enemies[static_cast<std::size_t>(i)].Get(); enemy && enemy->stats)
        if (game::Health* health = enemy->stats->HealthStat())
          health->SetStatCurrentValue(std::max<std::int32_t>(1, enemy->stats->MaxHealth() * (count - i) / count));
  };
  PlayTheGridTutorial(game::CharacterClass::WARDEN, [&](int frame, const game::PlayerCharacter&, const game::Cell* here,
                                                        game::Orientation facing, game::DataModel& grid) {
    if (!Pressed(game::PlayerControls::ACTION_ATTACK_INTERACT)) return;
    const game::Cell* faced = grid.GetNeighbourCell(here, facing);
    std::optional<std::int32_t> facedHealth, least;
    int beside = 0;
    for (const auto& ref : game::CharacterManager::Instance().enemyCharacters) {
      game::EnemyCharacter* enemy = ref.Get();
      const game::Cell* at = enemy ? game::AutoPlayCellOf(*enemy) : nullptr;
      if (!at || !enemy->isAlive || enemy->friendly || !enemy->stats ||
          std::abs(at->dataX - here->dataX) + std::abs(at->dataY - here->dataY) != 1)
        continue;
      const std::int32_t health = enemy->stats->CurrentHealth();
      ++beside;
      if (!least || health < *least) least = health;
      if (game::Cell::Same(at, faced)) facedHealth = health;
    }
    if (beside < 2 || !facedHealth) return;
    ++swingsAmongTwo;
    if (*facedHealth > *least) {
      ++swingsAtAStronger;
      ADD_FAILURE() << "frame " << frame << ": a swing at an enemy with " << *facedHealth << " health beside one with "
                    << *least;
    }
  }, weakenTheLaterListed);
  EXPECT_GT(swingsAmongTwo, 0) << "the Warden never had two enemies beside it";
  EXPECT_EQ(swingsAtAStronger, 0);
}

// A walk on seed 1's tutorial floor from a cell to beside a target six cells west and one row
// south whose plan steps south first, across the target's line: the step taken instead goes
// west, where that cell is free and the walk from it no longer; with a wall to the west the
// plan's own step stays.
struct StepAcrossCase {
  const char* name;
  bool wallWest;
};

class AGridWalkToAShotsLine : public testing::TestWithParam<StepAcrossCase> {};

TEST_P(AGridWalkToAShotsLine, ClosesTheWiderGapFirst) {
  const StepAcrossCase c = GetParam();
  game::testing::AutoPlayTestGame game(1);
  ASSERT_NE(StartGridHero(game, game::CharacterClass::RANGER), nullptr);
  game::DataModel& grid = game::DataModel::Instance();
  const auto free = [&](int x, int y) { return game::DataModel::IsAvailable(grid.CellAt(x, y)); };
  const auto wall = [&](int x, int y) {
    const game::Cell* cell = grid.CellAt(x, y);
    return !cell || !cell->walkable;
  };
  bool found = false;
  for (int x = 0; x < grid.columns && !found; ++x)
    for (int y = 0; y < grid.rows && !found; ++y) {
      game::Cell* here = grid.CellAt(x, y);
      if (!free(x, y) || !free(x, y + 1) || c.wallWest != wall(x - 1, y) || !free(x - 6, y + 1)) continue;
      if (!c.wallWest && !free(x - 1, y)) continue;
      game::Cell* across = grid.CellAt(x, y + 1);
      const game::Cell* target = grid.CellAt(x - 6, y + 1);
      game::AutoPlayPlan onward;
      if (!game::AutoPlayNearestWalk(across, {target}, true, onward, false)) continue;
      game::AutoPlayPlan plan = onward;
      plan.path.insert(plan.path.begin(), across);
      plan.reached = false;
      found = true;
      const game::Cell* step = game::AutoPlayStepAcross(grid, here, plan);
      const game::Cell* expected = c.wallWest ? across : grid.CellAt(x - 1, y);
      EXPECT_EQ(step, expected) << "from (" << x << ", " << y << "): the step goes to (" << (step ? step->dataX : -1)
                                << ", " << (step ? step->dataY : -1) << ")";
      if (!c.wallWest) {
        game::AutoPlayPlan fromStep;
        ASSERT_TRUE(game::AutoPlayNearestWalk(const_cast<game::Cell*>(expected), {target}, true, fromStep, false));
        EXPECT_LE(fromStep.path.size() + 1, plan.path.size()) << "the step west makes the walk longer";
      }
    }
  EXPECT_TRUE(found) << "no such cell on the floor";
}

INSTANTIATE_TEST_SUITE_P(AutoPlayGridChase, AGridWalkToAShotsLine,
                         testing::Values(StepAcrossCase{"OpenToTheWest", false},
                                         StepAcrossCase{"AWallToTheWest", true}),
                         [](const testing::TestParamInfo<StepAcrossCase>& info) { return info.param.name; });


// A fire grate as the level content lays one on a cell: its flames a trigger over the cell, off
// until the cycle (three seconds cold, three burning) lights them; `delay` staggers the cycle.
game::FireTrapRepeat& LayFireGrate(engine::Runtime& rt, const game::Cell& cell, float delay) {
  engine::SceneObject& object = rt.CreateObject("FireTrap");
  object.transform().SetPosition(cell.GetPos());
  auto& flames = object.AddComponent<engine::BoxCollider>(engine::Vec3{3.6f, 1.5f, 3.6f}, engine::Vec3{0.0f, 0.75f, 0.0f});
  flames.SetIsTrigger(true);
  flames.SetEnabled(false);
  auto& grate = object.AddComponent<game::FireTrapRepeat>();
  grate.fireCollider = &flames;
  grate.fireParticles = &object.AddComponent<engine::ParticleSystem>();
  grate.initDelay = delay;
  grate.repeatTime = 3.0f;
  grate.duration = 3.0f;
  return grate;
}

bool FlamesUp(const game::FireTrapRepeat& grate) {
  return grate.fireParticles->isPlaying() || grate.fireCollider->enabled();
}

// Whether the grate's flames would touch the hero's body standing on the cell: they fill the
// block, wider than a cell, so they reach the cells beside the grate's own.
bool Reaches(const game::FireTrapRepeat& grate, const game::PlayerCharacter& hero, const game::Cell& cell) {
  engine::Bounds body = hero.Controller()->characterCollider->bounds();
  body.center.x += cell.GetPos().x - hero.transform().position().x;
  body.center.z += cell.GetPos().z - hero.transform().position().z;
  return grate.fireCollider->bounds().Intersects(body);
}

// Grates laid on the cells before a chest the Warden walks a long way to, on every cell or on
// every other one as the content lays one per block: it never steps into the reach of flames
// that are up from a cell out of it (to wait there, burnt, for them to go out), and does cross them.
struct GrateRow {
  const char* name;
  std::size_t first, apart;  // from the path's end
};
class AGridHeroBeforeFireGrates : public testing::TestWithParam<GrateRow> {};

TEST_P(AGridHeroBeforeFireGrates, WaitsOutTheirFlamesOutOfTheirReach) {
  std::vector<game::FireTrapRepeat*> grates;
  std::vector<const game::Cell*> grateCells;
  const auto burning = [&](const game::PlayerCharacter& hero, const game::Cell* cell) {
    for (const game::FireTrapRepeat* grate : grates)
      if (FlamesUp(*grate) && Reaches(*grate, hero, *cell)) return true;
    return false;
  };
  int stepsIntoFlames = 0, cellsOnGrates = 0;
  const game::Cell* last = nullptr;
  PlayTheGridTutorial(
      game::CharacterClass::WARDEN,
      [&](int frame, const game::PlayerCharacter& hero, const game::Cell* here, game::Orientation facing,
          game::DataModel& grid) {
        if (here != last)
          for (const game::Cell* at : grateCells) cellsOnGrates += game::Cell::Same(at, here) ? 1 : 0;
        last = here;
        const game::Cell* next = grid.GetNeighbourCell(here, facing);
        if (Pressed(game::PlayerControls::ACTION_MOVE_FORWARD) && next && burning(hero, next) &&
            !burning(hero, here)) {
          ++stepsIntoFlames;
          ADD_FAILURE() << "frame " << frame << ": a step from (" << here->dataX << ", " << here->dataY
                        << ") into a grate's flames";
        }
      },
      [&](game::PlayerCharacter& hero, engine::Runtime& rt) {
        // The first chest the hero walks a long way to: the grates lie on the last cells before it.
        game::Cell* start = const_cast<game::Cell*>(game::AutoPlayCellOf(hero));
        std::vector<const game::Cell*> passed;
        game::AutoPlayPlan plan;
        while (game::PlanAutoPlayGoal(start, plan, passed) && plan.goal == game::AutoPlayGoal::Chest &&
               plan.path.size() < 8)
          passed.push_back(plan.target);
        ASSERT_EQ(plan.goal, game::AutoPlayGoal::Chest) << "no chest a long walk away";
        for (std::size_t k = GetParam().first, n = 0; n < 3; k += GetParam().apart, ++n) {
          const game::Cell* cell = plan.path[plan.path.size() - k];
          grateCells.push_back(cell);
          grates.push_back(&LayFireGrate(rt, *cell, static_cast<float>(k % 3)));
        }
      });
  EXPECT_EQ(stepsIntoFlames, 0);
  EXPECT_GT(cellsOnGrates, 0) << "the hero never crossed the grates";
}

INSTANTIATE_TEST_SUITE_P(AutoPlayGridChase, AGridHeroBeforeFireGrates,
                         testing::Values(GrateRow{"OnEveryCell", 2, 1}, GrateRow{"OnePerBlock", 3, 2}),
                         [](const testing::TestParamInfo<GrateRow>& info) { return info.param.name; });

}  // namespace
