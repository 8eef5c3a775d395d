#include "ui/screens/sheet/CharacterSheetPages.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "combat/PlayerSkills.h"
#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/TomeLocalizedBehaviour.h"
#include "online/monetization/AdLoadingIconScript.h"
#include "online/monetization/CustomDailyGemsProduct.h"
#include "online/monetization/CustomProduct.h"
#include "online/monetization/CustomStarterPackProduct.h"
#include "online/monetization/GemStoreControls.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/monetization/RewardedAdDialogs.h"
#include "online/monetization/UIInaAppPurchasePanel.h"
#include "stats/RPGConst.h"
#include "types/GamePrefKey.h"
#include "ui/framework/CardGrid.h"
#include "ui/framework/ScreenRects.h"
#include "ui/framework/TextWidgets.h"
#include "ui/framework/UINavigationWidgets.h"
#include "ui/framework/LayoutHelpers.h"
#include "ui/screens/sheet/UIInfoPanel.h"
#include "ui/screens/sheet/UISkillsMeleeButton.h"
#include "ui/screens/inventory/InventoryWindowLayout.h"
#include "ui/screens/inventory/UIBuyDialogs.h"
#include "ui/screens/inventory/UIItemDescription.h"
#include "ui/screens/inventory/UIShopList.h"
#include "ui/screens/sheet/UISkillsPanel.h"
#include "ui/screens/sheet/UIStatsPanel.h"

