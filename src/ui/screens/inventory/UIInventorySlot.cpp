// The two item slot kinds of the inventory: their drawing, the kit's drop protocol, drops, swaps
// and touches.
#include "ui/screens/inventory/UIInventorySlot.h"

#include "selfchecks/AutoTestVirtualActions.h"

#include "characters/PlayerCharacter.h"
#include "characters/PlayerModel.h"
#include "engine/core/Log.h"
#include "foundation/AudioManager.h"
#include "items/CustomBag.h"
#include "items/ItemManager.h"
#include "items/PlayerEquipment.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/inventory/InventoryRules.h"
#include "ui/screens/inventory/UIItemDescription.h"
#include "ui/screens/inventory/UIItemDialogs.h"

namespace game {

// ---- Drawing ----

void UIItemSlot::DrawItem() {
  if (!item) return;
  const ItemManager* items = ItemManager::InstanceIfSet();
  if (engine::ui::Image* icon = iconGraphic.Get()) icon->sprite = inventory::ItemSprite(*item);
  if (engine::ui::Image* border = iconBorderImage.Get(); border && items)
    border->color = item->IsQuestItem() ? items->questItemColor : items->GetRarityColor(item->GetRarity());
  ReloadColor();
  ReloadElementIcon();
  ReloadEnchantScrollIcon();
}

void UIItemSlot::ClearIcon() {
  if (engine::ui::Image* icon = iconGraphic.Get()) icon->sprite = nullptr;
  if (engine::SceneObject* badge = enchantScrollIconParent.Get()) badge->SetActive(false);
}

void UIItemSlot::ReloadColor() {
  const ItemManager* items = ItemManager::InstanceIfSet();
  engine::ui::Image* icon = iconGraphic.Get();
  if (!item || !items || !icon) return;
  // Inventory slots tint only equipment: scrolls and potions are always "usable" to carry.
  const bool judged = dynamic_cast<const UIInventorySlot*>(this) == nullptr || dynamic_cast<CustomEquipment*>(item.get());
  icon->color = judged && !item->CanUse() ? items->unusableColor : items->usableColor;
}

void UIItemSlot::ReloadElementIcon() {
  if (engine::ui::Image* element = elementIcon.Get()) {
    element->sprite = GuiManager::GetElementIconColor(item.get());
    element->SetEnabled(element->sprite != nullptr);
  }
}

void UIItemSlot::ReloadEnchantScrollIcon() {
  inventory::DrawEnchantBadge(item.get(), enchantScrollIconParent.Get(), enchantScrollIcon.Get(),
                              enchantScrollIconBorder.Get());
}

void UIItemSlot::UpdateSelectedBorder() {
  if (engine::SceneObject* border = selectionBorder.Get()) border->SetActive(selected);
}

void UIItemSlot::SelectSlot() {
  selected = true;
  UpdateSelectedBorder();
}

void UIItemSlot::DeselectSlot() {
  selected = false;
  // Losing the selection also ends a pick-up made with the confirm button.
  SetSelectedForDragNavigation(false);
  UpdateSelectedBorder();
}

void UIItemSlot::LogFailedAssign(const UISlotBase* source) const {
  engine::Log::Info("UISlotBase (" + sceneObject().GetName() + ") failed to get assigned by (" +
                    (source ? source->sceneObject().GetName() : std::string("null")) + ").");
}

// Either kind swaps with an inventory or bag slot, and with an equipment slot that fits its item.
bool UIItemSlot::CanSwapWith(UISlotBase* target) const {
  // Bag slots are tested before equipment slots because a bag slot may be both, and it has to pass
  // without CheckEquipType.
  if (dynamic_cast<UIInventorySlot*>(target) || dynamic_cast<UIBagSlot*>(target)) return true;
  if (auto* equipment = dynamic_cast<UIEquipmentSlot*>(target)) return equipment->CheckEquipType(item.get());
  return false;
}

// Runs on the slot dropped on. An empty target takes the item through Assign, after which the
// source is emptied unless it is static. An occupied one asks both slots with CanSwapWith and lets
// the source carry out the exchange in PerformSlotSwap. A refusal on either path ends in the
// target's OnAssignBySlotFailed, which may still move the item another way.
void UIItemSlot::DropProtocol(UISlotBase* source) {
  if (!source || source == this) return;
  source->m_DropPreformed = true;
  auto* from = dynamic_cast<UIItemSlot*>(source);
  const bool sourceStatic = from && from->isStatic;
  if (!IsAssigned()) {
    if (Assign(source)) {
      if (!sourceStatic) source->Unassign();
    } else {
      OnAssignBySlotFailed(source);
    }
    return;
  }
  if (isStatic) {
    OnAssignBySlotFailed(source);
    return;
  }
  bool done = false;
  if (sourceStatic)
    done = Assign(source);
  else
    done = CanSwapWith(source) && source->CanSwapWith(this) && source->PerformSlotSwap(this);
  if (!done) OnAssignBySlotFailed(source);
}

// ---- Inventory slot ----

bool UIInventorySlot::Assign(const ItemPtr& newItem) {
  // Refuses a slot held by another item, so an exchange has to empty both slots first. The same
  // item may be assigned again and is redrawn.
  if (!newItem) return false;
  if (item && item != newItem) return false;
  Unassign();
  item = newItem;
  DrawItem();
  // Compared before the id is overwritten; an item put back where it was does not mark the
  // inventory dirty.
  const bool moved = item->inventorySlot != slotId;
  // This id is the item's position across reloads: ReloadItems reads it to put the item back here.
  item->inventorySlot = slotId;
  onAssign.Raise(this);
  if (UIInventoryWindow* window = Window()) {
    // The free counts follow the ids: a moved item frees one position and fills another.
    if (PlayerEquipment* gear = window->Equipment(); gear && moved) gear->MarkInventoryDirty();
    window->ReloadSlotCountForAll();
  }
  return true;
}

// Clears only what the slot shows. The item keeps its inventorySlot and is not taken out of the
// hero's inventory, which is what lets ClearSlots empty a panel before it is filled again.
void UIInventorySlot::Unassign() {
  ClearIcon();
  item = nullptr;
  selected = false;
  UpdateSelectedBorder();
  onUnassign.Raise(this);
}

void UIInventorySlot::SelectSlot() {
  selected = true;
  if (UIInventoryWindow* window = Window())
    if (UIInventoryPanel* panel = window->CurrentPanel()) panel->SetLastSelectedSlotIndex(this);
  UpdateSelectedBorder();
}

void UIInventorySlot::DeselectSlot() { UIItemSlot::DeselectSlot(); }

void UIInventorySlot::UpdateSelectedBorder() { UIItemSlot::UpdateSelectedBorder(); }

// Takes the item over from the slot dropped here. Another inventory slot hands it over directly, a
// worn item goes through the equipment, and a bag slot gets false, which sends DropProtocol to
// OnAssignBySlotFailed and there to the window's UnequipSelectedItem.
bool UIInventorySlot::Assign(UISlotBase* source) {
  auto* from = dynamic_cast<UIItemSlot*>(source);
  if (!from || !from->item) return false;
  if (dynamic_cast<UIInventorySlot*>(source)) {
    ItemPtr moved = from->item;
    from->Unassign();
    if (!Assign(moved)) return false;
    inventory::PlaySound("UNEQUIP_ITEM");
    return true;
  }
  if (dynamic_cast<UIEquipmentSlot*>(source) && !dynamic_cast<UIBagSlot*>(source)) {
    ItemPtr moved = from->item;
    PlayerEquipment* gear = Window() ? Window()->Equipment() : nullptr;
    // Checked before the source is emptied, so the item stays worn when there is no equipment to
    // carry it.
    if (!gear) return false;
    inventory::PlaySound("UNEQUIP_ITEM");
    // The worn item comes off through its own slot first; the equipment then carries it here.
    source->Unassign();
    return gear->AddItemToInventory(moved, slotId, Window());
  }
  return false;
}


// Runs on the dragged slot with the slot dropped on as target. Both items are held in local
// pointers because the slots are emptied along the way. Bag slots take a branch of their own that
// returns false even after placing the item; only the other two kinds can report a full exchange.
bool UIInventorySlot::PerformSlotSwap(UISlotBase* target) {
  UIInventoryWindow* window = Window();
  PlayerEquipment* gear = window ? window->Equipment() : nullptr;
  auto* other = dynamic_cast<UIItemSlot*>(target);
  if (!other || !item || !gear) return false;
  const ItemPtr mine = item;
  const ItemPtr former = other->item;
  if (auto* bagSlot = dynamic_cast<UIBagSlot*>(target)) {
    if (bagSlot->IsLocked()) return false;
    // Bags and scrolls dropped on a held bag ask what to do with it.
    auto held = std::dynamic_pointer_cast<CustomBag>(bagSlot->item);
    // The position INVENTORY_SLOT skips the dialogs, and so do items that are neither a bag nor a
    // fitting scroll; these go on to AssignWithFindingEmptySlot. When a dialog opens, nothing is
    // moved here.
    if (bagSlot->slotId != UIBagSlot::INVENTORY_SLOT) {
      if (auto bag = std::dynamic_pointer_cast<CustomBag>(mine)) {
        if (UIEquipInsertDialog* dialog = window->equipInsertBagDialog.Get()) dialog->Show(bag, held, this, bagSlot);
        return false;
      }
      if (auto scroll = std::dynamic_pointer_cast<CustomEnchantScroll>(mine); scroll && held && scroll->CanEnchant(held.get())) {
        if (UIEquipInsertDialog* dialog = window->enchantInsertBagDialog.Get()) dialog->Show(scroll, held, this, bagSlot);
        return false;
      }
      if (auto scroll = std::dynamic_pointer_cast<CustomDisenchantScroll>(mine);
          scroll && held && CustomDisenchantScroll::CanDisenchant(held.get())) {
        if (UIEquipInsertDialog* dialog = window->disenchantInsertBagDialog.Get()) dialog->Show(scroll, held, this, bagSlot);
        return false;
      }
    }
    if (bagSlot->AssignWithFindingEmptySlot(mine)) {
      // Placing the item may already have given this slot other content, which must not be
      // cleared.
      if (item == mine) Unassign();
      gear->MarkInventoryDirty();
      if (UIItemDescription* description = window->Description()) description->Deselect();
      if (UIInventoryPanel* panel = window->CurrentPanel()) panel->SelectLastSelectedIndexOrFirst();
    }
    return false;
  }
  bool firstPart = false;
  if (auto* slot = dynamic_cast<UIInventorySlot*>(target)) {
    // Assign refuses an occupied slot, so both are emptied first. With mine in 3 and the former
    // item in 7, Assign gives mine id 7, and PutBack later gives the former item id 3.
    Unassign();
    slot->Unassign();
    firstPart = slot->Assign(mine);
    if (firstPart) slot->SelectSlot();
  } else if (auto* equipmentSlot = dynamic_cast<UIEquipmentSlot*>(target)) {
    // Taken out of the inventory before it is worn, or the item would be both carried and worn.
    gear->RemoveItemFromInventory(mine);
    Unassign();
    // The former item comes off as the new one goes on, so it is not carried on by the equipment.
    if (former) gear->UnequipItem(equipmentSlot->equipType, std::dynamic_pointer_cast<CustomEquipment>(former));
    // Already unequipped above; left in place, AssignChecked would call Unassign and unequip it a
    // second time.
    equipmentSlot->item = nullptr;
    firstPart = equipmentSlot->Assign(mine);
  } else {
    return false;
  }
  PutBack(former, target, firstPart);
  // An exchange counts only when the former item also arrived here; an empty target slot has
  // nothing to return.
  return firstPart && (!former || item == former);
}

// Second half of a swap: the item displaced from the target returns to this slot. Window and
// equipment are used unchecked, so the caller must have tested both, as PerformSlotSwap does.
void UIInventorySlot::PutBack(const ItemPtr& former, UISlotBase* target, bool firstPart) {
  UIInventoryWindow* window = Window();
  PlayerEquipment* gear = window->Equipment();
  if (former && !dynamic_cast<UIBagSlot*>(target)) {
    gear->AddItemToInventory(former);
    Assign(former);
  }
  if (firstPart) DeselectSlot();
  window->ReloadAfterEquipChange(std::dynamic_pointer_cast<CustomEquipment>(former), false);
}

void UIInventorySlot::OnAssignBySlotFailed(UISlotBase* source) {
  LogFailedAssign(source);
  if (UIInventoryWindow* window = Window()) window->UnequipSelectedItem();
}

// The checks run ahead of DropProtocol: a worn weapon that needs an idle hero, a held bag that
// still has items and a scroll that opens a dialog each end the drop. Afterwards whatever lies in
// this slot is selected, whether or not the drop changed it.
void UIInventorySlot::OnDrop(UISlotBase* source) {
  UIInventoryWindow* window = Window();
  PlayerCharacter* hero = window ? window->Player() : nullptr;
  if (disabled || !dragAndDropEnabled || !window) return;
  const ItemPtr dragged = window->SelectedItem();
  if (hero && dragged) {
    PlayerEquipment* gear = window->Equipment();
    auto* equipment = dynamic_cast<CustomEquipment*>(dragged.get());
    PlayerModel* model = hero->Model();
    if (equipment && equipment->IsWeapon() && gear && gear->EquippedItem(equipment->slotType) == equipment && model &&
        model->RequiresIdleToUnequip(equipment)) {
      if (GuiManager* gui = GuiManager::InstanceIfSet()) gui->ShowActionRequiresIdleState();
      return;
    }
    if (auto* bag = dynamic_cast<CustomBag*>(dragged.get()); bag && gear) {
      if (UIBagSlot* bagSlot = window->GetUIBagSlotByBagItem(bag)) {
        UIInventoryPanel* panel = bagSlot->GetBagInventoryPanel();
        // A bag whose panel still holds items may not be taken off, since its slots go with it.
        if (panel && !panel->IsEmpty()) {
          if (GuiManager* gui = GuiManager::InstanceIfSet()) gui->ShowInventoryBagCannotUnequipBagHasItems();
          return;
        }
        // The flag is lowered for this one call and raised again because the drop itself is still
        // to come.
        window->beingDragged = false;
        window->UnequipSelectedItem();
        window->beingDragged = true;
      }
    }
    if (window->OpenScrollDialogOn(item, dragged.get())) return;
  }
  DropProtocol(source);
  if (item) {
    window->DeselectAllSlots();
    if (UIItemDescription* description = window->Description()) description->SelectItem(item, this);
    window->ReloadAfterEquipChange(std::dynamic_pointer_cast<CustomEquipment>(item), false);
    SelectSlot();
  }
  window->beingDragged = false;
}

// Deselects all slots first, so that only this one ends up with a border. True guarantees a window
// and an item, which OnPointerDown relies on when it uses both unchecked.
bool UIInventorySlot::Choose() {
  UIInventoryWindow* window = Window();
  if (!window || !item) return false;
  window->DeselectAllSlots();
  if (UIItemDescription* description = window->Description()) description->SelectItem(item, this);
  SelectSlot();
  return true;
}

void UIInventorySlot::OnSubmit() {
  if (const UIInventoryWindow* window = Window(); window && window->beingDragged) return;
  // Held down, the confirm picks the item up as well: its release says where it goes.
  if (Choose() && AutoTestVirtualActions::GetButton(input, "UISubmit")) SetSelectedForDragNavigation(true);
}

void UIInventorySlot::OnPointerDown(engine::ui::PointerEventData* event) {
  UIInventoryWindow* window = Window();
  if (window && window->beingDragged) return;
  UISlotBase::OnPointerDown(event);
  // A single press only selects; the second press of a double tap equips the selection.
  if (!Choose() || !DidDoubleTap()) return;
  PlayerEquipment* gear = window->Equipment();
  auto* equipment = dynamic_cast<CustomEquipment*>(item.get());
  // Looked up before equipping, because afterwards the slot of that type already holds the new
  // item. Bags are left out of the lookup.
  ItemPtr wornBefore;
  if (equipment && gear && !dynamic_cast<CustomBag*>(equipment))
    if (CustomEquipment* worn = gear->EquippedItem(equipment->slotType))
      for (const auto& candidate : gear->WornItems())
        if (candidate.get() == worn) wornBefore = candidate;
  const ItemPtr tapped = item;
  if (!window->EquipSelectedItem()) return;
  window->DeselectAllSlots();
  // The selection stays with the item that came off, if there was one, and otherwise follows the
  // tapped item to where it went.
  if (wornBefore) {
    if (UIItemDescription* description = window->Description()) description->SelectItem(wornBefore, this);
    if (UIInventoryPanel* panel = window->CurrentPanel()) panel->SelectItem(wornBefore.get());
  } else {
    window->SelectItemSlotByItem(tapped.get());
  }
}

// ---- Equipment slot ----

bool UIEquipmentSlot::CheckEquipType(const CustomItem* info) const {
  const auto* equipment = dynamic_cast<const CustomEquipment*>(info);
  return equipment && equipment->CanUse() && equipment->slotType == equipType;
}

// Null empties the slot and returns false. The item already worn here returns early, so it is not
// unequipped and equipped again just to refresh its badge.
bool UIEquipmentSlot::Assign(const ItemPtr& itemInfo) {
  if (!itemInfo) {
    if (item) Unassign();
    return false;
  }
  if (item == itemInfo) {
    ReloadEnchantScrollIcon();
    return true;
  }
  if (!CheckEquipType(itemInfo.get())) return false;
  return AssignChecked(itemInfo);
}

// The item must be set before AssignEquipItem, which passes it to the hero's equipment. Type and
// usability are not tested here; the caller has to do that.
bool UIEquipmentSlot::AssignChecked(const ItemPtr& itemInfo) {
  if (item) Unassign();
  item = itemInfo;
  DrawItem();
  ShowEquipBackgroundIcon(false);
  SelectSlot();
  AssignEquipItem();
  if (UIInventoryWindow* window = Window()) window->DeselectAllSlots();
  // Selected again, as deselecting all slots also reaches the mark set above.
  SelectSlot();
  onAssign.Raise(this);
  if (UIInventoryWindow* window = Window()) window->ReloadSlotCountForAll();
  return true;
}

void UIEquipmentSlot::AssignEquipItem() {
  auto equipment = std::dynamic_pointer_cast<CustomEquipment>(item);
  PlayerEquipment* gear = Window() ? Window()->Equipment() : nullptr;
  if (!equipment || !gear) return;
  equipment->assignedSlotType = equipType;
  gear->EquipItem(equipment, equipType);
}

// More than a redraw: this takes the item off the hero. Code that wants only the display cleared
// sets item to null itself, as RefreshEquipment and the swaps do. Bags are not unequipped from
// here.
void UIEquipmentSlot::Unassign() {
  auto equipment = std::dynamic_pointer_cast<CustomEquipment>(item);
  PlayerEquipment* gear = Window() ? Window()->Equipment() : nullptr;
  if (equipment && gear && !dynamic_cast<CustomBag*>(equipment.get())) gear->UnequipItem(equipType, equipment);
  ClearIcon();
  item = nullptr;
  ShowEquipBackgroundIcon(true);
  DeselectSlot();
  onUnassign.Raise(this);
}

void UIEquipmentSlot::SelectSlot() {
  selected = true;
  UpdateSelectedBorder();
}

void UIEquipmentSlot::DeselectSlot() { UIItemSlot::DeselectSlot(); }

void UIEquipmentSlot::ShowEquipBackgroundIcon(bool show) {
  if (engine::SceneObject* icon = equipBackgroundIcon.Get()) icon->SetActive(show);
}

bool UIEquipmentSlot::Assign(UISlotBase* source) {
  auto* from = dynamic_cast<UIItemSlot*>(source);
  // The fit is judged before the source is emptied, so an unsuitable item stays where it was.
  if (!from || !CheckEquipType(from->item.get())) return false;
  const ItemPtr moved = from->item;
  if (dynamic_cast<UIInventorySlot*>(source)) {
    // A carried item leaves the inventory before it goes on; one worn in another slot is
    // unequipped by that slot's own Unassign instead.
    if (PlayerEquipment* gear = Window() ? Window()->Equipment() : nullptr) gear->RemoveItemFromInventory(moved);
    from->Unassign();
    return Assign(moved);
  }
  if (dynamic_cast<UIEquipmentSlot*>(source)) {
    from->Unassign();
    return Assign(moved);
  }
  return false;
}


bool UIEquipmentSlot::PerformSlotSwap(UISlotBase* target) {
  UIInventoryWindow* window = Window();
  if (!window || !item) return false;
  if (dynamic_cast<UIInventorySlot*>(target)) {
    // A worn item dropped on a filled inventory slot is not exchanged for what lies there; it only
    // comes off.
    window->UnequipSelectedItemWithoutSpaceCheck();
    return false;
  }
  if (auto* bagSlot = dynamic_cast<UIBagSlot*>(target)) {
    const ItemPtr mine = item;
    if (bagSlot->AssignWithFindingEmptySlot(mine)) {
      item = nullptr;  // the equipment holds it in the bag now; only the worn state goes
      if (auto equipment = std::dynamic_pointer_cast<CustomEquipment>(mine))
        if (PlayerEquipment* gear = window->Equipment()) gear->UnequipItem(equipType, equipment);
      ClearIcon();
      ShowEquipBackgroundIcon(true);
      if (UIItemDescription* description = window->Description()) description->Deselect();
      if (UIInventoryPanel* panel = window->CurrentPanel()) panel->SelectLastSelectedIndexOrFirst();
      DeselectSlot();
      window->ReloadAfterEquipChange(nullptr, false);
    }
    return false;
  }
  if (auto* other = dynamic_cast<UIEquipmentSlot*>(target)) {
    const ItemPtr mine = item, theirs = other->item;
    // Both come off before either goes on, so neither Assign finds an occupied slot, and each
    // still checks the type.
    Unassign();
    other->Unassign();
    const bool first = other->Assign(mine);
    const bool second = Assign(theirs);
    DeselectSlot();
    window->ReloadAfterEquipChange(std::dynamic_pointer_cast<CustomEquipment>(theirs), true);
    return first && second;
  }
  return false;
}

void UIEquipmentSlot::OnAssignBySlotFailed(UISlotBase* source) {
  LogFailedAssign(source);
  UIInventoryWindow* window = Window();
  if (!window || dynamic_cast<UIEquipmentSlot*>(source)) return;
  // A ring dropped on the helmet slot still goes on: into the slot of its own type.
  if (auto equipped = window->EquipSelectedItem()) {
    window->DeselectAllSlots();
    if (window->equipmentPanel)
      if (UIEquipmentSlot* own = window->equipmentPanel->GetSlotByType(equipped->slotType)) own->SelectSlot();
    if (UIItemDescription* description = window->Description()) description->SelectItem(equipped);
  }
}

void UIEquipmentSlot::OnDrop(UISlotBase* source) {
  UIInventoryWindow* window = Window();
  if (!window || !dragAndDropEnabled) return;
  const ItemPtr dragged = window->SelectedItem();
  PlayerCharacter* hero = window->Player();
  PlayerModel* model = hero ? hero->Model() : nullptr;
  // Some items can only be put on while the hero is idle; the drop then ends before anything has
  // moved.
  if (model && dragged && model->RequiresIdleToEquip(dragged.get())) {
    if (GuiManager* gui = GuiManager::InstanceIfSet()) gui->ShowActionRequiresIdleState();
    return;
  }
  if (window->OpenScrollDialogOn(item, dragged.get())) return;
  DropProtocol(source);
  if (item) window->ReloadAfterEquipChange(std::dynamic_pointer_cast<CustomEquipment>(item), true);
  window->beingDragged = false;
}

void UIEquipmentSlot::OnSubmit() {
  UIInventoryWindow* window = Window();
  if (!window || window->beingDragged || !item) return;
  window->DeselectAllSlots();
  SelectSlot();
  if (UIItemDescription* description = window->Description()) description->SelectItem(item, this);
  if (AutoTestVirtualActions::GetButton(input, "UISubmit")) SetSelectedForDragNavigation(true);
}

void UIEquipmentSlot::OnPointerDown(engine::ui::PointerEventData* event) {
  UIInventoryWindow* window = Window();
  if (window && window->beingDragged) return;
  UISlotBase::OnPointerDown(event);
  if (!window || !item) return;
  window->DeselectAllSlots();
  SelectSlot();
  if (UIItemDescription* description = window->Description()) description->SelectItem(item, this);
  // Selecting comes first, because the window unequips its current selection; a single tap stops
  // at that.
  if (DidDoubleTap()) window->UnequipSelectedItem();
}

}  // namespace game
