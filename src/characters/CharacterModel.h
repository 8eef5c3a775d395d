#pragma once
// The character's model: animation, sounds, colours and weapons. So far only what the stats ask.
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"

namespace game {

class CharacterModel : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;
  std::string A__KICK = "Kick";
  engine::AnimatorControllerPtr kickCheckedController;
  bool kickParameterPresent = false;

  // The animator is initialised and its controller has a trigger named A__KICK; the scan is
  // repeated only when the controller changed.
  bool HasKickAnimation() {
    engine::Animator* a = animator.Get();
    if (!a || !a->isInitialized() || !a->runtimeAnimatorController()) return false;
    if (a->runtimeAnimatorController() != kickCheckedController) {
      kickCheckedController = a->runtimeAnimatorController();
      kickParameterPresent = false;
      for (const auto& p : kickCheckedController->parameters())
        if (p.type == engine::AnimatorControllerParameterType::Trigger && p.name == A__KICK) {
          kickParameterPresent = true;
          break;
        }
    }
    return kickParameterPresent;
  }
};

// The hero's model, dressed after the equipped items or by outfit tier.
class PlayerModel : public CharacterModel {
 public:
  bool showEquipment = false;
  virtual void ReloadModel() { ++reloadCount_; }
  int reloadCount() const { return reloadCount_; }  // visible for testing

 private:
  int reloadCount_ = 0;
};

}  // namespace game
