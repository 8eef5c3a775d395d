#pragma once
// A skill button of the HUD as the hero's input wrapper asks it: it shows the skill placed in its
// slot and runs that skill's cooldown clock. So far the readiness answers the wrapper's gates and
// queues need; the press handling, cooldown text, energy fill and interactable test join it with
// the HUD.
#include <cstdint>

#include "combat/CustomSkill.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine::ui {
class Image;
}

namespace game {

class PlayerCharacter;
class PlayerSkills;

class UIButtonAction : public engine::Component {
 public:
  // 1 to 5: a skill slot; 6: the healing potion.
  std::int32_t slot = 1;
  // The on-screen button's object; its shown state opens the slot's gate.
  engine::Ref<engine::SceneObject> button;
  engine::Ref<CustomSkill> skill;
  // The skill action this button started is running.
  bool actionStarted = false;
  // The interactable test of the last frame (cooldown, energy and equipment).
  bool interactable = true;
  // The skill needs an idle hero.
  bool idleRequired = false;
  // False in the city: no skill is used there, and the button stays off for the whole level.
  bool locationEnabled = true;
  // The skill's icon, and its grey copy shown while the button cannot be used.
  engine::Ref<engine::ui::Image> skillImage, skillImageGrayScale;

  bool HasSkill() const { return skill.Get() != nullptr; }
  // A press may wait in the attack queue: a learned skill in a slot.
  bool CanQueuePress() const { return locationEnabled && HasSkill() && skill->IsLearned(); }
  // The press can be queued and the skill is not reloading.
  bool IsWaitingForReadiness() const { return CanQueuePress() && !skill->reloadingInProgress; }
  bool ButtonUsable() const { return HasSkill() && interactable; }
  // Ready now or as soon as its cooldown runs out.
  bool CanPerformSoon() const { return CanQueuePress(); }
  // The idle rule holds for the skill.
  bool CanPeformIfIdle() const;
  // The hero wears what the skill asks for: any one of its weapon or shield requirements, or none
  // when it asks for nothing; a Warden who may use the skill unarmed meets them all.
  bool EquipmentRequirementsMet() const;
  // A press starts the button's skill when it may run now: learned, not reloading, the button
  // shown and interactable, its equipment worn, the skill possible and, for a skill that needs it,
  // the hero idle. A started skill goes on cooldown. True when it tried; false when it may not run.
  bool Perform();

  // Follows the hero's skill events once the hero is there; runs again each frame until done.
  void Init();
  // The slot's skill anew; the button shows only a skill that shows its icon and sits in a slot.
  void UpdateButton();

 protected:
  void Start() override { Init(); }
  // The cooldown clock of the skill: scaled time, standing still while the game is paused.
  void Update() override;
  void OnDestroy() override;

 private:
  bool initialized = false;
  engine::Ref<PlayerCharacter> player;
  engine::Ref<PlayerSkills> tree;  // whose events this button follows
};

}  // namespace game
