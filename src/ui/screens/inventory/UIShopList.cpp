#include "ui/screens/inventory/UIShopList.h"

#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "foundation/TomeLocalizedBehaviour.h"
#include "items/CustomItemGenerator.h"
#include "items/ItemManager.h"
#include "items/PlayerEquipment.h"
#include "foundation/TomeLocalization.h"
#include "online/monetization/CustomStarterPackProduct.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "session/GameManager.h"
#include "session/GamePrefs.h"
#include "stats/RPGConst.h"
#include "types/CustomConstants.h"
#include "types/GamePrefKey.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/inventory/InventoryRules.h"
#include "ui/screens/inventory/UIBuyDialogs.h"
#include "ui/framework/ScreenRects.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/screens/inventory/UIItemDescription.h"
#include "ui/screens/sheet/UISwitchMenu.h"

namespace game {

namespace {

GuiManager* Gui() { return GuiManager::InstanceIfSet(); }
bool GemPrices() { return Gui() && Gui()->showGemPrice; }
CustomSellingItemType ShopKind() { return Gui() ? Gui()->shopItemTypeToShow : CustomSellingItemType::NONE; }
std::int64_t Gems() { return InAppPurchaseManager::IsInstanceSet() ? InAppPurchaseManager::GetCurrentGemCount() : 0; }

template <class T>
bool Shown(const engine::Ref<T>& dialog) {
  const T* d = dialog.Get();
  return d && d->sceneObject().activeInHierarchy();
}

void SetActive(engine::SceneObject* object, bool active) {
  if (object) object->SetActive(active);
}

bool Open(const engine::Ref<engine::SceneObject>& dialog) {
  const engine::SceneObject* d = dialog.Get();
  return d && d->activeInHierarchy();
}

template <class Product>
bool Buyable(const engine::Ref<Product>& product) {
  Product* p = product.Get();
  return p && p->CanBuy();
}

void ShowButton(const engine::Ref<UINavigationButton>& button, bool shown) {
  if (UINavigationButton* b = button.Get()) b->sceneObject().SetActive(shown);
}

bool ButtonShown(const engine::Ref<UINavigationButton>& button) {
  const UINavigationButton* b = button.Get();
  return b && b->sceneObject().activeSelf();
}

void Save(SaveReason reason) {
  if (GameManager::IsInstanceSet()) GameManager::Instance().SavePlayerToSaveGame(reason);
}

}  // namespace

// ---- List ----

PlayerEquipment* UIShopList::Equipment() {
  if (!player && CharacterManager::IsInstanceSet()) player = CharacterManager::GetPlayerCharacter();
  PlayerCharacter* hero = player.Get();
  return hero ? hero->equipment.Get() : nullptr;
}

void UIShopList::Start() { Equipment(); }

void UIShopList::OnEnable() {
  if (engine::ui::Button* button = buyButton.Get()) buyButtonBaseScale = button->transform().localScale();
  ReloadWindow();
  inventory::PlaySound("INVENTORY_NEXT");
  if (PlayerEquipment* gear = Equipment()) {
    subscribed_ = gear;
    moneyToken_ = gear->OnMoneyChange.Add(
        [this](PlayerEquipment* sender, const MoneyChangedEventArgs& args) { OnMoneyChange(sender, args); });
  }
  SetActive(starterPackDialog.Get(), false);
  SetActive(nextPurchaseBonusDialog.Get(), false);
  // At most one offer is presented for the first time, and only one that is not running already.
  if (!Buyable(nextPurchaseBonusProduct) && starterPackProduct && CustomStarterPackProduct::CanShowFirstOffer())
    StartRoutine(PresentSoon(true));
  else if (!Buyable(starterPackProduct) && nextPurchaseBonusProduct && NextPurchaseBonusProduct::CanShowFirstOffer())
    StartRoutine(PresentSoon(false));
}

engine::Routine UIShopList::PresentSoon(bool starterPack) {
  co_await engine::WaitForSecondsRealtime(0.01f);
  if (starterPack) {
    CustomStarterPackProduct::FirstOffer();
    ShowStarterPackDialog();
  } else {
    NextPurchaseBonusProduct::FirstOffer();
    ShowNextPurchaseBonusDialog();
  }
}

void UIShopList::RefreshOfferButtons() {
  const bool starter = Buyable(starterPackProduct);
  ShowButton(starterPackButton, starter);
  ShowButton(nextPurchaseButton, !starter && Buyable(nextPurchaseBonusProduct));
}

void UIShopList::ShowStarterPackDialog() {
  RefreshOfferButtons();
  SetActive(starterPackDialog.Get(), Buyable(starterPackProduct));
}

void UIShopList::ShowNextPurchaseBonusDialog() {
  RefreshOfferButtons();
  SetActive(nextPurchaseBonusDialog.Get(), Buyable(nextPurchaseBonusProduct));
}

void UIShopList::HideStarterPackDialog() {
  SetActive(starterPackDialog.Get(), false);
  RefreshOfferButtons();
}

void UIShopList::HideNextPurchaseBonusDialog() {
  SetActive(nextPurchaseBonusDialog.Get(), false);
  RefreshOfferButtons();
}

void UIShopList::ShowInAppTab() {
  if (Open(starterPackDialog)) {
    HideStarterPackDialog();
    GamePrefs::SaveBool(GamePrefKey::STARTER_PACK_PRESELECT, true);
  } else if (Open(nextPurchaseBonusDialog)) {
    HideNextPurchaseBonusDialog();
  }
  if (GuiManager* gui = Gui())
    if (UISwitchMenu* tabs = gui->characterTabs.Get()) tabs->ShowInAppTab();
}

// Each frame: a shown offer button counts its offer's time down; once the offer is over (bought or
// expired) its button goes and an open dialog of it closes.
void UIShopList::UpdateOffers() {
  if (ButtonShown(starterPackButton)) {
    ShowButton(nextPurchaseButton, false);
    if (CustomStarterPackProduct* starter = starterPackProduct.Get(); starter && starter->CanBuy()) {
      if (engine::ui::Text* label = starterPackButtonText.Get())
        label->text = TomeLocalization::GetTranslationText("main__tabs__shop__button__starter_pack",
                                                           {starter->RemainingTimeText()});
    } else {
      HideStarterPackDialog();
    }
  } else if (Open(starterPackDialog) && !Buyable(starterPackProduct)) {
    HideStarterPackDialog();
  }
  if (ButtonShown(nextPurchaseButton)) {
    if (NextPurchaseBonusProduct* next = nextPurchaseBonusProduct.Get(); next && next->CanBuy()) {
      if (engine::ui::Text* label = nextPurchaseButtonText.Get())
        label->text = TomeLocalization::GetTranslationText("main__tabs__shop__button__next_purchase_bonus",
                                                           {next->RemainingTimeText()});
    } else {
      HideNextPurchaseBonusDialog();
    }
  } else if (Open(nextPurchaseBonusDialog) && !Buyable(nextPurchaseBonusProduct)) {
    HideNextPurchaseBonusDialog();
  }
}

void UIShopList::OnDisable() {
  if (engine::ui::Button* button = buyButton.Get()) button->transform().SetLocalScale(buyButtonBaseScale);
  if (PlayerEquipment* gear = Equipment(); gear && gear == subscribed_) gear->OnMoneyChange.Remove(moneyToken_);
  subscribed_ = nullptr;
}

void UIShopList::OnMoneyChange(PlayerEquipment*, const MoneyChangedEventArgs&) { RefreshList(); }

std::vector<UIItemShopSlot*> UIShopList::Rows() const {
  std::vector<UIItemShopSlot*> rows;
  const engine::Transform* root = shopListRoot.Get();
  if (!root) return rows;
  for (engine::Transform* child : root->children())
    if (!engine::Runtime::Current().IsPendingDestroy(&child->sceneObject()))
      if (auto* row = child->sceneObject().GetComponent<UIItemShopSlot>()) rows.push_back(row);
  return rows;
}

void UIShopList::PlaceRow(engine::SceneObject& row, std::size_t index) {
  layout::Place(row, {0, static_cast<float>(index) * (kRowHeight + kRowGap), kRowWidth, kRowHeight});
  PlaceRowParts(row);
}

// The icon in its border at the left with the element's mark on its corner, the name, the price
// with its coin or gem at the right; the selection's border round the whole row.
void UIShopList::PlaceRowParts(engine::SceneObject& row) {
  layout::PlaceAll(row, {{"Icon", {12, 8, 72, 72}},
                         {"IconBorder", {12, 8, 72, 72}},
                         {"Element", {60, 8, 24, 24}},
                         {"SelectionBorder", {0, 0, kRowWidth, kRowHeight}},
                         {"Name", {100, 0, 330, kRowHeight}},
                         {"Price", {440, 0, 110, kRowHeight}},
                         {"MoneyIcon", {560, 24, 40, 40}},
                         {"GemIcon", {560, 24, 40, 40}}});
}

void UIShopList::RefreshList() {
  firstRow = nullptr;
  lastRow = nullptr;
  engine::Transform* root = shopListRoot.Get();
  if (root)
    for (engine::Transform* child : root->children()) engine::Runtime::Current().Destroy(&child->sceneObject());
  PlayerEquipment* gear = Equipment();
  std::vector<std::shared_ptr<CustomItem>> items;
  if (gear) items = gear->GetShopDisplayItems(ShopKind(), GemPrices());
  if (items.empty())
    if (UIItemDescription* description = itemDescription.Get()) description->Deselect();
  if (gear && root && rowTemplate) {
    // The content is as high as its rows, so that the view scrolls through all of them.
    layout::Place(root->sceneObject(), {0, 0, kRowWidth, static_cast<float>(items.size()) * (kRowHeight + kRowGap)});
    std::size_t placed = 0;
    for (const auto& item : items) {
      engine::SceneObject& object = engine::Runtime::Current().Instantiate(*rowTemplate, root);
      object.transform().SetLocalScale({1, 1, 1});
      auto* row = object.GetComponent<UIItemShopSlot>();
      if (!row) continue;
      PlaceRow(object, placed++);
      row->parentList = this;
      row->AssignItem(item);
      object.SetActive(true);
      if (!firstRow) firstRow = row;
      lastRow = row;
    }
    if (UIItemShopSlot* first = firstRow.Get()) first->SelectItem();
  }
  RefreshOfferButtons();
  LinkNavigation();

  if (engine::ui::Button* button = buyButton.Get()) {
    button->sceneObject().SetActive(!items.empty());
    const UIItemDescription* description = itemDescription.Get();
    if (const CustomItem* shown = description ? description->selectedItem.get() : nullptr) {
      if (engine::ui::Text* label = buyButtonText.Get())
        label->text = std::to_string(GemPrices() ? shown->GemPrice() : shown->price);
      SetActive(gemIcon.Get(), GemPrices());
      SetActive(moneyIcon.Get(), !GemPrices());
    }
  }
}

// The rows form a column with the buy button to their right; under the last row lie the offer
// buttons (one shows at a time), and above them and the refresh button the last row again; left
// of the shop's tab lies the first row.
void UIShopList::LinkNavigation() {
  UISelectableShopSlot* first = nullptr;
  UISelectableShopSlot* last = nullptr;
  for (UIItemShopSlot* row : Rows()) {
    UISelectableShopSlot* slot = row->GetComponent<UISelectableShopSlot>();
    if (!slot) continue;
    slot->Clear();
    if (last) {
      last->AddDownSelectable(slot, false);
      slot->AddUpSelectable(last, false);
    }
    if (engine::ui::Button* buy = buyButton.Get()) slot->AddRightSelectable(buy, false);
    if (!first) first = slot;
    last = slot;
  }
  if (last)
    for (const engine::Ref<UINavigationButton>* offer : {&starterPackButton, &nextPurchaseButton})
      if (UINavigationButton* b = offer->Get()) last->AddDownSelectable(b, false);
  if (UINavigationDialogParent* dialog = navigationDialog.Get(); dialog && first) {
    dialog->initialSelection = first;
    dialog->SetInitialSelection();
  }
  if (UITab* tab = shopTab.Get()) {
    tab->ClearLeftSelectables();
    if (first) tab->AddLeftSelectable(first, false);
  }
  for (const engine::Ref<UINavigationButton>* button : {&reloadItemsButton, &starterPackButton, &nextPurchaseButton})
    if (UINavigationButton* b = button->Get()) {
      b->ClearUpSelectables();
      if (last) b->AddUpSelectable(last, false);
    }
  // Right of the starter pack's button the bonus's, when it shows, else the refresh button.
  for (const engine::Ref<UINavigationButton>* offer : {&starterPackButton, &nextPurchaseButton})
    if (UINavigationButton* b = offer->Get()) {
      b->ClearRightSelectables();
      if (offer == &starterPackButton && nextPurchaseButton) b->AddRightSelectable(nextPurchaseButton.Get(), false);
      if (reloadItemsButton) b->AddRightSelectable(reloadItemsButton.Get(), false);
    }
}

void UIShopList::ReloadWindow() {
  RefreshList();
  anyLootBought = false;
  if (engine::ui::ScrollRect* scroll = scrollTransform.Get()) scroll->normalizedPosition.y = 1.0f;
}

void UIShopList::ToggleMoneyGemPrices() {
  if (GuiManager* gui = Gui()) gui->showGemPrice = !gui->showGemPrice;
  ReloadWindow();
}

bool UIShopList::AnyDialogShown() const {
  return Shown(buyDialog) || Shown(notEnoughGemsDialog) || Shown(notEnoughGoldDialog) || Shown(refreshListDialog) ||
         Shown(buyDiscountDialog) || Open(starterPackDialog) || Open(nextPurchaseBonusDialog);
}

void UIShopList::Update() {
  UpdateOffers();
  const bool forbid = AnyDialogShown();
  if (GuiManager* gui = Gui()) gui->forbidTabSwitch = forbid;
  engine::ui::Button* button = buyButton.Get();
  if (!button) return;
  const UIItemDescription* description = itemDescription.Get();
  const bool pulse = button->sceneObject().activeInHierarchy() && button->interactable && description &&
                     description->selectedItem && !forbid;
  const float factor =
      pulse ? 1.0f + 0.05f * (0.5f + 0.5f * std::sin(4.0f * engine::Time::unscaledTime())) : 1.0f;
  button->transform().SetLocalScale(buyButtonBaseScale * factor);
}

// ---- Buying ----

void UIShopList::ShowBuyDialog() {
  PlayerEquipment* gear = Equipment();
  const UIItemDescription* description = itemDescription.Get();
  const std::shared_ptr<CustomItem> item = description ? description->selectedItem : nullptr;
  if (!gear || !item) return;
  if (!gear->HasEmptyInventorySlot()) {
    if (GuiManager* gui = Gui()) gui->ShowInventoryIsFullErrorMessage();
    return;
  }
  const bool elixir = dynamic_cast<const CustomPermanentStatElixir*>(item.get()) != nullptr;
  if (GemPrices() || elixir) {
    if (UIBuyDialog* dialog = buyDialog.Get()) dialog->Show(item, GemPrices());
  } else if (UIBuyDiscountDialog* dialog = buyDiscountDialog.Get()) {
    dialog->Show(item);
  }
}

void UIShopList::ShowNotEnoughGems(std::int64_t gems) {
  if (CustomConstants::ENABLE_INAPPS) {
    if (UINotEnoughGemsDialog* dialog = notEnoughGemsDialog.Get()) dialog->Show(gems);
  } else if (GuiManager* gui = Gui()) {
    gui->ShowImportantMessage("main__tabs__not_enough_gems_dialog_description", GuiManager::Duration::LONG,
                              GuiManager::Priority::HIGH, {gems});
  }
}

void UIShopList::BuySelectedItem() {
  PlayerEquipment* gear = Equipment();
  const UIItemDescription* description = itemDescription.Get();
  const std::shared_ptr<CustomItem> item = description ? description->selectedItem : nullptr;
  if (!gear || !item) return;
  UIBuyDialog* full = buyDialog.Get();
  if (GemPrices()) {
    const std::int32_t gemPrice = item->GemPrice();
    if (full) full->Hide();
    if (PlayerEquipment::HasEnoughGems(gemPrice)) {
      if (full) full->BuySelectedItem();
      RefreshList();
    } else {
      ShowNotEnoughGems(gemPrice);
    }
    return;
  }
  if (dynamic_cast<const CustomPermanentStatElixir*>(item.get())) {
    const bool covered = gear->money >= item->price;
    if (covered && full) full->BuySelectedItem();
    if (full) full->Hide();
    if (covered)
      RefreshList();
    else if (UINotEnoughGoldDialog* dialog = notEnoughGoldDialog.Get())
      dialog->Show(item->price, false);
    return;
  }
  UIBuyDiscountDialog* discount = buyDiscountDialog.Get();
  if (!discount) return;
  // The gold is tested against what the purchase charges, the discounted price, and that amount
  // is the one named when it is short.
  const std::int32_t charged = discount->moneyBuyPrice;
  if (discount->GoldCoversCharge()) {
    discount->BuySelectedItem();
    RefreshList();
    Save(SaveReason::SHOP_ITEM_SELECTED_BOUGHT);
    discount->sceneObject().SetActive(false);
  } else {
    discount->Hide();
    if (UINotEnoughGoldDialog* dialog = notEnoughGoldDialog.Get()) dialog->Show(charged, true);
  }
}

// ---- Refreshing the assortment ----

void UIShopList::DialogRefreshListShow() {
  UIBuyDescriptionDialog* dialog = refreshListDialog.Get();
  if (!dialog) return;
  // The shared confirmation dialog says "refresh" here instead of its general "buy".
  for (TomeLocalizedBehaviour* label : dialog->GetComponentsInChildren<TomeLocalizedBehaviour>(true))
    if (label->PhraseName() == "main__general__rewarded_ad_dialog__button__buy") {
      label->PhraseName("main__tabs__shop__refresh_dialog_button");
      break;
    }
  dialog->Show(RPGConst::GetResetShopGemCost(CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacterLevel() : 1),
                 true);
}

void UIShopList::DialogRefreshListBuy() {
  UIBuyDescriptionDialog* dialog = refreshListDialog.Get();
  if (!dialog) return;
  DialogRefreshListShow();
  const std::int64_t price = dialog->priceValue;
  if (PlayerEquipment::HasEnoughGems(price)) {
    inventory::PlaySound("MONEY_ACTION");
    if (InAppPurchaseManager::IsInstanceSet())
      InAppPurchaseManager::Instance().RemoveGems(price, true, GemPurpose::RELOAD_ITEMS_IN_SHOP);
    MoneyReward();
    ReloadWindow();
    Save(SaveReason::SHOP_REFRESH_OFFER);
    dialog->Hide();
  } else if (CustomConstants::ENABLE_INAPPS) {
    dialog->Hide();
    ShowNotEnoughGems(price);
  } else {
    ShowNotEnoughGems(price);
  }
}

std::int32_t UIShopList::ReloadPriceCalculation() {
  const std::int32_t level = CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacterLevel() : 1;
  const CustomRarity rarity = CustomItemUtils::GetLesserRarity(CustomItemGenerator::GetStaticRarity(level));
  return static_cast<std::int32_t>(static_cast<float>(CustomItemGenerator::GetItemPricePerRarity(rarity)) * 0.5f);
}

void UIShopList::MoneyReward() {
  if (PlayerEquipment* gear = Equipment()) {
    gear->GenerateSelectedShopItems(true);
    ++gear->reloadShopItemCount;
  }
}

void UIShopList::WatchAdReward() {
  if (PlayerEquipment* gear = Equipment()) gear->GenerateSelectedShopItems(true);
}

// ---- Rows ----

engine::SceneObject* UIItemShopSlot::Part(const char* name) const {
  engine::Transform* child = transform().Find(name);
  return child ? &child->sceneObject() : nullptr;
}

engine::ui::Text* UIItemShopSlot::NameText() const {
  engine::SceneObject* o = Part("Name");
  return o ? o->GetComponent<engine::ui::Text>() : nullptr;
}

engine::ui::Text* UIItemShopSlot::PriceText() const {
  engine::SceneObject* o = Part("Price");
  return o ? o->GetComponent<engine::ui::Text>() : nullptr;
}

void UIItemShopSlot::AssignItem(const std::shared_ptr<CustomItem>& newItem) {
  item = newItem;
  if (!item) return;
  const ItemManager* items = ItemManager::InstanceIfSet();
  const auto image = [this](const char* name) {
    engine::SceneObject* o = Part(name);
    return o ? o->GetComponent<engine::ui::Image>() : nullptr;
  };
  const bool usable = item->CanUse() || !dynamic_cast<const CustomEquipment*>(item.get());
  if (engine::ui::Image* icon = image("Icon")) {
    icon->sprite = inventory::ItemSprite(*item);
    if (items) icon->color = usable ? items->usableColor : items->unusableColor;
  }
  if (engine::ui::Image* border = image("IconBorder"); border && items)
    border->color = item->IsQuestItem() ? items->questItemColor : items->GetRarityColor(item->GetRarity());
  if (engine::ui::Image* element = image("Element")) {
    element->sprite = GuiManager::GetElementIconColor(item.get());
    element->SetEnabled(element->sprite != nullptr);
  }
  SetActive(Part("SelectionBorder"), false);
  if (engine::ui::Text* name = NameText()) {
    name->text = item->ItemName();
    name->color = inventory::HexColor(UIShopList::NAME_COLOR);
  }
  engine::ui::Text* price = PriceText();
  UIShopList* list = parentList.Get();
  PlayerEquipment* gear = list ? list->Equipment() : nullptr;
  const bool gems = GemPrices();
  bool affordable = false;
  if (gems) {
    affordable = Gems() >= item->GemPrice();
    if (price) price->text = std::to_string(item->GemPrice());
  } else {
    const bool elixir = dynamic_cast<const CustomPermanentStatElixir*>(item.get()) != nullptr;
    const std::int32_t limit = elixir ? item->price : UIBuyDiscountDialog::GetCheapestPriceWithMaxDiscount(*item);
    affordable = gear && gear->money >= limit;
    if (price) price->text = std::to_string(item->price);
  }
  if (price)
    price->color = inventory::HexColor(affordable ? UIShopList::AFFORDABLE_PRICE_COLOR : UIShopList::UNAFFORDABLE_PRICE_COLOR);
  SetActive(Part("GemIcon"), gems);
  SetActive(Part("MoneyIcon"), !gems);
}

void UIItemShopSlot::SelectItem() {
  UIShopList* list = parentList.Get();
  if (!list) return;
  if (UIItemShopSlot* previous = list->lastSelectedSlot.Get(); previous && previous != this) {
    if (engine::ui::Text* name = previous->NameText()) name->color = inventory::HexColor(UIShopList::NAME_COLOR);
    SetActive(previous->Part("SelectionBorder"), false);
  }
  if (UIItemDescription* description = list->itemDescription.Get()) description->SelectItem(item);
  SetActive(Part("SelectionBorder"), true);
  if (engine::ui::Text* name = NameText()) name->color = inventory::HexColor(UIShopList::SELECTED_NAME_COLOR);
  list->lastSelectedSlot = this;
  engine::ui::Button* button = list->buyButton.Get();
  if (!item || !button) return;
  PlayerEquipment* gear = list->Equipment();
  const bool gems = GemPrices();
  if (engine::ui::Text* label = list->buyButtonText.Get())
    label->text = std::to_string(gems ? item->GemPrice() : item->price);
  if (gems || (gear && gear->money >= item->price)) button->interactable = true;
}

void UIItemShopSlot::BuyItem() {
  UIShopList* list = parentList.Get();
  PlayerEquipment* gear = list ? list->Equipment() : nullptr;
  if (!gear || !item) return;
  gear->Buy(item, ShopKind(), GemPrices());
  list->RefreshList();
  list->anyLootBought = true;
}

// ---- The row's button ----

void UISelectableShopSlot::Awake() {
  UINavigationButton::Awake();
  onClick.Add([this] { OnClick(); });
}

void UISelectableShopSlot::OnEnable() {
  UINavigationButton::OnEnable();
  StartRoutine(RelinkSoon());
}

engine::Routine UISelectableShopSlot::RelinkSoon() {
  co_await engine::WaitForSecondsRealtime(0.01f);
  if (UINavigationManager* nav = UINavigationManager::InstanceIfSet()) nav->UpdateNavigationAndVisibleElements(this, true);
}

void UISelectableShopSlot::OnClick() {
  UIItemShopSlot* row = lootSlot ? lootSlot.Get() : GetComponent<UIItemShopSlot>();
  if (row) row->SelectItem();
}

}  // namespace game
