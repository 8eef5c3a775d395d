// The gold and gem read-outs of the HUD and the panels: the gain label that adds up quick
// gains, the count-up in play time, and the plain counters with their plus buttons.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "dungeon/LevelManager.h"
#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/services/tests/ScratchFolder.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "records/PlayerData_24.h"
#include "session/GameData.h"
#include "types/CustomConstants.h"
#include "types/ScopedConstantOverride.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/hud/MoneyScripts.h"
#include "ui/screens/tests/HudScene.h"

namespace {

constexpr float kFrame = hudtest::HeroScene::kFrame;

// A hero with 100 gold and the HUD's gold counter with its gain label and animator.
struct GoldScene : hudtest::HeroScene {
  game::MoneyScript* counter = nullptr;
  engine::ui::Text* number = nullptr;
  engine::ui::Text* gain = nullptr;
  engine::Animator* animator = nullptr;

  GoldScene() {
    // The gold is set before the counter's first frame, so 100 is the starting number and not a
    // gain.
    gear->money = 100;
    engine::SceneObject& hud = rt.CreateObject("Money");
    counter = &hud.AddComponent<game::MoneyScript>();
    number = &rt.CreateObject("MoneyText").AddComponent<engine::ui::Text>();
    gain = &rt.CreateObject("ReceivedMoneyText").AddComponent<engine::ui::Text>();
    animator = &rt.CreateObject("ReceivedAnimator").AddComponent<engine::Animator>();
    counter->moneyText = number;
    counter->receivedMoneyText = gain;
    counter->receivedAnimator = animator;
    Frames(1);
  }
  // std::stoll throws on a text that does not start with a number, so the label must hold one
  // whenever this is called.
  std::int64_t Shown() const { return std::stoll(number->text); }
};

TEST(HudGold, TwoQuickGainsAddUpInOneLabelAndTheNumberCountsUpAfterTwoSecondsOfPlay) {
  GoldScene scene;
  EXPECT_EQ(scene.number->text, "100");
  scene.gear->ReceiveMoney(30);
  EXPECT_EQ(scene.gain->text, "+30");
  scene.Frames(5);
  scene.gear->ReceiveMoney(25);
  EXPECT_EQ(scene.gain->text, "+55");
  EXPECT_EQ(scene.number->text, "100");  // still the old number while the gain shows
  ASSERT_EQ(scene.animator->triggerLog().size(), 1u);  // one animation for both gains
  EXPECT_EQ(scene.animator->triggerLog()[0].name, "Activate");
  // A pause does not count toward the two seconds.
  scene.rt.SetTimeScale(0.0f);
  scene.Frames(40);
  EXPECT_EQ(scene.gain->text, "+55");
  scene.rt.SetTimeScale(1.0f);
  // With the 5 frames before the pause this makes 19 frames of play; the next one is the 20th and
  // ends the two seconds.
  scene.Frames(14);
  EXPECT_EQ(scene.gain->text, "+55");
  scene.Frames(1);  // two seconds of play after the first gain
  EXPECT_EQ(scene.gain->text, "");
  // By 5 a frame while more than 10 short of 155, then by 1.
  std::vector<std::int64_t> shown;
  // From 100, nine steps of 5 reach 145, where 155 - 145 = 10 is no longer more than 10. Five
  // steps of 1 complete the 14 values, and 151 to 155 take the five frames after the loop.
  for (int i = 0; i < 14 && scene.Shown() != 155; ++i) {
    scene.Frames(1);
    shown.push_back(scene.Shown());
  }
  const std::vector<std::int64_t> expected{105, 110, 115, 120, 125, 130, 135, 140, 145, 146, 147, 148, 149, 150};
  EXPECT_EQ(shown, expected);
  scene.Frames(5);
  EXPECT_EQ(scene.Shown(), 155);
  EXPECT_FALSE(scene.counter->updateMoney);
  EXPECT_FALSE(scene.counter->updateMoneyCalled);
}

TEST(HudGold, TheCountUpStepShrinksAsTheNumberNearsTheTarget) {
  struct Case {
    std::int64_t difference, step;
  };
  // The pairs sit on both sides of each limit: above 500 the step is 50, above 100 it is 20, above
  // 10 it is 5, otherwise 1. Even the smallest difference of a band is no less than its step (11
  // against 5), so a step does not pass the target.
  for (const Case c : {Case{1200, 50}, {501, 50}, {500, 20}, {101, 20}, {100, 5}, {11, 5}, {10, 1}, {1, 1}}) {
    SCOPED_TRACE(c.difference);
    EXPECT_EQ(game::MoneyScript::CountUpStep(c.difference), c.step);
  }
}

TEST(HudGold, SpendingStopsACountUpWhereItStandsAndAFinishedLevelShowsNoGain) {
  GoldScene scene;
  scene.gear->ReceiveMoney(1200);
  // Twenty frames for the gain label and one of counting: 1200 short gives a step of 50, so the
  // number has only begun to move.
  scene.Frames(21);
  ASSERT_TRUE(scene.counter->updateMoney);
  const std::int64_t reached = scene.Shown();
  ASSERT_GT(reached, 100);
  ASSERT_LT(reached, 1300);
  // Spending goes through the same method with a negative amount. The real gold is now 100 + 1200
  // - 50 = 1250, but the number stays at the value it had reached.
  scene.gear->ReceiveMoney(-50);
  scene.Frames(5);
  EXPECT_EQ(scene.Shown(), reached);
  EXPECT_FALSE(scene.counter->updateMoney);
  // Enabled again while steady, it syncs with the real gold.
  scene.counter->SetEnabled(false);
  scene.counter->SetEnabled(true);
  EXPECT_EQ(scene.Shown(), 1250);

  auto& levels = scene.rt.CreateObject("LevelManager").AddComponent<game::LevelManager>();
  levels.levelFinished = true;
  scene.gear->ReceiveMoney(40);
  EXPECT_EQ(scene.gain->text, "");
  // Thirty frames outlast the two seconds of a gain label, so a delayed count-up would show by
  // now. The number stays at 1250 though the gold is 1290.
  scene.Frames(30);
  EXPECT_EQ(scene.Shown(), 1250);
}

TEST(HudGold, AGainLabelThatHoldsNoNumberRestartsAtTheNewGain) {
  GoldScene scene;
  scene.gear->ReceiveMoney(10);
  // The label's text is the running sum that the next gain is added to. Without a number in it the
  // earlier 10 is lost: "+7", not "+17".
  scene.gain->text = "lots";
  scene.gear->ReceiveMoney(7);
  EXPECT_EQ(scene.gain->text, "+7");
}

TEST(GoldAndGemPanels, ThePanelsFollowTheirCountsWhileEnabledAndThePlusButtonsOpenTheGemStore) {
  GoldScene scene;
  auto& gui = scene.rt.CreateObject("Gui").AddComponent<game::GuiManager>();
  auto& tabs = scene.rt.CreateObject("Tabs").AddComponent<game::UISwitchMenu>();
  // The plus buttons reach the gem store through these tabs, so they must be set before the clicks
  // at the end; the menu counts how often its store tab is shown.
  gui.characterTabs = &tabs;
  auto& store = scene.rt.CreateObject("Store").AddComponent<game::InAppPurchaseManager>();
  store.SetCurrentGemCount(12);
  engine::SceneObject& panels = scene.rt.CreateObject("Panels");
  auto& gold = panels.AddComponent<game::MoneyPanelScript>();
  gold.moneyCountText = &scene.rt.CreateObject("GoldCount").AddComponent<engine::ui::Text>();
  auto& gems = panels.AddComponent<game::GemPanelScript>();
  gems.gemCountText = &scene.rt.CreateObject("GemCount").AddComponent<engine::ui::Text>();
  gems.plusButton = &scene.rt.CreateObject("Plus").AddComponent<engine::ui::Button>();
  scene.Frames(1);
  EXPECT_EQ(gold.moneyCountText->text, "100");
  EXPECT_EQ(gems.gemCountText->text, "12");
  EXPECT_TRUE(gems.plusButton->sceneObject().activeSelf());
  scene.gear->ReceiveMoney(5);
  store.SetCurrentGemCount(20);
  EXPECT_EQ(gold.moneyCountText->text, "105");
  EXPECT_EQ(gems.gemCountText->text, "20");

  panels.SetActive(false);  // no subscriptions while disabled
  // Both counts change unseen here. Enabling must read them afresh, 105 + 5 = 110 gold and 21
  // gems, with no frame stepped in between.
  scene.gear->ReceiveMoney(5);
  store.SetCurrentGemCount(21);
  EXPECT_EQ(gold.moneyCountText->text, "105");
  EXPECT_EQ(gems.gemCountText->text, "20");
  panels.SetActive(true);
  EXPECT_EQ(gold.moneyCountText->text, "110");
  EXPECT_EQ(gems.gemCountText->text, "21");

  gold.PlusButtonClicked();
  gems.PlusButtonClicked();
  EXPECT_EQ(tabs.inAppTabShownCount, 2);
}

TEST(GoldAndGemPanels, WithAdsAndPurchasesBothOffTheGemPanelHasNoPlusButton) {
  struct Case {
    bool ads, inapps, visible, shown;
  };
  // The button shows when visible is set and at least one of ads and purchases is on. The last
  // case has both on and is hidden by visible alone.
  for (const Case c : {Case{false, false, true, false}, {true, false, true, true}, {false, true, true, true},
                       {true, true, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.ads << c.inapps << c.visible);
    // Declared before the runtime, the folder outlives it. The overrides last until the end of the
    // loop body, so they cover the frame and the checks of their own case.
    engine::testing::ScratchFolder scratch;
    engine::Runtime rt{hudtest::InFolder(scratch.path())};
    const game::ScopedConstantOverride ads(game::CustomConstants::ENABLE_ADS, c.ads);
    const game::ScopedConstantOverride inapps(game::CustomConstants::ENABLE_INAPPS, c.inapps);
    auto& gems = rt.CreateObject("Gems").AddComponent<game::GemPanelScript>();  // no store client
    gems.gemCountText = &rt.CreateObject("GemCount").AddComponent<engine::ui::Text>();
    gems.plusButton = &rt.CreateObject("Plus").AddComponent<engine::ui::Button>();
    gems.plusButtonVisible = c.visible;
    rt.StepFrames(1, kFrame);
    EXPECT_EQ(gems.plusButton->sceneObject().activeSelf(), c.shown);
    EXPECT_EQ(gems.gemCountText->text, "0");
  }
}

TEST(SavedGold, TheLabelShowsTheCurrentRecordsGoldAndStaysWithoutOne) {
  engine::testing::ScratchFolder scratch;
  engine::Runtime rt{hudtest::InFolder(scratch.path())};
  engine::SceneObject& object = rt.CreateObject("CurrentMoney");
  // Inactive until the label is assigned, so that the component is first enabled with its
  // reference in place.
  object.SetActive(false);
  auto& saved = object.AddComponent<game::UICurrentMoney>();
  saved.money = &rt.CreateObject("Label").AddComponent<engine::ui::Text>();
  saved.money->text = "-";
  object.SetActive(true);  // no record outside a game
  EXPECT_EQ(saved.money->text, "-");
  auto& data = rt.CreateObject("GameData").AddComponent<game::GameData>();
  auto record = std::make_shared<game::PlayerData_24>();
  record->SetMoney(420);
  data.playerData = record;
  // The label takes its value on being enabled, so switching it off and on makes it read the new
  // record.
  object.SetActive(false);
  object.SetActive(true);
  EXPECT_EQ(saved.money->text, "420");
}

}  // namespace
