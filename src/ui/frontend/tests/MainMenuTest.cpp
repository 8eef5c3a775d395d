// The main menu's Play through its gates, pressed by the virtual input source: the age check's
// bounded wait, the ads consent, local saves, and the bounded wait for the cloud check on mobile.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "engine/render/Display.h"
#include "foundation/TomeLocalization.h"
#include "online/cloud/CloudSaveManager.h"
#include "online/monetization/AdManager.h"
#include "online/monetization/UMPConsentScript.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/ConsentService.h"
#include "platform/services/RemoteConfigService.h"
#include "online/services/AgeAssurance.h"
#include "platform/input/InputMapping.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "types/CustomScene.h"
#include "types/GamePrefKey.h"
#include "ui/frontend/MainMenuScript.h"
#include "ui/frontend/tests/FrontEndFixture.h"

namespace game {
namespace {

using frontend_test::FrontEnd;
using frontend_test::kDelta;

MainMenuScript& Menu(FrontEnd& f) { return *f.rt.FindFirst<MainMenuScript>(); }

// The menu's remote configuration fetched online with the values served, before its first
// attempt (the boot's frames are fewer than its start's delay).
RemoteConfigManager& FetchedRemoteValues(FrontEnd& f, std::map<std::string, platform::RemoteValue> values) {
  platform::RemoteConfig::StandIn().serverValues = std::move(values);
  f.SetOnline(true);
  RemoteConfigManager& remote = RemoteConfigManager::Instance();
  for (int i = 0; i < 120 && !remote.initialized; ++i) f.Frames(1);
  EXPECT_TRUE(remote.initialized);
  return remote;
}

TEST(MainMenu, WithSavesPlayOpensTheLoadWindowWithoutWaitingForTheCloud) {
  FrontEnd f;
  f.WriteSave("Alda_3_5_1_3_24_2_0.save");
  GamePrefs::SaveBool(GamePrefKey::PERSONALIZED_ADS, true);  // answered before
  f.SetOnline(true);
  if (CloudSaveManager* cloud = CloudSaveManager::InstanceIfSet()) cloud->cloudSaveCheckInProgress = true;
  ASSERT_TRUE(f.Press("PlayButton"));
  // The age check settles by itself within its own time-out, well inside the menu's 5 s.
  EXPECT_GE(f.UntilScene(CustomScene::UI_LOAD_CHARACTER, static_cast<int>(6.0f / kDelta)), 0);
  EXPECT_EQ(f.Count("Cloud recovery skipped on Play: local saves present (1)."), 1);
  EXPECT_EQ(f.Count("Waiting for cloud save check"), 0);
}

TEST(MainMenu, PlayWhileTheAgeCheckIsPendingStartsOneWaitAndLaterPlaysSkipIt) {
  FrontEnd f;
  GamePrefs::SaveBool(GamePrefKey::PERSONALIZED_ADS, true);
  MainMenuScript& menu = Menu(f);
  menu.enableScenePreload = false;
  if (AgeAssurance::IsResolved()) GTEST_SKIP() << "the age check settled at start-up";
  menu.Play();
  EXPECT_TRUE(menu.waitingForAgeCheck);
  menu.Play();  // returns at once
  EXPECT_EQ(f.Count("PLAY CLICKED"), 0);
  const engine::Ref<MainMenuScript> held(menu);
  f.Frames(static_cast<int>(MainMenuScript::AGE_CHECK_WAIT_SECONDS / kDelta) + 5);
  // Play went on after the wait, and may have left the menu's scene already.
  if (const MainMenuScript* still = held.Get()) {
    EXPECT_FALSE(still->waitingForAgeCheck);
  }
  EXPECT_EQ(f.Count("PLAY CLICKED"), 1);
}

TEST(MainMenu, WithoutSavesOnMobileOnlineAndNeverSignedInPlayWaitsAtMostTenSecondsThenOpensNewCharacter) {
  FrontEnd f;
  GamePrefs::SaveBool(GamePrefKey::PERSONALIZED_ADS, true);
  f.SetOnline(true);
  AgeAssurance::ForceResolved();
  ASSERT_TRUE(f.Press("PlayButton"));
  EXPECT_EQ(f.Count("Waiting for cloud save check before deciding scene"), 1);
  EXPECT_TRUE(f.Shown("WaitingForCloudCheckDialog"));
  // A second Play while the notice shows starts nothing.
  Menu(f).Play();
  EXPECT_EQ(f.Count("Waiting for cloud save check before deciding scene"), 1);
  const int frames = f.UntilScene(CustomScene::UI_NEW_CHARACTER, static_cast<int>(12.0f / kDelta));
  ASSERT_GE(frames, 0);
  EXPECT_GE(frames * kDelta, MainMenuScript::CLOUD_CHECK_WAIT_SECONDS - 0.1f);
  EXPECT_LE(frames * kDelta, MainMenuScript::CLOUD_CHECK_WAIT_SECONDS + 2.0f);  // the fade and the load
  EXPECT_EQ(f.Count("Cloud save check wait ended. showCloudSaveDialog: False elapsed: 10"), 1);
}

TEST(MainMenu, ACloudOfferFoundDuringTheWaitOpensTheRestoreDialogAndItsCancelGoesToCreation) {
  FrontEnd f;
  GamePrefs::SaveBool(GamePrefKey::PERSONALIZED_ADS, true);
  f.SetOnline(true);
  AgeAssurance::ForceResolved();
  ASSERT_TRUE(f.Press("PlayButton"));
  CloudSaveManager::Instance().showCloudSaveDialog = true;
  f.Frames(40);
  EXPECT_TRUE(f.Shown("CloudSaveRecoverDialog"));
  EXPECT_FALSE(f.Shown("WaitingForCloudCheckDialog"));
  EXPECT_TRUE(CloudSaveManager::Instance().cloudSaveDialogShown);
  ASSERT_TRUE(f.Press("CancelButton"));
  EXPECT_GE(f.UntilScene(CustomScene::UI_NEW_CHARACTER, 300), 0);
}

TEST(MainMenu, OnDesktopPlayWithoutSavesGoesStraightToCreation) {
  FrontEnd f(platform::PlatformProfile::Desktop);
  GamePrefs::SaveBool(GamePrefKey::PERSONALIZED_ADS, true);
  AgeAssurance::ForceResolved();
  ASSERT_TRUE(f.Press("PlayButton"));
  EXPECT_EQ(f.Count("Cloud save check skipped: non-mobile platform."), 1);
  EXPECT_GE(f.UntilScene(CustomScene::UI_NEW_CHARACTER, 300), 0);
}

// On desktop the likely next scene is loaded behind the menu and activated by Play once it is ready;
// before that Play loads it the ordinary way.
TEST(MainMenu, OnDesktopAReadyPreloadIsActivatedByPlay) {
  for (const bool waitForPreload : {true, false}) {
    SCOPED_TRACE(waitForPreload);
    FrontEnd f(platform::PlatformProfile::Desktop, false);
    f.WriteSave("Alda_3_5_1_3_24_2_0.save");
    GamePrefs::SaveBool(GamePrefKey::PERSONALIZED_ADS, true);
    f.Boot();
    AgeAssurance::ForceResolved();
    if (waitForPreload) f.Frames(30);  // past the preload's delay
    MainMenuScript& menu = Menu(f);
    EXPECT_EQ(menu.preloadedSceneName, waitForPreload ? CustomScene::UI_LOAD_CHARACTER : "");
    ASSERT_TRUE(f.Press("PlayButton"));
    EXPECT_GE(f.UntilScene(CustomScene::UI_LOAD_CHARACTER, 120), 0);
    EXPECT_EQ(f.Count("LOAD SCENE: UI_LOAD_CHARACTER"), waitForPreload ? 0 : 1);
  }
}

// The consent gate by region: in or maybe in the European Economic Area the dialog asks, and Play
// continues after the answer; outside it personalised ads are confirmed without a dialog.
// The remote values leave the consent to the menu's dialog here; the consent service's form is
// never shown beside it.
TEST(MainMenu, TheConsentDialogAsksInsideOrMaybeInsideTheRegionAndPlayContinuesAfterTheAnswer) {
  FrontEnd f;
  AgeAssurance::ForceResolved();
  ASSERT_FALSE(FetchedRemoteValues(f, {{"UMP_GDPR_REQUEST", false}}).GetUMPGDPRRequestEnabled());
  ASSERT_FALSE(GamePrefs::HasKey(GamePrefKey::PERSONALIZED_ADS));
  ASSERT_TRUE(f.Press("PlayButton"));
  ASSERT_TRUE(f.Shown("EuConsentDialog"));
  f.Frames(30);
  EXPECT_FALSE(f.Shown("ConsentForm"));
  EXPECT_EQ(platform::ConsentService::StandIn().FormShows(), 0u);
  EXPECT_EQ(f.Count("Requesting consent with personalized ads."), 1);
  EXPECT_NE(f.Scene(), CustomScene::UI_NEW_CHARACTER);
  ASSERT_TRUE(f.Press("NoButton"));
  EXPECT_FALSE(GamePrefs::LoadBool(GamePrefKey::PERSONALIZED_ADS, true));
  EXPECT_FALSE(f.Shown("EuConsentDialog"));
  EXPECT_GE(f.UntilScene(CustomScene::UI_NEW_CHARACTER, 900), 0);
}

TEST(MainMenu, OutsideTheRegionConsentIsConfirmedWithoutADialogUnlessTheLanguageIsPortuguese) {
  for (const bool portuguese : {false, true}) {
    SCOPED_TRACE(portuguese);
    FrontEnd f;
    AgeAssurance::ForceResolved();
    // The menu's ads service, with remote configuration that leaves the consent to its own dialog.
    ASSERT_FALSE(FetchedRemoteValues(f, {{"UMP_GDPR_REQUEST", false}}).GetUMPGDPRRequestEnabled());
    AdManager::Instance().eeaRegionStatus = 2;
    if (portuguese) TomeLocalization::CurrentLanguage("Portuguese");
    ASSERT_TRUE(f.Press("PlayButton"));
    EXPECT_EQ(f.Shown("EuConsentDialog"), portuguese);
    EXPECT_EQ(f.Count("PHASE: Not In EEA, confirming consent"), portuguese ? 0 : 1);
    EXPECT_EQ(GamePrefs::HasKey(GamePrefKey::PERSONALIZED_ADS), !portuguese);
  }
}

// By the remote default Play asks through the consent service's form (the stand-in's window in
// the menu); either answer lets ads be requested, keeps the answer, and Play goes on.
TEST(MainMenu, ByDefaultPlayAsksThroughTheConsentFormAndContinuesAfterEitherAnswer) {
  const struct Case {
    const char* button;
    bool personalized;
  } cases[] = {{"ConsentButton", true}, {"DoNotConsentButton", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    FrontEnd f;
    AgeAssurance::ForceResolved();
    const platform::ConsentServiceStandIn& service = platform::ConsentService::StandIn();
    UMPConsentScript* form = AdManager::Instance().umpConsentScript.get();
    ASSERT_NE(form, nullptr);
    for (int i = 0; i < 60 && !form->IsConsentFormLoaded(); ++i) f.Frames(1);
    ASSERT_TRUE(form->IsConsentFormLoaded());
    EXPECT_FALSE(service.CanRequestAds());
    ASSERT_TRUE(f.Press("PlayButton"));
    ASSERT_GE(f.UntilShown("ConsentForm", 30), 0);
    EXPECT_FALSE(f.Shown("EuConsentDialog"));
    EXPECT_EQ(service.FormShows(), 1u);
    f.Frames(60);
    EXPECT_EQ(f.Scene(), CustomScene::UI_MENU) << "Play waits for the answer";
    ASSERT_TRUE(f.Press(c.button));
    EXPECT_FALSE(f.Shown("ConsentForm"));
    EXPECT_TRUE(service.CanRequestAds());
    EXPECT_EQ(service.Status(), platform::ConsentStatus::Obtained);
    EXPECT_EQ(GamePrefs::LoadBool(GamePrefKey::PERSONALIZED_ADS, !c.personalized), c.personalized);
    EXPECT_GE(f.UntilScene(CustomScene::UI_NEW_CHARACTER, 900), 0);
    EXPECT_EQ(service.FormShows(), 1u);
  }
}

// An answer kept from an earlier launch: the consent is obtained, and Play asks nothing.
TEST(MainMenu, AKeptAnswerLetsPlayGoOnWithoutTheConsentForm) {
  FrontEnd f(platform::PlatformProfile::Android, false);
  GamePrefs::SaveBool(GamePrefKey::PERSONALIZED_ADS, false);
  f.Boot();
  AgeAssurance::ForceResolved();
  f.Frames(30);
  EXPECT_TRUE(platform::ConsentService::StandIn().CanRequestAds());
  ASSERT_TRUE(f.Press("PlayButton"));
  EXPECT_GE(f.UntilScene(CustomScene::UI_NEW_CHARACTER, 900), 0);
  EXPECT_EQ(platform::ConsentService::StandIn().FormShows(), 0u);
}

TEST(MainMenu, TheConsentOptionsButtonAsksWithoutStartingPlay) {
  FrontEnd f;
  AgeAssurance::ForceResolved();
  ASSERT_FALSE(FetchedRemoteValues(f, {{"UMP_GDPR_REQUEST", false}}).GetUMPGDPRRequestEnabled());
  Menu(f).ShowConsentOptionsMenu();
  ASSERT_TRUE(f.Shown("EuConsentDialog"));
  ASSERT_TRUE(f.Press("YesButton"));
  EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::PERSONALIZED_ADS, false));
  f.Frames(120);
  EXPECT_EQ(f.Scene(), CustomScene::UI_MENU);
  EXPECT_EQ(f.Count("Play called"), 0);
}

TEST(MainMenu, TheSettingsKeyOpensTheSettingsUnlessAMenuDialogIsShown) {
  for (const bool exitDialogShown : {false, true}) {
    SCOPED_TRACE(exitDialogShown);
    FrontEnd f;
    platform::InputSystem::Get().ConnectJoystick("Pad");  // a gamepad navigates
    f.Frames(2);
    GameData::State().lastActiveControllerType = platform::ControllerType::Joystick;
    Menu(f).season2FirstVisitDialog->SetActive(false);  // the season notice shows on this clock's date
    if (exitDialogShown) Menu(f).exitDialog->SetActive(true);
    AutoTestVirtualActions::SetButton(PlayerControls::ACTION_UI_SETTINGS, true);
    f.Frames(1);
    AutoTestVirtualActions::SetButton(PlayerControls::ACTION_UI_SETTINGS, false);
    f.Frames(1);
    EXPECT_EQ(Menu(f).settingsDialog->activeSelf(), !exitDialogShown);
  }
}

// The menu's buttons walked with the stick as the menu's own layout places them: Play above
// Settings in the middle, the strip of small buttons along the bottom. Each move goes to the
// nearest button in its direction; off the last one the focus stays.
TEST(MainMenu, TheStickWalksTheButtonsByWhereTheyLie) {
  FrontEnd f(platform::PlatformProfile::Desktop);
  platform::InputSystem::Get().ConnectJoystick("Pad");
  f.Frames(2);
  GameData::State().lastActiveControllerType = platform::ControllerType::Joystick;
  Menu(f).season2FirstVisitDialog->SetActive(false);  // the season notice shows on this clock's date
  f.Frames(2);
  engine::ui::EventSystem::current()->SetSelectedGameObject(f.Find("PlayButton"));
  struct Step {
    char move;
    const char* focus;
  };
  const Step walk[] = {
      {'U', "PlayButton"},      {'D', "SettingsButton"},  {'D', "NextLanguageButton"}, {'D', "NextLanguageButton"},
      {'L', "LanguageButton"},  {'L', "LanguageButton"},  {'R', "NextLanguageButton"}, {'R', "SettingsButton"},
      {'R', "FeedbackButton"},  {'R', "PrivacyButton"},   {'R', "PrivacyButton"},      {'U', "PlayButton"},
  };
  for (const Step& step : walk) EXPECT_EQ(f.Stick(step.move), step.focus) << "after " << step.move;
}

// Developer privileges follow a developer build: in any other build the development reset never
// runs, whoever is signed in.
TEST(MainMenu, TheDevelopmentResetNeedsADeveloperBuild) {
  FrontEnd f;
  GamePrefs::SaveBool(GamePrefKey::PERSONALIZED_ADS, true);
  GamePrefs::SaveBool(GamePrefKey::BOOSTER_ACTIVATED, true);
  AgeAssurance::ForceResolved();
  ASSERT_TRUE(f.Press("PlayButton"));
#ifdef DUNGEON_DEVELOPER_BUILD
  GTEST_SKIP() << "a developer build";
#else
  EXPECT_FALSE(MainMenuScript::DevelopmentPrivilegesAllowed());
  EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::BOOSTER_ACTIVATED, false));
  EXPECT_EQ(f.Count("FRESH INSTALL - Reset prefs for development"), 0);
