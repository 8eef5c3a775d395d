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

}  // namespace game
