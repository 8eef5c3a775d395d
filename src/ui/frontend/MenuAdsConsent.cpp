/*
 * Forwards the menu's ads and consent questions to the ads singletons, looked up afresh on each
 * call. Nothing is kept here, so the answers follow the managers as they come and go. Without a
 * manager, a query falls back on a default or a stored preference, and an action does nothing.
 * Calls that need the consent form go through Form(), which yields null for a missing manager and
 * a missing form alike.
 */
#include "ui/frontend/MenuAdsConsent.h"

#include "engine/core/Time.h"
#include "online/monetization/AdManager.h"
#include "online/monetization/MultiAdManager.h"
#include "online/monetization/UMPConsentScript.h"
#include "session/GamePrefs.h"
#include "types/CustomConstants.h"
#include "types/GamePrefKey.h"

namespace game::menu_ads {

namespace {
UMPConsentScript* Form() {
  AdManager* ads = AdManager::InstanceIfSet();
  return ads ? ads->umpConsentScript.get() : nullptr;
}
}  // namespace

bool ConsentLoaded() {
  if (const AdManager* ads = AdManager::InstanceIfSet()) return ads->IsConsentLoaded();
  return CustomConstants::ENABLE_ADS && GamePrefs::HasKey(GamePrefKey::PERSONALIZED_ADS);
}

int EeaRegionStatus() {
  const AdManager* ads = AdManager::InstanceIfSet();
  return ads ? ads->eeaRegionStatus : 0;
}

void RecordPlayClicked() {
  if (MultiAdManager* ads = MultiAdManager::InstanceIfSet()) ads->atLeastOncePlayClicked = true;
  if (AdManager* ads = AdManager::InstanceIfSet()) ads->atLeastOncePlayClicked = true;
}

bool HasConsentForm() { return Form() != nullptr; }

void RegisterMenu(std::function<void()> playWhenInForeground) {
  if (UMPConsentScript* form = Form()) form->mainMenu = std::move(playWhenInForeground);
}

void UpdateConsentInfo() {
  if (UMPConsentScript* form = Form()) form->UpdateConsentInfo();
}

bool ShowConsentFormForPlay() {
  UMPConsentScript* form = Form();
  if (!form || !form->ShowConsentFormIfRequired()) return false;
  // Set only once the form is up, so a false return leaves no Play waiting on a form that was not
  // shown.
  form->playAfterConfirm = true;
  return true;
}

void ShowConsentOptionsMenu() {
  if (UMPConsentScript* form = Form()) form->ShowConsentOptionsMenu();
}

bool CanWatchAdInterstitialAgain(bool seenAnyAd, int minimumSeconds) {
  const AdManager* network = AdManager::InstanceIfSet();
  if (!seenAnyAd || !network || network->lastAdWatchTime == AdManager::AD_NOT_WATCHED_TIME) return true;
  // With a minimum of 60 and the last ad at 100, a call at 150 gives 50 and refuses; from 160 on
  // it allows.
  return engine::Time::unscaledTime() - network->lastAdWatchTime >= static_cast<float>(minimumSeconds);
}

}  // namespace game::menu_ads
