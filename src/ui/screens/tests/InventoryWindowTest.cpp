// The inventory window as the sheet shows it: a hero, the twelve worn slots, four bag positions of
// 20 slots each and the description panel, opened directly and driven through its slots and
// buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "foundation/CustomTextUtils.h"
#include "foundation/CustomUtils.h"
#include "items/tests/EquipmentTestItems.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "session/GameData.h"
#include "dungeon/LevelManager.h"
#include "foundation/TomeLocalizedBehaviour.h"
#include "stats/tests/StatTestScene.h"
#include "types/CustomConstants.h"
#include "types/Difficulty.h"
#include "types/ScopedConstantOverride.h"
#include "player/PlayerControls.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "ui/framework/ScreenRects.h"
#include "ui/frontend/UIMenuInfoPanel.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/inventory/InventoryWindowLayout.h"
#include "ui/screens/inventory/UIBuyDialogs.h"
#include "ui/screens/inventory/UIInventorySlot.h"
#include "ui/screens/inventory/UIItemDescription.h"
#include "ui/screens/inventory/UIItemDialogs.h"
#include "ui/screens/inventory/InventoryRules.h"
#include "ui/screens/inventory/UIShopList.h"
#include "ui/screens/tests/SheetTestScene.h"
#include "items/CustomPotion.h"
#include "world/TipManager.h"

namespace game {
namespace {

using namespace test::items;
using S = CustomSlotType;

// Step for tests that watch something move within a second. Helpers that must leave the double-tap
// interval behind step a whole second instead.
constexpr float kFrame = 0.1f;

// A carried item with no equipment slot, used to fill positions. Each call makes a new object, and
// the tests compare pointers, so two results are never equal to each other.
ItemPtr Thing() { return std::make_shared<CustomItem>(CustomItemType::QUEST_BONE_SKULL, 10); }

// The window is built on an inactive object, so a test first sets up the gear and then calls Open,
// which activates it. The base scene supplies the gear, hero, menu and message objects that the
// checks read. Member order matters: `window` is built from `root`, and derived fixtures use both
// in their own members.
class InventoryWindow : public ::testing::Test, protected test::SheetScene {
 protected:
  engine::SceneObject& root = Inactive("InventoryTab");
  UIInventoryWindow& window = AddInventoryWindow(root);
  UIItemDescription* description = nullptr;
  engine::ui::Button* sellButton = nullptr;
  UIEquipmentPanel* equipment = nullptr;
  std::array<UIBagSlot*, 4> bagSlots{};
  std::array<UIInventoryPanel*, 4> panels{};
  UIBuyDescriptionDialog* unlockDialog = nullptr;
  UINotEnoughGemsDialog* notEnoughGems = nullptr;

  // Copies plain pointers out of the window once. They don't follow a later change of the window's
  // references, so a test that swaps a dialog must keep its own pointer to the new one.
  InventoryWindow() {
    description = window.Description();
    sellButton = description->sellButton.Get();
    equipment = window.equipmentPanel.Get();
    bagSlots = window.BagSlots();
    panels = window.Panels();
    unlockDialog = window.buyUnlockDialog.Get();
    notEnoughGems = window.notEnoughGemsDialog.Get();
  }

