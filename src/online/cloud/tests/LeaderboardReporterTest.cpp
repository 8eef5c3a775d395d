// The score reporter through the leaderboard stand-in: first reports, the baseline, rollback with
// points earned in flight, the legacy promotion and its retry, a report that never completes and
// completions from a worker thread. Frames are a fiftieth of a second.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "online/cloud/BestPlayersLeaderboard.h"
#include "online/cloud/LeaderboardScoreReporter.h"
#include "platform/services/Leaderboards.h"
#include "platform/services/MobileServices.h"
#include "session/GamePrefs.h"
#include "session/tests/SaveTestWorld.h"
#include "types/GamePrefKey.h"

namespace {

using engine::LogLevel;
using game::GamePrefKey;
using game::GamePrefs;
using game::LeaderboardScoreReporter;
using platform::LeaderboardCall;
using platform::LeaderboardCallScript;
using platform::LeaderboardDelivery;
using R = LeaderboardScoreReporter;

// One second is 50 frames. The short Step calls after a StepSeconds give single frames to answers
// that are still on their way.
constexpr float kFrame = 0.02f;
constexpr const char* kPlayer = "player-1";
// The board the reporter syncs on its own ticks. The key test below pins its text, because the
// stored preference keys are built from it.
const std::string kId = game::BestPlayersLeaderboard::GetLeaderboardName();

// A signed-in device with a fresh preference store, the seasonal board and the reporter.
struct Device {
  // The folder has to exist before rt takes its path, and it outlives rt because members are
  // destroyed in reverse order.
  session_test::Scratch scratch;
  engine::Runtime rt{save_test::OptionsFor(scratch.path())};
  // Not owned: the component belongs to an object in rt. It stays null until Start is called.
  LeaderboardScoreReporter* reporter = nullptr;

  explicit Device(bool signedIn = true) {
    if (signedIn) platform::MobileServices::StandIn().SignIn(kPlayer, "Player One");
    Board().AddBoard(kId);
  }
  // Kept apart from the constructor so that a test can first store scores and a bonus and script
  // the service's calls, all before the reporter's first tick reads them.
  LeaderboardScoreReporter& Start() {
    reporter = &rt.CreateObject("LeaderboardScoreReporter").AddComponent<LeaderboardScoreReporter>();
    return *reporter;
  }
  static platform::LeaderboardsStandIn& Board() { return platform::Leaderboards::StandIn(); }
  void Step(int frames = 1) { rt.StepFrames(frames, kFrame); }
  void StepSeconds(float seconds) { rt.StepSeconds(seconds, kFrame); }

  static std::int64_t Bonus() { return GamePrefs::LoadLong(GamePrefKey::USER_SCORE_BONUS, 0); }
  static void SetBonus(std::int64_t v) { GamePrefs::SaveLong(GamePrefKey::USER_SCORE_BONUS, v); }
  // The default of -1 tells "nothing cached" from a cached score of 0.
  static std::int64_t Cached() { return R::LoadCachedUserScore(kId, -1); }
  // Gives -1 when no submitted score is waiting for confirmation.
  static std::int64_t Pending() { return R::LoadPendingSubmittedScore(kId); }
  // Counts messages, not occurrences: a message holding the part twice counts once. Only the Info
  // level is searched, so warnings have to be checked on the log itself.
  static int Count(const engine::LogCapture& log, const std::string& part) {
    const auto texts = log.Texts(LogLevel::Info);
    return static_cast<int>(
        std::count_if(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(part) != std::string::npos; }));
  }
  // Sets how a call of this kind is answered: Held keeps the answer back until ReleaseHeld,
  // WorkerThread delivers it off the main thread. It has to be set before the call is made.
  static void Script(LeaderboardCall call, LeaderboardDelivery delivery, bool fails = false) {
    Board().Script(call, LeaderboardCallScript{delivery, fails});
  }
};

