// Item generation: the rarity rules, the kinds' damage, armour and absorb, money amounts,
// class-specific drops and the seeded bonus tables with their stacking rules.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "foundation/Probability.h"
#include "items/CustomItemGenerator.h"
#include "items/CustomBag.h"
#include "items/CustomPotion.h"
#include "items/EquipmentKinds.h"
#include "session/GameData.h"
#include "stats/tests/StatTestScene.h"

namespace game {
namespace {

using Gen = CustomItemGenerator;
using R = CustomRarity;
using S = RPGStatType;
using Type = CustomItemType;
using Weight = CustomArmorType;

// Several tests gather results in a set and compare it for equality, so each listed outcome has to
// turn up at least once within this many seeds. A much smaller number could miss a rare outcome
// and fail a correct generator.
constexpr int kSeeds = 200;

TEST(ItemGeneration, WeaponDamageByKindAndRarity) {
  const struct {
    // The makers are called through a function pointer, which carries no default arguments, so the
    // call below has to pass nullptr for the stat list itself.
    std::shared_ptr<CustomWeapon> (*make)(R, std::vector<S>*);
    R rarity;
    int minDamage, maxDamage;
  } rows[] = {{&Gen::GenerateSword, R::BASIC, 9, 11},          {&Gen::GenerateSword, R::RARE, 15, 18},
              {&Gen::GenerateBow, R::COMMON, 10, 20},          {&Gen::GenerateTwoHandedAxe, R::DIVINE_5, 59, 95},
              {&Gen::GenerateTwoHandedAxe, R::UNIQUE, 62, 101}};
  for (const auto& row : rows) {
    // Reseeding for each row keeps a weapon independent of how many random numbers the rows before
    // it used up.
    Probability::rnd().SetSeed(7);
    const auto weapon = row.make(row.rarity, nullptr);
    EXPECT_EQ(weapon->minDamage, row.minDamage) << ToString(weapon->itemType);
    EXPECT_EQ(weapon->maxDamage, row.maxDamage) << ToString(weapon->itemType);
  }
  EXPECT_TRUE(Gen::GenerateBow(R::RARE)->twoHanded);
  EXPECT_EQ(Gen::GenerateBow(R::RARE)->slotType, CustomSlotType::RANGED_WEAPON);
  EXPECT_EQ(Gen::GenerateAxe(R::RARE)->attackSpeed, WeaponSpeedUtils::AXE_ATTACK_SPEED);
}

TEST(ItemGeneration, TwoHandedAbsorbRoundsUpToTensBeforeItsBonus) {
  const struct {
    R rarity;
    int absorb;
  } rows[] = {{R::BASIC, 30}, {R::COMMON, 50}, {R::EPIC, 160}, {R::DIVINE_5, 320}, {R::UNIQUE, 360}};
  // The seeds vary the bonus roll while the base of each rarity has to stay the same.
  for (const auto& row : rows)
    for (int seed = 1; seed <= 20; ++seed) {
      Probability::rnd().SetSeed(seed);
      const auto hammer = Gen::GenerateTwoHandedHammer(row.rarity);
      // The bonus is read back from the hammer itself, so the check holds for whatever was rolled.
      // An EPIC hammer with 5 bonus Absorb must show 160 + 5 = 165, not a total rounded again to
      // 170. For BASIC the bonus counts as 0 without looking at the table.
      const int bonus = row.rarity == R::BASIC ? 0 : hammer->bonuses->Get(S::Absorb);
      EXPECT_EQ(hammer->absorbAmount, row.absorb + bonus) << static_cast<int>(row.rarity);
    }
  EXPECT_EQ(Gen::GenerateSword(R::EPIC)->absorbAmount, 0);
}

TEST(ItemGeneration, ArmourRatingsAndOffhands) {
  // Rating depends on rarity, slot and weight together: EPIC body armour gives 154, 134 or 116 by
  // weight alone. Slots without armour and the rarity NONE give 0 instead of failing.
  const struct {
    R rarity;
    CustomSlotType slot;
    Weight weight;
    int armor;
  } rows[] = {{R::EPIC, CustomSlotType::ARMOR, Weight::HEAVY, 154},  {R::EPIC, CustomSlotType::ARMOR, Weight::MEDIUM, 134},
              {R::EPIC, CustomSlotType::ARMOR, Weight::LIGHT, 116},  {R::BASIC, CustomSlotType::BOOTS, Weight::LIGHT, 17},
              {R::COMMON, CustomSlotType::OFFHAND, Weight::HEAVY, 57}, {R::UNIQUE, CustomSlotType::ARMOR, Weight::HEAVY, 250},
              {R::EPIC, CustomSlotType::AMULET, Weight::NONE, 0},    {R::EPIC, CustomSlotType::MAIN_WEAPON, Weight::NONE, 0},
              {R::NONE, CustomSlotType::ARMOR, Weight::HEAVY, 0}};
  for (const auto& row : rows)
    EXPECT_EQ(Gen::GetArmorRating(row.rarity, row.slot, row.weight), row.armor) << static_cast<int>(row.rarity);
  Probability::rnd().SetSeed(3);
  const auto shield = Gen::GenerateShield(R::RARE);
  const int bonus = shield->bonuses->Get(S::Absorb);
  EXPECT_EQ(shield->armorType, Weight::HEAVY);
  EXPECT_EQ(shield->absorbAmount, Gen::GetAbsorbAmount(R::RARE) + bonus);
  // Each point of bonus Absorb also adds one to the price, so a roll of 4 makes the shield cost 4
  // more than the plain table price.
  EXPECT_EQ(shield->price, Gen::GetItemPrice(R::RARE, CustomSlotType::OFFHAND, Weight::HEAVY) + bonus);
  const auto book = Gen::GenerateBook(R::RARE);
  EXPECT_EQ(book->armorType, Weight::LIGHT);
  EXPECT_EQ(book->requiredStrength + book->requiredDexterity + book->requiredIntelligence, 0);
}

TEST(ItemGeneration, MoneyAmountsWithoutAHero) {
  // The set drops repeats and leaves the distinct outcomes of a three-way roll: a tenth less,
  // unchanged, or a tenth more. Fractions are cut off first, 85.5 to 85 and 104.5 to 104. Only
  // amounts above 100 then go up to a multiple of ten, which is why 85 and 95 stay as they are.
  std::set<int> amounts;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    Probability::rnd().SetSeed(seed);
    amounts.insert(Gen::GenerateMoneyCount(95));
  }
  // 95 * 0.9 = 85; 95 * 1.1 = 104, rounded up to 110.
  EXPECT_EQ(amounts, (std::set<int>{85, 95, 110}));
  // 100 itself is never rounded; 110 is already a multiple of ten.
  std::set<int> hundreds;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    Probability::rnd().SetSeed(seed);
    hundreds.insert(Gen::GenerateMoneyCount(100));
  }
  // The extra parentheses stop the preprocessor from splitting the braced list at its commas into
  // further macro arguments.
  EXPECT_EQ(hundreds, (std::set<int>{90, 100, 110}));
  // A money item carries its amount in the price field, and the amount passed in arrives there
  // without the spread tested above.
  const auto gold = Gen::GenerateMoney(Type::MONEY, 120);
  EXPECT_EQ(gold->price, 120);
}

