// The game screens on a generated floor, through the booted game the way a player meets them: the
// sheet's keys, its resets and its start-level lead from points to points, the pause menu's
// restart, and the level-complete screen after the floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomSkill.h"
#include "combat/PlayerSkills.h"
#include "dungeon/LevelManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "items/CustomItemGenerator.h"
#include "items/PlayerEquipment.h"
#include "stats/PlayerLevel.h"
#include "stats/PlayerStats.h"
#include "stats/RPGConst.h"
#include "ui/framework/ScreenRects.h"
#include "ui/framework/TutorialHintPulse.h"
#include "ui/framework/tests/LogOpenerPress.h"
#include "ui/framework/UINavigationWidgets.h"
#include "ui/frontend/UIMenuInfoPanel.h"
#include "online/monetization/RewardedAdDialogs.h"
#include "online/monetization/AdStandInScreen.h"
#include "online/monetization/MultiAdManager.h"
#include "online/services/AgeAssurance.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/ConsentService.h"
#include "platform/services/NetworkReachability.h"
#include "platform/services/PlatformBridge.h"
#include "platform/services/RemoteConfigService.h"
#include "ui/screens/dialogs/UIIngameMenu.h"
#include "ui/screens/inventory/UIBuyDialogs.h"
#include "ui/screens/sheet/UISkillsPanel.h"
#include "ui/screens/sheet/UIStatsPanel.h"
#include "world/TipManager.h"
#include "online/monetization/CustomDailyGemsProduct.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/monetization/UIInaAppPurchasePanel.h"
#include "platform/services/StoreClient.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"
#include "foundation/TomeLocalization.h"
#include "player/ButtonController.h"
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
#include "ui/screens/dialogs/UICompleteLevelDialog.h"
#include "ui/screens/hud/HudStatusScripts.h"
#include "ui/screens/dialogs/UIIngameMenu.h"
#include "ui/screens/inventory/UILootList.h"
#include "ui/screens/sheet/UISwitchMenu.h"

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
  // A new hero (a Warden unless told) on the tutorial floor, play started.
  PlayerCharacter* NewHero(CharacterClass cls = CharacterClass::WARDEN) {
    if (SelectNewCharacter(GameData::Instance(), "Hero", cls, false)) return nullptr;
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

// The pause menu's store button opens the gem store in the menu's place; the inventory key closes
// the sheet and play goes on with no menu left open over it.
TEST(ScreensOnAFloor, ThePauseMenusStoreButtonOpensTheGemStoreInTheMenusPlace) {
  Floor f;
  ASSERT_NE(f.NewHero(), nullptr);
  UISwitchMenu& tabs = *GuiManager::Instance().characterTabs;
  f.StepUntil([] { return !GameManager::IsGamePaused(); }, 500);
  f.Press(PlayerControls::ACTION_OPEN_MENU);
  engine::SceneObject* pause = f.rt.FindByName("PauseMenu");
  ASSERT_TRUE(pause && pause->activeSelf());
  engine::SceneObject* store = layout::FindPath(*pause, "Menu/StoreButton");
  ASSERT_TRUE(store && store->activeInHierarchy());
  store->GetComponent<engine::ui::Button>()->Click();
  f.StepUntil([&tabs] { return tabs.IsCharacterSheetShown(); }, 100);
  ASSERT_TRUE(tabs.IsCharacterSheetShown());
  EXPECT_TRUE(tabs.inAppTabContent->activeInHierarchy());
  EXPECT_FALSE(pause->activeSelf()) << "the menu gives way to the sheet";
  EXPECT_TRUE(GameManager::IsGamePaused());
  f.StepUntil([&tabs] { return tabs.CanOpenNow(); }, 500);
  f.Press(PlayerControls::ACTION_OPEN_INVENTORY);
  f.StepUntil([&tabs] { return !tabs.IsCharacterSheetShown() && !tabs.IsClosing(); }, 100);
  EXPECT_FALSE(tabs.IsCharacterSheetShown());
  EXPECT_FALSE(pause->activeSelf());
  EXPECT_FALSE(GameManager::IsGamePaused());
  EXPECT_TRUE(tabs.hud->activeSelf());
  // Pressed again within the sheet's guard after that close, the button leaves the menu open.
  ASSERT_FALSE(tabs.CanOpenNow());
  f.Press(PlayerControls::ACTION_OPEN_MENU);
  ASSERT_TRUE(pause->activeSelf());
  store->GetComponent<engine::ui::Button>()->Click();
  f.rt.Step(kDelta);
  EXPECT_TRUE(pause->activeSelf());
  EXPECT_FALSE(tabs.IsCharacterSheetShown());
  EXPECT_TRUE(GameManager::IsGamePaused());
}

// The pause menu's log opener: a press of a second or longer over the top of the menu's page
// opens the log viewer's window with the run's records over the paused game, only while the remote debug-console switch
// is on; its button closes it.
TEST(ScreensOnAFloor, ALongPressAtThePauseMenusTopOpensTheLogWindowOnlyWithTheRemoteSwitchOn) {
  for (const layout_test::LogOpenerCase& c : layout_test::kLogOpenerCases) {
    SCOPED_TRACE(c.name);
    Floor f;
    ASSERT_NE(f.NewHero(), nullptr);
    platform::RemoteConfig::StandIn().SetApplied("SETTINGS__DEBUG_CONSOLE_ENABLED", c.switchOn);
    RemoteConfigManager::Instance().initialized = true;  // the value above arrived
    f.StepUntil([] { return !GameManager::IsGamePaused(); }, 500);
    f.Press(PlayerControls::ACTION_OPEN_MENU);
    engine::SceneObject* pause = f.rt.FindByName("PauseMenu");
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(pause->activeInHierarchy());
    engine::SceneObject* area = layout::FindPath(*pause, "Menu/LogOpener");
    engine::SceneObject* window = layout::FindPath(*pause, "LogViewerDialog");
    ASSERT_TRUE(area && window);
    ASSERT_TRUE(area->activeInHierarchy());
    EXPECT_FALSE(window->activeSelf());
    layout_test::HoldPointerOn(*area, c.heldSeconds, kDelta, [&f](int n) { f.rt.StepFrames(n, kDelta); });
    EXPECT_EQ(window->activeSelf(), c.opens);
    EXPECT_TRUE(GameManager::IsGamePaused()) << "the menu stays over the paused game";
    // Play keeps only the program phases unless the player turned the log on.
    if (c.opens) layout_test::ExpectRecordsThenClose(*window, "PHASE: ");
  }
}

// The pause menu's booster switch, once the booster has been offered between floors: its button
// opens the dialog with its note, Confirm turns the booster on and Cancel off; either closes it and
// the button stays, its label telling the state (on but not in force offline: the mark and "?").
TEST(ScreensOnAFloor, ThePauseMenusBoosterDialogSwitchesTheBoosterOnAndOff) {
  struct Case {
    const char* press;
    bool activated;
    std::string mark;
  };
  for (const Case& c : {Case{"ConfirmButton", true, std::string(UIIngameMenu::UnicodeCheckmark) + "?"},
                        Case{"CancelButton", false, "X"}}) {
    SCOPED_TRACE(c.press);
    Floor f;
    platform::RemoteConfig::StandIn().SetApplied("INTERSTITIAL_FORCED", false);
    GamePrefs::DeleteKey("INTERSTITIAL_FORCED");
    RemoteConfigManager::Instance().initialized = true;  // the value above arrived
    GamePrefs::SaveBool(GamePrefKey::BOOSTER_DIALOG_OFFERED, true);
    GamePrefs::SaveBool(GamePrefKey::BOOSTER_ACTIVATED, !c.activated);
    ASSERT_NE(f.NewHero(), nullptr);
    f.StepUntil([] { return !GameManager::IsGamePaused(); }, 500);
    f.Press(PlayerControls::ACTION_OPEN_MENU);
    engine::SceneObject* pause = f.rt.FindByName("PauseMenu");
    ASSERT_NE(pause, nullptr);
    engine::SceneObject* button = layout::FindPath(*pause, "Menu/BoosterButton");
    engine::SceneObject* dialog = layout::FindPath(*pause, "BoosterDialog");
    ASSERT_TRUE(button && dialog);
    ASSERT_TRUE(button->activeInHierarchy()) << "offered between floors";
    button->GetComponent<engine::ui::Button>()->Click();
    f.rt.Step(kDelta);
    ASSERT_TRUE(dialog->activeSelf());
    engine::SceneObject* note = layout::FindPath(*dialog, "Note");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->activeSelf());
    // The note, and while switched on but not in force (offline here) its line saying so.
    const std::string& noteText = note->GetComponent<engine::ui::Text>()->text;
    EXPECT_EQ(noteText.rfind(TomeLocalization::GetTranslationText("booster_dialog__note"), 0), 0u) << noteText;
    EXPECT_EQ(noteText.find(TomeLocalization::GetTranslationText("booster_dialog__note_disabled")) != std::string::npos,
              !c.activated)
        << noteText;
    engine::SceneObject* press = layout::FindPath(*dialog, c.press);
    ASSERT_TRUE(press && press->activeSelf());
    press->GetComponent<engine::ui::Button>()->Click();
    f.rt.Step(kDelta);
    EXPECT_EQ(GamePrefs::LoadBool(GamePrefKey::BOOSTER_ACTIVATED, !c.activated), c.activated);
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_TRUE(button->activeInHierarchy());
    engine::SceneObject* label = layout::FindPath(*button, "BoosterText");
    ASSERT_NE(label, nullptr);
    const std::string& labelText = label->GetComponent<engine::ui::Text>()->text;
    EXPECT_GT(labelText.size(), c.mark.size()) << labelText;
    EXPECT_EQ(labelText.substr(labelText.size() - std::min(labelText.size(), c.mark.size())), c.mark) << labelText;
    EXPECT_TRUE(SaveIoWorker::Flush(30000));
  }
}

