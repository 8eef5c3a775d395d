/*
 * Lets the player accept interstitial ads for better gold and magic find, with the choice kept in
 * the BOOSTER_ACTIVATED pref. Opening the dialog picks the note and buttons for one of three
 * cases: No Ads owned, forced interstitials or a free choice. The between-floors instance also
 * preloads an ad. Confirm and Cancel write the pref, mark the store's booster cache stale and hide
 * the dialog, and Confirm may show the ad on the way. While the dialog is open, RefreshNote
 * compares the switch with the booster's real state each frame.
 */
#include "online/monetization/UIBoosterDialog.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/Text.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomTextUtils.h"
#include "foundation/CustomUtils.h"
#include "foundation/TomeLocalization.h"
#include "foundation/TomeLocalizedBehaviour.h"
#include "online/monetization/AdReports.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/monetization/MultiAdManager.h"
#include "online/services/RemoteConfigManager.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "stats/RPGConst.h"
#include "types/CustomLocation.h"
#include "types/GamePrefKey.h"

namespace game {

namespace {

bool InterstitialsForced() {
  RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet();
  return remote && remote->GetInterstitialForced();
}

bool NoAdsOwned() {
  InAppPurchaseManager* store = InAppPurchaseManager::InstanceIfSet();
  return store && store->IsOwnedProduct("No Ads", GamePrefKey::PRODUCT_OWNED_CACHE_NO_ADS, false);
}

void SetShown(const engine::Ref<engine::ui::Button>& button, bool shown) {
  if (engine::ui::Button* b = button.Get()) b->sceneObject().SetActive(shown);
}
void SetUsable(const engine::Ref<engine::ui::Button>& button, bool usable) {
  if (engine::ui::Button* b = button.Get()) b->interactable = usable;
}
// Keeps whole seconds of unscaled time: the cast drops the fraction, so 12.9 is stored as 12.
void StoreUnscaledSeconds() {
  GamePrefs::SaveLong(GamePrefKey::BOOSTER_LAST_DEACTIVATE_OR_OFFLINE_TIME,
                      static_cast<std::int64_t>(engine::Time::unscaledTime()));
}
void PlayClick() {
  if (AudioManager* audio = AudioManager::InstanceIfSet()) audio->Play("INVENTORY_NEXT", true);
}

}  // namespace

// A missing remote configuration counts as not forced, so the saved pref decides, and a pref not
// saved yet reads as off. Under forced ads a missing ads manager gives false.
bool UIBoosterDialog::SwitchedOn() {
  if (InterstitialsForced()) {
    const MultiAdManager* ads = MultiAdManager::InstanceIfSet();
    return ads && ads->seenAnyAdLastFloor;
  }
  return GamePrefs::LoadBool(GamePrefKey::BOOSTER_ACTIVATED, false);
}

void UIBoosterDialog::MarkBoosterCacheStale() {
  if (InAppPurchaseManager* store = InAppPurchaseManager::InstanceIfSet()) store->boosterRefreshCacheRequired = true;
}

void UIBoosterDialog::OnEnable() {
  if (TomeLocalizedTextArgs* gold = goldFindText.Get()) gold->SetArg(RPGConst::BOOSTER_GOLD_FIND_BONUS, 0);
  if (TomeLocalizedTextArgs* magic = magicFindText.Get()) magic->SetArg(RPGConst::BOOSTER_MAGIC_FIND_BONUS, 0);
  const bool forced = InterstitialsForced();
  const bool noAds = NoAdsOwned();
  // Taken before the preload below, which turns BOOSTER_ACTIVATED on for a moment. Read after that
  // write, an unforced switch would look on and the player's earlier choice would be lost.
  boosterActiveAtStart = noAds || SwitchedOn();

  if (canShowAdDirectly) {
    engine::Log::Info("Booster dialog shown between levels");
    // Recorded on opening, not on an answer, so a dialog left without a choice still counts as
    // offered.
    GamePrefs::SaveBool(GamePrefKey::BOOSTER_DIALOG_OFFERED, true);
    engine::Log::Info("UIBoosterDialog BOOSTER_DIALOG_OFFERED set to true");
    MultiAdManager* ads = MultiAdManager::InstanceIfSet();
    if (ads) ads->SetIntestitialAdLoaidingAllowed(true);
    // Switched on only around the request, so that the interstitial policy lets the preload through.
    GamePrefs::SaveBool(GamePrefKey::BOOSTER_ACTIVATED, true);
    MarkBoosterCacheStale();
    // An interstitial that is already loaded is kept and no second one is requested.
    if (ads && !ads->IsLoadedInterstitialAd()) ads->RequestInterstitialAd();
    GamePrefs::SaveBool(GamePrefKey::BOOSTER_ACTIVATED, boosterActiveAtStart);
    // Both buttons stay dead for BUTTONS_LOCKED_SECONDS, so a tap carried over from the screen
    // before cannot answer the dialog.
    SetUsable(buttonActivate, false);
    SetUsable(buttonDeactivate, false);
    StartRoutine(ActivateButtonsLater());
  }

  dialogNoteConfig = TomeLocalization::GetTranslationText("booster_dialog__note_config");
  dialogNoteDisabled = TomeLocalization::GetTranslationText("booster_dialog__note_disabled");
  engine::ui::Text* noteText = note.Get();
  // Ownership is tested first, so an owner of No Ads sees neither note nor buttons even when
  // interstitials are forced.
  if (noAds) {
    if (noteText) noteText->sceneObject().SetActive(false);
    SetShown(buttonActivate, false);
    SetShown(buttonDeactivate, false);
  } else if (forced) {
    dialogNote = TomeLocalization::GetTranslationText("booster_dialog__note_forced_ads");
    if (noteText) noteText->sceneObject().SetActive(true);
    // SwitchedOn ignores the saved pref under forced ads, so pressing either button would not
    // change its answer.
    SetShown(buttonActivate, false);
    SetShown(buttonDeactivate, false);
  } else {
    dialogNote = TomeLocalization::GetTranslationText("booster_dialog__note");
    if (noteText) noteText->sceneObject().SetActive(true);
    SetShown(buttonActivate, true);
    SetShown(buttonDeactivate, true);
  }
  // Runs after the texts above are loaded. Passing true forces a rewrite, since the note may still
  // hold the text of an earlier opening.
  RefreshNote(true);
}

engine::Routine UIBoosterDialog::ActivateButtonsLater() {
  co_await engine::WaitForSeconds(BUTTONS_LOCKED_SECONDS);
  ActivateButtons();
}

void UIBoosterDialog::ActivateButtons() {
  SetUsable(buttonActivate, true);
  SetUsable(buttonDeactivate, true);
}

// Rewritten only when the dialog opens, when the note is blank or when the disabled state changes.
void UIBoosterDialog::RefreshNote(bool init) {
  engine::ui::Text* noteText = note.Get();
  const bool blank = !noteText || noteText->text.empty();
  // Disabled means that the booster should be on, by purchase or by switch, but is not active
  // right now.
  const bool disabled = !CustomUtils::IsBoosterActive() && (NoAdsOwned() || SwitchedOn());
  std::string text = dialogNote;
  if (canShowAdDirectly) text += "\n" + dialogNoteConfig;
  if (disabled) {
    // True on opening, for a blank note, or on the first frame of the disabled state. If the
    // booster stops while the dialog is open, that frame adds the red line and the following
    // frames leave the text alone.
    if (!(!init && !blank && lastStateDisabled) && noteText) {
      noteText->text = text + "\n" + CustomTextUtils::Red(dialogNoteDisabled);
    }
    lastStateDisabled = true;
    return;
  }
  if ((init || blank || lastStateDisabled) && noteText) noteText->text = text;
  lastStateDisabled = false;
}

void UIBoosterDialog::Confirm() {
  // Saved before the ad step, because ShowInterstitialAdIfAllowedTo reads this pref and gives up
  // when it is off.
  GamePrefs::SaveBool(GamePrefKey::BOOSTER_ACTIVATED, true);
  PlayClick();
  ShowInterstitialAdIfAllowedTo();
  if (CustomUtils::isOfflineOnly()) StoreUnscaledSeconds();
  if (canShowAdDirectly) ReportBoosterDialog(true);
  MarkBoosterCacheStale();
  Hide();
}

void UIBoosterDialog::Cancel() {
  GamePrefs::SaveBool(GamePrefKey::BOOSTER_ACTIVATED, false);
  PlayClick();
  if (MultiAdManager* ads = MultiAdManager::InstanceIfSet()) ads->SetIntestitialAdLoaidingAllowed(false);
  Hide();
  // Cancel stores the time in every mode, while Confirm does so only for an offline-only game.
  StoreUnscaledSeconds();
  if (canShowAdDirectly) ReportBoosterDialog(false);
  MarkBoosterCacheStale();
}

void UIBoosterDialog::ShowInterstitialAdIfAllowedTo() {
  if (!canShowAdDirectly) {
    engine::Log::Info("ShowInterstitialAdIfAllowedTo2 not called, cant show directly");
    return;
  }
  const GameData* data = GameData::InstanceIfSet();
  if (!data || data->loadLocation != CustomLocation::DUNGEON) {
    engine::Log::Info("ShowInterstitialAdIfAllowedTo2 not called, not a dungeon location");
    return;
  }
  if (!GamePrefs::LoadBool(GamePrefKey::BOOSTER_ACTIVATED, false)) {
    engine::Log::Info("ShowInterstitialAdIfAllowedTo2 not called, booster not activated");
    MarkBoosterCacheStale();
    return;
  }
  MultiAdManager* ads = MultiAdManager::InstanceIfSet();
  const bool allowed = ads && ads->IsInterstitialAdRequestAllowed();
  const bool canWatchAgain = ads && ads->CanWatchAdInterstitialAgain();
  // Without an ads manager allowed is false, so the pointer is not used here.
  if (allowed && canWatchAgain && ads->IsLoadedInterstitialAd()) {
    ads->ShowInterstitialAd(INTERSTITIAL_PLACEMENT);
    return;
  }
  // If both values print as True, the interstitial was simply not loaded.
  engine::Log::Info(engine::Format("ShowInterstitialAdIfAllowedTo2 not called, interstitialAllowed: {0}, canWatchAgain: {1}",
                                   allowed ? "True" : "False", canWatchAgain ? "True" : "False"));
}

void UIBoosterDialog::Hide() { sceneObject().SetActive(false); }

}  // namespace game
