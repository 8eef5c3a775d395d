/*
 * Runs the player's side of a rewarded ad, from the offer to the payout. The offer dialog either
 * takes gold or hands over to a connection dialog, and keeps polling for a connection while
 * offline. In a connection dialog two parts work side by side: the DotsCounting routine starts the
 * ad service, requests and shows the ad once a second, while Update picks up the outcome flags
 * from MultiAdManager and starts Success or ShowFailure. The flags stay set until they are reset,
 * so Update clears what it handles. exitDotsLoop is how the result side tells the routine to stop.
 */
#include "online/monetization/RewardedAdDialogs.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/Text.h"
#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/PlayerSkills.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomTextUtils.h"
#include "foundation/CustomUtils.h"
#include "foundation/EnumUtils.h"
#include "foundation/TomeLocalization.h"
#include "items/PlayerEquipment.h"
#include "online/monetization/AdReports.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/monetization/MultiAdManager.h"
#include "online/monetization/UMPConsentScript.h"
#include "online/services/CustomEvent.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/ConsentService.h"
#include "records/IPlayerData.h"
#include "session/GameData.h"
#include "session/GameSave.h"
#include "ui/screens/dialogs/UICompleteLevelDialog.h"
#include "ui/screens/sheet/UISkillsPanel.h"

namespace game {

namespace {

// How long a success or failure text stays up before the dialog moves on.
constexpr float kResultSeconds = 3.0f;
// Length of one pass of the dots loop. It is waited in real time, so ten passes take about ten
// seconds even when game time is slowed or stopped.
constexpr float kTickSeconds = 1.0f;

// This helper and the ones below accept an unset reference: setters then do nothing, and getters
// report empty or hidden. A dialog may therefore lack some of the labels or buttons.
void SetText(const engine::Ref<engine::ui::Text>& label, const std::string& value) {
  if (engine::ui::Text* text = label.Get()) text->text = value;
}
std::string TextOf(const engine::Ref<engine::ui::Text>& label) {
  const engine::ui::Text* text = label.Get();
  return text ? text->text : std::string();
}
void SetShown(const engine::Ref<engine::ui::Text>& label, bool shown) {
  if (engine::ui::Text* text = label.Get()) text->sceneObject().SetActive(shown);
}
bool IsShown(const engine::Ref<engine::ui::Text>& label) {
  const engine::ui::Text* text = label.Get();
  return text && text->sceneObject().activeSelf();
}
void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (engine::SceneObject* o = object.Get()) o->SetActive(shown);
}
bool IsShown(const engine::Ref<engine::SceneObject>& object) {
  const engine::SceneObject* o = object.Get();
  return o && o->activeSelf();
}
void SetShown(const engine::Ref<engine::ui::Button>& button, bool shown) {
  if (engine::ui::Button* b = button.Get()) b->sceneObject().SetActive(shown);
}
bool IsShown(const engine::Ref<engine::ui::Button>& button) {
  const engine::ui::Button* b = button.Get();
  return b && b->sceneObject().activeSelf();
}
void SetUsable(const engine::Ref<engine::ui::Button>& button, bool usable) {
  if (engine::ui::Button* b = button.Get()) b->interactable = usable;
}
void Play(const char* sound, bool doNotStartIfPlaying = false) {
  if (AudioManager* audio = AudioManager::InstanceIfSet()) audio->Play(sound, doNotStartIfPlaying);
}
// Looks the character up again only when the kept reference is empty. The result can still be
// null, so callers check it.
PlayerCharacter* Hero(engine::Ref<PlayerCharacter>& ref) {
  if (!ref.Get()) ref = CharacterManager::GetPlayerCharacter();
  return ref.Get();
}
const char* TrueFalse(bool value) { return value ? "True" : "False"; }
std::string ConsentStatusText() {
  return platform::ConsentStatusName(platform::ConsentService::Get().Status());
}
bool ConsentNotRequired() { return platform::ConsentService::Get().Status() == platform::ConsentStatus::NotRequired; }

}  // namespace

// ---- Offer ----

