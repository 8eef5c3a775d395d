#pragma once
// The item generator. So far it holds the class-wide rarity tables that balance code reads
// (rarity by hero level, damage modifiers, bonus counts, prices); the item makers join it here.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include <string>
#include <vector>

#include "items/ItemBonuses.h"
#include "types/AttackDamageType.h"
#include "types/CustomArmorType.h"
#include "types/CustomEnchantRestriction.h"
#include "types/CustomItemEffect.h"
#include "types/CustomItemType.h"
#include "types/CustomRarity.h"
#include "types/CustomSellingItemType.h"
#include "types/CustomSlotType.h"

namespace game {

class CustomAccessory;
class CustomArmor;
class CustomEnchantScroll;
class CustomEquipment;
class CustomItem;
class CustomBag;
class CustomMoney;
class CustomPotion;
class CustomShield;
class CustomWeapon;
class PlayerCharacter;

class CustomItemGenerator : public engine::Component {
 public:
  // When true the random rarity tries only the tiers whose minimum hero level is reached.
  bool ItemDropByLevel = true;

  // ---- Rarity ----
  CustomRarity GetStaticRarity() const;
  // Top tier down, one percent roll each; UNCOMMON or COMMON when none succeeds.
  CustomRarity GetRandomRarity() const;
  CustomRarity GetRarity(bool staticRarity) const { return staticRarity ? GetStaticRarity() : GetRandomRarity(); }
  static std::int32_t GetAbsorbAmount(CustomRarity rarity);
  static std::int32_t GenerateHealAmount(CustomRarity rarity);
  static std::int32_t GetBagSlotCount(CustomRarity rarity);
  // Weight factor x (slot share x rating base of the rarity), truncated.
  static std::int32_t GetArmorRating(CustomRarity rarity, CustomSlotType slotType, CustomArmorType armorType);

  // ---- Random items for the loaded class ----
  std::shared_ptr<CustomItem> GenerateRandomDrop(bool characterSpecificEquipOnly, CustomRarity rarity) const;
  // None for a hero of no known class.
  static std::shared_ptr<CustomEquipment> GenerateRandomWeaponOrShield(bool characterSpecificEquipOnly,
                                                                       CustomRarity rarity);
  static std::shared_ptr<CustomArmor> GenerateRandomArmor(bool characterSpecificEquipOnly, CustomRarity rarity);
  // A ring, a potion or an amulet; none for a hero of no known class.
  static std::shared_ptr<CustomEquipment> GenerateRandomAccessoryOrPotion(bool characterSpecificEquipOnly,
                                                                          CustomRarity rarity);
  static CustomArmorType GetRandomArmorType(bool characterSpecificEquip);

