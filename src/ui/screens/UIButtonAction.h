#pragma once
// A skill button of the HUD as the hero's input wrapper asks it. So far the readiness answers
// the wrapper's gates and queues need; the press handling, cooldown display and interactable
// test join it with the HUD.
#include "combat/CustomSkill.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine::ui {
class Image;
}

namespace game {

class UIButtonAction : public engine::Component {
 public:
  // The on-screen button's object; its shown state opens the slot's gate.
  engine::Ref<engine::SceneObject> button;
  engine::Ref<CustomSkill> skill;
  // The skill action this button started is running.
  bool actionStarted = false;
  // The interactable test of the last frame (cooldown, energy and equipment).
  bool interactable = true;
  // The skill needs an idle hero.
  bool idleRequired = false;
  // The skill's icon, and its grey copy shown while the button cannot be used.
  engine::Ref<engine::ui::Image> skillImage, skillImageGrayScale;

  bool HasSkill() const { return skill.Get() != nullptr; }
  // A press may wait in the attack queue: a learned skill in a slot.
  bool CanQueuePress() const { return HasSkill() && skill->IsLearned(); }
  // The press can be queued and the skill is not reloading.
  bool IsWaitingForReadiness() const { return CanQueuePress() && !skill->reloadingInProgress; }
  bool ButtonUsable() const { return HasSkill() && interactable; }
  // Ready now or as soon as its cooldown runs out.
  bool CanPerformSoon() const { return CanQueuePress(); }
  // The idle rule holds for the skill.
  bool CanPeformIfIdle() const;
  // A press starts the button's skill when it may run now: learned, not reloading, the button
  // shown and interactable, the skill possible and, for a skill that needs it, the hero idle. A
  // started skill goes on cooldown. True when it tried; false when it may not run.
  bool Perform();
};

}  // namespace game
