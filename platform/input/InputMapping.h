#pragma once
// The input-mapping package: devices (keyboard, mouse, gamepads) feed elements, the player's maps
// bind elements to named actions and axes, and the game reads player 0's actions by name or id.
// Map categories switch whole groups of maps on and off (0 gameplay, 1 menus, 2 text entry).
//
// Device states set between frames take effect when the next frame begins, so every reader of
// one frame sees the same input; "went down" and "went up" compare that frame with the one
// before. Tests feed devices directly or through ScriptedInputSource; a real keyboard binding
// would feed the same setters.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "platform/input/ControllerType.h"

namespace platform {

enum class InputActionType { Axis = 0, Button = 1 };
enum class ControllerElementType { Axis = 0, Button = 1 };

// The mouse's axes: its motion across and up, and its wheel's steps this frame (up, and across).
constexpr int kMouseAxisAcross = 0, kMouseAxisUp = 1, kMouseWheel = 2, kMouseWheelAcross = 3;

struct InputAction {
  int id = -1;
  std::string name;
  InputActionType type = InputActionType::Button;
};

// One device. Buttons and axes are addressed by element identifier id (the key code on the
// keyboard, the button index on the mouse, the element index on a gamepad).
class Controller {
 public:
  Controller(ControllerType type, int id, std::string name) : type_(type), id_(id), name_(std::move(name)) {}
  ControllerType type() const { return type_; }
  int id() const { return id_; }
  const std::string& name() const { return name_; }
  // The device's hardware identifier as the system reports it (may be empty).
  const std::string& hardwareIdentifier() const { return hardwareIdentifier_; }
  void SetHardwareIdentifier(std::string identifier) { hardwareIdentifier_ = std::move(identifier); }

  bool GetButtonById(int elementId) const { return Held(current_, elementId); }
  bool GetButtonDownById(int elementId) const { return Held(current_, elementId) && !Held(previous_, elementId); }
  bool GetButtonUpById(int elementId) const { return !Held(current_, elementId) && Held(previous_, elementId); }
  // Raw axis value of this frame; 0 for an axis never set.
  float GetAxisRaw(int axisIndex) const;
  int axisCount() const { return static_cast<int>(currentAxes_.size()); }
  // The mouse pointer in pixels (mouse only).
  engine::Vec2 position() const { return currentPosition_; }
  // How far the pointer moved since the frame before, in pixels (mouse only).
  engine::Vec2 screenPositionDelta() const { return currentPosition_ - previousPosition_; }

  // Feed: takes effect when the next frame begins.
  void SetButton(int elementId, bool held) { pending_[elementId] = held; }
  void SetAxis(int axisIndex, float value);
  void SetPosition(engine::Vec2 position) { pendingPosition_ = position; }

  // Latches the fed state (the package does this when a frame begins).
  void BeginFrame();
  // The state of the frame before (for went-down and went-up of mapped actions).
  bool WasHeld(int elementId) const { return Held(previous_, elementId); }
  float AxisOf(int axisIndex, bool previousFrame) const;

 private:
  static bool Held(const std::map<int, bool>& states, int id) {
    auto it = states.find(id);
    return it != states.end() && it->second;
  }
  ControllerType type_;
  int id_;
  std::string name_;
  std::string hardwareIdentifier_;
  std::map<int, bool> pending_, current_, previous_;
  std::vector<float> pendingAxes_, currentAxes_, previousAxes_;
  engine::Vec2 pendingPosition_{}, currentPosition_{}, previousPosition_{};
};

// One binding of a controller element to an action.
struct ActionElementMap {
  int actionId = -1;
  ControllerType controllerType = ControllerType::Keyboard;
  int controllerId = -1;  // -1: every controller of the type
  int elementIdentifierId = 0;
  ControllerElementType elementType = ControllerElementType::Button;
  // A button bound to an axis pushes it by this much; an axis element is multiplied by it.
  float axisContribution = 1.0f;
  int categoryId = 0;
  bool enabled = true;
  // Index of the element within its kind (mouse button index, gamepad button or axis index).
  int elementIndex() const { return elementIdentifierId; }
};

// A source that drives an action in this frame.
struct InputActionSource {
  ControllerType controllerType = ControllerType::Keyboard;
  const Controller* controller = nullptr;
  const ActionElementMap* actionElementMap = nullptr;
};

struct ControllerStatusChangedEventArgs {
  std::string controllerName;
  int controllerId = -1;
  ControllerType controllerType = ControllerType::Joystick;
};

class InputSystem;

class InputPlayer {
 public:
  InputPlayer(InputSystem& system, int id) : system_(system), id_(id) {}
  int id() const { return id_; }

