// CustomUtils: build variant and the ad booster's state.
#include <algorithm>

#include "engine/services/Text.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/monetization/MultiAdManager.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/RemoteConfigService.h"
#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"
#include "stats/RPGConst.h"

namespace game {

namespace {

// Two questions are answered from stored and remote state: which build variant is running and how
// current it is, and whether the ad booster is on. The booster answer is computed once and kept in
// InAppPurchaseManager, and later calls return that copy until boosterRefreshCacheRequired is set
// again. A computation checks the owned product first, then the remote switches together with the
// connection and the saved activation.
constexpr const char* kNoAdsProduct = "No Ads";
constexpr const char* kAppBundleVersionCode = "SETTINGS__APP_BUNDLE_VERSION_CODE";

}  // namespace

// The variant is carried by the parity of the build number: 101 is a build with in-app purchases,
// 100 one without.
bool CustomUtils::VersionWithInapps() { return CustomPlatformUtils::GetGameBuildNumberVersion() % 2 == 1; }

bool CustomUtils::VersionWithoutInapps() { return CustomPlatformUtils::GetGameBuildNumberVersion() % 2 == 0; }

bool CustomUtils::IsLatestVersion() {
  // Straight from the applied configuration, without the preference mirror.
  const std::int64_t announced = platform::RemoteConfig::Get().GetInt(kAppBundleVersionCode, 0);
  // The default of 0 lands here too, so a build is not called the latest while no number has been
  // announced.
  if (announced <= 0) return false;
  // The two variants are released side by side: the one with in-app purchases one number below.
  std::int64_t slack = VersionWithInapps() ? 2 : 1;
  // With 100 announced, an odd build needs at least 98, so 99 passes and 97 fails; an even build
  // needs at least 99, so 100 passes and 98 fails.
  return CustomPlatformUtils::GetGameBuildNumberVersion() >= announced - slack;
}

bool CustomUtils::IsBoosterActive() { return IsBoosterActive(false); }

bool CustomUtils::IsBoosterActive(bool debug) {
  InAppPurchaseManager& purchases = InAppPurchaseManager::Instance();
  // A cached answer returns before any logging, so debug prints the reasons only on the call that
  // recomputes.
  if (!purchases.boosterRefreshCacheRequired) return purchases.boosterActiveCached;

  bool active = false;
  // Ownership is tested first, so an owner's booster depends neither on the connection nor on the
  // remote switches.
  if (purchases.IsOwnedProduct(kNoAdsProduct, GamePrefKey::PRODUCT_OWNED_CACHE_NO_ADS, debug)) {
    active = true;
    if (debug) engine::Log::Info("Booster is active: ownsNoAds is true.");
  } else if (!RemoteConfigManager::IsInstanceSet()) {
    // The switches that enable it live in the remote configuration: a scene without its manager
    // runs no booster (and must not fail when a loot change asks).
    if (debug) engine::Log::Info("Booster is not active: no remote configuration manager.");
  } else {
    std::int64_t last = GamePrefs::LoadLong(GamePrefKey::BOOSTER_LAST_DEACTIVATE_OR_OFFLINE_TIME, 0);
    // Clamped at zero because the saved stamp can be larger than the current unscaled time.
    float elapsed = std::max(0.0f, engine::Time::unscaledTime() - static_cast<float>(last));
    bool online = IsOnline();
    RemoteConfigManager& remote = RemoteConfigManager::Instance();
    bool forced = remote.GetInterstitialForced();
    bool enabled = remote.GetBoosterEnabled();
    // When interstitials are forced, an ad seen on the last floor replaces the saved activation
    // flag, and a scene without MultiAdManager counts as not activated.
    bool activated = forced ? MultiAdManager::IsInstanceSet() && MultiAdManager::Instance().seenAnyAdLastFloor
                            : GamePrefs::LoadBool(GamePrefKey::BOOSTER_ACTIVATED, false);
    if (debug)
      engine::Log::Info(engine::Format("deactivateLastTime: {0}, elapsedTime: {1}, isOnline: {2}, boosterActive: {3}",
                                       last, elapsed, online, activated));

    const float timeout = static_cast<float>(RPGConst::BOOSTER_DEACTIVATION_TIMEOUT);
    // The waiting time applies only when interstitials are not forced and a stamp is stored; 0 is
    // the load default and skips the wait.
    active = enabled && online && activated && (forced || last == 0 || elapsed >= timeout);
    if (debug && active) engine::Log::Info("Booster is active: All conditions met.");
    if (debug && !active) {
      if (!enabled) engine::Log::Info("Booster is not active: Booster is not enabled.");
      if (!activated) engine::Log::Info("Booster is not active: Booster is not activated.");
      if (!online) engine::Log::Info("Booster is not active: Device is not online.");
      if (!forced) {
        if (last == -1) engine::Log::Info("Booster is not active: deactivateLastTime is -1.");
        if (elapsed > timeout)
          engine::Log::Info(engine::Format(
              "Booster is not active: Elapsed time {0} is greater than the deactivation timeout {1}.", elapsed,
              RPGConst::BOOSTER_DEACTIVATION_TIMEOUT));
      }
      engine::Log::Info("Booster is not active.");
    }
  }
  // A negative answer is cached as well, so going online or activating the booster shows up only
  // after the refresh flag is set.
  purchases.boosterActiveCached = active;
  purchases.boosterRefreshCacheRequired = false;
  return active;
}

}  // namespace game
