#pragma once
// The ads facade over the two ad networks. So far the floor's ad memory and the interstitial
// flags are here; showing ads, routing and consent join it with the ad networks.
#include <string>
#include <vector>

#include "foundation/Singleton.h"

namespace game {

class MultiAdManager : public Singleton<MultiAdManager> {
 public:
  // Any ad, a rewarded ad, was shown during the last finished floor.
  bool seenAnyAdLastFloor = false;
  bool seenRewardedLastFloor = false;
  // Play was pressed at least once this run: the consent form waits for it.
  bool atLeastOncePlayClicked = false;

  // ---- Stand-in of the interstitial policy and provider, set by tests ----
  bool seenAnyAd = false;
  bool interstitialRequestAllowed = false;
  bool interstitialLoaded = false;
  // Every SetIntestitialAdLoaidingAllowed call, in order.
  std::vector<bool> interstitialLoadingAllowedCalls;

  // Starts the ad provider chosen for the run; nothing while ads are off in the build or remote
  // configuration is not loaded. The stand-in counts the calls and records the routing mode each
  // start was made with.
  void InitializeAdmob();
  int initializeAdmobCalls = 0;
  std::vector<int> adProviderStarts;

  bool SeenAnyAd() const { return seenAnyAd; }
  bool IsInterstitialAdRequestAllowed() const { return interstitialRequestAllowed; }
  bool IsLoadedInterstitialAd() const { return interstitialLoaded; }
  void SetIntestitialAdLoaidingAllowed(bool allow) { interstitialLoadingAllowedCalls.push_back(allow); }

  // ---- Stand-in of the two networks: an ad shown stays in progress until the test ends it ----
  bool adShowInProgress = false;
  std::vector<std::string> shownInterstitialPlacements;
  std::vector<std::string> forcedResetReasons;

  // Clears the in-progress state of both networks.
  void ForceResetAdShowInProgress(const std::string& reason) {
    engine::Log::Info("ForceResetAdShowInProgress: " + reason);
    forcedResetReasons.push_back(reason);
    adShowInProgress = false;
  }
  bool IsShowAdInProgress() const { return adShowInProgress; }
  // The placement of the last show request, "unknown" when it named none or before any.
  std::string LastShowPlacement() const {
    return shownInterstitialPlacements.empty() || shownInterstitialPlacements.back().empty()
               ? "unknown"
               : shownInterstitialPlacements.back();
  }
  // Refused (logged) while another ad is in progress.
  void ShowInterstitialAd(const std::string& placement) {
    if (adShowInProgress) {
      engine::Log::Info("ShowInterstitialAd refused, another ad in progress: " + placement);
      return;
    }
    shownInterstitialPlacements.push_back(placement);
    adShowInProgress = true;
  }
};

}  // namespace game
