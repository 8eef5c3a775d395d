// The gem store's product slots under a fake clock and time zone: daily gems across local
// midnight, watch-ad claims with their limit, cool-down and new period, the value ribbons and
// count texts, the two timed offers with their rule tables, and the panel around them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "combat/WardenCharacter.h"
#include "dungeon/LevelManager.h"
#include "engine/Engine.h"
#include "foundation/CustomUtils.h"
#include "items/tests/LootTestScene.h"
#include "online/monetization/CustomDailyGemsProduct.h"
#include "online/monetization/CustomProduct.h"
#include "online/monetization/CustomStarterPackProduct.h"
#include "online/monetization/GemStoreControls.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/monetization/UIInaAppPurchasePanel.h"
#include "platform/services/MobileServices.h"
#include "platform/services/NetworkReachability.h"
#include "platform/services/StoreClient.h"
#include "types/GamePrefKey.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::int64_t kHour = engine::TimeSpan::TicksPerHour;
constexpr std::int64_t kDay = engine::TimeSpan::TicksPerDay;

// A hero in play with the store started, online, under a clock the test sets.
struct StoreScene : test::LootScene<WardenCharacter> {
  // Base classes are built before members, so the runtime behind stats is ready here, and the
  // verifier exists before the constructor body sets its status.
  platform::NetworkReachabilityVerifier& reach =
      stats.rt.CreateObject("Reachability").AddComponent<platform::NetworkReachabilityVerifier>();

  StoreScene() {
    // The connection is verified first, a frame then lets the scene's components take it in, and
    // only then is the store started. Tests that need the store to stay unstarted cannot use this
    // scene.
    reach.SetStatus(platform::NetworkStatus::Verified);
    stats.rt.Step(kFrame);
    purchases.InitializePurchasing();
  }
  // Local wall time in a zone `offsetHours` from UTC.
  void SetLocal(int offsetHours, const engine::DateTime& local) {
    // The clock runs on UTC, so the zone offset is subtracted from the wanted wall time. 22:00 on
    // 10 March becomes 20:00 UTC the same day at +2, and 03:00 UTC on 11 March at -5.
    stats.rt.SetLocalTimeOffsetTicks(offsetHours * kHour);
    stats.rt.manualClock()->SetUtcTicks(local.Ticks() - offsetHours * kHour);
  }
  // Moves the clock without running a frame, so components notice the new time only when a test
  // steps the runtime or calls them. A negative value turns the clock back.
  void Advance(std::int64_t ticks) {
    stats.rt.manualClock()->SetUtcTicks(engine::DateTime::UtcNow().Ticks() + ticks);
  }
  // Gives each component a scene object of its own and returns a reference to it. The runtime made
  // the object, so the reference must not be used after the scene is gone.
  template <class Slot>
  Slot& AddSlot(const std::string& name) {
    return stats.rt.CreateObject(name).AddComponent<Slot>();
  }
};

