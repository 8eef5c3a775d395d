// The quests: the content, the transitions, the hand-in and the saved quest strings.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "combat/WardenCharacter.h"
#include "dungeon/LevelManager.h"
#include "items/CustomItem.h"
#include "engine/services/tests/ScratchFolder.h"
#include "items/tests/LootTestScene.h"
#include "records/PlayerData_24.h"
#include "types/Difficulty.h"
#include "world/QuestContent.h"
#include "world/QuestManager.h"
#include "world/TipManager.h"

namespace game::test {
namespace {

// Drives the quest manager and its quests on a loot scene, without any quest givers or windows.
// Some tests load the shipped content or write broken copies of it; others build small lists with
// Add and set states by hand. Saving goes through a PlayerData_24 record: SavePlayerToData
// collects seed strings from the managers and LoadPlayerFromData puts them back, so round trips
// compare those strings. The floor and location in scene.data decide what UpdateQuestStates offers
// or fails, and must be set before it is called.
class QuestModel : public testing::Test {
 protected:
  QuestModel() {
    levels.currentDifficulty = Difficulty::NORMAL;
    scene.data.loadLocation = CustomLocation::CITY;
    // Lies between the MINES_1 and HALLS_2 that Add gives a quest, so such a quest has been
    // reached but has not yet failed by floor.
    scene.data.loadFloorNumber = DungeonFloor::MINES_2;
    SeedAll(7);
  }
  // Returns a reference into the manager's vector, which the next Add may invalidate by growing
  // it. Tests that keep references to several quests therefore reserve the room first. The state
  // is left at its default; a test that needs another sets it on the result.
  Quest& Add(QuestId id) {
    Quest quest;
    quest.id = id;
    quest.availableAtFloor = DungeonFloor::MINES_1;
    quest.failedAtFloor = DungeonFloor::HALLS_2;
    quest.autostartLocation = CustomLocation::NONE;
    quests.quests.push_back(quest);
    return quests.quests.back();
  }
  // The handler keeps a reference to the counter, so the counter must live as long as the event
  // can still be raised.
  void Count(engine::Event<Quest*, const QuestEventArgs&>& event, int& counter) {
    event.Add([&counter](Quest*, const QuestEventArgs&) { ++counter; });
  }

