#pragma once
// The Mage's, the Ranger's and the werewolf form's hero controllers and the Ranger's two models:
// each adds the class's block and the animation-event handlers through which its attack
// animations fire the class's skills.
#include <string>

#include "characters/CharacterModel.h"
#include "characters/PlayerModel.h"
#include "engine/render/Texture.h"
#include "player/PlayerController.h"

namespace game {

class MageCharacter;
class PooledAudioSource;
class RangerCharacter;

class MageController : public PlayerController {
 public:
  // The shield shows this long after a block starts, if the Mage still blocks.
  static constexpr float ENERGY_SHIELD_DELAY = 0.15f;
  engine::Ref<MageCharacter> mage;
  engine::Ref<engine::SceneObject> energyShield;
  engine::Ref<PooledAudioSource> energyShieldAudioSource;

  // Unlike the base block it keeps the weapon hidden; the shield follows a moment later.
  void BlockStarted() override;
  void BlockEnded() override;
  void ActivateEnergyShield();
  void DeactivateEnergyShield();

  // Animation events.
  void CastFrostNova() { ShootSkill(Skill::MAGE__FROST_NOVA); }
  void CastFireball() { ShootSkill(Skill::MAGE__FIREBALL); }
  void ShootLightningHands() { ShootSkill(Skill::MAGE__LIGHTNING_HANDS); }
  void CastChainLightning() { ShootSkill(Skill::MAGE__CHAIN_LIGHTNING); }
  void CastGraspOfThorns() { ShootSkill(Skill::MAGE__GRASP_OF_THORNS); }

 protected:
  void Start() override;

 private:
  void ShootSkill(Skill skill);
  void StopShieldLoop();
};

class RangerController : public PlayerController {
 public:
  // The HUD's ranged power bar listens; nothing here raises it.
  engine::Event<RangerController*> OnRangedPowerChange;

  // Animation events.
  void ShootNet();
  void PlantTrap();
};

class WerewolfController : public PlayerController {
 public:
  // Shown on the melee button while this controller is active.
  engine::SpritePtr meleeIcon;
  RangerCharacter* GetCharacter() const;
  // The werewolf form's claw hit, stronger by the transformation skill's bonus.
  AttackResult AttackHit() override;
};

class RangerModel : public PlayerModel {
 public:
  RangerModel() { showEquipment = true; }
};

class WerewolfModel : public PlayerModel {
 public:
  std::string S_WEREWOLF_HOWL = "WEREWOLF_HOWL";
  WerewolfModel() { showEquipment = true; }
};

}  // namespace game