// Zones on both sides of UTC show that the day changes at local midnight. At +2 that is 22:00 UTC
// on 10 March, at -5 it is 05:00 UTC on 11 March. In both cases the UTC date is the same just
// before and just after, so a rule based on the UTC date would miss the delivery.
TEST(DailyGems, DeliverOncePerLocalDayAcrossMidnightInTwoTimeZones) {
  for (int offset : {2, -5}) {
    SCOPED_TRACE(offset);
    StoreScene scene;
    scene.SetLocal(offset, engine::DateTime(2026, 3, 10, 22, 0, 0));
    // The purchase pays the first day's 100 gems itself. From here each further local day that is
    // delivered adds another 100, which is how the totals below count deliveries.
    scene.purchases.Purchase("Daily Gems");
    EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 100);
    // The first-buy time is the start of the local purchase day, as UTC ticks.
    EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::MONETIZATION_DAILY_GEMS_FIRST_BUY_LOCAL_TIME),
              engine::DateTime(2026, 3, 10, 0, 0, 0).Ticks() - offset * kHour);
    auto& daily = scene.AddSlot<CustomDailyGemsProduct>("Daily");
    scene.stats.rt.Step(kFrame);
    // Owning the running offer is what blocks buying it again. The last check of the loop sees the
    // block lifted once the period is over.
    EXPECT_TRUE(daily.IsOwned());
    EXPECT_FALSE(daily.CanBuy());

    scene.Advance(1 * kHour + 59 * engine::TimeSpan::TicksPerMinute);  // 23:59 local
    // It is still the purchase day, whose gems came with the purchase, so an explicit request adds
    // nothing.
    daily.ReceiveDailyGems(true);
    EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 100);
    // Midnight passes while the gem store is shown: the slot's own timer delivers.
    scene.Advance(2 * engine::TimeSpan::TicksPerMinute);
    // The clock reads 00:01 on 11 March. No request is made here, so the rise to 200 comes from
    // the frame alone.
    scene.stats.rt.Step(kFrame);
    EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 200);
    // The timer and the level start share one record of the last delivery. Both this call and the
    // one at 08:01 fall on a day already paid, and the total stays at 200.
    daily.ReceiveDailyGems(true);  // the level start of the same day
    scene.Advance(8 * kHour);
    daily.ReceiveDailyGems(true);
    EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 200);
    // The next day at a level start.
    scene.Advance(20 * kHour);
    // Twenty hours after 08:01 it is 04:01 on 12 March, a new local day, so one more delivery is
    // due.
    daily.ReceiveDailyGems(true);
    EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 300);
    // After the offer period nothing comes, and the slot can be bought again.
    scene.Advance(40 * kDay);
    daily.ReceiveDailyGems(true);
    EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 300);
    EXPECT_TRUE(daily.CanBuy());
  }
}

// A delivery needs more than a day that differs from the last one: the clock must also stand after
// the last delivery. Without the second condition, moving the clock back and forth would pay again
// each time.
TEST(DailyGems, AClockTurnedBackBeforeTheLastDeliveryDeliversNothing) {
  StoreScene scene;
  scene.SetLocal(0, engine::DateTime(2026, 3, 10, 12, 0, 0));
  scene.purchases.Purchase("Daily Gems");
  auto& daily = scene.AddSlot<CustomDailyGemsProduct>("Daily");
  scene.Advance(kDay);
  daily.ReceiveDailyGems(true);
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 200);
  // Turned back to the purchase day: another day of year, but before the last delivery.
  scene.Advance(-kDay - kHour);
  // The clock went from 12:00 on 11 March to 11:00 on 10 March. The total stays at 200, and the
  // refusal leaves a warning in the log.
  daily.ReceiveDailyGems(true);
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 200);
  EXPECT_TRUE(scene.log.ContainsSubstring(engine::LogLevel::Warning, "clock stands before the last delivery"));
}

struct WatchAdScene : StoreScene {
  // The base scene is complete before this member is made, so the slot joins a store that has
  // already been started.
  CustomWatchAdProduct& slot = AddSlot<CustomWatchAdProduct>("WatchAd");
  WatchAdScene() {
    SetLocal(0, engine::DateTime(2026, 3, 10, 10, 0, 0));
    slot.gemCount = 10;
    slot.maxWatchLimit = 5;
    slot.msToRebuy = 240'000;
    // The clock and the limits are set before the slot's first frame, so it starts with them in
    // place. The cool-down of 240,000 ms is four minutes.
    stats.rt.Step(kFrame);
  }
};

