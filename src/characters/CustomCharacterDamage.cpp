// The damage entry of every character and its reactions: bonuses, the health vital's resolution,
// sounds, flashes, shakes, the wound interrupt and death; plus healing.
#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/CustomCharacter.h"
#include "characters/PlayerCharacter.h"
#include "combat/AttackUtils.h"
#include "combat/CustomAttack.h"
#include "combat/CustomEffect.h"
#include "dungeon/LevelManager.h"
#include "engine/core/Log.h"
#include "foundation/Probability.h"
#include "player/PlayerController.h"
#include "session/GameData.h"
#include "stats/CharacterStats.h"
#include "stats/Health.h"
#include "stats/RPGConst.h"
#include "stats/StatMath.h"
#include "world/CustomCameraShaker.h"

namespace game {

namespace {

// The three permissions are copied into the DamageRequest for the attack type that was used.
struct AttackTypeFlags {
  bool canAvoid;
  bool canBlock;
  bool isRanged;
};

// What each attack type allows, by its value.
constexpr AttackTypeFlags kAttackTypeFlags[] = {
    {false, true, true},    // RANGED_SPELL
    {false, false, true},   // RANGED_SPELL_PENETRATION
    {true, true, true},     // RANGED_PROJECTILE
    {true, true, false},    // MELEE_ATTACK
    {false, true, false},   // MELEE_ATTACK_SPECIAL
    {false, false, false},  // MELEE_ATTACK_PENETRATION
    {false, false, true},   // DAMAGE_OVER_TIME
    {false, false, false},  // MELEE_ATTACK_SPECIAL_BLOCK_BREAK
};

bool IsMeleeType(AttackType t) {
  return t == AttackType::MELEE_ATTACK || t == AttackType::MELEE_ATTACK_SPECIAL ||
         t == AttackType::MELEE_ATTACK_SPECIAL_BLOCK_BREAK || t == AttackType::MELEE_ATTACK_PENETRATION;
}

// Trap damage is measured against this value whoever is hit. Without a hero or its stats it is 0,
// and so are the amounts derived from it.
std::int32_t HeroMaxHealth() {
  PlayerCharacter* hero = CharacterManager::GetPlayerCharacter();
  CharacterStats* stats = hero ? static_cast<CustomCharacter*>(hero)->Stats() : nullptr;
  return stats ? stats->MaxHealth() : 0;
}

std::int32_t RollDamage(CustomCharacter* attacker, bool ranged) {
  CharacterStats* stats = attacker->Stats();
  if (!stats) return 0;
  return ranged ? stats->RangedDamage() : stats->MeleeDamage();
}

}  // namespace

// Takes the attack from the attacker's usedAttack, while the isRanged argument, not the attack
// type, chooses which damage is rolled.
AttackResult CustomCharacter::ReceiveDamage(CustomCharacter* attacker, std::int32_t damagePercentageBonus,
                                            std::int32_t critBonus, bool isRanged, HitEffectType hitEffectType) {
  // Callers reach this only while an attack of the attacker runs; one without it is a caller's
  // fault, refused rather than dereferenced.
  const CustomAttack* attack = attacker ? attacker->usedAttack.get() : nullptr;
  if (!attack) {
    engine::Log::Error("ReceiveDamage: no used attack of the attacker for character: " + name);
    return AttackResult::NONE;
  }
  const std::int32_t rolled = RollDamage(attacker, isRanged);
  // The fraction is dropped here, before any bonus. A roll of 33 at 150 percent gives 49.5 and
  // goes on as 49; with a bonus of 10 percent that ends as 53.
  const float amount = static_cast<float>(
      TruncToInt(static_cast<float>(attack->damagePercentage) / 100.0f * static_cast<float>(rolled)));
  return ReceiveDamage(attacker, amount, damagePercentageBonus, attack->canCrit, critBonus, attack->attackType,
                       attack->attackDamageType, attack, hitEffectType);
}

// Differs from the overload above in two ways: the attack's own type decides between ranged and
// melee damage, and the fraction is kept until the bonuses are in. A roll of 33 at 150 percent
// stays 49.5, and a bonus of 10 percent makes it 54 instead of 53.
AttackResult CustomCharacter::ReceiveDamage(CustomCharacter* attacker, const CustomAttack* usedAttack,
                                            std::int32_t damagePercentageBonus, std::int32_t critBonus,
                                            HitEffectType hitEffectType) {
  if (!attacker || !usedAttack) return AttackResult::NONE;
  const std::int32_t rolled = RollDamage(attacker, AttackUtils::IsRanged(usedAttack->attackType));
  const float amount = static_cast<float>(usedAttack->damagePercentage) / 100.0f * static_cast<float>(rolled);
  return ReceiveDamage(attacker, usedAttack, amount, damagePercentageBonus, critBonus, hitEffectType);
}

// Takes an amount that is already rolled and reads only the attack's properties. The attacker may
// be null here, as the next overload handles that case.
AttackResult CustomCharacter::ReceiveDamage(CustomCharacter* attacker, const CustomAttack* usedAttack, float amount,
                                            std::int32_t damagePercentageBonus, std::int32_t critBonus,
                                            HitEffectType hitEffectType) {
  if (!usedAttack) return AttackResult::NONE;
  return ReceiveDamage(attacker, amount, damagePercentageBonus, usedAttack->canCrit, critBonus,
                       usedAttack->attackType, usedAttack->attackDamageType, usedAttack, hitEffectType);
}

// Applies the bonuses and turns the attack type into permissions before handing over to the
// DamageRequest overload. A null attacker adds no bonuses of its own.
AttackResult CustomCharacter::ReceiveDamage(CustomCharacter* attacker, float amount, std::int32_t damagePercentageBonus,
                                            bool canCrit, std::int32_t critBonus, AttackType attackType,
                                            AttackDamageType damageType, const CustomAttack* attack,
                                            HitEffectType hitEffectType) {
  engine::Transform* attackerTransform = attacker ? &attacker->transform() : nullptr;
  std::int32_t preparedBonus = 0;
  if (attacker) {
    preparedBonus = attacker->PreparedDamageBonus(attack);
    // This bonus is added to the caller's percentage, while the prepared bonus is kept apart to be
    // multiplied in later.
    damagePercentageBonus += attacker->DamageBonusAgainst(*this);
  }
  const auto typeValue = static_cast<std::int32_t>(attackType);
  // The type is used as an index into the table of eight rows below, so a value outside 0 to 7 has
  // to stop here.
  if (typeValue < 0 || typeValue > 7) return AttackResult::NONE;
  amount = amount + static_cast<float>(damagePercentageBonus) / 100.0f * amount;
  // Works on the amount already raised by the first bonus. From 100, a bonus of 20 percent gives
  // 120 and a prepared bonus of 50 percent then gives 180, not the 170 that a plain sum would
  // give.
  amount = amount + static_cast<float>(preparedBonus) / 100.0f * amount;
  // The row is found by the numeric value of the type, so the order of the table must follow the
  // order of AttackType.
  const AttackTypeFlags flags = kAttackTypeFlags[typeValue];
  return ReceiveDamage(attackerTransform,
                       {.sourceCharacter = attacker,
                        .amount = TruncToInt(amount),
                        .canCrit = canCrit,
                        .critBonus = critBonus,
                        .canAvoid = flags.canAvoid,
                        .canBlock = flags.canBlock,
                        .isRanged = flags.isRanged,
                        .damageType = damageType,
                        .attackType = attackType,
                        .attack = attack},
                       hitEffectType);
}

// The other overloads and the trap entries all end here. It lets Health resolve the request, tells
// the attacker about a contact, plays the reactions for the result and finally handles death.
AttackResult CustomCharacter::ReceiveDamage(engine::Transform* attackerTransform, const DamageRequest& incoming,
                                            HitEffectType hitEffectType) {
  // A dead character raises no event and shows no reaction, so Death is not entered again through
  // a later hit.
  if (!isAlive) return AttackResult::NONE;
  // Works on a copy, because the target and possibly the amount are changed while the caller's
  // request is const.
  DamageRequest request = incoming;
  request.targetCharacter = this;
  CustomCharacter* const attacker = request.sourceCharacter;
  const CustomAttack* const attack = request.attack;
  const AttackType attackType = request.attackType;
  const AttackDamageType damageType = request.damageType;
  // A reference into the request, so the melee adjustment below reaches Health without being
  // written back.
  std::int32_t& amount = request.amount;
  if (attack && attacker && !request.isRanged) amount = attacker->MeleeHitAmount(*attack, amount);
  // Raised before the hit is resolved, so listeners hear of attacks that end up blocked or parried
  // as well.
  OnAttacked.Raise(this);
  CharacterStats* collection = Stats();
  if (!collection) {
    engine::Log::Error("Stats are null for character: " + name);
    return AttackResult::NONE;
  }
  Health* health = collection->HealthStat();
  if (!health) {
    engine::Log::Error("Health are null for character: " + name);
    return AttackResult::NONE;
  }
  const AttackResult result = health->ReceiveDamage(attackerTransform, request);
  // The attacker is told before the target's reactions and before Death, and only when the result
  // counts as contact.
  if (attacker && AttackUtils::HitContact(result)) attacker->OnAttackHit(attackType, result, this, attack);

  CharacterModel* m = model.Get();
  const bool physical = IsPhysicalHit(attackType, damageType);
  const bool elementalMelee = IsElementalMeleeHit(attackType, damageType);
  const bool elemental = elementalMelee || IsElementalRangedProjectileHit(attackType, damageType) ||
                         IsElementalDamageOverTimeHit(attackType, damageType);
  auto flash = [&] {
    if (m) m->ShowColorHitSwitch(damageType);
  };
  auto effect = [&] { ShowHitEffect(attackerTransform, attacker, attack, hitEffectType, damageType); };
  // An elemental melee hit plays two sounds, the weapon's and the element's. An elemental
  // projectile or damage over time adds the element's sound without counting as a weapon hit
  // through elementalMelee.
  auto hitSounds = [&] {
    if (m && (physical || elementalMelee)) m->PlayNoPosition(m->S__WEAPON_HIT);
    if (elemental) PlayElementalHitSound(damageType);
  };
  // Suppresses the generic block sound when a two-handed main weapon meets a ranged attack and
  // there is no guard sound to play.
  const bool twoHandedVersusRanged = IsMainWeaponTwoHanded() && AttackUtils::IsRanged(attackType);
  switch (result) {
    case AttackResult::HIT:
      flash();
      effect();
      hitSounds();
      // A normal hit plays the wound sound on a roll of 50, whereas a critical hit plays it
      // without a roll.
      if (Probability::Roll(50) && m) m->Play(m->S__CHARACTER_WOUND);
      CheckInterrupt(attackType, attacker, attack);
      break;
    case AttackResult::CRITICAL_HIT:
      effect();
      flash();
      hitSounds();
      if (m) m->PlayNoPosition(m->S__CHARACTER_WOUND);
      CheckInterrupt(attackType, attacker, attack);
      break;
    // Neither the wound sound nor an interrupt belongs here, since the death handling at the end
    // of the method takes over.
    case AttackResult::KILLING_BLOW:
      effect();
      flash();
      hitSounds();
      break;
    case AttackResult::BLOCKED:
      CustomCameraShaker::MediumHit();
      if (m) {
        if (const char* guard = GuardSound(false)) m->PlayNoPosition(guard);
        else if (!twoHandedVersusRanged) m->PlayNoPosition("BLOCK");
      }
      break;
    case AttackResult::BLOCK_BROKEN:
      effect();
      flash();
      CustomCameraShaker::MediumHit();
      if (m) {
        // The guard sound comes first and the generic one second. A two-handed weapon broken by a
        // physical ranged attack falls through to the weapon hit sound.
        if (const char* guard = GuardSound(true)) m->PlayNoPosition(guard);
        else if (!twoHandedVersusRanged) m->PlayNoPosition("BLOCK");
        else if (physical) m->PlayNoPosition(m->S__WEAPON_HIT);
        m->PlayNoPosition(m->S__CHARACTER_WOUND);
      }
      // Set before the trigger, while currentState is still the state that the block break
      // animation will leave.
      if (CustomStateBehavior* current = state->currentState) current->skipIdleSetOnExit = true;
      if (m) m->AnimationTrigger(m->A__BLOCK_BREAK);
      break;
    case AttackResult::PARRIED:
      if (m) m->PlayNoPosition("PARRY");
      break;
    default: break;
  }
  // Death depends on isAlive, not on the result, and comes last so that the sounds and flashes
  // above have already been started.
  if (!isAlive) {
    // The attacker's name takes precedence. Without an attacker the name of the transform's object
    // is used, as for a trap, and with neither it stays empty.
    std::string attackerName;
    if (attacker) attackerName = attacker->name;
    else if (attackerTransform) attackerName = attackerTransform->sceneObject().GetName();
    Death(attackerName);
  }
  return result;
}

namespace {
// Shakes the camera only when the hero is the one hit and the result counts as contact; the result
// passes through unchanged.
AttackResult ShakeOnHeroContact(CustomCharacter& character, AttackResult result) {
  if (AttackUtils::HitContact(result) && character.AsHero()) CustomCameraShaker::BigHit();
  return result;
}
}  // namespace

AttackResult CustomCharacter::ReceiveTrapDamage(engine::Transform* trapTransform, float amount, AttackType attackType,
                                                AttackDamageType damageType, HitEffectType hitEffectType,
                                                bool scaleDamage) {
  if (!isAlive) return AttackResult::NONE;
  std::int32_t whole = TruncToInt(amount);
  // With scaling on, the amount passed in is ignored and replaced by a share of the hero's maximum
  // health. At 200 health, physical damage becomes 90 and other types 40.
  if (scaleDamage)
    whole = TruncToInt(static_cast<float>(HeroMaxHealth()) * (damageType == AttackDamageType::PHYSICAL ? 0.45f : 0.2f));
  whole = TrapAmountForThisCharacter(whole);
  return ShakeOnHeroContact(
      *this, ReceiveDamage(trapTransform, {.amount = whole, .damageType = damageType, .attackType = attackType},
                           hitEffectType));
}

AttackResult CustomCharacter::ReceiveTrapDamage(engine::Transform* trapTransform, HitEffectType hitEffectType,
                                                float damageScaleFactor) {
  if (!isAlive) return AttackResult::NONE;
  return ReceiveTrapDamage(trapTransform, static_cast<float>(TruncToInt(static_cast<float>(HeroMaxHealth()) * damageScaleFactor)),
                           AttackType::MELEE_ATTACK_PENETRATION, AttackDamageType::BLEED, hitEffectType, false);
}

AttackResult CustomCharacter::ReceiveRangedTrapDamage(engine::Transform* projectileTransform, bool useDamageAmount,
                                                      std::int32_t amount, float damageMaxHealthPercentage,
                                                      AttackType attackType, AttackDamageType damageType,
                                                      HitEffectType hitEffectType) {
  if (!isAlive) return AttackResult::NONE;
  // Either the given amount is scaled by difficulty or a share of the hero's maximum health is
  // taken; the argument for the other way is ignored.
  std::int32_t whole = useDamageAmount ? LevelManager::GetDifficultyScaledAmount(amount)
                                       : TruncToInt(static_cast<float>(HeroMaxHealth()) * damageMaxHealthPercentage);
  whole = TrapAmountForThisCharacter(whole);
  // The request is marked as blockable and ranged whatever attackType says, because this path does
  // not go through the attack type table. Being ranged also keeps it out of the melee adjustment.
  return ShakeOnHeroContact(*this, ReceiveDamage(projectileTransform,
                                                 {.amount = whole,
                                                  .canBlock = true,
                                                  .isRanged = true,
                                                  .damageType = damageType,
                                                  .attackType = attackType},
                                                 hitEffectType));
}

void CustomCharacter::PlayElementalHitSound(AttackDamageType damageType) {
  CharacterModel* m = model.Get();
  if (!m) return;
  switch (damageType) {
    case AttackDamageType::FIRE: m->PlayNoPosition("FIRE_HIT"); break;
    case AttackDamageType::LIGHTNING: m->PlayNoPosition("LIGHTNING_HIT"); break;
    case AttackDamageType::WATER: m->PlayNoPosition("WATER_HIT"); break;
    case AttackDamageType::ARCANE: m->PlayNoPosition("ARCANE_HIT"); break;
    case AttackDamageType::POISON: m->PlayNoPosition("POISON_HIT"); break;
    // Physical, bleed and other types without a case stay silent here, so a bleeding trap hit is
    // heard only through the weapon hit sound.
    default: break;
  }
}

// This test and the two after it split non-physical damage by attack type, so at most one of them
// holds. The two ranged spell types match none, which is why an elemental spell plays no elemental
// hit sound.
bool CustomCharacter::IsElementalMeleeHit(AttackType attackType, AttackDamageType damageType) {
  return damageType != AttackDamageType::PHYSICAL && IsMeleeType(attackType);
}

bool CustomCharacter::IsElementalRangedProjectileHit(AttackType attackType, AttackDamageType damageType) {
  return damageType != AttackDamageType::PHYSICAL && attackType == AttackType::RANGED_PROJECTILE;
}

bool CustomCharacter::IsElementalDamageOverTimeHit(AttackType attackType, AttackDamageType damageType) {
  return damageType != AttackDamageType::PHYSICAL && attackType == AttackType::DAMAGE_OVER_TIME;
}

// Decides whether a hit that did not kill also interrupts the target. Heroes are never interrupted
// this way, and neither is a character in motion, frozen or stunned.
void CustomCharacter::CheckInterrupt(AttackType attackType, CustomCharacter* attacker,
                                     const CustomAttack* attackersAttack) {
  if (AsHero()) return;
  if (!interruptable || (movementStarted && !idle)) return;
  if (!isAlive || deathStarted || frozen || stunned) return;
  // Stands before the test of the attack's interrupts flag, so a tick of damage over time does not
  // wound even when its attack could interrupt.
  if (attackType == AttackType::DAMAGE_OVER_TIME) return;
  if (attackersAttack && attackersAttack->interrupts) {
    Wound(attackersAttack);
    return;
  }
  // Bosses can be wounded only through the interrupts flag tested above; the energy rule below
  // does not apply to them.
  if (IsBossEnemy()) return;
  auto* hero = CustomCharacter::HeroOf(attacker);
  const PlayerController* heroController = hero ? hero->Controller() : nullptr;
  // Without the flag, only a hero's attack can interrupt, and only when energyUsed is at least 26:
  // at 25 nothing happens, at 26 the target is wounded.
  if (!heroController || heroController->energyUsed < 26) return;
  Wound(attackersAttack);
}

// Returns false, with nothing changed, for a character that is dead or dying, has no model or has
// no wound animation. It does not test interruptable itself, so a direct call can wound where
// CheckInterrupt would not.
bool CustomCharacter::Wound(const CustomAttack* attackersAttack) {
  if (!isAlive || deathStarted) return false;
  engine::Log::Info("Wound: " + name);
  CharacterModel* m = model.Get();
  if (!m || m->A__WOUND.empty()) return false;
  // A null attack passes this test, so a boss is spared only from a known attack that lacks the
  // interrupts flag.
  if (IsBossEnemy() && attackersAttack && !attackersAttack->interrupts) return false;
  // Keeps CheckInterrupt from starting another wound until the flag is set again elsewhere.
  interruptable = false;
  // Pending triggers are cleared before the wound trigger is set; the other way round, the reset
  // could take the wound trigger with it.
  m->ResetTriggers(true, true);
  if (CustomStateBehavior* current = state->currentState) current->skipIdleSetOnExit = true;
  StopAttackSound();
  m->AnimationTrigger(m->A__WOUND);
  SetIdle(false);
  interrupted = true;
  // Raised after idle and interrupted are updated, so listeners see the wounded state.
  OnStateChange.Raise(this);
  return true;
}

// Without stats or a health vital the call does nothing; the other healing methods all come
// through here.
void CustomCharacter::Heal(std::int32_t amount) {
  CharacterStats* collection = Stats();
  if (Health* health = collection ? collection->HealthStat() : nullptr) health->Heal(this, amount);
}

void CustomCharacter::Lifesteal(std::int32_t lifestealAmount) { Heal(lifestealAmount); }

// The fraction is cut off, not rounded, so 0.9 heals 0.
void CustomCharacter::Heal(float amount) { Heal(TruncToInt(amount)); }

// The percentage refers to this character's own maximum health: 15 percent of 250 is 37.5 and
// heals 37.
void CustomCharacter::HealPercent(float amount) {
  CharacterStats* collection = Stats();
  if (!collection) return;
  Heal(TruncToInt(amount / 100.0f * static_cast<float>(collection->MaxHealth())));
}

// The percentage refers to the damage amount. A result of 0 is raised to 1, so 5 percent of 12,
// which is 0.6, still heals 1, and so does a damage amount of 0.
void CustomCharacter::Lifesteal(float percentHeal, float damageAmount) {
  const std::int32_t heal = TruncToInt(percentHeal / 100.0f * damageAmount);
  Heal(heal == 0 ? 1 : heal);
}

}  // namespace game
