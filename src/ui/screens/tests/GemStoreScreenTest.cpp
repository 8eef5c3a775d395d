// The gem store tab as the gameplay scene lays it out: a card per product at its rectangle, and a
// purchase through the cards and the buy button as the stand-in store answers it (bought,
// cancelled, failed, pending and approved later), read from the wallet and its dated ledger.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/services/DateTime.h"
#include "engine/ui/Text.h"
#include "foundation/BuildSettings.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/TomeLocalization.h"
#include "foundation/TomeLocalizationLoader.h"
#include "foundation/tests/GamePhraseTables.h"
#include "platform/services/MobileServices.h"
#include "ui/framework/UINavigationWidgets.h"
#include "engine/ui/Image.h"
#include "online/monetization/AdStandInScreen.h"
#include "online/monetization/AdsScene.h"
#include "online/monetization/CustomDailyGemsProduct.h"
#include "online/monetization/CustomProduct.h"
#include "online/monetization/MultiAdManager.h"
#include "online/services/AgeAssurance.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/ConsentService.h"
#include "platform/services/DeviceFacts.h"
#include "platform/services/PlatformBridge.h"
#include "platform/services/RemoteConfigService.h"
#include "online/monetization/GemStoreControls.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/monetization/UIInaAppPurchasePanel.h"
#include "platform/services/NetworkReachability.h"
#include "platform/services/StoreClient.h"
#include "session/GameManager.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"
#include "ui/framework/ScreenRects.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/hud/HudLayout.h"
#include "ui/screens/sheet/UISwitchMenu.h"
#include "ui/screens/tests/HudScene.h"

namespace game {
namespace {

using Script = platform::StoreClientStandIn::PurchaseScript;

struct GemStore : hudtest::HeroScene {
  engine::LogCapture log;
  InAppPurchaseManager& purchases = rt.CreateObject("InAppPurchaseManager").AddComponent<InAppPurchaseManager>();
  platform::NetworkReachabilityVerifier& reach =
      rt.CreateObject("Reachability").AddComponent<platform::NetworkReachabilityVerifier>();
  GuiManager& gui = rt.CreateObject("GuiManager").AddComponent<GuiManager>();
  engine::SceneObject& hudRoot = rt.CreateObject("HUD");
  UISwitchMenu* tabs = nullptr;
  UIInaAppPurchasePanel* panel = nullptr;

