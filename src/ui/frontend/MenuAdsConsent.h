#pragma once
// What the front end asks of the ads service: the consent answer so far, the region, the platform
// consent form and the time since the last ad. Kept apart from the menu because the consent service and the analytics
// service name their consent states alike.
#include <functional>

namespace game::menu_ads {

// The player has answered the ads consent: the ads service's answer when it runs, else the stored
// answer of the menu's own dialog ("PERSONALIZED_ADS" exists).
bool ConsentLoaded();
// Unknown 0, inside the European Economic Area 1, outside 2.
int EeaRegionStatus();
// Records the first Play press, which the consent form waits for.
void RecordPlayClicked();
// The platform consent form of the ads service, when there is one.
bool HasConsentForm();
void RegisterMenu(std::function<void()> playWhenInForeground);
void UpdateConsentInfo();
// Shows the form when it is due; then Play resumes after its dismissal. True when shown.
bool ShowConsentFormForPlay();
void ShowConsentOptionsMenu();
// No ad watched yet in this run, or at least the minimum unscaled seconds since the last one.
bool CanWatchAdInterstitialAgain(bool seenAnyAd, int minimumSeconds);

}  // namespace game::menu_ads
