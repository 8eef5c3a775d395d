/*
 * Turns a critical chance into a damage multiplier by rolling up to three tiers in turn, and a
 * dodge value into a single yes or no roll. Each critical tier is rolled only if the one before it
 * succeeded, and a failure keeps the multiplier already won. The text methods split the same value
 * into the same tiers for display, but without the bonus that a hit may add.
 */
#include "stats/CriticalChance.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "types/CustomConstants.h"
#include "foundation/CustomUtils.h"
#include "foundation/Probability.h"
#include "stats/RPGConst.h"

namespace game {

CriticalChance::CriticalChance() { InitStat("Critical chance", THIRD_CRIT_LIMIT, 0); }

float CriticalChance::TestCritChanceModifier(std::int32_t bonusCriticalChance) const {
  // The bonus comes after the limit, so c may pass 225; every single roll stays capped at 75.
  const std::int32_t c = Value() + bonusCriticalChance;
  // Worked through for c = 160: the first roll is at 75, the second at min(85, 75) = 75 and the
  // third at 160 - 150 = 10. Failing them gives 1.0, 1.5 and 2.0 in that order; passing all three
  // gives 2.5.
  if (c < 1) return NO_CRIT_MODIFIER;
  if (!Probability::Roll(std::min(c, FIRST_CRIT_LIMIT))) return NO_CRIT_MODIFIER;
  // At exactly 75 nothing is left for a second tier, so the method stops here without another
  // draw.
  if (c <= FIRST_CRIT_LIMIT) return FIRST_CRIT_MODIFIER;
  if (!Probability::Roll(std::min(c - FIRST_CRIT_LIMIT, FIRST_CRIT_LIMIT))) return FIRST_CRIT_MODIFIER;
  if (c <= SECOND_CRIT_LIMIT) return SECOND_CRIT_MODIFIER;
  return Probability::Roll(std::min(c - SECOND_CRIT_LIMIT, FIRST_CRIT_LIMIT)) ? THIRD_CRIT_MODIFIER
                                                                              : SECOND_CRIT_MODIFIER;
}

std::string CriticalChance::FirstChanceValue() const {
  return CustomUtils::PercentageString(std::min(Value(), FIRST_CRIT_LIMIT), PERCENTAGE_SUFFIX);
}

// Empty text means the tier has not been reached. A value of 180 shows as 75, 75 and 30 over the
// three methods, while a value of 75 fills only the first.
std::string CriticalChance::SecondChanceValue() const {
  const std::int32_t v = Value();
  if (v <= FIRST_CRIT_LIMIT) return {};
  return CustomUtils::PercentageString(std::min(v - FIRST_CRIT_LIMIT, FIRST_CRIT_LIMIT), PERCENTAGE_SUFFIX);
}

std::string CriticalChance::ThirdChanceValue() const {
  const std::int32_t v = Value();
  if (v <= SECOND_CRIT_LIMIT) return {};
  return CustomUtils::PercentageString(std::min(v - SECOND_CRIT_LIMIT, FIRST_CRIT_LIMIT), PERCENTAGE_SUFFIX);
}

std::string CriticalChance::ToString() const {
  return StatName() + " : " + CustomUtils::PercentageString(Value(), PERCENTAGE_SUFFIX);
}

Dodge::Dodge() { InitStat("Dodge", RPGConst::DODGE_MAX_VALUE, 0); }

bool Dodge::TestChance() const {
  const std::int32_t d = Value();
  // Leaves before the debug log as well, so a character that cannot dodge writes no line.
  if (d == 0 || !canDodge) return false;
  if (CustomConstants::COMBAT_DEBUG_LOGS)
    engine::Log::Info("Test dodge chance: " + std::to_string(d) + " vs base value: " +
                      std::to_string(LimitValue(StatBaseValue())));
  return Probability::Roll(d);
}

std::string Dodge::ToString() const { return StatName() + " : " + std::to_string(Value()) + " %"; }

}  // namespace game
