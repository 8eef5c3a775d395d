#pragma once
// The wearable kinds with values of their own: weapons (damage range, speed, lifesteal, element,
// absorb), armour pieces (armour), shields and books (armour and absorb) and accessories.
#include <cstdint>
#include <optional>
#include <string>

#include "items/CustomEquipment.h"
#include "types/CustomWeaponSpeed.h"

namespace game {

// Speed thresholds and the base attack speed of each weapon kind, in percent of normal.
struct WeaponSpeedUtils {
  static constexpr std::int32_t VERY_FAST_SPEED = 120;
  static constexpr std::int32_t FAST_SPEED = 110;
  static constexpr std::int32_t NORMAL_SPEED = 100;
  static constexpr std::int32_t SLOW_SPEED = 90;
  static constexpr std::int32_t VERY_SLOW_SPEED = 80;
  static constexpr std::int32_t WAND_ATTACK_SPEED = 100;
  static constexpr std::int32_t BOW_ATTACK_SPEED = 100;
  static constexpr std::int32_t SWORD_ATTACK_SPEED = 110;
  static constexpr std::int32_t AXE_ATTACK_SPEED = 90;
  static constexpr std::int32_t MACE_ATTACK_SPEED = 100;
  static constexpr std::int32_t TWO_HANDED_SWORD_ATTACK_SPEED = 100;
  static constexpr std::int32_t TWO_HANDED_AXE_ATTACK_SPEED = 80;
  static constexpr std::int32_t TWO_HANDED_HAMMER_ATTACK_SPEED = 90;

  // Everything below SLOW_SPEED is very slow.
  static CustomWeaponSpeed GetWeaponSpeed(std::int32_t attackSpeed);
};

// What a weapon is made of: the equipment's part (kind, slot, armour weight, rarity, bonus table,
// price, bag slot) and the weapon's own values.
struct WeaponRecipe {
  CustomItemType type = CustomItemType::NONE;
  CustomSlotType slot = CustomSlotType::MAIN_WEAPON;
  CustomArmorType armor = CustomArmorType::NONE;
  CustomRarity rarity = CustomRarity::NONE;
  ItemBonuses bonuses{};
  std::int32_t price = 0;
  std::int32_t slotIndex = CustomItem::SLOT_NOT_ASSIGNED;
  bool twoHanded = false;
  std::int32_t minDamage = 0;
  std::int32_t maxDamage = 0;
  // Percent of normal.
  std::int32_t attackSpeed = 100;
  AttackDamageType damageType = AttackDamageType::PHYSICAL;
  std::int32_t absorb = 0;
};

class CustomWeapon : public CustomEquipment {
 public:
  CustomWeapon() = default;
  explicit CustomWeapon(WeaponRecipe recipe);

  std::int32_t minDamage = 0;
  std::int32_t maxDamage = 0;
  // Percent of normal; 100 is normal speed, higher is faster.
  std::int32_t attackSpeed = 100;
  // Percent of the damage dealt returned as health.
  std::int32_t lifesteal = 0;
  bool twoHanded = false;
  StatModifierPtr minDamageModifier, maxDamageModifier;
  std::shared_ptr<RPGStatModTotalPercent> attackSpeedModifier;
  AttackDamageType damageType = AttackDamageType::PHYSICAL;
  std::int32_t bonusMinDamage = 0;
  std::int32_t bonusMaxDamage = 0;
  // Only a two-handed main weapon lends its absorb to the hero.
  std::int32_t absorbAmount = 0;
  std::int32_t absorbBonus = 0;
  StatModifierPtr absorbModifier, absorbBonusModifier;

  std::int32_t TotalMinDamage() const { return minDamage + bonusMinDamage; }
  std::int32_t TotalMaxDamage() const { return maxDamage + bonusMaxDamage; }
  std::int32_t TotalAbsorb() const { return absorbAmount + absorbBonus; }
  // The stored speed, raised by the weapon's own improved-attack-speed effect.
  std::int32_t AttackSpeed() const;
  // Mean damage times speed, one decimal with halves to even.
  double DamagePerSecond() const;

  std::string GetSeed() const override;
  static std::shared_ptr<CustomWeapon> CreateWeaponFromSeed(const std::string& seed);
  bool CanUse() const override;
  std::string GetSuffix() const override;
  std::int32_t GetBonusByStatType(RPGStatType statType) const override;
  StatValues& DescriptionOrder(StatValues& values) const override;
  std::string Description() const override;
  std::string ItemEffects() const override;
  std::string DamageToString() const;
  std::string ElementTypeToString() const;
  std::string AttackSpeedToString() const;
  std::string SpeedToString() const;
  std::string LifestealToString() const;
  std::string AbsorbAmountToString() const;

 private:
  std::string WeaponStatLine(RPGStatType statType) const;
};

class CustomArmor : public CustomEquipment {
 public:
  CustomArmor() = default;
  CustomArmor(std::int32_t armorValue, CustomItemType type, CustomSlotType slot, CustomArmorType weight,
              CustomRarity itemRarity, std::optional<ItemBonuses> itemBonuses, std::int32_t itemPrice,
              std::int32_t slotIndex = SLOT_NOT_ASSIGNED);

  std::int32_t armor = 0;
  std::int32_t armorBonus = 0;
  StatModifierPtr armorModifier, armorBonusModifier;

  std::int32_t TotalArmor() const { return armor + armorBonus; }
  std::string GetSeed() const override;
  static std::shared_ptr<CustomArmor> CreateArmorFromSeed(const std::string& seed);
  std::int32_t GetBonusByStatType(RPGStatType statType) const override;
  virtual std::string ArmorToString() const;

 protected:
  std::string ValueLines() const override { return ArmorToString(); }
};

class CustomShield : public CustomArmor {
 public:
  CustomShield() = default;
  CustomShield(std::int32_t absorb, std::int32_t armorValue, CustomItemType type, CustomSlotType slot,
               CustomArmorType weight, CustomRarity itemRarity, std::optional<ItemBonuses> itemBonuses,
               std::int32_t itemPrice, std::int32_t slotIndex = SLOT_NOT_ASSIGNED);

  std::int32_t absorbAmount = 0;
  std::int32_t absorbBonus = 0;
  StatModifierPtr absorbModifier, absorbBonusModifier;

  std::int32_t TotalAbsorb() const { return absorbAmount + absorbBonus; }
  std::string GetSeed() const override;
  static std::shared_ptr<CustomShield> CreateShieldFromSeed(const std::string& seed);
  bool CanUse() const override;
  std::int32_t GetBonusByStatType(RPGStatType statType) const override;
  virtual std::string AbsorbAmountToString() const;

 protected:
  std::string ValueLines() const override { return ArmorToString() + AbsorbAmountToString(); }
};

class CustomAccessory : public CustomEquipment {
 public:
  using CustomEquipment::CustomEquipment;
  static std::shared_ptr<CustomAccessory> CreateAccessoryFromSeed(const std::string& seed);
};

}  // namespace game