// Bought daily gems come at the next day's level start through the gem store's slot, once a day.
TEST(ScreensOnAFloor, BoughtDailyGemsComeAtTheNextDaysLevelStartOnce) {
  Floor f;
  ASSERT_NE(f.rt.manualClock(), nullptr);
  InAppPurchaseManager::Instance().ProductBought(InAppPurchaseManager::kDailyGemsProduct);
  ASSERT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 100);
  f.rt.manualClock()->SetUtcTicks(engine::DateTime::UtcNow().Ticks() + engine::TimeSpan::TicksPerDay);
  ASSERT_NE(f.NewHero(), nullptr);
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 200);
  // The same day's next level start brings nothing more.
  GuiManager::Instance().characterTabs->inAppPurchasePanel->dailyGemsProduct->ReceiveDailyGems(true);
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 200);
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

// Experience up to the next level, and the frames after it.
void LevelUp(Floor& f, PlayerStats& stats) {
  stats.IncreaseExperience(stats.level->ExpRequire() - stats.level->ExpCurrent(), false);
  f.rt.StepFrames(5, kDelta);
}

TEST(ScreensOnAFloor, TheStatResetForGemsWaitsForAnIdleHeroThenChargesResetsAndSaves) {
  Floor f;
  PlayerCharacter* hero = f.NewHero();
  ASSERT_NE(hero, nullptr);
  GuiManager& gui = GuiManager::Instance();
  UISwitchMenu& tabs = *gui.characterTabs;
  UIStatsPanel* panel = tabs.characterTabContent->GetComponent<UIStatsPanel>();
  ASSERT_NE(panel, nullptr);
  // The reset's dialogs over the tab, as the scene lays them out.
  const auto dialog = [&](const char* name) -> engine::SceneObject& {
    engine::SceneObject& o = f.rt.CreateObject(name);
    o.transform().SetParent(&tabs.characterTabContent->transform(), false);
    o.SetActive(false);
    return o;
  };
  UIBuyDescriptionDialog& buy = dialog("BuyResetDialog").AddComponent<UIBuyDescriptionDialog>();
  UINotEnoughGemsDialog& noGems = dialog("NotEnoughGemsDialog").AddComponent<UINotEnoughGemsDialog>();
  panel->buyResetDialog = &buy;
  panel->notEnoughGemsDialog = &noGems;
  PlayerStats& stats = *hero->Stats();
  LevelUp(f, stats);
  const std::int32_t strength = stats.StrengthStat()->StatBaseValue();
  ASSERT_GT(stats.pointsToSpent, 0);
  const std::int32_t points = stats.pointsToSpent;
  tabs.ShowCharacterTab();
  f.rt.StepFrames(2, kDelta);
  ASSERT_TRUE(panel->sceneObject().activeInHierarchy());
  panel->IncreaseStrength();
  ASSERT_EQ(stats.StrengthStat()->StatBaseValue(), strength + 1);
  ASSERT_TRUE(panel->resetStatsButton->sceneObject().activeSelf());

  // Not idle: the idle-state message instead of the price.
  hero->idle = false;
  panel->DialogResetShow();
  EXPECT_FALSE(buy.sceneObject().activeSelf());
  EXPECT_TRUE(gui.menuInfoPanel->IsDisplayingMessage("main__general__action_requires_idle_state"));
  hero->idle = true;
  panel->DialogResetShow();
  ASSERT_TRUE(buy.sceneObject().activeSelf());
  const std::int32_t price = RPGConst::GetResetStatGemCost(stats.CurrentLevel());
  ASSERT_GT(price, 0);
  EXPECT_EQ(buy.priceValue, price);

  const std::string saved = "Saving player data started : STAT_RESET_BOUGHT saveToCloud: True saveToBackup: True";
  InAppPurchaseManager& store = InAppPurchaseManager::Instance();
  store.SetCurrentGemCount(price - 1);  // one short: nothing changes
  panel->DialogBuyReset();
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), price - 1);
  EXPECT_EQ(stats.StrengthStat()->StatBaseValue(), strength + 1);
  EXPECT_EQ(f.Phases(saved), 0);
  panel->DialogResetShow();
  store.SetCurrentGemCount(price + 3);
  panel->DialogBuyReset();
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 3);
  EXPECT_EQ(stats.StrengthStat()->StatBaseValue(), strength);
  EXPECT_EQ(stats.pointsToSpent, points);
  EXPECT_EQ(f.Phases(saved), 1);
  EXPECT_FALSE(buy.sceneObject().activeSelf());
  EXPECT_FALSE(panel->resetStatsButton->sceneObject().activeSelf());
  EXPECT_TRUE(SaveIoWorker::Flush(30000));
}

