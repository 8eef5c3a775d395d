// The gameplay scene on a generated floor, as the game builds it. The interface owner scales the
// HUD canvas, makes the hit-direction indicator on it and hands out hit effects. A death hides
// the HUD and greys the picture, and after the death text the floor restarts with the hero alive
// again; a hardcore hero's run ends instead with the end dialog, whose button leaves the dead
// hero's game.
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/Engine.h"
#include "engine/ui/ScrollRect.h"
#include "session/CustomSceneManager.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "session/HeadlessSession.h"
#include "session/tests/BootedRuntime.h"
#include "types/CustomScene.h"
#include "ui/screens/combat/DeathGreyOutScript.h"
#include "foundation/CustomPlatformUtils.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/combat/HitDirectionIndicator.h"
#include "ui/screens/dialogs/UICompleteLevelDialog.h"
#include "ui/screens/combat/UIDamagePopUp.h"
#include "ui/screens/combat/UIHealthBar.h"
#include "ui/screens/hud/HudStatusScripts.h"
#include "enemies/EnemyCharacter.h"
#include "stats/CharacterStats.h"
#include "stats/Health.h"
#include "types/AttackType.h"
#include "types/AttackDamageType.h"
#include "types/HitEffectType.h"
#include "world/MobilePostProcessing.h"