  explicit GemStore(platform::PlatformProfile platform = platform::PlatformProfile::Android) {
    platform::DeviceFacts::StandIn().profile = platform;
    AddCharacterSheet(gui, hudRoot);
    tabs = gui.characterTabs.Get();
    panel = gui.inappPurchasePanel.Get();
    reach.SetStatus(platform::NetworkStatus::Verified);
    GameManager::UnpauseGame();
    Frames(1);
    purchases.InitializePurchasing();
    Frames(1);
  }
  platform::StoreClientStandIn& Store() { return platform::StoreClient::StandIn(); }
  engine::SceneObject& Page() { return panel->sceneObject(); }
  engine::SceneObject& Card(const char* name) {
    engine::SceneObject* card = layout::FindPath(Page(), (std::string("Products/") + name).c_str());
    EXPECT_NE(card, nullptr) << name;
    return *card;
  }
  void OpenTab() {
    tabs->RefreshInAppTab();
    tabs->ShowInAppTab();
    Frames(2);
  }
  // The player clicks the card, then the buy button.
  void Buy(const char* card) {
    Card(card).GetComponent<UISelectableProductSlot>()->Click();
    Frames(1);
    panel->selectedProductButton->Click();
    Frames(1);
  }
  std::size_t LedgerLines() { return purchases.GetGemOperations().size(); }
  // The ads facade placed and its first network started, consent obtained, on the stand-in networks
  // (whose loads fill unless `fill` is off).
  void StartAds(bool fill = true) {
    platform::RemoteConfigServiceStandIn& values = platform::RemoteConfig::StandIn();
    values.SetApplied("UMP_GDPR_REQUEST", true);
    values.SetApplied(AgeAssurance::SWITCH_KEY, false);
    values.nextFetch.never = true;
    platform::PlatformBridge::StandIn().androidId = platform::PlatformBridgeStandIn::Value("9774d56d682e549c");
    rt.CreateObject("RemoteConfig").AddComponent<RemoteConfigManager>().initialized = true;
    AgeAssurance::ForceResolved();
    platform::ConsentService::StandIn().SetStatus(platform::ConsentStatus::Obtained);
    platform::ConsentService::StandIn().SetCanRequestAds(true);
    AddAdManagers();
    rt.FindFirst<AdStandInScreen>()->fill = fill;
    Frames(2);
    MultiAdManager::Instance().InitializeAdmob();
    Frames(10);
  }
};

using test::Readable;

bool ShownAt(engine::SceneObject& root, const char* path) {
  engine::SceneObject* o = layout::FindPath(root, path);
  return o && o->activeInHierarchy();
}

std::string TextAt(engine::SceneObject& root, const char* path) {
  engine::SceneObject* o = layout::FindPath(root, path);
  engine::ui::Text* text = o ? o->GetComponent<engine::ui::Text>() : nullptr;
  return text ? text->text : std::string("(no text)");
}

// Every kind of card reads its title, its ribbon, and once picked its description and Buy label,
// in each language the game ships; the numbers of its offer stand in them. Both timed offers run,
// so the starter pack is shown and the larger packages show their bonus gems, with the bonus's
// ribbon in place of their value ribbon and the old count struck through.
TEST(GemStoreScreen, EveryCardReadsItsTitleDescriptionAndBuyLabelInEachLanguage) {
  struct Case {
    const char* card;
    const char* inTitle;        // a number of the offer its title shows
    const char* inDescription;  // and one its description shows
    const char* ribbon;         // the ribbon shown: none, "Ribbon" or "BonusRibbon"
    const char* inRibbon;       // and a number it shows
  };
  const Case cases[] = {
      {"StarterPack", "", "50000", "Ribbon", "2"}, {"NextPurchaseBonus", "50", "50", "Ribbon", "2"},
      {"Gems300", "300", "300", "Ribbon", "30"},    {"Gems2600", "3900", "3900", "BonusRibbon", "2"},
      {"Gems1200", "1800", "1800", "BonusRibbon", "2"}, {"Gems7500", "11250", "11250", "BonusRibbon", "2"},
      {"NoAds", "", "25", "", ""},                 {"DailyGems", "", "3000", "", ""},
      {"WatchAd", "10", "10", "Ribbon", ""},        {"GoldForGems", "500", "50", "", ""},
  };
  for (const char* language : {"English", "German"}) {
    SCOPED_TRACE(language);
    GemStore s;
    test::LoadGamePhrases(s.rt, language);
    const std::int64_t now = engine::DateTime::UtcNow().Ticks();
    GamePrefs::SaveLong(GamePrefKey::STARTER_PACK_OFFERED_TIME, now);
    GamePrefs::SaveLong(GamePrefKey::NEXT_PURCHASE_BONUS_OFFERED_TIME, now);
    s.OpenTab();
    EXPECT_TRUE(Readable(s.panel->nothingSelectedDescriptionText->text));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.card);
      engine::SceneObject& card = s.Card(c.card);
      ASSERT_TRUE(card.activeInHierarchy());
      CustomProduct& slot = *card.GetComponent<CustomProduct>();
      EXPECT_TRUE(Readable(slot.productTitle->text));
      EXPECT_NE(slot.productTitle->text.find(c.inTitle), std::string::npos) << slot.productTitle->text;
      EXPECT_FALSE(slot.price->text.empty());
      const bool bonus = std::string(c.ribbon) == "BonusRibbon";
      EXPECT_EQ(ShownAt(card, "Ribbon"), std::string(c.ribbon) == "Ribbon");
      EXPECT_EQ(ShownAt(card, "BonusRibbon"), bonus);
      EXPECT_EQ(ShownAt(card, "StrikeThrough"), bonus);
      if (*c.ribbon) {
        const std::string ribbon = TextAt(card, (std::string(c.ribbon) + "/Text").c_str());
        EXPECT_TRUE(Readable(ribbon));
        EXPECT_NE(ribbon.find(c.inRibbon), std::string::npos) << ribbon;
        // A package's bonus ribbon counts down with the bonus card's own.
        if (bonus) {
          EXPECT_EQ(ribbon, TextAt(s.Card("NextPurchaseBonus"), "Ribbon/Text"));
        }
      }
      card.GetComponent<UISelectableProductSlot>()->Click();
      s.Frames(1);
      const std::string& description = s.panel->selectedProductDescriptionText->text;
      EXPECT_TRUE(Readable(description));
      EXPECT_NE(description.find(c.inDescription), std::string::npos) << description;
      EXPECT_TRUE(s.panel->selectedProductButton->sceneObject().activeSelf());
      EXPECT_TRUE(Readable(s.panel->selectedProductButtonText->text));
    }
  }
}

