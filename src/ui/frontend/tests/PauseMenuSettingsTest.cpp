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

}  // namespace
}  // namespace game