// An id of spaces and tabs counts as blank, just like an empty one. Any other id is appended after
// two underscores, so "B" gives LAST_CACHED_SCORE__B. Changing these texts would leave scores
// already stored on a device under keys that are no longer read.
TEST(LeaderboardKeys, BlankIdsSelectTheKeysWithoutSuffix) {
  struct Row {
    std::string id;
    std::string cached, pendingAt;
  };
  const Row rows[] = {
      {"", "LAST_CACHED_SCORE", "PENDING_SUBMITTED_AT"},
      {"  \t", "LAST_CACHED_SCORE", "PENDING_SUBMITTED_AT"},
      {"B", "LAST_CACHED_SCORE__B", "PENDING_SUBMITTED_AT__B"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    EXPECT_EQ(R::GetCachedUserScoreKey(row.id), row.cached);
    EXPECT_EQ(R::GetPendingSubmittedAtKey(row.id), row.pendingAt);
  }
  EXPECT_EQ(R::GetConfirmedUserScoreKey("B"), "LAST_CONFIRMED_USER_SCORE__B");
  EXPECT_EQ(R::GetPendingSubmittedScoreKey("B"), "PENDING_SUBMITTED_SCORE__B");
  EXPECT_EQ(R::GetPendingSubmittedBonusKey("B"), "PENDING_SUBMITTED_BONUS__B");
  EXPECT_EQ(kId, "LEADERBOARD_SEASON_2");
}

TEST(LeaderboardReporter, AFirstReportOnAFreshInstallSendsTheBonusAndWaitsForConfirmation) {
  Device device;
  device.SetBonus(120);
  engine::LogCapture log;
  device.Start();
  device.StepSeconds(1.0f);  // the first tick starts the sync
  device.Step(2);            // the load answers, then the report goes out
  EXPECT_EQ(Device::Board().CountCalls("report 120 " + kId), 1);
  EXPECT_EQ(Device::Cached(), 120);
  // The bonus moves into the cached score when the report goes out, not when it is answered: the
  // cache goes from none to 120 and the bonus from 120 to 0.
  EXPECT_EQ(Device::Bonus(), 0);
  device.Step(2);
  EXPECT_EQ(Device::Board().ScoreOf(kId, kPlayer), 120);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "LSR|3 REPORT_RESULT: success=true reportedScore=120 bonusCleared=true "
                                           "awaitingConfirmation=true"));
  EXPECT_EQ(Device::Count(log, "SendPostScore"), 1);
  // An accepted answer alone does not settle the score. The pending entry stays until a load from
  // the board returns it.
  EXPECT_EQ(Device::Pending(), 120);  // until a load shows it

  // The refresh loads the own score, finds 120 on the board and so clears the pending 120.
  device.reporter->RequestCurrentUserRefresh(kId, true);
  device.Step(2);
  EXPECT_EQ(Device::Pending(), -1);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "LSR|PENDING_CLEAR leaderboard=" + kId +
                                               " score=120 bonus=120 reason=remote-confirmed"));
  game::LeaderboardCurrentUserState state;
  ASSERT_TRUE(device.reporter->TryGetCurrentUserState(kId, state));
  EXPECT_EQ(state.displayScore, 120);
  EXPECT_EQ(state.rank, 1);
  EXPECT_TRUE(state.hasScore);
  EXPECT_FALSE(state.isLoading);
  // Nothing is owed any more: ticks stay quiet.
  device.StepSeconds(20.0f);
  // The count still includes the first report, so 1 means that twenty more seconds of ticks sent
  // nothing.
  EXPECT_EQ(Device::Board().CountCalls("report"), 1);
}

// The reported score is the highest of the remote, cached and confirmed scores plus the bonus.
// With 80 remote, 90 cached, 200 confirmed and a bonus of 5, that is 200 + 5 = 205.
TEST(LeaderboardReporter, TheBaselineNeverDropsBelowWhatTheDeviceHasSeen) {
  struct Row {
    const char* name;
    // A confirmed value of -1 means that none is stored for the row.
    std::int64_t remote, cached, confirmed, bonus, reported;
  };
  const Row rows[] = {
      {"cached above remote", 80, 150, -1, 10, 160},
      {"remote above cached", 300, 150, -1, 10, 310},
      {"confirmed above both", 80, 90, 200, 5, 205},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Device device;
    Device::Board().PutScore(kId, kPlayer, row.remote);
    R::SaveCachedUserScore(kId, row.cached);
    if (row.confirmed >= 0) R::SaveConfirmedUserScore(kId, row.confirmed);
    device.SetBonus(row.bonus);
    device.Start();
    device.StepSeconds(1.0f);
    device.Step(4);
    // The space after the number ends the match there, so "report 160 " does not also count a
    // report of 1600. The next check rules out a second report of any other score.
    EXPECT_EQ(Device::Board().CountCalls("report " + std::to_string(row.reported) + " "), 1);
    EXPECT_EQ(Device::Board().CountCalls("report"), 1);
    EXPECT_EQ(Device::Bonus(), 0);
  }
}

