/*
 * Answers combat's questions about a character from the stats in its collection, with a fallback
 * wherever a stat is missing. Each method fetches its stat through a cached accessor, which keeps
 * the pointer once found; this write is why the methods are not const. Damage is rolled afresh on
 * every call, while armour and resistance become fractions that are computed from the current
 * values.
 */
#include "stats/CharacterStats.h"

#include "foundation/Probability.h"
#include "stats/StatMath.h"

namespace game {

namespace {
template <class T>
std::int32_t BaseOf(T* stat) {
  return stat ? stat->StatBaseValue() : 0;
}

// A missing stat counts as 0. With a minimum of 12 and a maximum of 9 the range becomes 12 to 12,
// so the roll never gets a reversed range.
std::int32_t Roll(Damage* minStat, Damage* maxStat) {
  const std::int32_t lo = minStat ? minStat->Value() : 0;
  const std::int32_t hi = maxStat ? maxStat->Value() : 0;
  return Probability::RandomFromRange(lo, hi < lo ? lo : hi);
}
}  // namespace

std::int32_t CharacterStats::BaseStrength() { return BaseOf(StrengthStat()); }
std::int32_t CharacterStats::BaseDexterity() { return BaseOf(DexterityStat()); }
std::int32_t CharacterStats::BaseVitality() { return BaseOf(VitalityStat()); }
std::int32_t CharacterStats::BaseIntelligence() { return BaseOf(IntelligenceStat()); }
std::int32_t CharacterStats::BaseCriticalChance() { return BaseOf(CriticalChanceStat()); }
std::int32_t CharacterStats::BaseDodge() { return BaseOf(DodgeStat()); }
std::int32_t CharacterStats::BaseMagicResistance() { return BaseOf(MagicResistanceStat()); }

std::int32_t CharacterStats::AttackSpeed() {
  // The class keyword is needed here: inside this class the plain name AttackSpeed means the
  // method, not the stat type.
  class AttackSpeed* stat = AttackSpeedStat();
  return stat ? stat->Value() : 100;
}

std::int32_t CharacterStats::MaxHealth() {
  Health* health = HealthStat();
  return health ? health->LimitValue(health->StatValue()) : 0;
}

std::int32_t CharacterStats::CurrentHealth() {
  Health* health = HealthStat();
  return health ? health->LimitValue(health->StatCurrentValue()) : 0;
}

// Compares the raw values, without LimitValue. A character with no health stat is reported as not
// full, so callers can't read true as "nothing to heal".
bool CharacterStats::IsAtFullHealth() {
  Health* health = HealthStat();
  return health && health->StatCurrentValue() >= health->StatValue();
}

bool CharacterStats::IsAtFullEnergy() {
  Energy* energy = EnergyStat();
  return energy && energy->StatCurrentValue() >= energy->StatValue();
}

std::int32_t CharacterStats::MeleeDamage() { return Roll(MinMeleeDamageStat(), MaxMeleeDamageStat()); }
std::int32_t CharacterStats::RangedDamage() { return Roll(MinRangedDamageStat(), MaxRangedDamageStat()); }

float CharacterStats::ArmorReduction() {
  Armor* armor = ArmorStat();
  const std::int32_t a = armor ? armor->Value() : 0;
  const float maxReduction = static_cast<float>(Armor::MAX_REDUCTION_PERCENT) / 100.0f;
  // 1734 x 0.75 = 1300.5, so armour above 1300 removes the full 75 %.
  const std::int32_t threshold = TruncToInt(Armor::FULL_ARMOR_RATING * maxReduction);
  // An armour of exactly 1300 still takes the division below, 1300 / 1734 = 0.7497, so the result
  // climbs to the cap without passing it. An armour of 867 gives 0.5.
  if (a > threshold) return maxReduction;
  return static_cast<float>(a) / Armor::FULL_ARMOR_RATING;
}

// The result multiplies the damage that gets through, unlike ArmorReduction, which gives the part
// removed: a resistance of 40 returns 0.6. A missing stat counts as 0 and leaves the damage whole.
float CharacterStats::MagicResistanceDamageReductionMultiplier(AttackDamageType damageType) {
  if (damageType == AttackDamageType::NONE || damageType == AttackDamageType::PHYSICAL ||
      damageType == AttackDamageType::BLEED)
    return 1.0f;
  class MagicResistance* resistance = MagicResistanceStat();
  const std::int32_t value = resistance ? resistance->Value() : 0;
  return 1.0f - static_cast<float>(value) / 100.0f;
}

// Neutral for every damage type; a derived collection can override it to make some types hurt
// more.
float CharacterStats::MagicWeaknessDamageIncreaseMultiplier(AttackDamageType) { return 1.0f; }

// Without the stat the bonus is dropped too: the hit is never critical, however large the bonus.
float CharacterStats::TestCritChanceModifier(std::int32_t bonusCriticalChance) {
  CriticalChance* chance = CriticalChanceStat();
  return chance ? chance->TestCritChanceModifier(bonusCriticalChance) : CriticalChance::NO_CRIT_MODIFIER;
}

bool CharacterStats::TestDodge() {
  Dodge* dodge = DodgeStat();
  return dodge && dodge->TestChance();
}

std::string CharacterStats::ToString() {
  std::string text = "Stats:\n";
  // Walks the kinds through GetStat instead of the cached accessors, so printing leaves the cached
  // pointers untouched.
  for (RPGStatType type : kAllRPGStatTypes)
    if (const RPGStat* stat = GetStat(type)) text += "\t" + stat->ToString() + "\n";
  return text;
}

}  // namespace game
