// The settings windows as the gameplay scene holds them under its pause menu: the menu's buttons
// open the general, controls and action-mapping pages, cancel backs out page by page to the
// menu's own page, and every setting changed there reaches what it governs in the running game.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "characters/PlayerIdleDiagnosticHistory.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "platform/services/DeviceFacts.h"
#include "platform/camerashake/CameraShaker.h"
#include "player/PlayerControls.h"
#include "player/PlayerController.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "session/GamePrefs.h"
#include "session/HeadlessSession.h"
#include "types/CustomConstants.h"
#include "types/CustomScene.h"
#include "types/GamePrefKey.h"
#include "ui/framework/ControlSettingsService.h"
#include "ui/framework/UINavigationSelectable.h"
#include "ui/frontend/CameraAutoRotateToggle.h"
#include "ui/frontend/CameraSensitivitySlider.h"
#include "ui/frontend/SettingsWindowFlow.h"
#include "ui/frontend/UIWindowModeScript.h"
#include "ui/frontend/tests/FrontEndFixture.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/dialogs/UIIngameMenu.h"
#include "ui/screens/hud/HudReadouts.h"
#include "ui/screens/sheet/UISwitchMenu.h"
#include "world/CustomCameraShaker.h"

namespace game {
namespace {

using frontend_test::FrontEnd;

// A new Warden on the first floor of a desktop build, the pause menu reached by its key.
struct PausedFloor : FrontEnd {
  PausedFloor() : FrontEnd(platform::PlatformProfile::Desktop) {
    GameData::Instance().pcTest = true;
    engine::Screen& screen = engine::Screen::Current();
    screen.width = 1920;
    screen.height = 1080;
    screen.resolutions = {{1280, 720, 60}, {1600, 900, 60}, {1920, 1080, 60}};
    engine::Display::Main().systemWidth = 1920;
    engine::Display::Main().systemHeight = 1080;
    // A notch on the left of a 2400 x 1080 panel.
    platform::DeviceFacts::StandIn().nativeWidth = 2400;
    platform::DeviceFacts::StandIn().nativeHeight = 1080;
    platform::DeviceFacts::StandIn().safeArea = platform::SafeAreaRect{80, 0, 2320, 1080};
  }
  bool OnTheFloor() {
    if (SelectNewCharacter(GameData::Instance(), "Hero", CharacterClass::WARDEN, false)) return false;
    CustomSceneManager::LoadScene(CustomScene::GAME_MAIN);
    for (int i = 0; i < 3000 && !Playing(); ++i) Frames(1);
    // A gamepad's player: the menus keep a focused control to submit on.
    platform::InputSystem::Get().ConnectJoystick("Pad");
    Frames(5);
    GameData::State().lastActiveControllerType = platform::ControllerType::Joystick;
    return Playing();
  }
  static bool Playing() { return GameManager::IsInstanceSet() && GameManager::Instance().levelLoaded; }
  static UIIngameMenu& Menu() { return *GuiManager::Instance().characterTabs->gameMenu; }
  static SettingsWindowFlow* Flow() {
    if (!GuiManager::IsInstanceSet()) return nullptr;
    return Menu().sceneObject().GetComponentInChildren<SettingsWindowFlow>(true);
  }
  static PlayerCharacter& Hero() { return *CharacterManager::GetPlayerCharacter(); }
  void Action(const char* action) {
    AutoTestVirtualActions::SetButton(action, true);
    Frames(1);
    AutoTestVirtualActions::SetButton(action, false);
    Frames(1);
  }
  void Pause() { Action(PlayerControls::ACTION_OPEN_MENU); }
  std::string Page() const {
    SettingsWindowFlow* flow = Flow();
    engine::SceneObject* page = flow ? flow->CurrentWindow() : nullptr;
    return page ? page->GetName() : "-";
  }
  // The object at `path` ("Resolution/ArrowLeft") under the open settings page.
  static engine::SceneObject* OnPage(const std::string& path) {
    SettingsWindowFlow* flow = Flow();
    engine::SceneObject* at = flow ? flow->CurrentWindow() : nullptr;
    std::string rest = path;
    while (at && !rest.empty()) {
      const std::size_t slash = rest.find('/');
      const std::string name = rest.substr(0, slash);
      rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
      engine::SceneObject* next = nullptr;
      for (int i = 0; i < at->transform().childCount() && !next; ++i)
        if (engine::SceneObject& child = at->transform().GetChild(i)->sceneObject(); child.GetName() == name) next = &child;
      at = next;
    }
    return at;
  }
  // Focuses the control and submits on it through the virtual source.
  bool PressOnPage(const std::string& path) {
    engine::SceneObject* target = OnPage(path);
    if (!target || !target->activeInHierarchy()) return false;
    engine::ui::EventSystem::current()->SetSelectedGameObject(target);
    Action(PlayerControls::ACTION_UI_SUBMIT);
    return true;
  }
  template <class T>
  static T* OnPageComponent(const std::string& path) {
    engine::SceneObject* o = OnPage(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  // Cancel until the pause menu's own page shows again.
  void BackToTheMenu() {
    for (int i = 0; i < 4 && Page() != "-"; ++i) Action(PlayerControls::ACTION_UI_CANCEL);
  }
  bool MenuPageShown() const { return GuiManager::IsInstanceSet() && Menu().menu && Menu().menu->activeInHierarchy(); }
};

TEST(PauseMenuSettings, TheMenusButtonsOpenThePagesAndCancelBacksOutToTheMenu) {
  PausedFloor f;
  ASSERT_TRUE(f.OnTheFloor());
  ASSERT_TRUE(PausedFloor::Flow()) << "the pause menu holds no settings pages";
  struct Case {
    const char* button;
    std::vector<std::string> backs;  // the pages cancel shows in turn, "-" the menu's page
  };
  const Case cases[] = {
      {"SettingsButton", {"GeneralSettings"}},
      {"ControlsButton", {"ControlsSettings", "GeneralSettings"}},
      {"ActionMappingButton", {"ActionMappingSettings", "GeneralSettings"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    f.Pause();
    ASSERT_TRUE(GameManager::IsGamePaused());
    ASSERT_TRUE(f.MenuPageShown());
    ASSERT_TRUE(f.Press(c.button));
    EXPECT_FALSE(f.MenuPageShown());
    for (const std::string& page : c.backs) {
      EXPECT_EQ(f.Page(), page);
      f.Action(PlayerControls::ACTION_UI_CANCEL);
    }
    EXPECT_EQ(f.Page(), "-");
    EXPECT_TRUE(f.MenuPageShown()) << "Back leaves the pause menu without its page";
    EXPECT_FALSE(PausedFloor::Flow()->sessionOpen);
    EXPECT_TRUE(GameManager::IsGamePaused()) << "backing out of the settings closed the pause menu";
    ASSERT_TRUE(f.Press("ResumeButton"));
    EXPECT_FALSE(GameManager::IsGamePaused());
  }
  // The general page leads on to the controls page and that to the action mapping.
  f.Pause();
  ASSERT_TRUE(f.Press("SettingsButton"));
  ASSERT_TRUE(f.PressOnPage("ControlsButton"));
  EXPECT_EQ(f.Page(), "ControlsSettings");
  ASSERT_TRUE(f.PressOnPage("ActionMappingButton"));
  EXPECT_EQ(f.Page(), "ActionMappingSettings");
  f.BackToTheMenu();
  EXPECT_TRUE(f.MenuPageShown());
}

// The pause menu's two columns of buttons walked with the stick as its layout places them (the
// booster's button is not shown offline): down the left column, across to the right one's
// bottom, up it and back across at the top.
TEST(PauseMenuSettings, TheStickWalksTheMenusButtonsByWhereTheyLie) {
  PausedFloor f;
  ASSERT_TRUE(f.OnTheFloor());
  f.Pause();
  ASSERT_TRUE(f.MenuPageShown());
  engine::ui::EventSystem::current()->SetSelectedGameObject(f.Find("ResumeButton"));
  struct Step {
    char move;
    const char* focus;
  };
  const Step walk[] = {
      {'U', "ResumeButton"},          {'D', "SettingsButton"},        {'D', "ControlsButton"},
      {'D', "ActionMappingButton"},   {'D', "StatisticsButton"},      {'D', "EnemyPowerLevelButton"},
      {'D', "EnemyPowerLevelButton"}, {'R', "ExitButton"},            {'R', "ExitButton"},
      {'U', "MainMenuButton"},        {'U', "RestartLevelButton"},    {'U', "BackToCityButton"},
      {'U', "BugReportButton"},       {'U', "StoreButton"},           {'U', "StoreButton"},
      {'L', "ResumeButton"},          {'L', "ResumeButton"},
  };
  for (const Step& step : walk) EXPECT_EQ(f.Stick(step.move), step.focus) << "after " << step.move;
  EXPECT_TRUE(GameManager::IsGamePaused()) << "walking the buttons pressed one";
}

// Each setting of the pages, changed from the pause menu: the preference it keeps and what it
// governs in the running game, read after the menu is closed and play goes on.
TEST(PauseMenuSettings, EverySettingReachesWhatItGovernsInTheRunningGame) {
  PausedFloor f;
  // A grid scheme, so that another grid scheme applies at once (scheme eight waits for a restart).
  ControlSettingsService::Instance().CommitScheme(static_cast<int>(ControlScheme::BUTTONS_STRAFING_BOTTOM));
  ASSERT_TRUE(f.OnTheFloor());
  const bool combatTurnBefore = CameraAutoRotateToggle::IsInCombatAutoRotateEnabled();
  const bool idleTurnBefore = CameraAutoRotateToggle::IsWhenIdleAutoRotateEnabled();
  const ControlScheme schemeBefore = PausedFloor::Hero().Controller()->controls->controlScheme;
  const ControlScheme scheme = schemeBefore == ControlScheme::BUTTONS_STRAFING_TOP ? ControlScheme::BUTTONS_STRAFING_RIGHT
                                                                                   : ControlScheme::BUTTONS_STRAFING_TOP;
  const std::string schemeToggle = "Schemes/Scheme" + std::to_string(static_cast<int>(scheme)) + "Toggle";
  // The pause menu's pages keep clear of the notch while notch support is on.
  f.Pause();
  const engine::ui::RectTransform* pages = PausedFloor::Flow()->sceneObject().GetComponent<engine::ui::RectTransform>();
  ASSERT_TRUE(pages);
  EXPECT_FLOAT_EQ(pages->anchorMin.x, 80.0f / 2400.0f);
  ASSERT_TRUE(f.Press("ResumeButton"));
  struct Case {
    const char* name;
    const char* opener;  // the pause menu's button
    std::function<void(PausedFloor&)> change;
    std::function<void(PausedFloor&)> check;  // after the menu closed and a few frames
  };
  using Mode = UIWindowModeScript::WindowMode;
  const auto pressed = [](const char* path) {
    return [path](PausedFloor& p) { ASSERT_TRUE(p.PressOnPage(path)) << path; };
  };
  const auto slid = [](const char* path, float value) {
    return [path, value](PausedFloor&) {
      engine::ui::Slider* slider = PausedFloor::OnPageComponent<engine::ui::Slider>(path);
      ASSERT_TRUE(slider) << path;
      slider->SetValue(value);
    };
  };
  const Case cases[] = {
      {"show FPS", "SettingsButton", pressed("ShowFpsToggle"),
       [](PausedFloor&) {
         EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::SHOW_FPS, false));
         HUDFPS* counter = GuiManager::Instance().fpsCounter.Get();
         ASSERT_TRUE(counter) << "the HUD has no frame-rate read-out";
         EXPECT_TRUE(counter->showFps);
       }},
      {"debug logging", "SettingsButton", pressed("DebugLoggingToggle"),
       [](PausedFloor&) {
         EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::DEBUG_LOGGING, false));
         EXPECT_TRUE(PlayerIdleDiagnosticHistory::IsEnabled());
       }},
      {"vertical sync", "SettingsButton", pressed("VsyncToggle"),
       [](PausedFloor& p) {
         EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::VSYNC, false));
         EXPECT_EQ(p.rt.vSyncCount, 1);
         EXPECT_EQ(p.rt.targetFrameRate, -1);
       }},
      {"frame limit", "SettingsButton", pressed("LimitFpsToggle"),
       [](PausedFloor& p) {
         EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::LIMIT_FPS, false));
         EXPECT_FALSE(GamePrefs::LoadBool(GamePrefKey::VSYNC, true)) << "the limit switches vertical sync off";
         EXPECT_EQ(p.rt.vSyncCount, 0);
         EXPECT_EQ(p.rt.targetFrameRate, CustomConstants::DEFAULT_LIMIT_FPS_VALUE);
       }},
      {"texture resolution", "SettingsButton", slid("TextureSlider", 0.0f),
       [](PausedFloor&) {
         EXPECT_EQ(GamePrefs::LoadInt(GamePrefKey::TEXTURE_RESOLUTION, -1), 0);
         EXPECT_EQ(engine::QualitySettings::Current().globalTextureMipmapLimit, 2);
       }},
      {"music volume", "SettingsButton", slid("MusicVolumeSlider", 3.0f),
       [](PausedFloor&) { EXPECT_EQ(GamePrefs::LoadInt(GamePrefKey::MUSIC_VOLUME_NEW, -1), 30); }},
      {"sound volume", "SettingsButton", slid("SoundVolumeSlider", 5.0f),
       [](PausedFloor&) { EXPECT_EQ(GamePrefs::LoadInt(GamePrefKey::SOUND_VOLUME_NEW, -1), 50); }},
      {"screen shake", "SettingsButton", pressed("ScreenshakeToggle"),
       [](PausedFloor&) {
         EXPECT_FALSE(GamePrefs::LoadBool(GamePrefKey::SCREENSHAKE, true));
         ASSERT_TRUE(engine::Camera::main()) << "the floor has no camera to shake";
         const int running = platform::CameraShaker::Count();
         CustomCameraShaker::BigHit();
         EXPECT_EQ(platform::CameraShaker::Count(), running) << "a hit still shakes the camera";
       }},
      {"notch support", "SettingsButton", pressed("NotchSupportToggle"),
       [](PausedFloor&) {
         EXPECT_FALSE(GamePrefs::LoadBool(GamePrefKey::NOTCH_SUPPORT, true));
         engine::ui::RectTransform* pages = PausedFloor::Flow()->sceneObject().GetComponent<engine::ui::RectTransform>();
         ASSERT_TRUE(pages);
         EXPECT_FLOAT_EQ(pages->anchorMin.x, 0.0f) << "the pages still keep clear of the notch";
       }},
      {"window mode", "SettingsButton", pressed("WindowMode/ArrowRight"),  // maximised to windowed
       [](PausedFloor&) {
         EXPECT_EQ(UIWindowModeScript::GetSavedMode(), Mode::Windowed);
         EXPECT_EQ(engine::Screen::Current().fullScreenMode, engine::FullScreenMode::Windowed);
       }},
      {"resolution", "SettingsButton", pressed("Resolution/ArrowLeft"),
       [](PausedFloor&) {
         const engine::Screen& screen = engine::Screen::Current();
         EXPECT_EQ(screen.width, 1600);
         EXPECT_EQ(screen.height, 900);
       }},
      {"fullscreen", "SettingsButton", pressed("FullscreenToggle"),
       [](PausedFloor&) {
         EXPECT_EQ(UIWindowModeScript::GetSavedMode(), Mode::Maximized);
         EXPECT_EQ(engine::Screen::Current().fullScreenMode, engine::FullScreenMode::FullScreenWindow);
       }},
      {"control scheme", "ControlsButton", pressed(schemeToggle.c_str()),
       [scheme](PausedFloor&) {
         EXPECT_EQ(ControlSettingsService::Instance().GetPreferredScheme(0), static_cast<int>(scheme));
         EXPECT_EQ(PausedFloor::Hero().Controller()->controls->controlScheme, scheme);
       }},
      {"camera sensitivity", "ControlsButton", slid("CameraSensitivity", 10.0f),
       [](PausedFloor&) {
         EXPECT_EQ(ControlSettingsService::Instance().GetSensitivity(), 10);
         EXPECT_FLOAT_EQ(CameraSensitivitySlider::SensitivityMultiplier(), CameraSensitivitySlider::CalculateMultiplier(10));
       }},
      {"turning in combat", "ControlsButton", pressed("AutoRotateInCombatToggle"),
       [combatTurnBefore](PausedFloor&) {
         EXPECT_NE(CameraAutoRotateToggle::IsInCombatAutoRotateEnabled(), combatTurnBefore);
       }},
      {"turning when idle", "ControlsButton", pressed("AutoRotateWhenIdleToggle"),
       [idleTurnBefore](PausedFloor&) {
         EXPECT_NE(CameraAutoRotateToggle::IsWhenIdleAutoRotateEnabled(), idleTurnBefore);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.Pause();
    ASSERT_TRUE(f.Press(c.opener));
    ASSERT_NO_FATAL_FAILURE(c.change(f));
    f.BackToTheMenu();
    ASSERT_TRUE(f.MenuPageShown());
    ASSERT_TRUE(f.Press("ResumeButton"));
    ASSERT_FALSE(GameManager::IsGamePaused());
    f.Frames(10);
    ASSERT_TRUE(PausedFloor::Playing() && GuiManager::IsInstanceSet()) << "play did not go on on the floor";
    c.check(f);
  }
}

