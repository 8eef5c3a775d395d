/*
 * Holds the hero's input state as plain public fields and declares the calls that fill, test and
 * empty them. On-screen buttons write through the setters, while keys, mouse and sticks are read
 * by action name through the input pointer, which has to be set up first. The gates turn both into
 * a yes or no for each action, and presses that cannot run at once wait in two fixed arrays, each
 * with its own count. Queries declared const leave this state alone; gates are not const, so
 * asking one may change it. The scheme-eight members share the same object but matter under one
 * control scheme.
 */
#pragma once
// The hero's input wrapper: merges on-screen buttons, the input-mapping package's named actions,
// the on-screen joysticks and the gamepad stick into one set of per-action states. Between a
// press and the action it keeps short press memories and two small queues (attack and skill
// presses, turn presses), so that a press made while the hero is busy runs once it is free. The
// hero controller asks the gates once per frame and removes a queue head when it acts on it.
//
// Memories and queue entries age on scaled time, so they stand still while the game is paused.
#include <array>
#include <map>
#include <string>

#include "engine/Engine.h"
#include "player/ControlSchemeInputResolver.h"
#include "platform/input/ControllerType.h"
#include "types/ControlScheme.h"
#include "types/InputEntryType.h"
#include "types/Orientation.h"
#include "types/Skill.h"

namespace platform {
class InputPlayer;
}

namespace game {

// These classes are held here through Ref or passed as pointers, so a declaration is enough; a
// source file that uses their members must include their full headers.
class Joystick;
class PlayerCharacter;
class UIButtonAction;

class PlayerControls : public engine::Component {
 public:
  // Says which press gives way when a queue is full. The numbers are written out, so reordering
  // the names does not change the value that each one stands for.
  enum class OverflowPolicy { ReplaceOldest = 0, IgnoreNew = 1 };

  // One waiting attack or skill press, with the movement direction that belonged to it. A default
  // entry has type NONE and no time left, so it does not stand for a press.
  struct AttackEntry {
    InputEntryType inputEntryType = InputEntryType::NONE;
    float remaining = 0.0f;
    float pressedTime = 0.0f;
    // Together with hasMovementDirection this gives three cases: nothing was captured, a capture
    // found no direction held, or a capture found one. Reading the second flag alone would mix up
    // the first two.
    bool movementDirectionCaptured = false;
    bool hasMovementDirection = false;
    // Meaningful only while hasMovementDirection is true. NORTH is a real direction, so the
    // default cannot serve as a sign for "none".
    Orientation movementOrientation = Orientation::NORTH;
  };
  // One waiting turn press. It carries no movement direction, unlike an attack entry.
  struct TurnEntry {
    InputEntryType inputEntryType = InputEntryType::NONE;
    float remaining = 0.0f;
    float pressedTime = 0.0f;
  };

  // Basic attacks, ranged attacks and skills share this single place, so at most one of them waits
  // at a time and index 0 is the only valid index.
  static constexpr int ATTACK_QUEUE_CAPACITY = 1;
  // Up to four turns can wait, at indices 0 to 3. With a count of 3, entries 0, 1 and 2 are live
  // and entry 3 holds nothing to act on.
  static constexpr int TURN_QUEUE_CAPACITY = 4;

