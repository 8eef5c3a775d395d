// Health::ReceiveDamage: the resolution of one incoming hit. The steps are order-sensitive and
// run as named phases: preparation, block, dodge, damage, caps, applying the damage, the
// attacker's rewards, death, the damage event, the target's reactions, the attack-performed event.
#include <cstdint>
#include <memory>
#include <string>

#include "characters/CharacterManager.h"
#include "characters/CustomCharacter.h"
#include "characters/CustomController.h"
#include "characters/PlayerCharacter.h"
#include "combat/AttackUtils.h"
#include "combat/CustomAttack.h"
#include "combat/CustomEffect.h"
#include "combat/MageCharacter.h"
#include "combat/RangerCharacter.h"
#include "combat/WardenCharacter.h"
#include "enemies/EnemyCharacter.h"
#include "enemies/EnemyStats.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "types/CustomConstants.h"
#include "foundation/CustomUtils.h"
#include "foundation/EnumUtils.h"
#include "foundation/Probability.h"
#include "items/PlayerEquipment.h"
#include "player/PlayerController.h"
#include "session/GameData.h"
#include "stats/Health.h"
#include "stats/PlayerStats.h"
#include "stats/RPGConst.h"
#include "stats/StatMath.h"
#include "world/CustomCameraShaker.h"

namespace game {

namespace {

void DebugLog(const std::string& text) {
  if (CustomConstants::COMBAT_DEBUG_LOGS) engine::Log::Info(text);
}

// A skill counts when it is unlocked with a rank of at least 1.
bool IsActive(const CustomSkill* skill) { return skill && skill->unlocked && skill->rank >= 1; }

bool Wears(const PlayerCharacter* hero, CustomItemEffect effect) {
  const PlayerEquipment* equipment = hero ? hero->equipment.Get() : nullptr;
  return equipment && equipment->HasEnchantedItemWithItemEffectEquipped(effect);
}

// trunc(value(E, 0) / 100 x dmg + dmg): the percentage bonus of an item effect.
std::int32_t WithEffectBonus(CustomItemEffect effect, std::int32_t dmg) {
  const auto percent = static_cast<float>(EnumUtils::GetCustomItemEffectValue(effect, 0));
  return TruncToInt(percent / 100.0f * static_cast<float>(dmg) + static_cast<float>(dmg));
}

std::int32_t HeroPowerLevelIndex(const PlayerCharacter* hero) {
  return hero ? hero->enemyPowerLevelIndex : RPGConst::POWER_LEVEL_DEFAULT_INDEX;
}

bool SkillIs(const CustomCharacter* character, Skill skill) {
  return character && character->usedAttack && character->usedAttack->skill == skill;
}

PlayerController* ControllerOf(const PlayerCharacter* hero) { return hero ? hero->Controller() : nullptr; }

std::int32_t EnergyUsed(const PlayerCharacter* hero) {
  const PlayerController* controller = ControllerOf(hero);
  return controller ? controller->energyUsed : 0;
}

bool InPerfectBlockFrame(const PlayerCharacter* hero) {
  const PlayerController* controller = ControllerOf(hero);
  return controller && controller->IsInPerfectBlockTimeFrame();
}

// Everything one hit carries from phase to phase.
struct Hit {
  Health& health;
  engine::Transform* sourceTransform;
  CustomCharacter* source;
  CustomCharacter* target;
  std::int32_t amount;
  bool canCrit;
  std::int32_t critBonus;
  bool canAvoid;
  bool canBlock;
  bool isRanged;
  AttackDamageType damageType;
  AttackType attackType;
  const CustomAttack* attack;

  PlayerCharacter* hero = nullptr;  // the one hero, Health::player
  bool sourcePresent = false;
  bool targetPresent = false;
  PlayerCharacter* sourceHero = nullptr;
  PlayerCharacter* targetHero = nullptr;
  EnemyCharacter* sourceEnemy = nullptr;
  EnemyCharacter* targetEnemy = nullptr;
  bool twoHanded = false;
  AttackResult result = AttackResult::NONE;
  std::int32_t dmg = 0;
  std::int32_t powerLevelBonus = 0;
  float applied = CriticalChance::NO_CRIT_MODIFIER;
  float rolled = CriticalChance::NO_CRIT_MODIFIER;
  bool weak = false;
  bool strong = false;

