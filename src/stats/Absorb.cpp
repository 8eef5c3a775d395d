/*
 * Tracks shield points as a vital with a current and a full value, plus the time of the last loss
 * and a running total of points removed. RemoveAbsorb shrinks a hit by the hero's power level and
 * items, spends it, stamps the time and raises an event when the vital runs dry. RegenerateAbsorb
 * reads that time to hold back recovery, then works the total back down.
 */
#include "stats/Absorb.h"

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/core/Time.h"
#include "foundation/EnumUtils.h"
#include "items/PlayerEquipment.h"
#include "session/GameManager.h"
#include "stats/RPGConst.h"
#include "stats/StatMath.h"

namespace game {

Absorb::Absorb() {
  InitStat("Absorb", -1, 0);
  SetCurrentValueToMax();
  if (CharacterManager::IsInstanceSet()) player = CharacterManager::GetPlayerCharacter();
}

float Absorb::CurrentAbsorbPercent() const { return ClampedRatio(StatCurrentValue(), StatValue()); }

float Absorb::RemovedAbsorbPercentModifier() const {
  return ClampedRatio(absorbAmountRemovedSinceLastRegenerate, StatValue());
}

// The -1 mark must be tested first: at game time 3 the subtraction would give 3 - (-1) = 4, and a
// question about the last 5 seconds would wrongly answer yes.
bool Absorb::WasAbsorbRemovedInLastSeconds(float seconds) const {
  if (lastAbsorbHitTime == -1.0f) return false;
  return seconds >= engine::Time::time() - lastAbsorbHitTime;
}

void Absorb::RemoveAbsorb(std::int32_t amount) {
  if (const PlayerCharacter* hero = player.Get()) {
    const auto reductionPercent =
        static_cast<float>(RPGConst::GetPowerLevelAbsorbEnemyDamageReduction(hero->enemyPowerLevelIndex));
    // The cut is truncated before it is subtracted, so a part point stays in the hit: 25 percent
    // of 50 is 12.5, 12 is taken off and 38 remains. The item effects below then multiply this
    // smaller amount, truncating after each one.
    amount -= TruncToInt(reductionPercent * 0.01f * static_cast<float>(amount));
    const PlayerEquipment* equipment = hero->equipment.Get();
    if (equipment && equipment->HasEnchantedItemWithItemEffectEquipped(CustomItemEffect::ABSORB_DAMAGE_REDUCTION))
      amount = TruncToInt(EnumUtils::GetCustomItemEffectModifier(CustomItemEffect::ABSORB_DAMAGE_REDUCTION, 0, false) *
                          static_cast<float>(amount));
    if (equipment && equipment->HasEnchantedItemWithItemEffectEquipped(CustomItemEffect::POWER_ATTACK_ABSORB))
      amount = TruncToInt(EnumUtils::GetCustomItemEffectModifier(CustomItemEffect::POWER_ATTACK_ABSORB, 1, false) *
                          static_cast<float>(amount));
  }
  // A hit reduced to nothing leaves the time alone and so does not restart the regeneration delay.
  if (amount >= 1) lastAbsorbHitTime = engine::Time::time();
  const std::int32_t old = StatCurrentValue();
  SetStatCurrentValue(old - amount);
  absorbAmountRemovedSinceLastRegenerate += amount;
  // Only the step from at least 1 down to 0 raises the event, so hits on an empty shield stay
  // silent. The total is updated first because the event carries it, this hit included.
  if (old >= 1 && StatCurrentValue() == 0) {
    const AbsorbDepletedEventArgs args(absorbAmountRemovedSinceLastRegenerate);
    OnAbsorbDepleted.Raise(this, args);
  }
}

void Absorb::RegenerateAbsorb(PlayerCharacter* hero) {
  if (IsAtFullAbsorb() || GameManager::IsGamePaused() || (hero && hero->blocking)) return;
  // Shield points come back only a while after the last loss.
  if (lastAbsorbHitTime != -1.0f && engine::Time::time() - lastAbsorbHitTime <= RPGConst::ABSORB_REGENERATION_DELAY)
    return;
  // In combat a step returns just a share of the full value and lowers the removed total by the
  // same gain, not below 0. Out of combat, or with no hero given, one step refills everything.
  if (hero && hero->inCombat) {
    const std::int32_t gain = TruncToInt(static_cast<float>(StatValue()) * RPGConst::ABSORB_REGENERATION_RATE);
    SetStatCurrentValue(StatCurrentValue() + gain);
    const std::int32_t left = absorbAmountRemovedSinceLastRegenerate - gain;
    absorbAmountRemovedSinceLastRegenerate = left > 0 ? left : 0;
    return;
  }
  if (!IsAtFullAbsorb()) SetCurrentValueToMax();
  absorbAmountRemovedSinceLastRegenerate = 0;
}

std::string Absorb::ToString() const { return StatName() + " : " + std::to_string(StatValue()); }

}  // namespace game