// Submit on the camera sensitivity's select button hands the slider the stick; each push then
// moves the setting by one, stored at once and named by the page's label, and the ends of its
// range hold. Submit or Cancel ends the editing, and the focus goes back to the select button.
TEST(PauseMenuSettings, EachPushOfTheStickMovesTheCameraSensitivityOneSetting) {
  for (const char* leave : {PlayerControls::ACTION_UI_SUBMIT, PlayerControls::ACTION_UI_CANCEL}) {
    SCOPED_TRACE(leave);
    PausedFloor f;
    ControlSettingsService::Instance().CommitSensitivity(13);
    ASSERT_TRUE(f.OnTheFloor());
    f.Pause();
    ASSERT_TRUE(f.Press("ControlsButton"));
    ASSERT_EQ(f.Page(), "ControlsSettings");
    f.Frames(2);
    const engine::ui::Slider* slider = PausedFloor::OnPageComponent<engine::ui::Slider>("CameraSensitivity");
    ASSERT_TRUE(slider);
    EXPECT_FALSE(slider->enabled()) << "the slider does not lie behind its select button";
    ASSERT_TRUE(f.PressOnPage("CameraSensitivitySelect"));
    f.Frames(1);
    EXPECT_EQ(engine::ui::EventSystem::current()->currentSelectedGameObject(), PausedFloor::OnPage("CameraSensitivity"));
    const auto* selection = PausedFloor::OnPageComponent<UINavigationSelectable>("CameraSensitivity");
    ASSERT_TRUE(selection);
    ASSERT_TRUE(selection->IsEditingColor()) << "submit did not hand the slider the stick";
    const engine::ui::Text* label = PausedFloor::OnPageComponent<engine::ui::Text>("CameraSensitivity/Value");
    ASSERT_TRUE(label);
    struct Push {
      float axis;
      int setting;
    };
    const Push pushes[] = {{1, 14}, {1, 15}, {1, 15}, {-1, 14}, {-1, 13}, {-1, 12}};
    for (const Push& push : pushes) {
      f.Push(PlayerControls::ACTION_MOVE_HORIZONTAL, push.axis);
      EXPECT_FLOAT_EQ(slider->value(), static_cast<float>(push.setting));
      EXPECT_EQ(ControlSettingsService::Instance().GetSensitivity(), push.setting);
      EXPECT_EQ(label->text, "Camera sensitivity: " + std::to_string(push.setting));
    }
    f.Action(leave);
    EXPECT_EQ(f.Page(), "ControlsSettings") << "ending the editing left the page";
    f.Frames(30);  // half a second after the select button's press at the latest
    EXPECT_FALSE(slider->enabled());
    EXPECT_EQ(engine::ui::EventSystem::current()->currentSelectedGameObject(), PausedFloor::OnPage("CameraSensitivitySelect"));
    EXPECT_EQ(ControlSettingsService::Instance().GetSensitivity(), 12);
    EXPECT_TRUE(GameManager::IsGamePaused());
  }
}