void UIRewardedAdDialog::OnEnable() {
  // The order matters below: the hero and the price must be known before RefreshMoney compares
  // them to enable the buy button.
  if (!adManager) adManager = MultiAdManager::InstanceIfSet();
  Hero(player);
  price = parent ? parent->ReloadPriceCalculation() : 0;
  RefreshReloadPrice();
  RefreshMoney();
  SetUsable(watchAddButton, true);
  ReportAdOffer(parent ? parent->AdPlacementName() : "unknown");
  CheckOnlineVideoLoaded();
  // Each opening of the offer gets a full set of retries for the polling in Update.
  retryCount = 0;
}

void UIRewardedAdDialog::RefreshReloadPrice() {
  engine::Log::Info("Refresh reload price");
  SetText(buyButtonText, std::to_string(price));
}

// Without a hero or equipment the gold counts as 0. The buy button needs gold >= price: at a price
// of 150, 149 gold disables it and 150 enables it.
void UIRewardedAdDialog::RefreshMoney() {
  const PlayerCharacter* hero = player.Get();
  const std::int64_t gold = hero && hero->equipment.Get() ? hero->equipment->money : 0;
  SetText(moneyText, CustomTextUtils::GoldText(gold));
  SetUsable(buyButton, gold >= price);
}

// Online, the ad is requested at once so that it can load while the player reads the offer.
// Offline, checkOnlineState hands the job to Update, and the time stamp makes its first check wait
// a full CHECK_INTERVAL.
void UIRewardedAdDialog::CheckOnlineVideoLoaded() {
  if (adManager && adManager->IsOnline()) {
    adManager->RequestRewardedVideoIfNotLoaded();
  } else {
    checkOnlineState = true;
  }
  lastCheckOnlineTime = engine::Time::unscaledTime();
}

void UIRewardedAdDialog::Update() {
  if (!checkOnlineState) return;
  const float now = engine::Time::unscaledTime();
  if (now - lastCheckOnlineTime <= CHECK_INTERVAL) return;
  lastCheckOnlineTime = now;
  // Being offline only skips this check. The flag stays set, so polling goes on until a video is
  // loaded.
  if (!adManager || !adManager->IsOnline()) return;
  engine::Log::Info("State is now online.");
  if (adManager->initialized() && adManager->IsLoadedRewardedVideo()) {
    checkOnlineState = false;
  } else if (!adManager->WasRequestedRewardedAd() && retryCount < MAX_RETRY_COUNT && adManager->IsConsentLoaded()) {
    adManager->RequestRewardedVideoDefault();
    // Only requests made after initialization use up a retry. Once the limit is reached, polling
    // still watches for a loaded video but asks for no more.
    if (adManager->initialized()) ++retryCount;
  }
}

// Payment and reward both come before ReloadParentAfterReward, so the parent is refreshed with the
// final state.
void UIRewardedAdDialog::ReloadForMoney() {
  ReportCustomEvent(CustomEvent::SHOP_RELOAD_DIALOG_BUY_CLICKED);
  Play("MONEY_ACTION");
  if (PlayerCharacter* hero = Hero(player); hero && hero->equipment.Get()) hero->equipment->money -= price;
  if (parent) parent->MoneyReward();
  HideRewardedAdDialog();
  if (parent) parent->ReloadParentAfterReward();
}

// The offer steps aside for the connection dialog, which brings it back through
// ShowRewardedAdDialog after a failure or an early close.
void UIRewardedAdDialog::ReloadWatchAd() {
  HideRewardedAdDialog();
  if (UIAdConnectionDialog* connection = adConnectionDialog.Get()) connection->ShowAdConnectionDialog();
}

void UIRewardedAdDialog::ShowRewardedAdDialog() {
  sceneObject().SetActive(true);
  if (!adManager) adManager = MultiAdManager::InstanceIfSet();
  if (adManager && adManager->IsOnline()) {
    adManager->RequestRewardedVideoIfNotLoaded();
  } else {
    checkOnlineState = true;
  }
}

void UIRewardedAdDialog::HideRewardedAdDialog() { sceneObject().SetActive(false); }

// ---- Connection: what the three dialogs share ----

void AdConnectionDialogBase::TakeFacade() {
  // May leave adManager null when no manager exists yet. The dialogs treat that as offline with
  // nothing to watch.
  if (!adManager) adManager = MultiAdManager::InstanceIfSet();
}