  // ---- Action names: the binding contract with the input-mapping package's maps ----
  static constexpr const char* ACTION_MOVE_HORIZONTAL = "Move Horizontal";
  // These strings are looked up in the maps at run time, so the compiler cannot catch a misspelt
  // one. Change a name here and in the maps together.
  static constexpr const char* ACTION_MOVE_VERTICAL = "Move Vertical";
  static constexpr const char* ACTION_TURN_HORIZONTAL = "Turn Horizontal";
  static constexpr const char* ACTION_MOVE_FORWARD = "Move Forward";
  static constexpr const char* ACTION_MOVE_BACKWARD = "Move Backward";
  static constexpr const char* ACTION_STRAFE_LEFT = "Strafe Left";
  static constexpr const char* ACTION_STRAFE_RIGHT = "Strafe Right";
  static constexpr const char* ACTION_TURN_LEFT = "Turn Left";
  static constexpr const char* ACTION_TURN_RIGHT = "Turn Right";
  // One action serves both attacking and interacting, so a single key press can mean either. This
  // is why a press spent on something else has to be kept away from the attack gate.
  static constexpr const char* ACTION_ATTACK_INTERACT = "Attack/Interact";
  // The word "skill" is in lower case here, unlike the words in the other action names; keep the
  // spelling as the maps have it.
  static constexpr const char* ACTION_USE_SKILL_1 = "Use skill 1";
  static constexpr const char* ACTION_USE_SKILL_2 = "Use skill 2";
  static constexpr const char* ACTION_USE_SKILL_3 = "Use skill 3";
  static constexpr const char* ACTION_USE_SKILL_4 = "Use skill 4";
  static constexpr const char* ACTION_USE_SKILL_5 = "Use skill 5";
  static constexpr const char* ACTION_BLOCK = "Block";
  static constexpr const char* ACTION_DRINK_POTION = "Drink Potion";
  static constexpr const char* ACTION_OPEN_INVENTORY = "Open Inventory";
  static constexpr const char* ACTION_QUEST_JOURNAL = "Quest Journal";
  static constexpr const char* ACTION_OPEN_MAP = "Open Map";
  static constexpr const char* ACTION_OPEN_MENU = "Open Menu";
  static constexpr const char* ACTION_OPEN_CHARACTER_SHEET = "Open Character Sheet";
  static constexpr const char* ACTION_QUICK_TURN = "Quick Turn";
  // The menu actions have names without spaces, apart from the gameplay ones above, and are bound
  // separately from them.
  static constexpr const char* ACTION_UI_CANCEL = "UICancel";
  static constexpr const char* ACTION_UI_SUBMIT = "UISubmit";
  static constexpr const char* ACTION_UI_HORIZONTAL = "UIHorizontal";
  static constexpr const char* ACTION_UI_VERTICAL = "UIVertical";
  static constexpr const char* ACTION_UI_NEXT_TAB = "UINextTab";
  static constexpr const char* ACTION_UI_PREVIOUS_TAB = "UIPreviousTab";
  static constexpr const char* ACTION_UI_SETTINGS = "UISettings";
  // A list's scroll: positive scrolls towards its end.
  static constexpr const char* ACTION_UI_SCROLL = "UIScroll";

  // ---- References ----
  engine::Ref<PlayerCharacter> player;
  // Read afresh by IsSchemeEight on each call, so a new value takes effect with the next query,
  // without any cached copy to refresh.
  ControlScheme controlScheme = ControlScheme::BUTTONS_STRAFING_BOTTOM;
  // A plain pointer that this class does not own: it declares no destructor, so nothing is deleted
  // with the component. Check it for null before use.
  platform::InputPlayer* input = nullptr;  // player 0 of the input-mapping package, once ready
  engine::Ref<Joystick> joystick, turnZoneJoystick, strafeZoneJoystick, turnRealJoystick, moveRealJoystick;
  engine::Ref<engine::SceneObject> meleeButton, rangedButton, defendButton;
  engine::Ref<UIButtonAction> slot1Button, slot2Button, slot3Button, slot4Button, slot5Button, healingButton;

  // ---- Scheme eight ----
  engine::Ref<engine::Component> schemeEightPointerAttackTarget;
  // Qualifies schemeEightPointerAttackTarget and says nothing without it. Set the two together, or
  // a target picked for one kind of attack is taken for the other.
  bool schemeEightPointerAttackUsesRanged = false;
  // Read it through IsSchemeEightMeleeAttackInputLatched, which also checks the scheme. A latch
  // left true after a change of scheme then reads as false.
  bool schemeEightMeleeAttackInputLatched = false;
  bool schemeEightTouchAttackActive = false;
  engine::Ref<engine::Component> schemeEightFocusLockTarget;

  // ---- Per-action state: held, press-down pair, memory, last time, this frame ----
  bool moveForwardUIButtonPressed = false, moveForwardUIButtonPressDownPerformed = false,
       moveForwardUIButtonPressDownAlreadyConsumed = false;
  // The first value is a countdown and the second a point in time, so they cannot be compared.
  // Moves, defense and healing have such a countdown; attacks, skills and turns have none, because
  // their presses wait in a queue.
  float moveForwardPressRemember = 0.0f, moveForwardLastTimePressed = 0.0f;
  bool moveForwardActionDown = false, moveForwardActionPressed = false;

  bool moveBackwardUIButtonPressed = false, moveBackwardUIButtonPressDownPerformed = false,
       moveBackwardUIButtonPressDownAlreadyConsumed = false;
  float moveBackwardPressRemember = 0.0f, moveBackwardLastTimePressed = 0.0f;
  bool moveBackwardActionDown = false, moveBackwardActionPressed = false;