// Five claims of 10 gems use up the period. Each round claims, tests the cool-down on its exact
// boundary and then steps just past it, so the five rounds take a little over 20 minutes of clock
// time.
TEST(WatchAdGems, ClaimsHaveACooldownALimitAndANewPeriodAfterLocalMidnight) {
  WatchAdScene scene;
  CustomWatchAdProduct& slot = scene.slot;
  for (int claim = 1; claim <= 5; ++claim) {
    SCOPED_TRACE(claim);
    // An assertion rather than an expectation, because a refused claim would make each later count
    // in the loop meaningless.
    ASSERT_TRUE(slot.CanBuy());
    slot.Buy();
    EXPECT_EQ(slot.currentWatchCount, claim);
    EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 10 * claim);
    EXPECT_FALSE(slot.CanBuy());  // cooling down
    scene.Advance(240 * engine::TimeSpan::TicksPerSecond);
    // The comparison is strict: at exactly 240 s the slot still refuses. One millisecond more
    // opens it, as the next round's first check confirms.
    EXPECT_FALSE(slot.CanBuy());  // exactly the cool-down: not yet
    scene.Advance(engine::TimeSpan::TicksPerMillisecond);
  }
  // The loop's last step has already carried the clock past the fifth cool-down, so the refusal
  // that follows can come only from the limit.
  EXPECT_TRUE(slot.IsWatchCountLimitReached());
  EXPECT_FALSE(slot.CanBuy());
  EXPECT_EQ(scene.purchases.gemAdds().back().purpose, GemPurpose::WATCH_AD);
  // A frame on the same local day must leave the used-up count alone. Only a new day clears it.
  scene.stats.rt.Step(kFrame);
  EXPECT_EQ(slot.currentWatchCount, 5);
  // Local midnight: a new period.
  scene.Advance(14 * kHour);
  // The loop ended shortly after 10:20, so 14 hours later it is about 00:20 on 11 March. The reset
  // needs a frame, since moving the clock runs no component code.
  scene.stats.rt.Step(kFrame);
  EXPECT_EQ(slot.currentWatchCount, 0);
  EXPECT_TRUE(slot.CanBuy());
  // The default of -1 tells a stored zero from a missing key, so this proves that the reset was
  // saved and not just held in the slot.
  EXPECT_EQ(GamePrefs::LoadInt(GamePrefKey::MONETIZATION_PRODUCT_WATCH_AD_GEMS_COUNT, -1), 0);
}

TEST(WatchAdGems, ANoAdsOwnerClaimsWhatIsLeftAtOnce) {
  WatchAdScene scene;
  scene.slot.Buy();
  // 300 s is comfortably past the 240 s cool-down, so waiting plays no part in the claims of this
  // test.
  scene.Advance(300 * engine::TimeSpan::TicksPerSecond);
  scene.slot.Buy();
  EXPECT_EQ(scene.slot.currentWatchCount, 2);
  // Bought "No Ads" with 3 of 5 claims left: one claim takes the three.
  platform::StoreClient::StandIn().SetOwned("No Ads", true);
  scene.Advance(300 * engine::TimeSpan::TicksPerSecond);
  scene.slot.Buy();
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 50);
  // The last entry alone holds 3 x 10 = 30 gems, so the rest came as one grant and not as three.
  // With the 20 gems claimed before, the total is 50.
  EXPECT_EQ(scene.purchases.gemAdds().back().gems, 30);
  EXPECT_EQ(scene.purchases.gemAdds().back().purpose, GemPurpose::NO_AD);
  // The single claim moves the count from 2 straight to the limit, so the owner cannot take the
  // same remainder twice in one period.
  EXPECT_EQ(scene.slot.currentWatchCount, 5);
}

// A different local day normally resets the count. When the clock stands before the last claim,
// the count must stay and claims must be refused, or setting the date back would open a fresh
// period.
TEST(WatchAdGems, AClockTurnedBackBeforeTheLastClaimRefusesAndKeepsTheCount) {
  WatchAdScene scene;
  scene.slot.Buy();
  scene.Advance(-2 * kDay);  // another local day, before the claim
  scene.stats.rt.Step(kFrame);
  EXPECT_EQ(scene.slot.currentWatchCount, 1);
  EXPECT_FALSE(scene.slot.CanBuy());
  scene.slot.Buy();
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 10);
  // The frame, the check and the purchase attempt all meet the same early clock, yet they leave
  // one warning between them, so a slot polled on each frame does not fill the log.
  EXPECT_EQ(scene.log.Count(engine::LogLevel::Warning), 1);  // logged once
  EXPECT_TRUE(scene.log.ContainsSubstring(engine::LogLevel::Warning, "clock stands before the last claim"));
}

