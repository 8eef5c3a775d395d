// The gem-history merge check: the fixture's two ledgers as filled, the merge a second later that
// leaves them and the preferences alone, and the wallet's months for one and two fills.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "selfchecks/GameDataTest.h"
#include "selfchecks/SelfCheckIsolation.h"
#include "session/tests/SaveTestWorld.h"

namespace game {
namespace {

using engine::LogLevel;

// Fills the host's two gem ledgers, then checks their contents, the merge the host schedules and
// the list the wallet returns. Filling appends to the ledgers and schedules the merge a second
// ahead, so a test either steps the runtime past that delay or calls a merge itself. Merging reads
// the ledgers and must leave both them and the stored preferences unchanged. The two helpers
// reduce a ledger to its total and to plain pairs that can be compared.
std::int64_t Sum(const std::vector<GemOperation>& list) {
  std::int64_t sum = 0;
  for (const GemOperation& operation : list) sum += operation.value;
  return sum;
}

// Keeps the list's order and its duplicates. The keys are copied as they stand: full timestamps
// for a ledger, the first of a month for a merged list.
std::vector<std::pair<std::string, std::int64_t>> Months(const std::vector<GemOperation>& list) {
  std::vector<std::pair<std::string, std::int64_t>> months;
  for (const GemOperation& operation : list) months.emplace_back(operation.dateUTCKey, operation.value);
  return months;
}

// Members are built in the order declared, so the world must stay first: the wallet and the host
// are references to components living in it.
struct Scene {
  save_test::World world;
  InAppPurchaseManager& wallet = world.AddWallet();
  GameDataTest& host = world.rt().CreateObject("GameDataTest").AddComponent<GameDataTest>();
};

TEST(GemMergeCheck, TheFillHoldsBothLedgersInTheirOrder) {
  Scene scene;
  scene.host.TestHistorizingGemData();
  const auto& one = scene.host.gemOperations1();
  const auto& two = scene.host.gemOperations2();
  // Ten blocks of 54 entries make 540: 8 × 3 + 10 × 2 + 10 = 54. The second ledger is 297 groups
  // of four, 1188 in all. These sizes are asserted because the loops below index by them.
  ASSERT_EQ(one.size(), 540u);
  ASSERT_EQ(two.size(), 1188u);
  EXPECT_EQ(Sum(one), 58500);
  EXPECT_EQ(Sum(two), 72765);
  const std::string a = "31_05_2022_21_49_14", b = "13_03_2022_22_19_16", c = "13_03_2022_19_55_42",
                    d = "30_05_2022_21_49_14", e = "13_03_2022_19_56_42";
  // A block: eight triples A, B, C, ten pairs A, B, ten times C.
  for (int block = 0; block < 10; ++block) {
    // Within a block the triples fill 0 to 23, the pairs 24 to 43 and the run of C 44 to 53, so
    // the checks sit on the edges of those stretches.
    const std::size_t at = block * 54;
    EXPECT_EQ(one[at].dateUTCKey, a);
    EXPECT_EQ(one[at + 1].dateUTCKey, b);
    EXPECT_EQ(one[at + 2].dateUTCKey, c);
    EXPECT_EQ(one[at + 24].dateUTCKey, a);
    EXPECT_EQ(one[at + 25].dateUTCKey, b);
    EXPECT_EQ(one[at + 43].dateUTCKey, b);
    EXPECT_EQ(one[at + 44].dateUTCKey, c);
    EXPECT_EQ(one[at + 53].dateUTCKey, c);
  }
  for (std::size_t i = 0; i < two.size(); i += 4) {
    EXPECT_EQ(two[i].dateUTCKey, d);
    EXPECT_EQ(two[i + 1].dateUTCKey, b);
    EXPECT_EQ(two[i + 2].dateUTCKey, c);
    EXPECT_EQ(two[i + 3].dateUTCKey, e);
  }
  EXPECT_EQ(one[0].value, 300);
  EXPECT_EQ(two[3].value, 20);
}

TEST(GemMergeCheck, TheMergeRunsASecondLaterAndChangesNothing) {
  Scene scene;
  scene.wallet.debugEnabled = true;
  const engine::PreferenceStore::Entries before = SelfCheckIsolation::PreferenceEntries();
  engine::LogCapture log;
  scene.host.TestHistorizingGemData();
  // These are copies, not references: compared with a reference, the ledgers would match
  // themselves even after a merge that altered them.
  const auto one = scene.host.gemOperations1();
  const auto two = scene.host.gemOperations2();
  // 49 steps of 0.02 s make 0.98 s, just short of the delay; two more reach 1.02 s. Stopping on
  // either side of the full second keeps float rounding from deciding the result.
  scene.world.rt().StepFrames(49, 0.02f);
  EXPECT_FALSE(log.Contains(LogLevel::Info, "Merge gem operations"));
  scene.world.rt().StepFrames(2, 0.02f);
  EXPECT_EQ(log.Texts(LogLevel::Info).front(), "Merge gem operations");
  EXPECT_TRUE(log.Contains(LogLevel::Info, "MergeGemOperationLists: started"));
  EXPECT_FALSE(scene.host.IsInvoking("MergeGemOperationLists"));
  EXPECT_EQ(Months(scene.host.gemOperations1()), Months(one));
  EXPECT_EQ(Months(scene.host.gemOperations2()), Months(two));
  EXPECT_EQ(SelfCheckIsolation::PreferenceEntries(), before);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// What the check hands the wallet, merged as the check merges it: the months of list 2 win.
TEST(GemMergeCheck, TheWalletKeepsTheLargerMonthsOfOneAndOfTwoFills) {
  Scene scene;
  const engine::PreferenceStore::Entries before = SelfCheckIsolation::PreferenceEntries();
  // The first fill gives 59400 + 13365 = 72765, exactly the second ledger's total, so nothing of
  // the first ledger is added in. The second row is double the first.
  const std::vector<std::pair<std::string, std::int64_t>> expected[] = {
      {{"01_05_2022_00_00_00", 59400}, {"01_03_2022_00_00_00", 13365}},
      {{"01_05_2022_00_00_00", 118800}, {"01_03_2022_00_00_00", 26730}}};
  for (const auto& months : expected) {
    // The ledgers are not cleared between rounds, so the second round merges two fills, and the
    // rows of the table must stay in this order.
    scene.host.TestHistorizingGemData();
    const std::vector<GemOperation> merged = scene.wallet.MergeGemOperationLists(
        &scene.host.gemOperations1(), &scene.host.gemOperations2(), false, false);
    EXPECT_EQ(Months(merged), months);
  }
  EXPECT_EQ(scene.host.gemOperations1().size(), 1080u);
  EXPECT_EQ(scene.host.gemOperations2().size(), 2376u);
  EXPECT_EQ(SelfCheckIsolation::PreferenceEntries(), before);
}

TEST(GemMergeCheck, EmptyListsMergeIntoNothing) {
  Scene scene;
  engine::LogCapture log;
  // Nothing was filled, so the host merges two empty ledgers; it still logs its line and does not
  // throw.
  scene.host.MergeGemOperationLists();
  EXPECT_EQ(log.Texts(LogLevel::Info).front(), "Merge gem operations");
  EXPECT_TRUE(scene.wallet.MergeGemOperationLists(&scene.host.gemOperations1(), &scene.host.gemOperations2(), false,
                                                  false)
                  .empty());
}

TEST(GemMergeCheck, WithoutAWalletTheMergeStopsAfterItsLine) {
  save_test::World world;
  GameDataTest& host = world.rt().CreateObject("GameDataTest").AddComponent<GameDataTest>();
  engine::LogCapture log;
  // Called directly, the failure reaches the caller, after the line has been logged.
  EXPECT_THROW(host.MergeGemOperationLists(), std::exception);
  EXPECT_EQ(log.Texts(LogLevel::Info), std::vector<std::string>{"Merge gem operations"});
  // Scheduled, the failure is logged and the frame goes on.
  host.TestHistorizingGemData();
  // Drops the lines of the direct call, so that the error found below comes from the scheduled
  // one.
  log.Clear();
  // 60 steps make 1.2 s, past the delay. The exception must not escape from StepFrames, and the
  // ledger keeps its 540 entries.
  world.rt().StepFrames(60, 0.02f);
  EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"No InAppPurchaseManager found in the scene!"});
  EXPECT_EQ(host.gemOperations1().size(), 540u);
}

}  // namespace
}  // namespace game
