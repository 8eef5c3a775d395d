#pragma once
// Gamepads disagree on which face button confirms: the player may swap confirm and cancel for
// all menus. The swap rewrites the gamepad bindings of "UISubmit" and "UICancel" in player 0's
// maps of the menus' map sets and saves them through the package's player-data store; applying
// it twice leaves it applied. Devices that report built-in hardware as a gamepad are ignored
// everywhere a gamepad is looked for.
#include <set>
#include <string>
#include <vector>

#include "platform/input/InputMapping.h"

namespace game {

class JoystickUIButtonSwapper {
 public:
  JoystickUIButtonSwapper() = delete;

  static constexpr const char* CATEGORY_UI = "UI";
  static constexpr const char* CATEGORY_UI_INPUT = "UI_INPUT";
  using ControllerMap = std::vector<platform::ActionElementMap>;

  static void ApplySwapIfEnabled();
  static void RemoveSwap();
  static bool SwapJoystickUIButtons(platform::InputPlayer* player);
  static bool SwapElementMapsForCategory(platform::InputPlayer* player, const std::string& categoryName,
                                         int actionIdSubmit, int actionIdCancel);
  static void RestoreDefaultsForCategory(platform::InputPlayer* player, const std::string& categoryName,
                                         int actionIdSubmit, int actionIdCancel);
  static bool IsAlreadySwapped(const ControllerMap& map, const platform::Controller& joystick, int categoryId,
                               int actionIdSubmit, int actionIdCancel);
  static bool SwapActionsInMap(ControllerMap& map, int actionIdSubmit, int actionIdCancel);
  static void RestoreActionsFromDefault(ControllerMap& activeMap, const ControllerMap& defaultMap, int actionIdSubmit,
                                        int actionIdCancel);
  static std::set<int> GetElementIds(const ControllerMap& map, int actionId);

  // The joystick's bindings in a map category (layout 0); empty when it has none.
  static ControllerMap ControllerMapOf(const platform::InputPlayer& player, int joystickId, int categoryId);
  static void ReplaceControllerMap(platform::InputPlayer& player, int joystickId, int categoryId,
                                   const ControllerMap& map);
};

// The game's additions to the package's action-remapping window: the test for gamepads that are
// built-in hardware in disguise, which the window, the player-data store and the glyphs skip too.
class ControlRemapWindowExtension {
 public:
  ControlRemapWindowExtension() = delete;

  static bool IsForbiddenJoystickName(const std::string& name);
  // A missing joystick is forbidden; a forbidden one is logged once per device.
  static bool IsJoystickForbidden(const platform::Controller* joystick);
  static bool IsJoystickForbidden(int joystickId);
  static const platform::Controller* GetFirstAllowedJoystick(const platform::InputPlayer* player);
  // The hardware identifier of the last gamepad reported as ignored.
  static const std::string& LastForbiddenJoystick();
};

}  // namespace game