  bool strafeLeftUIButtonPressed = false, strafeLeftUIButtonPressDownPerformed = false,
       strafeLeftUIButtonPressDownAlreadyConsumed = false;
  float strafeLeftPressRemember = 0.0f, strafeLeftLastTimePressed = 0.0f;
  bool strafeLeftActionDown = false, strafeLeftActionPressed = false;

  bool strafeRightUIButtonPressed = false, strafeRightUIButtonPressDownPerformed = false,
       strafeRightUIButtonPressDownAlreadyConsumed = false;
  float strafeRightPressRemember = 0.0f, strafeRightLastTimePressed = 0.0f;
  bool strafeRightActionDown = false, strafeRightActionPressed = false;

  bool turnLeftUIButtonPressed = false, turnLeftUIButtonPressDownPerformed = false,
       turnLeftUIButtonPressDownAlreadyConsumed = false;
  // A mouse swipe has its own three flags beside those of the button, so that consuming a swipe
  // does not also consume a button press, or the other way round.
  bool turnLeftMouseSwipePressed = false, turnLeftMouseSwipeDownPerformed = false,
       turnLeftMouseSwipeAlreadyConsumed = false;
  float turnLeftLastTimePressed = 0.0f;
  bool turnLeftActionDown = false;

  bool turnRightUIButtonPressed = false, turnRightUIButtonPressDownPerformed = false,
       turnRightUIButtonPressDownAlreadyConsumed = false;
  bool turnRightMouseSwipePressed = false, turnRightMouseSwipeDownPerformed = false,
       turnRightMouseSwipeAlreadyConsumed = false;
  float turnRightLastTimePressed = 0.0f;

  bool attackUIButtonPressed = false, attackUIButtonPressDownPerformed = false,
       attackUIButtonPressDownAlreadyConsumed = false;
  float attackLastTimePressed = 0.0f;
  bool attackActionDown = false, attackActionPressed = false;

  // Ranged attacks keep separate button flags from melee attacks, but both kinds wait in the same
  // attack queue.
  bool rangedAttackUIButtonPressed = false, rangedAttackUIButtonPressDownPerformed = false,
       rangedAttackUIButtonPressDownAlreadyConsumed = false;
  float rangedAttackLastTimePressed = 0.0f;
  bool rangedAttackActionDown = false, rangedAttackActionPressed = false;

  bool defenseUIButtonPressed = false, defenseUIButtonPressDownPerformed = false,
       defenseUIButtonPressDownAlreadyConsumed = false;
  float defensePressRemember = 0.0f, defenseLastTimePressed = 0.0f;
  bool defenseActionDown = false, defenseActionPressed = false;

  bool slot1SkillUIButtonPressed = false, slot1SkillUIButtonPressDownPerformed = false,
       slot1SkillUIButtonPressDownAlreadyConsumed = false;
  float slot1SkillLastTimePressed = 0.0f;
  // Each of the five skill slots has a "soon" flag in addition to the usual set; basic and ranged
  // attacks have none.
  bool slot1SkillActionDown = false, slot1SkillActionPressed = false, canPerformSlot1SkillSoon = false;
  bool slot2SkillUIButtonPressed = false, slot2SkillUIButtonPressDownPerformed = false,
       slot2SkillUIButtonPressDownAlreadyConsumed = false;
  float slot2SkillLastTimePressed = 0.0f;
  bool slot2SkillActionDown = false, slot2SkillActionPressed = false, canPerformSlot2SkillSoon = false;
  bool slot3SkillUIButtonPressed = false, slot3SkillUIButtonPressDownPerformed = false,
       slot3SkillUIButtonPressDownAlreadyConsumed = false;
  float slot3SkillLastTimePressed = 0.0f;
  bool slot3SkillActionDown = false, slot3SkillActionPressed = false, canPerformSlot3SkillSoon = false;
  bool slot4SkillUIButtonPressed = false, slot4SkillUIButtonPressDownPerformed = false,
       slot4SkillUIButtonPressDownAlreadyConsumed = false;
  float slot4SkillLastTimePressed = 0.0f;
  bool slot4SkillActionDown = false, slot4SkillActionPressed = false, canPerformSlot4SkillSoon = false;
  bool slot5SkillUIButtonPressed = false, slot5SkillUIButtonPressDownPerformed = false,
       slot5SkillUIButtonPressDownAlreadyConsumed = false;
  float slot5SkillLastTimePressed = 0.0f;
  bool slot5SkillActionDown = false, slot5SkillActionPressed = false, canPerformSlot5SkillSoon = false;

