// The loot tab of the character sheet as the gameplay scene lays it out: the hero's loot list in
// rows, taken, equipped and sold through the tab, with the bags' room asked every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "combat/WardenSkills.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "platform/input/InputMapping.h"
#include "platform/input/UIInputModule.h"
#include "player/PlayerControls.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "ui/framework/UINavigationManager.h"
#include "items/CustomItemGenerator.h"
#include "items/tests/EquipmentTestItems.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "session/GameManager.h"
#include "ui/screens/hud/HudLayout.h"
#include "ui/frontend/UIMenuInfoPanel.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/inventory/UIItemDescription.h"
#include "ui/screens/inventory/UILootList.h"
#include "ui/screens/sheet/UISwitchMenu.h"
#include "ui/screens/tests/HudScene.h"

namespace game {
namespace {

using S = CustomSlotType;
using Tab = UISwitchMenu::TabIndex;
// The key that Full() asks the info panel for, so the tests depend on which message was raised and
// not on its translated wording.
constexpr const char* kInventoryFull = "main__general__inventory_full";

// The scene each test builds afresh. The member initialisers run in declaration order after the
// HeroScene base is built, so rt and hero already exist when gui, menu, hudRoot and tree are made
// from them.
struct LootTab : hudtest::HeroScene {
  GuiManager& gui = rt.CreateObject("GuiManager").AddComponent<GuiManager>();
  UIMenuInfoPanel& menu = rt.CreateObject("MenuInfoPanel").AddComponent<UIMenuInfoPanel>();
  engine::SceneObject& hudRoot = rt.CreateObject("HUD");
  WardenSkills& tree = hero->sceneObject().AddComponent<WardenSkills>();
  // Both stay null until the constructor body has added the character sheet. They only point into
  // the scene's components and own nothing.
  UISwitchMenu* tabs = nullptr;
  UILootList* list = nullptr;