  LootScene<WardenCharacter> scene;
  LevelManager& levels = scene.stats.rt.CreateObject("LevelManager").AddComponent<LevelManager>();
  QuestManager& quests = scene.stats.rt.CreateObject("QuestManager").AddComponent<QuestManager>();
};

// Quest ids start at 1 and tip ids at 0, so quest i + 1 and tip i stand at index i. Saves rely on
// this: they store quests and tips by position.
TEST_F(QuestModel, TheContentHoldsEveryQuestAndTipAtThePositionOfItsId) {
  const QuestContent content = QuestContent::Load(QuestContent::DefaultFolder());
  ASSERT_EQ(content.quests.size(), 27u);
  ASSERT_EQ(content.tips.size(), 18u);
  for (std::size_t i = 0; i < content.quests.size(); ++i) {
    EXPECT_EQ(static_cast<std::size_t>(content.quests[i].id), i + 1);
    // A quest seed has two digits for the progress, so 99 is the highest count that can be saved.
    EXPECT_LT(content.quests[i].endProgress, 100);
  }
  for (std::size_t i = 0; i < content.tips.size(); ++i) EXPECT_EQ(static_cast<std::size_t>(content.tips[i].id), i);
  EXPECT_EQ(content.tips[5].id, TipId::TUTORIAL__USE_SHIELD);
  EXPECT_EQ(content.quests[12].giveOnStartItem, CustomItemType::QUEST_ORB_EMPTY);
}

TEST_F(QuestModel, ABrokenContentFileNamesItsFileAndLine) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "quest_content_test";
  std::filesystem::create_directories(folder);
  struct Case {
    const char* quests;
    const char* message;
  };
  const Case cases[] = {
      {"quest 2 QUEST_02_ACT1_DIFFERENT_WAY_OUT\n", "quests.txt:1: quest 2 stands at position 0"},
      {"quest 1 QUEST_01_ACT1_FIRST_VISIT\n  endProgress 100\n", "quests.txt:2: endProgress 100 does not fit"},
      {"# c\nquest 1 QUEST_01_ACT1_FIRST_VISIT\n  colour red\n", "quests.txt:3: unknown quest setting \"colour\""},
      {"quest 1 QUEST_02_ACT1_DIFFERENT_WAY_OUT\n", "quests.txt:1: quest 1 is not named"},
      {"quest 1 QUEST_01_ACT1_FIRST_VISIT\n  availableAtFloor MINES_9\n", "quests.txt:2: unknown floor \"MINES_9\""},
  };
  // Written once and left alone through the loop, where only quests.txt changes and each expected
  // message names that file.
  std::ofstream(folder / "tips.txt") << "tip 0 TUTORIAL__OPEN_SARCOPHAGUS key\n";
  for (const Case& c : cases) {
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before Load opens it. Opening it also cuts off the previous case's text.
    std::ofstream(folder / "quests.txt") << c.quests;
    try {
      QuestContent::Load(folder.string());
      ADD_FAILURE() << c.quests;
    } catch (const QuestContentError& e) {
      // The full text of the error puts the folder before the file name, so only a part of it is
      // compared.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  std::ofstream(folder / "quests.txt") << "quest 1 QUEST_01_ACT1_FIRST_VISIT\n";
  // Tip 2 stands at position 1, where tip 1 belongs: a gap in the ids is refused just as a wrong
  // first id is.
  std::ofstream(folder / "tips.txt") << "tip 0 TUTORIAL__OPEN_SARCOPHAGUS a\ntip 2 TUTORIAL__DESTROY_WEB b\n";
  EXPECT_THROW(QuestContent::Load(folder.string()), QuestContentError);
  std::filesystem::remove_all(folder);
}

// Saves match quests and tips by position, so a file short of the game's quests or tips (cut at a
// quest boundary) would empty every loaded save's lists; a tip id past the tips of the game would
// be read into no tip.
TEST_F(QuestModel, AContentFileShortOfTheGamesQuestsOrTipsOrBeyondThemIsRefused) {
  engine::testing::ScratchFolder folder;
  const std::string shipped = QuestContent::DefaultFolder();
  auto text = [](const std::string& path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  };
  const std::string quests = text(shipped + "/quests.txt"), tips = text(shipped + "/tips.txt");
  // Counts the line ends before a marker, which is the number of the last line left when the text
  // is cut there. The marker must occur in the text; otherwise find gives npos and the range runs
  // past the end.
  const auto linesBefore = [](const std::string& t, const char* at) {
    return std::to_string(std::count(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(t.find(at)), '\n'));
  };
  struct Case {
    std::string quests, tips, message;
  };
  // The first and third case cut right before a heading, so what remains is well formed and only
  // the total is wrong. An empty file has no line to name, so its message carries no number. The
  // appended tip 18 is in order after 17 but past the last id, and stands one line after the
  // shipped text.
  const Case cases[] = {
      {quests.substr(0, quests.find("quest 5 ")), tips,
       "quests.txt:" + linesBefore(quests, "quest 5 ") + ": holds 4 of the 27 quests"},
      {"", tips, "quests.txt: holds 0 of the 27 quests"},
      {quests, tips.substr(0, tips.find("tip 3 ")), "tips.txt:" + linesBefore(tips, "tip 3 ") + ": holds 3 of the 18 tips"},
      {quests, tips + "tip 18 18 tip__18\n",
       "tips.txt:" + std::to_string(std::count(tips.begin(), tips.end(), '\n') + 1) + ": tip 18 is no tip of the game (0 to 17)"},
  };
  for (const Case& c : cases) {
    std::ofstream(folder / "quests.txt", std::ios::trunc) << c.quests;
    std::ofstream(folder / "tips.txt", std::ios::trunc) << c.tips;
    try {
      QuestContent::Load(folder.path());
      ADD_FAILURE() << c.message;
    } catch (const QuestContentError& e) {
      // Unlike the test above, the whole message is compared: folder, file, line and text.
      EXPECT_EQ(std::string(e.what()), folder / c.message);
    }
  }
}

// A record written by a build with more quests or tips than this one's content keeps its entries
// for them: they are written back as they were, never dropped.
TEST_F(QuestModel, ARecordsEntriesBeyondTheContentAreKeptAndWrittenBack) {
  TipManager& tips = scene.stats.rt.CreateObject("TipManager").AddComponent<TipManager>();
  TipManager::Tip tip;
  tip.id = TipId::TUTORIAL__OPEN_SARCOPHAGUS;
  tips.tips.push_back(tip);
  Quest& first = Add(QuestId::QUEST_01_ACT1_FIRST_VISIT);
  first.state = QuestState::COMPLETED;
  PlayerData_24 record;
  const std::vector<std::string> questSeeds{"01004000001", "02022002003", "03011004005"};
  // Two entries for each quest, in quest order: positions 0 and 1 belong to quest 1, 2 and 3 to
  // quest 2, 4 and 5 to quest 3. Only quest 1 is in the list here, so the "later" entries belong
  // to quests this content does not hold.
  const Quest::RewardSeeds rewardSeeds{std::nullopt, std::nullopt, "later-a", "later-b", std::nullopt, "later-c"};
  record.questSeeds = questSeeds;
  record.questRewardItemSeeds = rewardSeeds;
  record.tipCompletedSeeds = std::vector<bool>{true, false, true};
  record.LoadPlayerFromData();
  EXPECT_EQ(first.state, QuestState::COMPLETED);
  EXPECT_TRUE(tips.tips[0].completed);
  // Emptied so that the save has to rebuild both lists. The entries for quests 2 and 3 and for the
  // last two tips can then come only from what was kept at the load, not from leftovers in the
  // record.
  record.questSeeds.reset();
  record.tipCompletedSeeds.reset();
  record.SavePlayerToData();
  EXPECT_EQ(record.questSeeds, questSeeds);
  EXPECT_EQ(record.questRewardItemSeeds, rewardSeeds);
  EXPECT_EQ(record.tipCompletedSeeds, (std::vector<bool>{true, false, true}));
  // A reset for the next difficulty starts every quest over, the later build's with them.
  quests.ResetQuests();
  // The state digit is back to 0 and the two kept seeds are gone, so one entry is left for the one
  // quest of the content.
  EXPECT_EQ(quests.GetQuestSeeds(), std::vector<std::string>{"01000000001"});
}

// A plain load and save of a character on the tutorial floor: the rewards of the quests not yet
// offered are made anew from their ids at the load (those rolls were never shown), every other
// quest keeps the rewards it rolled.
TEST_F(QuestModel, ALoadRollsOnlyTheRewardsOfQuestsNotYetOffered) {
  scene.data.loadLocation = CustomLocation::DUNGEON;
  scene.data.loadFloorNumber = DungeonFloor::TUTORIAL;
  quests.quests = QuestContent::Load(QuestContent::DefaultFolder()).quests;
  // One quest with rewards offered already.
  Quest& offered = quests.quests[1];
  // Open on this very floor, with no prerequisite to wait for and no place where it would start by
  // itself, so the update below brings it to AVAILABLE and no further.
  offered.availableAtFloor = DungeonFloor::TUTORIAL;
  offered.prerequisiteCompletedQuestId = QuestId::NONE;
  offered.autostartLocation = CustomLocation::NONE;
  quests.UpdateQuestStates();  // as the floor's load does
  PlayerData_24 record;
  record.SavePlayerToData();
  ASSERT_EQ(offered.state, QuestState::AVAILABLE);
  // A copy, because the load and second save below write to the same record.
  const Quest::RewardSeeds saved = *record.questRewardItemSeeds;
  record.LoadPlayerFromData();
  record.SavePlayerToData();
  const Quest::RewardSeeds again = *record.questRewardItemSeeds;
  ASSERT_EQ(saved.size(), 54u);
  ASSERT_EQ(again.size(), 54u);
  int kept = 0, rolled = 0;
  for (std::size_t i = 0; i < saved.size(); ++i) {
    // Two reward positions belong to each quest, so positions 2 and 3 both lead to quests[1].
    const Quest& quest = quests.quests[i / 2];
    EXPECT_EQ(saved[i].has_value(), again[i].has_value()) << i;
    if (!saved[i]) continue;
    if (quest.state == QuestState::UNAVAILABLE) {
      // Counted rather than demanded for each reward, since a new roll may happen to equal the old
      // one. The test needs only one that differs.
      rolled += saved[i] != again[i];
      continue;
    }
    EXPECT_EQ(saved[i], again[i]) << "quest " << static_cast<int>(quest.id);
    ++kept;
  }
  // The two rewards of the one offered quest; every other reward in the list belongs to a quest
  // that is still unavailable.
  EXPECT_EQ(kept, 2);
  EXPECT_GT(rolled, 0);
}

// A seed is eleven digits: two for the id, two for the progress, one for the state and three for
// each of two reward positions. 03012004005 reads as quest 3, progress 1, state 2 (started),
// rewards at 4 and 5. The positions are twice the id less one, and the place after it: quest 27
// has 2 * 26 = 52, and 53.
TEST_F(QuestModel, SeedsHoldIdProgressStateAndTheRewardPositions) {
  Quest& third = Add(QuestId::QUEST_03_ACT1_JUSTIFIED_REVENGE);
  third.state = QuestState::STARTED;
  third.currentProgress = 1;
  EXPECT_EQ(third.GetSeed(), "03012004005");
  Quest last;
  last.id = QuestId::QUEST_27_ACT7_BLOOD_PORTAL;
  last.state = QuestState::COMPLETED;
  last.currentProgress = 1;
  EXPECT_EQ(last.GetSeed(), "27014052053");
}

TEST_F(QuestModel, QuestsRoundTripThroughASaveWithTheirRolledRewards) {
  quests.quests.reserve(2);
  Quest& first = Add(QuestId::QUEST_01_ACT1_FIRST_VISIT);
  Quest& second = Add(QuestId::QUEST_02_ACT1_DIFFERENT_WAY_OUT);
  second.rewarditemId1 = QuestItemId::QUEST_02_ITEM_1;
  second.rewarditemId2 = QuestItemId::QUEST_02_ITEM_2;
  // Above the progress of 2 set below, so the quest can be saved as started without having reached
  // its end.
  second.endProgress = 3;
  second.state = QuestState::STARTED;
  second.currentProgress = 2;
  first.state = QuestState::COMPLETED;
  quests.activeQuestId = QuestId::QUEST_02_ACT1_DIFFERENT_WAY_OUT;

  PlayerData_24 record;
  record.SavePlayerToData();
  ASSERT_TRUE(record.questSeeds.has_value());
  EXPECT_EQ(*record.questSeeds, (std::vector<std::string>{"01004000001", "02022002003"}));
  // Nothing has rolled these rewards before the save, so the save itself makes the missing items
  // and then records their seeds.
  ASSERT_TRUE(second.rewardItem1 && second.rewardItem2);
  // Taken as strings before the reset, so that the comparison after the load does not depend on
  // the old item objects.
  const std::string reward1 = second.rewardItem1->GetSeed(), reward2 = second.rewardItem2->GetSeed();
  ASSERT_EQ(record.questRewardItemSeeds->size(), 4u);
  EXPECT_EQ((*record.questRewardItemSeeds)[2], reward1);
  EXPECT_FALSE((*record.questRewardItemSeeds)[0].has_value());

  // Puts the quests back to their start; the states and progress checked below can then come only
  // from the record.
  quests.ResetQuests();
  record.LoadPlayerFromData();
  EXPECT_EQ(first.state, QuestState::COMPLETED);
  EXPECT_EQ(second.state, QuestState::STARTED);
  EXPECT_EQ(second.currentProgress, 2);
  ASSERT_TRUE(second.rewardItem1 && second.rewardItem2);
  EXPECT_EQ(second.rewardItem1->GetSeed(), reward1);  // the same roll, not a new one
  EXPECT_EQ(second.rewardItem2->GetSeed(), reward2);
  EXPECT_EQ(quests.activeQuestId, QuestId::QUEST_02_ACT1_DIFFERENT_WAY_OUT);
}

TEST_F(QuestModel, HostileSeedsAreUnreadableAndLeaveTheQuestAsItWas) {
  Quest& quest = Add(QuestId::QUEST_01_ACT1_FIRST_VISIT);
  quest.state = QuestState::AVAILABLE;
  // Several of these have the right length and fail for another reason. "01-12000001" and "
  // 1012000001" hold a sign or a space that a lenient number parser would accept, and
  // "01016000001" is all digits but has state 6, one past the 5 written for a failed quest.
  for (const char* seed : {"-01", "99999999999", "0101", "010120000010", "01-12000001", " 1012000001", "0199000000",
                           "01016000001", ""}) {
    // A fresh capture for each seed, so a warning from an earlier one cannot satisfy the check.
    engine::LogCapture log;
    EXPECT_FALSE(quest.LoadQuestFromSeed(seed, {})) << seed;
    EXPECT_EQ(quest.state, QuestState::AVAILABLE) << seed;
    EXPECT_EQ(quest.currentProgress, 0) << seed;
    EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Warning, "Unreadable quest seed")) << seed;
  }
  // A seed of another quest is not read into this one: the mismatch is logged, the state kept.
  engine::LogCapture log;
  // Well formed in itself: quest 5 with its own reward positions 8 and 9. Only the id speaks
  // against reading it here.
  EXPECT_FALSE(quest.LoadQuestFromSeed("05012008009", {}));
  EXPECT_EQ(quest.id, QuestId::QUEST_01_ACT1_FIRST_VISIT);
  EXPECT_EQ(quest.state, QuestState::AVAILABLE);
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Warning, "names quest 5 but stands at quest 1"));
}