  // Healing has no press-down pair. Its setter just copies the held state, so there is no edge to
  // consume and no matching Clear call.
  bool healingUIButtonPressed = false;
  float healingPressRemember = 0.0f, healingLastTimePressed = 0.0f;

  bool interactUIButtonPressed = false;
  // A single flag instead of a queue: several interact presses before it is cleared count as one.
  bool interactQueued = false;

  // ---- Settings (per scene object; these are the built-in defaults) ----
  float pressTime = 0.5f;
  float pressTimeTurn = 0.5f;
  // The shortest of the four press times. By default it is 0.25 against 0.75 for skills, a third
  // as long.
  float pressTimeBasicAttack = 0.25f;
  float pressTimeSkill = 0.75f;
  // With one place in the queue the choice is simple: ReplaceOldest keeps the newest press and
  // IgnoreNew keeps the first.
  OverflowPolicy attackOverflowPolicy = OverflowPolicy::ReplaceOldest;
  OverflowPolicy turnOverflowPolicy = OverflowPolicy::ReplaceOldest;
  float mouseSwipeThreshold = 20.0f;

  // ---- Queues: entry 0 is the head, the oldest press; fixed arrays shifted in place ----
  std::array<AttackEntry, ATTACK_QUEUE_CAPACITY> attackQueue{};
  // The count alone decides which entries are live. Emptying the queue leaves old data in the
  // array, so check the count before reading entry 0.
  int attackQueueCount = 0;
  std::array<TurnEntry, TURN_QUEUE_CAPACITY> turnQueue{};
  // Must stay between 0 and TURN_QUEUE_CAPACITY, as the array has no room beyond that and nothing
  // else marks where the live entries end.
  int turnQueueCount = 0;

  // ---- Other state ----
  // Only the first attack after a fresh press can become a held power attack.
  bool firstAttackAfterClick = true;
  // The attack key was used for something else: the attack gate stays shut until it is released.
  bool attackPressDisableUntilNoAttack = false;
  bool initialized = false;
  bool isMiddleMouseDown = false;
  engine::Vec3 lastMousePosition{};
  // The frame the cached answers below belong to. No real frame has the number -1, so the first
  // query cannot mistake the empty cache for a current one.
  int _mouseSourceCacheFrame = -1;
  std::map<std::string, bool> _mouseSourceCache;
  // Tells whether the state below holds a real sample. A default state could otherwise not be told
  // from a sample with no direction held.
  bool hasPreviousMovementDirectionPressState = false;
  MovementDirectionPressState previousMovementDirectionPressState{};
  // One time for each direction, so that when two are held together the later press can win. With
  // forward pressed at 2.0 and strafe left at 2.3, strafe left is the newer one.
  float lastForwardMovementDirectionPressTime = 0.0f, lastBackwardMovementDirectionPressTime = 0.0f,
        lastStrafeLeftMovementDirectionPressTime = 0.0f, lastStrafeRightMovementDirectionPressTime = 0.0f;

  // ---- Reading the input-mapping package (0 or false until initialized) ----
  bool EnsureInputInitialized();
  // The package's id of the action, looked up once per runtime; -1 when the name is empty, the
  // cache switch is off or the package is not ready.
  static int GetCachedActionId(const std::string& actionName);
  // The readers are const and so cannot set up the input pointer themselves;
  // EnsureInputInitialized has to succeed before they give real values. Passing one of the name
  // constants also builds a temporary string on each call.
  float GetAxis(const std::string& actionName) const;
  bool GetKey(const std::string& actionName) const;
  bool GetKeyDown(const std::string& actionName) const;
  bool GetKeyUp(const std::string& actionName) const;
  // Uses a dead zone of 0.01, so a resting stick that reports 0.005 does not count as moved. Pass
  // a larger zone to the other overload for a noisier stick.
  bool IsAxisMoved(const std::string& actionName) const { return IsAxisMoved(actionName, 0.01f); }
  bool IsAxisMoved(const std::string& actionName, float deadZone) const;

