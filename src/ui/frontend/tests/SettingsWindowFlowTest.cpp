// The settings pages shown one at a time: Back returns to the page and control each was opened
// from, once per frame, and the end of the flow finishes the control-settings session once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Display.h"
#include "engine/services/tests/ScratchFolder.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "platform/input/InputMapping.h"
#include "session/GameData.h"
#include "ui/framework/ControlSettingsService.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/frontend/SettingsWindowFlow.h"
#include "ui/frontend/UIResolutionScript.h"
#include "ui/frontend/UISettingsScript.h"
#include "ui/frontend/UIWindowModeScript.h"

namespace {

using game::SettingsWindowFlow;
using game::UIResolutionScript;
using game::UIWindowModeScript;
using Mode = UIWindowModeScript::WindowMode;

// The length of one step. Tests step a frame between two calls of Back, because a second Back
// within the same frame is ignored.
constexpr float kFrame = 1.0f / 60.0f;

// A desktop scene with the four pages (the settings page with its pickers and a focusable
// button), an in-game menu page, a gamepad as the last device and the control-settings service.
struct Flow {
  // Members are built in the order they are declared, and the runtime's initializer reads this
  // folder's path. The folder is also destroyed after the runtime, which may still use it while
  // shutting down.
  engine::testing::ScratchFolder persistent;
  std::vector<std::string> uploads;  // declared before the runtime whose tear-down may raise
  engine::Runtime rt{Options(persistent.path())};
  SettingsWindowFlow* flow = nullptr;
  engine::SceneObject *settings = nullptr, *controls = nullptr, *mapping = nullptr, *layout = nullptr,
                      *menu = nullptr, *holder = nullptr;
  engine::ui::Button *settingsButton = nullptr, *menuButton = nullptr;
  UIWindowModeScript* mode = nullptr;
  UIResolutionScript* resolution = nullptr;
  engine::ui::EventSystem* events = nullptr;
  int closed = 0;

