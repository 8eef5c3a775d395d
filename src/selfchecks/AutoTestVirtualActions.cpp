#include "selfchecks/AutoTestVirtualActions.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"

namespace game {

namespace {

// Ordinal comparison without regard to letter case. The game's input asks these maps many times
// a frame: the letters are folded inline (as the "C" locale's toupper does, a to z only) rather
// than through a library call per character.
constexpr unsigned char Upper(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - ('a' - 'A')) : c; }
struct IgnoreCaseLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](unsigned char x, unsigned char y) { return Upper(x) < Upper(y); });
  }
};

using ButtonState = AutoTestVirtualActions::ButtonState;

struct VirtualState {
  explicit VirtualState(engine::Runtime&) {}
  std::map<std::string, ButtonState, IgnoreCaseLess> buttons;
  std::map<std::string, float, IgnoreCaseLess> axes;
  std::map<int, ButtonState> keys;
  std::map<int, ButtonState> pointerButtons;
  engine::Vec2 pointerPosition{};
  engine::Vec2 scrollDelta{};
  int pointerMovedFrame = -1;
  int scrollFrame = -1;
  bool pointerPositionInitialized = false;
  bool enabled = false;
};

VirtualState* Find() {
  return engine::Runtime::HasCurrent() ? engine::Runtime::Current().FindService<VirtualState>() : nullptr;
}

// Only the driver's calls while a runtime exists make the state.
VirtualState* Make() { return engine::Runtime::HasCurrent() ? &engine::Runtime::Current().Service<VirtualState>() : nullptr; }

VirtualState* On() {
  VirtualState* s = Find();
  return s && s->enabled ? s : nullptr;
}

int Frame() { return engine::Runtime::Current().frameCount(); }

// A change counts in its own frame and the next.
bool IsCurrentOrNextFrame(int frame) {
  if (frame < 0) return false;
  const int now = Frame();
  return now == frame || now == frame + 1;
}

template <class Map, class Key>
void SetHeld(Map& map, const Key& key, bool pressed) {
  auto it = map.find(key);
  if (it == map.end()) it = map.emplace(key, ButtonState{}).first;
  ButtonState& state = it->second;
  if (state.held == pressed) return;  // a repeat stamps nothing
  state.held = pressed;
  (pressed ? state.pressedFrame : state.releasedFrame) = Frame();
}

template <class Map, class Key>
const ButtonState* Entry(const Map& map, const Key& key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

bool Held(const ButtonState* s) { return s && s->held; }
bool Down(const ButtonState* s) { return s && s->held && IsCurrentOrNextFrame(s->pressedFrame); }
bool Up(const ButtonState* s) { return s && !s->held && IsCurrentOrNextFrame(s->releasedFrame); }

// The player's bindings turn the source's keys into actions, as they turn a keyboard's: a key of
// the source that passes `test`, bound to the action by one of player 0's keyboard maps in force.
template <class Test>
bool BoundKey(const VirtualState& s, const std::string& actionName, Test test) {
  if (s.keys.empty()) return false;
  platform::InputSystem* input = platform::InputSystem::Find();
  const platform::InputPlayer* player = input ? input->GetPlayer(0) : nullptr;
  const int id = player ? input->GetActionId(actionName) : -1;
  if (id < 0) return false;
  for (const platform::ActionElementMap& map : player->Maps())
    if (map.actionId == id && map.controllerType == platform::ControllerType::Keyboard &&
        map.elementType == platform::ControllerElementType::Button && map.enabled &&
        player->AreMapsEnabled(map.categoryId) && test(Entry(s.keys, map.elementIdentifierId)))
      return true;
  return false;
}

// The source's pointer is the mouse to the UI's pointer events (as a window's mouse is): its
// presses, moves and releases reach the rectangles under it, so a press, a move and a release
// over another rectangle make a drag and its drop.
constexpr int kMousePointer = -1;

engine::ui::PointerButton UiButton(int button) {
  return button == 1 ? engine::ui::PointerButton::Right
         : button == 2 ? engine::ui::PointerButton::Middle
                       : engine::ui::PointerButton::Left;
}

}  // namespace

bool AutoTestVirtualActions::IsEnabled() { return On() != nullptr; }

void AutoTestVirtualActions::Enable() {
  VirtualState* s = Make();
  if (!s) return;
  s->buttons.clear();
  s->axes.clear();
  s->enabled = true;
}

void AutoTestVirtualActions::Disable() {
  if (!Find()) return;
  Clear();
  Find()->enabled = false;
}

void AutoTestVirtualActions::Clear() {
  VirtualState* s = Find();
  if (!s) return;
  s->buttons.clear();
  s->axes.clear();
  s->keys.clear();
  s->pointerButtons.clear();
  s->pointerPosition = {};
  s->scrollDelta = {};
  s->pointerMovedFrame = -1;
  s->scrollFrame = -1;
  s->pointerPositionInitialized = false;
}

void AutoTestVirtualActions::SetButton(const std::string& actionName, bool pressed) {
  if (VirtualState* s = On(); s && !actionName.empty()) SetHeld(s->buttons, actionName, pressed);
}

void AutoTestVirtualActions::SetKey(platform::KeyCode key, bool pressed) {
  VirtualState* s = On();
  if (!s || key == platform::KeyCode::None) return;
  SetHeld(s->keys, static_cast<int>(key), pressed);
  // The source's keys are the keyboard to the input package's own listeners (the remapping
  // screen's wait for a key), as a window's keyboard is.
  if (platform::InputSystem* input = platform::InputSystem::Find()) input->keyboard().SetButton(platform::KeyId(key), pressed);
}

