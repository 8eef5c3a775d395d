// The leaderboard checks: the summary with and without the raw-report part, the cached-score keys
// as they were, the reporter's fields untouched by a skip, a missing field and the check itself,
// and a reporter made for the check removed again.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "online/cloud/BestPlayersLeaderboard.h"
#include "online/cloud/LeaderboardScoreReporter.h"
#include "platform/services/Leaderboards.h"
#include "platform/services/MobileServices.h"
#include "selfchecks/GameDataTest.h"
#include "selfchecks/SelfCheckIsolation.h"
#include "session/GamePrefs.h"
#include "session/tests/SaveTestWorld.h"
#include "types/GamePrefKey.h"

namespace game {
namespace {

using engine::LogLevel;
using R = LeaderboardScoreReporter;

// The order matters: the stored-values test pairs entry i of each row with key i of this list.
const std::vector<std::string> kCacheKeys = {"LAST_CACHED_SCORE", "LAST_CACHED_SCORE__LEADERBOARD_SEASON_2",
                                             "LAST_CACHED_SCORE__BEST_PLAYER"};

std::vector<std::string> CheckLines(const engine::LogCapture& log) {
  std::vector<std::string> lines;
  for (const engine::LogEntry& entry : log.Entries())
    if (entry.text.rfind("[LEADERBOARD_TEST] ", 0) == 0) lines.push_back(entry.text);
  return lines;
}

// Member order is part of the setup: the host is created out of the world's runtime, so the world
// has to be declared first. The sign-in and both boards are in place before a test body runs,
// since the raw report goes to the regression board.
struct Scene {
  save_test::World world;
  GameDataTest& host = world.rt().CreateObject("GameDataTest").AddComponent<GameDataTest>();
  Scene() {
    platform::MobileServices::StandIn().SignIn("player-1", "Player One");
    platform::Leaderboards::StandIn().AddBoard(BestPlayersLeaderboard::GetLeaderboardName());
    platform::Leaderboards::StandIn().AddBoard("REGRESSION_TEST_LEADERBOARD");
  }
  R& AddReporter() { return world.rt().CreateObject("LeaderboardScoreReporter").AddComponent<R>(); }
  // Takes the reporter's whole test-visible state as one list, so a single comparison before and
  // after covers every field. The names come from the reporter's own list, which is why each
  // answer is dereferenced without a check.
  std::vector<R::TestFieldValue> Fields(R& reporter) {
    std::vector<R::TestFieldValue> values;
    for (const std::string& name : R::TestFieldNames()) values.push_back(*reporter.GetTestField(name));
    return values;
  }
};

TEST(LeaderboardCheck, OnAFreshStoreBothPassAndNoCacheKeyIsLeft) {
  Scene scene;
  const engine::PreferenceStore::Entries before = SelfCheckIsolation::PreferenceEntries();
  engine::LogCapture log;
  scene.host.RunLeaderboardSeason2RegressionTests();
  EXPECT_EQ(CheckLines(log), (std::vector<std::string>{"[LEADERBOARD_TEST] PASS CacheIsolation",
                                                       "[LEADERBOARD_TEST] PASS ReportScoreRawIsolation",
                                                       "[LEADERBOARD_TEST] RESULT: 2/2"}));
  // The raw report is really sent, with score 0 and to the regression board, so the isolation pass
  // is not won by doing nothing.
  EXPECT_TRUE(log.Contains(LogLevel::Info, "LSR|RAW_REPORT score=0 leaderboard=REGRESSION_TEST_LEADERBOARD"));
  for (const std::string& key : kCacheKeys) EXPECT_FALSE(GamePrefs::HasKey(key)) << key;
  // The reporter made for the check is gone once the frame ends; its answer arrives into nothing.
  EXPECT_TRUE(R::IsInstanceSet());
  // The instance is still registered right after the check and disappears only as frames pass, so
  // the frames must be stepped before asking again.
  scene.world.StepFrames(3);
  EXPECT_FALSE(R::IsInstanceSet());
  EXPECT_EQ(SelfCheckIsolation::PreferenceEntries(), before);
}

TEST(LeaderboardCheck, StoredCacheValuesSurviveTheCheck) {
  // An empty entry means the key is not stored at all, which differs from a stored 0. In the third
  // row only the season key holds 7, so the check has to remove the other two again instead of
  // leaving some default in them.
  const std::vector<std::optional<std::int64_t>> cases[] = {
      {-5, std::nullopt, std::nullopt}, {22727, 13001, 99001}, {std::nullopt, 7, std::nullopt}, {0, 0, 0}};
  for (const auto& values : cases) {
    Scene scene;
    for (std::size_t i = 0; i < kCacheKeys.size(); ++i)
      if (values[i]) GamePrefs::SaveLong(kCacheKeys[i], *values[i]);
    const engine::PreferenceStore::Entries before = SelfCheckIsolation::PreferenceEntries();
    EXPECT_TRUE(scene.host.RunLeaderboardCacheIsolationRegression("[X]"));
    EXPECT_EQ(SelfCheckIsolation::PreferenceEntries(), before);
    for (std::size_t i = 0; i < kCacheKeys.size(); ++i) {
      EXPECT_EQ(GamePrefs::HasKey(kCacheKeys[i]), values[i].has_value());
      if (values[i]) {
        // The fallback 1 occurs in no row. For the row of zeros, a lost key would read as 1 and
        // fail, whereas a fallback of 0 would hide the loss.
        EXPECT_EQ(GamePrefs::LoadLong(kCacheKeys[i], 1), *values[i]);
      }
    }
  }
}

TEST(LeaderboardCheck, ABusyReporterIsSkippedAndLeftAsItWas) {
  // Either flag alone is enough for a skip, so each is tried on a reporter of its own in a fresh
  // scene.
  for (const char* busy : {"reportInFlight", "syncInFlight"}) {
    SCOPED_TRACE(busy);
    Scene scene;
    R& reporter = scene.AddReporter();
    ASSERT_TRUE(reporter.SetTestField(busy, true));
    // Giving the pending fields recognisable values makes an overwrite visible in the comparison:
    // a check that reset them would no longer leave 512 and the season board's name behind.
    ASSERT_TRUE(reporter.SetTestField("pendingReportedScore", std::int64_t{512}));
    ASSERT_TRUE(reporter.SetTestField("pendingLeaderboardId", std::string("LEADERBOARD_SEASON_2")));
    const auto before = scene.Fields(reporter);
    engine::LogCapture log;
    scene.host.RunLeaderboardSeason2RegressionTests();
    // The loop variable is a plain character pointer; turning one side into a string compares the
    // text and not two addresses.
    const std::string flags = busy == std::string("reportInFlight") ? "reportInFlight=True, syncInFlight=False"
                                                                    : "reportInFlight=False, syncInFlight=True";
    // A skipped check counts neither as passed nor towards the total: one of the two ran, giving
    // 1/1, and the skip is reported beside it.
    EXPECT_EQ(CheckLines(log),
              (std::vector<std::string>{"[LEADERBOARD_TEST] PASS CacheIsolation",
                                        "[LEADERBOARD_TEST] SKIP ReportScoreRawIsolation: reporter busy (" + flags + ").",
                                        "[LEADERBOARD_TEST] RESULT: 1/1 (skipped: 1)"}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "[LEADERBOARD_TEST] SKIP ReportScoreRawIsolation: reporter busy (" + flags + ")."));
    EXPECT_EQ(scene.Fields(reporter), before);
    EXPECT_FALSE(log.ContainsSubstring(LogLevel::Info, "LSR|RAW_REPORT"));
  }
}

TEST(LeaderboardCheck, TheRegisteredReporterKeepsItsStateAndLives) {
  Scene scene;
  R& reporter = scene.AddReporter();
  ASSERT_TRUE(reporter.SetTestField("pendingPrevBonus", std::int64_t{12}));
  ASSERT_TRUE(reporter.SetTestField("pendingHasRollback", true));
  const auto before = scene.Fields(reporter);
  engine::LogCapture log;
  // The result is an optional: true is a pass and false a failure, as the tests below show. The
  // tag handed in only prefixes the log lines.
  EXPECT_EQ(scene.host.RunLeaderboardReporterRawIsolationRegression("[T]"), std::optional<bool>(true));
  EXPECT_EQ(scene.Fields(reporter), before);
  // The answer comes frames after the check has returned and put the fields back. Comparing them a
  // second time afterwards shows that the late answer does not write to them either.
  scene.world.StepFrames(3);  // the raw report's answer
  EXPECT_TRUE(log.Contains(LogLevel::Info,
                           "LSR|RAW_RESULT success=true score=0 leaderboard=REGRESSION_TEST_LEADERBOARD"));
  EXPECT_EQ(R::InstanceIfSet(), &reporter);
  EXPECT_EQ(scene.Fields(reporter), before);
}

TEST(LeaderboardCheck, AMissingFieldFailsNamingTypeAndFieldBeforeAnythingIsWritten) {
  Scene scene;
  R& reporter = scene.AddReporter();
  const auto before = scene.Fields(reporter);
  // Only the host's access table loses the entry; the reporter keeps the field. That is why the
  // snapshot, which asks the reporter directly, can still be compared afterwards.
  scene.host.reporterType.fields.erase("pendingPrevBonus");
  engine::LogCapture log;
  EXPECT_EQ(scene.host.RunLeaderboardReporterRawIsolationRegression("[LEADERBOARD_TEST]"), std::optional<bool>(false));
  EXPECT_EQ(log.Texts(LogLevel::Error),
            std::vector<std::string>{"[LEADERBOARD_TEST] FAIL ReportScoreRawIsolation exception: Field not found: "
                                     "'game::LeaderboardScoreReporter.pendingPrevBonus'."});
  EXPECT_EQ(scene.Fields(reporter), before);
}

// A raw report that touched the optimistic state is caught: a field whose writes are lost stands
// in for one.
TEST(LeaderboardCheck, AFieldThatDoesNotKeepItsSentinelFails) {
  Scene scene;
  R& reporter = scene.AddReporter();
  // The replaced setter drops what it is given while the getter still reads the real field. The
  // sentinel therefore never arrives, and reading it back looks the same as a raw report having
  // changed the value.
  scene.host.reporterType.fields["pendingBonusToRestore"].set = [](R&, const PrivateFieldValue&) {};
  engine::LogCapture log;
  EXPECT_EQ(scene.host.RunLeaderboardReporterRawIsolationRegression("[LEADERBOARD_TEST]"), std::optional<bool>(false));
  EXPECT_EQ(log.Texts(LogLevel::Error),
            std::vector<std::string>{
                "[LEADERBOARD_TEST] FAIL ReportScoreRawIsolation: raw report modified optimistic pending state."});
  EXPECT_EQ(*reporter.GetTestField("reportInFlight"), R::TestFieldValue(false));  // put back
}

TEST(LeaderboardCheck, TheAccessorRefusesUnknownNamesAndOtherKinds) {
  Scene scene;
  R& reporter = scene.AddReporter();
  EXPECT_FALSE(reporter.GetTestField("noSuchField").has_value());
  EXPECT_FALSE(reporter.SetTestField("noSuchField", true));
  // This field holds a 64-bit integer. A text is refused even when it spells a number, so nothing
  // is converted on the way in.
  EXPECT_FALSE(reporter.SetTestField("pendingReportedScore", std::string("7")));
  // The host turns a refusal by the accessor into an exception, for a wrong kind of value just as
  // for an unknown name. A check therefore cannot carry on with a field it failed to set.
  EXPECT_THROW(GameDataTest::SetPrivateField(scene.host.reporterType, reporter, "pendingReportedScore",
                                             PrivateFieldValue(true)),
               MissingFieldError);
  EXPECT_THROW(GameDataTest::GetPrivateField(scene.host.reporterType, reporter, "other"), MissingFieldError);
  // Adding or removing a test field has to be matched here, and snapshots built from the names
  // change with it.
  EXPECT_EQ(R::TestFieldNames().size(), 8u);
}

}  // namespace
}  // namespace game
