// A hero played by itself under scheme eight steps out of the ground a telegraphed blow is about
// to sweep (the line of cells before a troll winding up its smash), as a player does who sees the
// wind-up, and stays in a fight it can only lose when it stands still.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "characters/CharacterManager.h"
#include "characters/CustomController.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomAttack.h"
#include "enemies/EnemyCharacter.h"
#include "engine/Engine.h"
#include "selfchecks/AutoPlay.h"
#include "selfchecks/AutoPlayGoals.h"
#include "selfchecks/tests/AutoPlayTestGame.h"
#include "session/CustomSceneManager.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "session/HeadlessSession.h"
#include "types/CustomScene.h"

namespace {

using game::testing::kAutoPlayFrame;

// How far the point stands beside the line through `from` along `forward` (flat).
float Beside(engine::Vec3 from, engine::Vec3 forward, engine::Vec3 point) {
  forward.y = 0.0f;
  forward = forward.Normalized();
  const engine::Vec3 right{forward.z, 0.0f, -forward.x};
  return engine::Vec3::Dot(point - from, right);
}

TEST(AutoPlayTelegraph, TheWayOutIsSidewaysOffTheLineFirstToTheSideTheHeroLeansTo) {
  const engine::Vec3 caster{0.0f, 0.0f, 0.0f}, north{0.0f, 0.0f, 1.0f};
  struct Case {
    engine::Vec3 hero;
    bool onTheLine;
    float firstSide;  // the first way's side of the line (right positive)
  };
  const Case cases[] = {
      {{0.0f, 0.0f, 2.0f}, true, 3.0f},    // right before it, in the middle: right first
      {{0.5f, 0.0f, 4.0f}, true, 3.5f},    // leaning right
      {{-0.5f, 0.0f, 6.0f}, true, -3.5f},  // leaning left, at the wave's far cell
      {{0.0f, 0.0f, -2.0f}, false, 0.0f},  // behind the caster
      {{2.0f, 0.0f, 2.0f}, false, 0.0f},   // beside the line
      {{0.0f, 0.0f, 8.0f}, false, 0.0f},   // beyond its reach
  };
  for (const Case& c : cases) {
    const auto ways = game::AutoPlayWaysOutOfTheLine(caster, north, c.hero, 7.5f);
    ASSERT_EQ(ways.has_value(), c.onTheLine) << c.hero.x << "," << c.hero.z;
    if (!ways) continue;
    EXPECT_NEAR(Beside(caster, north, (*ways)[0]), c.firstSide, 1e-4f);
    EXPECT_NEAR(Beside(caster, north, (*ways)[1]), c.firstSide > 0 ? c.firstSide - 6.0f : c.firstSide + 6.0f, 1e-4f);
    EXPECT_NEAR((*ways)[0].z, c.hero.z, 1e-4f) << "the step is sideways, not along the line";
  }
  // A caster facing straight up has no line on the ground.
  EXPECT_FALSE(game::AutoPlayWaysOutOfTheLine(caster, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 2.0f}, 7.5f));
}

// The farthest the hero gets off the line before an enemy two cells ahead that faces it and
// strikes, in two thirds of a second of play (the troll's wave leaves 0.8 s into its wind-up): a
// special attack's wind-up (`special`) or a plain blow. A new hero on the tutorial floor walks
// at the enemy first, then on to the chest of its weapon.
float FarthestOffTheLine(bool special) {
  game::testing::AutoPlayTestGame game(3);
  EXPECT_EQ(game::SelectNewCharacter(game::GameData::Instance(), "Hero", game::CharacterClass::WARDEN, false),
            std::nullopt);
  game::CustomSceneManager::LoadScene(game::CustomScene::GAME_MAIN);
  auto loaded = [] { return game::GameManager::IsInstanceSet() && game::GameManager::Instance().levelLoaded; };
  for (int i = 0; i < 1000 && !loaded(); ++i) game.rt.Step(kAutoPlayFrame);
  game::PlayerCharacter* hero = loaded() ? game::CharacterManager::GetPlayerCharacter() : nullptr;
  game::EnemyCharacter* caster = nullptr;
  if (hero)
    for (const auto& ref : game::CharacterManager::Instance().enemyCharacters)
      if (game::EnemyCharacter* enemy = ref.Get(); enemy && enemy->isAlive && enemy->controller.Get()) caster = enemy;
  if (!caster) {
    ADD_FAILURE() << "no floor with a hero and an enemy";
    return 0.0f;
  }
  auto smash = std::make_shared<game::CustomAttack>();
  smash->name = "GroundSmash";
  caster->controller.Get()->specialAttacks.push_back(smash);
  const engine::Vec3 at = hero->transform().position();
  const engine::Vec3 from = at + hero->transform().forward() * 4.0f;
  game::AutoPlayDriver driver;
  driver.Begin();
  float farthest = 0.0f;
  for (int frame = 0; frame < 96; ++frame) {
    // Nothing else moves it or ends its blow.
    caster->transform().SetPosition(from);
    caster->transform().LookAt(at);
    caster->attackStarted = true;
    caster->usedAttack = special ? smash->Clone() : std::make_shared<game::CustomAttack>();
    driver.Tick();
    game.rt.Step(kAutoPlayFrame);
    farthest = std::max(farthest, std::fabs(Beside(from, at - from, hero->transform().position())));
  }
  driver.End();
  return farthest;
}

TEST(AutoPlayTelegraph, AHeroBeforeAnEnemyWindingUpItsSpecialAttackStepsOffItsLine) {
  const float plain = FarthestOffTheLine(false), special = FarthestOffTheLine(true);
  EXPECT_LT(plain, 1.6f) << "the hero stepped aside from a plain blow";
  EXPECT_GT(special, 1.6f) << "the hero stayed on the line of the blow";
}

}  // namespace
