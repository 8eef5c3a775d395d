// Loot tables: the tiered rarity roll with magic find, the device-wide unique pity counter, the
// dispatch by loot type (tutorial, elite, quest objects, fallback, test kit), keys and stat
// elixirs, and the hand-over to the hero's loot list.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "dungeon/LevelManager.h"
#include "items/CustomBag.h"
#include "items/CustomPotion.h"
#include "items/EquipmentKinds.h"
#include "items/PlayerEquipment.h"
#include "items/tests/LootTestScene.h"
#include "session/GamePrefs.h"
#include "types/Difficulty.h"
#include "types/GamePrefKey.h"
#include "world/QuestManager.h"

namespace game {
namespace {

using L = CustomLootType;
using R = CustomRarity;
using T = CustomItemType;
using Slot = CustomSlotType;
using Loot = CustomLootTypeGenerator;

// Key of the stored miss count. Several tests write it directly to start close to the threshold,
// because walking there takes thousands of rolls.
constexpr const char* kPity = GamePrefKey::UNIQUE_SCROLL_UNSUCCESSFULL_DROP_COUNT;

// Called before each sampled roll, so a loop over seed numbers draws the same sample on each run.
void Seed(int seed) { test::SeedAll(seed); }

// A multiset keeps duplicates but forgets order, so comparing two of them checks exactly which
// kinds dropped and how often. Each entry is dereferenced, so the list must not hold null items.
std::multiset<T> Types(const Loot::ItemList& items) {
  std::multiset<T> types;
  for (const auto& item : items) types.insert(item->itemType);
  return types;
}

// At level 1 the step down still gives COMMON, since nothing lies below it. At level 90 two steps
// up from DIVINE_3 would pass DIVINE_4, yet the result stays there, so DIVINE_5 needs the divine5
// column. That column has no effect at level 60: with plus2 and divine5 both at 100 the result is
// still DIVINE_4.
TEST(LootRarityRoll, TiersFollowTheHeroLevelAndOnlyItsOwnRollGivesDivineFive) {
  const Loot loot;
  const struct {
    int level;
    // Chances in percent for one tier below the level's base tier, the base itself, one and two
    // tiers above it, and the separate DIVINE_5 roll. With values of just 0 and 100 the outcome
    // cannot depend on the seed.
    float minus, base, plus1, plus2, divine5;
    R expected;
  } rows[] = {
      {1, 100, 0, 0, 0, 0, R::COMMON},       {1, 0, 100, 0, 0, 0, R::COMMON},        {1, 0, 0, 100, 0, 0, R::UNCOMMON},
      {1, 0, 0, 0, 100, 0, R::RARE},         {1, 0, 0, 0, 0, 100, R::NONE},          {1, 0, 0, 0, 0, 0, R::NONE},
      {25, 100, 0, 0, 0, 0, R::EXCEPTIONAL}, {25, 0, 0, 0, 100, 0, R::EPIC},        {60, 100, 0, 0, 0, 0, R::DIVINE},
      {60, 0, 0, 0, 100, 100, R::DIVINE_4},  {70, 100, 0, 0, 0, 0, R::DIVINE_2},     {70, 0, 100, 0, 0, 0, R::DIVINE_3},
      {80, 0, 0, 100, 0, 0, R::DIVINE_4},    {90, 0, 100, 0, 0, 0, R::DIVINE_3},     {90, 0, 0, 0, 100, 0, R::DIVINE_4},
      {90, 0, 0, 0, 0, 100, R::DIVINE_5},    {90, 100, 0, 0, 0, 0, R::DIVINE_2},
  };
  for (const auto& row : rows)
    for (int seed = 1; seed <= 20; ++seed) {
      Seed(seed);
      // Magic find is 0 and both flags are off, so neither a bonus nor the pity counter can change
      // what the row's chances decide.
      EXPECT_EQ(loot.GetLootDropRarity(row.minus, row.base, row.plus1, row.plus2, row.divine5, 0, row.level, 0, false,
                                       false),
                row.expected)
          << "level " << row.level << " seed " << seed;
    }
}

// A single 50 % chance for COMMON is sampled over 200 seeds. Without a bonus about 100 hits are
// expected; the bonus scales the chance itself, 50 * (1 + 100 / 100) = 100, instead of adding a
// second roll.
TEST(LootRarityRoll, MagicFindRaisesEveryChanceInProportion) {
  const Loot loot;
  int withoutBonus = 0, withBonus = 0;
  for (int seed = 1; seed <= 200; ++seed) {
    Seed(seed);
    withoutBonus += loot.GetLootDropRarity(0, 50, 0, 0, 0, 0, 1, 0, false, false) == R::COMMON;
    withBonus += loot.GetLootDropRarity(0, 50, 0, 0, 0, 0, 1, 100, false, false) == R::COMMON;
  }
  // The band of 60 to 140 is more than five standard deviations (about 7 hits) wide on either side
  // of 100, so a change in how random numbers are drawn should not break it.
  EXPECT_GT(withoutBonus, 60);
  EXPECT_LT(withoutBonus, 140);
  EXPECT_EQ(withBonus, 200);  // 50 % with 100 % magic find is certain
}

TEST(LootRarityRoll, ABossDropsAsAnEliteWhileItsFloorIsReplayed) {
  test::StatScene scene;
  EnemyCharacter& boss = scene.AddEnemy("Boss", 100, [](EnemyCharacter& e, EnemyStats&) { e.characterType = CharacterType::BOSS; });
  const Loot loot;
  std::map<R, int> live, replayed;
  for (int seed = 1; seed <= 400; ++seed) {
    Seed(seed);
    // The two calls differ in the last argument alone, the replay flag. The same boss therefore
    // uses its own row in the first call and the elite row in the second.
    ++live[loot.GetRarityBasedOnEnemy(&boss, 1, 0, false, false)];
    ++replayed[loot.GetRarityBasedOnEnemy(&boss, 1, 0, false, true)];
  }
  // Both rows drop always at level 1; the boss row's step up is 50 %, the elite row's 5 %.
  EXPECT_EQ(live[R::NONE] + replayed[R::NONE], 0);
  EXPECT_GT(live[R::UNCOMMON] + live[R::RARE], 200);
  // The elite row's 5 % step up gives about 20 of 400 kills. A replay that still used the boss row
  // would land far above 60.
  EXPECT_LT(replayed[R::UNCOMMON] + replayed[R::RARE], 60);
}

// The threshold is 5000 misses at 0 % magic find, and the counter must exceed it: the 5000th miss
// still gives NONE, the next one raises the count to 5001 and turns into a unique. The exact count
// also relies on the stored value being 0 when the test starts.
TEST(LootPity, TheMissAfterTheThresholdDropsAUniqueAndResetsTheCounter) {
  test::StatScene scene;
  engine::LogCapture log;
  const Loot loot;
  // With each chance at zero the ordinary roll can give nothing but NONE, so a UNIQUE from this
  // helper can come from the pity counter alone.
  const auto roll = [&](float magicFind, bool uniqueAllowed, bool replay) {
    return loot.GetLootDropRarity(0, 0, 0, 0, 0, 0, 1, magicFind, uniqueAllowed, replay);
  };
  Seed(11);
  // ASSERT stops at the first early drop and prints its number; carrying on would repeat the
  // failure with a counter that had already been reset.
  for (int miss = 1; miss <= 5000; ++miss) ASSERT_EQ(roll(0, true, false), R::NONE) << miss;
  EXPECT_EQ(GamePrefs::LoadLong(kPity), 5000);
  // Checked before the next roll, because the capture keeps its lines and could not tell later
  // when the message was written.
  EXPECT_FALSE(log.ContainsSubstring(engine::LogLevel::Info, "Unsuccesful treshold reached"));
  EXPECT_EQ(roll(0, true, false), R::UNIQUE);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Unsuccesful treshold reached. Dropping unique: 5001"));
  EXPECT_EQ(GamePrefs::LoadLong(kPity), 0);

  // Replays and floors without uniques neither raise nor spend it.
  GamePrefs::SaveLong(kPity, 6000);
  // 6000 is already past the threshold, so an eligible roll would drop a unique at once. NONE
  // together with an unchanged counter shows that either flag keeps the roll away from the counter
  // altogether.
  EXPECT_EQ(roll(0, true, true), R::NONE);
  EXPECT_EQ(roll(0, false, false), R::NONE);
  EXPECT_EQ(GamePrefs::LoadLong(kPity), 6000);

  // 100 % magic find halves the threshold.
  GamePrefs::SaveLong(kPity, 2499);
  // The threshold is now 5000 / 2 = 2500. This miss raises 2499 to 2500, which is not yet over it;
  // the following one reaches 2501 and drops.
  EXPECT_EQ(roll(100, true, false), R::NONE);
  EXPECT_EQ(roll(100, true, false), R::UNIQUE);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Unsuccesful treshold reached. Dropping unique: 2501"));
}

// Gives each test a fresh scene with a Ranger as hero, plus helpers that add enemies and a level
// manager to it.
class LootDrops : public ::testing::Test {
 protected:
  test::LootScene<RangerCharacter> scene;
  // Declared after scene, since members are initialised in that order and this reference binds to
  // a part of it.
  Loot& loot = scene.loot;

