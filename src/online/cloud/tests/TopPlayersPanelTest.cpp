// The top-players panel through the leaderboard stand-in: the order of equal scores, the own
// player in the list feeding the own row, the time-outs ending in the no-players view, the
// offline start, the buttons and the tutorial dialog of the first click. Frames are a fiftieth
// of a second.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "online/cloud/BestPlayersLeaderboard.h"
#include "online/cloud/CurrentPlayerPlaceDisplay.h"
#include "online/cloud/LeaderboardScoreReporter.h"
#include "online/cloud/LeaderboardUser.h"
#include "online/cloud/MockPlayServices.h"
#include "online/cloud/tests/CloudTestWorld.h"
#include "platform/services/Leaderboards.h"
#include "platform/services/MobileServices.h"
#include "session/StartupWorkCoordinator.h"

namespace {

using engine::LogLevel;
using game::BestPlayersLeaderboard;
using game::CurrentPlayerPlaceDisplay;
using game::LeaderboardUser;
using platform::LeaderboardCall;
using platform::LeaderboardDelivery;

// Several expectations below spell this name out as LEADERBOARD_SEASON_2. When the board changes,
// those texts must change too, while the code that uses kBoard follows by itself.
const std::string kBoard = BestPlayersLeaderboard::GetLeaderboardName();

platform::LeaderboardsStandIn& Board() { return platform::Leaderboards::StandIn(); }
platform::MobileServicesStandIn& Services() { return platform::MobileServices::StandIn(); }

// A menu with the panel, its six rows, its views and buttons, and optionally the own row.
struct Panel {
  // The device's runtime creates every object pointed to below, so these pointers are good just as
  // long as the panel fixture lives.
  cloud_test::Device device;
  BestPlayersLeaderboard* panel = nullptr;
  CurrentPlayerPlaceDisplay* own = nullptr;
  LeaderboardUser* ownUser = nullptr;
  engine::SceneObject *gui, *noUsers, *overlay, *offline, *signIn, *circle, *tutorial, *signInButton, *boardButton,
      *achievements, *cloudSave;
  std::array<engine::SceneObject*, 6> data{};

