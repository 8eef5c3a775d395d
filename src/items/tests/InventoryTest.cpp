// The inventory list, the free slots per bag, the equipment queries, and a long random run of
// equip, take-off and bag moves in which no item may get lost or keep its modifiers on the hero.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "items/PlayerEquipment.h"
#include "items/tests/EquipmentTestItems.h"
#include "stats/tests/StatTestScene.h"
#include "ui/screens/inventory/UIInventorySlot.h"

namespace game {
namespace {

using namespace test::items;
using ItemPtr = std::shared_ptr<CustomItem>;

// Each call makes a new object, so tests can tell items apart by pointer. It is a plain
// CustomItem, which the equipping moves below pass over.
ItemPtr Thing() { return std::make_shared<CustomItem>(CustomItemType::QUEST_BONE_SKULL, 0); }

// Puts a new item at a fixed position, counted as bag position * 20 + slot. The position is
// written after adding because adding clears it, and the cache is marked because a direct write
// does not refresh the counts.
ItemPtr Carried(PlayerEquipment& gear, std::int32_t position) {
  ItemPtr item = Thing();
  gear.AddItemToInventory(item);
  item->inventorySlot = position;
  gear.MarkInventoryDirty();
  return item;
}

// The members are initialised in this order, and each needs the one before: the scene creates the
// hero, and the hero owns the equipment that gear refers to. Every test gets a fresh fixture, so
// nothing carries over.
class Inventory : public ::testing::Test {
 protected:
  test::StatScene scene;
  WardenCharacter& hero = scene.AddHero<WardenCharacter>();
  PlayerEquipment& gear = *hero.equipment;
};

TEST_F(Inventory, FreeSlotsPerBag) {
  ASSERT_NE(gear.inventoryBag, nullptr);
  EXPECT_TRUE(gear.inventoryBag->defaultBag);
  EXPECT_EQ(gear.GetFreeSlotCountsCached(), (std::array<std::int32_t, 4>{20, 0, 0, 0}));

  const auto bag = Bag(10, {});
  gear.EquipBag(bag, 1);
  // Slots 0 to 17 leave 2 free in the built-in bag and 10 in the new one. The four unplaced items
  // then use up free slots from the first bag on: two there and two in bag 1, which gives {0, 8,
  // 0, 0}.
  for (int slot = 0; slot < 18; ++slot) Carried(gear, slot);
  for (int i = 0; i < 4; ++i) gear.AddItemToInventory(Thing());
  EXPECT_EQ(gear.GetFreeSlotCountsCached(), (std::array<std::int32_t, 4>{0, 8, 0, 0}));
  EXPECT_EQ(gear.GetEmptyInventorySlotCount(), 8);
  // Without the bag only 2 free slots remain for four unplaced items, so the count stops at 0 and
  // the bag could not come off.
  EXPECT_EQ(gear.GetEmptyInventorySlotCount(bag.get()), 0);
  EXPECT_FALSE(gear.HasEmptyInventorySlotsAfterUnequippingBag(bag.get()));
  EXPECT_TRUE(gear.HasEmptyInventorySlots(8));
  EXPECT_FALSE(gear.HasEmptyInventorySlots(9));

  // A position outside the four bags takes no slot; surplus unplaced items never go below zero.
  Carried(gear, 85);
  EXPECT_EQ(gear.GetEmptyInventorySlotCount(), 8);
  // Twelve more unplaced items meet 8 free slots; the four left over must not push a count to -4.
  for (int i = 0; i < 12; ++i) gear.AddItemToInventory(Thing());
  EXPECT_EQ(gear.GetFreeSlotCountsCached(), (std::array<std::int32_t, 4>{0, 0, 0, 0}));
  EXPECT_FALSE(gear.HasEmptyInventorySlot());
}

TEST_F(Inventory, TheCountsAreCachedUntilMarked) {
  const ItemPtr item = Carried(gear, 3);
  EXPECT_EQ(gear.GetEmptyInventorySlotCount(), 19);
  // 85 / 20 is position 4, past the last bag, so once recounted the item no longer takes up slot 3
  // and the count rises from 19 to 20.
  item->inventorySlot = 85;  // moved by a window without telling
  EXPECT_EQ(gear.GetEmptyInventorySlotCount(), 19);
  gear.MarkInventoryDirty();
  EXPECT_EQ(gear.GetEmptyInventorySlotCount(), 20);
}

TEST_F(Inventory, AddingAndRemoving) {
  const ItemPtr item = Thing();
  // A leftover position from elsewhere; adding must drop it rather than place the item at 7.
  item->inventorySlot = 7;
  // Cleared first so that the check below proves that adding the item sets the flag.
  hero.SetSaveRequiredPlayerModifier(false);
  EXPECT_TRUE(gear.AddItemToInventory(item));
  EXPECT_EQ(item->inventorySlot, CustomItem::SLOT_NOT_ASSIGNED);
  EXPECT_TRUE(hero.saveRequiredPlayerModified);
  // An item already in the list is refused, as are null and the worn built-in bag, so the list
  // still holds one entry.
  EXPECT_FALSE(gear.AddItemToInventory(item));
  EXPECT_FALSE(gear.AddItemToInventory(nullptr));
  EXPECT_FALSE(gear.AddItemToInventory(gear.inventoryBag));
  EXPECT_EQ(gear.inventoryItems.size(), 1u);

  // Removal returns the position the item had, which lets a caller reuse it, and clears it on the
  // item. Removing an item that is not listed gives the unassigned value.
  item->inventorySlot = 12;
  EXPECT_EQ(gear.RemoveItemFromInventory(item), 12);
  EXPECT_EQ(item->inventorySlot, CustomItem::SLOT_NOT_ASSIGNED);
  EXPECT_TRUE(gear.inventoryItems.empty());
  EXPECT_EQ(gear.RemoveItemFromInventory(item), CustomItem::SLOT_NOT_ASSIGNED);
  EXPECT_EQ(gear.RemoveItemFromInventory(nullptr), CustomItem::SLOT_NOT_ASSIGNED);
}

TEST_F(Inventory, PuttingAnItemAtAShownPosition) {
  // A window showing the built-in bag (slots 0 to 19, slot 4 holding another item) and an empty
  // bag slot for position 1.
  UIInventoryWindow& window = scene.rt.CreateObject("Window").AddComponent<UIInventoryWindow>();
  UIInventoryPanel& panel = scene.rt.CreateObject("Panel0").AddComponent<UIInventoryPanel>();
  UIInventoryPanel& emptyPanel = scene.rt.CreateObject("Panel1").AddComponent<UIInventoryPanel>();
  UIBagSlot& bagSlot = scene.rt.CreateObject("BagSlot0").AddComponent<UIBagSlot>();
  UIBagSlot& emptyBagSlot = scene.rt.CreateObject("BagSlot1").AddComponent<UIBagSlot>();
  // Only this bag slot shows a bag. The one for position 1 has a panel but no item, so an id from
  // 20 to 39 finds a panel without a bag.
  bagSlot.item = gear.inventoryBag;
  emptyBagSlot.slotId = 1;
  emptyPanel.bagSlotIndex = 1;
  window.bagInventory = &bagSlot;
  window.bagSlot1 = &emptyBagSlot;
  window.inventoryPanel = &panel;
  window.bagInventoryPanel1 = &emptyPanel;
  for (int id = 0; id < 20; ++id) {
    UIInventorySlot& slot = scene.rt.CreateObject("Slot" + std::to_string(id)).AddComponent<UIInventorySlot>();
    slot.slotId = id;
    panel.slots.emplace_back(&slot);
  }
  // This item exists only in the window's slot and is not in the inventory list, so it does not
  // count towards the free slots checked at the end.
  panel.GetSlotBySlotId(4)->item = Thing();

  struct Row {
    const char* name;
    ItemPtr item;
    std::int32_t slotId;
    bool result;
    bool listed;
    std::int32_t position;
  };
  // The id selects the bag position by id / 20: 25 is position 1, which has no bag, and 65 is
  // position 3, for which the window has no panel. The rows share one inventory, so the final
  // count depends on all of them.
  const Row rows[] = {
      {"free shown slot", Thing(), 2, true, true, 2},
      {"slot showing another item: carried unplaced", Thing(), 4, true, true, CustomItem::SLOT_NOT_ASSIGNED},
      {"no bag at the position", Thing(), 25, false, false, CustomItem::SLOT_NOT_ASSIGNED},
      {"no panel at the position", Thing(), 65, false, false, CustomItem::SLOT_NOT_ASSIGNED},
      {"the built-in bag", gear.inventoryBag, 3, false, false, CustomItem::SLOT_NOT_ASSIGNED},
      {"no item", nullptr, 3, false, false, CustomItem::SLOT_NOT_ASSIGNED},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(gear.AddItemToInventory(row.item, row.slotId, &window), row.result);
    const bool listed =
        std::find(gear.inventoryItems.begin(), gear.inventoryItems.end(), row.item) != gear.inventoryItems.end();
    // The null row must count as not listed, whatever the search returns.
    EXPECT_EQ(listed && row.item, row.listed);
    if (row.listed) {
      EXPECT_EQ(row.item->inventorySlot, row.position);
    }
  }
  // Two of the six rows were accepted: one item sits at slot 2 and one is unplaced but still
  // claims a slot, so 20 - 2 = 18.
  EXPECT_EQ(gear.GetEmptyInventorySlotCount(), 18);
}

TEST_F(Inventory, ExchangingAWornBagKeepsItsItemsWhereTheyAre) {
  gear.bag1Unlocked = true;
  auto held = Bag(12, {{RPGStatType::Strength, 2}});
  gear.EquipBag(held, 1);
  // Position 29 is bag 1, slot 9, so a replacement needs at least 10 slots: 8 is refused and 10
  // just fits.
  ItemPtr inside = Carried(gear, 20 + 9);
  // Taken with the first bag worn, so its modifiers are part of the expected counts.
  const auto before = ModifierCounts(*hero.Stats());

  struct Row {
    const char* name;
    int slots;
    bool exchanged;
  } rows[] = {{"too small for slot 9 in use", 8, false}, {"large enough", 10, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each replacement has the same bonus as the worn bag, so the counts must match whether or not
    // the exchange happens. A higher count would mean the old bag's modifiers stayed on.
    auto bag = Bag(row.slots, {{RPGStatType::Strength, 2}});
    gear.AddItemToInventory(bag);
    // A successful exchange returns the old bag and takes the new one out of the list. A refused
    // one returns null and leaves the new bag carried, with the first still worn for the next row.
    const auto old = gear.ExchangeBag(bag, 1);
    EXPECT_EQ(old != nullptr, row.exchanged);
    EXPECT_EQ(gear.bag1, row.exchanged ? bag : held);
    EXPECT_EQ(inside->inventorySlot, 29);
    const bool carried = std::find(gear.inventoryItems.begin(), gear.inventoryItems.end(), bag) != gear.inventoryItems.end();
    EXPECT_EQ(carried, !row.exchanged);
    EXPECT_EQ(ModifierCounts(*hero.Stats()), before);  // one bag's modifiers on the hero, never two
  }
  EXPECT_EQ(gear.ExchangeBag(Bag(20, {}), 2), nullptr);  // nothing worn there to exchange
  EXPECT_EQ(gear.ExchangeBag(Bag(20, {}), 0), nullptr);  // the built-in bag stays
}

TEST_F(Inventory, WeaponAndShieldQueries) {
  // With nothing worn the queries still answer: type NONE and physical damage.
  EXPECT_EQ(gear.GetMainWeaponType(), CustomItemType::NONE);
  EXPECT_EQ(gear.GetMainWeaponDamageType(), AttackDamageType::PHYSICAL);
  EXPECT_EQ(gear.GetRangedWeaponDamageType(), AttackDamageType::PHYSICAL);
  EXPECT_TRUE(gear.HasNoWeapon());
  EXPECT_TRUE(gear.HasNoShield());
  EXPECT_FALSE(gear.IsMainWeaponTwoHanded());

  // The bow goes on before any main weapon, to show that a ranged weapon alone is enough for
  // HasNoWeapon to be false.
  const auto bow = Weapon(CustomSlotType::RANGED_WEAPON, false, 2, 4, 0, {});
  bow->damageType = AttackDamageType::LIGHTNING;
  gear.EquipItem(bow);
  EXPECT_FALSE(gear.HasNoWeapon());
  EXPECT_EQ(gear.GetRangedWeaponDamageType(), AttackDamageType::LIGHTNING);
  gear.EquipItem(Weapon(CustomSlotType::MAIN_WEAPON, true, 2, 4, 0, {}));
  EXPECT_EQ(gear.GetMainWeaponType(), CustomItemType::TWO_HANDED_SWORD);
  EXPECT_TRUE(gear.IsMainWeaponTwoHanded());
  // The shield goes on while the two-handed sword is worn.
  gear.EquipItem(Shield(3, 3, {}));
  EXPECT_FALSE(gear.HasNoShield());

  // No ring is owned yet; the answer is true because the shield fills the offhand slot. An
  // occupied slot is enough, and so is an item of the type in the loot or the inventory, as the
  // next checks show.
  EXPECT_TRUE(gear.HasItemTypeOrEquipped(CustomItemType::RING, CustomSlotType::OFFHAND));
  EXPECT_FALSE(gear.HasItemTypeOrEquipped(CustomItemType::RING, CustomSlotType::RING));
  gear.AddLoot(Accessory(CustomItemType::RING, CustomSlotType::RING, {}));
  EXPECT_TRUE(gear.HasItemTypeOrEquipped(CustomItemType::RING, CustomSlotType::RING));
  EXPECT_FALSE(gear.HasItemTypeOrEquipped(CustomItemType::AMULET, CustomSlotType::AMULET));
  gear.AddItemToInventory(Accessory(CustomItemType::AMULET, CustomSlotType::AMULET, {}));
  EXPECT_TRUE(gear.HasItemTypeOrEquipped(CustomItemType::AMULET, CustomSlotType::AMULET));
}

std::shared_ptr<CustomEnchantScroll> Scroll(CustomItemEffect effect) {
  auto scroll = std::make_shared<CustomEnchantScroll>();
  scroll->itemEffect = effect;
  return scroll;
}

// Keeps the concrete type, so the result can go straight to EquipBag or EquipItem and be compared
// by pointer.
template <class Item>
std::shared_ptr<Item> Enchanted(std::shared_ptr<Item> item, CustomItemEffect effect) {
  item->AssignEnchantScroll(Scroll(effect));
  return item;
}

TEST_F(Inventory, EnchantmentQueries) {
  constexpr auto kCheat = CustomItemEffect::CHEAT_DEATH;
  constexpr auto kEnergy = CustomItemEffect::ENERGY_RECOVERY;
  // The inventory bag is not searched.
  gear.inventoryBag->AssignEnchantScroll(Scroll(kCheat));
  EXPECT_FALSE(gear.HasEnchantedItem());
  EXPECT_FALSE(gear.HasEnchantedItemWithItemEffect(kCheat));
  EXPECT_FALSE(gear.HasEnchantedItemWithItemEffectEquipped(kCheat));
  EXPECT_FALSE(PlayerEquipment::isEnchanted(nullptr));

  // A loose scroll counts for the effect, not as an enchanted item.
  gear.AddItemToInventory(Scroll(kEnergy));
  EXPECT_FALSE(gear.HasEnchantedItem());
  EXPECT_TRUE(gear.HasEnchantedItemWithItemEffect(kEnergy));
  EXPECT_FALSE(gear.HasEnchantedItemWithItemEffectEquipped(kEnergy));

  // A ring in the loot counts as owned and enchanted, but not as equipped.
  gear.AddLoot(Enchanted(Accessory(CustomItemType::RING, CustomSlotType::RING, {}), kCheat));
  EXPECT_TRUE(gear.HasEnchantedItem());
  EXPECT_TRUE(gear.HasEnchantedItemWithItemEffect(kCheat));
  EXPECT_FALSE(gear.HasEnchantedItemWithItemEffectEquipped(kCheat));

  // Worn items are searched before the bags, the ranged weapon before the helmet.
  const auto bag = Enchanted(Bag(6, {}), kCheat);
  // Bag, helmet and bow all carry the same effect and go on in reverse search order. Each new item
  // must therefore take over as the one returned, which shows the order.
  gear.EquipBag(bag, 2);
  EXPECT_EQ(gear.GetEnchantedItemWithItemEffectEquipped(kCheat), bag.get());
  EXPECT_TRUE(gear.HasEnchantedBag2WithItemEffectEquipped(kCheat));
  EXPECT_FALSE(gear.HasEnchantedBag1WithItemEffectEquipped(kCheat));
  EXPECT_FALSE(gear.HasEnchantedBag3WithItemEffectEquipped(kCheat));
  const auto helmet = Enchanted(ArmorPiece(CustomSlotType::HELMET, 3, {}), kCheat);
  gear.EquipItem(helmet);
  EXPECT_EQ(gear.GetEnchantedItemWithItemEffectEquipped(kCheat), helmet.get());
  const auto bow = Enchanted(Weapon(CustomSlotType::RANGED_WEAPON, false, 1, 2, 0, {}), kCheat);
  gear.EquipItem(bow);
  EXPECT_EQ(gear.GetEnchantedItemWithItemEffectEquipped(kCheat), bow.get());
}

// ---- No item is ever lost ----

// Where every owned item is: the count of places holding it.
std::map<const CustomItem*, int> Places(const PlayerEquipment& gear) {
  // Keyed by pointer: a count of 2 means an item is in two places at once, and a missing key means
  // it is lost.
  std::map<const CustomItem*, int> places;
  for (const auto& item : gear.WornItems()) ++places[item.get()];
  // The built-in bag at position 0 is left out, as it is not among the owned items the test
  // compares against.
  for (const CustomBag* bag : {gear.bag1.get(), gear.bag2.get(), gear.bag3.get()})
    if (bag) ++places[bag];
  for (const auto& item : gear.inventoryItems) ++places[item.get()];
  for (const auto& item : gear.lootedItems) ++places[item.get()];
  return places;
}

// The moves the inventory, loot and bag windows make, chosen at random.
class RandomMoves {
 public:
  // Keeps references, so the equipment and stats must outlive this object, and both must belong to
  // the same hero.
  RandomMoves(PlayerEquipment& gear, CharacterStats& stats, unsigned seed) : gear_(gear), stats_(stats), rnd_(seed) {}

  void Step() {
    // Eight equally likely moves; 7 falls to the default. A move whose conditions are not met does
    // nothing, and the step still counts.
    switch (Pick(8)) {
      case 0:
        SwapFromInventory();
        break;
      case 1:
        EquipDirectly();
        break;
      case 2:
        TakeOff();
        break;
      case 3:
        PutOnBag();
        break;
      case 4:
        TakeOffBag();
        break;
      case 5:
        PlaceInABag();
        break;
      case 6:
        FromTheLoot();
        break;
      default:
        ChangeStrengthAndRecheck();
        break;
    }
  }

 private:
  // Gives 0 to count - 1. The count must be at least 1, so callers check for empty lists first.
  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(rnd_); }
  // A random carried item of the wanted type, or null when there is none. The cast also accepts
  // derived types, so asking for CustomEquipment can yield a bag, which the equip moves then turn
  // away.
  template <class T>
  std::shared_ptr<T> Carried() {
    std::vector<std::shared_ptr<T>> found;
    for (const ItemPtr& item : gear_.inventoryItems)
      if (auto typed = std::dynamic_pointer_cast<T>(item)) found.push_back(typed);
    return found.empty() ? nullptr : found[Pick(static_cast<int>(found.size()))];
  }
  bool IsBag(const ItemPtr& item) const { return std::dynamic_pointer_cast<CustomBag>(item) != nullptr; }
  // Null is accepted, so the result of a take-off that returned nothing can be passed directly.
  // When no slot is free the item goes to the loot, so it always ends up in a counted place.
  void Stow(const ItemPtr& item) {
    if (!item) return;
    if (gear_.HasEmptyInventorySlot())
      gear_.AddItemToInventory(item);
    else
      gear_.AddLoot(item);
  }

  // The inventory window's swap: off, on, out of the list, the old item into the bags or loot.
  void SwapFromInventory() {
    auto item = Carried<CustomEquipment>();
    if (!item || IsBag(item)) return;
    // The old item is held only by this local until it is stowed at the end, so it must not be
    // dropped on the way.
    auto old = gear_.UnequipItem(item->slotType);
    gear_.EquipItem(item, item->slotType);
    // Removal here does not check that the item went on, so a refusal by EquipItem would show up
    // as a lost item in the count. It also comes before stowing, so the slot it frees is available
    // to the old item.
    gear_.RemoveItemFromInventory(item);
    Stow(old);
  }
  // A caller that leaves the worn item in place: equipping carries it on by itself.
  void EquipDirectly() {
    auto item = Carried<CustomEquipment>();
    if (!item || IsBag(item)) return;
    gear_.EquipItem(item);
    // The item leaves the list only if it is really worn now. Removing it after a refusal would
    // lose it, and keeping it after success would count it twice.
    if (gear_.EquippedItem(item->slotType) == item.get()) gear_.RemoveItemFromInventory(item);
  }
  void TakeOff() {
    const auto worn = gear_.WornItems();
    if (worn.empty()) return;
    Stow(gear_.UnequipItem(worn[Pick(static_cast<int>(worn.size()))]->slotType));
  }
  void PutOnBag() {
    auto bag = Carried<CustomBag>();
    if (!bag) return;
    // Positions 1 to 3 only; the built-in bag at 0 is never replaced. The chosen position may be
    // locked or taken, so the next line checks whether the bag went on before unlisting it.
    gear_.EquipBag(bag, 1 + Pick(3));
    if (gear_.IsEquipped(bag.get())) gear_.RemoveItemFromInventory(bag);
  }
  void TakeOffBag() {
    const int position = 1 + Pick(3);
    CustomBag* bag = gear_.BagAt(position);
    // The bag itself needs a place once it is off, so without room in the other bags the move is
    // skipped.
    if (!bag || !gear_.HasEmptyInventorySlotsAfterUnequippingBag(bag)) return;
    // Also tried while the bag holds items: it must stay on then.
    Stow(gear_.UnequipBag(position));
  }
  // The window drags an item onto a free slot of a worn bag, or back to unplaced.
  void PlaceInABag() {
    if (gear_.inventoryItems.empty()) return;
    ItemPtr item = gear_.inventoryItems[Pick(static_cast<int>(gear_.inventoryItems.size()))];
    // Positions in use by any carried item, so that two items are never put on the same slot.
    std::set<std::int32_t> taken;
    for (const ItemPtr& other : gear_.inventoryItems) taken.insert(other->inventorySlot);
    // Being unplaced is always a choice, so the list is never empty and the pick below is valid.
    std::vector<std::int32_t> free = {CustomItem::SLOT_NOT_ASSIGNED};
    // Slot 3 of the bag at position 2 becomes 2 * 20 + 3 = 43. The pointer check keeps a bag from
    // being put inside itself.
    for (int position = 0; position < PlayerEquipment::BAG_POSITIONS; ++position)
      if (const CustomBag* bag = gear_.BagAt(position))
        for (int slot = 0; slot < bag->slotCount; ++slot)
          if (!taken.count(position * 20 + slot) && bag != item.get()) free.push_back(position * 20 + slot);
    item->inventorySlot = free[Pick(static_cast<int>(free.size()))];
    // Without this the free counts would still describe the position the item had before.
    gear_.MarkInventoryDirty();
  }
  void FromTheLoot() {
    if (gear_.lootedItems.empty() || !gear_.HasEmptyInventorySlot()) return;
    // The copy keeps the item alive between leaving the loot and entering the inventory.
    ItemPtr item = gear_.lootedItems.front();
    gear_.lootedItems.pop_front();
    gear_.AddItemToInventory(item);
  }
  void ChangeStrengthAndRecheck() {
    // The base strength lands between 5 and 24, while the accessories and armor pieces need 6, 10
    // or 14. Low draws can leave worn items without their requirement, which gives the recheck
    // something to take off.
    stats_.StrengthStat()->SetStatBaseValue(5 + Pick(20));
    gear_.UnequipNonUsableItems();
  }

  PlayerEquipment& gear_;
  CharacterStats& stats_;
  std::mt19937 rnd_;
};

TEST_F(Inventory, NoSequenceOfMovesLosesAnItemOrLeavesItsModifiers) {
  CharacterStats& stats = *hero.Stats();
  // Taken before any item is handed out; the end of the test must get back to exactly these
  // counts.
  const auto bare = ModifierCounts(stats);
  std::vector<ItemPtr> owned;
  const CustomSlotType wearable[] = {CustomSlotType::RING,   CustomSlotType::AMULET, CustomSlotType::POTION,
                                     CustomSlotType::HELMET, CustomSlotType::BOOTS,  CustomSlotType::GLOVES};
  for (int copy = 0; copy < 3; ++copy) {
    for (CustomSlotType slot : wearable) {
      // The two builders return unrelated pointer types, so one branch is converted to the common
      // base for the conditional to compile.
      std::shared_ptr<CustomEquipment> item =
          slot == CustomSlotType::HELMET || slot == CustomSlotType::BOOTS || slot == CustomSlotType::GLOVES
              ? std::shared_ptr<CustomEquipment>(ArmorPiece(slot, 3 + copy, {{RPGStatType::Vitality, 1 + copy}}))
              : Accessory(slot == CustomSlotType::RING     ? CustomItemType::RING
                          : slot == CustomSlotType::AMULET ? CustomItemType::AMULET
                                                           : CustomItemType::POTION,
                          slot, {{RPGStatType::Strength, 2 + copy}, {RPGStatType::Energy, copy}});
      // Copies 0, 1 and 2 need strength 6, 10 and 14, set after the builder cleared it, so a
      // strength change can rule out some copies and not others.
      item->requiredStrength = 4 * copy + 6;
      owned.push_back(item);
    }
    // Only the middle copy is two-handed, so the run mixes both kinds with the shields.
    owned.push_back(Weapon(CustomSlotType::MAIN_WEAPON, copy == 1, 3, 6, 4, {{RPGStatType::Dexterity, 1}}));
    owned.push_back(Weapon(CustomSlotType::RANGED_WEAPON, false, 2, 5, 0, {{RPGStatType::GoldFind, 3}}));
    owned.push_back(Shield(4, 2, {{RPGStatType::Absorb, 1}}));
    // Sizes 2, 5 and 8 next to bags of 4 make the number of free slots change as bags go on and
    // off.
    owned.push_back(Bag(2 + 3 * copy, {{RPGStatType::Dexterity, 1 + copy}}));
    owned.push_back(Bag(4, {}));
    owned.push_back(Thing());
  }
  // Three rounds of 12 make 36 items for 20 slots, so the run starts overfull and items taken off
  // go to the loot until room appears.
  for (const ItemPtr& item : owned) gear.AddItemToInventory(item);

  RandomMoves moves(gear, stats, 20261227u);
  // The checks run after each step, so a failure names the first move that broke a rule. The fixed
  // seed makes the run repeatable with the same standard library.
  for (int step = 0; step < 4000; ++step) {
    moves.Step();
    const auto places = Places(gear);
    // An equal size rules out strangers, and the loop below requires each owned item to be in
    // exactly one place.
    ASSERT_EQ(places.size(), owned.size()) << "step " << step;
    for (const ItemPtr& item : owned)
      ASSERT_EQ(places.count(item.get()) ? places.at(item.get()) : 0, 1) << "step " << step;
    for (std::int32_t free : gear.GetFreeSlotCountsCached()) ASSERT_GE(free, 0);
    // A placed item sits in a worn bag, where the window shows it.
    for (const ItemPtr& item : gear.inventoryItems) {
      if (item->inventorySlot == CustomItem::SLOT_NOT_ASSIGNED) continue;
      // The reverse of the placing formula: 43 gives position 2 and slot 3, which must be below
      // that bag's slot count.
      const CustomBag* bag = gear.BagAt(item->inventorySlot / 20);
      ASSERT_TRUE(bag && item->inventorySlot % 20 < bag->slotCount) << "step " << step << " at " << item->inventorySlot;
    }
  }

  // Everything off again: the hero carries exactly the modifiers it started with.
  for (const ItemPtr& item : gear.inventoryItems) item->inventorySlot = CustomItem::SLOT_NOT_ASSIGNED;
  // A bag that holds placed items stays on, so all items were unplaced first; the counts must
  // follow before the bags come off.
  gear.MarkInventoryDirty();
  // Uses the slot the item was assigned when worn and names the item itself, so exactly this one
  // has to come off.
  for (const auto& item : gear.WornItems()) ASSERT_NE(gear.UnequipItem(item->assignedSlotType, item), nullptr);
  for (int position = 1; position <= 3; ++position)
    if (gear.BagAt(position)) {
      ASSERT_NE(gear.UnequipBag(position), nullptr);
    }
  // A modifier left behind by any of the 4000 steps, or removed once too often, shows up here as a
  // different count.
  EXPECT_EQ(ModifierCounts(stats), bare);
}

}  // namespace
}  // namespace game
