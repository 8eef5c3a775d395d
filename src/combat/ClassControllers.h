#pragma once
// The Mage's, the Ranger's and the werewolf form's hero controllers and the Ranger's two models:
// each adds the class's block and the animation-event handlers through which its attack
// animations fire the class's skills.
#include <string>

#include "characters/CharacterModel.h"
#include "engine/animation/Animator.h"
#include "characters/PlayerModel.h"
#include "engine/render/Texture.h"
#include "player/PlayerController.h"

namespace game {

class MageCharacter;
class PooledAudioSource;
class RangerCharacter;
class ShootBowAction;
class ShootWandAction;

class MageController : public PlayerController, public engine::AnimationEventReceiver {
 public:
  // The shield shows this long after a block starts, if the Mage still blocks.
  static constexpr float ENERGY_SHIELD_DELAY = 0.15f;
  engine::Ref<MageCharacter> mage;
  engine::Ref<engine::SceneObject> energyShield;
  engine::Ref<PooledAudioSource> energyShieldAudioSource;
  // The wand on the controller's own object, found when the controller starts.
  engine::Ref<ShootWandAction> wandScript;

  // Shows the wand and starts its shot; always false, so the frame's later actions still run.
  bool RangedAttack() override;
  // Unlike the base block it keeps the weapon hidden; the shield follows a moment later.
  void BlockStarted() override;
  void BlockEnded() override;
  void ActivateEnergyShield();
  void DeactivateEnergyShield();

  // Animation events.
  void WandShootIfCharged();
  void PutWandDown();
  void CastCorpseExplosion();
  void CastFrostNova() { ShootSkill(Skill::MAGE__FROST_NOVA); }
  void CastFireball() { ShootSkill(Skill::MAGE__FIREBALL); }
  void ShootLightningHands() { ShootSkill(Skill::MAGE__LIGHTNING_HANDS); }
  void CastChainLightning() { ShootSkill(Skill::MAGE__CHAIN_LIGHTNING); }
  void CastGraspOfThorns() { ShootSkill(Skill::MAGE__GRASP_OF_THORNS); }
  bool OnAnimationEvent(const engine::AnimationEvent& animationEvent) override;

 protected:
  void Start() override;

 private:
  void ShootSkill(Skill skill);
  void StopShieldLoop();
};

class RangerController : public PlayerController, public engine::AnimationEventReceiver {
 public:
  // The Ranger's controller among any controllers, or none.
  static RangerController* Of(CustomController* c);
  // The bow on the controller's own object, found when the controller starts.
  engine::Ref<ShootBowAction> bowScript;
  // The HUD's ranged power bar listens; nothing here raises it.
  engine::Event<RangerController*> OnRangedPowerChange;

  // Shows the bow and draws; true when the draw began.
  bool RangedAttack() override;

  // Animation events.
  void BowShootIfCharged();
  void PutBowDown();
  void ShootNet();
  void PlantTrap();
  bool OnAnimationEvent(const engine::AnimationEvent& animationEvent) override;

 protected:
  void Start() override;
};

class WerewolfController : public PlayerController {
 public:
  // The wolf form's controller among any controllers, or none.
  static const WerewolfController* Of(const CustomController* c);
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