// The skills tab's gold reset on the floor: paid from the hero's gold, the slots emptied, and the
// hero saved with the reset.
TEST(ScreensOnAFloor, TheGoldSkillResetPaysEmptiesTheSlotsAndSaves) {
  Floor f;
  PlayerCharacter* hero = f.NewHero();
  ASSERT_NE(hero, nullptr);
  UISwitchMenu& tabs = *GuiManager::Instance().characterTabs;
  UISkillsPanel* panel = tabs.skillsTabContent->GetComponent<UISkillsPanel>();
  ASSERT_NE(panel, nullptr);
  LevelUp(f, *hero->Stats());
  tabs.ShowSkillsTab();
  f.rt.StepFrames(2, kDelta);
  CustomSkill* skill = hero->skills->skill1_1.Get();
  ASSERT_TRUE(skill && skill->active && skill->CanLearnSkill());
  panel->ShowSkillInfo(skill);
  panel->AddSkillPoint();
  ASSERT_NE(skill->slot, -1);
  engine::SceneObject& object = f.rt.CreateObject("ResetSkillsDialog");
  object.SetActive(false);
  object.transform().SetParent(&tabs.skillsTabContent->transform(), false);
  UIResetSkillsDialog& dialog = object.AddComponent<UIResetSkillsDialog>();
  dialog.parent = panel;
  object.SetActive(true);
  ASSERT_GT(dialog.price, 0);
  // Each opening offers the reset's ad to analytics under its placement.
  const auto offers = [&f] {
    const auto texts = f.log.Texts(engine::LogLevel::Info);
    return std::count(texts.begin(), texts.end(), "ANALYTICS: SendAdOffer: placement: skills_reset");
  };
  EXPECT_EQ(offers(), 1);
  object.SetActive(false);
  object.SetActive(true);
  EXPECT_EQ(offers(), 2);
  hero->equipment->money = dialog.price;
  ASSERT_TRUE(dialog.ReloadForMoney());
  EXPECT_EQ(hero->equipment->money, 0);
  EXPECT_EQ(skill->rank, 0);
  EXPECT_EQ(skill->slot, -1);
  EXPECT_EQ(f.Phases("Saving player data started : SKILLS_RESET_BOUGHT saveToCloud: True saveToBackup: True"), 1);
  EXPECT_FALSE(dialog.ReloadForMoney()) << "the price is no longer in hand";
  EXPECT_TRUE(SaveIoWorker::Flush(30000));
}