  bool GetButton(int actionId) const { return ActionHeld(actionId, false); }
  bool GetButtonDown(int actionId) const { return ActionHeld(actionId, false) && !ActionHeld(actionId, true); }
  bool GetButtonUp(int actionId) const { return !ActionHeld(actionId, false) && ActionHeld(actionId, true); }
  float GetAxis(int actionId) const;
  bool GetButton(const std::string& action) const;
  bool GetButtonDown(const std::string& action) const;
  bool GetButtonUp(const std::string& action) const;
  float GetAxis(const std::string& action) const;

  // The sources that drive the action in this frame, in map order.
  std::vector<InputActionSource> GetCurrentInputSources(int actionId) const;
  std::vector<InputActionSource> GetCurrentInputSources(const std::string& action) const;
  bool IsCurrentInputSource(int actionId, ControllerType type) const;
  bool IsCurrentInputSource(const std::string& action, ControllerType type) const;

  // ---- Maps ----
  void AddMap(ActionElementMap map) { maps_.push_back(map); }
  // Removes the bindings that `match` picks and gives them back, in map order.
  std::vector<ActionElementMap> RemoveMapsWhere(const std::function<bool(const ActionElementMap&)>& match);
  const std::vector<ActionElementMap>& Maps() const { return maps_; }
  std::vector<const ActionElementMap*> MapsForAction(ControllerType type, int actionId) const;
  void SetMapsEnabled(bool enabled, int categoryId) { categoriesEnabled_[categoryId] = enabled; }
  // Category 0 is on until switched off; the others are off until switched on.
  bool AreMapsEnabled(int categoryId) const;

  // ---- Controllers ----
  const Controller& keyboard() const;
  const Controller& mouse() const;
  // The gamepads assigned to the player (all connected ones), in connection order.
  std::vector<const Controller*> Joysticks() const;
  int joystickCount() const { return static_cast<int>(Joysticks().size()); }

 private:
  bool ActionHeld(int actionId, bool previousFrame) const;
  bool ElementHeld(const ActionElementMap& map, const Controller& controller, bool previousFrame) const;
  std::vector<const Controller*> ControllersFor(const ActionElementMap& map) const;

  InputSystem& system_;
  int id_;
  std::vector<ActionElementMap> maps_;
  std::map<int, bool> categoriesEnabled_;
  friend class InputSystem;
};

class InputSystem {
 public:
  explicit InputSystem(engine::Runtime& runtime);
  ~InputSystem();
  InputSystem(const InputSystem&) = delete;

  // The package of the current runtime (latched into its frame on first use).
  static InputSystem& Get();
  // The package of the current runtime when one was made; never makes one.
  static InputSystem* Find();

  bool isReady() const { return ready_; }
  void SetReady(bool ready) { ready_ = ready; }

  // Player 0 exists; any other id has no player.
  InputPlayer* GetPlayer(int playerId) { return playerId == 0 ? &player_ : nullptr; }