// Sending takes the bonus out of the store, so points earned meanwhile start again from 0 and the
// answer must not overwrite them. Refused: the cache returns to 100 and the bonus becomes 30 + 50
// = 80. Accepted: the cache stays at 150, the bonus at 30, and 150 waits for confirmation.
TEST(LeaderboardReporter, AnAnswerKeepsPointsEarnedWhileTheReportWasOut) {
  struct Row {
    const char* name;
    bool fails;
    std::int64_t bonusAfter, cachedAfter, pendingAfter;
  };
  // Cached 100, bonus 50: 150 goes out, 30 more are earned before the answer.
  const Row rows[] = {
      {"refused: the applied part comes back on top", true, 80, 100, -1},
      {"accepted: the new points stay unreported", false, 30, 150, 150},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Device device;
    R::SaveCachedUserScore(kId, 100);
    device.SetBonus(50);
    Device::Script(LeaderboardCall::Report, LeaderboardDelivery::Held, row.fails);
    engine::LogCapture log;
    device.Start();
    device.StepSeconds(1.0f);
    device.Step(2);
    // Exactly one held answer shows that the report is out, which the rest of the row relies on.
    ASSERT_EQ(Device::Board().HeldCount(), 1u);
    EXPECT_EQ(Device::Cached(), 150);
    EXPECT_EQ(Device::Bonus(), 0);
    device.SetBonus(Device::Bonus() + 30);
    device.StepSeconds(3.0f);  // ticks meanwhile are deferred, never a second report
    EXPECT_EQ(Device::Board().CountCalls("report"), 1);
    // The held answer is delivered inside this call, so the results are checked without stepping a
    // frame.
    ASSERT_TRUE(Device::Board().ReleaseHeld());
    EXPECT_EQ(Device::Bonus(), row.bonusAfter);
    EXPECT_EQ(Device::Cached(), row.cachedAfter);
    EXPECT_EQ(Device::Pending(), row.pendingAfter);
    if (row.fails) {
      // A refusal clears the whole pending entry. The score reads -1 when absent, while its bonus
      // and its time read 0.
      EXPECT_EQ(R::LoadPendingSubmittedBonus(kId), 0);
      EXPECT_EQ(R::LoadPendingSubmittedAt(kId), 0);
      EXPECT_TRUE(log.Contains(LogLevel::Warning, "LeaderboardScoreReporter: Remote user score update failed."));
    }
    EXPECT_EQ(Device::Count(log, "SendPostScore"), row.fails ? 0 : 1);
    // What is left is reported by the next ticks.
    device.StepSeconds(2.0f);
    // Either way 180 is now owed: 100 + 80 after the refusal, 150 + 30 after the acceptance. The
    // bonus reaches 0 once that report has gone out.
    device.Step(4);
    EXPECT_EQ(Device::Bonus(), 0);
  }
}

// A cached 300 with 0 on the board and no pending entry is a score the board never got. The
// refresh turns it into a pending one instead of sending it at once, and the retry sends it later.
TEST(LeaderboardReporter, ALegacyScoreBecomesPendingAndIsRetriedFromFifteenSecondsOn) {
  Device device;
  R::SaveCachedUserScore(kId, 300);
  Device::Board().PutScore(kId, kPlayer, 0);
  engine::LogCapture log;
  device.Start().RequestCurrentUserRefresh(kId, false);
  device.Step(1);
  EXPECT_EQ(Device::Pending(), 300);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "LSR|LEGACY_MIGRATE leaderboard=" + kId +
                                               " remote=0 promotedPending=300 source=CurrentUserRefresh"));
  // With the one frame before it this ends about 13.5 seconds after the promotion, still short of
  // the fifteen. The next two seconds pass that mark.
  device.StepSeconds(13.5f);
  EXPECT_EQ(Device::Board().CountCalls("report"), 0);
  device.StepSeconds(2.0f);
  device.Step(3);
  EXPECT_EQ(Device::Board().CountCalls("report 300 " + kId), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "LSR|PENDING_RETRY source=sync leaderboard=" + kId + " score=300"));
  EXPECT_EQ(Device::Board().ScoreOf(kId, kPlayer), 300);
  // The next sync that sees 300 clears the entry, and nothing is sent again.
  device.StepSeconds(16.0f);
  // The pending entry outlives the accepted retry, as after a first report, and goes only when a
  // load shows 300.
  EXPECT_EQ(Device::Pending(), -1);
  EXPECT_EQ(Device::Board().CountCalls("report"), 1);
}

// An unanswered report blocks further ones, so it has to be given up after a while or nothing
// would be sent again. Giving up puts the 40 back into the bonus, and the next sync sends it as a
// second report.
TEST(LeaderboardReporter, AReportThatNeverCompletesIsReleasedAndItsLateAnswerIgnored) {
  Device device;
  device.SetBonus(40);
  Device::Script(LeaderboardCall::Report, LeaderboardDelivery::Held);
  engine::LogCapture log;
  device.Start();
  device.StepSeconds(1.0f);
  device.Step(2);
  ASSERT_EQ(Device::Board().HeldCount(), 1u);
  EXPECT_EQ(Device::Bonus(), 0);
  // Still within the time allowed for an answer, so the count stays at 1. The two seconds after it
  // go past the limit.
  device.StepSeconds(14.0f);
  EXPECT_EQ(Device::Board().CountCalls("report"), 1);
  device.StepSeconds(2.0f);
  EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "LSR|REPORT timeout: releasing"));
  device.Step(4);
  // Released with rollback, then reported again by the next sync.
  EXPECT_EQ(Device::Board().CountCalls("report 40 " + kId), 2);
  // It is 0 again because the second report took the 40 that the rollback had returned.
  EXPECT_EQ(Device::Bonus(), 0);
  EXPECT_EQ(Device::Board().ScoreOf(kId, kPlayer), 40);
  // Counts the second report's acceptance alone, since the first has not been answered yet.
  EXPECT_EQ(Device::Count(log, "SendPostScore"), 1);

  // The first report's answer arrives at last: it changes nothing.
  device.SetBonus(7);
  // No frame is stepped between setting the bonus to 7 and the checks, so no tick can report it.
  // Any change to the 7 would come from the late answer being applied.
  ASSERT_TRUE(Device::Board().ReleaseHeld());
  EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "LSR|LATE_RESULT ignored"));
  EXPECT_EQ(Device::Bonus(), 7);
  EXPECT_EQ(Device::Count(log, "SendPostScore"), 1);
}

