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
    player.AddMap({horizontal, ControllerType::Joystick, 1, 2, ControllerElementType::Axis, -0.75f, 1, false});
  }
};

TEST(MappingStore, SavedBindingsComeBackAndABrokenRecordLeavesTheMapsAlone) {
  Mapping m;
  EXPECT_FALSE(m.store.LoadControllerData(0));  // nothing saved yet
  EXPECT_EQ(m.player.Maps().size(), 3u);
  m.store.SaveControllerData(0);
  const std::vector<ActionElementMap> saved = m.player.Maps();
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

  for (const char* broken : {"1,0,-1,32,0,1,0,1", "1,0,-1,32,0,1,0\n", "1,0,-1,32,0,1,0,1,9\n", "1,5,-1,32,0,1,0,1\n",
                             "1,0,-1,32,0,nan,0,1\n", "1,0,-1,x,0,1,0,1\n", "1,0,-1,32,2,1,0,1\n"}) {
    engine::Prefs::SetString(platform::MappingStore::KeyOf(0), std::string("0,0,-1,32,0,1,0,1\n") + broken);
    EXPECT_FALSE(m.store.LoadControllerData(0)) << broken;
    EXPECT_EQ(m.player.Maps().size(), saved.size()) << broken;
  }
  std::string reason;
  EXPECT_FALSE(platform::DecodeMaps("0,0,-1,32,0,1,0,1\n0,0\n", &reason));
  EXPECT_EQ(reason, "line 2: not a binding");
  ASSERT_TRUE(platform::DecodeMaps(""));
  EXPECT_TRUE(platform::DecodeMaps("")->empty());
}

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
  m.rt.Step(1.0f / 60.0f);
  EXPECT_TRUE(m.player.GetButtonDown(m.attack));

  m.screen.Back();
  m.screen.Close();
  EXPECT_FALSE(m.screen.isOpen());
  EXPECT_EQ(closed, 1);
}

}  // namespace
