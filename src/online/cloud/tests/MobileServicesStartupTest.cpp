// The main menu's start of the game services: the silent sign-in on a first launch, no attempt
// after a declined one, the ticket held and released, the kick of the leaderboard reporter with
// its raw report and sync, the shared restore cycle, and the offline give-up.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "online/cloud/BestPlayersLeaderboard.h"
#include "online/cloud/LeaderboardScoreReporter.h"
#include "online/cloud/MobileServicesInitializer.h"
#include "online/cloud/tests/CloudTestWorld.h"
#include "online/monetization/MultiAdManager.h"
#include "platform/services/Leaderboards.h"
#include "platform/services/MobileServices.h"
#include "foundation/EnumUtils.h"
#include "platform/services/NetworkReachability.h"
#include "session/GamePrefs.h"
#include "session/StartupWorkCoordinator.h"
#include "types/GamePrefKey.h"

namespace {

using engine::LogLevel;
using game::GamePrefKey;
using game::GamePrefs;
using game::MobileServicesInitializer;
using game::StartupWorkCoordinator;
using Outcome = platform::MobileServicesStandIn::SignInOutcome;

// Filled during static initialization, before a test or a device exists, so GetLeaderboardName
// must work without a running engine.
const std::string kBoard = game::BestPlayersLeaderboard::GetLeaderboardName();

// A main menu on a signed-out device: cloud manager, score reporter and the initializer.
struct Menu {
  // Declared first, so the device is fully built before the constructor body below changes the
  // services' state.
  cloud_test::Device device;
  MobileServicesInitializer* init = nullptr;

  explicit Menu(Outcome outcome = Outcome::Succeeds) {
    // The device comes up signed in, so the menu signs out first; otherwise the initializer would
    // have nothing to sign in. The outcome is set here too, ahead of Open, so that the first
    // attempt already meets it.
    Services().SignOut();
    Services().SetSignInOutcome(outcome);
    platform::Leaderboards::StandIn().AddBoard(kBoard);
    device.rt().CreateObject("LeaderboardScoreReporter").AddComponent<game::LeaderboardScoreReporter>();
  }
  MobileServicesInitializer& Open() {
    // Adding the component runs no frame. Tests can therefore write preferences and script the
    // services before Open, and decide afterwards with Step how far the start gets. The pointer
    // refers to a component of the device's runtime and must not be used after the menu is gone.
    init = &device.rt().CreateObject("MainMenu").AddComponent<MobileServicesInitializer>();
    return *init;
  }
  static platform::MobileServicesStandIn& Services() { return platform::MobileServices::StandIn(); }
  static platform::LeaderboardsStandIn& Board() { return platform::Leaderboards::StandIn(); }
  // The ticket is looked up by name in the coordinator's static state, so it can be asked without
  // the initializer, even after its object has been switched off.
  static bool TicketHeld() { return StartupWorkCoordinator::HasPending(MobileServicesInitializer::STARTUP_WORK_NAME); }
  void Step(int frames = 1) { device.Step(frames); }
  void StepSeconds(float seconds) { device.StepSeconds(seconds); }
};

TEST(MobileServicesStartup, AFirstLaunchSignsInSilentlyAndKicksTheLeaderboardAndTheRestore) {
  Menu menu;
  // With no other score saved, the bonus is the whole score, so the 50 on the board further down
  // can come from the sync alone and not from the raw report of 0.
  GamePrefs::SaveLong(GamePrefKey::USER_SCORE_BONUS, 50);
  engine::LogCapture log;
  menu.Open();
  menu.Step();
  // After one frame the ticket is already taken but no sign-in has been tried: the attempt sits
  // behind a short delay that ends somewhere within the next 0.4 s.
  EXPECT_TRUE(Menu::TicketHeld());
  EXPECT_EQ(Menu::Services().SignInAttempts(), 0);
  menu.StepSeconds(0.4f);
  EXPECT_EQ(Menu::Services().SignInAttempts(), 1);
  EXPECT_EQ(Menu::Services().RuntimeInitializations(), 1);
  EXPECT_TRUE(Menu::Services().IsSignedIn());
  EXPECT_FALSE(Menu::TicketHeld());
  EXPECT_TRUE(menu.init->initialized);
  EXPECT_TRUE(MobileServicesInitializer::SignInAlreadyTried());
  // Success swaps the two preferences: automatic sign-in goes on and the first-time mark goes off.
  // The log line checked below still says True and False because it shows the values found before
  // the attempt.
  EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::PLAY_GAMES_AUTO_SIGN_IN, false));
  EXPECT_FALSE(GamePrefs::LoadBool(GamePrefKey::PLAY_GAMES_FIRST_TIME_SIGN_IN, true));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "MobileServicesInitializer - firstTimeSignIn: True autoSignIn: False"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "LSR|LOGIN_KICK leaderboard=" + kBoard));
  // The kick sends a raw score of 0 as soon as the sign-in is done. Its callback and the sync with
  // the real score need the further six frames below.
  EXPECT_EQ(Menu::Board().CountCalls("report 0 " + kBoard), 1);
  menu.Step(6);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "LSR|LOGIN_RAW_CALLBACK success=true leaderboard=" + kBoard));
  EXPECT_EQ(Menu::Board().ScoreOf(kBoard, "player-1"), 50);  // the sync reported the bonus
  // A lower bound is enough: it proves that the sign-in set the restore going, without fixing how
  // many fetches a cycle makes.
  EXPECT_GE(cloud_test::Device::SavedGames().CountCalls("fetch"), 1);
}