// An owner of "No Ads" reads it as owned, with no Buy; the free-gems card offers all its gems of
// the day at once, without a video.
TEST(GemStoreScreen, AnOwnerOfNoAdsReadsItOwnedAndTheFreeGemsWithoutAVideo) {
  GemStore s;
  test::LoadGamePhrases(s.rt, "English");
  s.Store().SetOwned("No Ads", true);
  s.purchases.RestorePurchasesOnIOS();
  s.Frames(1);
  ASSERT_TRUE(s.purchases.IsNoAdsOwned());
  s.OpenTab();
  CustomProduct& noAds = *s.Card("NoAds").GetComponent<CustomProduct>();
  EXPECT_NE(noAds.price->text.find("Owned"), std::string::npos) << noAds.price->text;
  s.Card("NoAds").GetComponent<UISelectableProductSlot>()->Click();
  s.Frames(1);
  EXPECT_TRUE(Readable(s.panel->selectedProductDescriptionText->text));
  EXPECT_FALSE(s.panel->selectedProductButton->sceneObject().activeSelf());
  s.Card("WatchAd").GetComponent<UISelectableProductSlot>()->Click();
  s.Frames(1);
  const std::string& description = s.panel->selectedProductDescriptionText->text;
  EXPECT_NE(description.find("without any video"), std::string::npos) << description;
  EXPECT_NE(s.panel->selectedProductButtonText->text.find("Get 40 gems"), std::string::npos)
      << s.panel->selectedProductButtonText->text;
}

TEST(GemStoreScreen, TheTabHoldsACardPerProductOnItsPageBesideTheBuyButton) {
  GemStore s;
  ASSERT_NE(s.panel, nullptr);
  EXPECT_EQ(s.tabs->inAppPurchasePanel.Get(), s.panel);
  EXPECT_EQ(&s.Page(), s.tabs->inAppTabContent.Get());
  engine::SceneObject* list = layout::FindPath(s.Page(), "Products");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->transform().children().size(), 12u);
  const auto rectOf = [](engine::SceneObject& o) {
    return engine::ui::RectTransformUtility::CanvasRect(*o.GetComponent<engine::ui::RectTransform>());
  };
  const auto inside = [](const engine::Rect& r, const engine::Rect& outer) {
    return r.x >= outer.x - 0.5f && r.y >= outer.y - 0.5f && r.x + r.width <= outer.x + outer.width + 0.5f &&
           r.y + r.height <= outer.y + outer.height + 0.5f;
  };
  const auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
    return std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x) > 0.5f &&
           std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y) > 0.5f;
  };
  // Every card, the buy button and the restore button lie on the sheet's page, none over another.
  const engine::Rect page = rectOf(s.Page());
  std::vector<std::pair<std::string, engine::Rect>> controls;
  const auto apart = [&] {
    controls.clear();
    for (engine::Transform* card : list->transform().children())
      controls.emplace_back(card->sceneObject().GetName(), rectOf(card->sceneObject()));
    controls.emplace_back("BuyButton", rectOf(s.panel->selectedProductButton->sceneObject()));
    controls.emplace_back("RestoreButton", rectOf(*layout::FindPath(s.Page(), "Restore/RestoreButton")));
    for (std::size_t i = 0; i < controls.size(); ++i) {
      EXPECT_GT(controls[i].second.width, 1.0f) << controls[i].first;
      EXPECT_TRUE(inside(controls[i].second, page)) << controls[i].first;
      for (std::size_t j = i + 1; j < controls.size(); ++j)
        EXPECT_FALSE(overlap(controls[i].second, controls[j].second))
            << controls[i].first << " and " << controls[j].first;
    }
  };
  apart();
  // The tab opens with nothing selected: no buy button yet; the list scrolled back to its start
  // stays where it was laid out.
  s.OpenTab();
  {
    SCOPED_TRACE("opened");
    apart();
  }
  ASSERT_TRUE(s.tabs->IsCharacterSheetShown());
  EXPECT_TRUE(s.Page().activeInHierarchy());
  EXPECT_FALSE(s.panel->selectedProductButton->sceneObject().activeSelf());
  s.Card("Gems500").GetComponent<UISelectableProductSlot>()->Click();
  EXPECT_TRUE(s.panel->selectedProductButton->sceneObject().activeSelf());
}

