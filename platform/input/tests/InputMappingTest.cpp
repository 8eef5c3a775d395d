// The input-mapping package: actions by name and id, frame latching, sources, categories,
// gamepads and their connection events, and the scripted source.
#include "platform/input/InputMapping.h"

#include <gtest/gtest.h>

#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "platform/input/KeyCode.h"
#include "platform/input/UIInputModule.h"

namespace {

using platform::ActionElementMap;
using platform::ControllerElementType;
using platform::ControllerType;
using platform::InputActionType;
using platform::InputSystem;
using platform::KeyCode;
using platform::KeyId;
using platform::ScriptedInputSource;

// Gives each test a fresh runtime and player 0 with two actions bound. The runtime is declared
// first, so it is built before the input system and player are looked up.
class InputMappingTest : public ::testing::Test {
 protected:
  // Attack has two bindings, Space and mouse button 0. Horizontal adds D as +1 and A as -1 to the
  // stick's axis 0. The controller id -1 names no particular device: the stick binding works for a
  // pad connected later.
  InputMappingTest() : input(InputSystem::Get()), player(*input.GetPlayer(0)) {
    attack = input.DefineAction("Attack/Interact");
    horizontal = input.DefineAction("Move Horizontal", InputActionType::Axis);
    player.AddMap({attack, ControllerType::Keyboard, -1, KeyId(KeyCode::Space)});
    player.AddMap({attack, ControllerType::Mouse, -1, 0});
    player.AddMap({horizontal, ControllerType::Keyboard, -1, KeyId(KeyCode::D), ControllerElementType::Button, 1.0f});
    player.AddMap({horizontal, ControllerType::Keyboard, -1, KeyId(KeyCode::A), ControllerElementType::Button, -1.0f});
    player.AddMap({horizontal, ControllerType::Joystick, -1, 0, ControllerElementType::Axis, 1.0f});
  }
  engine::Runtime runtime;
  InputSystem& input;
  platform::InputPlayer& player;
  int attack = -1, horizontal = -1;
};

// Space goes down in frame 1 and up in frame 3, so the action is held for frames 1 and 2, "down"
// shows in frame 1 alone and "up" in frame 3 alone. The fourth row proves that "up" does not
// linger.
TEST_F(InputMappingTest, ActionsGoDownAndUpFrameByFrame) {
  ScriptedInputSource script(input);
  script.Key(1, KeyId(KeyCode::Space), true).Key(3, KeyId(KeyCode::Space), false);
  struct Row { bool held, down, up; };
  const Row expected[] = {{true, true, false}, {true, false, false}, {false, false, true}, {false, false, false}};
  for (int frame = 1; frame <= 4; ++frame) {
    runtime.Step(0.02f);
    const Row& row = expected[frame - 1];
    // The lookups mix name and id on purpose of coverage: both must reach the same action.
    EXPECT_EQ(player.GetButton("Attack/Interact"), row.held) << "frame " << frame;
    EXPECT_EQ(player.GetButtonDown(attack), row.down) << "frame " << frame;
    EXPECT_EQ(player.GetButtonUp(attack), row.up) << "frame " << frame;
  }
  // An unknown name reads as not held and has the id -1; it is no error to ask.
  EXPECT_FALSE(player.GetButton("No Such Action"));
  EXPECT_EQ(input.GetActionId("No Such Action"), -1);
}

TEST_F(InputMappingTest, AxesSumKeysAndGamepadClamped) {
  auto& pad = input.ConnectJoystick("Pad");
  input.keyboard().SetButton(KeyId(KeyCode::D), true);
  pad.SetAxis(0, 0.75f);
  runtime.Step(0.02f);
  EXPECT_FLOAT_EQ(player.GetAxis(horizontal), 1.0f);
  EXPECT_FLOAT_EQ(pad.GetAxisRaw(0), 0.75f);
  input.keyboard().SetButton(KeyId(KeyCode::D), false);
  input.keyboard().SetButton(KeyId(KeyCode::A), true);
  runtime.Step(0.02f);
  EXPECT_FLOAT_EQ(player.GetAxis("Move Horizontal"), -0.25f);
}

// Attack is bound on both devices, so only the source list can tell which one drives it. With the
// mouse button down there must be exactly one source, carrying both the controller and the binding
// that matched.
TEST_F(InputMappingTest, SourcesTellMouseFromKeyboard) {
  input.mouse().SetButton(0, true);
  input.mouse().SetPosition({120, 40});
  runtime.Step(0.02f);
  EXPECT_TRUE(player.IsCurrentInputSource(attack, ControllerType::Mouse));
  EXPECT_FALSE(player.IsCurrentInputSource(attack, ControllerType::Keyboard));
  const auto sources = player.GetCurrentInputSources("Attack/Interact");
  ASSERT_EQ(sources.size(), 1u);
  EXPECT_EQ(sources[0].controller, &input.mouse());
  EXPECT_EQ(sources[0].actionElementMap->elementIdentifierId, 0);
  EXPECT_EQ(input.mouse().position(), (engine::Vec2{120, 40}));
  ASSERT_EQ(player.MapsForAction(ControllerType::Mouse, attack).size(), 1u);
}

// Space is bound to attack in category 0 and to submit in category 1, so one held key shows which
// category is on. The switch shows at the next read, without another Step in between.
TEST_F(InputMappingTest, CategoriesSwitchTheirMapsOff) {
  const int submit = input.DefineAction("UISubmit");
  player.AddMap({submit, ControllerType::Keyboard, -1, KeyId(KeyCode::Space), ControllerElementType::Button, 1.0f, 1});
  input.keyboard().SetButton(KeyId(KeyCode::Space), true);
  runtime.Step(0.02f);
  EXPECT_TRUE(player.GetButton(attack));
  EXPECT_FALSE(player.GetButton(submit));  // menu maps start off
  player.SetMapsEnabled(false, 0);
  player.SetMapsEnabled(true, 1);
  EXPECT_FALSE(player.GetButton(attack));
  EXPECT_TRUE(player.GetButton(submit));
}

// Disconnecting the unknown id 99 must raise nothing, which is why the list ends at "-A". After A
// is gone, B moves up to index 0, so an index into Joysticks() is not a lasting name for a pad;
// its id is.
TEST_F(InputMappingTest, GamepadsRaiseConnectionEvents) {
  std::vector<std::string> seen;
  input.ControllerConnectedEvent.Add([&](const auto& e) { seen.push_back("+" + e.controllerName); });
  input.ControllerDisconnectedEvent.Add([&](const auto& e) { seen.push_back("-" + e.controllerName); });
  auto& a = input.ConnectJoystick("A");
  input.ConnectJoystick("B");
  EXPECT_EQ(player.joystickCount(), 2);
  input.DisconnectJoystick(a.id());
  input.DisconnectJoystick(99);
  EXPECT_EQ(seen, (std::vector<std::string>{"+A", "+B", "-A"}));
  ASSERT_EQ(player.joystickCount(), 1);
  EXPECT_EQ(player.Joysticks()[0]->name(), "B");
}

// The default map is registered with controller id -1, and connecting a pad gives the player a
// copy under that pad's own id. Asking for the defaults of category 1 returns the same filled-in
// id, while category 0 has none.
TEST_F(InputMappingTest, AGamepadStartsWithTheBuiltInMapsOfItsOwnAndNamedCategories) {
  input.DefineMapCategory("UI", 1);
  EXPECT_EQ(input.GetMapCategoryId("UI"), 1);
  EXPECT_EQ(input.GetMapCategoryId("Missing"), -1);
  input.AddDefaultJoystickMap({attack, ControllerType::Joystick, -1, 3, ControllerElementType::Button, 1.0f, 1});
  // Counted before the pad connects, so that the one added map shows as the difference.
  const std::size_t before = player.Maps().size();
  auto& pad = input.ConnectJoystick("Pad", "hw-7");
  EXPECT_EQ(pad.hardwareIdentifier(), "hw-7");
  ASSERT_EQ(player.Maps().size(), before + 1);
  EXPECT_EQ(player.Maps().back().controllerId, pad.id());
  EXPECT_EQ(input.DefaultJoystickMaps(pad, 1).size(), 1u);
  EXPECT_EQ(input.DefaultJoystickMaps(pad, 1)[0].controllerId, pad.id());
  EXPECT_TRUE(input.DefaultJoystickMaps(pad, 0).empty());
  // Find returns null until a store component exists in the runtime, so callers have to expect
  // null.
  EXPECT_EQ(platform::PlayerDataStore::Find(), nullptr);
  auto& store = runtime.CreateObject("Store").AddComponent<platform::PlayerDataStore>();
  EXPECT_EQ(platform::PlayerDataStore::Find(), &store);
  store.Save(player);
  EXPECT_EQ(store.saves, 1);
  EXPECT_EQ(store.savedMaps.size(), player.Maps().size());
}

// Defining a name a second time returns the first id, so separate pieces of code can define the
// same action without splitting its bindings.
TEST_F(InputMappingTest, ReadyFlagAndOnlyPlayerZero) {
  EXPECT_TRUE(input.isReady());
  input.SetReady(false);
  EXPECT_FALSE(input.isReady());
  EXPECT_EQ(input.GetPlayer(1), nullptr);
  EXPECT_EQ(input.DefineAction("Attack/Interact"), attack);
}

// The removed bindings come back in the order they were added: D, A, then the stick. Adding them
// again restores both keys, so the returned list is enough to undo a removal.
TEST_F(InputMappingTest, RemovedBindingsComeBackInMapOrderAndCanBeAddedAgain) {
  const auto removed = player.RemoveMapsWhere([this](const ActionElementMap& m) { return m.actionId == horizontal; });
  ASSERT_EQ(removed.size(), 3u);
  EXPECT_EQ(removed[0].elementIdentifierId, KeyId(KeyCode::D));
  EXPECT_EQ(removed[2].controllerType, ControllerType::Joystick);
  EXPECT_TRUE(player.MapsForAction(ControllerType::Keyboard, horizontal).empty());
  for (const ActionElementMap& m : removed) player.AddMap(m);
  EXPECT_EQ(player.MapsForAction(ControllerType::Keyboard, horizontal).size(), 2u);
}

// Drives the module through real bindings instead of its replaceable sources. UIHorizontal is not
// defined here, so that axis reads 0 and the vertical one alone sets the direction.
TEST_F(InputMappingTest, TheUIModuleMovesFocusWithThePadsStickAndSubmitsWithItsButton) {
  const int vertical = input.DefineAction("UIVertical", InputActionType::Axis);
  const int submit = input.DefineAction("UISubmit");
  player.AddMap({vertical, ControllerType::Joystick, -1, 1, ControllerElementType::Axis, 1.0f});
  player.AddMap({submit, ControllerType::Joystick, -1, 0});
  platform::Controller& pad = input.ConnectJoystick("Pad");
  engine::SceneObject& system = runtime.CreateObject("EventSystem");
  auto& events = system.AddComponent<engine::ui::EventSystem>();
  auto& module = system.AddComponent<platform::UIInputModule>();
  auto& top = runtime.CreateObject("Top").AddComponent<engine::ui::Button>();
  auto& bottom = runtime.CreateObject("Bottom").AddComponent<engine::ui::Button>();
  // Explicit navigation fixes the neighbour by hand, so the result does not hang on where the
  // buttons lie.
  top.navigation.mode = engine::ui::NavigationMode::Explicit;
  top.navigation.selectOnDown = &bottom;
  int clicks = 0;
  bottom.onClick.Add([&clicks] { ++clicks; });
  events.SetSelectedGameObject(&top.sceneObject());

  pad.SetAxis(1, -0.4f);  // inside the dead zone
  runtime.Step(0.0625f);
  EXPECT_EQ(events.currentSelectedGameObject(), &top.sceneObject());
  // Full deflection to -1 means Down, since a positive vertical value is Up.
  pad.SetAxis(1, -1.0f);
  runtime.Step(0.0625f);
  EXPECT_EQ(events.currentSelectedGameObject(), &bottom.sceneObject());
  EXPECT_EQ(module.moves, 1);
  pad.SetButton(0, true);
  // The stick is still pushed down, but these two steps add only 0.125 s, less than the 0.5 s
  // repeat delay, so focus stays on the bottom button while submit is tested.
  runtime.Step(0.0625f);
  runtime.Step(0.0625f);  // held: one submit
  EXPECT_EQ(clicks, 1);
}

}  // namespace