  EnemyCharacter& Enemy(CharacterType type = CharacterType::NORMAL, T key = T::NONE) {
    return scene.stats.AddEnemy("Enemy", 100, [&](EnemyCharacter& e, EnemyStats&) {
      e.characterType = type;
      e.dropKeyType = key;
    });
  }
  void SetMagicFind(float value) { scene.hero.Stats()->MagicFindStat()->SetStatBaseValue(value); }
  // Puts a level manager into the scene whose settings list holds just the given difficulty. A
  // test that switches difficulty later replaces the list and currentDifficulty together.
  LevelManager& Levels(DungeonFloor floor, Difficulty difficulty) {
    LevelManager& levels = scene.stats.rt.CreateObject("LevelManager").AddComponent<LevelManager>();
    levels.difficultySettings.push_back({difficulty, 1.0f, 1.0f, 1.0f});
    levels.currentDifficulty = difficulty;
    levels.currentFloor = floor;
    levels.currentLocation = CustomLocation::DUNGEON;
    return levels;
  }
};

TEST_F(LootDrops, ThePityCounterDropsAUniqueScrollFromAKill) {
  // One below the count that drops, so the first missed roll of the kill becomes 5001 and yields
  // the unique.
  GamePrefs::SaveLong(kPity, 5000);
  EnemyCharacter& goblin = Enemy();
  Seed(3);
  Loot::ItemList items;
  // The return value is the rolled rarity; the items themselves are put into the list passed in.
  EXPECT_EQ(loot.CreateLoot_Enemy(&goblin, items), R::UNIQUE);
  ASSERT_FALSE(items.empty());
  const auto* scroll = dynamic_cast<const CustomEnchantScroll*>(items.front().get());
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->rarity, R::UNIQUE);
  EXPECT_NE(scroll->itemEffect, CustomItemEffect::NONE);
  // A Ranger is never offered the two-handed effects.
  EXPECT_NE(scroll->itemEffect, CustomItemEffect::POWER_ATTACK_ABSORB);
  EXPECT_NE(scroll->itemEffect, CustomItemEffect::IMPROVED_ATTACK_SPEED);
  EXPECT_EQ(GamePrefs::LoadLong(kPity), 0);
}

TEST_F(LootDrops, KeysFollowTheEnemyEvenWithoutAHeroAndMostKillsDropNothingElse) {
  EnemyCharacter& keeper = Enemy(CharacterType::NORMAL, T::KEY_SILVER);
  const std::multiset<T> keyOnly{T::KEY_SILVER};
  int keyOnlyKills = 0;
  for (int seed = 1; seed <= 50; ++seed) {
    Seed(seed);
    // Equality with the one-element multiset means the key dropped and nothing came with it.
    keyOnlyKills += Types(loot.GenerateItems(&keeper, L::COMMON_ENEMY_LOOT)) == keyOnly;
  }
  EXPECT_GT(keyOnlyKills, 40);  // a normal enemy at level 1 mostly rolls NONE
  // The key is tied to the loot type as well as to the enemy: with a chest type or NONE the same
  // keeper yields no silver key.
  for (const L type : {L::COMMON_CHEST_LOOT, L::NONE}) EXPECT_EQ(Types(loot.GenerateItems(&keeper, type)).count(T::KEY_SILVER), 0u);

  // The hero is really removed, not just hidden, and the assert below confirms it before the kills
  // are sampled. Nothing after this point may use scene.hero or its gear.
  scene.hero.sceneObject().SetActive(false);
  scene.stats.rt.Destroy(&scene.hero.sceneObject());
  scene.stats.rt.StepFrames(1, 0.02f);
  ASSERT_EQ(CharacterManager::GetPlayerCharacter(), nullptr);
  for (int seed = 1; seed <= 20; ++seed) {
    Seed(seed);
    Loot::ItemList items;
    // Without a hero the rarity roll reports NONE for each seed, yet the key is still added to the
    // list.
    EXPECT_EQ(loot.CreateLoot_New(&keeper, items), R::NONE);
    EXPECT_EQ(Types(items), keyOnly);
  }
}

TEST_F(LootDrops, StatElixirsComeWithTheUniqueChanceTimesThreeButNeverOnTheTutorialFloor) {
  EnemyCharacter& boss = Enemy(CharacterType::BOSS);
  EnemyCharacter& goblin = Enemy();
  const std::set<T> elixirs{T::ELIXIR_OF_STRENGTH, T::ELIXIR_OF_DEXTERITY, T::ELIXIR_OF_VITALITY,
                            T::ELIXIR_OF_INTELLIGENCE};
  // Kills one enemy under seeds 1 to count and returns the number of elixirs found. Uniques are
  // added to the caller's variable without clearing it, so the caller resets it between phases.
  const auto kills = [&](const EnemyCharacter& enemy, int count, int* uniques) {
    int found = 0;
    for (int seed = 1; seed <= count; ++seed) {
      Seed(seed);
      Loot::ItemList items;
      *uniques += loot.CreateLoot_New(&enemy, items) == R::UNIQUE;
      for (const auto& item : items)
        if (elixirs.count(item->itemType)) {
          ++found;
          EXPECT_EQ(item->price, 0);
          EXPECT_EQ(item->inventorySlot, CustomItem::SLOT_NOT_ASSIGNED);
        }
    }
    return found;
  };
  int uniques = 0;
  // 3 % for a boss, 0.03 % for a normal enemy.
  const int fromBosses = kills(boss, 3000, &uniques);
  // 3 % of 3000 kills is about 90 elixirs, with room on both sides. For the goblin 0.03 % of 3000
  // is about one, hence the limit of 5 below.
  EXPECT_GT(fromBosses, 50);
  EXPECT_LT(fromBosses, 140);
  EXPECT_LE(kills(goblin, 3000, &uniques), 5);
  EXPECT_GT(uniques, 0);

  // The tutorial floor on NORMAL: no elixir, no unique and no pity count.
  Levels(DungeonFloor::TUTORIAL, Difficulty::NORMAL);
  // Guards the phase below: if the floor were not recognised as the start level, the zeros would
  // be testing the wrong rule.
  ASSERT_TRUE(LevelManager::IsStartLevel());
  // Far past the threshold, so a single roll that still consulted the counter would show up as a
  // unique and a reset value. Likewise 1000 boss kills at 3 % would bring about 30 elixirs, so
  // finding none is not luck.
  GamePrefs::SaveLong(kPity, 9000);
  uniques = 0;
  EXPECT_EQ(kills(boss, 1000, &uniques), 0);
  EXPECT_EQ(uniques, 0);
  EXPECT_EQ(GamePrefs::LoadLong(kPity), 9000);
}

// The class's own stat has weight 2 against 1 for each of the other three: 2 / 5 = 0.4 and 1 / 5 =
// 0.2. Without a class the four are equal at 0.25.
TEST(StatElixirs, TheClassStatComesTwiceAsOftenAsEachOther) {
  const struct {
    CharacterClass cls;
    T favoured;
  } rows[] = {{CharacterClass::RANGER, T::ELIXIR_OF_DEXTERITY},
              {CharacterClass::MAGE, T::ELIXIR_OF_INTELLIGENCE},
              {CharacterClass::WARDEN, T::ELIXIR_OF_STRENGTH},
              {CharacterClass::NONE, T::NONE}};
  for (const auto& row : rows) {
    std::map<T, int> counts;
    Probability::rnd().SetSeed(5);
    for (int n = 0; n < 5000; ++n) ++counts[CustomPermanentStatElixir::CreateRandom(row.cls)->itemType];
    // The loop below visits just the types that were drawn, so an elixir that never came up would
    // go unnoticed without this check.
    ASSERT_EQ(counts.size(), 4u);
    for (const auto& [type, count] : counts) {
      const double share = count / 5000.0;
      const double expected = row.favoured == T::NONE ? 0.25 : type == row.favoured ? 0.4 : 0.2;
      EXPECT_NEAR(share, expected, 0.03) << ToString(type) << " class " << static_cast<int>(row.cls);
    }
  }
}

TEST_F(LootDrops, TutorialLootsGiveWhatTheHeroLacks) {
  // GenerateItems builds the items without handing them to the hero, so repeated calls see the
  // same gear until the test equips something. The null enemy shows that these loots need no kill.
  const auto types = [&](L kind) { return Types(loot.GenerateItems(nullptr, kind)); };
  EXPECT_EQ(types(L::TUTORIAL_LOOT_01), (std::multiset<T>{T::POTION, T::SWORD}));
  EXPECT_EQ(types(L::TUTORIAL_LOOT_02), std::multiset<T>{T::SHIELD});
  EXPECT_EQ(types(L::TUTORIAL_LOOT_03), std::multiset<T>{T::BOW});
  const Loot::ItemList fourth = loot.GenerateItems(nullptr, L::TUTORIAL_LOOT_04);
  // Must hold before the list is indexed; the order scroll, money, chest piece is part of what is
  // checked.
  ASSERT_EQ(fourth.size(), 3u);
  const auto* scroll = dynamic_cast<const CustomEnchantScroll*>(fourth[0].get());
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->rarity, R::COMMON);
  EXPECT_GT(scroll->bonuses.Get(RPGStatType::Vitality), 0);
  EXPECT_EQ(fourth[1]->itemType, T::MONEY);
  EXPECT_EQ(fourth[1]->price, 150);
  const auto* chest = dynamic_cast<const CustomArmor*>(fourth[2].get());
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(chest->rarity, R::UNCOMMON);
  EXPECT_EQ(chest->armorType, CustomArmorType::MEDIUM);

