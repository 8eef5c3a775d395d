#include "ui/screens/inventory/InventoryWindowLayout.h"

#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/screens/inventory/UIBuyDialogs.h"
#include "ui/screens/inventory/UIInventorySlot.h"
#include "ui/screens/inventory/UIItemDescription.h"

namespace game {

namespace {

engine::SceneObject& Child(engine::SceneObject& parent, const std::string& name) {
  engine::SceneObject& object = engine::Runtime::Current().CreateObject(name);
  object.transform().SetParent(&parent.transform(), false);
  return object;
}

void AddDescription(UIInventoryWindow& window, engine::SceneObject& root) {
  engine::SceneObject& o = Child(root, "Description");
  UIItemDescription& description = o.AddComponent<UIItemDescription>();
  description.inventoryWindow = &window;
  engine::SceneObject& sell = Child(o, "Sell");
  description.sellButton = &sell.AddComponent<engine::ui::Button>();
  Child(sell, "Value").AddComponent<engine::ui::Text>();
  const std::pair<engine::Ref<engine::ui::Button>*, const char*> buttons[] = {
      {&description.equipButton, "Equip"}, {&description.unequipButton, "Unequip"}, {&description.takeButton, "Take"}};
  for (const auto& [button, name] : buttons) *button = &Child(o, name).AddComponent<engine::ui::Button>();
  window.itemDescriptionPanel = &description;
  // The scene's wiring of the buttons: the window acts on the item the description shows.
  const engine::Ref<UIInventoryWindow> self(&window);
  const std::pair<engine::ui::Button*, void (UIInventoryWindow::*)()> actions[] = {
      {description.equipButton.Get(), &UIInventoryWindow::EquipSelectedItemByButton},
      {description.unequipButton.Get(), &UIInventoryWindow::UnequipSelectedItemByButton},
      {description.sellButton.Get(), &UIInventoryWindow::SellSelectedItem}};
  for (const auto& [button, action] : actions)
    button->onClick.Add([self, action = action] {
      if (UIInventoryWindow* w = self.Get()) (w->*action)();
    });
}

void AddEquipment(UIInventoryWindow& window, engine::SceneObject& root) {
  using S = CustomSlotType;
  UIEquipmentPanel& equipment = Child(root, "Equipment").AddComponent<UIEquipmentPanel>();
  equipment.parentWindow = &window;
  window.equipmentPanel = &equipment;
  const std::pair<engine::Ref<UIEquipmentSlot> UIEquipmentPanel::*, S> kinds[] = {
      {&UIEquipmentPanel::rangedWeapon, S::RANGED_WEAPON}, {&UIEquipmentPanel::helmet, S::HELMET},
      {&UIEquipmentPanel::amulet, S::AMULET},              {&UIEquipmentPanel::mainWeapon, S::MAIN_WEAPON},
      {&UIEquipmentPanel::armor, S::ARMOR},                {&UIEquipmentPanel::offHand, S::OFFHAND},
      {&UIEquipmentPanel::gloves, S::GLOVES},              {&UIEquipmentPanel::boots, S::BOOTS},
      {&UIEquipmentPanel::belt, S::BELT},                  {&UIEquipmentPanel::ring, S::RING},
      {&UIEquipmentPanel::potion, S::POTION},              {&UIEquipmentPanel::shoulders, S::SHOULDERS}};
  for (const auto& kind : kinds) {
    const std::string name = "Equip " + std::to_string(static_cast<int>(kind.second));
    UIEquipmentSlot& slot = Child(equipment.sceneObject(), name).AddComponent<UIEquipmentSlot>();
    slot.equipType = kind.second;
    slot.m_InventoryPanel = &window;
    engine::SceneObject& icon = Child(slot.sceneObject(), "EquipIcon");
    icon.AddComponent<engine::ui::Image>();
    slot.equipBackgroundIcon = &icon;
    equipment.*kind.first = &slot;
    equipment.slots.emplace_back(&slot);
  }
}

void AddBags(UIInventoryWindow& window, engine::SceneObject& root) {
  engine::Ref<UIBagSlot> UIInventoryWindow::*bagFields[] = {&UIInventoryWindow::bagInventory, &UIInventoryWindow::bagSlot1,
                                                            &UIInventoryWindow::bagSlot2, &UIInventoryWindow::bagSlot3};
  engine::Ref<UIInventoryPanel> UIInventoryWindow::*panelFields[] = {
      &UIInventoryWindow::inventoryPanel, &UIInventoryWindow::bagInventoryPanel1, &UIInventoryWindow::bagInventoryPanel2,
      &UIInventoryWindow::bagInventoryPanel3};
  for (int position = 0; position < 4; ++position) {
    UIBagSlot& bag = Child(root, "Bag " + std::to_string(position)).AddComponent<UIBagSlot>();
    bag.slotId = position;
    bag.m_InventoryPanel = &window;
    bag.slotCount = &Child(bag.sceneObject(), "Count").AddComponent<engine::ui::Text>();
    bag.lockedObject = &Child(bag.sceneObject(), "Lock");
    bag.lockedObject->AddComponent<engine::ui::Image>();
    bag.equipBackgroundIcon = &Child(bag.sceneObject(), "EquipIcon");
    bag.equipBackgroundIcon->AddComponent<engine::ui::Image>();
    window.*bagFields[position] = &bag;
    UIInventoryPanel& panel = Child(root, "Panel " + std::to_string(position)).AddComponent<UIInventoryPanel>();
    panel.bagSlotIndex = position;
    panel.parentWindow = &window;
    for (int i = 0; i < UIInventoryPanel::INVENTORY_SLOT_COUNT; ++i) {
      const int id = position * UIInventoryPanel::INVENTORY_SLOT_COUNT + i;
      UIInventorySlot& slot = Child(panel.sceneObject(), "Slot " + std::to_string(id)).AddComponent<UIInventorySlot>();
      slot.slotId = id;
      slot.m_InventoryPanel = &window;
      panel.slots.emplace_back(&slot);
    }
    window.*panelFields[position] = &panel;
  }
  UIBuyDescriptionDialog& unlock = Child(root, "Unlock").AddComponent<UIBuyDescriptionDialog>();
  unlock.price = &unlock.sceneObject().AddComponent<engine::ui::Text>();
  unlock.sceneObject().SetActive(false);
  window.buyUnlockDialog = &unlock;
  UINotEnoughGemsDialog& notEnoughGems = Child(root, "NotEnoughGems").AddComponent<UINotEnoughGemsDialog>();
  notEnoughGems.sceneObject().SetActive(false);
  window.notEnoughGemsDialog = &notEnoughGems;
}

}  // namespace

UIInventoryWindow& AddInventoryWindow(engine::SceneObject& page) {
  UIInventoryWindow& window = page.AddComponent<UIInventoryWindow>();
  AddDescription(window, page);
  AddEquipment(window, page);
  AddBags(window, page);
  return window;
}

}  // namespace game
