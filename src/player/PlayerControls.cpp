/*
 * Turns raw input into answers the hero's controller can act on. On-screen buttons, mapped keys,
 * joysticks and mouse swipes set held flags and press-down flags. The CanPerform gates read them
 * and either refill a short press memory, as for steps, blocking and healing, or add an entry to
 * one of two queues, one for attacks and skills and one for turns. Update ages memories and
 * queues, so an unused press runs out. Only the head of a queue counts, and whoever acts on it
 * removes it. Gates use up presses, so asking one is not a plain query.
 */
#include "player/PlayerControls.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/PlayerSkills.h"
#include "dungeon/LevelManager.h"
#include "foundation/CustomPlatformUtils.h"
#include "items/PlayerEquipment.h"
#include "platform/input/InputMapping.h"
#include "player/Joystick.h"
#include "player/PlayerController.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "types/CustomConstants.h"
#include "ui/screens/hud/UIButtonAction.h"
#include "world/CustomInteractable.h"

namespace game {

namespace {

using platform::ControllerType;

// Action ids by name, looked up once per runtime (ids belong to that runtime's maps).
struct ActionIdCache {
  explicit ActionIdCache(engine::Runtime&) {}
  std::unordered_map<std::string, int> ids;
};

// ---- One press-down pair, shared by every on-screen button ----
void Press(bool& held, bool& performed, bool& consumed, bool pressed) {
  // Letting go clears only the held flag. The press-down stays until a gate takes it, so a tap
  // that begins and ends between two gate calls still counts.
  held = pressed;
  if (pressed) {
    performed = true;
    // A new press has to lift the used mark left by the last one, or TakePressDown would refuse
    // it.
    consumed = false;
  }
}
void ClearDown(bool& performed, bool& consumed, bool consume) {
  performed = false;
  // Without consume the press is dropped but not marked as used. Either way it no longer reads as
  // pressed down.
  if (consume) consumed = true;
}
// Uses an unconsumed press-down: true once per press.
bool TakePressDown(bool& performed, bool& consumed) {
  if (!performed || consumed) return false;
  ClearDown(performed, consumed, true);
  return true;
}
// Drops the held state, the press-down and the last time; the press counts as used.
void Release(bool& held, bool& performed, bool& consumed, float& lastTime) {
  held = false;
  ClearDown(performed, consumed, true);
  lastTime = 0.0f;
}

// Reached zero, allowing for float noise.
bool ReachedZero(float v) {
  const float a = std::fabs(v);
  // For any value above zero the relative part is smaller than the value itself, so the fixed
  // floor decides: 8 times the smallest normal float, about 9.4e-38.
  return a < std::max(1e-6f * a, 8.0f * std::numeric_limits<float>::min());
}

// These three tests answer false for an unset reference, so a button or stick that was not
// assigned counts as hidden or unusable.
bool Shown(const engine::Ref<engine::SceneObject>& o) { return o && o->activeSelf(); }
bool ActiveInHierarchy(const engine::Ref<engine::SceneObject>& o) { return o && o->activeInHierarchy(); }
bool Usable(const engine::Ref<Joystick>& j) { return j && j->isActiveAndEnabled(); }

bool IsGamepadLastActive() { return GameData::State().lastActiveControllerType == ControllerType::Joystick; }

// The table is indexed by slot number minus one, so slot 3 reads index 2.
const char* const kSkillActions[] = {PlayerControls::ACTION_USE_SKILL_1, PlayerControls::ACTION_USE_SKILL_2,
                                     PlayerControls::ACTION_USE_SKILL_3, PlayerControls::ACTION_USE_SKILL_4,
                                     PlayerControls::ACTION_USE_SKILL_5};

// The cast relies on SKILL_1 to SKILL_5 having the values 1 to 5. IsBufferedSkillWaiting casts
// back the other way to find the slot button.
InputEntryType SkillEntry(int n) { return static_cast<InputEntryType>(n); }
bool IsSkillEntry(InputEntryType t) {
  return t >= InputEntryType::SKILL_1 && t <= InputEntryType::SKILL_5;
}

// A queue of value records shifted in place.
template <class Entry, std::size_t N>
bool Append(std::array<Entry, N>& queue, int& count, PlayerControls::OverflowPolicy policy, const Entry& entry) {
  if (count < static_cast<int>(N)) {
    queue[count++] = entry;
    return true;
  }
  // A full queue either refuses the new entry or gives up its oldest. With room for two and A, B
  // waiting, adding C leaves B, C, while IgnoreNew leaves A, B and returns false.
  if (policy == PlayerControls::OverflowPolicy::IgnoreNew) return false;
  for (int i = 1; i < count; ++i) queue[i - 1] = queue[i];
  queue[count - 1] = entry;
  return true;
}
template <class Entry, std::size_t N>
void ShiftLeft(std::array<Entry, N>& queue, int& count) {
  if (count <= 0) return;
  for (int i = 1; i < count; ++i) queue[i - 1] = queue[i];
  // The record behind the new end keeps its old content; the count alone says which records are
  // live.
  --count;
}
template <class Entry, std::size_t N>
void Decay(std::array<Entry, N>& queue, int& count, float delta) {
  // Entries are packed in place. The write index never passes the read index, so no entry is
  // overwritten before it is read. With 0.05 and 0.3 seconds remaining and a delta of 0.1, the
  // first is dropped and the second moves to the head with 0.2.
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    Entry e = queue[i];
    e.remaining = e.remaining - delta;
    if (e.remaining <= 0.0f || ReachedZero(e.remaining)) continue;
    queue[kept++] = e;
  }
  count = kept;
}
template <class Entry, std::size_t N>
bool HeadIs(const std::array<Entry, N>& queue, int count, InputEntryType type) {
  // Only the head can answer, so entries are used in the order they were pressed and one further
  // back has to wait.
  return count > 0 && queue[0].inputEntryType == type && queue[0].remaining > 0.0f;
}

}  // namespace

// The fields of one skill slot.
struct PlayerControls::Slot {
  // These are references, so writing through a Slot changes the fields of PlayerControls
  // themselves.
  bool& held;
  bool& performed;
  bool& consumed;
  float& lastTime;
  bool& down;
  bool& pressed;
  bool& soon;
};

// Any number outside 1 to 4 ends up at slot 5, so callers have to keep to 1 to 5. Healing is
// number 6 only in SlotButton and IsSlotSkillPressed and must not be passed here.
PlayerControls::Slot PlayerControls::SlotOf(int n) {
  switch (n) {
    case 1: return {slot1SkillUIButtonPressed, slot1SkillUIButtonPressDownPerformed, slot1SkillUIButtonPressDownAlreadyConsumed, slot1SkillLastTimePressed, slot1SkillActionDown, slot1SkillActionPressed, canPerformSlot1SkillSoon};
    case 2: return {slot2SkillUIButtonPressed, slot2SkillUIButtonPressDownPerformed, slot2SkillUIButtonPressDownAlreadyConsumed, slot2SkillLastTimePressed, slot2SkillActionDown, slot2SkillActionPressed, canPerformSlot2SkillSoon};
    case 3: return {slot3SkillUIButtonPressed, slot3SkillUIButtonPressDownPerformed, slot3SkillUIButtonPressDownAlreadyConsumed, slot3SkillLastTimePressed, slot3SkillActionDown, slot3SkillActionPressed, canPerformSlot3SkillSoon};
    case 4: return {slot4SkillUIButtonPressed, slot4SkillUIButtonPressDownPerformed, slot4SkillUIButtonPressDownAlreadyConsumed, slot4SkillLastTimePressed, slot4SkillActionDown, slot4SkillActionPressed, canPerformSlot4SkillSoon};
    default: return {slot5SkillUIButtonPressed, slot5SkillUIButtonPressDownPerformed, slot5SkillUIButtonPressDownAlreadyConsumed, slot5SkillLastTimePressed, slot5SkillActionDown, slot5SkillActionPressed, canPerformSlot5SkillSoon};
  }
}

// The fields of one grid direction: 0 forward, 1 backward, 2 strafe left, 3 strafe right.
struct PlayerControls::Move {
  bool& held;
  bool& performed;
  bool& consumed;
  // Seconds for which a past press still allows the step. Update counts it down to zero.
  float& memory;
  float& lastTime;
  // The time TryGetLatestHeldMovementOrientation compares to find the direction pressed last.
  float& directionTime;
  bool& down;
  bool& pressed;
  const char* action;
  // Pointers to Joystick members let one gate read its own direction from whichever stick the
  // scheme uses.
  bool Joystick::*stickPressed;
  bool Joystick::*stickPressedDown;
};

