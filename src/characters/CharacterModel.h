#pragma once
// The character's model: animation, sounds, colours and weapons. So far what the stats and the
// effects ask, and the weapon objects the worn weapons show on.
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Component.h"
#include "types/AttackDamageType.h"
#include "types/CustomItemType.h"

namespace game {

class CustomWeapon;

class CharacterModel : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;
  std::string A__KICK = "Kick";
  // The wound trigger; a model without one cannot be stunned.
  std::string A_WOUND = "Wound";
  // The material tint while frozen.
  engine::Color frozenColor{0.5f, 0.8f, 1.0f, 1.0f};
  engine::AnimatorControllerPtr kickCheckedController;
  bool kickParameterPresent = false;
  // Weapon objects of the model; each may be missing.
  engine::Ref<engine::SceneObject> meleeWeapon, rangedWeapon, rangedWeaponOnBack, rangedProjectile;
  // The melee weapon object shown for each melee weapon kind.
  std::vector<std::pair<CustomItemType, engine::Ref<engine::SceneObject>>> meleeWeaponModels;
  bool hasWeaponTrail = false;
  AttackDamageType weaponTrailDamageType = AttackDamageType::PHYSICAL;

  // Hides every melee weapon object and makes the one of the kind the melee weapon, shown when
  // the previous one was; another kind leaves no melee weapon.
  virtual void SetMainWeapon(CustomItemType itemType);
  // The trail follows the weapon's element; nothing without a trail.
  void SetWeaponTrailColor(const CustomWeapon* weapon);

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

  // Resets the animator's triggers and fires the named one.
  void AnimationTrigger(const std::string& trigger) {
    firedTriggers_.push_back(trigger);
    if (engine::Animator* a = animator.Get()) {
      if (a->runtimeAnimatorController())
        for (const auto& p : a->runtimeAnimatorController()->parameters())
          if (p.type == engine::AnimatorControllerParameterType::Trigger) a->ResetTrigger(p.name);
      a->SetTrigger(trigger);
    }
  }
  // Tints every material with the frozen colour.
  void ChangeColorFrozen() { tint = frozenColor; }
  // Back to white.
  void ResetColor() { tint = engine::Color{1.0f, 1.0f, 1.0f, 1.0f}; }
  virtual void StopAttackSound() { ++attackSoundStops_; }
  virtual void SpawnCorpseRemains() {}

  engine::Color tint{1.0f, 1.0f, 1.0f, 1.0f};
  // Visible for testing: the triggers fired, oldest first, and the attack-sound stops.
  const std::vector<std::string>& firedTriggers() const { return firedTriggers_; }
  int attackSoundStops() const { return attackSoundStops_; }

 private:
  std::vector<std::string> firedTriggers_;
  int attackSoundStops_ = 0;

 public:
  // ---- Step animations: bool parameters the controller starts and ends ----
  int A__WALK_FORWARD = engine::Animator::StringToHash("WalkForward");
  std::string A__WALK_BACKWARD = "WalkBackward";
  std::string A__STRAFE_LEFT = "StrafeLeft";
  std::string A__STRAFE_RIGHT = "StrafeRight";
  void AnimationStart(const std::string& animationName);
  // By name hash; the name serves only the record.
  void AnimationStart(const std::string& logAnimationName, int animationNameHash);
  void AnimationEnd(const std::string& animationName);
  void AnimationEnd(const std::string& logAnimationName, int animationNameHash);
  // Visible for testing: "Start <name>" and "End <name>", oldest first.
  const std::vector<std::string>& animationRecord() const { return animationRecord_; }

 private:
  void ResetTriggersBeforeStart();
  std::vector<std::string> animationRecord_;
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
