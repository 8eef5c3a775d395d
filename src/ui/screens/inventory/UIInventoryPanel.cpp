// One bag position's 20 slots: which are shown, where the carried items go, and the searches the
// window's selection walks.
#include "items/CustomBag.h"
#include "items/PlayerEquipment.h"
#include "foundation/EnumUtils.h"
#include "ui/screens/inventory/UIInventorySlot.h"
#include "ui/screens/inventory/UIItemDescription.h"

namespace game {

namespace {

constexpr std::int32_t kSlots = UIInventoryPanel::INVENTORY_SLOT_COUNT;

// Quest items and keys without a position are filled in from the end of the bag, away from the
// other items.
bool TakesLastSlot(const CustomItem& item) { return item.IsQuestItem() || EnumUtils::IsKey(item.itemType); }

}  // namespace

// Ids count through all bags, 20 per bag: id 45 belongs to bag 2 (40 to 59) and is its slot 45 %
// 20 = 5. Ids of other bags give null, which lets ReloadItems pass the id of any carried item.
UIInventorySlot* UIInventoryPanel::SlotAt(std::int32_t id) const {
  if (!IsInventorySlotInThisBag(id)) return nullptr;
  const std::size_t index = static_cast<std::size_t>(id % kSlots);
  return index < slots.size() ? slots[index].Get() : nullptr;
}

bool UIInventoryPanel::IsInventorySlotInThisBag(std::int32_t id) const {
  return id != CustomItem::SLOT_NOT_ASSIGNED && id >= bagSlotIndex * kSlots && id < bagSlotIndex * kSlots + kSlots;
}

void UIInventoryPanel::InitItems(const std::vector<ItemPtr>& items) {
  lastSelectedIndex = bagSlotIndex * kSlots;
  // The disabled flags have to match the bag's size before ReloadItems, which ends by selecting a
  // slot that must not be disabled.
  RefreshBagSlotsVisibility();
  UIInventoryWindow* window = parentWindow.Get();
  if (window && window->GetBagSlotItem(this)) {
    SearchForDuplicateItemSlotAndUnassign(items);
    ReloadItems(items);
  } else {
    // No bag in this position, so the slots are emptied; the items themselves keep their ids.
    ClearSlots();
    allItems.clear();
  }
}

// The first item with an id keeps it. Of two items at 21 the second becomes unassigned, and
// ReloadItems looks for an empty slot for it.
void UIInventoryPanel::SearchForDuplicateItemSlotAndUnassign(const std::vector<ItemPtr>& items) {
  std::set<std::int32_t> seen;
  for (const ItemPtr& item : items) {
    if (!item || item->inventorySlot == CustomItem::SLOT_NOT_ASSIGNED) continue;
    if (!seen.insert(item->inventorySlot).second) item->inventorySlot = CustomItem::SLOT_NOT_ASSIGNED;
  }
}

// Items with a position go first and the rest fill the gaps; in one pass, an item without a
// position could take a slot that a later item owns. ClearSlots leaves the ids in the items, so
// the layout survives the rebuild.
void UIInventoryPanel::ReloadItems(const std::vector<ItemPtr>& items) {
  alreadyAssignedInventorySlots.clear();
  for (const ItemPtr& item : items) {
    if (!item || item->inventorySlot == CustomItem::SLOT_NOT_ASSIGNED) continue;
    if (!alreadyAssignedInventorySlots.insert(item->inventorySlot).second)
      item->inventorySlot = CustomItem::SLOT_NOT_ASSIGNED;
  }
  ClearSlots();
  for (const ItemPtr& item : items)
    if (item)
      if (UIInventorySlot* slot = SlotAt(item->inventorySlot)) slot->Assign(item);
  for (const ItemPtr& item : items) {
    if (!item || item->inventorySlot != CustomItem::SLOT_NOT_ASSIGNED) continue;
    // Assign writes the slot's id into the item, so it stays there on the next reload. When no
    // slot is free the item remains unassigned and is not drawn here.
    UIInventorySlot* slot = TakesLastSlot(*item) ? GetFirstEmptySlotFromEnd() : GetFirstEmptySlot();
    if (slot) slot->Assign(item);
  }
  if (!ExistsSlotIndex(lastSelectedIndex)) {
    // GetNextFullSlot may hand back the starting slot even when it is empty, hence the check for
    // an item.
    if (UIInventorySlot* next = GetNextFullSlot(lastSelectedIndex); next && next->item)
      lastSelectedIndex = next->slotId;
    else if (UIInventorySlot* first = GetFirstFullSlot())
      lastSelectedIndex = first->slotId;
    else
      lastSelectedIndex = bagSlotIndex * kSlots;
  }
  // The window's current panel may be another one; it turns away ids outside its own range and
  // then only reloads the slot counts.
  if (UIInventoryWindow* window = parentWindow.Get())
    if (UIInventoryPanel* current = window->CurrentPanel()) current->SelectInventorySlotItemDescription(lastSelectedIndex);
}

void UIInventoryPanel::ReloadCurrentPage() {
  UIInventoryWindow* window = parentWindow.Get();
  PlayerEquipment* gear = window ? window->Equipment() : nullptr;
  if (gear) ReloadItems(gear->inventoryItems);
}

void UIInventoryPanel::RefreshBagSlotsVisibility() {
  UIInventoryWindow* window = parentWindow.Get();
  const std::shared_ptr<CustomBag> bag = window ? window->GetBagSlotItem(this) : nullptr;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    UIInventorySlot* slot = slots[i].Get();
    if (!slot) continue;
    // A bag with 8 slots shows indexes 0 to 7; without a bag all are disabled.
    const bool shown = bag && static_cast<int>(i) < bag->slotCount;
    slot->disabled = !shown;
    slot->sceneObject().SetActive(shown);
  }
}

