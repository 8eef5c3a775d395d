#pragma once
// The Mage's skill tree and its sixteen skills: per-rank balance tables, text arguments and the
// rank-dependent values each skill copies into itself.
#include <cstdint>
#include <memory>

#include "combat/PlayerSkills.h"
#include "engine/core/SceneObject.h"
#include "stats/RPGStatModifier.h"
#include "types/SkillRankTable.h"

namespace game {

class CustomAttack;
class CustomCharacter;

class BlinkSkill : public CustomSkill {
 public:
  using CustomSkill::Cooldown;
  std::int32_t NoEnergyCostPercentage() const { return NoEnergyCostPercentage(rank); }
  static std::int32_t NoEnergyCostPercentage(std::int32_t r) { return RankValue(kNoEnergyCost, r); }
  std::int32_t CooldownCurrentRank() const { return Cooldown(rank); }
  static std::int32_t Cooldown(std::int32_t r) { return RankValue(kCooldown, r); }

  TextArgs GetSkillDescriptionArgumentValues() override { return {NoEnergyCostPercentage()}; }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {Cooldown(r), NoEnergyCostPercentage(r)}; }
  void SkillUpdated() override { cooldown = static_cast<float>(CooldownCurrentRank()); }

 private:
  static constexpr std::int32_t kNoEnergyCost[] = {20, 20, 20, 35, 35, 50, 50, 65};
  static constexpr std::int32_t kCooldown[] = {11, 11, 9, 9, 8, 8, 7, 7};
};

class CorpseExplosionSkill : public CustomSkill {
 public:
  using CustomSkill::Cooldown;
  // One corpse explosion, copied at each corpse (scene data).
  engine::Ref<engine::SceneObject> corpseExplosionTemplate;

  std::int32_t DamagePercentage() const { return DamagePercentage(rank); }
  static std::int32_t DamagePercentage(std::int32_t r) { return RankValue(kDamage, r); }
  std::int32_t CooldownCurrentRank() const { return Cooldown(rank); }
  static std::int32_t Cooldown(std::int32_t r) { return RankValue(kCooldown, r); }
  // An exploding minion deals four fifths of a corpse's explosion.
  static std::int32_t MinionExplosionDamagePercentage(std::int32_t damagePercentage) {
    return damagePercentage * 80 / 100;
  }

  TextArgs GetSkillDescriptionArgumentValues() override { return {DamagePercentage()}; }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {DamagePercentage(r), Cooldown(r)}; }
  void SkillUpdated() override { cooldown = static_cast<float>(CooldownCurrentRank()); }

  // The explosion at the Mage's animation event: every visible corpse, else the sacrificed
  // minion, else the cast is refunded.
  void Cast();
  void CorpseExplosionHit(CustomCharacter* corpse);
  void CorpseExplosionHitMinion(engine::SceneObject* minion);
  // One Sacrifice heal per explosion; the flag has no effect.
  void HealPlayer(const class SacrificeSkill* sacrifice, bool summonedMinion);

 private:
  std::shared_ptr<CustomAttack> ActionAttack() const;
  static constexpr std::int32_t kDamage[] = {300, 300, 350, 400, 400, 400, 425, 450};
  static constexpr std::int32_t kCooldown[] = {12, 12, 12, 12, 10, 8, 8, 8};
};

class ShieldExplosionSkill : public CustomSkill {
 public:
  static constexpr std::int32_t DamageBonusPercentage = 20;
  static constexpr float DamageBonusPercentageModifier = 0.2f;

  std::int32_t DamagePercentage() const { return DamagePercentage(rank); }
  static std::int32_t DamagePercentage(std::int32_t r) { return RankValue(kDamage, r); }
  float DamageModifier() const { return RankValue(kModifier, rank); }

  TextArgs GetSkillDescriptionArgumentValues() override { return {DamagePercentage(), DamageBonusPercentage}; }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {DamagePercentage(r)}; }

 private:
  static constexpr std::int32_t kDamage[] = {100, 100, 125, 150, 175, 200};
  static constexpr float kModifier[] = {1.0f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f};
};

class SecondWindSkill : public CustomSkill {
 public:
  // Health share at or below which the skill fires.
  static constexpr float HealthLimit = 0.4f;
  static constexpr float HealthLimitPercentage = 40.0f;
  // False after Second Wind fired, until the Mage leaves combat.
  bool canTrigger = true;

