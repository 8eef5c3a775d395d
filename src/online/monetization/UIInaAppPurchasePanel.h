#pragma once
// The gem store tab of the character sheet: its product slots, the selected one with its
// description and buy button, the purchase spinner on that button, the store start re-requested
// when the device comes online while the tab is open, and the next-purchase bonus offer. It is
// the parent of the rewarded ad that claims the watch-ad slot's gems ("free_gems").
#include <cstdint>
#include <memory>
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
class RewardedAdParentBehavior;
class TomeLocalizedTextArgs;
class UIAdConnectionDialog;
class UIRewardedAdDialog;

class UIInaAppPurchasePanel : public engine::Component {
 public:
  static constexpr float kStateCheckSeconds = 0.5f;

  // ---- Scene values ----
  engine::Ref<engine::SceneObject> loadingPurchaseButtonCircle;
  engine::Ref<engine::ui::Button> selectedProductButton;
  engine::Ref<engine::ui::Text> selectedProductButtonText, selectedProductDescriptionText,
      nothingSelectedDescriptionText;
  // The offer's text of the gems a video brings, argument 0 the gems.
  engine::Ref<TomeLocalizedTextArgs> rewardSuccessTextArgs;
  engine::Ref<engine::ui::RectTransform> content;
  engine::Ref<engine::SceneObject> resetTimersButton, nextPurchaseBonusDialog;
  // The offer and, through it, its connection dialog; the panel is their parent.
  engine::Ref<UIRewardedAdDialog> rewardedAdDialog;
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
  // The connection dialog's views without an ad.
  void ShowSuccessDialogWithoutAd();
  void ShowFailureWithoutAd();

  // ---- As the parent of the rewarded ad ----
  std::string AdPlacementName() const { return "free_gems"; }
  void OnShowSucccesText();
  void ReloadParentAfterReward() {}
  std::int32_t ReloadPriceCalculation() { return 0; }
  void MoneyReward() {}
  // The rewarded ad's reward: the watch-ad claim.
  void WatchAdReward();
  void ResetTimers();
  void PreselectStarterPack();

 private:
  engine::Routine CheckPurchasingState();
  engine::Routine SelectStarterPackNextStep();
  void ShowBonusCardWhileItRuns();
  UIAdConnectionDialog* Connection() const;
  // Makes the panel the parent of its rewarded-ad dialogs.
  void AdoptAdDialogs();
  bool subscribed_ = false;
  std::shared_ptr<RewardedAdParentBehavior> adParent_;
};

}  // namespace game