  // ---- Typed makers; a predefined bonus list is consumed from its end ----
  static std::shared_ptr<CustomWeapon> GenerateMace(CustomRarity rarity, std::vector<RPGStatType>* predefined = nullptr);
  static std::shared_ptr<CustomWeapon> GenerateAxe(CustomRarity rarity, std::vector<RPGStatType>* predefined = nullptr);
  static std::shared_ptr<CustomWeapon> GenerateSword(CustomRarity rarity, std::vector<RPGStatType>* predefined = nullptr);
  static std::shared_ptr<CustomWeapon> GenerateTwoHandedHammer(CustomRarity rarity,
                                                               std::vector<RPGStatType>* predefined = nullptr);
  static std::shared_ptr<CustomWeapon> GenerateTwoHandedAxe(CustomRarity rarity,
                                                            std::vector<RPGStatType>* predefined = nullptr);
  static std::shared_ptr<CustomWeapon> GenerateTwoHandedSword(CustomRarity rarity,
                                                              std::vector<RPGStatType>* predefined = nullptr);
  static std::shared_ptr<CustomWeapon> GenerateRandomMeleeWeapon(CustomRarity rarity,
                                                                 std::vector<RPGStatType>* predefined = nullptr);
  static std::shared_ptr<CustomWeapon> GenerateRandom2hMeleeWeapon(CustomRarity rarity,
                                                                   std::vector<RPGStatType>* predefined = nullptr);
  static std::shared_ptr<CustomWeapon> GenerateBow(CustomRarity rarity, std::vector<RPGStatType>* predefined = nullptr);
  static std::shared_ptr<CustomWeapon> GenerateWand(CustomRarity rarity, std::vector<RPGStatType>* predefined = nullptr);
  static std::shared_ptr<CustomWeapon> GenerateMeleeWeapon(CustomRarity rarity, CustomItemType itemType,
                                                           bool twoHanded, std::int32_t attackSpeed,
                                                           std::int32_t minBaseDamage, std::int32_t maxBaseDamage,
                                                           std::vector<RPGStatType>* predefined);
  static std::shared_ptr<CustomWeapon> GenerateRangedWeapon(CustomRarity rarity, CustomItemType itemType,
                                                            bool twoHanded, std::int32_t attackSpeed,
                                                            std::int32_t minBaseDamage, std::int32_t maxBaseDamage,
                                                            std::vector<RPGStatType>* predefined);
  static std::shared_ptr<CustomArmor> GenerateArmor(CustomRarity rarity, CustomArmorType armorType,
                                                    CustomSlotType slotType, CustomItemType itemType,
                                                    std::vector<RPGStatType>* predefined,
                                                    const std::vector<RPGStatType>* forbidden);
  static std::shared_ptr<CustomArmor> GenerateHelmet(CustomRarity rarity, CustomArmorType armorType,
                                                     const std::vector<RPGStatType>* forbidden = nullptr);
  static std::shared_ptr<CustomArmor> GenerateChest(CustomRarity rarity, CustomArmorType armorType,
                                                    const std::vector<RPGStatType>* forbidden = nullptr);
  static std::shared_ptr<CustomArmor> GenerateGloves(CustomRarity rarity, CustomArmorType armorType,
                                                     const std::vector<RPGStatType>* forbidden = nullptr);
  static std::shared_ptr<CustomArmor> GenerateBelt(CustomRarity rarity, CustomArmorType armorType,
                                                   const std::vector<RPGStatType>* forbidden = nullptr);
  static std::shared_ptr<CustomArmor> GenerateBoots(CustomRarity rarity, CustomArmorType armorType,
                                                    const std::vector<RPGStatType>* forbidden = nullptr);
  static std::shared_ptr<CustomArmor> GenerateShoulders(CustomRarity rarity, CustomArmorType armorType,
                                                        const std::vector<RPGStatType>* forbidden = nullptr);
  static std::shared_ptr<CustomShield> GenerateOffhand(CustomRarity rarity, CustomArmorType armorType,
                                                       CustomItemType itemType, std::vector<RPGStatType>* predefined,
                                                       const std::vector<RPGStatType>* forbidden);
  static std::shared_ptr<CustomShield> GenerateShield(CustomRarity rarity, std::vector<RPGStatType>* predefined = nullptr,
                                                      const std::vector<RPGStatType>* forbidden = nullptr);
  static std::shared_ptr<CustomShield> GenerateBook(CustomRarity rarity, std::vector<RPGStatType>* predefined = nullptr,
                                                    const std::vector<RPGStatType>* forbidden = nullptr);
  static std::shared_ptr<CustomAccessory> GenerateAccessory(CustomRarity rarity, CustomSlotType slotType,
                                                            CustomItemType itemType,
                                                            std::vector<RPGStatType>* predefined);
  static std::shared_ptr<CustomAccessory> GenerateRing(CustomRarity rarity);
  static std::shared_ptr<CustomAccessory> GenerateAmulet(CustomRarity rarity);
  // Heals at once, or half the time over 3 or 5 seconds for a tenth or a fifth more.
  static std::shared_ptr<CustomPotion> GeneratePotion(CustomRarity rarity, std::vector<RPGStatType>* predefined = nullptr);
  // 3 or 5 seconds.
  static std::int32_t GenerateHealDuration();
  // Always a five-second heal over time.
  static std::shared_ptr<CustomPotion> GenerateBasicPotion();
  static std::shared_ptr<CustomBag> GenerateBag(CustomRarity rarity) { return GenerateBag(rarity, GetBagSlotCount(rarity)); }
  static std::shared_ptr<CustomBag> GenerateBag(CustomRarity rarity, std::int32_t slotCount) {
    return GenerateBag(rarity, nullptr, slotCount, false);
  }
  static std::shared_ptr<CustomBag> GenerateBag(CustomRarity rarity, std::vector<RPGStatType>* predefined,
                                                std::int32_t slotCount, bool defaultBag);
  // The hero's built-in 20-slot bag.
  static std::shared_ptr<CustomBag> GenerateDefaultInventoryBag();
  // PHYSICAL below 1, else one of the five elements.
  static AttackDamageType GenerateElementalDamageType(std::int32_t elementalBonus);
  static std::shared_ptr<CustomItem> GenerateKey(CustomItemType itemType);
  static std::shared_ptr<CustomItem> GenerateQuestItem(CustomItemType itemType);
  static std::shared_ptr<CustomMoney> GenerateMoney(CustomItemType itemType, std::int32_t count);
  // A tenth up or down half the time, the hero's gold find, then up to a multiple of 10 above 100.
  static std::int32_t GenerateMoneyCount(std::int32_t moneyDropBase);
  static std::shared_ptr<CustomItem> GenerateDisenchantScroll();
  static std::shared_ptr<CustomItem> GenerateAnkhOfResurrection();
  std::shared_ptr<CustomWeapon> GenerateBasicSword() const { return GenerateSword(CustomRarity::BASIC); }
  std::shared_ptr<CustomWeapon> GenerateBasicMace() const { return GenerateMace(CustomRarity::BASIC); }
  std::shared_ptr<CustomWeapon> GenerateBasicAxe() const { return GenerateAxe(CustomRarity::BASIC); }
  std::shared_ptr<CustomWeapon> GenerateBasicTwoHandedHammer() const { return GenerateTwoHandedHammer(CustomRarity::BASIC); }
  std::shared_ptr<CustomShield> GenerateBasicShield() const { return GenerateShield(CustomRarity::BASIC); }
  std::shared_ptr<CustomShield> GenerateBasicBook() const { return GenerateBook(CustomRarity::BASIC); }
  std::shared_ptr<CustomWeapon> GenerateBasicBow() const { return GenerateBow(CustomRarity::BASIC); }
  std::shared_ptr<CustomWeapon> GenerateBasicWand() const { return GenerateWand(CustomRarity::BASIC); }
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

