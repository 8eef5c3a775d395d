#include "combat/CustomSkill.h"

#include <string>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/core/Log.h"
#include "stats/CharacterStats.h"
#include "stats/StatMath.h"

namespace game {

void CustomSkill::LowerCooldownByPercent(float percentage) {
  if (!reloadingInProgress || cooldownDecreaseApplied) return;
  elapsedCooldownTime += cooldown * percentage / 100.0f;
  cooldownDecreaseApplied = true;
}

PlayerCharacter* CustomSkill::Player() {
  if (!player) player = CharacterManager::GetPlayerCharacter();
  return player.Get();
}

std::int32_t CustomSkill::LimitDamageAsPercentageOfMaxHp(std::int32_t damageReturned, CustomCharacter* enemy,
                                                         float bossDivisor, float eliteDivisor,
                                                         float normalDivisor) {
  if (!enemy) return damageReturned;
  const float divisor = enemy->IsBossEnemy() ? bossDivisor : enemy->IsEliteEnemy() ? eliteDivisor : normalDivisor;
  CharacterStats* enemyStats = enemy->Stats();
  const std::int32_t maxHealth = enemyStats ? enemyStats->MaxHealth() : 0;
  const std::int32_t limit = TruncToInt(static_cast<float>(maxHealth) / divisor);
  if (limit < damageReturned) {
    engine::Log::Info("Damage limited as per max hp from " + std::to_string(damageReturned) + " to " +
                      std::to_string(limit));
    return limit;
  }
  return damageReturned;
}

}  // namespace game