TEST(WatchAdGems, StoredTimesOutsideTheCalendarAreRefusedWithoutRaising) {
  // Both values lie near the ends of the 64-bit range, far beyond any calendar date. Adding a zone
  // offset or taking a difference could overflow, and turning them into a date could raise.
  for (std::int64_t stored : {INT64_MAX, INT64_MIN + 1}) {
    WatchAdScene scene;
    GamePrefs::SaveLong(GamePrefKey::MONETIZATION_PRODUCT_LAST_WATCH_AD_GEMS_LOCAL_TIME, stored);
    GamePrefs::SaveLong(GamePrefKey::MONETIZATION_PRODUCT_LAST_WATCH_AD_GEMS_NETWORK_TIME, stored);
    // A count of 1 makes the stored times belong to a real earlier claim, so the slot has a reason
    // to evaluate them.
    GamePrefs::SaveInt(GamePrefKey::MONETIZATION_PRODUCT_WATCH_AD_GEMS_COUNT, 1);
    GamePrefs::SaveLong(GamePrefKey::STARTER_PACK_OFFERED_TIME, stored);
    auto& starter = scene.AddSlot<CustomStarterPackProduct>("StarterPack");
    EXPECT_NO_THROW(scene.slot.EnablingRefresh());
    EXPECT_NO_THROW(scene.stats.rt.StepFrames(2, kFrame));
    // The result is discarded on purpose: what matters is that the check returns at all, whatever
    // it answers for such a time.
    EXPECT_NO_THROW((void)starter.CanBuy());
  }
}

TEST(GemPackages, ValueRibbonsAndBonusCountTexts) {
  EXPECT_EQ(CustomProduct::CalculateNearestPercentageBonus(2600, 19.99f), 70);
  // Bonuses are cut to whole tens, and a package of poorer value gets a negative figure.
  EXPECT_EQ(CustomProduct::CalculateNearestPercentageBonus(300, 4.99f), -20);
  // For negatives the cut goes toward zero: -27 becomes -20, although -30 is the lower number.
  EXPECT_EQ(CustomProduct::AdjustToNearestLowerMultipleOfTen(-27), -20);
  // A price of zero gives no bonus instead of a division by zero.
  EXPECT_EQ(CustomProduct::CalculateNearestPercentageBonus(300, 0.0f), 0);
  // Both numbers are brought to one width. 500 and 750 are filled to four characters with a space
  // behind each, while 7500 gets a space in front to match the five digits of 11250.
  EXPECT_EQ(CustomProduct::BonusCountText(500, 750), "500  750 ");
  EXPECT_EQ(CustomProduct::BonusCountText(1200, 1800), "1200 1800");
  EXPECT_EQ(CustomProduct::BonusCountText(7500, 11250), " 7500 11250");
  // The match includes its own trailing space, which stays. The next space is the one replaced,
  // which is why the input has two spaces after 750.
  EXPECT_EQ(CustomProduct::ReplaceSpaceAfterStringWithNewLine("Get 500  750  gems", "500  750 "),
            "Get 500  750 \ngems");
  EXPECT_EQ(CustomProduct::ReplaceSpaceAfterStringWithNewLine("no match", "x"), "no match");
}

// The gem store with a bonus slot and a 1200-gem package that takes the bonus.
struct PanelScene : StoreScene {
  UIInaAppPurchasePanel& panel = AddSlot<UIInaAppPurchasePanel>("Panel");
  NextPurchaseBonusProduct& bonus = AddSlot<NextPurchaseBonusProduct>("Bonus");
  CustomProduct& package = AddSlot<CustomProduct>("Gems1200");
  CustomPermanentProduct& noAds = AddSlot<CustomPermanentProduct>("NoAds");
  CustomWatchAdProduct& watchAd = AddSlot<CustomWatchAdProduct>("WatchAd");
  PanelScene() {
    panel.nextPurchaseBonusProduct = &bonus;
    panel.watchAdProduct = &watchAd;
    // The list type is spelled out because the addresses have different pointer types, from which
    // the compiler could not deduce one element type.
    for (CustomProduct* slot : std::initializer_list<CustomProduct*>{&bonus, &package, &noAds, &watchAd})
      slot->parentWindow = &panel;
    package.productName = "1200 Gems";
    package.gemCount = 1200;
    package.allowNextPurchaseBonus = true;
    noAds.productName = "No Ads";
    noAds.gamePrefCacheKey = GamePrefKey::PRODUCT_OWNED_CACHE_NO_ADS;
    watchAd.gemCount = 10;
    watchAd.maxWatchLimit = 5;
    // One earlier purchase makes the player eligible for the bonus, and the cleared visit flag
    // that follows leaves room for an offer. The opening below depends on both.
    GamePrefs::SaveLong(GamePrefKey::TOTAL_LOW_PACKAGE_BUYS, 1);
    purchases.offerAlreadyShownThisVisit = false;
    package.EnablingRefresh();
    // The tab opens with the scene set up.
    panel.sceneObject().SetActive(false);
    // The panel was already active when it was added, before its links and the saved values were
    // set. Switching it off and on runs its opening again against the finished scene.
    panel.sceneObject().SetActive(true);
    stats.rt.Step(kFrame);
  }
};

