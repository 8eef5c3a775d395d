// Consumables and special items: gold and gems, quest objects, the ankh, the stat elixirs, and the
// names and lines of potions and bags against the item the hero wears.
#include <gtest/gtest.h>

#include "combat/RangerCharacter.h"
#include "foundation/CustomTextUtils.h"
#include "foundation/EnumUtils.h"
#include "foundation/TomeLocalization.h"
#include "items/CustomBag.h"
#include "items/CustomItemGenerator.h"
#include "items/CustomPotion.h"
#include "items/tests/ItemSeedScene.h"

namespace game {
namespace {

using Text = CustomTextUtils;
using R = CustomRarity;
using S = RPGStatType;
using Type = CustomItemType;

// gtest builds this fixture anew for each test, so the hero, the worn potion and the phrases a
// test relies on are set up in that test.
class SpecialItems : public ::testing::Test {
 protected:
  test::ItemSeedScene scene;
  // Built by Phrases(), which creates an object in scene.rt. Members are initialised in the order
  // they are declared, so scene has to stay above this line.
  TomeLocalization& phrases = Phrases();

  // The object is switched off while the component is added and its fields are set, then switched
  // on, so the language settings are in place before the object is active.
  TomeLocalization& Phrases() {
    auto& object = scene.rt.CreateObject("Phrases");
    object.SetActive(false);
    auto& store = object.AddComponent<TomeLocalization>();
    store.DefaultLanguage = "English";
    store.SaveLanguage = false;
    object.SetActive(true);
    return store;
  }
  // The text is stored first and the static refresh runs after it. Phrases must be set before the
  // text that uses them is asked for.
  void Phrase(const std::string& key, const std::string& text) {
    phrases.AddTranslation("English", key).Text = text;
    TomeLocalization::UpdateTranslations();
  }

  // Takes the worn potion off first, so nothing rests on what equipping an occupied slot does.
  static void Wear(PlayerCharacter& hero, const std::shared_ptr<CustomPotion>& potion) {
    // This also runs on an empty slot: the first Wear of a test has nothing to take off.
    hero.equipment->UnequipItem(CustomSlotType::POTION);
    hero.equipment->EquipItem(potion);
  }

