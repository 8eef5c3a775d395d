#pragma once
// The inventory tab of the character sheet: inventory slots, equipment slots and bag slots (a bag
// slot is a kind of equipment slot), the four bag panels, the equipment panel and the window that
// owns them. The window never keeps items of its own: it reads the hero's equipment, asks it to
// change and redraws the slots.
//
// Inventory position ids: bag position * 20 + slot index (0 the built-in bag, 1 to 3 the bag
// places); 99 is carried but not placed.
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "items/CustomItem.h"
#include "types/CustomSlotType.h"
#include "ui/framework/UISlotBase.h"

namespace game {

class CustomBag;
class CustomEquipment;
class CustomPermanentStatElixir;
class PlayerEquipment;
class UIBuyDescriptionDialog;
class UIEnchantDialog;
class UIEquipInsertDialog;
class UIEquipmentPanel;
class UIInventoryPanel;
class UIItemDescription;
class UINotEnoughGemsDialog;

using ItemPtr = std::shared_ptr<CustomItem>;

// What both item slot kinds share: the item shown, its drawing and the drop protocol of the kit.
class UIItemSlot : public UISlotBase {
 public:
  ItemPtr item;
  bool selected = false;
  // The kit's drop rules: a static slot is a source that keeps its item and a target that takes
  // nothing; a slot with drag and drop off takes no drops.
  bool isStatic = false;
  bool dragAndDropEnabled = true;
  engine::Ref<engine::ui::Image> iconGraphic, iconBorderImage, elementIcon, enchantScrollIcon, enchantScrollIconBorder;
  engine::Ref<engine::SceneObject> enchantScrollIconParent, selectionBorder;
  engine::Event<UIItemSlot*> onAssign, onUnassign;

  bool IsAssigned() const override { return item != nullptr; }
  bool CanSwapWith(UISlotBase* target) const override;
  // The item's icon (quest items in their own colour), element and enchant badge; none when empty.
  void DrawItem();
  void ClearIcon();
  void ReloadColor();
  virtual void ReloadElementIcon();
  virtual void ReloadEnchantScrollIcon();
  virtual void UpdateSelectedBorder();
  virtual void SelectSlot();
  virtual void DeselectSlot();
  // A drop of a dragged slot on this one (the pointer's pressed slot, or gamepad drag navigation's
  // source): the slot's own checks, then the kit's protocol.
  using UISlotBase::OnDrop;
  void OnDrop(UISlotBase* source) override { DropProtocol(source); }
  // Whether this slot shows no item for the window (the kit's "disabled" slots count as neither).
  virtual bool IsDisabledSlot() const { return false; }
  UIInventoryWindow* Window() const { return m_InventoryPanel.Get(); }

 protected:
  // One log line per failed drop.
  void LogFailedAssign(const UISlotBase* source) const;
  // Empty target: Assign(source); filled: a two-way swap. Failures call OnAssignBySlotFailed.
  void DropProtocol(UISlotBase* source);
};

class UIInventorySlot : public UIItemSlot {
 public:
  bool disabled = false;  // beyond the bag's slot count
  int m_SlotGroup = 0, m_ID = 0;

  // A slot already showing another item refuses: the caller moves that item away first, so no
  // two items claim one position.
  bool Assign(const ItemPtr& newItem);
  bool Assign(UISlotBase* source) override;
  void Unassign() override;
  void SelectSlot() override;
  void DeselectSlot() override;
  bool PerformSlotSwap(UISlotBase* target) override;
  void OnAssignBySlotFailed(UISlotBase* source) override;
  void OnPointerDown(engine::ui::PointerEventData* event) override;
  // The gamepad's confirm on the focused slot chooses its item as a touch does (no double tap:
  // the description's equip button puts it on); held down, it picks the item up for a move (drag
  // navigation: released over another slot, it drops there).
  void OnSubmit() override;
  using UIItemSlot::OnDrop;
  void OnDrop(UISlotBase* source) override;
  bool IsDisabledSlot() const override { return disabled; }
  void UpdateSelectedBorder() override;

