// The settings windows as the main menu holds them: the settings button and the gamepad's
// settings key open the general page, each page leads to the next, cancel backs out page by page
// and closes the windows, after which the settings key opens them again; the controls page's
// layout editor stores what the player moved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/Culture.h"
#include "engine/render/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "platform/input/InputMapping.h"
#include "platform/input/RemappingScreen.h"

#include "player/PlayerControls.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "types/ControlScheme.h"
#include "types/GamePrefKey.h"
#include "ui/framework/ControlLayoutContent.h"
#include "ui/framework/ControlSettingsService.h"
#include "ui/framework/CustomizeLayoutWindow.h"
#include "ui/framework/SettingPosition.h"
#include "ui/frontend/ActionMappingDialog.h"
#include "ui/frontend/LocalizationSettings.h"
#include "ui/frontend/MainMenuScript.h"
#include "ui/frontend/SettingsWindowFlow.h"
#include "ui/frontend/tests/FrontEndFixture.h"

namespace game {
namespace {

using frontend_test::FrontEnd;

struct MenuSettings : FrontEnd {
  MainMenuScript& menu = *rt.FindFirst<MainMenuScript>();
  SettingsWindowFlow& flow = *menu.settingsWindowFlow;
  void Action(const char* action) {
    AutoTestVirtualActions::SetButton(action, true);
    Frames(1);
    AutoTestVirtualActions::SetButton(action, false);
    Frames(1);
  }
  std::string Page() const {
    engine::SceneObject* page = flow.CurrentWindow();
    return page ? page->GetName() : "-";
  }
  bool Open() const { return flow.sceneObject().activeSelf(); }
};

TEST(MenuSettings, ThePagesOpenInTurnAndCancelBacksOutToTheMenu) {
  MenuSettings m;
  ASSERT_FALSE(m.Open());
  ASSERT_TRUE(m.Press("SettingsButton"));
  EXPECT_EQ(m.Page(), "GeneralSettings");
  ASSERT_TRUE(m.Press("ControlsButton"));
  EXPECT_EQ(m.Page(), "ControlsSettings");
  ASSERT_TRUE(m.Press("ActionMappingButton"));
  EXPECT_EQ(m.Page(), "ActionMappingSettings");
  for (const char* page : {"ControlsSettings", "GeneralSettings", "-"}) {
    m.Action(PlayerControls::ACTION_UI_CANCEL);
    EXPECT_EQ(m.Page(), page);
  }
  EXPECT_FALSE(m.Open());
  EXPECT_FALSE(m.flow.sessionOpen);

  // Closed, the settings key of a gamepad opens them again.
  platform::InputSystem::Get().ConnectJoystick("Pad");
  m.Frames(2);
  GameData::State().lastActiveControllerType = platform::ControllerType::Joystick;
  m.menu.season2FirstVisitDialog->SetActive(false);  // the season notice shows on this clock's date
  m.Action(PlayerControls::ACTION_UI_SETTINGS);
  EXPECT_TRUE(m.Open());
  EXPECT_EQ(m.Page(), "GeneralSettings");
}

TEST(MenuSettings, ASwitchOnTheGeneralPageIsStoredAtOnce) {
  MenuSettings m;
  ASSERT_TRUE(m.Press("SettingsButton"));
  ASSERT_TRUE(GamePrefs::LoadBool(GamePrefKey::SCREENSHAKE, true));
  ASSERT_TRUE(m.Press("ScreenshakeToggle"));
  EXPECT_FALSE(GamePrefs::LoadBool(GamePrefKey::SCREENSHAKE, true));
  ASSERT_TRUE(m.Press("ScreenshakeToggle"));
  EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::SCREENSHAKE, false));
}

TEST(MenuSettings, WithAGamepadEachPageTakesTheFocusToItsFirstControlAndBackReturnsItWhereItWas) {
  MenuSettings m;
  platform::InputSystem::Get().ConnectJoystick("Pad");
  m.Frames(2);
  GameData::State().lastActiveControllerType = platform::ControllerType::Joystick;
  const auto focused = [] {
    engine::SceneObject* o = engine::ui::EventSystem::current()->currentSelectedGameObject();
    return o ? o->GetName() : std::string("-");
  };
  struct Step {
    const char* press;  // a button, or none for cancel
    const char* page;
    const char* focus;
  };
  const Step steps[] = {
      {"SettingsButton", "GeneralSettings", "ShowFpsToggle"},
      {"ControlsButton", "ControlsSettings", "Scheme1Toggle"},
      {"ActionMappingButton", "ActionMappingSettings", "BackButton"},
      {nullptr, "ControlsSettings", "ActionMappingButton"},
      {nullptr, "GeneralSettings", "ControlsButton"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.page);
    if (step.press) {
      ASSERT_TRUE(m.Press(step.press));
    } else {
      m.Action(PlayerControls::ACTION_UI_CANCEL);
    }
    EXPECT_EQ(m.Page(), step.page);
    EXPECT_EQ(focused(), step.focus);
  }
}

