/*
 * Turns three constant tables, for keyboard, mouse and gamepad, into input maps. Each row ties one
 * hardware element to one named action in one category, and a helper defines the action and fills
 * the map. The installer walks the tables once: keyboard and mouse maps go to player 0, gamepad
 * maps to the input system's default joystick maps. The category on a row decides when it works,
 * because InputManager enables and disables whole categories of player 0.
 */
#include "player/DesktopBindings.h"

#include "platform/input/InputMapping.h"
#include "platform/input/KeyCode.h"
#include "player/PlayerControls.h"

namespace game {

namespace {

using P = PlayerControls;
using platform::ControllerElementType;
using platform::InputActionType;

// These numbers are also the positions in the category flags of InputManager's map sets, so both
// places must change together.
constexpr int kGameplay = 0, kMenus = 1, kTextEntry = 2;

// Rows may share an action. Two button elements with contributions 1 and -1 form one axis, and the
// same key may serve different actions in different categories.
struct Binding {
  const char* action;
  // Handed to DefineAction for every row, so rows naming the same action must repeat the same
  // type.
  InputActionType actionType;
  // In the mouse table this is the mouse button's index or the wheel's element number.
  int element;  // key code, or the gamepad's button or axis index (standard layout)
  // Says how to read the element number: on the gamepad, 1 is button B as a button but the left
  // stick's vertical axis as an axis.
  ControllerElementType elementType;
  // The sign gives an axis its direction. D adds 1 and A adds -1 to the horizontal movement. The
  // stick's vertical axis is positive downwards, so its -1 turns a push up (-1) into forward (+1).
  float contribution;
  int category;
};

// This pair describes the action, the next pair the hardware element. They are independent: W is a
// button element that feeds both a button action and an axis action.
constexpr InputActionType kButton = InputActionType::Button, kAxis = InputActionType::Axis;
// Despite its name, kKey also marks gamepad buttons and the left mouse button.
constexpr ControllerElementType kKey = ControllerElementType::Button, kStick = ControllerElementType::Axis;

// Letters and digits use the code of the lower-case character, so 'w' becomes 119. An upper-case
// letter here would give a different number.
constexpr int Key(char c) { return static_cast<int>(c); }
constexpr int Key(platform::KeyCode k) { return platform::KeyId(k); }
// Already element numbers, so the tables use them without Key().
constexpr int kUp = 273, kDown = 274, kRight = 275, kLeft = 276, kPageUp = 280, kPageDown = 281;

// Movement and turning appear twice, as single directions for the button actions and as signed
// pairs for the axes; a remapped default has to change in both. Space attacks in gameplay and
// submits in menus, which works because the categories are switched separately. Text entry binds
// just Return and Escape, so typed letters trigger no action while it alone is enabled.
const Binding kKeyboard[] = {
    {P::ACTION_MOVE_FORWARD, kButton, Key('w'), kKey, 1, kGameplay},
    {P::ACTION_MOVE_BACKWARD, kButton, Key('s'), kKey, 1, kGameplay},
    {P::ACTION_STRAFE_LEFT, kButton, Key('a'), kKey, 1, kGameplay},
    {P::ACTION_STRAFE_RIGHT, kButton, Key('d'), kKey, 1, kGameplay},
    {P::ACTION_MOVE_VERTICAL, kAxis, Key('w'), kKey, 1, kGameplay},
    {P::ACTION_MOVE_VERTICAL, kAxis, Key('s'), kKey, -1, kGameplay},
    {P::ACTION_MOVE_HORIZONTAL, kAxis, Key('d'), kKey, 1, kGameplay},
    {P::ACTION_MOVE_HORIZONTAL, kAxis, Key('a'), kKey, -1, kGameplay},
    {P::ACTION_TURN_LEFT, kButton, Key('q'), kKey, 1, kGameplay},
    {P::ACTION_TURN_RIGHT, kButton, Key('e'), kKey, 1, kGameplay},
    {P::ACTION_TURN_HORIZONTAL, kAxis, Key('e'), kKey, 1, kGameplay},
    {P::ACTION_TURN_HORIZONTAL, kAxis, Key('q'), kKey, -1, kGameplay},
    {P::ACTION_ATTACK_INTERACT, kButton, Key(platform::KeyCode::Space), kKey, 1, kGameplay},
    {P::ACTION_USE_SKILL_1, kButton, Key('1'), kKey, 1, kGameplay},
    {P::ACTION_USE_SKILL_2, kButton, Key('2'), kKey, 1, kGameplay},
    {P::ACTION_USE_SKILL_3, kButton, Key('3'), kKey, 1, kGameplay},
    {P::ACTION_USE_SKILL_4, kButton, Key('4'), kKey, 1, kGameplay},
    {P::ACTION_USE_SKILL_5, kButton, Key('5'), kKey, 1, kGameplay},
    {P::ACTION_BLOCK, kButton, Key(platform::KeyCode::LeftShift), kKey, 1, kGameplay},
    {P::ACTION_DRINK_POTION, kButton, Key('r'), kKey, 1, kGameplay},
    {P::ACTION_OPEN_INVENTORY, kButton, Key('i'), kKey, 1, kGameplay},
    {P::ACTION_QUEST_JOURNAL, kButton, Key('j'), kKey, 1, kGameplay},
    {P::ACTION_OPEN_MAP, kButton, Key('m'), kKey, 1, kGameplay},
    {P::ACTION_OPEN_CHARACTER_SHEET, kButton, Key('c'), kKey, 1, kGameplay},
    // Escape is the back key: it opens the pause menu on the bare floor and closes what is open.
    // Bound to "Open Menu" as well, the press that closed the menu would open it again.
    {P::ACTION_OPEN_MENU, kButton, Key('p'), kKey, 1, kGameplay},
    {P::ACTION_QUICK_TURN, kButton, Key(platform::KeyCode::Tab), kKey, 1, kGameplay},
    {P::ACTION_UI_HORIZONTAL, kAxis, kRight, kKey, 1, kMenus},
    {P::ACTION_UI_HORIZONTAL, kAxis, kLeft, kKey, -1, kMenus},
    {P::ACTION_UI_VERTICAL, kAxis, kUp, kKey, 1, kMenus},
    {P::ACTION_UI_VERTICAL, kAxis, kDown, kKey, -1, kMenus},
    {P::ACTION_UI_SUBMIT, kButton, Key(platform::KeyCode::Return), kKey, 1, kMenus},
    {P::ACTION_UI_SUBMIT, kButton, Key(platform::KeyCode::Space), kKey, 1, kMenus},
    {P::ACTION_UI_CANCEL, kButton, Key(platform::KeyCode::Escape), kKey, 1, kMenus},
    {P::ACTION_UI_NEXT_TAB, kButton, kPageDown, kKey, 1, kMenus},
    {P::ACTION_UI_PREVIOUS_TAB, kButton, kPageUp, kKey, 1, kMenus},
    {P::ACTION_UI_SETTINGS, kButton, Key('o'), kKey, 1, kMenus},
    // The open sheet (menus' maps only) closes with the key that opened it.
    {P::ACTION_OPEN_INVENTORY, kButton, Key('i'), kKey, 1, kMenus},
    {P::ACTION_QUEST_JOURNAL, kButton, Key('j'), kKey, 1, kMenus},
    {P::ACTION_OPEN_MAP, kButton, Key('m'), kKey, 1, kMenus},
    {P::ACTION_OPEN_CHARACTER_SHEET, kButton, Key('c'), kKey, 1, kMenus},
    {P::ACTION_UI_SUBMIT, kButton, Key(platform::KeyCode::Return), kKey, 1, kTextEntry},
    {P::ACTION_UI_CANCEL, kButton, Key(platform::KeyCode::Escape), kKey, 1, kTextEntry},
};

// The mouse: the left button strikes (under scheme eight's mouse look the cursor is locked and the
// hero's targeting picks what it strikes; elsewhere a click on the floor does the same). The wheel
// scrolls the menus' lists, turned up towards their start.
const Binding kMouse[] = {
    {P::ACTION_ATTACK_INTERACT, kButton, 0, kKey, 1, kGameplay},
    {P::ACTION_UI_SCROLL, kAxis, platform::kMouseWheel, kStick, -1, kMenus},
};

// The standard gamepad layout: buttons A 0, B 1, X 2, Y 3, back 4, start 6, shoulders 9 and 10,
// pad up 11, down 12, left 13, right 14; axes left stick 0 and 1 (down positive), right stick 2
// and 3, triggers 4 and 5.
const Binding kGamepad[] = {
    {P::ACTION_MOVE_HORIZONTAL, kAxis, 0, kStick, 1, kGameplay},
    {P::ACTION_MOVE_VERTICAL, kAxis, 1, kStick, -1, kGameplay},
    {P::ACTION_TURN_HORIZONTAL, kAxis, 2, kStick, 1, kGameplay},
    {P::ACTION_MOVE_FORWARD, kButton, 11, kKey, 1, kGameplay},
    {P::ACTION_MOVE_BACKWARD, kButton, 12, kKey, 1, kGameplay},
    {P::ACTION_TURN_LEFT, kButton, 13, kKey, 1, kGameplay},
    {P::ACTION_TURN_RIGHT, kButton, 14, kKey, 1, kGameplay},
    {P::ACTION_ATTACK_INTERACT, kButton, 0, kKey, 1, kGameplay},
    {P::ACTION_USE_SKILL_1, kButton, 2, kKey, 1, kGameplay},
    {P::ACTION_USE_SKILL_2, kButton, 3, kKey, 1, kGameplay},
    {P::ACTION_USE_SKILL_3, kButton, 1, kKey, 1, kGameplay},
    {P::ACTION_USE_SKILL_4, kButton, 10, kKey, 1, kGameplay},
    {P::ACTION_BLOCK, kButton, 9, kKey, 1, kGameplay},
    {P::ACTION_OPEN_MENU, kButton, 6, kKey, 1, kGameplay},
    {P::ACTION_OPEN_CHARACTER_SHEET, kButton, 4, kKey, 1, kGameplay},
    {P::ACTION_UI_HORIZONTAL, kAxis, 0, kStick, 1, kMenus},
    {P::ACTION_UI_VERTICAL, kAxis, 1, kStick, -1, kMenus},
    {P::ACTION_UI_VERTICAL, kAxis, 11, kKey, 1, kMenus},
    {P::ACTION_UI_VERTICAL, kAxis, 12, kKey, -1, kMenus},
    {P::ACTION_UI_HORIZONTAL, kAxis, 14, kKey, 1, kMenus},
    {P::ACTION_UI_HORIZONTAL, kAxis, 13, kKey, -1, kMenus},
    {P::ACTION_UI_SUBMIT, kButton, 0, kKey, 1, kMenus},
    {P::ACTION_OPEN_CHARACTER_SHEET, kButton, 4, kKey, 1, kMenus},
    {P::ACTION_UI_CANCEL, kButton, 1, kKey, 1, kMenus},
    {P::ACTION_UI_NEXT_TAB, kButton, 10, kKey, 1, kMenus},
    {P::ACTION_UI_PREVIOUS_TAB, kButton, 9, kKey, 1, kMenus},
    {P::ACTION_UI_SETTINGS, kButton, 6, kKey, 1, kMenus},
    {P::ACTION_UI_SUBMIT, kButton, 0, kKey, 1, kTextEntry},
    {P::ACTION_UI_CANCEL, kButton, 1, kKey, 1, kTextEntry},
};

// The action is defined first because the map refers to it by the id that DefineAction returns,
// not by name.
platform::ActionElementMap MapOf(platform::InputSystem& input, const Binding& b, platform::ControllerType type) {
  platform::ActionElementMap map;
  map.actionId = input.DefineAction(b.action, b.actionType);
  map.controllerType = type;
  map.elementIdentifierId = b.element;
  map.elementType = b.elementType;
  map.axisContribution = b.contribution;
  map.categoryId = b.category;
  return map;
}

}  // namespace

// Must run after player 0 exists, since the keyboard and mouse maps are added to that player
// directly.
void InstallDesktopBindings(platform::InputSystem& input) {
  platform::InputPlayer* player = input.GetPlayer(0);
  // The submit action serves as the mark of an earlier installation, so it must stay in the
  // tables. Without a player the function leaves before defining anything, and a later call can
  // still install the bindings.
  if (!player || input.GetAction(P::ACTION_UI_SUBMIT)) return;
  input.DefineMapCategory("UI", kMenus);
  input.DefineMapCategory("UI_INPUT", kTextEntry);
  for (const Binding& b : kKeyboard) player->AddMap(MapOf(input, b, platform::ControllerType::Keyboard));
  for (const Binding& b : kMouse) player->AddMap(MapOf(input, b, platform::ControllerType::Mouse));
  for (const Binding& b : kGamepad) input.AddDefaultJoystickMap(MapOf(input, b, platform::ControllerType::Joystick));
}

}  // namespace game
