// The rewarded-ad offer and connection dialogs over the facade and the first network's scripted
// SDK: the dots, the show, the reward after the close, the level-complete bonus with its save,
// the return to the offer after a close without reward, the no-fill hint and the consent hold.
#include <gtest/gtest.h>

#include <thread>

#include "engine/Engine.h"
#include "engine/services/Base64.h"
#include "engine/services/tests/ScratchFolder.h"
#include "online/monetization/tests/AdsTestSupport.h"
#include "online/monetization/AdManager.h"
#include "online/monetization/CustomDailyGemsProduct.h"
#include "online/monetization/CustomProduct.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/monetization/MultiAdManager.h"
#include "online/monetization/RewardedAdDialogs.h"
#include "ui/screens/sheet/CharacterSheetPages.h"
#include "ui/screens/sheet/UISkillsPanel.h"
#include "combat/CustomSkill.h"
#include "online/monetization/UIInaAppPurchasePanel.h"
#include "online/services/AgeAssurance.h"
#include "online/services/RemoteConfigManager.h"
#include "player/PlayerControls.h"
#include "platform/services/ConsentService.h"
#include "platform/services/NetworkReachability.h"
#include "platform/services/PlatformBridge.h"
#include "platform/services/RemoteConfigService.h"
#include "records/IPlayerData.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "ui/framework/ButtonKeybinds.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/sheet/UISwitchMenu.h"
#include "ui/screens/dialogs/UICompleteLevelDialog.h"
#include "characters/PlayerModel.h"
#include "combat/WardenCharacter.h"
#include "combat/WardenSkills.h"
#include "items/PlayerEquipment.h"
#include "player/PlayerController.h"
#include "stats/PlayerStats.h"

namespace game {
namespace {


using adstest::InFolder;
using adstest::kDelta;

// Stands in for the screen that opened the offer and counts what the dialogs call on it. Its price
// of 40 and its placement name come back through the offer and the facade, which shows that the
// dialogs ask their parent for both.
struct CountingParent : RewardedAdParentBehavior {
  int successTexts = 0, reloads = 0, moneyRewards = 0, adRewards = 0;
  std::string AdPlacementName() const override { return "shop_refresh"; }
  void OnShowSucccesText() override { ++successTexts; }
  void ReloadParentAfterReward() override { ++reloads; }
  std::int32_t ReloadPriceCalculation() override { return 40; }
  void MoneyReward() override { ++moneyRewards; }
  void WatchAdReward() override { ++adRewards; }
};

// A small player record in memory. It starts with 100 money, so a bonus of 20 must read as 120,
// and a bonus granted twice would show as 140.
struct Record : IPlayerData {
  std::int32_t money = 100;
  int watchedAds = 0;
  std::int32_t GetMoney() const override { return money; }
  void SetMoney(std::int32_t value) override { money = value; }
  void IncrementWatchAds() override { ++watchedAds; }
  std::int32_t GetPlayerLevel() const override { return 5; }
  std::optional<std::string> GetPlayerName() const override { return "Hero"; }
};

// Base of the dialog tests. It brings the first network up to the point where a rewarded load can
// be answered; the helpers then play the SDK's part step by step, so a test decides when an ad
// fills, opens, pays out and closes.
class AdDialogs : public ::testing::Test {
 protected:
  engine::testing::ScratchFolder scratch;
  engine::Runtime rt{InFolder(scratch.path())};
  engine::LogCapture log;
  platform::AdNetworkSdkStandIn& sdk = platform::AdNetworkSdk::StandIn();
  platform::RemoteConfigServiceStandIn& remoteValues = platform::RemoteConfig::StandIn();
  // These three are null until SetUp has run and are not owned here: the components are created
  // through the runtime.
  AdManager* admob = nullptr;
  MultiAdManager* ads = nullptr;
  InAppPurchaseManager* store = nullptr;

