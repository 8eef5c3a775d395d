/*
 * Keeps the groups of a mixer in creation order and its exposed parameters by name, each with a
 * default and a current value. Lookups that miss return null or false and create nothing.
 */
#include "engine/audio/AudioMixer.h"

namespace engine {

AudioMixerGroupPtr AudioMixer::AddGroup(const std::string& name) {
  if (auto existing = FindGroup(name)) return existing;
  // The group refers back to its mixer weakly; a shared pointer here would form a cycle and keep
  // both alive.
  auto group = std::make_shared<AudioMixerGroup>(name, weak_from_this());
  groups_.push_back(group);
  return group;
}

void AudioMixer::ExposeParameter(const std::string& name, float defaultValue) {
  auto it = params_.find(name);
  if (it != params_.end()) {
    // Only a later ClearFloat brings the new default into effect.
    it->second.defaultValue = defaultValue;
    return;
  }
  params_.emplace(name, Param{defaultValue, defaultValue});
}

AudioMixerGroupPtr AudioMixer::FindGroup(const std::string& name) const {
  for (auto& g : groups_)
    if (g->name() == name) return g;
  return nullptr;
}

std::vector<AudioMixerGroupPtr> AudioMixer::FindMatchingGroups(const std::string& part) const {
  std::vector<AudioMixerGroupPtr> out;
  for (auto& g : groups_)
    if (g->name().find(part) != std::string::npos) out.push_back(g);
  return out;
}

bool AudioMixer::SetFloat(const std::string& name, float value) {
  auto it = params_.find(name);
  if (it == params_.end()) return false;
  it->second.value = value;
  // Counts a call even if the value stays the same; ClearFloat does not count.
  ++setCount_;
  return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& value) const {
  auto it = params_.find(name);
  if (it == params_.end()) return false;
  value = it->second.value;
  return true;
}

bool AudioMixer::ClearFloat(const std::string& name) {
  auto it = params_.find(name);
  if (it == params_.end()) return false;
  it->second.value = it->second.defaultValue;
  return true;
}

}  // namespace engine
