#pragma once
// The concrete stat classes of a character collection, other than the vitals and the two chance
// attributes (each of those has a header of its own). Each constructor sets name, limit and base.
// Find, resistance and attack-speed values are whole percents.
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "stats/RPGStat.h"

namespace game {

class PlayerCharacter;

// The four primary attributes; spent points raise their own base above the starting value.
class Strength : public RPGAttribute {
 public:
  Strength();
  std::int32_t StartingValue() const { return 10; }
  std::string ToString() const override;
};

class Dexterity : public RPGAttribute {
 public:
  Dexterity();
  std::int32_t StartingValue() const { return 10; }
  std::string ToString() const override;
};

class Vitality : public RPGAttribute {
 public:
  Vitality();
  std::int32_t StartingValue() const { return 10; }
  std::string ToString() const override;
};

class Intelligence : public RPGAttribute {
 public:
  Intelligence();
  std::int32_t StartingValue() const { return 10; }
  std::string ToString() const override;
};

class Armor : public RPGAttribute {
 public:
  static constexpr std::int32_t MAX_REDUCTION_PERCENT = 75;
  // The armour rating that would remove all physical damage; reduction is capped at 75 %.
  static constexpr float FULL_ARMOR_RATING = 1734.0f;

  Armor();
  std::string ToString() const override;
};

class Damage : public RPGAttribute {
 public:
  Damage();
  std::string ToString() const override;
};

class MagicResistance : public RPGAttribute {
 public:
  MagicResistance();
  bool LimitReached() const { return Value() == _statLimit; }
  std::string ToString() const override;
};

// Gold find, with the ad booster's bonus while it is active.
class GoldFind : public RPGAttribute {
 public:
  GoldFind();
  std::int32_t Value() const override;
  std::int32_t ValueWithoutBonuses() const { return LimitValue(StatValue()); }
  bool LimitReached() const { return Value() == _statLimit; }
  std::string ToString() const override;

  engine::Ref<PlayerCharacter> player;
};

// Magic find, with the enemy power level's bonus and the ad booster's.
class MagicFind : public RPGAttribute {
 public:
  MagicFind();
  std::int32_t Value() const override;
  std::int32_t ValueWithoutEnemyPowerLevel() const { return LimitValue(StatValue()); }
  // With the bonus of the power level the hero has chosen (not the one of this level's kills).
  std::int32_t ValueWithBonusFromCurrentEnemyPowerLevel() const;
  bool LimitReached() const { return Value() == _statLimit; }
  std::string ToString() const override;

  engine::Ref<PlayerCharacter> player;
};

// Attack speed, 100 = normal; a modifiable stat, not an attribute (it has no level or linkers).
class AttackSpeed : public RPGStatModifiable {
 public:
  AttackSpeed();
  std::int32_t Value() const;
  void SetAttackSpeed(std::int32_t amount);
  void Reset();

  engine::Ref<PlayerCharacter> player;
};

// No collection creates it; kept for the stat kind of the same name.
class Parry : public RPGAttribute {};

}  // namespace game