 private:
  // With an item: every other slot deselected, the description shows it from this slot, and this
  // slot selected. False for an empty slot.
  bool Choose();
  void PutBack(const ItemPtr& former, UISlotBase* target, bool firstPart);
};

class UIEquipmentSlot : public UIItemSlot {
 public:
  CustomSlotType equipType = CustomSlotType::NONE;
  engine::Ref<engine::SceneObject> equipBackgroundIcon;

  virtual bool AssignWithFindingEmptySlot(const ItemPtr& itemInfo) { return Assign(itemInfo); }
  virtual bool Assign(const ItemPtr& itemInfo);
  bool Assign(UISlotBase* source) override;
  virtual void AssignEquipItem();
  void Unassign() override;
  void SelectSlot() override;
  void DeselectSlot() override;
  void ShowEquipBackgroundIcon(bool show);
  virtual bool CheckEquipType(const CustomItem* info) const;
  bool PerformSlotSwap(UISlotBase* target) override;
  void OnAssignBySlotFailed(UISlotBase* source) override;
  void OnPointerDown(engine::ui::PointerEventData* event) override;
  // The gamepad's confirm held down on a worn item chooses it and picks it up for a move.
  void OnSubmit() override;
  using UIItemSlot::OnDrop;
  void OnDrop(UISlotBase* source) override;

 protected:
  // The drawing and wearing half of Assign, after the checks.
  bool AssignChecked(const ItemPtr& itemInfo);
};

class UIBagSlot : public UIEquipmentSlot {
 public:
  static constexpr int INVENTORY_SLOT = 0, BAG1_SLOT = 1, BAG2_SLOT = 2, BAG3_SLOT = 3;
  int playerLevelRequired = 1;
  engine::Ref<engine::SceneObject> lockedObject;
  engine::Ref<engine::ui::Text> lockLevel, slotCount;
  engine::Ref<engine::SceneObject> backgroundSelectionBorder;
  // Lets Unassign take off a bag whose panel still holds items (the bag exchange).
  bool skipIsEmptyCheck = false;

  UIBagSlot() { equipType = CustomSlotType::BAG; }
  bool IsLocked();
  void ReloadLockedState();
  void ReloadElementIcon() override { ReloadLockedState(); }
  void RefreshEquipment();
  void ReloadSlotCountText();
  void ReloadSlotCountText(std::int32_t freeSlots);
  UIInventoryPanel* GetBagInventoryPanel() const;
  CustomBag* Bag() const;

  bool Assign(const ItemPtr& itemInfo) override;
  bool Assign(UISlotBase* source) override;
  bool AssignWithFindingEmptySlot(const ItemPtr& itemInfo) override;
  void AssignEquipItem() override;
  void Unassign() override;
  bool CanSwapWith(UISlotBase* target) const override;
  bool PerformSlotSwap(UISlotBase* targetObject) override;
  void OnAssignBySlotFailed(UISlotBase* source) override;
  using UIItemSlot::OnDrop;
  void OnDrop(UISlotBase* source) override;
  void SelectSlot() override;
  void DeselectSlot() override;
  void UpdateSelectedBorder() override;
  void OnPointerDown(engine::ui::PointerEventData* event) override;
  // A bag position is chosen by its press, not picked up by the gamepad.
  void OnSubmit() override { UIItemSlot::OnSubmit(); }

 protected:
  void OnEnable() override;
};

// The 20 slots of one bag position.
class UIInventoryPanel : public engine::Component {
 public:
  static constexpr std::int32_t INVENTORY_SLOT_COUNT = 20;
  engine::Ref<UIInventoryWindow> parentWindow;
  std::vector<engine::Ref<UIInventorySlot>> slots;  // slot i has id bagSlotIndex * 20 + i
  int bagSlotIndex = 0;
  std::int32_t lastSelectedIndex = 0;
  std::vector<ItemPtr> allItems;
  std::set<std::int32_t> alreadyAssignedInventorySlots;

