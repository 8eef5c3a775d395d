#pragma once
// The record every class skill shares: what the editor sets per skill object, the learning state,
// the cooldown and the texts. A skill is bookkeeping; what it does is its action's and the readers'
// of its per-rank values.
#include <cstdint>
#include <string>

#include "types/Skill.h"
#include "engine/core/Component.h"
#include "foundation/TomeLocalization.h"

namespace game {

class CharacterStats;
class CustomAction;
class CustomCharacter;
class Energy;
class PlayerCharacter;

class CustomSkill : public engine::Component {
 public:
  // Rank gates: learning rank 4 needs level 15, rank 5 level 25, rank 6 level 50, rank 7 level 70.
  static constexpr std::int32_t kRankLevelGates[] = {0, 0, 0, 15, 25, 50, 70};

  Skill id = Skill::NONE;
  std::int32_t maxRank = 5;
  std::string nameTranslationKey;
  std::string descriptionTranslationKey;
  std::string rankTranslationKey;
  bool active = true;
  bool passive = false;
  bool unlocked = false;
  std::int32_t rank = 0;
  std::string icon;  // name of the icon asset
  // The skill's home HUD button: 1-5 the skill slots, 6 the healing button.
  std::int32_t tier = 1;
  // HUD slot 1-5 the skill is placed in (6 the potion's); -1 in none.
  std::int32_t slot = -1;
  std::int32_t energyRequired = 0;
  float castTime = 0.0f;
  float cooldown = 0.0f;
  float duration = 0.0f;
  std::int32_t amount = 0;
  bool requiresMeleeWeapon = false;
  bool requiresTwoHandedMeleeWeapon = false;
  bool requiresRangedWeapon = false;
  bool requiresShield = false;
  std::int32_t requiredPlayerLevel = 0;
  Skill requiredPrerequisiteSkill = Skill::NONE;
  std::int32_t requiredPrerequisiteRank = 1;
  float buttonInteractionRefreshTime = 0.0f;
  bool idleRequired = true;
  bool movementPossible = true;
  bool usableInHumanForm = true;
  bool usableWhileTransformed = false;
  float elapsedCooldownTime = 0.0f;
  bool reloadingInProgress = false;
  bool cooldownDecreaseApplied = false;
  engine::Ref<CustomAction> action;

  virtual void AddRank();
  virtual bool SkillPossible();
  virtual bool ShowIcon();
  virtual std::string GetDescriptionTranslationKey() { return descriptionTranslationKey; }
  virtual TextArgs GetSkillDescriptionArgumentValues() { return {}; }
  virtual TextArgs GetSkillRankArgumentValues(std::int32_t /*forRank*/) { return {}; }
  virtual TextArgs GetSkillCurrentRankArgumentValues() { return GetSkillRankArgumentValues(rank); }
  // Re-derives what follows the rank (cost, cooldown, duration, stat bonuses).
  virtual void SkillUpdated() {}
  // The cooldown less the cooldown-reduction item effect, never below 0.
  virtual float CooldownAmount();

  // The hero, looked up on first use.
  PlayerCharacter* Player();
  // Unlocked with a rank above 0.
  bool IsLearned() const { return unlocked && rank > 0; }
  bool HasEnoughEnergyToUse();
  bool IsOnCooldown() const { return reloadingInProgress; }
  void SetOnCooldown();
  void ResetCooldown();
  // A started skill that cannot complete: ready again at once, its energy cost refunded.
  void CancelCast();
  // Once per running cooldown: advances it by CooldownAmount() x percentage / 100 seconds.
  void LowerCooldownByPercent(float percentage);
  // CooldownAmount() in whole seconds.
  std::int32_t Cooldown() { return static_cast<std::int32_t>(CooldownAmount()); }
  // Takes the HUD slot from the block skill holding it.
  void SetSlot(std::int32_t newSlot);
  bool CanLearnSkill();
  std::string NameText() const;
  std::string PrerequisiteNameText();
  std::string DescriptionText();
  // The rank's own line when it has a translation, else the skill's generic rank line.
  std::string RankText(std::int32_t forRank);

 protected:
  void Start() override;

  // Damage a skill returns to an attacker, at most the enemy's full health divided by the
  // skill's divisor for bosses, elites or other enemies; unlimited without an enemy.
  static std::int32_t LimitDamageAsPercentageOfMaxHp(std::int32_t damageReturned, CustomCharacter* enemy,
                                                     float bossDivisor, float eliteDivisor, float normalDivisor);
  // Whether the hero's main weapon is two-handed (false without a hero).
  bool HeroWieldsTwoHanded();
  // A chance raised by a bonus while the hero wields a two-handed main weapon.
  std::int32_t WithTwoHandedBonus(std::int32_t value, std::int32_t bonus) {
    return HeroWieldsTwoHanded() ? value + bonus : value;
  }
  // The hero's stats, or none.
  CharacterStats* HeroStats();

 private:
  void ClearCooldownState();

  engine::Ref<PlayerCharacter> player;
  // The stats holding the hero's energy vital, cached when a skill with an action starts.
  engine::Ref<CharacterStats> energyStat;
};

// A passive skill that returns part of a received hit to the attacker, at most a share of the
// attacker's full health: a fifth for bosses, a tenth for elites, a twentieth for other enemies.
class ReturnedDamageSkill : public CustomSkill {
 public:
  static constexpr float MAX_DAMAGE_RETURN_PERCENT_OF_MAX_HP__BOSS = 5.0f;
  static constexpr float MAX_DAMAGE_RETURN_PERCENT_OF_MAX_HP__ELITE = 10.0f;
  static constexpr float MAX_DAMAGE_RETURN_PERCENT_OF_MAX_HP__NORMAL = 20.0f;

  std::int32_t LimitDamageAsPercentageOfMaxHp(std::int32_t damageReturned, CustomCharacter* enemy) const {
    return CustomSkill::LimitDamageAsPercentageOfMaxHp(damageReturned, enemy, MAX_DAMAGE_RETURN_PERCENT_OF_MAX_HP__BOSS,
                                                       MAX_DAMAGE_RETURN_PERCENT_OF_MAX_HP__ELITE,
                                                       MAX_DAMAGE_RETURN_PERCENT_OF_MAX_HP__NORMAL);
  }
};

}  // namespace game

namespace game {

// A skill that summons a minion whose health and damage follow the hero's: per rank a percentage
// of the hero's full health and of the hero's damage range (the Mage's ranged, the Ranger's melee).
class SummonedMinionSkill : public CustomSkill {
 public:
  static constexpr std::int32_t kHighestRank = 7;

  float DamagePercentage() const { return DamagePercentage(rank); }
  static float DamagePercentage(std::int32_t r);
  float HitPoints() const { return HitPoints(rank); }
  static float HitPoints(std::int32_t r);
  // Whole part of the rank's damage percentage of the hero's damage; 0 above rank 7.
  std::int32_t MinDamage(std::int32_t r);
  std::int32_t MaxDamage(std::int32_t r);
  std::int32_t MinDamage() { return MinDamage(rank); }
  std::int32_t MaxDamage() { return MaxDamage(rank); }
  // Whole part of the current rank's hit-point percentage of the hero's full health.
  std::int32_t HitPointsValue();

  TextArgs GetSkillDescriptionArgumentValues() override { return {duration, HitPoints()}; }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {DamagePercentage(r), HitPoints(r)}; }

 protected:
  // The hero's damage stat the minion's damage follows, lower or upper end.
  virtual std::int32_t HeroDamage(bool maximum) = 0;

 private:
  std::int32_t ScaledDamage(std::int32_t r, bool maximum);
};

}  // namespace game
