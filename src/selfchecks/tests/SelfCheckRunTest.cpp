// Every check in one run, as the game's command line starts it: all pass, each result line is
// there, and nothing of the preferences, the session's record or the scene outlives the run.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "items/ItemManager.h"
#include "selfchecks/SelfCheckIsolation.h"
#include "selfchecks/SelfCheckRun.h"
#include "session/GamePrefs.h"
#include "session/tests/SaveTestWorld.h"
#include "types/GamePrefKey.h"
#include "world/TipManager.h"

namespace game {
namespace {

using engine::LogLevel;

TEST(SelfCheckRun, EveryCheckPassesAndNothingOutlivesTheRun) {
  save_test::World world;
  // The gem merge step looks for the in-app purchase manager, and without this call it fails as in
  // the test below.
  world.AddWallet();
  const std::shared_ptr<IPlayerData> current = save_test::Hero("Current");
  world.data().playerData = current;
  GamePrefs::SaveLong(GamePrefKey::LAST_CACHED_USER_SCORE, 640);
  // Lets the stored score settle before the snapshot, so that the comparison after the run starts
  // from a quiet store.
  world.StepFrames(1);
  const engine::PreferenceStore::Entries before = SelfCheckIsolation::PreferenceEntries();

  engine::LogCapture log;
  // The run advances time only through this callback, so the caller decides what a frame is and
  // the world stays in the test's hands.
  const SelfCheckRunResult result = RunSelfChecks(world.rt(), [&world] { world.StepFrames(1); });
  EXPECT_TRUE(result.Passed()) << SelfCheckSummary(result);
  EXPECT_EQ(SelfCheckSummary(result), "self-checks: passed\n");
  // One or more lines from different checks show that each of these really ran; an empty failure
  // list alone would not tell.
  for (const char* line : {"[FLOAT_PARSE_TEST] PASS source: 3.000 parsed: 3", "[LEADERBOARD_TEST] RESULT: 2/2",
                           "[ITEM_SEED_TEST] RESULT: 7/7", "Merge gem operations", "MergeGemOperationLists: started",
                           "[CLOUD_INTEGRITY] Skipped - only available in iOS development builds.",
                           "GAME SAVE TEST VERSION FINISHED for save: Yarrow_1_50_6_3_16_1_1.save New version: 24"})
    EXPECT_TRUE(log.Contains(LogLevel::Info, line)) << line;

  // Objects made for the run leave as frames pass, so the managers may be asked about only after
  // stepping.
  world.StepFrames(2);
  EXPECT_EQ(SelfCheckIsolation::PreferenceEntries(), before);
  EXPECT_EQ(world.data().playerData, current);
  EXPECT_FALSE(ItemManager::IsInstanceSet());
  EXPECT_FALSE(TipManager::IsInstanceSet());
  EXPECT_FALSE(InAppPurchaseManager::Instance().debugEnabled);
}

TEST(SelfCheckRun, AFailureIsCountedAndNamed) {
  save_test::World world;  // no wallet: the merge step fails
  const SelfCheckRunResult result = RunSelfChecks(world.rt(), [&world] { world.StepFrames(1); });
  ASSERT_FALSE(result.Passed());
  EXPECT_EQ(result.failures, std::vector<std::string>{"No InAppPurchaseManager found in the scene!"});
  // The summary gives the number of failures first, then each message on its own line, indented by
  // two spaces.
  EXPECT_EQ(SelfCheckSummary(result), "self-checks: 1 failed\n  No InAppPurchaseManager found in the scene!\n");
}

}  // namespace
}  // namespace game