  bool TwoHandedVersusRanged() const { return twoHanded && AttackUtils::IsRanged(attackType); }
  bool Critical() const { return result == AttackResult::CRITICAL_HIT; }
};

enum class Block { None, Broken, Blocked };

// ---- Preparation -----------------------------------------------------------------------------

void Prepare(Hit& hit) {
  if (hit.targetPresent) {
    hit.target->characterAttacked = true;
    hit.target->SetInCombat(true);
  }
  if (hit.sourcePresent) hit.source->SetInCombat(true);
  if (CustomConstants::SCHEME_EIGHT_AGGRO_RETARGET_ON_HIT && hit.targetHero && hit.sourceEnemy &&
      hit.attackType != AttackType::DAMAGE_OVER_TIME)
    CustomUtils::TrySelectSchemeEightAggroTarget(hit.targetHero, hit.source);
  const PlayerEquipment* equipment = hit.targetHero ? hit.targetHero->equipment.Get() : nullptr;
  hit.twoHanded = equipment && equipment->IsMainWeaponTwoHanded();
}

// ---- Block -----------------------------------------------------------------------------------

Block DecideBlock(const Hit& hit) {
  CustomCharacter* target = hit.target;
  if (!hit.targetPresent || target->frozen || !target->blockStarted || hit.attackType == AttackType::DAMAGE_OVER_TIME)
    return Block::None;
  if (!dynamic_cast<MageCharacter*>(target) && !CustomUtils::IsFacingTargetsFrontForBlock(hit.sourceTransform, target))
    return Block::None;
  if (!hit.targetHero) {
    if (!hit.targetEnemy) return Block::None;
    const bool basicHit = hit.sourcePresent && SkillIs(hit.source, Skill::BASIC_ATTACK) &&
                          (hit.attackType == AttackType::MELEE_ATTACK || hit.attackType == AttackType::RANGED_PROJECTILE);
    if (hit.damageType != AttackDamageType::PHYSICAL && !basicHit) return Block::None;
  }
  if (!hit.canBlock)
    return target->blocking && hit.attackType == AttackType::MELEE_ATTACK_SPECIAL_BLOCK_BREAK ? Block::Broken
                                                                                            : Block::None;
  if (!target->blocking) return Block::Broken;
  if (hit.targetHero) {
    const Absorb* absorb = hit.targetHero->Stats() ? hit.targetHero->Stats()->AbsorbStat() : nullptr;
    const bool shieldLeft = absorb && absorb->StatCurrentValue() > 0;
    if (!hit.TwoHandedVersusRanged() && (shieldLeft || InPerfectBlockFrame(hit.targetHero))) return Block::Blocked;
    return Block::Broken;
  }
  return hit.targetEnemy ? Block::Blocked : Block::Broken;
}

Absorb* HeroAbsorb(const Hit& hit) { return hit.targetHero->Stats() ? hit.targetHero->Stats()->AbsorbStat() : nullptr; }

void BreakBlock(Hit& hit) {
  if (hit.targetPresent && hit.targetHero && !hit.TwoHandedVersusRanged())
    if (Absorb* absorb = HeroAbsorb(hit)) absorb->RemoveAbsorb(hit.amount);
  hit.result = AttackResult::BLOCK_BROKEN;
}

void SettleBlock(Hit& hit) {
  DebugLog(hit.target->name + " blocked incoming attack.");
  hit.health.OnAvoidDamage.Raise(&hit.health, AvoidDamageEventArgs(hit.source, hit.target, AvoidType::Block));
  if (hit.targetPresent && hit.targetHero) {
    Absorb* absorb = HeroAbsorb(hit);
    const bool inFrame = InPerfectBlockFrame(hit.targetHero);
    const bool special = hit.attackType == AttackType::MELEE_ATTACK_SPECIAL ||
                         hit.attackType == AttackType::MELEE_ATTACK_SPECIAL_BLOCK_BREAK;
    const bool perfect = hit.sourcePresent && inFrame && hit.damageType == AttackDamageType::PHYSICAL &&
                         (hit.attackType == AttackType::MELEE_ATTACK || (special && !hit.source->IsBossEnemy()));
    if (perfect) {
      DebugLog("PERFECT BLOCK");
      hit.target->ShowHitEffect(hit.source, HitEffectType::YELLOW);
      if (absorb) {
        absorb->RemoveAbsorb(hit.amount / 3);
        absorb->lastAbsorbHitTime = engine::Time::time();
      }
      hit.source->Stun(0.8f, false, true);
    } else if (inFrame) {
      if (hit.targetPresent && hit.sourcePresent) hit.target->ShowHitEffect(hit.source, HitEffectType::WHITE);
      if (absorb) {
        absorb->RemoveAbsorb(hit.amount / 3);
        absorb->lastAbsorbHitTime = engine::Time::time();
      }
    } else {
      if (absorb) absorb->RemoveAbsorb(hit.amount);
      hit.target->ShowHitEffect(hit.source, HitEffectType::WHITE);
    }
  }
  hit.result = AttackResult::BLOCKED;
}

// ---- Dodge -----------------------------------------------------------------------------------

bool TryDodge(Hit& hit) {
  if (!hit.canAvoid || !hit.targetPresent) return false;
  CharacterStats* stats = hit.target->Stats();
  if (!stats || !stats->TestDodge()) return false;
  DebugLog(hit.target->name + " dodged incoming attack.");
  hit.health.OnAvoidDamage.Raise(&hit.health, AvoidDamageEventArgs(hit.source, hit.target, AvoidType::Dodge));
  hit.result = AttackResult::DODGED;
  return true;
}

// ---- Damage ----------------------------------------------------------------------------------

ElementalMasterySkill* MasteryOf(Hit& hit, MageCharacter* mage) {
  if (!hit.health.elementalMasterSkill && mage->Skills())
    hit.health.elementalMasterSkill = mage->Skills()->ElementalMasterySkill();
  return hit.health.elementalMasterSkill.Get();
}

FasterRefreshSkill* RefreshOf(Hit& hit, MageCharacter* mage) {
  if (!hit.health.fasterRefreshSkill && mage->Skills())
    hit.health.fasterRefreshSkill = mage->Skills()->FasterRefreshSkill();
  return hit.health.fasterRefreshSkill.Get();
}

// Weakness, resistance and armour: the damage the target's defences let through.
void ApplyDefences(Hit& hit, std::int32_t a2) {
  CharacterStats* stats = hit.target->Stats();
  auto* mage = dynamic_cast<MageCharacter*>(hit.source);
  float w = stats->MagicWeaknessDamageIncreaseMultiplier(hit.damageType);
  if (w != 1.0f) {
    hit.strong = true;
    if (mage && IsActive(MasteryOf(hit, mage))) w += MasteryOf(hit, mage)->BonusDamageModifier();
  } else {
    w = 1.0f;
  }
  float r = stats->MagicResistanceDamageReductionMultiplier(hit.damageType);
  if (r != 1.0f) {
    hit.weak = true;
    if (mage && IsActive(MasteryOf(hit, mage))) r += MasteryOf(hit, mage)->BonusDamageModifier();
  } else {
    r = 1.0f;
  }
  hit.dmg = TruncToInt(static_cast<float>(TruncToInt(w * static_cast<float>(a2))) * r);
  if (hit.damageType == AttackDamageType::PHYSICAL && hit.targetHero)
    hit.dmg = TruncToInt((1.0f - stats->ArmorReduction()) * static_cast<float>(hit.dmg));
}

void ApplyOverpower(Hit& hit) {
  auto* warden = dynamic_cast<WardenCharacter*>(hit.source);
  if (!warden || !SkillIs(warden, Skill::BASIC_ATTACK) || EnergyUsed(warden) < 1) return;
  OverpowerSkill* overpower = warden->Skills() ? warden->Skills()->OverpowerSkill() : nullptr;
  if (!IsActive(overpower)) return;
  const float fraction = ClampedRatio(hit.health.StatCurrentValue(), hit.health.StatValue());
  if (fraction <= static_cast<float>(overpower->HitPointPercentage()) / 100.0f)
    hit.dmg = TruncToInt(overpower->DamageModifier() * static_cast<float>(hit.dmg));
}

void RollCritical(Hit& hit) {
  std::int32_t bonus = hit.critBonus;
  auto* ranger = dynamic_cast<RangerCharacter*>(hit.source);
  if (ranger && hit.targetPresent && hit.target->isAlive && hit.target->rooted && ranger->Skills() &&
      ranger->Skills()->IsSkillUnlocked(Skill::RANGER__EASY_PREY)) {
    const EasyPreySkill* easyPrey = ranger->Skills()->EasyPreySkill();
    const std::int32_t chance = easyPrey ? easyPrey->PercentChance() : 0;
    DebugLog("EASY_PRAY active! chance bonus: " + std::to_string(chance));
    bonus = chance + hit.critBonus;
  }
  CharacterStats* attackerStats = hit.source->Stats();
  float m = attackerStats ? attackerStats->TestCritChanceModifier(bonus) : CriticalChance::NO_CRIT_MODIFIER;
  if (m <= CriticalChance::NO_CRIT_MODIFIER) {
    // A frozen target shatters under a lightning arrow even without a lucky roll.
    if (hit.target->frozen && hit.sourcePresent && SkillIs(hit.source, Skill::RANGER__LIGHTNING_ARROW)) {
      m = CriticalChance::FIRST_CRIT_MODIFIER;
    } else {
      hit.result = AttackResult::HIT;
      hit.applied = m;
      return;
    }
  }
  hit.rolled = m;
  hit.applied = m;
  if (hit.sourceHero && Wears(hit.sourceHero, CustomItemEffect::CRITICAL_DAMAGE))
    hit.applied = m * EnumUtils::GetCustomItemEffectModifier(CustomItemEffect::CRITICAL_DAMAGE, 0, true);
  hit.dmg = TruncToInt(hit.applied * static_cast<float>(hit.dmg));
  CustomCameraShaker::BigHit();
  auto* mage = dynamic_cast<MageCharacter*>(hit.source);
  const CustomAttack* used = mage ? mage->usedAttack.get() : nullptr;
  if (used && EnumUtils::IsMageSkill(used->skill) && IsActive(RefreshOf(hit, mage)) && mage->Skills())
    if (CustomSkill* skill = mage->Skills()->GetSkill(used->skill))
      skill->LowerCooldownByPercent(static_cast<float>(RefreshOf(hit, mage)->LowerCooldownPercentage()));
  hit.result = AttackResult::CRITICAL_HIT;
}

void ApplyAttackerBonuses(Hit& hit) {
  if (!hit.source) return;
  if (hit.sourceEnemy) {
    const auto percent =
        static_cast<float>(RPGConst::GetPowerLevelEnemyDamageBonusPercentage(HeroPowerLevelIndex(hit.hero)));
    hit.powerLevelBonus = TruncToInt(percent * 0.01f * static_cast<float>(hit.dmg));
    hit.dmg += hit.powerLevelBonus;
  }
  PlayerCharacter* hero = hit.sourceHero;
  if (!hero || !hit.attack) return;
  const PlayerController* controller = ControllerOf(hero);
  const PlayerEquipment* equipment = hero->equipment.Get();
  const std::int32_t energyUsed = controller ? controller->energyUsed : 0;
  const CustomAttack* basic = controller ? controller->basicAttack.get() : nullptr;
  const CustomAttack* basicRanged = controller ? controller->basicRangedAttack.get() : nullptr;
  const std::string& name = hit.attack->name;
  const bool mainTwoHanded = equipment && equipment->IsMainWeaponTwoHanded();
  if (basic && basicRanged && energyUsed == 0 && name != basic->name && name != basicRanged->name &&
      Wears(hero, CustomItemEffect::SKILL_DAMAGE))
    hit.dmg = WithEffectBonus(CustomItemEffect::SKILL_DAMAGE, hit.dmg);
  if (basic && !mainTwoHanded && name == basic->name && energyUsed >= 1 && Wears(hero, CustomItemEffect::POWER_ATTACK_MELEE))
    hit.dmg = WithEffectBonus(CustomItemEffect::POWER_ATTACK_MELEE, hit.dmg);
  if (basic && mainTwoHanded && name == basic->name && energyUsed >= 1 && Wears(hero, CustomItemEffect::POWER_ATTACK_ABSORB))
    hit.dmg = WithEffectBonus(CustomItemEffect::POWER_ATTACK_ABSORB, hit.dmg);
  if (basicRanged && equipment && equipment->GetRangedWeapon() && name == basicRanged->name && energyUsed >= 1 &&
      Wears(hero, CustomItemEffect::POWER_ATTACK_RANGED))
    hit.dmg = WithEffectBonus(CustomItemEffect::POWER_ATTACK_RANGED, hit.dmg);
}

// Steps 12 to 23: the damage the hit deals before the caps. False when the target is gone.
bool ComputeDamage(Hit& hit) {
  std::int32_t a2 = hit.amount;
  if (hit.sourceEnemy && hit.sourceEnemy->friendly &&
      (hit.sourceEnemy->id == EnemyId::WOLF || hit.sourceEnemy->id == EnemyId::ELEMENTAL) &&
      Wears(hit.hero, CustomItemEffect::SUMMON_DAMAGE))
    a2 = WithEffectBonus(CustomItemEffect::SUMMON_DAMAGE, hit.amount);
  if (hit.sourcePresent && hit.sourceHero && GameData::IsInstanceSet() && GameData::Instance().instaKill &&
      hit.targetPresent) {
    engine::Log::Info("Insta Kill");
    a2 *= 100;
  }
  if (!hit.targetPresent || !hit.target->isAlive || !hit.target->Stats()) return false;
  ApplyDefences(hit, a2);
  ApplyOverpower(hit);
  if (hit.result == AttackResult::BLOCK_BROKEN) {
    if (hit.targetHero)
      if (PlayerController* controller = ControllerOf(hit.targetHero)) controller->perfectBlockManualTouch = false;
    if (!hit.TwoHandedVersusRanged()) {
      // A broken block still takes a third off.
      hit.dmg = (hit.dmg + hit.dmg) / 3;
      DebugLog(hit.target->name + " received " + std::to_string(hit.dmg) + " damage trough broken block.");
    }
  } else if (!hit.canCrit || !hit.sourcePresent) {
    hit.result = AttackResult::HIT;
  } else {
    RollCritical(hit);
  }
  ApplyAttackerBonuses(hit);
  return true;
}

// ---- Caps ------------------------------------------------------------------------------------

void CapAgainstInstantKill(Hit& hit, std::int32_t max, const char* whom) {
  if (hit.attackType == AttackType::DAMAGE_OVER_TIME) {
    if (static_cast<float>(max) / 7.0f < static_cast<float>(hit.dmg)) {
      engine::Log::Info(std::string("This damage over time would instakill ") + whom +
                        " even with max hp for the duration, lowering the damage to 1/7th of his max health.");
      hit.dmg = TruncToInt(static_cast<float>(max) / 7.0f);
    }
  } else if (hit.dmg > max) {
    engine::Log::Info(std::string("This attack would instakill ") + whom +
                      " even with max hp, lowering the damage to 60% of his max health.");
    hit.dmg = TruncToInt(static_cast<float>(max) * 0.6f);
  }
}

void ApplyCaps(Hit& hit) {
  std::int32_t heroMax = 0;
  if (hit.targetHero) {
    heroMax = hit.target->Stats()->MaxHealth();
    CapAgainstInstantKill(hit, heroMax, "the player");
    if (Wears(hit.targetHero, CustomItemEffect::DAMAGE_DECREASE)) {
      const float percent = ClampedRatio(hit.health.StatCurrentValue(), hit.health.StatValue()) * 100.0f;
      if (percent <= static_cast<float>(EnumUtils::GetCustomItemEffectValue(CustomItemEffect::DAMAGE_DECREASE, 0)))
        hit.dmg = TruncToInt(EnumUtils::GetCustomItemEffectModifier(CustomItemEffect::DAMAGE_DECREASE, 1, false) *
                             static_cast<float>(hit.dmg));
    }
  } else if (hit.targetEnemy && hit.targetEnemy->friendly) {
    CapAgainstInstantKill(hit, hit.target->Stats()->MaxHealth(), "the target char");
  }
  if (hit.sourceEnemy && hit.isRanged && hit.targetHero && !hit.source->IsBossEnemy() &&
      static_cast<float>(heroMax) * 0.5f < static_cast<float>(hit.dmg))
    hit.dmg = TruncToInt(static_cast<float>(heroMax) * 0.5f - 1.0f);
  if (dynamic_cast<WardenCharacter*>(hit.target) && hit.sourceEnemy && !hit.source->friendly)
    if (const auto* buff = hit.target->GetBuff<RetaliationDurationBuff>(); buff && buff->GrantsIncomingDamageCap())
      hit.dmg = RetaliationSkill::ApplyIncomingDamageCap(hit.dmg, hit.health.LimitValue(hit.health.StatValue()),
                                                         buff->SkillRank(),
                                                         CustomConstants::RETALIATION_INCOMING_DAMAGE_CAP_ENABLED);
  DebugLog(hit.target->name + " received " + std::to_string(hit.dmg) + (hit.Critical() ? " critical hit" : "") +
           " damage (bonus: " + std::to_string(hit.powerLevelBonus) + ").");
}

// ---- Applying the damage ---------------------------------------------------------------------

void ApplyDamage(Hit& hit) {
  Health& health = hit.health;
  const std::int32_t cur = health.StatCurrentValue();
  const std::int32_t left = cur - hit.dmg;
  // A non-boss enemy left with less than 5 % of its health dies.
  if (hit.targetEnemy && hit.dmg >= 1 && !hit.target->IsBossEnemy() &&
      static_cast<float>(left) / static_cast<float>(health.LimitValue(health.StatValue())) < 0.05f) {
    health.SetStatCurrentValue(0);
  } else if (hit.targetPresent && hit.targetHero && GameData::IsInstanceSet() && GameData::Instance().immortal &&
             left <= 0) {
    health.SetStatCurrentValue(1);
  } else if (hit.targetHero && hit.targetHero->cheatDeathAllowed && left <= 0 &&
             Wears(hit.targetHero, CustomItemEffect::CHEAT_DEATH)) {
    health.SetStatCurrentValue(1);
    hit.targetHero->cheatDeathAllowed = false;
  } else {
    health.SetStatCurrentValue(left);
  }
}

// ---- Attacker rewards ------------------------------------------------------------------------

void RewardAttacker(Hit& hit) {
  PlayerCharacter* hero = hit.sourceHero;
  if (!hit.sourcePresent || !hero) return;
  const PlayerEquipment* equipment = hero->equipment.Get();
  const CustomWeapon* weapon = equipment ? (hit.isRanged ? equipment->GetRangedWeapon() : equipment->GetMainWeapon())
                                         : nullptr;
  std::int32_t m = weapon && weapon->lifesteal > 0 ? weapon->lifesteal : 0;
  if (auto* warden = dynamic_cast<WardenCharacter*>(hero); warden && hit.Critical() && warden->Skills())
    if (const BloodLustSkill* bloodLust = warden->Skills()->BloodLustSkill(); IsActive(bloodLust))
      m += bloodLust->DamagePercentage();
  if (hero->enemyPowerLevelIndex > RPGConst::POWER_LEVEL_DEFAULT_INDEX) {
    const auto scale = static_cast<float>(RPGConst::GetPowerLevelLifestealScaleBonusPercentage(hero->enemyPowerLevelIndex));
    m += TruncToInt(scale / 100.0f * static_cast<float>(m));
  }
  std::int32_t lifesteal = 0;
  if (m >= 1) {
    lifesteal = TruncToInt(static_cast<float>(m) / 100.0f * static_cast<float>(hit.dmg));
    if (lifesteal == 0) lifesteal = 1;
  }
  const std::int32_t energyUsed = EnergyUsed(hero);
  if (auto* ranger = dynamic_cast<RangerCharacter*>(hero); ranger && hit.Critical() && energyUsed >= 1 && ranger->Skills())
    if (const AdrenalineRushSkill* rush = ranger->Skills()->AdrenalineRushSkill(); IsActive(rush))
      if (Energy* energy = hero->Stats() ? hero->Stats()->EnergyStat() : nullptr)
        energy->RegainEnergy(TruncToInt(static_cast<float>(rush->EnergyRegainedPercentage()) / 100.0f *
                                        static_cast<float>(energyUsed)));
  if (auto* mage = dynamic_cast<MageCharacter*>(hero); mage && SkillIs(mage, Skill::BASIC_ATTACK) && mage->Skills()) {
    const EnergyBoostSkill* boost = mage->Skills()->EnergyBoostSkill();
    if (IsActive(boost)) {
      const std::int32_t chance = boost->ApplyPercentChance() * (hit.Critical() ? 2 : 1);
      if (Probability::Roll(chance)) {
        if (EnergyRegenerationBuff* previous = mage->GetBuff<EnergyRegenerationBuff>()) previous->Remove();
        std::make_shared<EnergyRegenerationBuff>(mage, boost->EnergyRegenerationBonusPercentage(), boost->duration)
            ->ApplyEffect();
      }
    }
  }
  if (lifesteal >= 1) hero->Lifesteal(lifesteal);
}

// ---- Death -----------------------------------------------------------------------------------

void ResolveDeath(Hit& hit) {
  if (hit.health.StatCurrentValue() != 0) return;
  if (hit.targetPresent) hit.target->isAlive = false;
  if (hit.sourcePresent)
    DebugLog(hit.source->name + " killed " + hit.target->name + ".");
  else
    DebugLog(hit.target->name + " killed.");
  const EnemyStats* enemyStats = hit.targetEnemy ? hit.targetEnemy->Stats() : nullptr;
  if (enemyStats && enemyStats->experience >= 1 && hit.hero) {
    const int times = hit.target->IsEliteEnemy() ? 3 : hit.target->IsBossEnemy() ? 5 : 1;
    for (int i = 0; i < times; ++i) hit.hero->enemyPowerLevelIndexesOnKill.push_back(hit.hero->enemyPowerLevelIndex);
  }
  hit.result = AttackResult::KILLING_BLOW;
}

// ---- Reactions of the target -----------------------------------------------------------------

// The fraction of the incoming amount a passive skill returns, less the power-level reduction
// against enemies.
float ReducedForPowerLevel(const Hit& hit, float x) {
  const auto reduction = static_cast<float>(RPGConst::GetPowerLevelReflectDamageReduction(HeroPowerLevelIndex(hit.targetHero)));
  return x - static_cast<float>(TruncToInt(x * (reduction * 0.01f)));
}

void Strike(CustomCharacter* receiver, CustomCharacter* attacker, float x, AttackDamageType damageType) {
  receiver->ReceiveDamage(attacker, x, 0, false, 0, AttackType::DAMAGE_OVER_TIME, damageType, nullptr,
                          HitEffectType::NONE);
}

void ReactAsHero(Hit& hit) {
  PlayerCharacter* hero = hit.targetHero;
  const auto amount = static_cast<float>(hit.amount);
  if (hero->HasBuff<RetaliationDurationBuff>()) {
    float x = amount;
    auto* warden = dynamic_cast<WardenCharacter*>(hero);
    if (const RetaliationSkill* skill = warden && warden->Skills() ? warden->Skills()->RetaliationSkill() : nullptr) {
      x = skill->DamageModifier() * amount;
      if (hit.sourceEnemy)
        x = static_cast<float>(skill->LimitDamageAsPercentageOfMaxHp(TruncToInt(ReducedForPowerLevel(hit, x)), hit.source));
    }
    Strike(hit.source, hero, x, hit.damageType);
  }
  auto* ranger = dynamic_cast<RangerCharacter*>(hero);
  if (ranger && hero->transformed && ranger->Skills())
    if (const SpikyFurSkill* fur = ranger->Skills()->SpikyFurSkill(); IsActive(fur)) {
      float x = fur->DamageModifier() * amount;
      if (hit.sourceEnemy)
        x = static_cast<float>(fur->LimitDamageAsPercentageOfMaxHp(TruncToInt(ReducedForPowerLevel(hit, x)), hit.source));
      Strike(hit.source, hero, x, hit.damageType);
    }
  auto* mage = dynamic_cast<MageCharacter*>(hero);
  const FrostArmorSkill* frost = mage && mage->Skills() ? mage->Skills()->FrostArmorSkill() : nullptr;
  if (frost && AttackUtils::Hit(hit.result) && engine::IsAlive(hit.source) && hit.source->isAlive &&
      CustomCharacter::IsPhysicalHit(hit.attackType, hit.damageType) && !hero->frozen && frost->unlocked &&
      Probability::Roll(frost->FreezeChance())) {
    if (CustomController* controller = hit.source->controller.Get()) controller->Play("FROST_EXPLOSION");
    std::make_shared<FreezeDurationDebuff>(hit.source, frost->duration)->ApplyEffect();
  }
}

void ReactAsWolf(Hit& hit) {
  auto* ranger = dynamic_cast<RangerCharacter*>(hit.hero);
  const SpikyFurSkill* fur = ranger && ranger->Skills() ? ranger->Skills()->SpikyFurSkill() : nullptr;
  if (!IsActive(fur)) return;
  float x = fur->DamageModifier() * static_cast<float>(hit.amount);
  if (hit.sourceEnemy) x = static_cast<float>(fur->LimitDamageAsPercentageOfMaxHp(TruncToInt(x), hit.source));
  // The wolf's fur strikes back in the attacker's own name.
  Strike(hit.source, hit.source, x, hit.damageType);
}

void React(Hit& hit) {
  if (!hit.sourcePresent || !hit.targetPresent || !hit.source->isAlive || !hit.target->isAlive || hit.isRanged ||
      hit.attackType == AttackType::DAMAGE_OVER_TIME)
    return;
  if (hit.targetHero)
    ReactAsHero(hit);
  else if (hit.targetEnemy && hit.targetEnemy->id == EnemyId::WOLF)
    ReactAsWolf(hit);
}

}  // namespace

AttackResult Health::ReceiveDamage(engine::Transform* sourceTransform, CustomCharacter* sourceCharacter,
                                   CustomCharacter* targetCharacter, std::int32_t amount, bool canCrit,
                                   std::int32_t critBonus, bool canAvoid, bool canBlock, bool isRanged,
                                   AttackDamageType damageType, AttackType attackType, const CustomAttack* attack) {
  if (!player) player = CharacterManager::GetPlayerCharacter();
  Hit hit{*this,    sourceTransform, sourceCharacter, targetCharacter, amount,     canCrit, critBonus,
          canAvoid, canBlock,        isRanged,        damageType,      attackType, attack};
  hit.hero = player.Get();
  hit.sourcePresent = engine::IsAlive(sourceCharacter);
  hit.targetPresent = engine::IsAlive(targetCharacter);
  if (hit.targetPresent && !targetCharacter->isAlive) return AttackResult::NONE;
  hit.sourceHero = dynamic_cast<PlayerCharacter*>(sourceCharacter);
  hit.targetHero = dynamic_cast<PlayerCharacter*>(targetCharacter);
  hit.sourceEnemy = dynamic_cast<EnemyCharacter*>(sourceCharacter);
  hit.targetEnemy = dynamic_cast<EnemyCharacter*>(targetCharacter);

  Prepare(hit);
  bool damaging = true;
  switch (DecideBlock(hit)) {
    case Block::Broken: BreakBlock(hit); break;
    case Block::Blocked:
      SettleBlock(hit);
      damaging = false;
      break;
    case Block::None:
      if (TryDodge(hit)) damaging = false;
      break;
  }
  if (damaging && ComputeDamage(hit)) {
    ApplyCaps(hit);
    ApplyDamage(hit);
    RewardAttacker(hit);
    ResolveDeath(hit);
    if (!OnDamageReceived.Empty())
      OnDamageReceived.Raise(this, DamageReceivedEventArgs(sourceCharacter, hit.dmg, hit.applied, hit.rolled,
                                                           targetCharacter->isAlive, hit.weak, hit.strong, attackType));
  }
  React(hit);
  if (hit.sourcePresent && !sourceCharacter->OnAttackPerformed.Empty())
    sourceCharacter->OnAttackPerformed.Raise(this, AttackPerformedEventArgs(sourceCharacter));
  return hit.result;
}

AttackResult Health::ReceiveDamage(CustomCharacter* sourceCharacter, CustomCharacter* targetCharacter,
                                   std::int32_t amount, bool canCrit, std::int32_t critBonus, bool canAvoid,
                                   bool canBlock, bool isRanged, AttackDamageType damageType, AttackType attackType,
                                   const CustomAttack* attack) {
  engine::Transform* sourceTransform = engine::IsAlive(sourceCharacter) ? &sourceCharacter->transform() : nullptr;
  return ReceiveDamage(sourceTransform, sourceCharacter, targetCharacter, amount, canCrit, critBonus, canAvoid,
                       canBlock, isRanged, damageType, attackType, attack);
}

}  // namespace game
