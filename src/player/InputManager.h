#pragma once
// The gameplay scene's input singleton: applies the active control scheme (HUD control sets,
// joysticks wired into the hero's input wrapper, the camera drag zone, the button layouts),
// re-lays the buttons when the screen or the layout changes, switches the input map sets
// (menu, combat, text entry) and answers the menus' submit and cancel queries.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Singleton.h"
#include "types/ControlScheme.h"
#include "ui/framework/ControlLayoutCatalog.h"
#include "ui/framework/ControlSchemeButtonLayout.h"

namespace platform {
class InputPlayer;
}

namespace game {

class Joystick;
class PlayerControls;

class InputManager : public Singleton<InputManager> {
 public:
  // The three map-set tokens.
  static constexpr int CONTROLLER_MAP_UI = 0;
  static constexpr int CONTROLLER_MAP_COMBAT = 1;
  static constexpr int CONTROLLER_MAP_INPUT_UI = 2;


  engine::Ref<PlayerControls> controls;
  // The scheme's main joystick, handed to the wrapper.
  engine::Ref<Joystick> joystick;
  engine::Ref<Joystick> turningJoystick, turningRightStrafingJoystick, strafingJoystick,
      strafingRightTurningJoystick, strafingLeftJoystickFree, turningRightJoystickFree, movementLeftJoystickFree,
      turningCameraRightJoystickFree;
  engine::Ref<Joystick> turnRealJoystick, moveRealJoystick;
  // The HUD control set of each scheme.
  engine::Ref<engine::SceneObject> splitButtonAdvancedControls, advancedControls, reversedAdvancedControls,
      simplifiedControls, splitJoystickAdvancedControls, simplifiedJoystickControls,
      joystickStrafingLeftFreeControls, joystickMovementLeftFreeControls;
  engine::Ref<engine::SceneObject> rotateCameraZone;
  bool isReloadingSimplifiedControls = false;
  bool hasSavedRotateCameraZoneState = false;
  bool rotateCameraZoneStateBeforeSchemeEight = false;

  // A control the layout hid, with what hiding overwrote.
  struct ButtonLayoutVisibility {
    engine::Ref<engine::ui::CanvasGroup> group;
    bool hidden = false;
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    void SetHidden(bool value);
  };

  // The layout groups of every scheme, the catalogue and the swipe hint.
  std::vector<engine::Ref<ControlSchemeButtonLayout>> buttonLayouts;
  const ControlLayoutCatalog* layoutCatalog = nullptr;
  engine::Ref<engine::ui::RectTransform> swipeHintHolder;
  // Where each swipe area was authored, recorded on its first placement.
  std::map<int, engine::Vec2> authoredSwipePositions;
  std::map<int, ButtonLayoutVisibility> buttonLayoutVisibility;

  // The last applied layout; a change of any of these re-lays the buttons after the frame.
  bool hasAppliedButtonLayout = false;
  bool buttonLayoutUsesPC = false;
  ControlScheme buttonLayoutScheme = ControlScheme::BUTTONS_STRAFING_BOTTOM;
  int buttonLayoutRevision = 0;
  int buttonLayoutScreenWidth = 0;
  int buttonLayoutScreenHeight = 0;
  engine::Rect buttonLayoutSafeArea{};
  // Times the buttons were laid out (visible for testing).
  int buttonLayoutApplications = 0;

  void InitializeSingleton() override { TryReloadSimplifiedControls(true); }
  void ReloadSimplifiedControls(bool init) { TryReloadSimplifiedControls(init); }
  // Applies the active scheme; false while the package, the hero or its wrapper is not ready.
  bool TryReloadSimplifiedControls(bool init);
  void ApplyButtonLayouts(ControlScheme scheme);
  void RefreshButtonLayout();
  // The swipe-turn areas and the hint go to the left when the movement controls went right.
  void ApplySwipeSide(bool mirrored);
  void PlaceSwipeRect(engine::ui::RectTransform* target, bool mirrored, bool flip);
  void SetButtonLayoutHidden(engine::ui::RectTransform* control, bool hidden);

  // Now, or 0.1 s later when delayed; nothing when the set is already the last one set.
  static void EnableUIControllerMap(bool delayed);
  static void EnableCombatControllerMap(bool delayed);
  static void EnableUIInputControllerMap(bool delayed);
  static void EnableUIControllerMapInternal();
  static void EnableCombatControllerMapInternal();
  static void EnableUIInputControllerMapInternal();

  // Return / keypad Enter or "UISubmit" went down (Escape or "UICancel" for cancel). The keys
  // come from the keyboard device, the actions from the virtual source when it is on, else from
  // `input` when given. Cancel also shuts the hero's attack gate until the key is released.
  static bool WasSubmitActionDown(const platform::InputPlayer* input);
  static bool WasCancelActionDown(const platform::InputPlayer* input);
  static bool WasCancelActionUp(const platform::InputPlayer* input);

 protected:
  void LateUpdate() override;


 public:
  // Lives across scenes, and ends with the runtime.
  struct RuntimeState {
    // -1 until the first switch of the run, so that one always applies.
    int lastSetControllerMap = -1;
    bool playerControllerCombatMapping = false;
  };
  // The current runtime's; raises std::logic_error while none is current.
  static RuntimeState& State();

 private:
  void ReloadSimplifiedControlsInternal(bool init);
  void WireScheme(ControlScheme scheme);
  bool LayoutOutdated() const;
};

}  // namespace game
