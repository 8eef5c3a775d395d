// What a killed monster leaves: its bag with items and gold, a boss's gem outside replays, gold
// joining the gold the hero carries, and nothing at all from a creature that may drop nothing.
#include <gtest/gtest.h>

#include "combat/WardenCharacter.h"
#include "dungeon/LevelManager.h"
#include "engine/audio/AudioSource.h"
#include "foundation/AudioManager.h"
#include "foundation/Sound.h"
#include "items/CustomItem.h"
#include "items/tests/LootTestScene.h"
#include "session/GamePrefs.h"
#include "session/ProgressLedger.h"
#include "types/Difficulty.h"
#include "world/StepTriggers.h"

namespace game::test {
namespace {

// Each case spawns an enemy with a chosen type and amount of gold, kills it through its death
// sequence and then examines the bags that name it as their source. The fixture supplies what the
// drop depends on: a dungeon floor, two distinguishable bag assets, the hero's gear and a combat
// track. Cases that rely on chance reseed before every kill, so a failing seed can be repeated
// from its trace. Hero, floor and boss state carry over from one kill to the next within a test,
// so a case that kills several bosses clears isBossDefeated between them.
constexpr float kDelta = 0.02f;

class EnemyLoot : public testing::Test {
 protected:
  EnemyLoot() {
    levels.difficultySettings.push_back({Difficulty::NORMAL, 1.0f, 1.0f, 1.0f});
    levels.currentDifficulty = Difficulty::NORMAL;
    levels.currentLocation = CustomLocation::DUNGEON;
    levels.currentFloor = DungeonFloor::MINES_2;
    // The two assets differ in name so that a test can tell from the dropped object which one was
    // used.
    scene.items.lootDrop = &Bag("loot bag");
    scene.items.moneyDrop = &Bag("money bag");
    combatTrack->name = "COMBAT";
    combatTrack->clip = engine::AudioClip::Create("COMBAT_01", 100.0f);
    // With no fade-out the channel can fall silent within the three frames that Kill steps, so
    // isPlaying can be checked right afterwards.
    combatTrack->fadeOutTime = 0.0f;
    audio.combatMusicSource = &combatChannel;
    audio.SetCombatMusic(combatTrack);
    rt().Step(kDelta);
  }
  // The ledger cache is static and outlives the fixture; dropping it keeps the replay test's entry
  // from being answered out of the cache in a later test.
  void TearDown() override { ProgressLedger::InvalidateCache(); }
  engine::Runtime& rt() { return scene.stats.rt; }

  engine::SceneObject& Bag(const std::string& name) {
    engine::SceneObject& bag = rt().CreateAsset(name);
    bag.AddComponent<LootDropTrigger>();
    return bag;
  }
  EnemyCharacter& Enemy(CharacterType type, int money, bool dropForbidden = false) {
    EnemyCharacter& e = scene.stats.AddEnemy("Orc", 10, [&](EnemyCharacter& enemy, EnemyStats& stats) {
      enemy.characterType = type;
      enemy.lootType = CustomLootType::COMMON_ENEMY_LOOT;
      stats.money = money;
      stats.dropForbidden = dropForbidden;
    });
    rt().Step(kDelta);
    return e;
  }
  // Kills the enemy through the death sequence; the bags that lie on the level afterwards.
  std::vector<LootDropTrigger*> Kill(EnemyCharacter& enemy) {
    enemy.Death("Hero");
    rt().StepFrames(3, kDelta);
    std::vector<LootDropTrigger*> bags;
    // Bags from earlier kills in the same test may still lie on the level, so only those whose
    // source is this enemy count.
    for (LootDropTrigger* bag : rt().FindAll<LootDropTrigger>())
      if (bag->lootSourceCharacter.Get() == &enemy) bags.push_back(bag);
    return bags;
  }
  // Counts entries, not amounts: a single MONEY item worth 40 counts as 1.
  static int Count(const LootDropTrigger& bag, CustomItemType type) {
    int n = 0;
    for (const auto& item : bag.lootItems) n += item->itemType == type ? 1 : 0;
    return n;
  }
  // Gold can lie in the bag's own money field or in MONEY items, so both are summed; a bag with
  // money 0 and one MONEY item priced 40 gives 40.
  static std::int32_t Gold(const LootDropTrigger& bag) {
    std::int32_t gold = bag.money;
    for (const auto& item : bag.lootItems)
      if (item->itemType == CustomItemType::MONEY) gold += item->price;
    return gold;
  }