  // ---- Actions ----
  // Adds the action (or answers the existing one of that name) and returns its id.
  int DefineAction(const std::string& name, InputActionType type = InputActionType::Button);
  const InputAction* GetAction(int id) const;
  const InputAction* GetAction(const std::string& name) const;
  // -1 for an unknown name. Counts look-ups, so tests can see that readers cache ids.
  int GetActionId(const std::string& name) const;
  int actionIdLookups() const { return actionIdLookups_; }

  // ---- Devices ----
  Controller& keyboard() { return keyboard_; }
  Controller& mouse() { return mouse_; }
  const Controller& keyboard() const { return keyboard_; }
  const Controller& mouse() const { return mouse_; }
  // A connected gamepad gets player 0's copy of the built-in gamepad maps, bound to its id.
  Controller& ConnectJoystick(const std::string& name, const std::string& hardwareIdentifier = "");
  void DisconnectJoystick(int controllerId);
  std::vector<const Controller*> Joysticks() const;
  Controller* FindJoystick(int controllerId);

  engine::Event<const ControllerStatusChangedEventArgs&> ControllerConnectedEvent;
  engine::Event<const ControllerStatusChangedEventArgs&> ControllerDisconnectedEvent;

  // ---- Map categories and built-in maps ----
  // Names the map category `id` (the menus' set is "UI", text entry "UI_INPUT").
  void DefineMapCategory(const std::string& name, int id) { categories_[name] = id; }
  // -1 for an unknown name.
  int GetMapCategoryId(const std::string& name) const {
    auto it = categories_.find(name);
    return it != categories_.end() ? it->second : -1;
  }
  // The built-in gamepad bindings every joystick starts with (controller id -1 in the template).
  void AddDefaultJoystickMap(ActionElementMap map) { defaultJoystickMaps_.push_back(map); }
  // The built-in bindings of `joystick` in a category, bound to its id; empty when there are none.
  std::vector<ActionElementMap> DefaultJoystickMaps(const Controller& joystick, int categoryId) const;

  // Runs before the devices latch, at the beginning of every frame (the scripted source).
  int AddFrameFeed(std::function<void(int frame)> feed);
  void RemoveFrameFeed(int id);

 private:
  void BeginFrame();

  engine::Runtime& runtime_;
  int hookId_ = 0;
  bool ready_ = true;
  InputPlayer player_;
  std::vector<InputAction> actions_;
  mutable int actionIdLookups_ = 0;
  Controller keyboard_{ControllerType::Keyboard, 0, "Keyboard"};
  Controller mouse_{ControllerType::Mouse, 0, "Mouse"};
  std::vector<std::unique_ptr<Controller>> joysticks_;
  int nextJoystickId_ = 0;
  std::map<int, std::function<void(int)>> feeds_;
  int nextFeedId_ = 1;
  std::map<std::string, int> categories_;
  std::vector<ActionElementMap> defaultJoystickMaps_;
};

// The package's store of the player's bindings, a component in the scene; saving is counted.
class PlayerDataStore : public engine::Component {
 public:
  // The store of the loaded scenes, or none.
  static PlayerDataStore* Find();
  void Save(const InputPlayer& player) {
    ++saves;
    savedMaps = player.Maps();
  }
  int saves = 0;
  std::vector<ActionElementMap> savedMaps;
};

// A script of device changes by frame number, fed at the beginning of each frame.
class ScriptedInputSource {
 public:
  explicit ScriptedInputSource(InputSystem& system);
  ~ScriptedInputSource();
  ScriptedInputSource(const ScriptedInputSource&) = delete;

  // Runs `change` when frame `frame` begins (before its readers).
  ScriptedInputSource& At(int frame, std::function<void(InputSystem&)> change);
  ScriptedInputSource& Key(int frame, int keyCode, bool held);
  ScriptedInputSource& MouseButton(int frame, int index, bool held);
  ScriptedInputSource& MousePosition(int frame, engine::Vec2 position);

 private:
  InputSystem& system_;
  int feedId_;
  std::multimap<int, std::function<void(InputSystem&)>> script_;
};

}  // namespace platform
