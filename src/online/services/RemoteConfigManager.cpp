// The remote configuration's lifecycle: attempts, the fetch with its reachability wait and
// watchdog, the completion and the start-up tickets.
#include "online/services/RemoteConfigManager.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/NumberFormat.h"
#include "foundation/BuildSettings.h"
#include "foundation/CustomUtils.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/monetization/MultiAdManager.h"
#include "platform/scheduler/Scheduler.h"
#include "platform/services/NetworkReachability.h"
#include "platform/services/RemoteConfigService.h"
#include "session/GameData.h"
#include "ui/frontend/CameraAutoRotateToggle.h"

namespace game {

namespace {

// Starts a platform operation and waits for its end. Its failure, raised at the start or reported
// at the end, is left in `failure` (none on success).
engine::Routine RunOperation(std::function<platform::AsyncOp()> start, std::optional<std::string>* failure) {
  // Held in the routine's frame, so the raw pointer used by the wait condition stays valid until
  // the operation ends.
  platform::AsyncOp op;
  try {
    op = start();
  } catch (const std::exception& e) {
    *failure = e.what();
    co_return;
  }
  platform::AsyncOperation* raw = op.get();
  auto done = [raw] { return raw->IsDone(); };
  // An operation that is already done skips the wait. The failure pointer refers to a local of the
  // awaiting routine, which outlives this one because it awaits it.
  if (!raw->IsDone()) co_await engine::WaitUntil(done);
  if (raw->IsFaulted()) *failure = raw->Error();
}

}  // namespace

std::string ToString(AdRoutingMode mode) {
  switch (mode) {
    case AdRoutingMode::ForcedAdmob: return "ForcedAdmob";
    case AdRoutingMode::ForcedLevelPlay: return "ForcedLevelPlay";
    case AdRoutingMode::GeoBased: return "GeoBased";
  }
  // A value outside the enum is shown as its number, so 7 becomes "7".
  return std::to_string(static_cast<std::int32_t>(mode));
}

// Unscaled time, so pausing or slowing the game does not stretch the cooldown, the poll interval
// or the timeouts.
float RemoteConfigManager::Now() { return static_cast<float>(engine::Runtime::Current().unscaledTime()); }

void RemoteConfigManager::LogRc(const std::string& message) { engine::Log::Info("[RemoteConfigManager] " + message); }

// ---- Creation and requests ------------------------------------------------------------------------

void RemoteConfigManager::InitializeSingleton() {
  // A manager that is loaded already refuses the delayed start, so a ticket taken now would stay
  // pending and keep the start-up from settling.
  if (!startupWorkTicket && !initialized) startupWorkTicket = StartupWorkCoordinator::Register(STARTUP_WORK_NAME);
  // The ticket above is taken before this delay, so the coordinator already knows of the work
  // while it waits.
  Invoke("DelayedInitialize", 0.1f, [this] { DelayedInitialize(); });
}

bool RemoteConfigManager::IsRetryThrottled() const {
  // The time is recorded only when an attempt really starts, so refused requests do not prolong
  // the cooldown.
  return Now() - lastRetryRequestTime < RC_RETRY_COOLDOWN_SECONDS;
}

float RemoteConfigManager::GetRetryCooldownRemainingSeconds() const {
  return std::max(0.0f, lastRetryRequestTime + RC_RETRY_COOLDOWN_SECONDS - Now());
}

void RemoteConfigManager::TryStartInitialization(const std::string& reason) {
  // initializeStarted stays set from here until ConfigurationLoadCompleted or
  // FailInitializationAttempt clears it, which allows one attempt at a time. After a success,
  // initialized refuses further ones for good.
  if (initialized || initializeStarted) return;
  if (IsRetryThrottled()) {
    LogRc("retry_throttled reason=" + reason + " remainingSec=" +
          engine::ToString(GetRetryCooldownRemainingSeconds(), "0.0", engine::Culture::Invariant()));
    return;
  }
  // An attempt started by another trigger replaces the delayed one, which would otherwise still
  // fire.
  CancelInvoke("DelayedInitialize");
  // The lock, time and counter are set before the routine is launched, so the log lines and guards
  // inside it already see this attempt.
  initializeStarted = true;
  lastRetryRequestTime = Now();
  ++initializeAttemptCounter;
  LogRc("attempt_start reason=" + reason + " attempt=" + std::to_string(initializeAttemptCounter));
  platform::Scheduler::RunBound(InitializeAsync(reason), sceneObject());
}

// ---- One attempt -------------------------------------------------------------------------------------

engine::Routine RemoteConfigManager::InitializeAsync(std::string /*reason*/) {
  // The error text is carried out of the catch block and handled after it. Service and sign-in
  // failures do not get this far: their own routines log them and return, so the attempt still
  // goes on to the fetch.
  std::string failure;
  bool failed = false;
  try {
    engine::Routine services = InitializeBackendServices();
    co_await services;
    engine::Routine signIn = InitializeAuthenticationAnonymous();
    co_await signIn;
    if (InAppPurchaseManager* purchases = InAppPurchaseManager::InstanceIfSet()) purchases->InitializePurchasing();
    // This condition guards only the log line; the steps below run whether or not the services are
    // ready and the player is signed in.
    if (platform::ServicesCore::Get().State() == platform::ServicesInitializationState::Initialized &&
        platform::Authentication::Get().IsSignedIn())
      CustomUtils::LogImportantProgramPhase("InitializeRemoteConfig");
    // Done once across attempts, because a second subscription would run
    // ConfigurationLoadCompleted twice for every fetch.
    if (!firstInitSet) {
      platform::IRemoteConfigService& service = platform::RemoteConfig::Get();
      fetchCompletedToken =
          service.fetchCompleted.Add([this](platform::ConfigRequestStatus status) { ConfigurationLoadCompleted(status); });
      fetchCompletedSubscribed = true;
      const char* setting =
          CustomUtils::VersionWithoutInapps() ? OPEN_BETA_ANDROID_ENVIRONMENT_ID : PRODUCTION_ANDROID_ENVIRONMENT_ID;
      service.SetEnvironmentID(BuildSettings::GetOr(setting, ""));
      firstInitSet = true;
    }
    InitializeRemoteConfig();
  } catch (const std::exception& e) {
    failed = true;
    failure = e.what();
  }
  if (failed) {
    CustomUtils::LogImportantProgramPhase("Exception in RemoteConfig Initialize: " + failure);
    engine::Log::Warning("RemoteConfig Initialize failed: " + failure);
    FailInitializationAttempt("initialize_exception");
  }
}

engine::Routine RemoteConfigManager::InitializeBackendServices() {
  platform::IServicesCore& core = platform::ServicesCore::Get();
  // Any other state returns at once, without waiting for an initialisation begun elsewhere.
  if (core.State() != platform::ServicesInitializationState::Uninitialized) co_return;
  CustomUtils::LogImportantProgramPhase("InitializeBackendServices async");
  std::optional<std::string> failure;
  platform::IServicesCore* services = &core;
  engine::Routine run = RunOperation([services] { return services->InitializeAsync(); }, &failure);
  co_await run;
  if (failure) {
    CustomUtils::LogImportantProgramPhase("Exception in InitializeBackendServices: " + *failure);
    engine::Log::Warning("Services initialisation failed: " + *failure);
  }
}

engine::Routine RemoteConfigManager::InitializeAuthenticationAnonymous() {
  platform::IAuthentication& auth = platform::Authentication::Get();
  // Offline, the sign-in is skipped without an error; InitializeRemoteConfig makes its own online
  // check and ends the attempt there.
  if (auth.IsSignedIn() || !CustomUtils::IsOnline()) co_return;
  CustomUtils::LogImportantProgramPhase("InitializeAuthenticationAnonymous async");
  std::optional<std::string> failure;
  platform::IAuthentication* signIn = &auth;
  engine::Routine run = RunOperation([signIn] { return signIn->SignInAnonymouslyAsync(); }, &failure);
  co_await run;
  if (failure) {
    CustomUtils::LogImportantProgramPhase("Exception in InitializeAuthenticationAnonymous: " + *failure);
    engine::Log::Warning("Anonymous sign-in failed: " + *failure);
  }
}

void RemoteConfigManager::InitializeRemoteConfig() {
  if (initialized) return;
  // Returns without failing the attempt, because the completion or the watchdog of the running
  // request will end it.
  if (fetchRequestInFlight) {
    LogRc("defer_reason=fetch_request_in_flight");
    return;
  }
  if (!CustomUtils::IsOnline()) {
    LogRc("defer_reason=offline_before_fetch");
    // Failing releases the attempt lock, so the online poll can start a new attempt when the
    // connection returns.
    FailInitializationAttempt("offline_before_fetch");
    return;
  }
  CustomUtils::LogImportantProgramPhase("InitializeRemoteConfig");
  try {
    platform::Scheduler::RunBound(FetchConfigs(), sceneObject());
  } catch (const std::exception& e) {
    CustomUtils::LogImportantProgramPhase(std::string("Exception in InitializeRemoteConfig: ") + e.what());
    engine::Log::Warning(std::string("InitializeRemoteConfig failed: ") + e.what());
    FailInitializationAttempt("initialize_remote_config_exception");
  }
}

engine::Routine RemoteConfigManager::FetchConfigs() {
  CustomUtils::LogImportantProgramPhase("Fetching remote configuration");
  // While the platform is still verifying the network, the routine looks again every 0.1 s. The
  // deadline keeps a verification that never ends from holding the attempt and the start-up
  // ticket.
  const float deadline = Now() + RC_REACHABILITY_PENDING_TIMEOUT_SECONDS;
  while (platform::HasNetworkReachability() &&
         platform::FindNetworkReachability().status() == platform::NetworkStatus::PendingVerification) {
    if (Now() >= deadline) {
      LogRc("fetch_timeout stage=reachability_pending");
      FailInitializationAttempt("reachability_pending_timeout");
      co_return;
    }
    co_await engine::WaitForSecondsRealtime(0.1f);
  }
  // Checked again because the connection may have dropped during the wait above.
  if (!CustomUtils::IsOnline()) {
    engine::Log::Info("Not fetching remote config, we are offline");
    FailInitializationAttempt("offline_at_fetch");
    co_return;
  }
  if (fetchRequestInFlight) {
    LogRc("defer_reason=fetch_request_in_flight");
    co_return;
  }
  engine::Log::Info("Fetching remote config, we are online");
  // Must be set before the watchdog starts, since the watchdog ends as soon as it sees no request
  // in flight. It also has to precede the request, so that a completion raised during the call is
  // not overwritten afterwards.
  fetchRequestInFlight = true;
  StartFetchWatchdog();
  try {
    platform::RemoteConfig::Get().FetchConfigs(platform::UserAttributes{}, platform::AppAttributes{});
  } catch (const std::exception& e) {
    CustomUtils::LogImportantProgramPhase(std::string("Exception in FetchConfigs: ") + e.what());
    engine::Log::Warning(std::string("FetchConfigs failed: ") + e.what());
    // Also lowers the in-flight flag and stops the watchdog, as no completion is expected after a
    // throw.
    FailInitializationAttempt("fetch_exception");
  }
}

// ---- Watchdog ----------------------------------------------------------------------------------------

void RemoteConfigManager::StartFetchWatchdog() {
  // One watchdog at a time, since there is only one handle to stop it by.
  if (fetchWatchdogActive) return;
  fetchWatchdogActive = true;
  fetchWatchdogHandle = platform::Scheduler::RunBound(FetchWatchdog(), sceneObject());
}

engine::Routine RemoteConfigManager::FetchWatchdog() {
  const float deadline = Now() + RC_FETCH_CALLBACK_TIMEOUT_SECONDS;
  while (true) {
    // Tested before the deadline, so a fetch that completed just in time is not reported as a
    // timeout.
    if (!fetchRequestInFlight || initialized) {
      fetchWatchdogActive = false;
      co_return;
    }
    if (Now() >= deadline) break;
    co_await engine::WaitForSecondsRealtime(0.25f);
  }
  // Cleared before the failure call: FailInitializationAttempt calls StopFetchWatchdog, which
  // would otherwise kill this routine while it is running.
  fetchWatchdogActive = false;
  if (fetchRequestInFlight && !initialized) {
    LogRc("fetch_timeout stage=callback");
    FailInitializationAttempt("fetch_callback_timeout");
  }
}

void RemoteConfigManager::StopFetchWatchdog() {
  if (!fetchWatchdogActive) return;
  platform::Scheduler::Kill(fetchWatchdogHandle);
  fetchWatchdogActive = false;
}

// ---- Completion ----------------------------------------------------------------------------------------

void RemoteConfigManager::ConfigurationLoadCompleted(platform::ConfigRequestStatus status) {
  // Dropped on every completion, failed ones included, so the next reader works the value out
  // again.
  forcedAdsTestConfigCached = false;
  fetchRequestInFlight = false;
  StopFetchWatchdog();
  if (status != platform::ConfigRequestStatus::Success) {
    const std::string name = platform::ConfigRequestStatusName(status);
    CustomUtils::LogImportantProgramPhase("RemoteConfigLoading failed with status: " + name);
    LogRc("fetch_failed status=" + name);
    FailInitializationAttempt("fetch_failed_" + name);
    return;
  }
  CustomUtils::LogImportantProgramPhase("RemoteConfig loading success.");
  LogRc("fetch_success");
  // Set before ConfigurationLoaded is raised, so a listener that requests a start is turned away.
  // The ad ticket below is taken only while the start-up ticket is still held: if an earlier
  // failed attempt released it, a later success does not hold up the start again.
  initialized = true;
  initializeStarted = false;
  // Taken before the first ticket is released, so the coordinator never sees both done at once.
  if (startupWorkTicket && !startupAdInitializationTicket)
    startupAdInitializationTicket = StartupWorkCoordinator::Register(STARTUP_AD_WORK_NAME);
  try {
    CameraAutoRotateToggle::RefreshDefaultsFromRemoteConfig();
    ConfigurationLoaded.Raise();
    engine::Log::Info("Show new update dialog 1");
    showNewUpdateDialog = true;
    if (GameData* data = GameData::InstanceIfSet()) data->interstitialRequestLoadingSetCalled = false;
    platform::Scheduler::RunBound(InitializeAdmobCoroutine(), sceneObject());
  } catch (...) {
    // Listeners run inside this block and may throw; the start-up ticket is released before the
    // exception travels on.
    CompleteStartupWork();
    throw;
  }
  CompleteStartupWork();
}

engine::Routine RemoteConfigManager::InitializeAdmobCoroutine() {
  // The final step runs however the routine ends: after the call, when it throws, or when the
  // routine is disposed during its wait.
  struct FinalStep {
    // A checked reference, because the routine may be disposed after the manager is gone.
    engine::Ref<RemoteConfigManager> manager;
    ~FinalStep() {
      if (RemoteConfigManager* m = manager.Get()) {
        m->adInitKickDone = true;
        m->CompleteAdStartupWork();
      }
    }
  };
  // Built before the first wait, so its destructor also covers a routine that is dropped during
  // that wait.
  FinalStep finalStep{engine::Ref<RemoteConfigManager>(this)};
  co_await engine::WaitForSecondsRealtime(0.5f);
  if (MultiAdManager* ads = MultiAdManager::InstanceIfSet()) ads->InitializeAdmob();
}

// The common end of every failed attempt. It releases the start-up ticket at once, so the game
// does not wait for retries, and it schedules none itself: a new attempt needs another call to
// TryStartInitialization, such as the one from the online poll.
void RemoteConfigManager::FailInitializationAttempt(const std::string& reason) {
  fetchRequestInFlight = false;
  StopFetchWatchdog();
  // The lock can already be open, for instance when a failed completion arrives after the watchdog
  // gave up; the log then names no attempt.
  if (initializeStarted)
    LogRc("attempt_failed reason=" + reason + " attempt=" + std::to_string(initializeAttemptCounter));
  else
    LogRc("attempt_unlocked reason=" + reason);
  initializeStarted = false;
  CompleteStartupWork();
}

void RemoteConfigManager::CompleteStartupWork() {
  if (!startupWorkTicket) return;
  // The member is emptied before Complete runs, so a call that comes back here finds no ticket and
  // each one is completed once.
  StartupWorkCoordinator::Ticket ticket = std::move(startupWorkTicket);
  startupWorkTicket.reset();
  ticket->Complete();
}

void RemoteConfigManager::CompleteAdStartupWork() {
  // Reached from the final step of the ad routine and from OnDestroy; whichever comes second finds
  // nothing to do.
  if (!startupAdInitializationTicket) return;
  StartupWorkCoordinator::Ticket ticket = std::move(startupAdInitializationTicket);
  startupAdInitializationTicket.reset();
  ticket->Complete();
}

// ---- Online poll and destruction ---------------------------------------------------------------------

void RemoteConfigManager::Update() {
  // Polling ends with the first successful load.
  if (!initialized) PollOnlineEdge();
}

void RemoteConfigManager::PollOnlineEdge() {
  const float now = Now();
  if (now - lastOnlineEdgePollTime < RC_ONLINE_EDGE_POLL_INTERVAL_SECONDS) return;
  lastOnlineEdgePollTime = now;
  const bool online = CustomUtils::IsOnline();
  // Only a change from offline to online counts, and the first poll merely records the state.
  // Polls of offline, online, online make one request, at the second poll.
  if (onlineEdgeStateInitialized && online && !lastOnlineState) {
    LogRc("retry_trigger source=ONLINE_EDGE");
    TryStartInitialization("ONLINE_EDGE");
  }
  onlineEdgeStateInitialized = true;
  lastOnlineState = online;
}

void RemoteConfigManager::OnDestroy() {
  // Both tickets are released first, so the start-up does not wait for a manager that no longer
  // exists.
  CompleteStartupWork();
  CompleteAdStartupWork();
  StopFetchWatchdog();
  fetchRequestInFlight = false;
  // The subscribed handler captures this and must be removed, but only while a runtime still
  // exists.
  if (fetchCompletedSubscribed && engine::Runtime::HasCurrent()) {
    platform::RemoteConfig::Get().fetchCompleted.Remove(fetchCompletedToken);
    fetchCompletedSubscribed = false;
  }
  Singleton<RemoteConfigManager>::OnDestroy();
}

}  // namespace game
