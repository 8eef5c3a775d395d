/*
 * Holds the energy that actions spend and that comes back by direct gains or timed steps.
 * UseEnergy either pays the full price or changes nothing, RegainEnergy adds up to the full value
 * and tells listeners, and RegenerateEnergy adds one fixed step per call. The remaining methods
 * derive figures from the current energy without changing it.
 */
#include "stats/Energy.h"

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/core/Log.h"
#include "types/CustomConstants.h"
#include "foundation/EnumUtils.h"
#include "items/PlayerEquipment.h"
#include "session/GameManager.h"
#include "stats/RPGConst.h"
#include "stats/StatMath.h"

namespace game {

Energy::Energy() {
  InitStat("Energy", -1, RPGConst::MAX_ENERGY);
  SetCurrentValueToMax();
  // Without a character manager the reference stays unset, and EnergyRegainTime then counts only
  // the bonus field, not the items.
  if (CharacterManager::IsInstanceSet()) player = CharacterManager::GetPlayerCharacter();
}

bool Energy::UseEnergy(std::int32_t energyRequired) {
  const std::int32_t current = StatCurrentValue();
  // Having exactly the required amount is enough and leaves 0.
  if (current < energyRequired) return false;
  SetStatCurrentValue(current - energyRequired);
  return true;
}

bool Energy::RegainEnergy(std::int32_t amount) {
  if (CustomConstants::COMBAT_DEBUG_LOGS) engine::Log::Info("Player regained " + std::to_string(amount) + " energy.");
  std::int32_t value = StatCurrentValue() + amount;
  if (value > StatValue()) value = StatValue();
  SetStatCurrentValue(value);
  // Listeners get the amount asked for, not the part that fitted under the full value: 30 regained
  // at 90 of 100 reports 30.
  const EnergyRegainedEventArgs args(amount);
  OnEnergyRegained.Raise(this, args);
  return false;
}

float Energy::EnergyRegainTime() const {
  std::int32_t percent = energyRegenerationBonusPercentage;
  const PlayerCharacter* hero = player.Get();
  const PlayerEquipment* equipment = hero ? hero->equipment.Get() : nullptr;
  if (equipment && equipment->HasEnchantedItemWithItemEffectEquipped(CustomItemEffect::ENERGY_RECOVERY))
    percent += EnumUtils::GetCustomItemEffectValue(CustomItemEffect::ENERGY_RECOVERY, 0);
  // The bonuses are added up before they shorten the time: 10 from the field and 15 from an item
  // make 25, so the base time is multiplied by 0.75.
  return baseEnergyRegainTime * (static_cast<float>(percent) / -100.0f + 1.0f);
}

void Energy::RegenerateEnergy(CustomCharacter*) {
  if (StatCurrentValue() >= StatValue() || GameManager::IsGamePaused() || !regenerationEnabled) return;
  // A fifth of the full value a step: an empty vital is full after five steps.
  SetStatCurrentValue(StatCurrentValue() + LimitValue(StatValue()) / RPGConst::ENERGY_REGENERATION_TICKS_TO_FULL);
}

float Energy::CurrentEnergyPercent() const { return ClampedRatio(StatCurrentValue(), StatValue()); }

float Energy::EnoughEnergyPercent(std::int32_t energyRequired) const {
  // The test for 0 keeps a free action from reaching the division. With 30 energy and 40 required
  // the result is 0.75.
  if (energyRequired == 0 || StatCurrentValue() >= energyRequired) return 1.0f;
  return ClampedRatio(StatCurrentValue(), energyRequired);
}

std::int32_t Energy::CalculatePowerAttackEnergyLoweringSpeed() const {
  const std::int32_t e = LimitValue(StatCurrentValue());
  if (e < 31) return 5;
  if (e > 149) return 10;
  // Rises from 5 towards 10 between 30 and 150 energy, in whole steps because the fraction is cut:
  // 90 gives 60 / 120 x 5 = 2.5, so 7, and 149 still gives 9.
  return 5 + TruncToInt(static_cast<float>(e - 30) / 120.0f * 5.0f);
}

std::string Energy::ToString() const { return StatName() + " : " + std::to_string(StatValue()); }

}  // namespace game