// A component of the named child, none when the child or the component is missing.
template <class T>
T* ChildOf(const engine::SceneObject& parent, const char* name) {
  engine::Transform* child = parent.transform().Find(name);
  return child ? child->sceneObject().GetComponent<T>() : nullptr;
}

// Closes the sheet and waits until it may open again.
void CloseSheet(Floor& f, UISwitchMenu& tabs) {
  tabs.HidePanels();
  f.StepUntil([&] { return !tabs.IsCharacterSheetShown() && tabs.CanOpenNow(); }, 500);
}

// The skills tab of the sheet, opened over the hero one level up.
UISkillsPanel* OpenSkillsTabOneLevelUp(Floor& f, PlayerCharacter& hero) {
  LevelUp(f, *hero.Stats());
  UISwitchMenu& tabs = *GuiManager::Instance().characterTabs;
  tabs.ShowSkillsTab();
  f.rt.StepFrames(2, kDelta);
  return tabs.skillsTabContent->GetComponent<UISkillsPanel>();
}

// Learns the first skill of the tree by its icon and the plus button, as the player does.
void LearnFirstSkill(Floor& f, UISkillsPanel& panel) {
  panel.icon1_1->GetComponent<engine::ui::Button>()->Click();
  panel.selectedSkillPlusButton->Click();
  f.rt.StepFrames(1, kDelta);
}

// The skills tab's reset button leads to the gem price, and the price dialog to the reset for gold;
// either way the tree and the five slots are emptied and the hero is saved.
TEST(ScreensOnAFloor, TheSkillResetButtonLeadsToTheGemPriceOrTheGoldResetThatEmptyTheSlotsAndSave) {
  Floor f;
  PlayerCharacter* hero = f.NewHero();
  ASSERT_NE(hero, nullptr);
  GuiManager& gui = GuiManager::Instance();
  UISkillsPanel* panel = OpenSkillsTabOneLevelUp(f, *hero);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->buyResetDialog && panel->notEnoughGemsDialog && panel->resetSkillsDialog);
  CustomSkill* skill = hero->skills->skill1_1.Get();
  ASSERT_TRUE(skill && skill->active);
  LearnFirstSkill(f, *panel);
  ASSERT_EQ(skill->rank, 1);
  ASSERT_NE(panel->GetSlotBySkill(skill), nullptr);
  ASSERT_TRUE(panel->resetSkillsButton->sceneObject().activeInHierarchy());

  // For gems: the price at the hero's level, paid and saved.
  const std::int32_t gems = RPGConst::GetResetSkillsGemCost(hero->Stats()->CurrentLevel());
  ASSERT_GT(gems, 0);
  InAppPurchaseManager::Instance().SetCurrentGemCount(gems + 2);
  panel->resetSkillsButton->Click();
  engine::SceneObject& price = panel->buyResetDialog->sceneObject();
  ASSERT_TRUE(price.activeSelf());
  EXPECT_EQ(panel->buyResetDialog->priceValue, gems);
  f.rt.StepFrames(1, kDelta);
  EXPECT_TRUE(gui.forbidTabSwitch) << "no tab switch under the dialog";
  ChildOf<engine::ui::Button>(price, "BuyButton")->Click();
  EXPECT_FALSE(price.activeSelf());
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 2);
  EXPECT_EQ(skill->rank, 0);
  EXPECT_EQ(skill->slot, -1);
  for (std::int32_t s = 1; s <= 5; ++s) EXPECT_EQ(panel->GetSlotBySlot(s)->skill.Get(), nullptr) << "slot " << s;
  EXPECT_EQ(f.Phases("Saving player data started : SKILLS_RESET_BOUGHT saveToCloud: True saveToBackup: True"), 1);
  f.rt.StepFrames(1, kDelta);
  EXPECT_FALSE(panel->resetSkillsButton->sceneObject().activeSelf()) << "no point is spent";

  // For gold: the price dialog leads to the gold offer, whose button stays greyed while the gold
  // is short.
  LearnFirstSkill(f, *panel);
  ASSERT_EQ(skill->rank, 1);
  hero->equipment->money = 0;
  panel->resetSkillsButton->Click();
  ChildOf<engine::ui::Button>(price, "GoldOrAdButton")->Click();
  EXPECT_FALSE(price.activeSelf());
  engine::SceneObject& goldDialog = *panel->resetSkillsDialog;
  ASSERT_TRUE(goldDialog.activeSelf());
  UIResetSkillsDialog& gold = *goldDialog.GetComponent<UIResetSkillsDialog>();
  ASSERT_GT(gold.price, 0);
  EXPECT_EQ(gold.price, panel->ReloadPriceCalculation());
  engine::ui::Button& pay = *gold.buyButton;
  EXPECT_FALSE(pay.interactable);
  pay.Click();
  EXPECT_EQ(skill->rank, 1) << "nothing on credit";
  ChildOf<engine::ui::Button>(goldDialog, "CloseButton")->Click();
  EXPECT_FALSE(goldDialog.activeSelf());

  hero->equipment->money = gold.price + 5;
  panel->resetSkillsButton->Click();
  ChildOf<engine::ui::Button>(price, "GoldOrAdButton")->Click();
  ASSERT_TRUE(pay.interactable);
  pay.Click();
  EXPECT_EQ(hero->equipment->money, 5);
  EXPECT_EQ(skill->rank, 0);
  EXPECT_EQ(skill->slot, -1);
  for (std::int32_t s = 1; s <= 5; ++s) EXPECT_EQ(panel->GetSlotBySlot(s)->skill.Get(), nullptr) << "slot " << s;
  EXPECT_EQ(f.Phases("Saving player data started : SKILLS_RESET_BOUGHT saveToCloud: True saveToBackup: True"), 2);
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 2) << "gold pays, not gems";
  EXPECT_TRUE(SaveIoWorker::Flush(30000));
}

