// Quest reward items: the kind of every reward id by class and difficulty, the reward rarity
// capped at DIVINE_4, lower scrolls, class armour without an armour bonus and fiery weapons.
#include <gtest/gtest.h>

#include <set>

#include "items/CustomBag.h"
#include "items/CustomPotion.h"
#include "items/EquipmentKinds.h"
#include "items/tests/LootTestScene.h"
#include "types/Difficulty.h"

namespace game {
namespace {

using Id = QuestItemId;
using R = CustomRarity;
using T = CustomItemType;
using Loot = CustomLootTypeGenerator;

// Generates quest rewards through the static GenerateQuestItem and checks their kind, rarity,
// armour weight and bonuses. The call takes nothing but a reward id, so each test steers it
// through its LootScene: the hero's level decides the rarity, while loadCharacterClass and
// loadDifficulty in the game data decide the kind. These have to be set before the call. Where a
// reward is random, a test repeats it over a run of seeds and collects the results in a set,
// because a single roll can't show the whole range.
TEST(QuestRewards, KindOfEveryRewardByClassAndDifficulty) {
  test::LootScene<WardenCharacter> scene;
  scene.SetLevel(30);  // ELITE rewards, three bonuses each
  // Kinds picked at random share one set; a row that uses it passes only if all three turn up over
  // its seeds and nothing else does.
  const std::set<T> melee{T::SWORD, T::AXE, T::MACE};
  const std::set<T> twoHanded{T::TWO_HANDED_AXE, T::TWO_HANDED_HAMMER, T::TWO_HANDED_SWORD};
  const struct {
    Id id;
    Difficulty difficulty;
    // Goes into the game data alone. The scene's hero stays a Warden in the Mage and Ranger rows,
    // so the kind has to follow the loaded class.
    CharacterClass cls;
    std::set<T> kinds;  // empty: no item
  } rows[] = {
      {Id::QUEST_02_ITEM_1, Difficulty::NORMAL, CharacterClass::WARDEN, {T::SHOULDERS}},
      {Id::QUEST_02_ITEM_1, Difficulty::NIGHTMARE, CharacterClass::WARDEN, {T::HELMET}},
      {Id::QUEST_02_ITEM_2, Difficulty::NORMAL, CharacterClass::WARDEN, {T::HELMET}},
      {Id::QUEST_02_ITEM_2, Difficulty::HELL, CharacterClass::WARDEN, {T::ENCHANT_SCROLL}},
      {Id::QUEST_03_ITEM_1, Difficulty::NORMAL, CharacterClass::WARDEN, {T::ENCHANT_SCROLL}},
      {Id::QUEST_03_ITEM_2, Difficulty::NORMAL, CharacterClass::MAGE, {T::BOOK}},
      {Id::QUEST_03_ITEM_2, Difficulty::NORMAL, CharacterClass::RANGER, {T::SHIELD}},
      {Id::QUEST_05_ITEM_1, Difficulty::NORMAL, CharacterClass::WARDEN, {T::BOOTS}},
      {Id::QUEST_05_ITEM_2, Difficulty::NORMAL, CharacterClass::WARDEN, {T::DISENCHANT_SCROLL}},
      {Id::QUEST_05_ITEM_2, Difficulty::HELL, CharacterClass::WARDEN, {T::GLOVES}},
      {Id::QUEST_07_ITEM_1, Difficulty::NORMAL, CharacterClass::MAGE, {T::BOOK}},
      {Id::QUEST_07_ITEM_2, Difficulty::NORMAL, CharacterClass::WARDEN, {T::POTION}},
      {Id::QUEST_10_ITEM_1, Difficulty::NORMAL, CharacterClass::WARDEN, {T::AMULET}},
      {Id::QUEST_10_ITEM_1, Difficulty::HELL, CharacterClass::WARDEN, {T::ENCHANT_SCROLL}},
      {Id::QUEST_10_ITEM_2, Difficulty::NORMAL, CharacterClass::WARDEN, {T::RING}},
      {Id::QUEST_10_ITEM_2, Difficulty::HELL, CharacterClass::WARDEN, {T::RING, T::AMULET}},
      {Id::QUEST_11_ITEM_1, Difficulty::NORMAL, CharacterClass::WARDEN, {T::SHOULDERS}},
      {Id::QUEST_11_ITEM_2, Difficulty::NORMAL, CharacterClass::WARDEN, {T::BELT}},
      {Id::QUEST_11_ITEM_2, Difficulty::HELL, CharacterClass::WARDEN, {T::SHOULDERS, T::BELT}},
      {Id::QUEST_13_ITEM_1, Difficulty::NORMAL, CharacterClass::WARDEN, twoHanded},
      {Id::QUEST_13_ITEM_1, Difficulty::NORMAL, CharacterClass::MAGE, {T::WAND}},
      {Id::QUEST_13_ITEM_1, Difficulty::NORMAL, CharacterClass::RANGER, {T::BOW}},
      {Id::QUEST_13_ITEM_2, Difficulty::NORMAL, CharacterClass::MAGE, {T::BOOK}},
      {Id::QUEST_13_ITEM_2, Difficulty::NORMAL, CharacterClass::RANGER, melee},
      {Id::QUEST_14_ITEM_1, Difficulty::NORMAL, CharacterClass::WARDEN, {T::HELMET}},
      {Id::QUEST_14_ITEM_2, Difficulty::NORMAL, CharacterClass::WARDEN, {T::BAG}},
      {Id::QUEST_14_ITEM_2, Difficulty::HELL, CharacterClass::WARDEN, {T::ENCHANT_SCROLL}},
      {Id::QUEST_16_ITEM_1, Difficulty::NORMAL, CharacterClass::RANGER, {T::SHIELD}},
      {Id::QUEST_16_ITEM_2, Difficulty::NORMAL, CharacterClass::WARDEN, {T::POTION}},
      {Id::QUEST_19_ITEM_1, Difficulty::NORMAL, CharacterClass::WARDEN, {T::BOOTS}},
      {Id::QUEST_19_ITEM_2, Difficulty::NORMAL, CharacterClass::WARDEN, {T::BELT}},
      {Id::QUEST_20_ITEM_1, Difficulty::NORMAL, CharacterClass::WARDEN, {T::RING}},
      {Id::QUEST_20_ITEM_2, Difficulty::NORMAL, CharacterClass::WARDEN, {T::AMULET}},
      {Id::QUEST_21_ITEM_1, Difficulty::NORMAL, CharacterClass::WARDEN, {T::POTION}},
      {Id::QUEST_21_ITEM_2, Difficulty::NORMAL, CharacterClass::WARDEN, {T::ENCHANT_SCROLL}},
      {Id::QUEST_22_ITEM_1, Difficulty::NORMAL, CharacterClass::WARDEN, {T::SHIELD}},
      {Id::QUEST_22_ITEM_2, Difficulty::NORMAL, CharacterClass::WARDEN, {T::GLOVES}},
      {Id::QUEST_23_ITEM_1, Difficulty::NORMAL, CharacterClass::WARDEN, {T::HELMET}},
      {Id::QUEST_23_ITEM_2, Difficulty::NORMAL, CharacterClass::WARDEN, {T::BAG}},
      {Id::QUEST_24_ITEM_1, Difficulty::NORMAL, CharacterClass::WARDEN, {T::ARMOR}},
      {Id::QUEST_24_ITEM_2, Difficulty::NORMAL, CharacterClass::WARDEN, {T::ENCHANT_SCROLL}},
      {Id::QUEST_25_ITEM_1, Difficulty::NORMAL, CharacterClass::WARDEN, {T::SHOULDERS}},
      {Id::QUEST_25_ITEM_2, Difficulty::NORMAL, CharacterClass::WARDEN, {T::BOOTS}},
      {Id::QUEST_26_ITEM_1, Difficulty::NORMAL, CharacterClass::WARDEN, {T::BELT}},
      {Id::QUEST_26_ITEM_2, Difficulty::NORMAL, CharacterClass::WARDEN, {T::POTION}},
      {Id::NONE, Difficulty::NORMAL, CharacterClass::WARDEN, {}},
      {Id::QUEST_06_ITEM_1, Difficulty::NORMAL, CharacterClass::WARDEN, {}},
      {Id::QUEST_09_ITEM_2, Difficulty::NORMAL, CharacterClass::WARDEN, {}},
      {Id::QUEST_12_ITEM_1, Difficulty::NORMAL, CharacterClass::WARDEN, {}},
      {Id::QUEST_15_ITEM_2, Difficulty::NORMAL, CharacterClass::WARDEN, {}},
      {Id::ALL, Difficulty::NORMAL, CharacterClass::WARDEN, {}},
  };
  for (const auto& row : rows) {
    // Both values stay in the scene until the next row overwrites them, so each row sets the pair,
    // even where it equals the row before.
    scene.data.loadDifficulty = row.difficulty;
    scene.data.loadCharacterClass = row.cls;
    std::set<T> seen;
    for (int seed = 1; seed <= 30; ++seed) {
      // Restarting the shared generator for each roll keeps its draws independent of the rows that
      // ran earlier, so rows can be added or moved without changing the results of others.
      Probability::rnd().SetSeed(seed);
      const std::shared_ptr<CustomItem> item = Loot::GenerateQuestItem(row.id);
      // An id without a reward must give null on all 30 seeds. The continue also keeps the null
      // item away from the dereference below.
      if (row.kinds.empty()) {
        EXPECT_EQ(item, nullptr) << static_cast<int>(row.id);
        continue;
      }
      // Fatal on purpose: the next line reads through the pointer, and EXPECT_NE would carry on
      // into a null.
      ASSERT_NE(item, nullptr) << static_cast<int>(row.id);
      seen.insert(item->itemType);
      // Rewards carry no armour bonus, except the Mage's plain book and the off-hands that
      // forbid magic resistance instead.
      const auto* equipment = dynamic_cast<const CustomEquipment*>(item.get());
      // Leaves out items that aren't equipment and equipment without a bonus set, as neither has a
      // bonus to look up. Their kind is already recorded in seen.
      if (!equipment || !equipment->bonuses) continue;
      // The exceptions go by id, not by kind. The QUEST_16_ITEM_1 shield is checked for magic
      // resistance and may carry armour; QUEST_13_ITEM_2 is exempt from both checks, for the
      // Ranger's melee weapon as well as the Mage's book. The book and shield of QUEST_03_ITEM_2
      // still fall under the armour check.
      if (row.id == Id::QUEST_16_ITEM_1) {
        EXPECT_EQ(equipment->bonuses->Get(RPGStatType::MagicResistance), 0);
      } else if (row.id != Id::QUEST_13_ITEM_2) {
        EXPECT_EQ(equipment->bonuses->Get(RPGStatType::Armor), 0) << static_cast<int>(row.id);
      }
    }
    if (!row.kinds.empty()) {
      // Set equality works both ways: an unexpected kind fails, and so does a listed one that
      // didn't appear. QUEST_10_ITEM_2 on HELL, for example, needs at least one ring and one
      // amulet in 30 rolls.
      EXPECT_EQ(seen, row.kinds) << static_cast<int>(row.id);
    }
  }
}

// The rows cover both ends of the scale. At level 1 the scroll stays COMMON instead of dropping to
// BASIC. At level 90 the static rarity is DIVINE_5, the reward is held at DIVINE_4 and the scroll
// is DIVINE_3, so the step down is taken from the capped rarity.
TEST(QuestRewards, RarityFollowsTheLevelUpToDivineFourAndScrollsComeAStepLower) {
  test::LootScene<RangerCharacter> scene;
  const struct {
    int level;
    R reward, scroll;
  } rows[] = {{1, R::COMMON, R::COMMON}, {12, R::OUTSTANDING, R::RARE}, {80, R::DIVINE_4, R::DIVINE_3}, {90, R::DIVINE_4, R::DIVINE_3}};
  for (const auto& row : rows) {
    scene.SetLevel(row.level);
    Probability::rnd().SetSeed(row.level);
    // QUEST_20_ITEM_1 is a ring and stands for the ordinary rewards; QUEST_03_ITEM_1 is an enchant
    // scroll on NORMAL, the scene's starting difficulty.
    EXPECT_EQ(Loot::GenerateQuestItem(Id::QUEST_20_ITEM_1)->GetRarity(), row.reward) << row.level;
    EXPECT_EQ(Loot::GenerateQuestItem(Id::QUEST_03_ITEM_1)->GetRarity(), row.scroll) << row.level;
  }
}

TEST(QuestRewards, ClassArmourCarriesTheClassWeight) {
  const struct {
    CharacterClass cls;
    CustomArmorType weight;
  } rows[] = {{CharacterClass::WARDEN, CustomArmorType::HEAVY},
              {CharacterClass::RANGER, CustomArmorType::MEDIUM},
              {CharacterClass::MAGE, CustomArmorType::LIGHT}};
  // The hero is a Mage throughout while the loaded class changes, so a weight taken from the hero
  // would fail the HEAVY and MEDIUM rows.
  test::LootScene<MageCharacter> scene;
  // Level 40 lies between ELITE at 30 and HEROIC at 51, where pieces carry several bonuses, so the
  // zero armour below isn't just the result of an empty bonus set.
  scene.SetLevel(40);
  for (const auto& row : rows) {
    scene.data.loadCharacterClass = row.cls;
    for (Id id : {Id::QUEST_02_ITEM_1, Id::QUEST_19_ITEM_1, Id::QUEST_24_ITEM_1, Id::QUEST_26_ITEM_1}) {
      // The cast gives null for a missing item and for one that isn't armour, so the assertion
      // after it catches both.
      const auto armor = std::dynamic_pointer_cast<CustomArmor>(Loot::GenerateQuestItem(id));
      ASSERT_NE(armor, nullptr);
      EXPECT_EQ(armor->armorType, row.weight);
      EXPECT_EQ(armor->bonuses->Get(RPGStatType::Armor), 0);
    }
  }
}

TEST(QuestRewards, ElementalRewardWeaponsBurnUnlessPhysical) {
  test::LootScene<WardenCharacter> scene;
  scene.SetLevel(30);
  std::set<AttackDamageType> types;
  // Each seed yields two weapons in a row from one sequence, 120 in all.
  for (int seed = 1; seed <= 60; ++seed) {
    Probability::rnd().SetSeed(seed);
    for (Id id : {Id::QUEST_13_ITEM_1, Id::QUEST_13_ITEM_2}) {
      const auto weapon = std::dynamic_pointer_cast<CustomWeapon>(Loot::GenerateQuestItem(id));
      ASSERT_NE(weapon, nullptr);
      EXPECT_GT(weapon->bonuses->Get(RPGStatType::ElementalDamage), 0);
      types.insert(weapon->damageType);
    }
  }
  // Exactly FIRE is accepted: a single weapon of another damage type among the 120 would add a
  // second element and fail.
  EXPECT_EQ(types, std::set<AttackDamageType>{AttackDamageType::FIRE});
}

}  // namespace
}  // namespace game
