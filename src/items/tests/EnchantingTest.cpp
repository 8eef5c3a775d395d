// Applying an enchant scroll: its bonuses join the item's fields and modifiers, a new scroll first
// takes the old one's back, and only the kinds that carry a value take it.
#include <gtest/gtest.h>

#include "items/CustomItemGenerator.h"
#include "items/EquipmentKinds.h"
#include "stats/RPGConst.h"
#include "items/tests/ItemSeedScene.h"

namespace game {
namespace {

using R = CustomRarity;
using S = RPGStatType;
using test::Table;

// Follows the values of an enchant scroll onto rings, a shield and a sword and back again. Each
// bonus lives twice on the item, as a plain field and inside a modifier object, and the tests
// check that both move together. The item also keeps the scroll, which is how the bonuses can be
// taken off later. Scroll and Ring build items from short lists of stats, so the expected sums can
// be read off the test.
std::shared_ptr<CustomEnchantScroll> Scroll(std::initializer_list<std::pair<S, int>> values) {
  return std::make_shared<CustomEnchantScroll>(Table(values), R::RARE, CustomItemType::ENCHANT_SCROLL, 100);
}

// An empty list gives a ring without any bonus.
std::shared_ptr<CustomAccessory> Ring(std::initializer_list<std::pair<S, int>> values) {
  return std::make_shared<CustomAccessory>(CustomItemType::RING, CustomSlotType::RING, CustomArmorType::NONE, R::RARE,
                                           Table(values), 100);
}

TEST(Enchanting, BonusesJoinTheFieldsAndTheModifiers) {
  const auto plain = Ring({});
  const auto five = Scroll({{S::Strength, 5}});
  five->EnchantItem(*plain);
  EXPECT_EQ(plain->strengthBonus, 5);
  // An assertion, since the next line reads through the modifier.
  ASSERT_TRUE(plain->strengthModifier);
  EXPECT_EQ(plain->strengthModifier->Value(), 5.0f);
  // The item holds the very scroll that was applied, not a copy.
  EXPECT_EQ(plain->enchantItem, five);

  const auto strong = Ring({{S::Strength, 3}});
  // Kept to show that enchanting changes the value inside the existing modifier, 3 + 5 = 8, and
  // does not put a new object in its place. A stat that already holds the modifier thus still has
  // the right one.
  const StatModifierPtr modifier = strong->strengthModifier;
  Scroll({{S::Strength, 5}})->EnchantItem(*strong);
  EXPECT_EQ(strong->strengthBonus, 8);
  EXPECT_EQ(strong->strengthModifier, modifier);
  EXPECT_EQ(modifier->Value(), 8.0f);

  // A second scroll first gives the first one's bonuses back.
  Scroll({{S::Dexterity, 2}})->EnchantItem(*strong);
  // 8 less the first scroll's 5 is the ring's own 3; without the step back the strength would stay
  // at 8.
  EXPECT_EQ(strong->strengthBonus, 3);
  EXPECT_EQ(modifier->Value(), 3.0f);
  EXPECT_EQ(strong->dexterityBonus, 2);
  EXPECT_EQ(strong->enchantItem->GetBonusByStatType(S::Dexterity), 2);
}

TEST(Enchanting, OnlyTheKindsThatCarryAValueTakeIt) {
  // One scroll with four stats, used on both the shield and the sword to show which values each
  // kind takes up.
  const auto scroll = Scroll({{S::Absorb, 7}, {S::Armor, 11}, {S::MaxDamage, 4}, {S::MagicFind, 3}});
  auto shield = std::make_shared<CustomShield>(100, 50, CustomItemType::SHIELD, CustomSlotType::OFFHAND,
                                               CustomArmorType::HEAVY, R::RARE, Table({}), 100);
  scroll->EnchantItem(*shield);
  EXPECT_EQ(shield->absorbBonus, 7);
  EXPECT_EQ(shield->armorBonus, 11);
  EXPECT_EQ(shield->magicFindBonus, 3);
  const auto ring = Ring({});
  Scroll({{S::Absorb, 7}, {S::Armor, 11}})->EnchantItem(*ring);
  // The ring takes neither value and raises no error; they are simply not added.
  EXPECT_EQ(ring->GetBonusByStatType(S::Absorb), 0);
  EXPECT_EQ(ring->GetBonusByStatType(S::Armor), 0);
  auto sword = std::make_shared<CustomWeapon>(WeaponRecipe{
      .type = CustomItemType::SWORD, .rarity = R::RARE, .bonuses = Table({}), .price = 100, .minDamage = 10, .maxDamage = 20});
  // Read before enchanting, so the checks below measure only the change of 4 and do not depend on
  // how the base value is formed.
  const float maxDamage = sword->maxDamageModifier->Value();
  scroll->EnchantItem(*sword);
  EXPECT_EQ(sword->bonusMaxDamage, 4);
  EXPECT_EQ(sword->maxDamageModifier->Value(), maxDamage + 4.0f);
  EXPECT_EQ(sword->absorbBonus, 7);
  // Takes the values back but leaves the scroll attached, so the sword still counts as enchanted;
  // Disenchant, used on the shield below, also detaches it and returns it.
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

TEST(Enchanting, WhatAScrollFitsComesFromItsEffectOrItsFirstBonus) {
  // Both bonuses are 4 and vitality is written first, yet strength is expected: the order of the
  // table decides, not the order of this list.
  const auto strengthAndVitality = Scroll({{S::Vitality, 4}, {S::Strength, 4}});
  EXPECT_EQ(strengthAndVitality->GetEnchantRestrictions(), CustomItemGenerator::GetEnchantRestrictions(S::Strength));
  EXPECT_EQ(strengthAndVitality->GetHighestBonusStatType(), S::Strength);
  EXPECT_TRUE(strengthAndVitality->HasAnyNonZeroBonusOrEffect());
  const auto zero = Scroll({});
  EXPECT_TRUE(zero->IsZeroScroll());
  EXPECT_TRUE(zero->GetEnchantRestrictions().empty());
  EXPECT_EQ(zero->GetSuffix(), "");
  EXPECT_FALSE(zero->CanEnchant(Ring({}).get()));
  EXPECT_FALSE(strengthAndVitality->CanEnchant(nullptr));
  auto effect = Scroll({});
  // An effect alone is enough to make a scroll without bonuses count as non-zero.
  effect->itemEffect = CustomItemEffect::DOUBLE_MONEY_CHANCE;
  EXPECT_FALSE(effect->IsZeroScroll());
  EXPECT_EQ(effect->GetEnchantRestrictions(),
            CustomItemGenerator::GetEnchantRestrictions(CustomItemEffect::DOUBLE_MONEY_CHANCE));

  const auto ring = Ring({});
  EXPECT_FALSE(CustomDisenchantScroll::CanDisenchant(ring.get()));
  EXPECT_FALSE(CustomDisenchantScroll::CanDisenchant(nullptr));
  strengthAndVitality->EnchantItem(*ring);
  EXPECT_TRUE(CustomDisenchantScroll::CanDisenchant(ring.get()));
  // The price of 5000 has no influence on the sell price.
  EXPECT_EQ(CustomDisenchantScroll(5000).SellPrice(), RPGConst::MONEY_SELL_PRICE_DISENCHANT_SCROLL);
}

}  // namespace
}  // namespace game