  // The order matters: the info panel is hooked into gui first, and AddCharacterSheet has to run
  // before gui.characterTabs and its loot content can be read. The closing frame runs with the
  // game unpaused.
  LootTab() {
    gui.menuInfoPanel = &menu;
    menu.textLabel = &menu.sceneObject().AddComponent<engine::ui::Text>();
    AddCharacterSheet(gui, hudRoot);
    tabs = gui.characterTabs.Get();
    list = tabs->lootTabContent->GetComponent<UILootList>();
    hero->skills = &tree;
    GameManager::UnpauseGame();
    Frames(1);
  }
  // Items are told apart by pointer, not by price, so two of these with the same price still count
  // as different items.
  static ItemPtr Sellable(int price) { return std::make_shared<CustomItem>(CustomItemType::QUEST_BONE_SKULL, price); }
  // Fills the bags until exactly `free` slots are left.
  void LeaveFree(int free) {
    while (gear->GetEmptyInventorySlotCount() > free) gear->AddItemToInventory(Sellable(0));
  }
  // Tests add their loot before calling this and read the rows after it; the two frames let the
  // tab settle in between.
  void Open() {
    tabs->ShowLootTab();
    Frames(2);
  }
  bool Looted(const ItemPtr& item) const {
    return std::find(gear->lootedItems.begin(), gear->lootedItems.end(), item) != gear->lootedItems.end();
  }
  // Looks in the bags only, so a worn item does not count as carried.
  bool Carried(const ItemPtr& item) const {
    return std::find(gear->inventoryItems.begin(), gear->inventoryItems.end(), item) != gear->inventoryItems.end();
  }
  bool Full() const { return menu.IsDisplayingMessage(kInventoryFull); }
};

// With a added before b, the rows read b, a. Opening already selects row 0, so b is described
// without a click, and selecting row 1 then moves the description to a.
TEST(LootList, RowsFollowTheListAndTheFirstIsDescribed) {
  LootTab t;
  ItemPtr a = t.Sellable(100), b = t.Sellable(200);
  t.gear->AddLoot(a);
  t.gear->AddLoot(b);  // newest first
  t.Open();
  ASSERT_NE(t.list, nullptr);
  ASSERT_TRUE(t.list->sceneObject().activeInHierarchy());
  // An assert rather than an expect, because the lines below index both rows.
  ASSERT_EQ(t.list->Rows().size(), 2u);
  EXPECT_EQ(t.list->Rows()[0]->item, b);
  EXPECT_EQ(t.list->Rows()[1]->item, a);
  EXPECT_EQ(t.list->itemDescription->selectedItem, b);
  EXPECT_EQ(t.list->lastSelectedSlot.Get(), t.list->Rows()[0].Get());
  t.list->Rows()[1]->SelectItem();
  EXPECT_EQ(t.list->itemDescription->selectedItem, a);
}

// Emptying the list has two outcomes. An item that went into the bags leads on to the inventory
// tab, while money goes straight to the hero's total, leaves nothing to look at there, and the
// sheet closes.
TEST(LootList, TakingRunsTheListEmptyIntoTheInventoryTabOrClosesTheSheet) {
  struct Row {
    const char* name;
    bool sellable;
    bool inventoryTabAfter;
  };
  const Row rows[] = {{"a sellable item opens the inventory", true, true},
                      {"only money closes the sheet", false, false}};
  for (const Row& row : rows) {
    // A new scene for each row, so the tab and money left by one case cannot affect the next.
    LootTab t;
    const std::int64_t before = t.gear->money;
    if (row.sellable)
      t.gear->AddLoot(t.Sellable(100));
    else
      t.gear->AddLoot(CustomItemGenerator::GenerateMoney(CustomItemType::MONEY, 40));
    t.Open();
    t.list->TakeAll();
    t.Frames(6);
    EXPECT_TRUE(t.gear->lootedItems.empty()) << row.name;
    if (row.inventoryTabAfter) {
      EXPECT_TRUE(t.tabs->IsCharacterSheetShown()) << row.name;
      EXPECT_EQ(t.tabs->activeTabIndex, Tab::INVENTORY) << row.name;
    } else {
      EXPECT_FALSE(t.tabs->IsCharacterSheetShown()) << row.name;
      // Only a rise is asked for, not a gain of exactly 40.
      EXPECT_GT(t.gear->money, before) << row.name;
    }
  }
}

TEST(LootList, TakeAllIntoTooFewSlotsTakesWhatFitsInOrderAndSaysSoOnce) {
  LootTab t;
  std::vector<ItemPtr> items;
  for (int i = 0; i < 5; ++i) items.push_back(t.Sellable(10 + i));
  // AddLoot puts each item in front, so items[4] goes in first and items[0] last to end up on top.
  for (auto it = items.rbegin(); it != items.rend(); ++it) t.gear->AddLoot(*it);  // list order = items
  t.LeaveFree(3);
  t.Open();
  t.list->TakeAll();
  // With three slots free, items 0, 1 and 2 are carried. Items 3 and 4 stay listed, which makes
  // items[3] the new top row, and the sheet stays open because loot is left.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(t.Carried(items[i]), i < 3) << i;
  EXPECT_TRUE(t.Full());
  ASSERT_EQ(t.list->Rows().size(), 2u);
  EXPECT_EQ(t.list->Rows()[0]->item, items[3]);
  EXPECT_TRUE(t.tabs->IsCharacterSheetShown());
}

// Every way into the bags asks for room: a full inventory leaves the item in the loot with the
// message, and no item lands in a slot no panel shows.
TEST(LootList, TakingOrEquippingIntoAFullInventoryLeavesTheItemInTheLoot) {
  enum class Way { Selected, RowControl, EquipOverWorn };
  for (Way way : {Way::Selected, Way::RowControl, Way::EquipOverWorn}) {
    LootTab t;
    auto old = test::items::ArmorPiece(S::HELMET, 1, {});
    // The worn helmet matters for EquipOverWorn: swapping it out needs a bag slot, and with none
    // free the swap must be refused and the old helmet kept on.
    t.gear->EquipItem(old);
    auto helmet = test::items::ArmorPiece(S::HELMET, 5, {});
    helmet->price = 50;
    t.gear->AddLoot(helmet);
    t.LeaveFree(0);
    t.Open();
    // The helmet is the only row and opening selects it, so the two calls on the selected item
    // need no click first.
    switch (way) {
      case Way::Selected: t.list->TakeSelectedItem(); break;
      case Way::RowControl: t.list->Rows()[0]->TakeItem(); break;
      case Way::EquipOverWorn: t.list->EquipSelectedItem(); break;
    }
    EXPECT_TRUE(t.Looted(helmet)) << static_cast<int>(way);
    EXPECT_FALSE(t.Carried(helmet)) << static_cast<int>(way);
    EXPECT_EQ(t.gear->helmet, old) << static_cast<int>(way);
    EXPECT_TRUE(t.Full()) << static_cast<int>(way);
    EXPECT_EQ(t.list->Rows().size(), 1u) << static_cast<int>(way);
  }
}

// The old helmet moves into the bags and the new one goes from the loot to the hero without
// passing through them. That empties the list, so the inventory tab follows as it does after
// taking everything.
TEST(LootList, EquippingOverAWornItemCarriesTheOldOneAndCountsAsTaken) {
  LootTab t;
  auto old = test::items::ArmorPiece(S::HELMET, 1, {});
  t.gear->EquipItem(old);
  auto helmet = test::items::ArmorPiece(S::HELMET, 5, {});
  t.gear->AddLoot(helmet);
  t.Open();
  t.list->EquipSelectedItem();
  EXPECT_EQ(t.gear->helmet, helmet);
  EXPECT_TRUE(t.Carried(old));
  EXPECT_FALSE(t.Carried(helmet));
  EXPECT_FALSE(t.Looted(helmet));
  EXPECT_TRUE(t.list->anyLootTaken);
  t.Frames(6);
  EXPECT_EQ(t.tabs->activeTabIndex, Tab::INVENTORY);
}

// The total shown is the gold selling all brings: no unique item, no gem.
TEST(LootList, TheSellAllTotalIsWhatSellAllPays) {
  LootTab t;
  auto unique = test::items::Weapon(S::MAIN_WEAPON, false, 1, 2, 0, {});
  unique->rarity = CustomRarity::UNIQUE;
  unique->price = 900;
  t.gear->AddLoot(unique);
  t.gear->AddLoot(CustomItemGenerator::GenerateMoney(CustomItemType::GEM, 0));
  t.gear->AddLoot(CustomItemGenerator::GenerateMoney(CustomItemType::MONEY, 30));
  t.gear->AddLoot(t.Sellable(120));
  t.gear->AddLoot(t.Sellable(75));
  t.Open();
  // Read before the sale, which changes the list. No figure is pinned: the test holds the total,
  // both labels and the gold really paid to one another.
  const std::int64_t total = t.list->SellAllTotal();
  EXPECT_GT(total, 0);
  EXPECT_EQ(t.list->sellAllButtonText->text, std::to_string(total));
  EXPECT_EQ(t.list->sellAllDialogText->text, std::to_string(total));
  const std::int64_t before = t.gear->money;
  t.list->ShowSellAllDialog();
  t.Frames(1);
  // While the dialog is up, switching tabs is blocked.
  EXPECT_TRUE(t.gui.forbidTabSwitch);
  t.list->SellAll();
  EXPECT_EQ(t.gear->money - before, total);
  EXPECT_TRUE(t.Looted(unique));
}

TEST(LootList, ClosingTheTabBanksTheGoldStillListed) {
  LootTab t;
  t.rt.CreateObject("Store").AddComponent<InAppPurchaseManager>();  // gems and gold are banked with the store up
  t.gear->AddLoot(t.Sellable(100));
  t.gear->AddLoot(CustomItemGenerator::GenerateMoney(CustomItemType::MONEY, 25));
  t.Open();
  // Taken after opening, so the rise can only come from closing the tab.
  const std::int64_t before = t.gear->money;
  t.tabs->HidePanels();
  t.Frames(6);
  EXPECT_GT(t.gear->money, before);
  // Of the two entries only one is left: the gold is gone from the list and the unsold item waits
  // in the loot.
  ASSERT_EQ(t.gear->lootedItems.size(), 1u);
}

// A scripted gamepad walks the real sheet through the virtual source: from take all up the rows,
// right to the equip button, and a submit there puts the described weapon on.
TEST(LootList, AScriptedGamepadWalksTheRowsToEquipAndPutsTheWeaponOn) {
  LootTab t;
  engine::SceneObject& events = t.rt.CreateObject("EventSystem");
  engine::ui::EventSystem& system = events.AddComponent<engine::ui::EventSystem>();
  events.AddComponent<platform::UIInputModule>();
  t.rt.CreateObject("Navigation").AddComponent<UINavigationManager>();
  AutoTestVirtualActions::Enable();
  platform::InputSystem::Get().ConnectJoystick("Pad");
  // Lets the event system, navigation and pad come up before the tab opens and focus is placed.
  t.Frames(4);
  auto sword = test::items::Weapon(S::MAIN_WEAPON, false, 5, 9, 0, {});
  ItemPtr bone = t.Sellable(10);
  t.gear->AddLoot(bone);
  t.gear->AddLoot(sword);  // newest first: the sword's row is on top
  t.Open();
  // The focused object's name, a row's as "row N".
  const auto focused = [&system, &t] {
    const engine::SceneObject* o = system.currentSelectedGameObject();
    if (!o) return std::string("-");
    const auto& rows = t.list->Rows();
    // Focus sits on a control directly under the row, not on the row itself, so the parent is
    // compared.
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (o->transform().parent() == &rows[i]->transform()) return "row " + std::to_string(i);
    return o->GetName();
  };
  EXPECT_EQ(focused(), "TakeAll");
  struct Push {
    const char* axis;
    float value;
    const char* focus;
  };
  // Row 0 is the sword and row 1 the bone. Up from the button below enters at the bottom row, so
  // the first push gives row 1 and the second row 0.
  const Push walk[] = {{PlayerControls::ACTION_UI_VERTICAL, 1, "row 1"},
                       {PlayerControls::ACTION_UI_VERTICAL, 1, "row 0"},
                       {PlayerControls::ACTION_UI_VERTICAL, 1, "row 0"},  // the top row ends the column
                       {PlayerControls::ACTION_UI_VERTICAL, -1, "row 1"},
                       {PlayerControls::ACTION_UI_VERTICAL, 1, "row 0"},
                       {PlayerControls::ACTION_UI_HORIZONTAL, 1, "Equip"}};
  for (const Push& p : walk) {
    // Each push is held for one frame and released for one, so that repeated pushes in the same
    // direction count as separate steps.
    AutoTestVirtualActions::SetAxis(p.axis, p.value);
    t.Frames(1);
    AutoTestVirtualActions::SetAxis(p.axis, 0);
    t.Frames(1);
    EXPECT_EQ(focused(), p.focus) << p.axis;
  }
  // No row was clicked: the description followed the focus to row 0 and kept the sword when focus
  // moved on to the button. The submit below equips whatever is described.
  ASSERT_EQ(t.list->itemDescription->selectedItem, sword);
  AutoTestVirtualActions::SetButton(PlayerControls::ACTION_UI_SUBMIT, true);
  t.Frames(1);
  AutoTestVirtualActions::SetButton(PlayerControls::ACTION_UI_SUBMIT, false);
  t.Frames(1);
  EXPECT_EQ(t.gear->mainWeapon, sword);
  EXPECT_TRUE(t.Looted(bone));
  ASSERT_EQ(t.list->Rows().size(), 1u);
  // Virtual input is switched by static calls, not by the scene, so the test turns it off itself.
  AutoTestVirtualActions::Disable();
}

}  // namespace
}  // namespace game