  explicit Panel(bool signedIn = true) {
    if (signedIn) {
      Services().Initialize();  // signs in "player-1"
    } else {
      Services().SignOut();  // the cloud's device signed in
    }
    Board().AddBoard(kBoard);
    auto& rt = device.rt();
    // The reporter exists before the panel is opened, so the panel and the own row can find it
    // from their first frame.
    rt.CreateObject("LeaderboardScoreReporter").AddComponent<game::LeaderboardScoreReporter>();
    const auto object = [&rt](const char* name) { return &rt.CreateObject(name); };
    gui = object("LeaderboardGUI");
    noUsers = object("NoUsers");
    overlay = object("Overlay");
    offline = object("OfflineText");
    signIn = object("SignInText");
    circle = object("LoadingCircle");
    tutorial = object("TutorialDialog");
    // Starts hidden, so that finding it active later proves that a click opened it.
    tutorial->SetActive(false);
    signInButton = object("SignInButton");
    boardButton = object("LeaderboardButton");
    achievements = object("AchievementsButton");
    cloudSave = object("CloudSaveButton");
  }
  // The panel (inactive until the references are set, as the editor would have them).
  BestPlayersLeaderboard& Open(bool withOwnRow = false) {
    auto& rt = device.rt();
    engine::SceneObject& host = rt.CreateObject("BestPlayersLeaderboard");
    host.SetActive(false);
    panel = &host.AddComponent<BestPlayersLeaderboard>();
    panel->leaderboardGUI = gui;
    panel->leaderboardNoUsers = noUsers;
    panel->overlayImage = overlay;
    panel->offlineText = offline;
    panel->signInText = signIn;
    panel->loadingCircle = circle;
    panel->leaderboardAndroidTutorialDialog = tutorial;
    panel->signInButton = signInButton;
    panel->leaderboardButton = boardButton;
    panel->achievementsButton = achievements;
    panel->cloudSaveButton = cloudSave;
    // Each row gets its own data object, kept in the data array as well, so a test can check that
    // a row's content became visible and not just that its fields were filled.
    for (int i = 0; i < 6; ++i) {
      LeaderboardUser& row = rt.CreateObject("Row" + std::to_string(i + 1)).AddComponent<LeaderboardUser>();
      data[i] = &rt.CreateObject("RowData" + std::to_string(i + 1));
      row.loadedData = data[i];
      panel->rows[i] = &row;
    }
    if (withOwnRow) {
      ownUser = &rt.CreateObject("CurrentUser").AddComponent<LeaderboardUser>();
      own = &rt.CreateObject("CurrentPlayerPlace").AddComponent<CurrentPlayerPlaceDisplay>();
      own->unknownRank = &rt.CreateObject("UnknownRank");
      own->loadingCircle = &rt.CreateObject("OwnCircle");
      own->loadedData = &rt.CreateObject("OwnData");
      own->currentUser = ownUser;
      // The own row and the panel point at each other. Both links must be set before the host is
      // activated below, since the panel may feed the own row as soon as it loads.
      own->bestPlayersLeaderboard = panel;
      panel->currentPlayerPlace = own;
    }
    // Activation comes last because it sets the panel going. Tests that need the service scripted
    // or the network down arrange that before they call Open.
    host.SetActive(true);
    return *panel;
  }
  void Step(int frames = 1) { device.Step(frames); }
  void StepSeconds(float seconds) { device.StepSeconds(seconds); }
  // One text for each filled row, such as "x 900 #1" for user x with 900 points in first place.
  // Rows that are not initialized are left out, so an empty result means that nothing is shown.
  std::vector<std::string> Rows() const {
    std::vector<std::string> shown;
    for (const LeaderboardUser* row : panel->rows)
      if (row->IsInitialized()) shown.push_back(row->userId + " " + row->scoreText + " #" + row->RankText());
    return shown;
  }
  static bool TicketHeld() { return game::StartupWorkCoordinator::HasPending(BestPlayersLeaderboard::STARTUP_WORK_NAME); }
};

TEST(TopPlayersPanel, EqualScoresFollowTheServicesRanks) {
  Panel p;
  Board().PutScore(kBoard, "b", 500);
  Board().PutScore(kBoard, "a", 500);
  Board().PutScore(kBoard, "c", 300);
  for (const char* id : {"a", "b", "c"}) Board().PutProfile({id, std::string("Name ") + id, "avatar-" + std::string(id)});
  p.Open();
  // The service's own ranks decide between equal scores: a direct answer of 500 (rank 2), 500 (1), 300 (3).
  const std::vector<platform::LeaderboardScore> scores = {{"b", 500, 2}, {"a", 500, 1}, {"c", 300, 3}};
  // No frame has run since Open, so the panel has not loaded anything itself and the user id must
  // be set by hand before the answer is passed in.
  p.panel->currentUserId = "player-1";
  p.panel->OnUserScoresLoaded(kBoard, &scores);
  // The answer lists b before a, both with 500. Rank 1 puts a in the first row, so neither the
  // order of arrival nor the score alone decides.
  EXPECT_EQ(p.panel->rows[0]->userId, "a");
  EXPECT_EQ(p.panel->rows[1]->userId, "b");
  EXPECT_EQ(p.panel->rows[2]->scoreText, "300");
  EXPECT_EQ(p.panel->rows[2]->RankText(), "3");
  ASSERT_EQ(p.panel->users.size(), 3u);
}

TEST(TopPlayersPanel, ALoadShowsTheRowsWithTheirProfilesAndCompletesTheTicket) {
  Panel p;
  Board().PutScore(kBoard, "x", 900);
  Board().PutScore(kBoard, "player-1", 400);
  Board().PutProfile({"x", "Xena", "avatar-x"});
  Board().PutProfile({"player-1", "Player One", ""});
  engine::LogCapture log;
  p.Open();
  p.Step();
  // The ticket is taken on the first frame and stays until the rows are filled, which the next
  // second covers.
  EXPECT_TRUE(Panel::TicketHeld());
  p.StepSeconds(1.0f);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "BES|LOAD_START requested=true source=immediate"));
  // Scores and profiles arrive separately: score and rank come from the first answer, name and
  // avatar from the second. The checks cover both, so a load that stopped after the scores would
  // fail.
  EXPECT_EQ(p.Rows(), (std::vector<std::string>{"x 900 #1", "player-1 400 #2"}));
  EXPECT_EQ(p.panel->rows[0]->userName, "Xena");
  EXPECT_EQ(p.panel->rows[0]->avatar, "avatar-x");
  EXPECT_FLOAT_EQ(p.panel->rows[0]->avatarAlpha, 1.0f);
  EXPECT_TRUE(p.data[0]->activeSelf());
  EXPECT_TRUE(p.gui->activeSelf());
  EXPECT_FALSE(p.noUsers->activeSelf());
  EXPECT_FALSE(p.circle->activeSelf());
  EXPECT_FALSE(p.overlay->activeSelf());
  EXPECT_TRUE(p.panel->leaderboardLoaded);
  EXPECT_FALSE(Panel::TicketHeld());
  // Signed in, the panel offers the leaderboard and the achievements, while the sign-in and cloud
  // save buttons stay hidden.
  EXPECT_TRUE(p.boardButton->activeSelf());
  EXPECT_FALSE(p.signInButton->activeSelf());
  EXPECT_TRUE(p.achievements->activeSelf());
  EXPECT_FALSE(p.cloudSave->activeSelf());
  // Four of the six rows are empty and do not appear in the text; there is a line break after each
  // filled row and before the last bracket.
  EXPECT_EQ(p.panel->ToString(),
            "LEADERBOARD: LEADERBOARD_SEASON_2 [[id:x name: Xena score: 900 rank: 1 init: True]\n"
            "[id:player-1 name: Player One score: 400 rank: 2 init: True]\n]");
}

