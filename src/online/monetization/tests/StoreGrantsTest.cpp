// The store client through the store stand-in: what each completed purchase grants, once per
// store transaction; the offline ownership cache of "No Ads"; failures and cancels; the starter
// pack bought in the menu reaching the next matching hero; the start-up ticket's time-out.
#include <gtest/gtest.h>

#include <string>

#include "combat/WardenCharacter.h"
#include "engine/Engine.h"
#include "foundation/TomeLocalization.h"
#include "items/tests/LootTestScene.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "platform/services/MobileServices.h"
#include "platform/services/NetworkReachability.h"
#include "platform/services/StoreClient.h"
#include "session/StartupWorkCoordinator.h"
#include "stats/tests/StatTestScene.h"
#include "types/GamePrefKey.h"
#include "ui/screens/GuiManager.h"
#include "ui/framework/UITab.h"
#include "ui/screens/hud/InfoPanelScript.h"
#include "ui/screens/sheet/UISwitchMenu.h"

namespace game {
namespace {

using Script = platform::StoreClientStandIn::PurchaseScript;
constexpr float kFrame = 1.0f / 60.0f;

// Whether the important panel shows or queues the phrase.
bool MessageShown(const InfoPanelScript& panel, const std::string& key) {
  const std::string text = TomeLocalization::GetTranslationText(key);
  if (panel.lastMessage && panel.lastMessage->text.rfind(text, 0) == 0) return true;
  for (const auto* queue : {&panel.highPrioMessageQueue, &panel.normalPrioMessageQueue, &panel.lowPrioMessageQueue})
    for (const auto& message : *queue)
      if (message.text.rfind(text, 0) == 0) return true;
  return false;
}

// A menu scene: the wallet and store client, the interface's message panel, online; no hero.
struct MenuScene {
  test::StatScene stats;
  InAppPurchaseManager& store = stats.rt.CreateObject("InAppPurchaseManager").AddComponent<InAppPurchaseManager>();
  GuiManager& gui = stats.rt.CreateObject("GuiManager").AddComponent<GuiManager>();
  InfoPanelScript& important = gui.sceneObject().AddComponent<InfoPanelScript>();
  engine::LogCapture log;

  MenuScene() {
    gui.importantInfoPanel = &important;
    stats.rt.CreateObject("Reachability")
        .AddComponent<platform::NetworkReachabilityVerifier>()
        .SetStatus(platform::NetworkStatus::Verified);
    store.boosterRefreshCacheRequired = false;
  }
  platform::StoreClientStandIn& Stand() { return platform::StoreClient::StandIn(); }
  void Start() {
    store.InitializePurchasing();
    stats.rt.Step(kFrame);
  }
};

// The same with a Warden hero in play.
struct PlayScene : test::LootScene<WardenCharacter> {
  GuiManager& gui = stats.rt.CreateObject("GuiManager").AddComponent<GuiManager>();
  InfoPanelScript& important = gui.sceneObject().AddComponent<InfoPanelScript>();
  PlayScene() {
    gui.importantInfoPanel = &important;
    stats.rt.CreateObject("Reachability")
        .AddComponent<platform::NetworkReachabilityVerifier>()
        .SetStatus(platform::NetworkStatus::Verified);
    hero.playerId = "hero-a";
    data.loadPlayerId = "hero-a";
    stats.rt.Step(kFrame);
    purchases.InitializePurchasing();
  }
};

TEST(StoreGrants, GemPackagesGrantTheirGemsWithTheArmedBonusAndCountTheBuys) {
  struct Row {
    const char* product;
    bool bonus;
    std::int64_t gems;
    bool low;
  } rows[] = {
      {"300 Gems", false, 300, true},         {"500 Gems", true, 750, true},
      {"com.quillfarrow.gems500", false, 500, true}, {"1200 Gems", true, 1800, false},
      {"2600 Gems", true, 3900, false},       {"5000 Gems", true, 7500, false},
      {"7500 Gems", true, 11250, false},      {"com.quillfarrow.gems7500", false, 7500, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.product);
    PlayScene scene;
    GamePrefs::SaveString(GamePrefKey::NOTIFICATION_NEXT_PURCHASE_BONUS_ID, "reminder-7");
    GamePrefs::SaveBool(GamePrefKey::NEXT_PURCHASE_BONUS_APPLY_ON_SUCCESS, row.bonus);
    scene.purchases.Purchase(row.product);
    EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), row.gems);
    EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::TOTAL_CONSUMABLE_BUYS), 1);
    EXPECT_EQ(scene.hero.charConsumableBuys, 1);
    EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::TOTAL_LOW_PACKAGE_BUYS), row.low ? 1 : 0);
    EXPECT_FALSE(GamePrefs::LoadBool(GamePrefKey::NEXT_PURCHASE_BONUS_APPLY_ON_SUCCESS, false));
    EXPECT_EQ(GamePrefs::LoadBool(GamePrefKey::NEXT_PURCHASE_BONUS_USED, false), row.bonus);
    const auto& cancelled = platform::MobileServices::StandIn().cancelled();
    EXPECT_EQ(cancelled.size(), row.bonus ? 1u : 0u);
    EXPECT_TRUE(scene.purchases.refreshProducts);
    EXPECT_TRUE(scene.purchases.userRequestedProductName.empty());
    EXPECT_TRUE(MessageShown(scene.important, "inapp__purchase_success"));
  }
}