// A list whose seeds stand at other quests' places (rotated, edited, damaged): a seed goes to the
// quest it names when that quest has none of its own, else it is dropped; no quest ever takes
// another quest's state.
TEST_F(QuestModel, ASeedStandingAtAnotherQuestGoesToItsOwnQuestOrIsDropped) {
  struct Case {
    const char* name;
    std::vector<std::string> seeds;
    std::vector<std::string> loaded;
    const char* warning;
  };
  const std::vector<std::string> before{"01005000001", "02005002003", "03005004005"};  // all failed
  // Each seed in these lists has state digit 4 while the quests start at 5, so a quest that
  // received nothing still shows a 5. In the fourth case two seeds of quest 3 stand at quests 1
  // and 2: the first is read into quest 3, the second is dropped, and quest 1 stays failed. In the
  // last case the seed at quest 1's place cannot be read, so it does not count as that quest's own
  // and the stray one is taken.
  const Case cases[] = {
      {"rotated by one", {"02014002003", "03004004005", "01014000001"},
       {"01014000001", "02014002003", "03004004005"}, "names quest 1 but stands at quest 3; read into quest 1"},
      {"a second seed of a quest with its own", {"01014000001", "01004000001", "03004004005"},
       {"01014000001", "02005002003", "03004004005"}, "names quest 1 but stands at quest 2; dropped"},
      {"a quest the list does not hold", {"27014052053", "02004002003", "03004004005"},
       {"01005000001", "02004002003", "03004004005"}, "names quest 27 but stands at quest 1; dropped"},
      {"two stray seeds of one quest", {"03014004005", "03004004005", "02014002003"},
       {"01005000001", "02014002003", "03014004005"}, "names quest 3 but stands at quest 2; dropped"},
      {"a stray seed where its quest's own is unreadable", {"01-14000001", "01014000001", "03004004005"},
       {"01014000001", "02005002003", "03004004005"}, "names quest 1 but stands at quest 2; read into quest 1"},
  };
  quests.quests.reserve(3);
  for (QuestId id : {QuestId::QUEST_01_ACT1_FIRST_VISIT, QuestId::QUEST_02_ACT1_DIFFERENT_WAY_OUT,
                     QuestId::QUEST_03_ACT1_JUSTIFIED_REVENGE})
    Add(id).state = QuestState::FAILED;
  ASSERT_EQ(quests.GetQuestSeeds(), before);
  for (const Case& c : cases) {
    // Each case starts again from the list in before; without this, states loaded by the previous
    // case would pass for results of this one.
    for (Quest& quest : quests.quests) quest.state = QuestState::FAILED, quest.currentProgress = 0;
    engine::LogCapture log;
    quests.LoadDataFromSeeds(c.seeds, {});
    EXPECT_EQ(quests.GetQuestSeeds(), c.loaded) << c.name;
    EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Warning, c.warning)) << c.name;
  }
}

