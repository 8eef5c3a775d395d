/*
 * Builds controllers up from parameters, layers and states, and answers lookups by name or hash.
 * Parameters are matched by hash, states by name, both with linear scans where the first match
 * wins. Each call that hands out a parameter for change also renews the controller's stamp, which
 * tells animators to drop the parameter indices they resolved earlier.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <atomic>

#include "engine/animation/Animator.h"

namespace engine {

namespace {

// One counter for every controller, so no two parameter lists ever carry the same stamp.
std::uint64_t NextParameterStamp() {
  // Atomic, so controllers built on different threads still draw different stamps. The first stamp
  // handed out is 1.
  static std::atomic<std::uint64_t> next{0};
  return ++next;
}

}  // namespace

AnimationEvent& AnimationClip::AddEvent(float time, const std::string& functionName) {
  AnimationEvent e;
  e.time = time;
  e.functionName = functionName;
  return AddEvent(std::move(e));
}

// The search finds the first event later than the new one, so equal times keep insertion order:
// adding 0.5 to events at 0.2, 0.5 and 0.9 puts it third. The returned reference lasts only until
// the next AddEvent, and changing its time does not sort the list again.
AnimationEvent& AnimationClip::AddEvent(AnimationEvent event) {
  auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  return *events_.insert(at, std::move(event));
}

float AnimatorState::length() const { return clip ? clip->length() : 1.0f; }

AnimatorState* AnimatorControllerLayer::FindState(const std::string& stateName) {
  for (auto& s : states)
    if (s.name == stateName) return &s;
  return nullptr;
}

const AnimatorState* AnimatorControllerLayer::FindState(const std::string& stateName) const {
  for (auto& s : states)
    if (s.name == stateName) return &s;
  return nullptr;
}

int AnimatorControllerLayer::IndexOf(const std::string& stateName) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)), parameterStamp_(NextParameterStamp()) {}

// The reference points into a vector, so adding another parameter may invalidate it. A name
// already present keeps its first type, whatever `type` says.
AnimatorControllerParameter& AnimatorController::AddParameter(const std::string& paramName,
                                                              AnimatorControllerParameterType type) {
  // The reference handed out may change the parameter's hash or type.
  parameterStamp_ = NextParameterStamp();
  int hash = Animator::StringToHash(paramName);
  int existing = FindParameter(hash);
  if (existing >= 0) return parameters_[existing];
  AnimatorControllerParameter p;
  p.name = paramName;
  p.nameHash = hash;
  p.type = type;
  parameters_.push_back(p);
  return parameters_.back();
}

AnimatorControllerParameter& AnimatorController::AddBool(const std::string& paramName, bool defaultValue) {
  auto& p = AddParameter(paramName, AnimatorControllerParameterType::Bool);
  p.defaultBool = defaultValue;
  return p;
}

AnimatorControllerParameter& AnimatorController::AddInt(const std::string& paramName, int defaultValue) {
  auto& p = AddParameter(paramName, AnimatorControllerParameterType::Int);
  p.defaultInt = defaultValue;
  return p;
}

AnimatorControllerParameter& AnimatorController::AddFloat(const std::string& paramName, float defaultValue) {
  auto& p = AddParameter(paramName, AnimatorControllerParameterType::Float);
  p.defaultFloat = defaultValue;
  return p;
}

AnimatorControllerParameter& AnimatorController::AddTrigger(const std::string& paramName) {
  return AddParameter(paramName, AnimatorControllerParameterType::Trigger);
}

int AnimatorController::FindParameter(int nameHash) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].nameHash == nameHash) return static_cast<int>(i);
  return -1;
}

AnimatorControllerLayer& AnimatorController::AddLayer(const std::string& layerName) {
  layers_.push_back({});
  layers_.back().name = layerName;
  return layers_.back();
}

// Only layer 0 of an empty controller is made on demand; any other index out of range, negative
// ones included, throws std::out_of_range.
AnimatorControllerLayer& AnimatorController::layer(int index) {
  if (layers_.empty() && index == 0) AddLayer("Base Layer");
  return layers_.at(index);
}

// Names are not checked for duplicates: a second state of the same name is stored, but FindState
// and IndexOf keep returning the first.
AnimatorState& AnimatorController::AddState(const std::string& stateName, AnimationClipPtr clip, int layerIndex) {
  auto& l = layer(layerIndex);
  l.states.push_back({});
  auto& s = l.states.back();
  s.name = stateName;
  s.clip = std::move(clip);
  return s;
}

std::vector<AnimationClipPtr> AnimatorController::animationClips() const {
  std::vector<AnimationClipPtr> out;
  // Clips are compared by pointer, so two separate clips with equal names are both listed.
  for (auto& l : layers_)
    for (auto& s : l.states)
      if (s.clip && std::find(out.begin(), out.end(), s.clip) == out.end()) out.push_back(s.clip);
  return out;
}

}  // namespace engine
