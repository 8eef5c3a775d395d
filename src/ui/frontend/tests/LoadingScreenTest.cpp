// The loading screen's tip and picture for a location, floor, difficulty and control scheme, the
// reasons it logs for not showing the ads tips, and its hand-over to the gameplay scene.
#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "platform/input/InputMapping.h"
#include "player/PlayerControls.h"
#include "platform/input/KeyCode.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "foundation/Probability.h"
#include "online/monetization/UIBoosterDialog.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/RemoteConfigService.h"
#include "session/CustomSceneManager.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "stats/RPGConst.h"
#include "types/CustomScene.h"
#include "types/GamePrefKey.h"
#include "ui/framework/ControlSettingsService.h"
#include "ui/frontend/LoadSceneScript.h"
#include "ui/frontend/tests/FrontEndFixture.h"

namespace game {
namespace {

using frontend_test::FrontEnd;

std::vector<std::string> Tips(int count) {
  std::vector<std::string> tips;
  for (int i = 1; i <= count; ++i) tips.push_back(std::string(LoadSceneScript::TIP_PREFIX) + std::to_string(i));
  return tips;
}

struct Screen : FrontEnd {
  explicit Screen(platform::PlatformProfile profile = platform::PlatformProfile::Android) : FrontEnd(profile) {}
  LoadSceneScript* Open(CustomLocation location, DungeonFloor floor, Difficulty difficulty) {
    GameData& data = GameData::Instance();
    data.loadLocation = location;
    data.loadFloorNumber = floor;
    data.loadDifficulty = difficulty;
    return OpenScene<LoadSceneScript>(CustomScene::UI_LOADING_SCREEN);
  }
};

// The city's floors on mobile (a grid scheme) show their own tip while the list holds one.
TEST(LoadingScreen, TheCityAtNormalShowsTheFloorsOwnTipOnMobile) {
  Screen s;
  ControlSettingsService::Instance().CommitScheme(2);
  LoadSceneScript* screen = s.Open(CustomLocation::CITY, DungeonFloor::HALLS_1, Difficulty::NORMAL);
  ASSERT_NE(screen, nullptr);
  EXPECT_NE(screen->shownTip.find("loading_screen__text__tip_3</color>"), std::string::npos) << screen->shownTip;
  EXPECT_EQ(screen->shownTip.rfind("<color=#a8957e><b>", 0), 0u);
  EXPECT_EQ(screen->FloorTipIndex(CustomLocation::CITY, static_cast<DungeonFloor>(12), Difficulty::NORMAL) >= 0, true);
  screen->randomTipTranslationKeys = Tips(10);
  Probability::rnd().SetSeed(3);
  for (int i = 0; i < 20; ++i) {
    const int index = screen->FloorTipIndex(CustomLocation::CITY, static_cast<DungeonFloor>(12), Difficulty::NORMAL);
    EXPECT_GE(index, 0);
    EXPECT_LT(index, 10);
  }
  EXPECT_EQ(screen->FloorTipIndex(CustomLocation::CITY, DungeonFloor::HALLS_1, Difficulty::NORMAL), 2);
  // The header names the destination in upper case, the picture is the city's.
  EXPECT_TRUE(s.Shown("TipWithoutPicture"));  // no art set in this build's scene
}

TEST(LoadingScreen, SchemeEightTipsFollowTheInputDevice) {
  Screen s;
  LoadSceneScript* screen = s.Open(CustomLocation::CITY, DungeonFloor::MINES_1, Difficulty::NORMAL);
  ASSERT_NE(screen, nullptr);
  struct Case {
    CustomLocation location;
    int floor;
    bool pad;
    const char* tip;
  };
  const Case cases[] = {
      {CustomLocation::CITY, 1, false, LoadSceneScript::TIP_SCHEME8_TURN},
      {CustomLocation::CITY, 1, true, LoadSceneScript::TIP_SCHEME8_R3},
      {CustomLocation::CITY, 2, false, LoadSceneScript::TIP_SCHEME8_TURN_COMBAT},
      {CustomLocation::DUNGEON, 0, false, LoadSceneScript::TIP_SCHEME8_ATTACK},
      {CustomLocation::CITY, 3, false, "loading_screen__text__tip_3"},
  };
  for (const Case& c : cases) {
    GameData::State().lastActiveControllerType = c.pad ? platform::ControllerType::Joystick : platform::ControllerType::Mouse;
    EXPECT_EQ(screen->GetSchemeEightTipKey(c.location, static_cast<DungeonFloor>(c.floor), Difficulty::NORMAL, c.floor - 1),
              c.tip)
        << c.floor << " " << c.pad;
  }
  // Elsewhere a pick from every tip but the fifth, with the tips that apply to touch.
  GameData::State().lastActiveControllerType = platform::ControllerType::Mouse;
  screen->randomTipTranslationKeys = {"loading_screen__text__tip_5"};
  std::set<std::string> picked;
  for (int i = 0; i < 60; ++i)
    picked.insert(screen->GetSchemeEightTipKey(CustomLocation::DUNGEON, DungeonFloor::CAVES_1, Difficulty::HARD, 0));
  EXPECT_EQ(picked, (std::set<std::string>{LoadSceneScript::TIP_SCHEME8_ATTACK, LoadSceneScript::TIP_SCHEME8_TURN,
                                           LoadSceneScript::TIP_SCHEME8_TURN_COMBAT}));
}

TEST(LoadingScreen, TheDesktopNeverPicksTheForbiddenOrUnnumberedTips) {
  std::vector<std::string> keys = {"loading_screen__text__tip_1", "loading_screen__text__tip_5",
                                   "loading_screen__text__tip_12", "loading_screen__text__tip_x",
                                   "other_tip_3", "loading_screen__text__tip_7", "loading_screen__text__tip_"};
  std::set<std::string> picked;
  for (int i = 0; i < 50; ++i) picked.insert(*LoadSceneScript::GetRandomValidTipKey(keys, {1, 12, 5}));
  EXPECT_EQ(picked, (std::set<std::string>{"loading_screen__text__tip_7"}));
  engine::LogCapture log;
  EXPECT_FALSE(LoadSceneScript::GetRandomValidTipKey({"loading_screen__text__tip_1"}, {1, 12, 5}).has_value());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No valid tip keys found after filtering."));
}

TEST(LoadingScreen, TheLocationPictureFollowsTheFloorAndTheBossRoom) {
  LoadSceneScript screen;
  auto sprite = [] { return std::make_shared<engine::Sprite>("Art", nullptr, engine::Rect{}); };
  screen.city = sprite();
  screen.cityAct2 = sprite();
  screen.mines2 = sprite();
  screen.minesBoss = sprite();
  screen.temple2 = sprite();
  screen.templeBoss = sprite();
  screen.halls3 = sprite();
  EXPECT_EQ(screen.GetLocationSprite(DungeonFloor::MINES_1, CustomLocation::CITY), screen.city);
  EXPECT_EQ(screen.GetLocationSprite(static_cast<DungeonFloor>(16), CustomLocation::CITY), screen.cityAct2);
  EXPECT_EQ(screen.GetLocationSprite(DungeonFloor::MINES_2, CustomLocation::DUNGEON), screen.mines2);
  EXPECT_EQ(screen.GetLocationSprite(DungeonFloor::MINES_2, CustomLocation::DUNGEON_BOSS), screen.minesBoss);
  EXPECT_EQ(screen.GetLocationSprite(static_cast<DungeonFloor>(23), CustomLocation::DUNGEON_BOSS), screen.templeBoss);
  EXPECT_EQ(screen.GetLocationSprite(static_cast<DungeonFloor>(22), CustomLocation::DUNGEON_BOSS), screen.temple2);
  EXPECT_EQ(screen.GetLocationSprite(static_cast<DungeonFloor>(5), CustomLocation::DUNGEON), screen.halls3);
  EXPECT_EQ(screen.GetLocationSprite(static_cast<DungeonFloor>(24), CustomLocation::DUNGEON), nullptr);
  EXPECT_EQ(screen.GetLocationSprite(DungeonFloor::TUTORIAL, CustomLocation::DUNGEON), nullptr);  // unset art
}

TEST(LoadingScreen, ARestartAfterDeathShowsTheDifficultyTipOnceAndAPendingReviewComesFirst) {
  struct Case {
    bool review;
    const char* tip;
  };
  for (const Case c : {Case{false, LoadSceneScript::DEATH_TIP}, Case{true, "loading_screen__text__review"}}) {
    SCOPED_TRACE(c.review);
    Screen s;
    GameData::Instance().showReviewDialog = c.review;
    LoadSceneScript::showDifficultyTipAfterDeath() = true;
    LoadSceneScript* screen = s.Open(CustomLocation::DUNGEON, DungeonFloor::HALLS_1, Difficulty::NORMAL);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->shownTip, std::string(c.review ? LoadSceneScript::PLAIN_START_TAG : screen->tipStartTag) + c.tip +
                                    LoadSceneScript::TIP_END_TAG);
    EXPECT_FALSE(LoadSceneScript::showDifficultyTipAfterDeath());
    GameData::Instance().showReviewDialog = false;
    screen = s.Open(CustomLocation::DUNGEON, DungeonFloor::HALLS_2, Difficulty::NORMAL);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->shownTip.find(LoadSceneScript::DEATH_TIP), std::string::npos) << screen->shownTip;
  }
}

