#include "combat/CustomEffect.h"

#include <string>

#include "characters/CustomCharacter.h"
#include "combat/WardenSkills.h"
#include "engine/core/Log.h"
#include "platform/scheduler/Scheduler.h"
#include "session/GameManager.h"
#include "stats/CharacterStats.h"
#include "stats/Energy.h"

namespace game {

CustomEffect::CustomEffect(CustomCharacter* source, CustomCharacter* target, float total, AttackDamageType type)
    : totalAmount(total), damageType(type), sourceCharacter(source), targetCharacter(target) {}

void CustomEffect::ApplyEffect() {
  CustomCharacter* source = sourceCharacter.Get();
  if (!source || !source->isAlive) return;
  DoEffect();
  applied = true;
}

CustomDurationBuff::CustomDurationBuff(CustomCharacter* character, float d)
    : CustomEffect(character, character, 0.0f, AttackDamageType::NONE), duration(d) {}

void CustomDurationBuff::DoEffect() {
  removeDone = false;
  CustomCharacter* target = targetCharacter.Get();
  if (!target) return;
  // Real-time steps on the slow segment, so the countdown also runs while the game is paused.
  platform::Scheduler::RunBound(ReloadCountdown(shared_from_this()), target->sceneObject(),
                                platform::Segment::SlowUpdate);
}

engine::Routine CustomDurationBuff::ReloadCountdown(std::shared_ptr<CustomEffect> keepAlive) {
  if (CustomCharacter* target = targetCharacter.Get()) target->AddEffect(keepAlive);
  OnAdd();
  if (CustomCharacter* target = targetCharacter.Get()) target->OnStateChange.Raise(target);
  engine::Log::Info("Duration buff started ");
  elapsedRefreshTime = 0.0f;
  if (duration <= 0.0f) co_return;
  while (true) {
    if (elapsedRefreshTime >= duration) {
      engine::Log::Info("Duration buff ended");
      Remove();
      co_return;
    }
    const bool pausedAtStart = GameManager::IsGamePaused();
    co_await platform::Scheduler::WaitForSeconds(1.0f);
    if (!pausedAtStart) elapsedRefreshTime += 1.0f;
  }
}

void CustomDurationBuff::Remove() {
  if (removeDone) return;
  OnRemove();
  elapsedRefreshTime = duration;
  if (CustomCharacter* target = targetCharacter.Get()) target->RemoveEffect(this);
  removeDone = true;
}

// ---- Energy regeneration ----

namespace {
Energy* EnergyOf(CustomCharacter* character) {
  CharacterStats* stats = character ? character->Stats() : nullptr;
  return stats ? stats->EnergyStat() : nullptr;
}
}  // namespace

void EnergyRegenerationBuff::OnAdd() {
  if (Energy* energy = EnergyOf(sourceCharacter.Get())) {
    energy->energyRegenerationBonusPercentage += energyRegenerationBonusPercentage;
    engine::Log::Info("EnergyRegenerationBuff: OnAdd: " + std::to_string(energy->energyRegenerationBonusPercentage));
  }
}

void EnergyRegenerationBuff::OnRemove() {
  if (Energy* energy = EnergyOf(sourceCharacter.Get())) {
    energy->energyRegenerationBonusPercentage -= energyRegenerationBonusPercentage;
    engine::Log::Info("EnergyRegenerationBuff: OnRemove: " +
                      std::to_string(energy->energyRegenerationBonusPercentage));
  }
}

// ---- Retaliation ----

RetaliationDurationBuff::RetaliationDurationBuff(CustomCharacter* character, RetaliationSkill* skill)
    : CustomDurationBuff(character, skill ? skill->duration : 0.0f), skill_(skill) {}

bool RetaliationDurationBuff::GrantsIncomingDamageCap() const {
  const RetaliationSkill* s = skill_.Get();
  return s && s->IsLearned() && s->rank > 4;
}

std::int32_t RetaliationDurationBuff::SkillRank() const {
  const RetaliationSkill* s = skill_.Get();
  return s ? s->rank : 0;
}

// ---- Control debuffs ----

void FreezeDurationDebuff::OnAdd() {
  CustomCharacter* character = targetCharacter.Get();
  if (character && character->isAlive && !character->deathStarted) character->Freeze(duration);
}

void StunDurationDebuff::OnAdd() {
  CustomCharacter* character = targetCharacter.Get();
  if (!character || !character->isAlive || character->deathStarted) return;
  engine::Log::Info("Start of stun.");
  character->stunned = true;
}

void StunDurationDebuff::OnRemove() {
  CustomCharacter* character = targetCharacter.Get();
  if (!character) return;
  for (const auto& effect : character->Effects())
    if (effect.get() != this && dynamic_cast<const StunDurationDebuff*>(effect.get())) return;
  engine::Log::Info("End of stun.");
  character->stunned = false;
}

}  // namespace game