TEST(MobileServicesStartup, WhoDeclinedOnceIsNotAskedAndTheTicketGoesAtOnce) {
  Menu menu;
  // Both entries have to be false to stand for a declined sign-in. When nothing is saved, the
  // start counts as a first launch, as the first test's log line shows.
  GamePrefs::SaveBool(GamePrefKey::PLAY_GAMES_FIRST_TIME_SIGN_IN, false);
  GamePrefs::SaveBool(GamePrefKey::PLAY_GAMES_AUTO_SIGN_IN, false);
  menu.Open();
  menu.StepSeconds(0.2f);
  // Six frames of a fiftieth of a second bring the total to 0.32 s. The ticket must be gone by
  // then although no sign-in was tried, so nothing else waits for an answer that will not come.
  menu.Step(6);
  EXPECT_FALSE(Menu::TicketHeld());
  EXPECT_EQ(Menu::Services().SignInAttempts(), 0);
  EXPECT_EQ(Menu::Board().CountCalls("report"), 0);
}

TEST(MobileServicesStartup, ASignInThatNeverAnswersIsGivenUpAfterTenSeconds) {
  Menu menu(Outcome::NeverAnswers);
  menu.Open();
  // The attempt begins somewhere in these 0.4 s, so its ten-second limit ends between 10.0 and
  // 10.4 s. The two checks below stand on either side of that: at 9.4 s the ticket is held, at
  // 10.9 s it is released.
  menu.StepSeconds(0.4f);
  EXPECT_EQ(Menu::Services().SignInAttempts(), 1);
  menu.StepSeconds(9.0f);
  EXPECT_TRUE(Menu::TicketHeld());
  menu.StepSeconds(1.5f);
  EXPECT_FALSE(Menu::TicketHeld());
  // Giving up also counts as initialized; the flag says that the start is over, not that the
  // player is signed in.
  EXPECT_TRUE(menu.init->initialized);
}

