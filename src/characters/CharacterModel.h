#pragma once
// The visible and audible side of a character: the animator, the body renderers, the weapon
// objects, the weapon trail, the particle systems and the sound hooks. Controllers, the damage
// entry, death and skills drive animation only through it; the clips call back into it by
// animation events.
#include <map>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "foundation/RandomNonRepeatingList.h"
#include "types/AttackDamageType.h"
#include "types/CustomItemType.h"

namespace engine {
class ParticleSystem;
class Renderer;
class TrailRenderer;
}  // namespace engine

namespace game {

class AudioManager;
class CustomAttack;
class CustomCharacter;
class CustomWeapon;
class PooledAudioSource;

class CharacterModel : public engine::Component, public engine::AnimationEventReceiver {
 public:
  // Bool, int and float parameters carried across a change of animator controller; triggers are
  // not kept.
  struct AnimatorSavedParameters {
    std::map<std::string, float> floatParameters;
    std::map<std::string, bool> boolParameters;
    std::map<std::string, int> intParameters;

    explicit AnimatorSavedParameters(const engine::Animator& animator);
    // Sets every bool, int and float parameter of the animator's controller to its saved value. A
    // parameter the record lacks keeps its value and is logged as an error; the rest are applied.
    void Apply(engine::Animator& animator) const;
  };

  static constexpr const char* WALK_FORWARD_NAME = "WalkForward";

  CharacterModel();

  engine::Ref<engine::Animator> animator;
  engine::Ref<AudioManager> audioManager;
  engine::Ref<CustomCharacter> character;
  std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;
  engine::Ref<PooledAudioSource> interruptibleAnimationAudioSource;
  std::string interruptibleAnimationSoundName;
  std::vector<engine::Ref<engine::Renderer>> renderers;
  int randomAttackCount = 2;
  int randomAxeAttackCount = 6;
  int randomAttackComboFinishCount = 0;
  int randomAttack2hCount = 2;
  int randomAggroCount = 0;
  int randomDeathCount = 1;

  std::string S__FOOTSTEP = "FOOTSTEP";
  std::string S__WEAPON_HIT = "WEAPON_HIT";
  std::string S__WEAPON_SWING = "WEAPON_SWING";
  std::string S__CHARACTER_AGGRO;
  std::string S__CHARACTER_ATTACK_CRY;
  std::string S__CHARACTER_WOUND;
  std::string S__CHARACTER_DEATH;
  std::string S__WEREWOLF_HOWL = "WEREWOLF_HOWL";

  std::string A__DEATH_STARTED = "DeathStarted";
  std::string A__DEATH = "Death";
  int A__WALK_FORWARD = 0;  // the animator's hash of "WalkForward"
  std::string A__WOUND = "Wound";
  std::string A__BLOCK = "Block";
  std::string A__BLOCK_BREAK = "BlockBreak";
  std::string A__ATTACK = "Attack";
  std::string A__KICK = "Kick";
  std::shared_ptr<CustomAttack> kickAttack;
  engine::AnimatorControllerPtr kickCheckedController;
  bool kickParameterPresent = false;
  std::string A__SPECIAL_ATTACK = "SpecialAttack";
  std::string A__CHARGE = "Charge";
  std::string A__CHARGE_START = "ChargeStart";
  std::string A__CHARGE_CANCEL = "ChargeCancel";
  std::string A__ATTACK_COMBO_FINISH = "AttackComboFinish";
  std::string A__CAST = "Cast";
  std::string A__AGGRO = "Aggro";
  std::string A__WALK_BACKWARD = "WalkBackward";
  std::string A__STRAFE_LEFT = "StrafeLeft";
  std::string A__STRAFE_RIGHT = "StrafeRight";
  std::string A__MELEE_ATTACK_HOLD = "MeleeHold";
  std::string A__RANGED_ATTACK_START = "RangedAttack1";
  std::string A__RANGED_ATTACK_HOLD = "BowHold";
  std::string A__RANGED_ATTACK_END = "PutBowDown";
  std::string A__PLANT_TRAP = "PlantTrap";
  std::string A__THROW = "Throw";
  std::string A__HOWL = "Howl";
  std::string A__SHIELD_BASH = "ShieldBash";
  std::string A__SPECIAL_ATTACK_1 = "SpecialAttack1";

