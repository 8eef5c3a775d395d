#pragma once
// The shield points that blocking spends instead of health; they come back on their own a while
// after the last loss. The full value comes from equipped shields and weapons.
#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "stats/RPGStat.h"
#include "stats/StatEventArgs.h"

namespace game {

class CustomCharacter;
class PlayerCharacter;

class Absorb : public RPGVital {
 public:
  Absorb();

  // Raised when a removal empties the vital.
  engine::Event<Absorb*, const AbsorbDepletedEventArgs&> OnAbsorbDepleted;
  // Game time of the last absorb loss; -1: never.
  float lastAbsorbHitTime = -1.0f;
  std::int32_t absorbAmountRemovedSinceLastRegenerate = 0;
  // Whose power level and items shape a removal.
  engine::Ref<PlayerCharacter> player;

  std::int32_t MaxAbsorb() const { return LimitValue(StatValue()); }
  std::int32_t CurrentAbsorb() const { return LimitValue(StatCurrentValue()); }
  bool IsAtFullAbsorb() const { return StatCurrentValue() >= StatValue(); }
  float CurrentAbsorbPercent() const;
  float RemovedAbsorbPercentModifier() const;
  bool WasAbsorbRemovedInLastSeconds(float seconds) const;
  // Spends absorb, reduced by the hero's power level and items.
  void RemoveAbsorb(std::int32_t amount);
  // One regeneration step, once a second while the hero is alive.
  void RegenerateAbsorb(PlayerCharacter* player);

  void ScaleStat(std::int32_t, CustomCharacter*) override {}
  std::string ToString() const override;
};

}  // namespace game