  // Rarity, bonuses and the last number are the same for all potions made here, so they differ
  // only in heal, overTime and duration. The name key matters to the tests that register a phrase
  // for it.
  static std::shared_ptr<CustomPotion> Potion(int heal, bool overTime, int duration) {
    auto potion = std::make_shared<CustomPotion>(heal, overTime, duration, R::RARE, ItemBonuses{}, 100);
    potion->nameKey = "item__potion";
    return potion;
  }
};

TEST_F(SpecialItems, GoldNamesItsAmountAndIsNeverSold) {
  Phrase("item__gold", "{0} gold");
  // The one number given here comes back twice: as the {0} in the name and as the sell price. A
  // sell price of 250 still does not make gold sellable, so the two questions have separate
  // answers.
  CustomMoney gold(Type::MONEY, 250);
  gold.nameKey = "item__gold";
  EXPECT_EQ(gold.ItemName(), "250 gold");
  EXPECT_EQ(gold.SellPrice(), 250);
  EXPECT_FALSE(gold.IsSellable());
  // The same phrase on a gem keeps its raw {0}: the amount is filled in for MONEY, not for
  // whatever phrase has a place for it.
  CustomMoney gem(Type::GEM, 3);
  gem.nameKey = "item__gold";
  EXPECT_EQ(gem.ItemName(), "{0} gold");

  CustomQuestItem heart(Type::QUEST_DRAGON_HEART, 500);
  EXPECT_TRUE(heart.IsQuestItem());
  EXPECT_FALSE(heart.IsSellable());
  const auto key = CustomItemGenerator::GenerateKey(Type::KEY_BRONZE);
  EXPECT_FALSE(key->IsSellable());
  const auto ankh = CustomItemGenerator::GenerateAnkhOfResurrection();
  EXPECT_EQ(ankh->GetRarity(), R::UNIQUE);
  // The price of 2000 does not carry over to the sell price, which is 0.
  EXPECT_EQ(ankh->price, 2000);
  EXPECT_EQ(ankh->SellPrice(), 0);
  EXPECT_FALSE(ankh->IsSellable());
  EXPECT_FALSE(ankh->CanUse());
  EXPECT_EQ(ankh->inventorySlot, CustomItem::SLOT_NOT_ASSIGNED);
}

TEST_F(SpecialItems, ElixirsRaiseTheirOwnStatWhoeverDrinksThem) {
  // A ranger drinks strength here although the favoured elixir of that class is dexterity, which
  // shows that the raised stat comes from the item's type and not from the class.
  RangerCharacter& ranger = scene.AddHero<RangerCharacter>();
  CustomPermanentStatElixir strength(Type::ELIXIR_OF_STRENGTH);
  ASSERT_TRUE(strength.Use(&ranger));
  EXPECT_EQ(ranger.Stats()->PermanentStrengthElixirBonus(), 1);
  EXPECT_EQ(ranger.Stats()->PermanentDexterityElixirBonus(), 0);
  // Without a hero, Use reports failure instead of reading through the null pointer.
  EXPECT_FALSE(strength.Use(nullptr));
  // Another type names no stat and raises nothing.
  CustomPermanentStatElixir odd(Type::KEY_GOLD);
  EXPECT_EQ(odd.StatType(), S::None);
  EXPECT_FALSE(odd.Use(&ranger));
  // Still 1 from the first drink: a refused use must leave the counters as they were.
  EXPECT_EQ(ranger.Stats()->PermanentStrengthElixirBonus(), 1);

  const struct {
    Type type;
    S stat;
  } stats[] = {{Type::ELIXIR_OF_DEXTERITY, S::Dexterity},
               {Type::ELIXIR_OF_STRENGTH, S::Strength},
               {Type::ELIXIR_OF_INTELLIGENCE, S::Intelligence},
               {Type::ELIXIR_OF_VITALITY, S::Vitality}};
  for (const auto& row : stats) {
    EXPECT_EQ(CustomPermanentStatElixir(row.type).StatType(), row.stat);
    EXPECT_TRUE(CustomPermanentStatElixir::IsElixirType(row.type));
  }
  EXPECT_FALSE(CustomPermanentStatElixir::IsElixirType(Type::ANKH_OF_RESURRECTION));
  EXPECT_EQ(CustomPermanentStatElixir::GetFavoredElixirType(CharacterClass::RANGER), Type::ELIXIR_OF_DEXTERITY);
  EXPECT_EQ(CustomPermanentStatElixir::GetFavoredElixirType(CharacterClass::MAGE), Type::ELIXIR_OF_INTELLIGENCE);
  EXPECT_EQ(CustomPermanentStatElixir::GetFavoredElixirType(CharacterClass::WARDEN), Type::ELIXIR_OF_STRENGTH);
  // A class with no favourite gives Type::NONE, so a caller has to be ready for an answer that is
  // no elixir.
  EXPECT_EQ(CustomPermanentStatElixir::GetFavoredElixirType(CharacterClass::NONE), Type::NONE);
  // Arrays compare element by element, so the order is checked too: the same four types in another
  // order would fail.
  const std::array<Type, 4> order = {Type::ELIXIR_OF_STRENGTH, Type::ELIXIR_OF_DEXTERITY, Type::ELIXIR_OF_VITALITY,
                                     Type::ELIXIR_OF_INTELLIGENCE};
  EXPECT_EQ(CustomPermanentStatElixir::AllElixirTypes(), order);
}

TEST_F(SpecialItems, ElixirOffersTextsAndLook) {
  Phrase(CustomPermanentStatElixir::NAME_KEY, "Elixir of {0}");
  Phrase(CustomPermanentStatElixir::DESCRIPTION_KEY, "Raises {0} by one for good");
  // The {0} of both elixir phrases is filled with this stat phrase, giving "Elixir of Vitality"
  // and "Raises Vitality by one for good".
  Phrase("item__buff__vitality", "Vitality");
  const auto offer = CustomPermanentStatElixir::CreateShopOffer(Type::ELIXIR_OF_VITALITY);
  EXPECT_EQ(offer->price, 5000000);
  EXPECT_EQ(offer->inventorySlot, CustomItem::SLOT_NOT_ASSIGNED);
  // The shop price belongs to the offer alone. The copy handed to the buyer keeps the type but is
  // priced 0.
  EXPECT_EQ(offer->CreateBoughtCopy()->price, 0);
  EXPECT_EQ(offer->CreateBoughtCopy()->itemType, Type::ELIXIR_OF_VITALITY);
  EXPECT_EQ(offer->ItemName(), "Elixir of Vitality");
  EXPECT_EQ(offer->ItemEffects(), Text::NormalWhite("Raises Vitality by one for good"));
  EXPECT_EQ(offer->Description(), offer->RarityToString(R::UNIQUE) + offer->ItemEffects() + "\n");
  EXPECT_EQ(offer->SellPrice(), 0);
  EXPECT_FALSE(offer->IsSellable());
  // The look is a copy: the manager's own look keeps its keys.
  EXPECT_EQ(offer->icon, scene.items.elixirOfVitality->icon);
  EXPECT_EQ(offer->nameKey, CustomPermanentStatElixir::NAME_KEY);
  EXPECT_EQ(offer->descriptionKey, CustomPermanentStatElixir::DESCRIPTION_KEY);
  EXPECT_NE(scene.items.elixirOfVitality->translationKey, CustomPermanentStatElixir::NAME_KEY);
  // Without a look: no icon and empty keys.
  scene.items.elixirOfStrength = nullptr;
  EXPECT_EQ(CustomPermanentStatElixir::CreateIconModel(Type::ELIXIR_OF_STRENGTH), nullptr);
  // Built while the manager has no strength look, so the constructor itself has to cope with a
  // null icon model.
  const CustomPermanentStatElixir bare(Type::ELIXIR_OF_STRENGTH);
  EXPECT_EQ(bare.nameKey, "");
  EXPECT_EQ(bare.icon, "");
}

TEST_F(SpecialItems, PotionNamesFollowTheirDuration) {
  Phrase("item__potion", "Potion");
  Phrase("item__type__potion_prefix__long", "Long");
  Phrase("item__type__potion_prefix__short", "Short");
  Phrase("item__type__potion_prefix__instant", "Instant");
  const struct {
    int duration;
    const char* name;
  } rows[] = {{5, "Long Potion"}, {3, "Short Potion"}, {0, "Instant Potion"}, {4, "Potion"}};
  for (const auto& row : rows) {
    // overTime follows from the duration, so the row with 0 is a potion that heals at once. Only
    // 5, 3 and 0 have a prefix among these rows; 4 gives the plain name.
    const auto potion = Potion(100, row.duration > 0, row.duration);
    // The suffix is asked of the potion itself, so only the prefix and the base name are pinned
    // down. The streamed duration tells which row failed.
    EXPECT_EQ(potion->ItemName(), row.name + potion->GetSuffix()) << row.duration;
  }
  const auto enchanted = Potion(100, false, 0);
  enchanted->AssignEnchantScroll(std::make_shared<CustomEnchantScroll>());
  // The blue wraps the whole name, suffix included, and not just the part the scroll adds.
  EXPECT_EQ(enchanted->ItemName(), Text::NormalBlue("Instant Potion" + enchanted->GetSuffix()));
}

TEST_F(SpecialItems, HealLinesCompareWithTheWornPotion) {
  Phrase("item__buff__heal_amount", "Heals {0}");
  PlayerCharacter& hero = scene.AddHero<RangerCharacter>();
  const auto potion = Potion(120, false, 0);
  // Nothing worn: the amount in green.
  EXPECT_EQ(potion->HealAmountToString(), "Heals " + Text::NormalGreen(120) + "\n");
  Wear(hero, Potion(100, false, 0));
  // 120 against 100 is a gain of 20, in green with a written plus sign. Below, 120 against 150 is
  // -30 in red, where the minus comes from the number itself.
  EXPECT_EQ(potion->HealAmountToString(), Text::NormalWhite("Heals 120") + " (" + Text::NormalGreen("+20") + ")\n");
  Wear(hero, Potion(150, false, 0));
  EXPECT_EQ(potion->HealAmountToString(), Text::NormalWhite("Heals 120") + " (" + Text::NormalRed(-30) + ")\n");
  // A worn potion that heals nothing suppresses the comparison.
  Wear(hero, Potion(0, false, 0));
  // The line break sits inside the white markup here, but after the closing bracket when a
  // difference is shown. The strings are compared exactly, so this matters.
  EXPECT_EQ(potion->HealAmountToString(), Text::NormalWhite("Heals 120\n"));
  // A potion that heals nothing has no heal line at all, not even one with a 0.
  EXPECT_EQ(Potion(0, false, 0)->HealAmountToString(), "");
  // The worn potion itself: no comparison.
  const auto worn = Potion(80, false, 0);
  Wear(hero, worn);
  EXPECT_EQ(worn->HealAmountToString(), Text::NormalWhite("Heals 80\n"));
}

TEST_F(SpecialItems, ALongerHealIsShownAsTheWorseOne) {
  Phrase("item__buff__duration", "Over {0} s");
  Phrase("item__buff__duration_instant", "At once");
  PlayerCharacter& hero = scene.AddHero<RangerCharacter>();
  const auto slow = Potion(100, true, 5);
  EXPECT_EQ(slow->HealDurationToString(), Text::NormalWhite("Over " + Text::NormalGreen(5) + " s\n"));
  // With nothing worn, an instant potion has no duration line. Further down the same kind of
  // potion says "At once", because a worn 5 second potion gives it a difference to show.
  EXPECT_EQ(Potion(100, false, 0)->HealDurationToString(), "");
  Wear(hero, Potion(100, false, 0));
  // The worn instant potion counts as 0 seconds.
  EXPECT_EQ(slow->HealDurationToString(),
            Text::NormalWhite("Over 5 s") + Text::NormalGrey(" (") + Text::NormalRed("+5") + Text::NormalGrey(")\n"));
  Wear(hero, Potion(100, true, 5));
  // 3 seconds against 5 is -2 and green: the colours run opposite to the heal line, since less
  // time is better.
  EXPECT_EQ(Potion(100, true, 3)->HealDurationToString(),
            Text::NormalWhite("Over 3 s") + Text::NormalGrey(" (") + Text::NormalGreen(-2) + Text::NormalGrey(")\n"));
  EXPECT_EQ(Potion(100, false, 0)->HealDurationToString(),
            Text::NormalWhite("At once") + Text::NormalGrey(" (") + Text::NormalGreen(-5) + Text::NormalGrey(")\n"));
  const auto worn = Potion(100, true, 3);
  Wear(hero, worn);
  EXPECT_EQ(worn->HealDurationToString(), Text::NormalWhite("Over 3 s\n"));
  // The potion's whole effect text: heal, duration, then the bonus lines.
  EXPECT_EQ(worn->ItemEffects(), worn->HealAmountToString() + worn->HealDurationToString() +
                                     worn->CustomEquipment::ItemEffects());
}

TEST_F(SpecialItems, PotionDescriptionEndsWithItsOwnText) {
  Phrase("item__potion__text", "Tastes of iron");
  const auto potion = Potion(100, false, 0);
  // The qualified call skips the potion's override and gives the base text, so the comparison
  // shows exactly what the potion adds: nothing until a description key is set.
  EXPECT_EQ(potion->Description(), potion->CustomEquipment::Description());
  potion->descriptionKey = "item__potion__text";
  EXPECT_EQ(potion->Description(), potion->CustomEquipment::Description() + "\n" + Text::NormalWhite("Tastes of iron"));
}

TEST_F(SpecialItems, BagsAreNamedBySizeAndByTheirScrollWhenEnchanted) {
  Phrase("item__type__bag_large", "Large bag");
  Phrase("item__type__bag_medium", "Medium bag");
  Phrase("item__buff__slot_count", "Slots");
  // The enchanted-bag case of the saved-item regression checks.
  auto bag = std::make_shared<CustomBag>(Type::BAG, CustomSlotType::BAG, CustomArmorType::NONE, R::UNCOMMON,
                                         test::Table({{S::MagicFind, 1}, {S::GoldFind, 99}}), 123456, 4, 16);
  // No phrase is registered for this key, and the name does not show it: the size phrase supplies
  // "Large bag".
  bag->nameKey = "item__seed_test__bag_suffix_name";
  const std::string goldFind = EnumUtils::GetItemSuffix(S::GoldFind, AttackDamageType::NONE, Type::BAG);
  const std::string magicFind = EnumUtils::GetItemSuffix(S::MagicFind, AttackDamageType::NONE, Type::BAG);
  // If both suffixes were the same text, the name checks below could not tell which stat had been
  // chosen.
  ASSERT_NE(goldFind, magicFind);
  // Gold find 99 outweighs magic find 1, so the plain bag takes the gold find suffix.
  EXPECT_EQ(bag->ItemName(), "Large bag" + goldFind);

  auto scroll = std::make_shared<CustomEnchantScroll>(test::Table({{S::MagicFind, 5}}), R::RARE, Type::ENCHANT_SCROLL, 1234);
  EXPECT_EQ(scroll->GetHighestBonusStatType(), S::MagicFind);
  EXPECT_EQ(scroll->GetAppliedSuffix(Type::BAG), magicFind);
  scroll->EnchantItem(*bag);
  // The bag's own 1 plus the scroll's 5. Gold find is still far higher at 99, yet the name now
  // takes the scroll's suffix: on an enchanted bag the scroll decides, not the highest bonus.
  EXPECT_EQ(bag->magicFindBonus, 6);
  EXPECT_EQ(bag->ItemName(), Text::NormalBlue("Large bag" + magicFind));

  // The bag goes through its save text and back. The blue name and the scroll's suffix must
  // survive, so the seed has to carry the enchantment as well as the bag.
  const auto back = CustomBag::CreateBagFromSeed(bag->GetSeed());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ItemName(), Text::NormalBlue("Large bag" + magicFind));
  const auto returned = back->Disenchant();
  ASSERT_TRUE(returned);
  // The scroll comes back with its own 5, not the summed 6, so the two shares stay separable after
  // loading. Without it the bag falls back to its gold find name.
  EXPECT_EQ(returned->GetBonusByStatType(S::MagicFind), 5);
  EXPECT_EQ(returned->GetAppliedSuffix(Type::BAG), magicFind);
  EXPECT_FALSE(back->IsEnchanted());
  EXPECT_EQ(back->ItemName(), "Large bag" + goldFind);

