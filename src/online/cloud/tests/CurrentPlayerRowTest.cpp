// The own row under the top-players panel: the score with the unreported bonus, the placeholder
// after the state time-out replaced by a late state, and the row cleared on sign-out.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "online/cloud/BestPlayersLeaderboard.h"
#include "online/cloud/CurrentPlayerPlaceDisplay.h"
#include "online/cloud/LeaderboardScoreReporter.h"
#include "online/cloud/LeaderboardUser.h"
#include "online/cloud/tests/CloudTestWorld.h"
#include "platform/services/Leaderboards.h"
#include "platform/services/MobileServices.h"
#include "session/GamePrefs.h"
#include "session/StartupWorkCoordinator.h"
#include "types/GamePrefKey.h"

namespace {

using engine::LogLevel;
using game::CurrentPlayerPlaceDisplay;
using game::GamePrefKey;
using game::GamePrefs;
using platform::LeaderboardCall;
using platform::LeaderboardDelivery;

// Filled during static initialization, before a test has built its device, so the name lookup must
// work without a running game.
const std::string kBoard = game::BestPlayersLeaderboard::GetLeaderboardName();

// A signed-in device with the reporter and a menu holding the own row and its three views.
struct Row {
  // Declared first, so it is built before the other members and destroyed after them; the raw
  // pointers below refer to objects in its runtime and own nothing.
  cloud_test::Device device;
  CurrentPlayerPlaceDisplay* display = nullptr;
  game::LeaderboardUser* user = nullptr;
  engine::SceneObject *unknown = nullptr, *circle = nullptr, *data = nullptr;

  // Prepares everything except the display, so a test can still put scores, script answers or
  // cache values before Open() starts the row.
  Row() {
    platform::MobileServices::StandIn().Initialize();  // signs in "player-1"
    platform::Leaderboards::StandIn().AddBoard(kBoard);
    auto& rt = device.rt();
    rt.CreateObject("LeaderboardScoreReporter").AddComponent<game::LeaderboardScoreReporter>();
    unknown = &rt.CreateObject("UnknownRank");
    circle = &rt.CreateObject("LoadingCircle");
    data = &rt.CreateObject("LoadedData");
    user = &rt.CreateObject("CurrentUser").AddComponent<game::LeaderboardUser>();
  }
  // The views are wired after the component is added, so they are in place by the first frame a
  // test steps. A score or scripted answer meant for the first load has to be set before this
  // call.
  void Open() {
    display = &device.rt().CreateObject("CurrentPlayerPlace").AddComponent<CurrentPlayerPlaceDisplay>();
    display->unknownRank = unknown;
    display->loadingCircle = circle;
    display->loadedData = data;
    display->currentUser = user;
  }
  // Looks the ticket up by name in the start-up coordinator. The row holds it from opening until
  // it has an outcome, be that a real score, a placeholder or a score row without its profile.
  static bool TicketHeld() { return game::StartupWorkCoordinator::HasPending(CurrentPlayerPlaceDisplay::STARTUP_WORK_NAME); }
};

TEST(CurrentPlayerRow, TheOwnRowShowsTheScoreWithTheUnreportedBonusAndTheLevelPoints) {
  Row row;
  platform::Leaderboards::StandIn().PutScore(kBoard, "player-1", 200);
  // Goes in unscaled: 200 on the board plus 30 not yet reported gives the 230 expected below.
  CurrentPlayerPlaceDisplay::AddBonusScore(30);
  row.Open();
  // A single frame of 0.02 s: the row has taken its ticket, but no state has been applied yet.
  row.device.Step();
  EXPECT_TRUE(Row::TicketHeld());
  EXPECT_TRUE(row.unknown->activeSelf());
  row.device.StepSeconds(0.5f);
  EXPECT_EQ(row.user->userId, "player-1");
  EXPECT_EQ(row.user->scoreText, "230");
  EXPECT_EQ(row.user->rank, 1);
  EXPECT_EQ(row.display->bonusText, "+30");
  EXPECT_TRUE(row.data->activeSelf());
  EXPECT_FALSE(row.unknown->activeSelf());
  EXPECT_FALSE(Row::TicketHeld());
  // The reporter sends the bonus; the row keeps the same total, and the "+" stays until the
  // points are reported.
  row.device.StepSeconds(2.0f);
  // The 30 has moved into the board's score, so the pending bonus must drop to 0; otherwise the
  // row would count it twice and show 260.
  EXPECT_EQ(platform::Leaderboards::StandIn().ScoreOf(kBoard, "player-1"), 230);
  EXPECT_EQ(CurrentPlayerPlaceDisplay::GetDisplayLevelBonus(), 0);

  platform::MobileServices::StandIn().SignOut();
  // The row is not expected to clear within the sign-out call itself, so it gets thirty frames to
  // notice.
  row.device.StepSeconds(0.6f);
  EXPECT_TRUE(row.unknown->activeSelf());
  EXPECT_FALSE(row.data->activeSelf());
  EXPECT_TRUE(row.user->userId.empty());
  EXPECT_TRUE(row.display->bonusText.empty());
}

TEST(CurrentPlayerRow, AStateThatNeverComesGivesAPlaceholderThatALateStateReplaces) {
  Row row;
  platform::Leaderboards::StandIn().PutScore(kBoard, "player-1", 75);
  // Scripted before Open() because the own score is requested once the row runs; the answer then
  // stays back until ReleaseHeld().
  platform::Leaderboards::StandIn().Script(LeaderboardCall::LoadOwn, {LeaderboardDelivery::Held, false});
  engine::LogCapture log;
  row.Open();
  // Brackets the time-out: at 9 s the row still loads, at 11 s the placeholder stands.
  row.device.StepSeconds(9.0f);
  EXPECT_TRUE(row.circle->activeSelf());
  EXPECT_TRUE(Row::TicketHeld());
  row.device.StepSeconds(2.0f);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "CUR|TIMEOUT FALLBACK placeholder-row keepWaiting=true"));
  EXPECT_EQ(row.user->scoreText, "?");
  EXPECT_EQ(row.user->RankText(), "?");
  EXPECT_EQ(row.user->userId, "player-1");
  EXPECT_TRUE(row.data->activeSelf());
  // The placeholder counts as an outcome, so a silent service cannot hold up start-up, although
  // the row goes on waiting for the state.
  EXPECT_FALSE(Row::TicketHeld());
  // Delivers the held answer within the call, which is why the checks below need no further frame.
  ASSERT_TRUE(platform::Leaderboards::StandIn().ReleaseHeld());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "CUR|LATE_STATE applying after source=timeout"));
  EXPECT_EQ(row.user->scoreText, "75");
  EXPECT_EQ(row.user->rank, 1);
  EXPECT_FALSE(row.display->waitingForCurrentUserState);
}