  void InitItems(const std::vector<ItemPtr>& items);
  // Walking in order, an id an earlier item holds already becomes 99.
  static void SearchForDuplicateItemSlotAndUnassign(const std::vector<ItemPtr>& items);
  void ReloadItems(const std::vector<ItemPtr>& items);
  void ReloadCurrentPage();
  void RefreshBagSlotsVisibility();
  void ClearSlots();
  void ReloadAllInventoryItemColors();
  void SelectInventorySlotItemDescription(std::int32_t index);
  void SelectItem(const CustomItem* item);
  void SelectFirstFullSlot();
  void SelectLastSelectedIndexOrFirst();
  void SetLastSelectedSlotIndex(const UIInventorySlot* slot);

  bool IsEmpty() const;
  bool HasAnyItemsOnPage() const { return !IsEmpty(); }
  bool IsInventorySlotInThisBag(std::int32_t id) const;
  bool IsInventorySlotInThisBag(const CustomItem* item) const { return item && IsInventorySlotInThisBag(item->inventorySlot); }
  bool ExistsSlotIndex(std::int32_t id) const { return GetItemBySlotIndex(id) != nullptr; }
  ItemPtr GetItemBySlotIndex(std::int32_t id) const;
  UIInventorySlot* GetSlotBySlotId(std::int32_t slotId) const;
  UIInventorySlot* GetFirstEmptySlot() const;
  UIInventorySlot* GetFirstEmptySlotFromEnd() const;
  UIInventorySlot* GetFirstFullSlot() const;
  std::int32_t GetLastFullSlot() const;
  UIInventorySlot* GetNextFullSlot(std::int32_t current) const;
  UIInventorySlot* GetPreviousFullSlot(std::int32_t current) const;

 private:
  UIInventorySlot* SlotAt(std::int32_t id) const;
  static bool Usable(const UIInventorySlot* slot) { return slot && !slot->disabled; }
};

// The twelve worn slots and the rules after every equipment change: a two-handed main weapon and
// an off-hand item are never worn together, and nothing the hero cannot use stays worn.
class UIEquipmentPanel : public engine::Component {
 public:
  engine::Ref<UIInventoryWindow> parentWindow;
  engine::Ref<engine::ui::Text> moneyText;
  std::vector<engine::Ref<UIEquipmentSlot>> slots;
  engine::Ref<UIEquipmentSlot> rangedWeapon, helmet, amulet, mainWeapon, armor, offHand, gloves, boots, belt, ring,
      potion, shoulders;
  engine::Ref<engine::SceneObject> offhandBackgroundImage, rangedWeaponDisabledImage, meleeWeaponDisabledImage;
  engine::Ref<PlayerCharacter> player;

  void OnEnablePanel();
  void RefreshEquipment();
  void RefreshBackgroundOffhandColor();
  UIEquipmentSlot* GetSlotByType(CustomSlotType type) const;
  void UnassignEquip(CustomSlotType type);
  void ReloadAllEquipmentItemColors(const std::shared_ptr<CustomEquipment>& item, bool wasEquipped);
  void ReloadAllEquipmentItemColors(std::vector<UIEquipmentSlot*>& forbiddenSlots);

