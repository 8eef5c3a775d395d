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
  InputManager::RuntimeState& s = InputManager::State();
  if (s.lastSetControllerMap == set.token) return;
  engine::Log::Info(std::string("Controller Map: ") + set.label + " Enabled");
  s.lastSetControllerMap = set.token;
  s.playerControllerCombatMapping = set.combat;
}

void Switch(const MapSet& set, bool delayed) {
  // The text-entry set logs only once it is known to change.
  const bool logFirst = set.token != InputManager::CONTROLLER_MAP_INPUT_UI;
  if (logFirst) engine::Log::Info(std::string("Controller Map: ") + set.label + " Enable next");
  if (InputManager::State().lastSetControllerMap == set.token) return;
  if (!logFirst) engine::Log::Info(std::string("Controller Map: ") + set.label + " Enable next");
  if (!delayed) {
    ApplyNow(set);
    return;
  }
  const MapSet* wanted = &set;
  DelayedExecutor::Run([wanted] { ApplyNow(*wanted); }, 0.1f);
}

}  // namespace

InputManager::RuntimeState& InputManager::State() { return engine::Runtime::Current().Service<RuntimeState>(); }

void InputManager::EnableUIControllerMap(bool delayed) { Switch(kUi, delayed); }
void InputManager::EnableCombatControllerMap(bool delayed) { Switch(kCombat, delayed); }
void InputManager::EnableUIInputControllerMap(bool delayed) { Switch(kUiInput, delayed); }
void InputManager::EnableUIControllerMapInternal() { ApplyNow(kUi); }
void InputManager::EnableCombatControllerMapInternal() { ApplyNow(kCombat); }
void InputManager::EnableUIInputControllerMapInternal() { ApplyNow(kUiInput); }

void InputManager::SetCancelInput(bool held) {
  if (!engine::Runtime::HasCurrent()) return;  // no frame for the change to belong to
  engine::Runtime& rt = engine::Runtime::Current();
  RuntimeState& s = State();
  if (held == s.cancelHeld) return;
  s.cancelHeld = held;
  // A change made between frames belongs to the next frame.
  s.cancelChangeFrame = rt.frameCount() + (rt.InFrame() ? 0 : 1);
}

bool InputManager::WasCancelActionDown(const void* /*input*/) {
  if (!engine::Runtime::HasCurrent()) return false;
  const RuntimeState& s = State();
  if (!(s.cancelHeld && s.cancelChangeFrame == engine::Runtime::Current().frameCount())) return false;
  engine::Log::Info("WasCancelActionDown");
  if (CharacterManager::IsInstanceSet())
    if (PlayerCharacter* hero = CharacterManager::GetPlayerCharacter())
      if (PlayerController* controller = hero->Controller())
        if (PlayerControls* controls = controller->controls.Get()) controls->attackPressDisableUntilNoAttack = true;
  return true;
}

bool InputManager::WasCancelActionUp(const void* /*input*/) {
  if (!engine::Runtime::HasCurrent()) return false;
  const RuntimeState& s = State();
  if (!(!s.cancelHeld && s.cancelChangeFrame == engine::Runtime::Current().frameCount())) return false;
  engine::Log::Info("WasCancelActionUp");
  return true;
}

}  // namespace game
