// The inventory window: opening, the searches over its slots, and every player action on items
// while the sheet shows it.
#include <algorithm>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "characters/PlayerModel.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "foundation/AudioManager.h"
#include "foundation/TomeLocalization.h"
#include "items/CustomBag.h"
#include "items/CustomItemGenerator.h"
#include "items/PlayerEquipment.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "player/InputManager.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "session/GameManager.h"
#include "stats/RPGConst.h"
#include "types/CustomConstants.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/inventory/InventoryRules.h"
#include "ui/screens/inventory/UIBuyDialogs.h"
#include "ui/screens/inventory/UIInventorySlot.h"
#include "ui/screens/inventory/UIItemDescription.h"
#include "ui/screens/inventory/UIItemDialogs.h"

namespace game {

namespace {

constexpr std::int32_t kSlots = UIInventoryPanel::INVENTORY_SLOT_COUNT;

GuiManager* Gui() { return GuiManager::InstanceIfSet(); }

template <class T>
bool ActiveDialog(const engine::Ref<T>& dialog) {
  const T* d = dialog.Get();
  return d && d->sceneObject().activeInHierarchy();
}

bool RequiresIdle(PlayerCharacter* hero, const CustomItem* item, bool equip) {
  PlayerModel* model = hero ? hero->Model() : nullptr;
  if (!model) return false;
  return equip ? model->RequiresIdleToEquip(item) : model->RequiresIdleToUnequip(item);
}

}  // namespace

// ---- Looked up by the hero's equipment ----

UIInventoryPanel* UIInventoryWindow::GetInventoryPanelBySlotId(std::int32_t inventorySlot) const {
  if (inventorySlot == CustomItem::SLOT_NOT_ASSIGNED) return nullptr;
  for (UIInventoryPanel* panel : Panels())
    if (panel && inventorySlot >= panel->bagSlotIndex * kSlots && inventorySlot < panel->bagSlotIndex * kSlots + kSlots)
      return panel;
  return nullptr;
}

std::shared_ptr<CustomBag> UIInventoryWindow::GetBagSlotItem(const UIInventoryPanel* invPanel) const {
  const UIBagSlot* slot = GetBagSlot(invPanel);
  return slot ? std::dynamic_pointer_cast<CustomBag>(slot->item) : nullptr;
}

// ---- Queries ----

void UIInventoryWindow::Init() {
  if (initialized || !CharacterManager::IsInstanceSet()) return;
  player = CharacterManager::GetPlayerCharacter();
  initialized = true;
}

PlayerCharacter* UIInventoryWindow::Player() {
  Init();
  return player.Get();
}

PlayerEquipment* UIInventoryWindow::Equipment() {
  PlayerCharacter* hero = Player();
  return hero ? hero->equipment.Get() : nullptr;
}

ItemPtr UIInventoryWindow::SelectedItem() const {
  const UIItemDescription* description = Description();
  return description ? description->selectedItem : nullptr;
}

UIBagSlot* UIInventoryWindow::GetBagSlot(const UIInventoryPanel* panel) const {
  if (!panel) return nullptr;
  for (UIBagSlot* slot : BagSlots())
    if (slot && slot->slotId == panel->bagSlotIndex) return slot;
  return nullptr;
}

UIInventoryPanel* UIInventoryWindow::GetBagInventoryPanel(const UIBagSlot* bagSlot) const {
  if (!bagSlot || bagSlot->slotId < 0 || bagSlot->slotId > 3) return nullptr;
  return Panels()[static_cast<std::size_t>(bagSlot->slotId)];
}

UIBagSlot* UIInventoryWindow::GetUIBagSlotByBagItem(const CustomBag* bag) {
  for (UIBagSlot* slot : {bagSlot1.Get(), bagSlot2.Get(), bagSlot3.Get()})
    if (slot && bag && !slot->IsLocked() && slot->item && slot->item.get() == bag) return slot;
  return nullptr;
}

bool UIInventoryWindow::IsUIBagSlotByBagItemEmpty(const CustomBag* bag) {
  UIBagSlot* slot = GetUIBagSlotByBagItem(bag);
  UIInventoryPanel* panel = slot ? slot->GetBagInventoryPanel() : nullptr;
  return panel && panel->IsEmpty();
}

UIInventoryPanel* UIInventoryWindow::GetInventoryPanelWithFirstEmptySlot(const UIInventoryPanel* skip) const {
  for (UIInventoryPanel* panel : Panels())
    if (panel && panel != skip && panel->GetFirstEmptySlot()) return panel;
  return nullptr;
}

UIBagSlot* UIInventoryWindow::GetFreeUnlockedBagSlot() {
  for (UIBagSlot* slot : {bagSlot1.Get(), bagSlot2.Get(), bagSlot3.Get()})
    if (slot && !slot->IsLocked() && !slot->item) return slot;
  return nullptr;
}

UISlotBase* UIInventoryWindow::GetSelectedItemSlot(const CustomItem* item) const {
  if (!item) return nullptr;
  if (const UIEquipmentPanel* equipment = equipmentPanel.Get())
    for (const auto& slot : equipment->slots)
      if (slot && slot->item.get() == item) return slot.Get();
  const auto inPanel = [item](const UIInventoryPanel* panel) -> UISlotBase* {
    if (panel)
      for (const auto& slot : panel->slots)
        if (slot && slot->item.get() == item) return slot.Get();
    return nullptr;
  };
  if (UISlotBase* found = inPanel(inventoryPanel.Get())) return found;
  for (UIBagSlot* slot : {bagSlot1.Get(), bagSlot2.Get(), bagSlot3.Get()})
    if (slot && slot->item.get() == item) return slot;
  for (const UIInventoryPanel* panel : {bagInventoryPanel1.Get(), bagInventoryPanel2.Get(), bagInventoryPanel3.Get()})
    if (UISlotBase* found = inPanel(panel)) return found;
  return nullptr;
}

UISlotBase* UIInventoryWindow::SelectItemSlotByItem(const CustomItem* item) {
  UISlotBase* slot = GetSelectedItemSlot(item);
  if (auto* itemSlot = dynamic_cast<UIItemSlot*>(slot)) itemSlot->SelectSlot();
  return slot;
}

std::array<std::int32_t, 4> UIInventoryWindow::GetNumberOfFreeSlotsInBags() {
  PlayerEquipment* gear = Equipment();
  return gear ? gear->GetFreeSlotCountsCached() : std::array<std::int32_t, 4>{};
}

bool UIInventoryWindow::AnyDialogShown() const {
  return ActiveDialog(buyUnlockDialog) || ActiveDialog(notEnoughGemsDialog) || ActiveDialog(enchantDialog) ||
         ActiveDialog(disenchantDialog) || ActiveDialog(equipInsertBagDialog) || ActiveDialog(enchantInsertBagDialog) ||
         ActiveDialog(disenchantInsertBagDialog);
}

bool UIInventoryWindow::OpenScrollDialogOn(const ItemPtr& target, const CustomItem* dragged) {
  const auto* equipment = dynamic_cast<const CustomEquipment*>(target.get());
  if (!equipment || !dragged) return false;
  // A scroll dropped on equipment is always taken as a scroll drop (the items stay where they
  // are); when no dialog opens on it the player is told, so the drop is never swallowed.
  UIEnchantDialog* dialog = nullptr;
  if (const auto* scroll = dynamic_cast<const CustomEnchantScroll*>(dragged)) {
    if (scroll->CanEnchant(equipment)) dialog = enchantDialog.Get();
  } else if (dynamic_cast<const CustomDisenchantScroll*>(dragged)) {
    if (CustomDisenchantScroll::CanDisenchant(equipment)) dialog = disenchantDialog.Get();
  } else {
    return false;
  }
  if (dialog) {
    dialog->Show(target);
  } else if (GuiManager* gui = Gui()) {
    gui->ShowItemCannotBeEnchanted();
  }
  return true;
}

// ---- Selection and refresh ----

void UIInventoryWindow::SelectInventoryBag(UIInventoryPanel* panel, const CustomItem* itemToSelect) {
  if (!panel) return;
  lastSelectedBagInventory = panel;
  lastSelectedBagSlot = GetBagSlot(panel);
  if (UIBagSlot* slot = lastSelectedBagSlot.Get()) slot->SelectSlot();
  panel->ReloadCurrentPage();
  if (itemToSelect) panel->SelectItem(itemToSelect);
  ReloadSlotCountForAll();
}

void UIInventoryWindow::SetBagInventoryPanelSelected(UIBagSlot* bagSlot) {
  UIInventoryPanel* current = CurrentPanel();
  if (bagSlot && bagSlot == lastSelectedBagSlot.Get() && current && current->sceneObject().activeSelf()) return;
  DeselectAllBagSlots();
  DisableAllBagPanels();
  if (bagSlot) {
    if (UIInventoryPanel* panel = GetBagInventoryPanel(bagSlot)) {
      panel->sceneObject().SetActive(true);
      lastSelectedBagInventory = panel;
    }
    lastSelectedBagSlot = bagSlot;
    if (bagSlot->slotId != UIBagSlot::INVENTORY_SLOT) {
      if (UIItemDescription* description = Description()) description->SelectItem(bagSlot->item, bagSlot);
    } else {
      if (UIItemDescription* description = Description()) description->Deselect();
      if (UIInventoryPanel* panel = CurrentPanel()) panel->SelectFirstFullSlot();
    }
  }
  ReloadSlotCountForAll();
  if (UIInventoryPanel* panel = CurrentPanel()) panel->ReloadAllInventoryItemColors();
}

void UIInventoryWindow::RefreshSelectedBagPanel() {
  DeselectAllBagSlots();
  DeselectAllSlots();
  if (UIItemDescription* description = Description()) description->Deselect();
  if (UIBagSlot* slot = lastSelectedBagSlot.Get()) slot->SelectSlot();
  ReloadSlotCountForAll();
}

void UIInventoryWindow::DeselectAllSlots() {
  for (UIInventoryPanel* panel : Panels())
    if (panel)
      for (const auto& slot : panel->slots)
        if (slot) slot->DeselectSlot();
  DeselectEquipmentSlots();
}

void UIInventoryWindow::DeselectAllBagSlots() {
  for (UIBagSlot* slot : BagSlots())
    if (slot) slot->DeselectSlot();
}

void UIInventoryWindow::DeselectEquipmentSlots() {
  if (UIEquipmentPanel* equipment = equipmentPanel.Get())
    for (const auto& slot : equipment->slots)
      if (slot) slot->DeselectSlot();
}

void UIInventoryWindow::DisableAllBagPanels() {
  for (UIInventoryPanel* panel : Panels())
    if (panel) panel->sceneObject().SetActive(false);
}

void UIInventoryWindow::UpdateAllBagSlotsSelectedState() {
  for (UIBagSlot* slot : BagSlots())
    if (slot) slot->UpdateSelectedBorder();
}

void UIInventoryWindow::ReloadSlotCountForAll() {
  const std::array<std::int32_t, 4> free = GetNumberOfFreeSlotsInBags();
  const auto slots = BagSlots();
  for (std::size_t i = 0; i < slots.size(); ++i)
    if (slots[i]) slots[i]->ReloadSlotCountText(free[i]);
}

void UIInventoryWindow::InitItemsInBagInventory() {
  PlayerEquipment* gear = Equipment();
  if (!gear) return;
  const PlayerEquipment::BagPtr* bags[] = {&gear->bag1, &gear->bag2, &gear->bag3};
  const UIBagSlot* slots[] = {bagSlot1.Get(), bagSlot2.Get(), bagSlot3.Get()};
  for (int i = 0; i < 3; ++i)
    if (auto* slot = const_cast<UIBagSlot*>(slots[i]); slot && slot->item != *bags[i]) slot->Assign(ItemPtr(*bags[i]));
  if (UIBagSlot* slot = bagInventory.Get(); slot && !slot->item) slot->Assign(ItemPtr(gear->inventoryBag));
  for (UIInventoryPanel* panel : Panels())
    if (panel) panel->InitItems(gear->inventoryItems);
  ReloadSlotCountForAll();
}

void UIInventoryWindow::ReloadAfterEquipChange(const std::shared_ptr<CustomEquipment>& item, bool wasEquipped) {
  if (UIItemDescription* description = Description()) description->RefreshButtons();
  if (UIEquipmentPanel* equipment = equipmentPanel.Get()) {
    if (item) {
      equipment->ReloadAllEquipmentItemColors(item, wasEquipped);
    } else {
      std::vector<UIEquipmentSlot*> none;
      equipment->ReloadAllEquipmentItemColors(none);
    }
    equipment->RefreshEquipment();
  }
  if (UIInventoryPanel* panel = CurrentPanel()) panel->ReloadAllInventoryItemColors();
  if (showUnusableMessage) {
    if (GuiManager* gui = Gui()) gui->ShowInventoryIsFullUnusableEquipmentErrorMessage();
    showUnusableMessage = false;
  } else if (showUnusableWentIntoInventoryMessage) {
    if (GuiManager* gui = Gui()) gui->ShowUnusableEquipmentMovedToInventoryOrLootErrorMessage();
    showUnusableWentIntoInventoryMessage = false;
  }
  if (PlayerCharacter* hero = Player()) hero->SetSaveRequiredPlayerModifier();
  ReloadSlotCountForAll();
}

// ---- Opening and each frame ----

void UIInventoryWindow::OnEnable() {
  Init();
  tutorialInitialEquipPending = !tutorialCloseHintFinished && !HasTutorialStartingEquipment();
  lastSelectedBagSlot = bagInventory;
  lastSelectedBagInventory = inventoryPanel;
  if (UIBagSlot* slot = bagInventory.Get()) slot->SelectSlot();
  RefreshSelectedBagPanel();
  if (Player()) {
    InitItemsInBagInventory();
    if (UIEquipmentPanel* equipment = equipmentPanel.Get()) equipment->OnEnablePanel();
    if (UIInventoryPanel* panel = CurrentPanel()) {
      panel->ReloadCurrentPage();
      panel->SelectFirstFullSlot();
      if (!panel->ExistsSlotIndex(panel->lastSelectedIndex))
        if (UIItemDescription* description = Description()) description->Deselect();
    }
  }
  if (UIItemDescription* description = Description()) description->RefreshButtons();
  if (AudioManager* audio = AudioManager::InstanceIfSet()) audio->Play("INVENTORY_NEXT", true);
  // A gamepad starts on the first inventory slot.
  if (UIInventorySlot* first = firstInventorySlot.Get(); first && UINavigationManager::IsMenuNavigationPossible())
    UINavigationManager::SetEventSystemSelectedObject(&first->sceneObject());
}

void UIInventoryWindow::Update() {
  // A slot the gamepad holds: the confirm's release drops it where the focus is, cancel puts it back.
  if (UISlotBase* held = dragNavigationSource.Get())
    held->UpdateDragNavigation(AutoTestVirtualActions::GetButtonUp(held->input, "UISubmit"),
                               InputManager::WasCancelActionDown(held->input));
  UpdateSelectedEquipmentTarget();
  UpdateEquipHint();
  UpdatePendingTutorialSelection();
  UpdateTutorialCloseHint();
  if (GuiManager* gui = Gui()) gui->forbidTabSwitch = AnyDialogShown() || beingDragged;
  const engine::ui::EventSystem* events = engine::ui::EventSystem::current();
  currentNavigationSelectedObject = events ? events->currentSelectedGameObject() : nullptr;
  if (currentNavigationSelectedObject.Get() == lastNavigationSelectedObject.Get()) return;
  lastNavigationSelectedObject = currentNavigationSelectedObject.Get();
  ReloadNavigationBorder();
}

void UIInventoryWindow::ReloadNavigationBorder() {
  for (UIBagSlot* bag : BagSlots())
    if (bag) bag->UpdateNavigationBorder();
  if (UIEquipmentPanel* equipment = equipmentPanel.Get())
    for (const auto& slot : equipment->slots)
      if (UIEquipmentSlot* s = slot.Get()) s->UpdateNavigationBorder();
  for (UIInventoryPanel* panel : Panels())
    if (panel)
      for (const auto& slot : panel->slots)
        if (UIInventorySlot* s = slot.Get()) s->UpdateNavigationBorder();
}

void UIInventoryWindow::OnDisable() {
  if (engine::SceneObject* hint = tutorialCloseHint.Get(); hint && hint->activeSelf()) tutorialCloseHintFinished = true;
  if (engine::SceneObject* hint = tutorialCloseHint.Get()) hint->SetActive(false);
  HideEquipHint();
  // A closed sheet drops nothing: the held slot is put back.
  if (UISlotBase* held = dragNavigationSource.Get()) held->SetSelectedForDragNavigation(false);
}

// ---- Equipping ----

void UIInventoryWindow::CarryTakenOff(const ItemPtr& item, std::int32_t slotId) {
  PlayerEquipment* gear = Equipment();
  if (!item || !gear) return;
  UIInventoryPanel* panel = GetInventoryPanelBySlotId(slotId);
  UIInventorySlot* slot = panel ? panel->GetSlotBySlotId(slotId) : nullptr;
  if (!(slot && !slot->disabled && !slot->item)) {
    UIInventoryPanel* roomy = GetInventoryPanelWithFirstEmptySlot();
    slot = roomy ? roomy->GetFirstEmptySlot() : nullptr;
  }
  if (slot && gear->HasEmptyInventorySlot() && gear->AddItemToInventory(item, slot->slotId, this) &&
      item->inventorySlot == slot->slotId)
    return;
  gear->RemoveItemFromInventory(item);
  gear->AddLoot(item);
  showUnusableMessage = true;
}

std::shared_ptr<CustomEquipment> UIInventoryWindow::EquipSelectedItem() {
  const ItemPtr selected = SelectedItem();
  if (auto elixir = std::dynamic_pointer_cast<CustomPermanentStatElixir>(selected)) {
    UseSelectedPermanentStatElixir(elixir);
    return nullptr;
  }
  PlayerCharacter* hero = Player();
  if (selected && RequiresIdle(hero, selected.get(), true)) {
    if (GuiManager* gui = Gui()) gui->ShowActionRequiresIdleState();
    return nullptr;
  }
  UIInventoryPanel* panel = CurrentPanel();
  const std::int32_t slotId = panel ? panel->lastSelectedIndex : CustomItem::SLOT_NOT_ASSIGNED;
  PlayerEquipment* gear = Equipment();
  auto item = std::dynamic_pointer_cast<CustomEquipment>(selected);
  if (!hero || !gear || !item || !item->CanUse()) return nullptr;
  if (item->slotType == CustomSlotType::BAG) {
    UIBagSlot* free = GetFreeUnlockedBagSlot();
    if (!free) {
      if (GuiManager* gui = Gui()) gui->ShowInventoryBagNoFreeSlot();
      return nullptr;
    }
    gear->RemoveItemFromInventory(item);
    if (panel) panel->ReloadCurrentPage();
    free->Assign(ItemPtr(item));
  } else if (item->slotType == CustomSlotType::NONE) {
    return nullptr;
  } else {
    const CustomSlotType type = item->slotType;
    PlayerEquipment::EquipmentPtr old = gear->UnequipItem(type);
    gear->EquipItem(item, type);
    gear->RemoveItemFromInventory(item);
    // The slot that showed the new item is free now: the old item may take it.
    if (auto* shown = dynamic_cast<UIInventorySlot*>(GetSelectedItemSlot(item.get()))) shown->Unassign();
    CarryTakenOff(old, slotId);
  }
  if (panel) panel->ReloadCurrentPage();
  if (UIEquipmentPanel* equipment = equipmentPanel.Get()) equipment->RefreshEquipment();
  if (UIItemDescription* description = Description()) description->SelectItem(item);
  ReloadAfterEquipChange(item, true);
  return item;
}

void UIInventoryWindow::EquipSelectedItemByButton() {
  if (beingDragged) return;
  const ItemPtr selected = SelectedItem();
  if (auto elixir = std::dynamic_pointer_cast<CustomPermanentStatElixir>(selected)) {
    UseSelectedPermanentStatElixir(elixir);
    return;
  }
  if (selected && RequiresIdle(Player(), selected.get(), true)) {
    if (GuiManager* gui = Gui()) gui->ShowActionRequiresIdleState();
    return;
  }
  UIInventoryPanel* panel = CurrentPanel();
  const std::int32_t noted = panel ? panel->lastSelectedIndex : 0;
  PlayerEquipment* gear = Equipment();
  auto item = std::dynamic_pointer_cast<CustomEquipment>(selected);
  ItemPtr wornBefore;
  if (gear && item)
    for (const auto& worn : gear->WornItems())
      if (worn.get() == gear->EquippedItem(item->slotType)) wornBefore = worn;
  if (!EquipSelectedItem()) return;
  if (wornBefore && gear->EquippedItem(item->slotType) != wornBefore.get() &&
      std::find(gear->inventoryItems.begin(), gear->inventoryItems.end(), wornBefore) != gear->inventoryItems.end()) {
    if (UIItemDescription* description = Description()) description->SelectItem(wornBefore);
    if (UIInventoryPanel* current = CurrentPanel()) current->SelectItem(wornBefore.get());
  } else if (!std::dynamic_pointer_cast<CustomBag>(item)) {
    SelectNextAfter(noted, false);
  }
}

void UIInventoryWindow::SelectNextAfter(std::int32_t id, bool previousWhenNone) {
  UIInventoryPanel* panel = CurrentPanel();
  if (!panel) return;
  UIInventorySlot* next = panel->GetNextFullSlot(id);
  if (next && next->item) {
    panel->SelectInventorySlotItemDescription(next->slotId);
    return;
  }
  UIInventorySlot* previous = previousWhenNone ? panel->GetPreviousFullSlot(id) : nullptr;
  if (previous) {
    panel->SelectInventorySlotItemDescription(previous->slotId);
  } else if (previousWhenNone) {
    if (UIItemDescription* description = Description()) description->Deselect();
  }
}

bool UIInventoryWindow::UseSelectedPermanentStatElixir(const std::shared_ptr<CustomPermanentStatElixir>& elixir) {
  PlayerCharacter* hero = Player();
  PlayerEquipment* gear = Equipment();
  UIInventoryPanel* panel = CurrentPanel();
  if (beingDragged || !hero || !gear || !panel || !elixir) return false;
  if (std::find(gear->inventoryItems.begin(), gear->inventoryItems.end(), elixir) == gear->inventoryItems.end())
    return false;
  if (!elixir->Use(hero)) return false;
  const std::int32_t id = elixir->inventorySlot;
  gear->RemoveItemFromInventory(elixir);
  hero->SetSaveRequiredPlayerModifier();
  panel->ReloadCurrentPage();
  SelectNextAfter(id, true);
  if (AudioManager* audio = AudioManager::InstanceIfSet()) audio->Play("USE_POTION", &hero->transform());
  if (GuiManager* gui = Gui())
    gui->ReplaceImportantMessageImmediately("main__info_panel__permanent_stat_elixir_used", GuiManager::Duration::NORMAL,
                                            GuiManager::Priority::NORMAL, {elixir->StatName()});
  return true;
}

// ---- Taking off ----

bool UIInventoryWindow::UnequipSelectedItem() {
  const ItemPtr selected = SelectedItem();
  PlayerEquipment* gear = Equipment();
  if (beingDragged || !selected || !gear) return false;
  if (auto* bag = dynamic_cast<CustomBag*>(selected.get())) {
    UIBagSlot* slot = GetUIBagSlotByBagItem(bag);
    UIInventoryPanel* panel = slot ? slot->GetBagInventoryPanel() : nullptr;
    if (!panel) return false;
    if (!panel->IsEmpty()) {
      if (GuiManager* gui = Gui()) gui->ShowInventoryBagCannotUnequipBagHasItems();
      return false;
    }
    if (gear->HasEmptyInventorySlotsAfterUnequippingBag(bag)) {
      UnequipSelectedItemWithoutSpaceCheck();
      return true;
    }
  } else if (gear->HasEmptyInventorySlot()) {
    UnequipSelectedItemWithoutSpaceCheck();
    return true;
  }
  if (GuiManager* gui = Gui()) gui->ShowInventoryBagCannotUnequipFullInventory();
  return false;
}

void UIInventoryWindow::UnequipSelectedItemByButton() { UnequipSelectedItem(); }

void UIInventoryWindow::UnequipSelectedItemWithoutSpaceCheck() {
  const ItemPtr item = SelectedItem();
  if (!UnequipSelectedItem(item)) return;
  if (UIInventoryPanel* panel = CurrentPanel()) {
    panel->ReloadCurrentPage();
    if (item) panel->SelectItem(item.get());
  }
  ReloadAfterEquipChange(std::dynamic_pointer_cast<CustomEquipment>(item), false);
}

bool UIInventoryWindow::UnequipSelectedItem(const std::shared_ptr<CustomItem>& item) {
  PlayerCharacter* hero = Player();
  PlayerEquipment* gear = Equipment();
  if (!hero || !gear) {
    if (GuiManager* gui = Gui()) gui->ShowInventoryBagCannotUnequipFullInventory();
    return false;
  }
  if (const ItemPtr selected = SelectedItem(); selected && RequiresIdle(hero, selected.get(), false)) {
    if (GuiManager* gui = Gui()) gui->ShowActionRequiresIdleState();
    return false;
  }
  auto equipment = std::dynamic_pointer_cast<CustomEquipment>(item);
  if (!equipment) return true;
  const bool sheetShown = GuiManager::InstanceIfSet() && GuiManager::Instance().IsCharacterSheetShown();
  if (auto bag = std::dynamic_pointer_cast<CustomBag>(equipment)) {
    UIBagSlot* slot = GetUIBagSlotByBagItem(bag.get());
    UIInventoryPanel* own = slot ? slot->GetBagInventoryPanel() : nullptr;
    if (!own || !own->IsEmpty()) {
      if (GuiManager* gui = Gui()) gui->ShowInventoryBagFull();
      return false;
    }
    UIInventoryPanel* panel = GetInventoryPanelWithFirstEmptySlot(own);
    if (!panel) {
      if (GuiManager* gui = Gui()) gui->ShowInventoryBagCannotUnequipBagHasItems();
      return false;
    }
    if (sheetShown) inventory::PlaySound("UNEQUIP_ITEM");
    // Off its position before it is carried, so the position's free slots no longer count.
    slot->Unassign();
    gear->AddItemToInventory(bag);
    SelectInventoryBag(panel, bag.get());
  } else if (CustomEquipment* worn = gear->EquippedItem(equipment->assignedSlotType); worn == equipment.get()) {
    if (sheetShown) inventory::PlaySound("UNEQUIP_ITEM");
    const CustomSlotType type = equipment->assignedSlotType;
    if (UIEquipmentPanel* panelOfWorn = equipmentPanel.Get()) panelOfWorn->UnassignEquip(type);
    // A slot widget that did not show the item leaves it worn: it comes off here all the same.
    gear->UnequipItem(type, equipment);
    if (UIInventoryPanel* panel = GetInventoryPanelWithFirstEmptySlot(); panel && gear->HasEmptyInventorySlot()) {
      gear->AddItemToInventory(equipment);
      SelectInventoryBag(panel, equipment.get());
    } else {
      gear->AddLoot(equipment);
      showUnusableMessage = true;
    }
  }
  if (UIEquipmentPanel* panelOfWorn = equipmentPanel.Get()) panelOfWorn->RefreshEquipment();
  return true;
}

// ---- Selling and buying back ----

void UIInventoryWindow::SellSelectedItem() {
  UIItemDescription* description = Description();
  UIInventoryPanel* panel = CurrentPanel();
  if (beingDragged || !description || !description->selectedItem) return;
  const std::int32_t id = description->selectedItem->inventorySlot;
  if (!description->SellSelectedItem()) return;
  if (!panel) return;
  panel->ReloadCurrentPage();
  SelectNextAfter(id, true);
}

void UIInventoryWindow::BuyBackLastItem() {
  UIItemDescription* description = Description();
  if (beingDragged || !description) return;
  const ItemPtr item = description->BuyBackLastItem();
  if (!item) return;
  if (UIInventoryPanel* panel = GetInventoryPanelWithFirstEmptySlot()) SelectInventoryBag(panel, item.get());
  inventory::PlaySound("UNEQUIP_ITEM");
}

// ---- Bag unlocks ----

void UIInventoryWindow::DialogUnlockShow(UIBagSlot* bagSlot) {
  if (!bagSlot) return;
  lastSelectedNavigationSelectable = bagSlot;
  bagSlotIdSelected = bagSlot->slotId;
  if (engine::ui::Text* text = unlockDialogText.Get())
    text->text = TomeLocalization::GetTranslationText("main__tabs__inventory__unlock_bag_dialog__text",
                                                      {std::to_string(bagSlot->playerLevelRequired)});
  if (UIBuyDescriptionDialog* dialog = buyUnlockDialog.Get()) dialog->Show(RPGConst::GetUnlockBagCost(bagSlotIdSelected), true);
}

bool UIInventoryWindow::PaidFeaturesFree() { return RPGConst::PaidFeaturesFree(); }

void UIInventoryWindow::DialogBuyUnlock() {
  const std::int32_t price = RPGConst::GetUnlockBagCost(bagSlotIdSelected);
  const inventory::GemPayment paid =
      inventory::PayGems(price, GemPurpose::UNLOCK_BAG, buyUnlockDialog.Get(), notEnoughGemsDialog.Get());
  if (paid == inventory::GemPayment::Refused) return;
  Reward(bagSlotIdSelected);
  if (paid == inventory::GemPayment::Free && GameManager::IsInstanceSet())
    GameManager::Instance().SavePlayerToSaveGame(SaveReason::UNLOCK_BAG_BOUGHT_CHEATS);
  if (UIBuyDescriptionDialog* dialog = buyUnlockDialog.Get()) dialog->Hide();
}

void UIInventoryWindow::Reward(int bagSlotId) {
  PlayerEquipment* gear = Equipment();
  if (!gear) return;
  bool* flags[] = {nullptr, &gear->bag1Unlocked, &gear->bag2Unlocked, &gear->bag3Unlocked};
  if (bagSlotId >= 1 && bagSlotId <= 3) {
    *flags[bagSlotId] = true;
    if (UIBagSlot* slot = BagSlots()[static_cast<std::size_t>(bagSlotId)]) slot->ReloadLockedState();
  }
  EquipStarterBagIfNeeded(bagSlotId);
}

void UIInventoryWindow::EquipStarterBagIfNeeded(int bagSlotId) {
  PlayerEquipment* gear = Equipment();
  if (!gear || bagSlotId < 1 || bagSlotId > 3) return;
  for (const ItemPtr& item : gear->inventoryItems)
    if (const auto* bag = dynamic_cast<const CustomBag*>(item.get()); bag && !bag->defaultBag) return;
  UIBagSlot* slot = BagSlots()[static_cast<std::size_t>(bagSlotId)];
  if (!slot || slot->IsLocked() || slot->item) return;
  if (slot->Assign(ItemPtr(CustomItemGenerator::GenerateBag(CustomRarity::COMMON)))) {
    if (UIEquipmentPanel* equipment = equipmentPanel.Get()) equipment->RefreshEquipment();
    ReloadSlotCountForAll();
    if (PlayerCharacter* hero = Player()) hero->SetSaveRequiredPlayerModifier();
  }
}

// ---- Diagnostics ----

void UIInventoryWindow::PrintInventoryAndBags() {
  PlayerEquipment* gear = Equipment();
  if (!gear) return;
  std::vector<ItemPtr> items = gear->inventoryItems;
  std::stable_sort(items.begin(), items.end(), [](const ItemPtr& a, const ItemPtr& b) {
    return a->inventorySlot < b->inventorySlot;
  });
  std::string text = "PRINT INVENTORY:\nINVENTORY\n";
  const CustomBag* bags[] = {nullptr, gear->bag1.get(), gear->bag2.get(), gear->bag3.get()};
  for (int position = 0; position < 4; ++position) {
    if (position > 0)
      text += "BAG" + std::to_string(position) + ": " + (bags[position] ? bags[position]->ItemName() : " - ") + "\n";
    for (const ItemPtr& item : items) {
      const bool here = item->inventorySlot / kSlots == position || item->inventorySlot == CustomItem::SLOT_NOT_ASSIGNED;
      if (here) text += "\t[: " + std::to_string(item->inventorySlot) + "]: " + item->ItemName() + "\n";
    }
  }
  engine::Log::Info(text + "END");
}

}  // namespace game