// On the paused floor of the desktop edition (its pages drawn smaller) the mouse or a finger drags
// the music slider where it is drawn, and the volume is stored as the page closes.
TEST(PauseMenuSettings, APointerDragsTheMusicSliderOnThePausedFloor) {
  for (const bool mouse : {true, false}) {
    SCOPED_TRACE(mouse ? "the mouse" : "a finger");
    PausedFloor f;
    ASSERT_TRUE(f.OnTheFloor());
    f.Pause();
    ASSERT_TRUE(f.Press("SettingsButton"));
    ASSERT_EQ(f.Page(), "GeneralSettings");
    f.Frames(2);
    EXPECT_FLOAT_EQ(PausedFloor::Flow()->sceneObject().transform().localScale().x, 0.8f);
    const engine::ui::Slider* slider = PausedFloor::OnPageComponent<engine::ui::Slider>("MusicVolumeSlider");
    ASSERT_TRUE(slider);
    EXPECT_EQ(f.DragSlider(*slider, {0.1f, 0.45f, 0.8f}, mouse), (std::vector<float>{1, 5, 8}));
    EXPECT_TRUE(GameManager::IsGamePaused());
    f.BackToTheMenu();
    EXPECT_TRUE(f.MenuPageShown());
    EXPECT_EQ(GamePrefs::LoadInt(GamePrefKey::MUSIC_VOLUME_NEW, -1), 80);
  }
}