  std::int32_t EnergyGain() const { return EnergyGain(rank); }
  static std::int32_t EnergyGain(std::int32_t r) { return RankValue(kEnergyGain, r); }
  // Ten per rank, counting at most maxRank ranks and at least one.
  std::int32_t CriticalChanceBonus() const { return CriticalChanceBonus(rank); }
  std::int32_t CriticalChanceBonus(std::int32_t r) const;

  TextArgs GetSkillDescriptionArgumentValues() override {
    return {HealthLimitPercentage, EnergyGain(), CriticalChanceBonus(), duration};
  }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {EnergyGain(r), CriticalChanceBonus(r)}; }

 private:
  static constexpr std::int32_t kEnergyGain[] = {30, 30, 35, 40, 45, 50};
};

class FireballSkill : public CustomSkill {
 public:
  // Chance of the burning ground to set a burn, and its share of the Mage's ranged damage.
  static constexpr std::int32_t DotChance = 25;
  static constexpr std::int32_t DamagePercentageWithAoe = 40;

  std::int32_t DamagePercentage() const { return DamagePercentage(rank); }
  static std::int32_t DamagePercentage(std::int32_t r) { return RankValue(kDamage, r); }

  TextArgs GetSkillDescriptionArgumentValues() override { return {duration, DotChance}; }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {DamagePercentage(r)}; }

 private:
  static constexpr std::int32_t kDamage[] = {180, 180, 200, 220, 240, 260, 280, 300};
};

class LightningHandsSkill : public CustomSkill {
 public:
  std::int32_t DamagePercentage() const { return DamagePercentage(rank); }
  static std::int32_t DamagePercentage(std::int32_t r) { return RankValue(kDamage, r); }
  float DamageModifier() const { return RankValue(kModifier, rank); }

  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {DamagePercentage(r)}; }

 private:
  static constexpr std::int32_t kDamage[] = {80, 80, 85, 90, 95, 100, 105, 110};
  static constexpr float kModifier[] = {0.8f, 0.8f, 0.85f, 0.9f, 0.95f, 1.0f, 1.05f, 1.1f};
};

class FrostNovaSkill : public CustomSkill {
 public:
  using CustomSkill::Cooldown;
  static constexpr float Duration = 3.0f;

  std::int32_t CooldownCurrentRank() const { return Cooldown(rank); }
  static std::int32_t Cooldown(std::int32_t r) { return RankValue(kCooldown, r); }
  std::int32_t EnergyCost() const { return EnergyCost(rank); }
  static std::int32_t EnergyCost(std::int32_t r) { return RankValue(kEnergyCost, r); }

  TextArgs GetSkillDescriptionArgumentValues() override { return {Duration}; }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {Cooldown(r), EnergyCost(r)}; }
  void SkillUpdated() override;

 private:
  static constexpr std::int32_t kCooldown[] = {15, 15, 12, 10, 10, 10, 10, 10};
  static constexpr std::int32_t kEnergyCost[] = {70, 70, 70, 70, 60, 50, 40, 30};
};

class GraspOfThornsSkill : public CustomSkill {
 public:
  using CustomSkill::Cooldown;
  std::int32_t DamagePercentage() const { return DamagePercentage(rank); }
  static std::int32_t DamagePercentage(std::int32_t r) { return RankValue(kDamage, r); }
  std::int32_t CooldownCurrentRank() const { return Cooldown(rank); }
  static std::int32_t Cooldown(std::int32_t r) { return RankValue(kCooldown, r); }

  TextArgs GetSkillDescriptionArgumentValues() override { return {duration, DamagePercentage()}; }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {DamagePercentage(r), Cooldown(r)}; }
  void SkillUpdated() override { cooldown = static_cast<float>(CooldownCurrentRank()); }

 private:
  static constexpr std::int32_t kDamage[] = {125, 125, 125, 140, 140, 160, 180, 200};
  static constexpr std::int32_t kCooldown[] = {15, 15, 13, 13, 11, 11, 11, 11};
};