// The character tab's reset button leads through the gem price to the offer of the same reset for
// gold, which the hero pays from his gold.
TEST(ScreensOnAFloor, TheStatResetButtonLeadsThroughTheGemPriceToTheResetForGold) {
  Floor f;
  PlayerCharacter* hero = f.NewHero();
  ASSERT_NE(hero, nullptr);
  UISwitchMenu& tabs = *GuiManager::Instance().characterTabs;
  UIStatsPanel* panel = tabs.characterTabContent->GetComponent<UIStatsPanel>();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->buyResetDialog && panel->notEnoughGemsDialog && panel->unusableItemsDialog);
  PlayerStats& stats = *hero->Stats();
  LevelUp(f, stats);
  const std::int32_t strength = stats.StrengthStat()->StatBaseValue();
  const std::int32_t points = stats.pointsToSpent;
  ASSERT_GT(points, 0);
  tabs.ShowCharacterTab();
  f.rt.StepFrames(2, kDelta);
  panel->strengthAddButton->Click();
  ASSERT_EQ(stats.StrengthStat()->StatBaseValue(), strength + 1);
  ASSERT_TRUE(panel->resetStatsButton->sceneObject().activeSelf());

  hero->equipment->money = 0;
  panel->resetStatsButton->Click();
  engine::SceneObject& price = panel->buyResetDialog->sceneObject();
  ASSERT_TRUE(price.activeSelf());
  EXPECT_EQ(panel->buyResetDialog->priceValue, RPGConst::GetResetStatGemCost(stats.CurrentLevel()));
  ChildOf<engine::ui::Button>(price, "GoldOrAdButton")->Click();
  EXPECT_FALSE(price.activeSelf());
  engine::Transform* offerObject = tabs.characterTabContent->transform().Find("ResetStatsOfferDialog");
  ASSERT_NE(offerObject, nullptr);
  UIRewardedAdDialog& offer = *offerObject->sceneObject().GetComponent<UIRewardedAdDialog>();
  ASSERT_TRUE(offer.sceneObject().activeSelf());
  EXPECT_EQ(offer.price, panel->ReloadPriceCalculation());
  ASSERT_GT(offer.price, 0);
  EXPECT_FALSE(offer.buyButton->interactable) << "the gold is short";
  EXPECT_TRUE(f.log.Contains(engine::LogLevel::Info, "Refresh reload price"));
  ChildOf<engine::ui::Button>(offer.sceneObject(), "CloseButton")->Click();
  EXPECT_FALSE(offer.sceneObject().activeSelf());

  hero->equipment->money = offer.price + 7;
  panel->resetStatsButton->Click();
  ChildOf<engine::ui::Button>(price, "GoldOrAdButton")->Click();
  ASSERT_TRUE(offer.buyButton->interactable);
  offer.buyButton->Click();
  EXPECT_FALSE(offer.sceneObject().activeSelf());
  EXPECT_EQ(hero->equipment->money, 7);
  EXPECT_EQ(stats.StrengthStat()->StatBaseValue(), strength);
  EXPECT_EQ(stats.pointsToSpent, points);
  EXPECT_FALSE(panel->resetStatsButton->sceneObject().activeSelf());
  EXPECT_TRUE(SaveIoWorker::Flush(30000));
}

// The ads facade of the floor's scene, online with consent given and a rewarded ad loaded on
// the stand-in networks.
void LoadARewardedAd(Floor& f) {
  platform::RemoteConfigServiceStandIn& values = platform::RemoteConfig::StandIn();
  values.SetApplied("UMP_GDPR_REQUEST", true);
  values.SetApplied(AgeAssurance::SWITCH_KEY, false);
  platform::PlatformBridge::StandIn().androidId = platform::PlatformBridgeStandIn::Value("9774d56d682e549c");
  RemoteConfigManager::Instance().initialized = true;
  AgeAssurance::ForceResolved();
  platform::ConsentService::StandIn().SetStatus(platform::ConsentStatus::Obtained);
  platform::ConsentService::StandIn().SetCanRequestAds(true);
  for (auto* verifier : f.rt.FindAll<platform::NetworkReachabilityVerifier>())
    verifier->SetStatus(platform::NetworkStatus::Verified);
  MultiAdManager::Instance().InitializeAdmob();
  f.rt.StepFrames(10, kDelta);
  MultiAdManager::Instance().RequestAllAdsIfNotLoaded();
  f.StepUntil([] { return MultiAdManager::Instance().IsLoadedRewardedVideo(); }, 500);
}

