#pragma once
// Base of all items, and the items with no values of their own: money and gems, quest items and
// the special items priced in gems. Items are plain objects owned by whatever list or slot holds
// them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "types/CharacterClass.h"
#include "types/CustomItemType.h"
#include "types/CustomRarity.h"

namespace game {

class ItemIconModel;

class CustomItem {
 public:
  // Inventory position of an item that is not placed.
  static constexpr std::int32_t SLOT_NOT_ASSIGNED = 99;

  CustomItem() = default;
  CustomItem(CustomItemType type, std::int32_t itemPrice, std::int32_t slot = SLOT_NOT_ASSIGNED)
      : itemType(type), price(itemPrice), inventorySlot(slot) {}
  virtual ~CustomItem() = default;

  // Takes the look's icon index, icon, model index and resolved keys; nothing without a look.
  void setItemIconModel(const ItemIconModel* itemIconModel);

  CustomItemType itemType = CustomItemType::NONE;
  // Which look of its type the item has.
  std::int32_t iconIndex = 0;
  // Name of the look's icon asset.
  std::string icon;
  // Buy price in gold and the base of the sell price; for money, the amount.
  std::int32_t price = 0;
  std::string nameKey;
  std::string descriptionKey;
  // Bag number * 20 + slot; SLOT_NOT_ASSIGNED while worn, in a shop or on the ground.
  std::int32_t inventorySlot = SLOT_NOT_ASSIGNED;
  // Which 3D model of its type the item shows.
  std::int32_t modelIndex = 0;

  virtual CustomRarity GetRarity() const { return CustomRarity::COMMON; }
  // The same item but for its look's icon index: what an item's save string holds besides the
  // icon index is equal. False with no other item. The shop generator finds repeated offers by it.
  virtual bool CompareStatsTo(const CustomItem* item) const;
  // The phrase of the name key.
  virtual std::string ItemName() const;
  virtual bool CanUse() const { return true; }
  // The description phrase in white and a line end; empty without a phrase.
  virtual std::string Description() const;
  virtual std::string ItemEffects() const { return {}; }
  // A tenth of the sell base (the price), in single precision, truncated.
  virtual std::int32_t SellPrice() const;
  std::int32_t BuyPrice() const { return price; }
  virtual bool IsSellable() const { return price > 0; }
  virtual bool IsQuestItem() const { return false; }
  virtual bool IsEnchanted() const { return false; }
  // "Rarity: <coloured name>" and a line end, in white.
  virtual std::string RarityToString(CustomRarity rarity) const;

  // The name of the item type ("SWORD").
  std::string ItemType() const;
  // The rarity name in the rarity's colour at normal size; uncoloured outside the colour table.
  static std::string GetRarityValueTranslation(CustomRarity rarity);
  static std::string PercentageString(std::int32_t value, bool percentageSign);
};

// Gold and gems: the price field holds the amount.
class CustomMoney : public CustomItem {
 public:
  explicit CustomMoney(CustomItemType type = CustomItemType::MONEY, std::int32_t amount = 0,
                       std::int32_t slot = SLOT_NOT_ASSIGNED)
      : CustomItem(type, amount, slot) {}
  // Gold names its amount; a gem has its plain name.
  std::string ItemName() const override;
  std::int32_t SellPrice() const override { return price; }
  bool IsSellable() const override { return false; }
};

class CustomQuestItem : public CustomItem {
 public:
  explicit CustomQuestItem(CustomItemType type = CustomItemType::NONE, std::int32_t itemPrice = 0,
                           std::int32_t slot = SLOT_NOT_ASSIGNED)
      : CustomItem(type, itemPrice, slot) {}
  bool IsSellable() const override { return false; }
  bool IsQuestItem() const override { return true; }
};

// The special items carry their own rarity, always UNIQUE.
class CustomDisenchantScroll : public CustomItem {
 public:
  explicit CustomDisenchantScroll(std::int32_t itemPrice = 0) : CustomItem(CustomItemType::DISENCHANT_SCROLL, itemPrice) {}
  CustomRarity rarity = CustomRarity::UNIQUE;
  CustomRarity GetRarity() const override { return rarity; }
  std::int32_t SellPrice() const override { return 0; }
};

class CustomAnkhOfResurrection : public CustomItem {
 public:
  explicit CustomAnkhOfResurrection(std::int32_t itemPrice = 0)
      : CustomItem(CustomItemType::ANKH_OF_RESURRECTION, itemPrice) {}
  CustomRarity rarity = CustomRarity::UNIQUE;
  CustomRarity GetRarity() const override { return rarity; }
  bool CanUse() const override { return false; }
  std::int32_t SellPrice() const override { return 0; }
  bool IsSellable() const override { return false; }
};

class CustomPermanentStatElixir : public CustomItem {
 public:
  static constexpr const char* NAME_KEY = "item__elixir__name";
  static constexpr const char* DESCRIPTION_KEY = "item__elixir__description";
  explicit CustomPermanentStatElixir(CustomItemType elixirType = CustomItemType::ELIXIR_OF_STRENGTH,
                                     std::int32_t itemPrice = 0)
      : CustomItem(elixirType, itemPrice) {}
  // The four elixir types: strength, dexterity, vitality, intelligence.
  static const std::vector<CustomItemType>& AllElixirTypes();
  // A new elixir for a drop, the class's own stat twice as likely as each other one; price 0,
  // not placed, with the elixir look.
  static std::shared_ptr<CustomPermanentStatElixir> CreateRandom(CharacterClass playerClass);
  CustomRarity GetRarity() const override { return CustomRarity::UNIQUE; }
  std::int32_t SellPrice() const override { return 0; }
  bool IsSellable() const override { return false; }
};

// Steps on the rarity ladder.
struct CustomItemUtils {
  // One step down for COMMON..DIVINE_5, COMMON staying COMMON; anything else unchanged.
  static CustomRarity GetLesserRarity(CustomRarity rarity);
  // One step up for BASIC..DIVINE_4, DIVINE_5 staying; anything above the ladder unchanged.
  static CustomRarity GetHigherRarity(CustomRarity rarity);
  // The rich-text colour of a rarity without "#"; empty outside the table.
  static std::string GetRarityColorCode(CustomRarity rarity);
};

}  // namespace game
