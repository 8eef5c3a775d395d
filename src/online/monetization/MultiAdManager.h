#pragma once
// The ads facade over the two ad networks. So far only the floor's ad memory is here; showing
// ads, routing and consent join it with the ad networks.
#include <string>
#include <vector>

#include "foundation/Singleton.h"

namespace game {

class MultiAdManager : public Singleton<MultiAdManager> {
 public:
  // Any ad was shown during the last finished floor.
  bool seenAnyAdLastFloor = false;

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