// The whole game's list rotated by one loads as the list in order would.
TEST_F(QuestModel, TheGamesQuestListRotatedByOneLoadsAsInOrder) {
  quests.quests = QuestContent::Load(QuestContent::DefaultFolder()).quests;
  for (std::size_t i = 0; i < quests.quests.size(); ++i) {
    Quest& quest = quests.quests[i];
    // Neighbours in the list get different states, so a seed read into the quest next to its own
    // would show in the comparison.
    quest.state = i % 2 ? QuestState::COMPLETED : QuestState::FAILED;
    quest.currentProgress = std::min<std::int32_t>(quest.endProgress, static_cast<std::int32_t>(i % 3));
  }
  const std::vector<std::string> inOrder = quests.GetQuestSeeds();
  ASSERT_EQ(inOrder.size(), 27u);
  std::vector<std::string> rotated = inOrder;
  // Moves the first seed to the end and each other seed one place forward, so no seed stands at
  // its own quest.
  std::rotate(rotated.begin(), rotated.begin() + 1, rotated.end());
  quests.ResetQuests();
  quests.LoadDataFromSeeds(rotated, {});
  EXPECT_EQ(quests.GetQuestSeeds(), inOrder);
}

TEST_F(QuestModel, AQuestFailsByFloorUnlessItIsFinished) {
  quests.quests.reserve(3);
  Quest& offered = Add(QuestId::QUEST_01_ACT1_FIRST_VISIT);
  Quest& unoffered = Add(QuestId::QUEST_02_ACT1_DIFFERENT_WAY_OUT);
  Quest& finished = Add(QuestId::QUEST_03_ACT1_JUSTIFIED_REVENGE);
  offered.state = QuestState::STARTED;
  finished.state = QuestState::FINISHED;
  int failures = 0;
  Count(quests.OnQuestFailed, failures);
  // Equal to failedAtFloor, not past it: a quest fails as soon as that floor is reached.
  scene.data.loadFloorNumber = DungeonFloor::HALLS_2;
  quests.UpdateQuestStates();
  EXPECT_EQ(offered.state, QuestState::FAILED);
  // Being never offered does not protect a quest; a finished one is spared because only its
  // hand-in is left.
  EXPECT_EQ(unoffered.state, QuestState::FAILED);
  EXPECT_EQ(finished.state, QuestState::FINISHED);
  EXPECT_EQ(failures, 2);
}