  // ---- On-screen buttons ----
  void SetMoveForwardUIButtonPressed(bool pressed);
  void SetMoveBackwardUIButtonPressed(bool pressed);
  void SetStrafeLeftUIButtonPressed(bool pressed);
  void SetStrafeRightUIButtonPressed(bool pressed);
  void SetTurnLeftUIButtonPressed(bool pressed);
  void SetTurnRightUIButtonPressed(bool pressed);
  void SetAttackUIButtonPressed(bool pressed);
  void SetRangedAttackUIButtonPressed(bool pressed);
  void SetDefenseUIButtonPressed(bool pressed);
  void SetSlot1SkillUIButtonPressed(bool pressed);
  void SetSlot2SkillUIButtonPressed(bool pressed);
  void SetSlot3SkillUIButtonPressed(bool pressed);
  void SetSlot4SkillUIButtonPressed(bool pressed);
  void SetSlot5SkillUIButtonPressed(bool pressed);
  void SetTurnLeftMouseSwipePressed(bool pressed);
  void SetTurnRightMouseSwipePressed(bool pressed);
  void SetHealingUIButtonPressed(bool pressed) { healingUIButtonPressed = pressed; }
  void SetInteractUIButtonPressed(bool pressed);

  // Clearing is a step of its own, apart from asking. The argument says whether the press also
  // counts as consumed, which is the third flag of each button's set.
  void ClearMoveForwardUIButtonDownPerformed(bool consumePress);
  void ClearMoveBackwardUIButtonDownPerformed(bool consumePress);
  void ClearStrafeLeftUIButtonDownPerformed(bool consumePress);
  void ClearStrafeRightUIButtonDownPerformed(bool consumePress);
  void ClearTurnLeftUIButtonDownPerformed(bool consumePress);
  void ClearTurnRightUIButtonDownPerformed(bool consumePress);
  void ClearAttackButtonDownPerformed(bool consumePress);
  void ClearRangedAttackUIButtonDownPerformed(bool consumePress);
  void ClearDefenseButtonDownPerformed(bool consumePress);
  void ClearSlot1SkillUIButtonDownPerformed(bool consumePress);
  void ClearSlot2SkillUIButtonDownPerformed(bool consumePress);
  void ClearSlot3SkillUIButtonDownPerformed(bool consumePress);
  void ClearSlot4SkillUIButtonDownPerformed(bool consumePress);
  void ClearSlot5SkillUIButtonDownPerformed(bool consumePress);
  void ClearTurnLeftMouseSwipeDownPerformed(bool consumeSwipe);
  void ClearTurnRightMouseSwipeDownPerformed(bool consumeSwipe);

  // These queries are const, so asking does not use up the press: two callers in one frame get the
  // same answer until a Clear call or a setter changes the flags.
  bool IsMoveForwardUIButtonPressedDown() const;
  bool IsMoveBackwardUIButtonPressedDown() const;
  bool IsStrafeLeftUIButtonPressedDown() const;
  bool IsStrafeRightUIButtonPressedDown() const;
  bool IsTurnLeftUIButtonPressedDown() const;
  bool IsTurnRightUIButtonPressedDown() const;
  bool IsAttackUIButtonPressedDown() const;
  bool IsRangedAttackUIButtonPressedDown() const;
  bool IsDefenseUIButtonPressedDown() const;
  bool IsSlot1SkillUIButtonPressedDown() const;
  bool IsSlot2SkillUIButtonPressedDown() const;
  bool IsSlot3SkillUIButtonPressedDown() const;
  bool IsSlot4SkillUIButtonPressedDown() const;
  bool IsSlot5SkillUIButtonPressedDown() const;
  bool IsTurnLeftMouseSwipeDown() const;
  bool IsTurnRightMouseSwipeDown() const;
  // Reports the on-screen button alone; a mouse swipe or a turn key does not show up here.
  bool IsTurnLeftUIButtonPressed() const { return turnLeftUIButtonPressed; }
  bool IsTurnRightUIButtonPressed() const { return turnRightUIButtonPressed; }
  bool IsInteractUIButtonPressed() const { return interactUIButtonPressed; }