class ChainLightningSkill : public CustomSkill {
 public:
  std::int32_t DamagePercentage() const { return DamagePercentage(rank); }
  static std::int32_t DamagePercentage(std::int32_t r) { return RankValue(kDamage, r); }
  // Percent of the attack dealt by every further jump.
  float NextHitDamagePercentage() const { return RankValue(kNextHit, rank); }

  TextArgs GetSkillDescriptionArgumentValues() override { return {DamagePercentage()}; }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {DamagePercentage(r)}; }

 private:
  static constexpr std::int32_t kDamage[] = {200, 200, 215, 230, 245, 260, 280, 300};
  static constexpr float kNextHit[] = {150.0f, 150.0f, 165.0f, 180.0f, 195.0f, 200.0f, 200.0f, 200.0f};
};

class SummonElementalSkill : public SummonedMinionSkill {
 protected:
  std::int32_t HeroDamage(bool maximum) override;
};

class FrostArmorSkill : public CustomSkill {
 public:
  // The flat armour bonus the skill keeps on the hero's armour stat, or none.
  RPGStatModifierPtr armorBonusModifier;

  std::int32_t FreezeChance() const { return FreezeChance(rank); }
  static std::int32_t FreezeChance(std::int32_t r) { return RankValue(kChance, r); }
  std::int32_t PhysicalResistanceBonus() const { return PhysicalResistanceBonus(rank); }
  static std::int32_t PhysicalResistanceBonus(std::int32_t r) { return RankValue(kResistance, r); }
  // The resistance percentage of the full armour rating, rounded up; 0 outside ranks 1-5.
  float ArmorRatingBonus() const { return ArmorRatingBonus(rank); }
  static float ArmorRatingBonus(std::int32_t r);

  TextArgs GetSkillDescriptionArgumentValues() override { return {PhysicalResistanceBonus(), FreezeChance(), duration}; }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {FreezeChance(r), PhysicalResistanceBonus(r)}; }
  // Replaces the armour bonus with the current rank's, never stacking it.
  void SkillUpdated() override;

 private:
  static constexpr std::int32_t kChance[] = {8, 8, 8, 10, 10, 12};
  static constexpr std::int32_t kResistance[] = {5, 5, 10, 10, 15, 15};
};

class SacrificeSkill : public CustomSkill {
 public:
  std::int32_t HealPercentage() const { return HealPercentage(rank); }
  static std::int32_t HealPercentage(std::int32_t r) { return RankValue(kHeal, r); }

  TextArgs GetSkillDescriptionArgumentValues() override { return {HealPercentage()}; }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {HealPercentage(r)}; }

 private:
  static constexpr std::int32_t kHeal[] = {10, 10, 15, 20, 25, 30};
};

class BounceSkill : public CustomSkill {
 public:
  static constexpr std::int32_t DamagePercentage = 50;
  static constexpr float DamageModifier = 0.5f;
  static constexpr std::int32_t BonusDamagePercentageForTwoHanded = 20;

  // The current rank's chance, raised for a two-handed main weapon.
  std::int32_t ApplyPercentage();
  static std::int32_t ApplyPercentage(std::int32_t r) { return RankValue(kApply, r); }

  TextArgs GetSkillDescriptionArgumentValues() override { return {ApplyPercentage(), DamagePercentage}; }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {ApplyPercentage(r)}; }

 private:
  static constexpr std::int32_t kApply[] = {15, 15, 20, 25, 30, 35, 40, 45};
};

class EnergyBoostSkill : public CustomSkill {
 public:
  std::int32_t ApplyPercentChance() const { return ApplyPercentChance(rank); }
  static std::int32_t ApplyPercentChance(std::int32_t r) { return RankValue(kChance, r); }
  std::int32_t EnergyRegenerationBonusPercentage() const { return EnergyRegenerationBonusPercentage(rank); }
  static std::int32_t EnergyRegenerationBonusPercentage(std::int32_t r) { return RankValue(kBonus, r); }

  TextArgs GetSkillDescriptionArgumentValues() override {
    return {ApplyPercentChance(), EnergyRegenerationBonusPercentage(), duration};
  }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override {
    return {ApplyPercentChance(r), EnergyRegenerationBonusPercentage(r)};
  }

 private:
  static constexpr std::int32_t kChance[] = {5, 5, 5, 10, 10, 15};
  static constexpr std::int32_t kBonus[] = {50, 50, 65, 65, 80, 80};
};

