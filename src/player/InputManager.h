#pragma once
// The gameplay scene's input singleton. So far only the switch between the input map sets (menu,
// combat, text entry) that pausing and unpausing make, and the cancel queries of the menus; the
// on-screen joysticks and the control layouts join it with the player's controls.
#include "foundation/Singleton.h"

namespace game {

class InputManager : public Singleton<InputManager> {
 public:
  // The three map-set tokens.
  static constexpr int CONTROLLER_MAP_UI = 0;
  static constexpr int CONTROLLER_MAP_COMBAT = 1;
  static constexpr int CONTROLLER_MAP_INPUT_UI = 2;


  // Now, or 0.1 s later when delayed; nothing when the set is already the last one set.
  static void EnableUIControllerMap(bool delayed);
  static void EnableCombatControllerMap(bool delayed);
  static void EnableUIInputControllerMap(bool delayed);
  static void EnableUIControllerMapInternal();
  static void EnableCombatControllerMapInternal();
  static void EnableUIInputControllerMapInternal();

  // The cancel input of player 0 went down / up this frame. The input-mapping package is not
  // bound yet: the state comes from SetCancelInput (the virtual input source and tests).
  static bool WasCancelActionDown(const void* input);
  static bool WasCancelActionUp(const void* input);
  static void SetCancelInput(bool held);

  // Lives across scenes, and ends with the runtime.
  struct RuntimeState {
    // -1 until the first switch of the run, so that one always applies.
    int lastSetControllerMap = -1;
    bool playerControllerCombatMapping = false;
    bool cancelHeld = false;
    int cancelChangeFrame = -1;
  };
  // The current runtime's; raises std::logic_error while none is current.
  static RuntimeState& State();
};

}  // namespace game