PlayerControls::Move PlayerControls::MoveOf(int n) {
  switch (n) {
    case 0: return {moveForwardUIButtonPressed, moveForwardUIButtonPressDownPerformed, moveForwardUIButtonPressDownAlreadyConsumed, moveForwardPressRemember, moveForwardLastTimePressed, lastForwardMovementDirectionPressTime, moveForwardActionDown, moveForwardActionPressed, ACTION_MOVE_FORWARD, &Joystick::verticalTopPressed, &Joystick::verticalTopPressedDown};
    case 1: return {moveBackwardUIButtonPressed, moveBackwardUIButtonPressDownPerformed, moveBackwardUIButtonPressDownAlreadyConsumed, moveBackwardPressRemember, moveBackwardLastTimePressed, lastBackwardMovementDirectionPressTime, moveBackwardActionDown, moveBackwardActionPressed, ACTION_MOVE_BACKWARD, &Joystick::verticalBottomPressed, &Joystick::verticalBottomPressedDown};
    case 2: return {strafeLeftUIButtonPressed, strafeLeftUIButtonPressDownPerformed, strafeLeftUIButtonPressDownAlreadyConsumed, strafeLeftPressRemember, strafeLeftLastTimePressed, lastStrafeLeftMovementDirectionPressTime, strafeLeftActionDown, strafeLeftActionPressed, ACTION_STRAFE_LEFT, &Joystick::horizontalLeftPressed, &Joystick::horizontalLeftPressedDown};
    default: return {strafeRightUIButtonPressed, strafeRightUIButtonPressDownPerformed, strafeRightUIButtonPressDownAlreadyConsumed, strafeRightPressRemember, strafeRightLastTimePressed, lastStrafeRightMovementDirectionPressTime, strafeRightActionDown, strafeRightActionPressed, ACTION_STRAFE_RIGHT, &Joystick::horizontalRightPressed, &Joystick::horizontalRightPressedDown};
  }
}

// ---- Life cycle ----

void PlayerControls::Start() {
  EnsureInputInitialized();
  if (CharacterManager::IsInstanceSet()) player = CharacterManager::GetPlayerCharacter();
}

void PlayerControls::Update() {
  for (float* memory : {&moveForwardPressRemember, &moveBackwardPressRemember, &strafeLeftPressRemember,
                        &strafeRightPressRemember, &healingPressRemember})
    *memory = DecreasePressRemember(*memory);
  const PlayerCharacter* hero = Hero();
  const PlayerController* controller = hero ? hero->Controller() : nullptr;
  // While the whirlwind owns the action state, the block memory and the attack queue stand still,
  // so those presses are still there when it ends. The step and healing memories above go on
  // ageing.
  if (!(controller && controller->WhirlwindOwnsActionState())) {
    defensePressRemember = DecreasePressRemember(defensePressRemember);
    DecreasePressRememberForAttackQueued();
  }
  DecreasePressRememberForTurnQueued();
}

void PlayerControls::OnApplicationPause(bool paused) {
  // A release can go unseen while the application is away, which would leave a button held. Losing
  // focus is treated the same way.
  if (paused) ClearAllPressedButtons();
}

void PlayerControls::OnApplicationFocus(bool focused) {
  if (!focused) ClearAllPressedButtons();
}

// ---- Reading the input-mapping package ----

bool PlayerControls::EnsureInputInitialized() {
  // After one success this returns at once, so it can be called freely. A failure leaves
  // initialized unset, and a later call tries again.
  if (initialized && input) return true;
  platform::InputSystem& system = platform::InputSystem::Get();
  if (!system.isReady()) return false;
  platform::InputPlayer* p = system.GetPlayer(0);
  if (!p) return false;
  input = p;
  // Covers input that becomes ready only after Start has run, when the hero may not have been
  // found yet.
  if (!player && CharacterManager::IsInstanceSet()) player = CharacterManager::GetPlayerCharacter();
  initialized = true;
  return true;
}

int PlayerControls::GetCachedActionId(const std::string& actionName) {
  // A result of -1 sends the callers to the slower lookup by action name, so switching the cache
  // off changes no answers here, only the route to them.
  if (actionName.empty() || !CustomConstants::INPUT_ACTION_ID_CACHE || !engine::Runtime::HasCurrent()) return -1;
  platform::InputSystem* system = platform::InputSystem::Find();
  if (!system || !system->isReady()) return -1;
  auto& ids = engine::Runtime::Current().Service<ActionIdCache>().ids;
  auto it = ids.find(actionName);
  if (it != ids.end()) return it->second;
  const int id = system->GetActionId(actionName);
  // The id is stored whatever its value, so an action without a valid id is not looked up again;
  // its callers go on by name.
  ids.emplace(actionName, id);
  return id;
}

float PlayerControls::GetAxis(const std::string& actionName) const {
  if (!initialized || !input) return 0.0f;
  // In an automated test the virtual actions replace the devices completely, though the input
  // still has to be initialized first. The key readers below follow the same order.
  if (AutoTestVirtualActions::IsEnabled()) return AutoTestVirtualActions::GetAxis(actionName);
  const int id = GetCachedActionId(actionName);
  return id >= 0 ? input->GetAxis(id) : input->GetAxis(actionName);
}

bool PlayerControls::GetKey(const std::string& actionName) const {
  if (!initialized || !input) return false;
  if (AutoTestVirtualActions::IsEnabled()) return AutoTestVirtualActions::GetButton(actionName);
  const int id = GetCachedActionId(actionName);
  return id >= 0 ? input->GetButton(id) : input->GetButton(actionName);
}

bool PlayerControls::GetKeyDown(const std::string& actionName) const {
  if (!initialized || !input) return false;
  if (AutoTestVirtualActions::IsEnabled()) return AutoTestVirtualActions::GetButtonDown(actionName);
  const int id = GetCachedActionId(actionName);
  return id >= 0 ? input->GetButtonDown(id) : input->GetButtonDown(actionName);
}

bool PlayerControls::GetKeyUp(const std::string& actionName) const {
  if (!initialized || !input) return false;
  if (AutoTestVirtualActions::IsEnabled()) return AutoTestVirtualActions::GetButtonUp(actionName);
  const int id = GetCachedActionId(actionName);
  return id >= 0 ? input->GetButtonUp(id) : input->GetButtonUp(actionName);
}

bool PlayerControls::IsAxisMoved(const std::string& actionName, float deadZone) const {
  // The limit itself counts as moved: with a dead zone of 0.2, an axis at -0.2 answers true.
  return std::fabs(GetAxis(actionName)) >= deadZone;
}

// ---- On-screen buttons ----

void PlayerControls::SetMoveForwardUIButtonPressed(bool p) { Press(moveForwardUIButtonPressed, moveForwardUIButtonPressDownPerformed, moveForwardUIButtonPressDownAlreadyConsumed, p); }
void PlayerControls::SetMoveBackwardUIButtonPressed(bool p) { Press(moveBackwardUIButtonPressed, moveBackwardUIButtonPressDownPerformed, moveBackwardUIButtonPressDownAlreadyConsumed, p); }
void PlayerControls::SetStrafeLeftUIButtonPressed(bool p) { Press(strafeLeftUIButtonPressed, strafeLeftUIButtonPressDownPerformed, strafeLeftUIButtonPressDownAlreadyConsumed, p); }
void PlayerControls::SetStrafeRightUIButtonPressed(bool p) { Press(strafeRightUIButtonPressed, strafeRightUIButtonPressDownPerformed, strafeRightUIButtonPressDownAlreadyConsumed, p); }
void PlayerControls::SetTurnLeftUIButtonPressed(bool p) { Press(turnLeftUIButtonPressed, turnLeftUIButtonPressDownPerformed, turnLeftUIButtonPressDownAlreadyConsumed, p); }
void PlayerControls::SetTurnRightUIButtonPressed(bool p) { Press(turnRightUIButtonPressed, turnRightUIButtonPressDownPerformed, turnRightUIButtonPressDownAlreadyConsumed, p); }
void PlayerControls::SetAttackUIButtonPressed(bool p) { Press(attackUIButtonPressed, attackUIButtonPressDownPerformed, attackUIButtonPressDownAlreadyConsumed, p); }
void PlayerControls::SetRangedAttackUIButtonPressed(bool p) { Press(rangedAttackUIButtonPressed, rangedAttackUIButtonPressDownPerformed, rangedAttackUIButtonPressDownAlreadyConsumed, p); }
void PlayerControls::SetDefenseUIButtonPressed(bool p) { Press(defenseUIButtonPressed, defenseUIButtonPressDownPerformed, defenseUIButtonPressDownAlreadyConsumed, p); }
void PlayerControls::SetSlot1SkillUIButtonPressed(bool p) { Slot s = SlotOf(1); Press(s.held, s.performed, s.consumed, p); }
void PlayerControls::SetSlot2SkillUIButtonPressed(bool p) { Slot s = SlotOf(2); Press(s.held, s.performed, s.consumed, p); }
void PlayerControls::SetSlot3SkillUIButtonPressed(bool p) { Slot s = SlotOf(3); Press(s.held, s.performed, s.consumed, p); }
void PlayerControls::SetSlot4SkillUIButtonPressed(bool p) { Slot s = SlotOf(4); Press(s.held, s.performed, s.consumed, p); }
void PlayerControls::SetSlot5SkillUIButtonPressed(bool p) { Slot s = SlotOf(5); Press(s.held, s.performed, s.consumed, p); }
void PlayerControls::SetTurnLeftMouseSwipePressed(bool p) { Press(turnLeftMouseSwipePressed, turnLeftMouseSwipeDownPerformed, turnLeftMouseSwipeAlreadyConsumed, p); }
void PlayerControls::SetTurnRightMouseSwipePressed(bool p) { Press(turnRightMouseSwipePressed, turnRightMouseSwipeDownPerformed, turnRightMouseSwipeAlreadyConsumed, p); }

void PlayerControls::SetInteractUIButtonPressed(bool pressed) {
  // Only the change from up to down queues an interaction, so repeated calls with the button held
  // add nothing. The queued flag outlives the release, and CanPerformInteract reads it without
  // clearing it.
  if (pressed && !interactUIButtonPressed) interactQueued = true;
  interactUIButtonPressed = pressed;
}