TEST(CurrentPlayerRow, AKnownLocalScoreShowsAtOnceWhileTheFreshStateLoads) {
  Row row;
  // The cached 120 differs from the board's 140, so the text shows which of the two sources filled
  // the row.
  game::LeaderboardScoreReporter::SaveCachedUserScore(kBoard, 120);
  platform::Leaderboards::StandIn().PutScore(kBoard, "player-1", 140);
  platform::Leaderboards::StandIn().Script(LeaderboardCall::LoadOwn, {LeaderboardDelivery::Held, false});
  engine::LogCapture log;
  row.Open();
  row.device.StepSeconds(0.5f);
  // Rank 0 means not known yet: the local cache supplies a score only, and the rank arrives with
  // the fresh state.
  EXPECT_TRUE(log.Contains(LogLevel::Info, "CUR|STATE_LOADING_APPLY displayScore=120 rank=0 hasScore=true"));
  EXPECT_EQ(row.user->scoreText, "120");
  EXPECT_TRUE(row.data->activeSelf());
  EXPECT_TRUE(row.display->waitingForCurrentUserState);
  EXPECT_TRUE(Row::TicketHeld());  // the provisional row is not the outcome
  ASSERT_TRUE(platform::Leaderboards::StandIn().ReleaseHeld());
  EXPECT_EQ(row.user->scoreText, "140");
  EXPECT_EQ(row.user->rank, 1);
  EXPECT_FALSE(Row::TicketHeld());
}

