#pragma once
// An animator on the hero's own object (as the game's hero carries it) whose one clip, played on
// its trigger, raises the named events at the given moments and returns to idle at its end.
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/SceneObject.h"

namespace game::test {

inline engine::Animator& ClipOnHero(engine::SceneObject& hero, const std::string& trigger,
                                    const std::vector<std::pair<float, std::string>>& events, float length = 1.0f) {
  auto clip = engine::AnimationClip::Create(trigger, length);
  for (const auto& [time, name] : events) clip->AddEvent(time, name);
  auto controller = engine::AnimatorController::Create(trigger + "Animator");
  controller->AddTrigger(trigger);
  controller->AddState("Idle");
  controller->AddState(trigger, clip).AddTransition("Idle").ExitTime(1.0f);
  controller->layer(0).AddAnyStateTransition(trigger).OnTrigger(trigger);
  return hero.AddComponent<engine::Animator>(controller);
}

}  // namespace game::test