TEST(ItemGeneration, StaticAndRandomRarityRules) {
  test::StatScene scene;
  auto& hero = scene.AddHero<WardenCharacter>();
  Gen generator;
  // GetRandomRarity takes no arguments, so the level reaches it through the hero in the scene and
  // the flag through the generator. Both have to be set before the draw.
  const auto rarityAt = [&](int level, bool byLevel) {
    hero.Stats()->level->SetLevelValue(level);
    generator.ItemDropByLevel = byLevel;
    return generator.GetRandomRarity();
  };
  std::set<R> atOne, atTwo, atTwentyFive, unbound;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    // One seed serves all four draws below, so their order matters: a later draw starts from the
    // random state the earlier ones left.
    Probability::rnd().SetSeed(seed);
    atOne.insert(rarityAt(1, true));
    atTwo.insert(rarityAt(2, true));
    atTwentyFive.insert(rarityAt(25, true));
    unbound.insert(rarityAt(1, false));
  }
  EXPECT_EQ(atOne, std::set<R>{R::COMMON});
  EXPECT_EQ(atTwo, (std::set<R>{R::COMMON, R::UNCOMMON}));
  // The comparison relies on the enumerators being numbered from low to high rarity.
  for (R rarity : atTwentyFive) EXPECT_GE(static_cast<int>(rarity), static_cast<int>(R::RARE));
  // The hero is at level 1 here too, yet COMMON never appears. With the flag off, the level 1
  // limit to COMMON no longer applies.
  EXPECT_EQ(unbound.count(R::COMMON), 0u);
}

