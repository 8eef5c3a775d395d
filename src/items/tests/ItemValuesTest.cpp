// Item values: the model's sell prices and rarity steps, prices per slot and weight, bonus
// values, requirements, and the values weapons, armour and shields derive from their tables.
#include <gtest/gtest.h>

#include "foundation/CustomTextUtils.h"
#include "items/CustomItemGenerator.h"
#include "foundation/EnumUtils.h"
#include "items/EquipmentKinds.h"

namespace game {
namespace {

using Gen = CustomItemGenerator;
using R = CustomRarity;
using Slot = CustomSlotType;
using Type = CustomItemType;
using Weight = CustomArmorType;
using S = RPGStatType;

// Sellability follows the price, not the amount paid out: a price of 9 sells for 0 and still
// counts as sellable, while only the 0 row is refused.
TEST(ItemModel, BaseSellPriceIsATenthTruncatedAndZeroIsNotSellable) {
  const struct {
    int price;
    int sell;
    bool sellable;
  } rows[] = {{19, 1, true}, {9, 0, true}, {0, 0, false}, {1234, 123, true}};
  for (const auto& row : rows) {
    CustomItem item(Type::KEY_GOLD, row.price);
    EXPECT_EQ(item.SellPrice(), row.sell) << row.price;
    EXPECT_EQ(item.IsSellable(), row.sellable) << row.price;
  }
  // Money is worth its full amount, 250 and not a tenth of it, yet it is not sellable. A positive
  // SellPrice therefore does not prove that an item can be sold.
  CustomMoney gold(Type::MONEY, 250);
  EXPECT_EQ(gold.SellPrice(), 250);
  EXPECT_FALSE(gold.IsSellable());
  // The price of 10 is deliberately above zero: by the rule for plain items this page would be
  // sellable, so the refusal has to come from its being a quest item.
  CustomQuestItem page(Type::QUEST_CHRONICLE_PAGE, 10);
  EXPECT_TRUE(page.IsQuestItem());
  EXPECT_FALSE(page.IsSellable());
  CustomAnkhOfResurrection ankh(500);
  EXPECT_EQ(ankh.SellPrice(), 0);
  EXPECT_FALSE(ankh.CanUse());
  EXPECT_EQ(ankh.GetRarity(), R::UNIQUE);
}

TEST(ItemModel, EquipmentSellsFromItsRarityScaledValuePlusTheScroll) {
  CustomAccessory ring(Type::RING, Slot::RING, Weight::NONE, R::ELITE, std::nullopt, 1001);
  EXPECT_EQ(ring.SellPrice(), 50);  // 1001 * 0.5 = 500, a tenth
  // The scroll's price is changed after it was assigned and still counts, so SellPrice reads the
  // scroll on each call. Its share is a plain tenth, 1800 / 10 = 180, without the 0.5 that scales
  // the ring's own price.
  ring.AssignEnchantScroll(std::make_shared<CustomEnchantScroll>());
  ring.enchantItem->price = 1800;
  EXPECT_EQ(ring.SellPrice(), 50 + 180);
  EXPECT_TRUE(ring.IsEnchanted());
}

TEST(ItemModel, RarityStepsStayOnTheLadder) {
  // The two steps are not inverses. BASIC goes up to COMMON, but COMMON goes down to itself, so
  // stepping down never arrives at BASIC from above. DIVINE_5 is the top and stays put going up,
  // while UNIQUE and NONE stand beside the ladder and map to themselves both ways.
  const struct {
    R rarity, lesser, higher;
  } rows[] = {{R::BASIC, R::BASIC, R::COMMON},        {R::COMMON, R::COMMON, R::UNCOMMON},
              {R::UNCOMMON, R::COMMON, R::RARE},      {R::DIVINE_4, R::DIVINE_3, R::DIVINE_5},
              {R::DIVINE_5, R::DIVINE_4, R::DIVINE_5}, {R::UNIQUE, R::UNIQUE, R::UNIQUE},
              {R::NONE, R::NONE, R::NONE}};
  for (const auto& row : rows) {
    EXPECT_EQ(CustomItemUtils::GetLesserRarity(row.rarity), row.lesser) << static_cast<int>(row.rarity);
    EXPECT_EQ(CustomItemUtils::GetHigherRarity(row.rarity), row.higher) << static_cast<int>(row.rarity);
  }
}

TEST(ItemModel, RarityColoursAndTheRarityLine) {
  const struct {
    R rarity;
    const char* code;
  } rows[] = {{R::BASIC, "666666"},    {R::COMMON, "8E8E8EFF"},  {R::UNCOMMON, "1DBB07FF"}, {R::RARE, "0E6ECCFF"},
              {R::EPIC, "9B42D3FF"},   {R::DIVINE_5, "BC493EFF"}, {R::UNIQUE, "A63802FF"},  {R::NONE, ""}};
  for (const auto& row : rows) EXPECT_EQ(CustomItemUtils::GetRarityColorCode(row.rarity), row.code);
  EXPECT_NE(CustomItem::GetRarityValueTranslation(R::RARE).find("0E6ECCFF"), std::string::npos);
  // Outside the table the name stays uncoloured and the line still ends the line.
  CustomItem key(Type::KEY_EXIT, 0);
  // The line break goes through NormalWhite together with the label, so it has to sit inside the
  // wrapped text and not be appended after it.
  const std::string line = key.RarityToString(R::NONE);
  EXPECT_EQ(line, CustomTextUtils::NormalWhite("item__rarity: \n"));
}

// The results are rounded up after a single-precision product, so tiny excesses become visible. A
// belt's factor 1.2f is slightly above 1.2, which turns 120 into 121 for COMMON and 3600 into 3601
// for RARE. With a double factor both would come out one lower, so changing the arithmetic type
// changes prices.
TEST(ItemPrices, SlotWeightAndTwoHandedFactorsInSinglePrecision) {
  const struct {
    R rarity;
    Slot slot;
    // On EPIC body armour the weight scales the price: 240000 for heavy, 90 percent of that or
    // 216000 for medium, and 80 percent or 192000 for light.
    Weight weight;
    // The flag does not raise every rarity: a COMMON main weapon costs 150 with and without it.
    bool twoHanded;
    int price;
  } rows[] = {
      {R::COMMON, Slot::BELT, Weight::NONE, false, 121},  // 1.2f * 100 lies above 120
      {R::RARE, Slot::BELT, Weight::NONE, false, 3601},
      {R::COMMON, Slot::RING, Weight::NONE, false, 135},
      {R::COMMON, Slot::MAIN_WEAPON, Weight::NONE, false, 150},
      {R::BASIC, Slot::RANGED_WEAPON, Weight::NONE, true, 78},
      {R::RARE, Slot::MAIN_WEAPON, Weight::NONE, true, 6750},
      {R::COMMON, Slot::MAIN_WEAPON, Weight::NONE, true, 150},
      {R::UNIQUE, Slot::MAIN_WEAPON, Weight::NONE, true, 11250000},
      {R::EPIC, Slot::ARMOR, Weight::HEAVY, false, 240000},
      {R::EPIC, Slot::ARMOR, Weight::MEDIUM, false, 216000},
      {R::EPIC, Slot::ARMOR, Weight::LIGHT, false, 192000},
      {R::BASIC, Slot::HELMET, Weight::LIGHT, false, 50},
      {R::RARE, Slot::OFFHAND, Weight::LIGHT, false, 3240},
      {R::EPIC, Slot::BAG, Weight::NONE, false, 0},
      {R::NONE, Slot::RING, Weight::NONE, false, 0},
  };
  // The EPIC bag row expects 0 because this function has no price for the bag slot; bags are
  // priced by GetBagPricePerRarity. NONE gives 0 as well, even for a slot that otherwise has a
  // price.
  for (const auto& row : rows)
    EXPECT_EQ(Gen::GetItemPrice(row.rarity, row.slot, row.weight, row.twoHanded), row.price)
        << static_cast<int>(row.rarity) << " slot " << static_cast<int>(row.slot);
}

TEST(ItemPrices, BagAndScrollPrices) {
  // Bags and scrolls share their price in each row except UNIQUE, where the bag costs 1875000 and
  // the scroll 100000. The two functions must therefore not be merged into one.
  const struct {
    R rarity;
    int bag, scroll;
  } rows[] = {{R::BASIC, 100, 100},         {R::COMMON, 200, 200},        {R::UNCOMMON, 765, 765},
              {R::MASTER, 17062, 17062},    {R::DIVINE_3, 185250, 185250}, {R::DIVINE_5, 472500, 472500},
              {R::UNIQUE, 1875000, 100000}, {R::NONE, 0, 0}};
  for (const auto& row : rows) {
    EXPECT_EQ(Gen::GetBagPricePerRarity(row.rarity), row.bag) << static_cast<int>(row.rarity);
    EXPECT_EQ(Gen::GetEnchantScrollPricePerRarity(row.rarity), row.scroll) << static_cast<int>(row.rarity);
  }
}

TEST(ItemBonusValues, ValuesPerStatAndRarity) {
  const struct {
    S stat;
    R rarity;
    // The same stat and rarity can differ by slot: COMMON strength is 1 on a ring but 0 on a main
    // weapon. Enchant scrolls pass Slot::NONE, so their much larger values, such as 45 armour at
    // EPIC, have to be chosen by the item type.
    Slot slot;
    // The type matters inside one slot too. EPIC lifesteal is 8 for a two-handed axe and 5 for a
    // sword, both in MAIN_WEAPON, and a bow stays at 5.
    Type type;
    int value;
  } rows[] = {
      {S::Armor, R::EPIC, Slot::NONE, Type::ENCHANT_SCROLL, 45},
      {S::Absorb, R::EPIC, Slot::NONE, Type::ENCHANT_SCROLL, 130},
      {S::Strength, R::EPIC, Slot::NONE, Type::ENCHANT_SCROLL, 8},
      {S::Lifesteal, R::EPIC, Slot::MAIN_WEAPON, Type::TWO_HANDED_AXE, 8},
      {S::Lifesteal, R::EPIC, Slot::MAIN_WEAPON, Type::SWORD, 5},
      {S::Lifesteal, R::EPIC, Slot::RANGED_WEAPON, Type::BOW, 5},
      {S::Strength, R::COMMON, Slot::RING, Type::RING, 1},
      {S::Strength, R::COMMON, Slot::MAIN_WEAPON, Type::SWORD, 0},
      {S::Vitality, R::UNIQUE, Slot::ARMOR, Type::ARMOR, 7},
      {S::Dodge, R::RARE, Slot::ARMOR, Type::ARMOR, 3},
      {S::Armor, R::DIVINE_5, Slot::ARMOR, Type::ARMOR, 80},
      {S::Energy, R::HEROIC, Slot::BAG, Type::BAG, 5},
      {S::MagicResistance, R::UNIQUE, Slot::OFFHAND, Type::SHIELD, 6},
      {S::ElementalDamage, R::DIVINE_4, Slot::MAIN_WEAPON, Type::SWORD, 7},
      {S::MaxDamage, R::NONE, Slot::MAIN_WEAPON, Type::SWORD, 0},
  };
  for (const auto& row : rows)
    EXPECT_EQ(Gen::GenerateBonus(row.stat, row.rarity, row.slot, row.type), row.value)
        << ToString(row.stat) << " rarity " << static_cast<int>(row.rarity) << " " << ToString(row.type);
}

TEST(ItemRequirements, ByRaritySlotTypeAndWeight) {
  const struct {
    R rarity;
    Slot slot;
    Type type;
    Weight weight;
    // Light armour and books need nothing, and neither does the BASIC axe. For EPIC body armour
    // the strength falls with the weight, 45, 31, 0. Weapons split by type: a RARE sword asks 14
    // strength and 14 dexterity, its two-handed form 20 and 16, a bow only dexterity and a wand
    // only intelligence.
    int strength, dexterity, intelligence;
  } rows[] = {
      {R::EPIC, Slot::ARMOR, Type::ARMOR, Weight::HEAVY, 45, 0, 0},
      {R::EPIC, Slot::ARMOR, Type::ARMOR, Weight::MEDIUM, 31, 0, 0},
      {R::EPIC, Slot::ARMOR, Type::ARMOR, Weight::LIGHT, 0, 0, 0},
      {R::EPIC, Slot::HELMET, Type::HELMET, Weight::MEDIUM, 28, 0, 0},
      {R::RARE, Slot::MAIN_WEAPON, Type::SWORD, Weight::NONE, 14, 14, 0},
      {R::RARE, Slot::MAIN_WEAPON, Type::TWO_HANDED_SWORD, Weight::NONE, 20, 16, 0},
      {R::RARE, Slot::RANGED_WEAPON, Type::BOW, Weight::NONE, 0, 18, 0},
      {R::RARE, Slot::RANGED_WEAPON, Type::WAND, Weight::NONE, 0, 0, 20},
      {R::EPIC, Slot::OFFHAND, Type::SHIELD, Weight::NONE, 31, 0, 0},
      {R::RARE, Slot::OFFHAND, Type::BOOK, Weight::LIGHT, 0, 0, 0},
      {R::UNIQUE, Slot::MAIN_WEAPON, Type::TWO_HANDED_AXE, Weight::NONE, 85, 0, 0},
      {R::COMMON, Slot::MAIN_WEAPON, Type::SWORD, Weight::NONE, 7, 7, 0},
      {R::BASIC, Slot::MAIN_WEAPON, Type::AXE, Weight::NONE, 0, 0, 0},
  };
  for (const auto& row : rows) {
    // The three checks below carry no message of their own, so the trace is what names the failing
    // row.
    SCOPED_TRACE(ToString(row.type) + " rarity " + std::to_string(static_cast<int>(row.rarity)));
    EXPECT_EQ(Gen::GenerateRequiredStrength(row.rarity, row.slot, row.type, row.weight), row.strength);
    EXPECT_EQ(Gen::GenerateRequiredDexterity(row.rarity, row.slot, row.type, row.weight), row.dexterity);
    EXPECT_EQ(Gen::GenerateRequiredIntelligence(row.rarity, row.slot, row.type, row.weight), row.intelligence);
  }
  // The constructor computes them afresh.
  CustomArmor chest(60, Type::ARMOR, Slot::ARMOR, Weight::HEAVY, R::EPIC, ItemBonuses{}, 1);
  // The chest has the rarity, slot, type and weight of the table's first row, so it must arrive at
  // the same 45. No requirement is passed in.
  EXPECT_EQ(chest.requiredStrength, 45);
}

ItemBonuses Table(std::initializer_list<std::pair<S, int>> values) {
  ItemBonuses table;
  // A value of 0 is handed to Set like any other. The amulet test below needs that to show that a
  // stat listed with 0 gets no modifier.
  for (const auto& [stat, value] : values) table.Set(stat, value);
  return table;
}

TEST(EquipmentModel, BonusesBecomeFieldsAndModifiersFromOne) {
  const CustomAccessory amulet(Type::AMULET, Slot::AMULET, Weight::NONE, R::RARE,
                               Table({{S::Strength, 3}, {S::Dodge, 1}, {S::GoldFind, 2}, {S::Energy, 0}}), 10);
  EXPECT_EQ(amulet.strengthBonus, 3);
  ASSERT_TRUE(amulet.strengthModifier);
  EXPECT_FLOAT_EQ(amulet.strengthModifier->Value(), 3.0f);
  ASSERT_TRUE(amulet.dodgeModifier);
  ASSERT_TRUE(amulet.goldFindModifier);
  // Energy was listed with 0 and vitality not at all, and both end without a modifier. Code that
  // uses these pointers has to test them first.
  EXPECT_FALSE(amulet.energyModifier);
  EXPECT_FALSE(amulet.vitalityModifier);
  EXPECT_EQ(amulet.GetBonusByStatType(S::GoldFind), 2);
  EXPECT_EQ(amulet.GetBonusByStatType(S::Armor), 0);
  StatValues order;
  EXPECT_TRUE(amulet.HasBonuses(order));
  // The table names four stats, one of them 0, yet the list has ten entries: stats without a bonus
  // are listed too. CriticalChance leads although this amulet has none, so the order is fixed and
  // does not follow the values.
  ASSERT_EQ(order.size(), 10u);
  EXPECT_EQ(order.front().first, S::CriticalChance);
  EXPECT_EQ(order.back(), std::make_pair(S::GoldFind, 2));

  // An item built with nullopt keeps no table at all, and HasBonuses answers false for it instead
  // of filling a list of zeros.
  const CustomAccessory plain(Type::RING, Slot::RING, Weight::NONE, R::BASIC, std::nullopt, 10);
  EXPECT_FALSE(plain.bonuses.has_value());
  StatValues none;
  EXPECT_FALSE(plain.HasBonuses(none));
}

TEST(EquipmentModel, SuffixFollowsTheLargestBonusNonGenericFirst) {
  // Size only decides within a group. Dodge 1 beats Strength 20 because the attributes are
  // considered last; with attributes alone, Vitality 7 beats Strength 3. An empty table gives
  // None, and so does a default-built accessory, which was given no table.
  const struct {
    ItemBonuses table;
    S chosen;
  } rows[] = {
      {Table({{S::CriticalChance, 5}, {S::Dodge, 5}}), S::CriticalChance},  // ties keep the earlier key
      {Table({{S::Dodge, 1}, {S::Strength, 20}}), S::Dodge},               // non-generic stats win
      {Table({{S::Strength, 3}, {S::Vitality, 7}}), S::Vitality},
      {Table({}), S::None},
  };
  for (const auto& row : rows) {
    const CustomAccessory ring(Type::RING, Slot::RING, Weight::NONE, R::RARE, row.table, 10);
    EXPECT_EQ(ring.SuffixStat(), row.chosen) << ToString(row.chosen);
  }
  EXPECT_EQ(CustomAccessory().SuffixStat(), S::None);
}

TEST(EquipmentModel, DisenchantGivesTheScrollAndItsBonusesBack) {
  CustomAccessory ring(Type::RING, Slot::RING, Weight::NONE, R::RARE, Table({{S::Strength, 3}}), 10);
  // Without a scroll the call returns null and must leave the ring's own 3 strength alone.
  EXPECT_EQ(ring.Disenchant(), nullptr);
  EXPECT_EQ(ring.strengthBonus, 3);
  auto scroll = std::make_shared<CustomEnchantScroll>();
  scroll->bonuses.Set(S::Strength, 2);
  // Assigning a scroll only attaches it. The test adds the scroll's 2 by hand to both the field
  // and the modifier, 3 + 2 = 5, to put the ring in the state of an enchanted one. Disenchant then
  // has to take the 2 off both again and end at 3.
  ring.strengthBonus += 2;
  ring.strengthModifier->SetValue(5.0f);
  ring.AssignEnchantScroll(scroll);
  EXPECT_EQ(ring.Disenchant(), scroll);
  EXPECT_FALSE(ring.IsEnchanted());
  EXPECT_EQ(ring.strengthBonus, 3);
  EXPECT_FLOAT_EQ(ring.strengthModifier->Value(), 3.0f);
}

TEST(WeaponValues, SpeedClasses) {
  // Each class starts at its round number: 89 is still VERY_SLOW and 90 is SLOW, 119 is still FAST
  // and 120 is VERY_FAST. Speeds below 80 fall into the lowest class instead of being rejected.
  const struct {
    int speed;
    CustomWeaponSpeed speedClass;
  } rows[] = {{79, CustomWeaponSpeed::VERY_SLOW}, {80, CustomWeaponSpeed::VERY_SLOW}, {89, CustomWeaponSpeed::VERY_SLOW},
              {90, CustomWeaponSpeed::SLOW},      {100, CustomWeaponSpeed::NORMAL},   {119, CustomWeaponSpeed::FAST},
              {110, CustomWeaponSpeed::FAST},     {120, CustomWeaponSpeed::VERY_FAST}};
  for (const auto& row : rows) EXPECT_EQ(WeaponSpeedUtils::GetWeaponSpeed(row.speed), row.speedClass) << row.speed;
}

// The type and the two-handed flag are independent here, so a caller that wants a real two-hander
// has to pass both. Recipe fields not named below, such as the absorb, keep their defaults.
CustomWeapon Weapon(int minDamage, int maxDamage, int speed, const ItemBonuses& table = {},
                    Type type = Type::SWORD, bool twoHanded = false) {
  return CustomWeapon(WeaponRecipe{.type = type,
                                   .slot = Slot::MAIN_WEAPON,
                                   .armor = Weight::NONE,
                                   .rarity = R::RARE,
                                   .bonuses = table,
                                   .price = 100,
                                   .twoHanded = twoHanded,
                                   .minDamage = minDamage,
                                   .maxDamage = maxDamage,
                                   .attackSpeed = speed});
}

TEST(WeaponValues, ModifiersFromTheTable) {
  const struct {
    int speed;
    float fraction;
  } speeds[] = {{110, 0.1f}, {80, -0.2f}, {100, 0.0f}};
  // The modifier holds the distance from 100 as a fraction, (110 - 100) / 100 = 0.1 and (80 - 100)
  // / 100 = -0.2. It exists for speed 100 as well, with the value 0.
  for (const auto& row : speeds) EXPECT_FLOAT_EQ(Weapon(1, 2, row.speed).attackSpeedModifier->Value(), row.fraction);

  const CustomWeapon elemental =
      Weapon(10, 20, 100, Table({{S::ElementalDamage, 4}, {S::MinDamage, 2}, {S::MaxDamage, 3}, {S::Lifesteal, 5},
                                 {S::Absorb, 40}}),
             Type::TWO_HANDED_AXE, true);
  // Elemental damage counts towards both ends: 4 + 2 = 6 for the minimum and 4 + 3 = 7 for the
  // maximum. Added to the base this gives 10 + 6 = 16 and 20 + 7 = 27, which the damage modifiers
  // hold as totals.
  EXPECT_EQ(elemental.bonusMinDamage, 6);
  EXPECT_EQ(elemental.bonusMaxDamage, 7);
  EXPECT_EQ(elemental.TotalMinDamage(), 16);
  EXPECT_EQ(elemental.TotalMaxDamage(), 27);
  EXPECT_FLOAT_EQ(elemental.minDamageModifier->Value(), 16.0f);
  EXPECT_FLOAT_EQ(elemental.maxDamageModifier->Value(), 27.0f);
  EXPECT_EQ(elemental.lifesteal, 5);
  EXPECT_EQ(elemental.GetBonusByStatType(S::Lifesteal), 5);
  EXPECT_EQ(elemental.absorbBonus, 40);
  ASSERT_TRUE(elemental.absorbModifier);
  // Unlike the damage modifiers, this one holds only the base absorb, here 0; the 40 from the
  // table stays in absorbBonus. Putting the bonus in here as well would count it twice for code
  // that adds the two.
  EXPECT_FLOAT_EQ(elemental.absorbModifier->Value(), 0.0f);
  StatValues order;
  elemental.DescriptionOrder(order);
  ASSERT_EQ(order.size(), 13u);
  EXPECT_EQ(order[0], std::make_pair(S::Lifesteal, 5));
  // The description shows the combined bonus of 6, elemental damage included, and not the 2 the
  // table gives for MinDamage.
  EXPECT_EQ(order[1], std::make_pair(S::MinDamage, 6));
  EXPECT_EQ(order[2], std::make_pair(S::MaxDamage, 7));
}

TEST(WeaponValues, DamagePerSecondRoundsHalvesToEven) {
  EXPECT_DOUBLE_EQ(Weapon(10, 20, 100).DamagePerSecond(), 15.0);
  EXPECT_DOUBLE_EQ(Weapon(10, 15, 100).DamagePerSecond(), 12.5);
  // Average damage times speed over 100: (10 + 20) * 0.5 * 110 / 100 = 16.5.
  EXPECT_DOUBLE_EQ(Weapon(10, 20, 110).DamagePerSecond(), 16.5);
  // 49 * 0.5 * 50 / 100 = 12.25 -> 12.2; 51 * 0.5 * 50 / 100 = 12.75 -> 12.8.
  EXPECT_DOUBLE_EQ(Weapon(24, 25, 50).DamagePerSecond(), 12.2);
  // The case before this one is what separates the rounding rules. Rounding halves up would turn
  // 12.25 into 12.3, while 12.75 becomes 12.8 under either rule.
  EXPECT_DOUBLE_EQ(Weapon(25, 26, 50).DamagePerSecond(), 12.8);
}

TEST(WeaponValues, ImprovedAttackSpeedRaisesTheEffectiveSpeedOnly) {
  const int argument = EnumUtils::GetCustomItemEffectValue(CustomItemEffect::IMPROVED_ATTACK_SPEED, 0);
  // The expected speeds below rest on this 20, taken as a percentage: 110 * 1.2 = 132 and 80 * 1.2
  // = 96. Each result also moves the weapon up a class, from FAST to VERY_FAST and from VERY_SLOW
  // to SLOW.
  ASSERT_EQ(argument, 20);
  const struct {
    Type type;
    int speed, effective;
    CustomWeaponSpeed speedClass;
  } rows[] = {{Type::SWORD, 110, 132, CustomWeaponSpeed::VERY_FAST}, {Type::TWO_HANDED_AXE, 80, 96, CustomWeaponSpeed::SLOW}};
  for (const auto& row : rows) {
    CustomWeapon weapon = Weapon(1, 2, row.speed, {}, row.type);
    auto scroll = std::make_shared<CustomEnchantScroll>();
    scroll->itemEffect = CustomItemEffect::IMPROVED_ATTACK_SPEED;
    weapon.AssignEnchantScroll(scroll);
    EXPECT_EQ(weapon.AttackSpeed(), row.effective);
    EXPECT_EQ(WeaponSpeedUtils::GetWeaponSpeed(weapon.AttackSpeed()), row.speedClass);
    // The effect is applied when AttackSpeed is called. The stored speed and its modifier keep the
    // base value, so 110 still gives 0.1.
    EXPECT_EQ(weapon.attackSpeed, row.speed);
    EXPECT_FLOAT_EQ(weapon.attackSpeedModifier->Value(), static_cast<float>(row.speed - 100) / 100.0f);
    EXPECT_NE(weapon.SpeedToString().find("5C75BEFF"), std::string::npos) << weapon.SpeedToString();
  }
}

TEST(ArmorValues, ArmourAndAbsorbModifiers) {
  const CustomArmor bare(0, Type::HELMET, Slot::HELMET, Weight::LIGHT, R::BASIC, ItemBonuses{}, 1);
  // Zero armour leaves no modifier at all, whereas the shield further down has an absorb modifier
  // even at 0.
  EXPECT_FALSE(bare.armorModifier);
  const CustomArmor chest(30, Type::ARMOR, Slot::ARMOR, Weight::HEAVY, R::RARE, Table({{S::Armor, 20}}), 1);
  ASSERT_TRUE(chest.armorModifier);
  EXPECT_EQ(chest.TotalArmor(), 50);
  // GetBonusByStatType returns the table's 20 alone; the base 30 enters only through TotalArmor,
  // 30 + 20 = 50.
  EXPECT_EQ(chest.GetBonusByStatType(S::Armor), 20);
  ASSERT_TRUE(chest.armorBonusModifier);
  const CustomShield shield(0, 10, Type::SHIELD, Slot::OFFHAND, Weight::NONE, R::RARE, Table({{S::Absorb, 55}}), 1);
  ASSERT_TRUE(shield.absorbModifier);  // also for an absorb of 0
  EXPECT_FLOAT_EQ(shield.absorbModifier->Value(), 0.0f);
  EXPECT_EQ(shield.TotalAbsorb(), 55);
  EXPECT_EQ(shield.GetBonusByStatType(S::Absorb), 55);
  EXPECT_EQ(shield.GetBonusByStatType(S::Armor), 0);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The item fixtures the save-string checks build: the values their constructors derive.
TEST(ItemFixtures, SaveStringFixturesBuildTheirValues) {
  using S = RPGStatType;
  ItemBonuses weaponTable;
  for (const auto& [stat, value] : std::initializer_list<std::pair<S, int>>{
           {S::Strength, 7}, {S::Dexterity, 5}, {S::Vitality, 4}, {S::Intelligence, 2}, {S::CriticalChance, 3},
           {S::Energy, 2}, {S::Dodge, 1}, {S::Lifesteal, 6}, {S::ElementalDamage, 3}, {S::MinDamage, 4},
           {S::MaxDamage, 9}, {S::Absorb, 12}, {S::MagicResistance, 5}, {S::MagicFind, 11}, {S::GoldFind, 12345}})
    weaponTable.Set(stat, value);
  const CustomWeapon axe(WeaponRecipe{.type = CustomItemType::TWO_HANDED_AXE, .slot = CustomSlotType::MAIN_WEAPON,
                                      .rarity = CustomRarity::RARE, .bonuses = weaponTable, .price = 654321,
                                      .slotIndex = 7, .twoHanded = true, .minDamage = 37, .maxDamage = 73,
                                      .attackSpeed = 116, .damageType = AttackDamageType::FIRE, .absorb = 185});
  // The elemental 3 is added to both ends again, 3 + 4 = 7 and 3 + 9 = 12. The absorb adds base
  // and table, 185 + 12 = 197.
  EXPECT_EQ(axe.bonusMinDamage, 7);
  EXPECT_EQ(axe.bonusMaxDamage, 12);
  EXPECT_EQ(axe.lifesteal, 6);
  EXPECT_EQ(axe.TotalAbsorb(), 197);
  EXPECT_EQ(axe.goldFindBonus, 12345);
  EXPECT_EQ(axe.inventorySlot, 7);
  // The same 20 strength that a RARE two-handed sword needs.
  EXPECT_EQ(axe.requiredStrength, 20);
  EXPECT_EQ(WeaponSpeedUtils::GetWeaponSpeed(axe.AttackSpeed()), CustomWeaponSpeed::FAST);
  // Its name follows gold find, its largest bonus outside the attributes.
  EXPECT_EQ(axe.SuffixStat(), S::GoldFind);

  ItemBonuses bagTable;
  bagTable.Set(S::MagicFind, 1);
  bagTable.Set(S::GoldFind, 99);
  // A plain accessory of type BAG stands in for a bag here, and its suffix follows the same rule:
  // gold find 99 against magic find 1.
  const CustomAccessory bagLike(CustomItemType::BAG, CustomSlotType::BAG, CustomArmorType::NONE, CustomRarity::UNCOMMON,
                                bagTable, 123456, 4);
  EXPECT_EQ(bagLike.SuffixStat(), S::GoldFind);
}

}  // namespace
}  // namespace game
