#pragma once
// The animator component: plays a controller's states, keeps its parameter values, runs the state
// behaviours and raises the clips' animation events.
//
// Each frame (after the components' Update and the engine routines, before LateUpdate) an enabled
// animator on an active object advances every layer by Time::deltaTime() x speed (unscaled time
// with UpdateMode::UnscaledTime):
//   1. states entered since the last update get OnStateEnter;
//   2. the current state (and, during a transition, the next one) advance; their clips' events
//      whose time lies in the span just played are raised, in time order (a looping clip raises
//      them once per cycle; a non-looping clip's time holds at its end while its normalised
//      time keeps growing past 1);
//   3. OnStateUpdate of the active states;
//   4. a transition whose blend time has run out ends: the old state gets OnStateExit;
//   5. when no transition runs, the first transition that may fire (from any state first, then
//      from the current state, in the order added) starts; the next state gets OnStateEnter, and a
//      transition of duration 0 ends in the same update.
// Play switches state at once (OnStateExit of the old state at once, OnStateEnter of the new
// one at the next update). Animation events go to every component of the animator's object
// that implements AnimationEventReceiver; an event no component takes is logged as an error.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/LimbReach.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

class Runtime;

struct AnimatorStateInfo {
  int shortNameHash = 0;
  int fullPathHash = 0;  // hash of "<layer name>.<state name>"
  int tagHash = 0;
  float normalizedTime = 0.0f;
  float length = 0.0f;  // seconds of the state's clip at speed 1
  float speed = 1.0f;
  bool loop = false;
  bool IsName(const std::string& name) const;  // the short name or the full path
  bool IsTag(const std::string& tag) const;
};

struct AnimatorTransitionInfo {
  float normalizedTime = 0.0f;  // 0..1 through the blend
  float duration = 0.0f;
  int destinationShortNameHash = 0;
};

struct AnimatorClipInfo {
  AnimationClipPtr clip;
  float weight = 0.0f;
};

// Components that take animation events implement this (return true when the event was theirs).
class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual bool OnAnimationEvent(const AnimationEvent& animationEvent) = 0;
};

// Components on the animator's object that place limbs by inverse kinematics implement this; it is
// called once per layer after each update, when the goals of that frame are set.
class AnimatorIKReceiver {
 public:
  virtual ~AnimatorIKReceiver() = default;
  virtual void OnAnimatorIK(int layerIndex) = 0;
};

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

// Handlers by event name, for components that take several events.
class AnimationEventTable {
 public:
  using Handler = std::function<void(const AnimationEvent&)>;
  void Register(const std::string& functionName, Handler handler) { handlers_[functionName] = std::move(handler); }
  bool Dispatch(const AnimationEvent& e) const {
    auto it = handlers_.find(e.functionName);
    if (it == handlers_.end()) return false;
    it->second(e);
    return true;
  }

 private:
  std::map<std::string, Handler> handlers_;
};

class Animator : public Component {
 public:
  enum class UpdateMode { Normal = 0, UnscaledTime = 1 };

  Animator();
  explicit Animator(AnimatorControllerPtr controller);
  // A copy takes the controller and the settings; it binds afresh when it is enabled.
  Animator(const Animator& other);
  ~Animator() override;

  // The engine's 32-bit name hash (parameter, state and sound names).
  static int StringToHash(const std::string& name);

  // ---- Controller ----
  const AnimatorControllerPtr& runtimeAnimatorController() const { return controller_; }
  // Binds at once: parameters to their defaults, every layer to its default state.
  void SetController(AnimatorControllerPtr controller);
  // A controller is bound and the animator has been enabled on an active object.
  bool isInitialized() const { return initialized_; }
  void Rebind();

  // ---- Settings ----
  float speed = 1.0f;
  UpdateMode updateMode = UpdateMode::Normal;
  // Keeps parameters and states while disabled (otherwise enabling binds afresh).
  bool keepAnimatorStateOnDisable = false;
  bool fireEvents = true;

  // ---- Parameters (by name or by name hash) ----
  const std::vector<AnimatorControllerParameter>& parameters() const;
  int parameterCount() const { return static_cast<int>(parameters().size()); }
  const AnimatorControllerParameter& GetParameter(int index) const { return parameters().at(index); }
  bool HasParameter(const std::string& name, AnimatorControllerParameterType type) const;

