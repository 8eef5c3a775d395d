#pragma once
// The item generator. So far it holds the class-wide rarity tables that balance code reads
// (rarity by hero level, damage modifiers, bonus counts, prices); the item makers join it here.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include <string>
#include <vector>

#include "items/ItemBonuses.h"
#include "types/CustomArmorType.h"
#include "types/CustomItemType.h"
#include "types/CustomRarity.h"
#include "types/CustomSlotType.h"

namespace game {

class CustomEquipment;

class CustomItemGenerator : public engine::Component {
 public:
  // A BASIC pair of the armour type.
  std::shared_ptr<CustomEquipment> GenerateBasicBoots(CustomArmorType armorType) const;
  std::shared_ptr<CustomEquipment> GenerateBasicGloves(CustomArmorType armorType) const;
  // The armour weight of the loaded class: WARDEN heavy, RANGER medium, otherwise light.
  static CustomArmorType GetArmorTypeBasedOnClass();

  // Minimum hero level of each rarity tier.
  static constexpr std::int32_t PLAYER_LEVEL_DROP_UNCOMMON = 2;
  static constexpr std::int32_t PLAYER_LEVEL_DROP_RARE = 7;
  static constexpr std::int32_t PLAYER_LEVEL_DROP_OUTSTANDING = 11;
  static constexpr std::int32_t PLAYER_LEVEL_DROP_EXCEPTIONAL = 16;
  static constexpr std::int32_t PLAYER_LEVEL_DROP_MASTER = 22;
  static constexpr std::int32_t PLAYER_LEVEL_DROP_ELITE = 28;
  static constexpr std::int32_t PLAYER_LEVEL_DROP_EPIC = 34;
  static constexpr std::int32_t PLAYER_LEVEL_DROP_LEGENDARY = 40;
  static constexpr std::int32_t PLAYER_LEVEL_DROP_HEROIC = 46;
  static constexpr std::int32_t PLAYER_LEVEL_DROP_DIVINE = 52;
  static constexpr std::int32_t PLAYER_LEVEL_DROP_DIVINE_2 = 60;
  static constexpr std::int32_t PLAYER_LEVEL_DROP_DIVINE_3 = 70;
  static constexpr std::int32_t PLAYER_LEVEL_DROP_DIVINE_4 = 80;
  static constexpr std::int32_t PLAYER_LEVEL_DROP_DIVINE_5 = 90;

  // Buy price of each rarity.
  static constexpr float ITEM_PRICE_BASIC = 50.0f;
  static constexpr float ITEM_PRICE_COMMON = 100.0f;
  static constexpr float ITEM_PRICE_UNCOMMON = 1200.0f;
  static constexpr float ITEM_PRICE_RARE = 3000.0f;
  static constexpr float ITEM_PRICE_OUTSTANDING = 5200.0f;
  static constexpr float ITEM_PRICE_EXCEPTIONAL = 15000.0f;
  static constexpr float ITEM_PRICE_MASTER = 35000.0f;
  static constexpr float ITEM_PRICE_ELITE = 75000.0f;
  static constexpr float ITEM_PRICE_EPIC = 150000.0f;
  static constexpr float ITEM_PRICE_LEGENDARY = 250000.0f;
  static constexpr float ITEM_PRICE_HEROIC = 450000.0f;
  static constexpr float ITEM_PRICE_DIVINE = 700000.0f;
  static constexpr float ITEM_PRICE_DIVINE_2 = 1000000.0f;
  static constexpr float ITEM_PRICE_DIVINE_3 = 1300000.0f;
  static constexpr float ITEM_PRICE_DIVINE_4 = 1600000.0f;
  static constexpr float ITEM_PRICE_DIVINE_5 = 3500000.0f;
  static constexpr float ITEM_PRICE_UNIQUE = 5000000.0f;

  // The highest tier whose minimum level the hero level reaches; COMMON below level 2.
  static CustomRarity GetStaticRarity(std::int32_t currentPlayerLevel);

  // Stat multiplier of a rarity: 0.8 for BASIC rising by 0.15 a step; 1.0 outside the table.
  static float GetRarityModifier(CustomRarity rarity);
  // Extra damage factor of two-handed weapons; 1.0 outside the table.
  static float GetRarityTwoHandedDamageModifier(CustomRarity rarity);

