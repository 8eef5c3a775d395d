/*
 * Sets up the health vital and changes it outside of hits: growth with the level, the regeneration
 * step and healing. Regeneration and healing both write the current value before they raise
 * OnHealingReceived, so a listener that reads the vital sees the new value.
 */
#include "stats/Health.h"

#include <optional>

#include "characters/CustomCharacter.h"
#include "engine/core/Log.h"
#include "types/CustomConstants.h"
#include "session/GameManager.h"
#include "stats/RPGConst.h"
#include "stats/StatMath.h"

namespace game {

Health::Health() {
  InitStat("Health", -1, RPGConst::STARTING_HEALTH);
  SetCurrentValueToMax();
}

float Health::CurrentHealthPercent() const { return ClampedRatio(StatCurrentValue(), StatValue()); }

std::string Health::ToString() const { return StatName() + " : " + std::to_string(StatValue()); }

void Health::ScaleStat(std::int32_t level, CustomCharacter* character) {
  const std::int32_t perLevel = character ? character->HealthPerLevel() : RPGConst::WARDEN_HEALTH_PER_LEVEL;
  // Level 1 gives 0; with 10 points per level, level 4 gives 30.
  SetStatLevelValue(perLevel * (level - 1));
  TriggerValueChange();
}

void Health::RegenerateHealth(CustomCharacter* character) {
  if (IsAtFullHealth() || GameManager::IsGamePaused()) return;
  const std::int32_t max = LimitValue(StatValue());
  std::int32_t bonus = 0;
  // A class may regenerate in combat too (the Ranger's combat recovery).
  if (const std::optional<std::int32_t> inCombat = character ? character->CombatHealthRegeneration() : std::nullopt) {
    // An optional that holds 0 still counts as present, so the step runs in combat without extra
    // points.
    bonus = *inCombat;
  } else if (character && character->inCombat) {
    return;
  }
  // Integer division: a full value of 240 gives 4, one below 50 gives 0 and leaves just the flat
  // parts. Being transformed doubles this share alone.
  std::int32_t step = max / 50;
  if (character && character->transformed) step *= 2;
  SetStatCurrentValue(StatCurrentValue() + step + bonus + healthRegeneration);
  OnHealingReceived.Raise(this, nullptr);
}

void Health::Heal(CustomCharacter* targetCharacter, std::int32_t amount) {
  if (!engine::IsAlive(targetCharacter) || !targetCharacter->isAlive) return;
  if (CustomConstants::COMBAT_DEBUG_LOGS)
    engine::Log::Info(targetCharacter->name + " healed for " + std::to_string(amount) + " health.");
  // 90 of 100 healed for 30 would be 120 and is cut to 100.
  std::int32_t value = StatCurrentValue() + amount;
  if (value > StatValue()) value = StatValue();
  SetStatCurrentValue(value);
  const HealingReceivedEventArgs args(amount);
  OnHealingReceived.Raise(this, &args);
}

}  // namespace game