TEST(GemStorePanel, TheArmedBonusGrantsTheBonusAmountOfTheSelectedPackage) {
  PanelScene scene;
  // Opening the tab offered the bonus (an earlier buyer, low on gems).
  EXPECT_GT(GamePrefs::LoadLong(GamePrefKey::NEXT_PURCHASE_BONUS_OFFERED_TIME, 0), 0);
  // The bonus slot is never bought itself in this test. While it counts as buyable, the package
  // reports 1800 gems instead of 1200, and buying the package uses the bonus up.
  EXPECT_TRUE(scene.bonus.CanBuy());
  EXPECT_EQ(scene.package.TotalGemCount(), 1800);
  scene.package.Select();
  EXPECT_EQ(scene.panel.lastSelectedProduct.Get(), &scene.package);
  // The panel buys whatever was selected last, so the selection has to come first.
  scene.panel.BuySelectedProduct();
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 1800);
  EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::NEXT_PURCHASE_BONUS_USED, false));
  EXPECT_EQ(scene.panel.successViewsShown, 1);
  // Used: the bonus slot is done and the package is back to its own count.
  EXPECT_FALSE(scene.bonus.CanBuy());
  EXPECT_EQ(scene.package.TotalGemCount(), 1200);
}

TEST(GemStorePanel, AMockPurchaseGrantsAfterFiveSecondsOfRealTime) {
  PanelScene scene;
  // Marking the bonus as used keeps the package at 1200 gems. Otherwise the opening's offer would
  // raise the grant to 1800.
  GamePrefs::SaveBool(GamePrefKey::NEXT_PURCHASE_BONUS_USED, true);
  scene.package.BuyMock();
  scene.stats.rt.StepSeconds(4.5f, kFrame);
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 0);
  // Together with the 4.5 s before, 5.5 s have now passed, so the two checks enclose the
  // five-second delay without depending on a single frame.
  scene.stats.rt.StepSeconds(1.0f, kFrame);
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 1200);
  EXPECT_EQ(scene.panel.successViewsShown, 1);
}

TEST(GemStorePanel, OpeningClearsTheSelectionAndOwnersSeeNoBuyButtonForNoAds) {
  PanelScene scene;
  engine::SceneObject& button = scene.stats.rt.CreateObject("BuyButton");
  scene.panel.selectedProductButton = &button.AddComponent<engine::ui::Button>();
  scene.noAds.Select();
  EXPECT_TRUE(button.activeSelf());
  scene.purchases.Purchase("No Ads");
  // The button is judged when a product is selected, so the slot is selected again after the
  // purchase to bring the new ownership into view.
  scene.noAds.Select();
  EXPECT_FALSE(button.activeSelf());
  scene.panel.sceneObject().SetActive(false);
  scene.panel.sceneObject().SetActive(true);
  EXPECT_EQ(scene.panel.lastSelectedProduct.Get(), nullptr);
  // An owner of "No Ads" pressing buy on the watch-ad slot gets the gems without an ad.
  scene.watchAd.Select();
  scene.panel.BuySelectedProduct();
  EXPECT_EQ(scene.panel.rewardedAdsRequested, 0);
  EXPECT_EQ(scene.panel.successViewsShown, 2);  // the "No Ads" purchase's, then the claim's
  // Nothing had been claimed yet, so the owner takes all five claims at once: 5 x 10 = 50 gems.
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 50);
}