std::string AdConnectionDialogBase::LogTag() const {
  return kind == Kind::CompleteLevel ? "UIAdConnectionDialogComplete" : "UIAdConnectionDialog";
}

void AdConnectionDialogBase::UnmuteMusic() {
  if (AudioManager* audio = AudioManager::InstanceIfSet()) audio->UnmuteMusic();
}

// Leaves the cancel button alone; callers that need it hidden do so themselves.
void AdConnectionDialogBase::HideAllTexts() {
  SetShown(connectionText, false);
  SetShown(dotsText, false);
  SetShown(consentButton, false);
  SetShown(successText, false);
  SetShown(failureText, false);
}

void AdConnectionDialogBase::ShowConnectionText() {
  engine::Log::Info("HideAllTexts: ShowConnectionText");
  HideAllTexts();
  if (kind != Kind::Skills) {
    SetText(connectionText, TomeLocalization::GetTranslationText("main__general__ad_connection_dialog__loading"));
  }
  SetShown(connectionText, true);
  SetText(dotsText, "");
  SetShown(dotsText, true);
  SetShown(consentButton, false);
  // Left over from the previous showing, so they must be cleared before a routine starts. With
  // exitDotsLoop still true DotsCounting would return at once, and with the other two set it would
  // neither show nor request an ad.
  exitDotsLoop = false;
  showAlreadyCalled = false;
  requestAdCalled = false;
  // In offline-only mode there is nothing to wait for, so the dialog goes straight to the failure
  // text with code -1. The Skills kind skips this check and always counts.
  if (kind != Kind::Skills && CustomUtils::isOfflineOnly()) {
    StartRoutine(ShowFailure(-1));
  } else {
    StartRoutine(DotsCounting());
  }
}

// True while a failure, reward or close flag is waiting to be handled. It only reads them; the
// resets are done in Update.
bool AdConnectionDialogBase::AnyOutcome() const {
  return adManager &&
         (adManager->WasFailureReceivedRewarded() || adManager->WasRewardReceived() || adManager->WasCloseReceived());
}

