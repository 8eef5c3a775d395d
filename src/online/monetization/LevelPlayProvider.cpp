/*
 * Starts the ad network at most once at a time, brings its callbacks to the main thread and passes
 * ad requests on to a rewarded and an interstitial handler. A start takes two steps:
 * InitializeIfNeeded checks its conditions and marks the start as begun, then StartNetwork runs
 * from the action queue and calls the network. The result comes back through the same queue to
 * OnInitSuccess, which makes the first ad requests, or to OnInitFailed, which clears the way for
 * another start. The flags initStarted and isInitialized carry this state. Queued callbacks hold a
 * weak reference, so they do nothing once the provider is gone.
 */
#include "online/monetization/LevelPlayProvider.h"

#include <atomic>
#include <exception>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/services/Text.h"
#include "foundation/BuildSettings.h"
#include "online/monetization/AdManager.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/services/AgeAssurance.h"
#include "types/CustomConstants.h"
#include "types/GamePrefKey.h"

namespace game {

namespace {

const char* const kPrefix = "[LevelPlayProvider] ";

void Info(const std::string& text) { engine::Log::Info(kPrefix + text); }
void Warn(const std::string& text) { engine::Log::Warning(kPrefix + text); }
const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// The queue is the only structure shared between threads: any thread adds, the runner takes.
struct Queue {
  std::mutex mutex;
  std::deque<std::function<void()>> actions;
};
// Created on first use, which C++ makes thread-safe for a local static. It belongs to the process,
// while the runner belongs to a runtime, so the queue outlives a runner.
Queue& ActionQueue() {
  static Queue queue;
  return queue;
}

// The runner of the current runtime.
struct RunnerState {
  LevelPlayProvider::MainThreadRunner* instance = nullptr;
};
RunnerState& Runner() { return engine::Runtime::Current().Service<RunnerState>(); }

}  // namespace

// ---- Runner ----

void LevelPlayProvider::MainThreadRunner::EnsureExists() {
  // Repeated calls are harmless: one runner is kept per runtime. Its host object survives scene
  // loads, so queued actions go on being drained after a scene change.
  if (Runner().instance) return;
  engine::Runtime& runtime = engine::Runtime::Current();
  engine::SceneObject& host = runtime.CreateObject("LevelPlay_MainThreadRunner");
  runtime.KeepAliveAcrossLoads(host);
  Runner().instance = &host.AddComponent<MainThreadRunner>();
}

LevelPlayProvider::MainThreadRunner* LevelPlayProvider::MainThreadRunner::Instance() { return Runner().instance; }

// Only adds to the queue and creates no runner, as the caller may be on a network thread. The
// action waits until a runner's next Update.
void LevelPlayProvider::MainThreadRunner::Post(std::function<void()> action) {
  if (!action) return;
  Queue& queue = ActionQueue();
  std::lock_guard lock(queue.mutex);
  queue.actions.push_back(std::move(action));
}

engine::RoutineHandle LevelPlayProvider::MainThreadRunner::StartRoutine(engine::Routine routine) {
  EnsureExists();
  MainThreadRunner* runner = Runner().instance;
  if (!runner) return {};
  // The qualified name picks the base component's method; a plain StartRoutine would find this
  // static function again and recurse.
  return runner->engine::Component::StartRoutine(std::move(routine));
}

// An action posted by an action of this drain runs in the same drain; one that throws is lost
// and the drain goes on.
void LevelPlayProvider::MainThreadRunner::Update() {
  Queue& queue = ActionQueue();
  while (true) {
    std::function<void()> action;
    {
      // The lock covers only taking the action and is released before it runs. The mutex is not
      // recursive, so an action that posts another would otherwise lock up. An action must not
      // repost itself without a condition, or this loop never ends.
      std::lock_guard lock(queue.mutex);
      if (queue.actions.empty()) return;
      action = std::move(queue.actions.front());
      queue.actions.pop_front();
    }
    try {
      action();
    } catch (const std::exception& e) {
      Warn(std::string("MainThreadRunner action exception: ") + e.what());
    }
  }
}

void LevelPlayProvider::MainThreadRunner::OnDestroy() {
  // The check keeps a runner that is destroyed late from erasing the pointer to a newer one.
  if (Runner().instance == this) Runner().instance = nullptr;
  Queue& queue = ActionQueue();
  std::lock_guard lock(queue.mutex);
  // The queue is static, so leftover actions would otherwise run under the next runner.
  queue.actions.clear();
}

// ---- Dispatch ----

std::function<void()> LevelPlayProvider::WrapOnce(std::function<void()> action) {
  if (!action) return {};
  // The flag is shared by all copies of the returned function, so they run the action once between
  // them. The exchange returns the old value: the first call sees 0 and runs, the second sees 1
  // and does nothing. It is set before the action, so one that throws still counts as run.
  auto ran = std::make_shared<std::atomic<int>>(0);
  return [ran, action = std::move(action)] {
    if (ran->exchange(1) == 0) action();
  };
}

void LevelPlayProvider::ExecuteInUpdateSafe(std::function<void()> action) {
  if (!action) return;
  MainThreadRunner::Post(WrapOnce(std::move(action)));
}

void LevelPlayProvider::ExecuteInUpdateWhenForeground(std::function<void()> action) {
  // The foreground state is read when the queue is drained, not when the caller asks, as the app
  // may have changed state in between. The lambda is mutable so that the action can be moved out
  // of it.
  ExecuteInUpdateSafe([action = std::move(action)]() mutable {
    if (!action) return;
    AdManager* admob = AdManager::InstanceIfSet();
    // Without an ad manager there is nothing to wait on, so the app counts as being in the
    // foreground.
    const bool inForeground = !admob || admob->isAppInForeground;
    Info(std::string("ExecuteInUpdateWhenForeground: hasAdManager=") + TrueFalse(admob != nullptr) +
         " inForeground=" + TrueFalse(inForeground));
    if (inForeground) {
      action();
    } else {
      admob->StartRoutine(admob->WaitForForegroundThenExecute(std::move(action)));
    }
  });
}

engine::RoutineHandle LevelPlayProvider::StartCoroutineSafe(engine::Routine routine) {
  MainThreadRunner::EnsureExists();
  return MainThreadRunner::StartRoutine(std::move(routine));
}

// ---- Provider ----

LevelPlayProvider::LevelPlayProvider(std::function<std::optional<bool>()> consent, std::function<bool()> testSuite)
    : gdprConsentGrantedOrNull(std::move(consent)),
      shouldEnableTestSuite(std::move(testSuite)),
      self_(std::make_shared<LevelPlayProvider*>(this)) {
  std::ostringstream id;
  id << std::this_thread::get_id();
  mainThreadId = id.str();
  MainThreadRunner::EnsureExists();
  rewardedHandler = std::make_unique<LevelPlayRewardedHandler>(this);
  interstitialHandler = std::make_unique<LevelPlayInterstitialHandler>(this);
  Info("ctor: mainThreadId=" + mainThreadId);
}

bool LevelPlayProvider::IsAvailable() const { return CustomConstants::ENABLE_ADS; }

// Answers false when there is no store or the ownership check throws, so ads stay on until the
// purchase is known.
bool LevelPlayProvider::AreAdsGloballyDisabled() {
  try {
    InAppPurchaseManager* store = InAppPurchaseManager::InstanceIfSet();
    return store && store->IsOwnedProduct("No Ads", GamePrefKey::PRODUCT_OWNED_CACHE_NO_ADS, false);
  } catch (const std::exception&) {
    return false;
  }
}

// The credential set is not read, so each set gives the same values. All arguments are strings
// told apart by position alone: app keys, rewarded ids, interstitial ids, with Android before iOS
// in each pair.
AdsProviderCredentials LevelPlayProvider::GetCredentials(AdsCredentialSet) {
  return AdsProviderCredentials(
      BuildSettings::GetOr(APP_KEY_ANDROID, ""), BuildSettings::GetOr(APP_KEY_IOS, ""),
      BuildSettings::GetOr(REWARDED_AD_UNIT_ID_ANDROID, ""), BuildSettings::GetOr(REWARDED_AD_UNIT_ID_IOS, ""),
      BuildSettings::GetOr(INTERSTITIAL_AD_UNIT_ID_ANDROID, ""), BuildSettings::GetOr(INTERSTITIAL_AD_UNIT_ID_IOS, ""));
}

// The game runs as the Android build.
std::string LevelPlayProvider::GetPlatformAppKey(const AdsProviderCredentials& c) { return c.androidAppKey; }
std::string LevelPlayProvider::GetPlatformRewardedId(const AdsProviderCredentials& c) {
  return c.androidRewardedAdUnitId;
}
std::string LevelPlayProvider::GetPlatformInterstitialId(const AdsProviderCredentials& c) {
  return c.androidInterstitialAdUnitId;
}
std::string LevelPlayProvider::GetRewardedAdUnitId() {
  return GetPlatformRewardedId(GetCredentials(AdsCredentialSet::Active));
}
std::string LevelPlayProvider::GetInterstitialAdUnitId() {
  return GetPlatformInterstitialId(GetCredentials(AdsCredentialSet::Active));
}

void LevelPlayProvider::InitializeIfNeeded() {
  if (!CustomConstants::ENABLE_ADS) {
    Info("InitializeIfNeeded: IsAvailable=false -> skip");
    return;
  }
  if (isInitialized) {
    Info("InitializeIfNeeded: already initialized -> skip");
    return;
  }
  if (AreAdsGloballyDisabled()) {
    Info("InitializeIfNeeded: AreAdsGloballyDisabled=true -> skip");
    return;
  }
  const float now = engine::Time::realtimeSinceStartup();
  if (initStarted) {
    const float elapsed = now - initStartedRealtime;
    // A start without an answer blocks new ones up to and including the limit; past it, the next
    // call starts over. Nothing retries by itself, so this depends on the method being called
    // again.
    if (elapsed <= INIT_RESTART_SECONDS) {
      Info("InitializeIfNeeded: init already started -> skip");
      return;
    }
    Warn("InitializeIfNeeded: init was started but no callback for " + engine::Format("{0:0.0}", elapsed) +
         "s -> resetting initStarted and retrying");
    initStarted = false;
  }
  // Three cases: with no consent function the start goes on and sets no consent; a function that
  // returns nothing means undecided, so the start waits for a later call; true or false is passed
  // to the network.
  std::optional<bool> consent;
  if (gdprConsentGrantedOrNull) {
    consent = gdprConsentGrantedOrNull();
    if (!consent) {
      Info("InitializeIfNeeded: consent not decided yet -> skip");
      return;
    }
  }
  const std::string appKey = GetPlatformAppKey(GetCredentials(AdsCredentialSet::Active));
  // Set before posting, so a second call ahead of the queue's next drain is skipped rather than
  // queuing another start.
  initStarted = true;
  initStartedRealtime = now;
  Info(std::string("InitializeIfNeeded: starting init, consent=") + (consent ? TrueFalse(*consent) : "null"));
  std::weak_ptr<LevelPlayProvider*> weak = self_;
  ExecuteInUpdateSafe([weak, consent, appKey] {
    if (auto self = weak.lock()) (*self)->StartNetwork(consent, appKey);
  });
}

void LevelPlayProvider::StartNetwork(std::optional<bool> consent, const std::string& appKey) {
  // Checked again because the purchase may have become known while the action was queued. Clearing
  // initStarted lets a later call start at once instead of waiting out the restart limit.
  if (AreAdsGloballyDisabled()) {
    Info("InitializeIfNeeded(Update): AreAdsGloballyDisabled=true -> skip init");
    initStarted = false;
    isInitialized = false;
    return;
  }
  try {
    platform::ILevelPlaySdk& sdk = platform::LevelPlaySdk::Get();
    // Consent, event handlers and metadata are all set before Init, so they are in place when the
    // network starts.
    if (consent) {
      sdk.SetConsent(*consent);
      Info(std::string("SetConsent(") + TrueFalse(*consent) + ")");
    }
    // Subscribed afresh, so repeated starts never leave two subscriptions.
    sdk.SetInitEvents(nullptr, nullptr);
    std::weak_ptr<LevelPlayProvider*> weak = self_;
    // Both events only post, so the provider's state is changed on the main thread whichever
    // thread the network calls from.
    sdk.SetInitEvents(
        [weak] {
          ExecuteInUpdateSafe([weak] {
            if (auto self = weak.lock()) (*self)->OnInitSuccess();
          });
        },
        [weak](const std::optional<platform::LevelPlayError>& error) {
          ExecuteInUpdateSafe([weak, error] {
            if (auto self = weak.lock()) (*self)->OnInitFailed(error);
          });
        });
    if (shouldEnableTestSuite && shouldEnableTestSuite()) {
      sdk.SetMetaData("is_test_suite", "enable");
      Info("SetMetaData(is_test_suite=enable)");
    }
    ApplyAgeRestrictionMetaData();
    Info("Init: calling the network's start");
    sdk.Init(appKey);
  } catch (const std::exception& e) {
    Warn(std::string("Init exception: ") + e.what());
    initStarted = false;
    isInitialized = false;
  }
}

// An unrestricted player gets no metadata here. A restricted one gets three entries with content
// rating T; a child gets five, with rating G and the two child flags.
void LevelPlayProvider::ApplyAgeRestrictionMetaData() {
  if (!AgeAssurance::IsRestricted()) return;
  try {
    const bool child = AgeAssurance::IsChild();
    platform::ILevelPlaySdk& sdk = platform::LevelPlaySdk::Get();
    sdk.SetMetaData("do_not_sell", "true");
    sdk.SetMetaData("AdMob_TFUA", "true");
    sdk.SetMetaData("AdMob_MaxContentRating", child ? "MAX_AD_CONTENT_RATING_G" : "MAX_AD_CONTENT_RATING_T");
    if (child) {
      sdk.SetMetaData("is_child_directed", "true");
      sdk.SetMetaData("AdMob_TFCD", "true");
    }
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("LevelPlay age restriction metadata failed: ") + e.what());
  }
}