TEST(ItemGeneration, ClassSpecificDrops) {
  test::StatScene scene;
  // The drop functions are static and are not told the class, so it reaches them through this
  // component, whose field the rows change in turn.
  auto& data = scene.rt.CreateObject("GameData").AddComponent<GameData>();
  const struct {
    CharacterClass cls;
    std::set<Type> kinds;
  } rows[] = {
      {CharacterClass::MAGE, {Type::WAND, Type::BOOK}},
      {CharacterClass::RANGER, {Type::BOW, Type::MACE, Type::AXE, Type::SWORD, Type::SHIELD}},
      {CharacterClass::WARDEN,
       {Type::TWO_HANDED_AXE, Type::TWO_HANDED_HAMMER, Type::TWO_HANDED_SWORD, Type::MACE, Type::AXE, Type::SWORD,
        Type::SHIELD}},
  };
  for (const auto& row : rows) {
    data.loadCharacterClass = row.cls;
    // A fresh set for each class, or the kinds of the class before would leak into the comparison.
    std::set<Type> seen;
    for (int seed = 1; seed <= kSeeds; ++seed) {
      Probability::rnd().SetSeed(seed);
      seen.insert(Gen::GenerateRandomWeaponOrShield(false, R::RARE)->itemType);
    }
    // Equality checks both directions: no kind foreign to the class drops, and every listed kind
    // does drop within the seeds.
    EXPECT_EQ(seen, row.kinds) << static_cast<int>(row.cls);
  }
  data.loadCharacterClass = CharacterClass::NONE;
  // Without a class, weapons and accessories come back as null, so callers have to check the
  // result. Armour does not need a class and is still made.
  EXPECT_EQ(Gen::GenerateRandomWeaponOrShield(false, R::RARE), nullptr);
  EXPECT_EQ(Gen::GenerateRandomAccessoryOrPotion(false, R::RARE), nullptr);
  EXPECT_NE(Gen::GenerateRandomArmor(false, R::RARE), nullptr);
}

