#pragma once
// The item slots of the character screen: inventory slots, equipment slots and bag slots (a bag
// slot is a kind of equipment slot), the bag panels and the inventory window that owns them. So
// far what the hero's equipment asks when an item is put at a shown position.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "items/CustomItem.h"

namespace game {

class CustomBag;
class CustomEquipment;

class UIInventorySlot : public engine::Component {
 public:
  // The inventory position the slot shows (bag position * 20 + slot index).
  std::int32_t slotId = CustomItem::SLOT_NOT_ASSIGNED;
  std::shared_ptr<CustomItem> item;
  // A slot showing another item refuses; the window moves that item away first.
  bool Assign(const std::shared_ptr<CustomItem>& newItem) {
    if (item && item != newItem) return false;
    item = newItem;
    return true;
  }
};

class UIEquipmentSlot : public engine::Component {
 public:
  std::shared_ptr<CustomEquipment> item;  // what the slot shows as worn
};
class UIBagSlot : public UIEquipmentSlot {};

// The slots of one bag position.
class UIInventoryPanel : public engine::Component {
 public:
  static constexpr std::int32_t SLOTS_PER_PANEL = 20;
  std::vector<engine::Ref<UIInventorySlot>> slots;
  engine::Ref<UIBagSlot> bagSlot;

  // None for 99 and for positions the panel does not show.
  UIInventorySlot* GetSlotBySlotId(std::int32_t slotId) const {
    if (slotId == CustomItem::SLOT_NOT_ASSIGNED) return nullptr;
    for (const auto& slot : slots)
      if (slot && slot->slotId == slotId) return slot.Get();
    return nullptr;
  }
};

class UIInventoryWindow : public engine::Component {
 public:
  std::array<engine::Ref<UIInventoryPanel>, 4> panels;
  bool beingDragged = false;  // an item slot's drag is under way

  // The panel of the bag position that owns an inventory position; none outside the four bags.
  UIInventoryPanel* GetInventoryPanelBySlotId(std::int32_t slotId) const {
    if (slotId < 0) return nullptr;
    const std::int32_t position = slotId / UIInventoryPanel::SLOTS_PER_PANEL;
    return position < static_cast<std::int32_t>(panels.size()) ? panels[position].Get() : nullptr;
  }
  // The bag worn in the panel's bag slot, or none.
  std::shared_ptr<CustomBag> GetBagSlotItem(const UIInventoryPanel* panel) const;
};

}  // namespace game