void PlayerControls::ClearMoveForwardUIButtonDownPerformed(bool c) { ClearDown(moveForwardUIButtonPressDownPerformed, moveForwardUIButtonPressDownAlreadyConsumed, c); }
void PlayerControls::ClearMoveBackwardUIButtonDownPerformed(bool c) { ClearDown(moveBackwardUIButtonPressDownPerformed, moveBackwardUIButtonPressDownAlreadyConsumed, c); }
void PlayerControls::ClearStrafeLeftUIButtonDownPerformed(bool c) { ClearDown(strafeLeftUIButtonPressDownPerformed, strafeLeftUIButtonPressDownAlreadyConsumed, c); }
void PlayerControls::ClearStrafeRightUIButtonDownPerformed(bool c) { ClearDown(strafeRightUIButtonPressDownPerformed, strafeRightUIButtonPressDownAlreadyConsumed, c); }
void PlayerControls::ClearTurnLeftUIButtonDownPerformed(bool c) { ClearDown(turnLeftUIButtonPressDownPerformed, turnLeftUIButtonPressDownAlreadyConsumed, c); }
void PlayerControls::ClearTurnRightUIButtonDownPerformed(bool c) { ClearDown(turnRightUIButtonPressDownPerformed, turnRightUIButtonPressDownAlreadyConsumed, c); }
void PlayerControls::ClearAttackButtonDownPerformed(bool c) { ClearDown(attackUIButtonPressDownPerformed, attackUIButtonPressDownAlreadyConsumed, c); }
void PlayerControls::ClearRangedAttackUIButtonDownPerformed(bool c) { ClearDown(rangedAttackUIButtonPressDownPerformed, rangedAttackUIButtonPressDownAlreadyConsumed, c); }
void PlayerControls::ClearDefenseButtonDownPerformed(bool c) { ClearDown(defenseUIButtonPressDownPerformed, defenseUIButtonPressDownAlreadyConsumed, c); }
void PlayerControls::ClearSlot1SkillUIButtonDownPerformed(bool c) { Slot s = SlotOf(1); ClearDown(s.performed, s.consumed, c); }
void PlayerControls::ClearSlot2SkillUIButtonDownPerformed(bool c) { Slot s = SlotOf(2); ClearDown(s.performed, s.consumed, c); }
void PlayerControls::ClearSlot3SkillUIButtonDownPerformed(bool c) { Slot s = SlotOf(3); ClearDown(s.performed, s.consumed, c); }
void PlayerControls::ClearSlot4SkillUIButtonDownPerformed(bool c) { Slot s = SlotOf(4); ClearDown(s.performed, s.consumed, c); }
void PlayerControls::ClearSlot5SkillUIButtonDownPerformed(bool c) { Slot s = SlotOf(5); ClearDown(s.performed, s.consumed, c); }
void PlayerControls::ClearTurnLeftMouseSwipeDownPerformed(bool c) { ClearDown(turnLeftMouseSwipeDownPerformed, turnLeftMouseSwipeAlreadyConsumed, c); }
void PlayerControls::ClearTurnRightMouseSwipeDownPerformed(bool c) { ClearDown(turnRightMouseSwipeDownPerformed, turnRightMouseSwipeAlreadyConsumed, c); }

bool PlayerControls::IsMoveForwardUIButtonPressedDown() const { return moveForwardUIButtonPressDownPerformed && !moveForwardUIButtonPressDownAlreadyConsumed; }
// These queries look at a press without using it up, unlike TakePressDown, so asking twice gives
// the same answer.
bool PlayerControls::IsMoveBackwardUIButtonPressedDown() const { return moveBackwardUIButtonPressDownPerformed && !moveBackwardUIButtonPressDownAlreadyConsumed; }
bool PlayerControls::IsStrafeLeftUIButtonPressedDown() const { return strafeLeftUIButtonPressDownPerformed && !strafeLeftUIButtonPressDownAlreadyConsumed; }
bool PlayerControls::IsStrafeRightUIButtonPressedDown() const { return strafeRightUIButtonPressDownPerformed && !strafeRightUIButtonPressDownAlreadyConsumed; }
bool PlayerControls::IsTurnLeftUIButtonPressedDown() const { return turnLeftUIButtonPressDownPerformed && !turnLeftUIButtonPressDownAlreadyConsumed; }
bool PlayerControls::IsTurnRightUIButtonPressedDown() const { return turnRightUIButtonPressDownPerformed && !turnRightUIButtonPressDownAlreadyConsumed; }
bool PlayerControls::IsAttackUIButtonPressedDown() const { return attackUIButtonPressDownPerformed && !attackUIButtonPressDownAlreadyConsumed; }
bool PlayerControls::IsRangedAttackUIButtonPressedDown() const { return rangedAttackUIButtonPressDownPerformed && !rangedAttackUIButtonPressDownAlreadyConsumed; }
bool PlayerControls::IsDefenseUIButtonPressedDown() const { return defenseUIButtonPressDownPerformed && !defenseUIButtonPressDownAlreadyConsumed; }
bool PlayerControls::IsSlot1SkillUIButtonPressedDown() const { return slot1SkillUIButtonPressDownPerformed && !slot1SkillUIButtonPressDownAlreadyConsumed; }
bool PlayerControls::IsSlot2SkillUIButtonPressedDown() const { return slot2SkillUIButtonPressDownPerformed && !slot2SkillUIButtonPressDownAlreadyConsumed; }
bool PlayerControls::IsSlot3SkillUIButtonPressedDown() const { return slot3SkillUIButtonPressDownPerformed && !slot3SkillUIButtonPressDownAlreadyConsumed; }
bool PlayerControls::IsSlot4SkillUIButtonPressedDown() const { return slot4SkillUIButtonPressDownPerformed && !slot4SkillUIButtonPressDownAlreadyConsumed; }
bool PlayerControls::IsSlot5SkillUIButtonPressedDown() const { return slot5SkillUIButtonPressDownPerformed && !slot5SkillUIButtonPressDownAlreadyConsumed; }
bool PlayerControls::IsTurnLeftMouseSwipeDown() const { return turnLeftMouseSwipeDownPerformed && !turnLeftMouseSwipeAlreadyConsumed; }
bool PlayerControls::IsTurnRightMouseSwipeDown() const { return turnRightMouseSwipeDownPerformed && !turnRightMouseSwipeAlreadyConsumed; }

// ---- Movement gates ----

bool PlayerControls::CanPerformMoveForward() {
  // Tracking covers all four directions at once, so the forward gate does it on behalf of the
  // other three.
  TrackMovementDirectionPresses(GetMovementDirectionPressState());
  return CanPerformMove(0);
}
bool PlayerControls::CanPerformMoveBackward() { return CanPerformMove(1); }
bool PlayerControls::CanPerformStrafeLeft() { return CanPerformMove(2); }
bool PlayerControls::CanPerformStrafeRight() { return CanPerformMove(3); }

bool PlayerControls::CanPerformMove(int n) {
  Move m = MoveOf(n);
  // The flags are cleared before the scheme test, so a free-movement scheme does not leave an old
  // press for the Repeat tests in PlayerController to find.
  m.down = m.pressed = false;
  if (ControlSchemeInputResolver::IsFreeMovementScheme(controlScheme)) return false;
  if (TakePressDown(m.performed, m.consumed)) m.down = true;
  m.pressed = m.held;
  // The sources are tried in order: on-screen button, mapped key, then sticks. A later one is read
  // only while none before it is held.
  if (!m.pressed) {
    if (!m.down) m.down = GetKeyDown(m.action);
    m.pressed = GetKey(m.action);
  }
  if (!m.pressed) {
    // Which stick serves a direction depends on the scheme. In 6, forward and backward come from
    // joystick and strafes from strafeZoneJoystick. In 5, joystick gives all four. In 4, only the
    // strafes have a stick here.
    const int s = static_cast<int>(controlScheme);
    Joystick* source = nullptr;
    if (n <= 1) {
      if (s == 5 || s == 6) source = joystick.Get();
    } else if (s == 4 || s == 6) {
      source = strafeZoneJoystick.Get();
    } else if (s == 5) {
      source = joystick.Get();
    }
    if (source) {
      m.down = source->*m.stickPressedDown;
      m.pressed = source->*m.stickPressed;
    }
    // The last source, moveRealJoystick, is not tied to any one of the grid schemes.
    if (!m.pressed)
      if (Joystick* stick = moveRealJoystick.Get()) {
        m.down = stick->*m.stickPressedDown;
        m.pressed = stick->*m.stickPressed;
      }
  }
  // A new press stamps both times and refills the memory, so a short tap goes on allowing the step
  // for pressTime seconds. The controller's move methods set the memory to zero once the step has
  // begun.
  if (m.down) {
    m.lastTime = m.directionTime = Now();
    m.memory = pressTime;
  }
  return m.pressed || m.memory > 0.0f;
}

// ---- Turn gates ----

bool PlayerControls::CanPerformTurnLeft() { return CanPerformTurn(false); }
bool PlayerControls::CanPerformTurnRight() { return CanPerformTurn(true); }

