#include "ui/screens/inventory/UILootList.h"

#include <list>
#include <string>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "engine/ui/EventSystem.h"
#include "items/CustomEquipment.h"
#include "items/ItemManager.h"
#include "items/PlayerEquipment.h"
#include "items/SellAllRule.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/framework/LayoutHelpers.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/inventory/InventoryRules.h"
#include "ui/screens/TutorialPointer.h"
#include "ui/screens/inventory/UIItemDescription.h"
#include "ui/screens/sheet/UISwitchMenu.h"
#include "world/TipManager.h"

namespace game {

namespace {

bool IsMoney(const CustomItem& item) { return dynamic_cast<const CustomMoney*>(&item) != nullptr; }

void PlayTakeSound(const CustomItem& item) {
  inventory::PlaySound(item.itemType == CustomItemType::MONEY ? "MONEY_ACTION" : "EQUIP_ITEM");
}

engine::ui::Selectable* CurrentSelection() {
  engine::ui::EventSystem* events = engine::ui::EventSystem::current();
  engine::SceneObject* selected = events ? events->currentSelectedGameObject() : nullptr;
  return selected ? selected->GetComponent<engine::ui::Selectable>() : nullptr;
}

void RestoreSelection(engine::ui::Selectable* selection) {
  if (!selection) return;
  if (UINavigationManager* nav = UINavigationManager::InstanceIfSet()) nav->SetCurrentSelection(selection, false);
}

UISwitchMenu* Sheet() {
  GuiManager* gui = GuiManager::InstanceIfSet();
  return gui ? gui->characterTabs.Get() : nullptr;
}

using layout::Child;

}  // namespace

// ---- A row ----

void UIItemLootSlot::AssignItem(const std::shared_ptr<CustomItem>& newItem) {
  if (!newItem) return;
  item = newItem;
  inventory::DrawItemRow(*item, icon.Get(), elementIcon.Get(), iconBorder.Get(), itemName.Get());
  SetSelected(false);
}

void UIItemLootSlot::SetSelected(bool selected) {
  if (selectionBorder) selectionBorder->sceneObject().SetActive(selected);
  if (itemName) itemName->color = inventory::HexColor(selected ? SELECTED_NAME_COLOR : NAME_COLOR);
}

void UIItemLootSlot::SelectItem() {
  UILootList* list = parentList.Get();
  if (list) {
    if (UIItemLootSlot* previous = list->lastSelectedSlot.Get(); previous && previous != this) previous->SetSelected(false);
    if (UIItemDescription* description = list->itemDescription.Get()) description->SelectItem(item);
  }
  SetSelected(true);
  if (list) list->lastSelectedSlot = this;
}

void UIItemLootSlot::TakeItem() {
  UILootList* list = parentList.Get();
  if (!list || !item) return;
  const std::shared_ptr<CustomItem> taken = item;  // the rows are rebuilt under us
  if (list->TakeItem(taken, true)) PlayTakeSound(*taken);
}

void UISelectableSlot::Awake() {
  UINavigationButton::Awake();
  onClick.Add([this] { OnClick(); });
}

void UISelectableSlot::OnEnable() {
  UINavigationButton::OnEnable();
  if (UINavigationManager* nav = UINavigationManager::InstanceIfSet()) nav->UpdateNavigationAndVisibleElements(this, true);
}

void UISelectableSlot::OnClick() {
  if (UIItemLootSlot* row = lootSlot.Get()) row->SelectItem();
}

// ---- The list ----

PlayerCharacter* UILootList::FetchHero() {
  if (!player && CharacterManager::IsInstanceSet()) player = CharacterManager::GetPlayerCharacter();
  return player.Get();
}

PlayerEquipment* UILootList::Gear() {
  PlayerCharacter* hero = FetchHero();
  return hero ? hero->equipment.Get() : nullptr;
}

void UILootList::ClearUniqueConfirmation() {
  if (UIItemDescription* description = itemDescription.Get()) description->uniqueConfirmationShown = false;
}

bool UILootList::RoomFor(std::int32_t count, engine::ui::Selectable* restore) {
  PlayerEquipment* gear = Gear();
  if (gear && gear->HasEmptyInventorySlots(count)) return true;
  if (GuiManager* gui = GuiManager::InstanceIfSet()) gui->ShowInventoryIsFullErrorMessage();
  RestoreSelection(restore);
  return false;
}

void UILootList::CheckInventoryLootTaken(const ItemPtr& item) {
  if (item && item->IsSellable()) anyLootTaken = true;
}

UIItemLootSlot& UILootList::AddRow(const ItemPtr& item) {
  engine::SceneObject& object = Child(*lootListRoot, "LootRow");
  object.transform().SetLocalScale({1, 1, 1});
  UIItemLootSlot& row = object.AddComponent<UIItemLootSlot>();
  row.parentList = this;
  row.icon = &Child(object, "Icon").AddComponent<engine::ui::Image>();
  row.iconBorder = &Child(object, "IconBorder").AddComponent<engine::ui::Image>();
  row.elementIcon = &Child(object, "ElementIcon").AddComponent<engine::ui::Image>();
  row.selectionBorder = &Child(object, "SelectionBorder").AddComponent<engine::ui::Image>();
  row.itemName = &Child(object, "Name").AddComponent<engine::ui::Text>();
  engine::SceneObject& take = Child(object, "Take");
  row.button = &take.AddComponent<engine::ui::Button>();
  row.button->onClick.Add([target = engine::Ref<UIItemLootSlot>(&row)] {
    if (UIItemLootSlot* r = target.Get()) r->TakeItem();
  });
  UISelectableSlot& selectable = Child(object, "Selectable").AddComponent<UISelectableSlot>();
  selectable.lootSlot = &row;
  if (!firstRow) firstRow = &selectable;
  lastRow = &selectable;
  row.AssignItem(item);
  return row;
}

void UILootList::ClearLootList() {
  for (const engine::Ref<UIItemLootSlot>& row : rows_) {
    if (UIItemLootSlot* r = row.Get()) {
      engine::SceneObject& object = r->sceneObject();
      object.SetActive(false);
      object.transform().SetParent(nullptr, false);
      engine::Runtime::Current().Destroy(&object);
    }
  }
  rows_.clear();
  lastSelectedSlot.Reset();
  PlayerEquipment* gear = Gear();
  if ((!gear || gear->lootedItems.empty()) && itemDescription) itemDescription->Deselect();
}

void UILootList::RefreshList() {
  firstRow.Reset();
  lastRow.Reset();
  ClearLootList();
  sellAllTotal_ = 0;
  PlayerEquipment* gear = Gear();
  if (gear && lootListRoot) {
    for (const ItemPtr& item : gear->lootedItems) {
      if (!item) continue;
      rows_.emplace_back(&AddRow(item));
      if (SoldBySellAll(*item)) sellAllTotal_ += item->SellPrice();
    }
  }
  if (!rows_.empty()) rows_.front()->SelectItem();
  const std::string total = rows_.empty() ? std::string() : std::to_string(sellAllTotal_);
  for (engine::ui::Text* text : {sellAllButtonText.Get(), sellAllDialogText.Get()})
    if (text) text->text = total;
  if (rows_.empty()) {
    if (sellAllButton) sellAllButton->sceneObject().SetActive(false);
    if (takeAllButton) takeAllButton->interactable = false;
    if (itemDescription) itemDescription->RefreshButtons();
  } else {
    if (sellAllButton) sellAllButton->sceneObject().SetActive(sellAllTotal_ >= 1 && !LevelManager::IsStartLevel());
    if (takeAllButton) {
      takeAllButton->interactable = true;
      if (UINavigationManager* nav = UINavigationManager::InstanceIfSet()) {
        nav->SetCurrentSelection(takeAllButton.Get(), true);
        nav->UpdateNavigationAndVisibleElements(takeAllButton.Get(), true);
      }
    }
  }
  for (UINavigationButton* button : {sellAllButton.Get(), takeAllButton.Get()}) {
    if (!button) continue;
    button->ClearUpSelectables();
    if (lastRow) button->AddUpSelectable(lastRow.Get(), false);
  }
  LinkRows();
}

// The rows form a column above take all; right of any row lies the description's equip button.
void UILootList::LinkRows() {
  UINavigationButton* equip = itemDescription ? dynamic_cast<UINavigationButton*>(itemDescription->equipButton.Get()) : nullptr;
  UISelectableSlot* previous = nullptr;
  for (const engine::Ref<UIItemLootSlot>& row : rows_) {
    UISelectableSlot* slot = row ? row->sceneObject().GetComponentInChildren<UISelectableSlot>() : nullptr;
    if (!slot) continue;
    if (previous) {
      previous->AddDownSelectable(slot, false);
      slot->AddUpSelectable(previous, false);
    }
    if (equip) slot->AddRightSelectable(equip, false);
    previous = slot;
  }
  if (previous && takeAllButton) previous->AddDownSelectable(takeAllButton.Get(), false);
  if (equip) {
    equip->ClearLeftSelectables();
    if (firstRow) equip->AddLeftSelectable(firstRow.Get(), false);
  }
}

void UILootList::ShowInventoryOrHideDialog() {
  PlayerEquipment* gear = Gear();
  if (gear && !gear->lootedItems.empty()) return;
  UISwitchMenu* sheet = Sheet();
  if (!sheet) return;
  if (anyLootTaken)
    sheet->ShowInventoryTab();
  else
    sheet->HideCharacterSheet();
}

bool UILootList::TakeItem(const ItemPtr& item, bool refreshList) {
  engine::ui::Selectable* selection = CurrentSelection();
  if (!item) return false;
  if (!IsMoney(*item) && !RoomFor(1, selection)) return false;
  PlayerEquipment* gear = Gear();
  if (!gear) return false;
  gear->Take(item);
  HideTakeAllHint();
  CheckInventoryLootTaken(item);
  if (refreshList) {
    RefreshList();
    RestoreSelection(selection);
  }
  ShowInventoryOrHideDialog();
  return true;
}

void UILootList::TakeSelectedItem() {
  ClearUniqueConfirmation();
  UIItemDescription* description = itemDescription.Get();
  if (!description || !description->selectedItem) return;
  const ItemPtr item = description->selectedItem;
  if (TakeItem(item, true)) PlayTakeSound(*item);
}

void UILootList::TakeAll() {
  HideTakeAllHint();
  ClearUniqueConfirmation();
  PlayerEquipment* gear = Gear();
  if (!gear) return;
  gear->TakeGemsAndMoneyFromLoot();
  std::int32_t count = 0;
  for (const ItemPtr& item : gear->lootedItems)
    if (item && !IsMoney(*item)) ++count;
  if (gear->HasEmptyInventorySlots(count)) {
    bool money = false;
    for (const ItemPtr& item : gear->lootedItems) {
      if (!item) continue;
      money = money || IsMoney(*item);
      CheckInventoryLootTaken(item);
    }
    inventory::PlaySound("EQUIP_ITEM");
    gear->LootAll();
    ClearLootList();
    ShowInventoryOrHideDialog();
    RefreshList();
    if (money) inventory::PlaySound("MONEY_ACTION");
    return;
  }
  if (gear->HasEmptyInventorySlot()) inventory::PlaySound("EQUIP_ITEM");
  const std::list<ItemPtr> copy = gear->lootedItems;
  bool moneyTaken = false;
  for (const ItemPtr& item : copy)
    if (item && IsMoney(*item) && TakeItem(item, false)) moneyTaken = true;
  for (const ItemPtr& item : copy)
    if (item && !IsMoney(*item) && !TakeItem(item, false)) break;
  RefreshList();
  if (moneyTaken) inventory::PlaySound("MONEY_ACTION");
}

void UILootList::ShowSellAllDialog() {
  inventory::PlaySound("INVENTORY_NEXT");
  if (sellAllDialog) sellAllDialog->SetActive(true);
}

void UILootList::HideSellAllDialog() {
  inventory::PlaySound("INVENTORY_NEXT");
  if (sellAllDialog) sellAllDialog->SetActive(false);
}

void UILootList::SellAll() {
  ClearUniqueConfirmation();
  if (PlayerEquipment* gear = Gear()) gear->SellAll();
  RefreshList();
  ShowInventoryOrHideDialog();
}

void UILootList::SellSelectedItem() {
  engine::ui::Selectable* selection = CurrentSelection();
  UIItemDescription* description = itemDescription.Get();
  if (!description || !description->SellSelectedItem()) {
    RestoreSelection(selection);
    return;
  }
  RefreshList();
  RestoreSelection(selection);
  ShowInventoryOrHideDialog();
}

void UILootList::EquipSelectedItem() {
  ClearUniqueConfirmation();
  PlayerEquipment* gear = Gear();
  UIItemDescription* description = itemDescription.Get();
  if (!gear || !description || !description->selectedItem) return;
  const ItemPtr item = description->selectedItem;
  auto equipment = std::dynamic_pointer_cast<CustomEquipment>(item);
  const bool wearable = equipment && equipment->slotType != CustomSlotType::NONE;
  // What comes off needs a slot as much as a taken item does.
  bool takesOff = false;
  if (wearable)
    for (const auto& worn : gear->WornItems()) takesOff = takesOff || (worn && worn->slotType == equipment->slotType);
  if (!IsMoney(*item) && !RoomFor(takesOff ? 1 : 0, CurrentSelection())) return;
  gear->Take(item);
  if (wearable) {
    if (auto old = gear->UnequipItem(equipment->slotType)) {
      anyLootTaken = true;
      gear->AddItemToInventory(old);
    }
    gear->EquipItem(equipment, equipment->slotType);
    gear->RemoveItemFromInventory(equipment);
  }
  RefreshList();
  ShowInventoryOrHideDialog();
}

bool UILootList::TakeAllHintWanted() {
  if (!LevelManager::IsInstanceSet() || !LevelManager::IsStartLevel() || !TipManager::IsInstanceSet()) return false;
  TipManager& tips = TipManager::Instance();
  const TipManager::Tip* tip = tips.GetTip(TipId::TUTORIAL__OPEN_LOOT);
  const bool wanted = tip && !tip->completed;
  tips.CompleteTip(TipId::TUTORIAL__OPEN_LOOT);
  return wanted;
}

void UILootList::ShowTakeAllHint() {
  PlayerEquipment* gear = Gear();
  if (!takeAllButton || !gear || gear->lootedItems.empty()) return;
  engine::SceneObject& button = takeAllButton->sceneObject();
  if (!tutorialTakeAllHint) tutorialTakeAllHint = CopyTouchIconInventory(button.transform(), "TutorialTakeAllHint");
  engine::SceneObject* hint = tutorialTakeAllHint.Get();
  if (!hint) return;
  engine::Transform& t = hint->transform();
  t.SetSiblingIndex(static_cast<int>(button.transform().children().size()) - 1);
  hint->SetActive(true);
  PlacePointerTipAt(*hint, PointerCentreOf(button));
}

void UILootList::HideTakeAllHint() {
  if (engine::SceneObject* hint = tutorialTakeAllHint.Get()) hint->SetActive(false);
}

void UILootList::OnEnable() {
  const bool hintWanted = TakeAllHintWanted();
  FetchHero();
  RefreshList();
  if (hintWanted) ShowTakeAllHint();
  anyLootTaken = false;
  ClearUniqueConfirmation();
  if (engine::Transform* content = scrollTransform.Get()) {
    engine::Vec3 top = content->localPosition();
    top.y = 0.0f;
    content->SetLocalPosition(top);
  }
  inventory::PlaySound("INVENTORY_NEXT");
}

void UILootList::OnBecameVisible() {
  FetchHero();
  RefreshList();
}

void UILootList::OnDisable() {
  onScreen_.Forget();
  HideTakeAllHint();
  if (UINavigationManager* nav = UINavigationManager::InstanceIfSet()) nav->preventUpdateNavigationInitialSetting = false;
  PlayerCharacter* hero = player.Get();
  if (hero && hero->sceneObject().activeInHierarchy() && hero->equipment) hero->equipment->CollectGemsAndMoneyFromLoot();
}

void UILootList::Update() {
  if (GuiManager* gui = GuiManager::InstanceIfSet()) gui->forbidTabSwitch = sellAllDialog && sellAllDialog->activeSelf();
  if (onScreen_.CameOnScreen(*this)) OnBecameVisible();  // what was looted meanwhile shows once drawn
}

UILootList& AddLootList(engine::SceneObject& page) {
  UILootList& list = page.AddComponent<UILootList>();
  list.lootListRoot = &Child(page, "LootListRoot");
  list.scrollTransform = &list.lootListRoot->transform();
  list.itemDescription = &Child(page, "Description").AddComponent<UIItemDescription>();
  list.itemDescription->equipButton = &Child(list.itemDescription->sceneObject(), "Equip").AddComponent<UINavigationButton>();
  for (auto* button : {&list.itemDescription->takeButton, &list.itemDescription->sellButton})
    *button = &Child(list.itemDescription->sceneObject(), "Button").AddComponent<engine::ui::Button>();
  engine::SceneObject& sellAll = Child(page, "SellAll");
  list.sellAllButton = &sellAll.AddComponent<UINavigationButton>();
  list.sellAllButtonText = &Child(sellAll, "Total").AddComponent<engine::ui::Text>();
  list.takeAllButton = &Child(page, "TakeAll").AddComponent<UINavigationButton>();
  engine::SceneObject& dialog = Child(page, "SellAllDialog");
  dialog.SetActive(false);
  list.sellAllDialog = &dialog;
  list.sellAllDialogText = &Child(dialog, "Total").AddComponent<engine::ui::Text>();
  // The scene's wiring of the buttons.
  const engine::Ref<UILootList> self(&list);
  const auto wire = [&self](engine::ui::Button& button, void (UILootList::*action)()) {
    button.onClick.Add([self, action] {
      if (UILootList* l = self.Get()) (l->*action)();
    });
  };
  wire(*list.itemDescription->equipButton, &UILootList::EquipSelectedItem);
  wire(*list.itemDescription->takeButton, &UILootList::TakeSelectedItem);
  wire(*list.itemDescription->sellButton, &UILootList::SellSelectedItem);
  wire(*list.sellAllButton, &UILootList::ShowSellAllDialog);
  wire(*list.takeAllButton, &UILootList::TakeAll);
  wire(Child(dialog, "Confirm").AddComponent<engine::ui::Button>(), &UILootList::SellAll);
  wire(Child(dialog, "Cancel").AddComponent<engine::ui::Button>(), &UILootList::HideSellAllDialog);
  return list;
}

}  // namespace game
