// Applying an enchant scroll: its bonuses join the item's fields and modifiers, a new scroll first
// takes the old one's back, and only the kinds that carry a value take it.
#include <gtest/gtest.h>

#include "items/EquipmentKinds.h"
#include "items/tests/ItemSeedScene.h"

namespace game {
namespace {

using R = CustomRarity;
using S = RPGStatType;
using test::Table;

std::shared_ptr<CustomEnchantScroll> Scroll(std::initializer_list<std::pair<S, int>> values) {
  return std::make_shared<CustomEnchantScroll>(Table(values), R::RARE, CustomItemType::ENCHANT_SCROLL, 100);
}

std::shared_ptr<CustomAccessory> Ring(std::initializer_list<std::pair<S, int>> values) {
  return std::make_shared<CustomAccessory>(CustomItemType::RING, CustomSlotType::RING, CustomArmorType::NONE, R::RARE,
                                           Table(values), 100);
}

TEST(Enchanting, BonusesJoinTheFieldsAndTheModifiers) {
  const auto plain = Ring({});
  const auto five = Scroll({{S::Strength, 5}});
  five->EnchantItem(*plain);
  EXPECT_EQ(plain->strengthBonus, 5);
  ASSERT_TRUE(plain->strengthModifier);
  EXPECT_EQ(plain->strengthModifier->Value(), 5.0f);
  EXPECT_EQ(plain->enchantItem, five);

  const auto strong = Ring({{S::Strength, 3}});
  const StatModifierPtr modifier = strong->strengthModifier;
  Scroll({{S::Strength, 5}})->EnchantItem(*strong);
  EXPECT_EQ(strong->strengthBonus, 8);
  EXPECT_EQ(strong->strengthModifier, modifier);
  EXPECT_EQ(modifier->Value(), 8.0f);

  // A second scroll first gives the first one's bonuses back.
  Scroll({{S::Dexterity, 2}})->EnchantItem(*strong);
  EXPECT_EQ(strong->strengthBonus, 3);
  EXPECT_EQ(modifier->Value(), 3.0f);
  EXPECT_EQ(strong->dexterityBonus, 2);
  EXPECT_EQ(strong->enchantItem->GetBonusByStatType(S::Dexterity), 2);
}

TEST(Enchanting, OnlyTheKindsThatCarryAValueTakeIt) {
  const auto scroll = Scroll({{S::Absorb, 7}, {S::Armor, 11}, {S::MaxDamage, 4}, {S::MagicFind, 3}});
  auto shield = std::make_shared<CustomShield>(100, 50, CustomItemType::SHIELD, CustomSlotType::OFFHAND,
                                               CustomArmorType::HEAVY, R::RARE, Table({}), 100);
  scroll->EnchantItem(*shield);
  EXPECT_EQ(shield->absorbBonus, 7);
  EXPECT_EQ(shield->armorBonus, 11);
  EXPECT_EQ(shield->magicFindBonus, 3);
  const auto ring = Ring({});
  Scroll({{S::Absorb, 7}, {S::Armor, 11}})->EnchantItem(*ring);
  EXPECT_EQ(ring->GetBonusByStatType(S::Absorb), 0);
  EXPECT_EQ(ring->GetBonusByStatType(S::Armor), 0);
  auto sword = std::make_shared<CustomWeapon>(false, 10, 20, 100, AttackDamageType::PHYSICAL, CustomItemType::SWORD,
                                              CustomSlotType::MAIN_WEAPON, CustomArmorType::NONE, R::RARE, Table({}), 100);
  const float maxDamage = sword->maxDamageModifier->Value();
  scroll->EnchantItem(*sword);
  EXPECT_EQ(sword->bonusMaxDamage, 4);
  EXPECT_EQ(sword->maxDamageModifier->Value(), maxDamage + 4.0f);
  EXPECT_EQ(sword->absorbBonus, 7);
  CustomEnchantScroll::RemoveOriginalBonuses(*sword);
  EXPECT_EQ(sword->bonusMaxDamage, 0);
  EXPECT_EQ(sword->maxDamageModifier->Value(), maxDamage);
  EXPECT_EQ(sword->absorbBonus, 0);
  EXPECT_TRUE(sword->IsEnchanted());

  // Taking the scroll off gives back every value it added, armour and absorb included.
  ASSERT_EQ(shield->Disenchant(), scroll);
  EXPECT_EQ(shield->absorbBonus, 0);
  EXPECT_EQ(shield->armorBonus, 0);
  EXPECT_EQ(shield->magicFindBonus, 0);
  EXPECT_FALSE(shield->IsEnchanted());
}

}  // namespace
}  // namespace game