// The stat and the skill reset paid by a rewarded ad in the floor's sheet: the price dialog's
// gold-or-ad button, the offer's Watch, the ad on the stand-in screen under the reset's placement,
// and the spent points back once it has run; no gold or gem is taken.
TEST(ScreensOnAFloor, AResetPaidByARewardedAdGivesThePointsBackOnceTheAdHasRun) {
  struct Case {
    const char* name;
    bool skills;
    const char* placement;
  };
  for (const Case c : {Case{"stats", false, "stat_reset"}, Case{"skills", true, "skills_reset"}}) {
    SCOPED_TRACE(c.name);
    Floor f;
    PlayerCharacter* hero = f.NewHero();
    ASSERT_NE(hero, nullptr);
    LoadARewardedAd(f);
    ASSERT_TRUE(MultiAdManager::Instance().IsLoadedRewardedVideo());
    UISwitchMenu& tabs = *GuiManager::Instance().characterTabs;
    PlayerStats& stats = *hero->Stats();
    engine::SceneObject* page = nullptr;
    engine::ui::Button* reset = nullptr;
    engine::SceneObject* price = nullptr;
    CustomSkill* skill = nullptr;
    const std::int32_t strength = stats.StrengthStat()->StatBaseValue();
    std::int32_t points = 0;
    if (c.skills) {
      UISkillsPanel* panel = OpenSkillsTabOneLevelUp(f, *hero);
      ASSERT_NE(panel, nullptr);
      skill = hero->skills->skill1_1.Get();
      LearnFirstSkill(f, *panel);
      ASSERT_EQ(skill->rank, 1);
      page = &panel->sceneObject();
      reset = panel->resetSkillsButton.Get();
      price = &panel->buyResetDialog->sceneObject();
    } else {
      UIStatsPanel* panel = tabs.characterTabContent->GetComponent<UIStatsPanel>();
      LevelUp(f, stats);
      points = stats.pointsToSpent;
      tabs.ShowCharacterTab();
      f.rt.StepFrames(2, kDelta);
      panel->strengthAddButton->Click();
      ASSERT_EQ(stats.StrengthStat()->StatBaseValue(), strength + 1);
      page = &panel->sceneObject();
      reset = panel->resetStatsButton.Get();
      price = &panel->buyResetDialog->sceneObject();
    }
    hero->equipment->money = 0;
    const std::int64_t gems = InAppPurchaseManager::GetCurrentGemCount();
    reset->Click();
    ChildOf<engine::ui::Button>(*price, "GoldOrAdButton")->Click();
    engine::SceneObject* offer = c.skills ? &page->transform().Find("ResetSkillsDialog")->sceneObject()
                                          : &page->transform().Find("ResetStatsOfferDialog")->sceneObject();
    ASSERT_TRUE(offer->activeSelf());
    ChildOf<engine::ui::Button>(*offer, "WatchAdButton")->Click();
    AdStandInScreen& screen = *f.rt.FindFirst<AdStandInScreen>();
    f.StepUntil([&screen] { return screen.AdOnScreen(); }, 500);
    ASSERT_TRUE(screen.AdOnScreen());
    EXPECT_EQ(MultiAdManager::Instance().LastShowPlacement(), c.placement);
    if (c.skills) {
      EXPECT_EQ(skill->rank, 1) << "nothing before the ad has run";
    } else {
      EXPECT_EQ(stats.StrengthStat()->StatBaseValue(), strength + 1) << "nothing before the ad has run";
    }
    f.StepUntil([&screen] { return !screen.AdOnScreen(); }, 2000);
    f.rt.StepFrames(static_cast<int>(6.0f / kDelta), kDelta);
    if (c.skills) {
      EXPECT_EQ(skill->rank, 0);
      EXPECT_EQ(skill->slot, -1);
    } else {
      EXPECT_EQ(stats.StrengthStat()->StatBaseValue(), strength);
      EXPECT_EQ(stats.pointsToSpent, points);
    }
    EXPECT_EQ(hero->equipment->money, 0);
    EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), gems);
    EXPECT_TRUE(SaveIoWorker::Flush(30000));
  }
}

// A hero saved by an older version holds fewer skill points than his level earned: opening the
// skills tab gives him the missing ones and says so in the log.
TEST(ScreensOnAFloor, OpeningTheSkillsTabGivesAnOldHeroHisMissingPointsAndLogsTheCount) {
  Floor f;
  PlayerCharacter* hero = f.NewHero();
  ASSERT_NE(hero, nullptr);
  UISwitchMenu& tabs = *GuiManager::Instance().characterTabs;
  LevelUp(f, *hero->Stats());
  UISkillsPanel* panel = OpenSkillsTabOneLevelUp(f, *hero);
  ASSERT_NE(panel, nullptr);
  PlayerSkills& tree = *hero->skills;
  ASSERT_EQ(tree.SkillPointsAtCurrentLevel(), 2);
  LearnFirstSkill(f, *panel);
  ASSERT_EQ(tree.PointsSpent(), 1);
  CloseSheet(f, tabs);
  const std::vector<std::string> lines = {"SkillPointsAtCurrentLevel: 2", "pointsToSpend: 0", "PointsSpent: 1",
                                          "Total (pointsToSpend + PointsSpent): 1",
                                          "Old character - Points to add for spending: 1"};
  const auto logged = [&f](const std::string& line) { return f.log.Contains(engine::LogLevel::Info, line); };

  tabs.ShowSkillsTab();  // the points add up: nothing is written
  f.rt.StepFrames(2, kDelta);
  EXPECT_FALSE(logged(lines.front()));
  CloseSheet(f, tabs);

  tree.pointsToSpent = 0;  // as an older version saved him
  tabs.ShowSkillsTab();
  f.rt.StepFrames(2, kDelta);
  EXPECT_EQ(tree.pointsToSpent, 1);
  EXPECT_EQ(panel->pointsToSpent->text, "1");
  for (const std::string& line : lines) EXPECT_TRUE(logged(line)) << line;
  EXPECT_TRUE(SaveIoWorker::Flush(30000));
}