TEST_F(QuestModel, AFailedPrerequisiteOffersTheQuestSilently) {
  quests.quests.reserve(3);
  Quest& failed = Add(QuestId::QUEST_01_ACT1_FIRST_VISIT);
  Quest& afterFailed = Add(QuestId::QUEST_02_ACT1_DIFFERENT_WAY_OUT);
  Quest& afterDone = Add(QuestId::QUEST_03_ACT1_JUSTIFIED_REVENGE);
  failed.state = QuestState::FAILED;
  // The three form a chain: quest 2 waits for quest 1, quest 3 for quest 2. A failed prerequisite
  // releases its follower as a completed one does, so one failure does not block the rest of the
  // chain, but the update event is raised only after a completed one.
  afterFailed.prerequisiteCompletedQuestId = QuestId::QUEST_01_ACT1_FIRST_VISIT;
  afterDone.prerequisiteCompletedQuestId = QuestId::QUEST_02_ACT1_DIFFERENT_WAY_OUT;
  std::vector<Quest*> updated;
  quests.OnQuestUpdated.Add([&](Quest* quest, const QuestEventArgs&) { updated.push_back(quest); });
  EXPECT_TRUE(afterFailed.MakeAvailable());
  EXPECT_EQ(afterFailed.state, QuestState::AVAILABLE);
  EXPECT_TRUE(updated.empty());
  EXPECT_FALSE(afterDone.MakeAvailable());  // its prerequisite is only available
  afterFailed.state = QuestState::COMPLETED;
  EXPECT_TRUE(afterDone.MakeAvailable());
  EXPECT_EQ(updated, std::vector<Quest*>{&afterDone});
}