  engine::SceneObject& Inactive(const std::string& name) {
    engine::SceneObject& o = scene.rt.CreateObject(name);
    o.SetActive(false);
    return o;
  }
  engine::SceneObject& Child(const std::string& name, engine::SceneObject& parent) {
    engine::SceneObject& o = scene.rt.CreateObject(name);
    o.transform().SetParent(&parent.transform(), false);
    return o;
  }
  // Carried at a saved position.
  template <class Item>
  std::shared_ptr<Item> Carry(std::shared_ptr<Item> item, std::int32_t id) {
    // The position is written after the add, so the test's id stands whatever the add assigned.
    // Nothing checks it for duplicates: two items may be given position 3 on purpose, and the
    // window has to settle that on opening.
    gear.AddItemToInventory(item);
    item->inventorySlot = id;
    gear.MarkInventoryDirty();
    return item;
  }
  // A test that changes the gear and opens again first sets `root` inactive, so that this call is
  // a real activation and the window loads the new state.
  void Open() {
    root.SetActive(true);
    scene.rt.StepFrames(1, 1.0f);  // a first touch is then no double tap
  }
  // Ids run on across the four panels, 20 to each: 27 is 27 / 20 = panel 1 and 27 % 20 = slot 7.
  // The id must lie from 0 to 79. A position beyond the capacity of the worn bag still gives its
  // hidden slot, which some tests use as a target.
  UIInventorySlot& SlotAt(std::int32_t id) { return *panels[static_cast<std::size_t>(id / 20)]->slots[id % 20]; }
  // A finger dragging the item of one slot onto another through the screen's rectangles, as the
  // player does: press, move in two steps, lift.
  static engine::Vec2 Centre(UISlotBase& slot) {
    // Goes from the slot's rectangle to a canvas point and from there to the screen, the space the
    // pointer works in. The slot must have a RectTransform, as the result is dereferenced
    // unchecked.
    const auto* rect = slot.sceneObject().GetComponent<engine::ui::RectTransform>();
    return engine::ui::RectTransformUtility::ScreenPointOf(*rect, engine::ui::RectTransformUtility::CanvasPoint(*rect));
  }
  void PointerDrag(UISlotBase& from, UISlotBase& to) {
    engine::ui::PointerInput& pointer = engine::ui::PointerInput::Current();
    // Both points are taken before the press, so nothing the press changes on screen can shift the
    // target during the gesture.
    const engine::Vec2 start = Centre(from), end = Centre(to);
    // The same pointer id 0 is passed throughout, which makes the four calls one gesture. Unlike
    // calling OnDrop directly, this depends on what lies under the finger at each point.
    pointer.Down(0, start);
    pointer.Move(0, (start + end) * 0.5f);
    pointer.Move(0, end);
    pointer.Up(0, end);
    scene.rt.StepFrames(1, 1.0f);
  }
  // Calls the slot's handlers directly with no event data, so the result does not depend on the
  // layout or on anything lying over the slot. On a filled slot this selects the item, which
  // equipping, selling and dropping then work on.
  void Press(UISlotBase& slot) {
    slot.OnPointerDown(nullptr);
    slot.OnPointerUp(nullptr);
    scene.rt.StepFrames(1, 1.0f);  // past the double-tap interval
  }
  // Compares the phrase key rather than the displayed text, so the checks hold in whatever
  // language is loaded.
  bool Menu(const std::string& key) const { return menu.IsDisplayingMessage(key); }
  // Looks for this very object, not for an equal item.
  bool Loot(const ItemPtr& item) const {
    return std::find(gear.lootedItems.begin(), gear.lootedItems.end(), item) != gear.lootedItems.end();
  }
};

// The saved ids are 3, 3, none, none and 0. `second` ends at 1 rather than 0 although `atZero` is
// carried last, so valid saved positions have to be claimed before any displaced or unplaced item
// is given a free slot. Placing items in a single pass would break this.
TEST_F(InventoryWindow, ReloadPlacesSavedPositionsFirstHolderWins) {
  ItemPtr first = Carry(Thing(), 3);
  ItemPtr second = Carry(Thing(), 3);
  ItemPtr unplaced = Carry(Thing(), CustomItem::SLOT_NOT_ASSIGNED);
  ItemPtr key = Carry(std::make_shared<CustomItem>(CustomItemType::KEY_GOLD, 0), CustomItem::SLOT_NOT_ASSIGNED);
  ItemPtr atZero = Carry(Thing(), 0);
  Open();
  struct Row {
    const char* name;
    ItemPtr item;
    std::int32_t id;
  } rows[] = {{"saved first at 3 keeps it", first, 3},
              {"the second holder of 3 goes to the first free slot", second, 1},
              {"an unplaced item takes the next free slot", unplaced, 2},
              {"a key takes the last free slot", key, 19},
              {"a free saved position is kept", atZero, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Both directions are checked: the item's stored id, and the slot that shows it. A reload that
    // updated only one of them would fail here.
    EXPECT_EQ(row.item->inventorySlot, row.id);
    EXPECT_EQ(SlotAt(row.id).item, row.item);
  }
}

// Position 1 is unlocked and holds a bag of 8, position 2 stays locked and empty. That covers the
// three looks of a position besides the inventory's own: counted, without a count, and locked.
TEST_F(InventoryWindow, BagPositionShowsItsSlotCountAndCountsUsedSlots) {
  gear.bag1Unlocked = true;
  gear.EquipBag(Bag(8, {}), 1);
  // Position 1 begins at id 20, so 20, 21 and 27 are its slots 0, 1 and 7. The last is the highest
  // a bag of eight has, and all three count, giving 3/8.
  for (std::int32_t id : {20, 21, 27}) Carry(Thing(), id);
  for (std::int32_t id = 0; id < 12; ++id) Carry(Thing(), id);
  Open();
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(panels[1]->slots[i]->sceneObject().activeSelf(), i < 8);
    // Being hidden is not enough: a slot beyond the bag's size must also be disabled, since a drop
    // can be sent to it without a touch on it.
    EXPECT_EQ(panels[1]->slots[i]->disabled, i >= 8);
  }
  EXPECT_EQ(bagSlots[1]->slotCount->text, "3/8");
  EXPECT_EQ(bagSlots[0]->slotCount->text, "12/20");
  EXPECT_FALSE(bagSlots[2]->slotCount->enabled());  // an empty position shows no count
  EXPECT_FALSE(panels[2]->slots[0]->sceneObject().activeSelf());
  EXPECT_TRUE(bagSlots[2]->lockedObject->activeSelf());
  EXPECT_FALSE(bagSlots[1]->lockedObject->activeSelf());
}

TEST_F(InventoryWindow, EquippingAWeaponPutsTheOldOneWhereTheNewOneWas) {
  auto old = Weapon(S::MAIN_WEAPON, false, 2, 4, 0, {});
  gear.EquipItem(old);
  auto sword = Carry(Weapon(S::MAIN_WEAPON, false, 5, 9, 0, {}), 5);
  // A filled neighbour at 6. After a sale the selection moves to the next filled slot, so this
  // item makes sure the last selection check tells that rule apart from following the swapped-out
  // weapon.
  Carry(Thing(), 6);
  Open();
  Press(SlotAt(5));
  ASSERT_EQ(description->selectedItem, sword);
  EXPECT_TRUE(UIItemDescription::Shown(description->equipButton));
  window.EquipSelectedItemByButton();
  EXPECT_EQ(gear.mainWeapon, sword);
  EXPECT_EQ(old->inventorySlot, 5);
  EXPECT_EQ(SlotAt(5).item, old);
  EXPECT_EQ(equipment->mainWeapon->item, sword);
  EXPECT_EQ(description->selectedItem, old);  // the old weapon is shown where it went
  // A worn item must leave the carried list. Were it in both, the next load of the window would
  // also give it an inventory slot.
  EXPECT_TRUE(std::find(gear.inventoryItems.begin(), gear.inventoryItems.end(), sword) == gear.inventoryItems.end());
}

TEST_F(InventoryWindow, AGamepadChoosesASlotWithSubmitAndEquipsWithTheButton) {
  // The event system has to exist before the window opens and before the lambda below uses it.
  engine::ui::EventSystem& events = scene.rt.CreateObject("EventSystem").AddComponent<engine::ui::EventSystem>();
  auto old = Weapon(S::MAIN_WEAPON, false, 2, 4, 0, {});
  gear.EquipItem(old);
  auto sword = Carry(Weapon(S::MAIN_WEAPON, false, 5, 9, 0, {}), 5);
  auto thing = Carry(Thing(), 6);
  Open();
  // Submit acts on whatever is selected, so the selection is set first. Taking a scene object lets
  // the same helper drive slots and buttons.
  const auto submitOn = [&](engine::SceneObject& target) {
    events.SetSelectedGameObject(&target);
    events.Submit();
  };
  submitOn(SlotAt(6).sceneObject());
  ASSERT_EQ(description->selectedItem, thing);
  // An empty slot chooses nothing: the last choice stays.
  submitOn(SlotAt(9).sceneObject());
  EXPECT_EQ(description->selectedItem, thing);
  submitOn(SlotAt(5).sceneObject());
  ASSERT_EQ(description->selectedItem, sword);
  EXPECT_TRUE(SlotAt(5).selected);
  EXPECT_FALSE(SlotAt(6).selected);
  // A second submit is no double tap: nothing is put on until the equip button is pressed.
  submitOn(SlotAt(5).sceneObject());
  // The old weapon must still be worn after two submits on the same slot, where two quick touches
  // would count as a double tap.
  EXPECT_EQ(gear.mainWeapon, old);
  ASSERT_TRUE(UIItemDescription::Shown(description->equipButton));
  submitOn(description->equipButton->sceneObject());
  EXPECT_EQ(gear.mainWeapon, sword);
  EXPECT_EQ(SlotAt(5).item, old);
  // The sell button sells what the description shows.
  submitOn(SlotAt(6).sceneObject());
  // Read before the sale, as the check needs the difference. The expected gain comes from the
  // item's own SellPrice, so a change of the price formula does not touch this test.
  const std::int64_t money = gear.money;
  submitOn(sellButton->sceneObject());
  EXPECT_EQ(gear.money, money + thing->SellPrice());
  EXPECT_EQ(SlotAt(6).item, nullptr);
}

// A gamepad moves items as a finger does, with the confirm held: pressed on a filled slot it
// chooses and picks the item up, the focus moves on, and the release drops it on the slot the
// focus is on. Released where it was picked up, or cancelled on the way, nothing moves.
TEST_F(InventoryWindow, AGamepadMovesItemsWithTheConfirmHeldWhileTheFocusMoves) {
  engine::ui::EventSystem& events = scene.rt.CreateObject("EventSystem").AddComponent<engine::ui::EventSystem>();
  // Switches input to simulated buttons until the Disable at the end. The body uses EXPECT and no
  // ASSERT, because a failed ASSERT would return early and leave the simulated input on for later
  // tests.
  AutoTestVirtualActions::Enable();
  ItemPtr a = Carry(Thing(), 0);
  ItemPtr b = Carry(Thing(), 1);
  auto sword = Carry(Weapon(S::MAIN_WEAPON, false, 5, 9, 0, {}), 2);
  Open();
  const auto step = [&] { scene.rt.StepFrames(1, kFrame); };
  // Confirm down on `from`, the focus to `to`, optionally cancel, then the release.
  const auto move = [&](UISlotBase& from, UISlotBase& to, bool cancel) {
    events.SetSelectedGameObject(&from.sceneObject());
    // The button is held down before Submit is sent, so that the window finds the confirm held
    // when the slot receives it. With the button up, this would be a plain choice with no pick-up.
    AutoTestVirtualActions::SetButton("UISubmit", true);
    events.Submit();
    step();
    EXPECT_TRUE(window.beingDragged) << "picked up";
    events.SetSelectedGameObject(&to.sceneObject());
    step();
    if (cancel) {
      // Cancel is pressed and let go while the confirm is still held. The release that follows
      // must then do nothing, which is the case the row is about.
      AutoTestVirtualActions::SetButton(PlayerControls::ACTION_UI_CANCEL, true);
      step();
      AutoTestVirtualActions::SetButton(PlayerControls::ACTION_UI_CANCEL, false);
    }
    AutoTestVirtualActions::SetButton("UISubmit", false);
    step();
    step();
    EXPECT_FALSE(window.beingDragged) << "put down";
  };
  // The rows form one sequence and cannot be reordered: each starts from the positions the
  // previous one left. `a` goes 0 to 7, then trades with `b` so that `a` is at 1 and `b` at 7. The
  // sword goes from 2 to the hand and at the end to 19. The expectations are functions because
  // they must read the state after their own move.
  const struct {
    const char* what;
    UISlotBase& from;
    UISlotBase& to;
    bool cancel;
    std::function<void()> expect;
  } moves[] = {
      {"onto an empty slot", SlotAt(0), SlotAt(7), false, [&] {
         EXPECT_EQ(a->inventorySlot, 7);
         EXPECT_EQ(SlotAt(0).item, nullptr);
       }},
      {"onto a filled slot: a swap", SlotAt(7), SlotAt(1), false, [&] {
         EXPECT_EQ(a->inventorySlot, 1);
         EXPECT_EQ(b->inventorySlot, 7);
       }},
      {"a sword onto its worn slot: put on", SlotAt(2), *equipment->mainWeapon, false, [&] {
         EXPECT_EQ(gear.mainWeapon, sword);
         EXPECT_EQ(equipment->mainWeapon->item, sword);
       }},
      {"released where it was picked up", SlotAt(1), SlotAt(1), false, [&] {
         EXPECT_EQ(a->inventorySlot, 1);
         EXPECT_EQ(description->selectedItem, a) << "still chosen";
       }},
      {"cancelled on the way", SlotAt(7), SlotAt(12), true, [&] {
         EXPECT_EQ(b->inventorySlot, 7);
         EXPECT_EQ(SlotAt(12).item, nullptr);
       }},
      {"a worn sword onto an inventory slot: taken off there", *equipment->mainWeapon, SlotAt(19), false, [&] {
         EXPECT_EQ(gear.mainWeapon, nullptr);
         EXPECT_EQ(sword->inventorySlot, 19);
       }},
  };
  for (const auto& m : moves) {
    SCOPED_TRACE(m.what);
    move(m.from, m.to, m.cancel);
    m.expect();
  }
  AutoTestVirtualActions::Disable();
}

// Covers both directions of the rule and a case where it must not apply. A shield put on beside a
// two-handed sword leaves only the shield, a two-handed sword put on beside a shield leaves only
// the sword, and a one-handed sword leaves both worn.
TEST_F(InventoryWindow, TwoHandsAndAnOffHandAreNeverWornTogether) {
  struct Row {
    const char* name;
    bool twoHandedWorn;
    bool shieldWorn;
    bool equipShield;      // else a main weapon
    bool twoHandedNew;     // the main weapon put on
    bool expectMain, expectShield;
  } rows[] = {{"a shield beside a two-handed sword takes the sword off", true, false, true, false, false, true},
              {"a two-handed sword beside a shield takes the shield off", false, true, false, true, true, false},
              {"a one-handed sword keeps the shield", false, true, false, false, true, true}};
  // One row after the other in this window, each starting from bare hands.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Back to bare hands. What UnequipItem returns is also taken out of the inventory, so gear
    // from the row before can't take up space or be equipped again. The result is null when
    // nothing was worn in that slot.
    for (S type : {S::MAIN_WEAPON, S::OFFHAND})
      if (auto off = gear.UnequipItem(type)) gear.RemoveItemFromInventory(off);
    gear.inventoryItems.clear();
    gear.MarkInventoryDirty();
    if (row.twoHandedWorn) gear.EquipItem(Weapon(S::MAIN_WEAPON, true, 5, 9, 0, {}));
    if (row.shieldWorn) gear.EquipItem(Shield(10, 5, {}));
    // Both arms are converted to ItemPtr because the conditional operator needs one common type,
    // and pointers to different item classes do not give it one.
    ItemPtr item =
        row.equipShield ? ItemPtr(Shield(10, 5, {})) : ItemPtr(Weapon(S::MAIN_WEAPON, row.twoHandedNew, 5, 9, 0, {}));
    Carry(item, 4);
    // Closing first makes Open a new activation, so the window shows this row's gear and not that
    // of the row before.
    root.SetActive(false);
    Open();
    Press(SlotAt(4));
    window.EquipSelectedItemByButton();
    EXPECT_EQ(gear.mainWeapon != nullptr, row.expectMain);
    EXPECT_EQ(gear.offHand != nullptr, row.expectShield);
    // The rule itself, checked apart from the table, so that a wrong expectation in a row can't
    // hide a breach of it.
    EXPECT_FALSE(gear.IsMainWeaponTwoHanded() && gear.offHand);
    EXPECT_TRUE(gear.lootedItems.empty());  // the item taken off found room in the bags
  }
}

// Two items come off and only one place is free. Putting on the two-handed sword vacates position
// 7, the old sword takes it, and the shield finds the other 19 positions filled and no bag worn,
// so it has to go to the loot.
TEST_F(InventoryWindow, AnItemTakenOffIntoAFullInventoryGoesToTheLootWithTheMessage) {
  gear.EquipItem(Weapon(S::MAIN_WEAPON, false, 2, 4, 0, {}));
  auto shield = Shield(10, 5, {});
  gear.EquipItem(shield);
  auto twoHanded = Carry(Weapon(S::MAIN_WEAPON, true, 5, 9, 0, {}), 7);
  // Position 7 is left out because the two-handed sword is there; together they fill all 20.
  for (std::int32_t id = 0; id < 20; ++id)
    if (id != 7) Carry(Thing(), id);
  Open();
  Press(SlotAt(7));
  window.EquipSelectedItemByButton();
  EXPECT_EQ(gear.mainWeapon, twoHanded);
  EXPECT_EQ(gear.offHand, nullptr);
  EXPECT_TRUE(Loot(shield));
  // An item in the loot must give up its position. A stale id would claim a slot that belongs to
  // something else if the item were carried again.
  EXPECT_EQ(shield->inventorySlot, CustomItem::SLOT_NOT_ASSIGNED);
  EXPECT_TRUE(Menu("main__general__inventory_full_unusable_equipment"));
  // Every carried item is on a shown slot: nothing hides at a position no panel shows.
  for (const ItemPtr& item : gear.inventoryItems) EXPECT_EQ(SlotAt(item->inventorySlot).item, item);
}

// Two refusal rules in one run: equipment can come off as long as any shown slot is free, but a
// bag can come off only when it is empty. The first half puts the sword into the bag, which then
// holds two items when the second half tries to take it off.
TEST_F(InventoryWindow, TakingOffNeedsRoomAndAFilledBagStays) {
  auto sword = Weapon(S::MAIN_WEAPON, false, 2, 4, 0, {});
  gear.EquipItem(sword);
  for (std::int32_t id = 0; id < 20; ++id) Carry(Thing(), id);
  gear.bag1Unlocked = true;
  auto bag = Bag(8, {});
  gear.EquipBag(bag, 1);
  Carry(Thing(), 20);
  Open();
  equipment->mainWeapon->OnPointerDown(nullptr);
  ASSERT_EQ(description->selectedItem, sword);
  EXPECT_TRUE(UIItemDescription::Shown(description->unequipButton));
  EXPECT_FALSE(UIItemDescription::Shown(description->sellButton));
  // Room only in bag 1: the sword goes there.
  EXPECT_TRUE(window.UnequipSelectedItem());
  EXPECT_EQ(gear.mainWeapon, nullptr);
  // Ids 0 to 19 and 20 are taken, and the bag of eight ends at 27. So 21 to 27 are the possible
  // places, and the test does not fix which one is used.
  EXPECT_GE(sword->inventorySlot, 21);
  EXPECT_LT(sword->inventorySlot, 28);

  // Lets the double-tap interval run out before the next touch, as Press does for itself.
  scene.rt.StepFrames(1, 1.0f);
  bagSlots[1]->OnPointerDown(nullptr);
  ASSERT_EQ(description->selectedItem, bag);
  // The false result and the message belong together: the caller learns of the refusal and so does
  // the player.
  EXPECT_FALSE(window.UnequipSelectedItem());
  EXPECT_TRUE(Menu("main__general__inventory_bag_cannot_unequip_has_items"));
  EXPECT_EQ(gear.bag1, bag);
}

// A drag starts by pressing the source (which selects its item) and ends on the target.
TEST_F(InventoryWindow, DragAndDropMovesSwapsAndEquips) {
  gear.bag1Unlocked = true;
  gear.EquipBag(Bag(8, {}), 1);
  ItemPtr a = Carry(Thing(), 0);
  ItemPtr b = Carry(Thing(), 1);
  auto sword = Carry(Weapon(S::MAIN_WEAPON, false, 5, 9, 0, {}), 2);
  auto ring = Carry(Accessory(CustomItemType::RING, S::RING, {}), 3);
  Open();
  // Sends the drop straight to the target's handler. That also reaches a hidden slot, which no
  // finger could hit and which one of the moves below needs.
  const auto drag = [&](UIItemSlot& from, UIItemSlot& to) {
    Press(from);
    to.OnDrop(&from);
  };

  drag(SlotAt(0), SlotAt(5));  // onto an empty slot: only its id changes
  EXPECT_EQ(a->inventorySlot, 5);
  EXPECT_EQ(SlotAt(0).item, nullptr);
  EXPECT_EQ(b->inventorySlot, 1);

  drag(SlotAt(5), SlotAt(1));  // onto a filled slot: the two ids swap
  EXPECT_EQ(a->inventorySlot, 1);
  EXPECT_EQ(b->inventorySlot, 5);
  EXPECT_EQ(SlotAt(1).item, a);
  EXPECT_EQ(SlotAt(5).item, b);

  // The target only says that the item is to be worn. The item's own slot type decides where, so
  // the shield slot stays empty and the sword goes to the main hand.
  drag(SlotAt(2), *equipment->offHand);  // a sword on the shield slot goes on in its own slot
  EXPECT_EQ(gear.mainWeapon, sword);
  EXPECT_EQ(gear.offHand, nullptr);
  EXPECT_EQ(equipment->mainWeapon->item, sword);

  // Id 30 is slot 10 of position 1, past the eight the bag has. Accepting the drop would put the
  // ring where no panel shows it.
  drag(SlotAt(3), SlotAt(20 + 10));  // a slot beyond the bag's eight takes nothing
  EXPECT_EQ(ring->inventorySlot, 3);
  drag(SlotAt(3), SlotAt(20 + 7));  // the last shown slot of bag 1 does
  EXPECT_EQ(ring->inventorySlot, 27);
  // The ring is the bag's one item, so the count has followed the drop without the window being
  // opened again.
  EXPECT_EQ(bagSlots[1]->slotCount->text, "1/8");

  drag(*equipment->mainWeapon, SlotAt(0));  // worn item onto an empty inventory slot: taken off there
  EXPECT_EQ(gear.mainWeapon, nullptr);
  EXPECT_EQ(sword->inventorySlot, 0);
}

// The same moves made with a finger on the laid-out window: the press selects, the release over
// another slot drops there; a release on no slot leaves everything where it was.
TEST_F(InventoryWindow, AFingerDragsItemsBetweenTheSlotsItIsReleasedOver) {
  ItemPtr a = Carry(Thing(), 0);
  auto sword = Carry(Weapon(S::MAIN_WEAPON, false, 5, 9, 0, {}), 2);
  Open();
  PointerDrag(SlotAt(0), SlotAt(7));
  EXPECT_EQ(a->inventorySlot, 7);
  EXPECT_EQ(SlotAt(7).item, a);
  // The drag flag has to be cleared by the release. While it is set the window treats an item as
  // being in the hand, and the tutorial hand stays hidden too.
  EXPECT_FALSE(window.beingDragged);
  PointerDrag(SlotAt(2), *equipment->mainWeapon);
  EXPECT_EQ(gear.mainWeapon, sword);
  EXPECT_EQ(equipment->mainWeapon->item, sword);
  PointerDrag(*equipment->mainWeapon, SlotAt(19));
  EXPECT_EQ(gear.mainWeapon, nullptr);
  EXPECT_EQ(sword->inventorySlot, 19);
  // Lifted over nothing of the window: no drop.
  engine::ui::PointerInput& pointer = engine::ui::PointerInput::Current();
  // Confirms that a touch at this point really hits slot 7. Without it the test could pass because
  // the press had missed the item and no drag had begun.
  EXPECT_EQ(pointer.Raycast(Centre(SlotAt(7))), &SlotAt(7).sceneObject());
  pointer.Down(0, Centre(SlotAt(7)));
  // A point near the corner of the screen, away from the slots. The release is given there too, so
  // the drag ends with no target under it.
  pointer.Move(0, {2.0f, 2.0f});
  pointer.Up(0, {2.0f, 2.0f});
  EXPECT_EQ(a->inventorySlot, 7);
  EXPECT_FALSE(window.beingDragged);
}

// A scroll dropped on equipment with no dialog to take it is refused with a message, never
// swallowed: both items stay where they were.
TEST_F(InventoryWindow, AScrollDroppedWhereNoDialogCanOpenIsRefusedVisibly) {
  auto armour = Carry(ArmorPiece(S::ARMOR, 10, {}), 0);
  auto scroll = Carry(std::make_shared<CustomEnchantScroll>(Table({{RPGStatType::Vitality, 4}}), CustomRarity::RARE,
                                                            CustomItemType::ENCHANT_SCROLL, 100),
                      1);
  // The scroll fits the armour, so the refusal checked below can come only from the absent dialog
  // and not from the pairing itself.
  ASSERT_TRUE(scroll->CanEnchant(armour.get()));
  window.enchantDialog = nullptr;  // a page laid without its dialogs
  Open();
  PointerDrag(SlotAt(1), SlotAt(0));
  EXPECT_TRUE(Menu("main__general__inventory_cannot_enchant"));
  EXPECT_EQ(SlotAt(0).item, armour);
  EXPECT_EQ(SlotAt(1).item, scroll);
  // The armour must not have been enchanted without the player having confirmed it.
  EXPECT_EQ(armour->enchantItem, nullptr);
}

TEST_F(InventoryWindow, ABusyHeroCannotDragATwoHandedWeaponOff) {
  auto twoHanded = Weapon(S::MAIN_WEAPON, true, 5, 9, 0, {});
  gear.EquipItem(twoHanded);
  Open();
  // The weapon is selected while the hero is still idle, and the hero becomes busy only
  // afterwards. That places the refusal at the drop, not at the selection.
  Press(*equipment->mainWeapon);
  hero.idle = false;
  hero.attackStarted = true;
  // The drop is called directly, so the refusal comes from the window's own rule. Weapon, target
  // slot and message are all checked, as a refusal must change nothing and still be seen.
  SlotAt(4).OnDrop(equipment->mainWeapon.Get());
  EXPECT_EQ(gear.mainWeapon, twoHanded);
  EXPECT_EQ(SlotAt(4).item, nullptr);
  EXPECT_TRUE(Menu("main__general__action_requires_idle_state"));
}

// The panel is driven directly and the window is never opened, because the buttons depend on the
// item and the level alone. Each row selects one item and reads four buttons.
TEST_F(InventoryWindow, TheDescriptionOffersWhatTheItemAllows) {
  auto worn = Weapon(S::MAIN_WEAPON, false, 2, 4, 0, {});
  gear.EquipItem(worn);
  auto tooHeavy = Weapon(S::MAIN_WEAPON, false, 2, 4, 0, {});
  // A requirement far above the test hero's strength, so that the item can be taken or sold but
  // not equipped.
  tooHeavy->requiredStrength = 999;
  auto elixir = std::make_shared<CustomPermanentStatElixir>();
  const auto shown = [&](const engine::Ref<engine::ui::Button>& b) { return UIItemDescription::Shown(b); };
  struct Row {
    const char* name;
    ItemPtr item;
    bool startLevel;
    bool equip, unequip, sell, take;
  } rows[] = {{"worn equipment: unequip and take, no sell", worn, false, false, true, false, true},
              {"equipment the hero cannot use: take, no equip", tooHeavy, false, false, false, true, true},
              {"a stat elixir is used", elixir, false, true, false, false, false},
              {"nothing is sold on the start level", Thing(), true, false, false, false, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Stays null except in the start-level row. It is destroyed at the end of that row, because
    // while it exists the level counts as the start level and would take the sell button away from
    // other items.
    LevelManager* levels = nullptr;
    if (row.startLevel) {
      levels = &scene.rt.CreateObject("LevelManager").AddComponent<LevelManager>();
      levels->difficultySettings.push_back({Difficulty::NORMAL, 1.0f, 1.0f, 1.0f});
      levels->currentDifficulty = Difficulty::NORMAL;
      levels->currentFloor = DungeonFloor::TUTORIAL;
      levels->currentLocation = CustomLocation::DUNGEON;
      // The row proves nothing unless the level set up here really counts as the start level.
      ASSERT_TRUE(LevelManager::IsStartLevel());
    }
    description->SelectItem(row.item);
    EXPECT_EQ(shown(description->equipButton), row.equip);
    EXPECT_EQ(shown(description->unequipButton), row.unequip);
    EXPECT_EQ(shown(description->sellButton), row.sell);
    EXPECT_EQ(shown(description->takeButton), row.take);
    if (levels) scene.rt.Destroy(&levels->sceneObject());
    scene.rt.StepFrames(1, kFrame);
  }
  // A null selection leaves the item shown; only Deselect clears it.
  description->SelectItem(worn);
  description->SelectItem(nullptr);
  EXPECT_EQ(description->selectedItem, worn);
  description->Deselect();
  EXPECT_EQ(description->selectedItem, nullptr);
}

// The item sells for 50, and the same 50 is the price to get it back. 49 gold is one short and
// hides the button, while 60 shows it and leaves 10 after the purchase.
TEST_F(InventoryWindow, TheBuyBackButtonFollowsTheGold) {
  engine::SceneObject& o = Child("BuyBack", description->sceneObject());
  description->buyBackButton = &o.AddComponent<engine::ui::Button>();
  ItemPtr sold = Carry(std::make_shared<CustomItem>(CustomItemType::QUEST_BONE_SKULL, 500), 0);
  gear.money = 0;
  Open();
  Press(SlotAt(0));
  window.SellSelectedItem();
  ASSERT_EQ(gear.money, 50);
  EXPECT_TRUE(UIItemDescription::Shown(description->buyBackButton));
  gear.money = 49;
  // The gold was written straight to the field, with no money event, so the test has to ask for
  // the refresh itself.
  description->RefreshBuyBackButton();
  EXPECT_FALSE(UIItemDescription::Shown(description->buyBackButton));
  EXPECT_EQ(description->BuyBackLastItem(), nullptr);  // refused: the item stays for later
  // A refused purchase must not take the item off the list, or the player would lose it for good.
  EXPECT_EQ(gear.buyBackItems.size(), 1u);
  gear.money = 60;
  description->RefreshBuyBackButton();
  EXPECT_TRUE(UIItemDescription::Shown(description->buyBackButton));
  window.BuyBackLastItem();
  EXPECT_EQ(gear.money, 10);
  EXPECT_TRUE(gear.buyBackItems.empty());
  // The slot is looked up through the item's id, since any free position is a valid place for it
  // to return to.
  EXPECT_EQ(SlotAt(sold->inventorySlot).item, sold);
}

// ---- Tutorial hints ----

class Tutorial : public InventoryWindow {
 protected:
  // These objects are built after the window but before Open, so the window finds a level and a
  // set of tips on its first frame.
  LevelManager& levels = scene.rt.CreateObject("LevelManager").AddComponent<LevelManager>();
  TipManager& tips = scene.rt.CreateObject("TipManager").AddComponent<TipManager>();
  engine::SceneObject& handIcon = scene.rt.CreateObject("TouchIconInventory");
  engine::SceneObject& exitButton = Child("Button (Exit)", root);
  Tutorial() {
    handIcon.AddComponent<engine::ui::Image>();
    // The hand shown by the tutorial is taken from this icon, so it needs its image before it is
    // handed over.
    gui.touchIconInventory = &handIcon;
    levels.difficultySettings.push_back({Difficulty::NORMAL, 1.0f, 1.0f, 1.0f});
    levels.currentDifficulty = Difficulty::NORMAL;
    StartLevel(true);
    for (TipId id : {TipId::TUTORIAL__OPEN_SARCOPHAGUS, TipId::TUTORIAL__EQUIP_WEAPON,
                     TipId::TUTORIAL__EQUIP_WEAPON_AND_POTION, TipId::TUTORIAL__EQUIP_POTION}) {
      TipManager::Tip tip;
      tip.id = id;
      // The sarcophagus tip is already completed and the three equip tips are open. That is the
      // state in which the window is expected to lead the player to the weapon and the potion.
      tip.completed = id == TipId::TUTORIAL__OPEN_SARCOPHAGUS;
      tips.tips.push_back(tip);
    }
  }
  // Only the floor differs between the two cases; the location is the dungeon in both. The tests
  // use this to switch the tutorial on and off while the window is open.
  void StartLevel(bool start) {
    levels.currentFloor = start ? DungeonFloor::TUTORIAL : DungeonFloor::MINES_2;
    levels.currentLocation = CustomLocation::DUNGEON;
  }
  // The hand may not exist yet when no hint has been given, so a null one counts as not shown.
  bool HandShown() const { return window.tutorialHand && window.tutorialHand->activeSelf(); }
  void Frames(int n) { scene.rt.StepFrames(n, kFrame); }
};

// Follows one pass through the hints. The sword comes first although the potion is carried too,
// and the potion's hint begins once the weapon is worn.
TEST_F(Tutorial, TheHandLeadsTheWeaponThenThePotionToTheirSlots) {
  auto sword = Carry(Weapon(S::MAIN_WEAPON, false, 2, 4, 0, {}), 3);
  auto potion = Carry(std::make_shared<CustomPotion>(), 6);
  Open();
  Frames(1);
  ASSERT_TRUE(HandShown());
  EXPECT_EQ(window.hintSource.Get(), &SlotAt(3));
  EXPECT_EQ(window.hintTarget.Get(), equipment->mainWeapon.Get());
  ASSERT_TRUE(window.tutorialHighlight);
  EXPECT_TRUE(window.tutorialHighlight->sceneObject().activeSelf());
  // The same hint keeps its clock; the source is selected for the player after 0.35 s.
  const float clock = window.hintTime;
  Frames(4);
  // The clock wraps at 1.35 s. Four frames add 0.4 s, so a clock at 0.1 would read 0.5 and one at
  // 1.0 would read 0.05 after the wrap. The tolerance covers the rounding of repeated float
  // additions.
  EXPECT_NEAR(window.hintTime, std::fmod(clock + 4 * kFrame, 1.35f), 1e-4f);
  EXPECT_EQ(description->selectedItem, sword);

  // No slot is pressed before this. It works on the selection the hint made, so it also shows that
  // the automatic choice is a real one.
  window.EquipSelectedItemByButton();
  Frames(1);
  EXPECT_EQ(window.hintSource.Get(), &SlotAt(6));
  EXPECT_EQ(window.hintTarget.Get(), equipment->potion.Get());
  EXPECT_LT(window.hintTime, 2 * kFrame);  // a new hint starts its clock again

  // Once a type was filled the hand never points at it again in this window's life.
  Press(*equipment->mainWeapon);
  window.UnequipSelectedItem();
  Frames(1);
  // The main hand is empty again and the sword is back in the inventory, which is exactly the
  // first hint's situation, yet it must not return.
  EXPECT_NE(window.hintTarget.Get(), equipment->mainWeapon.Get());
  (void)potion;
}

// Switches one condition at a time on a window that stays open, so the hand has to be decided anew
// each frame and not just at opening.
TEST_F(Tutorial, NoHandOutsideTheTutorialOrUnderADialog) {
  Carry(Weapon(S::MAIN_WEAPON, false, 2, 4, 0, {}), 3);
  StartLevel(false);
  Open();
  Frames(2);
  EXPECT_FALSE(HandShown());
  StartLevel(true);
  Frames(1);
  EXPECT_TRUE(HandShown());
  unlockDialog->sceneObject().SetActive(true);
  Frames(1);
  EXPECT_FALSE(HandShown());
  // The dialog is closed again before the drag begins, so that the last check can fail only on the
  // drag.
  unlockDialog->sceneObject().SetActive(false);
  window.beingDragged = true;
  Frames(1);
  EXPECT_FALSE(HandShown());
}

// The close hint appears after both the weapon and the potion are worn. It ends for good when the
// window is closed, so the second opening must not show it.
TEST_F(Tutorial, TheCloseButtonIsPointedAtOnceTheFirstEquipmentIsWornAndOnlyUntilClosed) {
  auto sword = Carry(Weapon(S::MAIN_WEAPON, false, 2, 4, 0, {}), 3);
  auto potion = Carry(std::make_shared<CustomPotion>(), 6);
  Open();
  // Opening with both items still unworn is what sets this flag. Opened with them already worn,
  // the window would have no first equipping to wait for.
  ASSERT_TRUE(window.tutorialInitialEquipPending);
  for (std::int32_t id : {3, 6}) {
    Press(SlotAt(id));
    window.EquipSelectedItemByButton();
  }
  ASSERT_EQ(gear.mainWeapon, sword);
  ASSERT_EQ(gear.potion, potion);
  Frames(1);
  ASSERT_TRUE(window.tutorialCloseHint);
  EXPECT_TRUE(window.tutorialCloseHint->activeSelf());
  EXPECT_FALSE(HandShown());
  root.SetActive(false);  // closing while it shows
  // Closing marks the hint as finished. The object is kept, which is why the check after reopening
  // can still ask whether it is active.
  EXPECT_TRUE(window.tutorialCloseHintFinished);
  Open();
  Frames(1);
  EXPECT_FALSE(window.tutorialCloseHint->activeSelf());
}

TEST_F(Tutorial, TheEquipTargetPulsesOnTheEmptySlotOutsideTheTutorial) {
  StartLevel(false);
  auto ring = Carry(Accessory(CustomItemType::RING, S::RING, {}), 2);
  auto bag = Carry(Bag(8, {}), 4);
  Open();
  Press(SlotAt(2));
  ASSERT_EQ(description->selectedItem, ring);
  EXPECT_EQ(window.selectionTarget.Get(), equipment->ring.Get());
  // Starting values at the opposite ends, so the first sampled alpha replaces both.
  float low = 1.0f, high = 0.0f;
  // Samples two seconds of the pulse. The checks ask for the limits 0.1 and 0.75, with slack for
  // rounding, and for a spread of over 0.3. A highlight that is shown but stands still would fail
  // on the spread.
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    low = std::min(low, window.selectionTargetHighlight->color.a);
    high = std::max(high, window.selectionTargetHighlight->color.a);
  }
  EXPECT_GE(low, 0.1f - 1e-6f);
  EXPECT_LE(high, 0.75f + 1e-6f);
  EXPECT_GT(high - low, 0.3f);
  // A bag with every position locked pulses the first lock.
  Press(SlotAt(4));
  ASSERT_EQ(description->selectedItem, bag);
  EXPECT_EQ(window.selectionTarget.Get(), bagSlots[1]);
  gear.bag2Unlocked = true;
  // One frame is enough to move the target: the choice is made again while the same bag stays
  // selected, with no new press.
  Frames(1);
  EXPECT_EQ(window.selectionTarget.Get(), bagSlots[2]);  // an open empty position comes first
}

// The window as laid out for the game: a scroll dragged onto the worn weapon opens the enchant
// dialog over the page, which names the weapon; its Enchant puts the scroll on, and the
// description's text of the weapon then shows the enchantment.
TEST_F(InventoryWindow, AScrollDraggedOntoTheWornWeaponEnchantsItAndItsTextShowsIt) {
  // This runs with the dialogs the window was laid out with, not with bare ones made by a fixture,
  // so it also covers how they are wired and what their children are called.
  auto sword = Weapon(S::MAIN_WEAPON, false, 5, 9, 0, {});
  gear.EquipItem(sword);
  auto scroll = Carry(std::make_shared<CustomEnchantScroll>(Table({{RPGStatType::Vitality, 4}}), CustomRarity::RARE,
                                                            CustomItemType::ENCHANT_SCROLL, 100),
                      1);
  Open();
  // Trimmed because the panel shows the text without its closing line break. It is taken before
  // the scroll is applied, as the item's description changes with it.
  const std::string before = CustomTextUtils::TrimNewLine(sword->Description());
  PointerDrag(SlotAt(1), *equipment->mainWeapon);
  UIEnchantDialog* dialog = window.enchantDialog.Get();
  ASSERT_TRUE(dialog && dialog->sceneObject().activeSelf());
  // Walks down by child name, first Target and then Name. Renaming either in the layout makes this
  // null, which the next line reports.
  const engine::SceneObject* targetName = layout::FindPath(dialog->sceneObject(), "Target/Name");
  ASSERT_TRUE(targetName);
  EXPECT_EQ(targetName->GetComponent<engine::ui::Text>()->text, sword->ItemName());
  dialog->enchantButton->Click();
  EXPECT_EQ(sword->enchantItem, scroll);
  EXPECT_FALSE(dialog->sceneObject().activeSelf());
  EXPECT_EQ(description->selectedItem, sword);
  const std::string after = CustomTextUtils::TrimNewLine(sword->Description());
  // Guards the comparison that follows: if the enchantment left the text unchanged, a panel that
  // had not been refreshed would pass as well.
  EXPECT_NE(after, before);
  ASSERT_TRUE(description->selectedItemDescription);
  EXPECT_EQ(description->selectedItemDescription->text, after);
  EXPECT_EQ(description->selectedItemName->text, sword->ItemName());
}

// ---- Item dialogs ----

class ItemDialogs : public InventoryWindow {
 protected:
  // The three dialogs are created as children of the window and kept inactive. The constructor
  // then puts them in place of the window's own, so the tests can reach every part without
  // searching the layout.
  UIEquipInsertDialog& insert = Dialog<UIEquipInsertDialog>("InsertBag");
  UIEnchantDialog& enchant = Dialog<UIEnchantDialog>("Enchant");
  UIEnchantDialog& disenchant = Dialog<UIEnchantDialog>("Disenchant");
  ItemDialogs() {
    window.equipInsertBagDialog = &insert;
    insert.inventoryPanel = &window;
    window.enchantDialog = &enchant;
    window.disenchantDialog = &disenchant;
    // One class serves both dialogs, and this flag tells them apart. Left unset, the second would
    // behave as another enchant dialog.
    disenchant.disenchantDialog = true;
    for (UIEnchantDialog* d : {&enchant, &disenchant}) {
      d->inventoryPanel = &window;
      // Each dialog gets a description panel of its own for the item being changed. The window's
      // main panel stays separate, and its selection is checked after the dialog has closed.
      d->itemDescription = &Child("Target", d->sceneObject()).AddComponent<UIItemDescription>();
      d->enchantButton = &d->sceneObject().AddComponent<engine::ui::Button>();
    }
    gear.bag1Unlocked = true;
  }
  template <class D>
  D& Dialog(const std::string& name) {
    // Switched off straight after the component is added, so a dialog found active in a test was
    // opened by the window.
    D& d = Child(name, root).AddComponent<D>();
    d.sceneObject().SetActive(false);
    return d;
  }
  static std::shared_ptr<CustomEnchantScroll> Scroll(CustomRarity rarity) {
    return std::make_shared<CustomEnchantScroll>(Table({{RPGStatType::Vitality, 4}}), rarity,
                                                 CustomItemType::ENCHANT_SCROLL, 100);
  }
};

// The rows expect a refusal when the held bag carries something and the new one has fewer slots.
// An empty held bag may be replaced by a smaller one, and a filled one by a larger one.
TEST_F(ItemDialogs, ABagDroppedOnAHeldBagIsExchangedWhenItFits) {
  struct Row {
    const char* name;
    int heldSlots, droppedSlots;
    bool heldHasItems;
    bool exchanged;
  } rows[] = {{"a full 20-slot bag for a 12-slot bag is too small", 20, 12, true, false},
              {"an empty 20-slot bag for a 12-slot bag", 20, 12, false, true},
              {"a 12-slot bag with items for a 20-slot bag", 12, 20, true, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Undoes the row before: the carried items are dropped, a bag still worn is exchanged for an
    // empty one, and the position is then emptied so that EquipBag starts from nothing.
    gear.inventoryItems.clear();
    if (gear.bag1) gear.ExchangeBag(Bag(20, {}), 1);
    gear.bag1 = nullptr;
    auto held = Bag(row.heldSlots, {});
    gear.EquipBag(held, 1);
    // Id 23 is slot 3 of position 1, which exists in a bag of 12 as well as in one of 20. After an
    // accepted exchange the item can therefore keep its place.
    ItemPtr inHeld = row.heldHasItems ? Carry(Thing(), 23) : nullptr;
    auto dropped = Carry(Bag(row.droppedSlots, {}), 2);
    // Clears a message left by an earlier row, since the check below reads whether the refusal is
    // showing now.
    menu.HideText();
    root.SetActive(false);
    Open();
    Press(SlotAt(2));
    bagSlots[1]->OnDrop(&SlotAt(2));
    ASSERT_TRUE(insert.sceneObject().activeSelf());
    insert.EquipItem();
    EXPECT_EQ(gear.bag1, row.exchanged ? dropped : held);
    EXPECT_EQ(bagSlots[1]->item, gear.bag1);
    // The message has to appear exactly when the exchange is refused, so a successful exchange
    // that also complains fails too.
    EXPECT_EQ(Menu("main__general__inventory_bag_too_small"), !row.exchanged);
    if (inHeld) {
      EXPECT_EQ(inHeld->inventorySlot, 23);  // items keep their places
    }
    if (row.exchanged) {
      // The old bag is carried in the inventory bag, on a shown slot.
      EXPECT_LT(held->inventorySlot, 20);
      EXPECT_EQ(SlotAt(held->inventorySlot).item, held);
    } else {
      EXPECT_EQ(dropped->inventorySlot, 2);
    }
    // A refused exchange may leave the dialog open. Closing it here makes the next row's check
    // prove that the drop opened it.
    insert.sceneObject().SetActive(false);
  }
}

TEST_F(ItemDialogs, EnchantingOverAUniqueScrollNeedsTwoConfirms) {
  auto armour = ArmorPiece(S::ARMOR, 10, {});
  // The enchantment is set straight on the item, without going through a dialog. Its unique rarity
  // is what calls for the second confirmation.
  armour->enchantItem = Scroll(CustomRarity::UNIQUE);
  Carry(armour, 0);
  auto scroll = Carry(Scroll(CustomRarity::RARE), 1);
  // Makes sure the pairing is allowed, so that the first confirm below is held back by the warning
  // alone.
  ASSERT_TRUE(scroll->CanEnchant(armour.get()));
  Open();
  Press(SlotAt(1));
  SlotAt(0).OnDrop(&SlotAt(1));
  ASSERT_TRUE(enchant.sceneObject().activeSelf());
  EXPECT_EQ(enchant.itemDescription->selectedItem, armour);
  // The first confirm only warns: the old scroll stays and the button is blocked for the moment.
  // The second call goes to the method directly and is not held up by the button's state.
  enchant.EnchantSelectedItem();
  EXPECT_NE(armour->enchantItem, scroll);
  EXPECT_FALSE(enchant.enchantButton->interactable);
  enchant.EnchantSelectedItem();
  EXPECT_EQ(armour->enchantItem, scroll);
  EXPECT_EQ(SlotAt(1).item, nullptr);  // the scroll is used up
  EXPECT_FALSE(enchant.sceneObject().activeSelf());
  EXPECT_EQ(description->selectedItem, armour);
}

TEST_F(ItemDialogs, AScrollDraggedOntoAWeaponOpensTheEnchantDialog) {
  auto sword = Carry(Weapon(S::MAIN_WEAPON, false, 5, 9, 0, {}), 0);
  auto scroll = Carry(Scroll(CustomRarity::RARE), 1);
  ASSERT_TRUE(scroll->CanEnchant(sword.get()));
  Open();
  // Goes through the screen's rectangles where the neighbouring tests call OnDrop, so it also
  // covers picking up the scroll and finding the slot under the finger.
  PointerDrag(SlotAt(1), SlotAt(0));
  ASSERT_TRUE(enchant.sceneObject().activeSelf());
  EXPECT_EQ(enchant.itemDescription->selectedItem, sword);
  enchant.EnchantSelectedItem();
  EXPECT_EQ(sword->enchantItem, scroll);
}

// The armour carries no enchantment, so there is nothing to take off. The refusal comes before the
// dialog opens, uses the same message as a scroll that does not fit, and leaves the scroll in its
// slot.
TEST_F(ItemDialogs, ADisenchantScrollOnAnUnenchantedItemSaysSo) {
  auto armour = Carry(ArmorPiece(S::ARMOR, 10, {}), 0);
  auto scroll = Carry(std::make_shared<CustomDisenchantScroll>(), 1);
  Open();
  Press(SlotAt(1));
  SlotAt(0).OnDrop(&SlotAt(1));
  EXPECT_FALSE(disenchant.sceneObject().activeSelf());
  EXPECT_TRUE(Menu("main__general__inventory_cannot_enchant"));
  EXPECT_EQ(SlotAt(1).item, scroll);
}

// The scroll taken off goes back into the inventory as the same object. Where it lands is not
// fixed, so the slot is found through its id.
TEST_F(ItemDialogs, DisenchantingReturnsTheScrollAndSelectsIt) {
  auto armour = ArmorPiece(S::ARMOR, 10, {});
  auto old = Scroll(CustomRarity::RARE);
  armour->enchantItem = old;
  Carry(armour, 0);
  Carry(std::make_shared<CustomDisenchantScroll>(), 1);
  Open();
  Press(SlotAt(1));
  SlotAt(0).OnDrop(&SlotAt(1));
  ASSERT_TRUE(disenchant.sceneObject().activeSelf());
  disenchant.DisenchantSelectedItem();
  EXPECT_EQ(armour->enchantItem, nullptr);
  EXPECT_EQ(description->selectedItem, old);
  EXPECT_EQ(SlotAt(old->inventorySlot).item, old);
}

TEST_F(ItemDialogs, AScrollThatCannotEnchantSaysSo) {
  auto ring = Carry(Accessory(CustomItemType::RING, S::RING, {}), 0);
  auto scroll = std::make_shared<CustomEnchantScroll>();  // carries nothing: fits nothing
  // The scroll has no stats, so it fits no item, not even the ring it is dropped on. Both items
  // are checked afterwards, as a refused drop must not swap them either.
  Carry(scroll, 1);
  Open();
  Press(SlotAt(1));
  SlotAt(0).OnDrop(&SlotAt(1));
  EXPECT_FALSE(enchant.sceneObject().activeSelf());
  EXPECT_TRUE(Menu("main__general__inventory_cannot_enchant"));
  EXPECT_EQ(SlotAt(0).item, ring);
  EXPECT_EQ(SlotAt(1).item, scroll);
}

class BagUnlock : public InventoryWindow {
 protected:
  // Gems are held by the store and the mode flags by the game data, so both objects must exist
  // before a price is asked for.
  InAppPurchaseManager& store = scene.rt.CreateObject("Store").AddComponent<InAppPurchaseManager>();
  GameData& data = scene.rt.CreateObject("GameData").AddComponent<GameData>();
  void Gems(std::int64_t count) { store.SetCurrentGemCount(count); }
};

// A player's unlock: a touch on the locked position, its price and the dialog's buy button.
TEST_F(BagUnlock, UnlockingCostsItsGemsAndGeneratesABag) {
  // Position 2 costs 150, so 200 gems leave 50. Unlocking also equips a new common bag at once and
  // the lock disappears, all without the window being opened again.
  Gems(200);
  Open();
  bagSlots[2]->OnPointerDown(nullptr);  // locked: the unlock dialog
  ASSERT_TRUE(unlockDialog->sceneObject().activeSelf());
  EXPECT_EQ(unlockDialog->priceValue, 150);
  EXPECT_TRUE(unlockDialog->buyForGems);
  ASSERT_TRUE(window.unlockDialogText);
  EXPECT_FALSE(window.unlockDialogText->text.empty());
  // The button is found by name in the laid-out dialog and clicked, which covers its connection to
  // the purchase and not just the purchase method.
  engine::SceneObject* buy = layout::FindPath(unlockDialog->sceneObject(), "BuyButton");
  ASSERT_TRUE(buy && buy->GetComponent<engine::ui::Button>());
  buy->GetComponent<engine::ui::Button>()->Click();
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 50);
  EXPECT_TRUE(gear.bag2Unlocked);
  ASSERT_NE(gear.bag2, nullptr);
  EXPECT_EQ(gear.bag2->GetRarity(), CustomRarity::COMMON);
  EXPECT_EQ(bagSlots[2]->item, gear.bag2);
  EXPECT_FALSE(unlockDialog->sceneObject().activeSelf());
  EXPECT_FALSE(bagSlots[2]->lockedObject->activeSelf());
}

// Position 1 costs 50 and 60 gems leave 10, so the unlock is paid in full. The carried bag then
// stands in for the generated one, and the position stays empty until the player equips it.
TEST_F(BagUnlock, ASpareBagInTheInventoryMeansNoNewBag) {
  Gems(60);
  Carry(Bag(12, {}), 0);
  Open();
  window.DialogUnlockShow(bagSlots[1]);
  window.DialogBuyUnlock();
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 10);
  EXPECT_TRUE(gear.bag1Unlocked);
  EXPECT_EQ(gear.bag1, nullptr);
}

