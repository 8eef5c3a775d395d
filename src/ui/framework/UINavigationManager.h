#pragma once
// Menu navigation with gamepad and keyboard. So far only its link to the cursor controller is
// here; focus and relinking join it with the UI framework.
#include "engine/core/Object.h"
#include "foundation/Singleton.h"
#include "platform/input/ControllerType.h"
#include "session/GameData.h"
#include "ui/framework/CursorAutoHideController.h"

namespace game {

class UINavigationManager : public Singleton<UINavigationManager> {
 public:
  engine::Ref<CursorAutoHideController> cursorAutoHideController;
  bool preventCursorVisible = false;  // while set, the pointer stays hidden
  // Set by dialogs that forbid cancelling, and by a cancel suppressed in the current frame.
  bool dialogCancelForbidden = false;
  // A selectable (a text field being edited) is active.
  bool selectableActive = false;

  bool IsDialogCancelForbidden() const { return dialogCancelForbidden; }
  bool IsSelectableActive() const { return selectableActive; }
  // Menus are walked with the gamepad while it is the last controller used.
  static bool IsMenuNavigationPossible() {
    return GameData::State().lastActiveControllerType == platform::ControllerType::Joystick;
  }
};

}  // namespace game
