#pragma once
// How often, and how hard, a character's hits are critical. The chance may pass 100 and is then
// spent in three tiers of 75 points: the first decides a critical hit at all, the next two upgrade
// it to the second and third multiplier.
#include <cstdint>
#include <string>

#include "stats/RPGStat.h"

namespace game {

class CriticalChance : public RPGAttribute {
 public:
  static constexpr float NO_CRIT_MODIFIER = 1.0f;
  static constexpr float FIRST_CRIT_MODIFIER = 1.5f;
  static constexpr float SECOND_CRIT_MODIFIER = 2.0f;
  static constexpr float THIRD_CRIT_MODIFIER = 2.5f;
  static constexpr std::int32_t FIRST_CRIT_LIMIT = 75;
  static constexpr std::int32_t SECOND_CRIT_LIMIT = 150;
  static constexpr std::int32_t THIRD_CRIT_LIMIT = 225;
  static inline const std::string PERCENTAGE_SUFFIX = " %";

  CriticalChance();

  // The damage multiplier of one hit; a chance (value + bonus) below 1 draws no random number.
  float TestCritChanceModifier(std::int32_t bonusCriticalChance) const;
  bool FirstLimitReached() const { return Value() >= FIRST_CRIT_LIMIT; }
  bool SecondLimitReached() const { return Value() >= SECOND_CRIT_LIMIT; }
  bool ThirdLimitReached() const { return Value() >= THIRD_CRIT_LIMIT; }
  std::string FirstChanceValue() const;
  std::string SecondChanceValue() const;
  std::string ThirdChanceValue() const;
  std::string ToString() const override;
};

// How often a character evades a hit, at most 40 %.
class Dodge : public RPGAttribute {
 public:
  Dodge();

  // A character whose canDodge is cleared never dodges.
  bool canDodge = true;

  // Whether this hit is dodged; a value of 0 draws no random number.
  bool TestChance() const;
  bool LimitReached() const { return Value() == _statLimit; }
  std::string ToString() const override;
};

}  // namespace game