  // The setup is here and not in a constructor because it uses fatal assertions, which a
  // constructor cannot contain. Derived fixtures must call it first, since their dialogs rely on
  // these managers.
  void SetUp() override {
    platform::PlatformBridge::StandIn().androidId = platform::PlatformBridgeStandIn::Value("9774d56d682e549c");
    rt.CreateObject("Reachability").AddComponent<platform::NetworkReachabilityVerifier>().SetStatus(
        platform::NetworkStatus::Verified);
    remoteValues.SetApplied("UMP_GDPR_REQUEST", true);
    remoteValues.SetApplied("SETTINGS__REAL_AD_UNIT_ID_ENABLED", false);
    remoteValues.SetApplied(AgeAssurance::SWITCH_KEY, false);
    remoteValues.SetApplied(RemoteConfigManager::SETTINGS__AD_ROUTING_MODE,
                            static_cast<std::int64_t>(AdRoutingMode::ForcedAdmob));
    remoteValues.nextFetch.never = true;
    // Ready before the facade is created, so the forced AdMob route applies at once and no test
    // here has to sit through the ten-second wait for remote configuration.
    rt.CreateObject("RemoteConfig").AddComponent<RemoteConfigManager>().initialized = true;
    store = &rt.CreateObject("InAppPurchaseManager").AddComponent<InAppPurchaseManager>();
    ads = &rt.CreateObject("MultiAdManager").AddComponent<MultiAdManager>();
    platform::ConsentService::StandIn().SetCanRequestAds(true);
    admob = &rt.CreateObject("AdManager").AddComponent<AdManager>();
    admob->TEST__ANDROID_REWARDED_UNIT_ID = engine::Base64::Encode("test-rewarded");
    admob->TEST__ANDROID_INTERSTITIAL_UNIT_ID = engine::Base64::Encode("test-interstitial");
    Frame();
    Frame();  // the age decision's ad kick starts the first network
    // Nothing here calls InitializeAdmob, so the start must already be waiting by itself. Without
    // it CompleteStart would have nothing to answer.
    ASSERT_EQ(sdk.PendingStarts(), 1u);
    platform::AdInitializationStatus status =
        std::map<std::string, platform::AdapterStatus>{{"Mediation", {"adapter", true}}};
    FromSdk([&] { sdk.CompleteStart(status); });
    ASSERT_TRUE(admob->initialized);
  }
  void Frame(float delta = kDelta) { rt.Step(delta); }
  void Seconds(float seconds) { adstest::Seconds(rt, seconds); }
  template <typename F>
  void FromSdk(F fire) {
    // Callers check the effect straight after this returns, without stepping a frame themselves.
    adstest::FromSdk(rt, fire);
  }
  // Answers the pending rewarded load; the ad is then shown by the dialog's next tick.
  std::shared_ptr<platform::AdObject> Fill(bool fill = true) {
    bool done = false;
    FromSdk([&] { done = sdk.CompleteLoad("test-rewarded", fill); });
    EXPECT_TRUE(done) << "no rewarded load waits";
    // Without a fill no ad is delivered, so the result is null and must not be used. Otherwise the
    // ad just filled is the newest in the list.
    return fill ? sdk.DeliveredAds().back() : nullptr;
  }
  // Runs the frames until the SDK was asked to show the ad (at most `seconds`).
  bool ShownWithin(const std::shared_ptr<platform::AdObject>& ad, float seconds) {
    // Measured in unscaled time, so the deadline does not depend on the game's time scale.
    const float until = engine::Time::unscaledTime() + seconds;
    while (ad->Shows() == 0 && engine::Time::unscaledTime() < until) Frame();
    // Exactly one show counts: false means either that the time ran out or that the ad was shown
    // more than once.
    return ad->Shows() == 1;
  }
  // Plays one viewing in the order open, impression, reward, close, with the reward and the close
  // as separate SDK events. Leaving out the reward gives the viewer who closes early.
  void Watch(const std::shared_ptr<platform::AdObject>& ad, bool reward) {
    FromSdk([ad] {
      ad->FireOpened();
      ad->FireImpression();
    });
    if (reward) FromSdk([ad] { ad->GrantReward(platform::AdReward{"Coins", 1.0}); });
    FromSdk([ad] { ad->FireClosed(); });
  }
  // Switched off before any component is added, so the fields can be filled in first and the
  // dialog's opening code meets a complete object when the test activates it.
  engine::SceneObject& Inactive(const char* name) {
    engine::SceneObject& object = rt.CreateObject(name);
    object.SetActive(false);
    return object;
  }
  template <class T>
  T& Widget(engine::SceneObject& parent, const char* name) {
    return adstest::Child<T>(rt, parent, name);
  }
  bool Logged(const std::string& line) const { return log.Contains(engine::LogLevel::Info, line); }
};

// The parent is held by shared pointer because both dialogs refer to it as well, while the test
// still reads its counters afterwards.
struct GenericDialogs {
  UIRewardedAdDialog* offer = nullptr;
  UIAdConnectionDialog* connection = nullptr;
  std::shared_ptr<CountingParent> parent = std::make_shared<CountingParent>();
};

class GenericAdDialogs : public AdDialogs {
 protected:
  GenericDialogs d;
  void SetUp() override {
    AdDialogs::SetUp();
    BuildDialogs(d.parent);
    // Only the offer is opened, and only after all references are set. The connection dialog stays
    // inactive until the offer opens it.
    d.offer->sceneObject().SetActive(true);
  }
  // The offer and its connection dialog, both inactive, with `parent` (none: their screen sets it).
  void BuildDialogs(const std::shared_ptr<RewardedAdParentBehavior>& parent) {
    engine::SceneObject& offerObject = Inactive("RewardedAdDialog");
    engine::SceneObject& connectionObject = Inactive("AdConnectionDialog");
    d.offer = &offerObject.AddComponent<UIRewardedAdDialog>();
    d.connection = &connectionObject.AddComponent<UIAdConnectionDialog>();
    d.offer->parent = parent;
    // The two dialogs refer to each other: the offer opens the connection dialog to watch an ad,
    // and that one brings the offer back when no reward came.
    d.offer->adConnectionDialog = d.connection;
    d.connection->parent = parent;
    d.connection->rewardedAdDialog = d.offer;
    // Each text and button is an object of its own, so the tests can read its `activeSelf`
    // separately from the dialog's.
    d.connection->connectionText = &Widget<engine::ui::Text>(connectionObject, "Connection");
    d.connection->dotsText = &Widget<engine::ui::Text>(connectionObject, "Dots");
    d.connection->failureText = &Widget<engine::ui::Text>(connectionObject, "Failure");
    d.connection->rewardSuccessText = &Widget<engine::ui::Text>(connectionObject, "RewardSuccess");
    d.connection->cancelButton = &Widget<engine::ui::Button>(connectionObject, "Cancel");
    d.connection->consentButton = &Widget<engine::ui::Button>(connectionObject, "Consent");
    d.connection->successText = &rt.CreateObject("Success");
    d.connection->successText->transform().SetParent(&connectionObject.transform());
  }
};

// The full path of a rewarded ad: the offer hands over to the connection dialog, which shows the
// ad, sees the reward and the close, displays the success text and only then lets the parent
// grant.
TEST_F(GenericAdDialogs, OfferWatchRewardGrantsOnceAfterTheSuccessText) {
  Frame();
  EXPECT_EQ(d.offer->price, 40);
  d.offer->ReloadWatchAd();
  EXPECT_FALSE(d.offer->sceneObject().activeSelf());
  ASSERT_TRUE(d.connection->sceneObject().activeSelf());
  // Gives the dialog time to have a rewarded load waiting, which Fill needs, since it answers a
  // load and does not start one.
  Seconds(1.5f);
  auto ad = Fill();
  ASSERT_TRUE(ShownWithin(ad, 1.5f)) << "shown at the next tick";
  EXPECT_TRUE(Logged("UIAdConnectionDialog - ShowRewardVideo()"));
  EXPECT_EQ(ads->LastShowPlacement(), "shop_refresh");
  Watch(ad, true);
  EXPECT_TRUE(Logged("Reward received, reloading"));
  EXPECT_TRUE(d.connection->successText->activeSelf());
  EXPECT_EQ(d.parent->successTexts, 1);
  // The two waits bracket the 3 s of the success text: after 2.9 s nothing is granted, and after
  // 3.1 s it has been granted exactly once.
  Seconds(2.9f);
  EXPECT_EQ(d.parent->adRewards, 0) << "granted after the 3 s of the success text";
  Seconds(0.2f);
  EXPECT_EQ(d.parent->adRewards, 1);
  EXPECT_EQ(d.parent->reloads, 1);
  EXPECT_FALSE(d.connection->sceneObject().activeSelf());
  // The dialog must clear both flags. A leftover close or reward would otherwise be taken for the
  // result of the next ad.
  EXPECT_FALSE(ads->WasCloseReceived());
  EXPECT_FALSE(ads->WasRewardReceived());
}

TEST_F(GenericAdDialogs, ACloseWithoutRewardOffersAgain) {
  Frame();
  d.offer->ReloadWatchAd();
  Seconds(1.5f);
  auto ad = Fill();
  ASSERT_TRUE(ShownWithin(ad, 1.5f));
  Watch(ad, false);
  // Long enough for the close to settle. The parent must then have granted nothing, and the offer
  // is open again for another try.
  Seconds(2.1f);  // the close settles without a reward
  EXPECT_TRUE(Logged("Close received without reward, reloading"));
  EXPECT_TRUE(Logged("HideAdConnectionDialog: close in Update"));
  EXPECT_FALSE(d.connection->sceneObject().activeSelf());
  EXPECT_TRUE(d.offer->sceneObject().activeSelf());
  EXPECT_EQ(d.parent->adRewards, 0);
}

TEST_F(GenericAdDialogs, WithoutAnAdTheTenthTickOffersCancelAndAShowFailureReturnsToTheOffer) {
  Frame();
  d.offer->ReloadWatchAd();
  Seconds(1.5f);
  Fill(false);  // no fill, then the retries after 3 s and 6 s: no ad comes
  // Each pass waits until the retry's load is really pending, because Fill reports an error when
  // none is. With the first answer this makes three loads without a fill.
  for (int retry = 0; retry < 2; ++retry) {
    while (sdk.PendingLoadsOf("test-rewarded") == 0) Frame();
    Fill(false);
  }
  Seconds(0.5f);
  EXPECT_FALSE(d.connection->cancelButton->sceneObject().activeSelf()) << "not before the tenth tick";
  while (!d.connection->cancelButton->sceneObject().activeSelf() && engine::Time::unscaledTime() < 30.0f) Frame();
  ASSERT_TRUE(d.connection->cancelButton->sceneObject().activeSelf());
  EXPECT_TRUE(Logged("Enabling Cancel button 1"));
  // The leading space belongs to the logged text. A last failure code of -1 gives the dialog no
  // reason to offer the consent button, which therefore stays hidden.
  EXPECT_TRUE(Logged(" Consent: Unknown lastFailureCode: -1"));
  EXPECT_FALSE(d.connection->consentButton->sceneObject().activeSelf()) << "no code that consent explains";

  // An ad that loads late and then fails on screen: its code, for 3 s, then the offer again.
  admob->rewardedVideoAdHandlerDefault->RequestAd();
  Frame();
  auto ad = Fill();
  // The dialog goes on looking for an ad after it has offered Cancel, so one that loads late is
  // still shown.
  ASSERT_TRUE(ShownWithin(ad, 1.5f));
  FromSdk([ad] { ad->FireShowFailed(platform::AdLoadError{3, "No fill."}); });
  EXPECT_TRUE(d.connection->failureText->sceneObject().activeSelf());
  // The failure flag is cleared as soon as the dialog has taken it, while its text stays up for
  // the 3 s waited out below.
  EXPECT_FALSE(ads->WasFailureReceivedRewarded()) << "consumed by the dialog";
  Seconds(3.1f);
  EXPECT_TRUE(Logged("HideAdConnectionDialog: ShowFailure"));
  EXPECT_FALSE(d.connection->sceneObject().activeSelf());
  EXPECT_TRUE(d.offer->sceneObject().activeSelf());
}

TEST_F(GenericAdDialogs, AConsentFormHoldsTheCountingForAtMostTwoMinutes) {
  Frame();
  // Nothing clears this flag, so only the dialog's own limit can end the hold.
  admob->umpConsentScript->showFormInProgress = true;  // a form that stays open for three minutes
  d.offer->ReloadWatchAd();
  // One second short of the limit: the dots have not moved past the first and no tick has been
  // logged.
  Seconds(119.0f);
  EXPECT_EQ(d.connection->dotsText->text, ".");
  EXPECT_FALSE(log.ContainsSubstring(engine::LogLevel::Info, "UIAdConnectionDialog - isOnline:"));
  // 119 s plus 3 s is 122 s, which passes the limit of 120 s and leaves 2 s for at least one tick
  // to add a dot.
  Seconds(3.0f);
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Info, "UIAdConnectionDialog - isOnline:"));
  EXPECT_GT(d.connection->dotsText->text.size(), 1u);
}

