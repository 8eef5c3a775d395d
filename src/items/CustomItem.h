#pragma once
// Base of all items, and the special items priced in gems. So far what prices and balance read.
#include <cstdint>
#include <memory>

#include "types/CustomItemType.h"
#include "types/CustomRarity.h"

namespace game {

class CustomItem {
 public:
  // Inventory position of an item that is not placed.
  static constexpr std::int32_t SLOT_NOT_ASSIGNED = 99;

  CustomItem() = default;
  CustomItem(CustomItemType type, std::int32_t itemPrice) : itemType(type), price(itemPrice) {}
  virtual ~CustomItem() = default;

  CustomItemType itemType = CustomItemType::NONE;
  // Buy price in gold and the base of the sell price; for money, the amount.
  std::int32_t price = 0;
  std::int32_t inventorySlot = SLOT_NOT_ASSIGNED;

  virtual CustomRarity GetRarity() const { return CustomRarity::COMMON; }
};

// The special items carry their own rarity, always UNIQUE.
class CustomDisenchantScroll : public CustomItem {
 public:
  explicit CustomDisenchantScroll(std::int32_t itemPrice = 0) : CustomItem(CustomItemType::DISENCHANT_SCROLL, itemPrice) {}
  CustomRarity rarity = CustomRarity::UNIQUE;
  CustomRarity GetRarity() const override { return rarity; }
};

class CustomAnkhOfResurrection : public CustomItem {
 public:
  explicit CustomAnkhOfResurrection(std::int32_t itemPrice = 0)
      : CustomItem(CustomItemType::ANKH_OF_RESURRECTION, itemPrice) {}
  CustomRarity rarity = CustomRarity::UNIQUE;
  CustomRarity GetRarity() const override { return rarity; }
};

class CustomPermanentStatElixir : public CustomItem {
 public:
  static constexpr const char* NAME_KEY = "item__elixir__name";
  static constexpr const char* DESCRIPTION_KEY = "item__elixir__description";
  explicit CustomPermanentStatElixir(CustomItemType elixirType = CustomItemType::ELIXIR_OF_STRENGTH,
                                     std::int32_t itemPrice = 0)
      : CustomItem(elixirType, itemPrice) {}
};

}  // namespace game
