#pragma once
// The item slots of the character screen: inventory slots, equipment slots and bag slots (a bag
// slot is a kind of equipment slot). So far only the kinds.
#include "engine/Engine.h"

namespace game {

class UIInventorySlot : public engine::Component {};
class UIEquipmentSlot : public engine::Component {};
class UIBagSlot : public UIEquipmentSlot {};

}  // namespace game
