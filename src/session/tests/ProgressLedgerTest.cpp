// The paid-progress ledger: positions, reading its stored entries, raising, replays, and its
// three merges with the shared record.
#include <gtest/gtest.h>

#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"
#include "session/ProgressLedger.h"
#include "session/tests/SaveTestWorld.h"

namespace game {
namespace {

using Entries = ProgressLedger::Entries;

// Reads the raw strings back from the preferences, so the checks below see what the ledger really
// stored and in which order, not its parsed view.
std::vector<std::string> Stored() { return GamePrefs::LoadStringList(GamePrefKey::CHARACTER_PROGRESS_LEDGER); }

TEST(ProgressLedger, PositionsAndTrackedFloors) {
  // A position is finished playthroughs times 100 plus the floor: 2 * 100 + 5 = 205. The later
  // playthrough therefore always has the larger position, whatever the floor.
  EXPECT_EQ(ProgressLedger::GetPosition(2, 5), 205);
  EXPECT_EQ(ProgressLedger::GetPosition(0, 0), 0);
  // The product needs 64 bits: 30,000,000,000 playthroughs no longer fit in 32, let alone their
  // positions.
  EXPECT_EQ(ProgressLedger::GetPosition(30'000'000'000LL, 23), 3'000'000'000'023LL);
  // Tracked floors run from 0 to 98, so a floor never spills into the hundreds that count
  // playthroughs.
  for (int floor : {0, 1, 23, 98}) EXPECT_TRUE(ProgressLedger::IsTrackedFloor(floor)) << floor;
  for (int floor : {-1, 99, 100}) EXPECT_FALSE(ProgressLedger::IsTrackedFloor(floor)) << floor;
}

// An entry is "id|position". The last separator splits it, so an id may hold one itself: "x|y|4"
// is id "x|y" at 4. An empty id, or a position that is missing, negative or not a number, drops
// that entry alone and the rest are still read. A position beyond 64 bits is dropped too, not
// clamped, while the largest 64-bit value is kept.
TEST(ProgressLedger, ReadingSkipsBadEntriesAndKeepsTheLargestPosition) {
  struct Row {
    const char* name;
    std::vector<std::string> entries;
    Entries expected;
  };
  const Row rows[] = {
      {"mixed", {"a|5", "a|7", "b|x", "|3", "c", ""}, {{"a", 7}}},
      {"id holding the separator", {"x|y|4"}, {{"x|y", 4}}},
      {"smaller later entry", {"a|9", "a|2"}, {{"a", 9}}},
      {"negative and overflowing positions", {"a|-1", "b|99999999999999999999", "c|9223372036854775807"},
       {{"c", 9223372036854775807LL}}},
      {"first-added order", {"b|1", "a|2", "b|3"}, {{"b", 3}, {"a", 2}}},
      {"trailing separator", {"a|"}, {}},
  };
  for (const Row& row : rows) EXPECT_EQ(ProgressLedger::ParseEntries(&row.entries), row.expected) << row.name;
  EXPECT_TRUE(ProgressLedger::ParseEntries(nullptr).empty());
}

TEST(ProgressLedger, RaisesOnlyUpwardsAndTellsReplays) {
  save_test::World world;
  GamePrefs::SaveStringList(GamePrefKey::CHARACTER_PROGRESS_LEDGER, {"p1|305"});
  // The stored position is the next unpaid one, so only those strictly below it are replays: 304
  // is, 305 still pays.
  EXPECT_TRUE(ProgressLedger::IsReplay(std::string("p1"), 304));
  EXPECT_FALSE(ProgressLedger::IsReplay(std::string("p1"), 305));
  EXPECT_FALSE(ProgressLedger::RaiseTo(std::string("p1"), 300));
  EXPECT_EQ(Stored(), std::vector<std::string>{"p1|305"});
  EXPECT_TRUE(ProgressLedger::RaiseTo(std::string("p1"), 310));
  EXPECT_EQ(Stored(), std::vector<std::string>{"p1|310"});
  // Zero is a real position and counts as a rise for an unknown id, whose next unpaid position is
  // -1. The new entry goes behind the existing ones.
  EXPECT_TRUE(ProgressLedger::RaiseTo(std::string("p2"), 0));
  EXPECT_EQ(Stored(), (std::vector<std::string>{"p1|310", "p2|0"}));

  EXPECT_EQ(ProgressLedger::GetNextUnpaid(std::string("nobody")), -1);
  EXPECT_FALSE(ProgressLedger::IsReplay(std::string("nobody"), 0));
  EXPECT_EQ(ProgressLedger::GetNextUnpaid(std::nullopt), -1);
  // An empty id or a negative position is refused with false and is not an error.
  EXPECT_FALSE(ProgressLedger::RaiseTo(std::string(""), 5));
  EXPECT_FALSE(ProgressLedger::RaiseTo(std::string("p3"), -1));
  EXPECT_FALSE(ProgressLedger::IsReplay(std::string(""), 0));
}

TEST(ProgressLedger, ReplayNowNeedsALevelAndIsNeverTheTutorial) {
  save_test::World world;
  GamePrefs::SaveStringList(GamePrefKey::CHARACTER_PROGRESS_LEDGER, {"hero-1|500"});
  EXPECT_FALSE(ProgressLedger::IsReplayNow());  // no level manager
  LevelManager& level = world.rt().CreateObject("LevelManager").AddComponent<LevelManager>();
  PlayerCharacter& hero = world.rt().CreateObject("Hero").AddComponent<PlayerCharacter>();
  hero.playerId = "hero-1";
  // Four finished playthroughs put each tracked floor between 400 and 498, below the stored 500.
  // Each false that follows thus comes from the kind of floor or the test-level flag, not from the
  // position.
  hero.charPlaythroughsFinished = 4;
  level.currentFloor = DungeonFloor::TUTORIAL;
  EXPECT_FALSE(ProgressLedger::IsReplayNow());
  level.currentFloor = DungeonFloor::HALLS_3;  // 405 < 500
  EXPECT_TRUE(ProgressLedger::IsReplayNow());
  level.currentFloor = DungeonFloor::TEST_FLOOR;  // not tracked
  EXPECT_FALSE(ProgressLedger::IsReplayNow());
  level.currentFloor = DungeonFloor::HALLS_3;
  // The same floor was a replay above, so the flag alone turns the answer.
  world.data().useTestLevel = true;
  EXPECT_FALSE(ProgressLedger::IsReplayNow());
}

TEST(ProgressLedger, MergesWithTheSharedRecord) {
  save_test::World world;
  // Preferences into the record: every id once, the larger position, bad entries gone.
  std::vector<std::string> record{"a|5", "a|3", "junk"};
  // The preferences add nothing yet, but the merge still tidies the record: the duplicate folds
  // into the larger 5 and "junk" goes.
  ProgressLedger::MergePrefsIntoEntries(&record);
  EXPECT_EQ(record, std::vector<std::string>{"a|5"});
  GamePrefs::SaveStringList(GamePrefKey::CHARACTER_PROGRESS_LEDGER, {"a|9", "b|1"});
  // The merge above has already read the ledger, and the preferences were then written behind its
  // back. Without this the next merge could still use the cached entries.
  ProgressLedger::InvalidateCache();
  ProgressLedger::MergePrefsIntoEntries(&record);
  EXPECT_EQ(record, (std::vector<std::string>{"a|9", "b|1"}));
  ProgressLedger::MergePrefsIntoEntries(nullptr);

  // The record into the preferences: only raised or new positions are stored.
  const std::vector<std::string> incoming{"a|4", "c|7", "b|2"};
  // The stored order holds: "a" stays at 9 against 4, "b" rises from 1 to 2 in its place, and the
  // new "c" is appended although it came before "b".
  ProgressLedger::MergeEntriesIntoPrefs(&incoming);
  EXPECT_EQ(Stored(), (std::vector<std::string>{"a|9", "b|2", "c|7"}));
  ProgressLedger::MergeEntriesIntoPrefs(nullptr);

  // Record with record: only the target list changes, the stored ledger stays.
  std::vector<std::string> mine{"x|1", "y|8"};
  const std::vector<std::string> theirs{"y|3", "x|6", "z|2"};
  // Each id takes the larger side, x from theirs (6 over 1) and y from mine (8 over 3). The order
  // is that of the target, with the new "z" last.
  ProgressLedger::MergeEntryLists(&mine, &theirs);
  EXPECT_EQ(mine, (std::vector<std::string>{"x|6", "y|8", "z|2"}));
  EXPECT_EQ(Stored(), (std::vector<std::string>{"a|9", "b|2", "c|7"}));
  std::vector<std::string> unchanged{"q|1"};
  ProgressLedger::MergeEntryLists(&unchanged, nullptr);
  EXPECT_EQ(unchanged, std::vector<std::string>{"q|1"});
}

}  // namespace
}  // namespace game
