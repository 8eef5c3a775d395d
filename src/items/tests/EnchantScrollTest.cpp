// Enchant scrolls: their one bonus or effect, prices, and which equipment their restrictions match.
#include <gtest/gtest.h>

#include "foundation/Probability.h"
#include "items/CustomBag.h"
#include "items/CustomItemGenerator.h"
#include "items/EquipmentKinds.h"

namespace game {
namespace {

using Gen = CustomItemGenerator;
using R = CustomRarity;
using S = RPGStatType;
using Restriction = CustomEnchantRestriction;
using Effect = CustomItemEffect;

// Checks the scroll generator and the restriction lists it hands out. Scrolls are generated from
// fixed seeds and their price, rarity, bonus table and effect are compared with literal values.
// The restriction lists are then compared entry by entry and finally run against a set of real
// items. The random source is shared, so a test that needs a repeatable draw sets the seed itself
// first.
TEST(EnchantScrolls, RandomScrollHasOneBonusOfItsRarity) {
  // Each seed gives one repeatable draw, so a failing stat can be reproduced from its seed.
  for (int seed = 1; seed <= 100; ++seed) {
    Probability::rnd().SetSeed(seed);
    const auto scroll = Gen::GenerateEnchantScroll(R::RARE);
    EXPECT_EQ(scroll->price, 1800);
    EXPECT_EQ(scroll->itemEffect, Effect::NONE);
    int positive = 0;
    // The loop visits the whole bonus table; zero entries are skipped, and the counter then proves
    // that exactly one stat was raised.
    for (const auto& [stat, value] : scroll->bonuses) {
      if (value == 0) continue;
      ++positive;
      // At RARE the amount depends on the stat: 20 for armor, 55 for absorb and 3 for the others.
      const int expected = stat == S::Armor ? 20 : stat == S::Absorb ? 55 : 3;
      EXPECT_EQ(value, expected) << ToString(stat);
    }
    EXPECT_EQ(positive, 1);
  }
  // The list goes in by pointer and the generator uses it up: its only stat is taken and the list
  // comes back empty. A caller that needs its list afterwards must pass a copy.
  std::vector<S> predefined = {S::Vitality};
  const auto vitality = Gen::GenerateEnchantScroll(R::COMMON, &predefined);
  // The same kind of stat that gives 3 on a RARE scroll gives 1 on a COMMON one.
  EXPECT_EQ(vitality->bonuses.Get(S::Vitality), 1);
  EXPECT_EQ(vitality->rarity, R::COMMON);
  EXPECT_TRUE(predefined.empty());
}

TEST(EnchantScrolls, UniqueScrollsCarryAnEffectAndNoBonus) {
  const auto cheatDeath = Gen::GenerateEnchantScroll(R::UNIQUE, Effect::CHEAT_DEATH);
  // A default table holds no bonus, so this comparison covers all stats at once.
  EXPECT_EQ(cheatDeath->bonuses, ItemBonuses{});
  EXPECT_EQ(cheatDeath->price, 100000);
  Probability::rnd().SetSeed(5);
  // With a single candidate the pick is certain, whatever the seed.
  const auto picked = Gen::GenerateRandomUniqueScroll({Effect::SKILL_DAMAGE});
  EXPECT_EQ(picked->itemEffect, Effect::SKILL_DAMAGE);
  EXPECT_EQ(picked->rarity, R::UNIQUE);
  // Nothing left to receive: a UNIQUE scroll with one random stat bonus.
  const auto fallback = Gen::GenerateRandomUniqueScroll({});
  EXPECT_EQ(fallback->itemEffect, Effect::NONE);
  EXPECT_NE(fallback->bonuses, ItemBonuses{});
  const auto all = Gen::GenerateAllRandomUniqueScrolls();
  // An assertion, because the loop below relies on the list being the expected one. Index 0 must
  // hold effect value 1 and index 15 value 16, so a skipped or reordered effect fails.
  ASSERT_EQ(all.size(), 16u);
  for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(static_cast<int>(all[i]->itemEffect), static_cast<int>(i) + 1);
}

TEST(EnchantRestrictions, ListsPerStatAndEffect) {
  using V = std::vector<Restriction>;
  // The lists are compared as vectors, so their order counts as well as their content. MinDamage
  // has an empty list and so fits no equipment.
  const struct {
    S stat;
    V restrictions;
  } stats[] = {
      {S::Strength, {Restriction::ACCESSORY, Restriction::POTION}},
      {S::Vitality,
       {Restriction::WEAPON, Restriction::TWO_HANDED_WEAPON, Restriction::RANGED_WEAPON, Restriction::OFFHAND,
        Restriction::LIGHT_ARMOR, Restriction::MEDIUM_ARMOR, Restriction::HEAVY_ARMOR, Restriction::BAG}},
      {S::CriticalChance,
       {Restriction::WEAPON, Restriction::TWO_HANDED_WEAPON, Restriction::RANGED_WEAPON, Restriction::ACCESSORY}},
      {S::Energy,
       {Restriction::RANGED_WEAPON, Restriction::OFFHAND, Restriction::LIGHT_ARMOR, Restriction::MEDIUM_ARMOR,
        Restriction::BAG}},
      {S::Dodge, {Restriction::LIGHT_ARMOR, Restriction::MEDIUM_ARMOR}},
      {S::Lifesteal, {Restriction::WEAPON, Restriction::TWO_HANDED_WEAPON, Restriction::RANGED_WEAPON}},
      {S::Armor, {Restriction::OFFHAND, Restriction::LIGHT_ARMOR, Restriction::MEDIUM_ARMOR, Restriction::HEAVY_ARMOR}},
      {S::Absorb, {Restriction::TWO_HANDED_WEAPON, Restriction::OFFHAND}},
      {S::GoldFind, {Restriction::BAG}},
      {S::MinDamage, {}},
  };
  for (const auto& row : stats) EXPECT_EQ(Gen::GetEnchantRestrictions(row.stat), row.restrictions) << ToString(row.stat);
  EXPECT_EQ(Gen::GetEnchantRestrictions(Effect::CHEAT_DEATH), V{Restriction::CHEST});
  EXPECT_EQ(Gen::GetEnchantRestrictions(Effect::SUMMON_DAMAGE), V{Restriction::GLOVES});
  EXPECT_EQ(Gen::GetEnchantRestrictions(Effect::IMPROVED_ATTACK_SPEED), V{Restriction::TWO_HANDED_WEAPON});
  // Asking for no effect gives an empty list, not a list that contains Restriction::NONE; the two
  // mean opposite things, as the next test shows.
  EXPECT_EQ(Gen::GetEnchantRestrictions(Effect::NONE), V{});
}

TEST(EnchantRestrictions, MatchingEquipment) {
  Probability::rnd().SetSeed(9);
  // Two bags that differ only in defaultBag: the vitality list contains BAG, yet the built-in bag
  // must not match it.
  CustomBag bought, builtIn;
  builtIn.defaultBag = true;
  // These pointers own the items while the rows below hold raw pointers, so they have to live
  // until the loop has ended.
  const std::shared_ptr<CustomEquipment> sword = Gen::GenerateSword(R::RARE), axe2h = Gen::GenerateTwoHandedAxe(R::RARE),
                                         bow = Gen::GenerateBow(R::RARE), shield = Gen::GenerateShield(R::RARE),
                                         book = Gen::GenerateBook(R::RARE), ring = Gen::GenerateRing(R::RARE),
                                         heavyChest = Gen::GenerateChest(R::RARE, CustomArmorType::HEAVY),
                                         lightChest = Gen::GenerateChest(R::RARE, CustomArmorType::LIGHT),
                                         mediumHelmet = Gen::GenerateHelmet(R::RARE, CustomArmorType::MEDIUM);
  CustomAccessory potion(CustomItemType::POTION, CustomSlotType::POTION, CustomArmorType::NONE, R::RARE, std::nullopt, 1);
  // Each row states which of four lists the item matches. The book matches dodge, whose list names
  // only light and medium armor, while the shield does not; both match absorb through OFFHAND. The
  // medium helmet fails cheat death because that list holds CHEST alone.
  const struct {
    const char* name;
    const CustomEquipment* item;
    bool vitality, dodge, absorb, cheatDeath;
  } rows[] = {
      {"sword", sword.get(), true, false, false, false},          {"two-handed axe", axe2h.get(), true, false, true, false},
      {"bow", bow.get(), true, false, false, false},              {"shield", shield.get(), true, false, true, false},
      {"book", book.get(), true, true, true, false},              {"ring", ring.get(), false, false, false, false},
      {"heavy chest", heavyChest.get(), true, false, false, true}, {"light chest", lightChest.get(), true, true, false, true},
      {"medium helmet", mediumHelmet.get(), true, true, false, false}, {"potion", &potion, false, false, false, false},
      {"bought bag", &bought, true, false, false, false},         {"built-in bag", &builtIn, false, false, false, false},
  };
  const auto vitality = Gen::GetEnchantRestrictions(S::Vitality), dodge = Gen::GetEnchantRestrictions(S::Dodge),
             absorb = Gen::GetEnchantRestrictions(S::Absorb), cheatDeath = Gen::GetEnchantRestrictions(Effect::CHEAT_DEATH);
  for (const auto& row : rows) {
    // Adds the item's name to a failure, which would otherwise show only the shared line.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Gen::IsAllowedInRestrictions(row.item, &vitality), row.vitality);
    EXPECT_EQ(Gen::IsAllowedInRestrictions(row.item, &dodge), row.dodge);
    EXPECT_EQ(Gen::IsAllowedInRestrictions(row.item, &absorb), row.absorb);
    EXPECT_EQ(Gen::IsAllowedInRestrictions(row.item, &cheatDeath), row.cheatDeath);
  }
  // NONE inside a list lets the ring through, while an empty list lets nothing through. Swapping
  // one for the other would turn "fits nothing" into a match.
  const std::vector<Restriction> any = {Restriction::NONE}, none, minDamage = Gen::GetEnchantRestrictions(S::MinDamage);
  EXPECT_TRUE(Gen::IsAllowedInRestrictions(ring.get(), &any));
  EXPECT_FALSE(Gen::IsAllowedInRestrictions(ring.get(), &none));
  EXPECT_FALSE(Gen::IsAllowedInRestrictions(sword.get(), &minDamage));
  // A missing item or a missing list is answered with false, even where the other argument would
  // match.
  EXPECT_FALSE(Gen::IsAllowedInRestrictions(nullptr, &any));
  EXPECT_FALSE(Gen::IsAllowedInRestrictions(ring.get(), nullptr));
}

}  // namespace
}  // namespace game
