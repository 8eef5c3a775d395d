#pragma once
// Animation assets: clips with event timelines, and controllers (parameters with defaults,
// layers of states, transitions on conditions). Assets are built in code (tests, scene builders)
// and shared by reference between the animators that use them.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Animator;
struct AnimatorStateInfo;

// ---- Clips and their events -------------------------------------------------------------------

class AnimationClip;

// A named call at a moment of a clip; delivered to the components of the animator's object.
struct AnimationEvent {
  float time = 0.0f;  // seconds into the clip
  std::string functionName;
  std::string stringParameter;
  float floatParameter = 0.0f;
  int intParameter = 0;
  // Set on delivery: the clip that raised it (none for events raised directly).
  const AnimationClip* clip = nullptr;
};

class AnimationClip {
 public:
  AnimationClip(std::string name, float length, bool loop) : name_(std::move(name)), length_(length), loop_(loop) {}
  static std::shared_ptr<AnimationClip> Create(std::string name, float length, bool loop = false) {
    return std::make_shared<AnimationClip>(std::move(name), length, loop);
  }
  const std::string& name() const { return name_; }
  float length() const { return length_; }
  bool isLooping() const { return loop_; }
  // Events stay sorted by time (equal times keep the order they were added in).
  AnimationEvent& AddEvent(float time, const std::string& functionName);
  AnimationEvent& AddEvent(AnimationEvent event);
  const std::vector<AnimationEvent>& events() const { return events_; }

 private:
  std::string name_;
  float length_;
  bool loop_;
  std::vector<AnimationEvent> events_;
};

using AnimationClipPtr = std::shared_ptr<AnimationClip>;

// ---- Parameters ---------------------------------------------------------------------------------

enum class AnimatorControllerParameterType { Float = 0, Int = 1, Bool = 2, Trigger = 3 };

struct AnimatorControllerParameter {
  std::string name;
  int nameHash = 0;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Bool;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

// ---- State behaviours ---------------------------------------------------------------------------

// Attached to a state of a controller; every animator gets its own copies.
class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
  virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
};

using StateMachineBehaviourFactory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

// ---- States and transitions ---------------------------------------------------------------------

enum class AnimatorConditionMode { If = 0, IfNot = 1, Greater = 2, Less = 3, Equals = 4, NotEqual = 5 };

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0.0f;
};

// Fires when every condition holds (a trigger condition is "If" on the trigger) and, with an exit
// time, once the source state's normalised time has reached it. Triggers used by a transition
// that fires are consumed.
struct AnimatorStateTransition {
  std::string destination;  // name of a state of the same layer
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;             // normalised time of the source state
  float duration = 0.0f;             // seconds of blending; 0 switches within the update
  bool canTransitionToSelf = false;  // for transitions from any state

  AnimatorStateTransition& When(AnimatorConditionMode mode, const std::string& parameter, float threshold = 0.0f) {
    conditions.push_back({mode, parameter, threshold});
    return *this;
  }
  AnimatorStateTransition& OnTrigger(const std::string& trigger) { return When(AnimatorConditionMode::If, trigger); }
  AnimatorStateTransition& IfTrue(const std::string& flag) { return When(AnimatorConditionMode::If, flag); }
  AnimatorStateTransition& IfFalse(const std::string& flag) { return When(AnimatorConditionMode::IfNot, flag); }
  AnimatorStateTransition& ExitTime(float normalisedTime) {
    hasExitTime = true;
    exitTime = normalisedTime;
    return *this;
  }
  AnimatorStateTransition& Duration(float seconds) {
    duration = seconds;
    return *this;
  }
};

struct AnimatorState {
  std::string name;
  std::string tag;
  AnimationClipPtr clip;  // none: a state of length 1 s without events
  float speed = 1.0f;
  std::vector<AnimatorStateTransition> transitions;
  std::vector<StateMachineBehaviourFactory> behaviours;

  AnimatorStateTransition& AddTransition(const std::string& destinationState) {
    transitions.push_back({});
    transitions.back().destination = destinationState;
    return transitions.back();
  }
  // Adds a behaviour; each animator gets a copy of `prototype` (so T must be copyable).
  template <class T>
  void AddStateMachineBehaviour(T prototype = T{}) {
    auto proto = std::make_shared<T>(std::move(prototype));
    behaviours.push_back([proto]() -> std::unique_ptr<StateMachineBehaviour> { return std::make_unique<T>(*proto); });
  }
  float length() const;
};

struct AnimatorControllerLayer {
  std::string name;
  std::deque<AnimatorState> states;  // a deque keeps references to states stable
  int defaultState = 0;
  std::vector<AnimatorStateTransition> anyStateTransitions;
  float defaultWeight = 1.0f;  // the first layer always weighs 1, whatever is set

  AnimatorState* FindState(const std::string& stateName);
  const AnimatorState* FindState(const std::string& stateName) const;
  int IndexOf(const std::string& stateName) const;
  AnimatorStateTransition& AddAnyStateTransition(const std::string& destinationState) {
    anyStateTransitions.push_back({});
    anyStateTransitions.back().destination = destinationState;
    return anyStateTransitions.back();
  }
};

class AnimatorController {
 public:
  explicit AnimatorController(std::string name);
  static std::shared_ptr<AnimatorController> Create(std::string name) {
    return std::make_shared<AnimatorController>(std::move(name));
  }
  const std::string& name() const { return name_; }

  // Parameters (a name is added once; adding it again returns the existing one).
  AnimatorControllerParameter& AddParameter(const std::string& paramName, AnimatorControllerParameterType type);
  AnimatorControllerParameter& AddBool(const std::string& paramName, bool defaultValue = false);
  AnimatorControllerParameter& AddInt(const std::string& paramName, int defaultValue = 0);
  AnimatorControllerParameter& AddFloat(const std::string& paramName, float defaultValue = 0.0f);
  AnimatorControllerParameter& AddTrigger(const std::string& paramName);
  const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
  // Index of the parameter with that name hash, -1 when none.
  int FindParameter(int nameHash) const;
  // Changes whenever a parameter is added or handed out for change, and is never shared by two
  // parameter lists that differ (a copy keeps it until either changes): animators keep the
  // indices their conditions resolve to for as long as it stays.
  std::uint64_t parameterStamp() const { return parameterStamp_; }

  // Layers: the first is made on first use of AddState; its name is "Base Layer".
  AnimatorControllerLayer& AddLayer(const std::string& layerName);
  AnimatorControllerLayer& layer(int index);
  const std::deque<AnimatorControllerLayer>& layers() const { return layers_; }
  int layerCount() const { return static_cast<int>(layers_.size()); }
  // Adds a state to a layer; the first state of a layer is its default state.
  AnimatorState& AddState(const std::string& stateName, AnimationClipPtr clip = nullptr, int layerIndex = 0);
  // Every clip used by the controller's states, once each, in layer and state order.
  std::vector<AnimationClipPtr> animationClips() const;

 private:
  std::string name_;
  std::vector<AnimatorControllerParameter> parameters_;
  std::uint64_t parameterStamp_ = 0;
  std::deque<AnimatorControllerLayer> layers_;
};

using AnimatorControllerPtr = std::shared_ptr<AnimatorController>;

}  // namespace engine
