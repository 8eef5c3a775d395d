/*
 * Adds the Mage's passive skills to the shared hero behaviour through event hooks: damage
 * received, a change of combat state, hits dealt and hits taken. The hooks look up a skill, check
 * its state, and apply a buff, a debuff or a cooldown cut. Stat and skill references are filled on
 * demand, so a hook that runs before the skill tree is available does nothing for that skill. The
 * canTrigger flag links two hooks: Second Wind clears it when it fires, and leaving combat sets it
 * again.
 */
#include "combat/MageCharacter.h"

#include <memory>

#include "characters/CustomController.h"
#include "combat/AttackUtils.h"
#include "combat/CustomAttack.h"
#include "combat/CustomEffect.h"
#include "foundation/EnumUtils.h"
#include "foundation/Probability.h"
#include "stats/Hit.h"
#include "stats/CharacterStats.h"
#include "stats/Energy.h"
#include "stats/Health.h"
#include "stats/RPGConst.h"
#include "combat/ClassControllers.h"
#include "foundation/AudioManager.h"

namespace game {

void MageCharacter::Start() {
  PlayerCharacter::Start();
  Init();
}

// Fills only what is still empty, so it can be called repeatedly; the hooks below do so in case
// the stats or the tree were not there at Start.
void MageCharacter::Init() {
  CharacterStats* s = Stats();
  if (!healthStat && s) healthStat = s->HealthStat();
  if (!secondWindSkill && Skills()) secondWindSkill = Skills()->SecondWindSkill();
  if (!energyStat && s) energyStat = s->EnergyStat();
}

// The base class handles the damage first, so a killing blow is seen by the life checks here and
// does not set off Second Wind. Health exactly at the limit does trigger it, as only a higher
// percentage returns early.
void MageCharacter::OnDamageReceived(Health* sender, const DamageReceivedEventArgs& args) {
  PlayerCharacter::OnDamageReceived(sender, args);
  Init();
  SecondWindSkill* skill = secondWindSkill.Get();
  Health* health = healthStat;
  if (!isAlive || deathStarted || !skill || !skill->IsLearned() || !skill->canTrigger || !health ||
      health->CurrentHealthPercent() > SecondWindSkill::HealthLimit)
    return;
  skill->canTrigger = false;
  if (AudioManager* audio = audioManager.Get()) audio->Play("SECOND_WIND");
  if (Energy* energy = energyStat) energy->RegainEnergy(skill->EnergyGain());
  // The earlier buff is taken off before a new one replaces it, so two critical chance bonuses
  // from this skill do not add up.
  if (secondWindBuff) secondWindBuff->Remove();
  secondWindBuff = std::make_shared<CriticalChanceBuff>(
      skill->icon.empty() ? nullptr : std::make_shared<engine::Sprite>(skill->icon, nullptr, engine::Rect{}), this,
      skill->CriticalChanceBonus(), skill->duration);
  secondWindBuff->ApplyEffect();
}

// inCombat is read after the base class has handled the change. Rearming out of combat limits
// Second Wind to one use per fight.
void MageCharacter::CombatStateChange(CustomCharacter* sender) {
  PlayerCharacter::CombatStateChange(sender);
  Init();
  if (!inCombat)
    if (SecondWindSkill* skill = secondWindSkill.Get()) skill->canTrigger = true;
}

void MageCharacter::Death(const std::string& attackerName) {
  // The shield is taken down before the base class's death handling; a controller of another kind
  // is passed over.
  if (auto* mage = dynamic_cast<MageController*>(controller.Get())) mage->DeactivateEnergyShield();
  PlayerCharacter::Death(attackerName);
}

// Looked up once and then kept; while there is no tree the result is null and the next call tries
// again.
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
  // A critical hit doubles the chance, so 15 percent becomes 30.
  const std::int32_t chance = boost->ApplyPercentChance() * (hit.Critical() ? 2 : 1);
  if (!Probability::Roll(chance)) return;
  // The running buff is removed first, so a new one restarts the duration instead of stacking.
  if (EnergyRegenerationBuff* previous = GetBuff<EnergyRegenerationBuff>()) previous->Remove();
  std::make_shared<EnergyRegenerationBuff>(this, boost->EnergyRegenerationBonusPercentage(), boost->duration)
      ->ApplyEffect();
}

// Frost armour: the attacker of a physical hit that landed on a Mage who is not frozen may freeze.
void MageCharacter::OnHitTaken(Hit& hit) {
  const FrostArmorSkill* frost = Skills() ? Skills()->FrostArmorSkill() : nullptr;
  CustomCharacter* attacker = hit.sourceCharacter;
  // The roll stands last, so a chance is drawn only when all other conditions hold. The attacker
  // is tested twice because the object may still exist after the character has died.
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

// An empty result means there is no tree or no fireball skill, which a caller can tell apart from
// a percentage of 0.
std::optional<std::int32_t> MageCharacter::FireballDamagePercentage() {
  MageSkills* tree = Skills();
  if (!tree || !tree->FireballSkill()) return std::nullopt;
  return tree->FireballSkill()->DamagePercentage();
}

// canCrit is written in either case, so an attack object used before loses the right to crit when
// the mastery is not learned. The percentage stays as it was if the skill is of another type.
void MageCharacter::PrepareGraspOfThornsAttack(CustomAttack& attack, CustomSkill* skill) {
  if (auto* grasp = dynamic_cast<class GraspOfThornsSkill*>(skill)) attack.damagePercentage = grasp->DamagePercentage();
  MageSkills* tree = Skills();
  const CustomSkill* mastery = tree ? tree->ElementalMasterySkill() : nullptr;
  attack.canCrit = mastery && mastery->IsLearned();
}

// Attacks of other skills pass through unchanged.
void MageCharacter::PrepareSkillAttack(CustomAttack& attack, CustomSkill* skill) {
  if (auto* explosion = dynamic_cast<class CorpseExplosionSkill*>(skill))
    attack.damagePercentage = explosion->DamagePercentage();
}

// Null for a null pointer as well as for a character of another class, so one check of the result
// is enough.
MageCharacter* MageCharacter::Of(CustomCharacter* c) { return dynamic_cast<MageCharacter*>(c); }
const MageCharacter* MageCharacter::Of(const CustomCharacter* c) { return dynamic_cast<const MageCharacter*>(c); }

}  // namespace game
