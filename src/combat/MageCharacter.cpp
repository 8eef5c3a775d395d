#include "combat/MageCharacter.h"

#include <memory>

#include "characters/CustomController.h"
#include "combat/AttackUtils.h"
#include "combat/CustomAttack.h"
#include "combat/CustomEffect.h"
#include "foundation/EnumUtils.h"
#include "foundation/Probability.h"
#include "stats/Hit.h"
#include "stats/RPGConst.h"

namespace game {

ElementalMasterySkill* MageCharacter::Mastery() {
  if (!elementalMastery_ && Skills()) elementalMastery_ = Skills()->ElementalMasterySkill();
  return elementalMastery_.Get();
}

FasterRefreshSkill* MageCharacter::Refresh() {
  if (!fasterRefresh_ && Skills()) fasterRefresh_ = Skills()->FasterRefreshSkill();
  return fasterRefresh_.Get();
}

float MageCharacter::ElementalBonusOfHitDealt(Hit& /*hit*/) {
  const ElementalMasterySkill* mastery = Mastery();
  return mastery && mastery->IsLearned() ? mastery->BonusDamageModifier() : 0.0f;
}

// Faster refresh: the Mage skill behind a critical hit cools down sooner.
void MageCharacter::OnCriticalHitDealt(Hit& /*hit*/) {
  const CustomAttack* used = usedAttack.get();
  if (!used || !EnumUtils::IsMageSkill(used->skill)) return;
  const FasterRefreshSkill* refresh = Refresh();
  if (refresh && refresh->IsLearned() && Skills())
    if (CustomSkill* skill = Skills()->GetSkill(used->skill))
      skill->LowerCooldownByPercent(static_cast<float>(refresh->LowerCooldownPercentage()));
}

// Energy boost: a landed basic attack may renew the energy regeneration buff, twice as likely
// when critical.
void MageCharacter::RewardHitDealt(Hit& hit) {
  if (!hit.SourceUses(Skill::BASIC_ATTACK) || !Skills()) return;
  const EnergyBoostSkill* boost = Skills()->EnergyBoostSkill();
  if (!boost || !boost->IsLearned()) return;
  const std::int32_t chance = boost->ApplyPercentChance() * (hit.Critical() ? 2 : 1);
  if (!Probability::Roll(chance)) return;
  if (EnergyRegenerationBuff* previous = GetBuff<EnergyRegenerationBuff>()) previous->Remove();
  std::make_shared<EnergyRegenerationBuff>(this, boost->EnergyRegenerationBonusPercentage(), boost->duration)
      ->ApplyEffect();
}

// Frost armour: the attacker of a physical hit that landed on a Mage who is not frozen may freeze.
void MageCharacter::OnHitTaken(Hit& hit) {
  const FrostArmorSkill* frost = Skills() ? Skills()->FrostArmorSkill() : nullptr;
  CustomCharacter* attacker = hit.sourceCharacter;
  if (frost && AttackUtils::Hit(hit.result) && engine::IsAlive(attacker) && attacker->isAlive &&
      IsPhysicalHit(hit.attackType, hit.damageType) && !frozen && frost->unlocked &&
      Probability::Roll(frost->FreezeChance())) {
    if (CustomController* controller = attacker->controller.Get()) controller->Play("FROST_EXPLOSION");
    std::make_shared<FreezeDurationDebuff>(attacker, frost->duration)->ApplyEffect();
  }
}

std::int32_t MageCharacter::HealthPerLevel() const { return RPGConst::MAGE_HEALTH_PER_LEVEL; }

bool MageCharacter::FireballGroundCanCrit() {
  MageSkills* tree = Skills();
  const ElementalMasterySkill* mastery = tree ? tree->ElementalMasterySkill() : nullptr;
  return mastery && mastery->unlocked && mastery->rank > 0;
}

std::optional<std::int32_t> MageCharacter::FireballDamagePercentage() {
  MageSkills* tree = Skills();
  if (!tree || !tree->FireballSkill()) return std::nullopt;
  return tree->FireballSkill()->DamagePercentage();
}

void MageCharacter::PrepareGraspOfThornsAttack(CustomAttack& attack, CustomSkill* skill) {
  if (auto* grasp = dynamic_cast<class GraspOfThornsSkill*>(skill)) attack.damagePercentage = grasp->DamagePercentage();
  MageSkills* tree = Skills();
  const CustomSkill* mastery = tree ? tree->ElementalMasterySkill() : nullptr;
  attack.canCrit = mastery && mastery->IsLearned();
}

}  // namespace game