void UIInventoryPanel::ClearSlots() {
  for (const auto& slot : slots)
    if (slot) slot->Unassign();
}

void UIInventoryPanel::ReloadAllInventoryItemColors() {
  for (const auto& slot : slots)
    if (slot) slot->ReloadColor();
}

// The old selection is cleared before the search, so nothing stays selected when no full slot
// turns up. An id of another bag skips all this and only reloads the slot counts.
void UIInventoryPanel::SelectInventorySlotItemDescription(std::int32_t index) {
  UIInventoryWindow* window = parentWindow.Get();
  if (IsInventorySlotInThisBag(index)) {
    lastSelectedIndex = index;
    if (window) window->DeselectAllSlots();
    if (!ExistsSlotIndex(index))
      if (UIInventorySlot* next = GetNextFullSlot(index); next && next->item) index = next->slotId;
    if (UIInventorySlot* slot = SlotAt(index); slot && slot->item && !slot->disabled) {
      if (window && window->Description()) window->Description()->SelectItem(slot->item, slot);
      slot->SelectSlot();
    }
  }
  if (window) window->ReloadSlotCountForAll();
}

void UIInventoryPanel::SelectItem(const CustomItem* item) {
  if (item) SelectInventorySlotItemDescription(item->inventorySlot);
}

void UIInventoryPanel::SelectFirstFullSlot() {
  if (UIInventorySlot* first = GetFirstFullSlot())
    SelectInventorySlotItemDescription(first->slotId);
  else if (UIInventoryWindow* window = parentWindow.Get())
    window->ReloadSlotCountForAll();
}

void UIInventoryPanel::SelectLastSelectedIndexOrFirst() {
  SelectInventorySlotItemDescription(ExistsSlotIndex(lastSelectedIndex) ? lastSelectedIndex : 0);
}

// Null resets to the bag's first id; a slot of another panel matches nothing and leaves the
// remembered id as it was.
void UIInventoryPanel::SetLastSelectedSlotIndex(const UIInventorySlot* slot) {
  if (!slot) {
    lastSelectedIndex = bagSlotIndex * kSlots;
    return;
  }
  for (std::size_t i = 0; i < slots.size(); ++i)
    if (slots[i].Get() == slot) lastSelectedIndex = bagSlotIndex * kSlots + static_cast<std::int32_t>(i);
}

bool UIInventoryPanel::IsEmpty() const {
  for (const auto& slot : slots)
    if (Usable(slot.Get()) && slot->item) return false;
  return true;
}

ItemPtr UIInventoryPanel::GetItemBySlotIndex(std::int32_t id) const {
  UIInventorySlot* slot = SlotAt(id);
  return slot ? slot->item : nullptr;
}

UIInventorySlot* UIInventoryPanel::GetSlotBySlotId(std::int32_t slotId) const {
  if (slotId == CustomItem::SLOT_NOT_ASSIGNED) return nullptr;
  for (const auto& slot : slots)
    if (slot && slot->slotId == slotId) return slot.Get();
  return nullptr;
}

UIInventorySlot* UIInventoryPanel::GetFirstEmptySlot() const {
  for (const auto& slot : slots)
    if (Usable(slot.Get()) && !slot->item) return slot.Get();
  return nullptr;
}

UIInventorySlot* UIInventoryPanel::GetFirstEmptySlotFromEnd() const {
  for (auto it = slots.rbegin(); it != slots.rend(); ++it)
    if (Usable(it->Get()) && !(*it)->item) return it->Get();
  return nullptr;
}

UIInventorySlot* UIInventoryPanel::GetFirstFullSlot() const {
  for (const auto& slot : slots)
    if (Usable(slot.Get()) && slot->item) return slot.Get();
  return nullptr;
}

std::int32_t UIInventoryPanel::GetLastFullSlot() const {
  for (auto it = slots.rbegin(); it != slots.rend(); ++it)
    if (Usable(it->Get()) && (*it)->item) return (*it)->slotId;
  return 0;
}

// Searches forward without wrapping round and returns the current slot itself when nothing
// follows. A current slot that is disabled, as after a smaller bag was put in, leads to the last
// full slot instead.
UIInventorySlot* UIInventoryPanel::GetNextFullSlot(std::int32_t current) const {
  UIInventorySlot* at = SlotAt(current);
  if (!at) return nullptr;
  if (at->disabled) return SlotAt(GetLastFullSlot());
  for (std::size_t i = static_cast<std::size_t>(current % kSlots) + 1; i < slots.size(); ++i)
    if (Usable(slots[i].Get()) && slots[i]->item) return slots[i].Get();
  return at;
}

// Unlike the forward search this gives null when nothing lies before the current slot.
UIInventorySlot* UIInventoryPanel::GetPreviousFullSlot(std::int32_t current) const {
  UIInventorySlot* at = SlotAt(current);
  if (!at) return nullptr;
  if (at->disabled) return SlotAt(GetLastFullSlot());
  // The test decrements before the body runs: from index 5 the loop visits 4 down to 0, and from 0
  // the body does not run at all, so it never sees a wrapped index.
  for (std::size_t i = static_cast<std::size_t>(current % kSlots); i-- > 0;)
    if (Usable(slots[i].Get()) && slots[i]->item) return slots[i].Get();
  return nullptr;
}

}  // namespace game