TEST_F(QuestModel, ProgressFinishesAndHandInPaysTheSelectedRewards) {
  Quest& quest = Add(QuestId::QUEST_02_ACT1_DIFFERENT_WAY_OUT);
  // Two steps are needed, so the first call leaves the quest started and the second finishes it.
  // Calls before the start and after the finish are refused and return false.
  quest.endProgress = 2;
  quest.rewarditemId1 = QuestItemId::QUEST_02_ITEM_1;
  quest.rewarditemId2 = QuestItemId::QUEST_02_ITEM_2;
  quest.requiresItem = CustomItemType::QUEST_CHRONICLE_PAGE;
  quest.moneyReward = 120;
  quest.LoadOrGenerateRewardItems({});
  ASSERT_TRUE(quest.rewardItem1 && quest.rewardItem2);
  EXPECT_FALSE(quest.IncreaseProgress());  // not started
  quest.state = QuestState::AVAILABLE;
  ASSERT_TRUE(quest.StartQuest());
  EXPECT_EQ(quests.activeQuestId, quest.id);
  EXPECT_TRUE(quest.IncreaseProgress());
  EXPECT_TRUE(quest.IsStarted());
  EXPECT_TRUE(quest.IncreaseProgress());
  EXPECT_TRUE(quest.IsFinished());
  EXPECT_FALSE(quest.IncreaseProgress());
  EXPECT_TRUE(quest.NeedsRewardSelection());

  PlayerEquipment& gear = scene.Gear();
  // The hand-in takes this page away again, which the check after CompleteQuest shows.
  gear.AddLoot(CustomItemGenerator::GenerateQuestItem(CustomItemType::QUEST_CHRONICLE_PAGE));
  const std::int64_t money = gear.money;
  quest.itemIdSelected = QuestItemId::ALL;
  ASSERT_TRUE(quest.CompleteQuest());
  EXPECT_FALSE(gear.HasItemType(CustomItemType::QUEST_CHRONICLE_PAGE));
  // With ALL both rewards land in the loot list although the inventory has room.
  const auto& loot = gear.lootedItems;
  EXPECT_NE(std::find(loot.begin(), loot.end(), quest.rewardItem1), loot.end());
  EXPECT_NE(std::find(loot.begin(), loot.end(), quest.rewardItem2), loot.end());
  EXPECT_EQ(gear.money, money + 120);
  EXPECT_EQ(quests.activeQuestId, QuestId::NONE);
  // Already completed, so a second hand-in is refused and the rewards cannot be paid twice.
  EXPECT_FALSE(quest.CompleteQuest());
}

