#pragma once
// The gem store's product slots. `CustomProduct` is a store gem package and the base of every
// offer kind: it shows title, price and ribbon, says whether the offer can be bought now, buys it
// and answers the panel's questions for the selected-product area. Gold for gems and the
// permanent "No Ads" product are small kinds of it beside the base.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "platform/services/StoreClient.h"

namespace game {

class UIInaAppPurchasePanel;

// The unit words of the slots' time texts.
struct TimeUnitWords {
  std::string days, hours, minutes, seconds;
  bool loaded = false;
  void Load();
  // "1d 2h 3m 04s" in these words; "??" for nothing.
  std::string Format(double totalSeconds) const;
};

class CustomProduct : public engine::Component {
 public:
  // Gems per US dollar of the reference rate that the value ribbons compare with.
  static constexpr float kReferenceGemsPerDollar = 75.18797f;
  static constexpr float kMockPurchaseSeconds = 5.0f;

  // ---- Scene values ----
  engine::Ref<UIInaAppPurchasePanel> parentWindow;
  bool hideIfInappsDisabled = false;
  bool checkRemoteVisible = false;
  std::string productName;
  engine::Ref<engine::ui::Text> productTitle, price, rybbonText, nextPurchaseRybbonText;
  float usdPrice = 1.0f;
  engine::Ref<engine::SceneObject> selectionBorder, nextPurchaseBonusRybbon, rybbon, strikeThrough,
      inDevelopmentOverlay;
  std::int32_t rybbonPercent = 0;
  std::int32_t gemCount = 0;
  bool allowNextPurchaseBonus = false;
  bool keepPriorityOrder = false;
  std::string rybbonKey, titleKey, descriptionKey, buttonKey, successTextKey;

  // ---- State ----
  std::int32_t cachedTotalGemCount = 0;
  std::int32_t cachedTotalGemCountBought = 0;
  std::string description;
  std::optional<platform::StoreProductDefinition> product, productMetadata;

  void OnEnable() override { EnablingRefresh(); }
  void Update() override;

  // ---- Operations of every kind ----
  virtual void EnablingRefresh();
  virtual std::string GetLocalizedPrice();
  virtual void LoadProductData();
  virtual std::string GetPriceText() { return GetLocalizedPrice(); }
  virtual std::string GetRemainingTimeToBuy() { return {}; }
  virtual void Select();
  virtual bool CanBuy();
  virtual void Buy();
  virtual void OnPurchaseCompleted();
  virtual std::string SuccessText();
  virtual void Reset() {}
  virtual std::string GetDescription();
  virtual std::string GetSelectedButtonText();
  virtual bool IsOwned() { return false; }

  // Developer aid for devices without a store: the spinner, five seconds of real time, then the
  // grant, the panel's success view and the purchase's completion.
  void BuyMock();

  // Gems with the next-purchase bonus while it applies to this slot.
  std::int32_t TotalGemCount();
  bool IsNextPurchaseBonusAvailable();
  // How much more value per dollar than the reference rate, in percent cut to a multiple of ten.
  static std::int32_t CalculateNearestPercentageBonus(std::int32_t packageGems, float packagePrice);
  static std::int32_t AdjustToNearestLowerMultipleOfTen(std::int32_t number) { return number - number % 10; }
  std::string GetProductTitle();
  // The count text of the title while the bonus applies: old and new count side by side.
  static std::string BonusCountText(std::int32_t gemCount, std::int32_t total);
  static std::string ReplaceSpaceAfterStringWithNewLine(const std::string& inputText, const std::string& specificString);

 protected:
  static void SetText(const engine::Ref<engine::ui::Text>& field, const std::string& text);
  static std::string FieldText(const engine::Ref<engine::ui::Text>& field);
  static void Show(const engine::Ref<engine::SceneObject>& object, bool shown);
  engine::Routine MockPurchase();
  bool bonusRibbonShown_ = false;
};

// Gold bought with gems: `gemCount` is the price.
class CustomBuyForGemProduct : public CustomProduct {
 public:
  std::int32_t goldCount = 500;

  void EnablingRefresh() override;
  std::string GetLocalizedPrice() override { return {}; }
  void LoadProductData() override {}
  bool CanBuy() override;
  void Buy() override;
  void OnPurchaseCompleted() override;
  std::string SuccessText() override;
  std::string GetDescription() override;
  std::string GetSelectedButtonText() override;
};

// A permanent store product ("No Ads"), owned once bought.
class CustomPermanentProduct : public CustomProduct {
 public:
  std::string gamePrefCacheKey;

  bool IsOwned() override;
  std::string GetPriceText() override;
  std::string GetDescription() override;
  std::string GetSelectedButtonText() override;
};

}  // namespace game