// The loot tab opens with its rows at the top, and builds its rows again whenever its page comes
// on screen, so loot that came in while the page was not drawn is listed.
TEST(ScreensOnAFloor, TheLootTabOpensAtTheTopAndListsWhatCameInWhileItWasNotDrawn) {
  Floor f;
  PlayerCharacter* hero = f.NewHero();
  ASSERT_NE(hero, nullptr);
  UISwitchMenu& tabs = *GuiManager::Instance().characterTabs;
  UILootList* list = tabs.lootTabContent->GetComponent<UILootList>();
  ASSERT_TRUE(list && list->scrollTransform);
  PlayerEquipment& gear = *hero->equipment;
  gear.AddLoot(CustomItemGenerator::GenerateSword(CustomRarity::COMMON));
  tabs.ShowLootTab();
  f.rt.StepFrames(3, kDelta);
  ASSERT_TRUE(list->sceneObject().activeInHierarchy());
  ASSERT_EQ(list->Rows().size(), 1u);

  // The page's canvas down while loot comes in: the rows wait until it is drawn again.
  tabs.lootTabCanvas->SetEnabled(false);
  gear.AddLoot(CustomItemGenerator::GenerateSword(CustomRarity::RARE));
  f.rt.StepFrames(2, kDelta);
  EXPECT_EQ(list->Rows().size(), 1u);
  tabs.lootTabCanvas->SetEnabled(true);
  f.rt.StepFrames(2, kDelta);
  EXPECT_EQ(list->Rows().size(), 2u);

  // Scrolled down, closed and opened again: the rows start at the top.
  list->scrollTransform->SetLocalPosition({0.0f, 240.0f, 0.0f});
  CloseSheet(f, tabs);
  ASSERT_FALSE(tabs.IsCharacterSheetShown());
  tabs.ShowLootTab();
  f.rt.StepFrames(2, kDelta);
  ASSERT_TRUE(list->sceneObject().activeInHierarchy());
  EXPECT_EQ(list->scrollTransform->localPosition().y, 0.0f);
  EXPECT_EQ(list->Rows().size(), 2u);
  EXPECT_TRUE(SaveIoWorker::Flush(30000));
}

// The HUD's touch icons sit over their controls: the character-sheet tip lights the portrait's,
// whose tap opens the sheet and puts it out; the defence button's shows only with its button; the
// swipe hand shows for its seconds.
TEST(ScreensOnAFloor, TheHudTouchIconsSitOverTheirControls) {
  Floor f;
  PlayerCharacter* hero = f.NewHero();
  ASSERT_NE(hero, nullptr);
  ASSERT_TRUE(LevelManager::IsStartLevel());
  GuiManager& gui = GuiManager::Instance();
  UISwitchMenu& tabs = *gui.characterTabs;
  ASSERT_TRUE(gui.touchIconAvatar && gui.touchIconDefend && gui.touchIconSwipe);
  const ButtonController& buttons = *gui.buttonController;
  EXPECT_EQ(gui.touchIconDefend->transform().parent(), &buttons.defenseButton->transform());

  LevelUp(f, *hero->Stats());
  LevelUp(f, *hero->Stats());
  f.rt.StepFrames(200, kDelta);  // out of combat the sheet's tip comes up, then its touch icon
  ASSERT_TRUE(TipManager::Instance().GetTip(TipId::TUTORIAL__OPEN_CHARACTER_SHEET)->shown);
  EXPECT_TRUE(gui.touchIconAvatar->activeSelf());
  engine::SceneObject& avatar = gui.touchIconAvatar->transform().parent()->sceneObject();
  avatar.GetComponent<engine::ui::Button>()->Click();
  f.rt.StepFrames(2, kDelta);
  EXPECT_TRUE(tabs.IsCharacterSheetShown());
  EXPECT_TRUE(tabs.skillsTab->isOn()) << "skill points wait";
  EXPECT_FALSE(gui.touchIconAvatar->activeSelf());
  CloseSheet(f, tabs);

  buttons.defenseButton->SetActive(false);
  gui.ChangeStateTouchIcon(TouchIconId::DEFEND, true);
  EXPECT_FALSE(gui.touchIconDefend->activeSelf()) << "no button to point at";
  buttons.defenseButton->SetActive(true);
  gui.ChangeStateTouchIcon(TouchIconId::DEFEND, true);
  EXPECT_TRUE(gui.touchIconDefend->activeInHierarchy());

  GameManager::Instance().ShowSwipeAnimation(0.0f);
  f.rt.StepFrames(5, kDelta);
  EXPECT_TRUE(gui.touchIconSwipe->activeInHierarchy());
  f.rt.StepFrames(320, kDelta);
  EXPECT_FALSE(gui.touchIconSwipe->activeSelf());
  EXPECT_TRUE(SaveIoWorker::Flush(30000));
}

