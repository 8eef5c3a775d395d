#pragma once
// Base of all items, and the items with no values of their own: money and gems, quest items and
// the special items priced in gems. Items are plain objects owned by whatever list or slot holds
// them.
#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "types/CharacterClass.h"
#include "types/CustomItemType.h"
#include "types/CustomRarity.h"
#include "types/RPGStatType.h"

namespace game {

class CustomEquipment;

class ItemIconModel;
class PlayerCharacter;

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
  // Equal save strings apart from the icon index: the same item in another look. False with no
  // other item. The shop generator finds repeated offers by it.
  virtual bool CompareStatsTo(const CustomItem* item) const;
  // The save string: head, position and prices.
  virtual std::string GetSeed() const;
  // The phrase of the name key.
  virtual std::string ItemName() const;
  virtual bool CanUse() const { return true; }
  // The description phrase in white and a line end; empty without a phrase.
  virtual std::string Description() const;
  virtual std::string ItemEffects() const { return {}; }
  // A tenth of the sell base (the price), in single precision, truncated.
  virtual std::int32_t SellPrice() const;
  std::int32_t BuyPrice() const { return price; }
  // The price in gems from the balance tables.
  std::int32_t GemPrice() const;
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

  // The plain reader: keys, types without a class of their own, and the base of the ankh and
  // the elixirs. None (with an error log) without a look for the type.
  static std::shared_ptr<CustomItem> CreateItemFromSeed(const std::string& seed);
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
  // Made even without a look; its keys then stay empty.
  static std::shared_ptr<CustomMoney> CreateMoneyFromSeed(const std::string& seed);
};

class CustomQuestItem : public CustomItem {
 public:
  explicit CustomQuestItem(CustomItemType type = CustomItemType::NONE, std::int32_t itemPrice = 0,
                           std::int32_t slot = SLOT_NOT_ASSIGNED)
      : CustomItem(type, itemPrice, slot) {}
  bool IsSellable() const override { return false; }
  bool IsQuestItem() const override { return true; }
  // Made even without a look; its keys then stay empty.
  static std::shared_ptr<CustomQuestItem> CreateQuestItemFromSeed(const std::string& seed);
};

// The special items carry their own rarity, always UNIQUE.
class CustomDisenchantScroll : public CustomItem {
 public:
  explicit CustomDisenchantScroll(std::int32_t itemPrice = 0, std::int32_t slot = SLOT_NOT_ASSIGNED)
      : CustomItem(CustomItemType::DISENCHANT_SCROLL, itemPrice, slot) {}
  CustomRarity rarity = CustomRarity::UNIQUE;
  CustomRarity GetRarity() const override { return rarity; }
  // A fixed price, whatever the scroll cost.
  std::int32_t SellPrice() const override;
  // Only an enchanted item can give its enchantment up.
  static bool CanDisenchant(const CustomEquipment* targetItem);
  static std::shared_ptr<CustomDisenchantScroll> CreateDisenchantScrollFromSeed(const std::string& seed);
};

class CustomAnkhOfResurrection : public CustomItem {
 public:
  // Consumed instead of ending a hardcore hero; shops offer one only while the hero holds none.
  explicit CustomAnkhOfResurrection(std::int32_t itemPrice = 0, std::int32_t slot = SLOT_NOT_ASSIGNED)
      : CustomItem(CustomItemType::ANKH_OF_RESURRECTION, itemPrice, slot) {}
  CustomRarity rarity = CustomRarity::UNIQUE;
  CustomRarity GetRarity() const override { return rarity; }
  bool CanUse() const override { return false; }
  std::int32_t SellPrice() const override { return 0; }
  bool IsSellable() const override { return false; }
};

// Raises one attribute of the hero for good; its name and text follow the stat.
class CustomPermanentStatElixir : public CustomItem {
 public:
  static constexpr const char* NAME_KEY = "item__elixir__name";
  static constexpr const char* DESCRIPTION_KEY = "item__elixir__description";
  // Shop offers from hero level 90 cost this much gold.
  static constexpr std::int32_t SHOP_OFFER_PRICE = 5000000;

