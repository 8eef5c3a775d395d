// The game screens on a generated floor, through the booted game the way a player meets them: the
// sheet's keys, the pause menu's restart, and the level-complete screen after the floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "platform/services/StoreClient.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"
#include "foundation/TomeLocalization.h"
#include "player/PlayerControls.h"
#include "records/IPlayerData.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "session/CustomSceneManager.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "session/HeadlessSession.h"
#include "session/SaveIoWorker.h"
#include "session/tests/BootedRuntime.h"
#include "types/CustomScene.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/UICompleteLevelDialog.h"
#include "ui/screens/UIIngameMenu.h"
#include "ui/screens/UISwitchMenu.h"

namespace game {
namespace {

constexpr float kDelta = 0.02f;

struct Floor : session_test::BootedRuntime {
  Floor() : BootedRuntime(kDelta) {}
  ~Floor() { AutoTestVirtualActions::Disable(); }
  void StepUntil(const std::function<bool()>& done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames && !done(); ++i) rt.Step(kDelta);
  }
  bool InScene(const char* name) { return rt.GetActiveScene().name() == name; }
  static bool Playing() { return GameManager::IsInstanceSet() && GameManager::Instance().levelLoaded; }
  // A new Warden on the tutorial floor, play started.
  PlayerCharacter* NewHero() {
    if (SelectNewCharacter(GameData::Instance(), "Hero", CharacterClass::WARDEN, false)) return nullptr;
    CustomSceneManager::LoadScene(CustomScene::GAME_MAIN);
    StepUntil(Playing);
    return Playing() ? CharacterManager::GetPlayerCharacter() : nullptr;
  }
  // One press of a named action through the virtual input source, then a frame released.
  void Press(const char* action) {
    AutoTestVirtualActions::Enable();
    AutoTestVirtualActions::SetButton(action, true);
    rt.Step(kDelta);
    AutoTestVirtualActions::SetButton(action, false);
    rt.Step(kDelta);
  }
  int Phases(const std::string& text) const {
    const auto texts = log.Texts(engine::LogLevel::Info);
    return static_cast<int>(std::count(texts.begin(), texts.end(), "PHASE: " + text));
  }
};

TEST(ScreensOnAFloor, TheInventoryKeyOpensTheSheetOverAPausedGameAndClosesItWithAGuard) {
  Floor f;
  PlayerCharacter* hero = f.NewHero();
  ASSERT_NE(hero, nullptr);
  UISwitchMenu& tabs = *GuiManager::Instance().characterTabs;
  f.StepUntil([&] { return !GameManager::IsGamePaused(); }, 500);

  f.Press(PlayerControls::ACTION_OPEN_INVENTORY);
  EXPECT_TRUE(GameManager::IsGamePaused());
  EXPECT_TRUE(tabs.IsCharacterSheetShown());
  EXPECT_FALSE(tabs.hud->activeSelf());
  EXPECT_TRUE(tabs.inventoryTab->isOn());

  // The tab keys cycle the offered tabs while it is open.
  f.Press(PlayerControls::ACTION_UI_NEXT_TAB);
  EXPECT_TRUE(tabs.characterTab->isOn());
  f.Press(PlayerControls::ACTION_UI_PREVIOUS_TAB);
  EXPECT_TRUE(tabs.inventoryTab->isOn());
  EXPECT_FALSE(tabs.characterTab->isOn());

  // The same key closes it; the game runs again and the HUD is back.
  f.Press(PlayerControls::ACTION_OPEN_INVENTORY);
  f.rt.StepFrames(4, kDelta);
  EXPECT_FALSE(GameManager::IsGamePaused());
  EXPECT_FALSE(tabs.IsCharacterSheetShown());
  EXPECT_TRUE(tabs.hud->activeSelf());
  EXPECT_FALSE(tabs.IsClosing());
  // A press right after the close is within the guard: nothing opens.
  f.Press(PlayerControls::ACTION_OPEN_INVENTORY);
  EXPECT_FALSE(GameManager::IsGamePaused());
  EXPECT_EQ(f.Phases("Show tab menu"), 3);  // the opening and each tab switched to
  EXPECT_EQ(f.Phases("Hide tab menu"), 1);
}

TEST(ScreensOnAFloor, RestartIsRefusedInCombatAndHappensOnceOutOfIt) {
  Floor f;
  PlayerCharacter* hero = f.NewHero();
  ASSERT_NE(hero, nullptr);
  UISwitchMenu& tabs = *GuiManager::Instance().characterTabs;
  UIIngameMenu& menu = *tabs.gameMenu;
  engine::SceneObject& dialog = f.rt.CreateObject("RestartLevelDialog");
  dialog.SetActive(false);
  menu.restartLevelDialog = &dialog;
  tabs.ShowIngameMenu();

  hero->inCombat = true;
  menu.EnableRestartLevelDialog();
  EXPECT_FALSE(dialog.activeSelf());
  f.rt.StepFrames(2, kDelta);
  EXPECT_TRUE(GuiManager::Instance().IsShowingMessage(TomeLocalization::GetTranslationText("main__info_panel__no_combat")));

  hero->inCombat = false;
  menu.EnableRestartLevelDialog();
  EXPECT_TRUE(dialog.activeSelf());
  menu.ConfirmRestartLevel();
  menu.ConfirmRestartLevel();
  EXPECT_EQ(f.Phases("Restart level"), 1);
  f.StepUntil([&] { return f.InScene(CustomScene::UI_LOADING_SCREEN); }, 200);
  EXPECT_TRUE(f.InScene(CustomScene::UI_LOADING_SCREEN));
}

TEST(ScreensOnAFloor, TheExitDialogSavesOnceUntilTheMainPageIsShownAgain) {
  Floor f;
  ASSERT_NE(f.NewHero(), nullptr);
  UISwitchMenu& tabs = *GuiManager::Instance().characterTabs;
  UIIngameMenu& menu = *tabs.gameMenu;
  engine::SceneObject& exit = f.rt.CreateObject("ExitDialog");
  exit.SetActive(false);
  menu.exitDialog = &exit;
  tabs.ShowIngameMenu();
  const std::string saved = "Saving player data started : EXIT_GAME saveToCloud: False saveToBackup: False";
  menu.EnableExitDialog();
  EXPECT_TRUE(exit.activeSelf());
  menu.DisableExitDialog();
  menu.EnableExitDialog();
  EXPECT_EQ(f.Phases(saved), 1);
  menu.EnableMenu();
  menu.EnableExitDialog();
  EXPECT_EQ(f.Phases(saved), 2);
  EXPECT_TRUE(SaveIoWorker::Flush(30000));
}

// Completes the hero's floor and waits for the level-complete screen: its dialog, none when the
// screen did not come.
UICompleteLevelDialog* CompleteTheFloor(Floor& f) {
  GameManager::Instance().CompleteLevel();
  f.StepUntil([&] { return f.InScene(CustomScene::UI_LEVEL_COMPLETE); });
  f.rt.StepFrames(2, kDelta);
  return f.InScene(CustomScene::UI_LEVEL_COMPLETE) ? f.rt.FindFirst<UICompleteLevelDialog>() : nullptr;
}

TEST(ScreensOnAFloor, CompletingTheFloorOpensTheLevelEndDialogAndItsNextFloorLoadsTheNextFloor) {
  Floor f;
  ASSERT_NE(f.NewHero(), nullptr);
  UICompleteLevelDialog* dialog = CompleteTheFloor(f);
  ASSERT_NE(dialog, nullptr);
  // The tutorial's reward for a new player: gold and gems on the single button, no ad offered.
  EXPECT_TRUE(dialog->completeLevelDialog->activeSelf());
  EXPECT_TRUE(dialog->rewardDescription->activeSelf());
  EXPECT_TRUE(dialog->singleBonusMoneyButton->sceneObject().activeSelf());
  EXPECT_FALSE(dialog->chooseDescription->activeSelf());
  EXPECT_EQ(dialog->singleBonusMoneyButtonText->text, std::to_string(dialog->bonusMoney));
  EXPECT_EQ(dialog->singleBonusGemButtonText->text, std::to_string(dialog->bonusGems));
  EXPECT_TRUE(f.log.Contains(engine::LogLevel::Info, "PHASE: Complete level dialog shown"));

  // The next floor: the choice is saved, the loading screen comes, and the gameplay scene it
  // loads starts the floor after the tutorial.
  dialog->chooseLocationDialog->NextFloor();
  f.StepUntil([&] { return f.InScene(CustomScene::UI_LOADING_SCREEN); }, 200);
  ASSERT_TRUE(f.InScene(CustomScene::UI_LOADING_SCREEN));
  EXPECT_EQ(GameData::Instance().loadLocation, CustomLocation::DUNGEON);
  EXPECT_TRUE(f.log.ContainsSubstring(engine::LogLevel::Info, "for reason: DIFFERENT_LOCATION_CHOSEN"));
  CustomSceneManager::LoadScene(CustomScene::GAME_MAIN);
  f.StepUntil(Floor::Playing);
  ASSERT_TRUE(Floor::Playing());
  EXPECT_EQ(LevelManager::Instance().currentFloor, DungeonFloor::MINES_1);
  EXPECT_EQ(LevelManager::Instance().currentLocation, CustomLocation::DUNGEON);
  EXPECT_TRUE(SaveIoWorker::Flush(30000));
}

TEST(ScreensOnAFloor, ThePlainRewardLeadsToTheCity) {
  Floor f;
  ASSERT_NE(f.NewHero(), nullptr);
  UICompleteLevelDialog* dialog = CompleteTheFloor(f);
  ASSERT_NE(dialog, nullptr);
  dialog->singleBonusMoneyButton->Click();
  EXPECT_FALSE(dialog->completeLevelDialog->activeSelf());
  f.StepUntil([&] { return f.InScene(CustomScene::UI_LOADING_SCREEN); }, 200);
  ASSERT_TRUE(f.InScene(CustomScene::UI_LOADING_SCREEN));
  EXPECT_EQ(GameData::Instance().loadLocation, CustomLocation::CITY);
  ASSERT_NE(GameData::Instance().GetCurrentPlayerData(), nullptr);
  EXPECT_TRUE(
      f.log.ContainsSubstring(engine::LogLevel::Info, "for reason: COMPLETE_DIALOG_DIFFERENT_LOCATION_CHOSEN"));
  EXPECT_TRUE(SaveIoWorker::Flush(30000));
}

// An owner of "No Ads" takes the double reward at once: the floor's gold a second time and the
// gems the ad would have paid, then on to the city without an ad.
TEST(ScreensOnAFloor, TheNoAdsOwnersDoubleRewardIsPaidWithoutAnAdAndLeadsToTheCity) {
  Floor f;
  platform::StoreClient::StandIn().SetOwned("No Ads", true);
  GamePrefs::SaveBool(GamePrefKey::PRODUCT_OWNED_CACHE_NO_ADS, true);
  ASSERT_NE(f.NewHero(), nullptr);
  UICompleteLevelDialog* dialog = CompleteTheFloor(f);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->singleDoubleBonusMoneyButton->sceneObject().activeSelf());
  EXPECT_FALSE(dialog->singleBonusMoneyButton->sceneObject().activeSelf());
  const std::shared_ptr<IPlayerData> record = GameData::Instance().GetCurrentPlayerDataShared();
  ASSERT_NE(record, nullptr);
  const auto goldBefore = record->GetMoney();
  const std::int64_t gemsBefore = InAppPurchaseManager::GetCurrentGemCount();
  ASSERT_GT(dialog->bonusMoney, 0);
  ASSERT_GT(dialog->adExtraGems, 0);

  dialog->singleDoubleBonusMoneyButton->Click();
  dialog->singleDoubleBonusMoneyButton->Click();  // a second press pays nothing more
  EXPECT_EQ(record->GetMoney(), goldBefore + dialog->bonusMoney);
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), gemsBefore + dialog->adExtraGems);
  EXPECT_FALSE(dialog->adConnectionDialog->activeSelf()) << "no ad is waited for";
  f.StepUntil([&] { return f.InScene(CustomScene::UI_LOADING_SCREEN); }, 200);
  ASSERT_TRUE(f.InScene(CustomScene::UI_LOADING_SCREEN));
  EXPECT_EQ(GameData::Instance().loadLocation, CustomLocation::CITY);
  EXPECT_TRUE(SaveIoWorker::Flush(30000));
}

}  // namespace
}  // namespace game
