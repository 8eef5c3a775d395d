// The action-mapping page's rows as the main menu lays them out: one row per remappable action,
// each showing that action's keyboard and gamepad bindings, following a binding changed on the
// remapping screen in the next frame.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "platform/input/InputMapping.h"
#include "platform/input/KeyCode.h"
#include "player/PlayerControls.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "ui/frontend/ActionMappingDialog.h"
#include "ui/frontend/MainMenuScript.h"
#include "ui/frontend/SettingsWindowFlow.h"
#include "ui/frontend/tests/FrontEndFixture.h"

namespace game {
namespace {

using frontend_test::FrontEnd;
using platform::ActionElementMap;
using platform::ControllerElementType;
using platform::ControllerType;

TEST(ActionMappingRows, ABindingReadsAsThePlayerKnowsIt) {
  struct Case {
    ActionElementMap binding;
    const char* text;
  };
  const Case cases[] = {
      {{0, ControllerType::Keyboard, -1, platform::KeyId(platform::KeyCode::W)}, "W"},
      {{0, ControllerType::Keyboard, -1, platform::KeyId(platform::KeyCode::Alpha3)}, "3"},
      {{0, ControllerType::Keyboard, -1, platform::KeyId(platform::KeyCode::Space)}, "Space"},
      {{0, ControllerType::Keyboard, -1, platform::KeyId(platform::KeyCode::LeftShift)}, "Left Shift"},
      {{0, ControllerType::Keyboard, -1, 1234}, "Key 1234"},
      {{0, ControllerType::Mouse, -1, 0}, "Mouse 1"},
      {{0, ControllerType::Joystick, -1, 3}, "Button 3"},
      {{0, ControllerType::Joystick, -1, 1, ControllerElementType::Axis}, "Axis 1"},
  };
  for (const Case& c : cases) EXPECT_EQ(ActionMappingDialog::BindingText(c.binding), c.text);
}

TEST(ActionMappingRows, EachRemappableActionHasARowThatFollowsItsBindings) {
  FrontEnd f;
  platform::InputSystem& input = platform::InputSystem::Get();
  const int block = input.DefineAction(PlayerControls::ACTION_BLOCK);
  platform::InputPlayer& player = *input.GetPlayer(0);
  player.AddMap({block, ControllerType::Keyboard, -1, platform::KeyId(platform::KeyCode::Q)});
  player.AddMap({block, ControllerType::Mouse, -1, 1});
  player.AddMap({block, ControllerType::Joystick, -1, 2});
  ASSERT_TRUE(f.Press("SettingsButton"));
  ASSERT_TRUE(f.Press("ControlsButton"));
  ASSERT_TRUE(f.Press("ActionMappingButton"));
  ActionMappingDialog* page = f.rt.FindFirst<ActionMappingDialog>();
  ASSERT_TRUE(page && page->sceneObject().activeInHierarchy());
  ASSERT_EQ(page->rows.size(), ActionMappingDialog::RemappableActions().size());
  const auto row = [page](const char* action) -> ActionMappingRow& {
    for (const auto& r : page->rows)
      if (r->action == action) return *r;
    return *page->rows.front();
  };
  ActionMappingRow& blockRow = row(PlayerControls::ACTION_BLOCK);
  ASSERT_EQ(blockRow.action, PlayerControls::ACTION_BLOCK);
  EXPECT_EQ(blockRow.keyboardMappingText->text, "Q, Mouse 2");
  EXPECT_EQ(blockRow.joystickMappingText->text, "Button 2");
  EXPECT_TRUE(blockRow.keyboardGlyph->sceneObject().activeSelf());
  // An action nothing binds (here not even defined) reads "-" without its glyphs.
  ActionMappingRow& mapRow = row(PlayerControls::ACTION_OPEN_MAP);
  ASSERT_EQ(mapRow.action, PlayerControls::ACTION_OPEN_MAP);
  EXPECT_EQ(mapRow.keyboardMappingText->text, "-");
  EXPECT_FALSE(mapRow.joystickGlyph->sceneObject().activeSelf());

  // The rows stand in a scroll view that opens at the top; the wheel scrolls it down, never past
  // the end, and back up.
  auto* view = page->sceneObject().GetComponentInChildren<engine::ui::ScrollRect>();
  ASSERT_TRUE(view);
  EXPECT_FLOAT_EQ(view->normalizedPosition.y, 1.0f);
  const auto wheel = [&f](float notches, int frames) {
    AutoTestVirtualActions::SetAxis("UIScroll", notches);
    f.Frames(frames);
    AutoTestVirtualActions::SetAxis("UIScroll", 0.0f);
    f.Frames(1);
  };
  wheel(1.0f, 10);
  EXPECT_LT(view->normalizedPosition.y, 1.0f);
  EXPECT_GT(view->normalizedPosition.y, 0.0f);
  wheel(1.0f, 200);
  EXPECT_FLOAT_EQ(view->normalizedPosition.y, 0.0f);
  wheel(-1.0f, 200);
  EXPECT_FLOAT_EQ(view->normalizedPosition.y, 1.0f);

  // Bound anew on the remapping screen: the row reads the new key in the next frame.
  ASSERT_TRUE(page->controlMapper->isOpen());
  ASSERT_TRUE(page->controlMapper->Assign(block, ControllerType::Keyboard, platform::KeyId(platform::KeyCode::E)));
  f.Frames(1);
  EXPECT_EQ(blockRow.keyboardMappingText->text, "E, Mouse 2");
}

}  // namespace
}  // namespace game
