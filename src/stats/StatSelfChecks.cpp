/*
 * Exercises the stat model from component start-up and reports through the log. Each Start()
 * fetches or builds its stats, logs them, changes something and logs again, so the effect shows as
 * a difference between two listings. Only the modifier test compares with expected numbers and
 * ends in a verdict; the others leave the judging to the reader of the log.
 */
#include "stats/StatSelfChecks.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace game {

namespace {
std::string BoolText(bool value) { return value ? "True" : "False"; }

void LogStatValue(const RPGStat& stat) {
  engine::Log::Info("Stat " + stat.StatName() + "'s value is " + std::to_string(stat.StatValue()));
}
}  // namespace

void ForEachEnum(const std::function<void(RPGStatType)>& action) {
  // Calling an empty std::function would throw, so it is turned away first.
  if (!action) return;
  for (RPGStatType type : kAllRPGStatTypes) action(type);
}

void PlayerStatsTest::Start() {
  engine::Log::Info("PlayerStatsTest");
  if (PlayerStats* collection = stats.Get()) engine::Log::Info(collection->ToString());
}

void RPGStatTest::DisplayStatValues() {
  ForEachEnum([this](RPGStatType type) {
    // Kinds that the collection does not hold are skipped, and without a collection nothing is
    // logged.
    if (const RPGStat* stat = stats ? stats->GetStat(type) : nullptr) LogStatValue(*stat);
  });
}

void RPGStatTest::Start() {
  // The collection must be fetched first, because both listings read it.
  stats = GetComponent<RPGDefaultStats>();
  DisplayStatValues();
  if (auto* health = stats ? stats->GetStat<RPGVital>(RPGStatType::Health) : nullptr) {
    // 1.0 means plus 100 percent. A base of 100 would become 100 + 100 + 50 = 250, and the total
    // percent doubles that to 500.
    health->AddModifier(std::make_shared<RPGStatModBasePercent>(1.0f));
    health->AddModifier(std::make_shared<RPGStatModBaseAdd>(50.0f));
    health->AddModifier(std::make_shared<RPGStatModTotalPercent>(1.0f));
    health->UpdateModifiers();
  }
  DisplayStatValues();
}

// Recalculates the stat when one of its modifiers changes; the checks in Start() rely on this
// after each SetValue.
void RPGTest_StatModifiers::OnValueChange(RPGStatModifier*) { stat->UpdateModifiers(); }

void RPGTest_StatModifiers::Start() {
  stat = std::make_unique<RPGStatModifiable>();
  stat->SetStatBaseValue(100);
  RPGStatModifierPtr mods[] = {std::make_shared<RPGStatModBasePercent>(), std::make_shared<RPGStatModBaseAdd>(),
                               std::make_shared<RPGStatModTotalPercent>(), std::make_shared<RPGStatModTotalAdd>()};
  for (const auto& mod : mods) {
    mod->OnValueChange.Add([this](RPGStatModifier* sender) { OnValueChange(sender); }, this);
    stat->AddModifier(mod);
  }
  struct Check {
    RPGStatModifier* mod;
    float value;
    std::int32_t target;
  };
  // Each check keeps the earlier values: 100 x 1.5 = 150, + 100 = 250, x 1.5 = 375, + 100 = 475.
  // The first expects that modifiers not yet given a value change nothing.
  const Check checks[] = {{nullptr, 0.0f, 100},
                          {mods[0].get(), 0.5f, 150},
                          {mods[1].get(), 100.0f, 250},
                          {mods[2].get(), 0.5f, 375},
                          {mods[3].get(), 100.0f, 475}};
  bool passed = true;
  for (const Check& check : checks) {
    if (check.mod) check.mod->SetValue(check.value);
    // A failure sticks: after one mismatch the later checks also log False.
    passed = passed && stat->StatValue() == check.target;
    engine::Log::Info("Check[" + BoolText(passed) + "]: Stat Value " + std::to_string(stat->StatValue()) +
                      ", Target Value " + std::to_string(check.target));
  }
  engine::Log::Info(std::string("Stat Modifier Test: ") + (passed ? "Passed" : "Failed"));
  // The handlers capture this component, so they are removed by owner once the checks are done.
  for (const auto& mod : mods) mod->OnValueChange.RemoveOwner(this);
}

void RPGVitalTest::DisplayStatValues() {
  ForEachEnum([this](RPGStatType type) {
    const RPGStat* stat = stats ? stats->GetStat(type) : nullptr;
    if (!stat) return;
    // A vital is logged as current/full, any other stat by its value alone.
    if (const auto* vital = dynamic_cast<const RPGVital*>(stat))
      engine::Log::Info("Stat " + vital->StatName() + "'s value is " + std::to_string(vital->StatCurrentValue()) + "/" +
                        std::to_string(vital->StatValue()));
    else
      LogStatValue(*stat);
  });
}

void RPGVitalTest::OnStatValueChange(RPGStat* sender) {
  if (sender) engine::Log::Info("Vital " + sender->StatName() + "'s OnStatValueChange event was triggered");
}

void RPGVitalTest::Start() {
  stats = GetComponent<RPGDefaultStats>();
  auto* health = stats ? stats->GetStat<RPGVital>(RPGStatType::Health) : nullptr;
  // Subscribed before the change below, so that the drop of 75 is reported.
  if (health) health->OnCurrentValueChange.Add([this](RPGStat* sender) { OnStatValueChange(sender); }, this);
  DisplayStatValues();
  if (health) health->SetStatCurrentValue(health->StatCurrentValue() - 75);
  DisplayStatValues();
}

}  // namespace game