TEST(PauseMenuSettings, TheBackKeyOpensThePauseMenuOnTheBareHudClosesItAndLeavesAPageToItsBackButton) {
  PausedFloor f;
  ASSERT_TRUE(f.OnTheFloor());
  ASSERT_FALSE(GameManager::IsGamePaused());
  f.Action(PlayerControls::ACTION_UI_CANCEL);
  EXPECT_TRUE(GameManager::IsGamePaused());
  EXPECT_TRUE(f.MenuPageShown()) << "the back key on the bare HUD opens the pause menu";
  // On a settings page the key is the page's Back: the menu stays open beneath it.
  ASSERT_TRUE(f.Press("ControlsButton"));
  ASSERT_EQ(f.Page(), "ControlsSettings");
  f.Action(PlayerControls::ACTION_UI_CANCEL);
  EXPECT_EQ(f.Page(), "GeneralSettings");
  f.Action(PlayerControls::ACTION_UI_CANCEL);
  EXPECT_TRUE(f.MenuPageShown());
  EXPECT_TRUE(GameManager::IsGamePaused());
  // On the menu's own page it closes the menu, and play goes on.
  f.Action(PlayerControls::ACTION_UI_CANCEL);
  EXPECT_FALSE(GameManager::IsGamePaused());
  EXPECT_FALSE(PausedFloor::Menu().sceneObject().activeSelf());
}

}  // namespace
}  // namespace game
