/*
 * Turns raw device changes into per-frame state and answers action queries against it. InputSystem
 * owns the devices and hooks into the runtime's frame; its BeginFrame runs the feeds first and
 * then latches the devices, so what a feed sets is readable in that same frame. InputPlayer holds
 * no input state of its own: a query walks the maps, skips disabled ones and switched-off
 * categories, resolves each remaining map to devices, and reads their latched values.
 * ScriptedInputSource is one such feed, keyed by frame number.
 */
#include "platform/input/InputMapping.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// An axis element counts as pressed for a button read beyond half its travel.
constexpr float kAxisAsButtonThreshold = 0.5f;
}  // namespace

// ---- Controller ----

float Controller::GetAxisRaw(int axisIndex) const {
  // The axis list grows as axes are first set, so an index beyond it is an ordinary case and reads
  // as 0.
  return axisIndex >= 0 && axisIndex < static_cast<int>(currentAxes_.size()) ? currentAxes_[axisIndex] : 0.0f;
}

void Controller::SetAxis(int axisIndex, float value) {
  if (axisIndex < 0) return;
  // Any gap below a new index is filled with zeros: SetAxis(2, 3.0f) on a fresh device leaves {0,
  // 0, 1}, the value being clamped too.
  if (static_cast<int>(pendingAxes_.size()) <= axisIndex) pendingAxes_.resize(axisIndex + 1, 0.0f);
  pendingAxes_[axisIndex] = std::clamp(value, -1.0f, 1.0f);
}

// The copy to previous_ has to come before the merge, or went-down and went-up would compare a
// frame with itself. pending_ holds only changes, so a button that was not fed keeps its state,
// and the last SetButton for an id before the latch wins. Pending axes are not cleared: an axis
// stays at its last fed value until set again.
void Controller::BeginFrame() {
  previous_ = current_;
  for (const auto& [id, held] : pending_) current_[id] = held;
  pending_.clear();
  previousAxes_ = currentAxes_;
  if (currentAxes_.size() < pendingAxes_.size()) currentAxes_.resize(pendingAxes_.size(), 0.0f);
  for (std::size_t i = 0; i < pendingAxes_.size(); ++i) currentAxes_[i] = pendingAxes_[i];
  previousPosition_ = currentPosition_;
  currentPosition_ = pendingPosition_;
}

// The bound is taken from the chosen frame's list, because the previous one is shorter in the
// frame where an axis first appears.
float Controller::AxisOf(int axisIndex, bool previousFrame) const {
  const auto& axes = previousFrame ? previousAxes_ : currentAxes_;
  return axisIndex >= 0 && axisIndex < static_cast<int>(axes.size()) ? axes[axisIndex] : 0.0f;
}

// ---- InputPlayer ----

std::vector<const Controller*> InputPlayer::ControllersFor(const ActionElementMap& map) const {
  // Keyboard and mouse maps ignore controllerId. A gamepad map with a negative id reaches every
  // connected pad, otherwise only the pad with that id. An empty result means the map contributes
  // nothing.
  std::vector<const Controller*> out;
  switch (map.controllerType) {
    case ControllerType::Keyboard: out.push_back(&system_.keyboard()); break;
    case ControllerType::Mouse: out.push_back(&system_.mouse()); break;
    case ControllerType::Joystick:
      for (const Controller* js : system_.Joysticks())
        if (map.controllerId < 0 || js->id() == map.controllerId) out.push_back(js);
      break;
    default: break;
  }
  return out;
}

bool InputPlayer::AreMapsEnabled(int categoryId) const {
  auto it = categoriesEnabled_.find(categoryId);
  return it == categoriesEnabled_.end() ? categoryId == 0 : it->second;
}

bool InputPlayer::ElementHeld(const ActionElementMap& map, const Controller& controller, bool previousFrame) const {
  // The sign of axisContribution picks the direction that counts as pressed. With -1, a raw value
  // of -0.6 gives 0.6 and is held, while 0.6 gives -0.6 and is not.
  if (map.elementType == ControllerElementType::Axis)
    return controller.AxisOf(map.elementIdentifierId, previousFrame) * map.axisContribution >= kAxisAsButtonThreshold;
  return previousFrame ? controller.WasHeld(map.elementIdentifierId) : controller.GetButtonById(map.elementIdentifierId);
}

// One held binding is enough. Both frames are judged by the maps and categories as they are now;
// only the device state is historical. Switching on a category while its button is already held
// for two frames therefore gives no GetButtonDown, nor does pressing a second binding of an action
// already held.
bool InputPlayer::ActionHeld(int actionId, bool previousFrame) const {
  // Unknown names arrive here as -1, which is also the default actionId of a map, so without this
  // check they would match unassigned maps.
  if (actionId < 0) return false;
  for (const auto& map : maps_) {
    if (map.actionId != actionId || !map.enabled || !AreMapsEnabled(map.categoryId)) continue;
    for (const Controller* c : ControllersFor(map))
      if (ElementHeld(map, *c, previousFrame)) return true;
  }
  return false;
}