TEST(GemStoreScreen, APurchaseEndsAsTheStoreAnswersIt) {
  struct Case {
    const char* name;
    Script script;
    std::int64_t gems;
    std::size_t ledgerLines;
    const char* phase;
  };
  const Case cases[] = {
      {"bought", Script::Completed(), 500, 1, ""},
      {"cancelled", Script::Cancelled(), 0, 0, "has failed. Reason: UserCancelled"},
      {"failed", Script::Failed("PaymentDeclined"), 0, 0, "has failed. Reason: PaymentDeclined"},
      {"pending", Script::Deferred(), 0, 0, "is pending"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GemStore s;
    s.OpenTab();
    s.Store().ScriptPurchase(c.script);
    s.Buy("Gems500");
    EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), c.gems);
    EXPECT_EQ(s.LedgerLines(), c.ledgerLines);
    if (*c.phase) {
      EXPECT_TRUE(s.log.ContainsSubstring(engine::LogLevel::Info, c.phase)) << c.phase;
    }
    // Whatever the answer, the spinner has stopped and the buy button is back.
    EXPECT_FALSE(s.panel->loadingPurchaseButtonCircle->activeSelf());
    EXPECT_TRUE(s.panel->selectedProductButton->sceneObject().activeSelf());
  }
}

// The developer's store check at the bottom of the page shows only to a developer's account; its
// buttons buy the test products through the store and its refresh lists the catalogue.
TEST(GemStoreScreen, TheStoreCheckShowsOnlyToADevelopersAccountAndBuysThroughTheStore) {
  for (const bool developer : {false, true}) {
    SCOPED_TRACE(developer ? "developer" : "player");
    GemStore s;
    BuildSettings::Override(CustomPlatformUtils::DEVELOPER_ACCOUNT_IDS_SETTING, "dev-1");
    platform::MobileServices::StandIn().SignIn(developer ? "dev-1" : "player-7", "Player");
    s.OpenTab();
    engine::SceneObject* controls = layout::FindPath(s.Page(), "StoreTest/Controls");
    ASSERT_NE(controls, nullptr);
    EXPECT_EQ(controls->activeInHierarchy(), developer);
    if (!developer) continue;
    s.Store().ScriptPurchase(Script::Completed());
    layout::FindPath(*controls, "BuyGemsButton")->GetComponent<UINavigationButton>()->Click();
    s.Frames(2);
    EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 500);
    layout::FindPath(*controls, "RefreshButton")->GetComponent<UINavigationButton>()->Click();
    s.Frames(2);
    const std::string& catalogue = layout::FindPath(*controls, "Catalogue")->GetComponent<engine::ui::Text>()->text;
    EXPECT_NE(catalogue.find("500 Gems"), std::string::npos) << "[" << catalogue << "]";
  }
}

TEST(GemStoreScreen, APendingPurchaseApprovedLaterAddsItsGemsOnce) {
  GemStore s;
  s.OpenTab();
  s.Store().ScriptPurchase(Script::Deferred());
  s.Buy("Gems1200");
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 0);
  // The approval arrives as the store's own delivery, and the store repeats it once.
  s.Store().DeliverTransaction("1200 Gems", "approved-1");
  s.Store().DeliverTransaction("1200 Gems", "approved-1");
  s.Frames(1);
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 1200);
  EXPECT_EQ(s.LedgerLines(), 1u);
}

TEST(GemStoreScreen, TheStartUpRestoreBringsBackNoAdsQuietlyOnce) {
  hudtest::HeroScene scene;
  engine::LogCapture log;
  platform::StoreClient::StandIn().SetOwned("No Ads", true);
  InAppPurchaseManager& purchases =
      scene.rt.CreateObject("InAppPurchaseManager").AddComponent<InAppPurchaseManager>();
  scene.rt.CreateObject("Reachability")
      .AddComponent<platform::NetworkReachabilityVerifier>()
      .SetStatus(platform::NetworkStatus::Verified);
  scene.Frames(1);
  purchases.InitializePurchasing();
  scene.Frames(1);
  EXPECT_EQ(platform::StoreClient::StandIn().RestoreCalls(), 1);
  EXPECT_TRUE(purchases.IsNoAdsOwned());
  EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::PRODUCT_OWNED_CACHE_NO_ADS, false));
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Info, "Restore purchases: completed"));
  // A restore the player asks for later is the player's own; the start-up one ran only once.
  purchases.RestorePurchasesOnIOS();
  EXPECT_EQ(platform::StoreClient::StandIn().RestoreCalls(), 2);
}