 private:
  bool fetched_ = false;
};

class UIInventoryWindow : public engine::Component {
 public:
  // ---- Scene references ----
  engine::Ref<UIItemDescription> itemDescriptionPanel;
  engine::Ref<UIEquipmentPanel> equipmentPanel;
  engine::Ref<UIInventoryPanel> inventoryPanel, bagInventoryPanel1, bagInventoryPanel2, bagInventoryPanel3;
  engine::Ref<UIBagSlot> bagInventory, bagSlot1, bagSlot2, bagSlot3;
  engine::Ref<engine::Transform> bagSelectedParent, bagsDeselectedParent;
  engine::Ref<UIBuyDescriptionDialog> buyUnlockDialog;
  engine::Ref<UINotEnoughGemsDialog> notEnoughGemsDialog;
  engine::Ref<engine::ui::Text> unlockDialogText;
  engine::Ref<UIEnchantDialog> enchantDialog, disenchantDialog;
  engine::Ref<UIEquipInsertDialog> equipInsertBagDialog, enchantInsertBagDialog, disenchantInsertBagDialog;
  engine::Ref<UIInventorySlot> firstInventorySlot;

  // ---- Run-time state ----
  engine::Ref<PlayerCharacter> player;
  bool initialized = false;
  engine::Ref<UIBagSlot> lastSelectedBagSlot;
  engine::Ref<UIInventoryPanel> lastSelectedBagInventory;
  bool showUnusableMessage = false;
  bool showUnusableWentIntoInventoryMessage = false;
  bool beingDragged = false;  // a slot drag is under way
  engine::Ref<UISlotBase> dragNavigationSource;  // the slot the gamepad picked up, while it holds it
  int bagSlotIdSelected = -1;
  engine::Ref<UIBagSlot> lastSelectedNavigationSelectable;
  // The event system's selection now and at the last focus-border refresh.
  engine::Ref<engine::SceneObject> currentNavigationSelectedObject, lastNavigationSelectedObject;

  // ---- What the hero's equipment asks when it puts an item at a shown position ----
  UIInventoryPanel* GetInventoryPanelBySlotId(std::int32_t inventorySlot) const;
  std::shared_ptr<CustomBag> GetBagSlotItem(const UIInventoryPanel* invPanel) const;

  // ---- Queries ----
  PlayerCharacter* Player();
  PlayerEquipment* Equipment();
  UIItemDescription* Description() const { return itemDescriptionPanel.Get(); }
  UIInventoryPanel* CurrentPanel() const { return lastSelectedBagInventory.Get(); }
  UIBagSlot* GetBagSlot(const UIInventoryPanel* panel) const;
  UIInventoryPanel* GetBagInventoryPanel(const UIBagSlot* bagSlot) const;
  UIBagSlot* GetUIBagSlotByBagItem(const CustomBag* bag);
  bool IsUIBagSlotByBagItemEmpty(const CustomBag* bag);
  UIInventoryPanel* GetInventoryPanelWithFirstEmptySlot(const UIInventoryPanel* inventoryPanelToSkip = nullptr) const;
  UIBagSlot* GetFreeUnlockedBagSlot();
  UISlotBase* GetSelectedItemSlot(const CustomItem* item) const;
  UISlotBase* SelectItemSlotByItem(const CustomItem* item);
  std::array<std::int32_t, 4> GetNumberOfFreeSlotsInBags();
  ItemPtr SelectedItem() const;

  // ---- Selection and refresh ----
  void SelectInventoryBag(UIInventoryPanel* panel, const CustomItem* itemToSelect);
  void SetBagInventoryPanelSelected(UIBagSlot* bagSlot);
  void RefreshSelectedBagPanel();
  void DeselectAllSlots();
  void DeselectAllBagSlots();
  void DeselectEquipmentSlots();
  void DisableAllBagPanels();
  void UpdateAllBagSlotsSelectedState();
  void ReloadSlotCountForAll();
  void InitItemsInBagInventory();
  void ReloadAfterEquipChange(const std::shared_ptr<CustomEquipment>& item, bool wasEquipped);
  // Redraws the gamepad focus border of the bag slots, the equipment slots and the panels' slots.
  void ReloadNavigationBorder();