// The profile after the score: from the service once, then from the run's cache.
TEST(CurrentPlayerRow, TheProfileNamesTheRowAndIsKeptForTheRun) {
  Row row;
  auto& board = platform::Leaderboards::StandIn();
  board.PutScore(kBoard, "player-1", 60);
  board.PutProfile({"player-1", "Player One", "avatar-1"});
  engine::LogCapture log;
  row.Open();
  row.device.StepSeconds(0.5f);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "CUR|PROFILE source=gameservices"));
  EXPECT_EQ(row.user->userName, "Player One");
  EXPECT_EQ(row.user->avatar, "avatar-1");
  EXPECT_TRUE(row.data->activeSelf());
  EXPECT_FALSE(Row::TicketHeld());
  // The cache lives in the game data rather than in the display, so it can serve later loads.
  ASSERT_EQ(row.device.data().leaderboardCurrentUserProfiles.size(), 1u);
  EXPECT_EQ(board.CountCalls("load-profiles"), 1);

  log.Clear();
  row.display->Load();
  row.device.StepSeconds(0.6f);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "CUR|PROFILE source=cached"));
  // Still 1 after the second load, which proves the name came from the cache without another
  // request.
  EXPECT_EQ(board.CountCalls("load-profiles"), 1);
  EXPECT_EQ(row.user->userName, "Player One");
}

TEST(CurrentPlayerRow, AProfileThatNeverComesOrMissesTheRowFallsBackToTheScoreRow) {
  struct Case {
    LeaderboardDelivery delivery;
    float seconds;
    std::string reason;
  };
  // The first case needs over ten seconds because only the time-out can end it; the second gets an
  // answer on the next frame, but one without player-1.
  for (const Case& c : {Case{LeaderboardDelivery::Never, 11.0f, "timeout"}, Case{LeaderboardDelivery::NextFrame, 0.6f, "profile-miss"}}) {
    SCOPED_TRACE(c.reason);
    Row row;
    auto& board = platform::Leaderboards::StandIn();
    board.PutScore(kBoard, "player-1", 60);
    board.PutProfile({"someone-else", "Other", "avatar-2"});
    board.Script(LeaderboardCall::LoadProfiles, {c.delivery, false});
    engine::LogCapture log;
    row.Open();
    // A profile list of another player: the service answers with what it has of the ids asked.
    if (c.reason == "profile-miss") row.device.data().leaderboardCurrentUserProfiles = {{"someone-else", "Other", ""}};
    row.device.StepSeconds(c.seconds);
    // In the miss case the log gives "empty-users", not the case's own name: the cache holds only
    // another player, and the service then has no profile for player-1 either. The score row was
    // prepared beforehand, so it can be shown as it is.
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Info, "CUR|PROFILE_FALLBACK reason=" +
                                                          std::string(c.reason == "profile-miss" ? "empty-users" : "timeout") +
                                                          " preparedScoreRow=true"));
    EXPECT_EQ(row.user->scoreText, "60");
    EXPECT_TRUE(row.data->activeSelf());
    EXPECT_FALSE(Row::TicketHeld());
    if (c.reason == "profile-miss") {
      EXPECT_TRUE(log.Contains(LogLevel::Info, "CUR|PROFILE source=cached-miss currentUserId=player-1 cachedCount=1"));
    } else {
      EXPECT_TRUE(log.ContainsSubstring(LogLevel::Info, "CUR|PROFILE_TIMEOUT currentUserId=player-1 elapsed="));
    }
  }
}

TEST(CurrentPlayerRow, ReloadShowsTheDialogForAnUnknownRankAndLoadsTheHiddenRow) {
  Row row;
  platform::Leaderboards::StandIn().PutScore(kBoard, "player-1", 60);
  engine::SceneObject& dialog = row.device.rt().CreateObject("ShowPlayerInLeaderboardsDialog");
  // Hidden first, so finding it active later proves that the reload call opened it.
  dialog.SetActive(false);
  row.Open();
  row.display->showPlayerInLeaderboardsDialog = &dialog;
  engine::LogCapture log;
  row.display->ReloadBothLeaderboards();  // before the first poll: rank unknown, states not known yet
  EXPECT_TRUE(log.Contains(LogLevel::Info, "ReloadBothLeaderboards"));
  EXPECT_TRUE(dialog.activeSelf());
  EXPECT_FALSE(row.display->loadLeaderboardRequested);
  row.device.StepSeconds(0.6f);
  ASSERT_TRUE(row.data->activeSelf());
  // With the rank now known, hiding the loaded row leads the same call to request a load where it
  // opened the dialog before.
  row.data->SetActive(false);
  row.display->ReloadBothLeaderboards();
  EXPECT_TRUE(row.display->loadLeaderboardRequested);

  row.display->ShowLeaderboard();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Show Leaderboard2"));
  // Comparing the whole list also shows that neither reload call opened a platform screen.
  EXPECT_EQ(platform::MobileServices::StandIn().screensShown(), std::vector<std::string>{"leaderboard LEADERBOARD_SEASON_2"});
}

}  // namespace