void LevelPlayProvider::OnInitSuccess() {
  Info("OnInitSuccess");
  isInitialized = true;
  initStarted = false;
  // Both ad objects are created before the first load is requested.
  rewardedHandler->EnsureAdCreated();
  interstitialHandler->EnsureAdCreated();
  rewardedHandler->RequestIfNotLoaded();
  interstitialHandler->RequestIfNotLoaded();
  if (pendingLaunchTestSuite) {
    // Cleared before posting, so another init success does not open the test suite twice.
    pendingLaunchTestSuite = false;
    ExecuteInUpdateWhenForeground([] {
      Info("Launching Test Suite (pending)");
      platform::LevelPlaySdk::Get().LaunchTestSuite();
    });
  }
}

void LevelPlayProvider::OnInitFailed(const std::optional<platform::LevelPlayError>& error) {
  Warn("OnInitFailed: " + (error ? std::to_string(error->code) + " " + error->message : std::string("null")));
  // Drops the subscription of the failed start; StartNetwork subscribes again on the next one.
  platform::LevelPlaySdk::Get().SetInitEvents(nullptr, nullptr);
  initStarted = false;
  isInitialized = false;
}

void LevelPlayProvider::RequestAllAdsIfNotLoaded() {
  // This call only queues a start, so isInitialized cannot turn true before the check below. The
  // first ads then come from OnInitSuccess.
  InitializeIfNeeded();
  if (!isInitialized) {
    Info("RequestAllAdsIfNotLoaded: not initialized yet -> skip");
    return;
  }
  rewardedHandler->RequestIfNotLoaded();
  interstitialHandler->RequestIfNotLoaded();
}

