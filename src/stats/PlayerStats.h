#pragma once
// The hero's stat collection: creates the hero's 18 stats, links the primary attributes to the
// stats they feed, owns the level record, keeps unspent stat points and permanent elixir bonuses,
// reacts to level-ups, grants experience and runs the regeneration of health, absorb and energy.
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "stats/CharacterStats.h"
#include "stats/PlayerLevel.h"

namespace game {

class PlayerCharacter;

class PlayerStats : public CharacterStats {
 public:
  // Stat points not yet spent.
  std::int32_t pointsToSpent = 0;
  // After a point or an elixir was applied and after a reset.
  engine::Event<PlayerStats*> OnStatPointSpent;
  engine::Ref<PlayerCharacter> player;
  std::unique_ptr<PlayerLevel> level;
  // Makes the energy routine regenerate at its next tick without waiting.
  bool skipWaitForEnergyRegen = false;

  std::int32_t PermanentStrengthElixirBonus() const { return permanentStrengthElixirBonus; }
  std::int32_t PermanentDexterityElixirBonus() const { return permanentDexterityElixirBonus; }
  std::int32_t PermanentVitalityElixirBonus() const { return permanentVitalityElixirBonus; }
  std::int32_t PermanentIntelligenceElixirBonus() const { return permanentIntelligenceElixirBonus; }

  void ConfigureStats() override;
  // Recomputes the linked stats, in the order the hero's values depend on them.
  void UpdateLinkers();
  std::int32_t CurrentLevel() const { return level ? level->Level() : 1; }
  // The points a hero of the current level has earned in total: 3 x level - 3.
  std::int32_t StatPointsAtCurrentLevel();
  // Points spent on the four primary attributes (elixirs and items do not count).
  std::int32_t PointsSpent();
  void AddStatPoint(RPGStatType statType);
  // Gives every spent point back; true when an item had to be taken off.
  bool ResetStats();
  void SetPermanentStatElixirBonuses(std::int32_t strength, std::int32_t dexterity, std::int32_t vitality,
                                     std::int32_t intelligence);
  // Drinking a permanent elixir; false for anything but the four primary attributes.
  bool IncreasePermanentStatElixirBonus(RPGStatType statType);
  void IncreaseExperience(std::int32_t amount, bool powerLevelBonus);
  // One level without experience (developer buttons).
  void LevelUp();
  // Run once per level gained, while the level record already holds the new level.
  void OnLevelUp(PlayerLevel* sender, const RPGLevelChangeEventArgs& args);

  // Played on every level-up (an effect set in the editor, on the hero).
  engine::Ref<engine::ParticleSystem> levelUpEffect;

 protected:
  void Start() override;

 private:
  void SaveMark();
  void RecordHighestLevel();
  engine::Routine HealthRegeneration();
  engine::Routine AbsorbRegeneration();
  engine::Routine EnergyRegeneration();

  std::int32_t permanentStrengthElixirBonus = 0;
  std::int32_t permanentDexterityElixirBonus = 0;
  std::int32_t permanentVitalityElixirBonus = 0;
  std::int32_t permanentIntelligenceElixirBonus = 0;
  RPGStatModifierPtr permanentStrengthElixirModifier;
  RPGStatModifierPtr permanentDexterityElixirModifier;
  RPGStatModifierPtr permanentVitalityElixirModifier;
  RPGStatModifierPtr permanentIntelligenceElixirModifier;
};

}  // namespace game