// The back key with the character sheet open: a rewarded ad that paid out leaves the sheet to the
// reward's own dialog; once that dialog took the reward, the key closes the sheet.
TEST_F(GenericAdDialogs, TheBackKeyLeavesTheOpenSheetToARewardThatPaidOut) {
  // The destructor switches the virtual input off again even when a fatal assertion leaves the
  // test early, so it cannot carry over into later tests.
  struct VirtualInput {
    VirtualInput() { AutoTestVirtualActions::Enable(); }
    ~VirtualInput() { AutoTestVirtualActions::Disable(); }
  } input;
  rt.CreateObject("Game").AddComponent<GameManager>();
  GuiManager& gui = rt.CreateObject("Gui").AddComponent<GuiManager>();
  UISwitchMenu& tabs = rt.CreateObject("Tabs").AddComponent<UISwitchMenu>();
  gui.characterTabs = &tabs;
  tabs.characterSheet = &rt.CreateObject("CharacterSheet");
  rt.CreateObject("Back").AddComponent<AndroidBackButton>();
  // One press is held for exactly one frame and then released, so the second call counts as a new
  // press. The extra quarter second lets the closing sheet disappear before the check.
  auto back = [this] {
    AutoTestVirtualActions::SetButton(PlayerControls::ACTION_UI_CANCEL, true);
    Frame();
    AutoTestVirtualActions::SetButton(PlayerControls::ACTION_UI_CANCEL, false);
    Seconds(0.25f);  // a closing sheet is gone a few frames later
  };
  Frame();
  d.offer->ReloadWatchAd();
  Seconds(1.5f);
  auto ad = Fill();
  ASSERT_TRUE(ShownWithin(ad, 1.5f));
  // Watch is not used here, because the back key has to be pressed between the reward and the
  // close.
  FromSdk([ad] {
    ad->FireOpened();
    ad->FireImpression();
  });
  FromSdk([ad] { ad->GrantReward(platform::AdReward{"Coins", 1.0}); });
  ASSERT_TRUE(ads->WasRewardReceived());
  back();
  EXPECT_TRUE(Logged("WasCancelActionDown"));
  EXPECT_TRUE(tabs.IsCharacterSheetShown()) << "the paid-out reward keeps the sheet";

  // The close lets the connection dialog take the reward and clear the flag. From then on nothing
  // holds the sheet, and the same key closes it.
  FromSdk([ad] { ad->FireClosed(); });
  ASSERT_FALSE(ads->WasRewardReceived()) << "the connection dialog took the reward";
  back();
  EXPECT_FALSE(tabs.IsCharacterSheetShown());
}