// 40 gems do not reach the price of 50. With in-app purchases the player is led on to the dialog
// for missing gems, without them the unlock dialog stays open. Neither case may charge or unlock
// anything.
TEST_F(BagUnlock, TooFewGemsChangeNothing) {
  for (bool inapps : {true, false}) {
    SCOPED_TRACE(inapps);
    // Lives for one pass of the loop, so each pass runs under its own setting.
    ScopedConstantOverride purchases(CustomConstants::ENABLE_INAPPS, inapps);
    Gems(40);
    Open();
    window.DialogUnlockShow(bagSlots[1]);
    window.DialogBuyUnlock();
    EXPECT_FALSE(gear.bag1Unlocked);
    EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 40);
    // With purchases the unlock dialog gives way to the not-enough-gems dialog; without, it stays.
    EXPECT_EQ(unlockDialog->sceneObject().activeSelf(), !inapps);
    EXPECT_EQ(notEnoughGems->sceneObject().activeSelf(), inapps);
    // Each closes by its close button.
    for (UIDialogBase* dialog : {static_cast<UIDialogBase*>(notEnoughGems), static_cast<UIDialogBase*>(unlockDialog)})
      if (dialog->sceneObject().activeSelf()) layout::FindPath(dialog->sceneObject(), "CloseButton")->GetComponent<engine::ui::Button>()->Click();
    // Both dialogs have to be closed at the end of a pass, because the next one reads their active
    // state again.
    EXPECT_FALSE(notEnoughGems->sceneObject().activeSelf());
    EXPECT_FALSE(unlockDialog->sceneObject().activeSelf());
  }
}

