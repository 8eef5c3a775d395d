// The bag slots of the inventory: which positions are locked, the bag worn at each, items put
// into a bag, and bags dragged between positions.
#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/core/Transform.h"
#include "items/CustomBag.h"
#include "items/PlayerEquipment.h"
#include "stats/RPGConst.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/inventory/InventoryRules.h"
#include "ui/screens/inventory/UIInventorySlot.h"
#include "ui/screens/inventory/UIItemDescription.h"

namespace game {

namespace {

void ShowBagHasItems() {
  if (GuiManager* gui = GuiManager::InstanceIfSet()) gui->ShowInventoryBagCannotUnequipBagHasItems();
}

}  // namespace

void UIBagSlot::OnEnable() {
  // The level is set first, since ReloadLockedState and the Assign inside RefreshEquipment both go
  // through IsLocked, which compares the hero's level with it.
  switch (slotId) {
    case BAG1_SLOT: playerLevelRequired = RPGConst::BAG_SLOT_1_REQUIRED_LEVEL; break;
    case BAG2_SLOT: playerLevelRequired = RPGConst::BAG_SLOT_2_REQUIRED_LEVEL; break;
    case BAG3_SLOT: playerLevelRequired = RPGConst::BAG_SLOT_3_REQUIRED_LEVEL; break;
    default: playerLevelRequired = 1; break;
  }
  ReloadLockedState();
  UISlotBase::OnEnable();
  RefreshEquipment();
  ReloadSlotCountText();
}

CustomBag* UIBagSlot::Bag() const { return dynamic_cast<CustomBag*>(item.get()); }

// A position opens either by its unlocked flag on the equipment or by the hero's level. The
// window's equipment is asked first, and the player character's stands in when there is none.
// Without a CharacterManager the level test fails, so a position without its flag counts as
// locked.
bool UIBagSlot::IsLocked() {
  PlayerEquipment* gear = Window() ? Window()->Equipment() : nullptr;
  if (!gear && CharacterManager::IsInstanceSet())
    if (PlayerCharacter* hero = CharacterManager::GetPlayerCharacter()) gear = hero->equipment.Get();
  if (gear) {
    if (slotId == BAG1_SLOT && gear->bag1Unlocked) return false;
    if (slotId == BAG2_SLOT && gear->bag2Unlocked) return false;
    if (slotId == BAG3_SLOT && gear->bag3Unlocked) return false;
  }
  return !(CharacterManager::IsInstanceSet() && CharacterManager::GetPlayerCharacterLevel() >= playerLevelRequired);
}

void UIBagSlot::ReloadLockedState() {
  if (engine::ui::Text* label = lockLevel.Get()) label->text = std::to_string(playerLevelRequired);
  if (engine::SceneObject* lock = lockedObject.Get()) lock->SetActive(IsLocked());
}

void UIBagSlot::RefreshEquipment() {
  UIInventoryWindow* window = Window();
  PlayerEquipment* gear = window ? window->Equipment() : nullptr;
  if (!gear) return;
  // The array follows slot ids 0 to 3. The explicit ItemPtr is a pointer of its own that keeps the
  // bag alive while Assign changes the slot; an empty one makes Assign take off the bag shown
  // here.
  const PlayerEquipment::BagPtr* bags[] = {&gear->inventoryBag, &gear->bag1, &gear->bag2, &gear->bag3};
  if (slotId >= 0 && slotId < 4) Assign(ItemPtr(*bags[slotId]));
}

void UIBagSlot::ReloadSlotCountText() {
  UIInventoryWindow* window = Window();
  // Other ids must not reach the index below. Passing 0 free slots makes a held bag read as full,
  // such as 20/20.
  if (!window || slotId < 0 || slotId > 3) {
    ReloadSlotCountText(0);
    return;
  }
  ReloadSlotCountText(window->GetNumberOfFreeSlotsInBags()[slotId]);
}

void UIBagSlot::ReloadSlotCountText(std::int32_t freeSlots) {
  engine::ui::Text* label = slotCount.Get();
  if (!label) return;
  const CustomBag* bag = Bag();
  label->SetEnabled(bag != nullptr);
  if (!bag) return;
  // Held between 0 and the bag's size: a bag of 20 with 5 free slots reads 15/20, and a free count
  // of 25 gives 0/20 instead of a negative number.
  const std::int32_t used = std::min(bag->slotCount, std::max(0, bag->slotCount - freeSlots));
  label->text = std::to_string(used) + "/" + std::to_string(bag->slotCount);
}

UIInventoryPanel* UIBagSlot::GetBagInventoryPanel() const {
  return Window() ? Window()->GetBagInventoryPanel(this) : nullptr;
}

// True can come from UIEquipmentSlot::Assign alone. Clearing with null returns false, as does
// giving the default position the item it already holds, so false does not always mean a refusal.
bool UIBagSlot::Assign(const ItemPtr& itemInfo) {
  if (slotId == INVENTORY_SLOT && item && item == itemInfo) return false;
  if (!itemInfo) {
    if (item) Unassign();
    return false;
  }
  if (IsLocked()) return false;
  const bool assigned = UIEquipmentSlot::Assign(itemInfo);
  ReloadSlotCountText();
  if (assigned)
    if (UIInventoryPanel* panel = GetBagInventoryPanel()) panel->RefreshBagSlotsVisibility();
  ReloadSlotCountText();
  return assigned;
}

// The source slot is not cleared here; OnDrop does that after a true result. An item from the
// inventory leaves the equipment's list after the assign, so a refused one stays listed.
bool UIBagSlot::Assign(UISlotBase* source) {
  auto* from = dynamic_cast<UIItemSlot*>(source);
  if (!from || !from->item) return false;
  const ItemPtr moved = from->item;
  PlayerEquipment* gear = Window() ? Window()->Equipment() : nullptr;
  // A bag slot is also a UIEquipmentSlot, so this test has to come before the one below. A bag
  // moves when its own panel is empty; on a locked target the message about its contents is held
  // back, as OnDrop then brings up the unlock dialog.
  if (auto* otherBag = dynamic_cast<UIBagSlot*>(source)) {
    UIInventoryPanel* panel = otherBag->GetBagInventoryPanel();
    if (!panel || !panel->IsEmpty()) {
      if (!IsLocked()) ShowBagHasItems();
      return false;
    }
    return Assign(moved);
  }
  if (!CheckEquipType(moved.get())) return false;
  if (dynamic_cast<UIInventorySlot*>(source)) {
    if (!Assign(moved)) return false;
    if (gear) gear->RemoveItemFromInventory(moved);
    return true;
  }
  if (dynamic_cast<UIEquipmentSlot*>(source)) return Assign(moved);
  return false;
}

// An empty position tries to wear the item as its bag, a position with a bag puts the item into
// the first free slot of that bag's panel, and null takes the bag off, except at the default
// position.
bool UIBagSlot::AssignWithFindingEmptySlot(const ItemPtr& itemInfo) {
  UIInventoryWindow* window = Window();
  PlayerEquipment* gear = window ? window->Equipment() : nullptr;
  UIInventoryPanel* panel = GetBagInventoryPanel();
  bool placed = false;
  // Captures by reference, so it returns `placed` as it stands at the call. Each return below goes
  // through it, which keeps the counts fresh after a refusal too.
  const auto finish = [&] {
    if (gear) gear->MarkInventoryDirty();
    if (window) window->ReloadSlotCountForAll();
    return placed;
  };
  if (itemInfo && panel && panel->IsInventorySlotInThisBag(itemInfo.get())) return finish();
  if (slotId != INVENTORY_SLOT && !itemInfo) {
    if (item) Unassign();
    return finish();
  }
  if (!itemInfo) return finish();
  if (slotId != INVENTORY_SLOT && IsLocked()) {
    if (GuiManager* gui = GuiManager::InstanceIfSet()) gui->ShowInventoryBagLocked();
    return finish();
  }
  if (!item) {
    // An empty position takes a bag into the bag slot itself; anything else fails the fit check.
    placed = Assign(itemInfo);
    if (placed) {
      if (gear) gear->RemoveItemFromInventory(itemInfo);
      inventory::PlaySound("EQUIP_ITEM");
      if (panel) panel->RefreshBagSlotsVisibility();
    }
    return finish();
  }
  UIInventorySlot* free = panel ? panel->GetFirstEmptySlot() : nullptr;
  if (!free) {
    if (GuiManager* gui = GuiManager::InstanceIfSet()) gui->ShowInventoryBagFull();
    return finish();
  }
  // Out of wherever it was (a worn item's slot clears itself; a carried item moves id).
  if (gear) {
    gear->RemoveItemFromInventory(itemInfo);
    // The equipment records the item under the free slot's id, and the && lets that happen once
    // the slot has accepted the item.
    placed = free->Assign(itemInfo) && gear->AddItemToInventory(itemInfo, free->slotId, window);
  }
  // `placed` can be true here when a free slot was found, and that slot came from the panel, so
  // the panel is used below without a null test.
  if (placed) {
    if (slotId != INVENTORY_SLOT) free->SelectSlot();
    inventory::PlaySound("EQUIP_ITEM");
    panel->RefreshBagSlotsVisibility();
  }
  return finish();
}

void UIBagSlot::AssignEquipItem() {
  auto bag = std::dynamic_pointer_cast<CustomBag>(item);
  PlayerEquipment* gear = Window() ? Window()->Equipment() : nullptr;
  if (bag && gear) {
    bag->assignedSlotType = equipType;
    gear->EquipBag(bag, slotId);
  } else {
    UIEquipmentSlot::AssignEquipItem();
  }
  ReloadSlotCountText();
}

// With items still in the bag the player gets a message and the bag stays, but a void method
// cannot tell its caller so. PerformSlotSwap therefore tests for an empty panel itself before it
// calls this. `skipIsEmptyCheck` turns the test off.
void UIBagSlot::Unassign() {
  if (slotId == INVENTORY_SLOT) return;
  PlayerEquipment* gear = Window() ? Window()->Equipment() : nullptr;
  if (item) {
    UIInventoryPanel* panel = GetBagInventoryPanel();
    if (!skipIsEmptyCheck && panel && !panel->IsEmpty()) {
      ShowBagHasItems();
      return;
    }
    if (gear) gear->UnequipBag(slotId);
  }
  UIEquipmentSlot::Unassign();
  ReloadSlotCountText();
}

bool UIBagSlot::CanSwapWith(UISlotBase* target) const {
  if (target == this || !(dynamic_cast<UIItemSlot*>(target))) return false;
  // IsLocked is not declared const, though it changes nothing in the slot, hence the cast.
  return !const_cast<UIBagSlot*>(this)->IsLocked();
}

bool UIBagSlot::PerformSlotSwap(UISlotBase* targetObject) {
  // Onto an inventory slot the bag comes off like any worn item.
  if (dynamic_cast<UIInventorySlot*>(targetObject)) return UIEquipmentSlot::PerformSlotSwap(targetObject);
  UIInventoryWindow* window = Window();
  if (!window || !item) return false;
  if (auto* target = dynamic_cast<UIBagSlot*>(targetObject)) {
    if (target->IsLocked()) return false;
    UIInventoryPanel* panel = GetBagInventoryPanel();
    if (panel && !panel->IsEmpty()) {
      ShowBagHasItems();
      return false;
    }
    // Copied first, because the slot gives up its item in Unassign. A target that already wears a
    // bag takes this one as contents, into its first free slot; if the target refuses, the bag is
    // put back here.
    const ItemPtr bag = item;
    Unassign();
    const bool placed = target->AssignWithFindingEmptySlot(bag);
    if (!placed) Assign(bag);
    DeselectSlot();
    if (placed) target->SelectSlot();
    window->ReloadSlotCountForAll();
    return placed;
  }
  if (auto* target = dynamic_cast<UIEquipmentSlot*>(targetObject)) {
    const ItemPtr mine = item, theirs = target->item;
    const bool first = target->Assign(mine);
    const bool second = first && Assign(theirs);
    DeselectSlot();
    window->ReloadSlotCountForAll();
    window->ReloadAfterEquipChange(std::dynamic_pointer_cast<CustomEquipment>(theirs), true);
    return first && second;
  }
  return false;
}

void UIBagSlot::OnAssignBySlotFailed(UISlotBase*) {
  if (IsLocked())
    if (UIInventoryWindow* window = Window()) window->DialogUnlockShow(this);
}

void UIBagSlot::OnDrop(UISlotBase* source) {
  auto* from = dynamic_cast<UIItemSlot*>(source);
  UIInventoryWindow* window = Window();
  if (!window || !from || !from->item || !from->dragAndDropEnabled) return;
  if (slotId != INVENTORY_SLOT && !dragAndDropEnabled) return;
  // Set before the outcome is known, so a refused drop counts as performed too.
  source->m_DropPreformed = true;
  ItemPtr notedBag;
  // Noted now, because the source gives up its item in the Unassign below. For a bag slot that
  // also calls UnequipBag for the old position, so EquipBag follows it to leave the bag recorded
  // at the new one.
  if (dynamic_cast<UIBagSlot*>(source)) notedBag = from->item;
  if (!item) {
    if (Assign(source)) {
      if (!from->isStatic) source->Unassign();
      if (auto bag = std::dynamic_pointer_cast<CustomBag>(notedBag))
        if (PlayerEquipment* gear = window->Equipment()) gear->EquipBag(bag, slotId);
      if (UIItemDescription* description = window->Description()) description->RefreshButtons();
    } else {
      OnAssignBySlotFailed(source);
    }
  } else if (isStatic) {
    OnAssignBySlotFailed(source);
  } else {
    bool done = false;
    // A static source keeps its item and is simply assigned from. Otherwise both slots must agree,
    // and the source, not this slot, carries out the swap.
    if (from->isStatic)
      done = Assign(source);
    else
      done = CanSwapWith(source) && source->CanSwapWith(this) && source->PerformSlotSwap(this);
    if (!done) OnAssignBySlotFailed(source);
  }
  window->ReloadSlotCountForAll();
  window->beingDragged = false;
}

void UIBagSlot::SelectSlot() {
  UIInventoryWindow* window = Window();
  if (window && item) {
    UIInventoryPanel* current = window->CurrentPanel();
    // The panel is switched when another bag was selected last or no panel is showing, so tapping
    // the shown bag again does not reload it.
    if (window->lastSelectedBagSlot.Get() != this || !current || !current->sceneObject().activeSelf())
      window->SetBagInventoryPanelSelected(this);
  }
  if (window)
    if (engine::Transform* parent = window->bagSelectedParent.Get()) transform().SetParent(parent, false);
  selected = true;
  UpdateSelectedBorder();
}

void UIBagSlot::DeselectSlot() {
  if (UIInventoryWindow* window = Window())
    if (engine::Transform* parent = window->bagsDeselectedParent.Get()) transform().SetParent(parent, false);
  UIEquipmentSlot::DeselectSlot();
  UpdateSelectedBorder();
}

void UIBagSlot::UpdateSelectedBorder() {
  if (engine::SceneObject* background = backgroundSelectionBorder.Get()) background->SetActive(selected);
  if (engine::SceneObject* iconFrame = selectionBorder.Get()) {
    const UIItemDescription* description = Window() ? Window()->Description() : nullptr;
    // The background follows the selection alone, while the icon's frame also needs the
    // description to show this very bag. With an item inside the bag picked, the position stays
    // marked but its icon is not framed.
    const bool shown = description && item && description->selectedItem == item;
    iconFrame->SetActive(selected && shown && iconGraphic);
  }
}

void UIBagSlot::OnPointerDown(engine::ui::PointerEventData* event) {
  UIInventoryWindow* window = Window();
  // Comes before the base handler, so a locked position answers with the unlock dialog and is not
  // selected.
  if (IsLocked()) {
    if (window) window->DialogUnlockShow(this);
    return;
  }
  if (window && window->beingDragged) return;
  UISlotBase::OnPointerDown(event);
  if (!window || !item) return;
  window->DeselectAllSlots();
  SelectSlot();
  if (UIItemDescription* description = window->Description()) description->SelectItem(item, this);
  // SelectSlot drew the borders before the description knew this bag, so the icon's frame needs
  // this second pass.
  UpdateSelectedBorder();
  // The default position is left out because its bag does not come off. The window acts on the
  // selected item, which is why the bag is selected first.
  if (slotId != INVENTORY_SLOT && DidDoubleTap()) window->UnequipSelectedItem();
}

}  // namespace game
