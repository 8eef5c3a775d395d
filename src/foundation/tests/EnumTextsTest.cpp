// Enumerations as phrase keys and texts. Without phrases loaded every lookup shows its key, so the
// tests read the keys directly; one test loads the shipped English table and checks that no
// enumeration text falls back to a key.
#include <gtest/gtest.h>

#include "foundation/EnumUtils.h"
#include "items/CustomBag.h"
#include "TextsTestWorld.h"

namespace {

using namespace game;
using texts_test::World;

TEST(EnumTexts, ClassesBagsAndIcons) {
  World w;
  EXPECT_EQ(EnumUtils::GetClassName(CharacterClass::MAGE), "general__class_name__mage");
  // NONE has no phrase key, so it gives an empty text and not a key.
  EXPECT_EQ(EnumUtils::GetClassName(CharacterClass::NONE), "");

  struct BagCase {
    int slots;
    const char* key;
  };
  // The pairs 16/15 and 8/7 pin both limits: large starts at 16 slots and medium at 8. A bag
  // without slots is still a small one.
  const BagCase bags[] = {{16, "item__type__bag_large"}, {15, "item__type__bag_medium"}, {8, "item__type__bag_medium"},
                          {7, "item__type__bag_small"},  {0, "item__type__bag_small"}};
  for (const BagCase& c : bags) {
    CustomBag bag;
    bag.slotCount = c.slots;
    EXPECT_EQ(EnumUtils::GetBagName(&bag), c.key) << c.slots;
  }
  // A null bag is allowed and gives this fixed word, which is not a phrase key and so is not
  // translated.
  EXPECT_EQ(EnumUtils::GetBagName(nullptr), "Bag");

  // The flag chooses between the large icon and the small status icon. NONE and a value outside
  // the enumeration share one fallback name, so the function returns a usable icon name for them
  // too.
  EXPECT_EQ(EnumUtils::GetClassNotificationIconName(CharacterClass::RANGER, true), "ic_large_em_ranger");
  EXPECT_EQ(EnumUtils::GetClassNotificationIconName(CharacterClass::WARDEN, false), "ic_stat_em_warden");
  EXPECT_EQ(EnumUtils::GetClassNotificationIconName(CharacterClass::NONE, true), "ic_large_em_qf");
  EXPECT_EQ(EnumUtils::GetClassNotificationIconName(static_cast<CharacterClass>(9), false), "ic_stat_em_qf");
}

TEST(EnumTexts, Difficulties) {
  World w;
  struct Case {
    int value;
    const char* text;
    std::int64_t score;
    int next;
    const char* achievement;  // nullptr: none
  };
  // Values 1 to 15 are valid; 0 and 16 lie just outside and give an empty text, score 0 and 1 as
  // the next difficulty. From 6 on, the name is the hell phrase plus the value minus 5, so 15 is
  // "hell 10". In these rows the score rises by 10 per level up to 160 at 7, then by 5: 8 gives
  // 165 and 14 gives 160 + 7 * 5 = 195. The last level is its own successor, and of the hell
  // levels listed only the first has an achievement.
  const Case cases[] = {
      {1, "general__difficulty__normal", 100, 2, nullptr},
      {2, "general__difficulty__hard", 110, 3, "HARD_DIFFICULTY"},
      {5, "general__difficulty__nightmare", 140, 6, "NIGHTMARE_DIFFICULTY"},
      {6, "general__difficulty__hell 1", 150, 7, "HELL_DIFFICULTY"},
      {7, "general__difficulty__hell 2", 160, 8, nullptr},
      {8, "general__difficulty__hell 3", 165, 9, nullptr},
      {14, "general__difficulty__hell 9", 195, 15, nullptr},
      {15, "general__difficulty__hell 10", 200, 15, nullptr},
      {0, "", 0, 1, nullptr},
      {16, "", 0, 1, nullptr},
  };
  for (const Case& c : cases) {
    auto d = static_cast<Difficulty>(c.value);
    SCOPED_TRACE(c.value);
    EXPECT_EQ(EnumUtils::GetDifficulty(d), c.text);
    EXPECT_EQ(EnumUtils::GetDifficultyScore(d), c.score);
    EXPECT_EQ(static_cast<int>(EnumUtils::GetNextDifficulty(d)), c.next);
    auto achievement = EnumUtils::GetDifficultyAchievement(d);
    // The null case needs its own branch, because comparing a string with a null character pointer
    // is undefined.
    if (c.achievement) {
      EXPECT_EQ(achievement, c.achievement);
    } else {
      EXPECT_EQ(achievement, std::nullopt);
    }
  }
}

TEST(EnumTexts, FloorsLocationsAndBossRooms) {
  World w;
  struct Case {
    CustomLocation location;
    DungeonFloor floor;
    const char* text;
  };
  // Dungeon and boss keys contain the floor as two digits, so MINES_2 gives 02 and CRYPTS_3 gives
  // 11. In the city the floor only picks which city is meant: ROCKY_HILLS_1 leads to highcastle,
  // the other two floors here to the common name. Without a location the text is empty, even for a
  // real floor.
  const Case cases[] = {
      {CustomLocation::DUNGEON, DungeonFloor::MINES_2, "location__02_dungeon_name"},
      {CustomLocation::DUNGEON, DungeonFloor::CRYPTS_3, "location__11_dungeon_name"},
      {CustomLocation::DUNGEON_BOSS, DungeonFloor::HALLS_3, "location__05_dungeon_boss__name"},
      {CustomLocation::DUNGEON_BOSS, DungeonFloor::TEMPLE_3, "location__23_dungeon_boss__name"},
      {CustomLocation::CITY, DungeonFloor::MOLTEN_CORE_3, "location__city__name"},
      {CustomLocation::CITY, DungeonFloor::ROCKY_HILLS_1, "location__city_highcastle__name"},
      {CustomLocation::CITY, DungeonFloor::TEST_FLOOR, "location__city__name"},
      {CustomLocation::NONE, DungeonFloor::MINES_1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(EnumUtils::GetLevelName(c.location, c.floor), c.text) << c.text;

  int bossFloors = 0;
  // The sweep starts at -1, one below the first floor number used in the coverage test, so a value
  // under that range is asked about as well.
  for (int f = -1; f <= 23; ++f) bossFloors += EnumUtils::HasBossLevel(static_cast<DungeonFloor>(f)) ? 1 : 0;
  EXPECT_EQ(bossFloors, 8);
  // The count alone would not notice a boss moving to another floor, so one floor with a boss and
  // one without are named.
  EXPECT_TRUE(EnumUtils::HasBossLevel(DungeonFloor::MINES_2));
  EXPECT_FALSE(EnumUtils::HasBossLevel(DungeonFloor::MINES_1));
}

TEST(EnumTexts, Rarities) {
  World w;
  // The divine tiers share one phrase and differ by a number put after it. The first tier has no
  // number, so counting becomes visible at "divine 2".
  const std::pair<CustomRarity, const char*> cases[] = {
      {CustomRarity::BASIC, "item__rarity__basic"},       {CustomRarity::EXCEPTIONAL, "item__rarity__exceptional"},
      {CustomRarity::DIVINE, "item__rarity__divine"},     {CustomRarity::DIVINE_2, "item__rarity__divine 2"},
      {CustomRarity::DIVINE_5, "item__rarity__divine 5"}, {CustomRarity::UNIQUE, "item__rarity__unique"},
      {CustomRarity::NONE, ""},
  };
  for (auto [rarity, text] : cases) EXPECT_EQ(EnumUtils::GetRarity(rarity), text);
}

TEST(EnumTexts, EnchantTargetsInFixedOrderWithTheArmourFolded) {
  World w;
  using R = CustomEnchantRestriction;
  // The colon and the line break are not part of the key; they are added after the looked-up
  // title.
  const std::string title = "enchant_allowed_target__title:\n";
  // Repeats the rich text wrapper that the function puts around the whole description, title
  // included, so the rows below need only the inner text.
  auto red = [](const std::string& s) { return "<size=30><color=#AB4949FF>" + s + "</color></size>"; };
  struct Case {
    std::vector<R> list;
    std::string expected;
  };
  // An empty list still gives the title, but a NONE anywhere in the list empties the whole result,
  // even beside BOOTS. All three armour kinds become one line, while two of them stay separate.
  // The order of the output is fixed and does not follow the input: heavy before light comes out
  // as light before heavy, and SHOULDERS, first in the last row, is printed last. Entries are
  // followed by a blank line.
  const Case cases[] = {
      {{}, red(title)},
      {{R::BOOTS, R::NONE}, ""},
      {{R::LIGHT_ARMOR, R::HEAVY_ARMOR, R::MEDIUM_ARMOR},
       red(title + " - enchant_allowed_target__all_armor\n\n")},
      {{R::HEAVY_ARMOR, R::LIGHT_ARMOR},
       red(title + " - enchant_allowed_target__light_armor\n - enchant_allowed_target__heavy_armor\n\n")},
      {{R::SHOULDERS, R::WEAPON, R::TWO_HANDED_WEAPON, R::BOOTS},
       red(title + " - enchant_allowed_target__weapon\n - enchant_allowed_target__twoHandedWeapon\n"
                   " - enchant_allowed_target__boot\n - enchant_allowed_target__shoulder\n\n")},
  };
  for (const Case& c : cases) EXPECT_EQ(EnumUtils::GetEnchantRestrictionsDescription(c.list), c.expected);
}

TEST(EnumTexts, ItemEffectNumbersDescriptionsAndSuffixes) {
  World w;
  // The index counts from 0. STUN_CHANCE has two numbers, 5 and 2, as its formatted description
  // below shows, so index 1 gives 2. An index past the end or below zero gives 0 and does not
  // fail.
  EXPECT_EQ(EnumUtils::GetCustomItemEffectValue(CustomItemEffect::STUN_CHANCE, 1), 2);
  EXPECT_EQ(EnumUtils::GetCustomItemEffectValue(CustomItemEffect::STUN_CHANCE, 2), 0);
  EXPECT_EQ(EnumUtils::GetCustomItemEffectValue(CustomItemEffect::STUN_CHANCE, -1), 0);
  // The last argument gives the direction: with true the factor is above 1 (1.2), with false below
  // 1 (0.5). CHEAT_DEATH has no numbers and gives 1.0, which changes nothing when multiplied.
  EXPECT_FLOAT_EQ(EnumUtils::GetCustomItemEffectModifier(CustomItemEffect::DAMAGE_DECREASE, 0, false), 0.5f);
  EXPECT_FLOAT_EQ(EnumUtils::GetCustomItemEffectModifier(CustomItemEffect::IMPROVED_ATTACK_SPEED, 0, true), 1.2f);
  EXPECT_FLOAT_EQ(EnumUtils::GetCustomItemEffectModifier(CustomItemEffect::CHEAT_DEATH, 0, true), 1.0f);
  // A value outside the enumeration gives an empty list.
  EXPECT_TRUE(EnumUtils::GetCustomItemEffectArguments(static_cast<CustomItemEffect>(40)).empty());

  // The suffix brings its own leading space, so it can be put straight after an item name. NONE
  // gives a fully empty text, without a stray space.
  EXPECT_EQ(EnumUtils::GetItemSuffix(CustomItemEffect::DOUBLE_MONEY_CHANCE), " item__suffix__double_money_chance");
  EXPECT_EQ(EnumUtils::GetItemSuffix(CustomItemEffect::NONE), "");
  EXPECT_EQ(EnumUtils::GetCustomItemEffectDescription(CustomItemEffect::NONE), "");
  EXPECT_EQ(EnumUtils::GetCustomItemEffectDescription(CustomItemEffect::STUN_CHANCE), "item__effect__stun_chance");

  // The fixed numbers are the description's format arguments.
  auto& store = w.Phrases("English");
  // These texts replace the shipped wording, so the expected results depend only on the
  // placeholders and the fixed numbers, not on the table.
  store.AddTranslation("English", "item__effect__stun_chance").Text = "{0}% to stun for {1}s";
  store.AddTranslation("English", "item__effect__cheat_death").Text = "Cheats death {0}";
  TomeLocalization::UpdateTranslations();
  EXPECT_EQ(EnumUtils::GetCustomItemEffectDescription(CustomItemEffect::STUN_CHANCE), "5% to stun for 2s");
  // An effect without numbers leaves the placeholder standing as written; formatting neither fails
  // nor blanks it.
  EXPECT_EQ(EnumUtils::GetCustomItemEffectDescription(CustomItemEffect::CHEAT_DEATH), "Cheats death {0}");
}

TEST(EnumTexts, SuffixesAndStatNamesByStatDamageTypeAndWand) {
  World w;
  struct Case {
    RPGStatType stat;
    AttackDamageType damage;
    CustomItemType item;
    const char* suffix;
    const char* statName;
  };
  // An elemental damage type such as FIRE takes the suffix over from the stat, while BLEED,
  // PHYSICAL, HEAL and NONE leave it to the stat. The stat name does not depend on the damage
  // type: both Strength rows give the same one. A wand turns ranged damage into magic damage in
  // both texts, a bow does not. Health, Lifesteal and Parry have no name phrase and show the
  // enumeration name instead, and Parry has no suffix either.
  const Case cases[] = {
      {RPGStatType::Strength, AttackDamageType::FIRE, CustomItemType::SWORD, " item__suffix__element_fire", "item__buff__strength"},
      {RPGStatType::Strength, AttackDamageType::BLEED, CustomItemType::SWORD, " item__suffix__strength", "item__buff__strength"},
      {RPGStatType::MinDamage, AttackDamageType::NONE, CustomItemType::AXE, " item__suffix__min_damage", "item__buff__min_melee_damage"},
      {RPGStatType::MaxMeleeDamage, AttackDamageType::PHYSICAL, CustomItemType::AXE, " item__suffix__max_damage", "item__buff__max_melee_damage"},
      {RPGStatType::MinRangedDamage, AttackDamageType::NONE, CustomItemType::WAND, " item__suffix__min_magic_damage", "item__buff__min_magic_damage"},
      {RPGStatType::MaxRangedDamage, AttackDamageType::HEAL, CustomItemType::BOW, " item__suffix__max_ranged_damage", "item__buff__max_ranged_damage"},
      {RPGStatType::Health, AttackDamageType::NONE, CustomItemType::ARMOR, " item__suffix__health", "RPGStatType: Health"},
      {RPGStatType::Lifesteal, AttackDamageType::NONE, CustomItemType::SWORD, " item__suffix__lifesteal", "RPGStatType: Lifesteal"},
      {RPGStatType::Parry, AttackDamageType::NONE, CustomItemType::SHIELD, "", "RPGStatType: Parry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statName);
    EXPECT_EQ(EnumUtils::GetItemSuffix(c.stat, c.damage, c.item), c.suffix);
    EXPECT_EQ(EnumUtils::GetStatName(c.stat, c.item), c.statName);
  }
}

TEST(EnumTexts, AdAndPurchaseFailures) {
  World w;
  const std::string head = "main__general__connection_dialog__load_failure";
  const std::string reason = "ad_connection_dialog__load_failure_reason__";
  engine::LogCapture log;
  // The flag selects which set of codes applies, so the same number can mean different things: 3
  // is a network error with false but "no fill" with true, where the network error is 2.
  EXPECT_EQ(EnumUtils::GetAdLoadingErrorMessage(3, false), head + "\n" + reason + "network_error");
  EXPECT_EQ(EnumUtils::GetAdLoadingErrorMessage(2, true), head + "\n" + reason + "network_error");
  EXPECT_EQ(EnumUtils::GetAdLoadingErrorMessage(3, true), head + "\n" + reason + "no_fill");
  EXPECT_EQ(EnumUtils::GetAdLoadingErrorMessage(1, true), head + "\n" + reason + "invalid_request");
  // Must stay ahead of the next call, which does log a warning: known codes are handled silently.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
  // An unknown code is written directly behind the first phrase, with no space between, and falls
  // back to the internal error reason. The code is also logged.
  EXPECT_EQ(EnumUtils::GetAdLoadingErrorMessage(17, true), head + "17\n" + reason + "internal_error");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "AdLoading error code: 17"));

  // Only the part before a colon is matched, after spaces around it are removed, so details added
  // to the reason do no harm. The match is case-sensitive: "usercancelled" ends up as unknown,
  // just like a missing reason.
  const std::pair<std::optional<std::string>, const char*> reasons[] = {
      {"UserCancelled: the player closed the dialog", "inapp__purchase_failed_reason__user_cancelled"},
      {"  PaymentDeclined ", "inapp__purchase_failed_reason__payment_declined"},
      {"DuplicateTransaction", "inapp__purchase_failed_reason__duplicate_transaction"},
      {"usercancelled", "inapp__purchase_failed_reason__unknown"},
      {"Unknown", "inapp__purchase_failed_reason__unknown"},
      {std::nullopt, "inapp__purchase_failed_reason__unknown"},
  };
  for (const auto& [text, key] : reasons) EXPECT_EQ(EnumUtils::GetPurchaseFailureReasonTranslation(text), key);
}

TEST(EnumTexts, SmallQuestions) {
  World w;
  EXPECT_TRUE(EnumUtils::IsKey(CustomItemType::KEY_BRONZE));
  // A chronicle page is a quest item and does not count as a key.
  EXPECT_FALSE(EnumUtils::IsKey(CustomItemType::QUEST_CHRONICLE_PAGE));
  EXPECT_TRUE(EnumUtils::IsMageSkill(Skill::MAGE__BLINK));
  EXPECT_TRUE(EnumUtils::IsMageSkill(Skill::MAGE__FASTER_REFRESH));
  EXPECT_FALSE(EnumUtils::IsMageSkill(Skill::RANGER__PREY_ON_WEAK));
  EXPECT_EQ(EnumUtils::GetDamageTypeTranslation(AttackDamageType::POISON), "item__damage__type__poison");
  // Physical damage has no text of its own and gives an empty string, not a key.
  EXPECT_EQ(EnumUtils::GetDamageTypeTranslation(AttackDamageType::PHYSICAL), "");
  EXPECT_EQ(EnumUtils::GetShrineBuffTranslation(ShrineBuffType::ENERGY), "shrine_buff__energy");
}

// Every enumeration text the game shows has an English phrase.
TEST(EnumTexts, TheEnglishTableCoversEveryEnumerationText) {
  World w;
  w.Phrases("English");
  // Texts are gathered first and checked together at the end. When an enumeration gains a value,
  // the matching loop limit below has to be raised, or the new value is not looked at.
  std::vector<std::string> texts;
  for (int c = 1; c <= 3; ++c) texts.push_back(EnumUtils::GetClassName(static_cast<CharacterClass>(c)));
  // One slot count for each bag size: 4 is small, 8 medium and 16 large.
  for (int slots : {4, 8, 16}) {
    CustomBag bag;
    bag.slotCount = slots;
    texts.push_back(EnumUtils::GetBagName(&bag));
  }
  for (int d = 1; d <= 15; ++d) texts.push_back(EnumUtils::GetDifficulty(static_cast<Difficulty>(d)));
  for (int r = 0; r <= 15; ++r) texts.push_back(EnumUtils::GetRarity(static_cast<CustomRarity>(r)));
  // Added by name, as the loop above stops at 15.
  texts.push_back(EnumUtils::GetRarity(CustomRarity::UNIQUE));
  for (int f = 0; f <= 23; ++f) {
    auto floor = static_cast<DungeonFloor>(f);
    texts.push_back(EnumUtils::GetLevelName(CustomLocation::CITY, floor));
    texts.push_back(EnumUtils::GetLevelName(CustomLocation::DUNGEON, floor));
    // Boss names are asked for only on floors that have a boss room, while city and dungeon names
    // are needed for all 24 floors.
    if (EnumUtils::HasBossLevel(floor)) texts.push_back(EnumUtils::GetLevelName(CustomLocation::DUNGEON_BOSS, floor));
  }
  std::vector<CustomEnchantRestriction> everything;
  for (int r = 1; r <= 18; ++r) everything.push_back(static_cast<CustomEnchantRestriction>(r));
  texts.push_back(EnumUtils::GetEnchantRestrictionsDescription(everything));
  // With all three armour kinds in the list they fold into one line, so the full list never
  // reaches the phrases for the single kinds. This call and the next one cover light, medium and
  // heavy.
  texts.push_back(EnumUtils::GetEnchantRestrictionsDescription({CustomEnchantRestriction::LIGHT_ARMOR,
                                                                CustomEnchantRestriction::MEDIUM_ARMOR}));
  texts.push_back(EnumUtils::GetEnchantRestrictionsDescription({CustomEnchantRestriction::HEAVY_ARMOR}));
  for (int e = 1; e <= 16; ++e) {
    texts.push_back(EnumUtils::GetCustomItemEffectDescription(static_cast<CustomItemEffect>(e)));
    texts.push_back(EnumUtils::GetItemSuffix(static_cast<CustomItemEffect>(e)));
  }
  // A sword and a wand are enough to reach both wordings of the ranged damage stats, physical and
  // magic.
  for (RPGStatType stat : kAllRPGStatTypes)
    for (CustomItemType item : {CustomItemType::SWORD, CustomItemType::WAND}) {
      texts.push_back(EnumUtils::GetItemSuffix(stat, AttackDamageType::NONE, item));
      texts.push_back(EnumUtils::GetStatName(stat, item));
    }
  for (int d = 0; d <= 8; ++d) {
    // With no stat given, a suffix can come only from the damage type, which brings out the
    // elemental ones.
    texts.push_back(EnumUtils::GetItemSuffix(RPGStatType::None, static_cast<AttackDamageType>(d), CustomItemType::SWORD));
    texts.push_back(EnumUtils::GetDamageTypeTranslation(static_cast<AttackDamageType>(d)));
  }
  // With true, codes 1 to 3 are the invalid request, the network error and the missing fill.
  for (int code = 0; code <= 3; ++code) texts.push_back(EnumUtils::GetAdLoadingErrorMessage(code, true));
  for (const char* reason : {"SignatureInvalid", "ExistingPurchasePending", "ProductUnavailable", "PurchasingUnavailable",
                             "UserCancelled", "PaymentDeclined", "DuplicateTransaction", "Other"})
    texts.push_back(EnumUtils::GetPurchaseFailureReasonTranslation(std::string(reason)));
  for (int b = 0; b <= 3; ++b) texts.push_back(EnumUtils::GetShrineBuffTranslation(static_cast<ShrineBuffType>(b)));

  // The keys contain a double underscore, so finding one means a lookup fell back to its key.
  // Empty texts pass, which matters for values that have none, such as physical damage or the
  // Parry suffix.
  for (const std::string& text : texts) EXPECT_EQ(text.find("__"), std::string::npos) << text;
}

}  // namespace