  // Takes the elixir's own look (CreateIconModel) when the item manager has one.
  explicit CustomPermanentStatElixir(CustomItemType elixirType = CustomItemType::ELIXIR_OF_STRENGTH,
                                     std::int32_t itemPrice = 0, std::int32_t slot = SLOT_NOT_ASSIGNED);

  // A copy of the manager's UNIQUE look of the type with index 0 and the elixir keys; none
  // without a look.
  static std::shared_ptr<ItemIconModel> CreateIconModel(CustomItemType itemType);
  static bool IsElixirType(CustomItemType itemType);
  // Ranger dexterity, Mage intelligence, Warden strength; NONE for any other class.
  static CustomItemType GetFavoredElixirType(CharacterClass characterClass);
  // Strength, dexterity, vitality, intelligence.
  static const std::array<CustomItemType, 4>& AllElixirTypes();
  static std::shared_ptr<CustomPermanentStatElixir> CreateShopOffer(CustomItemType itemType);
  // A new elixir for a drop, the class's own stat twice as likely as each other one; price 0,
  // not placed, with the elixir look.
  static std::shared_ptr<CustomPermanentStatElixir> CreateRandom(CharacterClass playerClass);
  // What the hero receives for a bought offer: the same elixir at price 0.
  std::shared_ptr<CustomPermanentStatElixir> CreateBoughtCopy() const;
  // The plain reader's item as an elixir; none for a type outside 58 to 61.
  static std::shared_ptr<CustomPermanentStatElixir> CreateFromSeed(const std::string& seed);

  // None for a type that is not an elixir.
  RPGStatType StatType() const;
  // The translated stat; an unknown type reads as intelligence.
  std::string StatName() const;
  // Raises the hero's permanent bonus of the stat by one; false without a hero or stats.
  bool Use(PlayerCharacter* target) const;

  CustomRarity GetRarity() const override { return CustomRarity::UNIQUE; }
  std::string ItemName() const override;
  std::string Description() const override;
  std::string ItemEffects() const override;
  std::int32_t SellPrice() const override { return 0; }
  bool IsSellable() const override { return false; }
};

// A save string that cannot be read: a field outside the text or not a number.
class ItemSeedFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Steps on the rarity ladder and the field helpers of the save strings.
struct CustomItemUtils {
  // One step down for COMMON..DIVINE_5, COMMON staying COMMON; anything else unchanged.
  static CustomRarity GetLesserRarity(CustomRarity rarity);
  // One step up for BASIC..DIVINE_4, DIVINE_5 staying; anything above the ladder unchanged.
  static CustomRarity GetHigherRarity(CustomRarity rarity);
  // The rich-text colour of a rarity without "#"; empty outside the table.
  static std::string GetRarityColorCode(CustomRarity rarity);

  // ---- Save-string fields ----
  // The number zero-padded to the width of the pattern ("00" gives "07").
  static std::string EnumToIntString(std::int64_t value, const std::string& format);
  static std::string BoolToIntString(bool value) { return value ? "1" : "0"; }
  // Characters start (included) to end (excluded); raises ItemSeedFormatError outside the text.
  static std::string JavaSubString(const std::string& s, std::int32_t start, std::int32_t end);
  // The substring as a whole number, leniently (blanks, signs, separators); raises
  // ItemSeedFormatError when it is outside the text or no number.
  static std::int32_t NumberParseFromJavaSubString(const std::string& s, std::int32_t start, std::int32_t end);
  // The same, but a failure logs a warning naming the value and gives the default.
  static std::int32_t TryNumberParseFromJavaSubString(const std::string& s, std::int32_t start, std::int32_t end,
                                                      const std::string& valueName);
  static std::int32_t TryNumberParseFromJavaSubString(const std::string& s, std::int32_t start, std::int32_t end,
                                                      std::int32_t defaultValue, const std::string& valueName);
  // The number there is not 0.
  static bool BooleanParseFromJavaSubString(const std::string& s, std::int32_t start, std::int32_t end);
  static bool TryBooleanParseFromJavaSubString(const std::string& s, std::int32_t start, std::int32_t end,
                                               const std::string& valueName);
  static bool TryBooleanParseFromJavaSubString(const std::string& s, std::int32_t start, std::int32_t end,
                                               bool defaultValue, const std::string& valueName);
};

}  // namespace game