  void SetBool(const std::string& name, bool value) { SetBool(StringToHash(name), value, &name); }
  void SetBool(int id, bool value) { SetBool(id, value, nullptr); }
  bool GetBool(const std::string& name) const { return GetBool(StringToHash(name), &name); }
  bool GetBool(int id) const { return GetBool(id, nullptr); }
  void SetInteger(const std::string& name, int value) { SetInteger(StringToHash(name), value, &name); }
  void SetInteger(int id, int value) { SetInteger(id, value, nullptr); }
  int GetInteger(const std::string& name) const { return GetInteger(StringToHash(name), &name); }
  int GetInteger(int id) const { return GetInteger(id, nullptr); }
  void SetFloat(const std::string& name, float value) { SetFloat(StringToHash(name), value, &name); }
  void SetFloat(int id, float value) { SetFloat(id, value, nullptr); }
  float GetFloat(const std::string& name) const { return GetFloat(StringToHash(name), &name); }
  float GetFloat(int id) const { return GetFloat(id, nullptr); }
  void SetTrigger(const std::string& name) {
    LogTrigger(name, true);
    SetTriggerValue(StringToHash(name), true, &name);
  }
  void SetTrigger(int id) { SetTriggerValue(id, true, nullptr); }
  void ResetTrigger(const std::string& name) {
    LogTrigger(name, false);
    SetTriggerValue(StringToHash(name), false, &name);
  }
  void ResetTrigger(int id) { SetTriggerValue(id, false, nullptr); }
  // Whether a trigger is set and not yet consumed.
  bool IsTriggerSet(const std::string& name) const;
  // The triggers set or reset by name, oldest first, with or without a controller: what a
  // screen asked its animation to do, since nothing is drawn. A character resets its triggers
  // by name many times a second for a whole session, so only the newest calls are kept: at
  // least kTriggerLogKept of them, never more than twice as many.
  static constexpr std::size_t kTriggerLogKept = 256;
  struct TriggerCall {
    std::string name;
    bool set = true;  // false: reset
    bool operator==(const TriggerCall&) const = default;
  };
  const std::vector<TriggerCall>& triggerLog() const { return triggerLog_; }
  void ClearTriggerLog() { triggerLog_.clear(); }

 private:
  void LogTrigger(const std::string& name, bool set) {
    if (triggerLog_.size() >= 2 * kTriggerLogKept)
      triggerLog_.erase(triggerLog_.begin(), triggerLog_.end() - static_cast<std::ptrdiff_t>(kTriggerLogKept));
    triggerLog_.push_back({name, set});
  }

 public:

  // ---- Layers and states ----
  int layerCount() const;
  std::string GetLayerName(int layerIndex) const;
  int GetLayerIndex(const std::string& layerName) const;
  float GetLayerWeight(int layerIndex) const;
  void SetLayerWeight(int layerIndex, float weight);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
  // The state being blended to; all zero when no transition runs.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex) const;
  AnimatorTransitionInfo GetAnimatorTransitionInfo(int layerIndex) const;
  bool IsInTransition(int layerIndex) const;
  std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layerIndex) const;
  std::vector<AnimatorClipInfo> GetNextAnimatorClipInfo(int layerIndex) const;
  bool HasState(int layerIndex, int stateShortNameHash) const;
  // Switches to a state at once; layer -1: the first layer that has it. False when there is none.
  bool Play(const std::string& stateName, int layerIndex = -1, float normalizedTime = 0.0f);

  // ---- Inverse kinematics ----
  // The goals are set anew each frame by the IK receivers (their weights start the pass at 0);
  // after the pass every limb bound to a goal starts from its bound pose and reaches towards the
  // goal by its weight (weight 1: onto it), so a goal no receiver sets leaves its limb as posed.
  // Without a bound limb a goal is state only.
  void SetIKPosition(AvatarIKGoal goal, Vec3 position) { ik_[static_cast<int>(goal)].position = position; }
  Vec3 GetIKPosition(AvatarIKGoal goal) const { return ik_[static_cast<int>(goal)].position; }
  void SetIKPositionWeight(AvatarIKGoal goal, float weight) { ik_[static_cast<int>(goal)].weight = weight; }
  float GetIKPositionWeight(AvatarIKGoal goal) const { return ik_[static_cast<int>(goal)].weight; }
  // Binds the bones a goal moves; their present local rotations become the pose the limb starts
  // from each frame. Null bones unbind it.
  void SetIKLimb(AvatarIKGoal goal, Transform* upper, Transform* lower, Transform* end);
  const IKLimb& GetIKLimb(AvatarIKGoal goal) const { return limbs_[static_cast<int>(goal)]; }

  // Advances by `deltaTime` seconds (before speed), as the frame does.
  void Update(float deltaTime);

  // Delivers one event to the object's receivers (as a clip would); false when none took it.
  bool FireEvent(const AnimationEvent& animationEvent);

  // This animator's copies of the state behaviours, in layer, state and attachment order.
  template <class T>
  T* GetBehaviour() const {
    for (auto& b : behaviourOrder_)
      if (auto* t = dynamic_cast<T*>(b)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetBehaviours() const {
    std::vector<T*> out;
    for (auto& b : behaviourOrder_)
      if (auto* t = dynamic_cast<T*>(b)) out.push_back(t);
    return out;
  }

 protected:
  // Update(deltaTime) is a second Update beside the component's own: the animation system
  // advances animators with their time step.
  using Component::Update;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct ParamValue {
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };
  struct LayerState {
    int current = -1;
    float currentTime = 0.0f;  // seconds of state time
    bool currentEntered = false;
    bool currentFresh = true;  // its first span also takes events at its start time
    int next = -1;
    float nextTime = 0.0f;
    bool nextEntered = false;
    bool nextFresh = true;
    float transitionElapsed = 0.0f;
    float transitionDuration = 0.0f;
    float weight = 1.0f;
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours;  // per state
  };
  struct StateHashes {
    int shortName;
    int fullPath;
    int tag;
  };
  // The parameter indices the conditions resolved to (kept in Animator.cpp).
  struct Resolution;
  struct ResolvedTransition;

  void Bind();
  void SetBool(int id, bool value, const std::string* name);
  bool GetBool(int id, const std::string* name) const;
  void SetInteger(int id, int value, const std::string* name);
  int GetInteger(int id, const std::string* name) const;
  void SetFloat(int id, float value, const std::string* name);
  float GetFloat(int id, const std::string* name) const;
  void SetTriggerValue(int id, bool value, const std::string* name);
  // Index of the parameter of that hash and type; -1 (warning) when there is none.
  int ParamIndex(int id, AnimatorControllerParameterType want, const std::string* name) const;
  void ResolveConditions();
  // The resolved conditions of a transition at that place of the controller; none when the
  // controller has grown since (the conditions are then looked up by name).
  const ResolvedTransition* Resolved(int layerIndex, int stateIndex, std::size_t transitionIndex) const;
  // Index of the condition's parameter (-1 when none), as FindParameter gives it.
  int ConditionParameter(const AnimatorCondition& c, const ResolvedTransition* resolved, std::size_t at) const;
  bool ConditionHolds(const AnimatorCondition& c, int parameterIndex) const;
  bool TransitionMayFire(const AnimatorStateTransition& t, const ResolvedTransition* resolved, const LayerState& ls,
                         int layerIndex) const;
  void ConsumeTriggers(const AnimatorStateTransition& t, const ResolvedTransition* resolved);
  AnimatorStateInfo InfoOf(int layerIndex, int stateIndex, float stateTime) const;
  // These return false when a callback changed the binding or destroyed the animator: the
  // update must stop.
  bool RaiseClipEvents(const AnimatorState& state, float from, float to, bool includeFrom);
  template <class F>
  bool CallBehaviours(int layerIndex, int stateIndex, float stateTime, F&& call);
  bool CallEnter(int layerIndex, int stateIndex, float stateTime);
  bool CallExit(int layerIndex, int stateIndex, float stateTime);
  bool CallUpdate(int layerIndex, int stateIndex, float stateTime);
  bool StillBound(unsigned generation) const;
  void BeginTransition(int layerIndex, int destination, float duration);
  bool EndTransition(int layerIndex);

  struct IKGoal {
    Vec3 position{};
    float weight = 0.0f;
  };
  IKGoal ik_[4];
  IKLimb limbs_[4];
  void RunIKPass();
  void ReachLimbs();

  AnimatorControllerPtr controller_;
  std::vector<TriggerCall> triggerLog_;
  bool initialized_ = false;
  unsigned generation_ = 0;
  std::vector<ParamValue> values_;
  std::vector<LayerState> layers_;
  std::vector<StateMachineBehaviour*> behaviourOrder_;
  std::vector<std::vector<StateHashes>> hashes_;  // per layer, per state
  std::unique_ptr<Resolution> resolution_;
  // Reused by the IK pass (when not already running on this animator).
  std::vector<Ref<Component>> ikReceivers_;
  bool ikReceiversInUse_ = false;
  // Behaviours of an earlier binding, kept until no update runs (a callback may have rebound).
  std::vector<std::unique_ptr<StateMachineBehaviour>> retired_;
  int updateDepth_ = 0;
};

// Per-runtime list of animators, stepped once per frame.
class AnimationSystem {
 public:
  explicit AnimationSystem(Runtime& runtime);
  ~AnimationSystem();
  AnimationSystem(const AnimationSystem&) = delete;
  static AnimationSystem& Get();
  void Register(Animator& animator);
  void Unregister(Animator& animator);
  int Count() const { return static_cast<int>(animators_.size()); }

 private:
  void Step();
  Runtime& runtime_;
  std::vector<Animator*> animators_;
  // The frame's list of animators, kept between frames for its storage (unless a step runs
  // inside a step).
  std::vector<Ref<Animator>> snapshot_;
  bool stepping_ = false;
  int hookId_ = 0;
};

}  // namespace engine