// The gem store's watch-ad slot: the panel is the parent of the offer and its connection dialog.
class GemStoreAd : public GenericAdDialogs {
 protected:
  UIInaAppPurchasePanel* panel = nullptr;
  CustomWatchAdProduct* slot = nullptr;
  // Calls the setup of AdDialogs and skips that of GenericAdDialogs on purpose: there the dialogs
  // would get the counting parent and the offer would be open already, whereas here the panel has
  // to make itself the parent.
  void SetUp() override {
    AdDialogs::SetUp();
    BuildDialogs(nullptr);
    engine::SceneObject& panelObject = Inactive("GemStorePanel");
    panel = &panelObject.AddComponent<UIInaAppPurchasePanel>();
    slot = &rt.CreateObject("WatchAd").AddComponent<CustomWatchAdProduct>();
    slot->gemCount = 10;
    slot->maxWatchLimit = 5;
    slot->parentWindow = panel;
    panel->watchAdProduct = slot;
    panel->rewardedAdDialog = d.offer;
    // Activated only once the slot and the offer are assigned. A frame then passes before the slot
    // is selected.
    panelObject.SetActive(true);
    Frame();
    slot->Select();
  }
};

TEST_F(GemStoreAd, TheWatchAdSlotsAdPaysItsGemsUnderItsPlacement) {
  ASSERT_EQ(panel->lastSelectedProduct.Get(), slot);
  // The text comes from selecting the slot, before anything is bought, so the panel has already
  // reached the connection dialog through the offer.
  EXPECT_EQ(d.connection->rewardSuccessText->text, slot->SuccessText());
  // Buying the ad slot goes straight to the connection dialog, and the offer stays closed.
  panel->BuySelectedProduct();
  EXPECT_FALSE(d.offer->sceneObject().activeSelf());
  ASSERT_TRUE(d.connection->sceneObject().activeSelf());
  Seconds(1.5f);
  auto ad = Fill();
  ASSERT_TRUE(ShownWithin(ad, 1.5f));
  EXPECT_EQ(ads->LastShowPlacement(), "free_gems");
  Watch(ad, true);
  // As with the generic parent, payment waits for the success text: 0 gems after 2.9 s and the
  // slot's 10 after 3.1 s, with one watch counted against its limit of 5.
  Seconds(2.9f);
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 0) << "paid after the 3 s of the success text";
  Seconds(0.2f);
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 10);
  ASSERT_FALSE(store->gemAdds().empty());
  EXPECT_EQ(store->gemAdds().back().purpose, GemPurpose::WATCH_AD);
  EXPECT_EQ(slot->currentWatchCount, 1);
  EXPECT_FALSE(d.connection->sceneObject().activeSelf());
}