// The build decides, not the flags alone. With DUNGEON_DEVELOPER_BUILD defined they bring the
// price to 0 and the gems stay at 100. In other builds the same flags change nothing, and 50 of
// the 100 gems are charged.
TEST_F(BagUnlock, RecordingModesAndTheCheatFlagAloneNeverMakeItFree) {
  Gems(100);
  data.videoRecordingMode = true;
  data.cheatsEnabled = true;
  Open();
  window.DialogUnlockShow(bagSlots[1]);
#ifdef DUNGEON_DEVELOPER_BUILD
  EXPECT_EQ(unlockDialog->priceValue, 0);
  window.DialogBuyUnlock();
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 100);
#else
  EXPECT_EQ(unlockDialog->priceValue, 50);
  window.DialogBuyUnlock();
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 50);
#endif
  // Checked for both builds: whatever it cost, the position is unlocked.
  EXPECT_TRUE(gear.bag1Unlocked);
}

// The first sale attempt only warns, and choosing another item starts the count afresh. The
// attempt after coming back therefore warns again, and the one after that sells.
TEST_F(InventoryWindow, AUniqueScrollIsSoldOnlyOnTheSecondPress) {
  auto scroll = std::make_shared<CustomEnchantScroll>(Table({{RPGStatType::Strength, 3}}), CustomRarity::UNIQUE,
                                                      CustomItemType::ENCHANT_SCROLL, 500);
  Carry(scroll, 2);
  auto other = Carry(Thing(), 4);
  gear.money = 0;
  Open();
  Press(SlotAt(2));
  ASSERT_EQ(description->selectedItem, scroll);
  window.SellSelectedItem();
  EXPECT_EQ(gear.money, 0);
  EXPECT_EQ(SlotAt(2).item, scroll);
  EXPECT_FALSE(sellButton->interactable);  // for half a second
  // Two frames are 0.2 s, still within the half second in which the button is blocked.
  scene.rt.StepFrames(2, kFrame);
  EXPECT_TRUE(important.IsDisplayingMessage(UIItemDescription::UNIQUE_SCROLL_WARNING_KEY));
  // Choosing another item resets the warning.
  Press(SlotAt(4));
  Press(SlotAt(2));
  window.SellSelectedItem();
  EXPECT_EQ(gear.money, 0);
  // Ten frames make one second, longer than the block, while the same item stays selected. Waiting
  // must not reset the warning, so the next attempt sells.
  scene.rt.StepFrames(10, kFrame);
  window.SellSelectedItem();
  EXPECT_EQ(gear.money, scroll->SellPrice());
  EXPECT_EQ(gear.buyBackItems.back(), scroll);
  EXPECT_EQ(SlotAt(2).item, nullptr);
  // Position 2 is empty now, and the search for the next filled slot arrives at 4.
  EXPECT_EQ(description->selectedItem, other);  // the next filled slot
}