#endif
}

TEST(MainMenu, TheSeasonBonusesAreClearedOnceOnMobile) {
  FrontEnd f(platform::PlatformProfile::Android, false);
  GamePrefs::SaveLong(GamePrefKey::USER_SCORE_BONUS, 40);
  GamePrefs::SaveLong(GamePrefKey::USER_SCORE_LEVEL_BONUS, 7);
  f.Boot();
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::USER_SCORE_BONUS, -1), 0);
  EXPECT_EQ(f.Count("LSR|SEASON2_MIGRATION clearedBonus=40 clearedLevelBonus=7"), 1);
  EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::LEADERBOARD_SEASON_2_FIRST_VISIT_DONE, false));
}

TEST(MainMenu, ItsStartLogsWhetherTheDeviceRunsComputeShaders) {
  for (const bool supported : {false, true}) {
    SCOPED_TRACE(supported);
    FrontEnd f(platform::PlatformProfile::Android, false);
    engine::DeviceInfo::Current().supportsComputeShaders = supported;
    f.Boot();
    EXPECT_EQ(f.Count(std::string("Supports compute shaders: ") + (supported ? "true" : "false")), 1);
    EXPECT_EQ(f.Count(std::string("Supports compute shaders: ") + (supported ? "false" : "true")), 0);
  }
}

}  // namespace
}  // namespace game
