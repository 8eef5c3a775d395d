/*
 * Configures a character's stats and routes modifier and scaling requests to them by stat type.
 * One flag is shared by the startup hooks and the explicit calls, so startup configures the stats
 * only if nothing has done so before. The bulk operations go through the single-stat ones, which
 * look the stat up, check that it supports the operation and log it if not.
 */
#include "stats/RPGStatCollection.h"

#include "engine/core/Log.h"

namespace game {

void RPGStatCollection::Awake() {
  if (ConfigureOnAwake() && !configured_) {
    // Set before the call, so that a ConfigureStatsIfNotDoneYet reached from within ConfigureStats
    // returns at once.
    configured_ = true;
    ConfigureStats();
  }
}

void RPGStatCollection::Start() {
  // The flag is tested here too, as an explicit call may have configured the stats between
  // creation and the first frame.
  if (!ConfigureOnAwake() && !configured_) {
    configured_ = true;
    ConfigureStats();
  }
}

void RPGStatCollection::ConfigureStatsIfNotDoneYet() {
  if (configured_) return;
  configured_ = true;
  ConfigureStats();
}

// An override of ConfigureStats must bear a second run: CreateStat would throw on a type that is
// already present.
void RPGStatCollection::ReconfigureStats() {
  configured_ = true;
  ConfigureStats();
}

// The collection keeps ownership. Each stat is allocated on its own, so the pointer stays valid
// when the vector grows.
RPGStat* RPGStatCollection::GetStat(RPGStatType statType) const {
  for (const auto& [type, stat] : _statDict)
    if (type == statType) return stat.get();
  return nullptr;
}

namespace {
constexpr const char* kNotInRPGStats = "\", but RPGStats does not contain that stat";
constexpr const char* kNotInCollection = "\", but RPGStatCollection does not contain that stat";

// The stat under `target` seen through interface I; a missing or unsuitable stat is logged.
template <class I>
I* Find(const RPGStatCollection& collection, RPGStatType target, const std::string& missingPrefix,
        const char* missingSuffix, const std::string& unsuitablePrefix) {
  RPGStat* stat = collection.GetStat(target);
  if (!stat) {
    engine::Log::Info("[RPGStats] " + missingPrefix + " \"" + ToString(target) + missingSuffix);
    return nullptr;
  }
  // RPGStat does not derive from these interfaces, so this casts across to a sibling base of the
  // actual class and gives null if the class lacks it.
  auto* typed = dynamic_cast<I*>(stat);
  if (!typed) engine::Log::Info("[RPGStats] " + unsuitablePrefix + " \"" + ToString(target) + "\"");
  return typed;
}
}  // namespace

// Without update the modifier is listed but the stat's value stays as it was. A caller can add
// several this way and then run UpdateStatModifiers once.
void RPGStatCollection::AddStatModifier(RPGStatType target, const RPGStatModifierPtr& mod, bool update) {
  auto* stat = Find<IStatModifiable>(*this, target, "Trying to add Stat Modifier to", kNotInRPGStats,
                                     "Trying to add Stat Modifier to non modifiable stat");
  if (!stat) return;
  stat->AddModifier(mod);
  if (update) stat->UpdateModifiers();
}

void RPGStatCollection::RemoveStatModifier(RPGStatType target, const RPGStatModifierPtr& mod, bool update) {
  auto* stat = Find<IStatModifiable>(*this, target, "Trying to remove Stat Modifier from", kNotInCollection,
                                     "Trying to remove Stat Modifier from non modifiable stat");
  if (!stat) return;
  stat->RemoveModifier(mod);
  if (update) stat->UpdateModifiers();
}

void RPGStatCollection::ClearStatModifiers(bool update) {
  for (const auto& entry : _statDict) ClearStatModifier(entry.first, update);
}

void RPGStatCollection::ClearStatModifier(RPGStatType target, bool update) {
  auto* stat = Find<IStatModifiable>(*this, target, "Trying to clear Stat Modifiers from", kNotInCollection,
                                     "Trying to clear Stat Modifiers from non modifiable stat");
  if (!stat) return;
  stat->ClearModifiers();
  if (update) stat->UpdateModifiers();
}

void RPGStatCollection::UpdateStatModifiers() {
  // Stats raise their events inside this loop, so no handler may create a stat here: growing the
  // vector would invalidate the iteration.
  for (const auto& entry : _statDict) UpdateStatModifer(entry.first);
}

void RPGStatCollection::UpdateStatModifer(RPGStatType target) {
  auto* stat = Find<IStatModifiable>(*this, target, "Trying to Update Stat Modifiers for", kNotInCollection,
                                     "Trying to Update Stat Modifiers for a non modifiable stat");
  if (stat) stat->UpdateModifiers();
}

void RPGStatCollection::ScaleStatCollection(std::int32_t level, CustomCharacter* character) {
  // Runs over every stat, so each one that cannot be scaled leaves a log line.
  for (const auto& entry : _statDict) ScaleStat(entry.first, level, character);
}

void RPGStatCollection::ScaleStat(RPGStatType target, std::int32_t level, CustomCharacter* character) {
  auto* stat = Find<IStatScalable>(*this, target, "Trying to Scale Stat for", kNotInCollection,
                                   "Trying to Scale Stat with a non scalable stat");
  if (stat) stat->ScaleStat(level, character);
}

void RPGDefaultStats::ConfigureStats() {
  auto* health = CreateOrGetStat<RPGVital>(RPGStatType::Health);
  health->SetStatName("Health");
  health->SetStatBaseValue(100);
  // The base has to be set first, because this fills to the current StatValue; on a new stat the
  // reverse order would fill it to 0. A repeated run refills the vital.
  health->SetCurrentValueToMax();
}

}  // namespace game