  // Melee weapon objects in the hand; any may be missing.
  engine::Ref<engine::SceneObject> axe, sword, mace, twoHandedSword, twoHandedHammer, twoHandedAxe;
  engine::Ref<engine::SceneObject> meleeWeapon, rangedWeapon, shield, rangedProjectile, rangedWeaponOnBack,
      quiverOnBack;
  engine::Ref<engine::TrailRenderer> weaponTrail;
  // The element of the weapon the trail was last coloured for.
  AttackDamageType weaponTrailDamageType = AttackDamageType::PHYSICAL;

  engine::Color basicHitColor{1, 1, 1, 1};
  engine::Color frozenColor{0.5f, 0.8f, 1.0f, 1.0f};
  engine::Color poisonColor{0.4f, 1, 0.4f, 1};
  engine::Color bleedColor{1, 0.2f, 0.2f, 1};
  engine::Color fireColor{1, 0.6f, 0.2f, 1};
  float hitDuration = 0.18f;
  RandomNonRepeatingList<int> basicAttackIndex, basicAttack2hIndex, basicAxeAttackIndex;
  std::string lastDeathTrigger;

  // ---- Animator control ----
  void AnimationStart(const std::string& animationName, bool resetTriggers);
  void AnimationStart(const std::string& animationName);
  void AnimationStart(const std::string& logAnimationName, int animationNameHash);
  void AnimationEnd(const std::string& animationName);
  void AnimationEnd(const std::string& logAnimationName, int animationNameHash);
  void AnimationTrigger(const std::string& animationName);
  void AnimationTrigger(const std::string& animationName, int animationNameHash);
  bool IsAnimationStarted(const std::string& animationName) const;
  bool IsCurrentStateIdleAnimation() const { return IsCurrentStateThisAnimation("Idle"); }
  bool IsCurrentStateThisAnimation(const std::string& animationName) const;
  // The name only gates the reset: an empty name (or a zero hash) resets nothing.
  void ResetTriggers(const std::string& triggerName, bool resetAll) { ResetTriggers(!triggerName.empty(), resetAll); }
  void ResetTriggers(const char* triggerName, bool resetAll) {
    ResetTriggers(triggerName != nullptr && *triggerName != '\0', resetAll);
  }
  void ResetTriggers(int triggerNameHash, bool resetAll) { ResetTriggers(triggerNameHash != 0, resetAll); }
  // Clears the attack, kick, special attack, aggro and combo finisher trigger families; with
  // resetAll every trigger and every bool (back to its default) instead.
  virtual void ResetTriggers(bool triggerNotEmpty, bool resetAll);
  // The animator is initialised and its controller has a trigger named A__KICK; the scan is
  // repeated only when the controller changed.
  bool HasKickAnimation();

  // ---- Attack, death and aggro variants ----
  void Animation_ATTACK_RANDOM();
  void Animation_KICK();
  void Animation_SPECIAL_ATTACK__RANDOM();
  void Animation_ATTACK_COMBO_FINISH_RANDOM();
  void Animation_DEATH_RANDOM();
  void Animation_AGGRO_RANDOM();

  // ---- Colours ----
  // White, or the frozen tint while frozen.
  void ResetColor();
  void ChangeColor(engine::Color c);
  void ChangeColorFrozen() { ChangeColor(frozenColor); }
  void ShowColorHitSwitch(AttackDamageType damageType);
  void ShowColorBasicHit() { StartHitColorChange(basicHitColor); }
  void ShowColorPoison() { StartHitColorChange(poisonColor); }
  void ShowColorBleed() { StartHitColorChange(bleedColor); }
  void ShowColorFire() { StartHitColorChange(fireColor); }
  void StartHitColorChange(engine::Color c);
  // The colour last given to the bodies (visible for testing).
  engine::Color tint{1.0f, 1.0f, 1.0f, 1.0f};

  // ---- Weapons ----
  // Hides every melee weapon object and makes the one of the kind the melee weapon, shown when
  // the previous one was; another kind leaves no melee weapon.
  virtual void SetMainWeapon(CustomItemType itemType);
  virtual void ReloadModel() {}
  virtual void ShowMainWeapon();
  virtual void ShowRangedWeapon();
  virtual void ShowProjectile();
  virtual void HideProjectile();
  virtual void HideWeapons();

  // ---- Weapon trail ----
  void WeaponTrailStart();
  void WeaponTrailEnd();
  // Remembers the weapon's element for the trail; nothing without a trail or weapon.
  void SetWeaponTrailColor(const CustomWeapon* weapon);