class ElementalMasterySkill : public CustomSkill {
 public:
  std::int32_t BonusDamagePercentage() const { return BonusDamagePercentage(rank); }
  static std::int32_t BonusDamagePercentage(std::int32_t r) { return RankValue(kPercentage, r); }
  // Fraction added to weakness and resistance multipliers of Mage hits.
  float BonusDamageModifier() const { return RankValue(kModifier, rank); }

  TextArgs GetSkillDescriptionArgumentValues() override { return {BonusDamagePercentage()}; }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {BonusDamagePercentage(r)}; }

 private:
  static constexpr std::int32_t kPercentage[] = {5, 5, 8, 10, 12, 15};
  static constexpr float kModifier[] = {0.05f, 0.05f, 0.08f, 0.10f, 0.12f, 0.15f};
};

class FasterRefreshSkill : public CustomSkill {
 public:
  std::int32_t LowerCooldownPercentage() const { return LowerCooldownPercentage(rank); }
  static std::int32_t LowerCooldownPercentage(std::int32_t r) { return RankValue(kPercentage, r); }

  TextArgs GetSkillDescriptionArgumentValues() override { return {LowerCooldownPercentage()}; }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {LowerCooldownPercentage(r)}; }

 private:
  static constexpr std::int32_t kPercentage[] = {9, 9, 17, 25, 34, 42};
};

class MageSkills : public PlayerSkills {
 public:
  class BlinkSkill* BlinkSkill() const { return GetSkillAs<class BlinkSkill>(Skill::MAGE__BLINK); }
  class CorpseExplosionSkill* CorpseExplosionSkill() const {
    return GetSkillAs<class CorpseExplosionSkill>(Skill::MAGE__CORPSE_EXPLOSION);
  }
  class ShieldExplosionSkill* ShieldExplosionSkill() const {
    return GetSkillAs<class ShieldExplosionSkill>(Skill::MAGE__SHIELD_EXPLOSION);
  }
  class SecondWindSkill* SecondWindSkill() const { return GetSkillAs<class SecondWindSkill>(Skill::MAGE__SECOND_WIND); }
  class FireballSkill* FireballSkill() const { return GetSkillAs<class FireballSkill>(Skill::MAGE__FIREBALL); }
  class LightningHandsSkill* LightningHandsSkill() const {
    return GetSkillAs<class LightningHandsSkill>(Skill::MAGE__LIGHTNING_HANDS);
  }
  class FrostNovaSkill* FrostNovaSkill() const { return GetSkillAs<class FrostNovaSkill>(Skill::MAGE__FROST_NOVA); }
  class GraspOfThornsSkill* GraspOfThornsSkill() const {
    return GetSkillAs<class GraspOfThornsSkill>(Skill::MAGE__GRASP_OF_THORNS);
  }
  class ChainLightningSkill* ChainLightningSkill() const {
    return GetSkillAs<class ChainLightningSkill>(Skill::MAGE__CHAIN_LIGHTNING);
  }
  class SummonElementalSkill* SummonElementalSkill() const {
    return GetSkillAs<class SummonElementalSkill>(Skill::MAGE__SUMMON_ELEMENTAL);
  }
  class FrostArmorSkill* FrostArmorSkill() const { return GetSkillAs<class FrostArmorSkill>(Skill::MAGE__FROST_ARMOR); }
  class SacrificeSkill* SacrificeSkill() const { return GetSkillAs<class SacrificeSkill>(Skill::MAGE__SACRIFICE); }
  class BounceSkill* BounceSkill() const { return GetSkillAs<class BounceSkill>(Skill::MAGE__BOUNCE); }
  class EnergyBoostSkill* EnergyBoostSkill() const {
    return GetSkillAs<class EnergyBoostSkill>(Skill::MAGE__ENERGY_BOOST);
  }
  class ElementalMasterySkill* ElementalMasterySkill() const {
    return GetSkillAs<class ElementalMasterySkill>(Skill::MAGE__ELEMENTAL_MASTERY);
  }
  class FasterRefreshSkill* FasterRefreshSkill() const {
    return GetSkillAs<class FasterRefreshSkill>(Skill::MAGE__FASTER_REFRESH);
  }
};

}  // namespace game