  // A hero lacking only the potion gets just the potion; owning both, 10 gold.
  auto sword = CustomItemGenerator::GenerateSword(R::BASIC);
  scene.Gear().EquipItem(sword);
  // The sword is now owned and drops out, while the potion is still missing. The consolation gold
  // appears once neither is lacking.
  EXPECT_EQ(types(L::TUTORIAL_LOOT_01), std::multiset<T>{T::POTION});
  scene.Gear().EquipItem(CustomItemGenerator::GenerateBasicPotion());
  const Loot::ItemList gold = loot.GenerateItems(nullptr, L::TUTORIAL_LOOT_01);
  ASSERT_EQ(gold.size(), 1u);
  EXPECT_EQ(gold[0]->itemType, T::MONEY);
  EXPECT_EQ(gold[0]->price, 10);
  // An owned scroll (or enchanted item) and chest piece leave the fourth loot empty.
  scene.Gear().AddLoot(CustomItemGenerator::GenerateEnchantScroll(R::COMMON));
  scene.Gear().EquipItem(CustomItemGenerator::GenerateChest(R::COMMON, CustomArmorType::MEDIUM));
  // The scroll merely lies in the loot list while the chest piece is worn, and both count as
  // owned. The 150 gold disappears along with them.
  EXPECT_TRUE(loot.GenerateItems(nullptr, L::TUTORIAL_LOOT_04).empty());
}