// Android's store gives back what the account owns once it starts, and the tab offers no restore;
// iOS leaves it to the player: the tab's restore button asks the store, or offline shows the
// connection's failure view and asks nothing.
TEST(GemStoreScreen, TheRestoreIsThePlayersOnIOSAndTheStoresOwnElsewhere) {
  using platform::PlatformProfile;
  struct Case {
    const char* name;
    PlatformProfile platform;
    bool online;
    bool offered;
    int startUpRestores;
  };
  for (const Case c : {Case{"android", PlatformProfile::Android, true, false, 1},
                       Case{"desktop", PlatformProfile::Desktop, true, false, 1},
                       Case{"ios", PlatformProfile::IOS, true, true, 0},
                       Case{"ios offline", PlatformProfile::IOS, false, true, 0}}) {
    SCOPED_TRACE(c.name);
    GemStore s(c.platform);
    s.OpenTab();
    engine::SceneObject* control = layout::FindPath(s.Page(), "Restore");
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->activeInHierarchy(), c.offered);
    EXPECT_EQ(s.Store().RestoreCalls(), c.startUpRestores);
    if (!c.offered) continue;
    if (!c.online) s.reach.SetStatus(platform::NetworkStatus::Offline);
    s.Frames(1);
    engine::SceneObject* button = layout::FindPath(*control, "RestoreButton");
    ASSERT_NE(button, nullptr);
    button->GetComponent<UINavigationButton>()->Click();
    s.Frames(2);
    engine::SceneObject* failure = layout::FindPath(s.Page(), "GemStoreAdConnectionDialog/FailureText");
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->activeInHierarchy(), !c.online);
    EXPECT_EQ(s.Store().RestoreCalls(), c.online ? 1 : 0);
    EXPECT_EQ(s.log.ContainsSubstring(engine::LogLevel::Info, "Restore purchases: completed"), c.online);
    EXPECT_TRUE(button->activeSelf());
    EXPECT_FALSE(layout::FindPath(*control, "LoadingCircle")->activeSelf());
  }
}

// The watch-ad card through the placed ads facade: the offer's connection dialog plays a rewarded
// ad on the stand-in screen, and its gems come once the ad has run and the success text has shown.
TEST(GemStoreScreen, TheWatchAdCardPaysItsGemsAfterARewardedAdThroughTheFacade) {
  GemStore s;
  test::LoadGamePhrases(s.rt, "English");
  s.StartAds();
  MultiAdManager::Instance().RequestAllAdsIfNotLoaded();
  s.Frames(10);
  ASSERT_TRUE(MultiAdManager::Instance().IsLoadedRewardedVideo());
  s.OpenTab();
  s.Buy("WatchAd");
  EXPECT_EQ(s.panel->rewardedAdsRequested, 1);
  // The connection's status icons: online lit green; the loaded ad is the one now taken to show.
  s.Frames(1);
  const auto icon = [&s](const char* name) {
    engine::SceneObject* o = layout::FindPath(s.Page(), (std::string("GemStoreAdConnectionDialog/AdStatus/") + name).c_str());
    return o ? o->GetComponent<engine::ui::Image>()->color : engine::Color(0, 0, 0, 0);
  };
  EXPECT_EQ(icon("Online"), engine::Color(0, 1, 0, 1));
  EXPECT_EQ(icon("Loaded"), engine::Color(0.5f, 0.5f, 0.5f, 1));
  AdStandInScreen& screen = *s.rt.FindFirst<AdStandInScreen>();
  bool shown = false;
  for (int i = 0; i < 100 && !shown; ++i) {
    s.Frames(1);
    shown = screen.AdOnScreen();
  }
  ASSERT_TRUE(shown);
  EXPECT_EQ(MultiAdManager::Instance().LastShowPlacement(), "free_gems");
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 0) << "nothing before the ad has run";
  // Once the ad has run, the success view names the gems it brings, before they are paid.
  const int adFrames = static_cast<int>((AdStandInScreen::AD_SECONDS + 4.0f) / hudtest::HeroScene::kFrame);
  const char* const reward = "GemStoreAdConnectionDialog/SuccessText/RewardSuccessText";
  int frames = 0;
  for (; frames < adFrames && !ShownAt(s.Page(), reward); ++frames) s.Frames(1);
  ASSERT_TRUE(ShownAt(s.Page(), reward));
  EXPECT_EQ(TextAt(s.Page(), reward), "You received 10 gems!");
  s.Frames(adFrames - frames);
  EXPECT_FALSE(screen.AdOnScreen());
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 10);
  EXPECT_EQ(s.LedgerLines(), 1u);
}