// Contributions of all active bindings add up before the clamp. Keys bound with +1 and -1 cancel
// to 0 when both are held; a stick at 0.6 plus the +1 key makes 1.6 and reads as 1.
float InputPlayer::GetAxis(int actionId) const {
  if (actionId < 0) return 0.0f;
  float sum = 0.0f;
  for (const auto& map : maps_) {
    if (map.actionId != actionId || !map.enabled || !AreMapsEnabled(map.categoryId)) continue;
    for (const Controller* c : ControllersFor(map)) {
      if (map.elementType == ControllerElementType::Axis)
        sum += c->GetAxisRaw(map.elementIdentifierId) * map.axisContribution;
      else if (c->GetButtonById(map.elementIdentifierId))
        sum += map.axisContribution;
    }
  }
  return std::clamp(sum, -1.0f, 1.0f);
}

// The name overloads search the action list on each call and raise the look-up count; frequent
// readers should keep the id.
bool InputPlayer::GetButton(const std::string& action) const { return GetButton(system_.GetActionId(action)); }
bool InputPlayer::GetButtonDown(const std::string& action) const { return GetButtonDown(system_.GetActionId(action)); }
bool InputPlayer::GetButtonUp(const std::string& action) const { return GetButtonUp(system_.GetActionId(action)); }
float InputPlayer::GetAxis(const std::string& action) const { return GetAxis(system_.GetActionId(action)); }

std::vector<InputActionSource> InputPlayer::GetCurrentInputSources(int actionId) const {
  std::vector<InputActionSource> out;
  if (actionId < 0) return out;
  for (const auto& map : maps_) {
    if (map.actionId != actionId || !map.enabled || !AreMapsEnabled(map.categoryId)) continue;
    for (const Controller* c : ControllersFor(map)) {
      // Any non-zero axis value counts as a source here, so a stick at 0.1 is listed although
      // GetButton needs half travel.
      const bool active = map.elementType == ControllerElementType::Axis
                              ? std::fabs(c->GetAxisRaw(map.elementIdentifierId)) > 0.0f
                              : c->GetButtonById(map.elementIdentifierId);
      // The entry points into maps_ and at the live device. Adding or removing maps, or
      // disconnecting the pad, can leave it dangling, so use it at once and don't store it.
      if (active) out.push_back({c->type(), c, &map});
    }
  }
  return out;
}

std::vector<InputActionSource> InputPlayer::GetCurrentInputSources(const std::string& action) const {
  return GetCurrentInputSources(system_.GetActionId(action));
}

bool InputPlayer::IsCurrentInputSource(int actionId, ControllerType type) const {
  for (const auto& s : GetCurrentInputSources(actionId))
    if (s.controllerType == type) return true;
  return false;
}

bool InputPlayer::IsCurrentInputSource(const std::string& action, ControllerType type) const {
  return IsCurrentInputSource(system_.GetActionId(action), type);
}

// Disabled maps and switched-off categories are included, unlike in the action queries. The
// pointers lead into maps_ and last only until the maps change.
std::vector<const ActionElementMap*> InputPlayer::MapsForAction(ControllerType type, int actionId) const {
  std::vector<const ActionElementMap*> out;
  for (const auto& map : maps_)
    if (map.controllerType == type && map.actionId == actionId) out.push_back(&map);
  return out;
}

const Controller& InputPlayer::keyboard() const { return system_.keyboard(); }
const Controller& InputPlayer::mouse() const { return system_.mouse(); }
std::vector<const Controller*> InputPlayer::Joysticks() const { return system_.Joysticks(); }

// ---- InputSystem ----

InputSystem::InputSystem(engine::Runtime& runtime) : runtime_(runtime), player_(*this, 0) {
  // The hook captures this, so the object must stay at its address and the destructor must remove
  // the hook.
  hookId_ = runtime_.AddPhaseHook(engine::FramePhase::Physics, [this] { BeginFrame(); });
}

InputSystem::~InputSystem() { runtime_.RemovePhaseHook(hookId_); }

InputSystem& InputSystem::Get() { return engine::Runtime::Current().Service<InputSystem>(); }

InputSystem* InputSystem::Find() {
  return engine::Runtime::HasCurrent() ? engine::Runtime::Current().FindService<InputSystem>() : nullptr;
}

int InputSystem::DefineAction(const std::string& name, InputActionType type) {
  // An existing action keeps its first type; the type passed in is ignored.
  if (const InputAction* existing = GetAction(name)) return existing->id;
  // The id is the index in actions_, which GetAction(int) relies on. Removing or reordering
  // entries would break ids that callers have cached.
  const int id = static_cast<int>(actions_.size());
  actions_.push_back({id, name, type});
  return id;
}

const InputAction* InputSystem::GetAction(int id) const {
  return id >= 0 && id < static_cast<int>(actions_.size()) ? &actions_[id] : nullptr;
}

const InputAction* InputSystem::GetAction(const std::string& name) const {
  for (const auto& a : actions_)
    if (a.name == name) return &a;
  return nullptr;
}

int InputSystem::GetActionId(const std::string& name) const {
  ++actionIdLookups_;
  const InputAction* action = GetAction(name);
  return action ? action->id : -1;
}