// Drives the ad towards a show but does not present the result itself. It ends on an outcome, on
// exitDotsLoop for the kinds other than Skills, or after TICK_LIMIT counted ticks.
engine::Routine AdConnectionDialogBase::DotsCounting() {
  SetText(dotsText, ".");
  SetShown(cancelButton, false);
  bool adWasShowing = false;
  // Time at which the ad was first seen to be gone; negative means it has not ended.
  float adStoppedShowingAt = -1.0f;
  if (exitDotsLoop) co_return;
  int consentHoldSeconds = 0;
  int i = 0;
  while (true) {
    if (kind != Kind::Skills && exitDotsLoop) co_return;
    const UMPConsentScript* consent = adManager ? adManager->umpConsentScript() : nullptr;
    if (consent && consent->IsShowInProgress()) {
      // While the consent form is up the loop waits without advancing i, so reading the form does
      // not use up ticks or bring the cancel button. The hold is counted over the whole run: with
      // a limit of 60, passes 0 to 59 wait and the next one carries on even if the form is still
      // reported as showing.
      const int held = consentHoldSeconds++;
      if (held < CONSENT_HOLD_LIMIT_SECONDS) {
        co_await engine::WaitForSecondsRealtime(kTickSeconds);
        continue;
      }
    }
    bool showing = false;
    bool settling = false;
    if (adManager) {
      MultiAdManager& ads = *adManager;
      const bool online = CustomUtils::IsOnline();
      showing = ads.IsShowAdInProgress();
      const float now = engine::Time::unscaledTime();
      if (showing) {
        adWasShowing = true;
        adStoppedShowingAt = -1.0f;
      } else if (adWasShowing && adStoppedShowingAt < 0.0f) {
        adStoppedShowingAt = now;
      }
      // Covers the gap between the ad leaving the screen and its close or reward flag arriving. If
      // the end is seen at 41.0 and POST_AD_SETTLE_SECONDS were 3, the cancel button would be held
      // back until 44.0.
      settling = adStoppedShowingAt >= 0.0f && now - adStoppedShowingAt < POST_AD_SETTLE_SECONDS;
      if (kind == Kind::CompleteLevel) {
        engine::Log::Info(engine::Format(
            "UIAdConnectionCompleteLevel - isOnline:{0}, isLoaded: {1}, isShowAdInProgress: {2}, wasRequestedRewardedAd: "
            "{3}, wasCloseReceived: {4}, wasFailureReceivedRewarded: {5}, wasRewardReceived: {6}, adManager "
            "initialized: {7}, consent status:  {8}",
            TrueFalse(online), TrueFalse(ads.IsLoadedRewardedVideo()), TrueFalse(showing),
            TrueFalse(ads.WasRequestedRewardedAd()), TrueFalse(ads.WasCloseReceived()),
            TrueFalse(ads.WasFailureReceivedRewarded()), TrueFalse(ads.WasRewardReceived()),
            TrueFalse(ads.initialized()), ConsentStatusText()));
        // Tested before the online block, so the level-complete dialog starts no request or show
        // once an outcome is in. The other kinds make this test after the block.
        if (AnyOutcome()) co_return;
      } else if (kind == Kind::Skills) {
        engine::Log::Info(engine::Format(
            "UIAdConnectionDialog - isOnline:{0}, isLoaded: {1}, isShowAdInProgress: {2}, wasRequestedRewardedAd: {3}, "
            "wasCloseReceived: {4}, wasFailureReceivedRewarded: {5}, wasRewardReceived: {6}",
            TrueFalse(online), TrueFalse(ads.IsLoadedRewardedVideo()), TrueFalse(showing),
            TrueFalse(ads.WasRequestedRewardedAd()), TrueFalse(ads.WasCloseReceived()),
            TrueFalse(ads.WasFailureReceivedRewarded()), TrueFalse(ads.WasRewardReceived())));
      } else {
        engine::Log::Info(engine::Format(
            "UIAdConnectionDialog - isOnline:{0}, isLoaded: {1}, isShowAdInProgress: {2}, wasRequestedRewardedAd: {3}, "
            "wasCloseReceived: {4}, wasFailureReceivedRewarded: {5}, wasRewardReceived: {6}, adManager initialized: "
            "{7}, consent status:  {8}, IsConsentFormLoaded: {9}",
            TrueFalse(online), TrueFalse(ads.IsLoadedRewardedVideo()), TrueFalse(showing),
            TrueFalse(ads.WasRequestedRewardedAd()), TrueFalse(ads.WasCloseReceived()),
            TrueFalse(ads.WasFailureReceivedRewarded()), TrueFalse(ads.WasRewardReceived()),
            TrueFalse(ads.initialized()), ConsentStatusText(), TrueFalse(consent && consent->IsConsentFormLoaded())));
      }
      if (online) {
        // Repeated on each online tick until initialization is reported, because a refused start
        // gives no answer. Requesting and showing wait for a later tick.
        if (!ads.initialized()) {
          ads.InitializeAdmob();
        } else if (!showAlreadyCalled) {
          if (ads.IsLoadedRewardedVideo() && !ads.IsShowAdInProgress()) {
            // Set before the call, so a run of the dialog asks for at most one show, even if the
            // manager silently refuses it.
            showAlreadyCalled = true;
            engine::Log::Info(LogTag() + " - ShowRewardVideo()");
            ads.ShowRewardedVideo(Placement());
          }
          // Requests at most once per run, and only when no ad is loaded, showing or already on
          // its way. A request made earlier by the offer dialog is simply waited for.
          if (!showAlreadyCalled && !requestAdCalled && !ads.IsShowAdInProgress() && !ads.IsLoadedRewardedVideo() &&
              !ads.WasRequestedRewardedAd()) {
            requestAdCalled = true;
            engine::Log::Info(LogTag() + " - RequestRewardedVideo()");
            ads.RequestRewardedVideoDefault();
          }
        }
      }
      if (kind != Kind::CompleteLevel && AnyOutcome()) co_return;
    }
    // Fires at i = 10, 20, 30 and so on, but not while an ad is on screen or has just closed, when
    // a cancel button would cut into the result. The dots start at one and gain one per tick, so
    // eleven are cleared at i = 10.
    if (i >= 10 && i % 10 == 0 && !showing && !settling) TenthTick();
    SetText(dotsText, TextOf(dotsText) + ".");
    co_await engine::WaitForSecondsRealtime(kTickSeconds);
    if (++i >= TICK_LIMIT) co_return;
  }
}