void AutoTestVirtualActions::SetPointerButton(int button, bool pressed) {
  VirtualState* s = On();
  if (!s || button < 0) return;
  const bool was = Held(Entry(s->pointerButtons, button));
  SetHeld(s->pointerButtons, button, pressed);
  if (was == pressed) return;
  engine::ui::PointerInput& pointer = engine::ui::PointerInput::Current();
  if (pressed) pointer.Down(kMousePointer, s->pointerPosition, UiButton(button));
  else pointer.Up(kMousePointer, s->pointerPosition);
}

void AutoTestVirtualActions::SetAxis(const std::string& actionName, float value) {
  if (VirtualState* s = On(); s && !actionName.empty()) s->axes[actionName] = std::clamp(value, -1.0f, 1.0f);
}

void AutoTestVirtualActions::SetPointerPosition(engine::Vec2 position) {
  VirtualState* s = On();
  if (!s) return;
  const engine::Vec2 d = position - s->pointerPosition;
  // Moves of 0.1 or less are jitter.
  if (!s->pointerPositionInitialized || d.SqrMagnitude() > 0.01f) s->pointerMovedFrame = Frame();
  const bool moved = !s->pointerPositionInitialized || position != s->pointerPosition;
  s->pointerPosition = position;
  s->pointerPositionInitialized = true;
  if (moved) engine::ui::PointerInput::Current().Move(kMousePointer, position);
}

void AutoTestVirtualActions::SetScrollDelta(engine::Vec2 value) {
  VirtualState* s = On();
  if (!s) return;
  s->scrollDelta = value;
  s->scrollFrame = Frame();
}

bool AutoTestVirtualActions::GetButton(const std::string& actionName) {
  VirtualState* s = On();
  return s && !actionName.empty() && (Held(Entry(s->buttons, actionName)) || BoundKey(*s, actionName, Held));
}

bool AutoTestVirtualActions::GetButtonDown(const std::string& actionName) {
  VirtualState* s = On();
  return s && !actionName.empty() && (Down(Entry(s->buttons, actionName)) || BoundKey(*s, actionName, Down));
}

bool AutoTestVirtualActions::GetButtonUp(const std::string& actionName) {
  VirtualState* s = On();
  return s && !actionName.empty() && (Up(Entry(s->buttons, actionName)) || BoundKey(*s, actionName, Up));
}

bool AutoTestVirtualActions::GetKey(platform::KeyCode key) {
  VirtualState* s = On();
  return s && Held(Entry(s->keys, static_cast<int>(key)));
}

bool AutoTestVirtualActions::GetKeyDown(platform::KeyCode key) {
  VirtualState* s = On();
  return s && Down(Entry(s->keys, static_cast<int>(key)));
}

bool AutoTestVirtualActions::GetKeyUp(platform::KeyCode key) {
  VirtualState* s = On();
  return s && Up(Entry(s->keys, static_cast<int>(key)));
}

bool AutoTestVirtualActions::GetPointerButton(int button) {
  VirtualState* s = On();
  return s && Held(Entry(s->pointerButtons, button));
}

bool AutoTestVirtualActions::GetPointerButtonDown(int button) {
  VirtualState* s = On();
  if (!s) return false;
  const ButtonState* e = Entry(s->pointerButtons, button);
  // A pointer press counts for its two frames even when already released again.
  return e && IsCurrentOrNextFrame(e->pressedFrame);
}

bool AutoTestVirtualActions::GetPointerButtonUp(int button) {
  VirtualState* s = On();
  return s && Up(Entry(s->pointerButtons, button));
}

float AutoTestVirtualActions::GetAxis(const std::string& actionName) {
  VirtualState* s = On();
  if (!s || actionName.empty()) return 0.0f;
  auto it = s->axes.find(actionName);
  return it == s->axes.end() ? 0.0f : it->second;
}

engine::Vec2 AutoTestVirtualActions::GetPointerPosition() {
  VirtualState* s = Find();
  return s ? s->pointerPosition : engine::Vec2{};
}

bool AutoTestVirtualActions::GetPointerMoved() {
  VirtualState* s = On();
  return s && IsCurrentOrNextFrame(s->pointerMovedFrame);
}

engine::Vec2 AutoTestVirtualActions::GetScrollDelta() {
  VirtualState* s = On();
  return s && IsCurrentOrNextFrame(s->scrollFrame) ? s->scrollDelta : engine::Vec2{};
}

bool AutoTestVirtualActions::GetButton(const platform::InputPlayer* player, const std::string& actionName) {
  if (IsEnabled()) return GetButton(actionName);
  return player && player->GetButton(actionName);
}

bool AutoTestVirtualActions::GetButtonDown(const platform::InputPlayer* player, const std::string& actionName) {
  if (IsEnabled()) return GetButtonDown(actionName);
  return player && player->GetButtonDown(actionName);
}

bool AutoTestVirtualActions::GetButtonUp(const platform::InputPlayer* player, const std::string& actionName) {
  if (IsEnabled()) return GetButtonUp(actionName);
  return player && player->GetButtonUp(actionName);
}

float AutoTestVirtualActions::GetAxis(const platform::InputPlayer* player, const std::string& actionName) {
  if (IsEnabled()) return GetAxis(actionName);
  return player ? player->GetAxis(actionName) : 0.0f;
}

}  // namespace game