Controller& InputSystem::ConnectJoystick(const std::string& name, const std::string& hardwareIdentifier) {
  // Ids only count up, so a pad connected later never picks up maps bound to one that has gone.
  // Holding pads by unique_ptr keeps a Controller's address steady when the list grows.
  joysticks_.push_back(std::make_unique<Controller>(ControllerType::Joystick, nextJoystickId_++, name));
  Controller& js = *joysticks_.back();
  js.SetHardwareIdentifier(hardwareIdentifier);
  // The loop variable is a copy, so the template keeps its own controller id for the next pad.
  for (ActionElementMap map : defaultJoystickMaps_) {
    map.controllerId = js.id();
    player_.AddMap(map);
  }
  // Raised after the maps are added, so a listener already finds the pad's bindings.
  ControllerConnectedEvent.Raise({js.name(), js.id(), ControllerType::Joystick});
  return js;
}

std::vector<ActionElementMap> InputSystem::DefaultJoystickMaps(const Controller& joystick, int categoryId) const {
  std::vector<ActionElementMap> maps;
  for (ActionElementMap map : defaultJoystickMaps_)
    if (map.categoryId == categoryId) {
      map.controllerId = joystick.id();
      maps.push_back(map);
    }
  return maps;
}

PlayerDataStore* PlayerDataStore::Find() {
  if (!engine::Runtime::HasCurrent()) return nullptr;
  for (PlayerDataStore* store : engine::Runtime::Current().FindAll<PlayerDataStore>(false)) return store;
  return nullptr;
}

void InputSystem::DisconnectJoystick(int controllerId) {
  auto it = std::find_if(joysticks_.begin(), joysticks_.end(), [&](const auto& j) { return j->id() == controllerId; });
  if (it == joysticks_.end()) return;
  // The name is copied before the erase destroys the controller; listeners then run with the pad
  // already out of the list.
  const ControllerStatusChangedEventArgs args{(*it)->name(), controllerId, ControllerType::Joystick};
  joysticks_.erase(it);
  ControllerDisconnectedEvent.Raise(args);
}

std::vector<const Controller*> InputSystem::Joysticks() const {
  std::vector<const Controller*> out;
  for (const auto& j : joysticks_) out.push_back(j.get());
  return out;
}

Controller* InputSystem::FindJoystick(int controllerId) {
  for (auto& j : joysticks_)
    if (j->id() == controllerId) return j.get();
  return nullptr;
}

int InputSystem::AddFrameFeed(std::function<void(int)> feed) {
  // Ids rise and feeds_ is ordered by id, so feeds run in the order they were added.
  const int id = nextFeedId_++;
  feeds_.emplace(id, std::move(feed));
  return id;
}

void InputSystem::RemoveFrameFeed(int id) { feeds_.erase(id); }

void InputSystem::BeginFrame() {
  const int frame = runtime_.frameCount();
  // Iterating over a copy lets a feed add or remove feeds without invalidating the loop; such
  // changes count from the next frame.
  auto feeds = feeds_;
  for (auto& [id, feed] : feeds) feed(frame);
  keyboard_.BeginFrame();
  mouse_.BeginFrame();
  for (auto& j : joysticks_) j->BeginFrame();
}

// ---- ScriptedInputSource ----

ScriptedInputSource::ScriptedInputSource(InputSystem& system) : system_(system) {
  feedId_ = system_.AddFrameFeed([this](int frame) {
    // Equal keys in a multimap keep insertion order, so several changes for one frame run in the
    // order they were scripted.
    auto [first, last] = script_.equal_range(frame);
    for (auto it = first; it != last; ++it) it->second(system_);
  });
}

ScriptedInputSource::~ScriptedInputSource() { system_.RemoveFrameFeed(feedId_); }

ScriptedInputSource& ScriptedInputSource::At(int frame, std::function<void(InputSystem&)> change) {
  script_.emplace(frame, std::move(change));
  return *this;
}

ScriptedInputSource& ScriptedInputSource::Key(int frame, int keyCode, bool held) {
  // The state lasts until changed: Key(10, k, true) and Key(12, k, false) give went-down in frame
  // 10, held in 10 and 11, and went-up in 12.
  return At(frame, [keyCode, held](InputSystem& s) { s.keyboard().SetButton(keyCode, held); });
}

ScriptedInputSource& ScriptedInputSource::MouseButton(int frame, int index, bool held) {
  return At(frame, [index, held](InputSystem& s) { s.mouse().SetButton(index, held); });
}

ScriptedInputSource& ScriptedInputSource::MousePosition(int frame, engine::Vec2 position) {
  return At(frame, [position](InputSystem& s) { s.mouse().SetPosition(position); });
}

std::vector<ActionElementMap> InputPlayer::RemoveMapsWhere(const std::function<bool(const ActionElementMap&)>& match) {
  std::vector<ActionElementMap> removed;
  // The predicate runs once per map, in order, so `match` may carry state, as when a caller wants
  // only the first hit.
  std::erase_if(maps_, [&](const ActionElementMap& m) {
    if (!match(m)) return false;
    removed.push_back(m);
    return true;
  });
  return removed;
}

}  // namespace platform
