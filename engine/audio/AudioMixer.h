#pragma once
// A mixer asset: named groups (outputs for audio sources) and named exposed float parameters.
// Only exposed parameters can be set or read; setting an unknown one changes nothing and reports
// false, reading one reports absence instead of inventing a value.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
 public:
  AudioMixerGroup(std::string name, std::weak_ptr<AudioMixer> mixer)
      : name_(std::move(name)), mixer_(std::move(mixer)) {}
  const std::string& name() const { return name_; }
  std::shared_ptr<AudioMixer> audioMixer() const { return mixer_.lock(); }

 private:
  std::string name_;
  std::weak_ptr<AudioMixer> mixer_;
};

using AudioMixerGroupPtr = std::shared_ptr<AudioMixerGroup>;

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
 public:
  explicit AudioMixer(std::string name) : name_(std::move(name)) {}
  static std::shared_ptr<AudioMixer> Create(std::string name) { return std::make_shared<AudioMixer>(std::move(name)); }
  const std::string& name() const { return name_; }

  // ---- Set-up (what the editor would author) ----
  // Adds a group, or returns the existing one of that name.
  AudioMixerGroupPtr AddGroup(const std::string& name);
  // Exposes a parameter with its default value (an existing one keeps its current value).
  void ExposeParameter(const std::string& name, float defaultValue);

  // ---- Run time ----
  AudioMixerGroupPtr FindGroup(const std::string& name) const;
  // Groups whose name contains `part` ("" matches every group), in creation order.
  std::vector<AudioMixerGroupPtr> FindMatchingGroups(const std::string& part) const;
  const std::vector<AudioMixerGroupPtr>& groups() const { return groups_; }

  // False when the parameter is not exposed.
  bool SetFloat(const std::string& name, float value);
  // False (and `value` untouched) when the parameter is not exposed.
  bool GetFloat(const std::string& name, float& value) const;
  // Back to the exposed default; false when not exposed.
  bool ClearFloat(const std::string& name);
  bool HasParameter(const std::string& name) const { return params_.count(name) != 0; }
  // Number of successful SetFloat calls (lets tests see that a refresh happened).
  int setCount() const { return setCount_; }

 private:
  struct Param {
    float defaultValue;
    float value;
  };
  std::string name_;
  std::vector<AudioMixerGroupPtr> groups_;
  std::map<std::string, Param> params_;
  int setCount_ = 0;
};

using AudioMixerPtr = std::shared_ptr<AudioMixer>;

}  // namespace engine
