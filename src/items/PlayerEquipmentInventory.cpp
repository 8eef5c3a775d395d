// The inventory list, the free slots per bag and the queries about worn items and enchantments.
#include <algorithm>

#include "items/PlayerEquipment.h"
#include "items/CustomItemGenerator.h"
#include "ui/screens/inventory/UIInventorySlot.h"

namespace game {

namespace {

// Keeps the list of carried items and the free slot counts worked out from it, and answers
// questions about worn weapons and enchantments. An item enters the list either unplaced or
// through a window slot, and its inventorySlot records which. The counts are rebuilt when they are
// read while _freeSlotCacheDirty is set, so changes to the list call MarkInventoryDirty. The
// enchantment queries share one walk over owned items, while the "Equipped" ones look just at worn
// slots and bags 1 to 3.
template <class List>
bool Contains(const List& list, const std::shared_ptr<CustomItem>& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// A null item or one that is not a bag gives false, since the cast then yields null; callers that
// must refuse null test it separately.
bool IsDefaultBag(const CustomItem* item) {
  const auto* bag = dynamic_cast<const CustomBag*>(item);
  return bag && bag->defaultBag;
}

}  // namespace

// ---- Inventory list ----

bool PlayerEquipment::AddItemToInventory(const ItemPtr& item) {
  // Duplicates are found by pointer, so two swords with the same values are two entries, while
  // adding the same object twice is refused with false.
  if (!item || IsDefaultBag(item.get()) || Contains(inventoryItems, item)) return false;
  // Any earlier slot number is dropped, so the free slot count treats the item as unplaced until a
  // slot takes it.
  item->inventorySlot = CustomItem::SLOT_NOT_ASSIGNED;
  inventoryItems.push_back(item);
  MarkInventoryDirty();
  MarkSave();
  return true;
}

// Places an item in a chosen slot of an open window. The slot must belong to a panel whose bag
// place holds a bag, otherwise nothing changes and the result is false.
bool PlayerEquipment::AddItemToInventory(const ItemPtr& item, std::int32_t slotId, UIInventoryWindow* inventoryWindow) {
  if (!item || IsDefaultBag(item.get()) || !inventoryWindow) return false;
  UIInventoryPanel* panel = inventoryWindow->GetInventoryPanelBySlotId(slotId);
  if (!panel || !inventoryWindow->GetBagSlotItem(panel)) return false;
  bool added = false;
  if (UIInventorySlot* slot = panel->GetSlotBySlotId(slotId)) {
    added = true;
    if (slot->Assign(item)) {
      if (!Contains(inventoryItems, item)) {
        inventoryItems.push_back(item);
        MarkInventoryDirty();
      }
      item->inventorySlot = slotId;
    }
  }
  // Reached with an uncarried item when the panel has no such slot or the slot refused it; the
  // item is then kept as unplaced instead of being lost.
  if (!Contains(inventoryItems, item)) {
    item->inventorySlot = CustomItem::SLOT_NOT_ASSIGNED;
    inventoryItems.push_back(item);
    MarkInventoryDirty();
    added = true;
  }
  MarkSave();
  return added;
}

// Returns the slot the item held. SLOT_NOT_ASSIGNED has two meanings for the caller: the item was
// not carried, or it was carried without a slot.
std::int32_t PlayerEquipment::RemoveItemFromInventory(const ItemPtr& item) {
  auto it = item ? std::find(inventoryItems.begin(), inventoryItems.end(), item) : inventoryItems.end();
  if (it == inventoryItems.end()) return CustomItem::SLOT_NOT_ASSIGNED;
  // Read before the reset below, which would otherwise wipe the value to return.
  const std::int32_t position = item->inventorySlot;
  inventoryItems.erase(it);
  item->inventorySlot = CustomItem::SLOT_NOT_ASSIGNED;
  MarkInventoryDirty();
  MarkSave();
  return position;
}

// ---- Free slots ----

void PlayerEquipment::RecomputeFreeSlotCache() {
  // Each position starts with the full size of its bag, or 0 without a bag; placed items are then
  // subtracted, and unplaced ones last, because they may use only what the placed ones leave.
  for (int position = 0; position < BAG_POSITIONS; ++position) {
    const CustomBag* bag = BagAt(position);
    _freeSlotCache[position] = bag ? bag->slotCount : 0;
  }
  std::int32_t unplaced = 0;
  for (const ItemPtr& item : inventoryItems) {
    if (!item) continue;
    if (item->inventorySlot == CustomItem::SLOT_NOT_ASSIGNED) {
      ++unplaced;
      continue;
    }
    // A position outside the four bags takes no slot from any of them.
    if (item->inventorySlot < 0) continue;
    // Slot numbers run through the bags in blocks of SLOTS_PER_BAG_POSITION, so the whole-number
    // quotient is the bag position. The test for a count above zero covers items whose slot lies
    // in a position with no bag.
    const std::int32_t position = item->inventorySlot / SLOTS_PER_BAG_POSITION;
    if (position < BAG_POSITIONS && _freeSlotCache[position] > 0) --_freeSlotCache[position];
  }
  // Unplaced items take the first free slots; more of them than slots never go below zero.
  for (std::int32_t& free : _freeSlotCache) {
    // With 10, 0, 6 and 0 slots free and 12 unplaced items, the first bag gives 10 and the third
    // gives 2, which leaves 0, 0, 4 and 0.
    const std::int32_t taken = std::min(free, unplaced);
    free -= taken;
    unplaced -= taken;
  }
  _freeSlotCacheDirty = false;
}

// The reference points at the cache itself, so its numbers change with the next rebuild; copy them
// to compare before and after.
const std::array<std::int32_t, PlayerEquipment::BAG_POSITIONS>& PlayerEquipment::GetFreeSlotCountsCached() {
  if (_freeSlotCacheDirty) RecomputeFreeSlotCache();
  return _freeSlotCache;
}

// Tells how much room there is without one bag, for example before that bag is taken away. Null
// excludes nothing, as empty positions are skipped anyway.
std::int32_t PlayerEquipment::GetEmptyInventorySlotCount(const CustomBag* doNotCountThisBag) {
  const auto& free = GetFreeSlotCountsCached();
  std::int32_t count = 0;
  for (int position = 0; position < BAG_POSITIONS; ++position) {
    const CustomBag* bag = BagAt(position);
    if (bag && bag != doNotCountThisBag) count += free[position];
  }
  return count;
}

// ---- Queries ----

CustomWeapon* PlayerEquipment::GetMainWeapon() const { return dynamic_cast<CustomWeapon*>(mainWeapon.get()); }

CustomWeapon* PlayerEquipment::GetRangedWeapon() const { return dynamic_cast<CustomWeapon*>(rangedWeapon.get()); }

// Asks the item and not the weapon cast, so an item in the main hand that is no CustomWeapon still
// reports its own type.
CustomItemType PlayerEquipment::GetMainWeaponType() const {
  return mainWeapon ? mainWeapon->itemType : CustomItemType::NONE;
}

// PHYSICAL is also the answer for an empty hand or an item that is not a weapon.
AttackDamageType PlayerEquipment::GetMainWeaponDamageType() const {
  const CustomWeapon* weapon = GetMainWeapon();
  return weapon ? weapon->damageType : AttackDamageType::PHYSICAL;
}

AttackDamageType PlayerEquipment::GetRangedWeaponDamageType() const {
  const CustomWeapon* weapon = GetRangedWeapon();
  return weapon ? weapon->damageType : AttackDamageType::PHYSICAL;
}

bool PlayerEquipment::IsMainWeaponTwoHanded() const {
  const CustomWeapon* weapon = GetMainWeapon();
  return weapon && weapon->twoHanded;
}

bool PlayerEquipment::HasNoWeapon() const { return !mainWeapon && !rangedWeapon; }

// The worn part asks only whether the slot holds something; the type of that item is not compared.
bool PlayerEquipment::HasItemTypeOrEquipped(CustomItemType requiredItemType, CustomSlotType equippedSlotType) const {
  const auto ofType = [requiredItemType](const ItemPtr& item) { return item && item->itemType == requiredItemType; };
  return std::any_of(inventoryItems.begin(), inventoryItems.end(), ofType) ||
         std::any_of(lootedItems.begin(), lootedItems.end(), ofType) || EquippedItem(equippedSlotType) != nullptr;
}

namespace {

// Carried, looted, worn, then bags 1 to 3: the places the enchantment searches walk, in order.
template <class Visit>
bool AnyOwned(const PlayerEquipment& gear, Visit visit) {
  // Null entries are skipped, and the walk ends at the first item the visitor accepts, so a
  // visitor must not count on seeing them all.
  for (const auto& item : gear.inventoryItems)
    if (item && visit(*item)) return true;
  for (const auto& item : gear.lootedItems)
    if (item && visit(*item)) return true;
  for (auto slot : kWornSlotOrder)
    if (const CustomEquipment* item = (gear.*slot).get(); item && visit(*item)) return true;
  for (const CustomBag* bag : {gear.bag1.get(), gear.bag2.get(), gear.bag3.get()})
    if (bag && visit(*bag)) return true;
  return false;
}

}  // namespace

bool PlayerEquipment::HasEnchantedItem() const {
  return AnyOwned(*this, [](const CustomItem& item) { return item.IsEnchanted(); });
}

bool PlayerEquipment::HasEnchantedItemWithItemEffect(CustomItemEffect itemEffect) const {
  return AnyOwned(*this, [itemEffect](const CustomItem& item) {
    // Equipment answers for the enchantment it bears and a loose scroll for the effect it would
    // give; other items never match.
    if (const auto* equipment = dynamic_cast<const CustomEquipment*>(&item))
      return equipment->HasItemEffect(itemEffect);
    const auto* scroll = dynamic_cast<const CustomEnchantScroll*>(&item);
    return scroll && scroll->itemEffect == itemEffect;
  });
}

// Worn items come before bags and the first match wins. The pointer does not own the item, so it
// is good only while the equipment keeps it; null means no match.
CustomEquipment* PlayerEquipment::GetEnchantedItemWithItemEffectEquipped(CustomItemEffect itemEffect) const {
  for (auto slot : kWornSlotOrder)
    if (CustomEquipment* item = (this->*slot).get(); item && item->HasItemWithItemEffectEquipped(itemEffect))
      return item;
  for (CustomBag* bag : {bag1.get(), bag2.get(), bag3.get()})
    if (bag && bag->HasItemWithItemEffectEquipped(itemEffect)) return bag;
  return nullptr;
}

bool PlayerEquipment::HasEnchantedBag1WithItemEffectEquipped(CustomItemEffect itemEffect) const {
  return bag1 && bag1->HasItemWithItemEffectEquipped(itemEffect);
}

bool PlayerEquipment::HasEnchantedBag2WithItemEffectEquipped(CustomItemEffect itemEffect) const {
  return bag2 && bag2->HasItemWithItemEffectEquipped(itemEffect);
}

bool PlayerEquipment::HasEnchantedBag3WithItemEffectEquipped(CustomItemEffect itemEffect) const {
  return bag3 && bag3->HasItemWithItemEffectEquipped(itemEffect);
}

// Adds ten items without asking for free slots. They stay unplaced, and if the bags are too small
// the free counts simply stop at zero.
void PlayerEquipment::EquipTestEquip() {
  constexpr CustomRarity kRare = CustomRarity::RARE;
  AddItemToInventory(CustomItemGenerator::GenerateSword(kRare));
  AddItemToInventory(CustomItemGenerator::GenerateMace(kRare));
  AddItemToInventory(CustomItemGenerator::GenerateBag(kRare));
  AddItemToInventory(CustomItemGenerator::GenerateBag(kRare));
  for (int i = 0; i < 5; ++i) AddItemToInventory(CustomItemGenerator::GenerateEnchantScroll(kRare));
  AddItemToInventory(CustomItemGenerator::GenerateDisenchantScroll());
}

}  // namespace game