bool PlayerControls::CanPerformTurn(bool right) {
  if (!right) turnLeftActionDown = false;
  if (ControlSchemeInputResolver::IsFreeMovementScheme(controlScheme)) {
    // Turns queued under a grid scheme must not wait through free movement and fire after a change
    // back.
    ClearTurnQueued();
    return false;
  }
  auto swipe = [right](Joystick* j) {
    // The cast gives null for an absent stick or one of another type, which then counts as no
    // swipe. A swipe that is found is cleared at once, so it turns the hero only once.
    auto* s = dynamic_cast<SwipeTurnJoystick*>(j);
    if (!s || !(right ? s->WasSwipeRightPerformed() : s->WasSwipeLeftPerformed())) return false;
    s->ClearSwipePerformed(true);
    return true;
  };
  // The chain stops at the first source that reports a turn. One call therefore queues at most one
  // turn, and presses held by the flags further along are left for a later call.
  const bool counted =
      (right ? TakePressDown(turnRightUIButtonPressDownPerformed, turnRightUIButtonPressDownAlreadyConsumed)
             : TakePressDown(turnLeftUIButtonPressDownPerformed, turnLeftUIButtonPressDownAlreadyConsumed)) ||
      GetKeyDown(right ? ACTION_TURN_RIGHT : ACTION_TURN_LEFT) ||
      (right ? TakePressDown(turnRightMouseSwipeDownPerformed, turnRightMouseSwipeAlreadyConsumed)
             : TakePressDown(turnLeftMouseSwipeDownPerformed, turnLeftMouseSwipeAlreadyConsumed)) ||
      (controlScheme == ControlScheme::JOYSTICK_STRAFING_RIGHT && dynamic_cast<GridJoystick*>(joystick.Get()) &&
       swipe(joystick.Get())) ||
      (dynamic_cast<GridJoystick*>(turnZoneJoystick.Get()) && turnZoneJoystick->sceneObject().activeSelf() &&
       swipe(turnZoneJoystick.Get())) ||
      (dynamic_cast<TurnRealJoystick*>(turnRealJoystick.Get()) && IsGamepadLastActive() &&
       swipe(turnRealJoystick.Get()));
  const InputEntryType type = right ? InputEntryType::TURN_RIGHT : InputEntryType::TURN_LEFT;
  if (counted) {
    (right ? turnRightLastTimePressed : turnLeftLastTimePressed) = Now();
    // On success this rewrites both press times from the head of the queue. The time just set
    // lasts only if the new turn is itself the head or was refused.
    AddNewTurnToQueued(type);
  }
  if (!right) turnLeftActionDown = counted;
  // This is true for a turn queued by an earlier call as well, as long as it is at the head and
  // has not run out.
  return IsTurnQueued(type);
}

// ---- Attack gates ----

bool PlayerControls::AttackKeyThroughMouseFilter(bool read, bool isPointerOverUI) {
  if (!read) return false;
  // Presses that do not come from the mouse pass, and in scheme-eight mouse look so do mouse
  // presses.
  if (!WasActionFromMouseNotUI(ACTION_ATTACK_INTERACT) || IsSchemeEightMouseLook()) return true;
  // What is left is a mouse press outside mouse look. Scheme eight refuses it; the other schemes
  // let the resolver decide from the pointer, the platform and the cursor.
  return !IsSchemeEight() &&
         ControlSchemeInputResolver::ShouldAcceptMouseAction(true, isPointerOverUI, CustomPlatformUtils::IsPCVersion(),
                                                             CustomPlatformUtils::IsCursorVisible());
}

bool PlayerControls::CanPerformAttack(bool isPointerOverUI) {
  attackActionDown = attackActionPressed = false;
  // Besides the city, this covers an attack key still held after a teleport. The latch is dropped
  // as well, since in scheme eight it would keep CanPerformInteract from answering a press.
  if (LevelManager::InCity() || (attackPressDisableUntilNoAttack && GetKey(ACTION_ATTACK_INTERACT))) {
    schemeEightMeleeAttackInputLatched = false;
    return false;
  }
  // Both questions are asked before the returns below because they also forget a pointer target
  // whose attack is over.
  const bool meleeTarget = HasSchemeEightPointerAttackTarget(false);
  const bool rangedTarget = HasSchemeEightPointerAttackTarget(true);
  if (!IsSchemeEight()) {
    schemeEightMeleeAttackInputLatched = false;
  } else if (schemeEightMeleeAttackInputLatched) {
    // While latched, held input goes on attacking without passing the button and pointer tests
    // further down.
    if (!rangedTarget && IsSchemeEightAttackInputHeld()) {
      attackActionPressed = true;
      // The entry is added only when the hero is free, no melee attack is at the head and no skill
      // there waits to become ready. Holding the input therefore does not fill the queue.
      if (!HeroAttacking() && !IsAttackQueued(InputEntryType::MELEE_ATTACK) && !IsBufferedSkillWaiting())
        AddNewAttackToQueued(InputEntryType::MELEE_ATTACK);
      return IsAttackQueued(InputEntryType::MELEE_ATTACK);
    }
    // The input was let go or a ranged target was chosen, so the latch ends and the ordinary tests
    // apply again.
    schemeEightMeleeAttackInputLatched = false;
  }
  if (rangedTarget) return false;
  // Without a pointer target the melee button has to be on screen, except for a hero who wears
  // neither a main nor a ranged weapon.
  if (!ActiveInHierarchy(meleeButton) && !meleeTarget && HeroWearsWeapon()) return false;
  return CanPerformAttackLike(false, isPointerOverUI);
}

bool PlayerControls::CanPerformRangedAttack(bool isPointerOverUI) {
  rangedAttackActionDown = rangedAttackActionPressed = false;
  // A latched melee input, or a melee pointer target below, shuts the ranged gate, so holding the
  // attack input for melee does not queue ranged attacks too.
  if (LevelManager::InCity() || IsSchemeEightMeleeAttackInputLatched()) return false;
  if (HasSchemeEightPointerAttackTarget(false)) return false;
  if (!HasSchemeEightPointerAttackTarget(true) && !ActiveInHierarchy(rangedButton)) return false;
  return CanPerformAttackLike(true, isPointerOverUI);
}

// Steps shared by the melee and ranged gates: the press, the non-mouse sources, the latch and
// the queue.
bool PlayerControls::CanPerformAttackLike(bool ranged, bool isPointerOverUI) {
  bool& down = ranged ? rangedAttackActionDown : attackActionDown;
  bool& pressed = ranged ? rangedAttackActionPressed : attackActionPressed;
  const InputEntryType type = ranged ? InputEntryType::RANGED_ATTACK : InputEntryType::MELEE_ATTACK;
  const bool tookPress = ranged ? TakePressDown(rangedAttackUIButtonPressDownPerformed, rangedAttackUIButtonPressDownAlreadyConsumed)
                                : TakePressDown(attackUIButtonPressDownPerformed, attackUIButtonPressDownAlreadyConsumed);
  pressed = ranged ? rangedAttackUIButtonPressed : attackUIButtonPressed;
  // The on-screen press is taken first, and the mapped action is read through the mouse filter
  // because the mouse can be bound to it as well.
  down = tookPress || AttackKeyThroughMouseFilter(GetKeyDown(ACTION_ATTACK_INTERACT), isPointerOverUI);
  if (!pressed) pressed = AttackKeyThroughMouseFilter(GetKey(ACTION_ATTACK_INTERACT), isPointerOverUI);
  // With the mouse as the reported source, the filter can refuse the whole action. A key or pad
  // button used at the same time is looked for here, control by control.
  if (UseSchemeEightNonMouseAttackInput()) {
    down = down || CheckNonMouseActionSources(ACTION_ATTACK_INTERACT, true);
    pressed = pressed || CheckNonMouseActionSources(ACTION_ATTACK_INTERACT, false);
  }
  // In scheme eight the first melee input sets the latch, and from then on CanPerformAttack
  // follows the held input. With no input now, an attack queued earlier can still be answered.
  if (!ranged && IsSchemeEight()) {
    if (down || pressed) schemeEightMeleeAttackInputLatched = true;
    else return IsAttackQueued(type);
  }
  // A fresh press is queued even in the middle of an attack, so it can follow on. Only a full
  // queue with the IgnoreNew policy refuses it.
  if (down) {
    firstAttackAfterClick = true;
    (ranged ? rangedAttackLastTimePressed : attackLastTimePressed) = Now();
    AddNewAttackToQueued(type);
  } else if (pressed && !HeroAttacking() && !IsAttackQueued(type) && !IsBufferedSkillWaiting()) {
    // A held key repeats attacks once the hero is free.
    AddNewAttackToQueued(type);
  }
  return IsAttackQueued(type);
}

bool PlayerControls::CanPerformDefend(bool /*isPointerOverUI*/) {
  defenseActionDown = defenseActionPressed = false;
  if (LevelManager::InCity()) {
    // A press made in the city is discarded, not kept for later.
    defensePressRemember = 0.0f;
    defenseUIButtonPressed = false;
    ClearDown(defenseUIButtonPressDownPerformed, defenseUIButtonPressDownAlreadyConsumed, true);
    return false;
  }
  // With the button hidden, an earlier press keeps its memory and simply runs out, unlike in the
  // city, where it is wiped.
  if (!ActiveInHierarchy(defendButton)) return false;
  if (TakePressDown(defenseUIButtonPressDownPerformed, defenseUIButtonPressDownAlreadyConsumed)) defenseActionDown = true;
  defenseActionPressed = defenseUIButtonPressed;
  // The mapped key is read only while the on-screen button is not held. A tap already taken from
  // the button stays counted.
  if (!defenseActionPressed) {
    defenseActionDown = defenseActionDown || GetKeyDown(ACTION_BLOCK);
    defenseActionPressed = GetKey(ACTION_BLOCK);
  }
  if (defenseActionDown) {
    // A tap goes on asking for the block for pressTime seconds after the press, even once the
    // button is released.
    defensePressRemember = pressTime;
    defenseLastTimePressed = Now();
  }
  return defenseActionPressed || defensePressRemember > 0.0f;
}

