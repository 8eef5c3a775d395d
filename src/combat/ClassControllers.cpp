#include "combat/ClassControllers.h"

#include <string>

#include "characters/PlayerCharacter.h"
#include "combat/AttackUtils.h"
#include "combat/CustomAction.h"
#include "combat/CustomAttack.h"
#include "combat/CustomSkill.h"
#include "combat/MageCharacter.h"
#include "combat/PlayerSkills.h"
#include "combat/RangerCharacter.h"
#include "combat/RangerSkills.h"
#include "engine/core/Log.h"
#include "foundation/AudioManager.h"
#include "foundation/AudioSourcePool.h"
#include "foundation/CustomUtils.h"
#include "platform/scheduler/Scheduler.h"
#include "world/CustomCameraShaker.h"

namespace game {

namespace {

constexpr const char* kShieldLoop = "ENERGY_SHIELD_LOOP";

engine::Routine AfterDelay(float seconds, engine::Ref<MageController> controller) {
  co_await platform::Scheduler::WaitForSeconds(seconds);
  if (MageController* c = controller.Get()) c->ActivateEnergyShield();
}

}  // namespace

// ---- Mage ----

void MageController::Start() {
  PlayerController::Start();
  mage = dynamic_cast<MageCharacter*>(character.Get());
}

void MageController::BlockStarted() {
  engine::Log::Info("Block started");
  if (CustomCharacter* c = character.Get()) c->SetBlockStarted(true);
  platform::Scheduler::RunBound(AfterDelay(ENERGY_SHIELD_DELAY, this), sceneObject());
}

void MageController::ActivateEnergyShield() {
  const CustomCharacter* c = character.Get();
  if (!c || !c->blocking) return;
  if (engine::SceneObject* shield = energyShield.Get()) shield->SetActive(true);
  StopShieldLoop();
  if (AudioManager* audio = audioManager.Get()) energyShieldAudioSource = audio->Play(kShieldLoop);
}

void MageController::BlockEnded() {
  PlayerController::BlockEnded();
  DeactivateEnergyShield();
}

void MageController::DeactivateEnergyShield() {
  if (engine::SceneObject* shield = energyShield.Get()) shield->SetActive(false);
  StopShieldLoop();
  energyShieldAudioSource = nullptr;
}

void MageController::StopShieldLoop() {
  if (PooledAudioSource* source = energyShieldAudioSource.Get(); source && source->IsPlaying())
    source->StopSoundIfMatch(kShieldLoop);
}

void MageController::ShootSkill(Skill skill) {
  const auto* hero = CustomCharacter::HeroOf(character.Get());
  const PlayerSkills* tree = hero ? hero->skills.Get() : nullptr;
  CustomSkill* s = tree ? tree->GetSkill(skill) : nullptr;
  if (CustomAction* action = s ? s->action.Get() : nullptr) action->ShootProjectile();
}

// ---- Ranger ----

namespace {

void UseSkillShootProjectile(CustomCharacter* c, Skill skill) {
  auto* hero = CustomCharacter::HeroOf(c);
  if (PlayerSkills* tree = hero ? hero->skills.Get() : nullptr) tree->UseSkillShootProjectile(skill);
}

}  // namespace

void RangerController::ShootNet() { UseSkillShootProjectile(character.Get(), Skill::RANGER__THROW_NET); }
void RangerController::PlantTrap() { UseSkillShootProjectile(character.Get(), Skill::RANGER__BEAR_TRAP); }

// ---- Werewolf ----

RangerCharacter* WerewolfController::GetCharacter() const { return dynamic_cast<RangerCharacter*>(character.Get()); }

AttackResult WerewolfController::AttackHit() {
  RangerCharacter* ranger = GetCharacter();
  if (!ranger || !ranger->isAlive) return AttackResult::NONE;
  CustomCharacter* target = ResolvePlayerMeleeHitTarget(forwardCollider.Get());
  if (!CustomUtils::IsCharacterAttackable(ranger, target)) {
    ranger->ClearComboPoints();
    if (!TryHitSchemeEightTargetDestructible()) DamageIfDestructable();
    return AttackResult::NONE;
  }
  if (!ranger->usedAttack) return AttackResult::NONE;
  std::shared_ptr<CustomAttack> attack = ranger->usedAttack->Clone();
  attack->attackDamageType = AttackDamageType::PHYSICAL;
  const RangerSkills* tree = ranger->Skills();
  const WerewolfTransformationSkill* skill = tree ? tree->WerewolfTransformationSkill() : nullptr;
  attack->damagePercentage += skill ? skill->DamageBonus() : WerewolfTransformationSkill::DamageBonus(0);
  engine::Log::Info("Damage percentage: " + std::to_string(attack->damagePercentage));
  const std::int32_t bonus = AttackUtils::CalculatePowerAttackBonusPercentage(energyUsed);
  const AttackResult result =
      target->ReceiveDamage(ranger, attack.get(), bonus, ranger->ComboCriticalChanceBonus(), attack->hitType);
  if (!AttackUtils::HitContact(result)) {
    ranger->ClearComboPoints();
    return result;
  }
  if (result == AttackResult::CRITICAL_HIT || result == AttackResult::KILLING_BLOW || energyUsed > 0)
    CustomCameraShaker::BigHit();
  else
    CustomCameraShaker::WeaponHit();
  if (ranger->comboPoints == 2 || energyUsed > 0)
    if (CharacterModel* model = ranger->model.Get()) model->PlayNoPosition("FINISH_HIT");
  ranger->AddComboPoint();
  return result;
}

}  // namespace game
