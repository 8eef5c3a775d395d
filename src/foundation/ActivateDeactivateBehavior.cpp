/*
 * Ties the active flag of the animator's object to one animation state, and calls SetActive only
 * when the flag would really change.
 */
#include "foundation/ActivateDeactivateBehavior.h"

#include "engine/Engine.h"

namespace game {

void ActivateDeactivateBehavior::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  if (!animator.sceneObject().activeSelf()) animator.sceneObject().SetActive(true);
}

void ActivateDeactivateBehavior::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  if (animator.sceneObject().activeSelf()) animator.sceneObject().SetActive(false);
}

}  // namespace game