// No ad yet after ten ticks: the cancel button and why, with the consent hint for the codes a
// missing consent can cause.
void AdConnectionDialogBase::TenthTick() {
  SetText(dotsText, "");
  if (kind == Kind::Skills) {
    SetShown(cancelButton, true);
    return;
  }
  // A visible cancel button means the reason is already on screen, so ticks 20, 30 and later leave
  // it alone. A waiting outcome is left to Update.
  if (AnyOutcome() || IsShown(cancelButton) || !adManager) return;
  engine::Log::Info("Enabling Cancel button 1");
  SetShown(cancelButton, true);
  const int code = adManager->LastRewardedFailureCode();
  std::string text = EnumUtils::GetAdLoadingErrorMessage(code, adManager->IsOnline());
  SetShown(dotsText, false);
  engine::Log::Info(" Consent: " + ConsentStatusText() + " lastFailureCode: " + std::to_string(code));
  RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet();
  // Without a remote configuration manager the routing counts as forced to the second network,
  // which suppresses the consent hint.
  const bool forcedLevelPlay = !remote || remote->GetAdRoutingMode() == AdRoutingMode::ForcedLevelPlay;
  if (!forcedLevelPlay && (code == 3 || code == 1) && !ConsentNotRequired()) {
    // Joins the message into one line so that the hint stands on its own line below: "No ad\nTry
    // later" becomes "No ad. Try later".
    std::string joined;
    for (char c : text) {
      if (c == '\n') {
        joined += ". ";
      } else {
        joined += c;
      }
    }
    text = joined + "\n" + TomeLocalization::GetTranslationText("main__general__ad_connection_dialog__loading_consent");
    SetShown(consentButton, true);
  }
  SetText(connectionText, text);
}

bool AdConnectionDialogBase::Watching() const { return adManager != nullptr; }

void AdConnectionDialogBase::Update() {
  if (!Watching()) return;
  MultiAdManager& ads = *adManager;
  if (ads.WasAdStarted()) {
    // Cleared first, so one ad start is reported once and not on every frame. This comes before
    // the foreground test, so the report does not wait for the app to return.
    ads.ResetAdStarted();
    ReportAdStart();
  }
  // The generic dialog leaves the outcome flags untouched until the app is in front again; they
  // stay set, so nothing is lost.
  if (kind == Kind::Generic && !ads.IsAppInForeground()) return;
  // For the level-complete dialog a failure counts only when no close is pending and no ad is
  // showing, so it cannot override an ad that did run.
  const bool failureNow =
      ads.WasFailureReceivedRewarded() && (kind != Kind::CompleteLevel || (!ads.WasCloseReceived() && !ads.IsShowAdInProgress()));
  if (failureNow) {
    // Read before the resets below, so the routine gets the code of this failure.
    const int code = ads.LastRewardedFailureCode();
    const bool highFloor = ads.WasFailureReceivedRewardedHighFloor();
    const bool low = ads.WasFailureReceivedRewardedDefault();
    if (highFloor) {
      ads.ResetWasRequestedRewardedAdHighFloor();
      ads.ResetFailureReceivedRewardedHighFloor();
    }
    if (low && (kind == Kind::CompleteLevel || !highFloor)) {
      ads.ResetWasRequestedRewardedAdDefault();
      ads.ResetFailureReceivedRewardedDefault();
    }
    StartRoutine(ShowFailure(code));
  }
  // The close decides when to act: a reward that arrives earlier stays flagged until the ad is
  // closed, and only then is it paid.
  if (!ads.WasCloseReceived()) return;
  ads.ResetCloseReceived();
  if (ads.WasRewardReceived()) {
    engine::Log::Info("Reward received, reloading");
    StartRoutine(Success(true));
    ads.ResetRewardReceived();
    return;
  }
  // Closed without a reward means the player skipped the ad, so it is reported as a skip and each
  // kind decides where to go next.
  engine::Log::Info("Close received without reward, reloading");
  ReportAdSkip(Placement());
  UnmuteMusic();
  CloseWithoutReward();
}