TEST(ItemGeneration, PotionsAndBags) {
  // Amount and duration are stored as a pair because they belong together: 120 comes only with 5,
  // 110 only with 3, and the instant 100 only with 0. Two separate sets would not notice a mix-up.
  std::set<std::pair<int, int>> rare, basic;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    Probability::rnd().SetSeed(seed);
    const auto potion = Gen::GeneratePotion(R::RARE);
    rare.insert({potion->healAmount, potion->duration});
    // The flag must agree with the duration: false for the instant potion, true for the other two.
    EXPECT_EQ(potion->healOverTime, potion->duration != 0);
    const auto starter = Gen::GenerateBasicPotion();
    EXPECT_TRUE(starter->healOverTime);
    basic.insert({starter->healAmount, starter->duration});
  }
  EXPECT_EQ(rare, (std::set<std::pair<int, int>>{{100, 0}, {120, 5}, {110, 3}}));
  EXPECT_EQ(basic, (std::set<std::pair<int, int>>{{50, 5}, {55, 5}, {60, 5}}));

  const auto bag = Gen::GenerateDefaultInventoryBag();
  EXPECT_EQ(bag->rarity, R::COMMON);
  EXPECT_EQ(bag->slotCount, 20);
  EXPECT_TRUE(bag->defaultBag);
  // The default bag has the rarity COMMON but no bonuses. Its table must still exist, since it is
  // dereferenced here.
  for (const auto& [stat, value] : *bag->bonuses) EXPECT_EQ(value, 0) << ToString(stat);
  const auto epicBag = Gen::GenerateBag(R::EPIC);
  // The 20 slots of the default bag are no measure for made bags: even an EPIC one has fewer.
  EXPECT_EQ(epicBag->slotCount, 13);
  EXPECT_EQ(epicBag->price, 50625);
  EXPECT_FALSE(epicBag->defaultBag);
}

// Counts the stats that really carry a bonus. Tables can hold entries of value 0, so their size
// would not tell.
int Positive(const ItemBonuses& table) {
  int count = 0;
  for (const auto& [stat, value] : table) count += value >= 1 ? 1 : 0;
  return count;
}

TEST(ItemBonusTables, BasicAndCommonTables) {
  for (int seed = 1; seed <= 50; ++seed) {
    Probability::rnd().SetSeed(seed);
    EXPECT_EQ(Positive(*Gen::GenerateSword(R::COMMON)->bonuses), 0);
    EXPECT_EQ(Positive(*Gen::GenerateChest(R::BASIC, Weight::HEAVY)->bonuses), 0);
    // Copied by value because the ring is a temporary that is released at the end of this
    // statement, and a reference into its table could dangle.
    const ItemBonuses ring = *Gen::GenerateRing(R::COMMON)->bonuses;
    ASSERT_EQ(Positive(ring), 1);
    int total = 0;
    // With one positive stat in the table, a sum of 1 shows that it is one of these four and is
    // worth exactly 1. Any other stat would leave the sum at 0.
    for (S stat : {S::Strength, S::Dexterity, S::Intelligence, S::CriticalChance}) total += ring.Get(stat);
    EXPECT_EQ(total, 1);
    // UNCOMMON: one bonus of 1, then the extra point on that same stat.
    const ItemBonuses amulet = *Gen::GenerateAmulet(R::UNCOMMON)->bonuses;
    ASSERT_EQ(Positive(amulet), 1);
    for (const auto& [stat, value] : amulet) EXPECT_TRUE(value == 0 || value == 2) << ToString(stat);
  }
}

TEST(ItemBonusTables, StackingRulesHold) {
  for (int seed = 1; seed <= kSeeds; ++seed) {
    Probability::rnd().SetSeed(seed);
    // The braced list holds copies of the four tables and lives as long as the loop, so the tables
    // outlast the items they were taken from.
    for (const ItemBonuses& table :
         {*Gen::GenerateTwoHandedAxe(R::DIVINE_2)->bonuses, *Gen::GenerateBow(R::UNIQUE)->bonuses,
          *Gen::GenerateChest(R::HEROIC, Weight::LIGHT)->bonuses, *Gen::GenerateShield(R::DIVINE)->bonuses}) {
      int nonStackable = 0;
      for (const auto& [stat, value] : table)
        if (!Gen::IsStackable(stat) && value >= 1) ++nonStackable;
      // At most one non-stackable stat may appear in a table, and none at all is fine too.
      EXPECT_LE(nonStackable, 1) << seed;
    }
    // UNIQUE amulet: 8 picks of 7 on four stats (at most twice each), then one extra point each.
    const ItemBonuses amulet = *Gen::GenerateAmulet(R::UNIQUE)->bonuses;
    int sum = 0;
    for (const auto& [stat, value] : amulet) {
      sum += value;
      if (value > 0) {
        EXPECT_EQ(value, 15) << ToString(stat);
      }
    }
    // Eight picks on four stats with two at most leave no choice: each stat gets 2 * 7 + 1 = 15,
    // and 4 * 15 = 60. The loop allows only 0 or 15 for positive values, so this sum proves that
    // exactly four stats were filled.
    EXPECT_EQ(sum, 8 * 7 + 4);
  }
}