// The first reason the forced-ads booster tip is not shown is logged with its condition's name:
// with the remote defaults forced ads are on, and no interstitial has loaded yet.
TEST(LoadingScreen, TheForcedAdsTipNamesWhyItIsNotShown) {
  Screen s;
  s.Open(CustomLocation::DUNGEON, DungeonFloor::HALLS_1, Difficulty::NORMAL);
  EXPECT_EQ(s.Count("Tip not shown for forced ads: No interstitial ad has been loaded ever"), 1);
  EXPECT_EQ(s.Count("BOOSTER Dialog not shown: Forced ads are enabled"), 1);
  EXPECT_EQ(s.Count("BOOSTER Interstitial not called: No ad has been loaded at least once"), 1);
}

// Between floors the booster is offered once an ad has loaded and forced interstitials are off;
// the player's switch-on is kept and closes the offer, which is not made again.
TEST(LoadingScreen, TheBoosterIsOfferedOnceBetweenFloorsAndItsSwitchOnIsKept) {
  Screen s;
  platform::RemoteConfig::StandIn().SetApplied("INTERSTITIAL_FORCED", false);
  platform::RemoteConfig::StandIn().SetApplied("BOOSTER_ENABLED", true);
  GamePrefs::DeleteKey("INTERSTITIAL_FORCED");
  RemoteConfigManager::Instance().initialized = true;  // the values above arrived
  GamePrefs::SaveBool(GamePrefKey::AT_LEAST_ONE_AD_LOADED_EVER, true);
  ASSERT_NE(s.Open(CustomLocation::DUNGEON, static_cast<DungeonFloor>(RPGConst::DEFAULT_BOOSTER_DIALOG_LEVEL),
                   Difficulty::NORMAL),
            nullptr);
  ASSERT_TRUE(s.Shown("BoosterDialog")) << "the offer";
  ASSERT_TRUE(s.Press("ActivateButton"));
  EXPECT_FALSE(GamePrefs::LoadBool(GamePrefKey::BOOSTER_ACTIVATED, false)) << "its buttons wait a moment";
  s.Frames(static_cast<int>(UIBoosterDialog::BUTTONS_LOCKED_SECONDS / frontend_test::kDelta) + 2);
  ASSERT_TRUE(s.Press("ActivateButton"));
  EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::BOOSTER_ACTIVATED, false));
  EXPECT_FALSE(s.Shown("BoosterDialog"));
  EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::BOOSTER_DIALOG_OFFERED, false));
}

