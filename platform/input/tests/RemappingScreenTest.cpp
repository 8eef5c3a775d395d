// The remapping screen and the store of the player's bindings: a saved record restores the maps,
// a broken one leaves them alone, and the screen replaces one binding of an action.
#include "platform/input/RemappingScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/tests/ScratchFolder.h"
#include "platform/input/KeyCode.h"

namespace {

using platform::ActionElementMap;
using platform::ControllerElementType;
using platform::ControllerType;
using platform::KeyCode;
using platform::KeyId;

// One runtime with its own preference folder, player 0's bindings, the store and the screen.
// Members are built in the order they are declared: the folder comes first because the runtime's
// options need its path, and it is removed last, after the runtime is gone.
struct Mapping {
  engine::testing::ScratchFolder persistent;
  engine::Runtime rt{Options(persistent.path())};
  platform::InputSystem& input = platform::InputSystem::Get();
  platform::InputPlayer& player = *input.GetPlayer(0);
  int attack = input.DefineAction("Attack/Interact");
  int horizontal = input.DefineAction("Move Horizontal", platform::InputActionType::Axis);
  engine::SceneObject& object = rt.CreateObject("ControlMapper");
  platform::MappingStore& store = object.AddComponent<platform::MappingStore>();
  platform::RemappingScreen& screen = object.AddComponent<platform::RemappingScreen>();

  static engine::RuntimeOptions Options(const std::string& path) {
    engine::RuntimeOptions o;
    o.persistentDataPath = path;
    return o;
  }
  Mapping() {
    player.AddMap({attack, ControllerType::Keyboard, -1, KeyId(KeyCode::Space)});
    player.AddMap({attack, ControllerType::Joystick, -1, 0});
    // This binding differs from the defaults in its controller id, element type, contribution,
    // category and enabled flag, so a field lost on the way through the record would show. A
    // contribution of -0.75 is exact in binary, which allows a plain equality check.
    player.AddMap({horizontal, ControllerType::Joystick, 1, 2, ControllerElementType::Axis, -0.75f, 1, false});
  }
};

// Covers the full round trip, then records broken in a single way each, then the decoder's own
// answers.
TEST(MappingStore, SavedBindingsComeBackAndABrokenRecordLeavesTheMapsAlone) {
  Mapping m;
  EXPECT_FALSE(m.store.LoadControllerData(0));  // nothing saved yet
  EXPECT_EQ(m.player.Maps().size(), 3u);
  m.store.SaveControllerData(0);
  const std::vector<ActionElementMap> saved = m.player.Maps();
  // Emptying the maps first means that what is found after the load can only have come from the
  // record.
  m.player.RemoveMapsWhere([](const ActionElementMap&) { return true; });
  ASSERT_TRUE(m.store.LoadControllerData(0));
  ASSERT_EQ(m.player.Maps().size(), saved.size());
  const ActionElementMap& axis = m.player.Maps()[2];
  EXPECT_EQ(axis.controllerId, 1);
  EXPECT_EQ(axis.elementType, ControllerElementType::Axis);
  EXPECT_EQ(axis.axisContribution, -0.75f);
  EXPECT_EQ(axis.categoryId, 1);
  EXPECT_FALSE(axis.enabled);
  EXPECT_FALSE(m.store.LoadControllerData(1));  // no such player

  // In order: no final line break, seven fields, nine fields, controller type 5, a contribution
  // that is not a number, a letter for the element id, and element type 2.
  for (const char* broken : {"1,0,-1,32,0,1,0,1", "1,0,-1,32,0,1,0\n", "1,0,-1,32,0,1,0,1,9\n", "1,5,-1,32,0,1,0,1\n",
                             "1,0,-1,32,0,nan,0,1\n", "1,0,-1,x,0,1,0,1\n", "1,0,-1,32,2,1,0,1\n"}) {
    // A good line goes ahead of the broken one, so a loader that applied lines as it read them
    // would leave one binding instead of three.
    engine::Prefs::SetString(platform::MappingStore::KeyOf(0), std::string("0,0,-1,32,0,1,0,1\n") + broken);
    EXPECT_FALSE(m.store.LoadControllerData(0)) << broken;
    EXPECT_EQ(m.player.Maps().size(), saved.size()) << broken;
  }
  std::string reason;
  EXPECT_FALSE(platform::DecodeMaps("0,0,-1,32,0,1,0,1\n0,0\n", &reason));
  // Lines are counted from 1.
  EXPECT_EQ(reason, "line 2: not a binding");
  // An empty record is valid and holds no bindings, which differs from a refusal.
  ASSERT_TRUE(platform::DecodeMaps(""));
  EXPECT_TRUE(platform::DecodeMaps("")->empty());
}

// Starts from one keyboard binding and two gamepad bindings, one of them disabled; Rows lists the
// disabled one too.
TEST(RemappingScreen, ReplacesOneBindingOfTheKindAndClosingRaisesItsEventOnce) {
  Mapping m;
  int closed = 0;
  m.screen.ScreenClosedEvent.Add([&] { ++closed; });
  EXPECT_FALSE(m.screen.Assign(m.attack, ControllerType::Keyboard, KeyId(KeyCode::E)));  // closed
  m.screen.Open();
  ASSERT_TRUE(m.screen.Assign(m.attack, ControllerType::Keyboard, KeyId(KeyCode::E)));
  const std::vector<ActionElementMap> keys = m.screen.Rows(ControllerType::Keyboard);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].elementIdentifierId, KeyId(KeyCode::E));
  EXPECT_EQ(m.screen.Rows(ControllerType::Joystick).size(), 2u);  // the gamepad's stay
  ASSERT_TRUE(m.screen.Assign(m.horizontal, ControllerType::Keyboard, KeyId(KeyCode::D)));  // none yet: added
  EXPECT_EQ(m.screen.Rows(ControllerType::Keyboard).size(), 2u);
  EXPECT_FALSE(m.screen.Assign(99, ControllerType::Keyboard, KeyId(KeyCode::D)));

  // The new key drives the action from the next frame.
  m.input.keyboard().SetButton(KeyId(KeyCode::E), true);
  // Assign changes the maps at once, but the key press reaches the action only when a frame is
  // stepped.
  m.rt.Step(1.0f / 60.0f);
  EXPECT_TRUE(m.player.GetButtonDown(m.attack));

  m.screen.Back();
  // The second close finds the screen closed already, so the count stays at 1.
  m.screen.Close();
  EXPECT_FALSE(m.screen.isOpen());
  EXPECT_EQ(closed, 1);
}