// ---- Discount dialog ----

class Discount : public InventoryWindow {
 protected:
  // The dialog is put together by hand with just the parts it writes to. It shares the window's
  // description panel, so the item being priced is also the one selected there.
  InAppPurchaseManager& store = scene.rt.CreateObject("Store").AddComponent<InAppPurchaseManager>();
  UIBuyDiscountDialog& dialog = scene.rt.CreateObject("Discount").AddComponent<UIBuyDiscountDialog>();
  engine::ui::Slider& slider = dialog.sceneObject().AddComponent<engine::ui::Slider>();
  Discount() {
    slider.wholeNumbers = true;
    // The most steps a discount can have. Show lowers it to what the gems allow, as the first test
    // reads back.
    slider.maxValue = 7;
    dialog.discountSlider = &slider;
    dialog.itemDescription = description;
    dialog.buyButton = &dialog.sceneObject().AddComponent<engine::ui::Button>();
    dialog.discountPercentageText = &Child("Percent", dialog.sceneObject()).AddComponent<engine::ui::Text>();
    dialog.moneyPriceText = &Child("Gold", dialog.sceneObject()).AddComponent<engine::ui::Text>();
    dialog.gemPriceText = &Child("Gems", dialog.sceneObject()).AddComponent<engine::ui::Text>();
    dialog.gemPanel = &Child("GemPanel", dialog.sceneObject());
  }
  // Fills in the fields directly, so rarity and price are exactly what the row asks for. The price
  // calculation depends on both.
  std::shared_ptr<CustomEquipment> Priced(CustomRarity rarity, std::int32_t price) {
    auto item = std::make_shared<CustomEquipment>();
    item->slotType = S::RING;
    item->rarity = rarity;
    item->price = price;
    return item;
  }
};

