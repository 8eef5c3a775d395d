#pragma once
// The ads facade's provider for the second network. It starts the network once consent and the
// age decision are known, passes consent and the age-restriction entries first, restarts a start
// that got no answer within 15 s, and owns the two handlers. Every call into the network and
// every callback out of it runs on the main thread: callbacks only queue an action that the
// runner drains once per frame; the runner also hosts the handlers' routines.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "online/monetization/AdProviders.h"
#include "online/monetization/LevelPlayAdHandlers.h"

namespace game {

class LevelPlayProvider : public IAdsProvider {
 public:
  static constexpr float INIT_RESTART_SECONDS = 15.0f;
  // Build settings of the game's account with the network.
  static constexpr const char* APP_KEY_ANDROID = "LEVELPLAY_APP_KEY_ANDROID";
  static constexpr const char* APP_KEY_IOS = "LEVELPLAY_APP_KEY_IOS";
  static constexpr const char* REWARDED_AD_UNIT_ID_ANDROID = "LEVELPLAY_REWARDED_AD_UNIT_ID_ANDROID";
  static constexpr const char* REWARDED_AD_UNIT_ID_IOS = "LEVELPLAY_REWARDED_AD_UNIT_ID_IOS";
  static constexpr const char* INTERSTITIAL_AD_UNIT_ID_ANDROID = "LEVELPLAY_INTERSTITIAL_AD_UNIT_ID_ANDROID";
  static constexpr const char* INTERSTITIAL_AD_UNIT_ID_IOS = "LEVELPLAY_INTERSTITIAL_AD_UNIT_ID_IOS";

  // Drains the queue of posted actions once per frame; survives scene loads.
  class MainThreadRunner : public engine::Component {
   public:
    static void EnsureExists();
    // Thread-safe; an empty action is ignored.
    static void Post(std::function<void()> action);
    static engine::RoutineHandle StartRoutine(engine::Routine routine);
    static MainThreadRunner* Instance();

   protected:
    void Update() override;
    void OnDestroy() override;
  };

  LevelPlayProvider(std::function<std::optional<bool>()> gdprConsentGrantedOrNull,
                    std::function<bool()> shouldEnableTestSuite);

  std::string ProviderName() const override { return "LevelPlay"; }
  bool IsAvailable() const override;
  bool IsInitialized() const override { return isInitialized; }
  AdsProviderCredentials GetCredentials(AdsCredentialSet set) override;
  IAdHandler* Rewarded() override { return rewardedHandler.get(); }
  IAdHandler* Interstitial() override { return interstitialHandler.get(); }
  void InitializeIfNeeded() override;
  void RequestAllAdsIfNotLoaded() override;

  static bool AreAdsGloballyDisabled();
  void ForceResetAdShowInProgress(const std::string& reason);
  bool IsAnyShowInProgress() const;
  void LaunchTestSuite();
  std::string GetRewardedAdUnitId();
  std::string GetInterstitialAdUnitId();
  static std::string GetPlatformAppKey(const AdsProviderCredentials& credentials);
  static std::string GetPlatformRewardedId(const AdsProviderCredentials& credentials);
  static std::string GetPlatformInterstitialId(const AdsProviderCredentials& credentials);
  void OnInitSuccess();
  void OnInitFailed(const std::optional<platform::LevelPlayError>& error);

  // ---- Main-thread dispatch ----
  // At most once, however often the result is invoked.
  static std::function<void()> WrapOnce(std::function<void()> action);
  static void ExecuteInUpdateSafe(std::function<void()> action);
  // In the drain, at once in the foreground, else once the application is back in it.
  static void ExecuteInUpdateWhenForeground(std::function<void()> action);
  static engine::RoutineHandle StartCoroutineSafe(engine::Routine routine);
  static void ApplyAgeRestrictionMetaData();

  // ---- Ad information in log lines ----
  static std::string DescribeAdInfo(const std::optional<platform::LevelPlayAdInfo>& info);
  static void AppendAdInfoField(std::string& builder, const std::string& fieldName, const std::string& value);
  static std::string FormatAdInfoMessage(const std::string& message, const std::optional<platform::LevelPlayAdInfo>& info);
  static void DebugLogAdInfo(const std::string& message, const std::optional<platform::LevelPlayAdInfo>& info);

  // Read by tests.
  bool InitStarted() const { return initStarted; }
  bool PendingLaunchTestSuite() const { return pendingLaunchTestSuite; }
  LevelPlayRewardedHandler& RewardedHandler() { return *rewardedHandler; }
  LevelPlayInterstitialHandler& InterstitialHandler() { return *interstitialHandler; }

 private:
  void StartNetwork(std::optional<bool> consent, const std::string& appKey);

  std::function<std::optional<bool>()> gdprConsentGrantedOrNull;
  std::function<bool()> shouldEnableTestSuite;
  bool initStarted = false;
  float initStartedRealtime = 0.0f;
  bool isInitialized = false;
  bool pendingLaunchTestSuite = false;
  std::unique_ptr<LevelPlayRewardedHandler> rewardedHandler;
  std::unique_ptr<LevelPlayInterstitialHandler> interstitialHandler;
  std::string mainThreadId;
  std::shared_ptr<LevelPlayProvider*> self_;
};

}  // namespace game