// On the start level the sheet leads a Mage through his points: the last stat point points at the
// skills tab while skill points wait, the last skill point with no stat point left finishes the
// character-sheet tip; with only stat points left the Intelligence button pulses.
TEST(ScreensOnAFloor, OnTheStartLevelTheSheetLeadsFromTheLastPointsToTheOtherTabAndEndsTheTip) {
  Floor f;
  PlayerCharacter* hero = f.NewHero(CharacterClass::MAGE);
  ASSERT_NE(hero, nullptr);
  ASSERT_TRUE(LevelManager::IsStartLevel());
  GuiManager& gui = GuiManager::Instance();
  UISwitchMenu& tabs = *gui.characterTabs;
  UIStatsPanel* statsPanel = tabs.characterTabContent->GetComponent<UIStatsPanel>();
  UISkillsPanel* skillsPanel = tabs.skillsTabContent->GetComponent<UISkillsPanel>();
  ASSERT_TRUE(statsPanel && skillsPanel && gui.touchIconSkills && gui.touchIconStats);
  PlayerStats& stats = *hero->Stats();
  PlayerSkills& tree = *hero->skills;
  // Past level 2, where opening the sheet alone completes its tip.
  LevelUp(f, stats);
  LevelUp(f, stats);
  ASSERT_EQ(stats.CurrentLevel(), 3);
  f.rt.StepFrames(200, kDelta);  // out of combat the sheet's tip comes up
  TipManager::Tip& tip = *TipManager::Instance().GetTip(TipId::TUTORIAL__OPEN_CHARACTER_SHEET);
  ASSERT_TRUE(tip.shown);
  ASSERT_GT(stats.pointsToSpent, 0);
  ASSERT_GT(tree.pointsToSpent, 0);
  const auto pulsing = [](const engine::ui::Button* button) {
    const auto* pulse = button->sceneObject().GetComponent<TutorialHintPulse>();
    return pulse && pulse->countedAsActive;
  };

  tabs.ShowCharacterTab();
  f.rt.StepFrames(2, kDelta);
  EXPECT_FALSE(pulsing(statsPanel->intelligenceAddButton.Get())) << "skill points wait first";
  while (stats.pointsToSpent > 0) statsPanel->IncreaseVitality();
  f.rt.StepFrames(1, kDelta);
  EXPECT_TRUE(gui.touchIconSkills->activeSelf());
  EXPECT_FALSE(tip.completed);

  tabs.ShowSkillsTab();
  f.rt.StepFrames(2, kDelta);
  EXPECT_FALSE(gui.touchIconSkills->activeSelf());
  CustomSkill* skill = tree.skill1_1.Get();
  ASSERT_TRUE(skill);
  const auto spendSkillPoints = [&] {
    while (tree.pointsToSpent > 0 && skill->CanLearnSkill()) {
      skillsPanel->ShowSkillInfo(skill);
      skillsPanel->AddSkillPoint();
    }
    ASSERT_EQ(tree.pointsToSpent, 0);
  };
  ASSERT_GT(tree.pointsToSpent, 1);
  skillsPanel->ShowSkillInfo(skill);
  skillsPanel->AddSkillPoint();
  EXPECT_FALSE(tip.completed) << "skill points are left";
  spendSkillPoints();
  EXPECT_TRUE(tip.completed);

  // The next level, skill point first: the character tab is pointed at, then its main attribute.
  LevelUp(f, stats);
  ASSERT_GT(tree.pointsToSpent, 0);
  spendSkillPoints();
  EXPECT_TRUE(gui.touchIconStats->activeSelf());
  tabs.ShowCharacterTab();
  f.rt.StepFrames(2, kDelta);
  EXPECT_FALSE(gui.touchIconStats->activeSelf());
  EXPECT_TRUE(pulsing(statsPanel->intelligenceAddButton.Get()));
  EXPECT_FALSE(pulsing(statsPanel->strengthAddButton.Get()));
  EXPECT_FALSE(pulsing(statsPanel->dexterityAddButton.Get()));
  EXPECT_FALSE(pulsing(statsPanel->vitalityAddButton.Get()));
  while (stats.pointsToSpent > 0) statsPanel->IncreaseIntelligence();
  f.rt.StepFrames(1, kDelta);
  EXPECT_FALSE(pulsing(statsPanel->intelligenceAddButton.Get()));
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

// The level's end loads the scene its scene buttons name: the loading screen as the layout sets
// them, another scene when they name another.
TEST(ScreensOnAFloor, TheLevelEndLoadsTheSceneItsSceneButtonsName) {
  Floor f;
  ASSERT_NE(f.NewHero(), nullptr);
  UICompleteLevelDialog* dialog = CompleteTheFloor(f);
  ASSERT_NE(dialog, nullptr);
  UICompleteLevel* sceneButtons = f.rt.FindFirst<UICompleteLevel>();
  ASSERT_NE(sceneButtons, nullptr);
  EXPECT_EQ(sceneButtons->nextScene, CustomScene::UI_LOADING_SCREEN);
  sceneButtons->nextScene = CustomScene::UI_MENU;
  dialog->chooseLocationDialog->NextFloor();
  f.StepUntil([&] { return f.InScene(CustomScene::UI_MENU); }, 200);
  EXPECT_TRUE(f.InScene(CustomScene::UI_MENU));
  EXPECT_FALSE(f.InScene(CustomScene::UI_LOADING_SCREEN));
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