namespace {

constexpr float kDelta = 0.02f;

struct DeathFloor : session_test::BootedRuntime {
  DeathFloor() : BootedRuntime(kDelta) {}
  static bool Playing() { return game::GameManager::IsInstanceSet() && game::GameManager::Instance().levelLoaded; }
  // Steps until `done`, going on from the loading screen by its Continue button as a player does.
  bool PlayUntil(bool (*done)(), int frames = 3000) {
    for (int i = 0; i < frames && !done(); ++i) {
      if (engine::SceneObject* go = rt.FindByName("ContinueButton"); go && go->activeInHierarchy())
        if (auto* button = go->GetComponent<engine::ui::Button>()) button->Click();
      rt.Step(kDelta);
    }
    return done();
  }
  game::PlayerCharacter* NewHeroOnTheFloor(bool hardcore) {
    if (game::SelectNewCharacter(game::GameData::Instance(), "Hero", game::CharacterClass::WARDEN, hardcore))
      return nullptr;
    game::CustomSceneManager::LoadScene(game::CustomScene::GAME_MAIN);
    return PlayUntil(Playing) ? game::CharacterManager::GetPlayerCharacter() : nullptr;
  }
};

TEST(InterfaceOwnerOnTheFloor, ScalesTheHudPicksHitEffectsAndMakesTheHitDirectionIndicator) {
  DeathFloor game;
  ASSERT_TRUE(game.NewHeroOnTheFloor(false));
  game::GuiManager& gui = game::GuiManager::Instance();
  ASSERT_TRUE(gui.hudCanvasScaler && gui.tabsWindowTransform && gui.guiCanvas);
  const bool pc = game::CustomPlatformUtils::IsPCVersion();
  EXPECT_EQ(gui.hudCanvasScaler->referenceResolution,
            pc ? engine::Vec2(1280.0f, 768.0f) : engine::Vec2(800.0f, 600.0f));
  EXPECT_FLOAT_EQ(gui.tabsWindowTransform->localScale().x, pc ? 0.55f : 0.44f);
  const auto* indicator = gui.hudCanvasScaler->GetComponentInChildren<game::HitDirectionIndicator>(true);
  ASSERT_TRUE(indicator);
  EXPECT_EQ(indicator->transform().GetSiblingIndex(), 0) << "drawn behind the rest of the HUD";
  // Every family hands out each of its effects once before any repeats.
  for (const game::HitEffectType type : {game::HitEffectType::SLASH, game::HitEffectType::RED, game::HitEffectType::SCRATCH}) {
    SCOPED_TRACE(static_cast<int>(type));
    std::set<engine::SceneObject*> seen;
    for (int i = 0; i < 3; ++i) seen.insert(gui.GetHitEffect(type));
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_FALSE(seen.count(nullptr));
  }
  EXPECT_EQ(gui.GetHitEffect(game::HitEffectType::NONE), nullptr);
  EXPECT_TRUE(gui.GetIcon(game::AttackDamageType::FIRE));
}

TEST(DeathOnTheFloor, AFallenHeroSeesTheDeathSequenceAndTheFloorRestarts) {
  DeathFloor game;
  game::PlayerCharacter* hero = game.NewHeroOnTheFloor(false);
  ASSERT_TRUE(hero);
  game::DeathGreyOutScript* death = hero->deathGreyOutScript.Get();
  ASSERT_TRUE(death) << "the gameplay scene places no death sequence under the hero";
  ASSERT_TRUE(death->hud && death->postProcessing);
  ASSERT_TRUE(death->hud->activeSelf());
  hero->Death("Skeleton");
  EXPECT_FALSE(death->hud->activeSelf());
  EXPECT_TRUE(death->postProcessing->ImageFiltering);
  game.rt.StepSeconds(death->SequenceLength() + 0.5f, kDelta);
  EXPECT_TRUE(game.log.Contains(engine::LogLevel::Info, "PHASE: Restart level"));
  EXPECT_TRUE(game::GameData::Instance().levelRepeated);
  // Back on the floor: a living hero, the HUD up, the death sequence ready again.
  ASSERT_TRUE(game.PlayUntil([] {
    const game::PlayerCharacter* h = game::CharacterManager::IsInstanceSet() ? game::CharacterManager::GetPlayerCharacter() : nullptr;
    return DeathFloor::Playing() && h && h->isAlive;
  }));
  game::PlayerCharacter* again = game::CharacterManager::GetPlayerCharacter();
  EXPECT_EQ(again->charDeaths, 1);
  ASSERT_TRUE(again->deathGreyOutScript);
  EXPECT_FALSE(again->deathGreyOutScript->deathCalled);
  EXPECT_TRUE(again->deathGreyOutScript->hud->activeSelf());
}

TEST(DeathOnTheFloor, AHardcoreDeathEndsTheRunThroughItsEndDialog) {
  DeathFloor game;
  game::PlayerCharacter* hero = game.NewHeroOnTheFloor(true);
  ASSERT_TRUE(hero && hero->hardcore);
  game::UIStatisticsDialog* end = game::GuiManager::Instance().hardcoreEndDialog.Get();
  ASSERT_TRUE(end) << "the gameplay scene places no hardcore end dialog";
  hero->Death("Skeleton");
  game.rt.StepSeconds(hero->deathGreyOutScript->SequenceLength() + 0.2f, kDelta);
  EXPECT_TRUE(end->sceneObject().activeInHierarchy());
  EXPECT_FALSE(game.log.Contains(engine::LogLevel::Info, "PHASE: Restart level"));
  // Its one button leaves the dead hero's game for the character choice.
  engine::SceneObject* close = nullptr;
  for (engine::Transform* child : end->transform().children())
    if (child->sceneObject().GetName() == "CloseButton") close = &child->sceneObject();
  ASSERT_TRUE(close && close->GetComponent<engine::ui::Button>());
  close->GetComponent<engine::ui::Button>()->Click();
  EXPECT_TRUE(game.log.Contains(engine::LogLevel::Info, "PHASE: Load load character menu"));
}

// A fight on the floor as the HUD model shows it: the struck enemy's health bar comes up with its
// share of health, each hit starts a damage number over it, and each visible effect on it takes
// a slot of the bar's icon strip.
TEST(FightOnTheFloor, TheTargetsBarItsDamageNumbersAndItsEffectsShow) {
  DeathFloor game;
  game::PlayerCharacter* hero = game.NewHeroOnTheFloor(false);
  ASSERT_TRUE(hero);
  // An enemy switched on (the distant ones are off, their parts with them), with its parts.
  game::EnemyCharacter* enemy = nullptr;
  game::UIHealthBar* bar = nullptr;
  game::UIDamagePopUp* number = nullptr;
  for (const auto& ref : game::CharacterManager::Instance().enemyCharacters) {
    auto* e = game::CustomCharacter::EnemyOf(ref.Get());
    if (!e || !e->isAlive || e->friendly) continue;
    auto* b = e->GetComponentInChildren<game::UIHealthBar>(true);
    auto* n = e->GetComponentInChildren<game::UIDamagePopUp>(true);
    ASSERT_TRUE(b && n) << "the spawned enemy " << e->name << " carries no health bar or damage number";
    if (n->isActiveAndEnabled()) std::tie(enemy, bar, number) = std::tuple(e, b, n);
  }
  ASSERT_TRUE(enemy) << "no enemy switched on on the floor";
  game.rt.Step(kDelta);
  EXPECT_FALSE(bar->IsBarShown()) << "an unhurt enemy shows no bar";
  game::Health& health = *enemy->Stats()->HealthStat();
  const std::int32_t full = health.MaxHealth();
  ASSERT_GT(full, 2);
  for (const int hit : {1, 2}) {
    SCOPED_TRACE(hit);
    const std::int32_t before = health.CurrentHealth();
    enemy->ReceiveDamage(hero, 1.0f, 0, false, 0, game::AttackType::RANGED_SPELL, game::AttackDamageType::PHYSICAL,
                         nullptr, game::HitEffectType::NONE);
    game.rt.StepSeconds(0.4f, kDelta);  // past the window in which hits add up into one number
    ASSERT_LT(health.CurrentHealth(), before);
    EXPECT_TRUE(bar->IsBarShown());
    EXPECT_EQ(number->lastDamageReceived, before - health.CurrentHealth()) << "one number a hit";
    EXPECT_EQ(bar->barFillImage->color, game::UIHealthBar::FillColor(health.CurrentHealthPercent()));
  }
  enemy->Stun(5.0f, true, true);
  game.rt.StepFrames(2, kDelta);
  const std::vector<engine::Transform*> icons = bar->effects->transform().children();
  ASSERT_FALSE(icons.empty());
  EXPECT_TRUE(icons.front()->sceneObject().activeSelf()) << "the stun takes the first icon slot";

  // The hero's side of the HUD: a hit taken shows its number in the status text, and an effect on
  // the hero takes a slot of the hero's strip.
  auto* status = game::GuiManager::Instance().characterTabs->hud->GetComponentInChildren<game::UIStatusText>(true);
  auto* strip = game::GuiManager::Instance().characterTabs->hud->GetComponentInChildren<game::UIPlayerEffects>(true);
  ASSERT_TRUE(status && status->statusText && strip);
  game::Health& heroHealth = *hero->Stats()->HealthStat();
  const std::int32_t heroBefore = heroHealth.CurrentHealth();
  hero->ReceiveDamage(enemy, 2.0f, 0, false, 0, game::AttackType::RANGED_SPELL, game::AttackDamageType::PHYSICAL,
                      nullptr, game::HitEffectType::NONE);
  game.rt.Step(kDelta);
  ASSERT_LT(heroHealth.CurrentHealth(), heroBefore);
  EXPECT_EQ(status->statusText->text, std::to_string(heroBefore - heroHealth.CurrentHealth()));
  hero->Stun(2.0f, true, false);
  game.rt.StepFrames(2, kDelta);
  ASSERT_FALSE(strip->effectsArray.empty());
  EXPECT_TRUE(strip->effectsArray.front()->sceneObject().activeSelf()) << "the hero's stun takes the first slot";
}

}  // namespace
