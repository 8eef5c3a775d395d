// Item texts against the item the hero wears in the same slot: stat lines, requirement lines,
// damage, lifesteal and absorb lines, and who may wear what; and the enchant scroll's own texts.
#include <gtest/gtest.h>

#include "foundation/CustomTextUtils.h"
#include "foundation/EnumUtils.h"
#include "items/CustomItemGenerator.h"
#include "items/EquipmentKinds.h"
#include "session/GameData.h"
#include "items/tests/ItemSeedScene.h"

namespace game {
namespace {

using Text = CustomTextUtils;
using R = CustomRarity;
using S = RPGStatType;
using Type = CustomItemType;
using Slot = CustomSlotType;
using Weight = CustomArmorType;

using test::Table;

// Makes any accessory despite its name: the tests also use it for amulets. Rarity and price are
// fixed, so two results for the same slot differ in their bonuses alone.
std::shared_ptr<CustomAccessory> Ring(Type type, Slot slot, std::initializer_list<std::pair<S, int>> values) {
  return std::make_shared<CustomAccessory>(type, slot, Weight::NONE, R::RARE, Table(values), 100);
}

// Members of the recipe that are not named here keep their defaults. The designated initializers
// must stay in the order in which the recipe declares them.
std::shared_ptr<CustomWeapon> Sword(int minDamage, int maxDamage, const ItemBonuses& table = {}) {
  return std::make_shared<CustomWeapon>(WeaponRecipe{.type = Type::SWORD,
                                                     .slot = Slot::MAIN_WEAPON,
                                                     .armor = Weight::NONE,
                                                     .rarity = R::RARE,
                                                     .bonuses = table,
                                                     .price = 100,
                                                     .minDamage = minDamage,
                                                     .maxDamage = maxDamage});
}

class ItemTexts : public ::testing::Test {
 protected:
  // The item texts take no hero as an argument; they find the worn items and the stats through
  // this scene. The hero stays a warden in all tests, while the class rules follow the value
  // stored in the game data.
  test::StatScene scene;
  WardenCharacter& hero = scene.AddHero<WardenCharacter>();
  GameData& data = scene.rt.CreateObject("GameData").AddComponent<GameData>();