  // ---- Gates, asked by the hero controller once per frame in this order ----
  bool CanPerformInteract();
  // Gates are not const, unlike the queue queries below. An extra call just to look may therefore
  // alter what the next call returns; use the const queries for that.
  bool CanPerformMoveForward();
  bool CanPerformMoveBackward();
  bool CanPerformStrafeLeft();
  bool CanPerformStrafeRight();
  // The attack, ranged and defend gates take the pointer's position over the UI from the caller,
  // since these actions can come from mouse buttons and a click on a menu must not swing a weapon.
  bool CanPerformAttack(bool isPointerOverUI);
  bool CanPerformRangedAttack(bool isPointerOverUI);
  bool CanPerformDefend(bool isPointerOverUI);
  bool CanPerformSlot1Skill();
  bool CanPerformSlot2Skill();
  bool CanPerformSlot3Skill();
  bool CanPerformSlot4Skill();
  bool CanPerformSlot5Skill();
  bool CanPerformHealing();
  bool CanPerformTurnLeft();
  bool CanPerformTurnRight();

  // ---- Queues ----
  bool AddNewAttackToQueued(InputEntryType type);
  // Both queues use the same entry type, so the compiler accepts an attack type here. Pass
  // TURN_LEFT or TURN_RIGHT, as the two wrappers below do.
  bool AddNewTurnToQueued(InputEntryType type);
  bool AddNewTurnLeftQueued() { return AddNewTurnToQueued(InputEntryType::TURN_LEFT); }
  bool AddNewTurnRightQueued() { return AddNewTurnToQueued(InputEntryType::TURN_RIGHT); }
  AttackEntry CreateAttackEntry(InputEntryType type);
  bool IsAttackQueued(InputEntryType type) const;
  bool IsTurnQueued(InputEntryType type) const;
  bool IsTurnLeftQueued() const { return IsTurnQueued(InputEntryType::TURN_LEFT); }
  bool IsTurnRightQueued() const { return IsTurnQueued(InputEntryType::TURN_RIGHT); }
  // True for a waiting skill as well as for a basic attack, because they share the queue. Use
  // IsAttackQueued to ask about one type.
  bool IsAnyAttackQueued() const { return attackQueueCount > 0; }
  bool IsAnyTurnQueued() const { return turnQueueCount > 0; }
  bool IsAnyAttackQueuedAndCanPerformSoon() const;
  bool AnyAttackSkillQueued() const;
  bool AnySkillQueued() const;
  bool IsBufferedSkillWaiting() const;
  bool RemoveFirstAttackQueued(InputEntryType type);
  bool RemoveFirstTurnLeftQueued();
  bool RemoveFirstTurnRightQueued();
  void ShiftAttackQueueLeft();
  // Dropping the head moves entry 1 to 0, 2 to 1 and 3 to 2. That is at most three small copies,
  // and the head stays at index 0 for all readers.
  void ShiftTurnQueueLeft();
  void RefreshFirstTurnTimestamps();
  void RefreshFirstAttackTimestamps() {}
  // Setting the count to 0 is enough to empty the queue: the old entry stays in the array, but
  // IsAnyAttackQueued is false from then on.
  void ClearAttackQueued() { attackQueueCount = 0; }
  void ClearTurnQueued();
  // The return value and hasMovementDirection answer different questions, so check both before
  // using movementOrientation: a lookup can succeed for a press made with no direction held.
  bool TryGetQueuedMovementDirection(InputEntryType type, bool& hasMovementDirection,
                                     Orientation& movementOrientation) const;
  // Static and by value, so it cannot change a member itself; the caller has to store the result
  // back into the memory it passed.
  static float DecreasePressRemember(float value);
  void DecreasePressRememberForAttackQueued();
  void DecreasePressRememberForTurnQueued();

  // ---- Movement direction ----
  MovementDirectionPressState GetMovementDirectionPressState() const;
  void TrackMovementDirectionPresses(const MovementDirectionPressState& state);
  bool TryGetLatestHeldMovementOrientation(Orientation facing, Orientation& movementOrientation);
  // Strafing is relative to where the hero looks: facing north, left is west and right is east.
  // This is why the facing has to be passed in.
  static Orientation GetStrafeLeftOrientation(Orientation facing);
  static Orientation GetStrafeRightOrientation(Orientation facing);
  engine::Vec2 GetFreeMovementAxes() const;