TEST_F(GemStoreAd, OfflineTheConnectionDialogShowsItsFailureWithoutAnAd) {
  // The network goes down before the purchase, and the failure text must be up as soon as
  // BuySelectedProduct returns, with no frame in between.
  rt.FindFirst<platform::NetworkReachabilityVerifier>()->SetStatus(platform::NetworkStatus::Offline);
  panel->BuySelectedProduct();
  ASSERT_TRUE(d.connection->sceneObject().activeSelf());
  EXPECT_TRUE(d.connection->failureText->sceneObject().activeSelf());
  EXPECT_TRUE(Logged("HideAllTexts: ShowFailureDialogWithoutAd"));
  Seconds(3.1f);
  EXPECT_FALSE(d.connection->sceneObject().activeSelf());
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 0);
  // A failed attempt uses up none of the slot's watches.
  EXPECT_EQ(slot->currentWatchCount, 0);
}

// The level-end variant pays money and gems itself and does not go through a parent. It is given
// the player record directly, so the tests can read money and watched ads from it.
class CompleteLevelAdDialog : public AdDialogs {
 protected:
  UICompleteLevelDialog* complete = nullptr;
  UIAdConnectionCompleteLevel* connection = nullptr;
  std::shared_ptr<Record> record = std::make_shared<Record>();
  void SetUp() override {
    AdDialogs::SetUp();
    rt.CreateObject("GameData").AddComponent<GameData>();
    complete = &Inactive("CompleteLevel").AddComponent<UICompleteLevelDialog>();
    // The four amounts differ, so the result shows which ones are paid: money goes from 100 to
    // 120, which is the bonus of 20 and not the 40, and gems rise by the 4 extra ones and not by
    // 6.
    complete->bonusMoney = 20;
    complete->watchAddMoney = 40;
    complete->watchAddGems = 6;
    complete->adExtraGems = 4;
    engine::SceneObject& object = Inactive("AdConnectionCompleteLevel");
    connection = &object.AddComponent<UIAdConnectionCompleteLevel>();
    connection->completeLevel = complete;
    connection->playerData = record;
    complete->adConnectionDialog = &object;
  }
};