TEST(StoreGrants, APurchaseCompletedWhileTheGemStoreTabIsOpenShowsNoMessageFromTheManager) {
  MenuScene scene;
  scene.Start();
  engine::SceneObject& sheet = scene.stats.rt.CreateObject("CharacterTabs");
  UISwitchMenu& tabs = sheet.AddComponent<UISwitchMenu>();
  engine::SceneObject& tab = scene.stats.rt.CreateObject("InAppTab");
  engine::SceneObject& content = scene.stats.rt.CreateObject("InAppTabContent");
  tabs.inAppTab = &tab.AddComponent<UITab>();
  tabs.inAppTabContent = &content;
  scene.gui.characterTabs = &tabs;
  scene.store.Purchase("300 Gems");
  EXPECT_FALSE(MessageShown(scene.important, "inapp__purchase_success"));
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 300);
  content.SetActive(false);  // another tab
  scene.store.Purchase("300 Gems");
  EXPECT_TRUE(MessageShown(scene.important, "inapp__purchase_success"));
}

TEST(StoreGrants, ATransactionDeliveredTwiceOrWithAForgedReceiptGrantsOnce) {
  MenuScene scene;
  scene.Start();
  scene.Stand().ScriptPurchase(Script::Completed(true, "order-1"));
  scene.store.Purchase("500 Gems");
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 500);
  // The store repeats the delivery, and one arrives with a receipt that is not the store's.
  scene.Stand().DeliverTransaction("500 Gems", "order-1");
  scene.Stand().DeliverTransaction("1200 Gems", "order-2", false);
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 500);
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::TOTAL_CONSUMABLE_BUYS), 1);
  EXPECT_TRUE(scene.log.ContainsSubstring(engine::LogLevel::Warning, "the transaction was granted before: order-1"));
  EXPECT_TRUE(scene.log.ContainsSubstring(engine::LogLevel::Warning, "its receipt is not valid: order-2"));
  // A purchase nobody asked for (a deferred approval) is granted like any other.
  scene.Stand().DeliverTransaction("300 Gems", "order-3");
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 800);
  EXPECT_EQ(InAppPurchaseManager::LoadProcessedTransactionIds(), (std::vector<std::string>{"order-1", "order-3"}));
}

