#include "characters/PlayerIdleDiagnosticHistory.h"

#include <array>
#include <cstdio>

#include "characters/CharacterModel.h"
#include "characters/CustomController.h"
#include "characters/CustomStateMachine.h"
#include "characters/PlayerCharacter.h"
#include "engine/Engine.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "session/GamePrefs.h"
#include "types/ControlScheme.h"
#include "types/CustomConstants.h"
#include "types/GamePrefKey.h"

namespace game {
namespace {

struct History {
  std::array<std::string, PlayerIdleDiagnosticHistory::Capacity> entries;
  int nextEntry = 0;
  int entryCount = 0;
  PlayerIdleDiagnosticHistory::IdleDiagnosticState lastTransitionState;
  bool hasLastTransitionState = false;
  bool initialized = false;
  bool enabled = false;
};

History& H() { return engine::Runtime::Current().Service<History>(); }

const char* TF(bool b) { return b ? "True" : "False"; }

std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

const char* SchemeName(ControlScheme scheme) {
  switch (scheme) {
    case ControlScheme::BUTTONS_STRAFING_LEFT: return "BUTTONS_STRAFING_LEFT";
    case ControlScheme::BUTTONS_STRAFING_BOTTOM: return "BUTTONS_STRAFING_BOTTOM";
    case ControlScheme::BUTTONS_STRAFING_TOP: return "BUTTONS_STRAFING_TOP";
    case ControlScheme::BUTTONS_STRAFING_RIGHT: return "BUTTONS_STRAFING_RIGHT";
    case ControlScheme::JOYSTICK_STRAFING_LEFT: return "JOYSTICK_STRAFING_LEFT";
    case ControlScheme::JOYSTICK_STRAFING_RIGHT: return "JOYSTICK_STRAFING_RIGHT";
    case ControlScheme::JOYSTICK_STRAFING_LEFT_FREE: return "JOYSTICK_STRAFING_LEFT_FREE";
    case ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE: return "JOYSTICK_MOVEMENT_LEFT_FREE";
  }
  return "";
}

PlayerControls* Controls(PlayerCharacter* player) {
  auto* pc = dynamic_cast<PlayerController*>(player->controller.Get());
  return pc ? pc->controls.Get() : nullptr;
}

// The model's animator when it can answer for layer 0.
engine::Animator* LiveAnimator(PlayerCharacter* player) {
  CharacterModel* model = player->model.Get();
  engine::Animator* a = model ? model->animator.Get() : nullptr;
  if (!a || !a->enabled() || !a->sceneObject().activeInHierarchy() || a->layerCount() < 1) return nullptr;
  return a;
}

std::string InputText(PlayerCharacter* player) {
  PlayerControls* c = Controls(player);
  if (!c) return "unavailable";
  const engine::Vec2 axes = c->GetFreeMovementAxes();
  return "scheme=" + std::string(SchemeName(c->controlScheme)) + ",axes=(" + Fixed(axes.x, 2) + ", " + Fixed(axes.y, 2) +
         ")" + ",forward=" + TF(c->moveForwardActionPressed) + ",backward=" + TF(c->moveBackwardActionPressed) +
         ",strafeLeft=" + TF(c->strafeLeftActionPressed) + ",strafeRight=" + TF(c->strafeRightActionPressed) +
         ",attack=" + TF(c->attackActionPressed) + ",ranged=" + TF(c->rangedAttackActionPressed) +
         ",defend=" + TF(c->defenseActionPressed);
}

std::string AnimatorText(PlayerCharacter* player) {
  engine::Animator* a = LiveAnimator(player);
  if (!a) return "unavailable";
  const engine::AnimatorStateInfo current = a->GetCurrentAnimatorStateInfo(0);
  const bool transition = a->IsInTransition(0);
  std::string text = "current=" + std::to_string(current.shortNameHash) + ":" + Fixed(current.normalizedTime, 2) +
                     ",transition=" + TF(transition);
  if (transition) {
    const engine::AnimatorStateInfo next = a->GetNextAnimatorStateInfo(0);
    text += ",next=" + std::to_string(next.shortNameHash) + ":" + Fixed(next.normalizedTime, 2);
  }
  return text;
}

}  // namespace

std::string PlayerIdleDiagnosticHistory::IdleDiagnosticState::ToString() const {
  return std::string("idle=") + TF(idle) + ",movement=" + TF(movement) + ",blockStarted=" + TF(blockStarted) +
         ",blocking=" + TF(blocking) + ",forward=" + TF(forward) + ",defend=" + TF(defend) +
         ",anim=" + std::to_string(animatorState) + ",transition=" + TF(transitioning);
}

bool PlayerIdleDiagnosticHistory::IsEnabled() {
  History& h = H();
  if (!h.initialized) SetEnabled(GamePrefs::LoadBool(GamePrefKey::DEBUG_LOGGING, CustomConstants::DEFAULT_LOGGING));
  return h.enabled;
}

void PlayerIdleDiagnosticHistory::SetEnabled(bool value) {
  History& h = H();
  if (!h.initialized || h.enabled != value) Clear();
  h.initialized = true;
  h.enabled = value;
}

void PlayerIdleDiagnosticHistory::Clear() {
  History& h = H();
  h.nextEntry = 0;
  h.entryCount = 0;
  h.hasLastTransitionState = false;
  h.lastTransitionState = {};
}

int PlayerIdleDiagnosticHistory::EntryCount() { return H().entryCount; }

void PlayerIdleDiagnosticHistory::Record(PlayerCharacter* player, const std::string& eventName) {
  if (!player || !IsEnabled()) return;
  History& h = H();
  h.entries[static_cast<std::size_t>(h.nextEntry)] = "t=" + Fixed(engine::Time::time(), 3) +
                                                      " frame=" + std::to_string(engine::Time::frameCount()) +
                                                      " event=" + eventName + " | " + CaptureSnapshot(player);
  h.nextEntry = (h.nextEntry + 1) % Capacity;
  if (h.entryCount < Capacity) ++h.entryCount;
}

std::string PlayerIdleDiagnosticHistory::CaptureSnapshot(PlayerCharacter* player) {
  if (!player) return {};
  const PlayerCharacter& p = *player;
  CustomController* controller = p.controller.Get();
  CharacterModel* model = p.model.Get();
  return std::string("idle=") + TF(p.idle) + ",idleNeeded=" + TF(p.idleNeeded) + ",transformed=" + TF(p.transformed) +
         ",alive=" + TF(p.isAlive) + ",movement=" + TF(p.movementStarted) + ",turning=" + TF(p.turning) +
         ",attack=" + TF(p.attackStarted) + ",ranged=" + TF(p.rangedAttackStarted) +
         ",blockStarted=" + TF(p.blockStarted) + ",blocking=" + TF(p.blocking) +
         ",teleportRequested=" + TF(p.teleportRequested) + ",teleporting=" + TF(p.teleportInProgress) +
         ",chargeRequested=" + TF(p.chargeRequested) + ",stunned=" + TF(p.stunned) + ",frozen=" + TF(p.frozen) +
         ",rooted=" + TF(p.rooted) + ",controller=" + (controller ? engine::ShortTypeName(typeid(*controller)) : "null") +
         ",model=" + (model ? engine::ShortTypeName(typeid(*model)) : "null") + ",state=" + (p.state ? p.state->Name() : "") +
         ",input={" + InputText(player) + "},animator={" + AnimatorText(player) + "}";
}

PlayerIdleDiagnosticHistory::IdleDiagnosticState PlayerIdleDiagnosticHistory::CaptureTransitionState(
    PlayerCharacter* player) {
  IdleDiagnosticState s;
  if (!player) return s;
  s.idle = player->idle;
  s.movement = player->movementStarted;
  s.blockStarted = player->blockStarted;
  s.blocking = player->blocking;
  if (PlayerControls* c = Controls(player)) {
    s.forward = c->moveForwardActionPressed;
    s.defend = c->defenseActionPressed;
  }
  s.animatorState = -1;
  if (engine::Animator* a = LiveAnimator(player)) {
    s.animatorState = a->GetCurrentAnimatorStateInfo(0).shortNameHash;
    s.transitioning = a->IsInTransition(0);
  }
  return s;
}

void PlayerIdleDiagnosticHistory::RecordTransitionIfChanged(PlayerCharacter* player) {
  if (!player || !IsEnabled()) return;
  History& h = H();
  const IdleDiagnosticState now = CaptureTransitionState(player);
  if (h.hasLastTransitionState && now.Equals(h.lastTransitionState)) return;
  Record(player, "player state/input changed " + now.ToString());
  h.lastTransitionState = now;
  h.hasLastTransitionState = true;
}

std::string PlayerIdleDiagnosticHistory::GetWatchdogReport(PlayerCharacter* player) {
  if (!IsEnabled()) return "Debug logging is disabled.";
  Record(player, "idle watchdog recovery before mutation");
  History& h = H();
  std::string report = "Recent player idle diagnostics (oldest first):";
  const int count = h.entryCount < ReportCount ? h.entryCount : ReportCount;
  for (int i = count; i >= 1; --i) {
    const int slot = ((h.nextEntry - i) % Capacity + Capacity) % Capacity;
    report += "\n" + h.entries[static_cast<std::size_t>(slot)];
  }
  return report;
}

}  // namespace game