// Stops the dots loop first so that it starts no new request behind the failure text. The code is
// passed in because the manager's own value may change during the wait.
engine::Routine AdConnectionDialogBase::ShowFailure(int capturedErrorCode) {
  exitDotsLoop = true;
  ReportAdLoadFailed();
  ShowFailureText(capturedErrorCode);
  co_await engine::WaitForSecondsRealtime(kResultSeconds);
  UnmuteMusic();
  FailureEnd();
}

void AdConnectionDialogBase::ShowFailureText(int errorCode) {
  const bool online = adManager && adManager->IsOnline();
  if (!online) {
    // Turns on the polling of the dialog behind this one, so that it looks for an ad again once
    // the connection is back.
    MarkOffline();
    engine::Log::Info("Online state checker started.");
  }
  engine::Log::Info("HideAllTexts: ShowFailureText");
  HideAllTexts();
  SetText(failureText, EnumUtils::GetAdLoadingErrorMessage(errorCode, online));
  SetShown(failureText, true);
}

void AdConnectionDialogBase::ShowSuccessObject() { SetShown(successText, true); }

void AdConnectionDialogBase::ShowConsentOptionsMenu() {
  if (!adManager) return;
  exitDotsLoop = true;
  if (UMPConsentScript* consent = adManager->umpConsentScript()) consent->ShowConsentOptionsMenu();
  // Clears the failure that led here. Otherwise the next showing would find the old flags in
  // Update and fail at once.
  adManager->ResetFailureReceivedRewardedHighFloor();
  adManager->ResetFailureReceivedRewardedDefault();
  adManager->ResetLastFailureCode();
  HideAdConnectionDialog();
}

// Offers a way out after returning to the app while still waiting. More than five dots are needed:
// the text starts with one and gains one per tick, so the sixth appears on the fifth tick, about
// four seconds in.
void AdConnectionDialogBase::OnApplicationPause(bool paused) {
  if (paused) return;
  if (!IsShown(dotsText) || IsShown(successText) || IsShown(failureText) || AnyOutcome()) return;
  if (TextOf(dotsText).size() <= 5) return;
  if (kind != Kind::Skills) engine::Log::Info("Enabling Cancel button 2");
  SetShown(cancelButton, true);
}

void AdConnectionDialogBase::HideAdConnectionDialog() {
  sceneObject().SetActive(false);
  exitDotsLoop = true;
}

// ---- The generic dialog ----

void UIAdConnectionDialog::OnEnable() {
  SetShown(cancelButton, false);
  TakeFacade();
  Hero(player);
}

bool UIAdConnectionDialog::Watching() const { return adManager != nullptr; }

std::string UIAdConnectionDialog::Placement() const { return parent ? parent->AdPlacementName() : "unknown"; }

void UIAdConnectionDialog::ShowAdConnectionDialog() {
  sceneObject().SetActive(true);
  ShowConnectionText();
}

void UIAdConnectionDialog::ShowSuccessText() {
  if (parent) parent->OnShowSucccesText();
  engine::Log::Info("HideAllTexts: ShowSuccessText");
  HideAllTexts();
  ShowSuccessObject();
}

// With adShown false only the text, the wait and the parent's reload take place; the ad reward,
// the watch counter and the request for the next ads belong to a watched ad.
engine::Routine UIAdConnectionDialog::Success(bool adShown) {
  exitDotsLoop = true;
  SetShown(cancelButton, false);
  if (adShown) {
    CustomUtils::LogImportantProgramPhase("Ad shown - success");
    // Asked for now, so the next ads can load while the success text is up.
    if (adManager) adManager->RequestAllAdsIfNotLoaded();
  }
  ShowSuccessText();
  co_await engine::WaitForSecondsRealtime(kResultSeconds);
  UnmuteMusic();
  if (adShown) {
    if (parent) parent->WatchAdReward();
    if (PlayerCharacter* hero = Hero(player)) ++hero->charWatchAds;
  }
  engine::Log::Info("HideAdConnectionDialog: ShowSuccess");
  HideAdConnectionDialog();
  if (parent) parent->ReloadParentAfterReward();
}