TEST_F(LootDrops, TheFirstMinesEliteWeaponDropsOncePerDeviceOnNormalOnly) {
  constexpr const char* kOnce = GamePrefKey::MINES_1_ELITE_LOOT_DROPPED_ONCE;
  LevelManager& levels = Levels(DungeonFloor::MINES_1, Difficulty::HELL);
  EnemyCharacter& elite = Enemy(CharacterType::ELITE);
  // The items are ignored here; what matters is that a kill on HELL does not use up the one-time
  // drop by setting the stored flag.
  loot.GenerateItems(&elite, L::MINES_1_ELITE_LOOT);
  EXPECT_FALSE(GamePrefs::LoadBool(kOnce));

  levels.difficultySettings = {{Difficulty::NORMAL, 1.0f, 1.0f, 1.0f}};
  levels.currentDifficulty = Difficulty::NORMAL;
  // The first kill on NORMAL gives the fixed weapon alone, an uncommon bow with elemental damage,
  // and sets the stored flag that sends later kills to the ordinary elite row.
  const Loot::ItemList first = loot.GenerateItems(&elite, L::MINES_1_ELITE_LOOT);
  ASSERT_EQ(first.size(), 1u);
  const auto* bow = dynamic_cast<const CustomWeapon*>(first[0].get());
  ASSERT_NE(bow, nullptr);
  EXPECT_EQ(bow->itemType, T::BOW);
  EXPECT_EQ(bow->rarity, R::UNCOMMON);
  EXPECT_GT(bow->bonuses->Get(RPGStatType::ElementalDamage), 0);
  EXPECT_TRUE(GamePrefs::LoadBool(kOnce));
  // Afterwards the elite drops like any elite: its row always drops a random item at level 1.
  for (int seed = 1; seed <= 10; ++seed) {
    Seed(seed);
    EXPECT_FALSE(loot.GenerateItems(&elite, L::MINES_1_ELITE_LOOT).empty()) << seed;
  }
  EXPECT_TRUE(GamePrefs::LoadBool(kOnce));
}

