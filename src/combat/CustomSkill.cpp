/*
 * Keeps a skill's state and answers whether it can be used or learned. Use depends on the hero's
 * form, energy and the skill's action, while the cooldown is a separate state of elapsed time and
 * two flags that are cleared together. Most answers go through the lazily cached hero, and each
 * method has a fallback for when there is none. Texts are built from translation keys plus
 * argument values that subclasses supply.
 */
#include "combat/CustomSkill.h"

#include <string>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomAction.h"
#include "combat/PlayerSkills.h"
#include "engine/core/Log.h"
#include "foundation/EnumUtils.h"
#include "items/PlayerEquipment.h"
#include "stats/CharacterStats.h"
#include "stats/PlayerStats.h"
#include "stats/StatMath.h"
#include "types/SkillRankTable.h"

namespace game {

void CustomSkill::Start() {
  // Only a skill with an action caches the energy stats; without them HasEnoughEnergyToUse lets
  // any cost pass.
  if (action) {
    action->Init(this, Player());
    energyStat = HeroStats();
  }
  SkillUpdated();
}

// Changes the number alone; values that depend on the rank follow when SkillUpdated is called.
void CustomSkill::AddRank() {
  if (rank < maxRank) ++rank;
}

// Cheap checks run first and the action has the last word. The cooldown is not tested here;
// IsOnCooldown reports it.
bool CustomSkill::SkillPossible() {
  PlayerCharacter* hero = Player();
  const bool transformed = hero && hero->transformed;
  if (!(transformed ? usableWhileTransformed : usableInHumanForm)) return false;
  if (!HasEnoughEnergyToUse()) return false;
  return !action || action->ActionPossible();
}

bool CustomSkill::ShowIcon() { return !action || action->ShowIcon(); }

PlayerCharacter* CustomSkill::Player() {
  // A lookup that finds no hero is repeated on the next call.
  if (!player) player = CharacterManager::GetPlayerCharacter();
  return player.Get();
}

CharacterStats* CustomSkill::HeroStats() {
  PlayerCharacter* hero = Player();
  return hero ? hero->Stats() : nullptr;
}

bool CustomSkill::HeroWieldsTwoHanded() {
  PlayerCharacter* hero = Player();
  return hero && hero->IsMainWeaponTwoHanded();
}

bool CustomSkill::HasEnoughEnergyToUse() {
  if (!Player()) return true;
  Energy* energy = energyStat ? energyStat->EnergyStat() : nullptr;
  if (energyRequired <= 0 || !energy) return true;
  // Exact energy is enough: a cost of 20 passes with 20 left.
  return energy->CurrentEnergy() >= energyRequired;
}

float CustomSkill::CooldownAmount() {
  float amount = cooldown;
  PlayerCharacter* hero = Player();
  if (hero && hero->equipment && hero->equipment->HasEnchantedItemWithItemEffectEquipped(CustomItemEffect::COOLDOWN_REDUCTION))
    amount -= static_cast<float>(EnumUtils::GetCustomItemEffectValue(CustomItemEffect::COOLDOWN_REDUCTION, 0));
  return amount < 0.0f ? 0.0f : amount;
}

void CustomSkill::ClearCooldownState() {
  elapsedCooldownTime = 0.0f;
  reloadingInProgress = false;
  cooldownDecreaseApplied = false;
}

void CustomSkill::SetOnCooldown() {
  // Clearing must come before the flag is raised, as it lowers that flag too. It also lets the new
  // cooldown be shortened once again.
  ClearCooldownState();
  reloadingInProgress = true;
}

void CustomSkill::ResetCooldown() { ClearCooldownState(); }

void CustomSkill::CancelCast() {
  ClearCooldownState();
  CharacterStats* stats = HeroStats();
  // Refunds the cost as it stands now, so a change to energyRequired during the cast changes the
  // refund.
  if (Energy* energy = stats ? stats->EnergyStat() : nullptr) energy->RegainEnergy(energyRequired);
}

void CustomSkill::LowerCooldownByPercent(float percentage) {
  if (!reloadingInProgress || cooldownDecreaseApplied) return;
  cooldownDecreaseApplied = true;
  // With a cooldown of 12 and 25 percent, elapsed time jumps by 3 seconds. The running flag stays
  // set, even at 100 percent.
  elapsedCooldownTime += CooldownAmount() * percentage / 100.0f;
}

void CustomSkill::SetSlot(std::int32_t newSlot) {
  PlayerCharacter* hero = Player();
  // The old holder is released before the slot is assigned, so a skill already in that slot gets
  // -1 briefly and then its slot back.
  if (hero && hero->skills)
    if (CustomSkill* holder = hero->skills->GetSelectedSkill(newSlot)) holder->slot = -1;
  slot = newSlot;
}

bool CustomSkill::CanLearnSkill() {
  if (rank >= maxRank) return false;
  PlayerCharacter* hero = Player();
  PlayerStats* stats = hero ? hero->Stats() : nullptr;
  // A hero without stats counts as level 1.
  const std::int32_t level = stats ? stats->CurrentLevel() : 1;
  if (level < requiredPlayerLevel) return false;
  // The lookup takes the rank held now, not the one to be learned: going for rank 4 passes 3.
  if (level < RankValue(kRankLevelGates, rank)) return false;
  // A required rank below 1 switches the prerequisite off, even when a skill is named.
  if (requiredPrerequisiteSkill == Skill::NONE || requiredPrerequisiteRank < 1) return true;
  const std::int32_t prerequisiteRank =
      hero && hero->skills ? hero->skills->GetSkillRank(requiredPrerequisiteSkill) : 0;
  return prerequisiteRank >= requiredPrerequisiteRank;
}

std::string CustomSkill::NameText() const { return TomeLocalization::GetTranslationText(nameTranslationKey); }

std::string CustomSkill::PrerequisiteNameText() {
  PlayerCharacter* hero = Player();
  if (!hero || requiredPrerequisiteSkill == Skill::NONE || !hero->skills) return {};
  const CustomSkill* prerequisite = hero->skills->GetSkill(requiredPrerequisiteSkill);
  return prerequisite ? prerequisite->NameText() : std::string();
}

std::string CustomSkill::DescriptionText() {
  return TomeLocalization::GetTranslationText(GetDescriptionTranslationKey(), GetSkillDescriptionArgumentValues());
}

std::string CustomSkill::RankText(std::int32_t forRank) {
  const std::string rankKey = rankTranslationKey + "_" + std::to_string(forRank);
  // A lookup that hands back the key itself counts as untranslated. For the key "bolt" and rank 3,
  // "bolt_3" is tried before "bolt".
  const bool ownLine = TomeLocalization::GetTranslationText(rankKey) != rankKey;
  return TomeLocalization::GetTranslationText(ownLine ? rankKey : rankTranslationKey,
                                              GetSkillRankArgumentValues(forRank));
}

std::int32_t CustomSkill::LimitDamageAsPercentageOfMaxHp(std::int32_t damageReturned, CustomCharacter* enemy,
                                                         float bossDivisor, float eliteDivisor,
                                                         float normalDivisor) {
  if (!enemy) return damageReturned;
  // Boss is tested before elite, so an enemy that is both gets the boss divisor. Divisors must not
  // be 0.
  const float divisor = enemy->IsBossEnemy() ? bossDivisor : enemy->IsEliteEnemy() ? eliteDivisor : normalDivisor;
  CharacterStats* enemyStats = enemy->Stats();
  const std::int32_t maxHealth = enemyStats ? enemyStats->MaxHealth() : 0;
  // A boss with 1000 health and divisor 5 gives a limit of 200: 350 is cut to 200, 150 passes
  // unchanged. An enemy without stats has a limit of 0, which cuts any positive damage to 0.
  const std::int32_t limit = TruncToInt(static_cast<float>(maxHealth) / divisor);
  if (limit < damageReturned) {
    engine::Log::Info("Damage limited as per max hp from " + std::to_string(damageReturned) + " to " +
                      std::to_string(limit));
    return limit;
  }
  return damageReturned;
}

}  // namespace game