  // Must stay the first field: the initializers below create their objects through rt(), which
  // reaches into scene.
  LootScene<WardenCharacter> scene;
  LevelManager& levels = rt().CreateObject("LevelManager").AddComponent<LevelManager>();
  AudioManager& audio = rt().CreateObject("AudioManager").AddComponent<AudioManager>();
  engine::AudioSource& combatChannel = rt().CreateObject("CombatMusic").AddComponent<engine::AudioSource>();
  MusicPtr combatTrack = std::make_shared<Music>();
};

TEST_F(EnemyLoot, AKilledEnemyLeavesOneBagWithItsItemsAndGold) {
  int lootBags = 0, moneyBags = 0;
  for (int seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    SeedAll(seed);
    EnemyCharacter& orc = Enemy(CharacterType::NORMAL, 40);
    const std::vector<LootDropTrigger*> bags = Kill(orc);
    ASSERT_EQ(bags.size(), 1u);
    const LootDropTrigger& bag = *bags[0];
    EXPECT_GT(Gold(bag), 0);
    if (bag.lootItems.empty()) {
      ++moneyBags;
      EXPECT_NE(bag.sceneObject().GetName().find("money bag"), std::string::npos);
    } else {
      ++lootBags;
      // Beside other items the gold is itself one item, and the money field stays 0 so that it
      // isn't counted twice.
      EXPECT_EQ(Count(bag, CustomItemType::MONEY), 1);
      EXPECT_EQ(bag.money, 0);
    }
  }
  // Both kinds of bag must turn up among the 30 seeds, otherwise one branch above was never
  // checked.
  EXPECT_GT(moneyBags, 0);
  EXPECT_GT(lootBags, 0);
}

TEST_F(EnemyLoot, ABossAlwaysAddsAGemButNotOnAReplayedFloor) {
  SeedAll(3);
  // The music has to be playing before the kill, or finding it silent afterwards would prove
  // nothing.
  audio.PlayCombatMusic();
  ASSERT_TRUE(combatChannel.isPlaying());
  EnemyCharacter& boss = Enemy(CharacterType::BOSS, 100);
  std::vector<LootDropTrigger*> bags = Kill(boss);
  ASSERT_EQ(bags.size(), 1u);
  EXPECT_EQ(Count(*bags[0], CustomItemType::GEM), 1);
  EXPECT_FALSE(combatChannel.isPlaying());

  // Replayed paid progress: no gem (a new level, so the boss may drop again).
  scene.data.isBossDefeated = false;
  scene.hero.playerId = "hero-replay";
  scene.hero.charPlaythroughsFinished = 0;
  levels.currentFloor = DungeonFloor::HALLS_3;
  // The id before the bar equals the playerId set above, which ties the entry to this hero. The
  // cache is dropped after saving so that the next query reads the new list.
  GamePrefs::SaveStringList(GamePrefKey::CHARACTER_PROGRESS_LEDGER, {"hero-replay|500"});
  ProgressLedger::InvalidateCache();
  ASSERT_TRUE(ProgressLedger::IsReplayNow());
  EnemyCharacter& again = Enemy(CharacterType::BOSS, 100);
  bags = Kill(again);
  ASSERT_EQ(bags.size(), 1u);
  EXPECT_EQ(Count(*bags[0], CustomItemType::GEM), 0);
}

TEST_F(EnemyLoot, AForbiddenDropGivesNothingButABossStillEndsTheCombatMusic) {
  for (CharacterType type : {CharacterType::NORMAL, CharacterType::BOSS}) {
    SCOPED_TRACE(static_cast<int>(type));
    audio.PlayCombatMusic();
    // The enemy carries 100 gold, so an empty result comes from the flag and not from having
    // nothing to drop.
    EnemyCharacter& raised = Enemy(type, 100, true);
    EXPECT_TRUE(Kill(raised).empty());
    EXPECT_EQ(combatChannel.isPlaying(), type != CharacterType::BOSS);
    combatChannel.Stop();
  }
}

// A boss always leaves items (its gem), so its gold goes the way of a loot bag.
TEST_F(EnemyLoot, GoldJoinsTheGoldTheHeroCarriesAndOnlyADoubleGoesIntoTheBag) {
  auto carried = CustomItemGenerator::GenerateMoney(CustomItemType::MONEY, 10);
  // The cast pointer shares ownership with carried, so gold added to the hero's item shows up in
  // carried->price.
  scene.Gear().AddLoot(std::static_pointer_cast<CustomItem>(carried));
  for (int seed = 1; seed <= 10; ++seed) {
    SCOPED_TRACE(seed);
    SeedAll(seed);
    scene.data.isBossDefeated = false;
    // Read anew on each pass, because the price keeps growing from kill to kill.
    const std::int32_t before = carried->price;
    const std::vector<LootDropTrigger*> bags = Kill(Enemy(CharacterType::BOSS, 40));
    ASSERT_EQ(bags.size(), 1u);
    EXPECT_GT(carried->price, before);
    // The hero wears nothing that doubles gold: none in the bag.
    EXPECT_EQ(Count(*bags[0], CustomItemType::MONEY), 0);
    EXPECT_EQ(bags[0]->money, 0);
  }
  // Without carried gold the bag holds it.
  scene.Gear().lootedItems.clear();
  scene.data.isBossDefeated = false;
  const std::vector<LootDropTrigger*> bags = Kill(Enemy(CharacterType::BOSS, 40));
  ASSERT_EQ(bags.size(), 1u);
  EXPECT_EQ(Count(*bags[0], CustomItemType::MONEY), 1);
  EXPECT_GT(Gold(*bags[0]), 0);
}

TEST_F(EnemyLoot, NoItemsAndNoGoldLeaveNoBag) {
  levels.currentFloor = DungeonFloor::TUTORIAL;
  levels.currentLocation = CustomLocation::DUNGEON;
  ASSERT_TRUE(LevelManager::IsStartLevel());
  // No loot tables: no items; the start level: no gem; and no gold.
  scene.items.lootGenerator = nullptr;
  for (int seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    SeedAll(seed);
    EXPECT_TRUE(Kill(Enemy(CharacterType::NORMAL, 0)).empty());
  }
  // Gold alone goes into the money bag.
  const std::vector<LootDropTrigger*> bags = Kill(Enemy(CharacterType::NORMAL, 30));
  ASSERT_EQ(bags.size(), 1u);
  // With no loot generator there are no items, so the gold sits in the money field instead of in a
  // MONEY item.
  EXPECT_TRUE(bags[0]->lootItems.empty());
  EXPECT_GT(bags[0]->money, 0);
}

}  // namespace
}  // namespace game::test