// A finished quest naming two rewards waits for the choice before its hand-in, and the quest
// window offers only the rewards the game makes: a reward the game makes none for would keep the
// quest from ever being handed in (and its follow-up from ever being offered).
TEST_F(QuestModel, EveryRewardTheContentNamesIsOneTheGameMakes) {
  const QuestContent content = QuestContent::Load(QuestContent::DefaultFolder());
  // Taken by value, since content is const and making the rewards writes to the quest.
  for (Quest quest : content.quests) {
    SCOPED_TRACE("quest " + std::to_string(static_cast<int>(quest.id)));
    quest.LoadOrGenerateRewardItems({});
    // Compares two yes-or-no answers: a named reward must have been made, and where none is named
    // there must be none.
    EXPECT_EQ(quest.rewarditemId1 != QuestItemId::NONE, quest.rewardItem1 != nullptr);
    EXPECT_EQ(quest.rewarditemId2 != QuestItemId::NONE, quest.rewardItem2 != nullptr);
  }
}

TEST_F(QuestModel, TheActiveQuestPrefersAStartedQuestOverARememberedFinishedOne) {
  quests.quests.reserve(2);
  Quest& finished = Add(QuestId::QUEST_01_ACT1_FIRST_VISIT);
  Quest& started = Add(QuestId::QUEST_02_ACT1_DIFFERENT_WAY_OUT);
  finished.state = QuestState::FINISHED;
  started.state = QuestState::STARTED;
  // The remembered id matters only while its quest is started or finished, and even then a started
  // quest goes first. Each call to GetActiveQuest may also rewrite the id, so the order of the
  // three calls below is part of the test.
  quests.activeQuestId = finished.id;
  int changes = 0;
  quests.OnActiveQuestChange.Add([&](QuestManager*, const QuestEventArgs&) { ++changes; });
  EXPECT_EQ(quests.GetActiveQuest(), &started);
  EXPECT_EQ(changes, 1);
  started.state = QuestState::COMPLETED;
  EXPECT_EQ(quests.GetActiveQuest(), nullptr);  // it remembers a quest that is neither
  EXPECT_EQ(quests.activeQuestId, QuestId::NONE);
  EXPECT_EQ(quests.GetActiveQuest(), &finished);  // remembering none, the first finished one
  EXPECT_TRUE(quests.CheckQuestOrder());
  // Swaps the contents, not the references: finished now refers to the started quest's data and
  // the other way round. Quest 2 stands before quest 1, which breaks the order that saves by
  // position need.
  std::swap(quests.quests[0], quests.quests[1]);
  engine::LogCapture log;
  EXPECT_FALSE(quests.CheckQuestOrder());
}

}  // namespace
}  // namespace game::test
