// The character-sheet hub through the engine: the sheet as the gameplay scene lays it out, opened
// and closed frame by frame with a fixed step, the pause and the HUD read from the scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/WardenSkills.h"
#include "dungeon/LevelManager.h"
#include "engine/ui/Canvas.h"
#include "items/tests/EquipmentTestItems.h"
#include "platform/services/NetworkReachability.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "ui/screens/hud/HudLayout.h"
#include "stats/PlayerStats.h"
#include "types/CustomConstants.h"
#include "types/Difficulty.h"
#include "types/ScopedConstantOverride.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/ScreenSeams.h"
#include "ui/screens/dialogs/UIIngameMenu.h"
#include "ui/screens/inventory/UIInventorySlot.h"
#include "ui/screens/inventory/UIItemDescription.h"
#include "ui/screens/sheet/UISwitchMenu.h"
#include "ui/screens/tests/HudScene.h"

namespace game {
namespace {

using Tab = UISwitchMenu::TabIndex;

struct Sheet : hudtest::HeroScene {
  engine::LogCapture log;
  GuiManager& gui = rt.CreateObject("GuiManager").AddComponent<GuiManager>();
  engine::SceneObject& hudRoot = rt.CreateObject("HUD");
  UISwitchMenu* tabs = nullptr;
  WardenSkills& tree = hero->sceneObject().AddComponent<WardenSkills>();

  Sheet() {
    AddCharacterSheet(gui, hudRoot);
    tabs = gui.characterTabs.Get();
    hero->skills = &tree;
    GameManager::UnpauseGame();
    Frames(1);
  }
  static bool On(const engine::Ref<engine::SceneObject>& o) { return o && o->activeSelf(); }
  static bool Enabled(const engine::Ref<engine::ui::Canvas>& c) { return c && c->enabled(); }
  bool Offered(int index) {
    const UITab* tab = tabs->Tabs()[static_cast<std::size_t>(index)].Get();
    return tab && tab->sceneObject().activeSelf();
  }
  // Closes the sheet and steps through the whole close sequence.
  void CloseFully() {
    tabs->HidePanels();
    Frames(4);
  }
};

TEST(CharacterSheet, OpeningPausesHidesTheHudAndBringsTheSheetUpAFrameLater) {
  Sheet s;
  s.tabs->ShowInventoryTab();
  // At once: paused, the HUD off, the backdrops up; the window itself comes a frame later.
  EXPECT_TRUE(GameManager::IsGamePaused());
  EXPECT_FALSE(Sheet::On(s.tabs->hud));
  EXPECT_TRUE(Sheet::On(s.tabs->background));
  EXPECT_TRUE(Sheet::On(s.tabs->characterSheetPreBackground));
  EXPECT_FALSE(s.tabs->IsCharacterSheetShown());
  EXPECT_TRUE(s.tabs->IsGuiOverlayShown());
  EXPECT_TRUE(s.tabs->inventoryTab->isOn());
  EXPECT_TRUE(Sheet::On(s.tabs->inventoryTabContent));
  EXPECT_TRUE(s.log.Contains(engine::LogLevel::Info, "PHASE: Show tab menu"));

  s.Frames(1);
  EXPECT_TRUE(s.tabs->IsCharacterSheetShown());
  EXPECT_TRUE(Sheet::Enabled(s.tabs->characterSheetCanvas));
  EXPECT_TRUE(Sheet::Enabled(s.tabs->inventoryTabCanvas));
  // The other pages' canvases went down with their pages, and the backdrop gave way to the sheet.
  for (const auto* other : {&s.tabs->characterTabCanvas, &s.tabs->skillsTabCanvas, &s.tabs->lootTabCanvas})
    EXPECT_FALSE(Sheet::Enabled(*other));
  EXPECT_FALSE(Sheet::On(s.tabs->characterSheetPreBackground));
  EXPECT_EQ(s.tabs->activeTabIndex, Tab::INVENTORY);
}

TEST(CharacterSheet, TheInventoryTabHoldsTheWindowOverTheHerosItems) {
  Sheet s;
  UIInventoryWindow* window = s.tabs->inventoryTabContent->GetComponent<UIInventoryWindow>();
  ASSERT_NE(window, nullptr);
  auto sword = test::items::Weapon(CustomSlotType::MAIN_WEAPON, false, 5, 9, 0, {});
  s.gear->AddItemToInventory(sword);
  sword->inventorySlot = 3;
  s.gear->MarkInventoryDirty();
  s.tabs->ShowInventoryTab();
  s.Frames(2);
  ASSERT_TRUE(s.tabs->IsCharacterSheetShown());
  UIInventorySlot* slot = window->inventoryPanel->GetSlotBySlotId(3);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->item, sword);
  slot->OnPointerDown(nullptr);
  slot->OnPointerUp(nullptr);
  s.Frames(1);
  ASSERT_EQ(window->Description()->selectedItem, sword);
  window->EquipSelectedItemByButton();
  EXPECT_EQ(s.gear->mainWeapon, sword);
  EXPECT_EQ(window->equipmentPanel->mainWeapon->item, sword);
  EXPECT_EQ(slot->item, nullptr);
  // Closed and opened again, the window shows the same state.
  s.CloseFully();
  s.Frames(10);
  s.tabs->ShowInventoryTab();
  s.Frames(2);
  EXPECT_EQ(window->equipmentPanel->mainWeapon->item, sword);
}

TEST(CharacterSheet, ClosingRunsOverFiveFramesAndRefusesAReopenWithinTheGuardTime) {
  Sheet s;
  s.tabs->ShowInventoryTab();
  s.Frames(1);
  s.tabs->HidePanels();
  // The game runs again from the first step, with the HUD back.
  EXPECT_FALSE(GameManager::IsGamePaused());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), CustomConstants::DEFAULT_TIME_SCALE);
  EXPECT_TRUE(Sheet::On(s.tabs->hud));
  EXPECT_TRUE(s.tabs->IsClosing());
  s.tabs->ShowCharacterTab();  // during the close sequence: ignored
  EXPECT_FALSE(GameManager::IsGamePaused());

  s.Frames(2);  // steps 2 and 3: the window and its backdrop are down
  EXPECT_FALSE(s.tabs->IsCharacterSheetShown());
  EXPECT_FALSE(Sheet::On(s.tabs->background));
  EXPECT_FALSE(s.tabs->IsGuiOverlayShown());
  EXPECT_TRUE(s.tabs->IsClosing());
  s.Frames(2);  // steps 4 and 5
  EXPECT_FALSE(s.tabs->IsClosing());
  EXPECT_TRUE(s.log.Contains(engine::LogLevel::Info, "PHASE: Hide tab menu"));
  s.Frames(1);
  EXPECT_TRUE(Sheet::Enabled(s.tabs->characterSheetCanvas));

  // 0.1 s after the close completed: still within the 0.15 s guard.
  s.tabs->ShowInventoryTab();
  EXPECT_FALSE(GameManager::IsGamePaused());
  s.Frames(1);
  s.tabs->ShowInventoryTab();
  EXPECT_TRUE(GameManager::IsGamePaused());
}