TEST(LeaderboardReporter, CompletionsFromAWorkerThreadWaitForTheMainThread) {
  Device device;
  device.SetBonus(25);
  Device::Script(LeaderboardCall::LoadOwn, LeaderboardDelivery::WorkerThread);
  Device::Script(LeaderboardCall::Report, LeaderboardDelivery::WorkerThread);
  engine::LogCapture log;
  // The sync is asked for directly and no frame has run yet, so the queue can be seen before the
  // main thread drains it.
  device.Start().TrySyncState(kId);
  // The load answered on the worker: queued, nothing applied yet.
  EXPECT_TRUE(log.Contains(LogLevel::Info, "LSR|DISPATCH source=LoadCurrentUserScore/gameservices mode=queued"));
  EXPECT_EQ(Device::Board().CountCalls("report"), 0);
  EXPECT_EQ(Device::Bonus(), 25);
  device.Step(1);  // the drain reports, and the worker's answer is drained in the same pass
  EXPECT_EQ(Device::Board().CountCalls("report 25 " + kId), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "LSR|DISPATCH source=OnScoreReportedInternal mode=queued"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "LSR|DISPATCH source=OnScoreReportedInternal mode=queued-run"));
  // No answer of the report may be applied outside the queue. An immediate run would mean that
  // preferences were changed on the worker's thread.
  EXPECT_FALSE(log.Contains(LogLevel::Info, "LSR|DISPATCH source=OnScoreReportedInternal mode=immediate"));
  EXPECT_EQ(Device::Count(log, "SendPostScore"), 1);
  EXPECT_EQ(Device::Pending(), 25);
  EXPECT_EQ(Device::Board().ScoreOf(kId, kPlayer), 25);
}

// Here an answer can arrive before the call that asked for it has returned, or no call is made at
// all. Both must leave the bonus untouched.
TEST(LeaderboardReporter, InlineRefusalsAndSignedOutCallsTakeTheFailurePaths) {
  {
    SCOPED_TRACE("unknown board refused inside the call");
    Device device;
    device.SetBonus(10);
    device.Start();
    engine::LogCapture log;
    device.reporter->TrySyncState("OTHER_BOARD");
    // Two frames stay short of the reporter's first tick, so its own sync of the seasonal board
    // does not take the bonus of 10 before the checks.
    device.Step(2);
    EXPECT_EQ(Device::Bonus(), 10);
    EXPECT_EQ(R::LoadCachedUserScore("OTHER_BOARD", -1), -1);  // back to the none it held
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Info, "LSR|3 REPORT_RESULT: success=false rollback=true"));
    // Starts as true, so the false below can only come from the callback, which has to run before
    // ReportScoreRaw returns because no frame follows.
    bool raw = true;
    device.reporter->ReportScoreRaw(5, "OTHER_BOARD", [&raw](bool ok) { raw = ok; });
    EXPECT_FALSE(raw);
  }
  {
    SCOPED_TRACE("signed out");
    Device device(false);
    device.SetBonus(10);
    engine::LogCapture log;
    device.Start().TrySyncState(kId);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "LSR|SYNC SKIP: loggedIn=false"));
    // Long enough for the reporter's own ticks to run, which must not report while signed out
    // either.
    device.StepSeconds(3.0f);
    EXPECT_EQ(Device::Board().CountCalls("report"), 0);
    device.reporter->RequestCurrentUserRefresh(kId, true);
    game::LeaderboardCurrentUserState state;
    ASSERT_TRUE(device.reporter->TryGetCurrentUserState(kId, state));
    // With nobody signed in the state is built from the device alone: nothing cached plus the
    // bonus of 10. No load is awaited, so it is ready without a frame.
    EXPECT_EQ(state.displayScore, 10);
    EXPECT_TRUE(state.hasScore);
    EXPECT_FALSE(state.isLoading);
  }
}

}  // namespace
