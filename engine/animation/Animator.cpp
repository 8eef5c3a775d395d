/*
 * Plays layered state machines described by a shared controller and calls behaviours, clip event
 * receivers and IK receivers along the way. Bind copies the controller's defaults into
 * per-animator values and layer states; AnimationSystem then updates each registered, enabled
 * animator once per step. An update enters new states, advances time, raises events, ends or
 * starts blends, and finally runs the IK pass. Callbacks may rebind, disable or destroy the
 * animator, so a generation counter is checked after them and the pass stops when it no longer
 * matches. Condition lookups are cached against the controller's parameter stamp.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/ComponentCast.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/services/Hash.h"

namespace engine {

namespace {

// Gives the word used in the wrong-type warning of ParamIndex; a value outside the enum gives a
// question mark.
const char* TypeWord(AnimatorControllerParameterType t) {
  switch (t) {
    case AnimatorControllerParameterType::Float:
      return "float";
    case AnimatorControllerParameterType::Int:
      return "int";
    case AnimatorControllerParameterType::Bool:
      return "bool";
    case AnimatorControllerParameterType::Trigger:
      return "trigger";
  }
  return "?";
}

// A list kept by its owner between calls for its storage; a call made while it is in use (a
// callback running the same pass again) gets a list of its own.
template <class T>
class ReusedList {
 public:
  // own_ records which user took the kept list. An outer pass takes it and sets the flag; a nested
  // pass sees the flag, works on nested_ and leaves the flag alone, so the outer pass still holds
  // the list when the nested one ends.
  ReusedList(std::vector<T>& kept, bool& inUse) : list_(inUse ? nested_ : kept), inUse_(inUse), own_(!inUse) {
    if (own_) inUse_ = true;
  }
  // clear() drops the elements but keeps the vector's capacity, which is what lets the next call
  // fill the kept list without allocating.
  ~ReusedList() {
    list_.clear();
    if (own_) inUse_ = false;
  }
  // A copy would refer to the same list and release the flag a second time while the first user
  // might still be working.
  ReusedList(const ReusedList&) = delete;
  std::vector<T>& list() { return list_; }

 private:
  std::vector<T> nested_;
  std::vector<T>& list_;
  bool& inUse_;
  bool own_;
};

}  // namespace

// A condition's parameter index as found for its name, used only while the condition still names
// it and the controller's parameters keep the stamp they were resolved under. The names lie in
// one buffer and the conditions in one list, so a frame's checks read few cache lines.
struct Animator::ResolvedTransition {
  // Conditions of a transition lie next to each other: after one with two conditions and one with
  // three, the entries are first 0, count 2 and first 2, count 3.
  std::uint32_t first = 0;  // into conditions
  std::uint32_t count = 0;
};

// Mirrors the controller's layers, states and transitions by position, so the indices used to walk
// the controller also find the entries here.
struct Animator::Resolution {
  struct Condition {
    std::uint32_t nameAt = 0;  // into names
    std::uint32_t nameSize = 0;
    // Stays negative when the controller has no parameter of that name; ConditionHolds then treats
    // the condition as not met.
    int index = -1;
  };
  struct Layer {
    std::vector<ResolvedTransition> any;
    std::vector<std::vector<ResolvedTransition>> states;
  };
  // The controller's parameter stamp at the time of resolving. A different stamp makes all the
  // stored indices unusable at once.
  std::uint64_t stamp = 0;
  std::string names;
  std::vector<Condition> conditions;
  std::vector<Layer> layers;

  // The names are joined without separators, so the size has to match before the bytes are
  // compared.
  bool Names(const Condition& r, const std::string& name) const {
    return r.nameSize == name.size() && std::memcmp(names.data() + r.nameAt, name.data(), name.size()) == 0;
  }
};

// One hash serves parameters, states and the audio service's sound ids.
int Animator::StringToHash(const std::string& name) { return StringHashInt(name); }

// Accepts either the state's own name or the layer-qualified one: "Run" and "Base.Run" both match
// state Run of layer Base.
bool AnimatorStateInfo::IsName(const std::string& name) const {
  int h = Animator::StringToHash(name);
  return h == shortNameHash || h == fullPathHash;
}

bool AnimatorStateInfo::IsTag(const std::string& tag) const { return Animator::StringToHash(tag) == tagHash; }

// ---- Binding ------------------------------------------------------------------------------------

Animator::Animator() = default;

// Only stores the controller. Layers and values do not exist until Bind runs, from OnEnable,
// SetController or Rebind.
Animator::Animator(AnimatorControllerPtr controller) : controller_(std::move(controller)) {}

// Copies the settings and shares the controller, but not the playing state: values, layers and
// behaviour instances belong to one animator and are made anew when the copy binds.
Animator::Animator(const Animator& other)
    : Component(other),
      speed(other.speed),
      updateMode(other.updateMode),
      keepAnimatorStateOnDisable(other.keepAnimatorStateOnDisable),
      fireEvents(other.fireEvents),
      controller_(other.controller_) {}

// Defined here because destroying the resolution table needs the complete Resolution type, which
// only this source has.
Animator::~Animator() = default;

void Animator::SetController(AnimatorControllerPtr controller) {
  controller_ = std::move(controller);
  Bind();
}

void Animator::Rebind() { Bind(); }

// Throws away the playing state and rebuilds it from the controller: parameters return to defaults
// and layers to their default states. The generation goes up first, so that an update or callback
// loop already under way sees the change through StillBound and stops before it uses the replaced
// layers.
void Animator::Bind() {
  ++generation_;
  // Behaviours may be running a callback that caused this bind: keep them alive until the update ends.
  for (auto& ls : layers_)
    for (auto& per : ls.behaviours)
      for (auto& b : per) retired_.push_back(std::move(b));
  layers_.clear();
  values_.clear();
  behaviourOrder_.clear();
  hashes_.clear();
  if (controller_) {
    for (auto& p : controller_->parameters()) {
      ParamValue v;
      v.f = p.defaultFloat;
      v.i = p.defaultInt;
      // Only a Bool takes its default; a trigger starts unset.
      v.b = p.type == AnimatorControllerParameterType::Bool ? p.defaultBool : false;
      values_.push_back(v);
    }
    int li = 0;
    for (auto& layer : controller_->layers()) {
      LayerState ls;
      // An out-of-range default is pulled to the nearest state: in a layer of three, 7 becomes 2
      // and -1 becomes 0. A layer without states skips this, since the clamp would have no valid
      // range.
      if (!layer.states.empty())
        ls.current = std::clamp(layer.defaultState, 0, static_cast<int>(layer.states.size()) - 1);
      ls.weight = li == 0 ? 1.0f : layer.defaultWeight;
      std::vector<StateHashes> hs;
      for (auto& s : layer.states) {
        // The factories run for each animator, so animators sharing a controller do not share
        // behaviour objects or what these remember.
        std::vector<std::unique_ptr<StateMachineBehaviour>> made;
        for (auto& factory : s.behaviours) {
          made.push_back(factory());
          // A plain pointer, valid until the next bind; ownership stays with the layer state.
          // Moving the unique_ptr afterwards does not move the behaviour itself.
          behaviourOrder_.push_back(made.back().get());
        }
        ls.behaviours.push_back(std::move(made));
        // Pushed in state order, so hashes_[layer][state] uses the controller's own indices.
        hs.push_back({StringToHash(s.name), StringToHash(layer.name + "." + s.name), StringToHash(s.tag)});
      }
      layers_.push_back(std::move(ls));
      hashes_.push_back(std::move(hs));
      ++li;
    }
  }
  ResolveConditions();
  // An animator bound while inactive stays uninitialised, so Update ignores it and OnEnable binds
  // it again.
  initialized_ = controller_ != nullptr && isActiveAndEnabled();
}

// Builds the table of parameter indices for the conditions of all transitions. Bind calls it, and
// Update calls it again when the parameter stamp has moved on.
void Animator::ResolveConditions() {
  if (!controller_) {
    resolution_.reset();
    return;
  }
  auto r = std::make_unique<Resolution>();
  r->stamp = controller_->parameterStamp();
  auto resolve = [&](const AnimatorStateTransition& t) {
    // The start index is taken before the loop appends, so it names this transition's first
    // condition.
    ResolvedTransition out{static_cast<std::uint32_t>(r->conditions.size()),
                           static_cast<std::uint32_t>(t.conditions.size())};
    for (const auto& c : t.conditions) {
      // The name offset is read before the name is appended. With "Speed" and then "Jump" the
      // entries are offset 0, size 5 and offset 5, size 4.
      r->conditions.push_back({static_cast<std::uint32_t>(r->names.size()), static_cast<std::uint32_t>(c.parameter.size()),
                               controller_->FindParameter(StringToHash(c.parameter))});
      r->names += c.parameter;
    }
    return out;
  };
  for (const auto& layer : controller_->layers()) {
    Resolution::Layer rl;
    for (const auto& t : layer.anyStateTransitions) rl.any.push_back(resolve(t));
    for (const auto& state : layer.states) {
      std::vector<ResolvedTransition> per;
      for (const auto& t : state.transitions) per.push_back(resolve(t));
      rl.states.push_back(std::move(per));
    }
    r->layers.push_back(std::move(rl));
  }
  // Replacing the table invalidates the pointers that Resolved returned earlier.
  resolution_ = std::move(r);
}

// Binds on each enable unless the state is to be kept, and even then if no valid bind exists yet.
void Animator::OnEnable() {
  AnimationSystem::Get().Register(*this);
  if (!initialized_ || !keepAnimatorStateOnDisable) Bind();
}

void Animator::OnDisable() {
  // The service is looked up with a call that may give null, so disabling also works when there is
  // no AnimationSystem to leave.
  if (auto* sys = Runtime::Current().FindService<AnimationSystem>()) sys->Unregister(*this);
  // This also makes StillBound false, so a callback that disables the animator ends the running
  // update. With the state kept, the update goes on.
  if (!keepAnimatorStateOnDisable) initialized_ = false;
}

// ---- Parameters ---------------------------------------------------------------------------------

const std::vector<AnimatorControllerParameter>& Animator::parameters() const {
  // Static because a reference is returned: the empty list must outlive the call.
  static const std::vector<AnimatorControllerParameter> none;
  return controller_ ? controller_->parameters() : none;
}

// Unlike the getters and setters, this asks without logging, so it suits a parameter that may be
// absent.
bool Animator::HasParameter(const std::string& name, AnimatorControllerParameterType type) const {
  if (!controller_) return false;
  int i = controller_->FindParameter(StringToHash(name));
  return i >= 0 && controller_->parameters()[i].type == type;
}

// The common gate of the parameter accessors: turns an id into an index into values_, or returns
// -1 for an unknown id or a wrong type after logging a warning.
int Animator::ParamIndex(int id, AnimatorControllerParameterType want, const std::string* name) const {
  // values_ gets its size in Bind. While the counts differ, every accessor is refused without a
  // warning: sets do nothing and gets return false or zero.
  if (!controller_ || values_.size() != controller_->parameters().size()) return -1;
  int i = controller_->FindParameter(id);
  // The label is made only for a warning: parameters are set by name many times a frame.
  auto label = [&] { return name ? *name : std::to_string(id); };
  if (i < 0) {
    Log::Warning("Animator parameter " + label() + " does not exist on " + GetName(), this);
    return -1;
  }
  if (controller_->parameters()[i].type != want) {
    Log::Warning("Animator parameter " + label() + " of " + GetName() + " is not a " + TypeWord(want), this);
    return -1;
  }
  return i;
}

void Animator::SetBool(int id, bool value, const std::string* name) {
  int i = ParamIndex(id, AnimatorControllerParameterType::Bool, name);
  if (i >= 0) values_[i].b = value;
}
bool Animator::GetBool(int id, const std::string* name) const {
  int i = ParamIndex(id, AnimatorControllerParameterType::Bool, name);
  return i >= 0 && values_[i].b;
}
void Animator::SetInteger(int id, int value, const std::string* name) {
  int i = ParamIndex(id, AnimatorControllerParameterType::Int, name);
  if (i >= 0) values_[i].i = value;
}
int Animator::GetInteger(int id, const std::string* name) const {
  int i = ParamIndex(id, AnimatorControllerParameterType::Int, name);
  return i >= 0 ? values_[i].i : 0;
}
void Animator::SetFloat(int id, float value, const std::string* name) {
  int i = ParamIndex(id, AnimatorControllerParameterType::Float, name);
  if (i >= 0) values_[i].f = value;
}
float Animator::GetFloat(int id, const std::string* name) const {
  int i = ParamIndex(id, AnimatorControllerParameterType::Float, name);
  return i >= 0 ? values_[i].f : 0.0f;
}
// A trigger shares the bool slot of ParamValue. It stays set until a transition that tests it is
// taken, it is set to false, or the animator binds again.
void Animator::SetTriggerValue(int id, bool value, const std::string* name) {
  int i = ParamIndex(id, AnimatorControllerParameterType::Trigger, name);
  if (i >= 0) values_[i].b = value;
}
bool Animator::IsTriggerSet(const std::string& name) const {
  std::string n = name;
  int i = ParamIndex(StringToHash(name), AnimatorControllerParameterType::Trigger, &n);
  return i >= 0 && values_[i].b;
}

// ---- Layers and state info ----------------------------------------------------------------------

int Animator::layerCount() const { return static_cast<int>(layers_.size()); }

std::string Animator::GetLayerName(int layerIndex) const {
  if (!controller_ || layerIndex < 0 || layerIndex >= controller_->layerCount()) return {};
  return controller_->layers()[layerIndex].name;
}

int Animator::GetLayerIndex(const std::string& layerName) const {
  if (!controller_) return -1;
  for (int i = 0; i < controller_->layerCount(); ++i)
    if (controller_->layers()[i].name == layerName) return i;
  return -1;
}

float Animator::GetLayerWeight(int layerIndex) const {
  if (layerIndex < 0 || layerIndex >= layerCount()) return 0.0f;
  return layers_[layerIndex].weight;
}

// Weights outside 0 to 1 are pulled in, so 1.7 is stored as 1; an index out of range is ignored.
void Animator::SetLayerWeight(int layerIndex, float weight) {
  if (layerIndex <= 0 || layerIndex >= layerCount()) return;  // the first layer always weighs 1
  layers_[layerIndex].weight = std::clamp(weight, 0.0f, 1.0f);
}

// Builds a snapshot from a state's time in seconds. A negative state index, as when no blend is
// running, gives the default info.
AnimatorStateInfo Animator::InfoOf(int layerIndex, int stateIndex, float stateTime) const {
  AnimatorStateInfo info;
  if (stateIndex < 0) return info;
  const AnimatorState& s = controller_->layers()[layerIndex].states[stateIndex];
  const StateHashes& h = hashes_[layerIndex][stateIndex];
  info.shortNameHash = h.shortName;
  info.fullPathHash = h.fullPath;
  info.tagHash = h.tag;
  info.length = s.length();
  // Not wrapped for loops: 5 s into a 2 s looping clip gives 2.5, the whole part being completed
  // cycles. A state without length reports 0.
  info.normalizedTime = info.length > 0.0f ? stateTime / info.length : 0.0f;
  info.speed = s.speed;
  info.loop = s.clip && s.clip->isLooping();
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
  if (layerIndex < 0 || layerIndex >= layerCount()) return {};
  const auto& ls = layers_[layerIndex];
  return InfoOf(layerIndex, ls.current, ls.currentTime);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layerIndex) const {
  if (layerIndex < 0 || layerIndex >= layerCount()) return {};
  const auto& ls = layers_[layerIndex];
  return InfoOf(layerIndex, ls.next, ls.nextTime);
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layerIndex) const {
  AnimatorTransitionInfo info;
  if (!IsInTransition(layerIndex)) return info;
  const auto& ls = layers_[layerIndex];
  info.duration = ls.transitionDuration;
  // 0.1 s into a 0.4 s blend gives 0.25. A blend without duration counts as complete, which also
  // avoids dividing by zero.
  info.normalizedTime =
      ls.transitionDuration > 0.0f ? std::min(1.0f, ls.transitionElapsed / ls.transitionDuration) : 1.0f;
  info.destinationShortNameHash = hashes_[layerIndex][ls.next].shortName;
  return info;
}

bool Animator::IsInTransition(int layerIndex) const {
  return layerIndex >= 0 && layerIndex < layerCount() && layers_[layerIndex].next >= 0;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layerIndex) const {
  if (layerIndex < 0 || layerIndex >= layerCount() || layers_[layerIndex].current < 0) return {};
  const auto& ls = layers_[layerIndex];
  const auto& s = controller_->layers()[layerIndex].states[ls.current];
  if (!s.clip) return {};
  // The two clips of a blend share a weight of 1: a quarter of the way through, the current clip
  // has 0.75 and the next one 0.25.
  float w = IsInTransition(layerIndex) ? 1.0f - GetAnimatorTransitionInfo(layerIndex).normalizedTime : 1.0f;
  return {{s.clip, w}};
}

std::vector<AnimatorClipInfo> Animator::GetNextAnimatorClipInfo(int layerIndex) const {
  if (!IsInTransition(layerIndex)) return {};
  const auto& s = controller_->layers()[layerIndex].states[layers_[layerIndex].next];
  if (!s.clip) return {};
  return {{s.clip, GetAnimatorTransitionInfo(layerIndex).normalizedTime}};
}

bool Animator::HasState(int layerIndex, int stateShortNameHash) const {
  if (layerIndex < 0 || layerIndex >= layerCount()) return false;
  // Only the short name is compared, so the hash of a layer-qualified name is not found here.
  for (auto& h : hashes_[layerIndex])
    if (h.shortName == stateShortNameHash) return true;
  return false;
}

// Switches to a state at once, without a blend. A negative layer index searches the layers in
// order and takes the first that has the state. Returns false when none has it, or when an exit
// callback leaves the animator unbound.
bool Animator::Play(const std::string& stateName, int layerIndex, float normalizedTime) {
  if (!controller_) return false;
  int li = -1, si = -1;
  for (int l = 0; l < layerCount(); ++l) {
    if (layerIndex >= 0 && l != layerIndex) continue;
    si = controller_->layers()[l].IndexOf(stateName);
    if (si >= 0) {
      li = l;
      break;
    }
  }
  if (li < 0) return false;
  auto& ls = layers_[li];
  // Only states whose enter callback has run get an exit callback, which keeps the two paired.
  int oldCurrent = ls.currentEntered ? ls.current : -1;
  int oldNext = ls.nextEntered ? ls.next : -1;
  // The blend is dropped before the callbacks, so they already see the animator out of transition.
  ls.next = -1;
  ls.nextEntered = false;
  // After a false result the layers may have been rebuilt, so ls must not be used again.
  if (oldNext >= 0 && !CallExit(li, oldNext, ls.nextTime)) return false;
  if (oldCurrent >= 0 && !CallExit(li, oldCurrent, layers_[li].currentTime)) return false;
  auto& again = layers_[li];
  const AnimatorState& s = controller_->layers()[li].states[si];
  again.current = si;
  // normalizedTime is a fraction of the state's length: 0.5 of a 2 s state starts at 1 s.
  again.currentTime = normalizedTime * s.length();
  // The enter callback is left to the next Update, and the fresh mark lets that update raise an
  // event lying exactly on the start time.
  again.currentEntered = false;
  again.currentFresh = true;
  again.transitionElapsed = 0.0f;
  again.transitionDuration = 0.0f;
  return true;
}

// ---- Conditions ---------------------------------------------------------------------------------

const Animator::ResolvedTransition* Animator::Resolved(int layerIndex, int stateIndex,
                                                      std::size_t transitionIndex) const {
  // A null result means there is no entry for this position; ConditionParameter then looks the
  // name up instead. A negative state index selects the layer's any-state transitions.
  if (!resolution_ || layerIndex < 0 || static_cast<std::size_t>(layerIndex) >= resolution_->layers.size())
    return nullptr;
  const Resolution::Layer& rl = resolution_->layers[layerIndex];
  if (stateIndex < 0) return transitionIndex < rl.any.size() ? &rl.any[transitionIndex] : nullptr;
  if (static_cast<std::size_t>(stateIndex) >= rl.states.size()) return nullptr;
  const auto& per = rl.states[stateIndex];
  return transitionIndex < per.size() ? &per[transitionIndex] : nullptr;
}

int Animator::ConditionParameter(const AnimatorCondition& c, const ResolvedTransition* resolved,
                                 std::size_t at) const {
  // The stored index counts only while the stamp matches and the condition still has the name it
  // was resolved for. Otherwise the name is hashed and searched, which is slower but gives the
  // present index.
  if (resolved && at < resolved->count && resolution_->stamp == controller_->parameterStamp()) {
    const Resolution::Condition& r = resolution_->conditions[resolved->first + at];
    if (resolution_->Names(r, c.parameter)) return r.index;
  }
  return controller_->FindParameter(StringToHash(c.parameter));
}

// A parameter added after binding has no value until the animator binds again: its conditions
// do not hold (and no trigger of it is consumed).
bool Animator::ConditionHolds(const AnimatorCondition& c, int i) const {
  if (i < 0 || static_cast<std::size_t>(i) >= values_.size()) return false;
  const auto& p = controller_->parameters()[i];
  const ParamValue& v = values_[i];
  switch (p.type) {
    case AnimatorControllerParameterType::Bool:
    case AnimatorControllerParameterType::Trigger:
      // Bools and triggers know only If and IfNot; any other mode never holds.
      if (c.mode == AnimatorConditionMode::If) return v.b;
      if (c.mode == AnimatorConditionMode::IfNot) return !v.b;
      return false;
    case AnimatorControllerParameterType::Int:
      // The threshold is a float, so the integer is converted for the comparison; that is exact up
      // to a magnitude of 16,777,216.
      switch (c.mode) {
        case AnimatorConditionMode::Greater:
          return static_cast<float>(v.i) > c.threshold;
        case AnimatorConditionMode::Less:
          return static_cast<float>(v.i) < c.threshold;
        case AnimatorConditionMode::Equals:
          return static_cast<float>(v.i) == c.threshold;
        case AnimatorConditionMode::NotEqual:
          return static_cast<float>(v.i) != c.threshold;
        default:
          return false;
      }
    case AnimatorControllerParameterType::Float:
      // Floats support only Greater and Less; a condition with Equals on a float does not hold.
      if (c.mode == AnimatorConditionMode::Greater) return v.f > c.threshold;
      if (c.mode == AnimatorConditionMode::Less) return v.f < c.threshold;
      return false;
  }
  return false;
}

// Changes nothing, so it can be asked of many transitions. All conditions must hold; with neither
// conditions nor an exit time, the transition may fire at once.
bool Animator::TransitionMayFire(const AnimatorStateTransition& t, const ResolvedTransition* resolved,
                                 const LayerState& ls, int layerIndex) const {
  if (t.hasExitTime) {
    // The normalised time as the state info gives it.
    const float length = controller_->layers()[layerIndex].states[ls.current].length();
    const float nt = length > 0.0f ? ls.currentTime / length : 0.0f;
    // With a 2 s state and an exit time of 0.75 this passes from 1.5 s on. The time is not
    // wrapped, so it goes on passing in later loops.
    if (nt < t.exitTime) return false;
  }
  for (std::size_t k = 0; k < t.conditions.size(); ++k)
    if (!ConditionHolds(t.conditions[k], ConditionParameter(t.conditions[k], resolved, k))) return false;
  return true;
}

// Runs only for the transition chosen, so a trigger tested by a rejected transition stays set for
// a later update.
void Animator::ConsumeTriggers(const AnimatorStateTransition& t, const ResolvedTransition* resolved) {
  for (std::size_t k = 0; k < t.conditions.size(); ++k) {
    int i = ConditionParameter(t.conditions[k], resolved, k);
    if (i >= 0 && static_cast<std::size_t>(i) < values_.size() &&
        controller_->parameters()[i].type == AnimatorControllerParameterType::Trigger)
      values_[i].b = false;
  }
}

// ---- Callbacks ----------------------------------------------------------------------------------

bool Animator::StillBound(unsigned generation) const { return IsAlive() && initialized_ && generation_ == generation; }

// Calls the behaviours of one state in order. False means that a callback rebound, disabled or
// destroyed the animator: the caller has to return at once, because its references into layers_
// may be dangling.
template <class F>
bool Animator::CallBehaviours(int layerIndex, int stateIndex, float stateTime, F&& call) {
  if (layers_[layerIndex].behaviours[stateIndex].empty()) return true;
  unsigned gen = generation_;
  // Taken once before the calls, so the behaviours of a state all get the same snapshot even if
  // one of them changes the animator.
  AnimatorStateInfo info = InfoOf(layerIndex, stateIndex, stateTime);
  // Only a bind changes the state's behaviours, and after one the calls stop: while still bound
  // the list is the one the calls began with.
  for (std::size_t k = 0; k < layers_[layerIndex].behaviours[stateIndex].size(); ++k) {
    call(*layers_[layerIndex].behaviours[stateIndex][k], info);
    if (!StillBound(gen)) return false;
  }
  return true;
}

bool Animator::CallEnter(int layerIndex, int stateIndex, float stateTime) {
  return CallBehaviours(
      layerIndex, stateIndex, stateTime,
      [&](StateMachineBehaviour& b, const AnimatorStateInfo& info) { b.OnStateEnter(*this, info, layerIndex); });
}

// The time is passed in because EndTransition calls this after the layer has already taken over
// the next state's time.
bool Animator::CallExit(int layerIndex, int stateIndex, float stateTime) {
  return CallBehaviours(
      layerIndex, stateIndex, stateTime,
      [&](StateMachineBehaviour& b, const AnimatorStateInfo& info) { b.OnStateExit(*this, info, layerIndex); });
}

bool Animator::CallUpdate(int layerIndex, int stateIndex, float stateTime) {
  return CallBehaviours(
      layerIndex, stateIndex, stateTime,
      [&](StateMachineBehaviour& b, const AnimatorStateInfo& info) { b.OnStateUpdate(*this, info, layerIndex); });
}

bool Animator::FireEvent(const AnimationEvent& animationEvent) {
  if (!IsAlive()) return false;
  bool taken = false;
  // The receivers are gathered first, since one of them may add or remove components while
  // handling the event. A Ref gives null for a component destroyed in the meantime. Disabled
  // components are included, unlike in the IK pass.
  std::vector<Ref<Component>> targets;
  for (auto& c : sceneObject().components())
    if (c->IsAlive() && dynamic_cast<AnimationEventReceiver*>(c.get())) targets.emplace_back(c.get());
  // The loop does not stop at the first taker: each receiver is offered the event.
  for (auto& t : targets)
    if (Component* c = t.Get())
      if (dynamic_cast<AnimationEventReceiver*>(c)->OnAnimationEvent(animationEvent)) taken = true;
  if (!taken) {
    std::string clipName = animationEvent.clip ? animationEvent.clip->name() : std::string("none");
    Log::Error("Animation event " + animationEvent.functionName + " of clip " + clipName + " reached no receiver on " +
                   GetName(),
               this);
  }
  return taken;
}

// Raises the events in the span after from up to and including to; from itself counts only for a
// state just started. Spans of successive frames meet without overlap: with 0 to 0.1 and 0.1 to
// 0.2, an event at 0.1 fires once. Playing backwards raises none. False means the animator is no
// longer bound.
bool Animator::RaiseClipEvents(const AnimatorState& state, float from, float to, bool includeFrom) {
  if (!fireEvents || !state.clip || state.clip->events().empty() || to < from) return true;
  unsigned gen = generation_;
  const AnimationClip& clip = *state.clip;
  const float len = clip.length();
  auto inSpan = [&](float t) { return (t > from || (includeFrom && t == from)) && t <= to; };
  auto fire = [&](const AnimationEvent& e) {
    // The clip is filled in on a copy, so the event list held by the shared clip stays unchanged.
    AnimationEvent copy = e;
    copy.clip = &clip;
    FireEvent(copy);
    return StillBound(gen);
  };
  // Keep the clip alive while its events run (a callback may swap the controller).
  AnimationClipPtr hold = state.clip;
  if (clip.isLooping() && len > 0.0f) {
    // State time runs on across loops, so each cycle touched is tried. For a 1 s clip with an
    // event at 0.2, the span 0.9 to 2.3 covers cycles 0 to 2 and fires at 1.2 and 2.2.
    const int firstCycle = static_cast<int>(std::floor(from / len));
    const int lastCycle = static_cast<int>(std::floor(to / len));
    for (int k = firstCycle; k <= lastCycle; ++k)
      for (const auto& e : hold->events()) {
        float t = static_cast<float>(k) * len + e.time;
        if (inSpan(t) && !fire(e)) return false;
      }
    return true;
  }
  // Without looping the time still runs past the end, so events placed beyond the clip's length
  // are kept from firing.
  for (const auto& e : hold->events())
    if (e.time <= len && inSpan(e.time) && !fire(e)) return false;
  return true;
}

// ---- Frame step ---------------------------------------------------------------------------------

void Animator::BeginTransition(int layerIndex, int destination, float duration) {
  // Only sets up the blend. The caller runs the enter callback and marks the state as entered.
  auto& ls = layers_[layerIndex];
  ls.next = destination;
  ls.nextTime = 0.0f;
  ls.nextEntered = false;
  ls.nextFresh = true;
  ls.transitionElapsed = 0.0f;
  // A negative duration becomes zero, which ends the blend in the same update.
  ls.transitionDuration = std::max(0.0f, duration);
}

// Makes the next state current and then calls the old one's exit. The swap comes first so that the
// callback sees the new state and no blend; the old values are saved because the swap overwrites
// them.
bool Animator::EndTransition(int layerIndex) {
  auto& ls = layers_[layerIndex];
  int old = ls.current;
  float oldTime = ls.currentTime;
  bool oldEntered = ls.currentEntered;
  ls.current = ls.next;
  // Time and flags carry over: a state blended in for 0.3 s plays on from its own time, and is not
  // entered again.
  ls.currentTime = ls.nextTime;
  ls.currentEntered = ls.nextEntered;
  ls.currentFresh = ls.nextFresh;
  ls.next = -1;
  ls.nextEntered = false;
  ls.transitionElapsed = 0.0f;
  ls.transitionDuration = 0.0f;
  return !oldEntered || CallExit(layerIndex, old, oldTime);
}

void Animator::Update(float deltaTime) {
  if (!initialized_ || !controller_ || !IsAlive()) return;
  // Behaviours retired by a bind are freed only by an outermost update. A nested update, started
  // from a callback, could otherwise destroy the behaviour whose code is still running.
  if (updateDepth_ == 0) retired_.clear();
  if (!resolution_ || resolution_->stamp != controller_->parameterStamp()) ResolveConditions();
  ++updateDepth_;
  // The guard lowers the depth on each of the early returns below.
  struct Depth {
    int& d;
    ~Depth() { --d; }
  } depth{updateDepth_};
  const unsigned gen = generation_;
  // Speeds multiply: 0.02 s at animator speed 2 and state speed 0.5 advances the state by 0.02 s.
  const float scaled = deltaTime * speed;
  for (int li = 0; li < layerCount(); ++li) {
    const AnimatorControllerLayer& layer = controller_->layers()[li];
    if (layers_[li].current < 0) continue;
    // 1. Enter what was switched to since the last update.
    bool currentNew = false, nextNew = false;
    if (!layers_[li].currentEntered) {
      // Marked before the callback, so an update started from inside it does not enter the state
      // again.
      layers_[li].currentEntered = true;
      currentNew = true;
      if (!CallEnter(li, layers_[li].current, layers_[li].currentTime)) return;
    }
    if (layers_[li].next >= 0 && !layers_[li].nextEntered) {
      layers_[li].nextEntered = true;
      nextNew = true;
      if (!CallEnter(li, layers_[li].next, layers_[li].nextTime)) return;
    }
    // 2. Advance and raise the events of the span played.
    {
      auto& ls = layers_[li];
      const AnimatorState& cur = layer.states[ls.current];
      float from = ls.currentTime;
      ls.currentTime += scaled * cur.speed;
      bool fresh = ls.currentFresh;
      // The mark is cleared before events are raised, so a callback that updates again does not
      // repeat the event on the start time.
      ls.currentFresh = false;
      if (!RaiseClipEvents(cur, from, layers_[li].currentTime, fresh)) return;
    }
    if (layers_[li].next >= 0) {
      auto& ls = layers_[li];
      const AnimatorState& nxt = layer.states[ls.next];
      float from = ls.nextTime;
      ls.nextTime += scaled * nxt.speed;
      // The blend's clock follows the animator's speed but not the speed of either state.
      ls.transitionElapsed += scaled;
      bool fresh = ls.nextFresh;
      ls.nextFresh = false;
      if (!RaiseClipEvents(nxt, from, layers_[li].nextTime, fresh)) return;
    }
    // 3. Per-frame callbacks of the states that were already active.
    if (!currentNew && !CallUpdate(li, layers_[li].current, layers_[li].currentTime)) return;
    // Layer data is read from layers_ again after each callback, since a callback may call Play,
    // which changes states and drops a blend without a bind. A state entered in this update gets
    // no update call yet.
    if (layers_[li].next >= 0 && !nextNew && !CallUpdate(li, layers_[li].next, layers_[li].nextTime)) return;
    // 4. A blend that has run its time ends.
    if (layers_[li].next >= 0 && layers_[li].transitionElapsed >= layers_[li].transitionDuration) {
      // Counting starts in the update after the blend began: at 0.02 s per update, a 0.25 s blend
      // ends in the thirteenth, at 0.26 s. The new current state may start another transition in
      // this same update.
      if (!EndTransition(li)) return;
    }
    // 5. Start the first transition that may fire.
    if (layers_[li].next < 0) {
      const AnimatorStateTransition* chosen = nullptr;
      int destination = -1;
      // Whether a transition may fire only reads the parameters and the state's time, so it is
      // asked first: the destination's name is looked up only for a transition that may fire
      // (on most frames none does).
      const ResolvedTransition* chosenResolved = nullptr;
      // Any-state transitions come before the state's own, and list order decides among them.
      // While a blend runs none are tried, so it is not interrupted by another transition.
      for (std::size_t k = 0; k < layer.anyStateTransitions.size(); ++k) {
        const AnimatorStateTransition& t = layer.anyStateTransitions[k];
        const ResolvedTransition* resolved = Resolved(li, -1, k);
        if (!TransitionMayFire(t, resolved, layers_[li], li)) continue;
        int d = layer.IndexOf(t.destination);
        // An unknown destination is passed over, as is a return to the current state unless
        // allowed; otherwise a bool that stays true would restart the state again and again.
        if (d < 0 || (d == layers_[li].current && !t.canTransitionToSelf)) continue;
        chosen = &t;
        chosenResolved = resolved;
        destination = d;
        break;
      }
      if (!chosen) {
        const int from = layers_[li].current;
        const auto& transitions = layer.states[from].transitions;
        for (std::size_t k = 0; k < transitions.size(); ++k) {
          const AnimatorStateTransition& t = transitions[k];
          const ResolvedTransition* resolved = Resolved(li, from, k);
          if (!TransitionMayFire(t, resolved, layers_[li], li)) continue;
          int d = layer.IndexOf(t.destination);
          if (d < 0) continue;
          chosen = &t;
          chosenResolved = resolved;
          destination = d;
          break;
        }
      }
      if (chosen) {
        // Triggers are cleared before the enter callback, so one that the callback sets remains
        // for a later transition.
        ConsumeTriggers(*chosen, chosenResolved);
        BeginTransition(li, destination, chosen->duration);
        // The state is entered right here, so step 1 of the next update must not do it again.
        layers_[li].nextEntered = true;
        if (!CallEnter(li, destination, 0.0f)) return;
        // A cut without blending finishes at once. The blend is checked again first, because the
        // enter callback may have called Play and dropped it.
        if (layers_[li].next >= 0 && layers_[li].transitionDuration <= 0.0f && !EndTransition(li)) return;
      }
    }
    if (!StillBound(gen)) return;
  }
  RunIKPass();
}

// Goal weights last for one pass: they are zeroed here, so a receiver has to set its goal each
// time or the limb goes back to its rest pose.
void Animator::RunIKPass() {
  for (IKGoal& goal : ik_) goal.weight = 0.0f;
  // Every animator asks each component of its object every frame: the cast is the engine's cached
  // one (a type comparison and a table probe) rather than a walk of the class hierarchy.
  ReusedList<Ref<Component>> reused(ikReceivers_, ikReceiversInUse_);
  std::vector<Ref<Component>>& receivers = reused.list();
  for (auto& c : sceneObject().components())
    if (c->IsAlive() && c->enabled() && ComponentCast<AnimatorIKReceiver>(c.get())) receivers.emplace_back(c.get());
  const unsigned gen = generation_;
  // Each receiver is called once per layer, so two layers and three receivers make six calls.
  for (int li = 0; li < layerCount() && !receivers.empty(); ++li)
    for (std::size_t k = 0; k < receivers.size(); ++k) {
      if (!IsAlive() || !StillBound(gen)) return;
      if (Component* c = receivers[k].Get()) ComponentCast<AnimatorIKReceiver>(c)->OnAnimatorIK(li);
    }
  // Limbs are solved after the receivers have set their goals. This also runs without receivers,
  // which returns bound limbs to rest.
  if (IsAlive() && StillBound(gen)) ReachLimbs();
}

// A copy of the animator binds no limb: the copy's bones are its own, bound on the copy.
void Animator::SetIKLimb(AvatarIKGoal goal, Transform* upper, Transform* lower, Transform* end) {
  IKLimb& limb = limbs_[static_cast<int>(goal)];
  // Cleared first, so passing a null bone unbinds the limb.
  limb = {};
  if (!upper || !lower || !end) return;
  limb.upper = upper;
  limb.lower = lower;
  limb.end = end;
  // The rotations at the time of binding become the rest pose, so the limb should be in that pose
  // when it is bound.
  limb.upperRest = upper->localRotation();
  limb.lowerRest = lower->localRotation();
}

void Animator::ReachLimbs() {
  for (int g = 0; g < 4; ++g) {
    IKLimb& limb = limbs_[g];
    if (!limb.bound()) continue;
    Transform& upper = *limb.upper.Get();
    Transform& lower = *limb.lower.Get();
    // Each pass starts from the rest pose, so the bend of the last frame does not add up; with
    // zero weight the limb simply stays there.
    upper.SetLocalRotation(limb.upperRest);
    lower.SetLocalRotation(limb.lowerRest);
    const float weight = Mathf::Clamp01(ik_[g].weight);
    if (weight <= 0.0f) continue;
    const Vec3 posed = limb.end->position();
    // The target lies between the end's rest position and the goal: a weight of 0.25 reaches a
    // quarter of the way.
    ReachTwoBone(upper, lower, *limb.end.Get(), Vec3::Lerp(posed, ik_[g].position, weight));
  }
}

// ---- System -------------------------------------------------------------------------------------

AnimationSystem::AnimationSystem(Runtime& runtime) : runtime_(runtime) {
  hookId_ = runtime_.AddPhaseHook(FramePhase::SchedulerUpdate, [this] { Step(); });
}

// The hook captures this, so it has to be removed before the system is gone.
AnimationSystem::~AnimationSystem() { runtime_.RemovePhaseHook(hookId_); }

AnimationSystem& AnimationSystem::Get() { return Runtime::Current().Service<AnimationSystem>(); }

void AnimationSystem::Register(Animator& animator) {
  // An animator listed twice would advance twice per frame, so a repeated registration is ignored.
  if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) animators_.push_back(&animator);
}

void AnimationSystem::Unregister(Animator& animator) { std::erase(animators_, &animator); }

// Works on a snapshot because callbacks may enable, disable or destroy animators, which changes
// animators_ during the loop. An animator enabled meanwhile waits for the next step; one disabled
// or destroyed before its turn is skipped.
void AnimationSystem::Step() {
  ReusedList<Ref<Animator>> reused(snapshot_, stepping_);
  std::vector<Ref<Animator>>& snapshot = reused.list();
  snapshot.assign(animators_.begin(), animators_.end());
  for (std::size_t k = 0; k < snapshot.size(); ++k) {
    Animator* a = snapshot[k].Get();
    if (!a || !a->isActiveAndEnabled()) continue;
    a->Update(a->updateMode == Animator::UpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
  }
}

}  // namespace engine
