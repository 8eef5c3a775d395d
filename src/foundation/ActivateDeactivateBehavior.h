#pragma once
// Animation-state behaviour: the animator's object is switched on when the state is entered and
// off when it is left.
#include "engine/animation/Animation.h"

namespace game {

class ActivateDeactivateBehavior : public engine::StateMachineBehaviour {
 public:
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
};

}  // namespace game
