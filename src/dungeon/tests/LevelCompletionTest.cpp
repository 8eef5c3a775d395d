// Finishing a level: the gems reaching the wallet, the leaderboard bonus, the counters, the next
// destination in the load fields, the stored hero, the ledger of paid floors and whether an
// interstitial may follow, for every kind of level a hero leaves.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dungeon/LevelManager.h"
#include "items/tests/LootTestScene.h"
#include "online/monetization/MultiAdManager.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/services/MobileServices.h"
#include "platform/services/NetworkReachability.h"
#include "records/IPlayerData.h"
#include "session/CustomSceneManager.h"
#include "session/GameManager.h"
#include "session/GamePrefs.h"
#include "session/GameScenes.h"
#include "session/ProgressLedger.h"
#include "types/Difficulty.h"
#include "types/GamePrefKey.h"
#include "world/QuestManager.h"

namespace game {
namespace {

using L = CustomLocation;
using F = DungeonFloor;
using D = Difficulty;

// A save record that counts what the level end asks of it.
class CountingRecord : public IPlayerData {
 public:
  // Set back to zero by the scenario table before each row; otherwise the save of one row would
  // satisfy the check of the next.
  int saves = 0;
  int difficultyResets = 0;
  std::int32_t GetPlayerLevel() const override { return 10; }
  void SavePlayerToData() override { ++saves; }
  void ResetForNextDifficulty() override { ++difficultyResets; }
};

// LevelManager::FinishLevel is static and is handed only the skip-city choice, so whatever else a
// level end depends on is put in place here: the managers as components in the runtime, the hero
// and GameData of the loot scene, and the stored preferences. A test places a level, notes the gem
// and score totals, finishes the level and compares the totals and the load fields.
class LevelCompletion : public ::testing::Test {
 protected:
  // Has to stay the first member: members are built in the order of their declaration, and rt,
  // data and hero are references into this scene, while the managers are created through rt.
  test::LootScene<WardenCharacter> scene;
  engine::Runtime& rt = scene.stats.rt;
  LevelManager& levels = rt.CreateObject("LevelManager").AddComponent<LevelManager>();
  MultiAdManager& ads = rt.CreateObject("MultiAdManager").AddComponent<MultiAdManager>();
  RemoteConfigManager& remote = rt.CreateObject("RemoteConfigManager").AddComponent<RemoteConfigManager>();
  QuestManager& quests = rt.CreateObject("QuestManager").AddComponent<QuestManager>();
  CustomSceneManager& scenes = rt.CreateObject("CustomSceneManager").AddComponent<CustomSceneManager>();
  // GameData gets the same record in the constructor, so the counters can be read here after the
  // level end has used it through IPlayerData.
  std::shared_ptr<CountingRecord> record = std::make_shared<CountingRecord>();
  GameData& data = scene.data;
  PlayerCharacter& hero = scene.hero;

  LevelCompletion() {
    ConfigureSceneTable(scenes);
    // One setting for each difficulty a row can start or end on. The last act moves on to the next
    // one, NORMAL to HARD or HELL to HELL_2; with this list empty the difficulty stays as it is.
    for (D d : {D::NORMAL, D::HARD, D::INSANE, D::IMPOSSIBLE, D::NIGHTMARE, D::HELL, D::HELL_2})
      levels.difficultySettings.push_back(DifficultySetting{d});
    data.playerData = record;
    // The ledger files its entries under this id. An entry such as hero-1|15 applies to this hero
    // only while the two ids agree.
    hero.playerId = "hero-1";
    levels.lastDungeonLocation = L::DUNGEON;
  }
  // The ledger cache is reached through static calls and is not part of the fixture, so it is
  // dropped here; the next test then reads its own stored ledger.
  void TearDown() override { ProgressLedger::InvalidateCache(); }