TEST(CharacterSheet, TabCyclingSkipsTabsThatAreNotOffered) {
  struct Case {
    const char* name;
    bool storeEnabled;
    bool openMap;
    int from;
    int next;
    int previous;
  };
  const Case cases[] = {
      {"inventory, character and skills only", false, false, Tab::SKILLS, Tab::INVENTORY, Tab::CHARACTER},
      {"with the gem store", true, false, Tab::SKILLS, Tab::IN_APP, Tab::CHARACTER},
      {"with the map opened", false, true, Tab::MAP, Tab::INVENTORY, Tab::SKILLS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedConstantOverride ads(CustomConstants::ENABLE_ADS, c.storeEnabled);
    ScopedConstantOverride inapps(CustomConstants::ENABLE_INAPPS, c.storeEnabled);
    Sheet s;
    s.tabs->ShowSkillsTab();
    if (c.openMap) s.tabs->ShowMapTab();
    s.Frames(2);  // the tab refresh of the opening
    s.tabs->activeTabIndex = c.from;
    const UITab* next = s.tabs->NextTab();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next, s.tabs->Tabs()[static_cast<std::size_t>(c.next)].Get());
    s.tabs->activeTabIndex = c.from;
    EXPECT_EQ(s.tabs->PreviousTab(), s.tabs->Tabs()[static_cast<std::size_t>(c.previous)].Get());
    // Opening the tab cycling found switches to it.
    s.tabs->ShowTab(next);
    s.Frames(1);
    EXPECT_TRUE(s.tabs->Tabs()[static_cast<std::size_t>(c.next)]->isOn());
    EXPECT_EQ(s.tabs->activeTabIndex, c.next);
  }
}

TEST(CharacterSheet, OptionalTabsAreOfferedByTheirRules) {
  Sheet s;
  // The map only after it was opened during this opening of the sheet (not a desktop run).
  s.tabs->ShowInventoryTab();
  s.Frames(2);
  EXPECT_FALSE(s.Offered(Tab::MAP));
  EXPECT_FALSE(Sheet::On(s.tabs->mapTabContent));
  s.tabs->ShowMapTab();
  s.Frames(2);
  EXPECT_TRUE(s.Offered(Tab::MAP));
  EXPECT_TRUE(Sheet::On(s.tabs->mapTabContent));
  s.CloseFully();
  s.Frames(2);
  // The shop while a shop keeper's list is open; closing the sheet ends it.
  s.gui.shopItemTypeToShow = CustomSellingItemType::ARMOR_ITEM;
  s.tabs->ShowShopTab();
  s.Frames(2);
  EXPECT_TRUE(s.Offered(Tab::SHOP));
  EXPECT_FALSE(s.Offered(Tab::MAP));
  s.CloseFully();
  EXPECT_EQ(s.gui.shopItemTypeToShow, CustomSellingItemType::NONE);
  s.Frames(2);
  s.tabs->ShowInventoryTab();
  s.Frames(2);
  EXPECT_FALSE(s.Offered(Tab::SHOP));
  // The quest tab does not open without open quests.
  s.CloseFully();
  s.Frames(2);
  s.tabs->ShowQuestTab();
  EXPECT_FALSE(GameManager::IsGamePaused());
}