void UIAdConnectionDialog::CloseWithoutReward() {
  engine::Log::Info("HideAdConnectionDialog: close in Update");
  HideAdConnectionDialog();
  // With rewaredAdDialogNotUsed set there is no offer to return to, and the dialog just closes.
  if (!rewaredAdDialogNotUsed) {
    if (UIRewardedAdDialog* offer = rewardedAdDialog.Get()) offer->ShowRewardedAdDialog();
  }
}

void UIAdConnectionDialog::FailureEnd() {
  engine::Log::Info("HideAdConnectionDialog: ShowFailure");
  HideAdConnectionDialog();
  if (!rewaredAdDialogNotUsed) {
    if (UIRewardedAdDialog* offer = rewardedAdDialog.Get()) offer->ShowRewardedAdDialog();
  }
}

void UIAdConnectionDialog::MarkOffline() {
  if (UIRewardedAdDialog* offer = rewardedAdDialog.Get()) offer->checkOnlineState = true;
}

void UIAdConnectionDialog::ShowSuccessWithoutAd() {
  sceneObject().SetActive(true);
  TakeFacade();
  Hero(player);
  StartRoutine(Success(false));
}

void UIAdConnectionDialog::ShowFailureWithoutAd() {
  sceneObject().SetActive(true);
  StartRoutine(ShowFailureDialogWithoutAd());
}

// Shows the current failure text without going through the ad flow. Unlike ShowFailure it reports
// no failed load and does not reopen the offer.
engine::Routine UIAdConnectionDialog::ShowFailureDialogWithoutAd() {
  engine::Log::Info("HideAllTexts: ShowFailureDialogWithoutAd");
  HideAllTexts();
  const int code = adManager ? adManager->LastRewardedFailureCode() : -1;
  const bool online = adManager && adManager->IsOnline();
  SetText(failureText, EnumUtils::GetAdLoadingErrorMessage(code, online));
  SetShown(failureText, true);
  co_await engine::WaitForSecondsRealtime(kResultSeconds);
  UnmuteMusic();
  engine::Log::Info("HideAdConnectionDialog: ShowFailureDialogWithoutAd");
  HideAdConnectionDialog();
}

void UIAdConnectionDialog::SetRewardSuccessText(const std::string& successTextValue) {
  SetText(rewardSuccessText, successTextValue);
}

// ---- The level-complete bonus ----

void UIAdConnectionCompleteLevel::OnEnable() {
  SetShown(cancelButton, false);
  TakeFacade();
  if (!playerData && GameData::IsInstanceSet()) playerData = GameData::Instance().GetCurrentPlayerDataShared();
  // Enabling this dialog starts the connection right away; no separate show call is needed.
  ShowConnectionText();
}

// Update stops once the reward is taken, so a late failure or close flag cannot send the player
// back to the level-complete dialog.
bool UIAdConnectionCompleteLevel::Watching() const { return adManager != nullptr && !rewardReceived; }

void UIAdConnectionCompleteLevel::ShowSuccessText() {
  if (UICompleteLevelDialog* complete = completeLevel.Get()) complete->OnShowSucccesText();
  engine::Log::Info("HideAllTexts: ShowSuccessText");
  HideAllTexts();
  ShowSuccessObject();
}