// ---- Interaction ----

bool PlayerControls::CanPerformInteract() {
  if (GameManager::IsGamePaused()) return false;
  const PlayerCharacter* hero = Hero();
  if (!IsSchemeEight()) {
    // Attacking and interacting share one action, so while an attack button is shown the press
    // belongs to the attack.
    if (Shown(meleeButton) || Shown(rangedButton)) return false;
    // The shared key works only with something to use or strike ahead, and not while a finger
    // holds a skill or healing button.
    if (GetKeyDown(ACTION_ATTACK_INTERACT) && !IsAnySkillUIButtonHeld() && HasGridSharedPressTarget()) return true;
    if (interactUIButtonPressed) return true;
    // A queued interaction waits for the hero to stand idle and finish turning before it is
    // answered.
    return interactQueued && hero && hero->idle && !hero->turning;
  }
  const bool virtualOn = AutoTestVirtualActions::IsEnabled();
  // Scheme eight takes no interaction while the application lacks focus. Automated tests are
  // exempt.
  if (!virtualOn && !(engine::Runtime::HasCurrent() && engine::Runtime::Current().isFocused())) return false;
  if (interactQueued) return true;
  // An attack input held over from a teleport, or already driving melee attacks, must not interact
  // as well.
  if (attackPressDisableUntilNoAttack || schemeEightMeleeAttackInputLatched) return false;
  const bool down = GetKeyDown(ACTION_ATTACK_INTERACT);
  // Virtual actions do not come from the controllers that the tests below examine, so the plain
  // press decides.
  if (virtualOn) return down;
  // A mouse press counts only in mouse look. If the mouse is the reported source otherwise, the
  // last test can still find a key or pad button pressed in the same frame.
  if (down && (IsSchemeEightMouseLook() || !WasActionFromMouseNotUI(ACTION_ATTACK_INTERACT))) return true;
  return CheckNonMouseActionSources(ACTION_ATTACK_INTERACT, true);
}

bool PlayerControls::HasGridSharedPressTarget() const {
  const PlayerCharacter* hero = Hero();
  if (!hero) return false;
  // What the hero faces takes the press first, in the city too: there the gate and the people
  // are used by it, as nothing is fought.
  CustomInteractable* facing = hero->facingInteractable.Get();
  if (facing && facing->IsInteractable()) return true;
  CustomInteractable* next = hero->nextFacingInteractable.Get();
  // The next interactable takes the press only if it holds back attacks. The comparison keeps it
  // from being asked again when it is the one already faced.
  if (next && next != facing && next->ShouldPreventAttack()) return true;
  if (LevelManager::InCity()) return false;
  if (hero->IsFacingDestructible()) return true;
  const PlayerController* controller = hero->Controller();
  return controller && controller->EnemyCharacterInMeleeRange();
}

// ---- Skill and healing gates ----

bool PlayerControls::CanPerformSlot1Skill() { return CanPerformSlotSkill(1); }
bool PlayerControls::CanPerformSlot2Skill() { return CanPerformSlotSkill(2); }
bool PlayerControls::CanPerformSlot3Skill() { return CanPerformSlotSkill(3); }
bool PlayerControls::CanPerformSlot4Skill() { return CanPerformSlotSkill(4); }
bool PlayerControls::CanPerformSlot5Skill() { return CanPerformSlotSkill(5); }

bool PlayerControls::CanPerformSlotSkill(int n) {
  Slot s = SlotOf(n);
  // The flags are cleared before the button test, so a hidden slot does not keep an old soon flag
  // that would stop the hero's run.
  s.down = s.pressed = s.soon = false;
  UIButtonAction* button = SlotButton(n);
  if (!button || !button->ButtonShown()) return false;
  const char* action = kSkillActions[n - 1];
  s.down = TakePressDown(s.performed, s.consumed) || GetKeyDown(action);
  s.pressed = s.held || GetKey(action);
  // Holding adds nothing: only a press queues.
  if (s.down && button->CanQueuePress()) {
    s.lastTime = Now();
    AddNewAttackToQueued(SkillEntry(n));
  }
  // The soon flag lets a chained step give way to this skill: the Repeat tests read it through
  // IsAnyAttackQueuedAndCanPerformSoon.
  s.soon = button->HasSkill() && button->CanPerformSoon();
  // The skill has to be at the head of the queue and its button ready. Until then the entry stays
  // queued and the gate answers false.
  return IsAttackQueued(SkillEntry(n)) && button->CanPeformIfIdle();
}

bool PlayerControls::CanPerformHealing() {
  // In scheme eight a press made while healing is not possible is forgotten at once, so it cannot
  // heal the hero later by itself. The other schemes let the memory run on.
  if (IsSchemeEight() && (!healingButton || !healingButton->CanPeformIfIdle())) {
    healingPressRemember = healingLastTimePressed = 0.0f;
    return false;
  }
  // Holding counts as well as pressing, so the memory is refilled on each call and starts to run
  // out only after the release.
  if (IsHealingSkillPressed()) {
    healingLastTimePressed = Now();
    healingPressRemember = pressTime;
    return true;
  }
  healingLastTimePressed = 0.0f;
  return healingPressRemember > 0.0f;
}

// ---- Queues ----

bool PlayerControls::AddNewAttackToQueued(InputEntryType type) {
  return Append(attackQueue, attackQueueCount, attackOverflowPolicy, CreateAttackEntry(type));
}

bool PlayerControls::AddNewTurnToQueued(InputEntryType type) {
  if (!Append(turnQueue, turnQueueCount, turnOverflowPolicy, TurnEntry{type, pressTimeTurn, Now()})) return false;
  // The full queue may have dropped its head to make room, so the press times are read again from
  // the present head.
  RefreshFirstTurnTimestamps();
  return true;
}

PlayerControls::AttackEntry PlayerControls::CreateAttackEntry(InputEntryType type) {
  AttackEntry e;
  e.inputEntryType = type;
  // The lifetime depends on the kind: basic attacks and skills each have their own waiting time,
  // after which Decay drops the entry.
  e.remaining = type == InputEntryType::MELEE_ATTACK || type == InputEntryType::RANGED_ATTACK ? pressTimeBasicAttack
                                                                                               : pressTimeSkill;
  e.pressedTime = Now();
  if (IsSkillEntry(type))
    if (const PlayerCharacter* hero = Hero()) {
      // A skill records the direction held at the press, since the hero may have turned or the key
      // been let go by the time it is used. With no direction held, the facing is stored and
      // hasMovementDirection stays false.
      e.movementDirectionCaptured = true;
      Orientation held = hero->orientation;
      e.hasMovementDirection = TryGetLatestHeldMovementOrientation(hero->orientation, held);
      e.movementOrientation = e.hasMovementDirection ? held : hero->orientation;
    }
  return e;
}

bool PlayerControls::IsAttackQueued(InputEntryType type) const { return HeadIs(attackQueue, attackQueueCount, type); }
bool PlayerControls::IsTurnQueued(InputEntryType type) const { return HeadIs(turnQueue, turnQueueCount, type); }

bool PlayerControls::IsAnyAttackQueuedAndCanPerformSoon() const {
  if (attackQueueCount <= 0) return false;
  const InputEntryType head = attackQueue[0].inputEntryType;
  // Basic attacks count as soon as they are queued. A skill counts only if its slot was found
  // nearly ready when its gate last ran.
  if (head == InputEntryType::MELEE_ATTACK || head == InputEntryType::RANGED_ATTACK) return true;
  switch (head) {
    case InputEntryType::SKILL_1: return canPerformSlot1SkillSoon;
    case InputEntryType::SKILL_2: return canPerformSlot2SkillSoon;
    case InputEntryType::SKILL_3: return canPerformSlot3SkillSoon;
    case InputEntryType::SKILL_4: return canPerformSlot4SkillSoon;
    case InputEntryType::SKILL_5: return canPerformSlot5SkillSoon;
    default: return false;
  }
}

// Keeps a held attack input from adding basic attacks while a skill at the head of the queue waits
// for its button to become ready.
bool PlayerControls::IsBufferedSkillWaiting() const {
  if (attackQueueCount <= 0 || !(attackQueue[0].remaining > 0.0f)) return false;
  const InputEntryType head = attackQueue[0].inputEntryType;
  if (!IsSkillEntry(head)) return false;
  const UIButtonAction* button = SlotButton(static_cast<int>(head));
  return button && button->IsWaitingForReadiness();
}

bool PlayerControls::AnyAttackSkillQueued() const {
  if (IsAttackQueued(InputEntryType::MELEE_ATTACK) || IsAttackQueued(InputEntryType::RANGED_ATTACK)) return true;
  for (int n = 1; n <= 5; ++n) {
    const UIButtonAction* b = SlotButton(n);
    // The skill must be able to start at once from idle. AnySkillQueued is looser: a usable button
    // is enough, and basic attacks are left out.
    if (IsAttackQueued(SkillEntry(n)) && b && b->ButtonUsable() && b->CanPeformIfIdle()) return true;
  }
  return false;
}