  const auto medium = std::make_shared<CustomBag>(R::COMMON, ItemBonuses{}, 10, 8);
  // The count has its own colour inside the green: blue for 8, and white for the 0 of the last
  // bag.
  EXPECT_EQ(medium->SlotCountToString(), Text::NormalWhite("Slots") + ": " + Text::NormalGreen(Text::NormalBlue(8)) + "\n");
  EXPECT_EQ(medium->Description(), medium->RarityToString(R::COMMON) + medium->SlotCountToString() + medium->ItemEffects());
  const auto none = std::make_shared<CustomBag>(R::COMMON, ItemBonuses{}, 10, 0);
  EXPECT_EQ(none->SlotCountToString(), Text::NormalWhite("Slots") + ": " + Text::NormalGreen(Text::NormalWhite(0)) + "\n");
}

TEST_F(SpecialItems, AnEffectScrollLendsItsEffectsSuffixAndAZeroScrollNone) {
  CustomEnchantScroll effect(ItemBonuses{}, R::UNIQUE, Type::ENCHANT_SCROLL, 0);
  effect.itemEffect = CustomItemEffect::CHEAT_DEATH;
  // The scroll has no bonuses, so the suffix can come only from its effect.
  EXPECT_EQ(effect.GetAppliedSuffix(Type::RING), EnumUtils::GetItemSuffix(CustomItemEffect::CHEAT_DEATH));
  CustomEnchantScroll tie(ItemBonuses{}, R::RARE, Type::ENCHANT_SCROLL, 0);
  tie.bonuses.Set(S::Vitality, 4);
  tie.bonuses.Set(S::Strength, 4);
  // Both stats have 4 and vitality was set first, so the earliest Set does not win a tie.
  EXPECT_EQ(tie.GetHighestBonusStatType(), S::Strength);
  CustomEnchantScroll zero(ItemBonuses{}, R::RARE, Type::ENCHANT_SCROLL, 0);
  // With no bonus there is no highest one, and the answer is None rather than the first stat of
  // the list.
  EXPECT_EQ(zero.GetHighestBonusStatType(), S::None);
}

}  // namespace
}  // namespace game
