#pragma once
// A small world for the input tests: the input-mapping package with the game's actions bound to
// keys and the mouse, a hero with its wrapper and controller, the HUD buttons the gates look at
// and one skill button per slot. Frames run on a fixed step of 1/32 s, which floats hold exactly,
// so press lifetimes end on an exact frame.
#include <memory>
#include <string>

#include "characters/PlayerCharacter.h"
#include "combat/CustomSkill.h"
#include "engine/Engine.h"
#include "platform/input/InputMapping.h"
#include "platform/input/KeyCode.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "engine/ui/ScrollRect.h"
#include "ui/screens/hud/UIButtonAction.h"

namespace inputtest {

using platform::ControllerType;
using platform::KeyCode;
using platform::KeyId;

constexpr float kDt = 1.0f / 32.0f;

struct Binding {
  const char* action;
  KeyCode key;
};

// The keyboard map of the tests.
inline constexpr Binding kKeys[] = {
    {"Move Forward", KeyCode::W},  {"Move Backward", KeyCode::S}, {"Strafe Left", KeyCode::A},
    {"Strafe Right", KeyCode::D},  {"Turn Left", KeyCode::Q},     {"Turn Right", KeyCode::E},
    {"Attack/Interact", KeyCode::Space}, {"Use skill 1", KeyCode::Alpha1}, {"Use skill 2", KeyCode::Alpha2},
    {"Block", KeyCode::LeftAlt},   {"Drink Potion", KeyCode::Alpha5}, {"UISubmit", KeyCode::Return},
    {"UICancel", KeyCode::Escape},
};

// The hero's controller without its frame: the wrapper's gates and fields stay as the test
// leaves them (the frame asks every gate once a frame and would consume the presses).
class WrapperOnlyController : public game::PlayerController {
 protected:
  void Update() override {}
};

class InputWorld {
 public:
  InputWorld() : input(platform::InputSystem::Get()) {
    platform::InputPlayer& p = *input.GetPlayer(0);
    for (const Binding& b : kKeys) p.AddMap({input.DefineAction(b.action), ControllerType::Keyboard, -1, KeyId(b.key)});
    p.AddMap({input.GetActionId("Attack/Interact"), ControllerType::Mouse, -1, 0});
    const int h = input.DefineAction("Move Horizontal", platform::InputActionType::Axis);
    const int v = input.DefineAction("Move Vertical", platform::InputActionType::Axis);
    p.AddMap({h, ControllerType::Joystick, -1, 0, platform::ControllerElementType::Axis});
    p.AddMap({v, ControllerType::Joystick, -1, 1, platform::ControllerElementType::Axis});

    engine::SceneObject& heroObject = rt.CreateObject("Hero");
    hero = &heroObject.AddComponent<game::PlayerCharacter>();
    controller = &heroObject.AddComponent<WrapperOnlyController>();
    controls = &heroObject.AddComponent<game::PlayerControls>();
    hero->controller = controller;
    controller->controls = controls;
    controls->player = hero;
    meleeButton = &rt.CreateObject("MeleeButton");
    rangedButton = &rt.CreateObject("RangedButton");
    defendButton = &rt.CreateObject("DefendButton");
    rangedButton->SetActive(false);
    controls->meleeButton = meleeButton;
    controls->rangedButton = rangedButton;
    controls->defendButton = defendButton;
    for (int n = 1; n <= 6; ++n) {
      engine::SceneObject& o = rt.CreateObject("Slot" + std::to_string(n));
      auto& skill = o.AddComponent<game::CustomSkill>();
      skill.unlocked = true;
      skill.rank = 1;
      skill.tier = n;
      auto& action = o.AddComponent<game::UIButtonAction>();
      action.skill = &skill;
      action.button = &rt.CreateObject("SlotButton" + std::to_string(n)).AddComponent<engine::ui::Button>();
      skill.slot = n;
      buttons[n] = &action;
    }
    controls->slot1Button = buttons[1];
    controls->slot2Button = buttons[2];
    controls->slot3Button = buttons[3];
    controls->slot4Button = buttons[4];
    controls->slot5Button = buttons[5];
    controls->healingButton = buttons[6];
    Frame();
  }

  void Frame(int frames = 1) { rt.StepFrames(frames, kDt); }
  // Sets a key for the next frame.
  void Key(KeyCode key, bool held) { input.keyboard().SetButton(KeyId(key), held); }
  void MouseButton(int index, bool held) { input.mouse().SetButton(index, held); }

  engine::Runtime rt;
  platform::InputSystem& input;
  game::PlayerCharacter* hero = nullptr;
  game::PlayerController* controller = nullptr;
  game::PlayerControls* controls = nullptr;
  engine::SceneObject* meleeButton = nullptr;
  engine::SceneObject* rangedButton = nullptr;
  engine::SceneObject* defendButton = nullptr;
  game::UIButtonAction* buttons[7] = {};
};

}  // namespace inputtest