namespace game {

namespace {

using layout::Child;
using layout::ChildWith;

// The scene's binding of a button to a member of the component it serves.
template <class T>
void Bind(engine::ui::Button& button, T& target, void (T::*action)()) {
  button.onClick.Add([self = engine::Ref<T>(&target), action] {
    if (T* t = self.Get()) (t->*action)();
  });
}

// A dialog over the middle of a sheet's page (1280 x 768).
constexpr layout::Box kDialogBox{240, 134, 800, 500};

engine::SceneObject& Inactive(engine::SceneObject& parent, const char* name) {
  engine::SceneObject& object = Child(parent, name);
  object.SetActive(false);
  return object;
}

// The dialog that tells the gems are short and leads to the gem shop.
// A button's label in the player's language, over the whole button but a margin.
engine::ui::Text& ButtonLabel(engine::SceneObject& button, const char* phrase) {
  engine::SceneObject& label = Child(button, "Text");
  engine::ui::Text& text = label.AddComponent<engine::ui::Text>();
  text.alignment = engine::ui::TextAnchor::MiddleCenter;
  label.AddComponent<TomeLocalizedText>().PhraseName(phrase);
  engine::ui::RectTransform& rect = layout::RectOf(label);
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.offsetMin = {10, 5};
  rect.offsetMax = {-10, -5};
  return text;
}

UINotEnoughGemsDialog& AddNotEnoughGemsDialog(engine::SceneObject& page) {
  return game::AddNotEnoughGemsDialog(page, "NotEnoughGemsDialog");
}

// A price confirmation whose buy button confirms to its owner.
template <class Owner>
UIBuyDescriptionDialog& AddPriceDialog(engine::SceneObject& page, const char* name, Owner& owner,
                                       void (Owner::*confirm)()) {
  return game::AddPriceDialog(page, name, [self = engine::Ref<Owner>(&owner), confirm] {
    if (Owner* o = self.Get()) (o->*confirm)();
  });
}

// The gem price of a reset offers the gold-or-ad dialog instead: its button closes the price and
// opens that dialog.
void LeadToGoldOrAd(UIBuyDescriptionDialog& price, engine::SceneObject& goldOrAd) {
  ChildWith<UINavigationButton>(price.sceneObject(), "GoldOrAdButton")
      .onClick.Add([price = engine::Ref<UIBuyDescriptionDialog>(&price), goldOrAd = engine::Ref<engine::SceneObject>(&goldOrAd)] {
        if (UIBuyDescriptionDialog* p = price.Get()) p->Hide();
        if (engine::SceneObject* o = goldOrAd.Get()) o->SetActive(true);
      });
  layout::Dialog(price.sceneObject(), kDialogBox, {"Price"}, {"BuyButton", "GoldOrAdButton"});
}

// The texts and the buttons of an ad connection, laid out at `box`. Its views take turns: the
// connection's text with its dots over Cancel and the privacy choices while the ad is fetched; the failure's
// reason or the success object alone, each over the whole room of the texts. The skill reset's
// connection offers no privacy choices.
enum class Consent { Offered, None };
void AddConnectionTexts(AdConnectionDialogBase& connection, layout::Box box, Consent offered = Consent::Offered) {
  engine::SceneObject& object = connection.sceneObject();
  connection.connectionText = &ChildWith<engine::ui::Text>(object, "ConnectionText");
  connection.dotsText = &ChildWith<engine::ui::Text>(object, "DotsText");
  connection.failureText = &ChildWith<engine::ui::Text>(object, "FailureText");
  connection.successText = &Inactive(object, "SuccessText");
  engine::SceneObject& cancel = Inactive(object, "CancelButton");
  UINavigationButton& button = cancel.AddComponent<UINavigationButton>();
  ButtonLabel(cancel, "general__cancel");
  connection.cancelButton = &button;
  Bind<AdConnectionDialogBase>(button, connection, &AdConnectionDialogBase::HideAdConnectionDialog);
  if (offered == Consent::Offered) {
    // Beside Cancel when no video comes and the privacy choices may be why: they open from here.
    engine::SceneObject& consent = Inactive(object, "ConsentButton");
    UINavigationButton& consentButton = consent.AddComponent<UINavigationButton>();
    ButtonLabel(consent, "main__general__ad_connection_dialog__consent_button");
    connection.consentButton = &consentButton;
    Bind<AdConnectionDialogBase>(consentButton, connection, &AdConnectionDialogBase::ShowConsentOptionsMenu);
    layout::Dialog(object, box, {"ConnectionText", "DotsText"}, {"CancelButton", "ConsentButton"});
  } else {
    layout::Dialog(object, box, {"ConnectionText", "DotsText"}, {"CancelButton"});
  }
  const layout::Box texts = layout::DialogTextRoom(box);
  layout::PlaceAll(object, {{"FailureText", texts}, {"SuccessText", texts}});
}

void AddRowTemplate(UIShopList& list, engine::SceneObject& page) {
  engine::SceneObject& row = Inactive(page, "ShopRow");
  row.AddComponent<UIItemShopSlot>();
  row.AddComponent<UISelectableShopSlot>();
  for (const char* image : {"Icon", "IconBorder", "Element", "SelectionBorder"})
    ChildWith<engine::ui::Image>(row, image);
  for (const char* text : {"Name", "Price"}) ChildWith<engine::ui::Text>(row, text);
  for (const char* icon : {"MoneyIcon", "GemIcon"}) Child(row, icon);
  list.rowTemplate = &row;
  // The rows fill a scroll view down the left of the page, from the top; the template keeps the
  // first row's place (hidden, it only lends the copies their parts).
  engine::SceneObject& view = Child(page, "ShopList");
  layout::Place(view, {20, 20, UIShopList::kRowWidth, 640});
  engine::ui::ScrollRect& scroll = view.AddComponent<engine::ui::ScrollRect>();
  scroll.horizontal = false;
  scroll.normalizedPosition = {0.0f, 1.0f};
  engine::SceneObject& content = Child(view, "ShopListRoot");
  scroll.content = &layout::Place(content, {0, 0, UIShopList::kRowWidth, 0});
  list.scrollTransform = &scroll;
  list.shopListRoot = &content.transform();
  layout::Place(row, {20, 20, UIShopList::kRowWidth, UIShopList::kRowHeight});
  UIShopList::PlaceRowParts(row);
}

void AddBuyDialogs(UIShopList& list, engine::SceneObject& page) {
  UIBuyDialog& full = Inactive(page, "BuyDialog").AddComponent<UIBuyDialog>();
  full.itemDescription = list.itemDescription;
  full.price = &ChildWith<engine::ui::Text>(full.sceneObject(), "Price");
  full.gemIcon = &Child(full.sceneObject(), "GemIcon");
  full.moneyIcon = &Child(full.sceneObject(), "MoneyIcon");
  Bind<UIShopList>(ChildWith<UINavigationButton>(full.sceneObject(), "BuyButton"), list, &UIShopList::BuySelectedItem);
  Bind<UIDialogBase>(ChildWith<UINavigationButton>(full.sceneObject(), "CloseButton"), full, &UIDialogBase::Hide);
  list.buyDialog = &full;

  UIBuyDiscountDialog& discount = Inactive(page, "BuyDiscountDialog").AddComponent<UIBuyDiscountDialog>();
  discount.itemDescription = list.itemDescription;
  engine::ui::Slider& slider = ChildWith<engine::ui::Slider>(discount.sceneObject(), "DiscountSlider");
  slider.wholeNumbers = true;
  slider.maxValue = 0.0f;
  discount.discountSlider = &slider;
  discount.discountPercentageText = &ChildWith<engine::ui::Text>(discount.sceneObject(), "Discount");
  discount.moneyPanel = &Child(discount.sceneObject(), "MoneyPanel");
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
  noGold.getMoreGoldButton = &more;
  Bind<UINotEnoughGoldDialog>(more, noGold, &UINotEnoughGoldDialog::GetMoreGold);
  Bind<UIDialogBase>(ChildWith<UINavigationButton>(noGold.sceneObject(), "CloseButton"), noGold, &UIDialogBase::Hide);
  list.notEnoughGoldDialog = &noGold;

  list.notEnoughGemsDialog = &AddNotEnoughGemsDialog(page);
  list.refreshListDialog = &AddPriceDialog(page, "RefreshListDialog", list, &UIShopList::DialogRefreshListBuy);

  // The buy dialog: the price with its coin or gem beside it over the buy button; the discount's
  // slider and percentage over the gold and gem prices; the gold shortage leads to more gold.
  layout::Dialog(full.sceneObject(), kDialogBox, {"Price"}, {"BuyButton"});
  layout::PlaceAll(full.sceneObject(), {{"MoneyIcon", {660, 40, 48, 48}}, {"GemIcon", {660, 40, 48, 48}}});
  layout::Dialog(discount.sceneObject(), kDialogBox, {"Discount"}, {"BuyButton"});
  layout::PlaceAll(discount.sceneObject(), {{"DiscountSlider", {60, 150, 680, 60}},
                                            {"MoneyPanel", {60, 240, 320, 80}},
                                            {"MoneyPanel/Price", {0, 0, 320, 80}},
                                            {"GemPanel", {420, 240, 320, 80}},
                                            {"GemPanel/Price", {0, 0, 320, 80}}});
  layout::Dialog(noGold.sceneObject(), kDialogBox, {}, {"GetMoreGoldButton"});
}

// One of the gem store's timed offers under the list: its button opens its dialog, whose store
// button leads to the gem store and whose close button hides it. The two buttons share the row
// under the list, side by side (only one shows at a time).
void AddOffer(UIShopList& list, engine::SceneObject& page, layout::Box at, const char* button, const char* dialog,
              const char* description, void (UIShopList::*show)(), void (UIShopList::*hide)(),
              engine::Ref<UINavigationButton>& buttonRef, engine::Ref<engine::ui::Text>& textRef,
              engine::Ref<engine::SceneObject>& dialogRef) {
  engine::SceneObject& buttonObject = Inactive(page, button);
  UINavigationButton& open = buttonObject.AddComponent<UINavigationButton>();
  buttonRef = &open;
  textRef = &ChildWith<engine::ui::Text>(buttonObject, "Text");
  Bind<UIShopList>(open, list, show);
  engine::SceneObject& dialogObject = Inactive(page, dialog);
  dialogRef = &dialogObject;
  engine::SceneObject& text = Child(dialogObject, "Description");
  text.AddComponent<engine::ui::Text>();
  text.AddComponent<TomeLocalizedText>().PhraseName(description);
  UINavigationButton& toStore = ChildWith<UINavigationButton>(dialogObject, "GemStoreButton");
  ButtonLabel(toStore.sceneObject(), "main__tabs__shop__offer_dialog__gem_store_button");
  Bind<UIShopList>(toStore, list, &UIShopList::ShowInAppTab);
  Bind<UIShopList>(ChildWith<UINavigationButton>(dialogObject, "CloseButton"), list, hide);
  layout::Place(buttonObject, at);
  layout::Place(textRef->sceneObject(), {10, 5, at.w - 20, at.h - 10});
  layout::Dialog(dialogObject, kDialogBox, {"Description"}, {"GemStoreButton"});
}

}  // namespace

UIShopList& AddShopList(engine::SceneObject& page) {
  // The page's dialog root comes first, so that it takes the focus before the list, enabled after
  // it, moves it onto its new first row; the sheet's tabs stay reachable from the page.
  UINavigationDialogParent& navigation = page.AddComponent<UINavigationDialogParent>();
  navigation.navigationRestrictionAllowTab = true;
  UIShopList& list = page.AddComponent<UIShopList>();
  list.navigationDialog = &navigation;
  AddRowTemplate(list, page);
  list.itemDescription = &ChildWith<UIItemDescription>(page, "Description");
  UINavigationButton& buy = ChildWith<UINavigationButton>(page, "BuyButton");
  list.buyButton = &buy;
  list.buyButtonText = &ChildWith<engine::ui::Text>(buy.sceneObject(), "Price");
  list.gemIcon = &Child(buy.sceneObject(), "GemIcon");
  list.moneyIcon = &Child(buy.sceneObject(), "MoneyIcon");
  Bind<UIShopList>(buy, list, &UIShopList::ShowBuyDialog);
  UINavigationButton& refresh = ChildWith<UINavigationButton>(page, "RefreshButton");
  list.reloadItemsButton = &refresh;
  Bind<UIShopList>(refresh, list, &UIShopList::DialogRefreshListShow);
  Bind<UIShopList>(ChildWith<UINavigationButton>(page, "PriceToggle"), list, &UIShopList::ToggleMoneyGemPrices);
  AddBuyDialogs(list, page);
  constexpr float kOfferW = (UIShopList::kRowWidth - 20) / 2;
  AddOffer(list, page, {20, 672, kOfferW, 80}, "StarterPackButton", "StarterPackDialog", "main__tabs__shop__starter_pack_dialog",
           &UIShopList::ShowStarterPackDialog, &UIShopList::HideStarterPackDialog, list.starterPackButton,
           list.starterPackButtonText, list.starterPackDialog);
  AddOffer(list, page, {40 + kOfferW, 672, kOfferW, 80}, "NextPurchaseButton", "NextPurchaseBonusDialog", "main__tabs__shop__next_purchase_bonus_dialog",
           &UIShopList::ShowNextPurchaseBonusDialog, &UIShopList::HideNextPurchaseBonusDialog, list.nextPurchaseButton,
           list.nextPurchaseButtonText, list.nextPurchaseBonusDialog);
  // The picked item's description on the right, the buy button under it, then the refresh and the
  // gold-or-gems switch side by side.
  layout::PlaceAll(page, {{"Description", {680, 20, 580, 440}},
                          {"BuyButton", {680, 480, 580, 110}},
                          {"BuyButton/Price", {120, 10, 340, 90}},
                          {"BuyButton/MoneyIcon", {470, 31, 48, 48}},
                          {"BuyButton/GemIcon", {470, 31, 48, 48}},
                          {"RefreshButton", {680, 610, 280, 110}},
                          {"PriceToggle", {980, 610, 280, 110}}});
  return list;
}

namespace {

// The stat reset's dialogs: the gem price, the not-enough-gems dialog, the notice of items taken
// off, and the offer of the same reset for gold or a rewarded ad with its ad connection.
void AddStatResetDialogs(UIStatsPanel& panel, engine::SceneObject& page) {
  UIBuyDescriptionDialog& price = AddPriceDialog(page, "BuyResetDialog", panel, &UIStatsPanel::DialogBuyReset);
  panel.buyResetDialog = &price;
  panel.notEnoughGemsDialog = &AddNotEnoughGemsDialog(page);
  panel.unusableItemsDialog = &Inactive(page, "UnusableItemsDialog");
  const auto parent = std::make_shared<RewardedAdParentOf<UIStatsPanel>>(panel);
  UIRewardedAdDialog& offer = Inactive(page, "ResetStatsOfferDialog").AddComponent<UIRewardedAdDialog>();
  offer.parent = parent;
  offer.moneyText = &ChildWith<engine::ui::Text>(offer.sceneObject(), "Money");
  offer.rewardedAdText = &ChildWith<engine::ui::Text>(offer.sceneObject(), "RewardedAdText");
  UINavigationButton& pay = ChildWith<UINavigationButton>(offer.sceneObject(), "BuyButton");
  offer.buyButton = &pay;
  offer.buyButtonText = &ChildWith<engine::ui::Text>(pay.sceneObject(), "Price");
  Bind<UIRewardedAdDialog>(pay, offer, &UIRewardedAdDialog::ReloadForMoney);
  UINavigationButton& watch = ChildWith<UINavigationButton>(offer.sceneObject(), "WatchAdButton");
  offer.watchAddButton = &watch;
  Bind<UIRewardedAdDialog>(watch, offer, &UIRewardedAdDialog::ReloadWatchAd);
  Bind<UIRewardedAdDialog>(ChildWith<UINavigationButton>(offer.sceneObject(), "CloseButton"), offer,
                           &UIRewardedAdDialog::HideRewardedAdDialog);
  UIAdConnectionDialog& connection = Inactive(page, "ResetStatsAdConnectionDialog").AddComponent<UIAdConnectionDialog>();
  connection.parent = parent;
  connection.rewardedAdDialog = &offer;
  offer.adConnectionDialog = &connection;
  AddConnectionTexts(connection, kDialogBox);
  layout::Dialog(offer.sceneObject(), kDialogBox, {"Money", "RewardedAdText"}, {"BuyButton", "WatchAdButton"});
  layout::Place(*panel.unusableItemsDialog, kDialogBox);
  LeadToGoldOrAd(price, offer.sceneObject());
}

}  // namespace

namespace {

// The attributes in a column on the left, each with its value, its explanation's button and its
// add button; the reset under them; the hero's figures in a column on the right.
void LayOutStatsPage(engine::SceneObject& page) {
  constexpr float kLineW = 560, kLineH = 96, kLinePitch = 112;
  layout::PlaceAll(page, {{"PointsToSpend", {40, 24, kLineW, 64}}, {"ResetStatsButton", {40, 570, kLineW, 96}}});
  float y = 112;
  for (const char* line : {"Strength", "Dexterity", "Vitality", "Intelligence"}) {
    engine::SceneObject* row = layout::FindPath(page, line);
    if (!row) continue;
    layout::Place(*row, {40, y, kLineW, kLineH});
    // The explanation opens under its line, over the next one.
    layout::PlaceAll(*row, {{"Value", {0, 0, 300, kLineH}},
                            {"InfoButton", {320, 8, 80, 80}},
                            {"AddButton", {470, 8, 80, 80}},
                            {"Tooltip", {0, kLineH, kLineW, 72}},
                            {"Tooltip/Text", {8, 4, kLineW - 16, 64}}});
    y += kLinePitch;
  }
  engine::SceneObject* info = layout::FindPath(page, "InfoPanel");
  if (!info) return;
  layout::Place(*info, {660, 24, 580, 720});
  // The figures are drawn from doubled fonts at half scale, for sharper small text; the groups
  // give each label its box back.
  layout::GroupColumn(*info, {"PlayerName", "PlayerClass", "Level", "Health", "Energy", "MeleeDamage", "RangedDamageLabel",
                              "RangedDamage", "Armor", "CriticalChance", "MagicResistance", "Dodge", "Physical", "MagicFind",
                              "GoldFind", "ExperiencePanel", "NextLevelPanel"},
                      0, 580, 38, 4);
  for (const auto& [panel, label] : {std::pair{"ExperiencePanel", "Experience"}, std::pair{"NextLevelPanel", "NextLevel"}})
    if (engine::SceneObject* holder = layout::FindPath(*info, panel)) layout::GroupColumn(*holder, {label}, 0, 580, 38, 0);
  if (!info->GetComponent<TextAutoScaler>()) info->AddComponent<TextAutoScaler>();
}

}  // namespace

UIStatsPanel& AddStatsPanel(engine::SceneObject& page) {
  UIStatsPanel& panel = page.AddComponent<UIStatsPanel>();
  panel.pointsToSpent = &ChildWith<engine::ui::Text>(page, "PointsToSpend");
  struct Row {
    const char* name;
    engine::Ref<engine::ui::Text> UIStatsPanel::*value;
    engine::Ref<engine::ui::Button> UIStatsPanel::*add;
    void (UIStatsPanel::*increase)();
    engine::Ref<TooltipScript> UIStatsPanel::*tooltip;
    const char* phrase;
    const char* explanation;
  };
  const Row rows[] = {
      {"Strength", &UIStatsPanel::strengthValue, &UIStatsPanel::strengthAddButton, &UIStatsPanel::IncreaseStrength,
       &UIStatsPanel::tooltipStrength, "character__stats__tooltip__strength",
       "Strength raises the damage of your melee attacks."},
      {"Dexterity", &UIStatsPanel::dexterityValue, &UIStatsPanel::dexterityAddButton, &UIStatsPanel::IncreaseDexterity,
       &UIStatsPanel::tooltipDexterity, "character__stats__tooltip__dexterity",
       "Dexterity raises your chance to dodge and to strike critically."},
      {"Vitality", &UIStatsPanel::vitalityValue, &UIStatsPanel::vitalityAddButton, &UIStatsPanel::IncreaseVitality,
       &UIStatsPanel::tooltipVitality, "character__stats__tooltip__vitality", "Vitality raises your health."},
      {"Intelligence", &UIStatsPanel::intelligenceValue, &UIStatsPanel::intelligenceAddButton,
       &UIStatsPanel::IncreaseIntelligence, &UIStatsPanel::tooltipIntelligence, "character__stats__tooltip__intelligence",
       "Intelligence raises your energy and the power of your spells."}};
  for (const Row& row : rows) {
    engine::SceneObject& line = Child(page, row.name);
    panel.*row.value = &ChildWith<engine::ui::Text>(line, "Value");
    engine::SceneObject& addObject = Child(line, "AddButton");
    addObject.AddComponent<engine::ui::Image>();  // the start level pulses it
    UINavigationButton& add = addObject.AddComponent<UINavigationButton>();
    panel.*row.add = &add;
    Bind<UIStatsPanel>(add, panel, row.increase);
    // A press on the attribute's name shows or hides what it gives; the panel hides the
    // explanations whenever it opens.
    TooltipScript& tip = line.AddComponent<TooltipScript>();
    engine::SceneObject& tooltip = Inactive(line, "Tooltip");
    engine::SceneObject& text = Child(tooltip, "Text");
    text.AddComponent<engine::ui::Text>().text = row.explanation;
    TomeLocalizedText& localized = text.AddComponent<TomeLocalizedText>();
    localized.phraseName = row.phrase;
    localized.FallbackText = row.explanation;
    tip.tooltip = &tooltip;
    Bind<TooltipScript>(ChildWith<UINavigationButton>(line, "InfoButton"), tip, &TooltipScript::ToggleTooltip);
    panel.*row.tooltip = &tip;
  }
  engine::SceneObject& reset = Inactive(page, "ResetStatsButton");
  UINavigationButton& resetButton = reset.AddComponent<UINavigationButton>();
  panel.resetStatsButton = &resetButton;
  Bind<UIStatsPanel>(resetButton, panel, &UIStatsPanel::DialogResetShow);
  AddStatResetDialogs(panel, page);
  AddInfoPanel(page);
  LayOutStatsPage(page);
  return panel;
}

namespace {

using TreeSkill = engine::Ref<CustomSkill> PlayerSkills::*;
using TreeIcon = engine::Ref<engine::SceneObject> UISkillsPanel::*;

// Block B, column C of the tree: the skill and the panel's icon of it, in the tree's order.
struct TreePlace {
  const char* name;
  TreeSkill skill;
  TreeIcon icon;
};
constexpr TreePlace kTree[] = {
    {"Icon1_1", &PlayerSkills::skill1_1, &UISkillsPanel::icon1_1}, {"Icon1_2", &PlayerSkills::skill1_2, &UISkillsPanel::icon1_2},
    {"Icon1_3", &PlayerSkills::skill1_3, &UISkillsPanel::icon1_3}, {"Icon1_4", &PlayerSkills::skill1_4, &UISkillsPanel::icon1_4},
    {"Icon2_1", &PlayerSkills::skill2_1, &UISkillsPanel::icon2_1}, {"Icon2_2", &PlayerSkills::skill2_2, &UISkillsPanel::icon2_2},
    {"Icon2_3", &PlayerSkills::skill2_3, &UISkillsPanel::icon2_3}, {"Icon2_4", &PlayerSkills::skill2_4, &UISkillsPanel::icon2_4},
    {"Icon3_1", &PlayerSkills::skill3_1, &UISkillsPanel::icon3_1}, {"Icon3_2", &PlayerSkills::skill3_2, &UISkillsPanel::icon3_2},
    {"Icon3_3", &PlayerSkills::skill3_3, &UISkillsPanel::icon3_3}, {"Icon3_4", &PlayerSkills::skill3_4, &UISkillsPanel::icon3_4},
    {"Icon4_1", &PlayerSkills::skill4_1, &UISkillsPanel::icon4_1}, {"Icon4_2", &PlayerSkills::skill4_2, &UISkillsPanel::icon4_2},
    {"Icon4_3", &PlayerSkills::skill4_3, &UISkillsPanel::icon4_3}, {"Icon4_4", &PlayerSkills::skill4_4, &UISkillsPanel::icon4_4}};

void AddTreeIcons(UISkillsPanel& panel, engine::SceneObject& page) {
  engine::SceneObject& tree = Child(page, "Tree");
  for (const TreePlace& place : kTree) {
    engine::SceneObject& icon = Child(tree, place.name);
    icon.AddComponent<engine::ui::Image>();
    UINavigationButton& button = icon.AddComponent<UINavigationButton>();
    ChildWith<engine::ui::Text>(icon, "Rank");
    for (const char* border : {"SelectionBorder", "ActiveBorder", "PassiveBorder", "SelectedBorder", "NavigationBorder"})
      ChildWith<engine::ui::Image>(icon, border);
    panel.*place.icon = &icon;
    // A click shows the skill at the icon's place of the hero's tree.
    button.onClick.Add([self = engine::Ref<UISkillsPanel>(&panel), skill = place.skill,
                        iconRef = engine::Ref<engine::SceneObject>(&icon)] {
      UISkillsPanel* p = self.Get();
      PlayerSkills* skills = p ? p->skills.Get() : nullptr;
      if (!skills) return;
      p->ShowSkillInfo((skills->*skill).Get());
      p->lastSelectedSkillIcon = iconRef;
    });
  }
}

void AddSelectedSkill(UISkillsPanel& panel, engine::SceneObject& page) {
  engine::SceneObject& info = Inactive(page, "SelectedSkill");
  panel.selectedSkillPanel = &info;
  panel.selectedSkillIcon = &ChildWith<engine::ui::Image>(info, "Icon");
  const std::pair<engine::Ref<engine::ui::Text> UISkillsPanel::*, const char*> texts[] = {
      {&UISkillsPanel::selectedSkillName, "Name"},
      {&UISkillsPanel::selectedSkillDescription, "Description"},
      {&UISkillsPanel::selectedSkillRank, "Rank"},
      {&UISkillsPanel::selectedSkillRankDescription, "RankDescription"},
      {&UISkillsPanel::selectedSkillRequiredLevel, "RequiredLevel"},
      {&UISkillsPanel::selectedSkillRequiredSkill, "RequiredSkill"},
      {&UISkillsPanel::selectedSkillCooldownText, "Cooldown"},
      {&UISkillsPanel::selectedSkillEnergyRequiredText, "Energy"},
      {&UISkillsPanel::selectedSkillStatus, "Status"}};
  for (const auto& [field, name] : texts) panel.*field = &ChildWith<engine::ui::Text>(info, name);
  // The rank texts scroll inside their own rectangle.
  engine::SceneObject& ranks = Child(info, "RankScroll");
  panel.rankScrollRect = &ranks.AddComponent<engine::ui::RectTransform>();
  engine::Transform& rankTexts = panel.selectedSkillRankDescription->transform();
  rankTexts.SetParent(&ranks.transform(), false);
  panel.rankScrollTransform = &rankTexts;
  UINavigationButton& plus = ChildWith<UINavigationButton>(info, "PlusButton");
  panel.selectedSkillPlusButton = &plus;
  Bind<UISkillsPanel>(plus, panel, &UISkillsPanel::AddSkillPoint);
  UINavigationButton& select = ChildWith<UINavigationButton>(info, "SelectButton");
  panel.selectedSkillSelectButton = &select;
  Bind<UISkillsPanel>(select, panel, &UISkillsPanel::ShowSlotSelection);
}

void AddSkillSlots(UISkillsPanel& panel, engine::SceneObject& page) {
  // The points' line is hidden with its box's parent while a slot is chosen.
  engine::SceneObject& points = Child(Child(page, "PointsPanel"), "PointsBox");
  panel.pointsToSpent = &ChildWith<engine::ui::Text>(points, "Points");
  panel.hintText = &ChildWith<engine::ui::Text>(page, "Hint");
  engine::SceneObject& choice = Inactive(page, "SlotSelection");
  panel.slotSelectionPanel = &choice;
  Bind<UISkillsPanel>(ChildWith<UINavigationButton>(choice, "CloseButton"), panel, &UISkillsPanel::HideSlotSelection);
  engine::Ref<UISkillsButton> UISkillsPanel::*slots[] = {&UISkillsPanel::skillSlot1, &UISkillsPanel::skillSlot2,
                                                         &UISkillsPanel::skillSlot3, &UISkillsPanel::skillSlot4,
                                                         &UISkillsPanel::skillSlot5};
  engine::SceneObject& row = Child(page, "SkillSlots");
  for (int s = 1; s <= 5; ++s) {
    UISkillsButton& slot = ChildWith<UISkillsButton>(row, "SkillSlot" + std::to_string(s));
    slot.slot = s;
    slot.skillsPanel = &panel;
    engine::SceneObject& widget = Child(slot.sceneObject(), "Button");
    widget.AddComponent<engine::ui::Image>();
    UINavigationButton& button = widget.AddComponent<UINavigationButton>();
    slot.button = &button;
    Bind<UISkillsButton>(button, slot, &UISkillsButton::SelectSlot);
    slot.selectionBorder = &Inactive(slot.sceneObject(), "SelectionBorder");
    slot.blinkingBorder = &Inactive(slot.sceneObject(), "BlinkingBorder");
    engine::SceneObject& remove = Inactive(slot.sceneObject(), "DeleteButton");
    Bind<UISkillsButton>(remove.AddComponent<UINavigationButton>(), slot, &UISkillsButton::UnsetSkill);
    slot.deleteButton = &remove;
    panel.*slots[s - 1] = &slot;
  }
}

// The skill reset's dialogs: the gem price, the not-enough-gems dialog, and the reset for gold
// beside the rewarded ad, whose button starts the skill reset's ad connection.
void AddSkillResetDialogs(UISkillsPanel& panel, engine::SceneObject& page) {
  UIBuyDescriptionDialog& price = AddPriceDialog(page, "BuyResetDialog", panel, &UISkillsPanel::DialogBuyReset);
  panel.buyResetDialog = &price;
  panel.notEnoughGemsDialog = &AddNotEnoughGemsDialog(page);
  engine::SceneObject& object = Inactive(page, "ResetSkillsDialog");
  UIResetSkillsDialog& gold = object.AddComponent<UIResetSkillsDialog>();
  gold.parent = &panel;
  panel.resetSkillsDialog = &object;
  gold.moneyText = &ChildWith<engine::ui::Text>(object, "Money");
  UINavigationButton& pay = ChildWith<UINavigationButton>(object, "BuyButton");
  gold.buyButton = &pay;
  engine::SceneObject& label = Child(pay.sceneObject(), "Price");
  label.AddComponent<engine::ui::Text>();
  label.AddComponent<TomeLocalizedTextArgs>().FallbackText = "{0}";
  gold.buyButtonText = &label;
  const engine::Ref<UIResetSkillsDialog> goldRef(&gold);
  pay.onClick.Add([goldRef] {
    if (UIResetSkillsDialog* d = goldRef.Get()) d->ReloadForMoney();
  });
  ChildWith<UINavigationButton>(object, "CloseButton").onClick.Add([goldRef] {
    if (UIResetSkillsDialog* d = goldRef.Get()) d->sceneObject().SetActive(false);
  });
  UIAdConnectionSkills& connection = Inactive(page, "ResetSkillsAdConnectionDialog").AddComponent<UIAdConnectionSkills>();
  connection.parent = &panel;
  connection.dialog = &gold;
  AddConnectionTexts(connection, kDialogBox, Consent::None);
  UINavigationButton& watch = ChildWith<UINavigationButton>(object, "WatchAdButton");
  gold.watchAddButton = &watch;
  watch.onClick.Add([connectionRef = engine::Ref<UIAdConnectionSkills>(&connection)] {
    UIAdConnectionSkills* c = connectionRef.Get();
    if (!c) return;
    c->sceneObject().SetActive(true);
    c->ShowDialog();
  });
  layout::Dialog(object, kDialogBox, {"Money"}, {"BuyButton", "WatchAdButton"});
  LeadToGoldOrAd(price, object);
}

// The tree's four rows of four on the left with the points under them, the picked skill on the
// right, the melee slot and the five slots along the bottom, the reset in the bottom-right.
void LayOutSkillsPage(engine::SceneObject& page) {
  constexpr float kIcon = 112, kPitch = 130;
  layout::PlaceAll(page, {{"Tree", {40, 20, 4 * kPitch, 4 * kPitch}},
                          {"PointsPanel", {40, 556, 520, 48}},
                          {"PointsPanel/PointsBox", {0, 0, 520, 48}},
                          {"PointsPanel/PointsBox/Points", {0, 0, 520, 48}},
                          {"SelectedSkill", {640, 20, 600, 510}},
                          {"SelectedSkill/Icon", {0, 0, 100, 100}},
                          {"SelectedSkill/Name", {120, 0, 480, 50}},
                          {"SelectedSkill/Rank", {120, 50, 480, 50}},
                          {"SelectedSkill/Description", {0, 110, 600, 90}},
                          {"SelectedSkill/RequiredLevel", {0, 205, 290, 40}},
                          {"SelectedSkill/RequiredSkill", {310, 205, 290, 40}},
                          {"SelectedSkill/Cooldown", {0, 250, 290, 40}},
                          {"SelectedSkill/Energy", {310, 250, 290, 40}},
                          {"SelectedSkill/Status", {0, 295, 600, 40}},
                          {"SelectedSkill/RankScroll", {0, 340, 600, 60}},
                          {"SelectedSkill/RankScroll/RankDescription", {0, 0, 600, 60}},
                          {"SelectedSkill/PlusButton", {0, 414, 290, 96}},
                          {"SelectedSkill/SelectButton", {310, 414, 290, 96}},
                          {"SlotSelection", {640, 20, 600, 510}},
                          {"SlotSelection/CloseButton", {520, 0, 80, 80}},
                          {"Hint", {640, 544, 600, 60}},
                          {"MeleeSlot", {40, 656, 90, 90}},
                          {"MeleeSlot/MeleeButton", {0, 0, 90, 90}},
                          {"SkillSlots", {150, 616, 540, 130}},
                          {"ResetSkillsButton", {960, 650, 280, 96}}});
  if (engine::SceneObject* tree = layout::FindPath(page, "Tree"))
    for (const TreePlace& place : kTree) {
      // "IconB_C": row B, column C.
      const float row = static_cast<float>(place.name[4] - '1'), column = static_cast<float>(place.name[6] - '1');
      layout::PlaceAll(*tree, {{place.name, {column * kPitch, row * kPitch, kIcon, kIcon}}});
    }
  if (engine::SceneObject* slots = layout::FindPath(page, "SkillSlots"))
    for (int s = 1; s <= 5; ++s) {
      const std::string name = "SkillSlot" + std::to_string(s);
      engine::SceneObject* slot = layout::FindPath(*slots, name.c_str());
      if (!slot) continue;
      // The remove button above the slot's button; the borders over the button.
      layout::Place(*slot, {static_cast<float>(s - 1) * 110, 0, 90, 130});
      layout::PlaceAll(*slot, {{"DeleteButton", {25, 0, 40, 36}},
                               {"Button", {0, 40, 90, 90}},
                               {"SelectionBorder", {0, 40, 90, 90}},
                               {"BlinkingBorder", {0, 40, 90, 90}}});
    }
}

}  // namespace

UISkillsPanel& AddSkillsPanel(engine::SceneObject& page) {
  UISkillsPanel& panel = page.AddComponent<UISkillsPanel>();
  AddTreeIcons(panel, page);
  AddSelectedSkill(panel, page);
  AddSkillSlots(panel, page);
  AddSkillsMeleeButton(page);
  UINavigationButton& reset = Inactive(page, "ResetSkillsButton").AddComponent<UINavigationButton>();
  panel.resetSkillsButton = &reset;
  Bind<UISkillsPanel>(reset, panel, &UISkillsPanel::DialogResetShow);
  AddSkillResetDialogs(panel, page);
  LayOutSkillsPage(page);
  return panel;
}

namespace {

constexpr engine::Color kRibbonColor{0.85f, 0.65f, 0.1f, 1};
constexpr engine::Color kBonusRibbonColor{0.8f, 0.15f, 0.15f, 1};

// The phrase keys of a card: its title, the selected product's description and buy label, the
// text after a purchase and the ribbon; a key left empty is one the kind does not ask for.
struct ProductTexts {
  const char* title;
  const char* description;
  const char* button;
  const char* success;
  const char* rybbon;
};

// A product card: its title, price and selection border, clicked to select it.
template <class Slot>
Slot& AddProductCard(UIInaAppPurchasePanel& panel, engine::SceneObject& list, const char* name,
                     const std::string& productName, std::int32_t gems, float usdPrice, const ProductTexts& texts) {
  engine::SceneObject& card = Child(list, name);
  Slot& slot = card.AddComponent<Slot>();
  slot.parentWindow = &panel;
  if (!productName.empty()) slot.productName = productName;
  if (gems > 0) slot.gemCount = gems;
  slot.usdPrice = usdPrice;
  slot.titleKey = texts.title;
  slot.descriptionKey = texts.description;
  slot.buttonKey = texts.button;
  slot.successTextKey = texts.success;
  slot.rybbonKey = texts.rybbon;
  slot.productTitle = &ChildWith<engine::ui::Text>(card, "Title");
  slot.price = &ChildWith<engine::ui::Text>(card, "Price");
  slot.selectionBorder = &Inactive(card, "SelectionBorder");
  // The ribbon across the card's top: the value or the time left, as the kind words it.
  if (*texts.rybbon) {
    engine::SceneObject& ribbon = Child(card, "Ribbon");
    ribbon.AddComponent<engine::ui::Image>().color = kRibbonColor;
    slot.rybbon = &ribbon;
    slot.rybbonText = &ChildWith<engine::ui::Text>(ribbon, "Text");
    slot.rybbonText->alignment = engine::ui::TextAnchor::MiddleCenter;
  }
  UISelectableProductSlot& button = card.AddComponent<UISelectableProductSlot>();
  button.productSlot = &slot;
  return slot;
}

// A package that takes the next purchase's bonus: while it runs, the bonus ribbon with the time
// left stands in for the value ribbon and a line strikes the old gem count through.
void AddBonusRibbon(CustomProduct& slot) {
  engine::SceneObject& card = slot.sceneObject();
  slot.allowNextPurchaseBonus = true;
  engine::SceneObject& ribbon = Inactive(card, "BonusRibbon");
  ribbon.AddComponent<engine::ui::Image>().color = kBonusRibbonColor;
  slot.nextPurchaseBonusRybbon = &ribbon;
  slot.nextPurchaseRybbonText = &ChildWith<engine::ui::Text>(ribbon, "Text");
  slot.nextPurchaseRybbonText->alignment = engine::ui::TextAnchor::MiddleCenter;
  engine::SceneObject& strike = Inactive(card, "StrikeThrough");
  strike.AddComponent<engine::ui::Image>().color = kBonusRibbonColor;
  slot.strikeThrough = &strike;
}

}  // namespace

UIInaAppPurchasePanel& AddGemStorePanel(engine::SceneObject& page) {
  UIInaAppPurchasePanel& panel = page.AddComponent<UIInaAppPurchasePanel>();
  // Laid out on the sheet's page (1280 x 768), which the sheet places under its tabs.
  layout::RectOf(page);
  engine::SceneObject& list = Child(page, "Products");
  panel.content = &layout::RectOf(list);
  struct Package {
    const char* card;
    const char* product;
    std::int32_t gems;
    float usd;
  };
  constexpr Package kPackages[] = {{"Gems300", "300 Gems", 300, 2.99f},    {"Gems500", "500 Gems", 500, 4.99f},
                                   {"Gems1200", "1200 Gems", 1200, 9.99f}, {"Gems2600", "2600 Gems", 2600, 19.99f},
                                   {"Gems5000", "5000 Gems", 5000, 34.99f}, {"Gems7500", "7500 Gems", 7500, 49.99f}};
  // The two timed offers: their ribbons count down the time left.
  CustomStarterPackProduct& starter = AddProductCard<CustomStarterPackProduct>(
      panel, list, "StarterPack", InAppPurchaseManager::kStarterPackProduct, 0, 4.99f,
      {"inapp__product11__title", "inapp__product11__description", "inapp__product11__button",
       "inapp__product11__success", "inapp__product__rybbon__time_left"});
  starter.priceTextKey = "inapp__product11__price";
  panel.starterPackProduct = &starter;
  NextPurchaseBonusProduct& bonusOffer = AddProductCard<NextPurchaseBonusProduct>(
      panel, list, "NextPurchaseBonus", "", 0, 0,
      {"inapp__product12__title", "inapp__product12__description", "inapp__product12__button", "",
       "inapp__product__rybbon__time_left"});
  bonusOffer.priceTextKey = "inapp__product12__price";
  // Both offers' cards go when their time is up while the tab is open; the tab's opening shows
  // them again while they run.
  starter.disableWhenCanBuyFalse = bonusOffer.disableWhenCanBuyFalse = true;
  // While it runs the bonus card stands first, beside the packages it adds to.
  bonusOffer.keepPriorityOrder = true;
  panel.nextPurchaseBonusProduct = &bonusOffer;
  // Every gem package reads the same phrases with its own counts.
  constexpr ProductTexts kPackageTexts{"inapp__product01__title", "inapp__product01__description",
                                       "inapp__product01__button", "inapp__product01__success",
                                       "inapp__product01__rybbon"};
  for (const Package& p : kPackages) {
    CustomProduct& slot = AddProductCard<CustomProduct>(panel, list, p.card, p.product, p.gems, p.usd, kPackageTexts);
    if (p.gems >= 1200) AddBonusRibbon(slot);
  }
  CustomPermanentProduct& noAds = AddProductCard<CustomPermanentProduct>(
      panel, list, "NoAds", InAppPurchaseManager::kNoAdsProduct, 0, 3.99f,
      {"inapp__product04__title", "inapp__product04__description", "inapp__product04__button",
       "inapp__product04__success", ""});
  noAds.gamePrefCacheKey = GamePrefKey::PRODUCT_OWNED_CACHE_NO_ADS;
  panel.dailyGemsProduct = &AddProductCard<CustomDailyGemsProduct>(
      panel, list, "DailyGems", "", 0, 4.99f,
      {"inapp__product03__title", "inapp__product03__description", "inapp__product03__button",
       "inapp__product03__success", ""});
  // Its success text is the ad dialog's own reward phrase.
  panel.watchAdProduct = &AddProductCard<CustomWatchAdProduct>(
      panel, list, "WatchAd", "", 10, 0,
      {"inapp__product02__title", "inapp__product02__description", "inapp__product02__button", "",
       "inapp__product02__rybbon"});
  panel.buyForGemProduct = &AddProductCard<CustomBuyForGemProduct>(
      panel, list, "GoldForGems", "", 50, 0,
      {"inapp__product05__title", "inapp__product05__description", "inapp__product05__button",
       "inapp__product05__success", ""});
  ReorderProductsOnSale& reorder = list.AddComponent<ReorderProductsOnSale>();
  reorder.parentWindow = &panel;

  panel.selectedProductDescriptionText = &ChildWith<engine::ui::Text>(page, "Description");
  engine::SceneObject& nothingSelected = Child(page, "NothingSelected");
  panel.nothingSelectedDescriptionText = &nothingSelected.AddComponent<engine::ui::Text>();
  nothingSelected.AddComponent<TomeLocalizedText>().PhraseName("inapp__nothing_selected");
  UINavigationButton& buy = ChildWith<UINavigationButton>(page, "BuyButton");
  panel.selectedProductButton = &buy;
  panel.selectedProductButtonText = &ChildWith<engine::ui::Text>(buy.sceneObject(), "Text");
  Bind<UIInaAppPurchasePanel>(buy, panel, &UIInaAppPurchasePanel::BuySelectedProduct);
  panel.loadingPurchaseButtonCircle = &Inactive(page, "LoadingCircle");

  // The restore control, with its own spinner.
  engine::SceneObject& restoreArea = Child(page, "Restore");
  IOSRestorePurchases& restore = restoreArea.AddComponent<IOSRestorePurchases>();
  UINavigationButton& restoreButton = ChildWith<UINavigationButton>(restoreArea, "RestoreButton");
  ButtonLabel(restoreButton.sceneObject(), "inapp__restore_purchases_button");
  restore.restoreButton = &restoreButton.sceneObject();
  restore.loadingCircle = &Inactive(restoreArea, "LoadingCircle");
  Bind<IOSRestorePurchases>(restoreButton, restore, &IOSRestorePurchases::Restore);

  // The next-purchase bonus offer, shown when the tab opens while it may be offered.
  // Its button leads to the packages that take the bonus (first in the list while it runs).
  engine::SceneObject& bonus = Inactive(page, "NextPurchaseBonusDialog");
  panel.nextPurchaseBonusDialog = &bonus;
  engine::SceneObject& bonusTitle = Child(bonus, "Title");
  bonusTitle.AddComponent<engine::ui::Text>().alignment = engine::ui::TextAnchor::MiddleCenter;
  bonusTitle.AddComponent<TomeLocalizedText>().PhraseName("inapp__next_purchase_bonus_dialog__title");
  engine::SceneObject& bonusText = Child(bonus, "Description");
  bonusText.AddComponent<engine::ui::Text>();
  TomeLocalizedTextArgs& bonusArgs = bonusText.AddComponent<TomeLocalizedTextArgs>();
  bonusArgs.PhraseName("inapp__next_purchase_bonus_dialog__description");
  bonusArgs.SetArg(RPGConst::NEXT_PURCHASE_BONUS_GEM_PERCENTAGE, 0);
  const engine::Ref<engine::SceneObject> bonusRef(&bonus);
  UINavigationButton& toPackages = ChildWith<UINavigationButton>(bonus, "GemPackagesButton");
  ButtonLabel(toPackages.sceneObject(), "inapp__next_purchase_bonus_dialog__button");
  toPackages.onClick.Add([bonusRef, offerRef = engine::Ref<NextPurchaseBonusProduct>(&bonusOffer)] {
    if (engine::SceneObject* d = bonusRef.Get()) d->SetActive(false);
    if (NextPurchaseBonusProduct* o = offerRef.Get()) o->SetScrollToTheEnd();
  });
  UINavigationButton& bonusClose = ChildWith<UINavigationButton>(bonus, "CloseButton");
  bonusClose.onClick.Add([bonusRef] {
    if (engine::SceneObject* d = bonusRef.Get()) d->SetActive(false);
  });
  layout::Dialog(bonus, {240, 84, 800, 600}, {"Title", "Description"}, {"GemPackagesButton"});

  // The watch-ad slot's offer and its connection dialog; the panel is their parent.
  UIRewardedAdDialog& offer = Inactive(page, "GemStoreOfferDialog").AddComponent<UIRewardedAdDialog>();
  offer.rewardedAdText = &ChildWith<engine::ui::Text>(offer.sceneObject(), "RewardedAdText");
  TomeLocalizedTextArgs& rewardArgs = offer.rewardedAdText->sceneObject().AddComponent<TomeLocalizedTextArgs>();
  rewardArgs.PhraseName("inapp__watch_ad_dialog__text");
  rewardArgs.SetArg(panel.watchAdProduct->gemCount, 0);
  panel.rewardSuccessTextArgs = &rewardArgs;
  UINavigationButton& watch = ChildWith<UINavigationButton>(offer.sceneObject(), "WatchAdButton");
  ButtonLabel(watch.sceneObject(), "inapp__watch_ad_dialog__button");
  offer.watchAddButton = &watch;
  Bind<UIRewardedAdDialog>(watch, offer, &UIRewardedAdDialog::ReloadWatchAd);
  Bind<UIRewardedAdDialog>(ChildWith<UINavigationButton>(offer.sceneObject(), "CloseButton"), offer,
                           &UIRewardedAdDialog::HideRewardedAdDialog);
  UIAdConnectionDialog& connection = Inactive(page, "GemStoreAdConnectionDialog").AddComponent<UIAdConnectionDialog>();
  connection.rewardedAdDialog = &offer;
  offer.adConnectionDialog = &connection;
  constexpr layout::Box kConnectionBox{340, 184, 600, 400};
  AddConnectionTexts(connection, kConnectionBox);
  // The success view is the reward the purchase or the ad brought, in the success object's room.
  engine::SceneObject& reward = Child(*connection.successText, "RewardSuccessText");
  engine::ui::Text& rewardText = reward.AddComponent<engine::ui::Text>();
  rewardText.alignment = engine::ui::TextAnchor::MiddleCenter;
  connection.rewardSuccessText = &rewardText;
  const layout::Box room = layout::DialogTextRoom(kConnectionBox);
  layout::Place(reward, {0, 0, room.w, room.h});
  // The rewarded ad's state while the ad is fetched: online, asked for, loaded.
  engine::SceneObject& status = Child(connection.sceneObject(), "AdStatus");
  AdLoadingIconScript& icons = status.AddComponent<AdLoadingIconScript>();
  icons.onlineIcon = &ChildWith<engine::ui::Image>(status, "Online");
  icons.requestedIcon = &ChildWith<engine::ui::Image>(status, "Requested");
  icons.loadedIcon = &ChildWith<engine::ui::Image>(status, "Loaded");
  panel.rewardedAdDialog = &offer;
  // Offline the restore shows the connection's failure view, as a purchase does.
  restore.rewardedAdDialog = &offer.sceneObject();
  panel.resetTimersButton = &Inactive(page, "ResetTimersButton");

  // The developer's store check along the bottom: buy No Ads or 500 gems, list the catalogue.
  engine::SceneObject& storeTest = Child(page, "StoreTest");
  InAppPurchaseScript& storeScript = storeTest.AddComponent<InAppPurchaseScript>();
  engine::SceneObject& controls = Inactive(storeTest, "Controls");
  storeScript.controls = &controls;
  storeScript.text = &ChildWith<engine::ui::Text>(controls, "Catalogue");
  Bind<InAppPurchaseScript>(ChildWith<UINavigationButton>(controls, "BuyNoAdsButton"), storeScript,
                            &InAppPurchaseScript::PurchaseTestNonConsumableProduct);
  Bind<InAppPurchaseScript>(ChildWith<UINavigationButton>(controls, "BuyGemsButton"), storeScript,
                            &InAppPurchaseScript::PurchaseTestConsumableProduct);
  Bind<InAppPurchaseScript>(ChildWith<UINavigationButton>(controls, "RefreshButton"), storeScript,
                            &InAppPurchaseScript::RefreshProducts);

  // Four columns of cards on the left, the selected product and its buttons on the right, the
  // dialogs over the middle of the page.
  layout::PlaceAll(page, {{"Products", {20, 20, 830, 640}},
                          {"Description", {870, 20, 390, 280}},
                          {"NothingSelected", {870, 20, 390, 280}},
                          {"BuyButton", {885, 320, 360, 100}},
                          {"BuyButton/Text", {20, 10, 320, 80}},
                          {"LoadingCircle", {1015, 320, 100, 100}},
                          {"Restore", {885, 450, 360, 200}},
                          {"Restore/RestoreButton", {0, 0, 360, 90}},
                          {"Restore/LoadingCircle", {130, 100, 100, 100}},
                          {"GemStoreOfferDialog", {240, 84, 800, 600}},
                          {"GemStoreOfferDialog/RewardedAdText", {40, 60, 720, 300}},
                          {"GemStoreOfferDialog/WatchAdButton", {200, 420, 400, 110}},
                          {"GemStoreOfferDialog/CloseButton", {700, 20, 80, 80}},
                          {"GemStoreAdConnectionDialog/AdStatus", {32, 16, 150, 40}},
                          {"GemStoreAdConnectionDialog/AdStatus/Online", {0, 0, 40, 40}},
                          {"GemStoreAdConnectionDialog/AdStatus/Requested", {55, 0, 40, 40}},
                          {"GemStoreAdConnectionDialog/AdStatus/Loaded", {110, 0, 40, 40}},
                          {"ResetTimersButton", {20, 680, 300, 70}},
                          {"StoreTest", {340, 670, 920, 90}},
                          {"StoreTest/Controls", {0, 0, 920, 90}},
                          {"StoreTest/Controls/BuyNoAdsButton", {0, 10, 200, 70}},
                          {"StoreTest/Controls/BuyGemsButton", {220, 10, 200, 70}},
                          {"StoreTest/Controls/RefreshButton", {440, 10, 200, 70}},
                          {"StoreTest/Controls/Catalogue", {660, 0, 260, 90}}});
  // The list is held at its box by its anchors, so that the panel's scroll back to the start
  // (its offsets' left and top to 0) leaves it there.
  engine::ui::RectTransform& listRect = layout::RectOf(list);
  const engine::Vec2 pageSize = layout::SizeOf(page);
  listRect.anchorMin = {20.0f / pageSize.x, 1.0f - 660.0f / pageSize.y};
  listRect.anchorMax = {850.0f / pageSize.x, 1.0f - 20.0f / pageSize.y};
  listRect.offsetMin = listRect.offsetMax = {0, 0};
  // Four columns of cards, the shown ones first: a hidden offer leaves no gap, and the packages the
  // running bonus puts first stand first.
  CardGrid& grid = list.AddComponent<CardGrid>();
  grid.Arrange();
  for (engine::Transform* card : list.transform().children()) {
    engine::SceneObject& cardObject = card->sceneObject();
    layout::PlaceAll(cardObject,
                     {{"Title", {10, 40, 180, 90}}, {"Price", {10, 135, 180, 50}}, {"SelectionBorder", {0, 0, 200, 200}}});
    // The ribbons across the top, the strike-through over the old count of the title's first line.
    for (const char* ribbon : {"Ribbon", "BonusRibbon"})
      if (engine::SceneObject* r = layout::FindPath(cardObject, ribbon)) {
        layout::Place(*r, {0, 0, 200, 34});
        layout::PlaceAll(*r, {{"Text", {6, 2, 188, 30}}});
      }
    if (engine::SceneObject* strike = layout::FindPath(cardObject, "StrikeThrough")) layout::Place(*strike, {10, 62, 70, 4});
  }
  return panel;
}

}  // namespace game
