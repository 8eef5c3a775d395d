/*
 * Turns attack input, blocking and animation events into wand and bow shots, skill casts and claw
 * hits. A ranged attack first checks that the weapon can shoot and then runs the base attack; the
 * projectile leaves later, when an animation event finds bowCharged set. The Mage and Ranger
 * controllers look events up by name in a static table whose handlers reach skills through the
 * character's skill tree. Blocking as a Mage starts a delayed shield with a looping sound, and
 * both end together. The werewolf's hit is resolved in one method, from finding the target to
 * combo points.
 */
#include "combat/ClassControllers.h"

#include <string>

#include "characters/PlayerCharacter.h"
#include "combat/AttackUtils.h"
#include "combat/ClassControllerEvents.h"
#include "combat/CustomAction.h"
#include "combat/CustomAttack.h"
#include "combat/CustomSkill.h"
#include "combat/MageCharacter.h"
#include "combat/MageSkills.h"
#include "combat/PlayerSkills.h"
#include "combat/RangerCharacter.h"
#include "combat/RangerSkills.h"
#include "combat/ShootBowAction.h"
#include "combat/ShootWandAction.h"
#include "engine/core/Log.h"
#include "foundation/AudioManager.h"
#include "foundation/AudioSourcePool.h"
#include "foundation/CustomUtils.h"
#include "platform/scheduler/Scheduler.h"
#include "world/CustomCameraShaker.h"

