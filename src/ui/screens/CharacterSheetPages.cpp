/*
 * Builds the object trees of the shop page and the stats page in code and connects their buttons
 * to the components that handle them. AddShopList makes the list, its row template and its
 * description first, and then has AddBuyDialogs add the hidden dialogs, which reuse that
 * description. AddStatsPanel does the same job for the stats from a small table. Both add their
 * component to the page passed in and return a reference to it, while Bind links the clicks so
 * that they do not outlive their target.
 */
#include "ui/screens/CharacterSheetPages.h"

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/framework/UINavigationWidgets.h"
#include "ui/screens/LayoutHelpers.h"
#include "ui/screens/UIBuyDialogs.h"
#include "ui/screens/UIItemDescription.h"
#include "ui/screens/UIShopList.h"
#include "ui/screens/UIStatsPanel.h"

namespace game {

namespace {

using layout::Child;
using layout::ChildWith;

// The scene's binding of a button to a member of the component it serves.
template <class T>
void Bind(engine::ui::Button& button, T& target, void (T::*action)()) {
  // The handler keeps a Ref and not a raw pointer, so a click after the target is gone finds null
  // and does nothing. Callers that bind an inherited method name T themselves: for UIBuyDialog
  // with UIDialogBase::Hide the two arguments would deduce different types and the call would not
  // compile.
  button.onClick.Add([self = engine::Ref<T>(&target), action] {
    if (T* t = self.Get()) (t->*action)();
  });
}

// Callers add components and children to the returned object while it is inactive, so a dialog or
// template is complete before it is first shown.
engine::SceneObject& Inactive(engine::SceneObject& parent, const char* name) {
  engine::SceneObject& object = Child(parent, name);
  object.SetActive(false);
  return object;
}

// The images, texts and icons of the row are not assigned to fields here, unlike the parts of the
// dialogs, so their names are the only handle on them; renaming one needs a matching change
// wherever it is looked up.
void AddRowTemplate(UIShopList& list, engine::SceneObject& page) {
  engine::SceneObject& row = Inactive(page, "ShopRow");
  row.AddComponent<UIItemShopSlot>();
  row.AddComponent<UISelectableShopSlot>();
  for (const char* image : {"Icon", "IconBorder", "Element", "SelectionBorder"})
    ChildWith<engine::ui::Image>(row, image);
  for (const char* text : {"Name", "Price"}) ChildWith<engine::ui::Text>(row, text);
  for (const char* icon : {"MoneyIcon", "GemIcon"}) Child(row, icon);
  // The template stays inactive beside the root and not under it, so the root starts with no rows.
  list.rowTemplate = &row;
  list.shopListRoot = &Child(page, "ShopListRoot").transform();
}

// Needs list.itemDescription to be set already, because both buy dialogs take it over from the
// list and so share one description with the page.
void AddBuyDialogs(UIShopList& list, engine::SceneObject& page) {
  UIBuyDialog& full = Inactive(page, "BuyDialog").AddComponent<UIBuyDialog>();
  full.itemDescription = list.itemDescription;
  full.price = &ChildWith<engine::ui::Text>(full.sceneObject(), "Price");
  full.gemIcon = &Child(full.sceneObject(), "GemIcon");
  full.moneyIcon = &Child(full.sceneObject(), "MoneyIcon");
  // Buying is handled by the list, which knows the selected item, while the close button only
  // hides its own dialog. The discount dialog below is wired the same way.
  Bind<UIShopList>(ChildWith<UINavigationButton>(full.sceneObject(), "BuyButton"), list, &UIShopList::BuySelectedItem);
  Bind<UIDialogBase>(ChildWith<UINavigationButton>(full.sceneObject(), "CloseButton"), full, &UIDialogBase::Hide);
  list.buyDialog = &full;

  UIBuyDiscountDialog& discount = Inactive(page, "BuyDiscountDialog").AddComponent<UIBuyDiscountDialog>();
  discount.itemDescription = list.itemDescription;
  engine::ui::Slider& slider = ChildWith<engine::ui::Slider>(discount.sceneObject(), "DiscountSlider");
  slider.wholeNumbers = true;
  // The slider moves in whole steps, but its maximum is 0 at this point; a usable range has to be
  // set before it can select a discount.
  slider.maxValue = 0.0f;
  discount.discountSlider = &slider;
  discount.discountPercentageText = &ChildWith<engine::ui::Text>(discount.sceneObject(), "Discount");
  discount.moneyPanel = &Child(discount.sceneObject(), "MoneyPanel");
  // The money and gem texts are both called "Price" but sit under different panels, so the names
  // do not clash.
  discount.moneyPriceText = &ChildWith<engine::ui::Text>(*discount.moneyPanel, "Price");
  discount.gemPanel = &Child(discount.sceneObject(), "GemPanel");
  discount.gemPriceText = &ChildWith<engine::ui::Text>(*discount.gemPanel, "Price");
  UINavigationButton& buy = ChildWith<UINavigationButton>(discount.sceneObject(), "BuyButton");
  discount.buyButton = &buy;
  Bind<UIShopList>(buy, list, &UIShopList::BuySelectedItem);
  Bind<UIDialogBase>(ChildWith<UINavigationButton>(discount.sceneObject(), "CloseButton"), discount, &UIDialogBase::Hide);
  list.buyDiscountDialog = &discount;

  UINotEnoughGoldDialog& noGold = Inactive(page, "NotEnoughGoldDialog").AddComponent<UINotEnoughGoldDialog>();
  UINavigationButton& more = ChildWith<UINavigationButton>(noGold.sceneObject(), "GetMoreGoldButton");
  // The dialog keeps a reference to this button as well as receiving its click; the button of the
  // gems dialog below is only bound.
  noGold.getMoreGoldButton = &more;
  Bind<UINotEnoughGoldDialog>(more, noGold, &UINotEnoughGoldDialog::GetMoreGold);
  Bind<UIDialogBase>(ChildWith<UINavigationButton>(noGold.sceneObject(), "CloseButton"), noGold, &UIDialogBase::Hide);
  list.notEnoughGoldDialog = &noGold;

  UINotEnoughGemsDialog& noGems = Inactive(page, "NotEnoughGemsDialog").AddComponent<UINotEnoughGemsDialog>();
  Bind<UINotEnoughGemsDialog>(ChildWith<UINavigationButton>(noGems.sceneObject(), "GetMoreGemsButton"), noGems,
                              &UINotEnoughGemsDialog::GetMoreGems);
  Bind<UIDialogBase>(ChildWith<UINavigationButton>(noGems.sceneObject(), "CloseButton"), noGems, &UIDialogBase::Hide);
  list.notEnoughGemsDialog = &noGems;

  UIBuyDescriptionDialog& refresh = Inactive(page, "RefreshListDialog").AddComponent<UIBuyDescriptionDialog>();
  refresh.price = &ChildWith<engine::ui::Text>(refresh.sceneObject(), "Price");
  // Confirms the refresh that the page's RefreshButton offers: that button calls
  // DialogRefreshListShow, and this one calls DialogRefreshListBuy.
  Bind<UIShopList>(ChildWith<UINavigationButton>(refresh.sceneObject(), "BuyButton"), list, &UIShopList::DialogRefreshListBuy);
  Bind<UIDialogBase>(ChildWith<UINavigationButton>(refresh.sceneObject(), "CloseButton"), refresh, &UIDialogBase::Hide);
  list.refreshListDialog = &refresh;
}

}  // namespace

UIShopList& AddShopList(engine::SceneObject& page) {
  UIShopList& list = page.AddComponent<UIShopList>();
  AddRowTemplate(list, page);
  // Must come before AddBuyDialogs, which copies this reference into two dialogs; the other way
  // round they would receive an unset one.
  list.itemDescription = &ChildWith<UIItemDescription>(page, "Description");
  UINavigationButton& buy = ChildWith<UINavigationButton>(page, "BuyButton");
  list.buyButton = &buy;
  list.buyButtonText = &ChildWith<engine::ui::Text>(buy.sceneObject(), "Price");
  list.gemIcon = &Child(buy.sceneObject(), "GemIcon");
  list.moneyIcon = &Child(buy.sceneObject(), "MoneyIcon");
  // The page's own button only opens a dialog. The purchase goes through BuySelectedItem, which is
  // bound to the buttons inside the dialogs.
  Bind<UIShopList>(buy, list, &UIShopList::ShowBuyDialog);
  Bind<UIShopList>(ChildWith<UINavigationButton>(page, "RefreshButton"), list, &UIShopList::DialogRefreshListShow);
  Bind<UIShopList>(ChildWith<UINavigationButton>(page, "PriceToggle"), list, &UIShopList::ToggleMoneyGemPrices);
  AddBuyDialogs(list, page);
  return list;
}

UIStatsPanel& AddStatsPanel(engine::SceneObject& page) {
  UIStatsPanel& panel = page.AddComponent<UIStatsPanel>();
  panel.pointsToSpent = &ChildWith<engine::ui::Text>(page, "PointsToSpend");
  // Pointers to members let one loop wire all the stats. A row ties together the name of the line,
  // the fields for its value and button, and the method a click calls, so these must belong to the
  // same stat: a mixed-up row would compile and raise the wrong one.
  struct Row {
    const char* name;
    engine::Ref<engine::ui::Text> UIStatsPanel::*value;
    engine::Ref<engine::ui::Button> UIStatsPanel::*add;
    void (UIStatsPanel::*increase)();
  };
  const Row rows[] = {
      {"Strength", &UIStatsPanel::strengthValue, &UIStatsPanel::strengthAddButton, &UIStatsPanel::IncreaseStrength},
      {"Dexterity", &UIStatsPanel::dexterityValue, &UIStatsPanel::dexterityAddButton, &UIStatsPanel::IncreaseDexterity},
      {"Vitality", &UIStatsPanel::vitalityValue, &UIStatsPanel::vitalityAddButton, &UIStatsPanel::IncreaseVitality},
      {"Intelligence", &UIStatsPanel::intelligenceValue, &UIStatsPanel::intelligenceAddButton,
       &UIStatsPanel::IncreaseIntelligence}};
  for (const Row& row : rows) {
    engine::SceneObject& line = Child(page, row.name);
    panel.*row.value = &ChildWith<engine::ui::Text>(line, "Value");
    UINavigationButton& add = ChildWith<UINavigationButton>(line, "AddButton");
    panel.*row.add = &add;
    Bind<UIStatsPanel>(add, panel, row.increase);
  }
  // The reset button starts inactive, so it stays out of sight until something activates it.
  engine::SceneObject& reset = Inactive(page, "ResetStatsButton");
  panel.resetStatsButton = &reset.AddComponent<UINavigationButton>();
  return panel;
}

}  // namespace game