void LevelPlayProvider::LaunchTestSuite() {
  if (isInitialized) {
    ExecuteInUpdateWhenForeground([] {
      Info("Launching Test Suite");
      platform::LevelPlaySdk::Get().LaunchTestSuite();
    });
    return;
  }
  // Set before the init attempt and kept if that is skipped, so the launch waits for whichever
  // start succeeds.
  pendingLaunchTestSuite = true;
  InitializeIfNeeded();
  Info("LaunchTestSuite: pending until init completes");
}

void LevelPlayProvider::ForceResetAdShowInProgress(const std::string& reason) {
  rewardedHandler->ForceResetShowState(reason);
  interstitialHandler->ForceResetShowState(reason);
}

bool LevelPlayProvider::IsAnyShowInProgress() const {
  return rewardedHandler->ShowInProgress() || interstitialHandler->ShowInProgress();
}

// ---- Ad information ----

void LevelPlayProvider::AppendAdInfoField(std::string& builder, const std::string& fieldName, const std::string& value) {
  // The space goes before each field but the first, so none trails. A network "X" with an empty
  // instance gives "network=X instance=null".
  if (!builder.empty()) builder += ' ';
  builder += fieldName + "=" + (value.empty() ? "null" : value);
}

std::string LevelPlayProvider::DescribeAdInfo(const std::optional<platform::LevelPlayAdInfo>& info) {
  if (!info) return "adInfo=null";
  // Keeps its capacity between calls on the same thread; the return copies it, so callers own
  // their text.
  thread_local std::string builder;
  builder.clear();
  builder.reserve(128);
  AppendAdInfoField(builder, "network", info->adNetwork);
  AppendAdInfoField(builder, "instance", info->instanceName);
  AppendAdInfoField(builder, "placement", info->placementName);
  AppendAdInfoField(builder, "adUnitId", info->adUnitId);
  if (info->revenue) {
    std::ostringstream revenue;
    // The classic locale keeps the decimal point: 0.01 is written "0.01" even where the global
    // locale uses a comma. Missing revenue is left out, while other empty fields read "null".
    revenue.imbue(std::locale::classic());
    revenue << *info->revenue;
    AppendAdInfoField(builder, "revenue", revenue.str());
  }
  AppendAdInfoField(builder, "precision", info->precision);
  return builder;
}

std::string LevelPlayProvider::FormatAdInfoMessage(const std::string& message,
                                                   const std::optional<platform::LevelPlayAdInfo>& info) {
  return message + " " + DescribeAdInfo(info);
}

void LevelPlayProvider::DebugLogAdInfo(const std::string& message, const std::optional<platform::LevelPlayAdInfo>& info) {
  // Checked first, so no text is built while logging is off.
  if (engine::Log::IsEnabled()) Info(FormatAdInfoMessage(message, info));
}

}  // namespace game
