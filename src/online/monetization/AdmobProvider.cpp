/*
 * Answers a provider interface's questions and commands about rewarded and interstitial ads by
 * reading or clearing flags on the ads manager's handlers. File-local helpers look the manager up
 * and take a pointer to a handler member, so one function serves several flags. Rewarded queries
 * combine two handlers, high floor and default, while interstitial ones mostly read a single
 * handler. A caller requests, shows once loaded, then polls the outcome flags and resets them
 * before the next show, because a set flag stays set until cleared. Some state and resets are
 * shared by both formats.
 */
#include "online/monetization/AdmobProvider.h"

#include "online/monetization/AdManager.h"
#include "types/CustomConstants.h"

namespace game {

namespace {

// Looked up on each call and may be null, so callers test it before use and keep no pointer
// between calls.
AdManager* Manager() { return AdManager::InstanceIfSet(); }

using Flag = bool AbstractAdmobAdHandler::*;

// True as soon as either rewarded handler has the flag. With the high floor handler's
// failureReceived true and the default one's false, the answer is true, so it doesn't tell which
// of the two failed.
bool RewardedFlag(Flag flag) {
  const AdManager* m = Manager();
  if (!m) return false;
  return (m->rewardedVideoAdHandlerHighFloor && (*m->rewardedVideoAdHandlerHighFloor).*flag) ||
         (m->rewardedVideoAdHandlerDefault && (*m->rewardedVideoAdHandlerDefault).*flag);
}
bool InterstitialFlag(Flag flag) {
  const AdManager* m = Manager();
  return m && m->interstitialAdHandler && (*m->interstitialAdHandler).*flag;
}
// Clears the flag on both handlers, since RewardedFlag would still answer true if one kept it.
void ClearRewarded(Flag flag) {
  AdManager* m = Manager();
  if (!m) return;
  if (m->rewardedVideoAdHandlerDefault) (*m->rewardedVideoAdHandlerDefault).*flag = false;
  if (m->rewardedVideoAdHandlerHighFloor) (*m->rewardedVideoAdHandlerHighFloor).*flag = false;
}
void ClearInterstitial(Flag flag) {
  AdManager* m = Manager();
  if (m && m->interstitialAdHandler) (*m->interstitialAdHandler).*flag = false;
}
// Reaches the handlers of both formats, so a reset made through one adapter also wipes the other
// format's flag. The pointers are used unchecked: Handlers() must not contain null.
void ClearAll(Flag flag) {
  if (AdManager* m = Manager()) {
    for (AbstractAdmobAdHandler* h : m->Handlers()) h->*flag = false;
  }
}
// The manager answers for its handlers together, so both adapters give the same result and a
// running interstitial also counts as a show for the rewarded adapter.
bool AnyShowing() {
  const AdManager* m = Manager();
  return m && m->IsShowAdInProgress();
}
void ResetCodes() {
  if (AdManager* m = Manager()) m->ResetLastFailureCode();
}

}  // namespace

// ---- Rewarded ----

bool AdmobProvider::AdmobRewardedHandlerAdapter::IsLoaded() const {
  const AdManager* m = Manager();
  return m && m->IsLoadedRewardedVideo();
}
bool AdmobProvider::AdmobRewardedHandlerAdapter::WasRequested() const {
  return RewardedFlag(&AbstractAdmobAdHandler::wasRequested);
}
bool AdmobProvider::AdmobRewardedHandlerAdapter::ShowInProgress() const { return AnyShowing(); }
bool AdmobProvider::AdmobRewardedHandlerAdapter::FailureReceived() const {
  return RewardedFlag(&AbstractAdmobAdHandler::failureReceived);
}
int AdmobProvider::AdmobRewardedHandlerAdapter::LastFailureCode() const {
  const AdManager* m = Manager();
  // -1 is also the initial value of a handler's code, so a missing manager can't be told apart
  // from no failure yet.
  return m ? m->LastFailureCode() : -1;
}
bool AdmobProvider::AdmobRewardedHandlerAdapter::CloseReceived() const {
  return RewardedFlag(&AbstractAdmobAdHandler::closeReceived);
}
bool AdmobProvider::AdmobRewardedHandlerAdapter::AdStarted() const {
  return RewardedFlag(&AbstractAdmobAdHandler::adStarted);
}
bool AdmobProvider::AdmobRewardedHandlerAdapter::RewardReceived() const {
  return RewardedFlag(&AbstractAdmobAdHandler::rewardReceived);
}
void AdmobProvider::AdmobRewardedHandlerAdapter::ResetWasRequested() {
  ClearRewarded(&AbstractAdmobAdHandler::wasRequested);
}
// Writes both handlers alike, so IsRequestAllowed, which accepts either one, agrees with the last
// value set here as long as a handler exists.
void AdmobProvider::AdmobRewardedHandlerAdapter::SetAdRequestsAllowed(bool allowed) {
  AdManager* m = Manager();
  if (!m) return;
  if (m->rewardedVideoAdHandlerDefault) m->rewardedVideoAdHandlerDefault->allowAdRequests = allowed;
  if (m->rewardedVideoAdHandlerHighFloor) m->rewardedVideoAdHandlerHighFloor->allowAdRequests = allowed;
}
bool AdmobProvider::AdmobRewardedHandlerAdapter::IsRequestAllowed() const {
  const AdManager* m = Manager();
  if (!m) return false;
  return (m->rewardedVideoAdHandlerDefault && m->rewardedVideoAdHandlerDefault->allowAdRequests) ||
         (m->rewardedVideoAdHandlerHighFloor && m->rewardedVideoAdHandlerHighFloor->allowAdRequests);
}
// True means the manager was reached, not that a load began; the load's progress has to be read
// from the flags.
bool AdmobProvider::AdmobRewardedHandlerAdapter::RequestIfNotLoaded() {
  AdManager* m = Manager();
  if (!m) return false;
  m->RequestRewardedVideoIfNotLoaded();
  return true;
}
bool AdmobProvider::AdmobRewardedHandlerAdapter::TryShow() {
  AdManager* m = Manager();
  // The load check comes first, so a show without a loaded ad is refused here and leaves the
  // handlers' show state untouched.
  if (!m || !IsLoaded()) return false;
  m->ShowRewardedVideo();
  // Reports that the show was handed over, not that an ad appeared. The handler may still wait for
  // the foreground, so the result arrives later through the started, failure, close and reward
  // flags.
  return true;
}
void AdmobProvider::AdmobRewardedHandlerAdapter::ResetRewardReceived() {
  ClearRewarded(&AbstractAdmobAdHandler::rewardReceived);
}
void AdmobProvider::AdmobRewardedHandlerAdapter::ResetFailureReceived() {
  ClearRewarded(&AbstractAdmobAdHandler::failureReceived);
}
void AdmobProvider::AdmobRewardedHandlerAdapter::ResetCloseReceived() { ClearAll(&AbstractAdmobAdHandler::closeReceived); }
void AdmobProvider::AdmobRewardedHandlerAdapter::ResetAdStarted() { ClearAll(&AbstractAdmobAdHandler::adStarted); }
void AdmobProvider::AdmobRewardedHandlerAdapter::ResetLastFailureCode() { ResetCodes(); }

// ---- Interstitial ----

bool AdmobProvider::AdmobInterstitialHandlerAdapter::IsLoaded() const {
  const AdManager* m = Manager();
  // IsLoadedAd logs each answer, so calling this every frame, or through TryShow, adds log lines.
  return m && m->interstitialAdHandler && m->interstitialAdHandler->IsLoadedAd();
}
bool AdmobProvider::AdmobInterstitialHandlerAdapter::WasRequested() const {
  return InterstitialFlag(&AbstractAdmobAdHandler::wasRequested);
}
bool AdmobProvider::AdmobInterstitialHandlerAdapter::ShowInProgress() const { return AnyShowing(); }
bool AdmobProvider::AdmobInterstitialHandlerAdapter::FailureReceived() const {
  return InterstitialFlag(&AbstractAdmobAdHandler::failureReceived);
}
int AdmobProvider::AdmobInterstitialHandlerAdapter::LastFailureCode() const {
  const AdManager* m = Manager();
  // Reads the interstitial handler's own code, whereas the rewarded adapter asks the manager for
  // one.
  return m && m->interstitialAdHandler ? m->interstitialAdHandler->lastFailureErrorCode : -1;
}
// Asked of the rewarded handlers, as the first network's manager answers both.
bool AdmobProvider::AdmobInterstitialHandlerAdapter::CloseReceived() const {
  return RewardedFlag(&AbstractAdmobAdHandler::closeReceived);
}
bool AdmobProvider::AdmobInterstitialHandlerAdapter::AdStarted() const {
  return RewardedFlag(&AbstractAdmobAdHandler::adStarted);
}
void AdmobProvider::AdmobInterstitialHandlerAdapter::ResetWasRequested() {
  ClearInterstitial(&AbstractAdmobAdHandler::wasRequested);
}
void AdmobProvider::AdmobInterstitialHandlerAdapter::SetAdRequestsAllowed(bool allowed) {
  // Goes through the manager instead of writing the flag directly as the rewarded adapter does;
  // IsRequestAllowed then reads the handler's allowAdRequests.
  if (AdManager* m = Manager()) m->SetIntestitialAdLoaidingAllowed(allowed);
}
bool AdmobProvider::AdmobInterstitialHandlerAdapter::IsRequestAllowed() const {
  const AdManager* m = Manager();
  return m && m->interstitialAdHandler && m->interstitialAdHandler->allowAdRequests;
}
bool AdmobProvider::AdmobInterstitialHandlerAdapter::RequestIfNotLoaded() {
  AdManager* m = Manager();
  if (!m) return false;
  m->RequestInterstitialAd();
  return true;
}
bool AdmobProvider::AdmobInterstitialHandlerAdapter::TryShow() {
  AdManager* m = Manager();
  if (!m || !IsLoaded()) return false;
  m->ShowInterstitialAd();
  return true;
}
void AdmobProvider::AdmobInterstitialHandlerAdapter::ResetFailureReceived() {
  ClearInterstitial(&AbstractAdmobAdHandler::failureReceived);
}
void AdmobProvider::AdmobInterstitialHandlerAdapter::ResetCloseReceived() { ClearAll(&AbstractAdmobAdHandler::closeReceived); }
void AdmobProvider::AdmobInterstitialHandlerAdapter::ResetAdStarted() { ClearAll(&AbstractAdmobAdHandler::adStarted); }
void AdmobProvider::AdmobInterstitialHandlerAdapter::ResetLastFailureCode() { ResetCodes(); }

// ---- Provider ----

bool AdmobProvider::IsAvailable() const { return CustomConstants::ENABLE_ADS; }

bool AdmobProvider::IsInitialized() const {
  const AdManager* m = Manager();
  return m && m->initialized;
}

// The manager check precedes the cache, so without a manager the answer is empty even when an
// active set was cached earlier.
AdsProviderCredentials AdmobProvider::GetCredentials(AdsCredentialSet set) {
  const AdManager* m = Manager();
  if (!m) return {};
  // Other sets bypass the cache in both directions, so asking for one can't replace the stored
  // active set.
  if (set != AdsCredentialSet::Active) return m->GetAdmobCredentialsBySet(set);
  if (cachedActiveCredentials.HasAnyIds()) return cachedActiveCredentials;
  AdsProviderCredentials effective = m->GetEffectiveAdmobCredentials();
  // An empty answer isn't stored. If the first call finds no ids and the second finds one, the
  // second is cached and the third returns it without asking the manager, even if its effective
  // ids have changed since.
  if (effective.HasAnyIds()) cachedActiveCredentials = effective;
  return effective;
}

void AdmobProvider::RequestAllAdsIfNotLoaded() {
  if (AdManager* m = Manager()) m->RequestAllAdsIfNotLoaded();
}

}  // namespace game