TEST_F(LootDrops, QuestObjectsDropWhileAnOpenQuestWantsThemAndTheHeroLacksThem) {
  QuestManager& quests = scene.stats.rt.CreateObject("QuestManager").AddComponent<QuestManager>();
  QuestManager::Quest skull;
  skull.requiresItem = T::QUEST_BONE_SKULL;
  skull.state = QuestState::AVAILABLE;
  // push_back stores a copy, so later state changes must go through quests.quests[0]; changing
  // skull would have no effect.
  quests.quests.push_back(skull);
  const auto count = [&](L kind, T type) { return Types(loot.GenerateItems(nullptr, kind)).count(type); };
  EXPECT_EQ(count(L::QUEST_BONE_SKULL, T::QUEST_BONE_SKULL), 0u);  // not taken yet
  quests.quests[0].state = QuestState::STARTED;
  EXPECT_EQ(count(L::QUEST_BONE_SKULL, T::QUEST_BONE_SKULL), 1u);
  quests.quests[0].state = QuestState::FINISHED;
  // A FINISHED quest still counts as open for the drop, as long as the hero does not have the
  // skull.
  EXPECT_EQ(count(L::QUEST_BONE_SKULL, T::QUEST_BONE_SKULL), 1u);
  scene.Gear().AddLoot(CustomItemGenerator::GenerateQuestItem(T::QUEST_BONE_SKULL));
  // Having the skull in the loot list is enough to stop the drop, even though the quest state has
  // not changed.
  EXPECT_EQ(count(L::QUEST_BONE_SKULL, T::QUEST_BONE_SKULL), 0u);
  // The dragon heart asks no quest.
  EXPECT_EQ(count(L::QUEST_DRAGON_HEART, T::QUEST_DRAGON_HEART), 1u);
  // No quest in the list asks for the map, so unlike the dragon heart it stays out.
  EXPECT_EQ(count(L::QUEST_TEMPLE_MAP, T::QUEST_TEMPLE_MAP), 0u);
}