// A wait for the next press binds what went down after it began: a key held since before does
// not count, nor a press of another kind of device; Escape, a closed screen or a new wait end it
// unbound.
TEST(RemappingScreen, AWaitBindsTheNextPressOfItsKindAndEndsWithoutOneOnEscapeOrClose) {
  // Unbound means the frames pass without a binding; the other ends also require that the wait is
  // over.
  enum class End { Bound, Escape, Closed, Unbound };
  struct Case {
    const char* name;
    ControllerType type;
    int heldBefore;  // a key held when the wait began (0: none)
    bool onPad;      // the press comes from a gamepad, else the keyboard
    int pressed;
    End end;
  };
  const Case cases[] = {
      {"a key", ControllerType::Keyboard, 0, false, KeyId(KeyCode::E), End::Bound},
      {"a key held before does not count", ControllerType::Keyboard, KeyId(KeyCode::E), false, 0, End::Unbound},
      {"a gamepad button", ControllerType::Joystick, 0, true, 3, End::Bound},
      {"a key while a gamepad button is awaited", ControllerType::Joystick, 0, false, KeyId(KeyCode::E), End::Unbound},
      {"Escape ends the wait", ControllerType::Keyboard, 0, false, KeyId(KeyCode::Escape), End::Escape},
      {"closing ends the wait", ControllerType::Keyboard, 0, false, 0, End::Closed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mapping m;
    platform::Controller& pad = m.input.ConnectJoystick("Pad");
    // Taken after the pad connects, so a map added by connecting would be on both sides of the
    // comparison.
    const std::vector<ActionElementMap> before = m.screen.Rows(c.type);
    m.screen.Open();
    if (c.heldBefore) m.input.keyboard().SetButton(c.heldBefore, true);
    // This frame takes in the held key before the wait begins, so it is no new press by then.
    m.rt.Step(1.0f / 60.0f);
    m.screen.Listen(m.attack, c.type);
    EXPECT_TRUE(m.screen.listening());
    if (c.end == End::Closed) m.screen.Close();
    // Parentheses pick the device first; 0 stands for no press at all.
    if (c.pressed) (c.onPad ? pad : m.input.keyboard()).SetButton(c.pressed, true);
    m.rt.StepFrames(2, 1.0f / 60.0f);
    EXPECT_FALSE(m.screen.listening() && c.end != End::Unbound);
    const std::vector<ActionElementMap> after = m.screen.Rows(c.type);
    if (c.end == End::Bound) {
      ASSERT_EQ(after.size(), before.size());
      // The new binding is looked for at the end. The gamepad rows begin as attack, horizontal, so
      // replacing attack's binding moves it behind horizontal's instead of keeping its place.
      EXPECT_EQ(after.back().elementIdentifierId, c.pressed);
      EXPECT_EQ(after.back().actionId, m.attack);
    } else {
      ASSERT_EQ(after.size(), before.size());
      for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].elementIdentifierId, before[i].elementIdentifierId);
    }
  }
}

}  // namespace
