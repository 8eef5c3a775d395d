// The remote configuration's lifecycle as scripted timelines: offline start and the online edge,
// the reachability wait, the watchdog and a late success, a failed status, the throttle and the
// start-up tickets.
#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/BuildSettings.h"
#include "online/monetization/MultiAdManager.h"
#include "online/services/tests/RemoteConfigTestScene.h"
#include "session/StartupWorkCoordinator.h"
#include "ui/framework/ControlSettingsService.h"
#include "ui/frontend/CameraAutoRotateToggle.h"

namespace {

using game::StartupWorkCoordinator;
using Lines = std::vector<std::string>;
using platform::ConfigRequestStatus;
using platform::NetworkStatus;
using rctest::Scene;

// These texts must match the names under which the tickets are taken. With a wrong name the checks
// that nothing is pending would pass without proving anything.
constexpr const char* kTicket = "remote-config-and-purchases";
constexpr const char* kAdTicket = "ad-network-initialization";

// The first attempt starts the services core, then stops before sign-in and fetch because the
// device is offline. It must still release its ticket, or start-up work would stay pending for as
// long as the network is away.
TEST(RemoteConfigLifecycle, AnOfflineStartFailsReleasesItsTicketAndTheOnlineEdgeStartsTheNextAttempt) {
  Scene scene;
  rctest::GameRun& run = scene.run;
  run.net->SetStatus(NetworkStatus::Offline);
  auto& ads = run.rt.CreateObject("Ads").AddComponent<game::MultiAdManager>();
  run.service().serverValues = {{"BOOSTER_ENABLED", false}};
  game::RemoteConfigManager& rc = run.Create();
  EXPECT_TRUE(StartupWorkCoordinator::HasPending(kTicket));

  run.Advance(0.5f);
  EXPECT_EQ(run.core().initializeCalls, 1);
  EXPECT_EQ(run.core().State(), platform::ServicesInitializationState::Initialized);
  EXPECT_EQ(run.auth().signInCalls, 0);  // offline: no sign-in
  EXPECT_EQ(run.service().fetchCalls, 0);
  EXPECT_EQ(run.RcLines(), (Lines{"attempt_start reason=DIRECT_CALL attempt=1", "defer_reason=offline_before_fetch",
                                  "attempt_failed reason=offline_before_fetch attempt=1"}));
  EXPECT_FALSE(StartupWorkCoordinator::HasPending(kTicket));
  EXPECT_FALSE(rc.initialized);

  // Offline polls start nothing; the first poll that sees the device online after an offline one does.
  run.Advance(6.0f);
  EXPECT_EQ(rc.InitializeAttemptCounter(), 1);
  run.log.Clear();
  run.net->SetStatus(NetworkStatus::Verified);
  // Long enough for a poll to notice the change, start attempt 2 and receive the answer.
  run.Advance(2.1f);
  EXPECT_EQ(run.RcLines(), (Lines{"retry_trigger source=ONLINE_EDGE", "attempt_start reason=ONLINE_EDGE attempt=2",
                                  "fetch_success"}));
  EXPECT_EQ(run.auth().signInCalls, 1);
  EXPECT_TRUE(rc.initialized);
  EXPECT_FALSE(rc.GetBoosterEnabled());
  // A later success takes no ad ticket, but the ads layer is still started.
  EXPECT_FALSE(StartupWorkCoordinator::HasPending(kAdTicket));
  EXPECT_TRUE(rc.adInitKickDone);
  EXPECT_EQ(ads.adProviderStarts.size(), 1u);
  // Two attempts ran, yet the environment id was handed to the service once.
  EXPECT_EQ(run.service().environmentIds.size(), 1u);
}

// The ad ticket is taken while the manager's own is still held, so pending work never drops to
// zero between loading and the ad start. Releasing first would leave a gap in which start-up looks
// finished.
TEST(RemoteConfigLifecycle, AFirstSuccessTakesTheAdTicketBeforeReleasingItsOwnAndReleasesItAfterTheAdStart) {
  Scene scene;
  rctest::GameRun& run = scene.run;
  auto& ads = run.rt.CreateObject("Ads").AddComponent<game::MultiAdManager>();
  game::RemoteConfigManager& rc = run.Create();
  std::vector<std::string> seenAtLoad;
  // Records both tickets at the very moment the event is raised. A check after the time step would
  // see only the state left behind.
  rc.ConfigurationLoaded.Add([&] {
    seenAtLoad.push_back(std::string(StartupWorkCoordinator::HasPending(kTicket) ? "ticket" : "-") + "," +
                         (StartupWorkCoordinator::HasPending(kAdTicket) ? "ad" : "-"));
  });
  run.Advance(0.7f);  // the delayed start at 0.1 s, the completion 0.5 s later
  ASSERT_TRUE(rc.initialized);
  EXPECT_EQ(seenAtLoad, (Lines{"ticket,ad"}));
  EXPECT_FALSE(StartupWorkCoordinator::HasPending(kTicket));
  EXPECT_TRUE(StartupWorkCoordinator::HasPending(kAdTicket));
  EXPECT_TRUE(rc.showNewUpdateDialog);
  // The configuration is loaded but the ads have not started yet; this interval is what the ad
  // ticket covers. The next step lets the delayed start run and release it.
  EXPECT_TRUE(ads.adProviderStarts.empty());
  run.Advance(0.6f);
  EXPECT_FALSE(StartupWorkCoordinator::HasPending(kAdTicket));
  EXPECT_TRUE(rc.adInitKickDone);
  EXPECT_EQ(ads.adProviderStarts.size(), 1u);
  EXPECT_EQ(run.RcLines(), (Lines{"attempt_start reason=DIRECT_CALL attempt=1", "fetch_success"}));
  EXPECT_EQ(run.service().environmentIds,
            (Lines{game::BuildSettings::GetOr(game::RemoteConfigManager::PRODUCTION_ANDROID_ENVIRONMENT_ID, "")}));

  // Loaded: every request does nothing, and a woken second manager takes no ticket that would
  // never be released.
  run.log.Clear();
  rc.Initialize();
  rc.EnsureInitializationRequestedNow("MAIN_MENU_PLAY");
  run.rt.CreateObject("Second").AddComponent<game::RemoteConfigManager>();
  run.Advance(0.5f);
  EXPECT_TRUE(run.RcLines().empty());
  EXPECT_EQ(StartupWorkCoordinator::PendingWorkCount(), 0);
  // The second manager must not replace the first as the shared instance.
  EXPECT_EQ(game::RemoteConfigManager::InstanceIfSet(), &rc);
}

// Both remote defaults are false. The combat setting was never chosen and follows its default,
// while the idle setting was committed as true and keeps that value. The choice is made before
// loading, because that is when the defaults are applied.
TEST(RemoteConfigLifecycle, ASuccessGivesTheCameraSettingsNobodyChoseTheirNewRemoteDefaults) {
  Scene scene;
  rctest::GameRun& run = scene.run;
  using Toggle = game::CameraAutoRotateToggle;
  run.service().serverValues = {{"SETTINGS__AUTO_ROTATE_CAMERA_IN_COMBAT_DEFAULT", false},
                                {"SETTINGS__AUTO_ROTATE_CAMERA_WHEN_IDLE_DEFAULT", false}};
  game::ControlSettingsService::Instance().CommitAutoRotateIdle(true);  // the player's own choice
  run.Load();
  EXPECT_FALSE(Toggle::IsInCombatAutoRotateEnabled());
  EXPECT_TRUE(Toggle::IsWhenIdleAutoRotateEnabled());
}

TEST(RemoteConfigLifecycle, WatchdogEndsAnUnansweredFetchAndALateSuccessStillLoads) {
  Scene scene;
  rctest::GameRun& run = scene.run;
  // The service accepts the fetch but never answers, which leaves the watchdog as the only way for
  // the attempt to end. The test sends the completion itself later.
  run.service().nextFetch.never = true;
  game::RemoteConfigManager& rc = run.Create();
  int loaded = 0;
  rc.ConfigurationLoaded.Add([&] { ++loaded; });
  run.Advance(1.0f);
  EXPECT_TRUE(rc.FetchRequestInFlight());
  EXPECT_TRUE(rc.FetchWatchdogActive());
  // The device is online at the first poll: the poll starts nothing; a request during the attempt
  // neither starts nor logs anything.
  run.log.Clear();
  rc.Initialize();
  EXPECT_TRUE(run.RcLines().empty());

  run.Advance(19.5f);  // 20 s after the request
  EXPECT_EQ(run.RcLines(),
            (Lines{"fetch_timeout stage=callback", "attempt_failed reason=fetch_callback_timeout attempt=1"}));
  EXPECT_FALSE(rc.FetchWatchdogActive());
  // The timeout fails the attempt and frees start-up, but it does not unsubscribe from the
  // service. That is why the completion delivered below still loads the configuration and raises
  // the event exactly once.
  EXPECT_FALSE(StartupWorkCoordinator::HasPending(kTicket));
  EXPECT_EQ(rc.InitializeAttemptCounter(), 1);

  run.Advance(4.0f);  // about 25 s after the request
  run.service().DeliverCompletion(ConfigRequestStatus::Success);
  EXPECT_TRUE(rc.initialized);
  EXPECT_EQ(loaded, 1);
  EXPECT_FALSE(StartupWorkCoordinator::HasPending(kAdTicket));  // the first attempt already failed
}

// The first part covers a network whose status stays unverified, the second a fetch that is
// answered with a failure. Each must end the attempt with its own reason.
TEST(RemoteConfigLifecycle, PendingReachabilitySendsNoFetchAndAFailedStatusNamesItself) {
  {
    Scene scene;
    rctest::GameRun& run = scene.run;
    // Verification starts over just as the fetch routine begins.
    const int listener = engine::Log::AddListener([&run](const engine::LogEntry& entry) {
      // Changing the status from the log listener hits the exact moment the fetch routine begins,
      // which a time step could only approximate.
      if (entry.text == "PHASE: Fetching remote configuration") run.net->SetStatus(NetworkStatus::PendingVerification);
    });
    game::RemoteConfigManager& rc = run.Create();
    run.Advance(9.0f);
    // After 9 s the attempt is still waiting with nothing new logged; after 11 s it has given up.
    // No fetch was sent, so this timeout belongs to the wait for the network and not to the
    // watchdog.
    EXPECT_EQ(run.RcLines(), (Lines{"attempt_start reason=DIRECT_CALL attempt=1"}));
    run.Advance(2.0f);
    // The listener refers to the run in this block, so it has to be removed before the block ends.
    engine::Log::RemoveListener(listener);
    EXPECT_EQ(run.RcLines(), (Lines{"attempt_start reason=DIRECT_CALL attempt=1", "fetch_timeout stage=reachability_pending",
                                    "attempt_failed reason=reachability_pending_timeout attempt=1"}));
    EXPECT_EQ(run.service().fetchCalls, 0);
    EXPECT_FALSE(rc.initialized);
  }
  {
    Scene scene;
    rctest::GameRun& run = scene.run;
    run.service().nextFetch.status = ConfigRequestStatus::Failed;
    game::RemoteConfigManager& rc = run.Create();
    run.Advance(1.0f);
    EXPECT_EQ(run.RcLines(), (Lines{"attempt_start reason=DIRECT_CALL attempt=1", "fetch_failed status=Failed",
                                    "attempt_failed reason=fetch_failed_Failed attempt=1"}));
    EXPECT_TRUE(run.log.Contains(engine::LogLevel::Info, "PHASE: RemoteConfigLoading failed with status: Failed"));
    EXPECT_FALSE(rc.initialized);
    // A failure clears the started flag, so the manager does not count as busy and a later request
    // can begin a new attempt.
    EXPECT_FALSE(rc.InitializeStarted());
  }
}

// The services core throws at once and the sign-in fails after 0.3 s. Each failure is caught and
// logged in its own step, giving two warnings, and the fetch still succeeds within the same
// attempt.
TEST(RemoteConfigLifecycle, FailuresOfTheServicesStartAndTheSignInAreLoggedAndTheFetchGoesOn) {
  Scene scene;
  rctest::GameRun& run = scene.run;
  run.core().initializeThrows = true;
  run.auth().signIn.delaySeconds = 0.3f;
  run.auth().signIn.failure = "no account";
  game::RemoteConfigManager& rc = run.Create();
  run.Advance(1.5f);
  EXPECT_TRUE(run.log.Contains(engine::LogLevel::Info,
                               "PHASE: Exception in InitializeBackendServices: services core initialisation could not start"));
  EXPECT_TRUE(run.log.Contains(engine::LogLevel::Info, "PHASE: Exception in InitializeAuthenticationAnonymous: no account"));
  EXPECT_EQ(run.log.Count(engine::LogLevel::Warning), 2);
  EXPECT_TRUE(rc.initialized);
  EXPECT_EQ(run.RcLines(), (Lines{"attempt_start reason=DIRECT_CALL attempt=1", "fetch_success"}));
}

// The five seconds run from the start of the last attempt, whether or not it has already failed.
// Three seconds in, 5 - 3 = 2.0 remain and the request is only logged; two seconds later the same
// request starts attempt 2.
TEST(RemoteConfigLifecycle, RequestsWithinFiveSecondsOfAnAttemptStartAreOnlyLogged) {
  Scene scene;
  rctest::GameRun& run = scene.run;
  run.net->SetStatus(NetworkStatus::Offline);
  game::RemoteConfigManager& rc = run.Create();
  rc.EnsureInitializationRequestedNow("MAIN_MENU_GO_TO_NEW_GAME");  // fails at once, offline
  run.Advance(3.0f);
  // Clears what happened in the first three seconds, so the next check sees only the answer to the
  // new request.
  run.log.Clear();
  rc.EnsureInitializationRequestedNow("MAIN_MENU_PLAY");
  EXPECT_TRUE(rc.IsRetryThrottled());
  EXPECT_EQ(run.RcLines(), (Lines{"retry_throttled reason=MAIN_MENU_PLAY remainingSec=2.0"}));
  run.Advance(2.0f);
  run.log.Clear();
  rc.EnsureInitializationRequestedNow("MAIN_MENU_PLAY");
  // Guards front() below, which must not be called on an empty list.
  ASSERT_FALSE(run.RcLines().empty());
  EXPECT_EQ(run.RcLines().front(), "attempt_start reason=MAIN_MENU_PLAY attempt=2");
  EXPECT_EQ(rc.InitializeAttemptCounter(), 2);
}

// The flag is set before the event is raised and the ticket is released even when a subscriber
// throws. The exception is not swallowed: it travels out through the service's completion event to
// the caller.
TEST(RemoteConfigLifecycle, AThrowingSubscriberStillReleasesTheTicketAndReachesTheServicesEvent) {
  Scene scene;
  rctest::GameRun& run = scene.run;
  // Holding the answer back lets the test deliver it by hand, so the exception surfaces inside
  // EXPECT_THROW and not in the middle of a time step.
  run.service().nextFetch.never = true;
  game::RemoteConfigManager& rc = run.Create();
  rc.ConfigurationLoaded.Add([] { throw std::runtime_error("subscriber failed"); });
  run.Advance(1.0f);
  ASSERT_TRUE(StartupWorkCoordinator::HasPending(kTicket));
  EXPECT_THROW(run.service().DeliverCompletion(ConfigRequestStatus::Success), std::runtime_error);
  EXPECT_TRUE(rc.initialized);
  EXPECT_FALSE(StartupWorkCoordinator::HasPending(kTicket));
  EXPECT_FALSE(rc.showNewUpdateDialog);  // the steps after the throwing one did not run
}

// At 0.7 s the configuration is loaded and the delayed ad start is still waiting, so the manager
// is destroyed while it holds a ticket. The reference rc must not be used after that.
TEST(RemoteConfigLifecycle, DestroyingTheManagerReleasesBothTicketsAndUnsubscribes) {
  Scene scene;
  rctest::GameRun& run = scene.run;
  game::RemoteConfigManager& rc = run.Create();
  run.Advance(0.7f);
  ASSERT_TRUE(StartupWorkCoordinator::HasPending(kAdTicket));
  run.rt.DestroyImmediate(&rc.sceneObject());
  EXPECT_EQ(StartupWorkCoordinator::PendingWorkCount(), 0);
  // A handler left in the service's event would be called on a destroyed object by the next
  // completion.
  EXPECT_TRUE(run.service().fetchCompleted.Empty());
  run.Advance(1.0f);  // the ad start routine ended with its object
}

}  // namespace