  // ---- Sounds, particles and camera shakes (also animation events) ----
  void Play(const std::string& soundName);
  void PlayNoPosition(const std::string& soundName);
  void PlayInterruptibleNoPosition(const std::string& soundName);
  void StopInterruptibleSound();
  void PlayParticle(int particleSystemIndex);
  void FootstepLargeShake();
  void DeathShake();
  virtual void StopAttackSound() { ++attackSoundStops_; }
  virtual void SpawnCorpseRemains() {}

  // Clip events call the entry points above by name.
  bool OnAnimationEvent(const engine::AnimationEvent& animationEvent) override;

  // Visible for testing: the triggers fired, oldest first, and the attack-sound stops.
  const std::vector<std::string>& firedTriggers() const { return firedTriggers_; }
  int attackSoundStops() const { return attackSoundStops_; }
  // Hit colour flashes asked for, the hero's (which show nothing) included.
  int colorHitSwitches() const { return colorHitSwitches_; }

 protected:
  void Awake() override;
  void Start() override;
  // Shows or hides an object that exists; an object already in that state is left alone.
  static void SetShown(engine::SceneObject* object, bool shown);

 private:
  void FillVariantBags();
  // Records the call in the hero diagnostics; `wasOn` is the bool before the call.
  void RecordDiagnostic(const char* operation, const std::string& name, bool wasOn, bool always) const;
  void FireTrigger(const std::string& name, int hash);
  // Prepares the used attack of a melee animation from `source`, for a Warden with its defensive
  // stance unless `defensiveStance` is false (the kick); false when there is no source.
  bool PrepareUsedAttack(const std::shared_ptr<CustomAttack>& source, bool setDamageType, bool defensiveStance = true);
  engine::Routine ChangeColorOnHit(engine::Color c);

  engine::AnimationEventTable events_;
  std::vector<std::string> firedTriggers_;
  int attackSoundStops_ = 0;
  int colorHitSwitches_ = 0;

 public:
  // Visible for testing: "Start <name>" and "End <name>" of the bool animations, oldest first.
  const std::vector<std::string>& animationRecord() const { return animationRecord_; }

 private:
  std::vector<std::string> animationRecord_;
};

// The catalogue of standard character sound names; nothing reads it.
class CharacterSound : public engine::Component {
 public:
  static constexpr const char* SOUND__WEAPON_HIT = "WEAPON_HIT";
  static constexpr const char* SOUND__WEAPON_SWING = "WEAPON_SWING";
  static constexpr const char* SOUND__SHIELD_BLOCK = "SHIELD_BLOCK";
  static constexpr const char* SOUND__ATTACK_VOICE = "ATTACK_VOICE";
  static constexpr const char* SOUND__DEATH = "DEATH";
  static constexpr const char* SOUND__WALK = "WALK";
  static constexpr const char* SOUND__CHARACTER_HIT = "CHARACTER_HIT";
  static constexpr const char* WEAPON_SWING__SOUND_PATH[] = {
      "sounds/weapon/swing/swing1.ogg", "sounds/weapon/swing/swing2.ogg", "sounds/weapon/swing/swing3.ogg",
      "sounds/weapon/swing/swing4.ogg"};
  static constexpr const char* WEAPON_HIT__SOUND_PATH[] = {
      "sounds/weapon/hit/hit1.ogg", "sounds/weapon/hit/hit2.ogg", "sounds/weapon/hit/hit3.ogg",
      "sounds/weapon/hit/hit4.ogg", "sounds/weapon/hit/hit5.ogg"};
  engine::Ref<engine::Component> audioSource;
};

class IKWeaponAnimator;

// On a held weapon: the grip points the hands are pinned to.
class IKWeaponHold : public engine::Component {
 public:
  bool leftHoldEnabled = true;
  bool rightHoldEnabled = true;
  float holdWeight = 1.0f;
  engine::Ref<engine::Transform> leftHandHold, rightHandHold;
  engine::Ref<IKWeaponAnimator> ikWeaponAnimator;

 protected:
  // The enabled hold is the one the body's hands follow.
  void OnEnable() override;
  void OnDisable() override;
};

// On the animated body: pins the hands to the enabled weapon hold in the animator's IK pass.
class IKWeaponAnimator : public engine::Component, public engine::AnimatorIKReceiver {
 public:
  engine::Ref<IKWeaponHold> weaponHold;
  engine::Ref<engine::Animator> animator;
  // Positions only; rotations are left to the animation.
  void OnAnimatorIK(int layerIndex) override;

 protected:
  void Awake() override;
};

}  // namespace game