// The bonus card announces a running bonus: it shows, with its price label and the time left on
// its ribbon, exactly while the bonus can be spent, and the packages wear their value ribbons
// whenever it does not run. An offer made while the tab was away brings the card back.
TEST(GemStoreScreen, TheBonusCardShowsOnlyWhileTheBonusRuns) {
  constexpr std::int64_t kDay = 864'000'000'000;
  struct Case {
    const char* name;
    std::int64_t offeredAgo;  // -1: never offered
    bool used;
    bool runs;
  };
  const Case cases[] = {
      {"never offered", -1, false, false},
      {"offered now", 0, false, true},
      {"a day before its end", 2 * kDay, false, true},
      {"over", 3 * kDay + 1000, false, false},
      {"used", 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GemStore s;
    test::LoadGamePhrases(s.rt, "English");
    // The tab opened once before, with no bonus running.
    s.OpenTab();
    EXPECT_FALSE(s.Card("NextPurchaseBonus").activeSelf());
    if (c.offeredAgo >= 0)
      GamePrefs::SaveLong(GamePrefKey::NEXT_PURCHASE_BONUS_OFFERED_TIME,
                          engine::DateTime::UtcNow().Ticks() - c.offeredAgo);
    GamePrefs::SaveBool(GamePrefKey::NEXT_PURCHASE_BONUS_USED, c.used);
    s.OpenTab();
    engine::SceneObject& card = s.Card("NextPurchaseBonus");
    EXPECT_EQ(card.activeInHierarchy(), c.runs);
    EXPECT_EQ(ShownAt(s.Card("Gems1200"), "BonusRibbon"), c.runs);
    EXPECT_EQ(ShownAt(s.Card("Gems1200"), "Ribbon"), !c.runs);
    if (!c.runs) continue;
    EXPECT_EQ(TextAt(card, "Price"), "Limited offer");
    const std::string ribbon = TextAt(card, "Ribbon/Text");
    EXPECT_TRUE(Readable(ribbon));
    EXPECT_NE(ribbon.find(" left"), std::string::npos) << ribbon;
  }
}

// Spending the bonus on a package uses it up: the bonus card goes, the package's value ribbon
// comes back and its count is no longer struck through.
TEST(GemStoreScreen, TheBonusCardGoesOnceAPackageSpendsTheBonus) {
  GemStore s;
  test::LoadGamePhrases(s.rt, "English");
  GamePrefs::SaveLong(GamePrefKey::NEXT_PURCHASE_BONUS_OFFERED_TIME, engine::DateTime::UtcNow().Ticks());
  s.OpenTab();
  ASSERT_TRUE(s.Card("NextPurchaseBonus").activeInHierarchy());
  s.Store().ScriptPurchase(Script::Completed());
  s.Buy("Gems1200");
  s.Frames(2);
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 1800);
  EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::NEXT_PURCHASE_BONUS_USED, false));
  EXPECT_FALSE(s.Card("NextPurchaseBonus").activeInHierarchy());
  EXPECT_TRUE(ShownAt(s.Card("Gems1200"), "Ribbon"));
  EXPECT_FALSE(ShownAt(s.Card("Gems1200"), "BonusRibbon"));
  EXPECT_FALSE(ShownAt(s.Card("Gems1200"), "StrikeThrough"));
  EXPECT_NE(TextAt(s.Card("Gems1200"), "Ribbon/Text").find("50"), std::string::npos);
}