TEST(TopPlayersPanel, ScoresThatNeverComeEndInTheNoPlayersViewAfterTenSeconds) {
  Panel p;
  Board().Script(LeaderboardCall::LoadScores, {LeaderboardDelivery::Never, false});
  engine::LogCapture log;
  p.Open();
  p.StepSeconds(10.4f);  // the load starts with the first poll, half a second in
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "LoadScoresAsync timed out. leaderboard=LEADERBOARD_SEASON_2, "
                                               "userScoreCallbackCalled=False, loadUsersCallbackCalled=False"));
  // At 10.4 s the time-out has been logged but the ticket is still held. The change of view and
  // the release of the ticket follow within the next 0.3 s, so the warning must not be taken for
  // the end of the load.
  EXPECT_TRUE(Panel::TicketHeld());
  p.StepSeconds(0.3f);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "OnUserScoresLoadedTimeout for: LEADERBOARD_SEASON_2"));
  EXPECT_TRUE(p.noUsers->activeSelf());
  EXPECT_FALSE(p.gui->activeSelf());
  EXPECT_FALSE(Panel::TicketHeld());
}

TEST(TopPlayersPanel, ProfilesThatNeverComeEndInTheNoPlayersViewAndALateAnswerStillCounts) {
  Panel p;
  Board().PutScore(kBoard, "x", 900);
  Board().PutProfile({"x", "Xena", "avatar-x"});
  // The scores come through and just the profiles are held back, which leads to the second
  // time-out with its own log line.
  Board().Script(LeaderboardCall::LoadProfiles, {LeaderboardDelivery::Held, false});
  engine::LogCapture log;
  p.Open();
  p.StepSeconds(11.0f);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "OnLoadUsersLoadedTimeout for: LEADERBOARD_SEASON_2"));
  EXPECT_TRUE(p.noUsers->activeSelf());
  EXPECT_FALSE(Panel::TicketHeld());
  ASSERT_TRUE(Board().ReleaseHeld(true));  // from a worker thread, taken on the panel's frame
  // The released answer comes in on another thread, and scene objects are changed on the panel's
  // own frame, so frames must run before the result shows. The late answer replaces the no-players
  // view although the ticket is long gone.
  p.Step(2);
  EXPECT_TRUE(p.gui->activeSelf());
  EXPECT_EQ(p.panel->rows[0]->userName, "Xena");
}

