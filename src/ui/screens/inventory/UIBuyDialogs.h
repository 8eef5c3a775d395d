#pragma once
// The small modal purchase dialogs of the character sheet: a price confirmation, a shop item at its
// full price, a shop item with a gem-paid discount, and the two not-enough dialogs that lead to
// the gem shop. Their owners decide what is bought; the dialogs show prices and pass them on.
#include <cstdint>
#include <memory>

#include "engine/Engine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "types/CustomRarity.h"

namespace game {

class CustomItem;
class PlayerCharacter;
class TomeLocalizedTextArgs;
class UIItemDescription;

// Shows and hides a dialog object with the sheet's page sound.
class UIDialogBase : public engine::Component {
 public:
  void Hide();

 protected:
  void Open();
};

class UIBuyDescriptionDialog : public UIDialogBase {
 public:
  engine::Ref<engine::SceneObject> gemIcon, moneyIcon, moneyPanel, gemPanel;
  engine::Ref<engine::ui::Text> price;
  std::int64_t priceValue = 0;  // the price last shown; owners read it when confirming
  bool buyForGems = false;
  void Show(std::int64_t cost, bool forGems);
};

class UIBuyDialog : public UIDialogBase {
 public:
  engine::Ref<UIItemDescription> itemDescription;
  engine::Ref<engine::SceneObject> gemIcon, moneyIcon;
  engine::Ref<engine::ui::Text> price;
  bool buyForGems = false;
  void Show(const std::shared_ptr<CustomItem>& item, bool forGems);
  void BuySelectedItem();
};

class UIBuyDiscountDialog : public UIDialogBase {
 public:
  static constexpr const char* UNAFFORDABLE_COLOR = "#924444FF";
  static constexpr const char* AFFORDABLE_COLOR = "#DEC7AAFF";
  engine::Ref<UIItemDescription> itemDescription;
  engine::Ref<engine::SceneObject> gemPanel, moneyPanel;
  engine::Ref<PlayerCharacter> player;
  engine::Ref<engine::ui::Button> buyButton;
  engine::Ref<engine::ui::Slider> discountSlider;  // whole steps
  engine::Ref<engine::ui::Text> discountPercentageText, moneyPriceText, gemPriceText;
  std::int32_t moneyBuyPrice = 0, gemBuyPrice = 0, discountPercentage = 0;

  static std::int32_t GetGemCostPerRarity(CustomRarity rarity);
  static std::int32_t GemCostExtraPerDiscountStep(std::int32_t step, CustomRarity rarity);
  // Steps the gem balance pays for, at most the largest discount, and what `steps` of them cost.
  static std::int32_t AffordableSteps(CustomRarity rarity, std::int64_t gems);
  static std::int32_t GemCostOfSteps(CustomRarity rarity, std::int32_t steps);
  static std::int32_t GetCheapestPriceWithMaxDiscount(const CustomItem& item);
  // The gold price after `percent` off, in single precision, truncated.
  static std::int32_t DiscountedPrice(std::int32_t price, std::int32_t percent);

  void Show(const std::shared_ptr<CustomItem>& item);
  void RefreshPrices();
  void DiscountChanged() { RefreshPrices(); }
  std::int32_t GemDiscountPrice(CustomRarity rarity);
  void BuySelectedItem();
  // The hero's gold covers the price the purchase charges.
  bool GoldCoversCharge();

 protected:
  void OnDestroy() override;

 private:
  std::int32_t Gold();
  void ListenToSlider();
  engine::Ref<engine::ui::Slider> listenedSlider_;
};

class UINotEnoughGemsDialog : public UIDialogBase {
 public:
  engine::Ref<TomeLocalizedTextArgs> text;
  std::int64_t shownCost = 0;  // the cost last named (visible for testing)
  void Show(std::int64_t cost);
  void GetMoreGems();
};

class UINotEnoughGoldDialog : public UIDialogBase {
 public:
  static constexpr const char* GET_MORE_GOLD_METHOD = "GetMoreGold";
  engine::Ref<TomeLocalizedTextArgs> text;
  engine::Ref<engine::ui::Button> getMoreGoldButton;
  std::int64_t shownCost = 0;  // the cost last named (visible for testing)
  void Show(std::int64_t cost) { Show(cost, true); }
  void Show(std::int64_t cost, bool showGetMoreGold);
  void GetMoreGold();
};

}  // namespace game
