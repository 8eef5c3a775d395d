/*
 * Three independent test components observe input or act on it directly. The logger binds a
 * gamepad by id, follows connection events and compares the axes with the previous frame's values
 * on each update. The checker paints images from its own flags and the hero's state, and the
 * rotator turns pointer drags into rotation of the hero. The last two look the hero up once at
 * start if none was assigned.
 */
#include "player/InputDiagnostics.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "platform/input/InputMapping.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"

namespace game {

namespace {

// Text that does not fit is cut to 31 characters; a NaN is printed as text too.
std::string TwoDecimals(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  return buffer;
}

// Null before the character manager exists. The Start methods ask once and do not retry.
PlayerCharacter* FindHero() { return CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr; }

}  // namespace

// ---- InputAxisLogger ----

void InputAxisLogger::OnEnable() {
  platform::InputSystem& system = platform::InputSystem::Get();
  _p = system.GetPlayer(playerId);
  const auto pads = system.Joysticks();
  if (joystickIndex >= 0 && joystickIndex < static_cast<int>(pads.size())) _js = pads[joystickIndex]->id();
  // Drops old subscriptions first, so that enabling again cannot leave two callbacks registered.
  Unsubscribe();
  connectedToken_ = system.ControllerConnectedEvent.Add([this](const auto&) { TryBindJoystick(); });
  disconnectedToken_ = system.ControllerDisconnectedEvent.Add([this](const auto&) { TryBindJoystick(); });
  TryBindJoystick();
  DumpAxisHints();
}

void InputAxisLogger::OnDisable() { Unsubscribe(); }

// Token 0 means not subscribed. Clearing both tokens makes repeated calls harmless, as when
// OnDisable is followed by OnDestroy.
void InputAxisLogger::Unsubscribe() {
  platform::InputSystem* system = platform::InputSystem::Find();
  if (system) {
    if (connectedToken_) system->ControllerConnectedEvent.Remove(connectedToken_);
    if (disconnectedToken_) system->ControllerDisconnectedEvent.Remove(disconnectedToken_);
  }
  connectedToken_ = disconnectedToken_ = 0;
}

// Takes the first gamepad assigned to this player; -1 marks none. Runs on every connection change.
void InputAxisLogger::TryBindJoystick() {
  const auto pads = _p ? _p->Joysticks() : std::vector<const platform::Controller*>{};
  _js = pads.empty() ? -1 : pads.front()->id();
}

void InputAxisLogger::DumpAxisHints() const {
  platform::InputSystem* system = platform::InputSystem::Find();
  const platform::Controller* pad = system && _js >= 0 ? system->FindJoystick(_js) : nullptr;
  if (pad)
    engine::Log::Info("[InputAxisLogger] Bound gamepad '" + pad->name() +
                      "'; the left stick is commonly raw axes 0 (X) and 1 (Y).", this);
  else
    engine::Log::Warning("[InputAxisLogger] No gamepad is bound to player " + std::to_string(playerId) + ".", this);
}

void InputAxisLogger::Update() {
  if (!_p) return;
  platform::InputSystem* system = platform::InputSystem::Find();
  const platform::Controller* pad = system && _js >= 0 ? system->FindJoystick(_js) : nullptr;
  const float ax = _p->GetAxis(horizontalAction);
  const float ay = _p->GetAxis(verticalAction);
  const bool raw = alsoLogRawJoystickAxes && pad;
  // Any comparison with NaN is false, so a missing gamepad never triggers a line. In the first
  // frame after one appears the last raw value is still NaN, so raw changes count from the next
  // frame.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float jx = raw ? pad->GetAxisRaw(0) : nan;
  const float jy = raw ? pad->GetAxisRaw(1) : nan;
  const std::string frame = std::to_string(engine::Time::frameCount());
  // Compares with the previous frame, not the last logged value: at threshold 0.02 a jump from
  // 0.50 to 0.53 is logged, a drift of 0.01 per frame is not.
  const auto report = [&](const char* axis, float action, float rawValue, float lastAction, float lastRaw) {
    if (!(std::fabs(action - lastAction) > changeThreshold ||
          (alsoLogRawJoystickAxes && std::fabs(rawValue - lastRaw) > changeThreshold)))
      return;
    std::string line = std::string("[InputAxisLogger] ") + axis + " action=" + TwoDecimals(action);
    if (raw) line += " raw=" + TwoDecimals(rawValue);
    engine::Log::Info(line + " frame=" + frame, this);
  };
  report("X", ax, jx, _lastAx, _lastJx);
  report("Y", ay, jy, _lastAy, _lastJy);
  _lastAx = ax;
  _lastAy = ay;
  _lastJx = jx;
  _lastJy = jy;
}

// ---- InputCheckerScript ----

void InputCheckerScript::Start() {
  if (!player) player = FindHero();
}

void InputCheckerScript::Update() {
  // Any missing link in this chain leaves the dependent images in the off colour.
  const PlayerCharacter* hero = player.Get();
  const PlayerController* controller = hero ? hero->Controller() : nullptr;
  const PlayerControls* controls = controller ? controller->controls.Get() : nullptr;
  const auto paint = [](const engine::Ref<engine::ui::Image>& image, bool on) {
    if (engine::ui::Image* i = image.Get()) i->color = on ? kOn : kOff;
  };
  paint(onKeyDown, keyDown);
  paint(onKeyPressed, controls && controls->moveForwardUIButtonPressed);
  paint(onKeyUp, keyUp);
  paint(didDoubleTap, hero && hero->runAllowed);
}

// ---- RotatePlayerScript ----

void RotatePlayerScript::Start() {
  if (!player) player = FindHero();
}

void RotatePlayerScript::OnPointerDown(engine::Vec2 position) {
  isTouching = true;
  initialTouchPosition = position;
}

void RotatePlayerScript::OnDrag(engine::Vec2 position) {
  if (!isTouching) return;
  // With speed 10 and a frame of 0.02 s, a drag of 20 units turns the hero by 4 degrees.
  const float degrees = (position.x - initialTouchPosition.x) * rotationSpeedFree * engine::Time::deltaTime();
  if (degrees != 0.0f)
    if (PlayerCharacter* hero = player.Get()) {
      engine::Transform& t = hero->transform();
      // Multiplying from the left turns about the world's vertical axis, even if the hero is
      // tilted.
      t.SetRotation(engine::Quat::AngleAxis(degrees, engine::Vec3::up()) * t.rotation());
    }
  // Moves the reference point, so each event adds just its own distance instead of the whole drag
  // again.
  initialTouchPosition = position;
}

}  // namespace game
