// The booster switch: its preferences on confirm and cancel, the between-floors preload, and its
// interstitial only in a dungeon. The facade answers as the test sets it.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/services/tests/ScratchFolder.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/monetization/MultiAdManager.h"
#include "online/monetization/UIBoosterDialog.h"
#include "online/monetization/tests/AdsTestSupport.h"
#include "foundation/TomeLocalization.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/RemoteConfigService.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "types/CustomLocation.h"
#include "types/GamePrefKey.h"

namespace game {
namespace {

using adstest::InFolder;
using adstest::kDelta;

class BoosterDialog : public ::testing::Test {
 protected:
  engine::testing::ScratchFolder scratch;
  engine::Runtime rt{InFolder(scratch.path())};
  engine::LogCapture log;
  platform::RemoteConfigServiceStandIn& remoteValues = platform::RemoteConfig::StandIn();
  RemoteConfigManager& remote = rt.CreateObject("RemoteConfig").AddComponent<RemoteConfigManager>();
  InAppPurchaseManager& store = rt.CreateObject("InAppPurchaseManager").AddComponent<InAppPurchaseManager>();
  MultiAdManager& ads = rt.CreateObject("MultiAdManager").AddComponent<MultiAdManager>();
  GameData& data = rt.CreateObject("GameData").AddComponent<GameData>();
  UIBoosterDialog* dialog = nullptr;

  BoosterDialog() {
    remoteValues.nextFetch.never = true;
    remote.initialized = true;
    Forced(false);
    ads.adShowInProgress = false;
    ads.interstitialRequestAllowed = true;
    ads.interstitialLoaded = true;
  }
  UIBoosterDialog& Open(bool betweenFloors) {
    engine::SceneObject& object = rt.CreateObject("BoosterDialog");
    object.SetActive(false);
    dialog = &object.AddComponent<UIBoosterDialog>();
    dialog->canShowAdDirectly = betweenFloors;
    dialog->note = &Child<engine::ui::Text>(object, "Note");
    dialog->buttonActivate = &Child<engine::ui::Button>(object, "On");
    dialog->buttonDeactivate = &Child<engine::ui::Button>(object, "Off");
    object.SetActive(true);
    return *dialog;
  }
  void Forced(bool forced) {
    remoteValues.SetApplied("INTERSTITIAL_FORCED", forced);
    GamePrefs::DeleteKey("INTERSTITIAL_FORCED");
  }
  template <class T>
  T& Child(engine::SceneObject& parent, const char* name) {
    return adstest::Child<T>(rt, parent, name);
  }
  bool Logged(const std::string& line) const { return log.Contains(engine::LogLevel::Info, line); }
};

TEST_F(BoosterDialog, ConfirmShowsTheInterstitialOnlyInADungeonBetweenFloors) {
  struct Case {
    const char* name;
    bool betweenFloors;
    CustomLocation location;
    const char* line;  // null: shown
  };
  const Case cases[] = {
      {"between floors in a dungeon", true, CustomLocation::DUNGEON, nullptr},
      {"between floors in the city", true, CustomLocation::CITY, "ShowInterstitialAdIfAllowedTo2 not called, not a dungeon location"},
      {"from the in-game menu", false, CustomLocation::DUNGEON, "ShowInterstitialAdIfAllowedTo2 not called, cant show directly"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GamePrefs::SaveBool(GamePrefKey::BOOSTER_ACTIVATED, false);
    ads.shownInterstitialPlacements.clear();
    ads.adShowInProgress = false;
    data.loadLocation = c.location;
    log.Clear();
    Open(c.betweenFloors).Confirm();
    EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::BOOSTER_ACTIVATED, false));
    EXPECT_FALSE(dialog->sceneObject().activeSelf());
    if (c.line) {
      EXPECT_TRUE(Logged(c.line));
      EXPECT_TRUE(ads.shownInterstitialPlacements.empty());
    } else {
      EXPECT_EQ(ads.shownInterstitialPlacements, std::vector<std::string>{"booster"});
    }
  }
}

TEST_F(BoosterDialog, CancelSwitchesOffAndStopsInterstitialLoading) {
  GamePrefs::SaveBool(GamePrefKey::BOOSTER_ACTIVATED, true);
  rt.Step(7.5f);
  Open(false).Cancel();
  EXPECT_FALSE(GamePrefs::LoadBool(GamePrefKey::BOOSTER_ACTIVATED, true));
  EXPECT_EQ(ads.interstitialLoadingAllowedCalls, std::vector<bool>{false});
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::BOOSTER_LAST_DEACTIVATE_OR_OFFLINE_TIME, 0),
            static_cast<std::int64_t>(engine::Time::unscaledTime()));
  EXPECT_FALSE(dialog->sceneObject().activeSelf());
}

TEST_F(BoosterDialog, TheBetweenFloorsOfferPreloadsAndKeepsTheSwitchAsItWas) {
  ads.interstitialLoaded = false;
  Open(true);
  EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::BOOSTER_DIALOG_OFFERED, false));
  EXPECT_EQ(ads.interstitialLoadingAllowedCalls, std::vector<bool>{true});
  EXPECT_FALSE(GamePrefs::LoadBool(GamePrefKey::BOOSTER_ACTIVATED, true)) << "back to its value at the opening";
  EXPECT_FALSE(dialog->buttonActivate->interactable);
  for (int i = 0; i < 63; ++i) rt.Step(kDelta);
  EXPECT_FALSE(dialog->buttonActivate->interactable);
  rt.Step(kDelta);
  rt.Step(kDelta);
  EXPECT_TRUE(dialog->buttonActivate->interactable) << "usable again after one second";
  EXPECT_TRUE(dialog->buttonActivate->sceneObject().activeSelf());
  EXPECT_TRUE(dialog->note->sceneObject().activeSelf());
}

TEST_F(BoosterDialog, NoAdsHidesTheNoteAndTheButtons) {
  store.storeInitialized = true;
  store.ownedProducts.insert("No Ads");
  Open(true);
  EXPECT_TRUE(dialog->boosterActiveAtStart);
  EXPECT_FALSE(dialog->note->sceneObject().activeSelf());
  EXPECT_FALSE(dialog->buttonActivate->sceneObject().activeSelf());
  EXPECT_FALSE(dialog->buttonDeactivate->sceneObject().activeSelf());
  EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::BOOSTER_ACTIVATED, false)) << "the switch follows the opening value";
}

TEST_F(BoosterDialog, ForcedInterstitialsHideTheButtonsAndExplainWhy) {
  Forced(true);
  Open(false);
  EXPECT_FALSE(dialog->buttonActivate->sceneObject().activeSelf());
  EXPECT_TRUE(dialog->note->sceneObject().activeSelf());
  EXPECT_EQ(dialog->dialogNote, TomeLocalization::GetTranslationText("booster_dialog__note_forced_ads"));
}

}  // namespace
}  // namespace game