  // Writes the same place into the manager's current fields and into the load fields of GameData.
  // The load fields thus start at the level being left, and a different value after FinishLevel is
  // the destination it chose.
  void Place(L location, F floor, D difficulty = D::NORMAL) {
    levels.currentLocation = location;
    levels.currentFloor = floor;
    levels.currentDifficulty = difficulty;
    data.loadLocation = location;
    data.loadFloorNumber = floor;
    data.loadDifficulty = difficulty;
  }
  // Counted kills and counted enemies still standing on the level.
  void KillRatio(int kills, int alive) {
    // Kills are only a number, while the living are real enemies in the registry, and the ratio is
    // kills over both: 1 kill with 9 alive gives 0.10. Enemies from an earlier call stay
    // registered, so a test that calls this repeatedly has to clear the registry in between.
    scene.stats.manager->levelCountedKills = kills;
    // A placed enemy joins the registry by itself.
    for (int i = 0; i < alive; ++i) scene.stats.AddEnemy("Enemy" + std::to_string(i), 10);
  }
  // A running total that carries over from one finished level to the next, which is why the tests
  // compare differences and not the balance itself.
  static std::int64_t Gems() { return InAppPurchaseManager::GetCurrentGemCount(); }
  static std::int64_t Score() { return GamePrefs::LoadLong(GamePrefKey::USER_SCORE_BONUS, 0); }
  // Looks at Info lines only; errors are searched for directly in the log. Lines pile up until the
  // log is cleared, so a match may come from an earlier level of the same test.
  bool Logged(const std::string& part) const { return scene.log.ContainsSubstring(engine::LogLevel::Info, part); }
  // An interstitial waits: forced ads on (the default), one loaded once and now.
  void AdReady() {
    // This flag is stored in the preferences, apart from the loaded state of the moment. Without
    // it the decision ends early with the line about no ad loaded ever.
    GamePrefs::SaveBool(GamePrefKey::AT_LEAST_ONE_AD_LOADED_EVER, true);
    ads.interstitialRequestAllowed = true;
    ads.interstitialLoaded = true;
  }
};

// Every kind of level end, with what it pays and where it leads.
TEST_F(LevelCompletion, ScenarioTable) {
  // The gems and score are gains over the totals before the row, and the lines are parts of log
  // messages that must appear. The last two fields have defaults, so that most rows can leave them
  // out.
  struct Case {
    const char* name;
    L location;
    F floor;
    D difficulty;
    bool skipCity;
    // Zero of both means no counted enemies, and a floor then pays in full, 5 gems. That differs
    // from 0 kills with enemies alive, which takes the floor reward down to 0. A boss room is not
    // reduced: the mines' one pays its 10 with 3 enemies standing.
    int kills, alive;
    // The kill ratio does not scale the 5 gems of a floor in proportion: 0.10 pays 1, 0.20 pays 2,
    // 0.30 already pays 4 and 1.00 pays 5. The score bonus of 10 stays the same in all these rows.
    std::int64_t gems, score;
    L nextLocation;
    // With the city as the next location this is the floor that waits behind it: finishing MINES_1
    // loads the city with MINES_2 already set.
    F nextFloor;
    D nextDifficulty;
    // Zero for the two rows that leave without completing anything, the city and a floor whose
    // boss room is still ahead. Those rows pay neither gems nor score.
    int levelsFinished;
    std::vector<std::string> lines;
    // The ledger of paid floors before the row; a purchase made and an interstitial ready.
    const char* ledger = nullptr;
    bool bought = false;
  };
  // The rows share one scene, so the wallet, the score and the day of the tutorial reward carry
  // over from row to row. Skipping the city sends the hero from one floor straight to the next,
  // but not past the end of the last act: the HELL row asks for the skip and still lands in the
  // city, before MINES_1 on HELL_2.
  const Case cases[] = {
      {"leaving the city", L::CITY, F::MINES_2, D::NORMAL, false, 0, 0, 0, 0, L::DUNGEON, F::MINES_2, D::NORMAL, 0,
       {"Interstitial ad showing not enabled - wasLevelComplete: False"}},
      {"a floor with its boss room ahead", L::DUNGEON, F::MINES_2, D::NORMAL, false, 0, 0, 0, 0, L::DUNGEON_BOSS,
       F::MINES_2, D::NORMAL, 0, {"New current level: MINES_2"}},
      {"a floor with every counted enemy dead", L::DUNGEON, F::MINES_1, D::NORMAL, false, 4, 0, 5, 10, L::CITY,
       F::MINES_2, D::NORMAL, 1, {"Kill ratio gem rule: kills=4, ratio=1.00, gems 5/5"}},
      {"a floor left at a tenth killed", L::DUNGEON, F::HALLS_1, D::NORMAL, false, 1, 9, 1, 10, L::CITY, F::HALLS_2,
       D::NORMAL, 1, {"Kill ratio gem rule: kills=1, ratio=0.10, gems 1/5"}},
      {"a floor left at a fifth killed: halves to even", L::DUNGEON, F::HALLS_1, D::NORMAL, false, 1, 4, 2, 10,
       L::CITY, F::HALLS_2, D::NORMAL, 1, {"gems 2/5"}},
      {"a floor left at three tenths killed", L::DUNGEON, F::HALLS_1, D::NORMAL, true, 3, 7, 4, 10, L::DUNGEON,
       F::HALLS_2, D::NORMAL, 1, {"gems 4/5"}},
      {"the boss room of the mines", L::DUNGEON_BOSS, F::MINES_2, D::NORMAL, false, 0, 3, 10, 10, L::CITY, F::HALLS_1,
       D::NORMAL, 1, {"New current level: HALLS_1"}},
      {"the boss room of the mines, city skipped", L::DUNGEON_BOSS, F::MINES_2, D::NORMAL, true, 0, 0, 10, 10,
       L::DUNGEON, F::HALLS_1, D::NORMAL, 1, {}},
      {"the end of act 1", L::DUNGEON_BOSS, F::MOLTEN_CORE_3, D::NORMAL, false, 0, 0, 20, 50, L::CITY,
       F::ROCKY_HILLS_1, D::NORMAL, 1,
       {"PHASE: End of act reached: DUNGEON_BOSS - MOLTEN_CORE_3 on NORMAL ", "Difficulty: NORMAL",
        "Interstitial ad showing not enabled - wasLevelComplete: False"}},
      {"the end of act 1, city skipped", L::DUNGEON_BOSS, F::MOLTEN_CORE_3, D::NORMAL, true, 0, 0, 20, 50, L::DUNGEON,
       F::ROCKY_HILLS_1, D::NORMAL, 1, {}},
      {"the last act on HELL", L::DUNGEON_BOSS, F::TEMPLE_3, D::HELL, true, 0, 0, 20, 150, L::CITY, F::MINES_1,
       D::HELL_2, 1, {"Difficulty: HELL_2"}},
      {"the last act on NORMAL", L::DUNGEON_BOSS, F::TEMPLE_3, D::NORMAL, false, 0, 0, 20, 100, L::CITY, F::MINES_1,
       D::HARD, 1, {"Unlock achievement: HARD"}},
      // The next two rows run in this order on the same day.
      {"the tutorial, first time today", L::DUNGEON, F::TUTORIAL, D::NORMAL, false, 0, 0, 5, 5, L::CITY, F::MINES_1,
       D::NORMAL, 1, {"Show Interstitial not called due to: Current level is a tutorial"}},
      {"the tutorial again the same day", L::DUNGEON, F::TUTORIAL, D::NORMAL, false, 0, 0, 3, 5, L::CITY, F::MINES_1,
       D::NORMAL, 1, {"Tutorial full gem reward already consumed today. Applying repeat tutorial reward."}},
      {"a boss room already paid", L::DUNGEON_BOSS, F::MINES_2, D::NORMAL, false, 0, 0, 5, 10, L::CITY, F::HALLS_1,
       D::NORMAL, 1, {"Replay completion (already paid): floor=MINES_2 position=2 next unpaid=15"}, "hero-1|15"},
      {"a floor after a purchase, an interstitial ready", L::DUNGEON, F::HALLS_1, D::NORMAL, false, 0, 0, 5, 10,
       L::CITY, F::HALLS_2, D::NORMAL, 1, {"Show Interstitial not called due to: User has made a purchase"}, nullptr,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Place(c.location, c.floor, c.difficulty);
    scene.stats.manager->levelCountedKills = 0;
    // Without this the living of earlier rows would count again. The row with 1 kill and 4 alive
    // follows one with 9 alive, and its ratio would drop from 0.20 to 1 in 14, about 0.07.
    scene.stats.manager->enemyCharacters.clear();
    KillRatio(c.kills, c.alive);
    hero.charLevelsFinished = 0;
    hero.charPlaythroughsFinished = 0;
    // Two neighbouring rows finish the same boss room of the mines. If the entry of the first were
    // kept, the second would count as a replay and pay 5 gems where 10 are expected.
    GamePrefs::DeleteKey(GamePrefKey::CHARACTER_PROGRESS_LEDGER);
    // An entry is the hero's id and the next unpaid position. With 15 stored, MINES_2 at position
    // 2 has been paid before, so its boss room gives the 5 gems of a plain floor.
    if (c.ledger) GamePrefs::SaveStringList(GamePrefKey::CHARACTER_PROGRESS_LEDGER, {c.ledger});
    // Comes after both the deletion and the write, because the cache would otherwise still answer
    // with the ledger of the row before.
    ProgressLedger::InvalidateCache();
    GamePrefs::SaveInt(GamePrefKey::TOTAL_CONSUMABLE_BUYS, c.bought ? 1 : 0);
    if (c.bought) {
      scene.purchases.storeInitialized = true;
      // The one row with an ad ready: here the purchase, and not a missing ad, has to be what
      // holds the interstitial back. The flag that an ad was once loaded stays stored, so rows
      // added after this one would start with it.
      AdReady();
    }
    record->saves = 0;
    scene.log.Clear();
    // Taken last before the finish, so that the differences below hold this level end alone.
    const std::int64_t gems = Gems(), score = Score();

    // The result tells whether an interstitial is to follow, not whether the level was completed.
    // It is false in each row, also in those that pay.
    EXPECT_FALSE(LevelManager::FinishLevel(c.skipCity));

    EXPECT_EQ(Gems() - gems, c.gems);
    EXPECT_EQ(Score() - score, c.score);
    EXPECT_EQ(data.loadLocation, c.nextLocation);
    EXPECT_EQ(data.loadFloorNumber, c.nextFloor);
    EXPECT_EQ(data.loadDifficulty, c.nextDifficulty);
    EXPECT_EQ(hero.charLevelsFinished, c.levelsFinished);
    // Expected in the rows that pay nothing as well, since leaving the city or entering a boss
    // room also loads another level.
    EXPECT_TRUE(data.playerDataLoadingNeeded);
    EXPECT_TRUE(levels.levelFinished);
    // The live hero reaches the record at every level end.
    EXPECT_GE(record->saves, 1);
    for (const std::string& line : c.lines) EXPECT_TRUE(Logged(line)) << line;
    // No ad was ever loaded, or a purchase was made: none may follow.
    EXPECT_TRUE(Logged("InterstitialDecision: showInterstitialAd=False") ||
                Logged("Show Interstitial not called due to no ad loaded ever"));
    if (c.ledger) {
      EXPECT_EQ(ProgressLedger::GetNextUnpaid(std::string("hero-1")), 15);  // a replay never raises it
    }
  }
}

TEST_F(LevelCompletion, TheLastActStartsTheNextDifficulty) {
  quests.quests.push_back(Quest{});
  quests.quests[0].id = QuestId::QUEST_27_ACT7_BLOOD_PORTAL;
  quests.quests[0].state = QuestState::STARTED;
  // One step short of its end, so the single step taken at the temple is enough to finish the
  // quest.
  quests.quests[0].endProgress = 2;
  quests.quests[0].currentProgress = 1;
  std::vector<QuestState> changes;
  // Both handlers add to one list, which therefore shows the order across the two events. They
  // copy the state at that moment, because the quest is reset before FinishLevel returns and a
  // kept pointer would show UNAVAILABLE.
  quests.OnQuestUpdated.Add([&](Quest* quest, const QuestEventArgs&) { changes.push_back(quest->state); });
  quests.OnQuestCompleted.Add([&](Quest* quest, const QuestEventArgs&) { changes.push_back(quest->state); });
  // A value other than zero, without which the check for cleared enemy levels further down would
  // prove nothing.
  scene.stats.manager->enemyLevels.fill(7);
  Place(L::DUNGEON_BOSS, F::TEMPLE_3, D::HELL);
  LevelManager::FinishLevel(false);
  // The playthrough is counted twice, once on the hero and once in a stored total.
  EXPECT_EQ(hero.charPlaythroughsFinished, 1);
  EXPECT_EQ(GamePrefs::LoadInt(GamePrefKey::TOTAL_PLAYTHROUGHS_FINISHED, 0), 1);
  // The blood portal takes its last step at the temple, its rewards are all paid, and then every
  // quest starts over on the new difficulty.
  EXPECT_EQ(changes, (std::vector<QuestState>{QuestState::FINISHED, QuestState::COMPLETED}));
  EXPECT_EQ(quests.quests[0].state, QuestState::UNAVAILABLE);
  EXPECT_EQ(quests.quests[0].currentProgress, 0);
  EXPECT_EQ(quests.quests[0].itemIdSelected, QuestItemId::NONE);
  // HELL_2 has no achievement of its own.
  EXPECT_TRUE(platform::MobileServices::StandIn().unlockedAchievements().empty());
  EXPECT_EQ(scene.stats.manager->enemyLevels[0], 0);
  EXPECT_EQ(record->difficultyResets, 1);
  EXPECT_TRUE(data.showEndDialog);
  // The hero leaves from DUNGEON_BOSS, yet the location noted here is the plain dungeon.
  EXPECT_EQ(data.originalLocation, L::DUNGEON);
}

// The achievement belongs to the difficulty reached and not to the one just beaten: finishing
// NORMAL unlocks the one for HARD. Comparing the whole list also rules out a second unlock.
TEST_F(LevelCompletion, TheFirstDifficultyAchievementIsUnlocked) {
  Place(L::DUNGEON_BOSS, F::TEMPLE_3, D::NORMAL);
  LevelManager::FinishLevel(false);
  EXPECT_EQ(platform::MobileServices::StandIn().unlockedAchievements(), std::vector<std::string>{"HARD_DIFFICULTY"});
}

TEST_F(LevelCompletion, NoSettingForTheDifficultyKeepsItAndSaysSo) {
  levels.difficultySettings.clear();
  Place(L::DUNGEON_BOSS, F::TEMPLE_3, D::HELL);
  LevelManager::FinishLevel(false);
  // The floor still goes back to MINES_1, so the hero starts a new round on the same difficulty;
  // only the step to HELL_2 is left out, and an error is logged.
  EXPECT_EQ(data.loadDifficulty, D::HELL);
  EXPECT_EQ(data.loadFloorNumber, F::MINES_1);
  EXPECT_TRUE(scene.log.ContainsSubstring(engine::LogLevel::Error, "No difficulty setting for HELL"));
}

TEST_F(LevelCompletion, TheTutorialPaysFullGemsOncePerDay) {
  // Places the hero anew on each call, because the finish before it has moved the load fields on
  // to MINES_1. The score bonus is 5 each time, whatever the gems are.
  const auto finishTutorial = [&] {
    Place(L::DUNGEON, F::TUTORIAL);
    const std::int64_t before = Gems(), score = Score();
    LevelManager::FinishLevel(false);
    EXPECT_EQ(Score() - score, 5);
    // The reward noted in GameData has to match what the wallet really gained: 5 for the full
    // reward and 3 for a repeat.
    EXPECT_EQ(data.tutorialGemRewardForCurrentCompletion, Gems() - before);
    return Gems() - before;
  };
  EXPECT_EQ(finishTutorial(), 5);
  EXPECT_EQ(finishTutorial(), 3);
  EXPECT_TRUE(Logged("Tutorial full gem reward already consumed today. Applying repeat tutorial reward."));
  // The day of the full reward moves a day back: the next one pays in full again.
  const std::int64_t yesterday =
      GamePrefs::LoadLong(GamePrefKey::MONETIZATION_TUTORIAL_GEMS_LAST_RECEIVE_NETWORK_TIME, -1) -
      engine::TimeSpan::TicksPerDay;
  // The day of the reward is kept by network time and by local time. Both are moved, so that
  // neither still places the full reward on today.
  GamePrefs::SaveLong(GamePrefKey::MONETIZATION_TUTORIAL_GEMS_LAST_RECEIVE_NETWORK_TIME, yesterday);
  GamePrefs::SaveLong(GamePrefKey::MONETIZATION_TUTORIAL_GEMS_LAST_RECEIVE_LOCAL_TIME, yesterday);
  EXPECT_EQ(finishTutorial(), 5);
  // The tutorial never offers an interstitial.
  EXPECT_TRUE(Logged("Show Interstitial not called due to: Current level is a tutorial"));
}

TEST_F(LevelCompletion, AReplayedFloorPaysTheFloorRewardAndLeavesTheLedger) {
  // Paid up to the end of act 1 already (next unpaid: position 15).
  GamePrefs::SaveStringList(GamePrefKey::CHARACTER_PROGRESS_LEDGER, {"hero-1|15"});
  ProgressLedger::InvalidateCache();
  // A boss room or an act end replayed pays only what a floor pays.
  for (const auto& [location, floor] : {std::pair{L::DUNGEON_BOSS, F::MINES_2}, std::pair{L::DUNGEON, F::HALLS_1},
                                        std::pair{L::DUNGEON_BOSS, F::MOLTEN_CORE_3}}) {
    SCOPED_TRACE(ToString(floor));
    Place(location, floor);
    const std::int64_t gems = Gems(), score = Score();
    LevelManager::FinishLevel(false);
    // First completions of these would pay 10, 5 and 20 gems. As replays they pay 5 each, in full
    // because no counted enemies were placed, and the score bonus of the act end falls from 50 to
    // 10.
    EXPECT_EQ(Gems() - gems, 5);
    EXPECT_EQ(Score() - score, 10);
    EXPECT_EQ(ProgressLedger::GetNextUnpaid(std::string("hero-1")), 15);
  }
  EXPECT_TRUE(Logged("Replay completion (already paid): floor=MINES_2 position=2 next unpaid=15"));
}

TEST_F(LevelCompletion, AFloorPaidInFullRaisesTheLedger) {
  Place(L::DUNGEON, F::CAVES_1);
  LevelManager::FinishLevel(false);
  // The ledger holds the position after the one paid: CAVES_1 is floor 6, so 7 comes next,
  // although floors 1 to 5 were not finished in this test.
  EXPECT_EQ(ProgressLedger::GetNextUnpaid(std::string("hero-1")), 7);
  // Played again from an older save: the replay reward, the ledger stays.
  Place(L::DUNGEON, F::CAVES_1);
  KillRatio(0, 5);
  const std::int64_t gems = Gems();
  LevelManager::FinishLevel(false);
  EXPECT_EQ(Gems() - gems, 0);  // nothing killed: the kill ratio takes the whole floor reward
  // The reward before the kill ratio and the one after it are kept apart: 5 was possible, and 0
  // out of 5 killed leaves 0.
  EXPECT_EQ(data.dungeonFullGemRewardForCurrentCompletion, 5);
  EXPECT_EQ(data.dungeonGemRewardForCurrentCompletion, 0);
  EXPECT_EQ(ProgressLedger::GetNextUnpaid(std::string("hero-1")), 7);
}

TEST_F(LevelCompletion, InterstitialDecisionTable) {
  struct Case {
    const char* name;
    F floor;
    // Each refused row differs from the first, allowed one in a single condition or in the floor,
    // so the expected line can only come from that condition.
    bool bought, noAds, forcedOff, seenRewarded, seenAdRecently, loaded;
    bool expected;
    const char* line;
  };
  const Case cases[] = {
      {"a loaded ad after floor 3", F::HALLS_1, false, false, false, false, false, true, true, nullptr},
      {"below the first floor on NORMAL", F::MINES_1, false, false, false, false, false, true, false,
       "ShowInterstitialAdIfAllowedTo2 not called, original floor: 1, required minimum floor number: 3"},
      {"a purchase", F::HALLS_1, true, false, false, false, false, true, false,
       "Show Interstitial not called due to: User has made a purchase"},
      {"no-ads owned", F::HALLS_1, false, true, false, false, false, true, false,
       "Show Interstitial not called due to: User owns a no ads package"},
      {"forced ads off", F::HALLS_1, false, false, true, false, false, true, false,
       "Show Interstitial not called due to: Forced ads are not enabled"},
      {"a rewarded ad on the last floor", F::HALLS_1, false, false, false, true, false, true, false,
       "Show Interstitial not called due to: Rewarded ad was seen on the last floor"},
      {"too few floors since the last ad", F::HALLS_1, false, false, false, false, true, true, false,
       "ShowInterstitialAdIfAllowedTo2 not called, floorsBetweenFinished: 0, required: 2"},
      {"none loaded", F::HALLS_1, false, false, false, false, false, false, false,
       "ShowInterstitialAdIfAllowedTo2 not called, interstitialAllowed: True, isLoadedInterstitialAd: False"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GamePrefs::SaveInt(GamePrefKey::TOTAL_CONSUMABLE_BUYS, c.bought ? 1 : 0);
    scene.purchases.storeInitialized = true;
    scene.purchases.ownedProducts.clear();
    if (c.noAds) scene.purchases.ownedProducts.insert("No Ads");
    remote.initialized = true;
    platform::RemoteConfig::StandIn().ApplyTexts({{"INTERSTITIAL_FORCED", c.forcedOff ? "false" : "true"},
                           {"INTERSTITIAL_FORCED_MIN_FINISHED_FLOORS_BETWEEN_ADS", "2"}});
    // Removes a value stored under the same name, so that the row follows the remote text just
    // applied.
    GamePrefs::DeleteKey("INTERSTITIAL_FORCED");
    AdReady();
    // Has to follow AdReady, which marks an ad as loaded.
    ads.interstitialLoaded = c.loaded;
    ads.seenRewardedLastFloor = c.seenRewarded;
    ads.seenAnyAd = c.seenAdRecently;
    // Finishing the floor adds one before the check. From -1 the count becomes 0, short of the 2
    // required, and the log line names that 0; from 5 it becomes 6, which is enough.
    data.finishedFloorsBetweenInterstitialAds = c.seenAdRecently ? -1 : 5;
    scene.log.Clear();
    Place(L::DUNGEON, c.floor);
    EXPECT_EQ(LevelManager::FinishLevel(false), c.expected);
    if (c.line) {
      EXPECT_TRUE(Logged(c.line)) << c.line;
    }
    if (c.expected) {
      // The count starts over once an interstitial is granted, so the required floors have to be
      // finished again before the next.
      EXPECT_EQ(data.finishedFloorsBetweenInterstitialAds, 0);
    }
    // The rewarded ad belongs to the floor just finished.
    EXPECT_FALSE(ads.seenRewardedLastFloor);
  }
}

TEST_F(LevelCompletion, APendingReviewPromptWinsOverTheInterstitial) {
  rt.CreateObject("Reachability").AddComponent<platform::NetworkReachabilityVerifier>().SetStatus(
      platform::NetworkStatus::Verified);
  AdReady();
  Place(L::DUNGEON, F::HALLS_2);  // floor 4, below the review level 5: no prompt
  EXPECT_TRUE(LevelManager::FinishLevel(false));
  EXPECT_FALSE(data.showReviewDialog);
  // Set again so that an ad is surely waiting at the second finish; the refusal must then come
  // from the review prompt.
  ads.interstitialLoaded = true;
  Place(L::DUNGEON, F::CAVES_1);  // floor 6
  EXPECT_FALSE(LevelManager::FinishLevel(false));
  EXPECT_TRUE(data.showReviewDialog);
  EXPECT_TRUE(Logged("Show Interstitial not called due to: Review dialog is to be shown"));
}

TEST_F(LevelCompletion, TheBoosterAllowsInterstitialLoadingWhenForcedAdsAreOff) {
  remote.initialized = true;
  platform::RemoteConfig::StandIn().ApplyTexts({{"INTERSTITIAL_FORCED", "false"}});
  GamePrefs::SaveBool(GamePrefKey::BOOSTER_ACTIVATED, true);
  Place(L::DUNGEON, F::HALLS_1);
  LevelManager::FinishLevel(false);
  // Exactly one call, and it allows loading: the active booster outweighs the remote switch that
  // turns forced ads off.
  EXPECT_EQ(ads.interstitialLoadingAllowedCalls, std::vector<bool>{true});
}

TEST_F(LevelCompletion, ACompletedLevelPaysTheDialogMoney) {
  Place(L::DUNGEON, F::HALLS_1);
  // The amount is not fixed here. It has to be above zero, and the log line has to name the very
  // difference found in the hero's money.
  const std::int64_t money = hero.equipment->money;
  LevelManager::FinishLevel(false);
  EXPECT_GT(hero.equipment->money, money);
  EXPECT_TRUE(Logged("Add complete level money: " + std::to_string(hero.equipment->money - money)));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(LevelCompletion, AnUnfinishedLevelSavesTheHeroBeforeLeaving) {
  // Only this test adds a GameManager, and the message about saving player data is looked for with
  // it present.
  rt.CreateObject("GameManager").AddComponent<GameManager>();
  for (const auto& [location, floor] : {std::pair{L::CITY, F::HALLS_1}, std::pair{L::DUNGEON, F::MINES_2}}) {
    SCOPED_TRACE(ToString(location));
    scene.log.Clear();
    Place(location, floor);
    LevelManager::FinishLevel(false);
    // Both ways of leaving use the CITY_TO_DUNGEON reason, even the step from a floor into its
    // boss room.
    EXPECT_TRUE(Logged("Saving player data started : CITY_TO_DUNGEON"));
  }
  scene.log.Clear();
  Place(L::DUNGEON, F::HALLS_1);
  LevelManager::FinishLevel(false);
  // HALLS_1 has no boss room ahead, so this finish completes the level. The hero still reaches the
  // record then, as the scenario table checks, but without this message.
  EXPECT_FALSE(Logged("Saving player data started"));
}

}  // namespace
}  // namespace game
