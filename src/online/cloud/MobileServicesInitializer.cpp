/*
 * Drives sign-in from timers, one start-up routine and the service's login callbacks. Start
 * registers the ticket and schedules two calls: the kickoff, which launches StartupRoutine, and
 * SlowUpdate, which keeps rescheduling itself. The routine does not get the login result directly:
 * the handlers added in OnEnable set startupLoginFinished, and the routine polls that flag until
 * it is set or the deadline passes. SlowUpdate stays idle until the routine has set initialized.
 * Two saved preferences and the run flags decide together whether a silent sign-in may be
 * requested.
 */
#include "online/cloud/MobileServicesInitializer.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/services/Files.h"
#include "foundation/CustomUtils.h"
#include "foundation/TomeLocalization.h"
#include "online/cloud/BestPlayersLeaderboard.h"
#include "online/cloud/CloudSaveManager.h"
#include "online/cloud/LeaderboardScoreReporter.h"
#include "online/monetization/MultiAdManager.h"
#include "platform/services/MobileServices.h"
#include "session/GamePrefs.h"
#include "types/CustomConstants.h"
#include "types/GamePrefKey.h"

namespace game {

namespace {

using engine::Log;

// The names under which Invoke schedules the two calls; EnsureStartupKickoffNow cancels the
// delayed start by the same name.
constexpr const char* kDelayedStart = "DelayedStartupKickoff";
constexpr const char* kSlowUpdate = "SlowUpdate";

struct RunFlags {
  bool signInAlreadyTried = false;
  bool autoSignOnOnlineStateTried = false;
  std::int32_t testNotifications = 0;  // the test notifications sent
};

// The test reminder's heroes, one per class.
struct TestHero {
  const char* name;
  CharacterClass heroClass;
};
constexpr TestHero kTestRanger{"Aldwin", CharacterClass::RANGER};
constexpr TestHero kTestMage{"Brisa", CharacterClass::MAGE};
constexpr TestHero kTestWarden{"Corvin", CharacterClass::WARDEN};
RunFlags& Flags() { return engine::Runtime::Current().Service<RunFlags>(); }

platform::IMobileServices& Services() { return platform::MobileServices::Get(); }
bool SignedIn() { return Services().IsInitialized() && Services().IsSignedIn(); }
std::string TrueFalse(bool v) { return v ? "True" : "False"; }

// Completes the ticket however the routine ends: finished, stopped or failed.
struct TicketGuard {
  std::function<void()> complete;
  ~TicketGuard() { complete(); }
};

}  // namespace

bool MobileServicesInitializer::SignInAlreadyTried() { return Flags().signInAlreadyTried; }
bool MobileServicesInitializer::AutoSignOnOnlineStateTried() { return Flags().autoSignOnOnlineStateTried; }

// A save folder that cannot be created is only logged, so the rest of the component still starts.
void MobileServicesInitializer::Awake() {
  Log::Info("MobileServicesInitializer - start");
  localSaveFolderPath = CustomConstants::SAVE_FOLDER_PATH;
  try {
    if (!engine::Directories::Exists(localSaveFolderPath)) engine::Directories::Create(localSaveFolderPath);
  } catch (const std::exception& e) {
    Log::Warning(std::string("Cannot create save directory ") + e.what());
  }
  Log::Info("MobileServicesInitializer - end");
}

// Each handler does its own work first and then raises startupLoginFinished. A failed login raises
// it too, so StartupRoutine stops waiting on either answer instead of running to its deadline.
void MobileServicesInitializer::OnEnable() {
  Services().AddLoginHandlers(
      this,
      [this] {
        OnLoginSucceeded();
        startupLoginFinished = true;
      },
      [this] {
        OnLoginFailed();
        startupLoginFinished = true;
      });
}

// Before the kickoff no routine exists that would complete the ticket, so it is completed here.
// After the kickoff the TicketGuard inside StartupRoutine has that duty.
void MobileServicesInitializer::OnDisable() {
  Services().RemoveLoginHandlers(this);
  if (!startupKickoffStarted) CompleteTicket();
}

void MobileServicesInitializer::OnDestroy() {
  if (!startupKickoffStarted) CompleteTicket();
}

void MobileServicesInitializer::Start() {
  startupPlatformTicket = StartupWorkCoordinator::RegisterSceneStartupTask(STARTUP_WORK_NAME);
  Invoke(kDelayedStart, STARTUP_DELAY_SECONDS, [this] { StartStartupKickoff("DELAYED_UI_MENU_START"); });
  Invoke(kSlowUpdate, STARTUP_DELAY_SECONDS, [this] { SlowUpdate(); });
}

// The ticket is empty until Start has registered it, and OnDisable or OnDestroy can come before
// that.
void MobileServicesInitializer::CompleteTicket() {
  if (startupPlatformTicket) startupPlatformTicket->Complete();
}

// startupKickoffStarted alone would turn the delayed call into a no-op; cancelling it removes the
// pending call as well.
void MobileServicesInitializer::EnsureStartupKickoffNow(const std::string& reason) {
  if (startupKickoffStarted) return;
  CancelInvoke(kDelayedStart);
  StartStartupKickoff(reason);
}

// The flag is raised before the routine starts, so a call made from within the routine's first
// steps cannot start a second one. The reason is not used.
void MobileServicesInitializer::StartStartupKickoff(const std::string&) {
  if (startupKickoffStarted) return;
  startupKickoffStarted = true;
  StartRoutine(StartupRoutine());
}

// Only decides and logs; StartSilentSignIn does the work. With nothing stored, firstTime is true
// and the answer is yes. After a failed first login both preferences are false, so the answer is
// no. After a success autoSignIn is true, and the answer is yes until signInAlreadyTried is set in
// this run. That flag does not hold back the firstTime case.
bool MobileServicesInitializer::RequestSilentSignIn(const std::string& prefix) {
  const bool firstTime = GamePrefs::LoadBool(GamePrefKey::PLAY_GAMES_FIRST_TIME_SIGN_IN, true);
  const bool autoSignIn = GamePrefs::LoadBool(GamePrefKey::PLAY_GAMES_AUTO_SIGN_IN, false);
  Log::Info(prefix + "firstTimeSignIn: " + TrueFalse(firstTime) + " autoSignIn: " + TrueFalse(autoSignIn));
  if (firstTime) {
    Log::Info(prefix + "firstTimeSignIn to GOOGLE PLAY GAMES");
  } else if (!autoSignIn || Flags().signInAlreadyTried) {
    return false;
  } else {
    Log::Info(prefix + "autoSignIn to GOOGLE PLAY GAMES");
  }
  return true;
}

// True means only that Initialize returned without raising; the login's outcome comes later
// through the handlers. The run flag is set on every path, so missing settings or an exception
// also count as the try.
bool MobileServicesInitializer::StartSilentSignIn(const std::string& prefix) {
  bool started = false;
  try {
    if (Services().SettingsLoaded()) {
      Services().Initialize();
      started = true;
    } else {
      Log::Error(prefix + "the game services settings are not loaded");
    }
  } catch (const std::exception& e) {
    Log::Warning(e.what());
  }
  Flags().signInAlreadyTried = true;
  return started;
}

engine::Routine MobileServicesInitializer::StartupRoutine() {
  // Created before the first co_await, so the ticket is covered from the routine's first
  // suspension on.
  TicketGuard guard{[this] { CompleteTicket(); }};
  Log::Info("MobileServicesInitializer - startup routine begins");
  co_await engine::NextFrame{};
  Log::Info("MobileServicesInitializer - initialising the services runtime");
  // The runtime is brought up before SignedIn is first asked. The NextFrame waits between the
  // steps spread the work over several frames.
  Services().InitializeRuntime();
  co_await engine::NextFrame{};
  Log::Info("MobileServicesInitializer - sign-in begins");
  Log::Info("MobileServicesInitializer - InitGooglePlayGames - start");
  co_await engine::NextFrame{};
  if (SignedIn()) {
    Flags().signInAlreadyTried = true;
  } else {
    co_await engine::NextFrame{};
    if (RequestSilentSignIn("MobileServicesInitializer - ")) {
      // Clears a value left by an earlier login callback. This has to come before
      // StartSilentSignIn: a handler answering during that call sets the flag, and a reset after
      // it would wipe out the answer.
      startupLoginFinished = SignedIn();
      Log::Info("MobileServicesInitializer - InitGooglePlayGames - signIn");
      co_await engine::NextFrame{};
      // When nothing was started no callback can be expected, so the login counts as finished and
      // the loop below is skipped.
      if (!StartSilentSignIn("MobileServicesInitializer - ")) startupLoginFinished = true;
      // Real time is used, so a changed time scale does not stretch the wait. The deadline is
      // checked only between polls of 0.25 s, which makes about 40 polls at most, and the loop can
      // overrun the 10 s by roughly one poll.
      const double deadline = engine::Time::realtimeSinceStartupAsDouble() + LOGIN_DEADLINE_SECONDS;
      while (!startupLoginFinished && !Services().IsSignedIn() &&
             engine::Time::realtimeSinceStartupAsDouble() < deadline)
        co_await engine::WaitForSecondsRealtime(LOGIN_POLL_SECONDS);
    }
  }
  Log::Info("MobileServicesInitializer - InitGooglePlayGames - end");
  // Set whether or not the player got signed in; it means that the start-up attempt is over, and
  // from here on SlowUpdate acts.
  initialized = true;
  Log::Info("MobileServicesInitializer - startup routine ended");
}

// Follows the same sign-in steps as StartupRoutine but holds no ticket, leaves the runtime alone
// and does not wait for the result, which the login handlers pick up.
engine::Routine MobileServicesInitializer::InitGooglePlayGames() {
  Log::Info("InitGooglePlayGames - start");
  co_await engine::NextFrame{};
  if (SignedIn()) {
    Flags().signInAlreadyTried = true;
  } else {
    co_await engine::NextFrame{};
    if (RequestSilentSignIn("")) {
      Log::Info("InitGooglePlayGames - signIn");
      co_await engine::NextFrame{};
      StartSilentSignIn("");
    }
  }
  Log::Info("InitGooglePlayGames - end");
}

void MobileServicesInitializer::OnLoginSucceeded() {
  CustomUtils::LogImportantProgramPhase("Google play games login success");
  GamePrefs::SaveBool(GamePrefKey::PLAY_GAMES_AUTO_SIGN_IN, true);
  GamePrefs::SaveBool(GamePrefKey::PLAY_GAMES_FIRST_TIME_SIGN_IN, false);
  const std::string id = BestPlayersLeaderboard::GetLeaderboardName();
  Log::Info("LSR|LOGIN_KICK leaderboard=" + id);
  // The state is synced twice: at once, and again when the raw report of 0 has been answered.
  if (LeaderboardScoreReporter* reporter = LeaderboardScoreReporter::InstanceIfSet()) {
    reporter->ReportScoreRaw(0, id, [id](bool success) {
      Log::Info(std::string("LSR|LOGIN_RAW_CALLBACK success=") + (success ? "true" : "false") + " leaderboard=" + id);
      // The answer may come much later, so the reporter is looked up again instead of being
      // captured; the id is captured by value for the same reason.
      if (LeaderboardScoreReporter* again = LeaderboardScoreReporter::InstanceIfSet()) again->TrySyncState(id);
    });
    reporter->TrySyncState(id);
  }
  StartRoutine(RestoreSharedDataFromCloud());
}

// Leaves PLAY_GAMES_AUTO_SIGN_IN as it was: a player who signed in on an earlier run keeps
// automatic sign-in, while one who has never signed in is not asked silently again.
void MobileServicesInitializer::OnLoginFailed() {
  CustomUtils::LogImportantProgramPhase("Google play games login failure");
  GamePrefs::SaveBool(GamePrefKey::PLAY_GAMES_FIRST_TIME_SIGN_IN, false);
}

// Reschedules itself before anything else, so the early return below does not end the polling. A
// changed slowUpdateRate takes effect with the next scheduling.
void MobileServicesInitializer::SlowUpdate() {
  Invoke(kSlowUpdate, slowUpdateRate, [this] { SlowUpdate(); });
  if (!initialized) return;
  newOnlineState = CustomUtils::IsOnline();
  // Acts on the change from offline to online. lastOnlineState starts as false, so the first poll
  // after start-up counts as such a change when the device is already online.
  if (newOnlineState && !lastOnlineState && !Services().IsSignedIn() &&
      GamePrefs::LoadBool(GamePrefKey::PLAY_GAMES_AUTO_SIGN_IN, false) && !Flags().autoSignOnOnlineStateTried) {
    Log::Info("AutoInit came online");
    StartRoutine(InitGooglePlayGames());
    Flags().autoSignOnOnlineStateTried = true;
  }
  lastOnlineState = newOnlineState;
}

engine::Routine MobileServicesInitializer::RestoreSharedDataFromCloud() {
  // Waits up to 11 times 2 s, 22 s in all, for a connection; still offline after that, the restore
  // is dropped for this login.
  for (int waits = 0; waits < OFFLINE_POLL_COUNT && !CustomUtils::IsOnline(); ++waits)
    co_await engine::WaitForSecondsRealtime(OFFLINE_POLL_SECONDS);
  if (!CustomUtils::IsOnline()) co_return;
  if (CloudSaveManager* cloud = CloudSaveManager::InstanceIfSet()) cloud->RestoreSharedDataFromCloud(true);
  const char* phases[] = {"Retrying 1st. RestoreSharedDataFromCloud after 10 seconds",
                          "Retrying 2nd. RestoreSharedDataFromCloud after 20 seconds"};
  // The two turns come 10 s and 20 s after the first attempt. Clearing initialFetchFailed before a
  // retry means the second turn acts only if the flag has been raised again. A turn that finds the
  // device offline leaves the flag set, so the next turn can still use it.
  for (const char* phase : phases) {
    co_await engine::WaitForSecondsRealtime(RESTORE_RETRY_SECONDS);
    // Looked up anew after each wait, because the manager may have gone in the meantime.
    CloudSaveManager* cloud = CloudSaveManager::InstanceIfSet();
    if (cloud && CustomUtils::IsOnline() && cloud->initialFetchFailed) {
      cloud->initialFetchFailed = false;
      CustomUtils::LogImportantProgramPhase(phase);
      cloud->RestoreSharedDataFromCloud(true);
    }
  }
}

void MobileServicesInitializer::RestoreSaves() {
  if (CloudSaveManager* cloud = CloudSaveManager::InstanceIfSet()) cloud->RestoreSaves();
}

void MobileServicesInitializer::InitializeGameServices() {
  try {
    if (!Services().IsInitialized()) Services().Initialize();
  } catch (const std::exception& e) {
    Log::Warning(e.what());
  }
}

// ---- Button actions ----

void MobileServicesInitializer::ShowGPGSSavedGameUI() {
  platform::IMobileServices::SavedGamesList list;
  list.title = TomeLocalization::GetTranslationText("main__menu__dialog__cloud_save_list_header");
  list.maxShown = 10;
  list.allowCreate = false;
  list.allowDelete = true;
  // A non-empty error takes precedence over the name, so a failed or refused choice logs the error
  // alone.
  Services().ShowSavedGamesUI(list, [](const std::string& savedGameName, const std::string& error) {
    Log::Info(error.empty() ? "You selected saved game: " + savedGameName : error);
  });
}

void MobileServicesInitializer::SendTestNotification() {
  const std::int32_t i = ++Flags().testNotifications;
  CustomUtils::ScheduleLocalDelayedNotification("notification__daily_gems__title",
                                                "notification__daily_gems__description", 65000);
  CustomUtils::ScheduleLocalDelayedNotification("notification__watch_ad_gems__title",
                                                "notification__watch_ad_gems__description", 61000);
  // Multiples of 3 are tested first, then odd against even. Counts 1 to 6 give Mage, Warden,
  // Ranger, Warden, Mage, Ranger, and the pattern repeats from 7.
  const TestHero& hero = i % 3 == 0 ? kTestRanger : i % 2 != 0 ? kTestMage : kTestWarden;
  CustomUtils::ScheduleDidntPlayLocalNotification(hero.name, hero.heroClass, 60000,
                                                  GamePrefKey::NOTIFICATION_DIDNT_PLAY_ID);
}

void MobileServicesInitializer::ShowMediationTestSuite() {
  try {
    Log::Info("MobileServicesInitializer - ShowMediationTestSuite - requesting LevelPlay Test Suite");
    // Both fetching the manager and launching the suite lie inside the try, so a failure of either
    // ends in the log and not in the button's caller.
    MultiAdManager::Instance().LaunchLevelPlayTestSuite();
    Log::Info("MobileServicesInitializer - ShowMediationTestSuite - LaunchLevelPlayTestSuite() called");
  } catch (const std::exception& e) {
    Log::Error("MobileServicesInitializer - ShowMediationTestSuite - exception");
    Log::Error(e.what());
  }
}

void MobileServicesInitializer::TestReview() {
  Log::Info("Showing review dialog.");
  StartRoutine(CustomUtils::RequestAndroidReviewDialog());
}

}  // namespace game