  // Number of random bonuses; COMMON gives one only in the amulet and ring slots.
  static std::int32_t GenerateBonusCount(CustomRarity rarity, CustomSlotType slotType);

  // ---- Random bonuses and requirements ----
  // Random bonuses of an item; entries are taken from the back of the predefined list (and
  // removed from it) before any random pick; forbidden stats are never picked.
  static ItemBonuses GenerateBonuses(CustomRarity rarity, CustomSlotType slotType, CustomItemType itemType,
                                     CustomArmorType armorType, bool twoHanded,
                                     std::vector<RPGStatType>* predefinedBonuses = nullptr,
                                     const std::vector<RPGStatType>* forbiddenBonuses = nullptr);
  // The stats an item of the kind may get, as a fresh list.
  static std::vector<RPGStatType> GetPossibleBonuses(CustomItemType itemType, CustomSlotType slotType,
                                                     CustomArmorType armorType, bool twoHanded);
  // The value of one bonus; depends on its arguments only.
  static std::int32_t GenerateBonus(RPGStatType bonusType, CustomRarity rarity, CustomSlotType slotType,
                                    CustomItemType itemType);
  static bool IsStackable(RPGStatType bonus);
  // False once the table holds a non-stackable stat of 1 or more.
  static bool CanAddNonStackableBonus(const ItemBonuses& bonuses);
  static std::int32_t GetAccessoryAdditionalBonus(CustomRarity rarity);
  static ItemBonuses GenerateEmptyBonuses() { return ItemBonuses{}; }
  static std::int32_t GenerateEnchantBonus(CustomRarity rarity);
  static std::int32_t GenerateEnergyBonus(CustomRarity rarity, CustomSlotType slotType);
  static std::int32_t GenerateDodgeBonus(CustomRarity rarity, CustomSlotType slotType);
  static std::int32_t GenerateArmorBonus(CustomRarity rarity, CustomSlotType slotType);
  static std::int32_t GenerateAbsorbBonus(CustomRarity rarity, CustomSlotType slotType);
  static std::int32_t GenerateMagicResistanceBonus(CustomRarity rarity, CustomSlotType slotType);
  static std::int32_t GenerateLifestealBonus(CustomRarity rarity, CustomItemType itemType);
  static std::int32_t GenerateElementDamageBonus(CustomRarity rarity);
  static std::int32_t GenerateMinDamageBonus(CustomRarity rarity);
  static std::int32_t GenerateMaxDamageBonus(CustomRarity rarity);
  static std::int32_t GenerateMagicFindBonus(CustomRarity rarity);
  static std::int32_t GenerateGoldFindBonus(CustomRarity rarity);
  // The two-handed melee kinds; bows and wands do not count.
  static bool IsTwoHandedWeapon(CustomItemType itemType);
  static std::int32_t GenerateRequiredStrength(CustomRarity rarity, CustomSlotType slotType, CustomItemType itemType,
                                               CustomArmorType armorType);
  static std::int32_t GenerateRequiredDexterity(CustomRarity rarity, CustomSlotType slotType, CustomItemType itemType,
                                                CustomArmorType armorType);
  static std::int32_t GenerateRequiredIntelligence(CustomRarity rarity, CustomSlotType slotType,
                                                   CustomItemType itemType, CustomArmorType armorType);

  // ---- Prices ----
  static constexpr float ITEM_PRICE_UNIQUE_SCROLL = 100000.0f;
  // Buy price of a rarity; 0 outside the table.
  static std::int32_t GetItemPricePerRarity(CustomRarity rarity);
  // Sell value of a price: the price itself for BASIC and COMMON, a falling fraction above,
  // 0 for a rarity outside the table.
  static std::int32_t GetItemSellPricePerRarity(CustomRarity rarity, std::int32_t price);
  // Armour weight factor x (slot factor x rarity price), rounded up; two-handed main weapons from
  // UNCOMMON up cost half again as much, rounded up.
  static std::int32_t GetItemPrice(CustomRarity rarity, CustomSlotType slotType, CustomArmorType armorType,
                                   bool isTwoHanded = false);
  static std::int32_t GetBagPricePerRarity(CustomRarity rarity);
  static std::int32_t GetEnchantScrollPricePerRarity(CustomRarity rarity);
};

}  // namespace game