TEST_F(CompleteLevelAdDialog, TheLevelEndGemsAreDoubledByTheAdAndSavedOnce) {
  const std::int64_t gems = InAppPurchaseManager::GetCurrentGemCount();
  connection->sceneObject().SetActive(true);  // the level-complete dialog opens it
  Seconds(1.5f);
  auto ad = Fill();
  ASSERT_TRUE(ShownWithin(ad, 1.5f));
  EXPECT_TRUE(Logged("UIAdConnectionDialogComplete - ShowRewardVideo()"));
  EXPECT_EQ(ads->LastShowPlacement(), "level_complete");
  // Here the grant comes with the close, with no wait for a success text, so the checks follow at
  // once.
  Watch(ad, true);
  EXPECT_TRUE(connection->rewardReceived);
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), gems + 4);
  ASSERT_FALSE(store->gemAdds().empty());
  EXPECT_EQ(store->gemAdds().back().purpose, GemPurpose::WATCH_AD);
  EXPECT_EQ(record->money, 120);
  EXPECT_EQ(record->watchedAds, 1);
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Info, "Saving game to: ")) << "saved at once";

  // A second close with a reward grants nothing.
  admob->rewardedVideoAdHandlerDefault->closeReceived = true;
  admob->rewardedVideoAdHandlerDefault->rewardReceived = true;
  // The flags raised by hand above imitate another rewarded close. Four seconds leave ample time
  // for a second grant, which the dialog's own `rewardReceived` must prevent.
  Seconds(4.0f);
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), gems + 4);
  EXPECT_EQ(record->watchedAds, 1);
}