TEST(TopPlayersPanel, TheOwnPlayerInTheListFeedsTheOwnRowBeforeTheReporterAnswers) {
  Panel p;
  // The four others get 900, 800, 700 and 600 points, so the own player's 450 lands in fifth
  // place, at index 4 of the rows.
  for (int i = 1; i <= 4; ++i) Board().PutScore(kBoard, "p" + std::to_string(i), 1000 - i * 100);
  Board().PutScore(kBoard, "player-1", 450);
  // The reporter's own request gets no answer. Whatever the own row shows must therefore have come
  // from the list.
  Board().Script(LeaderboardCall::LoadOwn, {LeaderboardDelivery::Never, false});
  engine::LogCapture log;
  p.Open(true);
  p.StepSeconds(1.0f);
  ASSERT_EQ(p.panel->rows[4]->userId, "player-1");
  EXPECT_EQ(p.panel->rows[4]->RankText(), "5");
  EXPECT_EQ(p.ownUser->scoreText, "450");
  EXPECT_EQ(p.ownUser->RankText(), "5");
  EXPECT_EQ(p.own->currentUserStateDeferredSource, "top-leaderboard");
  EXPECT_TRUE(log.ContainsSubstring(LogLevel::Info, "CUR|PLACEHOLDER reason=top-leaderboard score=450 rank=5"));
}

TEST(TopPlayersPanel, OfflineAtStartShowsTheOfflineTextAndWaitsForTheNetwork) {
  Panel p;
  engine::Runtime::Current().FindFirst<platform::NetworkReachabilityVerifier>()->SetStatus(
      platform::NetworkStatus::Offline);
  Board().PutScore(kBoard, "x", 900);
  p.Open();
  // Two seconds are several times the half second after which an online panel starts its load, so
  // the zero count below means that the panel is waiting and not just late.
  p.StepSeconds(2.0f);
  EXPECT_TRUE(p.offline->activeSelf());
  EXPECT_TRUE(p.overlay->activeSelf());
  EXPECT_EQ(Board().CountCalls("load-scores"), 0);
  engine::Runtime::Current().FindFirst<platform::NetworkReachabilityVerifier>()->SetStatus(
      platform::NetworkStatus::Verified);
  p.StepSeconds(1.0f);
  // Exactly one load: the time spent offline must not have piled up requests that all run once the
  // network is back.
  EXPECT_EQ(Board().CountCalls("load-scores"), 1);
  EXPECT_FALSE(p.offline->activeSelf());
}

TEST(TopPlayersPanel, SignedOutItOffersSignInAndSignsInOnTheButton) {
  Panel p(false);
  p.Open();
  p.StepSeconds(1.0f);
  EXPECT_TRUE(p.signIn->activeSelf());
  EXPECT_TRUE(p.signInButton->activeSelf());
  EXPECT_FALSE(p.boardButton->activeSelf());
  // A signed-out player must not keep the startup work pending, so the ticket goes without a
  // single load.
  EXPECT_FALSE(Panel::TicketHeld());  // nothing to load once the platform start-up is over
  p.panel->OnSignInClicked();
  p.Step(3);
  EXPECT_EQ(Services().ButtonSignIns(), 1);
  EXPECT_TRUE(Services().IsSignedIn());
  // Nobody tells the panel about the sign-in here. It has to notice the new state itself and start
  // the load within this second.
  p.StepSeconds(1.0f);
  EXPECT_EQ(Board().CountCalls("load-scores"), 1);
  EXPECT_FALSE(p.signIn->activeSelf());
}