  // ---- Player actions ----
  void EquipSelectedItemByButton();
  void UnequipSelectedItemByButton();
  void SellSelectedItem();
  void BuyBackLastItem();
  void DialogBuyUnlock();
  std::shared_ptr<CustomEquipment> EquipSelectedItem();
  bool UnequipSelectedItem();
  bool UnequipSelectedItem(const std::shared_ptr<CustomItem>& item);
  void UnequipSelectedItemWithoutSpaceCheck();
  bool UseSelectedPermanentStatElixir(const std::shared_ptr<CustomPermanentStatElixir>& elixir);
  void DialogUnlockShow(UIBagSlot* bagSlot);
  void Reward(int bagSlotId);
  void EquipStarterBagIfNeeded(int bagSlotId);
  // A bag unlock is free only in a developer build with the cheat menu on.
  static bool PaidFeaturesFree();

  // ---- Tutorial hints and the equip-target pulse (overlays only: they never change items) ----
  static constexpr float HINT_MOVE_SECONDS = 1.0f, HINT_FADE_SECONDS = 0.35f, HINT_SELECT_DELAY_SECONDS = 0.35f;
  engine::Ref<engine::ui::Image> tutorialHighlight;
  std::set<CustomSlotType> completedTutorialEquipSlots;
  bool tutorialInitialEquipPending = false;
  bool tutorialCloseHintFinished = false;
  engine::Ref<engine::SceneObject> tutorialHand, tutorialCloseHint;
  engine::Ref<UIInventorySlot> hintSource;
  engine::Ref<UISlotBase> hintTarget;
  bool hintEnchantMode = false;  // scroll to armour: the hand only
  float hintTime = 0.0f;
  engine::Ref<UIInventorySlot> pendingTutorialSelection;
  float pendingTutorialSelectionAt = 0.0f;
  engine::Ref<engine::ui::Image> selectionTargetHighlight;
  engine::Ref<UISlotBase> selectionTarget;

  void UpdateEquipHint();
  void UpdateSelectedEquipmentTarget();
  void UpdatePendingTutorialSelection();
  void UpdateTutorialCloseHint();
  void HideEquipHint();
  void HideSelectionTarget();
  UIInventorySlot* FindEquipHintItem(const UIEquipmentSlot* target) const;
  bool HasTutorialStartingEquipment();

  void PrintInventoryAndBags();
  std::array<UIBagSlot*, 4> BagSlots() const {
    return {bagInventory.Get(), bagSlot1.Get(), bagSlot2.Get(), bagSlot3.Get()};
  }
  std::array<UIInventoryPanel*, 4> Panels() const {
    return {inventoryPanel.Get(), bagInventoryPanel1.Get(), bagInventoryPanel2.Get(), bagInventoryPanel3.Get()};
  }
  // Any of the seven dialogs is open.
  bool AnyDialogShown() const;
  // A scroll dropped on held equipment ends the drop: the enchant or disenchant dialog opens on
  // the item, or a scroll that cannot enchant it says so. False for anything else.
  bool OpenScrollDialogOn(const ItemPtr& target, const CustomItem* dragged);

 protected:
  void Start() override { Init(); }
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Init();
  // Where the tutorial may point at all: start level or first city visit, tips in place, no drag
  // and no dialog.
  bool TutorialHintAllowed();
  // The equip hint's source and target for this frame; none when nothing is to be shown.
  void ChooseEquipHint(UIInventorySlot*& source, UISlotBase*& target, bool& enchantMode);
  engine::SceneObject* HandClone(engine::Ref<engine::SceneObject>& hand, const char* name);
  engine::ui::Image* HighlightOver(engine::Ref<engine::ui::Image>& highlight, const UISlotBase* slot, const char* name);
  // A worn item taken off: at the position it is given when that slot is shown and free, else in
  // the first panel with room, else first in the loot list with the inventory-full message
  // pending. Never at a position no panel shows.
  void CarryTakenOff(const ItemPtr& item, std::int32_t slotId);
  void SelectNextAfter(std::int32_t id, bool previousWhenNone);
};

}  // namespace game