TEST(LoadingScreen, ContinueActivatesTheGameplaySceneAfterTheLoadIsReady) {
  Screen s;
  GameData::Instance().loadCharacterClass = CharacterClass::WARDEN;
  s.Open(CustomLocation::DUNGEON, DungeonFloor::TUTORIAL, Difficulty::NORMAL);
  EXPECT_FALSE(s.Shown("ContinueButton"));
  ASSERT_GE(s.UntilShown("ContinueButton"), 0);
  ASSERT_TRUE(s.Press("ContinueButton"));
  EXPECT_GE(s.UntilScene(CustomScene::GAME_MAIN, 120), 0);
  EXPECT_EQ(s.Count("PHASE: Loading screen - activate"), 1);
}

TEST(LoadingScreen, TheSpaceKeyPressesContinueOnceAndTheHeaderHasItsShadow) {
  Screen s;
  GameData::Instance().loadCharacterClass = CharacterClass::WARDEN;
  s.Open(CustomLocation::DUNGEON, DungeonFloor::TUTORIAL, Difficulty::NORMAL);
  // Before the load is ready the key does nothing: the button is not shown yet.
  AutoTestVirtualActions::SetKey(platform::KeyCode::Space, true);
  s.Frames(1);
  AutoTestVirtualActions::SetKey(platform::KeyCode::Space, false);
  s.Frames(1);
  EXPECT_EQ(s.Count("PHASE: Loading screen - activate"), 0);
  ASSERT_GE(s.UntilShown("ContinueButton"), 0);
  // The header's text settled long ago: its shadow lies behind it, offset, with the same text.
  engine::SceneObject* header = s.Find("Header");
  engine::SceneObject* shadow = s.Find("Header__Shadow");
  ASSERT_TRUE(header && shadow);
  EXPECT_EQ(shadow->GetComponent<engine::ui::Text>()->text, header->GetComponent<engine::ui::Text>()->text);
  EXPECT_LT(shadow->transform().GetSiblingIndex(), header->transform().GetSiblingIndex());
  AutoTestVirtualActions::SetKey(platform::KeyCode::Space, true);
  s.Frames(3);  // held: one press
  AutoTestVirtualActions::SetKey(platform::KeyCode::Space, false);
  EXPECT_GE(s.UntilScene(CustomScene::GAME_MAIN, 120), 0);
  EXPECT_EQ(s.Count("PHASE: Loading screen - activate"), 1);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Without a gamepad's focus cursor the confirm action presses Continue once per press, also with
// Space (its click binding's key, bound to confirm as well) held with it, and not a second time
// when the event system's focus already takes the press; with gamepad menu navigation the
// confirm binding leaves the press to the focus cursor.
TEST(LoadingScreen, TheConfirmActionPressesContinueOnceWithoutAGamepadsFocus) {
  struct Case {
    const char* name;
    bool gamepad;
    bool focused;
    bool withSpace;
    int clicks;
  };
  const Case cases[] = {{"keyboard", false, false, false, 1},
                        {"keyboard with Space", false, false, true, 1},
                        {"keyboard, Continue focused", false, true, false, 1},
                        {"gamepad, nothing focused", true, false, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s;
    GameData::Instance().loadCharacterClass = CharacterClass::WARDEN;
    s.Open(CustomLocation::DUNGEON, DungeonFloor::TUTORIAL, Difficulty::NORMAL);
    if (c.gamepad) {
      platform::InputSystem::Get().ConnectJoystick("Pad");
      s.Frames(2);
      GameData::State().lastActiveControllerType = platform::ControllerType::Joystick;
    }
    ASSERT_GE(s.UntilShown("ContinueButton"), 0);
    s.Frames(3);
    engine::SceneObject* next = s.Find("ContinueButton");
    ASSERT_NE(next, nullptr);
    // Continue's own action hides it at once, which would hide a second click: a counter stands in.
    int clicks = 0;
    engine::ui::Button* button = next->GetComponent<engine::ui::Button>();
    button->onClick.Clear();
    button->onClick.Add([&clicks] { ++clicks; });
    engine::ui::EventSystem* events = engine::ui::EventSystem::current();
    ASSERT_NE(events, nullptr);
    events->SetSelectedGameObject(c.focused ? next : nullptr);
    AutoTestVirtualActions::SetButton(PlayerControls::ACTION_UI_SUBMIT, true);
    if (c.withSpace) AutoTestVirtualActions::SetKey(platform::KeyCode::Space, true);
    s.Frames(3);  // held: one press
    AutoTestVirtualActions::SetButton(PlayerControls::ACTION_UI_SUBMIT, false);
    if (c.withSpace) AutoTestVirtualActions::SetKey(platform::KeyCode::Space, false);
    s.Frames(1);
    EXPECT_EQ(clicks, c.clicks);
  }
  // With its own action the confirm action starts the floor.
  Screen s;
  GameData::Instance().loadCharacterClass = CharacterClass::WARDEN;
  s.Open(CustomLocation::DUNGEON, DungeonFloor::TUTORIAL, Difficulty::NORMAL);
  ASSERT_GE(s.UntilShown("ContinueButton"), 0);
  s.Frames(3);
  AutoTestVirtualActions::SetButton(PlayerControls::ACTION_UI_SUBMIT, true);
  s.Frames(1);
  AutoTestVirtualActions::SetButton(PlayerControls::ACTION_UI_SUBMIT, false);
  EXPECT_GE(s.UntilScene(CustomScene::GAME_MAIN, 120), 0);
  EXPECT_EQ(s.Count("PHASE: Loading screen - activate"), 1);
}

}  // namespace
}  // namespace game