// The random equipment comes first and the key last. Without an enemy there is no key and one item
// remains, while the type NONE gives nothing at all, not even the keeper's key.
TEST_F(LootDrops, TheFallbackRuleGivesOneRandomItemAndTheKey) {
  EnemyCharacter& keeper = Enemy(CharacterType::NORMAL, T::KEY_BRONZE);
  for (int seed = 1; seed <= 20; ++seed) {
    Seed(seed);
    const Loot::ItemList items = loot.GenerateItems(&keeper, L::RARE_SARCOPHAGUS_LOOT);
    ASSERT_EQ(items.size(), 2u) << seed;
    EXPECT_NE(dynamic_cast<const CustomEquipment*>(items[0].get()), nullptr);
    EXPECT_EQ(items[1]->itemType, T::KEY_BRONZE);
    EXPECT_EQ(loot.GenerateItems(nullptr, L::RARE_SARCOPHAGUS_LOOT).size(), 1u);
  }
  EXPECT_TRUE(loot.GenerateItems(&keeper, L::NONE).empty());
  EXPECT_EQ(loot.GenerateItem(L::NONE), nullptr);
}

TEST_F(LootDrops, DropsGoToTheFrontOfTheLootListWithTheirLogLines) {
  auto ring = CustomItemGenerator::GenerateRing(R::RARE);
  auto key = Loot::GenerateKey(T::KEY_GOLD);
  // The null entry in the middle must be skipped without cutting off the key behind it.
  const Loot::ItemList prepared{ring, nullptr, key};
  EXPECT_TRUE(Loot::DropItems(L::COMMON_CHEST_LOOT, &prepared));
  ASSERT_EQ(scene.Gear().lootedItems.size(), 2u);
  // Each item is pushed to the front in turn, so the list ends up reversed: the ring goes in first
  // and the key then moves ahead of it.
  EXPECT_EQ(*std::next(scene.Gear().lootedItems.begin(), 0), key);
  EXPECT_EQ(*std::next(scene.Gear().lootedItems.begin(), 1), ring);
  EXPECT_TRUE(scene.log.Contains(engine::LogLevel::Info, "Item dropped RARE item: " + ring->ItemName()));
  EXPECT_TRUE(scene.log.Contains(engine::LogLevel::Info, "Item dropped COMMON item: " + key->ItemName()));
  // A null list and an empty one both report false and add nothing; the final size of 3 is ring,
  // key and the exit key alone.
  EXPECT_FALSE(Loot::DropItems(L::COMMON_CHEST_LOOT, nullptr));
  const Loot::ItemList empty;
  EXPECT_FALSE(Loot::DropItems(L::COMMON_CHEST_LOOT, &empty));
  Loot::DropKey(T::KEY_EXIT);
  EXPECT_EQ(scene.Gear().lootedItems.front()->itemType, T::KEY_EXIT);
  EXPECT_TRUE(scene.log.ContainsSubstring(engine::LogLevel::Info, "Received item: "));
  EXPECT_EQ(scene.Gear().lootedItems.size(), 3u);
}