bool PlayerControls::AnySkillQueued() const {
  for (int n = 1; n <= 5; ++n) {
    const UIButtonAction* b = SlotButton(n);
    if (IsAttackQueued(SkillEntry(n)) && b && b->ButtonUsable()) return true;
  }
  return false;
}

bool PlayerControls::RemoveFirstAttackQueued(InputEntryType type) {
  // The type test keeps a caller from removing some other entry when the one it acted on is no
  // longer at the head.
  if (attackQueueCount <= 0 || attackQueue[0].inputEntryType != type) return false;
  ShiftAttackQueueLeft();
  return true;
}

bool PlayerControls::RemoveFirstTurnLeftQueued() {
  if (turnQueueCount <= 0 || turnQueue[0].inputEntryType != InputEntryType::TURN_LEFT) return false;
  ShiftTurnQueueLeft();
  // The refresh has to follow the shift, so that the press times are those of the new head.
  RefreshFirstTurnTimestamps();
  return true;
}

bool PlayerControls::RemoveFirstTurnRightQueued() {
  if (turnQueueCount <= 0 || turnQueue[0].inputEntryType != InputEntryType::TURN_RIGHT) return false;
  ShiftTurnQueueLeft();
  RefreshFirstTurnTimestamps();
  return true;
}

void PlayerControls::ShiftAttackQueueLeft() { ShiftLeft(attackQueue, attackQueueCount); }
void PlayerControls::ShiftTurnQueueLeft() { ShiftLeft(turnQueue, turnQueueCount); }

void PlayerControls::RefreshFirstTurnTimestamps() {
  // Both times are cleared first, so at most one is left set. With left then right queued, only
  // the left time is filled in.
  turnLeftLastTimePressed = turnRightLastTimePressed = 0.0f;
  if (turnQueueCount <= 0) return;
  if (turnQueue[0].inputEntryType == InputEntryType::TURN_LEFT) turnLeftLastTimePressed = turnQueue[0].pressedTime;
  if (turnQueue[0].inputEntryType == InputEntryType::TURN_RIGHT) turnRightLastTimePressed = turnQueue[0].pressedTime;
}

void PlayerControls::ClearTurnQueued() {
  turnQueueCount = 0;
  turnLeftLastTimePressed = turnRightLastTimePressed = 0.0f;
}

bool PlayerControls::TryGetQueuedMovementDirection(InputEntryType type, bool& hasMovementDirection,
                                                   Orientation& movementOrientation) const {
  // The outputs get defaults first, so they are set even when the method returns false. A true
  // result with hasMovementDirection false means no usable direction was held at the press, and
  // the orientation is then the hero's facing at that moment.
  hasMovementDirection = false;
  movementOrientation = Orientation::NORTH;
  if (attackQueueCount <= 0 || attackQueue[0].inputEntryType != type || !attackQueue[0].movementDirectionCaptured)
    return false;
  hasMovementDirection = attackQueue[0].hasMovementDirection;
  movementOrientation = attackQueue[0].movementOrientation;
  return true;
}

float PlayerControls::DecreasePressRemember(float value) {
  const float next = value - engine::Time::deltaTime();
  // The result stops at zero: 0.05 seconds left and a frame of 0.1 give 0, not -0.05.
  return next <= 0.0f ? 0.0f : next;
}

void PlayerControls::DecreasePressRememberForAttackQueued() {
  const PlayerCharacter* hero = Hero();
  // While the hero walks, attack presses wait without ageing.
  if (hero && hero->movementStarted) return;
  Decay(attackQueue, attackQueueCount, engine::Time::deltaTime());
}

void PlayerControls::DecreasePressRememberForTurnQueued() {
  const PlayerCharacter* hero = Hero();
  // Turns queued during a turn, a step or an attack wait without ageing, so they are still there
  // when the hero is free.
  const bool busy = hero && (hero->turning || hero->movementStarted || hero->attackStarted || hero->rangedAttackStarted);
  if (!busy) Decay(turnQueue, turnQueueCount, engine::Time::deltaTime());
  RefreshFirstTurnTimestamps();
}

// ---- Movement direction ----

MovementDirectionPressState PlayerControls::GetMovementDirectionPressState() const {
  if (ControlSchemeInputResolver::IsFreeMovementScheme(controlScheme)) {
    const engine::Vec2 a = GetFreeMovementAxes();
    // Two directions can be set at once: axes of -0.4 across and 0.7 up report forward and strafe
    // left. An axis at exactly zero sets neither of its sides.
    return {a.y > 0.0f, a.y < 0.0f, a.x < 0.0f, a.x > 0.0f};
  }
  ControlSchemeMovementInputs in;
  in.screenForward = moveForwardUIButtonPressed;
  in.screenBackward = moveBackwardUIButtonPressed;
  in.screenStrafeLeft = strafeLeftUIButtonPressed;
  in.screenStrafeRight = strafeRightUIButtonPressed;
  // A mapped action is read only if its on-screen button is not held, so one direction is not
  // reported twice. Before the input is initialized all four stay false.
  in.actionForward = initialized && !moveForwardUIButtonPressed && GetKey(ACTION_MOVE_FORWARD);
  in.actionBackward = initialized && !moveBackwardUIButtonPressed && GetKey(ACTION_MOVE_BACKWARD);
  in.actionStrafeLeft = initialized && !strafeLeftUIButtonPressed && GetKey(ACTION_STRAFE_LEFT);
  in.actionStrafeRight = initialized && !strafeRightUIButtonPressed && GetKey(ACTION_STRAFE_RIGHT);
  // The active flag is set apart from the directions, so the resolver can tell a stick at rest
  // from one that is not in use.
  if (Usable(joystick)) {
    in.movementJoystickActive = true;
    in.movementJoystickForward = joystick->verticalTopPressed;
    in.movementJoystickBackward = joystick->verticalBottomPressed;
    in.movementJoystickLeft = joystick->horizontalLeftPressed;
    in.movementJoystickRight = joystick->horizontalRightPressed;
  }
  if (Usable(strafeZoneJoystick)) {
    in.strafeZoneJoystickActive = true;
    in.strafeZoneJoystickLeft = strafeZoneJoystick->horizontalLeftPressed;
    in.strafeZoneJoystickRight = strafeZoneJoystick->horizontalRightPressed;
  }
  if (Usable(moveRealJoystick)) {
    in.physicalJoystickActive = true;
    in.physicalJoystickForward = moveRealJoystick->verticalTopPressed;
    in.physicalJoystickBackward = moveRealJoystick->verticalBottomPressed;
    in.physicalJoystickLeft = moveRealJoystick->horizontalLeftPressed;
    in.physicalJoystickRight = moveRealJoystick->horizontalRightPressed;
  }
  in.activeControllerIsJoystick = IsGamepadLastActive();
  return ControlSchemeInputResolver::ResolveMovement(controlScheme, in);
}

void PlayerControls::TrackMovementDirectionPresses(const MovementDirectionPressState& state) {
  const MovementDirectionPressState& prev = previousMovementDirectionPressState;
  // With no earlier state to compare, as after ClearAllPressedButtons, each direction held now
  // counts as just pressed.
  const bool fresh = !hasPreviousMovementDirectionPressState;
  const float now = Now();
  // Only the change from up to down is stamped, so the time is that of the press and does not move
  // on while the key is held.
  if (state.forward && (fresh || !prev.forward)) lastForwardMovementDirectionPressTime = now;
  if (state.backward && (fresh || !prev.backward)) lastBackwardMovementDirectionPressTime = now;
  if (state.strafeLeft && (fresh || !prev.strafeLeft)) lastStrafeLeftMovementDirectionPressTime = now;
  if (state.strafeRight && (fresh || !prev.strafeRight)) lastStrafeRightMovementDirectionPressTime = now;
  previousMovementDirectionPressState = state;
  hasPreviousMovementDirectionPressState = true;
}

bool PlayerControls::TryGetLatestHeldMovementOrientation(Orientation facing, Orientation& movementOrientation) {
  const MovementDirectionPressState state = GetMovementDirectionPressState();
  // Tracking comes first, so a direction pressed this frame has its time before the comparisons
  // below.
  TrackMovementDirectionPresses(state);
  Orientation result = facing;
  bool found = false;
  // The newest held press wins. With forward held since 2.0 and strafe left since 3.5, a hero
  // facing NORTH gets WEST. Equal times go to the direction tested later, so strafe right wins a
  // tie among all four.
  float best = -std::numeric_limits<float>::infinity();
  if (state.forward) {
    found = true;
    best = lastForwardMovementDirectionPressTime;
  }
  if (state.backward && best <= lastBackwardMovementDirectionPressTime) {
    result = OrientationMethods::GetOpposite(facing);
    found = true;
    best = lastBackwardMovementDirectionPressTime;
  }
  const int f = static_cast<int>(facing);
  if (f >= 0 && f <= 7) {
    if (state.strafeLeft && best <= lastStrafeLeftMovementDirectionPressTime) {
      result = GetStrafeLeftOrientation(facing);
      found = true;
      best = lastStrafeLeftMovementDirectionPressTime;
    }
    if (state.strafeRight && best <= lastStrafeRightMovementDirectionPressTime) {
      result = GetStrafeRightOrientation(facing);
      found = true;
    }
  }
  movementOrientation = result;
  // CENTER is not a direction, so it is reported as not found, although the caller's variable
  // still receives it.
  return found && result != Orientation::CENTER;
}

