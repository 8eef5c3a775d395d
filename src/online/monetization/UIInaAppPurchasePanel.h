#pragma once
// The gem store tab of the character sheet: its product slots, the selected one with its
// description and buy button, the purchase spinner on that button, the store start re-requested
// when the device comes online while the tab is open, and the next-purchase bonus offer.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

class CustomProduct;
class CustomBuyForGemProduct;
class CustomDailyGemsProduct;
class CustomStarterPackProduct;
class CustomWatchAdProduct;
class NextPurchaseBonusProduct;

class UIInaAppPurchasePanel : public engine::Component {
 public:
  static constexpr float kStateCheckSeconds = 0.5f;

  // ---- Scene values ----
  engine::Ref<engine::SceneObject> loadingPurchaseButtonCircle;
  engine::Ref<engine::ui::Button> selectedProductButton;
  engine::Ref<engine::ui::Text> selectedProductButtonText, selectedProductDescriptionText,
      nothingSelectedDescriptionText;
  engine::Ref<engine::ui::RectTransform> content;
  engine::Ref<engine::SceneObject> resetTimersButton, nextPurchaseBonusDialog, rewardedAdDialog;
  engine::Ref<CustomDailyGemsProduct> dailyGemsProduct;
  engine::Ref<CustomWatchAdProduct> watchAdProduct;
  engine::Ref<CustomBuyForGemProduct> buyForGemProduct;
  engine::Ref<CustomStarterPackProduct> starterPackProduct;
  engine::Ref<NextPurchaseBonusProduct> nextPurchaseBonusProduct;

  // ---- State ----
  engine::Ref<CustomProduct> lastSelectedProduct;
  bool purchaseInProgress = false;
  bool newOnlineState = false, lastOnlineState = false, newAuthenticatedState = false, lastAuthenticatedState = false;
  bool loadInit = false;
  bool loadAtStart = true;
  bool justReset = false;
  // The button looks: true for the watch-ad slot's.
  bool watchAdButtonScheme = false;
  // Success views shown without an ad, and rewarded ads asked for (visible for testing).
  int successViewsShown = 0, failureViewsShown = 0, rewardedAdsRequested = 0;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void SetSelectedProduct(CustomProduct* newProduct);
  void BuySelectedProduct();
  // The purchase spinner; GuiManager switches it for every product.
  virtual void SetButtonSelectedLoadingCircle(bool enabled);
  void SetButtonScheme(CustomProduct* selectedProduct);
  virtual void ProductBoughtHandler(const std::string& productName);
  void ShowSuccessDialogWithoutAd() { ++successViewsShown; }
  void ShowFailureWithoutAd() { ++failureViewsShown; }
  // The rewarded ad's reward: the watch-ad claim.
  void WatchAdReward();
  void ResetTimers();
  void PreselectStarterPack();

 private:
  engine::Routine CheckPurchasingState();
  engine::Routine SelectStarterPackNextStep();
  bool subscribed_ = false;
};

}  // namespace game