// Gems are summed step by step until the next step would cost more than is held. Unique costs 15,
// 18, 18, 19: with 32 gems the second step would need 33, so one step remains, while 70 gems pay
// for exactly four. Epic costs 9, 10, 10, so 30 gems give three steps for 29.
TEST_F(Discount, TheGemsHeldSetTheLargestDiscount) {
  struct Row {
    const char* name;
    CustomRarity rarity;
    std::int64_t gems;
    int steps;
    std::int32_t gemsForAll;
  } rows[] = {{"no gems, no discount", CustomRarity::EPIC, 0, 0, 0},
              {"rare: 4 a step, no extras", CustomRarity::RARE, 20, 5, 20},
              {"epic: 9, 10, 10 for three steps", CustomRarity::EPIC, 30, 3, 29},
              {"epic with plenty stops at seven", CustomRarity::EPIC, 1000, 7, 75},
              {"unique: 15 a step with the top extras", CustomRarity::UNIQUE, 32, 1, 15},
              {"unique, two steps: 15 and 18", CustomRarity::UNIQUE, 50, 2, 33},
              {"unique, four steps: 15, 18, 18, 19", CustomRarity::UNIQUE, 70, 4, 70}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    store.SetCurrentGemCount(row.gems);
    // Far more gold than any price here, so that the gems alone limit the steps.
    gear.money = 100000;
    dialog.Show(Priced(row.rarity, 1000));
    EXPECT_EQ(slider.maxValue, row.steps);
    // Asks for seven whatever the limit is. The slider holds the value at its maximum, so the row
    // with one step ends at 1.
    slider.SetValue(7.0f);  // as far as the slider goes
    EXPECT_EQ(slider.value(), row.steps);
    EXPECT_EQ(dialog.gemBuyPrice, row.gemsForAll);
    EXPECT_EQ(dialog.gemPanel->activeSelf(), row.gemsForAll > 0);
    // Each step takes a tenth off the price: three steps turn 1000 into 700.
    EXPECT_EQ(dialog.moneyBuyPrice, 1000 - row.steps * 100);
    // The same figure worked out without the dialog, from the item and the gems held. The two must
    // agree, or the shop would mark an item as affordable and then ask for more.
    EXPECT_EQ(UIBuyDiscountDialog::GetCheapestPriceWithMaxDiscount(*Priced(row.rarity, 1000)), 1000 - row.steps * 100);
  }
}

