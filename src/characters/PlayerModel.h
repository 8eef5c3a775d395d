#pragma once
// The hero's model: the body dressed after the worn items (or by a fixed outfit tier), the weapon
// objects that match the equipment, and the one-handed or two-handed animator set with its
// parameters carried across a swap. It also tells the inventory whether an equipment change
// must wait until the hero is idle.
#include <cstdint>

#include "characters/CharacterModel.h"
#include "engine/core/Event.h"
#include "engine/physics/Physics.h"

namespace engine {
class Light;
}  // namespace engine

namespace game {

class CustomItem;
class PlayerCharacter;
class PlayerEquipment;
struct EquipChangeEventArgs;

class PlayerModel : public CharacterModel {
 public:
  // Outfit 1, 2 or 3 while the equipment is not shown; 0 or less dresses by the hero's level.
  int equipmentTier = 0;
  bool showEquipment = true;
  engine::Ref<engine::SceneObject> frontEnemyLight;
  // The one-handed set (also for bow and wand) and the two-handed set.
  engine::AnimatorControllerPtr defaultAnimatorController;
  engine::AnimatorControllerPtr twoHandedAnimatorController;
  // The body pieces that can be shown or hidden.
  engine::Ref<engine::SceneObject> helmet, hair, eyepatch, beard, shoulders, armor, shirt, belt, legs, gloves, boots;
  engine::Ref<PlayerEquipment> equipment;

  void OnEquipChange(PlayerEquipment* sender, const EquipChangeEventArgs& args);
  // Dressed from the equipment when it is shown, else by tier (a fixed one or the hero's level).
  void ReloadModel() override;
  void EquipTier(int tier);
  void EquipTier1();
  void EquipTier2();
  void EquipTier3();
  void EquipBasedOnWearing();
  // The melee object of the kind, then the animator set of the worn main weapon.
  void SetMainWeapon(CustomItemType itemType) override;
  // The werewolf's end gives the worn main weapon back to the hand.
  void ReloadMainWeapon();
  void ShowMainWeapon() override;
  void ShowRangedWeapon() override;
  // Set even when already in that state.
  void ShowProjectile() override;
  void HideProjectile() override;
  void HideWeapons() override;
  // Swaps the animator's controller keeping its bool, int and float parameters; nothing without
  // an animator or controller, or when the controller is already the current one.
  void SetAnimatorController(const engine::AnimatorControllerPtr& controller);
  // Whether the inventory must wait for an idle hero before putting the item on or taking it off.
  bool RequiresIdleToEquip(const CustomItem* itemToEquip) const;
  bool RequiresIdleToUnequip(const CustomItem* itemToUnequip) const;

  int reloadCount() const { return reloadCount_; }  // visible for testing

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  PlayerCharacter* Hero() const;
  void TakeEquipmentFromHero();
  // The eleven pieces, in the order of the fields.
  void SetPieces(const bool (&shown)[11]);
  int reloadCount_ = 0;
  engine::Ref<PlayerEquipment> subscribedEquipment_;
  engine::EventToken equipChangeToken_ = 0;
};

// On the hero: dims the level's hero-only sun while something on the "SunBlock" layer stands
// between the hero and that sun.
class PlayerRealtimeLightChanger : public engine::Component {
 public:
  engine::Ref<engine::Light> sunLight;
  float maxIntensity = 1.0f;
  float minIntensity = 0.5f;
  float rayLength = 1000.0f;
  engine::Vec3 rayOrigin{}, rayDirection{};
  engine::RaycastHit hit{};
  int layerMask = 0;

 protected:
  void Start() override;
  void Update() override;

 private:
  void TakeSun();
  engine::Ref<engine::SceneObject> sun_;
  bool sunLooked_ = false;  // a level was there when the sun was looked for
};

}  // namespace game