TEST(MenuSettings, ThePagesStandSmallerOnTheDesktopEdition) {
  for (const bool desktop : {false, true}) {
    SCOPED_TRACE(desktop);
    MenuSettings m;
    GameData::Instance().pcTest = desktop;
    ASSERT_TRUE(m.Press("SettingsButton"));
    EXPECT_FLOAT_EQ(m.flow.sceneObject().transform().localScale().x, desktop ? 0.8f : 1.0f);
    EXPECT_FLOAT_EQ(m.flow.sceneObject().transform().localScale().y, desktop ? 0.8f : 1.0f);
  }
}

// A finger or the mouse on the music slider moves it where it is drawn (the pages stand smaller
// on the desktop edition), through the select button lying under it; the volume is stored when
// the page closes. The mouse keeps the slider while it rests on it after letting go, so a second
// press there drags again; a press carried off the row and let go there gives the slider back
// to its select button.
TEST(MenuSettings, AFingerOrTheMouseDragsTheMusicSliderWhereItIsDrawn) {
  struct Case {
    const char* name;
    bool desktop, mouse;
  };
  const Case cases[] = {{"phone, a finger", false, false}, {"desktop, the mouse", true, true}, {"desktop, a finger", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuSettings m;
    GameData::Instance().pcTest = c.desktop;
    ASSERT_TRUE(m.Press("SettingsButton"));
    m.Frames(2);
    engine::SceneObject* row = m.Find("MusicVolumeSlider");
    engine::ui::Slider* slider = row ? row->GetComponent<engine::ui::Slider>() : nullptr;
    ASSERT_TRUE(slider);
    ASSERT_FALSE(slider->enabled()) << "the slider does not lie behind its select button";
    EXPECT_EQ(m.DragSlider(*slider, {0.2f, 0.5f, 0.7f}, c.mouse), (std::vector<float>{2, 5, 7}));
    EXPECT_EQ(m.DragSlider(*slider, {0.3f, 0.33f}, c.mouse), (std::vector<float>{3, 3})) << "a second press in place";
    // Off the row at its right, clamped to the end.
    EXPECT_EQ(m.DragSlider(*slider, {0.6f, 1.3f}, c.mouse), (std::vector<float>{6, 10}));
    if (c.mouse) {
      m.Frames(2);
      EXPECT_FALSE(slider->enabled()) << "let go off the row, the slider is still the pointer's";
      const engine::SceneObject* select = m.Find("MusicVolumeSliderSelect");
      ASSERT_TRUE(select);
      EXPECT_TRUE(select->GetComponent<engine::ui::Button>()->enabled());
    }
    EXPECT_EQ(m.DragSlider(*slider, {0.5f, 0.4f}, c.mouse), (std::vector<float>{5, 4})) << "the slider came back";
    m.Action(PlayerControls::ACTION_UI_CANCEL);
    ASSERT_EQ(m.Page(), "-");
    EXPECT_EQ(GamePrefs::LoadInt(GamePrefKey::MUSIC_VOLUME_NEW, -1), 40);
  }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The controls page's layout button opens the editor on the chosen scheme; a control moved there
// is stored for that scheme when the editor's close leads back to the controls page.
TEST(MenuSettings, TheLayoutEditorMovesAControlAndStoresItWhenClosed) {
  MenuSettings m;
  ASSERT_TRUE(m.Press("SettingsButton"));
  ASSERT_TRUE(m.Press("ControlsButton"));
  ASSERT_TRUE(m.Press("Scheme3Toggle"));
  ASSERT_TRUE(m.Press("CustomizeLayoutButton"));
  ASSERT_EQ(m.Page(), "CustomizeLayout");
  auto* editor = m.flow.customizeLayoutWindow->GetComponent<CustomizeLayoutWindow>();
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->Scheme(), 3);
  EXPECT_EQ(editor->Entries().size(), ControlLayoutContent::ForRuntime().FindScheme(3)->items.size());
  // The defence button dragged towards the middle of the HUD.
  engine::Vec2 at;
  int side = -1;
  bool valid = false;
  ASSERT_TRUE(editor->TryGetItem("DefendPosition", at, side, valid));
  const engine::Vec2 target{editor->LogicalSize().x / 2, at.y + 60};
  ASSERT_TRUE(editor->BeginEditing("DefendPosition"));
  editor->MoveEditing(target);
  editor->EndEditing(true);
  ASSERT_TRUE(editor->TryGetItem("DefendPosition", at, side, valid));
  EXPECT_TRUE(valid);
  EXPECT_FALSE(ControlSettingsService::Instance().GetCustomPositions(ControlScheme::BUTTONS_STRAFING_TOP));
  ASSERT_TRUE(m.Press("CloseButton"));
  EXPECT_EQ(m.Page(), "ControlsSettings");
  const auto stored = ControlSettingsService::Instance().GetCustomPositions(ControlScheme::BUTTONS_STRAFING_TOP);
  ASSERT_TRUE(stored);
  bool found = false;
  for (const SettingPosition& p : *stored) found = found || p.id == "DefendPosition";
  EXPECT_TRUE(found);
}

// A finger (or the mouse) on a control of the layout editor takes it where the editor draws it,
// and the control follows it to where it is let go: the mock HUD is scaled to the window, and the
// pointer meets the control on the scaled HUD, not where it would lie unscaled. On the desktop
// edition the pages stand smaller and the HUD has the desktop's shape, on a window narrower than
// the device's panel.
TEST(MenuSettings, AFingerDragsAControlOfTheLayoutEditorWhereItIsDrawn) {
  for (const bool desktop : {false, true}) {
    SCOPED_TRACE(desktop ? "desktop edition" : "phone");
    MenuSettings m;
    GameData::Instance().pcTest = desktop;
    ASSERT_TRUE(m.Press("SettingsButton"));
    ASSERT_TRUE(m.Press("ControlsButton"));
    ASSERT_TRUE(m.Press("CustomizeLayoutButton"));
    ASSERT_EQ(m.Page(), "CustomizeLayout");
    auto* editor = m.flow.customizeLayoutWindow->GetComponent<CustomizeLayoutWindow>();
    ASSERT_TRUE(editor && editor->hudSpace);
    m.Frames(2);
    EXPECT_NE(editor->hudSpace->transform().localScale().x, 1.0f) << "the mock HUD is drawn at the window's width";
    const CustomizeLayoutWindow::Entry* entry = editor->Find("AttackInteractPosition");
    ASSERT_TRUE(entry && entry->view);
    const auto* drawn = entry->view->GetComponent<engine::ui::RectTransform>();
    ASSERT_TRUE(drawn);
    const auto middle = [drawn] {
      using engine::ui::RectTransformUtility;
      return RectTransformUtility::ScreenPointOf(*drawn, RectTransformUtility::CanvasPoint(*drawn));
    };
    const engine::Vec2 from = middle();
    const engine::Vec2 to = from + engine::Vec2{-600, 230};
    // The mock HUD lies on the screen, as wide as the window and as tall as the HUD's shape makes it.
    const engine::Screen& screen = engine::Screen::Current();
    for (const engine::Vec2 p : {from, to}) {
      EXPECT_TRUE(p.x > 0 && p.x < static_cast<float>(screen.width) && p.y > 0 &&
                  p.y < static_cast<float>(screen.height))
          << "the control is drawn off the screen at " << p.x << ", " << p.y;
    }
    const engine::Vec2 wasCenter = entry->center;
    engine::ui::PointerInput& finger = engine::ui::PointerInput::Current();
    finger.Down(0, from);
    m.Frames(1);
    for (const float part : {0.25f, 0.6f, 1.0f}) {
      finger.Move(0, from + (to - from) * part);
      m.Frames(1);
    }
    finger.Up(0, to);
    m.Frames(1);
    engine::Vec2 center;
    int side = -1;
    bool valid = false;
    ASSERT_TRUE(editor->TryGetItem("AttackInteractPosition", center, side, valid));
    EXPECT_TRUE(valid);
    EXPECT_GT((center - wasCenter).Magnitude(), 50.0f) << "the finger did not take the control";
    const engine::Vec2 now = middle();
    EXPECT_NEAR(now.x, to.x, 1.0f);
    EXPECT_NEAR(now.y, to.y, 1.0f);
    EXPECT_FALSE(editor->IsEditing()) << "letting go ends the move";
  }
}

// The controls page names the camera sensitivity and shows its value in the chosen language,
// following the slider as the player moves it.
// With the game's own phrase tables, English first.
struct MenuWithPhraseTables : FrontEnd {
  MenuWithPhraseTables() : FrontEnd(platform::PlatformProfile::Android, false, DUNGEON_ASSETS) {
    engine::Culture::SetSystemLanguage("English");
    Boot();
  }
};

TEST(MenuSettings, TheSensitivityLabelFollowsTheSliderAndTheLanguage) {
  MenuWithPhraseTables m;
  ASSERT_TRUE(m.Press("SettingsButton"));
  ASSERT_TRUE(m.Press("ControlsButton"));
  ASSERT_NE(m.Find("ControlsSettings"), nullptr);
  engine::SceneObject* sensitivity = m.Find("CameraSensitivity");
  ASSERT_NE(sensitivity, nullptr);
  engine::ui::Slider* slider = sensitivity->GetComponent<engine::ui::Slider>();
  engine::ui::Text* label = sensitivity->GetComponentInChildren<engine::ui::Text>();
  ASSERT_TRUE(slider && label);
  EXPECT_EQ(label->text, "Camera sensitivity: 4") << "the stored default";
  slider->SetValue(7.0f);
  m.Frames(1);
  EXPECT_EQ(label->text, "Camera sensitivity: 7");
  // As the language dialog switches it.
  ASSERT_TRUE(LocalizationSettings::Instance().TrySetLanguage("German"));
  m.Frames(1);
  EXPECT_EQ(label->text, "Kameraempfindlichkeit: 7");
  slider->SetValue(2.0f);
  m.Frames(1);
  EXPECT_EQ(label->text, "Kameraempfindlichkeit: 2");
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The key-binding list's rows below its viewport are reached by dragging its scrollbar with the
// mouse, by the wheel and by the gamepad's stick: the list moves, the last row then lies inside
// the viewport and a click there starts its rebinding; scrolled away, it takes no click. The
// pages stand smaller on the desktop edition, and the drag follows the bar as drawn.
// The screen point across the middle of a rectangle as drawn, `along` its height from the bottom.
engine::Vec2 Middle(const engine::ui::RectTransform& rect, float along = 0.5f) {
  using engine::ui::RectTransformUtility;
  const engine::Rect r = RectTransformUtility::CanvasRect(rect);
  return RectTransformUtility::ScreenPointOf(rect, {r.x + r.width * 0.5f, r.y + r.height * along});
}

struct KeyBindingList : MenuSettings {
  ActionMappingDialog* page = nullptr;
  engine::ui::ScrollRect* view = nullptr;
  engine::ui::Scrollbar* bar = nullptr;

  void Open(bool desktop) {
    GameData::Instance().pcTest = desktop;
    ASSERT_TRUE(Press("SettingsButton"));
    ASSERT_TRUE(Press("ControlsButton"));
    ASSERT_TRUE(Press("ActionMappingButton"));
    Frames(3);
    page = rt.FindFirst<ActionMappingDialog>();
    ASSERT_TRUE(page && page->sceneObject().activeInHierarchy());
    view = page->sceneObject().GetComponentInChildren<engine::ui::ScrollRect>();
    ASSERT_TRUE(view && view->viewport);
    bar = view->verticalScrollbar.Get();
    ASSERT_TRUE(bar);
    // The last row's action is one the remapping screen can listen for.
    platform::InputSystem::Get().DefineAction(page->rows.back()->action);
  }
  engine::ui::RectTransform& LastBinding() const {
    return *page->rows.back()->keyboardMappingText->sceneObject().GetComponent<engine::ui::RectTransform>();
  }
  // The last row's binding lies wholly inside the viewport and is what a pointer there hits.
  bool LastRowReachable() const {
    using engine::ui::RectTransformUtility;
    const engine::Rect row = RectTransformUtility::CanvasRect(LastBinding());
    const engine::Rect port = RectTransformUtility::CanvasRect(*view->viewport);
    const bool inside = row.y >= port.y - 0.01f && row.y + row.height <= port.y + port.height + 0.01f;
    return inside && engine::ui::PointerInput::Current().Raycast(Middle(LastBinding())) == &LastBinding().sceneObject();
  }
  // The virtual mouse moved to the point, pressed, moved through the rest a frame each, let go.
  void Mouse(const std::vector<engine::Vec2>& path) {
    AutoTestVirtualActions::SetPointerPosition(path.front());
    Frames(1);
    AutoTestVirtualActions::SetPointerButton(0, true);
    Frames(1);
    for (std::size_t i = 1; i < path.size(); ++i) {
      AutoTestVirtualActions::SetPointerPosition(path[i]);
      Frames(1);
    }
    AutoTestVirtualActions::SetPointerButton(0, false);
    Frames(2);
  }
  // Back at the top, as the wheel turned up takes it.
  void Top() {
    AutoTestVirtualActions::SetAxis(PlayerControls::ACTION_UI_SCROLL, -1.0f);
    Frames(80);
    AutoTestVirtualActions::SetAxis(PlayerControls::ACTION_UI_SCROLL, 0.0f);
    Frames(2);
    ASSERT_FLOAT_EQ(view->normalizedPosition.y, 1.0f);
    ASSERT_FALSE(LastRowReachable());
  }
  void ClickLastRow() {
    Mouse({Middle(LastBinding())});
    const platform::RemappingScreen* mapper = page->controlMapper.Get();
    ASSERT_TRUE(mapper);
    EXPECT_TRUE(mapper->listening()) << "the click did not reach the last row";
    if (mapper->listening()) {
      EXPECT_EQ(mapper->listeningAction(), platform::InputSystem::Get().GetActionId(page->rows.back()->action));
      page->controlMapper->StopListening();
    }
    Frames(2);
  }
};

TEST(MenuSettings, TheKeyBindingListScrollsToItsLastRowByItsBarTheWheelAndTheGamepad) {
  for (const bool desktop : {false, true}) {
    SCOPED_TRACE(desktop ? "desktop" : "phone");
    KeyBindingList m;
    m.Open(desktop);
    ASSERT_FLOAT_EQ(m.view->normalizedPosition.y, 1.0f) << "the list opens at its top";
    EXPECT_FALSE(m.LastRowReachable());
    // A press below the viewport, where the last row lies unscrolled, reaches nothing of it.
    const engine::ui::RectTransform& port = *m.view->viewport;
    m.Mouse({Middle(port, -0.2f)});
    EXPECT_FALSE(m.page->controlMapper->listening()) << "a row out of view took a click";

    // The bar dragged from its top to its bottom.
    const auto& barRect = *m.bar->GetComponent<engine::ui::RectTransform>();
    m.Mouse({Middle(barRect, 0.95f), Middle(barRect, 0.6f), Middle(barRect, 0.3f), Middle(barRect, 0.02f)});
    EXPECT_FLOAT_EQ(m.view->normalizedPosition.y, 0.0f);
    EXPECT_LT(m.bar->size, 1.0f);
    EXPECT_TRUE(m.LastRowReachable()) << "by the bar";
    m.ClickLastRow();

    // The wheel turned down.
    m.Top();
    AutoTestVirtualActions::SetAxis(PlayerControls::ACTION_UI_SCROLL, 1.0f);
    m.Frames(80);
    AutoTestVirtualActions::SetAxis(PlayerControls::ACTION_UI_SCROLL, 0.0f);
    m.Frames(2);
    EXPECT_TRUE(m.LastRowReachable()) << "by the wheel";
    EXPECT_FLOAT_EQ(m.bar->value(), 0.0f) << "the bar follows the list";

    // A drag on the list itself, up by the viewport's height twice over.
    m.Top();
    const engine::Vec2 from = Middle(port, 0.1f), to = Middle(port, 0.9f);
    m.Mouse({from, to});
    m.Mouse({from, to});
    m.Mouse({from, to});
    EXPECT_TRUE(m.LastRowReachable()) << "by a drag";
    EXPECT_FALSE(m.page->controlMapper->listening()) << "a drag clicked a row";

    // The gamepad's stick down from the first row to the last.
    m.Top();
    platform::InputSystem::Get().ConnectJoystick("Pad");
    m.Frames(2);
    GameData::State().lastActiveControllerType = platform::ControllerType::Joystick;
    engine::ui::EventSystem::current()->SetSelectedGameObject(&m.page->rows.front()->keyboardMappingText->sceneObject());
    m.Frames(2);
    for (std::size_t i = 0; i + 1 < m.page->rows.size(); ++i) m.Stick('D');
    m.Frames(2);
    EXPECT_EQ(engine::ui::EventSystem::current()->currentSelectedGameObject(), &m.LastBinding().sceneObject());
    GameData::State().lastActiveControllerType = platform::ControllerType::Mouse;
    EXPECT_TRUE(m.LastRowReachable()) << "by the gamepad, at " << m.view->normalizedPosition.y;
    m.ClickLastRow();
  }
}

}  // namespace
}  // namespace game