TEST_F(Discount, ADiscountShowsItsPercentAndChargesThePriceShown) {
  store.SetCurrentGemCount(30);
  gear.money = 750;
  auto item = Priced(CustomRarity::EPIC, 1000);
  // The item has to be in the stock of the shown category, because the purchase takes it from
  // there.
  gear.shopAccessoryOrPotions = {item};
  gui.shopItemTypeToShow = CustomSellingItemType::ACCESSORY_OR_POTION_ITEM;
  dialog.Show(item);
  EXPECT_EQ(dialog.discountPercentageText->text, CustomUtils::PercentageString(0, "%"));
  EXPECT_FALSE(dialog.buyButton->interactable);  // 1000 gold is more than the hero has
  EXPECT_FALSE(dialog.GoldCoversCharge());
  // Three steps make 30 percent, so the price is 700. The 750 gold that did not reach 1000 now
  // covers it, and the button is released. Buying leaves 50 gold and, after 29 gems, 1 gem.
  slider.SetValue(3.0f);
  EXPECT_EQ(dialog.discountPercentageText->text, "-" + CustomUtils::PercentageString(30, "%"));
  EXPECT_EQ(dialog.moneyPriceText->text, "700");
  EXPECT_TRUE(dialog.buyButton->interactable);
  EXPECT_TRUE(dialog.GoldCoversCharge());
  dialog.BuySelectedItem();
  EXPECT_EQ(gear.money, 50);
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 1);
  EXPECT_FALSE(dialog.sceneObject().activeSelf());
}


// ---- Shop ----

class Shop : public Discount {
 protected:
  // Adds the list and its dialogs to the discount dialog of the base fixture. Member order counts:
  // `rows` and `rowTemplate` are created under `list`, which must come first.
  UIShopList& list = Child("ShopList", root).AddComponent<UIShopList>();
  engine::SceneObject& rows = Child("Rows", list.sceneObject());
  engine::SceneObject& rowTemplate = Child("Row", list.sceneObject());
  UIBuyDialog& buy = Child("Buy", root).AddComponent<UIBuyDialog>();
  UINotEnoughGoldDialog& noGold = Child("NoGold", root).AddComponent<UINotEnoughGoldDialog>();
  UINotEnoughGemsDialog& noGems = Child("NoGems", root).AddComponent<UINotEnoughGemsDialog>();
  UIBuyDescriptionDialog& refresh = Child("Refresh", root).AddComponent<UIBuyDescriptionDialog>();
  std::shared_ptr<CustomEquipment> epic = Priced(CustomRarity::EPIC, 1000);
  std::shared_ptr<CustomEquipment> cheap = Priced(CustomRarity::COMMON, 10);
  Shop() {
    rowTemplate.AddComponent<UIItemShopSlot>();
    for (const char* part : {"Name", "Price"}) Child(part, rowTemplate).AddComponent<engine::ui::Text>();
    Child("SelectionBorder", rowTemplate);
    // The template stays inactive so that it isn't shown as an item itself; the rows that are
    // shown are made from it.
    rowTemplate.SetActive(false);
    rows.transform().SetParent(nullptr);
    rowTemplate.transform().SetParent(nullptr);
    // The list reaches the container and the template through these two pointers, so it does not
    // matter that they no longer hang below it.
    list.shopListRoot = &rows.transform();
    list.rowTemplate = &rowTemplate;
    list.itemDescription = description;
    list.buyDialog = &buy;
    buy.itemDescription = description;
    list.buyDiscountDialog = &dialog;
    list.notEnoughGoldDialog = &noGold;
    list.notEnoughGemsDialog = &noGems;
    list.refreshListDialog = &refresh;
    list.buyButton = &Child("BuyButton", root).AddComponent<engine::ui::Button>();
    // The element type is written out because the pointers are to different classes, and a bare
    // braced list could not settle on one type. All five start closed, so an active dialog later
    // was opened by the test.
    for (engine::Component* c : std::initializer_list<engine::Component*>{&buy, &noGold, &noGems, &refresh, &dialog})
      c->sceneObject().SetActive(false);
    gear.shopAccessoryOrPotions = {epic, cheap};
    gui.shopItemTypeToShow = CustomSellingItemType::ACCESSORY_OR_POTION_ITEM;
  }
  // Looks for the very object that was for sale, which shows that the purchase hands over the item
  // itself and not a copy.
  bool Carried(const ItemPtr& item) const {
    return std::find(gear.inventoryItems.begin(), gear.inventoryItems.end(), item) != gear.inventoryItems.end();
  }
};

