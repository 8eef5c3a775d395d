#include "characters/CharacterModel.h"

#include "engine/core/SceneObject.h"
#include "items/EquipmentKinds.h"

namespace game {

void CharacterModel::SetMainWeapon(CustomItemType itemType) {
  const bool shown = meleeWeapon && meleeWeapon->activeSelf();
  meleeWeapon = nullptr;
  for (auto& [kind, weaponObject] : meleeWeaponModels) {
    if (!weaponObject) continue;
    weaponObject->SetActive(false);
    if (kind == itemType && !meleeWeapon) meleeWeapon = weaponObject;
  }
  if (meleeWeapon) meleeWeapon->SetActive(shown);
}

void CharacterModel::SetWeaponTrailColor(const CustomWeapon* weapon) {
  if (!hasWeaponTrail || !weapon) return;
  weaponTrailDamageType = weapon->damageType;
}

void CharacterModel::ResetTriggersBeforeStart() {
  engine::Animator* a = animator.Get();
  if (!a || !a->runtimeAnimatorController()) return;
  for (const auto& p : a->runtimeAnimatorController()->parameters())
    if (p.type == engine::AnimatorControllerParameterType::Trigger) a->ResetTrigger(p.name);
}

void CharacterModel::AnimationStart(const std::string& animationName) {
  ResetTriggersBeforeStart();
  animationRecord_.push_back("Start " + animationName);
  if (engine::Animator* a = animator.Get()) a->SetBool(animationName, true);
}

void CharacterModel::AnimationStart(const std::string& logAnimationName, int animationNameHash) {
  ResetTriggersBeforeStart();
  animationRecord_.push_back("Start " + logAnimationName);
  if (engine::Animator* a = animator.Get()) a->SetBool(animationNameHash, true);
}

void CharacterModel::AnimationEnd(const std::string& animationName) {
  animationRecord_.push_back("End " + animationName);
  if (engine::Animator* a = animator.Get()) a->SetBool(animationName, false);
}

void CharacterModel::AnimationEnd(const std::string& logAnimationName, int animationNameHash) {
  animationRecord_.push_back("End " + logAnimationName);
  if (engine::Animator* a = animator.Get()) a->SetBool(animationNameHash, false);
}

}  // namespace game