TEST(MobileServicesStartup, AFailedOrImpossibleSignInFinishesTheStartAtOnce) {
  struct Row {
    const char* name;
    Outcome outcome;
    bool settingsLoaded, initializeFails;
  };
  const Row rows[] = {
      {"login failed", Outcome::Fails, true, false},
      {"no settings", Outcome::NeverAnswers, false, false},
      {"initialize raises", Outcome::NeverAnswers, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Menu menu(row.outcome);
    // Both switches are set before Open, so the initializer meets them on its first attempt.
    Menu::Services().SetSettingsLoaded(row.settingsLoaded);
    Menu::Services().SetInitializeFails(row.initializeFails);
    menu.Open();
    menu.StepSeconds(0.6f);
    EXPECT_FALSE(Menu::TicketHeld());
    EXPECT_FALSE(Menu::Services().IsSignedIn());
    // A failed start must not switch automatic sign-in on. The default is false, so a missing
    // entry passes as well.
    EXPECT_FALSE(GamePrefs::LoadBool(GamePrefKey::PLAY_GAMES_AUTO_SIGN_IN, false));
  }
}

TEST(MobileServicesStartup, LeavingEarlyStartsAtOnceAndTheDelayedStartDoesNothing) {
  Menu menu(Outcome::Fails);
  menu.Open();
  menu.Step();
  // Called after a single frame, while the delayed start is still waiting. The flag is set within
  // the call itself, so the delayed start can see that the work has been taken over.
  menu.init->EnsureStartupKickoffNow("SCENE_LEAVE");
  EXPECT_TRUE(menu.init->startupKickoffStarted);
  menu.Step(5);
  EXPECT_EQ(Menu::Services().SignInAttempts(), 1);
  // One second runs well past the delay, which the first test shows to be under half a second. The
  // count staying at 1 proves that the delayed start ran into the flag and made no second attempt.
  menu.StepSeconds(1.0f);
  EXPECT_EQ(Menu::Services().SignInAttempts(), 1);
}

TEST(MobileServicesStartup, DisabledBeforeTheStartTheTicketIsCompleted) {
  Menu menu;
  menu.Open();
  menu.Step();
  ASSERT_TRUE(Menu::TicketHeld());
  // The ticket is checked with no frame in between, so switching the object off must complete it
  // at once. A ticket left behind would keep startup work pending with nobody to finish it.
  menu.init->sceneObject().SetActive(false);
  EXPECT_FALSE(Menu::TicketHeld());
  menu.StepSeconds(1.0f);
  EXPECT_EQ(Menu::Services().SignInAttempts(), 0);
}

TEST(MobileServicesStartup, OfflineAtSignInTheRestoreGivesUpAfterTwentyTwoSeconds) {
  Menu menu;
  engine::Runtime::Current().FindFirst<platform::NetworkReachabilityVerifier>()->SetStatus(
      platform::NetworkStatus::Offline);
  menu.Open();
  menu.StepSeconds(0.4f);
  ASSERT_TRUE(Menu::Services().IsSignedIn());
  // Taken as a baseline after the sign-in, so the checks below measure just what the waiting
  // restore adds.
  const int fetches = cloud_test::Device::SavedGames().CountCalls("fetch");
  // This ends at 21.4 s, inside the eleven waits of 2 s, and the device is still offline.
  menu.StepSeconds(21.0f);
  EXPECT_EQ(cloud_test::Device::SavedGames().CountCalls("fetch"), fetches);
  menu.StepSeconds(1.5f);  // eleven waits of 2 s have passed
  engine::Runtime::Current().FindFirst<platform::NetworkReachabilityVerifier>()->SetStatus(
      platform::NetworkStatus::Verified);
  // Three seconds are longer than one 2 s wait, so a routine that was still alive would have
  // noticed the network and fetched.
  menu.StepSeconds(3.0f);  // the routine gave up before the device came back
  EXPECT_EQ(cloud_test::Device::SavedGames().CountCalls("fetch"), fetches);
}

TEST(MobileServicesStartup, AnEmptyFirstFetchIsRetriedTwiceTenSecondsApart) {
  Menu menu;
  engine::LogCapture log;
  menu.Open();
  menu.StepSeconds(0.4f);
  // A few frames let the first fetch come back empty before its count becomes the baseline.
  menu.Step(3);
  const int first = cloud_test::Device::SavedGames().CountCalls("fetch");
  ASSERT_GE(first, 1);
  ASSERT_TRUE(menu.device.cloud().initialFetchFailed);  // nothing in the cloud yet
  // The clock stands at about 9.5 s here, 11 s after the next step, 21 s after the one with the
  // second retry and 36 s at the end. One fetch is added by 11 s, one more by 21 s and none after
  // that. The 20 seconds in the second log line are counted from the start, not from the first
  // retry.
  menu.StepSeconds(9.0f);
  EXPECT_EQ(cloud_test::Device::SavedGames().CountCalls("fetch"), first);
  menu.StepSeconds(1.5f);
  EXPECT_EQ(cloud_test::Device::SavedGames().CountCalls("fetch"), first + 1);
  EXPECT_TRUE(log.ContainsSubstring(LogLevel::Info, "Retrying 1st. RestoreSharedDataFromCloud after 10 seconds"));
  menu.StepSeconds(10.0f);
  EXPECT_EQ(cloud_test::Device::SavedGames().CountCalls("fetch"), first + 2);
  EXPECT_TRUE(log.ContainsSubstring(LogLevel::Info, "Retrying 2nd. RestoreSharedDataFromCloud after 20 seconds"));
  menu.StepSeconds(15.0f);
  EXPECT_EQ(cloud_test::Device::SavedGames().CountCalls("fetch"), first + 2);
}

// The menu's button actions: the saved-games list, the test notifications and the review prompt.
TEST(MobileServicesButtons, TheSavedGamesListOnlyLogsTheChoice) {
  Menu menu;
  MobileServicesInitializer& init = menu.Open();
  engine::LogCapture log;
  init.ShowGPGSSavedGameUI();
  const auto& list = Menu::Services().savedGamesList();
  EXPECT_EQ(list.maxShown, 10);
  EXPECT_FALSE(list.allowCreate);
  EXPECT_TRUE(list.allowDelete);
  EXPECT_EQ(Menu::Services().screensShown().back(), "saved-games " + list.title);
  ASSERT_TRUE(Menu::Services().ChooseSavedGame("Hero"));
  init.ShowGPGSSavedGameUI();
  // An empty name with a message stands for a list that failed. The message is then logged as it
  // is, without the text for a chosen game.
  ASSERT_TRUE(Menu::Services().ChooseSavedGame("", "the list could not be read"));
  // The whole list of Info texts is compared, so an extra line fails the test. No frame is run
  // after Open, which keeps the start's own messages out.
  EXPECT_EQ(log.Texts(LogLevel::Info),
            (std::vector<std::string>{"You selected saved game: Hero", "the list could not be read"}));
}

TEST(MobileServicesButtons, TestNotificationsTakeTheClassesInTurn) {
  Menu menu;
  MobileServicesInitializer& init = menu.Open();
  menu.Step();
  // Counted before sending, so notifications scheduled earlier do not shift the positions read
  // below.
  const std::size_t before = Menu::Services().scheduled().size();
  for (int i = 0; i < 3; ++i) init.SendTestNotification();
  const auto& all = Menu::Services().scheduled();
  // Each send schedules three notifications, which makes nine. This has to be an assertion because
  // the loops below index into the list.
  ASSERT_EQ(all.size(), before + 9);
  std::vector<std::int64_t> delays;
  for (std::size_t n = before; n < before + 3; ++n) delays.push_back(all[n].delayMs);
  // The reminder is the third of each send but falls due first, after 60 s, ahead of the others at
  // 61 and 65 s.
  EXPECT_EQ(delays, (std::vector<std::int64_t>{65000, 61000, 60000}));
  // The reminders of sends 1, 2 and 3: Mage (odd), Warden (even), Ranger (divisible by 3); each
  // replaces the one before.
  EXPECT_EQ(Menu::Services().cancelled().size(), 2u);
  const std::string reminderId = GamePrefs::LoadString(GamePrefKey::NOTIFICATION_DIDNT_PLAY_ID, "");
  ASSERT_NE(Menu::Services().FindPending(reminderId), nullptr);
  std::vector<std::string> icons;
  // Steps of three pick the reminders at offsets 2, 5 and 8, one for each send.
  for (std::size_t n = before + 2; n < all.size(); n += 3) icons.push_back(all[n].largeIcon);
  // Send 3 is odd as well as divisible by three and gets the Ranger, so the test for three must
  // win over the one for odd numbers.
  EXPECT_EQ(icons, (std::vector<std::string>{game::EnumUtils::GetClassNotificationIconName(game::CharacterClass::MAGE, true),
                                             game::EnumUtils::GetClassNotificationIconName(game::CharacterClass::WARDEN, true),
                                             game::EnumUtils::GetClassNotificationIconName(game::CharacterClass::RANGER, true)}));
  EXPECT_EQ(Menu::Services().FindPending(reminderId)->largeIcon, icons.back());
}

TEST(MobileServicesButtons, TheReviewButtonAsksForTheReviewFlow) {
  Menu menu;
  MobileServicesInitializer& init = menu.Open();
  engine::LogCapture log;
  init.TestReview();
  menu.Step(2);
  EXPECT_EQ(log.Texts(LogLevel::Info).front(), "Showing review dialog.");
}

// The mediation test suite is asked of the ads facade, which waits for the second network's
// start; without a facade the button logs the error and the menu goes on.
TEST(MobileServicesButtons, TheMediationButtonAsksTheFacadeForTheTestSuite) {
  Menu menu;
  MobileServicesInitializer& init = menu.Open();
  engine::LogCapture log;
  // Menu creates no ads facade, so this call fails inside. The exception must be caught there, and
  // the closing line that the request was made must not appear.
  init.ShowMediationTestSuite();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "MobileServicesInitializer - ShowMediationTestSuite - exception"));
  EXPECT_FALSE(log.Contains(LogLevel::Info,
                            "MobileServicesInitializer - ShowMediationTestSuite - LaunchLevelPlayTestSuite() called"));

  log.Clear();
  menu.device.rt().CreateObject("MultiAdManager").AddComponent<game::MultiAdManager>();
  // No frame runs between adding the facade and this request, so the provider has not finished its
  // start and keeps the request pending. The closing "called" line is logged all the same: it
  // means the request was handed over, not that the suite has opened.
  init.ShowMediationTestSuite();
  EXPECT_TRUE(log.Contains(LogLevel::Info,
                           "MobileServicesInitializer - ShowMediationTestSuite - requesting LevelPlay Test Suite"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "[LevelPlayProvider] LaunchTestSuite: pending until init completes"));
  EXPECT_TRUE(log.Contains(LogLevel::Info,
                           "MobileServicesInitializer - ShowMediationTestSuite - LaunchLevelPlayTestSuite() called"));
}

}  // namespace