// Covers the order of the rows, the first selection and the price colours. Five gold are short of
// both prices. Five more make exactly 10, and a price that is just met must already count as
// affordable.
TEST_F(Shop, RowsFollowTheShopAndTheFirstIsSelected) {
  gear.money = 5;
  Open();
  const std::vector<UIItemShopSlot*> shown = list.Rows();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0]->item, epic);
  EXPECT_EQ(description->selectedItem, epic);
  EXPECT_EQ(shown[1]->PriceText()->text, "10");
  // Five gold buy neither, not even the cheapest discount the (absent) gems allow.
  EXPECT_EQ(shown[1]->PriceText()->color, inventory::HexColor(UIShopList::UNAFFORDABLE_PRICE_COLOR));
  gear.ReceiveMoney(5);  // the money event refreshes the list
  EXPECT_EQ(list.Rows()[1]->PriceText()->color, inventory::HexColor(UIShopList::AFFORDABLE_PRICE_COLOR));
}

// The gold test has to use the price after the discount. 750 gold would fail against 1000 but
// covers 700, leaving 50. In the second half 600 is short of 700, and nothing may be charged or
// handed over.
TEST_F(Shop, ADiscountedPurchaseIsTestedAgainstThePriceItCharges) {
  store.SetCurrentGemCount(30);
  gear.money = 750;  // short of the full 1000, enough for 700
  Open();
  list.ShowBuyDialog();
  ASSERT_TRUE(dialog.sceneObject().activeSelf());
  slider.SetValue(3.0f);
  list.BuySelectedItem();
  EXPECT_FALSE(noGold.sceneObject().activeSelf());
  EXPECT_EQ(gear.money, 50);
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 1);
  EXPECT_TRUE(Carried(epic));
  // Two items were on sale and the one bought has left the stock.
  EXPECT_EQ(list.Rows().size(), 1u);

  // Short of the discounted price: the dialog names what the purchase would charge.
  gear.shopAccessoryOrPotions = {epic = Priced(CustomRarity::EPIC, 1000)};
  store.SetCurrentGemCount(30);
  gear.money = 600;
  // The stock was replaced directly in the gear, so the list has to be refreshed before it can
  // offer the new item.
  list.RefreshList();
  list.ShowBuyDialog();
  slider.SetValue(3.0f);
  list.BuySelectedItem();
  EXPECT_TRUE(noGold.sceneObject().activeSelf());
  EXPECT_EQ(noGold.shownCost, 700);
  EXPECT_EQ(gear.money, 600);
  EXPECT_FALSE(Carried(epic));
}

TEST_F(Shop, RefusalsBeforeAndAfterTheDialog) {
  for (std::int32_t id = 0; id < 20; ++id) Carry(Thing(), id);
  Open();
  list.ShowBuyDialog();  // no room: no dialog, the message
  EXPECT_FALSE(dialog.sceneObject().activeSelf());
  EXPECT_TRUE(Menu("main__general__inventory_full"));

  // Keeps the first ten items and so frees positions 10 to 19. The purchase then gets past the
  // check for room and can fail on the gems.
  gear.inventoryItems.resize(10);
  gear.MarkInventoryDirty();
  // Prices are now in gems, so the list opens the plain buy dialog instead of the discount dialog.
  gui.showGemPrice = true;
  store.SetCurrentGemCount(1);
  for (bool inapps : {true, false}) {
    SCOPED_TRACE(inapps);
    ScopedConstantOverride purchases(CustomConstants::ENABLE_INAPPS, inapps);
    // Reloads after the setting and the price mode have changed, so that the list and its
    // selection match this pass.
    list.ReloadWindow();
    list.ShowBuyDialog();
    ASSERT_TRUE(buy.sceneObject().activeSelf());
    list.BuySelectedItem();
    EXPECT_FALSE(buy.sceneObject().activeSelf());
    EXPECT_EQ(noGems.sceneObject().activeSelf(), inapps);
    EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 1);
    EXPECT_FALSE(Carried(epic));
    // Closed by hand so that the next pass, which expects it to stay shut, does not find it still
    // open from this one.
    noGems.sceneObject().SetActive(false);
  }
  scene.rt.StepFrames(1, kFrame);
  EXPECT_TRUE(important.IsDisplayingMessage("main__tabs__not_enough_gems_dialog_description"));
}

TEST_F(Shop, ARefreshPaidWithGemsCountsAndAnAdRefreshDoesNot) {
  auto& label = Child("Confirm", refresh.sceneObject()).AddComponent<TomeLocalizedText>();
  // Starts with a phrase that belongs to another dialog. The check further down then proves that
  // opening the refresh dialog puts its own phrase on the button.
  label.PhraseName("main__general__rewarded_ad_dialog__button__buy");
  Open();
  store.SetCurrentGemCount(100);
  list.DialogRefreshListShow();
  // The price is read from the dialog and not written out here, so the test checks that what is
  // shown is what is charged.
  const std::int64_t price = refresh.priceValue;
  ASSERT_GT(price, 0);
  list.DialogRefreshListBuy();
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 100 - price);
  EXPECT_EQ(gear.reloadShopItemCount, 1);
  EXPECT_FALSE(refresh.sceneObject().activeSelf());
  EXPECT_EQ(label.PhraseName(), "main__tabs__shop__refresh_dialog_button");
  // The reward for an advertisement must not raise the counter, which stays at the one refresh
  // that was paid for.
  list.WatchAdReward();
  EXPECT_EQ(gear.reloadShopItemCount, 1);
  EXPECT_STREQ(UIShopList::AdPlacementName(), "shop_refresh");
}

TEST_F(Shop, TabsStayWhileADialogIsOpenAndTheBuyButtonPulsesOnlyWithout) {
  gear.money = 5000;
  Open();
  engine::ui::Button& button = *list.buyButton;
  float largest = 0.0f;
  for (int i = 0; i < 20; ++i) {
    // Short steps sample one second of the pulse finely enough to catch the button near its
    // largest scale.
    scene.rt.StepFrames(1, 0.05f);
    largest = std::max(largest, button.transform().localScale().x);
  }
  EXPECT_GT(largest, 1.01f);
  EXPECT_FALSE(gui.forbidTabSwitch);
  list.ShowBuyDialog();
  scene.rt.StepFrames(1, kFrame);
  EXPECT_TRUE(gui.forbidTabSwitch);
  // The scale must be exactly 1 again, not the value at which the pulse happened to stop, or the
  // button would stay enlarged behind the dialog.
  EXPECT_EQ(button.transform().localScale().x, 1.0f);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// With a gamepad the window opens on its first inventory slot; the focus border follows the
// selection over inventory, equipment and bag slots, one border at a time.
TEST_F(InventoryWindow, TheGamepadFocusStartsOnTheFirstSlotAndItsBorderFollowsTheSelection) {
  engine::ui::EventSystem& events = scene.rt.CreateObject("EventSystem").AddComponent<engine::ui::EventSystem>();
  // Set before Open because the starting focus is chosen when the window opens, and it depends on
  // the kind of device used last.
  GameData::State().lastActiveControllerType = platform::ControllerType::Joystick;
  Open();
  scene.rt.StepFrames(1, kFrame);
  ASSERT_EQ(events.currentSelectedGameObject(), &SlotAt(0).sceneObject());
  // Goes through the bag, equipment and inventory slots and returns those whose border is enabled.
  // Comparing the whole list shows that the expected border is on and that no other one is. A slot
  // without a border object counts as not shown.
  const auto shownBorders = [&] {
    std::vector<const UISlotBase*> shown;
    std::vector<const UISlotBase*> all;
    for (UIBagSlot* bag : bagSlots) all.push_back(bag);
    for (const auto& slot : equipment->slots) all.push_back(slot.Get());
    for (UIInventoryPanel* panel : panels)
      for (const auto& slot : panel->slots) all.push_back(slot.Get());
    for (const UISlotBase* slot : all)
      if (slot->navigationBorder && slot->navigationBorder->enabled()) shown.push_back(slot);
    return shown;
  };
  EXPECT_EQ(shownBorders(), std::vector<const UISlotBase*>{&SlotAt(0)});
  // The casts give the list one element type, as the three slots belong to different classes.
  // There is one target from each group, so the border has to leave one panel and appear in
  // another every time.
  for (UISlotBase* target : {static_cast<UISlotBase*>(equipment->mainWeapon.Get()),
                             static_cast<UISlotBase*>(bagSlots[1]), static_cast<UISlotBase*>(&SlotAt(7))}) {
    events.SetSelectedGameObject(&target->sceneObject());
    scene.rt.StepFrames(1, kFrame);
    EXPECT_EQ(shownBorders(), std::vector<const UISlotBase*>{target}) << target->sceneObject().GetName();
  }
  // Nothing selected: no border.
  events.SetSelectedGameObject(nullptr);
  scene.rt.StepFrames(1, kFrame);
  EXPECT_TRUE(shownBorders().empty());
}

}  // namespace
}  // namespace game