// A quarter turn anticlockwise, diagonals included. GetStrafeRightOrientation is its inverse:
// NORTHEAST gives NORTHWEST here, and NORTHWEST gives NORTHEAST there.
Orientation PlayerControls::GetStrafeLeftOrientation(Orientation facing) {
  switch (facing) {
    case Orientation::NORTH: return Orientation::WEST;
    case Orientation::EAST: return Orientation::NORTH;
    case Orientation::WEST: return Orientation::SOUTH;
    case Orientation::SOUTH: return Orientation::EAST;
    case Orientation::NORTHWEST: return Orientation::SOUTHWEST;
    case Orientation::NORTHEAST: return Orientation::NORTHWEST;
    case Orientation::SOUTHEAST: return Orientation::NORTHEAST;
    case Orientation::SOUTHWEST: return Orientation::SOUTHEAST;
    default: return Orientation::CENTER;
  }
}

Orientation PlayerControls::GetStrafeRightOrientation(Orientation facing) {
  switch (facing) {
    case Orientation::NORTH: return Orientation::EAST;
    case Orientation::EAST: return Orientation::SOUTH;
    case Orientation::WEST: return Orientation::NORTH;
    case Orientation::SOUTH: return Orientation::WEST;
    case Orientation::NORTHWEST: return Orientation::NORTHEAST;
    case Orientation::NORTHEAST: return Orientation::SOUTHEAST;
    case Orientation::SOUTHEAST: return Orientation::SOUTHWEST;
    case Orientation::SOUTHWEST: return Orientation::NORTHWEST;
    default: return Orientation::CENTER;
  }
}

engine::Vec2 PlayerControls::GetFreeMovementAxes() const {
  if (!ControlSchemeInputResolver::IsFreeMovementScheme(controlScheme) || !initialized) return {};
  // A stick that is missing or disabled counts as centred, so the keys and the mapped axes can
  // still move the hero.
  const engine::Vec2 stick = Usable(joystick) ? joystick->Direction() : engine::Vec2{};
  return ControlSchemeInputResolver::ResolveFreeMovementAxes(
      controlScheme, stick, GetKey(ACTION_MOVE_FORWARD), GetKey(ACTION_MOVE_BACKWARD), GetKey(ACTION_STRAFE_LEFT),
      GetKey(ACTION_STRAFE_RIGHT), {GetAxis(ACTION_MOVE_HORIZONTAL), GetAxis(ACTION_MOVE_VERTICAL)});
}

// ---- Mouse and controller sources ----

bool PlayerControls::WasActionFromMouseNotUI(const std::string& actionName) {
  const int frame = engine::Time::frameCount();
  // The answers hold for one frame. Several gates ask about the same action, and all of them get
  // the same answer until the frame number changes.
  if (frame != _mouseSourceCacheFrame) {
    _mouseSourceCacheFrame = frame;
    _mouseSourceCache.clear();
  }
  auto it = _mouseSourceCache.find(actionName);
  if (it != _mouseSourceCache.end()) return it->second;
  const bool answer = InternalWasActionFromMouseNotUI(actionName);
  _mouseSourceCache.emplace(actionName, answer);
  return answer;
}

bool PlayerControls::InternalWasActionFromMouseNotUI(const std::string& actionName) const {
  return input && !actionName.empty() && WasActionFromSpecificController(actionName, ControllerType::Mouse);
}

bool PlayerControls::WasActionFromSpecificController(const std::string& actionName, ControllerType type) const {
  if (!input || actionName.empty()) return false;
  const int id = GetCachedActionId(actionName);
  return id >= 0 ? input->IsCurrentInputSource(id, type) : input->IsCurrentInputSource(actionName, type);
}

bool PlayerControls::CheckNonMouseActionSources(const std::string& actionName, bool pressedThisFrame) const {
  if (!input) return false;
  // The action as a whole does not tell which device is pressed, so each source's own control is
  // asked. Sources without a controller or a mapping are passed over, as is the mouse.
  for (const platform::InputActionSource& s : input->GetCurrentInputSources(actionName)) {
    if (s.controllerType == ControllerType::Mouse || !s.controller || !s.actionElementMap) continue;
    const int element = s.actionElementMap->elementIdentifierId;
    if (pressedThisFrame ? s.controller->GetButtonDownById(element) : s.controller->GetButtonById(element)) return true;
  }
  return false;
}

bool PlayerControls::WasJoystickActionPressed(const std::string& actionName) const {
  return GetKeyDown(actionName) && WasActionFromSpecificController(actionName, ControllerType::Joystick);
}

bool PlayerControls::IsMouseAttackBoundToLeftMouse(bool isPointerOverUI) const {
  if (GameManager::IsGamePaused()) return false;
  // This is the same exception as in CanPerformAttack: with neither attack button shown, only a
  // hero without a weapon gets through.
  if (!Shown(meleeButton) && !Shown(rangedButton) && HeroWearsWeapon()) return false;
  if (isPointerOverUI || !CustomPlatformUtils::IsPCVersion() || !CustomPlatformUtils::IsCursorVisible()) return false;
  return PlayerController::IsActionBoundToLeftMouseButton(input, ACTION_ATTACK_INTERACT);
}

bool PlayerControls::IsMouseDefensePressed(bool isPointerOverUI) const {
  return !GameManager::IsGamePaused() && Shown(defendButton) && !isPointerOverUI &&
         CustomPlatformUtils::IsPCVersion() && CustomPlatformUtils::IsCursorVisible() &&
         WasActionFromSpecificController(ACTION_BLOCK, ControllerType::Mouse);
}

bool PlayerControls::DetectMouseSwipesForTurning(bool isCursorVisible) {
  if (!CustomPlatformUtils::IsPCVersion() || !input || GameManager::IsGamePaused() || !isCursorVisible) return false;
  const platform::Controller& mouse = input->mouse();
  constexpr int kMiddleButton = 2;
  const engine::Vec2 p = mouse.position();
  const engine::Vec3 position{p.x, p.y, 0.0f};
  // The drag is measured from where the middle button went down, not from the last frame.
  if (mouse.GetButtonDownById(kMiddleButton)) {
    lastMousePosition = position;
    isMiddleMouseDown = true;
  }
  if (isMiddleMouseDown && mouse.GetButtonById(kMiddleButton)) {
    const float dx = position.x - lastMousePosition.x;
    // A turn comes once the pointer has moved far enough sideways. With a threshold of 50, a drag
    // from x 400 to 455 turns right, and one to 350 turns left. CanPerformTurn later takes the
    // press from the swipe flags.
    if (std::fabs(dx) >= mouseSwipeThreshold) {
      if (dx > 0.0f) SetTurnRightMouseSwipePressed(true);
      else SetTurnLeftMouseSwipePressed(true);
      // One drag gives one turn: the middle button has to go down again before another swipe can
      // start.
      isMiddleMouseDown = false;
      lastMousePosition = position;
    }
  }
  if (mouse.GetButtonUpById(kMiddleButton)) isMiddleMouseDown = false;
  // The result is true while a drag is still open, and false in the call that recognises the
  // swipe.
  return isMiddleMouseDown;
}

// ---- Scheme-eight targeting state ----

bool PlayerControls::HasExplicitSchemeEightTarget() {
  // With a pointer target set, the focus lock is not asked about at all, and so is not dropped by
  // this call.
  return IsSchemeEight() && (schemeEightPointerAttackTarget || HasSchemeEightFocusLock());
}

bool PlayerControls::HasSchemeEightFocusLock() {
  if (!schemeEightFocusLockTarget) return false;
  const PlayerCharacter* hero = Hero();
  if (CustomConstants::SCHEME_EIGHT_KEEP_FOCUSED_TARGET && hero) {
    // The lock holds only while the hero's own target is still the locked one.
    if (hero->targetCharacter.Get() == schemeEightFocusLockTarget.Get()) return true;
    if (CustomConstants::SCHEME_EIGHT_UNIFIED_TARGETING) return false;  // the lock waits
  }
  // Reached when the setting is off, when there is no hero, or when the hero targets something
  // else without unified targeting. The lock is then lost for good, so this question can change
  // state.
  schemeEightFocusLockTarget = nullptr;
  return false;
}

bool PlayerControls::HasPendingSchemeEightPointerTarget() const {
  return IsSchemeEight() && schemeEightPointerAttackTarget;
}

engine::Component* PlayerControls::SchemeEightRememberedLock() const {
  // Gives the lock even while it waits and HasSchemeEightFocusLock answers false. Without both
  // settings no lock is kept waiting, so the answer is null.
  return CustomConstants::SCHEME_EIGHT_KEEP_FOCUSED_TARGET && CustomConstants::SCHEME_EIGHT_UNIFIED_TARGETING
             ? schemeEightFocusLockTarget.Get()
             : nullptr;
}

void PlayerControls::SetSchemeEightFocusLock(engine::Component* target) {
  // A null target is accepted and clears the lock, whereas SetSchemeEightPointerAttackTarget
  // ignores null.
  if (CustomConstants::SCHEME_EIGHT_KEEP_FOCUSED_TARGET && IsSchemeEight()) schemeEightFocusLockTarget = target;
}

void PlayerControls::SetSchemeEightPointerAttackTarget(engine::Component* target, bool useRangedAttack) {
  if (!IsSchemeEight() || !target) return;
  schemeEightPointerAttackTarget = target;
  schemeEightPointerAttackUsesRanged = useRangedAttack;
}