  // Static because it runs while the members are still being initialized, and so must not depend
  // on a finished Flow.
  static engine::RuntimeOptions Options(const std::string& path) {
    engine::RuntimeOptions o;
    o.persistentDataPath = path;
    return o;
  }
  engine::SceneObject& Child(const char* name, engine::SceneObject& parent) {
    engine::SceneObject& o = rt.CreateObject(name);
    o.transform().SetParent(&parent.transform());
    return o;
  }
  Flow() {
    rt.CreateObject("GameData").AddComponent<game::GameData>().pcTest = true;
    engine::Screen& screen = engine::Screen::Current();
    screen.width = 2560;
    screen.height = 1440;
    screen.resolutions = {{1280, 720, 60}, {1920, 1080, 60}, {2560, 1440, 60}};
    events = &rt.CreateObject("EventSystem").AddComponent<engine::ui::EventSystem>();
    rt.CreateObject("Navigation").AddComponent<game::UINavigationManager>();
    platform::InputSystem::Get().ConnectJoystick("Pad");  // focus is kept only for a gamepad

    holder = &rt.CreateObject("SettingsCanvas");
    settings = &Child("Settings", *holder);
    // Both the page and its canvas start inactive, so opening the settings has to activate both;
    // showing the page alone would leave it hidden under its parent.
    settings->SetActive(false);
    holder->SetActive(false);
    auto& page = settings->AddComponent<game::UISettingsScript>();
    mode = &Child("Mode", *settings).AddComponent<UIWindowModeScript>();
    resolution = &Child("Resolution", *settings).AddComponent<UIResolutionScript>();
    page.windowMode = mode;
    page.resolution = resolution;
    settingsButton = &Child("ControlsButton", *settings).AddComponent<engine::ui::Button>();
    // Looping over the addresses of the pointers fills all three members with plain, inactive
    // pages; the flow only needs to show and hide them.
    for (auto** p : {&controls, &mapping, &layout}) {
      *p = &rt.CreateObject("Page");
      (*p)->SetActive(false);
    }
    // Unlike the pages, the menu starts active. It is not handed to the flow here: tests that come
    // from the game menu set mainMenuWindow themselves.
    menu = &rt.CreateObject("GameMenu");
    menuButton = &Child("SettingsButton", *menu).AddComponent<engine::ui::Button>();

    flow = &rt.CreateObject("Flow").AddComponent<SettingsWindowFlow>();
    flow->settingsWindow = settings;
    flow->controlsWindow = controls;
    flow->actionMappingWindow = mapping;
    flow->customizeLayoutWindow = layout;
    flow->onSettingsClosed.Add([this] { ++closed; });
    // Both handlers capture this, so a Flow has to stay where it was built and must not be copied
    // or moved.
    game::ControlSettingsService::Instance().UploadRequested.Add(
        [this](const std::string& reason) { uploads.push_back(reason); });
  }
  void Focus(engine::ui::Selectable* control) { events->SetSelectedGameObject(&control->sceneObject()); }
  engine::SceneObject* Focused() const { return events->currentSelectedGameObject(); }
};

TEST(SettingsWindowFlow, ControlsAndBackRestoreTheDraftAndTheFocusThenBackEndsTheSession) {
  Flow f;
  f.flow->OpenSettingsFromMainMenu();
  EXPECT_TRUE(f.holder->activeSelf());
  EXPECT_EQ(f.flow->CurrentWindow(), f.settings);
  f.rt.StepFrames(1, kFrame);

  // Neither preview is applied or saved, so after the trip to the controls page these values can
  // only come back from the draft.
  f.mode->SetPreviewMode(Mode::Windowed);
  f.resolution->SetPreviewIndex(0);
  f.Focus(f.settingsButton);
  f.flow->OpenControls();
  EXPECT_EQ(f.flow->CurrentWindow(), f.controls);
  EXPECT_FALSE(f.settings->activeSelf());
  EXPECT_TRUE(game::UINavigationManager::Instance().IsDialogCancelForbidden());  // the opening press

  f.rt.StepFrames(1, kFrame);
  f.Focus(f.menuButton);  // focus wandered meanwhile
  // The history entry recorded the focused control when the controls page opened, so moving the
  // focus afterwards must not change where Back returns it.
  ASSERT_EQ(f.flow->returnHistory.back().selection.Get(), f.settingsButton);
  f.flow->Back();
  EXPECT_EQ(f.flow->CurrentWindow(), f.settings);
  EXPECT_EQ(f.mode->SelectedMode(), Mode::Windowed);  // the draft survives the page's reload
  EXPECT_EQ(UIResolutionScript::SelectedIndex(), 0);
  EXPECT_EQ(f.Focused(), &f.settingsButton->sceneObject());
  EXPECT_TRUE(engine::Screen::Current().changes.empty());  // nothing applied by the child page
  EXPECT_TRUE(f.flow->sessionOpen);

  // Committing a scheme gives the session a change to upload. Without one, the end of the session
  // raises no upload, as the next test shows.
  ASSERT_TRUE(game::ControlSettingsService::Instance().CommitScheme(4));
  // Without this step the next Back would fall in the same frame as the previous one and be
  // ignored.
  f.rt.StepFrames(1, kFrame);
  f.flow->Back();
  f.flow->Back();  // the key and the on-screen button in one frame: one page
  EXPECT_EQ(f.flow->CurrentWindow(), nullptr);
  EXPECT_FALSE(f.flow->sessionOpen);
  EXPECT_EQ(f.closed, 1);
  EXPECT_EQ(f.uploads, std::vector<std::string>{"SETTINGS_BACK"});
  EXPECT_TRUE(f.holder->activeSelf());
  // Exactly one change proves that the doubled Back applied the page once. Index 0 supplies 1280 x
  // 720 and the restored draft supplies Windowed.
  ASSERT_EQ(engine::Screen::Current().changes.size(), 1u);  // leaving the settings page applies
  EXPECT_EQ(engine::Screen::Current().changes.back(),
            (engine::ResolutionChange{1280, 720, engine::FullScreenMode::Windowed, 60}));
}

TEST(SettingsWindowFlow, FromTheGameMenuBackShowsTheMenuAndASecondSessionKeepsTheStack) {
  Flow f;
  f.flow->mainMenuWindow = f.menu;
  f.Focus(f.menuButton);
  f.flow->OpenSettingsFromGameMenu();
  EXPECT_FALSE(f.menu->activeSelf());
  f.flow->OpenControls();
  // One entry leads back to the menu and one to the settings page, so two calls of Back are needed
  // to leave.
  ASSERT_EQ(f.flow->returnHistory.size(), 2u);
  // Beginning a session while one is open must leave the history alone; clearing it would strand
  // the player on the controls page with no way back.
  f.flow->BeginSession(nullptr);
  EXPECT_EQ(f.flow->returnHistory.size(), 2u);

  f.rt.StepFrames(1, kFrame);
  f.flow->Back();
  f.rt.StepFrames(1, kFrame);
  // The first Back went from the controls to the settings; this one takes the last entry, shows
  // the menu again and ends the session.
  f.flow->Back();
  EXPECT_TRUE(f.menu->activeSelf());
  EXPECT_EQ(f.flow->CurrentWindow(), nullptr);
  EXPECT_FALSE(f.flow->sessionOpen);
  EXPECT_EQ(f.closed, 1);
  EXPECT_TRUE(f.uploads.empty());  // nothing changed: no upload
}

TEST(SettingsWindowFlow, MenuCloseAndResetFinishTheSessionOnce) {
  Flow f;
  f.flow->mainMenuWindow = f.menu;
  f.flow->OpenSettingsFromGameMenu();
  f.flow->OpenCustomizeLayout();
  // With a change pending, both calls that follow have a reason to upload, which makes the single
  // expected entry meaningful.
  ASSERT_TRUE(game::ControlSettingsService::Instance().CommitScheme(2));
  EXPECT_TRUE(f.flow->PrepareForMenuClose());
  EXPECT_FALSE(f.layout->activeSelf());
  // The session was already finished by PrepareForMenuClose, so the reset only clears up and must
  // not raise a second upload.
  f.flow->ResetFlow();
  EXPECT_FALSE(f.flow->sessionOpen);
  EXPECT_TRUE(f.flow->returnHistory.empty());
  EXPECT_EQ(f.uploads, std::vector<std::string>{"SETTINGS_MENU_CLOSE"});
  EXPECT_TRUE(f.flow->PrepareForMenuClose());  // no session: nothing to refuse

  // The action-mapping page returns by itself without ending the session.
  f.flow->OpenSettingsFromGameMenu();
  f.flow->OpenActionMapping();
  f.rt.StepFrames(1, kFrame);
  // Returns to the page that opened the mapping and keeps the session open, so the player can go
  // on changing settings.
  f.flow->BackFromClosedActionMapping();
  EXPECT_EQ(f.flow->CurrentWindow(), f.settings);
  EXPECT_TRUE(f.flow->sessionOpen);
  // Neither the menu close and reset above nor this return counts as closing the settings, so the
  // callback has not run at all.
  EXPECT_EQ(f.closed, 0);
}

TEST(SettingsWindowLink, FindsTheFlowAndDoesNothingWithoutOne) {
  Flow f;
  auto& link = f.rt.CreateObject("Link").AddComponent<game::SettingsWindowLink>();
  // The flow already exists when the link is added, and the link finds it without being assigned
  // one.
  EXPECT_EQ(link.flow.Get(), f.flow);
  f.flow->OpenSettingsFromMainMenu();
  link.OpenControls();
  EXPECT_EQ(f.flow->CurrentWindow(), f.controls);
  f.rt.StepFrames(1, kFrame);
  link.Back(42);
  EXPECT_EQ(f.flow->CurrentWindow(), f.settings);

  // With no flow set, the call must return quietly and leave the current page as it is.
  link.flow = nullptr;
  link.OpenActionMapping();
  EXPECT_EQ(f.flow->CurrentWindow(), f.settings);
}

}  // namespace
