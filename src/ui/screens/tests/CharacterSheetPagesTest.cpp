// The shop and character pages as the gameplay scene lays them out, pressed through their bound
// buttons: a row's button describes its item, the buy button opens the discount dialog and its buy
// button buys at the price it shows, each dialog's close button hides it, the price toggle turns
// gem prices on; the character page's add buttons spend a point each on their attribute.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/services/DateTime.h"
#include "items/CustomEquipment.h"
#include "online/monetization/CustomStarterPackProduct.h"
#include "platform/services/NetworkReachability.h"
#include "session/GamePrefs.h"
#include "stats/PlayerLevel.h"
#include "types/GamePrefKey.h"
#include "ui/screens/sheet/CharacterSheetPages.h"
#include "ui/screens/inventory/UIBuyDialogs.h"
#include "ui/screens/inventory/UIItemDescription.h"
#include "ui/screens/inventory/UIShopList.h"
#include "ui/framework/TextWidgets.h"
#include "ui/screens/sheet/UIStatsPanel.h"
#include "ui/screens/tests/SheetTestScene.h"

namespace game {
namespace {

constexpr float kFrame = 0.1f;

class SheetPages : public ::testing::Test, protected test::SheetScene {
 protected:
  InAppPurchaseManager& store = scene.rt.CreateObject("Store").AddComponent<InAppPurchaseManager>();

  engine::SceneObject& Page(const char* name) {
    engine::SceneObject& page = scene.rt.CreateObject(name);
    page.SetActive(false);
    return page;
  }
  static engine::ui::Button& ButtonAt(engine::Component& under, const std::string& path) {
    engine::Transform* t = under.transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return *t->sceneObject().GetComponent<engine::ui::Button>();
  }
  static engine::ui::Button& InfoButton(engine::Component& panel, const char* line) {
    engine::Transform* row = panel.transform().Find(line);
    EXPECT_NE(row, nullptr) << line;
    return ButtonAt(*row->sceneObject().GetComponent<TooltipScript>(), "InfoButton");
  }
  static std::shared_ptr<CustomEquipment> Ring(std::int32_t price) {
    auto item = std::make_shared<CustomEquipment>();
    item->slotType = CustomSlotType::RING;
    item->rarity = CustomRarity::COMMON;
    item->price = price;
    return item;
  }
  bool Carried(const std::shared_ptr<CustomItem>& item) const {
    return std::find(gear.inventoryItems.begin(), gear.inventoryItems.end(), item) != gear.inventoryItems.end();
  }
};

TEST_F(SheetPages, TheShopsButtonsDescribeBuyAndCloseAsBound) {
  const auto cheap = Ring(40), dear = Ring(900);
  gear.shopAccessoryOrPotions = {dear, cheap};
  gear.money = 100;
  gui.shopItemTypeToShow = CustomSellingItemType::ACCESSORY_OR_POTION_ITEM;
  engine::SceneObject& page = Page("ShopPage");
  UIShopList& list = AddShopList(page);
  page.SetActive(true);
  scene.rt.StepFrames(1, kFrame);
  ASSERT_EQ(list.Rows().size(), 2u);
  UIBuyDiscountDialog& discount = *list.buyDiscountDialog;

  // The dear ring: described first, its dialog cannot buy it, its close button hides it.
  EXPECT_EQ(list.itemDescription->selectedItem, dear);
  list.buyButton->Click();
  ASSERT_TRUE(discount.sceneObject().activeSelf());
  EXPECT_FALSE(discount.buyButton->interactable);
  ButtonAt(discount, "CloseButton").Click();
  EXPECT_FALSE(discount.sceneObject().activeSelf());

  // The cheap one through its row's button, then bought at the price shown.
  list.Rows()[1]->GetComponent<UISelectableShopSlot>()->Click();
  EXPECT_EQ(list.itemDescription->selectedItem, cheap);
  list.buyButton->Click();
  ASSERT_TRUE(discount.sceneObject().activeSelf());
  discount.buyButton->Click();
  EXPECT_TRUE(Carried(cheap));
  EXPECT_EQ(gear.money, 60);
  EXPECT_FALSE(discount.sceneObject().activeSelf());
  EXPECT_EQ(list.Rows().size(), 1u);

  // Every other dialog's close button hides it.
  for (UIDialogBase* dialog : {static_cast<UIDialogBase*>(list.buyDialog.Get()),
                               static_cast<UIDialogBase*>(list.notEnoughGoldDialog.Get()),
                               static_cast<UIDialogBase*>(list.notEnoughGemsDialog.Get()),
                               static_cast<UIDialogBase*>(list.refreshListDialog.Get())}) {
    SCOPED_TRACE(dialog->sceneObject().GetName());
    dialog->sceneObject().SetActive(true);
    ButtonAt(*dialog, "CloseButton").Click();
    EXPECT_FALSE(dialog->sceneObject().activeSelf());
  }
  ButtonAt(list, "PriceToggle").Click();
  EXPECT_TRUE(gui.showGemPrice);
  ButtonAt(list, "RefreshButton").Click();
  EXPECT_TRUE(list.refreshListDialog->sceneObject().activeSelf());
}

// The shop's offer of the gem store's timed offers, laid out as the sheet lays the shop page out.
class ShopOffers : public SheetPages {
 protected:
  platform::NetworkReachabilityVerifier& reach =
      scene.rt.CreateObject("Reachability").AddComponent<platform::NetworkReachabilityVerifier>();
  CustomStarterPackProduct& starter = scene.rt.CreateObject("StarterPack").AddComponent<CustomStarterPackProduct>();
  NextPurchaseBonusProduct& bonus = scene.rt.CreateObject("Bonus").AddComponent<NextPurchaseBonusProduct>();
  engine::SceneObject& page = Page("ShopPage");
  UIShopList& list = AddShopList(page);

