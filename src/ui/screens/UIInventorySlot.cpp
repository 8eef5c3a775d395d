/*
 * Looks up the worn bag by downcasting the bag slot's item, so equipment of another type gives
 * null.
 */
#include "ui/screens/UIInventorySlot.h"

#include "items/CustomBag.h"

namespace game {

std::shared_ptr<CustomBag> UIInventoryWindow::GetBagSlotItem(const UIInventoryPanel* panel) const {
  if (!panel || !panel->bagSlot) return nullptr;
  return std::dynamic_pointer_cast<CustomBag>(panel->bagSlot->item);
}

}  // namespace game
