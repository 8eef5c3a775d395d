#pragma once
// The HUD's loot icon. So far only its click, counted; the icon's looks join it with the HUD.
#include "engine/core/Component.h"

namespace game {

class UILootIconScript : public engine::Component {
 public:
  int inventoryClicks = 0;
  // Opens the inventory as a click on the icon does; so far only counted.
  void InventoryButtonClicked() { ++inventoryClicks; }
};

}  // namespace game