// While the bonus runs, bonus cards lead, cards that keep their priority follow, and the rest stay
// in their earlier order. Of A, B, C and D, B takes the bonus and C keeps priority, which gives B
// C A D.
TEST(GemStorePanel, BonusPackagesStandFirstWhileTheBonusRunsThenTheRecordedOrderReturns) {
  PanelScene scene;
  engine::SceneObject& list = scene.stats.rt.CreateObject("Content");
  auto addCard = [&](const char* name, bool bonus, bool priority) {
    engine::SceneObject& card = scene.stats.rt.CreateObject(name);
    card.transform().SetParent(&list.transform(), false);
    CustomProduct& slot = card.AddComponent<CustomProduct>();
    slot.allowNextPurchaseBonus = bonus;
    slot.keepPriorityOrder = priority;
    return &card;
  };
  auto names = [&list] {
    std::string order;
    for (engine::Transform* child : list.transform().children()) order += child->sceneObject().GetName() + " ";
    return order;
  };
  addCard("A", false, false);
  addCard("B", true, false);
  addCard("C", false, true);
  addCard("D", false, false);
  ReorderProductsOnSale& reorder = list.AddComponent<ReorderProductsOnSale>();
  reorder.parentWindow = &scene.panel;
  scene.stats.rt.Step(kFrame);
  scene.stats.rt.Step(kFrame);
  ASSERT_TRUE(scene.bonus.CanBuy());
  EXPECT_EQ(names(), "B C A D ");
  GamePrefs::SaveBool(GamePrefKey::NEXT_PURCHASE_BONUS_USED, true);
  // E arrives after the first order was recorded. It takes the bonus too, but with the bonus used
  // up it stays at the end behind the restored A B C D.
  addCard("E", true, false);
  reorder.ReapplyNow();
  EXPECT_EQ(names(), "A B C D E ");
}

TEST(GemStorePanel, ACardSelectsItsSlotAndTheRestoreControlRestoresOwnedProducts) {
  PanelScene scene;
  engine::SceneObject& card = scene.stats.rt.CreateObject("Card");
  UISelectableProductSlot& slot = card.AddComponent<UISelectableProductSlot>();
  slot.productSlot = &scene.package;
  scene.stats.rt.Step(kFrame);
  slot.Click();
  EXPECT_EQ(scene.panel.lastSelectedProduct.Get(), &scene.package);

  platform::StoreClient::StandIn().SetOwned("No Ads", true);
  engine::SceneObject& control = scene.stats.rt.CreateObject("Restore");
  engine::SceneObject& button = scene.stats.rt.CreateObject("RestoreButton");
  IOSRestorePurchases& restore = control.AddComponent<IOSRestorePurchases>();
  restore.restoreButton = &button;
  restore.rewardedAdDialog = &scene.stats.rt.CreateObject("AdDialog");
  // The store reports the product as owned while the game has recorded no purchase of it, so
  // restoring has something to grant.
  restore.Restore();
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::TOTAL_PERMANENT_BUYS), 1);
  EXPECT_TRUE(button.activeSelf());
  EXPECT_TRUE(scene.purchases.refreshInAppPanel);
  // Restored again: the same transaction, granted once.
  restore.Restore();
  EXPECT_EQ(scene.hero.charPermanentBuys, 1);
  // The frame comes last because it hides the control, and the restore calls above need to run
  // before that.
  scene.stats.rt.Step(kFrame);
  EXPECT_FALSE(control.activeSelf());  // not offered on Android, whose store restores by itself
}

TEST(GemStorePanel, ComingOnlineWhileTheTabIsOpenRequestsTheStoreStartOnce) {
  // Uses the plain loot scene because the store scene would already have started the store in its
  // constructor.
  test::LootScene<WardenCharacter> scene;
  auto& reach = scene.stats.rt.CreateObject("Reachability").AddComponent<platform::NetworkReachabilityVerifier>();
  reach.SetStatus(platform::NetworkStatus::Offline);
  platform::StoreClientStandIn& stand = platform::StoreClient::StandIn();
  // With a start that never answers, the request stays open. The single call counted after three
  // online seconds shows that the panel does not ask again while it waits.
  stand.SetInitOutcome(platform::StoreClientStandIn::InitOutcome::NeverAnswers);
  scene.stats.rt.CreateObject("Panel").AddComponent<UIInaAppPurchasePanel>();
  scene.stats.rt.StepSeconds(2.0f, kFrame);
  EXPECT_EQ(stand.InitializeCalls(), 0);
  reach.SetStatus(platform::NetworkStatus::Verified);
  scene.stats.rt.StepSeconds(3.0f, kFrame);
  EXPECT_EQ(stand.InitializeCalls(), 1);
}