  ShopOffers() {
    reach.SetStatus(platform::NetworkStatus::Verified);
    store.storeInitialized = true;
    list.starterPackProduct = &starter;
    list.nextPurchaseBonusProduct = &bonus;
  }
  static std::int64_t Now() { return engine::DateTime::UtcNow().Ticks(); }
  void Open() {
    page.SetActive(true);
    scene.rt.StepFrames(2, kFrame);
  }
  bool Shown(const engine::Ref<UINavigationButton>& button) const { return button->sceneObject().activeSelf(); }
  bool Shown(const engine::Ref<engine::SceneObject>& dialog) const { return dialog->activeSelf(); }
};

TEST_F(ShopOffers, AHeroOfLevelThreeWhoBoughtOnAnEarlierFloorIsOfferedTheStarterPackOnce) {
  hero.Stats()->level->SetLevelValue(3);
  GamePrefs::SaveInt(GamePrefKey::STARTER_PACK_LAST_FLOOR_ITEM_BOUGHT_ON, 2);
  Open();
  EXPECT_GT(GamePrefs::LoadLong(GamePrefKey::STARTER_PACK_OFFERED_TIME, 0), 0);
  ASSERT_TRUE(Shown(list.starterPackDialog));
  EXPECT_FALSE(Shown(list.nextPurchaseBonusDialog));
  EXPECT_TRUE(Shown(list.starterPackButton));
  EXPECT_FALSE(Shown(list.nextPurchaseButton));
  EXPECT_TRUE(gui.forbidTabSwitch);
  EXPECT_FALSE(list.starterPackButtonText->text.empty());

  // The dialog's store button closes it and has the gem store preselect the pack.
  ButtonAt(list.starterPackDialog->transform(), "GemStoreButton").Click();
  EXPECT_FALSE(Shown(list.starterPackDialog));
  EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::STARTER_PACK_PRESELECT, false));
  scene.rt.StepFrames(1, kFrame);
  EXPECT_FALSE(gui.forbidTabSwitch);

  // Opened again it is not presented again, but its button opens it; its close button hides it
  // and the button stays while the pack can be bought.
  page.SetActive(false);
  store.offerAlreadyShownThisVisit = false;
  Open();
  EXPECT_FALSE(Shown(list.starterPackDialog));
  list.starterPackButton->Click();
  EXPECT_TRUE(Shown(list.starterPackDialog));
  ButtonAt(list.starterPackDialog->transform(), "CloseButton").Click();
  EXPECT_FALSE(Shown(list.starterPackDialog));
  EXPECT_TRUE(Shown(list.starterPackButton));

  // Bought, the button and an open dialog go within a frame.
  list.starterPackButton->Click();
  GamePrefs::SaveBool(GamePrefKey::STARTER_PACK_BOUGHT, true);
  scene.rt.StepFrames(1, kFrame);
  EXPECT_FALSE(Shown(list.starterPackDialog));
  EXPECT_FALSE(Shown(list.starterPackButton));
}