// The kit holds two main-hand weapons for this class, so equipping the second takes the first off.
// The displaced one must end up in the inventory or the loot list.
TEST(LootTestKit, AWardensAxeTakenOffForTheMaceIsKept) {
  test::LootScene<WardenCharacter> scene;
  const Loot::ItemList kit = scene.loot.GenerateItems(nullptr, L::TEST_EQUIP);
  ASSERT_TRUE(Loot::DropItems(L::TEST_EQUIP, &kit));
  ASSERT_NE(scene.Gear().EquippedItem(Slot::MAIN_WEAPON), nullptr);
  EXPECT_EQ(scene.Gear().EquippedItem(Slot::MAIN_WEAPON)->itemType, T::MACE);
  // Every kit item is worn, carried or in the loot list: none is lost.
  for (const auto& item : kit) {
    // The reference cast throws std::bad_cast if a kit item is not equipment, which fails the test
    // instead of reading a wrong slot.
    const auto& wearable = dynamic_cast<const CustomEquipment&>(*item);
    const auto& gear = scene.Gear();
    const bool kept = gear.EquippedItem(wearable.slotType) == &wearable ||
                      std::find(gear.inventoryItems.begin(), gear.inventoryItems.end(), item) != gear.inventoryItems.end() ||
                      std::find(gear.lootedItems.begin(), gear.lootedItems.end(), item) != gear.lootedItems.end();
    EXPECT_TRUE(kept) << ToString(item->itemType);
  }
}

