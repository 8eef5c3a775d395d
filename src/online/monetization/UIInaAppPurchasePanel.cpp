/*
 * Runs the gem shop: it starts the store once the device is online, tracks one selected product
 * and sends its purchase down the right path. SetSelectedProduct is the single place that sets the
 * border, description, button and loading circle. BuySelectedProduct then plays a rewarded ad,
 * calls the product directly or goes to the store. Ad rewards come back through the adapter made
 * in AdoptAdDialogs, and store purchases through the PurchaseGranted event. That event is
 * subscribed in OnEnable and released in OnDisable.
 */
#include "online/monetization/UIInaAppPurchasePanel.h"

#include "engine/core/Log.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "foundation/TomeLocalizedBehaviour.h"
#include "online/monetization/CustomDailyGemsProduct.h"
#include "online/monetization/CustomProduct.h"
#include "online/monetization/CustomStarterPackProduct.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/monetization/RewardedAdDialogs.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/scheduler/Scheduler.h"
#include "platform/services/MobileServices.h"
#include "platform/services/StoreClient.h"
#include "types/GamePrefKey.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/sheet/UISwitchMenu.h"

namespace game {

namespace {

void SetActive(engine::SceneObject* object, bool active) {
  if (object) object->SetActive(active);
}

bool Shown(const engine::Ref<engine::SceneObject>& object) {
  const engine::SceneObject* o = object.Get();
  return o && o->activeSelf();
}

void SetText(const engine::Ref<engine::ui::Text>& field, const std::string& text) {
  if (engine::ui::Text* t = field.Get()) t->text = text;
}

}  // namespace

void UIInaAppPurchasePanel::Start() {
  // Bound to the scene object and run on the slow segment, since the loop below only needs a check
  // every kStateCheckSeconds.
  platform::Scheduler::RunBound(CheckPurchasingState(), sceneObject(), platform::Segment::SlowUpdate);
}

// Waits for a good moment to start the store. The loop ends for good once the store is initialized
// or the panel is found hidden.
engine::Routine UIInaAppPurchasePanel::CheckPurchasingState() {
  while (true) {
    if (!sceneObject().activeInHierarchy() || platform::StoreClient::Get().IsInitialized()) co_return;
    newOnlineState = CustomUtils::IsOnline();
    newAuthenticatedState = platform::MobileServices::Get().IsSignedIn();
    // Only changes trigger a start, not lasting states: going online does, and so does signing in
    // while online. Signing in offline does nothing yet, but the later step to online is caught by
    // the first test. A connection that just stays up does not repeat the request.
    const bool cameOnline = newOnlineState && !lastOnlineState;
    const bool signedInOnline = newAuthenticatedState && newOnlineState && !lastAuthenticatedState;
    if (cameOnline || signedInOnline) {
      auto flag = [](bool b) { return std::string(b ? "True" : "False"); };
      engine::Log::Info("InappInit Check purchasing state newOnlineState: " + flag(newOnlineState) +
                        " lastOnlineState: " + flag(lastOnlineState) +
                        " newAuthenticatedState: " + flag(newAuthenticatedState) +
                        " lastAuthenticatedState: " + flag(lastAuthenticatedState));
      loadInit = true;
    }
    if (loadInit) {
      engine::Log::Info("InappInit Initialize Purchasing");
      // Remote configuration's start-up ends with the store's; without it the store starts alone.
      if (RemoteConfigManager::IsInstanceSet())
        RemoteConfigManager::Instance().Initialize();
      else if (InAppPurchaseManager* store = InAppPurchaseManager::InstanceIfSet())
        store->InitializePurchasing();
      // Cleared after one request, so the next one needs a new change of state.
      loadInit = false;
    }
    // The old values are replaced at the end of the pass, after both comparisons have used them.
    lastOnlineState = newOnlineState;
    lastAuthenticatedState = newAuthenticatedState;
    loadAtStart = false;
    co_await platform::Scheduler::WaitForSeconds(kStateCheckSeconds);
  }
}

// The connection dialog is reached through the offer dialog, so the result is null when either one
// is not set. Callers test for that.
UIAdConnectionDialog* UIInaAppPurchasePanel::Connection() const {
  const UIRewardedAdDialog* offer = rewardedAdDialog.Get();
  return offer ? offer->adConnectionDialog.Get() : nullptr;
}

// Makes this panel the receiver of ad rewards. The adapter is built once and shared by both
// dialogs, but it holds a plain reference to the panel and does not keep it alive. It is assigned
// again before each ad, in case a dialog was given another parent in between.
void UIInaAppPurchasePanel::AdoptAdDialogs() {
  if (!adParent_) adParent_ = std::make_shared<RewardedAdParentOf<UIInaAppPurchasePanel>>(*this);
  if (UIRewardedAdDialog* offer = rewardedAdDialog.Get()) offer->parent = adParent_;
  if (UIAdConnectionDialog* connection = Connection()) connection->parent = adParent_;
}

void UIInaAppPurchasePanel::OnEnable() {
  AdoptAdDialogs();
  CustomStarterPackProduct* starter = starterPackProduct.Get();
  if (starter) starter->sceneObject().SetActive(starter->CanBuy());
  ShowBonusCardWhileItRuns();
  if (GuiManager* gui = GuiManager::InstanceIfSet())
    if (UISwitchMenu* tabs = gui->characterTabs.Get()) {
      SetActive(tabs->inAppShopImportant.Get(), false);
      // The backpack mark also stands for the shop and skills marks, so it goes out only when
      // neither of those is still shown.
      if (!Shown(tabs->shopImportant) && !Shown(tabs->skillsImportant)) SetActive(tabs->backpackImportant.Get(), false);
    }
  if (AudioManager::IsInstanceSet()) AudioManager::Instance().Play("INVENTORY_NEXT", true);
  if (UIRewardedAdDialog* offer = rewardedAdDialog.Get()) offer->CheckOnlineVideoLoaded();
  if (CustomProduct* previous = lastSelectedProduct.Get())
    if (engine::SceneObject* border = previous->selectionBorder.Get()) border->SetActive(false);
  lastSelectedProduct = nullptr;
  SetText(selectedProductDescriptionText, "");
  SetActive(nothingSelectedDescriptionText.Get() ? &nothingSelectedDescriptionText.Get()->sceneObject() : nullptr, true);
  SetSelectedProduct(nullptr);
  // Puts the product list back at its starting position, as it may have been left scrolled.
  if (engine::ui::RectTransform* list = content.Get()) {
    list->offsetMin.x = 0;
    list->offsetMax.y = 0;
  }
  // ResetTimers calls OnEnable without an OnDisable before it, so the flag stops a second
  // subscription, which would handle each purchase twice. If the store is absent the flag stays
  // false and the next opening tries again.
  if (!subscribed_)
    if (InAppPurchaseManager* store = InAppPurchaseManager::InstanceIfSet()) {
      store->PurchaseGranted.Add([this](const std::string& productName) { ProductBoughtHandler(productName); }, this);
      subscribed_ = true;
    }
  // A version without purchases has just the ad product to offer, so it is selected at once and
  // the starter pack and bonus offers below are skipped.
  if (CustomUtils::VersionWithoutInapps()) {
    SetSelectedProduct(watchAdProduct.Get());
    return;
  }
  // A one-time request to open on the starter pack. It is cleared only when it can be honoured; if
  // the pack is hidden or cannot be bought, the request stays for a later opening.
  if (GamePrefs::LoadBool(GamePrefKey::STARTER_PACK_PRESELECT, false) && starter &&
      starter->sceneObject().activeSelf() && starter->CanBuy()) {
    GamePrefs::SaveBool(GamePrefKey::STARTER_PACK_PRESELECT, false);
    PreselectStarterPack();
    return;
  }
  // The opening right after a reset skips the first bonus offer once; the next opening may show
  // it.
  if (justReset) {
    justReset = false;
  } else if (NextPurchaseBonusProduct::CanShowFirstOffer()) {
    NextPurchaseBonusProduct::FirstOffer();
    // The card was set earlier in this method, before the offer was made, so it is checked again.
    ShowBonusCardWhileItRuns();
    SetActive(nextPurchaseBonusDialog.Get(), true);
  }
}

// The bonus card announces a running bonus only: without one it would offer "+50% Gems" with
// nothing to buy. It hides itself once used or over; a later offer brings it back here.
void UIInaAppPurchasePanel::ShowBonusCardWhileItRuns() {
  if (NextPurchaseBonusProduct* bonus = nextPurchaseBonusProduct.Get()) bonus->sceneObject().SetActive(bonus->CanBuy());
}

// The subscription captures this panel, so it is removed by owner here. Clearing the flag lets the
// next OnEnable subscribe again.
void UIInaAppPurchasePanel::OnDisable() {
  if (InAppPurchaseManager* store = InAppPurchaseManager::InstanceIfSet()) store->PurchaseGranted.RemoveOwner(this);
  subscribed_ = false;
}

void UIInaAppPurchasePanel::PreselectStarterPack() {
  platform::Scheduler::RunBound(SelectStarterPackNextStep(), sceneObject());
}

// Waits one frame so that the selection comes after OnEnable has finished clearing it. The pack is
// looked up again after the wait because it may be gone by then.
engine::Routine UIInaAppPurchasePanel::SelectStarterPackNextStep() {
  co_await platform::Scheduler::WaitForOneFrame();
  if (CustomStarterPackProduct* starter = starterPackProduct.Get()) SetSelectedProduct(starter);
}

void UIInaAppPurchasePanel::SetButtonScheme(CustomProduct* selectedProduct) {
  // The first test matters when nothing is selected and no ad product is set: two null pointers
  // would otherwise count as a match.
  watchAdButtonScheme = selectedProduct && selectedProduct == watchAdProduct.Get();
}

// Accepts null to clear the selection. The old border goes off before the new one comes on, so
// selecting the same product again leaves it lit and just refreshes the texts and the button.
void UIInaAppPurchasePanel::SetSelectedProduct(CustomProduct* newProduct) {
  if (CustomProduct* previous = lastSelectedProduct.Get())
    if (engine::SceneObject* border = previous->selectionBorder.Get()) border->SetActive(false);
  lastSelectedProduct = newProduct;
  SetButtonScheme(newProduct);
  engine::SceneObject* button = selectedProductButton.Get() ? &selectedProductButton.Get()->sceneObject() : nullptr;
  engine::SceneObject* descriptionObject =
      selectedProductDescriptionText.Get() ? &selectedProductDescriptionText.Get()->sceneObject() : nullptr;
  engine::SceneObject* nothingObject =
      nothingSelectedDescriptionText.Get() ? &nothingSelectedDescriptionText.Get()->sceneObject() : nullptr;
  if (!newProduct) {
    SetActive(descriptionObject, false);
    SetActive(button, false);
    SetActive(nothingObject, true);
    SetActive(loadingPurchaseButtonCircle.Get(), false);
    return;
  }
  if (engine::SceneObject* border = newProduct->selectionBorder.Get()) border->SetActive(true);
  if (newProduct == watchAdProduct.Get())
    if (GuiManager* gui = GuiManager::InstanceIfSet())
      if (UISwitchMenu* tabs = gui->characterTabs.Get()) SetActive(tabs->gemWatchAdImportant.Get(), false);
  // The success text is handed over at selection, so the connection dialog already names this
  // product when the purchase ends.
  if (UIAdConnectionDialog* connection = Connection()) connection->SetRewardSuccessText(newProduct->SuccessText());
  SetText(selectedProductDescriptionText, newProduct->GetDescription());
  SetText(selectedProductButtonText, newProduct->GetSelectedButtonText());
  SetActive(descriptionObject, true);
  SetActive(nothingObject, false);
  const bool ownedNoAds = newProduct->productName == InAppPurchaseManager::kNoAdsProduct && newProduct->IsOwned();
  // The button and the circle exclude each other: during a purchase the circle takes the button's
  // place. An owned No Ads product has no button at all.
  SetActive(button, !ownedNoAds && !purchaseInProgress);
  SetActive(loadingPurchaseButtonCircle.Get(), purchaseInProgress);
}

void UIInaAppPurchasePanel::Update() {
  if (CustomProduct* selected = lastSelectedProduct.Get())
    if (engine::ui::Button* button = selectedProductButton.Get()) {
      // Whether a product can be bought may change while it is selected, so it is asked every
      // frame. The label is rewritten every frame while buying is blocked, but only once when it
      // becomes possible again.
      if (!selected->CanBuy()) {
        button->interactable = false;
        SetText(selectedProductButtonText, selected->GetSelectedButtonText());
      } else if (!button->interactable) {
        button->interactable = true;
        SetText(selectedProductButtonText, selected->GetSelectedButtonText());
      }
    }
  InAppPurchaseManager* store = InAppPurchaseManager::InstanceIfSet();
  if (store && store->refreshProducts) store->refreshProducts = false;
  // Set anew every frame, so the tabs unlock on the first update after both the offer and the
  // bonus dialog are closed.
  if (GuiManager* gui = GuiManager::InstanceIfSet())
    gui->forbidTabSwitch = (rewardedAdDialog.Get() && rewardedAdDialog->sceneObject().activeSelf()) ||
                           Shown(nextPurchaseBonusDialog);
  if (store && store->refreshInAppPanel) {
    // Cleared before the tab is shown, so one request opens it once.
    store->refreshInAppPanel = false;
    if (GuiManager* gui = GuiManager::InstanceIfSet())
      if (UISwitchMenu* tabs = gui->characterTabs.Get()) tabs->ShowInAppTab();
  }
}

// Three paths: the ad product, products that are bought without the store, and store products,
// which need a connection. Each path ends by refreshing the ad product's view of No Ads ownership.
void UIInaAppPurchasePanel::BuySelectedProduct() {
  CustomProduct* selected = lastSelectedProduct.Get();
  if (!selected) return;
  CustomWatchAdProduct* watchAd = watchAdProduct.Get();
  auto refreshNoAds = [watchAd] {
    if (watchAd) watchAd->RefreshOwnsPremiumProduct();
  };
  // The selection is not null here, so a match also proves that the ad product exists.
  if (selected == watchAd) {
    refreshNoAds();
    // Ownership was refreshed just above, so a recent No Ads purchase already counts: the gems are
    // paid at once and the success view appears without an ad.
    if (watchAd->hasNoAdsBought) {
      watchAd->Buy();
      ShowSuccessDialogWithoutAd();
      if (InAppPurchaseManager* store = InAppPurchaseManager::InstanceIfSet()) store->boosterRefreshCacheRequired = true;
    } else if (UIRewardedAdDialog* offer = rewardedAdDialog.Get()) {
      if (CustomUtils::IsOnline()) {
        if (TomeLocalizedTextArgs* reward = rewardSuccessTextArgs.Get()) reward->SetArg(watchAd->TotalGemCount(), 0);
        // The success view shows before the reward is paid: it names the gems the ad brings.
        if (UIAdConnectionDialog* connection = Connection())
          connection->SetRewardSuccessText(CustomWatchAdProduct::RewardText(watchAd->TotalGemCount()));
        // The connection dialog plays the ad; its reward comes back through WatchAdReward.
        ++rewardedAdsRequested;
        AdoptAdDialogs();
        // Goes straight to the ad, since choosing this product already answered the question the
        // offer dialog would ask.
        offer->ReloadWatchAd();
      } else {
        ShowFailureWithoutAd();
      }
    }
    refreshNoAds();
    return;
  }
  // Gold for gems is paid in gems, and the bonus card only leads to the packages: neither asks
  // the store.
  if (selected == buyForGemProduct.Get() || selected == nextPurchaseBonusProduct.Get()) {
    selected->Buy();
    refreshNoAds();
    return;
  }
  // Nothing reports success here: the view appears in ProductBoughtHandler once the store raises
  // PurchaseGranted. Offline the store is not asked and the failure view shows at once.
  if (CustomUtils::IsOnline())
    selected->Buy();
  else
    ShowFailureWithoutAd();
  refreshNoAds();
}

void UIInaAppPurchasePanel::ShowSuccessDialogWithoutAd() {
  // Counted even when no connection dialog is set and nothing appears on screen; the failure
  // counter below works the same way.
  ++successViewsShown;
  if (UIAdConnectionDialog* connection = Connection()) connection->ShowSuccessWithoutAd();
}

void UIInaAppPurchasePanel::ShowFailureWithoutAd() {
  ++failureViewsShown;
  if (UIAdConnectionDialog* connection = Connection()) connection->ShowFailureWithoutAd();
}

void UIInaAppPurchasePanel::OnShowSucccesText() {
  if (AudioManager::IsInstanceSet()) AudioManager::Instance().Play("MONEY_ACTION");
}

// The end of the ad path: the connection dialog calls the adapter, which calls this. The gems are
// paid by the same Buy call that an owner of No Ads gets without an ad.
void UIInaAppPurchasePanel::WatchAdReward() {
  if (CustomWatchAdProduct* watchAd = watchAdProduct.Get()) watchAd->Buy();
}

void UIInaAppPurchasePanel::SetButtonSelectedLoadingCircle(bool enabled) {
  // Stored even with nothing selected, because SetSelectedProduct reads it: a product picked
  // during a purchase then shows the circle instead of the button.
  purchaseInProgress = enabled;
  CustomProduct* selected = lastSelectedProduct.Get();
  if (!selected) {
    SetActive(loadingPurchaseButtonCircle.Get(), false);
    return;
  }
  SetActive(loadingPurchaseButtonCircle.Get(), enabled);
  if (enabled) {
    if (engine::ui::Button* button = selectedProductButton.Get()) button->sceneObject().SetActive(false);
  } else {
    // Selecting the product again works out the button anew instead of just showing it, so after
    // No Ads is bought the button stays hidden.
    SetSelectedProduct(selected);
  }
}

void UIInaAppPurchasePanel::ProductBoughtHandler(const std::string& productName) {
  if (InAppPurchaseManager* store = InAppPurchaseManager::InstanceIfSet())
    if (store->debugEnabled)
      engine::Log::Info("Product " + (productName.empty() ? std::string("-") : productName) + " was purchased.");
  CustomProduct* selected = lastSelectedProduct.Get();
  // The success view belongs to the selected product. A grant for any other product skips it and
  // only does the refresh below.
  if (selected && InAppPurchaseManager::NamesProduct(productName, selected->productName)) {
    ShowSuccessDialogWithoutAd();
    selected->OnPurchaseCompleted();
  }
  if (InAppPurchaseManager* store = InAppPurchaseManager::InstanceIfSet()) store->refreshProducts = true;
  if (CustomWatchAdProduct* watchAd = watchAdProduct.Get()) watchAd->EnablingRefresh();
}

// Returns the shop to its first-run state and reopens it in place. The products and prefs are
// reset before OnEnable, which reads them to decide what to show.
void UIInaAppPurchasePanel::ResetTimers() {
  if (CustomWatchAdProduct* watchAd = watchAdProduct.Get()) watchAd->Reset();
  if (CustomDailyGemsProduct* daily = dailyGemsProduct.Get()) daily->Reset();
  if (CustomStarterPackProduct* starter = starterPackProduct.Get()) starter->Reset();
  if (NextPurchaseBonusProduct* bonus = nextPurchaseBonusProduct.Get()) bonus->Reset();
  GamePrefs::SaveBool(GamePrefKey::REVIEW_DIALOG_SHOWN, false);
  GamePrefs::SaveBool(GamePrefKey::PRODUCT_OWNED_CACHE_NO_ADS, false);
  GamePrefs::SaveLong(GamePrefKey::FIRST_PLAYED_GAME_BUILD_NUMBER, CustomPlatformUtils::GetGameBuildNumberVersion());
  // Must be set before OnEnable, which reads it to hold back the first bonus offer.
  justReset = true;
  OnEnable();
}

}  // namespace game