TEST_F(ShopOffers, TheButtonShowsTheOfferThatCanBeBoughtTheStarterPackFirst) {
  const struct {
    const char* text;
    bool starterRunning, bonusRunning, starterBought;
    bool starterButton, bonusButton;
  } cases[] = {
      {"neither offered", false, false, false, false, false},
      {"the starter pack running", true, false, false, true, false},
      {"the bonus running", false, true, false, false, true},
      {"both running", true, true, false, true, false},
      {"both running, the pack bought", true, true, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    page.SetActive(false);
    // A level-one hero is never presented an offer; only running ones show.
    GamePrefs::SaveLong(GamePrefKey::STARTER_PACK_OFFERED_TIME, c.starterRunning ? Now() : 0);
    GamePrefs::SaveLong(GamePrefKey::NEXT_PURCHASE_BONUS_OFFERED_TIME, c.bonusRunning ? Now() : 0);
    GamePrefs::SaveBool(GamePrefKey::STARTER_PACK_BOUGHT, c.starterBought);
    Open();
    EXPECT_EQ(Shown(list.starterPackButton), c.starterButton);
    EXPECT_EQ(Shown(list.nextPurchaseButton), c.bonusButton);
    EXPECT_FALSE(Shown(list.starterPackDialog));
    EXPECT_FALSE(Shown(list.nextPurchaseBonusDialog));
  }
  // The bonus's window over, its button and its open dialog go.
  list.nextPurchaseButton->Click();
  EXPECT_TRUE(Shown(list.nextPurchaseBonusDialog));
  scene.rt.manualClock()->SetUtcTicks(Now() + 8LL * 86'400 * engine::TimeSpan::TicksPerSecond);
  scene.rt.StepFrames(1, kFrame);
  EXPECT_FALSE(Shown(list.nextPurchaseBonusDialog));
  EXPECT_FALSE(Shown(list.nextPurchaseButton));
}

TEST_F(SheetPages, EachAddButtonSpendsAPointOnItsAttribute) {
  PlayerStats& stats = *hero.Stats();
  stats.pointsToSpent = 4;
  engine::SceneObject& page = Page("CharacterPage");
  UIStatsPanel& panel = AddStatsPanel(page);
  page.SetActive(true);
  scene.rt.StepFrames(1, kFrame);
  const struct {
    engine::Ref<engine::ui::Button> UIStatsPanel::*button;
    RPGAttribute* attribute;
  } rows[] = {{&UIStatsPanel::strengthAddButton, stats.StrengthStat()},
              {&UIStatsPanel::dexterityAddButton, stats.DexterityStat()},
              {&UIStatsPanel::vitalityAddButton, stats.VitalityStat()},
              {&UIStatsPanel::intelligenceAddButton, stats.IntelligenceStat()}};
  for (const auto& row : rows) {
    const std::int32_t before = row.attribute->StatBaseValue();
    (panel.*row.button)->Click();
    EXPECT_EQ(row.attribute->StatBaseValue(), before + 1);
  }
  EXPECT_EQ(stats.pointsToSpent, 0);
  // Without points the buttons are hidden.
  EXPECT_FALSE(panel.strengthAddButton->sceneObject().activeSelf());
}

TEST_F(SheetPages, EachAttributesInfoButtonShowsItsExplanationAndReopeningThePageHidesThemAll) {
  engine::SceneObject& page = Page("CharacterPage");
  UIStatsPanel& panel = AddStatsPanel(page);
  page.SetActive(true);
  scene.rt.StepFrames(1, kFrame);
  const struct {
    const char* line;
    engine::Ref<TooltipScript> UIStatsPanel::*tooltip;
  } rows[] = {{"Strength", &UIStatsPanel::tooltipStrength},
              {"Dexterity", &UIStatsPanel::tooltipDexterity},
              {"Vitality", &UIStatsPanel::tooltipVitality},
              {"Intelligence", &UIStatsPanel::tooltipIntelligence}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    TooltipScript* tip = (panel.*row.tooltip).Get();
    ASSERT_NE(tip, nullptr);
    ASSERT_NE(tip->tooltip.Get(), nullptr);
    EXPECT_FALSE(tip->tooltip->activeSelf());
    InfoButton(panel, row.line).Click();
    EXPECT_TRUE(tip->tooltip->activeSelf());
    EXPECT_FALSE(tip->tooltip->GetComponentInChildren<engine::ui::Text>(true)->text.empty());
  }
  // Only its own: a second press hides the first one alone.
  InfoButton(panel, "Strength").Click();
  EXPECT_FALSE(panel.tooltipStrength->tooltip->activeSelf());
  EXPECT_TRUE(panel.tooltipDexterity->tooltip->activeSelf());
  page.SetActive(false);
  page.SetActive(true);
  scene.rt.StepFrames(1, kFrame);
  for (const auto& row : rows) EXPECT_FALSE((panel.*row.tooltip)->tooltip->activeSelf()) << row.line;
}

}  // namespace
}  // namespace game