TEST(TopPlayersPanel, TheFirstLeaderboardClickShowsTheTutorialAndTheSecondOpensTheBoard) {
  Panel p;
  p.Open();
  // The flag is static and belongs to the session, not to the panel. The test relies on it being
  // unset here, so an earlier test in the same process must not leave it set.
  EXPECT_FALSE(BestPlayersLeaderboard::AndroidLeaderboardTutorialConsumedThisSession());
  p.panel->OnLeaderboardClicked();
  EXPECT_TRUE(p.tutorial->activeSelf());
  // The first click is used up by the tutorial and must not open the board behind it.
  EXPECT_TRUE(Services().screensShown().empty());
  p.panel->OnLeaderboardClicked();
  // The second click opens the board even though the tutorial has not been closed, so a player is
  // not stuck behind the dialog.
  EXPECT_EQ(Services().screensShown(), std::vector<std::string>{"leaderboard LEADERBOARD_SEASON_2"});
  p.panel->ShowLeaderboardUI();  // the tutorial's own button
  EXPECT_FALSE(p.tutorial->activeSelf());
  p.panel->ShowAchievements();
  // Compares the last screen alone, so it does not matter what the tutorial's button added to the
  // list before it.
  EXPECT_EQ(Services().screensShown().back(), "achievements");
  EXPECT_TRUE(BestPlayersLeaderboard::AndroidLeaderboardTutorialConsumedThisSession());
}

TEST(TopPlayersPanel, SigningOutClearsTheRows) {
  Panel p;
  Board().PutScore(kBoard, "x", 900);
  Board().PutProfile({"x", "Xena", "avatar-x"});
  p.Open();
  p.StepSeconds(1.0f);
  // Makes sure that a row was there to clear; without it the empty list below would prove nothing.
  ASSERT_EQ(p.Rows().size(), 1u);
  Services().SignOut();
  // The panel is not called on sign-out and has to find it out by itself, which it does within 0.6
  // s.
  p.StepSeconds(0.6f);
  EXPECT_TRUE(p.Rows().empty());
  EXPECT_FALSE(p.panel->leaderboardLoaded);
  EXPECT_TRUE(p.signIn->activeSelf());
  // Rows skips rows that are not initialized, so it cannot show whether old data is left in them.
  // The empty name proves that the player's data was wiped as well.
  EXPECT_EQ(p.panel->rows[0]->userName, "");
}

// The offline substitute's ready data, handed to the panel as the service's answers.
TEST(TopPlayersPanel, TheOfflineSubstitutesPlayersFillThreeRows) {
  Panel p;
  p.Open();
  game::MockPlayServices& mock = p.device.rt().CreateObject("MockPlayServices").AddComponent<game::MockPlayServices>();
  // The substitute answers with fixed data whatever name it is asked for, so the name here is not
  // kBoard. LoadScores below does pass the requested name back, and the panel is handed that one.
  EXPECT_EQ(mock.GetLeaderboardByName(kBoard).name, "leaderboardName");
  EXPECT_EQ(mock.GetLeaderboardByName(kBoard).id, "1");
  p.panel->currentUserId = mock.GetUserId();
  // The callbacks capture locals by reference and the rows are checked with no frame in between,
  // so the substitute has to answer within the call.
  mock.LoadScores(kBoard, [&](const std::string& name, const std::vector<platform::LeaderboardScore>& scores) {
    EXPECT_EQ(name, kBoard);
    p.panel->OnUserScoresLoaded(name, &scores);
  });
  // An empty list of ids still brings the ready profiles. They are handed over after the scores,
  // in the order of a real load, so that rows exist for the names and avatars to go into.
  mock.LoadUsers({}, [&](const std::vector<platform::LeaderboardProfile>& profiles) { p.panel->OnUsersLoaded(&profiles); });
  EXPECT_EQ(p.Rows(), (std::vector<std::string>{"111 500 #1", "222 400 #2", "333 300 #3"}));
  EXPECT_EQ(p.panel->rows[1]->userName, "UserName2");
  EXPECT_EQ(p.panel->rows[2]->avatar, mock.userProfileIcon3);
}

}  // namespace
