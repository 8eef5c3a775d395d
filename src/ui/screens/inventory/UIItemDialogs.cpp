/*
 * Runs two dialogs: one applies an enchant or disenchant scroll to equipment, the other settles
 * what happens when a bag or scroll meets an occupied bag slot. Showing a dialog sets up its
 * operands, and a later action method reads them back, changes the PlayerEquipment or the slots,
 * and refreshes the window. The enchant dialog takes its equipment from its own description panel
 * but its scroll from the window's current selection, so that selection must last until the action
 * runs. The bag dialog keeps its operands in fields and can pass its target bag on to the enchant
 * dialogs.
 */
#include "ui/screens/inventory/UIItemDialogs.h"

#include "engine/core/Log.h"
#include "items/CustomBag.h"
#include "items/PlayerEquipment.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/inventory/InventoryRules.h"
#include "ui/screens/inventory/UIInventorySlot.h"
#include "ui/screens/inventory/UIItemDescription.h"

namespace game {

namespace {

// A null item hides the view without touching the selection it holds.
void ShowIn(const engine::Ref<UIItemDescription>& view, const std::shared_ptr<CustomItem>& item) {
  UIItemDescription* d = view.Get();
  if (!d) return;
  d->sceneObject().SetActive(item != nullptr);
  if (item) d->SelectItem(item);
}

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (engine::SceneObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

// ---- Enchant and disenchant ----

void UIEnchantDialog::Show(const std::shared_ptr<CustomItem>& item) {
  inventory::PlaySound("INVENTORY_NEXT");
  if (UIItemDescription* target = itemDescription.Get()) target->SelectItem(item);
  auto equipment = std::dynamic_pointer_cast<CustomEquipment>(item);
  const bool enchanted = equipment && equipment->enchantItem;
  UIInventoryWindow* window = inventoryPanel.Get();
  const std::shared_ptr<CustomItem> scroll = window ? window->SelectedItem() : nullptr;
  // The dual layout is used only when a new enchant would replace an existing one: the new scroll
  // on the left, the one to be removed on the right. A sword without an enchant, or any item in
  // the disenchant dialog, gets the single centre view.
  const bool single = !enchanted || disenchantDialog;
  SetActive(singleBackground, single);
  SetActive(dualBackground, !single);
  if (single) {
    // Disenchanting shows the enchant that sits in the item; otherwise the view shows the scroll
    // selected in the window.
    ShowIn(itemDescriptionAddedCenter, disenchantDialog && enchanted ? equipment->enchantItem : scroll);
    ShowIn(itemDescriptionAddedLeft, nullptr);
    ShowIn(itemDescriptionRemovedRight, nullptr);
  } else {
    ShowIn(itemDescriptionAddedCenter, nullptr);
    ShowIn(itemDescriptionAddedLeft, scroll);
    ShowIn(itemDescriptionRemovedRight, equipment->enchantItem);
  }
  // Each opening starts unconfirmed, so an earlier warning does not count for this item.
  uniqueConfirmationShown = false;
  sceneObject().SetActive(true);
}

// Does nothing unless the target is equipment and the window's selection is an enchant scroll. If
// a unique enchant would be overwritten, the first call only warns and leaves the dialog open; the
// next call goes through.
void UIEnchantDialog::EnchantSelectedItem() {
  UIItemDescription* target = itemDescription.Get();
  UIInventoryWindow* window = inventoryPanel.Get();
  auto equipment = target ? std::dynamic_pointer_cast<CustomEquipment>(target->selectedItem) : nullptr;
  auto scroll = window ? std::dynamic_pointer_cast<CustomEnchantScroll>(window->SelectedItem()) : nullptr;
  PlayerEquipment* gear = window ? window->Equipment() : nullptr;
  if (!equipment || !scroll || !gear) return;
  if (!uniqueConfirmationShown && equipment->enchantItem && equipment->enchantItem->GetRarity() == CustomRarity::UNIQUE) {
    uniqueConfirmationShown = true;
    if (GuiManager* gui = GuiManager::InstanceIfSet())
      gui->ShowImportantMessageButtonDisable(UIItemDescription::UNIQUE_SCROLL_WARNING_KEY, GuiManager::Duration::NORMAL,
                                             GuiManager::Priority::HIGH, enchantButton.Get());
    return;
  }
  // The result is kept because Finish has to refresh the window and hide this dialog before the
  // notice is opened.
  const bool takenOff = gear->Enchant(equipment, scroll);
  inventory::PlaySound("ENCHANT_ITEM");
  Finish(equipment, equipment);
  // The notice stays until the dialog opens or closes again.
  if (takenOff && unusableItemsDialog) {
    inventory::PlaySound("INVENTORY_NEXT");
    unusableItemsDialog->SetActive(true);
  }
}

// Needs equipment that has an enchant, plus a disenchant scroll selected in the window.
void UIEnchantDialog::DisenchantSelectedItem() {
  UIItemDescription* target = itemDescription.Get();
  UIInventoryWindow* window = inventoryPanel.Get();
  auto equipment = target ? std::dynamic_pointer_cast<CustomEquipment>(target->selectedItem) : nullptr;
  auto scroll = window ? std::dynamic_pointer_cast<CustomDisenchantScroll>(window->SelectedItem()) : nullptr;
  PlayerEquipment* gear = window ? window->Equipment() : nullptr;
  if (!equipment || !equipment->enchantItem || !scroll || !gear) return;
  inventory::PlaySound("ENCHANT_ITEM");
  inventory::PlaySound("UNEQUIP_ITEM");
  const std::shared_ptr<CustomEnchantScroll> returned = gear->Disenchant(equipment, scroll);
  // When a scroll comes back, it is the item shown in the description, while the slot selection
  // goes to the equipment. If none comes back, the equipment is used for both.
  Finish(returned ? std::shared_ptr<CustomItem>(returned) : std::shared_ptr<CustomItem>(equipment), equipment);
}

// Dereferences the window without a check, so callers must have verified it; both do so through
// their gear test. The two arguments differ only when disenchanting returned a scroll.
void UIEnchantDialog::Finish(const std::shared_ptr<CustomItem>& shown, const std::shared_ptr<CustomItem>& target) {
  UIInventoryWindow* window = inventoryPanel.Get();
  if (UIInventoryPanel* panel = window->CurrentPanel()) {
    // The page is rebuilt first, so the selection below is made on the refreshed content.
    panel->ReloadCurrentPage();
    panel->SelectItem(shown.get());
  }
  if (UIItemDescription* description = window->Description()) description->SelectItem(shown);
  // A bag is also drawn in its own bag slot, whose scroll icon has to follow the changed enchant.
  if (auto bag = std::dynamic_pointer_cast<CustomBag>(target))
    if (UIBagSlot* slot = window->GetUIBagSlotByBagItem(bag.get())) slot->ReloadEnchantScrollIcon();
  if (window->equipmentPanel) window->equipmentPanel->RefreshEquipment();
  // Clears the earlier slot selection first, so that the target's slot is the one selected at the
  // end.
  window->DeselectAllSlots();
  window->SelectItemSlotByItem(target.get());
  sceneObject().SetActive(false);
}

// ---- Bag choice ----

void UIEquipInsertDialog::Store(const std::shared_ptr<CustomItem>& scroll, const std::shared_ptr<CustomBag>& targetBag,
                                UIInventorySlot* source, UIBagSlot* target) {
  // The operands are in place before the dialog opens; the action methods take no parameters and
  // read these fields.
  sourceScroll = scroll;
  targetInBagSlotBag = targetBag;
  sourceSlot = source;
  targetSlot = target;
  Open();
}

// Passing a null scroll clears sourceScroll, so InsertScroll has nothing to act on while a bag is
// offered.
void UIEquipInsertDialog::Show(const std::shared_ptr<CustomBag>& sourceBag, const std::shared_ptr<CustomBag>& targetBag,
                               UIInventorySlot* source, UIBagSlot* target) {
  sourceInventoryBag = sourceBag;
  Store(nullptr, targetBag, source, target);
}

// Both scroll types end up in the same CustomItem field, since inserting one needs only its name
// and a free slot.
void UIEquipInsertDialog::Show(const std::shared_ptr<CustomEnchantScroll>& scroll,
                               const std::shared_ptr<CustomBag>& targetBag, UIInventorySlot* source, UIBagSlot* target) {
  Store(scroll, targetBag, source, target);
}

void UIEquipInsertDialog::Show(const std::shared_ptr<CustomDisenchantScroll>& scroll,
                               const std::shared_ptr<CustomBag>& targetBag, UIInventorySlot* source, UIBagSlot* target) {
  Store(scroll, targetBag, source, target);
}

// Swaps the offered bag with the one in the target slot, then finds a place for the bag that came
// off.
void UIEquipInsertDialog::EquipItem() {
  UIInventoryWindow* window = inventoryPanel.Get();
  UIBagSlot* target = targetSlot.Get();
  PlayerEquipment* gear = window ? window->Equipment() : nullptr;
  if (!gear || !target || !sourceInventoryBag || !targetInBagSlotBag) return;
  // A smaller bag may replace only an empty one. Going from 12 slots to 8 is refused while the old
  // bag holds anything, whereas an equal or larger bag passes without that test. On refusal the
  // dialog stays open.
  if (sourceInventoryBag->slotCount < targetInBagSlotBag->slotCount &&
      !window->IsUIBagSlotByBagItemEmpty(targetInBagSlotBag.get())) {
    if (GuiManager* gui = GuiManager::InstanceIfSet()) gui->ShowInventoryBagTooSmall();
    return;
  }
  engine::Log::Info("Equip item EQU source slot");
  engine::Log::Info("INV Slot swap: " + targetInBagSlotBag->ItemName() + " for " + sourceInventoryBag->ItemName());
  if (UIInventorySlot* source = sourceSlot.Get()) {
    source->DeselectSlot();
    source->Unassign();
  }
  // The positions of the items stay: the new bag shows them where the old one did.
  target->skipIsEmptyCheck = true;
  const PlayerEquipment::BagPtr old = gear->ExchangeBag(sourceInventoryBag, target->slotId);
  // The slot drops the old bag before refreshing, so it does not go on holding the item just
  // exchanged.
  target->item = nullptr;
  target->RefreshEquipment();
  // The flag covers only the exchange and refresh above; left on, it would carry over into later
  // uses of this slot.
  target->skipIsEmptyCheck = false;
  if (old) {
    UIInventoryPanel* targetPanel = target->GetBagInventoryPanel();
    // The old bag goes to the inventory if a panel with an empty slot is found, and is selected
    // there. Otherwise it is handed to AddLoot and the player gets the inventory-full message.
    if (UIInventoryPanel* panel = window->GetInventoryPanelWithFirstEmptySlot(targetPanel)) {
      gear->AddItemToInventory(old);
      window->SelectInventoryBag(panel, old.get());
    } else {
      gear->AddLoot(old);
      if (GuiManager* gui = GuiManager::InstanceIfSet()) gui->ShowInventoryIsFullUnusableEquipmentErrorMessage();
    }
    window->ReloadSlotCountForAll();
  }
  sceneObject().SetActive(false);
}

// Called only after a successful placement, by methods that have already checked the window.
void UIEquipInsertDialog::AfterInsert() {
  UIInventoryWindow* window = inventoryPanel.Get();
  if (UIInventorySlot* source = sourceSlot.Get()) {
    source->DeselectSlot();
    // The source slot is emptied only if the item now reports another position. For slot 3, an
    // item with inventorySlot 7 is unassigned, while one still reporting 3 stays.
    if (source->item && source->item->inventorySlot != source->slotId) source->Unassign();
  }
  if (UIItemDescription* description = window->Description()) description->Deselect();
  if (UIInventoryPanel* panel = window->CurrentPanel()) panel->SelectLastSelectedIndexOrFirst();
  window->RefreshSelectedBagPanel();
}

// Puts the offered bag inside the target bag instead of swapping them. The dialog closes whether
// or not a free slot was found.
void UIEquipInsertDialog::InsertItem() {
  UIInventoryWindow* window = inventoryPanel.Get();
  UIBagSlot* target = targetSlot.Get();
  if (window && target && sourceInventoryBag) {
    engine::Log::Info("Insert BAG source slot");
    const bool placed = target->AssignWithFindingEmptySlot(sourceInventoryBag);
    engine::Log::Info("INV Slot swap: " + (targetInBagSlotBag ? targetInBagSlotBag->ItemName() : std::string()) +
                      " for " + sourceInventoryBag->ItemName());
    if (placed) {
      // Dropping the reference after success keeps a repeated call from inserting the same bag
      // twice.
      sourceInventoryBag = nullptr;
      AfterInsert();
    }
  }
  sceneObject().SetActive(false);
}

void UIEquipInsertDialog::InsertScroll() {
  UIInventoryWindow* window = inventoryPanel.Get();
  UIBagSlot* target = targetSlot.Get();
  if (window && target && sourceScroll) {
    engine::Log::Info("Insert into BAG source slot: " +
                      (targetInBagSlotBag ? targetInBagSlotBag->ItemName() : std::string()) + " for " +
                      sourceScroll->ItemName());
    // The source slot and panels are updated only if the scroll found a place.
    if (target->AssignWithFindingEmptySlot(sourceScroll)) AfterInsert();
  }
  sceneObject().SetActive(false);
}

// Closes this dialog first, then opens the enchant dialog with the target bag as the equipment.
// The scroll is not passed along: Show reads it from the window's selection.
void UIEquipInsertDialog::EnchantItem() {
  sceneObject().SetActive(false);
  if (UIInventoryWindow* window = inventoryPanel.Get())
    if (UIEnchantDialog* dialog = window->enchantDialog.Get()) dialog->Show(targetInBagSlotBag);
}

// Takes the same route as EnchantItem through the window's other UIEnchantDialog instance.
void UIEquipInsertDialog::DisenchantItem() {
  sceneObject().SetActive(false);
  if (UIInventoryWindow* window = inventoryPanel.Get())
    if (UIEnchantDialog* dialog = window->disenchantDialog.Get()) dialog->Show(targetInBagSlotBag);
}

}  // namespace game