// ---- The two timed offers ----

struct OfferScene : StoreScene {
  LevelManager& levels = stats.rt.CreateObject("LevelManager").AddComponent<LevelManager>();
  OfferScene() {
    stats.rt.manualClock()->SetUtcTicks(engine::DateTime(2026, 5, 1, 12, 0, 0, engine::DateTimeKind::Utc).Ticks());
    // Level 4, on a floor other than that of the last purchase, meets each rule of the starter
    // pack's first offer, so a test has to break just the one it is about.
    SetLevel(4);
    levels.currentFloor = DungeonFloor::CAVES_1;
    GamePrefs::SaveInt(GamePrefKey::STARTER_PACK_LAST_FLOOR_ITEM_BOUGHT_ON, static_cast<int>(DungeonFloor::HALLS_3));
  }
};

TEST(StarterPackOffer, TheFirstOfferRulesRefuseInOrderWithTheirLines) {
  // Each row changes a fresh scene that would otherwise get the offer, so the expected log line
  // can be traced to that one change.
  struct Row {
    const char* refusal;  // empty: offered
    std::function<void(OfferScene&)> setup;
  } rows[] = {
      {"", [](OfferScene&) {}},
      {"Cannot show Starter Pack, some offer already shown this visit.",
       [](OfferScene& s) { s.purchases.offerAlreadyShownThisVisit = true; }},
      {"Cannot show Starter Pack, already bought",
       [](OfferScene&) { GamePrefs::SaveBool(GamePrefKey::STARTER_PACK_BOUGHT, true); }},
      {"Cannot show Starter Pack, already offered: 5",
       [](OfferScene&) { GamePrefs::SaveLong(GamePrefKey::STARTER_PACK_OFFERED_TIME, 5); }},
      {"Cannot show Starter Pack, we are not online",
       [](OfferScene& s) { s.reach.SetStatus(platform::NetworkStatus::Offline); }},
      {"Cannot show Starter Pack, player level too low", [](OfferScene& s) { s.SetLevel(2); }},
      {"Cannot show Starter Pack, player bought item on the current floor, allowed only next floor",
       [](OfferScene& s) { s.levels.currentFloor = DungeonFloor::HALLS_3; }},
      {"Cannot show Starter Pack, player hasn't yet bought any item previously",
       [](OfferScene&) { GamePrefs::SaveInt(GamePrefKey::STARTER_PACK_LAST_FLOOR_ITEM_BOUGHT_ON, -1); }},
      {"", [](OfferScene& s) {  // level 7: anywhere
         // The floor equals that of the last purchase, which refuses the offer at level 4. At
         // level 7 that rule no longer applies.
         s.SetLevel(7);
         s.levels.currentFloor = DungeonFloor::HALLS_3;
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.refusal);
    OfferScene scene;
    row.setup(scene);
    const bool offered = CustomStarterPackProduct::CanShowFirstOffer();
    EXPECT_EQ(offered, std::string(row.refusal).empty());
    if (offered)
      EXPECT_TRUE(scene.log.Contains(engine::LogLevel::Info, "Showing Starter Pack, all conditions met."));
    else
      EXPECT_TRUE(scene.log.Contains(engine::LogLevel::Info, row.refusal));
  }
}

TEST(StarterPackOffer, IsBuyableForThreeDaysAfterTheFirstOfferWithAReminderAfterTwo) {
  OfferScene scene;
  auto& slot = scene.AddSlot<CustomStarterPackProduct>("StarterPack");
  EXPECT_FALSE(slot.CanBuy());
  // The first offer stores its time, marks the visit as used for offers and schedules the
  // reminder. Before it, the slot cannot be bought.
  CustomStarterPackProduct::FirstOffer();
  EXPECT_TRUE(scene.purchases.offerAlreadyShownThisVisit);
  ASSERT_EQ(platform::MobileServices::StandIn().pending().size(), 1u);
  // 2 x 86,400,000 ms is two days, so the reminder arrives with one day of the offer left.
  EXPECT_EQ(platform::MobileServices::StandIn().pending()[0].delayMs, 2 * 86'400'000);
  scene.Advance(3 * kDay - engine::TimeSpan::TicksPerSecond);
  EXPECT_TRUE(slot.CanBuy());
  scene.Advance(engine::TimeSpan::TicksPerSecond);
  // The end is exclusive: one second short of three days the pack is still for sale, at exactly
  // three days it is not.
  EXPECT_FALSE(slot.CanBuy());
  EXPECT_FALSE(CustomStarterPackProduct::CanShowFirstOffer());  // never twice
}

TEST(StarterPackOffer, ACardTheStoreNeverShowedCountsItsTimeDownWithItsUnitWords) {
  OfferScene scene;
  // The shop's offer button reads the card's time while the store's card is still hidden.
  engine::SceneObject& card = scene.stats.rt.CreateObject("StarterPack");
  card.SetActive(false);
  // The object is switched off before the slot is added, so the text must not rely on anything the
  // slot prepares when it is enabled. Three days less one second is 259,199 s.
  auto& slot = card.AddComponent<CustomStarterPackProduct>();
  CustomStarterPackProduct::FirstOffer();
  scene.Advance(engine::TimeSpan::TicksPerSecond);
  // "2d 23h 59m 59s" in English.
  EXPECT_EQ(slot.RemainingTimeText(), CustomUtils::GetFormattedDateTimeFromSeconds(3 * 86'400 - 1, false));
}

TEST(NextPurchaseBonusOffer, ReturnsOneTickAfterTwentyDaysAndGoesOnlyToEarlierBuyersLowOnGems) {
  OfferScene scene;
  GamePrefs::SaveLong(GamePrefKey::TOTAL_LOW_PACKAGE_BUYS, 1);
  EXPECT_TRUE(NextPurchaseBonusProduct::CanShowFirstOffer());
  NextPurchaseBonusProduct::FirstOffer();
  const std::int64_t offered = GamePrefs::LoadLong(GamePrefKey::NEXT_PURCHASE_BONUS_OFFERED_TIME, 0);
  GamePrefs::SaveBool(GamePrefKey::NEXT_PURCHASE_BONUS_USED, true);
  // With the visit flag cleared, the 20-day wait is what still holds the offer back.
  scene.purchases.offerAlreadyShownThisVisit = false;
  scene.Advance(NextPurchaseBonusProduct::kReofferAfterTicks);  // 20 days to the tick
  EXPECT_EQ(NextPurchaseBonusProduct::kReofferAfterTicks, 20 * kDay);
  // The wait must be exceeded, not just reached. A refused check also leaves the used mark as it
  // was.
  EXPECT_FALSE(NextPurchaseBonusProduct::CanShowFirstOffer());
  EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::NEXT_PURCHASE_BONUS_USED, false));
  scene.Advance(1);
  // This check changes state: once the wait is over it clears the used mark, so the bonus can run
  // again. The default of true in the next line proves that false was really stored.
  EXPECT_TRUE(NextPurchaseBonusProduct::CanShowFirstOffer());
  EXPECT_FALSE(GamePrefs::LoadBool(GamePrefKey::NEXT_PURCHASE_BONUS_USED, true));
  EXPECT_TRUE(scene.log.Contains(engine::LogLevel::Info,
                                 "More than 20 days passed, offer of Next Purchase Bonus allowed again: " +
                                     std::to_string(offered)));

  // 301 is one gem over the limit of 300.
  scene.purchases.AddGems(301, true, GemPurpose::PLAY);
  EXPECT_FALSE(NextPurchaseBonusProduct::CanShowFirstOffer());
  EXPECT_TRUE(scene.log.Contains(engine::LogLevel::Info, "Cannot show Next Purchase Bonus, enough gems available > 300"));
  // The player still holds 301 gems, yet the log now also names the missing purchase, so that rule
  // is reached even when the gem limit would refuse as well.
  GamePrefs::SaveLong(GamePrefKey::TOTAL_LOW_PACKAGE_BUYS, 0);
  EXPECT_FALSE(NextPurchaseBonusProduct::CanShowFirstOffer());
  EXPECT_TRUE(scene.log.Contains(
      engine::LogLevel::Info,
      "Cannot show Next Purchase Bonus, did not buy any LOW PACKAGE GEMS, NO ADS, DAILY GEMS or STARTER PACK."));
}

}  // namespace
}  // namespace game
