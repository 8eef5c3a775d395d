/*
 * Builds the hero's stats and keeps them consistent while levels, points and elixirs change them.
 * ConfigureStats creates the level record, stats, modifiers and links, and the other methods rely
 * on it having run. A change to a primary attribute is followed by UpdateLinkers, and current
 * values are raised only after that. Experience goes through the level record, which calls back
 * into OnLevelUp for each level gained. Three routines started by ConfigureStats restore health,
 * absorb and energy over time, and changes worth keeping end in SaveMark.
 */
#include "stats/PlayerStats.h"

#include <string>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/PlayerModel.h"
#include "characters/PlayerCharacter.h"
#include "engine/core/Log.h"
#include "foundation/AudioManager.h"
#include "items/PlayerEquipment.h"
#include "online/services/CustomAnalyticsSender.h"
#include "platform/scheduler/Scheduler.h"
#include "session/GameData.h"
#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"
#include "stats/RPGConst.h"
#include "stats/StatMath.h"
#include "ui/screens/GuiManager.h"

namespace game {

void PlayerStats::ConfigureStats() {
  player = CharacterManager::GetPlayerCharacter();
  level = std::make_unique<PlayerLevel>();
  // First subscriber: the hero's own reaction runs before any screen's.
  level->OnEntityLevelUp.Add([this](PlayerLevel* sender, const RPGLevelChangeEventArgs& args) { OnLevelUp(sender, args); },
                             this);

  // All stats are created before the modifiers and links below, which use the pointers to them.
  CreateOrGetStat<Health>(RPGStatType::Health);
  CreateOrGetStat<Energy>(RPGStatType::Energy);
  CreateOrGetStat<Absorb>(RPGStatType::Absorb);
  CreateOrGetStat<Armor>(RPGStatType::Armor);
  CreateOrGetStat<Damage>(RPGStatType::MinMeleeDamage);
  CreateOrGetStat<Damage>(RPGStatType::MaxMeleeDamage);
  CreateOrGetStat<Damage>(RPGStatType::MinRangedDamage);
  CreateOrGetStat<Damage>(RPGStatType::MaxRangedDamage);
  CreateOrGetStat<CriticalChance>(RPGStatType::CriticalChance);
  CreateOrGetStat<class MagicResistance>(RPGStatType::MagicResistance);
  CreateOrGetStat<Dodge>(RPGStatType::Dodge);
  CreateOrGetStat<class AttackSpeed>(RPGStatType::AttackSpeed);
  CreateOrGetStat<MagicFind>(RPGStatType::MagicFind);
  CreateOrGetStat<GoldFind>(RPGStatType::GoldFind);
  CreateOrGetStat<Strength>(RPGStatType::Strength);
  CreateOrGetStat<Dexterity>(RPGStatType::Dexterity);
  CreateOrGetStat<Vitality>(RPGStatType::Vitality);
  CreateOrGetStat<Intelligence>(RPGStatType::Intelligence);

  // A modifier is added only when none is held yet. Later changes go through SetValue on the held
  // one, so the bonuses do not stack.
  if (!permanentStrengthElixirModifier)
    permanentStrengthElixirModifier = StrengthStat()->AddModifierBaseAdd(static_cast<float>(permanentStrengthElixirBonus));
  if (!permanentDexterityElixirModifier)
    permanentDexterityElixirModifier =
        DexterityStat()->AddModifierBaseAdd(static_cast<float>(permanentDexterityElixirBonus));
  if (!permanentVitalityElixirModifier)
    permanentVitalityElixirModifier = VitalityStat()->AddModifierBaseAdd(static_cast<float>(permanentVitalityElixirBonus));
  if (!permanentIntelligenceElixirModifier)
    permanentIntelligenceElixirModifier =
        IntelligenceStat()->AddModifierBaseAdd(static_cast<float>(permanentIntelligenceElixirBonus));

  // A Mage's wand follows Intelligence; every other hero's ranged damage follows Dexterity.
  const PlayerCharacter* hero = player.Get();
  RPGAttribute* rangedSource = hero && hero->RangedDamageFollowsIntelligence()
                                   ? static_cast<RPGAttribute*>(IntelligenceStat())
                                   : static_cast<RPGAttribute*>(DexterityStat());
  auto link = [](RPGAttribute* target, RPGStat* source, float ratio) {
    target->AddLinker(std::make_shared<RPGStatLinkerBasic>(source, ratio));
  };
  // A linker makes the first stat depend on the second by the given ratio. With 3 health per
  // Vitality, 5 more Vitality add 15 to full health.
  link(MinMeleeDamageStat(), StrengthStat(), RPGConst::MIN_MELEE_DAMAGE_PER_STRENGTH);
  link(MaxMeleeDamageStat(), StrengthStat(), RPGConst::MAX_MELEE_DAMAGE_PER_STRENGTH);
  link(MinRangedDamageStat(), rangedSource, RPGConst::MIN_RANGED_DAMAGE_PER_DEXTERITY);
  link(MaxRangedDamageStat(), rangedSource, RPGConst::MAX_RANGED_DAMAGE_PER_DEXTERITY);
  link(DodgeStat(), DexterityStat(), RPGConst::DODGE_PER_DEXTERITY);
  link(CriticalChanceStat(), DexterityStat(), RPGConst::CRITICAL_CHANGE_PER_DEXTERITY);
  link(MagicResistanceStat(), IntelligenceStat(), RPGConst::MAGIC_RESISTANCE_PER_INTELLIGENCE);
  link(EnergyStat(), IntelligenceStat(), RPGConst::ENERGY_PER_INTELLIGENCE);
  link(HealthStat(), VitalityStat(), static_cast<float>(RPGConst::HEALTH_PER_VIT));
  UpdateLinkers();

  // The links have just been applied, so the vitals start full at their linked maximum rather than
  // at the bare base value.
  HealthStat()->SetCurrentValueToMax();
  AbsorbStat()->SetCurrentValueToMax();
  EnergyStat()->SetCurrentValueToMax();
  pointsToSpent = 0;

  // Started last, since each routine looks up its stat once when it begins and would idle for good
  // if it found none.
  platform::Scheduler::RunBound(HealthRegeneration(), sceneObject());
  platform::Scheduler::RunBound(AbsorbRegeneration(), sceneObject());
  platform::Scheduler::RunBound(EnergyRegeneration(), sceneObject());
}

void PlayerStats::Start() {
  CharacterStats::Start();
  // SetPermanentStatElixirBonuses may have configured the stats before this runs. The level record
  // used below exists only after configuration.
  ConfigureStatsIfNotDoneYet();
  RecordHighestLevel();
  level->Init();
}

void PlayerStats::UpdateLinkers() {
  // These are the nine targets linked in ConfigureStats. A stat that gains a link there needs an
  // entry here too, or later attribute changes will not refresh it through this method.
  RPGAttribute* stats[] = {CriticalChanceStat(), MagicResistanceStat(), DodgeStat(),
                           HealthStat(),         EnergyStat(),          MinMeleeDamageStat(),
                           MaxMeleeDamageStat(), MinRangedDamageStat(), MaxRangedDamageStat()};
  for (RPGAttribute* stat : stats)
    if (stat) stat->UpdateLinkers();
}

std::int32_t PlayerStats::StatPointsAtCurrentLevel() {
  // The level comes from the stats of the linked hero, and from this object when there is no hero
  // or it has no stats. Level 1 gives 0 points and level 10 gives 27.
  PlayerStats* heroStats = player ? player->Stats() : nullptr;
  const std::int32_t heroLevel = heroStats ? heroStats->CurrentLevel() : CurrentLevel();
  return RPGConst::STAT_POINTS_PER_LEVEL * heroLevel - RPGConst::STAT_POINTS_PER_LEVEL;
}

std::int32_t PlayerStats::PointsSpent() {
  // ConfigureStats creates the four attributes together, so a missing Strength stands for all of
  // them and nothing counts as spent.
  if (!StrengthStat()) return 0;
  // Sums how far each base value lies above its starting value. Strength raised from 10 to 14 and
  // Vitality from 10 to 12 make 6 points.
  return StrengthStat()->GetRealBaseValue() - StrengthStat()->StartingValue() + DexterityStat()->GetRealBaseValue() -
         DexterityStat()->StartingValue() + VitalityStat()->GetRealBaseValue() - VitalityStat()->StartingValue() +
         IntelligenceStat()->GetRealBaseValue() - IntelligenceStat()->StartingValue();
}

void PlayerStats::AddStatPoint(RPGStatType statType) {
  auto* attribute = GetStat<RPGAttribute>(statType);
  // Leaves before anything changes, so a refused point raises no event and marks no save.
  if (!attribute || pointsToSpent < 1) return;
  pointsToSpent -= 1;
  attribute->IncreaseStatBaseValue();
  // Must come before the health step below, so that full health has already grown when the current
  // value is raised.
  UpdateLinkers();
  // The full value gained 3 through the linker; the current value follows it.
  if (statType == RPGStatType::Vitality)
    HealthStat()->SetStatCurrentValue(HealthStat()->StatCurrentValue() + RPGConst::HEALTH_PER_VIT);
  engine::Log::Info(attribute->StatName() + " increased to " + std::to_string(attribute->StatBaseValue()));
  OnStatPointSpent.Raise(this);
  SaveMark();
}

bool PlayerStats::ResetStats() {
  // Only base values return to their start. The elixir bonuses live in separate modifiers and
  // survive the reset.
  StrengthStat()->SetRealBaseValue(StrengthStat()->StartingValue());
  DexterityStat()->SetRealBaseValue(DexterityStat()->StartingValue());
  VitalityStat()->SetRealBaseValue(VitalityStat()->StartingValue());
  IntelligenceStat()->SetRealBaseValue(IntelligenceStat()->StartingValue());
  UpdateLinkers();
  UpdateStatModifiers();
  // Health is scaled for the current level before it is refilled, so the refill uses the new
  // maximum.
  HealthStat()->ScaleStat(CurrentLevel(), player.Get());
  HealthStat()->SetCurrentValueToMax();
  // Derived from the level, not from the points that were spent, so the result is the same however
  // they were distributed. It replaces the old count instead of adding to it.
  pointsToSpent = StatPointsAtCurrentLevel();
  OnStatPointSpent.Raise(this);
  SaveMark();
  // Equipment is checked last, against the lowered attributes. Without a hero or equipment the
  // result is false.
  PlayerEquipment* equipment = player ? player->equipment.Get() : nullptr;
  return equipment && equipment->UnequipNonUsableItems();
}

void PlayerStats::SetPermanentStatElixirBonuses(std::int32_t strength, std::int32_t dexterity, std::int32_t vitality,
                                                std::int32_t intelligence) {
  // The modifiers written below are dereferenced without a test, and configuration is what creates
  // them.
  ConfigureStatsIfNotDoneYet();
  // A negative bonus from a record counts as none.
  permanentStrengthElixirBonus = strength > 0 ? strength : 0;
  permanentDexterityElixirBonus = dexterity > 0 ? dexterity : 0;
  permanentVitalityElixirBonus = vitality > 0 ? vitality : 0;
  permanentIntelligenceElixirBonus = intelligence > 0 ? intelligence : 0;
  // The arguments are totals, not increments, so passing the same four numbers twice leaves the
  // same bonuses.
  permanentStrengthElixirModifier->SetValue(static_cast<float>(permanentStrengthElixirBonus));
  permanentDexterityElixirModifier->SetValue(static_cast<float>(permanentDexterityElixirBonus));
  permanentVitalityElixirModifier->SetValue(static_cast<float>(permanentVitalityElixirBonus));
  permanentIntelligenceElixirModifier->SetValue(static_cast<float>(permanentIntelligenceElixirBonus));
  UpdateLinkers();
  UpdateStatModifiers();
}

bool PlayerStats::IncreasePermanentStatElixirBonus(RPGStatType statType) {
  // The setter takes all four totals, so the current ones are copied and a single one is raised.
  // Any other stat type returns before the setter is reached and changes nothing.
  std::int32_t strength = permanentStrengthElixirBonus;
  std::int32_t dexterity = permanentDexterityElixirBonus;
  std::int32_t vitality = permanentVitalityElixirBonus;
  std::int32_t intelligence = permanentIntelligenceElixirBonus;
  switch (statType) {
    case RPGStatType::Strength: ++strength; break;
    case RPGStatType::Dexterity: ++dexterity; break;
    case RPGStatType::Vitality: ++vitality; break;
    case RPGStatType::Intelligence: ++intelligence; break;
    default: return false;
  }
  SetPermanentStatElixirBonuses(strength, dexterity, vitality, intelligence);
  // The maximum has grown in the setter, and the current value is moved up by the same step. A
  // hero at 30 of 60 health goes to 33 of 63.
  if (statType == RPGStatType::Vitality)
    HealthStat()->SetStatCurrentValue(HealthStat()->StatCurrentValue() + RPGConst::HEALTH_PER_VIT);
  if (statType == RPGStatType::Intelligence) EnergyStat()->SetStatCurrentValue(EnergyStat()->StatCurrentValue() + 1);
  OnStatPointSpent.Raise(this);
  SaveMark();
  return true;
}

void PlayerStats::IncreaseExperience(std::int32_t amount, bool powerLevelBonus) {
  // At the maximum level no experience is added and no gain event is raised, but the save is still
  // marked.
  if (level->Level() < level->LevelMax()) {
    std::int32_t bonus = 0;
    if (powerLevelBonus) {
      const std::int32_t index = player ? player->enemyPowerLevelIndex : RPGConst::POWER_LEVEL_DEFAULT_INDEX;
      // The percentage is multiplied in whole numbers and the result is truncated. An amount of 55
      // with a 25 percent bonus gives 13.75, so 13 extra and 68 in total. An index outside the
      // table yields 0 percent.
      bonus = TruncToInt(static_cast<float>(amount * RPGConst::GetPowerLevelEnemyExperienceBonusPercentage(index)) * 0.01f);
    }
    engine::Log::Info(sceneObject().GetName() + " gained " + std::to_string(amount + bonus) +
                      " experience points (bonus: " + std::to_string(bonus) + ")!");
    // May run OnLevelUp several times before returning, when the amount covers more than one
    // level.
    level->ModifyExp(amount + bonus);
  }
  SaveMark();
}

void PlayerStats::LevelUp() {
  // OnLevelUp runs inside this call, so the analytics call and the save mark come after its
  // rewards.
  level->IncreaseCurrentLevel();
  CustomAnalyticsSender::SendLevelUp(player.Get());
  SaveMark();
}

void PlayerStats::OnLevelUp(PlayerLevel*, const RPGLevelChangeEventArgs&) {
  engine::Log::Info(sceneObject().GetName() + " leveled up!");
  if (GameData::IsInstanceSet()) {
    const GameData& data = GameData::Instance();
    // The sound is left out while any of the three cheat settings is on, and also without a hero.
    // The remaining steps do not depend on this.
    if (!data.cheatsEnabled && !data.keepCheatGuiAfterLoad && !data.cheatEquipOnStart && player)
      if (AudioManager* audio = player->audioManager.Get()) audio->Play("LEVEL_UP", &player->transform());
  }
  if (engine::ParticleSystem* effect = levelUpEffect.Get()) effect->Play();
  // Scaling to the new level precedes the refill, otherwise health would be filled to the old
  // level's maximum.
  ScaleStat(RPGStatType::Health, level->Level(), player.Get());
  HealthStat()->SetCurrentValueToMax();
  AbsorbStat()->SetCurrentValueToMax();
  EnergyStat()->SetCurrentValueToMax();
  if (PlayerModel* model = player ? player->Model() : nullptr; model && !model->showEquipment) model->ReloadModel();
  if (GuiManager::IsInstanceSet())
    GuiManager::Instance().ShowAndHideLastMessage("main__info_panel__level_up",
                                                  InfoPanelScript::InfoPanelMessageDuration::NORMAL,
                                                  InfoPanelScript::InfoPanelMessagePriority::LOW, {});
  // Added per call, so rising from level 4 to 6 through experience gives two calls and 6 points.
  // PlayerLevel::SetLevel raises no level-up event for the levels it jumps over, so these grant
  // nothing here.
  pointsToSpent += RPGConst::STAT_POINTS_PER_LEVEL;
  RecordHighestLevel();
  SaveMark();
}

void PlayerStats::SaveMark() {
  // Only flags the hero as needing a save. Without a hero it does nothing.
  if (player) player->SetSaveRequiredPlayerModifier();
}

void PlayerStats::RecordHighestLevel() {
  const std::int32_t heroLevel = CurrentLevel();
  // A missing record reads as 1, so a level 1 hero writes nothing, and a lower level does not
  // overwrite a higher record.
  if (GamePrefs::LoadInt(GamePrefKey::TOTAL_MAX_CHARACTER_LEVEL, 1) < heroLevel)
    GamePrefs::SaveInt(GamePrefKey::TOTAL_MAX_CHARACTER_LEVEL, heroLevel);
}

namespace {
// Once a second of game time while the hero lives: one regeneration step of one of its vitals.
template <class Vital, class Step>
engine::Routine EverySecondWhileAlive(PlayerCharacter* hero, Vital* (CharacterStats::*vitalOf)(), Step step) {
  // Looked up once for the whole life of the routine. If it is null, the loop goes on waiting
  // without doing anything.
  Vital* vital = hero && hero->Stats() ? (hero->Stats()->*vitalOf)() : nullptr;
  while (true) {
    // Tested on each pass, so a dead hero pauses the regeneration and a revived one resumes it.
    // The first step comes before the first wait.
    if (vital && engine::IsAlive(hero) && hero->isAlive) step(*vital, hero);
    co_await platform::Scheduler::WaitForSeconds(1.0f);
  }
}
}  // namespace

engine::Routine PlayerStats::HealthRegeneration() {
  return EverySecondWhileAlive(player.Get(), &CharacterStats::HealthStat,
                               [](Health& health, PlayerCharacter* hero) { health.RegenerateHealth(hero); });
}

engine::Routine PlayerStats::AbsorbRegeneration() {
  return EverySecondWhileAlive(player.Get(), &CharacterStats::AbsorbStat,
                               [](Absorb& absorb, PlayerCharacter* hero) { absorb.RegenerateAbsorb(hero); });
}

engine::Routine PlayerStats::EnergyRegeneration() {
  PlayerCharacter* hero = player.Get();
  Energy* energy = hero && hero->Stats() ? hero->Stats()->EnergyStat() : nullptr;
  float elapsed = 0.0f;
  bool first = true;
  while (true) {
    // No wait precedes the first pass, so it adds no time. Later passes add the 0.1 seconds just
    // waited, and a regain time of 0.5 is reached after about five waits.
    if (!first) elapsed += 0.1f;
    first = false;
    if (energy) {
      if (!energy->regenerationEnabled) {
        // Time does not build up while regeneration is off, so turning it on again starts a full
        // wait. A pending skip request is kept until then.
        elapsed = 0.0f;
      } else if (elapsed >= energy->EnergyRegainTime() || skipWaitForEnergyRegen) {
        // Cleared on every regeneration, even one that was due anyway, so a request gives at most
        // one early step.
        skipWaitForEnergyRegen = false;
        energy->RegenerateEnergy(hero);
        elapsed = 0.0f;
      }
    }
    co_await platform::Scheduler::WaitForSeconds(0.1f);
  }
}

}  // namespace game