  // Sets the base value but checks the total, so it must be called while no worn item adds
  // strength. A failed check leaves this helper and not the calling test.
  void SetStrength(int value) {
    hero.Stats()->StrengthStat()->SetStatBaseValue(value);
    ASSERT_EQ(hero.Stats()->StrengthStat()->Value(), value);
  }
};

TEST_F(ItemTexts, StatLinesCompareWithTheWornItem) {
  const std::string strength = EnumUtils::GetStatName(S::Strength, Type::RING);
  const auto ring = Ring(Type::RING, Slot::RING, {{S::Strength, 5}});
  // Nothing worn: the gain in green.
  EXPECT_EQ(ring->StatToString(S::Strength, Type::RING), Text::NormalBlue(strength) + Text::NormalGreen(" +5\n"));
  // The ring offers 5 and the worn one 8, so the difference is -3. The bonus itself turns from
  // green to blue as soon as there is something to compare with.
  hero.equipment->EquipItem(Ring(Type::RING, Slot::RING, {{S::Strength, 8}}));
  EXPECT_EQ(ring->StatToString(S::Strength, Type::RING),
            Text::NormalBlue(strength + " +5") + Text::NormalGrey(" (") + Text::NormalRed(-3) + Text::NormalGrey(")\n"));
  // The worn item itself: one blue line without comparison.
  const CustomEquipment* worn = hero.equipment->EquippedItem(Slot::RING);
  EXPECT_EQ(worn->StatToString(S::Strength, Type::RING), Text::NormalBlue(strength + " +8\n"));

  // A stat the item lacks shows after the bonus lines only when the worn item has it.
  const std::string dodge = EnumUtils::GetStatName(S::Dodge, Type::AMULET);
  const auto amulet = Ring(Type::AMULET, Slot::AMULET, {{S::Strength, 2}});
  // With no amulet worn, a missing stat is not mentioned at all.
  EXPECT_EQ(amulet->ItemEffects().find(dodge), std::string::npos);
  hero.equipment->EquipItem(Ring(Type::AMULET, Slot::AMULET, {{S::Dodge, 4}}));
  // The amulet has no dodge and the worn one has 4, so the line reads +0% with -4 as the loss.
  const std::string lacking = Text::SmallGrey(dodge + " +0% (" + Text::NormalRed(-4) + ")\n");
  const std::string effects = amulet->ItemEffects();
  const std::size_t at = effects.find(lacking);
  // This must hold before the order is checked: the "not found" value is the largest possible
  // position, and the comparison below would pass against it.
  ASSERT_NE(at, std::string::npos) << effects;
  EXPECT_LT(effects.find(EnumUtils::GetStatName(S::Strength, Type::AMULET)), at);
}

TEST_F(ItemTexts, RequirementLinesAndWhetherTheHeroMayWear) {
  SetStrength(32);
  auto helmet = std::make_shared<CustomArmor>(10, Type::HELMET, Slot::HELMET, Weight::HEAVY, R::RARE,
                                              Table({{S::Strength, 5}}), 100);
  auto candidate = std::make_shared<CustomArmor>(12, Type::HELMET, Slot::HELMET, Weight::HEAVY, R::RARE, ItemBonuses{}, 100);
  // Replaces the requirement computed by the constructor with a value between 27 and 32, the two
  // strengths compared in this test.
  candidate->requiredStrength = 30;
  EXPECT_TRUE(candidate->CanUse());
  // The base drops to 27 before the helmet adds its 5, so the total is 32 again. The order matters
  // because SetStrength expects a total without worn bonuses.
  SetStrength(27);
  hero.equipment->EquipItem(helmet);  // five of the 32 come from the worn helmet
  ASSERT_EQ(hero.Stats()->StrengthStat()->Value(), 32);
  // Putting the candidate on would take the worn helmet off, and 32 - 5 = 27 is less than the
  // required 30. With the same total of 32 but no helmet the candidate was wearable above.
  EXPECT_FALSE(candidate->CanUse());
  const std::string description = candidate->Description();
  // Searching backwards from position 0 can match only at the start, so the unmet requirement has
  // to be the first line of the description.
  EXPECT_EQ(description.rfind(Text::NormalRed("item__buff__requires_strength_current_with_bonus\n"), 0), 0u)
      << description;

  // Requirements up to 10 are not shown; 11 is the first with a line. The hero has 27 without the
  // helmet, so all three are met, and the line is grey.
  const struct {
    int required;
    std::string line;
  } rows[] = {{0, ""}, {10, ""}, {11, Text::SmallGrey("item__buff__requires_strength\n")}};
  hero.equipment->UnequipItem(Slot::HELMET);
  for (const auto& row : rows) {
    candidate->requiredStrength = row.required;
    EXPECT_EQ(candidate->RequiredStrengthToString(), row.line) << row.required;
    EXPECT_TRUE(candidate->CanUse());
    const std::string text = candidate->Description();
    // A met requirement stands at the end of the description, an unmet one at its start. An empty
    // line would match any ending, so those rows skip the check.
    if (!row.line.empty()) {
      EXPECT_EQ(text.substr(text.size() - row.line.size()), row.line);
    }
  }
  // 40 is more than the hero's 27. No worn helmet contributes now, so the line uses the key
  // without "with_bonus".
  candidate->requiredStrength = 40;
  EXPECT_EQ(candidate->RequiredStrengthToString(), Text::NormalRed("item__buff__requires_strength_current\n"));
  EXPECT_FALSE(candidate->CanUse());
}

TEST_F(ItemTexts, ClassRulesOfBowsWandsShieldsAndBooks) {
  // The four items are made once and reused for each class, so a changed answer can only come from
  // the class.
  const auto bow = CustomItemGenerator::GenerateBow(R::BASIC);
  const auto wand = CustomItemGenerator::GenerateWand(R::BASIC);
  const auto shield = CustomItemGenerator::GenerateShield(R::BASIC);
  const auto book = CustomItemGenerator::GenerateBook(R::BASIC);
  const struct {
    CharacterClass cls;
    bool bow, wand, shield, book;
  } rows[] = {{CharacterClass::RANGER, true, false, true, false},
              {CharacterClass::WARDEN, false, false, true, false},
              {CharacterClass::MAGE, false, true, false, true}};
  for (const auto& row : rows) {
    // The class is switched in the game data while the hero object stays the same, so CanUse must
    // read it from there at each call and not keep an earlier answer.
    data.loadCharacterClass = row.cls;
    // Adds the class number to the failure messages, as the four checks look alike for each row.
    SCOPED_TRACE(static_cast<int>(row.cls));
    EXPECT_EQ(bow->CanUse(), row.bow);
    EXPECT_EQ(wand->CanUse(), row.wand);
    EXPECT_EQ(shield->CanUse(), row.shield);
    EXPECT_EQ(book->CanUse(), row.book);
  }
}

TEST_F(ItemTexts, DamageLineShowsTheDamagePerSecondDifference) {
  const auto sword = Sword(10, 20);
  const std::string phrase = "item__buff__damage";
  EXPECT_EQ(sword->DamageToString(), Text::NormalWhite(phrase + ": ") + Text::NormalGreen("10 - 20") + "\n");
  // The average of 10 and 15 is 12.5 and that of 10 and 20 is 15, which gives the +2.5 expected
  // below. With a weapon to compare, the range turns from green to white and the colour moves to
  // the difference.
  hero.equipment->EquipItem(Sword(10, 15));  // 12.5 a second
  EXPECT_EQ(sword->DamageToString(),
            Text::NormalWhite(phrase + ": " + Text::NormalWhite(10) + Text::NormalWhite(" - ") + Text::NormalWhite(20)) +
                Text::NormalGrey(" (") + Text::NormalGreen("+2.5") +
                Text::NormalGrey(" item__buff__damage_per_second)\n"));
  // The worn weapon itself: only the range.
  const auto* worn = dynamic_cast<const CustomWeapon*>(hero.equipment->EquippedItem(Slot::MAIN_WEAPON));
  EXPECT_EQ(worn->DamageToString().find("damage_per_second"), std::string::npos);
  // A bow has no attack-speed line; a two-handed main weapon has an absorb line.
  EXPECT_EQ(CustomItemGenerator::GenerateBow(R::RARE)->ItemEffects().find("item__buff__attack_speed"), std::string::npos);
  EXPECT_NE(sword->ItemEffects().find("item__buff__attack_speed"), std::string::npos);
  EXPECT_EQ(sword->ItemEffects().find("item__buff__absorb_damage"), std::string::npos);
  EXPECT_NE(CustomItemGenerator::GenerateTwoHandedAxe(R::RARE)->ItemEffects().find("item__buff__absorb_damage"),
            std::string::npos);
}

TEST_F(ItemTexts, LifestealAndArmourLinesAgainstTheWornItem) {
  // The worn sword has 3% lifesteal and the new one none, so the line appears with 0% and a loss
  // of 3%, although the new sword has no such bonus.
  hero.equipment->EquipItem(Sword(1, 2, Table({{S::Lifesteal, 3}})));
  EXPECT_EQ(Sword(1, 2)->LifestealToString(), Text::SmallGrey("item__buff__lifesteal: 0%") + Text::NormalGrey(" (") +
                                                  Text::NormalRed("-3%") + Text::NormalGrey(")\n"));
  // The armour shown is the piece's own 30 plus its bonus of 20. The worn sword is in another
  // slot, so the result is green and without a comparison.
  const CustomArmor chest(30, Type::ARMOR, Slot::ARMOR, Weight::HEAVY, R::RARE, Table({{S::Armor, 20}}), 1);
  EXPECT_EQ(chest.ArmorToString(), Text::NormalWhite("item__buff__armor: ") + Text::NormalGreen(50) + "\n");
  // The worn chest has 60, so the same 50 becomes blue with 50 - 60 = -10.
  hero.equipment->EquipItem(std::make_shared<CustomArmor>(60, Type::ARMOR, Slot::ARMOR, Weight::HEAVY, R::RARE,
                                                          ItemBonuses{}, 1));
  EXPECT_EQ(chest.ArmorToString(), Text::NormalWhite("item__buff__armor: ") + Text::NormalBlue(50) +
                                       Text::NormalGrey(" (") + Text::NormalRed(-10) + Text::NormalGrey(")\n"));
}

TEST_F(ItemTexts, RarityMarkAndEnchantedName) {
  auto ring = Ring(Type::RING, Slot::RING, {{S::Strength, 1}});
  hero.equipment->EquipItem(std::make_shared<CustomAccessory>(Type::RING, Slot::RING, Weight::NONE, R::EPIC,
                                                              ItemBonuses{}, 1));
  // The rarity to show is passed as an argument, so one ring can stand for both a lower and a
  // higher rarity than the worn epic one.
  EXPECT_NE(ring->RarityToString(R::RARE).find(Text::NormalRed("-")), std::string::npos);
  EXPECT_NE(ring->RarityToString(R::UNIQUE).find(Text::NormalGreen("+")), std::string::npos);
  auto scroll = std::make_shared<CustomEnchantScroll>();
  scroll->itemEffect = CustomItemEffect::COOLDOWN_REDUCTION;
  ring->AssignEnchantScroll(scroll);
  EXPECT_EQ(ring->GetSuffix(), EnumUtils::GetItemSuffix(CustomItemEffect::COOLDOWN_REDUCTION));
  // The suffix from the scroll lies inside the same colour as the name, not behind it.
  EXPECT_EQ(ring->ItemName(), Text::Blue(ring->nameKey + ring->GetSuffix()));
}

TEST_F(ItemTexts, EnchantScrollListsItsPositiveBonusesInDescriptionOrder) {
  // The bonuses are given in a different order from the expected lines, so the test fails if they
  // are listed in the order in which they were added.
  auto scroll = std::make_shared<CustomEnchantScroll>(
      Table({{S::Strength, 4}, {S::Armor, 20}, {S::Lifesteal, 3}, {S::Dodge, 2}, {S::MinDamage, 1}}), R::RARE,
      Type::ENCHANT_SCROLL, 100);
  scroll->nameKey = "item__scroll";
  const auto line = [](S stat, const std::string& value) {
    return Text::NormalBlue(EnumUtils::GetStatName(stat, Type::ENCHANT_SCROLL) + " +" + value + "\n");
  };
  // Lifesteal is never listed; dodge reads as a percent.
  const std::string effects = line(S::MinDamage, "1") + line(S::Armor, "20") + line(S::Dodge, "2%") +
                              line(S::Strength, "4");
  EXPECT_EQ(scroll->ItemEffects(), effects);
  // The kinds it fits follow its first positive bonus in table order (strength), the suffix its
  // largest (armour).
  const std::string fits = EnumUtils::GetEnchantRestrictionsDescription(CustomItemGenerator::GetEnchantRestrictions(S::Strength));
  // Without a description key the text ends after the list of kinds.
  EXPECT_EQ(scroll->Description(), scroll->RarityToString(R::RARE) + effects + "\n" + fits);
  scroll->descriptionKey = "item__scroll__text";
  EXPECT_EQ(scroll->Description(),
            scroll->RarityToString(R::RARE) + effects + "\n" + fits + Text::NormalWhite("item__scroll__text") + "\n");
  // Unlike the ring's name, the scroll's name is not wrapped in a colour.
  EXPECT_EQ(scroll->ItemName(), "item__scroll" + scroll->GetSuffix());
  EXPECT_EQ(scroll->GetSuffix(), EnumUtils::GetItemSuffix(S::Armor, AttackDamageType::NONE, Type::ENCHANT_SCROLL));

  // The order appends to what the list holds.
  StatValues order{{S::Health, 9}};
  scroll->DescriptionOrder(order);
  const std::vector<S> stats = {S::Health,         S::MaxDamage, S::MinDamage, S::Absorb,   S::Armor,
                                S::CriticalChance, S::MagicResistance, S::Energy, S::Dodge, S::Strength,
                                S::Dexterity,      S::Intelligence, S::Vitality, S::MagicFind, S::GoldFind};
  // The sizes must match before the loop, which indexes both lists by the same position.
  ASSERT_EQ(order.size(), stats.size());
  for (std::size_t i = 0; i < stats.size(); ++i) EXPECT_EQ(order[i].first, stats[i]) << i;
}

TEST_F(ItemTexts, EffectScrollShowsOnlyItsEffectAndTheKindsItFits) {
  // A scroll with an effect takes its kinds from the effect, here the chest alone, instead of from
  // a bonus.
  auto scroll = CustomItemGenerator::GenerateEnchantScroll(R::UNIQUE, CustomItemEffect::CHEAT_DEATH);
  const std::string effect =
      "\n" + Text::NormalGreen(EnumUtils::GetCustomItemEffectDescription(CustomItemEffect::CHEAT_DEATH)) + "\n";
  // The effect text replaces the bonus lines entirely and brings its own leading line break.
  EXPECT_EQ(scroll->ItemEffects(), effect);
  // The qualified call runs the base class's description and not the scroll's override, so the
  // expected text ends with whatever a plain item would say.
  EXPECT_EQ(scroll->Description(),
            scroll->RarityToString(R::UNIQUE) + effect + "\n" +
                EnumUtils::GetEnchantRestrictionsDescription({CustomEnchantRestriction::CHEST}) +
                scroll->CustomItem::Description());
  // The base name is called in the same way; the scroll only adds the suffix of its effect.
  EXPECT_EQ(scroll->ItemName(), scroll->CustomItem::ItemName() + EnumUtils::GetItemSuffix(CustomItemEffect::CHEAT_DEATH));
}

}  // namespace
}  // namespace game