// Without an ad the player still gets the bonus, but the gems are booked as NO_AD and the count of
// watched ads stays at 0.
TEST_F(CompleteLevelAdDialog, WithoutAnAdTheBonusCountsNoWatchedAd) {
  connection->ShowSuccessWithoutAd();
  EXPECT_EQ(record->money, 120);
  EXPECT_EQ(record->watchedAds, 0);
  ASSERT_FALSE(store->gemAdds().empty());
  EXPECT_EQ(store->gemAdds().back().purpose, GemPurpose::NO_AD);
  // The second call must change nothing; a repeated bonus would bring the money to 140.
  connection->ShowSuccessWithoutAd();
  EXPECT_EQ(record->money, 120) << "once per dialog";
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The skill reset: an ad watched with its reward resets the tree 3 s after the success text.
class SkillResetAdDialog : public AdDialogs {
 protected:
  UIAdConnectionSkills* connection = nullptr;
  WardenCharacter* hero = nullptr;
  void SetUp() override {
    AdDialogs::SetUp();
    engine::SceneObject& heroObject = rt.CreateObject("Hero");
    // The hero carries the player tag and has its parts assigned by hand, because no prefab fills
    // these fields in a test.
    heroObject.SetTag("Player");
    hero = &heroObject.AddComponent<WardenCharacter>();
    hero->controller = &heroObject.AddComponent<PlayerController>();
    hero->equipment = &heroObject.AddComponent<PlayerEquipment>();
    hero->skills = &heroObject.AddComponent<WardenSkills>();
    hero->model = &heroObject.AddComponent<PlayerModel>();
    heroObject.AddComponent<PlayerStats>();
    // The hero's components get a frame of their own before the dialog that refers to it is built
    // and opened.
    Frame();
    engine::SceneObject& object = Inactive("AdConnectionSkills");
    connection = &object.AddComponent<UIAdConnectionSkills>();
    connection->player = hero;
    connection->successText = &rt.CreateObject("Success");
    object.SetActive(true);
  }
};

// No parent is set here, so the reset must work on the hero alone.
TEST_F(SkillResetAdDialog, AWatchedAdResetsTheSkillsAfterTheSuccessText) {
  hero->skills->skill1pointsSpent = 3;
  connection->ShowDialog();
  Seconds(1.5f);
  auto ad = Fill();
  ASSERT_TRUE(ShownWithin(ad, 1.5f));
  EXPECT_EQ(ads->LastShowPlacement(), "skills_reset");
  Watch(ad, true);
  EXPECT_TRUE(connection->successText->activeSelf());
  // The watched ad is counted on the hero straight away, while the spent points stay until the
  // success text has had its 3 s.
  EXPECT_EQ(hero->charWatchAds, 1);
  EXPECT_EQ(hero->skills->skill1pointsSpent, 3) << "not yet";
  Seconds(3.1f);
  EXPECT_EQ(hero->skills->skill1pointsSpent, 0);
  EXPECT_TRUE(connection->sceneObject().activeSelf()) << "the skills dialog stays open";
}

// With the skills tab as its parent the reset empties the tab's slot buttons with the tree.
TEST_F(SkillResetAdDialog, AWatchedAdEmptiesTheSkillsTabsSlotButtons) {
  CustomSkill* skill = &hero->sceneObject().AddComponent<CustomSkill>();
  skill->active = true;
  skill->maxRank = 7;
  // Places the skill in the hero's tree first, so that the reset finds the same object that the
  // tab's button will hold.
  hero->skills->SetBlockSkill(1, 1, skill);
  UISkillsPanel& panel = AddSkillsPanel(rt.CreateObject("SkillsTabContent"));
  Frame();
  hero->skills->skill1pointsSpent = 1;
  // Filling the button also writes its number into the skill, so the link exists on both sides.
  // The reset has to undo both: the skill's slot returns to -1 and the button holds nothing.
  panel.skillSlot2->SetSkill(skill);
  ASSERT_EQ(skill->slot, 2);
  // Set before the dialog is shown, since it is through this parent that the reset reaches the
  // tab's buttons.
  connection->parent = &panel;
  connection->ShowDialog();
  Seconds(1.5f);
  auto ad = Fill();
  ASSERT_TRUE(ShownWithin(ad, 1.5f));
  Watch(ad, true);
  Seconds(3.1f);
  EXPECT_EQ(hero->skills->skill1pointsSpent, 0);
  EXPECT_EQ(skill->slot, -1);
  EXPECT_EQ(panel.skillSlot2->skill.Get(), nullptr);
}

}  // namespace
}  // namespace game