TEST(StoreGrants, ProcessedTransactionIdsAreReadTolerantlyAndKeptBounded) {
  using M = InAppPurchaseManager;
  // "a", a blank line, "b" with a carriage return, not hexadecimal, odd, "a" again.
  EXPECT_EQ(M::ParseProcessedTransactionIds("61\n\n62\r\nzz\n616\n61\n"), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(M::ParseProcessedTransactionIds(std::string(2 * M::MAX_TRANSACTION_ID_LENGTH + 2, 'a') + "\n6F6B"),
            (std::vector<std::string>{"ok"}));
  MenuScene scene;
  scene.Start();
  for (std::size_t i = 0; i < M::MAX_PROCESSED_TRANSACTION_IDS + 3; ++i)
    scene.Stand().DeliverTransaction("300 Gems", "t" + std::to_string(i));
  const auto ids = M::LoadProcessedTransactionIds();
  ASSERT_EQ(ids.size(), M::MAX_PROCESSED_TRANSACTION_IDS);
  EXPECT_EQ(ids.front(), "t3");
  EXPECT_EQ(ids.back(), "t" + std::to_string(M::MAX_PROCESSED_TRANSACTION_IDS + 2));
  // Any bytes of an id survive the text preference: a repeat of one is still refused.
  const std::string odd("\xff\n\r\0id", 6);
  scene.Stand().DeliverTransaction("300 Gems", odd);
  scene.Stand().DeliverTransaction("300 Gems", odd);
  EXPECT_EQ(M::LoadProcessedTransactionIds().back(), odd);
  EXPECT_EQ(scene.store.gemAdds().size(), M::MAX_PROCESSED_TRANSACTION_IDS + 4);
}

TEST(StoreGrants, NoAdsOwnershipIsAnsweredOfflineFromTheCache) {
  test::ScratchData data;
  {
    engine::Runtime rt{data.Options()};
    InAppPurchaseManager& store = rt.CreateObject("InAppPurchaseManager").AddComponent<InAppPurchaseManager>();
    rt.CreateObject("Reachability")
        .AddComponent<platform::NetworkReachabilityVerifier>()
        .SetStatus(platform::NetworkStatus::Verified);
    EXPECT_FALSE(store.IsNoAdsOwned());
    store.InitializePurchasing();
    store.Purchase("No Ads");
    store.Purchase("No Ads");
    EXPECT_TRUE(store.IsNoAdsOwned());
    EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::TOTAL_PERMANENT_BUYS), 1);
    rt.Step(kFrame);
  }
  // The next run is offline: the store never starts, the cache answers.
  engine::Runtime rt{data.Options()};
  InAppPurchaseManager& store = rt.CreateObject("InAppPurchaseManager").AddComponent<InAppPurchaseManager>();
  store.InitializePurchasing();
  EXPECT_EQ(platform::StoreClient::StandIn().InitializeCalls(), 0);
  EXPECT_TRUE(store.IsNoAdsOwned());
  EXPECT_TRUE(store.IsOwnedProduct("No Ads", GamePrefKey::PRODUCT_OWNED_CACHE_NO_ADS));
  EXPECT_FALSE(store.IsOwnedProduct("No Ads", ""));
}

TEST(StoreGrants, ACancelShowsNothingAndAFailureShowsItsMessage) {
  MenuScene scene;
  scene.Start();
  GamePrefs::SaveString(GamePrefKey::STARTER_PACK_PENDING_CHARACTER_NAME, "Brann");
  scene.Stand().ScriptPurchase(Script::Cancelled());
  scene.store.Purchase("Starter Pack");
  EXPECT_FALSE(scene.important.lastMessage.has_value());
  EXPECT_TRUE(scene.important.highPrioMessageQueue.empty());
  EXPECT_EQ(GamePrefs::LoadString(GamePrefKey::STARTER_PACK_PENDING_CHARACTER_NAME, "?"), "?");
  EXPECT_TRUE(scene.store.userRequestedProductName.empty());
  EXPECT_TRUE(scene.log.ContainsSubstring(engine::LogLevel::Info,
                                          "The purchase of product Starter Pack has failed. Reason: UserCancelled"));
  scene.Stand().ScriptPurchase(Script::Failed("PaymentDeclined"));
  scene.store.Purchase("500 Gems");
  EXPECT_TRUE(MessageShown(scene.important, "inapp__purchase_failed"));
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 0);
}