  // ---- Enchant scrolls and restrictions ----
  // One bonus (the last predefined stat, else a random one) or, with an item effect and no
  // predefined list, no bonus at all.
  static std::shared_ptr<CustomEnchantScroll> GenerateEnchantScroll(CustomRarity rarity,
                                                                    std::vector<RPGStatType>* predefined = nullptr,
                                                                    CustomItemEffect itemEffect = CustomItemEffect::NONE);
  static std::shared_ptr<CustomEnchantScroll> GenerateEnchantScroll(CustomRarity rarity, CustomItemEffect itemEffect) {
    return GenerateEnchantScroll(rarity, nullptr, itemEffect);
  }
  std::shared_ptr<CustomEnchantScroll> GenerateRandomScroll(bool, CustomRarity rarity) const {
    return GenerateEnchantScroll(rarity);
  }
  // A UNIQUE scroll with one of the effects the hero may still receive, picked uniformly.
  static std::shared_ptr<CustomEnchantScroll> GenerateRandomUniqueScroll(
      const std::vector<CustomItemEffect>& availableEffects);
  // One UNIQUE scroll per effect, in value order.
  static std::vector<std::shared_ptr<CustomEnchantScroll>> GenerateAllRandomUniqueScrolls();
  static std::vector<CustomEnchantRestriction> GetEnchantRestrictions(RPGStatType rpgStatType);
  static std::vector<CustomEnchantRestriction> GetEnchantRestrictions(CustomItemEffect itemEffect);
  // The first restriction the item matches gives true; none or no item gives false.
  static bool IsAllowedInRestrictions(const CustomEquipment* equipment,
                                      const std::vector<CustomEnchantRestriction>* enchantRestrictions);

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

  // ---- Shop lists ----
  // A new list of the category for a hero of the level: the offers by position and rarity,
  // repeats made again, a bought reload (special offer) re-rolled against the hero's current
  // list, sorted by rarity, kind and price; `player` may be none.
  std::vector<std::shared_ptr<CustomItem>> GenerateNewShopItems(CustomSellingItemType itemType, bool specialOffer,
                                                                int currentPlayerLevel, PlayerCharacter* player) const;
  std::vector<std::shared_ptr<CustomItem>> GenerateNewShopItems(CustomSellingItemType itemType, bool specialOffer,
                                                                int currentPlayerLevel) const {
    return GenerateNewShopItems(itemType, specialOffer, currentPlayerLevel, nullptr);
  }
  // The offer of position i (from 1); none for a category outside the four.
  std::shared_ptr<CustomItem> GenerateShopItem(CustomSellingItemType itemType, bool specialOffer, CustomRarity rarity,
                                               int i) const;
  // Two offers a buyer would take for the same: class, type, rarity and the values shown, not
  // the look.
  static bool HaveSameShopStats(const CustomItem* first, const CustomItem* second);
  // Passes one list may take; past them the list stays shorter.
  static constexpr int SHOP_GENERATION_PASSES = 20;
  // Offers made at one position to find one that differs from the replaced list.
  static constexpr int SHOP_REROLL_CHECKS = 100;
};

}  // namespace game