TEST(ItemBonusTables, HeavyDivineFiveArmourNeedsTheRelaxedMode) {
  Probability::rnd().SetSeed(11);
  const ItemBonuses table = Gen::GenerateBonuses(R::DIVINE_5, CustomSlotType::ARMOR, Type::ARMOR, Weight::HEAVY, false);
  EXPECT_EQ(table.Get(S::Armor), 80);
  // Dividing by the size of one pick turns totals back into picks, and a remainder smaller than a
  // pick is dropped. Six picks on two stats cannot fit a limit of two each, which allows only
  // four, so at least one stat was taken three times or more.
  const int vitalityPicks = table.Get(S::Vitality) / 6, resistancePicks = table.Get(S::MagicResistance) / 5;
  EXPECT_EQ(vitalityPicks + resistancePicks, 6);
}

TEST(ItemBonusTables, OnlyNonStackableStatsEndTheLoopWithTheTwoReports) {
  // The capture has to exist before the generator runs, or the two reports would be missed.
  engine::LogCapture log;
  Probability::rnd().SetSeed(2);
  // A light RARE helmet may otherwise take Vitality, Energy and MagicResistance as well.
  const std::vector<S> forbidden = {S::Vitality, S::Energy, S::MagicResistance};
  const ItemBonuses table =
      Gen::GenerateBonuses(R::RARE, CustomSlotType::HELMET, Type::HELMET, Weight::LIGHT, false, nullptr, &forbidden);
  // The first non-stackable stat bars the others, so relaxing the stacking limit does not help.
  // The generator warns, tries again, then reports an error and returns the one bonus it has.
  EXPECT_EQ(Positive(table), 1);
  // Comparing whole lists also pins the count: a second warning, or another one beside it, fails
  // the test.
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
            std::vector<std::string>{"Workaround for loop DETECTED in CustomItemGenerator.GenerateBonuses for itemType: "
                                     "HELMET Allow higher stacking = true"});
  EXPECT_EQ(log.Texts(engine::LogLevel::Error),
            std::vector<std::string>{
                "Infinite loop DETECTED in CustomItemGenerator.GenerateBonuses for itemType: HELMET end."});
}

TEST(ItemBonusTables, PredefinedBonusesComeFirstAndAreUsedUp) {
  for (int seed = 1; seed <= 50; ++seed) {
    Probability::rnd().SetSeed(seed);
    // The generator removes what it uses from the caller's list, so the list is built anew for
    // each seed.
    std::vector<S> predefined = {S::ElementalDamage};
    const auto sword = Gen::GenerateSword(R::RARE, &predefined);
    EXPECT_TRUE(predefined.empty());
    const ItemBonuses& table = *sword->bonuses;
    EXPECT_EQ(table.Get(S::ElementalDamage), 1);
    // A RARE sword gets two bonuses of 1. The predefined one takes the first place, which leaves a
    // single random one for these two stats.
    EXPECT_EQ(table.Get(S::Vitality) + table.Get(S::CriticalChance), 1);
    // A bonus to ElementalDamage goes along with a damage type other than physical.
    EXPECT_NE(sword->damageType, AttackDamageType::PHYSICAL);
  }
  // Every possible stat forbidden: an all-zero table.
  const std::vector<S> everything = Gen::GetPossibleBonuses(Type::RING, CustomSlotType::RING, Weight::NONE, false);
  EXPECT_EQ(Positive(Gen::GenerateBonuses(R::EPIC, CustomSlotType::RING, Type::RING, Weight::NONE, false, nullptr,
                                          &everything)),
            0);
}

}  // namespace
}  // namespace game
