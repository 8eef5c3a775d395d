#pragma once
// What skills and power attacks spend; it refills in steps over time.
#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "stats/RPGStat.h"
#include "stats/StatEventArgs.h"

namespace game {

class CustomCharacter;
class PlayerCharacter;

class Energy : public RPGVital {
 public:
  // The most energy one power attack can take in.
  static constexpr std::int32_t POWER_ATTACK_ENERGY_LIMIT = 150;

  Energy();

  engine::Event<Energy*, const EnergyRegainedEventArgs&> OnEnergyRegained;
  // Cleared while a power attack or a held shot is being charged.
  bool regenerationEnabled = true;
  // Percent by which the regeneration interval is shortened (buffs add to it while they last).
  std::int32_t energyRegenerationBonusPercentage = 0;
  float baseEnergyRegainTime = 2.0f;
  engine::Ref<PlayerCharacter> player;

  std::int32_t MaxEnergy() const { return LimitValue(StatValue()); }
  std::int32_t CurrentEnergy() const { return LimitValue(StatCurrentValue()); }
  bool IsAtFullEnergy() const { return StatCurrentValue() >= StatValue(); }
  bool HasEnoughEnergy(std::int32_t energyRequired) const { return StatCurrentValue() >= energyRequired; }
  bool UseEnergy(std::int32_t energyRequired);
  // Adds up to the full value and announces the amount asked for; always false.
  bool RegainEnergy(std::int32_t amount);
  // Seconds between two regeneration steps.
  float EnergyRegainTime() const;
  // One regeneration step: a fifth of the full value.
  void RegenerateEnergy(CustomCharacter* character);
  float CurrentEnergyPercent() const;
  // 1 when nothing is required or enough is there, else the share of the requirement.
  float EnoughEnergyPercent(std::int32_t energyRequired) const;
  // The rate at which a held power attack drains energy: 5 up to 30 energy, 10 from 150.
  std::int32_t CalculatePowerAttackEnergyLoweringSpeed() const;

  void ScaleStat(std::int32_t, CustomCharacter*) override {}
  std::string ToString() const override;
};

}  // namespace game
