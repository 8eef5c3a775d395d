#include "characters/PlayerCharacter.h"
#include "combat/RangerSkills.h"
#include "combat/WardenSkills.h"
#include "stats/PlayerStats.h"
#include "stats/StatMath.h"

namespace game {

float CombatRecoverySkill::HitPointRegenerationValue(std::int32_t rank) {
  static constexpr float kValues[] = {80.0f, 70.0f, 60.0f, 50.0f};
  return RankValue(kValues, rank - 2, 90.0f);
}

std::int32_t CombatRecoverySkill::HitPointRegeneration(std::int32_t rank) {
  if (rank < 1 || rank > 5) return 0;
  PlayerCharacter* hero = Player();
  const std::int32_t maxHealth = hero && hero->Stats() ? hero->Stats()->MaxHealth() : 0;
  return TruncToInt(static_cast<float>(maxHealth) / HitPointRegenerationValue(rank));
}

float OverpowerSkill::DamageModifier() const {
  if (rank < 0 || rank > 5) return 1.0f;
  return 1.0f + static_cast<float>(DamagePercentage()) / 100.0f;
}

std::int32_t RetaliationSkill::ApplyIncomingDamageCap(std::int32_t receivedAmount, std::int32_t maxHealth,
                                                      std::int32_t rank, bool enabled) {
  if (maxHealth < 1 || receivedAmount < 1 || rank < INCOMING_DAMAGE_CAP_MIN_RANK || !enabled) return receivedAmount;
  const auto cap = static_cast<std::int32_t>(static_cast<std::int64_t>(maxHealth) * INCOMING_DAMAGE_CAP_PERCENT / 100);
  return receivedAmount < cap ? receivedAmount : cap;
}

}  // namespace game