TEST(StoreGrants, TheStarterPackBoughtInTheMenuReachesTheNextHero) {
  MenuScene scene;
  scene.Start();
  scene.store.Purchase("Starter Pack");
  EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::STARTER_PACK_GIVE_REWARDS_LATER, false));
  EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::STARTER_PACK_BOUGHT, false));
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 0);
  WardenCharacter& hero = scene.stats.AddHero<WardenCharacter>("Brann");
  scene.stats.rt.Step(kFrame);
  EXPECT_EQ(hero.equipment->money, 50000);
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 200);
  EXPECT_EQ(hero.charConsumableBuys, 1);
  EXPECT_EQ(hero.equipment->inventoryItems.size(), 1u);
  EXPECT_TRUE(MessageShown(scene.important, "inapp__product11__success"));
  EXPECT_FALSE(GamePrefs::LoadBool(GamePrefKey::STARTER_PACK_GIVE_REWARDS_LATER, false));
}

TEST(StoreGrants, AStarterPackStartedForOneHeroWaitsForThatHero) {
  PlayScene scene;
  platform::StoreClient::StandIn().SetHoldAnswers(true);
  scene.purchases.Purchase("Starter Pack");
  EXPECT_EQ(GamePrefs::LoadString(GamePrefKey::STARTER_PACK_PENDING_PLAYER_ID, ""), "hero-a");
  // The hero leaves before the store answers.
  scene.stats.rt.Destroy(&scene.hero.sceneObject());
  scene.stats.rt.Step(kFrame);
  platform::StoreClient::StandIn().Release();
  EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::STARTER_PACK_GIVE_REWARDS_LATER, false));

  scene.data.loadPlayerId = "kara-id";
  WardenCharacter& stranger = scene.stats.AddHero<WardenCharacter>("Kara");
  scene.stats.rt.Step(kFrame);
  EXPECT_EQ(stranger.equipment->money, 0);
  EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::STARTER_PACK_GIVE_REWARDS_LATER, false));
  scene.stats.rt.Destroy(&stranger.sceneObject());
  scene.stats.rt.Step(kFrame);

  scene.data.loadPlayerId = "hero-a";
  WardenCharacter& back = scene.stats.AddHero<WardenCharacter>("Hero");
  scene.stats.rt.Step(kFrame);
  EXPECT_EQ(back.equipment->money, 50000);
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 200);
  EXPECT_FALSE(GamePrefs::LoadBool(GamePrefKey::STARTER_PACK_GIVE_REWARDS_LATER, false));
}

TEST(StoreGrants, TheStartUpTicketIsReleasedAfterTwentySecondsWithoutAnAnswer) {
  MenuScene scene;
  scene.Stand().SetInitOutcome(platform::StoreClientStandIn::InitOutcome::NeverAnswers);
  scene.store.InitializePurchasing();
  ASSERT_TRUE(scene.store.startupPurchaseTicket);
  EXPECT_TRUE(StartupWorkCoordinator::HasPending("purchase-initialization"));
  scene.stats.rt.StepSeconds(19.5f, 0.1f);
  EXPECT_TRUE(StartupWorkCoordinator::HasPending("purchase-initialization"));
  scene.stats.rt.StepSeconds(1.0f, 0.1f);
  EXPECT_FALSE(StartupWorkCoordinator::HasPending("purchase-initialization"));
  EXPECT_FALSE(scene.store.startupPurchaseTicket);
  // A store that throws releases it at once and may be asked again.
  scene.Stand().SetInitOutcome(platform::StoreClientStandIn::InitOutcome::Throws);
  scene.store.InitializePurchasing();
  EXPECT_FALSE(scene.store.startupPurchaseTicket);
  EXPECT_TRUE(scene.log.ContainsSubstring(engine::LogLevel::Info, "Exception in InitializePurchasing: "));
}

}  // namespace
}  // namespace game