  // ---- Mouse and controller sources ----
  bool WasActionFromMouseNotUI(const std::string& actionName);
  // Being const, this one cannot write the per-frame cache; the version above can, and is the one
  // to call when the same action is asked about repeatedly in a frame.
  bool InternalWasActionFromMouseNotUI(const std::string& actionName) const;
  bool WasActionFromSpecificController(const std::string& actionName, platform::ControllerType type) const;
  // One check serves two questions: true asks for a press that began this frame, false for a key
  // still held. For a key held over ten frames, the first is true on one frame and the second on
  // all ten.
  bool CheckNonMouseActionSources(const std::string& actionName, bool pressedThisFrame) const;
  bool WasNonMouseActionPressed(const std::string& actionName) const {
    return CheckNonMouseActionSources(actionName, true);
  }
  bool IsNonMouseActionHeld(const std::string& actionName) const { return CheckNonMouseActionSources(actionName, false); }
  bool WasJoystickActionPressed(const std::string& actionName) const;
  bool IsMouseAttackBoundToLeftMouse(bool isPointerOverUI) const;
  bool IsMouseDefensePressed(bool isPointerOverUI) const;
  bool DetectMouseSwipesForTurning(bool isCursorVisible);

  // ---- Scheme-eight targeting state ----
  bool HasExplicitSchemeEightTarget();
  bool HasSchemeEightFocusLock();
  bool HasPendingSchemeEightPointerTarget() const;
  engine::Component* SchemeEightRememberedLock() const;
  void SetSchemeEightFocusLock(engine::Component* target);
  // Drops the focus lock only; the pointer attack target and its ranged flag stay as they are.
  void ClearSchemeEightFocusLock() { schemeEightFocusLockTarget = nullptr; }
  // Both conditions are needed, since the latch itself is not tied to a scheme.
  bool IsSchemeEightMeleeAttackInputLatched() const { return IsSchemeEight() && schemeEightMeleeAttackInputLatched; }
  // Under scheme 8, with a target: remembers it and whether it was chosen for a ranged attack.
  void SetSchemeEightPointerAttackTarget(engine::Component* target, bool useRangedAttack);
  bool HasSchemeEightPointerAttackTarget(bool useRangedAttack);
  // The component exists and is the pointer target chosen for a ranged attack.
  bool IsSchemeEightRangedTarget(const engine::Component* component) const;
  bool IsSchemeEightAttackInputHeld();
  bool IsSchemeEightMouseLook() const;
  bool UseSchemeEightNonMouseAttackInput() const;

  // ---- Others ----
  UIButtonAction* GetButton(Skill skillId) const;
  bool IsSlot1SkillPressed() const;
  bool IsSlot2SkillPressed() const;
  bool IsSlot3SkillPressed() const;
  bool IsSlot4SkillPressed() const;
  bool IsSlot5SkillPressed() const;
  bool IsHealingSkillPressed() const;
  bool IsAnySkillUIButtonHeld() const;
  bool AnySkillStarted() const;
  // Just an "or" of the four flags. Each argument must already combine "pressed" with "possible"
  // for its direction, as nothing is checked here.
  static bool MovementPressedAndPossible(bool a, bool b, bool c, bool d) { return a || b || c || d; }
  bool HasGridSharedPressTarget() const;
  void OnControlSchemeChanged(bool showSwipeAnimation);
  void ClearAllPressedButtons();
  void ClearPressedButtonsForTeleport();

  // The one place that links the name "scheme eight" to its enumerator. Use it instead of
  // comparing the value elsewhere, so that the scheme-eight members agree.
  bool IsSchemeEight() const { return controlScheme == ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE; }

 protected:
  // The result is dropped, so a package that is not ready yet causes no error here; reads stay at
  // 0 or false until a later attempt succeeds.
  void OnEnable() override { EnsureInputInitialized(); }
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

 private:
  // Declared here but not defined, which still allows the two functions below to name them as
  // return types. Code that calls those functions needs the full definitions first.
  struct Slot;
  struct Move;
  Slot SlotOf(int n);
  Move MoveOf(int n);
  bool CanPerformMove(int n);
  bool CanPerformTurn(bool right);
  bool CanPerformSlotSkill(int n);
  // Takes the kind of attack as a flag, so melee and ranged can follow the same rules; a change
  // here concerns both.
  bool CanPerformAttackLike(bool ranged, bool isPointerOverUI);
  bool AttackKeyThroughMouseFilter(bool read, bool isPointerOverUI);
  UIButtonAction* SlotButton(int n) const;
  bool IsSlotSkillPressed(int n) const;
  PlayerCharacter* Hero() const;
  bool HeroAttacking() const;
  bool HeroWearsWeapon() const;
  // Press times can be compared only if they come from the same clock, so take new time stamps
  // from here too.
  float Now() const;
};

}  // namespace game
