#pragma once
// What the ad handlers of both networks report to analytics. Kept apart from the handlers, which
// also speak to the consent service: the two platform headers each name a consent status.
#include <optional>
#include <string>

namespace game {

// The "forced_ad_shown" user property, sent once per installation at the first forced
// interstitial on screen.
void MarkForcedInterstitialShownOnce();
void ReportAdShowStarted(const std::string& format, const std::string& network);
void ReportAdShown(const std::string& format);
// The network that served the ad on screen; an empty name changes nothing.
void ReportAdNetwork(const std::string& network);
// An impression's revenue as the mediation network reports it.
void ReportAdImpression(const std::string& network, const std::string& format, const std::string& adUnit,
                        std::optional<double> revenue);
void ReportAdClosed(const std::string& format, bool rewardGranted);
// The rewarded-offer dialogs' events.
void ReportAdOffer(const std::string& placement);
void ReportAdStart();
void ReportAdSkip(const std::string& placement);
void ReportAdLoadFailed();
void ReportCustomEvent(const std::string& name);
void ReportBoosterDialog(bool activate);
// The loaded floor and location, as the handlers' phase lines name them.
std::string LoadedFloorName();
std::string LoadedLocationName();

}  // namespace game
