#pragma once
// The shop tab of the character sheet: one row per item of the shop the hero stands at, the item
// description beside the list, the buy dialogs, gold or gem prices, and refreshing the assortment
// for gems or gold. Under the list a button and a dialog present the gem store's starter pack or
// next-purchase bonus while one can be bought; the dialog leads to the gem store.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/Engine.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/framework/UINavigationWidgets.h"
#include "ui/framework/UITab.h"

namespace game {

class CustomItem;
class CustomStarterPackProduct;
class NextPurchaseBonusProduct;
class PlayerCharacter;
class PlayerEquipment;
class UIBuyDescriptionDialog;
class UIBuyDialog;
class UIBuyDiscountDialog;
class UIItemDescription;
class UIItemShopSlot;
class UINotEnoughGemsDialog;
class UINotEnoughGoldDialog;
struct MoneyChangedEventArgs;

class UIShopList : public engine::Component {
 public:
  static constexpr const char* NAME_COLOR = "#C8C8C8";
  static constexpr const char* SELECTED_NAME_COLOR = "#E0E0E0";
  static constexpr const char* UNAFFORDABLE_PRICE_COLOR = "#924444FF";
  static constexpr const char* AFFORDABLE_PRICE_COLOR = "#7C7065FF";
  // A row's size in the list, and the gap between rows.
  static constexpr float kRowWidth = 620.0f, kRowHeight = 88.0f, kRowGap = 8.0f;

  engine::Ref<PlayerCharacter> player;
  engine::Ref<engine::Transform> shopListRoot;
  engine::Ref<engine::SceneObject> rowTemplate;  // copied for each row
  engine::Ref<UIItemDescription> itemDescription;
  engine::Ref<UIBuyDialog> buyDialog;
  engine::Ref<UIBuyDiscountDialog> buyDiscountDialog;
  engine::Ref<UINotEnoughGemsDialog> notEnoughGemsDialog;
  engine::Ref<UINotEnoughGoldDialog> notEnoughGoldDialog;
  engine::Ref<UIBuyDescriptionDialog> refreshListDialog;
  engine::Ref<engine::ui::Button> buyButton;
  engine::Ref<engine::ui::Text> buyButtonText;
  engine::Ref<engine::SceneObject> gemIcon, moneyIcon;
  engine::Vec3 buyButtonBaseScale{1, 1, 1};
  engine::Ref<engine::ui::ScrollRect> scrollTransform;
  engine::Ref<UIItemShopSlot> lastSelectedSlot;
  bool anyLootBought = false;
  engine::Ref<UIItemShopSlot> firstRow, lastRow;
  // The gem store's two timed offers (its own product cards), their buttons and dialogs here.
  engine::Ref<CustomStarterPackProduct> starterPackProduct;
  engine::Ref<UINavigationButton> starterPackButton;
  engine::Ref<engine::ui::Text> starterPackButtonText;
  engine::Ref<engine::SceneObject> starterPackDialog;
  engine::Ref<NextPurchaseBonusProduct> nextPurchaseBonusProduct;
  engine::Ref<UINavigationButton> nextPurchaseButton;
  engine::Ref<engine::ui::Text> nextPurchaseButtonText;
  engine::Ref<engine::SceneObject> nextPurchaseBonusDialog;
  // Gamepad focus: the page's dialog root (its first row is the initial selection), the sheet's
  // shop tab, and the refresh button under the description.
  engine::Ref<UINavigationDialogParent> navigationDialog;
  engine::Ref<UITab> shopTab;
  engine::Ref<UINavigationButton> reloadItemsButton;

  void RefreshList();
  void ReloadWindow();
  void ShowBuyDialog();
  void BuySelectedItem();
  void ToggleMoneyGemPrices();
  void DialogRefreshListShow();
  void DialogRefreshListBuy();
  void OnMoneyChange(PlayerEquipment* sender, const MoneyChangedEventArgs& args);
  // An offer dialog's store button: the gem store, with the starter pack preselected when its
  // dialog was the one open.
  void ShowInAppTab();
  void ShowStarterPackDialog();
  void ShowNextPurchaseBonusDialog();
  // Each dialog closed; its button stays shown exactly while its offer can be bought.
  void HideStarterPackDialog();
  void HideNextPurchaseBonusDialog();
  // The rows made by the last refresh, in order.
  std::vector<UIItemShopSlot*> Rows() const;
  PlayerEquipment* Equipment();
  // Places the row at `index` in the list and its parts within it.
  static void PlaceRow(engine::SceneObject& row, std::size_t index);
  static void PlaceRowParts(engine::SceneObject& row);

  // The hooks of the rewarded refresh offer.
  static const char* AdPlacementName() { return "shop_refresh"; }
  std::int32_t ReloadPriceCalculation();
  void MoneyReward();
  void WatchAdReward();
  void ReloadParentAfterReward() { ReloadWindow(); }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  bool AnyDialogShown() const;
  void RefreshOfferButtons();
  // Left of the shop's tab lies the first row; above the refresh and the offer buttons the last.
  void LinkNavigation();
  void UpdateOffers();
  // The first presentation of an offer, 0.01 s of real time after the list opens.
  engine::Routine PresentSoon(bool starterPack);
  void ShowNotEnoughGems(std::int64_t gems);
  engine::EventToken moneyToken_ = 0;
  PlayerEquipment* subscribed_ = nullptr;
};

// One row of the shop: its widgets are the row's children "Icon", "IconBorder", "Element",
// "SelectionBorder", "Name", "Price", "MoneyIcon" and "GemIcon", found by name so that copies of
// the template draw into themselves.
class UIItemShopSlot : public engine::Component {
 public:
  engine::Ref<UIShopList> parentList;
  std::shared_ptr<CustomItem> item;

  void AssignItem(const std::shared_ptr<CustomItem>& newItem);
  void SelectItem();
  void BuyItem();
  engine::ui::Text* NameText() const;
  engine::ui::Text* PriceText() const;
  engine::SceneObject* Part(const char* name) const;
};

// The row's navigation button, on the row itself (so that copies of the template click their own
// row): a click selects the row.
class UISelectableShopSlot : public UINavigationButton {
 public:
  engine::Ref<UIItemShopSlot> lootSlot;  // the row; its own object's when unset
  void OnClick();

 protected:
  void Awake() override;
  // Relinks its navigation 0.01 s of real time later, once the list has laid its rows out.
  void OnEnable() override;

 private:
  engine::Routine RelinkSoon();
};

}  // namespace game