namespace game {

namespace {

constexpr const char* kShieldLoop = "ENERGY_SHIELD_LOOP";

// The reference is taken by value, so it lives in the coroutine across the wait, and it is checked
// afterwards because the controller may be gone by then.
engine::Routine AfterDelay(float seconds, engine::Ref<MageController> controller) {
  co_await platform::Scheduler::WaitForSeconds(seconds);
  if (MageController* c = controller.Get()) c->ActivateEnergyShield();
}

}  // namespace

// ---- Mage ----

void MageController::Start() {
  PlayerController::Start();
  // The cast gives null for a character of another class, so users of mage check it.
  mage = dynamic_cast<MageCharacter*>(character.Get());
  // Where the model is a child object, the animation's receivers (the wand too) sit on it.
  wandScript = GetComponentInChildren<ShootWandAction>(true);
}

bool MageController::RangedAttack() {
  ShootWandAction* wand = wandScript.Get();
  // Checked before the model switches weapons, so a refused shot leaves the shown weapon alone.
  // With no wand at all the base attack still runs.
  if (wand && !wand->CanShoot()) return false;
  CustomCharacter* c = character.Get();
  if (CharacterModel* model = c ? c->model.Get() : nullptr) model->ShowRangedWeapon();
  if (PlayerController::RangedAttack() && (wand = wandScript.Get())) {
    wand->BeginAutoTargetRotation();
    wand->StartShootWand();
  }
  return false;
}

void MageController::WandShootIfCharged() {
  // One charge gives one shot: the flag is cleared below, so a repeated event does nothing until
  // the next charge.
  if (!bowCharged) return;
  if (ShootWandAction* wand = wandScript.Get()) wand->ShootWandProjectile();
  bowCharged = false;
}

void MageController::PutWandDown() {
  if (ShootWandAction* wand = wandScript.Get()) wand->StartPutWandDown();
}

void MageController::CastCorpseExplosion() {
  MageCharacter* m = mage.Get();
  const MageSkills* tree = m ? m->Skills() : nullptr;
  // Calls the skill's own Cast, while the other Mage events go through ShootSkill to the skill's
  // action.
  if (CorpseExplosionSkill* skill = tree ? tree->CorpseExplosionSkill() : nullptr) skill->Cast();
}

bool MageController::OnAnimationEvent(const engine::AnimationEvent& animationEvent) {
  // Built on the first call and shared by all instances, so the lambdas capture nothing and get
  // the controller as an argument. Keys must equal the animation's function names exactly; an
  // unknown name makes the call return false.
  static const ClassControllerEvents<MageController> kEvents{
      {"WandShootIfCharged", [](MageController& m) { m.WandShootIfCharged(); }},
      {"PutWandDown", [](MageController& m) { m.PutWandDown(); }},
      {"CastCorpseExplosion", [](MageController& m) { m.CastCorpseExplosion(); }},
      {"CastFrostNova", [](MageController& m) { m.CastFrostNova(); }},
      {"CastFireball", [](MageController& m) { m.CastFireball(); }},
      {"ShootLightningHands", [](MageController& m) { m.ShootLightningHands(); }},
      {"CastChainLightning", [](MageController& m) { m.CastChainLightning(); }},
      {"CastGraspOfThorns", [](MageController& m) { m.CastGraspOfThorns(); }},
  };
  return DispatchClassControllerEvent(kEvents, *this, animationEvent);
}

void MageController::BlockStarted() {
  engine::Log::Info("Block started");
  if (CustomCharacter* c = character.Get()) c->SetBlockStarted(true);
  SetDelayedBlocking(true);
  // BlockEnded doesn't cancel this wait. If the block is released after 0.10 s, the timer still
  // fires at 0.15 s and ActivateEnergyShield finds blocking off and shows nothing.
  platform::Scheduler::RunBound(AfterDelay(ENERGY_SHIELD_DELAY, this), sceneObject());
}

void MageController::ActivateEnergyShield() {
  const CustomCharacter* c = character.Get();
  if (!c || !c->blocking) return;
  if (engine::SceneObject* shield = energyShield.Get()) shield->SetActive(true);
  // A loop still playing is stopped first, because the next line overwrites the only reference
  // through which it could be stopped.
  StopShieldLoop();
  if (AudioManager* audio = audioManager.Get()) energyShieldAudioSource = audio->Play(kShieldLoop);
}

void MageController::BlockEnded() {
  PlayerController::BlockEnded();
  DeactivateEnergyShield();
}

void MageController::DeactivateEnergyShield() {
  if (engine::SceneObject* shield = energyShield.Get()) shield->SetActive(false);
  // Must come before the reference is cleared, since StopShieldLoop finds the sound through it.
  StopShieldLoop();
  energyShieldAudioSource = nullptr;
}

void MageController::StopShieldLoop() {
  // The name goes along with the stop because a pooled source may by now be playing another sound.
  if (PooledAudioSource* source = energyShieldAudioSource.Get(); source && source->IsPlaying())
    source->StopSoundIfMatch(kShieldLoop);
}

// Walks from hero to skill tree to skill to action, and a null at any link ends the cast quietly.
// The action fires the projectile, not the skill.
void MageController::ShootSkill(Skill skill) {
  const auto* hero = CustomCharacter::HeroOf(character.Get());
  const PlayerSkills* tree = hero ? hero->skills.Get() : nullptr;
  CustomSkill* s = tree ? tree->GetSkill(skill) : nullptr;
  if (CustomAction* action = s ? s->action.Get() : nullptr) action->ShootProjectile();
}

// ---- Ranger ----

namespace {

// Leaves the shot to the skill tree, which is given only the skill's id; a character that is no
// hero or has no tree does nothing.
void UseSkillShootProjectile(CustomCharacter* c, Skill skill) {
  auto* hero = CustomCharacter::HeroOf(c);
  if (PlayerSkills* tree = hero ? hero->skills.Get() : nullptr) tree->UseSkillShootProjectile(skill);
}

}  // namespace

void RangerController::Start() {
  PlayerController::Start();
  bowScript = GetComponentInChildren<ShootBowAction>(true);
}

bool RangerController::RangedAttack() {
  if (const ShootBowAction* bow = bowScript.Get(); bow && !bow->CanShoot()) return false;
  CustomCharacter* c = character.Get();
  if (CharacterModel* model = c ? c->model.Get() : nullptr) model->ShowRangedWeapon();
  // The bow turns towards a target only once the base attack has accepted the shot.
  if (!PlayerController::RangedAttack()) return false;
  if (ShootBowAction* bow = bowScript.Get()) bow->BeginAutoTargetRotation();
  return true;
}

void RangerController::BowShootIfCharged() {
  if (!bowCharged) return;
  if (ShootBowAction* bow = bowScript.Get()) bow->ShootArrow();
  bowCharged = false;
}

void RangerController::PutBowDown() {
  if (ShootBowAction* bow = bowScript.Get()) bow->StartPutBowDown();
}

bool RangerController::OnAnimationEvent(const engine::AnimationEvent& animationEvent) {
  static const ClassControllerEvents<RangerController> kEvents{
      {"BowShootIfCharged", [](RangerController& r) { r.BowShootIfCharged(); }},
      {"PutBowDown", [](RangerController& r) { r.PutBowDown(); }},
      {"ShootNet", [](RangerController& r) { r.ShootNet(); }},
      {"PlantTrap", [](RangerController& r) { r.PlantTrap(); }},
  };
  return DispatchClassControllerEvent(kEvents, *this, animationEvent);
}

void RangerController::ShootNet() { UseSkillShootProjectile(character.Get(), Skill::RANGER__THROW_NET); }
void RangerController::PlantTrap() { UseSkillShootProjectile(character.Get(), Skill::RANGER__BEAR_TRAP); }

// ---- Werewolf ----

RangerCharacter* WerewolfController::GetCharacter() const { return dynamic_cast<RangerCharacter*>(character.Get()); }

AttackResult WerewolfController::AttackHit() {
  RangerCharacter* ranger = GetCharacter();
  if (!ranger || !ranger->isAlive) return AttackResult::NONE;
  CustomCharacter* target = ResolvePlayerMeleeHitTarget(forwardCollider.Get());
  if (!CustomUtils::IsCharacterAttackable(ranger, target)) {
    // A swing without an attackable target breaks the combo, then tries to hit a destructible
    // object instead; the general attempt runs only if the first one fails.
    ranger->ClearComboPoints();
    if (!TryHitSchemeEightTargetDestructible()) DamageIfDestructable();
    return AttackResult::NONE;
  }
  if (!ranger->usedAttack) return AttackResult::NONE;
  // Works on a copy, so the bonus doesn't pile up on the stored attack. With a base of 100 and a
  // bonus of 20, each hit deals 120 percent rather than 120, then 140.
  std::shared_ptr<CustomAttack> attack = ranger->usedAttack->Clone();
  attack->attackDamageType = AttackDamageType::PHYSICAL;
  const RangerSkills* tree = ranger->Skills();
  const WerewolfTransformationSkill* skill = tree ? tree->WerewolfTransformationSkill() : nullptr;
  // Without the skill, the bonus for rank 0 is used.
  attack->damagePercentage += skill ? skill->DamageBonus() : WerewolfTransformationSkill::DamageBonus(0);
  engine::Log::Info("Damage percentage: " + std::to_string(attack->damagePercentage));
  const std::int32_t bonus = AttackUtils::CalculatePowerAttackBonusPercentage(energyUsed);
  const AttackResult result =
      target->ReceiveDamage(ranger, attack.get(), bonus, ranger->ComboCriticalChanceBonus(), attack->hitType);
  // A hit that makes no contact also breaks the combo, and returns before any camera shake or
  // sound.
  if (!AttackUtils::HitContact(result)) {
    ranger->ClearComboPoints();
    return result;
  }
  if (result == AttackResult::CRITICAL_HIT || result == AttackResult::KILLING_BLOW || energyUsed > 0)
    CustomCameraShaker::BigHit();
  else
    CustomCameraShaker::WeaponHit();
  // Read before AddComboPoint, so 2 points mean that this hit is the third of the combo. Any
  // energy spent plays the finishing sound too.
  if (ranger->comboPoints == 2 || energyUsed > 0)
    if (CharacterModel* model = ranger->model.Get()) model->PlayNoPosition("FINISH_HIT");
  ranger->AddComboPoint();
  return result;
}

RangerController* RangerController::Of(CustomController* c) { return dynamic_cast<RangerController*>(c); }
const WerewolfController* WerewolfController::Of(const CustomController* c) {
  return dynamic_cast<const WerewolfController*>(c);
}

}  // namespace game