void UIAdConnectionCompleteLevel::ApplySuccessReward(bool adShown) {
  exitDotsLoop = true;
  SetShown(cancelButton, false);
  UICompleteLevelDialog* complete = completeLevel.Get();
  if (adShown) {
    CustomUtils::LogImportantProgramPhase("Ad shown - success");
    if (adManager) adManager->RequestAllAdsIfNotLoaded();
    if (complete) {
      SetText(rewardMoneyText, CustomTextUtils::GoldText(complete->watchAddMoney));
      SetText(rewardGemsText, std::to_string(complete->watchAddGems));
    }
    ShowSuccessText();
  }
  // The amounts come from the dialog and go to the player's data, so nothing is paid unless both
  // exist.
  if (!playerData || !complete) return;
  playerData->SetMoney(playerData->GetMoney() + complete->bonusMoney);
  GemPurpose purpose = GemPurpose::NO_AD;
  // Money and gems are added with or without an ad. A watched ad also raises the counter and marks
  // the gems with a different purpose.
  if (adShown) {
    playerData->IncrementWatchAds();
    purpose = GemPurpose::WATCH_AD;
  }
  if (InAppPurchaseManager* store = InAppPurchaseManager::InstanceIfSet()) {
    store->AddGems(complete->adExtraGems, true, purpose);
  }
  // Saved before the result wait in Success, so leaving the game during those seconds does not
  // lose the bonus.
  GameSave(playerData).SaveFile(false, false, SaveReason::COMPLETE_LEVEL_AD_WATCHED);
}

engine::Routine UIAdConnectionCompleteLevel::Success(bool adShown) {
  if (rewardReceived) co_return;
  // Set before paying and shared with ShowSuccessWithoutAd, so whichever path comes second pays
  // nothing.
  rewardReceived = true;
  ApplySuccessReward(adShown);
  co_await engine::WaitForSecondsRealtime(kResultSeconds);
  UnmuteMusic();
  if (UICompleteLevelDialog* complete = completeLevel.Get()) complete->ShowLocationDialog();
}

// Pays the same bonus without an ad, then moves on to the location dialog with no success text and
// no wait.
void UIAdConnectionCompleteLevel::ShowSuccessWithoutAd() {
  if (rewardReceived) return;
  rewardReceived = true;
  TakeFacade();
  if (!playerData && GameData::IsInstanceSet()) playerData = GameData::Instance().GetCurrentPlayerDataShared();
  ApplySuccessReward(false);
  UnmuteMusic();
  if (UICompleteLevelDialog* complete = completeLevel.Get()) complete->ShowLocationDialog();
}

// Leaving the ad early ends like a failure: the player returns to the level-complete dialog
// without the bonus.
void UIAdConnectionCompleteLevel::CloseWithoutReward() { FailureEnd(); }

void UIAdConnectionCompleteLevel::FailureEnd() {
  if (UICompleteLevelDialog* complete = completeLevel.Get()) {
    complete->HideWatchAdDialog();
    complete->ShowCompleteLevelDialog();
  }
}

void UIAdConnectionCompleteLevel::MarkOffline() {
  if (UICompleteLevelDialog* complete = completeLevel.Get()) complete->checkOnlineState = true;
}

// ---- The skill reset ----

void UIAdConnectionSkills::OnEnable() {
  SetShown(cancelButton, false);
  TakeFacade();
  Hero(player);
}

void UIAdConnectionSkills::ShowDialog() {
  Play("INVENTORY_NEXT", true);
  ShowConnectionText();
}

// Takes every success as a watched ad, so the argument is ignored. The skills are reset only after
// the result text has been up for its full time.
engine::Routine UIAdConnectionSkills::Success(bool /*adShown*/) {
  CustomUtils::LogImportantProgramPhase("Ad shown - success");
  exitDotsLoop = true;
  SetShown(cancelButton, false);
  if (PlayerCharacter* hero = Hero(player)) ++hero->charWatchAds;
  if (adManager) adManager->RequestAllAdsIfNotLoaded();
  ShowSuccessObject();
  co_await engine::WaitForSecondsRealtime(kResultSeconds);
  UnmuteMusic();
  // Looked up again because the character may have been replaced or removed during the wait.
  PlayerCharacter* hero = Hero(player);
  if (hero && hero->skills.Get()) hero->skills->ResetSkills();
  // The slot buttons are emptied with the tree, as every other reset does.
  if (UISkillsPanel* panel = parent.Get()) {
    panel->EmptySlots();
    panel->ReloadWindow();
  }
}

// Nothing to add here: Update has already reported the skip and unmuted the music.
void UIAdConnectionSkills::CloseWithoutReward() {}

void UIAdConnectionSkills::MarkOffline() {
  if (UIResetSkillsDialog* reset = dialog.Get()) reset->checkOnlineState = true;
}

}  // namespace game
