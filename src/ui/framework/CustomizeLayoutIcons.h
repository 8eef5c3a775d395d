#pragma once
// The icons the HUD buttons of the current hero show (selected skills, potion, shield or weapon),
// by HUD item id, so that the layout editor's items look like the player's HUD. Icons are the
// names of icon assets; an item without one keeps its authored art.
#include <map>
#include <string>

#include "types/CustomSlotType.h"

namespace game {

class PlayerCharacter;
class PlayerEquipment;

class CustomizeLayoutIcons {
 public:
  CustomizeLayoutIcons() = delete;

  static constexpr int SkillSlots = 5;

  // The hero of the character registry; nothing without one.
  static std::map<std::string, std::string> ForPlayer();
  static std::map<std::string, std::string> For(const PlayerCharacter* player);
  // The icon of the first inventory item worn in `slot`; empty for none.
  static std::string InventoryIcon(const PlayerEquipment& equipment, CustomSlotType slot);
};

}  // namespace game
