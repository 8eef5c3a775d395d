#pragma once
// The loot tab of the character sheet: one row per item in the hero's loot list, the selected one
// in the item description, and take, take all, sell, sell all (after a confirmation) and equip.
// Every way into the bags asks the same free-slot test, so nothing is taken into a slot no panel
// shows; the sell-all total counts exactly what sell-all sells.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "items/CustomItem.h"
#include "ui/framework/UINavigationWidgets.h"
#include "ui/screens/sheet/OnScreenWatch.h"

namespace game {

class PlayerCharacter;
class PlayerEquipment;
class UIItemDescription;
class UILootList;

using ItemPtr = std::shared_ptr<CustomItem>;

// A row: the item's icon, border, element icon, name and selection border.
class UIItemLootSlot : public engine::Component {
 public:
  static constexpr const char* NAME_COLOR = "#C8C8C8";
  static constexpr const char* SELECTED_NAME_COLOR = "#E0E0E0";
  engine::Ref<UILootList> parentList;
  std::shared_ptr<CustomItem> item;
  engine::Ref<engine::ui::Image> icon, iconBorder, elementIcon, selectionBorder;
  engine::Ref<engine::ui::Text> itemName;
  engine::Ref<engine::ui::Button> button;

  void AssignItem(const std::shared_ptr<CustomItem>& newItem);
  void SelectItem();
  // The row's own take control: the list's take, with its room test.
  void TakeItem();
  void SetSelected(bool selected);
};

// The row's navigation button: a click selects its row.
class UISelectableSlot : public UINavigationButton {
 public:
  engine::Ref<UIItemLootSlot> lootSlot;
  void OnClick();

 protected:
  void Awake() override;
  void OnEnable() override;
};

class UILootList : public engine::Component {
 public:
  engine::Ref<PlayerCharacter> player;
  engine::Ref<engine::SceneObject> lootListRoot;
  engine::Ref<UIItemDescription> itemDescription;
  engine::Ref<UINavigationButton> sellAllButton, takeAllButton;
  engine::Ref<engine::ui::Text> sellAllButtonText, sellAllDialogText;
  engine::Ref<engine::SceneObject> sellAllDialog;
  engine::Ref<UIItemLootSlot> lastSelectedSlot;
  bool anyLootTaken = false;
  engine::Ref<UINavigationButton> firstRow, lastRow;
  // The scroll content of the rows: back at the top whenever the tab opens.
  engine::Ref<engine::Transform> scrollTransform;
  // On the start level, until the loot tip is done: a pointer on take all (made on first need).
  engine::Ref<engine::SceneObject> tutorialTakeAllHint;

  void TakeSelectedItem();
  bool TakeItem(const ItemPtr& item) { return TakeItem(item, true); }
  bool TakeItem(const ItemPtr& item, bool refreshList);
  void TakeAll();
  void ShowSellAllDialog();
  void HideSellAllDialog();
  void SellAll();
  void SellSelectedItem();
  void EquipSelectedItem();
  void CheckInventoryLootTaken(const ItemPtr& item);
  void RefreshList();
  void ClearLootList();
  void ShowInventoryOrHideDialog();
  // The page has come on screen (its canvases up): the rows are built again from the loot list.
  void OnBecameVisible();

  // The rows shown, in list order.
  const std::vector<engine::Ref<UIItemLootSlot>>& Rows() const { return rows_; }
  std::int64_t SellAllTotal() const { return sellAllTotal_; }

 protected:
  void Start() override { FetchHero(); }
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  PlayerCharacter* FetchHero();
  PlayerEquipment* Gear();
  // Room in the bags for `count` more items; the inventory-full message and the selection put
  // back when there is none.
  bool RoomFor(std::int32_t count, engine::ui::Selectable* restore);
  void ClearUniqueConfirmation();
  UIItemLootSlot& AddRow(const ItemPtr& item);
  void LinkRows();
  // Whether the first opening on the start level points at take all; the loot tip is done either way.
  static bool TakeAllHintWanted();
  void ShowTakeAllHint();
  void HideTakeAllHint();
  OnScreenWatch onScreen_;

  std::vector<engine::Ref<UIItemLootSlot>> rows_;
  std::int64_t sellAllTotal_ = 0;
};

// The loot tab's layout on a page of the character sheet: the list, its description, the buttons
// and the sell-all confirmation.
UILootList& AddLootList(engine::SceneObject& page);

}  // namespace game
