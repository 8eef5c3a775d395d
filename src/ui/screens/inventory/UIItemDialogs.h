#pragma once
// The inventory window's item dialogs: the enchant and disenchant confirmation, and the choice
// offered when a bag or a scroll is dropped on a bag slot that holds a bag.
#include <memory>

#include "engine/Engine.h"
#include "engine/ui/ScrollRect.h"
#include "ui/screens/inventory/UIBuyDialogs.h"

namespace game {

class CustomBag;
class CustomDisenchantScroll;
class CustomEnchantScroll;
class CustomItem;
class UIBagSlot;
class UIInventorySlot;
class UIInventoryWindow;
class UIItemDescription;

class UIEnchantDialog : public UIDialogBase {
 public:
  engine::Ref<engine::SceneObject> singleBackground, dualBackground;
  bool disenchantDialog = false;
  engine::Ref<UIInventoryWindow> inventoryPanel;
  engine::Ref<UIItemDescription> itemDescription;  // the target item
  engine::Ref<UIItemDescription> itemDescriptionAddedCenter, itemDescriptionAddedLeft, itemDescriptionRemovedRight;
  engine::Ref<engine::SceneObject> unusableItemsDialog;
  engine::Ref<engine::ui::Button> enchantButton;
  bool uniqueConfirmationShown = false;

  void Show(const std::shared_ptr<CustomItem>& item);
  void EnchantSelectedItem();
  void DisenchantSelectedItem();

 private:
  // After the change: the window redraws, selects the item and the dialog closes.
  void Finish(const std::shared_ptr<CustomItem>& shown, const std::shared_ptr<CustomItem>& target);
};

class UIEquipInsertDialog : public UIDialogBase {
 public:
  engine::Ref<UIInventoryWindow> inventoryPanel;
  engine::Ref<UIBagSlot> targetSlot;
  engine::Ref<UIInventorySlot> sourceSlot;
  std::shared_ptr<CustomBag> sourceInventoryBag;
  std::shared_ptr<CustomItem> sourceScroll;
  std::shared_ptr<CustomBag> targetInBagSlotBag;

  void Show(const std::shared_ptr<CustomBag>& sourceBag, const std::shared_ptr<CustomBag>& targetBag,
            UIInventorySlot* source, UIBagSlot* target);
  void Show(const std::shared_ptr<CustomEnchantScroll>& scroll, const std::shared_ptr<CustomBag>& targetBag,
            UIInventorySlot* source, UIBagSlot* target);
  void Show(const std::shared_ptr<CustomDisenchantScroll>& scroll, const std::shared_ptr<CustomBag>& targetBag,
            UIInventorySlot* source, UIBagSlot* target);
  void EquipItem();
  void InsertItem();
  void InsertScroll();
  void EnchantItem();
  void DisenchantItem();

 private:
  void Store(const std::shared_ptr<CustomItem>& scroll, const std::shared_ptr<CustomBag>& targetBag,
             UIInventorySlot* source, UIBagSlot* target);
  // The dropped item went into the held bag: its old slot, the description and the selection follow.
  void AfterInsert();
};

}  // namespace game
