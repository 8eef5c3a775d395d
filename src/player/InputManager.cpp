#include "player/InputManager.h"

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "foundation/DelayedExecutor.h"
#include "player/PlayerController.h"

namespace game {

namespace {

struct MapSet {
  int token;
  const char* label;  // as in the log texts
  bool combat;
};

constexpr MapSet kUi{InputManager::CONTROLLER_MAP_UI, "UI", false};
constexpr MapSet kCombat{InputManager::CONTROLLER_MAP_COMBAT, "Combat", true};
constexpr MapSet kUiInput{InputManager::CONTROLLER_MAP_INPUT_UI, "UI Input", false};

void ApplyNow(const MapSet& set) {
  engine::Log::Info(std::string("Controller Map: ") + set.label + " Enable next internal");
  if (InputManager::lastSetControllerMap == set.token) return;
  engine::Log::Info(std::string("Controller Map: ") + set.label + " Enabled");
  InputManager::lastSetControllerMap = set.token;
  InputManager::playerControllerCombatMapping = set.combat;
}

void Switch(const MapSet& set, bool delayed) {
  // The text-entry set logs only once it is known to change.
  const bool logFirst = set.token != InputManager::CONTROLLER_MAP_INPUT_UI;
  if (logFirst) engine::Log::Info(std::string("Controller Map: ") + set.label + " Enable next");
  if (InputManager::lastSetControllerMap == set.token) return;
  if (!logFirst) engine::Log::Info(std::string("Controller Map: ") + set.label + " Enable next");
  if (!delayed) {
    ApplyNow(set);
    return;
  }
  const MapSet* wanted = &set;
  DelayedExecutor::Run([wanted] { ApplyNow(*wanted); }, 0.1f);
}

int FrameNow() { return engine::Runtime::HasCurrent() ? engine::Runtime::Current().frameCount() : 0; }

}  // namespace

void InputManager::EnableUIControllerMap(bool delayed) { Switch(kUi, delayed); }
void InputManager::EnableCombatControllerMap(bool delayed) { Switch(kCombat, delayed); }
void InputManager::EnableUIInputControllerMap(bool delayed) { Switch(kUiInput, delayed); }
void InputManager::EnableUIControllerMapInternal() { ApplyNow(kUi); }
void InputManager::EnableCombatControllerMapInternal() { ApplyNow(kCombat); }
void InputManager::EnableUIInputControllerMapInternal() { ApplyNow(kUiInput); }

void InputManager::SetCancelInput(bool held) {
  if (held == cancelHeld) return;
  cancelHeld = held;
  // A change made between frames belongs to the next frame.
  const bool inFrame = engine::Runtime::HasCurrent() && engine::Runtime::Current().InFrame();
  cancelChangeFrame = FrameNow() + (inFrame ? 0 : 1);
}

bool InputManager::WasCancelActionDown(const void* /*input*/) {
  if (!(cancelHeld && cancelChangeFrame == FrameNow())) return false;
  engine::Log::Info("WasCancelActionDown");
  if (CharacterManager::IsInstanceSet())
    if (PlayerCharacter* hero = CharacterManager::GetPlayerCharacter())
      if (PlayerController* controller = hero->Controller())
        if (PlayerControls* controls = controller->controls.Get()) controls->attackPressDisableUntilNoAttack = true;
  return true;
}

bool InputManager::WasCancelActionUp(const void* /*input*/) {
  if (!(!cancelHeld && cancelChangeFrame == FrameNow())) return false;
  engine::Log::Info("WasCancelActionUp");
  return true;
}

}  // namespace game