// The shown cards fill the grid from its first cell in the list's order: a hidden offer leaves no
// gap, and while the bonus runs its card and the packages that take it stand first.
TEST(GemStoreScreen, TheShownCardsFillTheGridFromItsFirstCell) {
  struct Case {
    const char* name;
    bool bonusRuns;
    std::vector<const char*> first;  // the cards of the first row, left to right
  };
  const Case cases[] = {
      {"no offer runs", false, {"Gems300", "Gems500", "Gems1200", "Gems2600"}},
      {"the bonus runs", true, {"NextPurchaseBonus", "Gems1200", "Gems2600", "Gems5000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GemStore s;
    if (c.bonusRuns)
      GamePrefs::SaveLong(GamePrefKey::NEXT_PURCHASE_BONUS_OFFERED_TIME, engine::DateTime::UtcNow().Ticks());
    s.OpenTab();
    s.Frames(2);  // the list's reordering waits a frame
    const auto rectOf = [](engine::SceneObject& o) {
      return engine::ui::RectTransformUtility::CanvasRect(*o.GetComponent<engine::ui::RectTransform>());
    };
    const engine::Rect list = rectOf(*layout::FindPath(s.Page(), "Products"));
    // The top row, left to right a cell apart (210 of a card's 200 across), the first at the
    // list's left.
    for (std::size_t i = 0; i < c.first.size(); ++i) {
      SCOPED_TRACE(c.first[i]);
      engine::SceneObject& card = s.Card(c.first[i]);
      ASSERT_TRUE(card.activeInHierarchy());
      const engine::Rect r = rectOf(card);
      EXPECT_NEAR(r.y + r.height, list.y + list.height, 0.5f);
      EXPECT_NEAR(r.x, list.x + static_cast<float>(i) * r.width * 210.0f / 200.0f, 0.5f);
    }
  }
}

// The bonus is not a product: Buy on its card asks the store for nothing, pays and reports
// nothing, and leads to the gem packages that take the bonus (the list at its start, where they
// stand first), online or not.
TEST(GemStoreScreen, TheBonusCardsBuyLeadsToThePackagesAndBuysNothing) {
  for (const bool online : {true, false}) {
    SCOPED_TRACE(online ? "online" : "offline");
    GemStore s;
    test::LoadGamePhrases(s.rt, "English");
    GamePrefs::SaveLong(GamePrefKey::NEXT_PURCHASE_BONUS_OFFERED_TIME, engine::DateTime::UtcNow().Ticks());
    s.OpenTab();
    if (!online) s.reach.SetStatus(platform::NetworkStatus::Offline);
    s.Frames(1);
    s.panel->content->offsetMin.x = -400;  // the player has scrolled away
    const std::size_t requests = s.Store().PurchaseRequests().size();
    s.Card("NextPurchaseBonus").GetComponent<UISelectableProductSlot>()->Click();
    s.Frames(1);
    EXPECT_EQ(s.panel->selectedProductButtonText->text, "Pick a gem package");
    s.panel->selectedProductButton->Click();
    s.Frames(2);
    EXPECT_EQ(s.Store().PurchaseRequests().size(), requests);
    EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 0);
    EXPECT_EQ(s.panel->successViewsShown, 0);
    EXPECT_EQ(s.panel->failureViewsShown, 0);
    EXPECT_FALSE(GamePrefs::LoadBool(GamePrefKey::NEXT_PURCHASE_BONUS_APPLY_ON_SUCCESS, false));
    EXPECT_EQ(s.panel->lastSelectedProduct.Get(), nullptr);
    EXPECT_EQ(s.panel->content->offsetMin.x, 0.0f);
    const auto& cards = layout::FindPath(s.Page(), "Products")->transform().children();
    ASSERT_GE(cards.size(), 2u);
    EXPECT_EQ(cards[0]->sceneObject().GetName(), "NextPurchaseBonus");
    EXPECT_EQ(cards[1]->sceneObject().GetName(), "Gems1200");
    EXPECT_TRUE(s.Card("NextPurchaseBonus").activeInHierarchy());
  }
}

// Every text of the gem store's dialogs and of the shop's two offer dialogs, and the restore
// button's label, reads as a sentence in each language once the dialog shows.
TEST(GemStoreScreen, EveryTextOfTheOfferDialogsAndTheRestoreButtonReadsInEachLanguage) {
  const char* const storeDialogs[] = {"NextPurchaseBonusDialog", "GemStoreOfferDialog", "Restore",
                                      "GemStoreAdConnectionDialog/CancelButton",
                                      "GemStoreAdConnectionDialog/ConsentButton"};
  const char* const shopDialogs[] = {"StarterPackDialog", "NextPurchaseBonusDialog"};
  for (const char* language : {"English", "German"}) {
    SCOPED_TRACE(language);
    GemStore s(platform::PlatformProfile::IOS);
    test::LoadGamePhrases(s.rt, language);
    s.OpenTab();
    engine::SceneObject* shop = s.tabs->shopTabContent.Get();
    ASSERT_NE(shop, nullptr);
    std::vector<std::pair<std::string, engine::SceneObject*>> dialogs;
    for (const char* path : storeDialogs) dialogs.emplace_back(path, layout::FindPath(s.Page(), path));
    for (const char* path : shopDialogs) dialogs.emplace_back(std::string("shop ") + path, layout::FindPath(*shop, path));
    for (const auto& [name, dialog] : dialogs) {
      SCOPED_TRACE(name);
      ASSERT_NE(dialog, nullptr);
      // Shown as the game shows it: its page open, then the dialog itself.
      std::vector<engine::SceneObject*> chain;
      for (engine::Transform* t = &dialog->transform(); t; t = t->parent()) chain.push_back(&t->sceneObject());
      for (auto o = chain.rbegin(); o != chain.rend(); ++o) (*o)->SetActive(true);
      s.Frames(1);
      std::size_t count = 0;
      for (engine::ui::Text* text : dialog->GetComponentsInChildren<engine::ui::Text>(true)) {
        SCOPED_TRACE(text->sceneObject().GetName());
        EXPECT_TRUE(Readable(text->text));
        ++count;
      }
      EXPECT_GT(count, 0u);
      dialog->SetActive(false);
    }
    // The offer reads the gems a video brings.
    EXPECT_NE(TextAt(s.Page(), "GemStoreOfferDialog/RewardedAdText").find("10"), std::string::npos);
  }
}

// The gem store's connection dialog shows one view at a time, each with exactly its objects, and
// every text it shows reads as a sentence in each language: waiting for the ad (its text and the
// dots), a purchase's success and a No Ads owner's free gems (the success object with the reward
// it brought), the networks' failure to fill with its reason, and offline the reason nothing comes.
TEST(GemStoreScreen, TheConnectionDialogShowsEachViewWithExactlyItsTexts) {
  const char* const kParts[] = {"ConnectionText", "DotsText", "FailureText", "SuccessText",
                                "SuccessText/RewardSuccessText", "CancelButton", "ConsentButton"};
  struct View {
    const char* name;
    std::vector<std::string> shown;
    std::string inText;  // the number or words the shown text must name, read from the wallet when "gems"
  };
  using Parts = std::vector<std::string>;
  const View views[] = {
      {"waiting for the ad", Parts{"ConnectionText", "DotsText"}, ""},
      {"bought", Parts{"SuccessText", "SuccessText/RewardSuccessText"}, "500"},
      {"free gems of a No Ads owner", Parts{"SuccessText", "SuccessText/RewardSuccessText"}, "gems"},
      {"failed with a reason", Parts{"FailureText"}, ""},
      {"offline", Parts{"FailureText"}, "network"},
  };
  for (const char* language : test::kGameLanguages) {
    for (const View& v : views) {
      SCOPED_TRACE(std::string(language) + ", " + v.name);
      GemStore s;
      test::LoadGamePhrases(s.rt, language);
      const std::string view = v.name;
      if (view == "free gems of a No Ads owner") {
        s.Store().SetOwned("No Ads", true);
        s.purchases.RestorePurchasesOnIOS();
        s.Frames(1);
      }
      if (view == "failed with a reason") s.StartAds(false);  // the networks have no video to give
      s.OpenTab();
      engine::SceneObject* dialog = layout::FindPath(s.Page(), "GemStoreAdConnectionDialog");
      ASSERT_NE(dialog, nullptr);
      std::string expected = v.inText;
      if (view == "waiting for the ad") {
        s.Buy("WatchAd");
      } else if (view == "bought") {
        s.Store().ScriptPurchase(Script::Completed());
        s.Buy("Gems500");
      } else if (view == "free gems of a No Ads owner") {
        s.Buy("WatchAd");
        expected = std::to_string(InAppPurchaseManager::GetCurrentGemCount());
        EXPECT_GT(InAppPurchaseManager::GetCurrentGemCount(), 0);
      } else if (view == "failed with a reason") {
        s.Buy("WatchAd");
        const int limit = static_cast<int>(30.0f / hudtest::HeroScene::kFrame);
        for (int i = 0; i < limit && !ShownAt(*dialog, "FailureText"); ++i) s.Frames(1);
        expected = TomeLocalization::GetTranslationText("ad_connection_dialog__load_failure_reason__no_fill");
      } else {
        s.reach.SetStatus(platform::NetworkStatus::Offline);
        s.Frames(1);
        s.Buy("Gems500");
        expected = TomeLocalization::GetTranslationText("ad_connection_dialog__load_failure_reason__network_error");
        EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 0);
      }
      s.Frames(1);
      ASSERT_TRUE(dialog->activeInHierarchy());
      for (const char* part : kParts) {
        const bool wanted = std::find(v.shown.begin(), v.shown.end(), part) != v.shown.end();
        EXPECT_EQ(ShownAt(*dialog, part), wanted) << part;
      }
      std::string shownTexts;
      for (engine::ui::Text* text : dialog->GetComponentsInChildren<engine::ui::Text>(false)) {
        if (text->sceneObject().GetName() == "DotsText") {
          // The dots count the seconds: no sentence.
          EXPECT_EQ(text->text.find_first_not_of('.'), std::string::npos) << text->text;
          continue;
        }
        EXPECT_TRUE(Readable(text->text)) << text->sceneObject().GetName();
        shownTexts += text->text + "\n";
      }
      if (!expected.empty()) {
        EXPECT_NE(shownTexts.find(expected), std::string::npos) << "[" << shownTexts << "] lacks " << expected;
      }
      // A purchase refused offline is no video that failed to load.
      if (view == "offline") {
        EXPECT_EQ(shownTexts.find("ideo"), std::string::npos) << shownTexts;
      }
    }
  }
}

}  // namespace
}  // namespace game
