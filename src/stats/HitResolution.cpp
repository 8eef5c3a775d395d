// Health::ReceiveDamage: the resolution of one incoming hit. The steps are order-sensitive and
// run as named phases: preparation, block, dodge, damage, caps, applying the damage, the
// attacker's rewards, death, the damage event, the target's reactions, the attack-performed event.
// A hero class's skills join in through the characters' class hooks, at fixed points of the phases.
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
#include "stats/Hit.h"
#include "stats/PlayerStats.h"
#include "stats/RPGConst.h"
#include "stats/StatMath.h"
#include "world/CustomCameraShaker.h"

namespace game {

namespace {

void DebugLog(const std::string& text) {
  if (CustomConstants::COMBAT_DEBUG_LOGS) engine::Log::Info(text);
}

// No hero or no equipment counts as not wearing the effect, so callers may pass a hero pointer
// that is null.
bool Wears(const PlayerCharacter* hero, CustomItemEffect effect) {
  const PlayerEquipment* equipment = hero ? hero->equipment.Get() : nullptr;
  return equipment && equipment->HasEnchantedItemWithItemEffectEquipped(effect);
}

// trunc(value(E, 0) / 100 x dmg + dmg): the percentage bonus of an item effect.
std::int32_t WithEffectBonus(CustomItemEffect effect, std::int32_t dmg) {
  // With 15 percent and 50 damage: 7.5 + 50 = 57.5, which becomes 57.
  const auto percent = static_cast<float>(EnumUtils::GetCustomItemEffectValue(effect, 0));
  return TruncToInt(percent / 100.0f * static_cast<float>(dmg) + static_cast<float>(dmg));
}

// Without a hero the power-level lookups use the default index.
std::int32_t HeroPowerLevelIndex(const PlayerCharacter* hero) {
  return hero ? hero->enemyPowerLevelIndex : RPGConst::POWER_LEVEL_DEFAULT_INDEX;
}

PlayerController* ControllerOf(const PlayerCharacter* hero) { return hero ? hero->Controller() : nullptr; }

bool InPerfectBlockFrame(const PlayerCharacter* hero) {
  const PlayerController* controller = ControllerOf(hero);
  return controller && controller->IsInPerfectBlockTimeFrame();
}

// None sends the hit on to the dodge test, Broken skips that test and goes straight to the damage,
// Blocked ends the hit without damage.
enum class Block { None, Broken, Blocked };

// ---- Preparation -----------------------------------------------------------------------------

void Prepare(Hit& hit) {
  // This runs before block and dodge are decided, so a hit that is then blocked or dodged still
  // puts both sides in combat.
  if (hit.targetPresent) {
    hit.targetCharacter->characterAttacked = true;
    hit.targetCharacter->SetInCombat(true);
  }
  if (hit.sourcePresent) hit.sourceCharacter->SetInCombat(true);
  if (CustomConstants::SCHEME_EIGHT_AGGRO_RETARGET_ON_HIT && hit.targetHero && hit.sourceEnemy &&
      hit.attackType != AttackType::DAMAGE_OVER_TIME)
    CustomUtils::TrySelectSchemeEightAggroTarget(hit.targetHero, hit.sourceCharacter);
  const PlayerEquipment* equipment = hit.targetHero ? hit.targetHero->equipment.Get() : nullptr;
  // Must be set before DecideBlock: the block decision, the absorb cost of a broken block and its
  // damage reduction all read it through TwoHandedVersusRanged.
  hit.twoHanded = equipment && equipment->IsMainWeaponTwoHanded();
}

// ---- Block -----------------------------------------------------------------------------------

Block DecideBlock(const Hit& hit) {
  CustomCharacter* target = hit.targetCharacter;
  // A target that is frozen or has not started a block, and any tick of damage over time, goes on
  // to the dodge test instead.
  if (!hit.targetPresent || target->frozen || !target->blockStarted || hit.attackType == AttackType::DAMAGE_OVER_TIME)
    return Block::None;
  if (!target->BlocksFromEverySide() && !CustomUtils::IsFacingTargetsFrontForBlock(hit.sourceTransform, target))
    return Block::None;
  if (!hit.targetHero) {
    if (!hit.targetEnemy) return Block::None;
    // An enemy may block physical hits of every kind, but other damage types just when a present
    // attacker's basic attack delivers them in melee or as a projectile. A non-physical skill
    // therefore passes the block and goes on to the dodge test.
    const bool basicHit = hit.sourcePresent && hit.SourceUses(Skill::BASIC_ATTACK) &&
                          (hit.attackType == AttackType::MELEE_ATTACK || hit.attackType == AttackType::RANGED_PROJECTILE);
    if (hit.damageType != AttackDamageType::PHYSICAL && !basicHit) return Block::None;
  }
  // A hit that can't be blocked passes the block as if there were none. The exception is the
  // block-breaking special, which breaks a block that is fully up.
  if (!hit.canBlock)
    return target->blocking && hit.attackType == AttackType::MELEE_ATTACK_SPECIAL_BLOCK_BREAK ? Block::Broken
                                                                                            : Block::None;
  // blockStarted brought the hit this far, but blocking decides: a blockable hit that lands after
  // the block started and before it is up breaks it.
  if (!target->blocking) return Block::Broken;
  if (hit.targetHero) {
    const Absorb* absorb = hit.targetHero->Stats() ? hit.targetHero->Stats()->AbsorbStat() : nullptr;
    // A hero's block holds with some absorb left or within the perfect block frame. With absorb at
    // 0 outside the frame it breaks, and a two-handed weapon against a ranged attack breaks in
    // either case.
    const bool shieldLeft = absorb && absorb->StatCurrentValue() > 0;
    if (!hit.TwoHandedVersusRanged() && (shieldLeft || InPerfectBlockFrame(hit.targetHero))) return Block::Blocked;
    return Block::Broken;
  }
  return hit.targetEnemy ? Block::Blocked : Block::Broken;
}

Absorb* HeroAbsorb(const Hit& hit) { return hit.targetHero->Stats() ? hit.targetHero->Stats()->AbsorbStat() : nullptr; }

void BreakBlock(Hit& hit) {
  // The absorb pays the requested amount, before weakness, resistance and armour. A two-handed
  // block against a ranged attack costs no absorb, and ComputeDamage then grants no reduction
  // either.
  if (hit.targetPresent && hit.targetHero && !hit.TwoHandedVersusRanged())
    if (Absorb* absorb = HeroAbsorb(hit)) absorb->RemoveAbsorb(hit.amount);
  // The damage is still to come. ComputeDamage reads this result to skip the critical roll and to
  // lower the damage.
  hit.result = AttackResult::BLOCK_BROKEN;
}

void SettleBlock(Hit& hit) {
  DebugLog(hit.targetCharacter->name + " blocked incoming attack.");
  // Listeners run before the absorb is reduced below, so they still see its value from before the
  // hit.
  hit.health.OnAvoidDamage.Raise(&hit.health,
                                 AvoidDamageEventArgs(hit.sourceCharacter, hit.targetCharacter, AvoidType::Block));
  if (hit.targetPresent && hit.targetHero) {
    Absorb* absorb = HeroAbsorb(hit);
    const bool inFrame = InPerfectBlockFrame(hit.targetHero);
    const bool special = hit.attackType == AttackType::MELEE_ATTACK_SPECIAL ||
                         hit.attackType == AttackType::MELEE_ATTACK_SPECIAL_BLOCK_BREAK;
    // Perfect takes a present attacker, physical damage and a melee blow inside the frame. A
    // boss's special attacks are left out, though a boss's plain melee attack can be blocked
    // perfectly. Testing sourcePresent first also guards the call on the attacker.
    const bool perfect =
        hit.sourcePresent && inFrame && hit.damageType == AttackDamageType::PHYSICAL &&
        (hit.attackType == AttackType::MELEE_ATTACK || (special && !hit.sourceCharacter->IsBossEnemy()));
    if (perfect) {
      DebugLog("PERFECT BLOCK");
      hit.targetCharacter->ShowHitEffect(hit.sourceCharacter, HitEffectType::YELLOW);
      if (absorb) {
        // A block inside the frame costs a third in integer division: an amount of 40 takes 13
        // from the absorb.
        absorb->RemoveAbsorb(hit.amount / 3);
        absorb->lastAbsorbHitTime = engine::Time::time();
      }
      hit.sourceCharacter->Stun(0.8f, false, true);
    } else if (inFrame) {
      // Inside the frame but not perfect, as with a projectile or non-physical damage: the absorb
      // cost is the same third, but the attacker is not stunned.
      if (hit.targetPresent && hit.sourcePresent)
        hit.targetCharacter->ShowHitEffect(hit.sourceCharacter, HitEffectType::WHITE);
      if (absorb) {
        absorb->RemoveAbsorb(hit.amount / 3);
        absorb->lastAbsorbHitTime = engine::Time::time();
      }
    } else {
      // DecideBlock asked just for an absorb above 0, so a hit of 40 against 10 left is still
      // blocked whole; no rest is passed on as damage.
      if (absorb) absorb->RemoveAbsorb(hit.amount);
      hit.targetCharacter->ShowHitEffect(hit.sourceCharacter, HitEffectType::WHITE);
    }
  }
  hit.result = AttackResult::BLOCKED;
}

// ---- Dodge -----------------------------------------------------------------------------------

bool TryDodge(Hit& hit) {
  if (!hit.canAvoid || !hit.targetPresent) return false;
  CharacterStats* stats = hit.targetCharacter->Stats();
  // The roll comes last, so it is made just for hits that may be avoided, and after the block
  // decision gave None.
  if (!stats || !stats->TestDodge()) return false;
  DebugLog(hit.targetCharacter->name + " dodged incoming attack.");
  hit.health.OnAvoidDamage.Raise(&hit.health,
                                 AvoidDamageEventArgs(hit.sourceCharacter, hit.targetCharacter, AvoidType::Dodge));
  hit.result = AttackResult::DODGED;
  return true;
}

// ---- Damage ----------------------------------------------------------------------------------

// Weakness, resistance and armour: the damage the target's defences let through.
void ApplyDefences(Hit& hit, std::int32_t a2) {
  // ComputeDamage has already checked that the target and its stats exist; this function relies on
  // it.
  CharacterStats* stats = hit.targetCharacter->Stats();
  CustomCharacter* source = hit.sourceCharacter;
  float w = stats->MagicWeaknessDamageIncreaseMultiplier(hit.damageType);
  // A multiplier of exactly 1 means no weakness to this damage type. The attacker's elemental
  // bonus is added just when there is one, so it can't create a weakness.
  if (w != 1.0f) {
    hit.strong = true;
    if (source) w += source->ElementalBonusOfHitDealt(hit);
  } else {
    w = 1.0f;
  }
  float r = stats->MagicResistanceDamageReductionMultiplier(hit.damageType);
  if (r != 1.0f) {
    hit.weak = true;
    // r is the share let through, so adding the bonus softens the resistance: 0.5 with a bonus of
    // 0.25 lets 0.75 through instead of half.
    if (source) r += source->ElementalBonusOfHitDealt(hit);
  } else {
    r = 1.0f;
  }
  // The value is truncated after each factor, so merging them changes results: 5 x 1.5 = 7.5
  // becomes 7, and 7 x 0.8 = 5.6 becomes 5, where a single step would give 6.
  hit.dmg = TruncToInt(static_cast<float>(TruncToInt(w * static_cast<float>(a2))) * r);
  // Armour counts for a hero against physical damage alone, after the other factors: a reduction
  // of 0.25 turns 40 into 30.
  if (hit.damageType == AttackDamageType::PHYSICAL && hit.targetHero)
    hit.dmg = TruncToInt((1.0f - stats->ArmorReduction()) * static_cast<float>(hit.dmg));
}

void RollCritical(Hit& hit) {
  // The chance bonus is the request's plus whatever the attacker's class hook grants for this hit.
  const std::int32_t bonus = hit.critBonus + hit.sourceCharacter->CriticalChanceBonusOfHitDealt(hit);
  CharacterStats* attackerStats = hit.sourceCharacter->Stats();
  float m = attackerStats ? attackerStats->TestCritChanceModifier(bonus) : CriticalChance::NO_CRIT_MODIFIER;
  if (m <= CriticalChance::NO_CRIT_MODIFIER) {
    // A frozen target shatters under a lightning arrow even without a lucky roll.
    if (hit.targetCharacter->frozen && hit.sourcePresent && hit.SourceUses(Skill::RANGER__LIGHTNING_ARROW)) {
      m = CriticalChance::FIRST_CRIT_MODIFIER;
    } else {
      // A plain hit leaves the damage as it is and ends here, without the camera shake and the
      // critical hook.
      hit.result = AttackResult::HIT;
      hit.applied = m;
      return;
    }
  }
  // rolled keeps the modifier before the item effect, applied takes the effect in; the damage
  // event carries both. A roll of 2 with an effect modifier of 1.5 gives rolled 2 and applied 3,
  // so 40 damage becomes 120.
  hit.rolled = m;
  hit.applied = m;
  if (hit.sourceHero && Wears(hit.sourceHero, CustomItemEffect::CRITICAL_DAMAGE))
    hit.applied = m * EnumUtils::GetCustomItemEffectModifier(CustomItemEffect::CRITICAL_DAMAGE, 0, true);
  hit.dmg = TruncToInt(hit.applied * static_cast<float>(hit.dmg));
  CustomCameraShaker::BigHit();
  // The hook sees the multiplied damage, but the result is set after it, so hit.Critical() is
  // still false inside the hook.
  hit.sourceCharacter->OnCriticalHitDealt(hit);
  hit.result = AttackResult::CRITICAL_HIT;
}

void ApplyAttackerBonuses(Hit& hit) {
  if (!hit.sourceCharacter) return;
  if (hit.sourceEnemy) {
    // The percentage follows the hero's power level, found through hit.hero, because the attacker
    // is an enemy here. 25 percent on 50 damage adds 12; the bonus is also kept for the debug line
    // in ApplyCaps.
    const auto percent =
        static_cast<float>(RPGConst::GetPowerLevelEnemyDamageBonusPercentage(HeroPowerLevelIndex(hit.hero)));
    hit.powerLevelBonus = TruncToInt(percent * 0.01f * static_cast<float>(hit.dmg));
    hit.dmg += hit.powerLevelBonus;
  }
  PlayerCharacter* hero = hit.sourceHero;
  if (!hero || !hit.attack) return;
  const PlayerController* controller = ControllerOf(hero);
  const PlayerEquipment* equipment = hero->equipment.Get();
  // An energy of 0 marks a plain attack; 1 or more marks a power attack, which the item effects
  // below depend on.
  const std::int32_t energyUsed = controller ? controller->energyUsed : 0;
  const CustomAttack* basic = controller ? controller->basicAttack.get() : nullptr;
  const CustomAttack* basicRanged = controller ? controller->basicRangedAttack.get() : nullptr;
  const std::string& name = hit.attack->name;
  const bool mainTwoHanded = equipment && equipment->IsMainWeaponTwoHanded();
  // The skill bonus needs an attack named like neither basic attack and no energy spent, so it
  // can't combine with the power attack bonuses below.
  if (basic && basicRanged && energyUsed == 0 && name != basic->name && name != basicRanged->name &&
      Wears(hero, CustomItemEffect::SKILL_DAMAGE))
    hit.dmg = WithEffectBonus(CustomItemEffect::SKILL_DAMAGE, hit.dmg);
  // The main weapon picks the effect for a melee power attack: this one for any weapon that isn't
  // two-handed, POWER_ATTACK_ABSORB for a two-handed one. At most one of the two applies.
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
  // a2 is the amount before the target's defences; the summon bonus and the kill switch raise it
  // first, so weakness, resistance and armour act on the raised value.
  std::int32_t a2 = hit.amount;
  // The attacker is the summoned creature, so the item effect is looked up on hit.hero instead of
  // the source.
  if (hit.sourceEnemy && hit.sourceEnemy->friendly &&
      (hit.sourceEnemy->id == EnemyId::WOLF || hit.sourceEnemy->id == EnemyId::ELEMENTAL) &&
      Wears(hit.hero, CustomItemEffect::SUMMON_DAMAGE))
    a2 = WithEffectBonus(CustomItemEffect::SUMMON_DAMAGE, hit.amount);
  if (hit.sourcePresent && hit.sourceHero && GameData::IsInstanceSet() && GameData::Instance().instaKill &&
      hit.targetPresent) {
    engine::Log::Info("Insta Kill");
    a2 *= 100;
  }
  // The later phases use the target and its stats without asking again, so this check must stay
  // ahead of them. On false, ReceiveDamage skips caps, rewards, death and the damage event.
  if (!hit.targetPresent || !hit.targetCharacter->isAlive || !hit.targetCharacter->Stats()) return false;
  ApplyDefences(hit, a2);
  // The class hook sees the damage after the defences and before the critical multiplier, so a
  // change made here is multiplied too.
  if (hit.sourceCharacter) hit.sourceCharacter->AdjustHitDealt(hit);
  if (hit.result == AttackResult::BLOCK_BROKEN) {
    if (hit.targetHero)
      if (PlayerController* controller = ControllerOf(hit.targetHero)) controller->perfectBlockManualTouch = false;
    // 50 damage becomes 100 / 3 = 33. A two-handed block broken by a ranged attack lets the full
    // damage through.
    if (!hit.TwoHandedVersusRanged()) {
      // A broken block still takes a third off.
      hit.dmg = (hit.dmg + hit.dmg) / 3;
      DebugLog(hit.targetCharacter->name + " received " + std::to_string(hit.dmg) + " damage trough broken block.");
    }
  } else if (!hit.canCrit || !hit.sourcePresent) {
    hit.result = AttackResult::HIT;
  } else {
    RollCritical(hit);
  }
  // These bonuses come last, so they also scale a critical hit and what a broken block let
  // through.
  ApplyAttackerBonuses(hit);
  return true;
}

// ---- Caps ------------------------------------------------------------------------------------

void CapAgainstInstantKill(Hit& hit, std::int32_t max, const char* whom) {
  // The limit for one tick is a seventh of full health: with 200 that is 28.57, so a tick of 29
  // becomes 28 while one of 28 stays.
  if (hit.attackType == AttackType::DAMAGE_OVER_TIME) {
    if (static_cast<float>(max) / 7.0f < static_cast<float>(hit.dmg)) {
      engine::Log::Info(std::string("This damage over time would instakill ") + whom +
                        " even with max hp for the duration, lowering the damage to 1/7th of his max health.");
      hit.dmg = TruncToInt(static_cast<float>(max) / 7.0f);
    }
  } else if (hit.dmg > max) {
    engine::Log::Info(std::string("This attack would instakill ") + whom +
                      " even with max hp, lowering the damage to 60% of his max health.");
    // Measured against full health, not what is left, so a wounded target can still die. With 200,
    // a hit of 201 drops to 120, while one of exactly 200 passes unchanged.
    hit.dmg = TruncToInt(static_cast<float>(max) * 0.6f);
  }
}

void ApplyCaps(Hit& hit) {
  // Stays 0 for any other target; the ranged cap below asks for a target hero before it uses the
  // value.
  std::int32_t heroMax = 0;
  if (hit.targetHero) {
    heroMax = hit.targetCharacter->Stats()->MaxHealth();
    CapAgainstInstantKill(hit, heroMax, "the player");
    if (Wears(hit.targetHero, CustomItemEffect::DAMAGE_DECREASE)) {
      // The health share is taken before this hit is applied. The effect's value 0 is the
      // threshold in percent, its value 1 the reduction, which works on the damage already capped
      // above.
      const float percent = ClampedRatio(hit.health.StatCurrentValue(), hit.health.StatValue()) * 100.0f;
      if (percent <= static_cast<float>(EnumUtils::GetCustomItemEffectValue(CustomItemEffect::DAMAGE_DECREASE, 0)))
        hit.dmg = TruncToInt(EnumUtils::GetCustomItemEffectModifier(CustomItemEffect::DAMAGE_DECREASE, 1, false) *
                             static_cast<float>(hit.dmg));
    }
  } else if (hit.targetEnemy && hit.targetEnemy->friendly) {
    CapAgainstInstantKill(hit, hit.targetCharacter->Stats()->MaxHealth(), "the target char");
  }
  // A ranged hit by an enemy that is no boss can't take more than half of the hero's full health:
  // with 200, a hit of 101 becomes 99, while 100 stays 100.
  if (hit.sourceEnemy && hit.isRanged && hit.targetHero && !hit.sourceCharacter->IsBossEnemy() &&
      static_cast<float>(heroMax) * 0.5f < static_cast<float>(hit.dmg))
    hit.dmg = TruncToInt(static_cast<float>(heroMax) * 0.5f - 1.0f);
  // The target's class hook runs after the general caps and so has the last word on the damage.
  hit.targetCharacter->CapHitTaken(hit);
  DebugLog(hit.targetCharacter->name + " received " + std::to_string(hit.dmg) +
           (hit.Critical() ? " critical hit" : "") + " damage (bonus: " + std::to_string(hit.powerLevelBonus) + ").");
}

// ---- Applying the damage ---------------------------------------------------------------------

void ApplyDamage(Hit& hit) {
  Health& health = hit.health;
  const std::int32_t cur = health.StatCurrentValue();
  const std::int32_t left = cur - hit.dmg;
  // A non-boss enemy left with less than 5 % of its health dies.
  if (hit.targetEnemy && hit.dmg >= 1 && !hit.targetCharacter->IsBossEnemy() &&
      static_cast<float>(left) / static_cast<float>(health.LimitValue(health.StatValue())) < 0.05f) {
    // With a full health of 200, 9 left is 4.5 percent and ends at 0, while 10 left survives. A
    // hit of 0 damage finishes nobody.
    health.SetStatCurrentValue(0);
  } else if (hit.targetPresent && hit.targetHero && GameData::IsInstanceSet() && GameData::Instance().immortal &&
             left <= 0) {
    // Tested before the cheat-death effect, so an immortal hero doesn't use that effect up.
    health.SetStatCurrentValue(1);
  } else if (hit.targetHero && hit.targetHero->cheatDeathAllowed && left <= 0 &&
             Wears(hit.targetHero, CustomItemEffect::CHEAT_DEATH)) {
    health.SetStatCurrentValue(1);
    // Spends the effect: the next deadly hit gets through unless the flag has been set again.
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
  // Lifesteal is a percentage made of the weapon's share, where a negative value counts as 0, and
  // the class hook's share.
  std::int32_t m = weapon && weapon->lifesteal > 0 ? weapon->lifesteal : 0;
  m += hero->LifestealBonusOfHitDealt(hit);
  if (hero->enemyPowerLevelIndex > RPGConst::POWER_LEVEL_DEFAULT_INDEX) {
    const auto scale = static_cast<float>(RPGConst::GetPowerLevelLifestealScaleBonusPercentage(hero->enemyPowerLevelIndex));
    // Scales the whole percentage: 10 with a scale bonus of 50 becomes 15.
    m += TruncToInt(scale / 100.0f * static_cast<float>(m));
  }
  std::int32_t lifesteal = 0;
  if (m >= 1) {
    // Taken from the capped damage, not from the health the target really lost. 5 percent of 10 is
    // 0.5, truncated to 0 and then raised to 1.
    lifesteal = TruncToInt(static_cast<float>(m) / 100.0f * static_cast<float>(hit.dmg));
    if (lifesteal == 0) lifesteal = 1;
  }
  // Rewards are paid before ResolveDeath, so the hook runs for a deadly hit too and still finds
  // the target marked alive.
  hero->RewardHitDealt(hit);
  if (lifesteal >= 1) hero->Lifesteal(lifesteal);
}

// ---- Death -----------------------------------------------------------------------------------

void ResolveDeath(Hit& hit) {
  // Reads the vital back instead of comparing the damage, so a hero whom ApplyDamage left at 1 is
  // not treated as killed.
  if (hit.health.StatCurrentValue() != 0) return;
  // From here on the damage event reports the target as dead, React does nothing, and a further
  // ReceiveDamage returns NONE at once.
  if (hit.targetPresent) hit.targetCharacter->isAlive = false;
  if (hit.sourcePresent)
    DebugLog(hit.sourceCharacter->name + " killed " + hit.targetCharacter->name + ".");
  else
    DebugLog(hit.targetCharacter->name + " killed.");
  const EnemyStats* enemyStats = hit.targetEnemy ? hit.targetEnemy->Stats() : nullptr;
  if (enemyStats && enemyStats->experience >= 1 && hit.hero) {
    // Records the hero's current power level once for a regular enemy, three times for an elite
    // and five times for a boss; elite is tested first. Enemies without experience leave no entry.
    const int times = hit.targetCharacter->IsEliteEnemy() ? 3 : hit.targetCharacter->IsBossEnemy() ? 5 : 1;
    for (int i = 0; i < times; ++i) hit.hero->enemyPowerLevelIndexesOnKill.push_back(hit.hero->enemyPowerLevelIndex);
  }
  // Replaces HIT, CRITICAL_HIT or BLOCK_BROKEN, so the caller learns of the kill but not how the
  // hit landed.
  hit.result = AttackResult::KILLING_BLOW;
}

// ---- Reactions of the target -----------------------------------------------------------------

void ReactAsHero(Hit& hit) {
  PlayerCharacter* hero = hit.targetHero;
  if (hero->HasBuff<RetaliationDurationBuff>()) hit.ReturnDamage(hero, hero->RetaliationDamage(hit));
  hero->OnHitTaken(hit);
}

void React(Hit& hit) {
  // ReceiveDamage calls this after blocked and dodged hits too, so a melee hit that did no damage
  // can still set off reactions. ReturnDamage strikes back as DAMAGE_OVER_TIME, and a hit of that
  // type stops here, which keeps two characters from returning damage to each other without end.
  if (!hit.sourcePresent || !hit.targetPresent || !hit.sourceCharacter->isAlive || !hit.targetCharacter->isAlive ||
      hit.isRanged || hit.attackType == AttackType::DAMAGE_OVER_TIME)
    return;
  if (hit.targetHero)
    ReactAsHero(hit);
  else if (hit.targetEnemy && hit.targetEnemy->id == EnemyId::WOLF && hit.hero)
    hit.hero->OnWolfHitTaken(hit);
}

}  // namespace

// Judged by attackType; the request's isRanged flag plays no part here.
bool Hit::TwoHandedVersusRanged() const { return twoHanded && AttackUtils::IsRanged(attackType); }

bool Hit::SourceUses(Skill skill) const {
  // False without an attacker or before it has used an attack.
  return sourceCharacter && sourceCharacter->usedAttack && sourceCharacter->usedAttack->skill == skill;
}

std::int32_t Hit::SourceEnergyUsed() const {
  const PlayerController* controller = ControllerOf(sourceHero);
  return controller ? controller->energyUsed : 0;
}

float Hit::ReducedForPowerLevel(float x) const {
  // The part taken off is truncated, not the rest: 50 with a reduction of 25 percent loses 12 and
  // leaves 38.
  const auto reduction =
      static_cast<float>(RPGConst::GetPowerLevelReflectDamageReduction(HeroPowerLevelIndex(targetHero)));
  return x - static_cast<float>(TruncToInt(x * (reduction * 0.01f)));
}

void Hit::ReturnDamage(CustomCharacter* striker, float x) const {
  // The roles are swapped: the hit's attacker becomes the target. It is used unchecked, so callers
  // need a present attacker, which React makes sure of.
  sourceCharacter->ReceiveDamage(striker, x, 0, false, 0, AttackType::DAMAGE_OVER_TIME, damageType, nullptr,
                                 HitEffectType::NONE);
}

AttackResult Health::ReceiveDamage(engine::Transform* sourceTransform, const DamageRequest& request) {
  // Looked up just while the reference is empty. Summon bonuses, enemy power levels and kill
  // records reach the hero through it, even when the hero is neither attacker nor target.
  if (!player) player = CharacterManager::GetPlayerCharacter();
  Hit hit(*this, sourceTransform, request);
  CustomCharacter* sourceCharacter = request.sourceCharacter;
  CustomCharacter* targetCharacter = request.targetCharacter;
  hit.hero = player.Get();
  hit.sourcePresent = engine::IsAlive(sourceCharacter);
  hit.targetPresent = engine::IsAlive(targetCharacter);
  // A dead target ends the hit before Prepare, without combat state or events. An absent target
  // goes on: no block, no dodge, no damage, so the result is NONE and just the attack-performed
  // event can follow.
  if (hit.targetPresent && !targetCharacter->isAlive) return AttackResult::NONE;
  hit.sourceHero = CustomCharacter::HeroOf(sourceCharacter);
  hit.targetHero = CustomCharacter::HeroOf(targetCharacter);
  hit.sourceEnemy = CustomCharacter::EnemyOf(sourceCharacter);
  hit.targetEnemy = CustomCharacter::EnemyOf(targetCharacter);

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
  // The order matters: caps must shape the damage before it is applied, and death must be settled
  // before the event, which passes on the target's isAlive.
  if (damaging && ComputeDamage(hit)) {
    ApplyCaps(hit);
    ApplyDamage(hit);
    RewardAttacker(hit);
    ResolveDeath(hit);
    if (!OnDamageReceived.Empty())
      OnDamageReceived.Raise(this, DamageReceivedEventArgs(sourceCharacter, hit.dmg, hit.applied, hit.rolled,
                                                           targetCharacter->isAlive, hit.weak, hit.strong,
                                                           request.attackType));
  }
  React(hit);
  // Raised for blocked and dodged hits as well, after the target's reactions.
  if (hit.sourcePresent && !sourceCharacter->OnAttackPerformed.Empty())
    sourceCharacter->OnAttackPerformed.Raise(this, AttackPerformedEventArgs(sourceCharacter));
  return hit.result;
}

AttackResult Health::ReceiveDamage(const DamageRequest& request) {
  CustomCharacter* attacker = request.sourceCharacter;
  return ReceiveDamage(engine::IsAlive(attacker) ? &attacker->transform() : nullptr, request);
}

}  // namespace game
