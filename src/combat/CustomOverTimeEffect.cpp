// Over-time effects: ticks of damage or healing in game time, and the instant heal.
#include <string>

#include "characters/CustomCharacter.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomEffect.h"
#include "foundation/EnumUtils.h"
#include "foundation/Probability.h"
#include "items/PlayerEquipment.h"
#include "platform/scheduler/Scheduler.h"

namespace game {

namespace {
// Added to a running effect's counted time so its status countdown ends and its text goes blank.
constexpr float kHiddenRefreshTime = 1000000.0f;
}  // namespace

CustomOverTimeEffect::CustomOverTimeEffect(engine::SpritePtr i, CustomCharacter* source, CustomCharacter* target,
                                           float total, float d, bool initial, float wait, AttackDamageType type)
    : CustomEffect(std::move(i), source, target, total, type),
      duration(d),
      initialTick(initial),
      waitTimeBetweenTicks(wait) {
  currentAmount = 0.0f;
  ComputeTickAmount();
}

// Starts the effect afresh. Both routines receive a shared pointer to this effect, so it stays
// alive while either still runs. A target that is already gone leaves the counters reset and
// starts nothing.
void CustomOverTimeEffect::DoEffect() {
  currentAmount = 0.0f;
  ComputeTickAmount();
  startTime = engine::Time::time();
  elapsedTime = 0.0f;
  CustomCharacter* target = targetCharacter.Get();
  if (!target) return;
  // Game time on the per-frame segment: ticks stand still while the game is paused.
  platform::Scheduler::RunBound(TickRoutine(shared_from_this()), target->sceneObject(), platform::Segment::Update);
  platform::Scheduler::RunBound(ReloadCountdown(shared_from_this()), target->sceneObject(), platform::Segment::Update);
}

engine::Routine CustomOverTimeEffect::TickRoutine(std::shared_ptr<CustomEffect> keepAlive) {
  auto unlist = [this] {
    if (CustomCharacter* target = targetCharacter.Get()) target->RemoveEffect(this);
    OnRemove();
  };
  // The effect is listed before OnAdd and the state event, so listeners already find it among the
  // target's effects. The target is looked up again at each step because any of these calls, or a
  // wait, may outlive it.
  if (CustomCharacter* target = targetCharacter.Get()) target->AddEffect(keepAlive);
  OnAdd();
  if (CustomCharacter* target = targetCharacter.Get()) target->OnStateChange.Raise(target);
  if (initialTick && tickAmount > 0.0f && currentAmount < totalAmount) {
    DoOverTimeEffect();
    currentAmount += tickAmount;
  }
  // A zero wait or zero duration gives no interval to loop over, so the effect ticks once here, is
  // unlisted and ends.
  if (waitTimeBetweenTicks == 0.0f || duration == 0.0f) {
    // Immediate: this tick lands beside the initial one.
    DoOverTimeEffect();
    unlist();
    co_return;
  }
  while (LoopCondition()) {
    co_await platform::Scheduler::WaitForSeconds(waitTimeBetweenTicks);
    // Decided with the time measured at the previous wake-up.
    if (LoopCondition()) DoOverTimeEffect();
    elapsedTime = engine::Time::time() - startTime;
  }
  unlist();
}

engine::Routine CustomOverTimeEffect::ReloadCountdown(std::shared_ptr<CustomEffect> /*keepAlive*/) {
  // Counts whole seconds for the displayed time, apart from the elapsedTime that TickRoutine
  // measures. With a duration of 6 the remaining time steps 6, 5, 4 and so on, and the loop ends
  // after six waits.
  elapsedRefreshTime = 0.0f;
  while (elapsedRefreshTime < duration) {
    co_await platform::Scheduler::WaitForSeconds(1.0f);
    elapsedRefreshTime += 1.0f;
  }
}

void CustomOverTimeEffect::Remove() {
  // The flag is needed beside the time: TickRoutine recomputes elapsedTime from startTime after a
  // wait, which would overwrite the value set here. The effect leaves the target's list only when
  // that routine's loop ends, not during this call.
  shouldRemove = true;
  elapsedTime = duration;
}

std::string CustomOverTimeEffect::GetRemainingRefreshTime() const {
  return RemainingTimeText(duration - elapsedRefreshTime, 0.25f);
}

DamageOverTimeEffect::DamageOverTimeEffect(engine::SpritePtr i, CustomCharacter* source, CustomCharacter* target,
                                           float total, std::int32_t damageBonus, std::int32_t criticalBonus, float d,
                                           bool initial, AttackDamageType type, bool crit)
    : CustomOverTimeEffect(std::move(i), source, target, total, d, initial, type),
      comboDamageBonus(damageBonus),
      comboCriticalBonus(criticalBonus),
      canCrit(crit) {
  // A shortened effect keeps its tick amount and brings fewer ticks.
  if (duration > 0.0f && target) {
    // Total and duration shrink by the same factor: 100 over 10 seconds with a modifier of 0.5
    // becomes 50 over 5. An effect of zero duration has no length to change and keeps its full
    // total.
    const float m = target->DamageOverTimeDurationModifier();
    if (m != 1.0f) {
      totalAmount *= m;
      duration *= m;
      ComputeTickAmount();
    }
  }
}

void DamageOverTimeEffect::ApplyEffect() {
  CustomCharacter* target = targetCharacter.Get();
  // A hero wearing the enchantment may shrug the effect off entirely; applied then stays
  // untouched, as it does when the source is missing or dead.
  if (auto* hero = CustomCharacter::HeroOf(target)) {
    PlayerEquipment* equipment = hero->equipment.Get();
    if (equipment && equipment->HasEnchantedItemWithItemEffectEquipped(CustomItemEffect::DOT_CHANCE_DECREASE) &&
        Probability::Roll(EnumUtils::GetCustomItemEffectValue(CustomItemEffect::DOT_CHANCE_DECREASE, 0)))
      return;
  }
  CustomCharacter* source = sourceCharacter.Get();
  if (!source || !source->isAlive) return;
  if (target) {
    // The search comes before DoEffect, whose routine lists this effect, so the new one cannot
    // match itself. Only the displayed countdown of the older effect is changed; its elapsedTime
    // is left alone.
    for (const auto& effect : target->Effects()) {
      auto* running = dynamic_cast<DamageOverTimeEffect*>(effect.get());
      if (running && running->damageType == damageType) {
        running->elapsedRefreshTime += kHiddenRefreshTime;
        break;
      }
    }
  }
  DoEffect();
  applied = true;
}

void DamageOverTimeEffect::DoOverTimeEffect() {
  CustomCharacter* target = targetCharacter.Get();
  if (!target) return;
  // The source is looked up for each tick and may be null by then. Mind the argument order:
  // canCrit stands between the two bonuses, unlike in the constructor, and a swap would still
  // compile because bool and integer convert silently.
  target->ReceiveDamage(sourceCharacter.Get(), tickAmount, comboDamageBonus, canCrit, comboCriticalBonus,
                        AttackType::DAMAGE_OVER_TIME, damageType, nullptr, HitEffectType::NONE);
}

void HealingOverTimeEffect::DoOverTimeEffect() {
  if (CustomCharacter* target = targetCharacter.Get()) target->Heal(tickAmount);
}

// Heals the whole total in one call, with no routine and no entry in the target's effect list.
void HealingEffect::DoEffect() {
  if (CustomCharacter* target = targetCharacter.Get()) target->Heal(totalAmount);
}

}  // namespace game