TEST_F(LootDrops, TheTestKitReplacesTheWornItemsOfTheClass) {
  scene.SetLevel(30);  // static ELITE, kit at MASTER
  auto old = CustomItemGenerator::GenerateHelmet(R::COMMON, CustomArmorType::MEDIUM);
  scene.Gear().EquipItem(old);
  // Taken after the old helmet is equipped and before the kit is dropped, so the difference is the
  // sale price alone.
  const std::int64_t before = scene.Gear().money;
  Seed(2);
  const Loot::ItemList kit = loot.GenerateItems(nullptr, L::TEST_EQUIP);
  std::multiset<T> expected{T::POTION, T::RING,      T::AMULET, T::HELMET, T::ARMOR, T::BOOTS, T::GLOVES,
                            T::SHOULDERS, T::BELT, T::BAG,    T::SWORD,  T::BOW,   T::SHIELD};
  EXPECT_EQ(Types(kit), expected);
  for (const auto& item : kit) {
    // The two weapons follow the hero's static rarity at level 30, while the remaining pieces use
    // the kit's higher tier.
    const R want = item->itemType == T::SWORD || item->itemType == T::BOW ? R::ELITE : R::MASTER;
    EXPECT_EQ(item->GetRarity(), want) << ToString(item->itemType);
  }
  ASSERT_TRUE(Loot::DropItems(L::TEST_EQUIP, &kit));
  EXPECT_EQ(scene.Gear().money, before + old->SellPrice());  // the old helmet was sold
  // The local variable still holds the old helmet, so its address cannot be reused by a new item
  // and the comparison stays meaningful.
  EXPECT_NE(scene.Gear().EquippedItem(Slot::HELMET), old.get());
  // What the hero can use is worn (but the bag, which has no slot); the rest waits in the inventory.
  for (const auto& item : kit) {
    const auto& wearable = dynamic_cast<const CustomEquipment&>(*item);
    const bool worn = scene.Gear().EquippedItem(wearable.slotType) == &wearable;
    const bool carried = std::find(scene.Gear().inventoryItems.begin(), scene.Gear().inventoryItems.end(), item) != scene.Gear().inventoryItems.end();
    // Two bools that differ mean exactly one is true: an item may be neither lost nor both worn
    // and carried.
    EXPECT_NE(worn, carried) << ToString(item->itemType);
    EXPECT_EQ(worn, item->CanUse() && item->itemType != T::BAG) << ToString(item->itemType);
  }
  // In contrast to an ordinary drop, the kit leaves nothing waiting in the loot list here.
  EXPECT_TRUE(scene.Gear().lootedItems.empty());
}

}  // namespace
}  // namespace game
