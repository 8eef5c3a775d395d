#pragma once
// Animator controllers and their clips read from a text file of the game's content (the format is
// written beside the files). Behaviours are named in the file; the game says which names it
// knows and how to make each, so the engine never sees a game type.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"

namespace engine {

// A file that is missing or breaks a rule; the text starts with "<file>:<line>: ".
class AnimatorContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The key=value words of a behaviour line.
using StateBehaviourSettings = std::map<std::string, std::string>;
// Makes one behaviour for a state; called again for every animator bound to the controller.
using StateBehaviourMaker =
    std::function<std::unique_ptr<StateMachineBehaviour>(const std::string& stateName, const StateBehaviourSettings&)>;
using StateBehaviourTypes = std::map<std::string, StateBehaviourMaker>;

class AnimatorContent {
 public:
  static AnimatorContent Load(const std::string& path, const StateBehaviourTypes& behaviourTypes);
  // `fileName` only names the text in errors.
  static AnimatorContent Parse(const std::string& text, const std::string& fileName,
                               const StateBehaviourTypes& behaviourTypes);

  // None when the file has no clip or controller of that name.
  AnimationClipPtr clip(const std::string& name) const;
  AnimatorControllerPtr controller(const std::string& name) const;
  const std::vector<AnimatorControllerPtr>& controllers() const { return controllers_; }
  const std::vector<AnimationClipPtr>& clips() const { return clips_; }

 private:
  std::vector<AnimationClipPtr> clips_;
  std::vector<AnimatorControllerPtr> controllers_;
};

}  // namespace engine