bool PlayerControls::HasSchemeEightPointerAttackTarget(bool useRangedAttack) {
  // A target whose attack is over and no longer asked for is forgotten.
  if (schemeEightPointerAttackTarget && !schemeEightTouchAttackActive && !GetKey(ACTION_ATTACK_INTERACT) &&
      !AnyAttackSkillQueued() && !HeroAttacking())
    schemeEightPointerAttackTarget = nullptr;
  // The stored kind of attack has to match, so one target opens either the melee or the ranged
  // gate, not both.
  return IsSchemeEight() && schemeEightPointerAttackTarget && schemeEightPointerAttackUsesRanged == useRangedAttack;
}

bool PlayerControls::IsSchemeEightRangedTarget(const engine::Component* component) const {
  return component && schemeEightPointerAttackUsesRanged && schemeEightPointerAttackTarget.Get() == component;
}

bool PlayerControls::IsSchemeEightAttackInputHeld() {
  // With the mouse as the source outside mouse look, the mouse button itself does not count as
  // held, or a plain click would keep the melee latch going. The on-screen button and other
  // devices still do.
  if (UseSchemeEightNonMouseAttackInput() && !IsSchemeEightMouseLook() && WasActionFromMouseNotUI(ACTION_ATTACK_INTERACT))
    return attackUIButtonPressed || CheckNonMouseActionSources(ACTION_ATTACK_INTERACT, false);
  return attackUIButtonPressed || GetKey(ACTION_ATTACK_INTERACT);
}

bool PlayerControls::IsSchemeEightMouseLook() const {
  return IsSchemeEight() && ControlSchemeInputResolver::IsSchemeEightMouseLookActive();
}

bool PlayerControls::UseSchemeEightNonMouseAttackInput() const {
  // Virtual actions are left out because CheckNonMouseActionSources reads the real controllers.
  return CustomConstants::SCHEME_EIGHT_ATTACK_KEY_WITH_MOUSE_HELD && IsSchemeEight() &&
         !AutoTestVirtualActions::IsEnabled();
}

// ---- Others ----

UIButtonAction* PlayerControls::SlotButton(int n) const {
  switch (n) {
    case 1: return slot1Button.Get();
    case 2: return slot2Button.Get();
    case 3: return slot3Button.Get();
    case 4: return slot4Button.Get();
    case 5: return slot5Button.Get();
    case 6: return healingButton.Get();
    default: return nullptr;
  }
}

UIButtonAction* PlayerControls::GetButton(Skill skillId) const {
  const PlayerCharacter* hero = Hero();
  const PlayerSkills* skills = hero ? hero->skills.Get() : nullptr;
  const CustomSkill* skill = skills ? skills->GetSkill(skillId) : nullptr;
  // The skill's tier serves as its slot number. A tier outside 1 to 6 has no button and gives
  // null, as does a skill the hero does not have.
  return skill ? SlotButton(skill->tier) : nullptr;
}

bool PlayerControls::IsSlotSkillPressed(int n) const {
  const UIButtonAction* b = SlotButton(n);
  if (!b || !b->ButtonShown()) return false;
  // Healing has to be caught before SlotOf and the action table: SlotOf(6) would give slot 5, and
  // index 5 lies past the end of the table. The cast is needed because SlotOf hands out writable
  // references, which are only read here.
  const bool held = n == 6 ? healingUIButtonPressed : const_cast<PlayerControls*>(this)->SlotOf(n).held;
  return held || GetKey(n == 6 ? ACTION_DRINK_POTION : kSkillActions[n - 1]);
}

bool PlayerControls::IsSlot1SkillPressed() const { return IsSlotSkillPressed(1); }
bool PlayerControls::IsSlot2SkillPressed() const { return IsSlotSkillPressed(2); }
bool PlayerControls::IsSlot3SkillPressed() const { return IsSlotSkillPressed(3); }
bool PlayerControls::IsSlot4SkillPressed() const { return IsSlotSkillPressed(4); }
bool PlayerControls::IsSlot5SkillPressed() const { return IsSlotSkillPressed(5); }
bool PlayerControls::IsHealingSkillPressed() const { return IsSlotSkillPressed(6); }

bool PlayerControls::IsAnySkillUIButtonHeld() const {
  return slot1SkillUIButtonPressed || slot2SkillUIButtonPressed || slot3SkillUIButtonPressed ||
         slot4SkillUIButtonPressed || slot5SkillUIButtonPressed || healingUIButtonPressed;
}

bool PlayerControls::AnySkillStarted() const {
  // Number 6 is included, so a started healing action counts as a skill too.
  for (int n = 1; n <= 6; ++n)
    if (const UIButtonAction* b = SlotButton(n); b && b->actionStarted) return true;
  return false;
}

void PlayerControls::OnControlSchemeChanged(bool showSwipeAnimation) {
  if (initialized && showSwipeAnimation && GameManager::IsInstanceSet()) GameManager::Instance().ShowSwipeAnimation(1.5f);
}

void PlayerControls::ClearAllPressedButtons() {
  Release(moveForwardUIButtonPressed, moveForwardUIButtonPressDownPerformed, moveForwardUIButtonPressDownAlreadyConsumed, moveForwardLastTimePressed);
  Release(moveBackwardUIButtonPressed, moveBackwardUIButtonPressDownPerformed, moveBackwardUIButtonPressDownAlreadyConsumed, moveBackwardLastTimePressed);
  Release(strafeLeftUIButtonPressed, strafeLeftUIButtonPressDownPerformed, strafeLeftUIButtonPressDownAlreadyConsumed, strafeLeftLastTimePressed);
  Release(strafeRightUIButtonPressed, strafeRightUIButtonPressDownPerformed, strafeRightUIButtonPressDownAlreadyConsumed, strafeRightLastTimePressed);
  Release(turnLeftUIButtonPressed, turnLeftUIButtonPressDownPerformed, turnLeftUIButtonPressDownAlreadyConsumed, turnLeftLastTimePressed);
  Release(turnRightUIButtonPressed, turnRightUIButtonPressDownPerformed, turnRightUIButtonPressDownAlreadyConsumed, turnRightLastTimePressed);
  // Swipes keep no press time of their own, but Release needs one to reset.
  float unusedSwipeTime = 0.0f;
  Release(turnLeftMouseSwipePressed, turnLeftMouseSwipeDownPerformed, turnLeftMouseSwipeAlreadyConsumed, unusedSwipeTime);
  Release(turnRightMouseSwipePressed, turnRightMouseSwipeDownPerformed, turnRightMouseSwipeAlreadyConsumed, unusedSwipeTime);
  moveForwardPressRemember = moveBackwardPressRemember = strafeLeftPressRemember = strafeRightPressRemember = 0.0f;
  defenseUIButtonPressed = false;
  defensePressRemember = defenseLastTimePressed = 0.0f;
  lastForwardMovementDirectionPressTime = lastBackwardMovementDirectionPressTime = 0.0f;
  lastStrafeLeftMovementDirectionPressTime = lastStrafeRightMovementDirectionPressTime = 0.0f;
  // Forgetting the last state makes a direction that is still held count as a new press at the
  // next tracking.
  hasPreviousMovementDirectionPressState = false;
  previousMovementDirectionPressState = {};
  ClearTurnQueued();
  // Attacks, blocking, skills, healing and interaction are cleared by the call shared with the
  // teleport.
  ClearPressedButtonsForTeleport();
}

void PlayerControls::ClearPressedButtonsForTeleport() {
  // Steps and turns are left alone in this method, so a movement button held through a teleport
  // goes on working afterwards.
  ClearAttackQueued();
  defenseUIButtonPressed = false;
  defensePressRemember = defenseLastTimePressed = 0.0f;
  Release(attackUIButtonPressed, attackUIButtonPressDownPerformed, attackUIButtonPressDownAlreadyConsumed, attackLastTimePressed);
  Release(rangedAttackUIButtonPressed, rangedAttackUIButtonPressDownPerformed, rangedAttackUIButtonPressDownAlreadyConsumed, rangedAttackLastTimePressed);
  for (int n = 1; n <= 5; ++n) {
    Slot s = SlotOf(n);
    // Release also marks the press as used, so a skill tapped before the teleport is not queued
    // after it.
    Release(s.held, s.performed, s.consumed, s.lastTime);
  }
  healingUIButtonPressed = false;
  healingPressRemember = healingLastTimePressed = 0.0f;
  interactUIButtonPressed = false;
  interactQueued = false;
}

// ---- Hero ----

PlayerCharacter* PlayerControls::Hero() const { return player.Get(); }

bool PlayerControls::HeroAttacking() const {
  const PlayerCharacter* hero = Hero();
  return hero && (hero->attackStarted || hero->rangedAttackStarted);
}

bool PlayerControls::HeroWearsWeapon() const {
  const PlayerCharacter* hero = Hero();
  const PlayerEquipment* equipment = hero ? hero->equipment.Get() : nullptr;
  // A ranged weapon alone is enough, which matters to CanPerformAttack: its exception for a hidden
  // melee button does not apply to such a hero.
  return equipment && (equipment->GetMainWeapon() || equipment->GetRangedWeapon());
}

// The press times in this class are taken from this one clock, which is what makes them comparable
// with each other.
float PlayerControls::Now() const { return engine::Time::time(); }

}  // namespace game