TEST(CharacterSheet, SkillOrCharacterTabFollowsTheUnspentSkillPoints) {
  for (const auto& [points, expected] : {std::pair{1, Tab::SKILLS}, std::pair{0, Tab::CHARACTER}}) {
    SCOPED_TRACE(points);
    Sheet s;
    s.tree.pointsToSpent = points;
    s.tabs->ShowSkillOrCharacterTab();
    EXPECT_EQ(s.tabs->activeTabIndex, expected);
    EXPECT_TRUE(s.tabs->Tabs()[static_cast<std::size_t>(expected)]->isOn());
    // The notice stands in place of the status text while points wait.
    EXPECT_EQ(s.tabs->levelUpTextShown, points > 0);
  }
}

TEST(CharacterSheet, PauseMenuPausesOverTheHudAndTakesItsDialogsOnTop) {
  Sheet s;
  UIIngameMenu& menu = *s.tabs->gameMenu;
  engine::SceneObject& backToCity = s.rt.CreateObject("BackToCityDialog");
  backToCity.transform().SetParent(&menu.transform(), false);
  backToCity.SetActive(false);
  menu.backToCityDialog = &backToCity;

  s.tabs->ShowIngameMenu();
  EXPECT_TRUE(GameManager::IsGamePaused());
  EXPECT_FALSE(Sheet::On(s.tabs->hud));
  EXPECT_TRUE(menu.sceneObject().activeSelf());
  EXPECT_TRUE(Sheet::On(menu.menu));
  EXPECT_TRUE(s.tabs->IsGuiOverlayShown());
  // Already open: the dialog still comes up over it.
  s.tabs->ShowBackToCityDialog();
  EXPECT_TRUE(backToCity.activeSelf());
  s.Frames(1);

  s.tabs->HideIngameMenu();
  EXPECT_FALSE(GameManager::IsGamePaused());
  EXPECT_TRUE(Sheet::On(s.tabs->hud));
  EXPECT_FALSE(menu.sceneObject().activeSelf());
  EXPECT_FALSE(backToCity.activeSelf());
  EXPECT_FALSE(s.tabs->IsGuiOverlayShown());
}

// A store whose ad for gems may be watched now.
class AdForGems : public ScreenStore {
 public:
  bool CanWatchAdForGems() override { return true; }
  int WatchAdForGemsLimit() const override { return 3; }
};

TEST(CharacterSheet, TheGemHintShowsOnceARunAndOnlyInTheCityOnline) {
  struct Case {
    const char* name;
    CustomLocation location;
    bool online;
    bool shown;
  };
  const Case cases[] = {
      {"in the city, online", CustomLocation::CITY, true, true},
      {"on a floor", CustomLocation::DUNGEON, true, false},
      {"offline", CustomLocation::CITY, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sheet s;
    GameData& data = s.rt.CreateObject("GameData").AddComponent<GameData>();
    LevelManager& levels = s.rt.CreateObject("LevelManager").AddComponent<LevelManager>();
    levels.currentLocation = c.location;
    levels.currentDifficulty = Difficulty::NORMAL;
    levels.currentFloor = DungeonFloor::MINES_2;
    auto& reachability = s.rt.CreateObject("Reachability").AddComponent<platform::NetworkReachabilityVerifier>();
    reachability.SetStatus(c.online ? platform::NetworkStatus::Verified : platform::NetworkStatus::Offline);
    ScreenSeams::Get().store = std::make_unique<AdForGems>();
    engine::SceneObject& badge = s.rt.CreateObject("GemWatchAdImportant");
    badge.SetActive(false);
    s.tabs->gemWatchAdImportant = &badge;
    s.tabs->RefreshWatchAdForGemsImportant();
    EXPECT_EQ(badge.activeSelf(), c.shown);
    EXPECT_EQ(data.dontShowGemWatchAdImportant, c.shown);
    // Never twice in one run.
    badge.SetActive(false);
    s.tabs->RefreshWatchAdForGemsImportant();
    EXPECT_FALSE(c.shown && badge.activeSelf());
  }
}

}  // namespace
}  // namespace game
