/*
 * Runs the life of timed buffs and next-attack buffs on a character. ApplyEffect checks the source
 * and calls DoEffect; for a duration buff this starts a countdown routine that lists the buff on
 * its target, calls OnAdd and, when time is up, Remove. Stat buffs use OnAdd and OnRemove to put a
 * modifier object into the character's stats and take it out again. A next-attack buff has no
 * timer and waits for its source's attack event instead. Both kinds must be owned by a shared
 * pointer before they are applied, since DoEffect calls shared_from_this.
 */
#include "combat/CustomEffect.h"

#include <string>

#include "characters/CustomCharacter.h"
#include "combat/WardenSkills.h"
#include "engine/core/Log.h"
#include "engine/services/NumberFormat.h"
#include "foundation/CustomUtils.h"
#include "platform/scheduler/Scheduler.h"
#include "session/GameManager.h"
#include "stats/CharacterStats.h"
#include "stats/Energy.h"
#include "stats/Health.h"
#include "stats/StatEventArgs.h"
#include "ui/screens/GuiManager.h"

namespace game {

namespace {
// Percent modifiers take a fraction: a bonus of 15 becomes 0.15.
float Fraction(std::int32_t percent) { return static_cast<float>(percent) / 100.0f; }
}  // namespace

CustomEffect::CustomEffect(engine::SpritePtr i, CustomCharacter* source, CustomCharacter* target, float total,
                           AttackDamageType type)
    : totalAmount(total), damageType(type), sourceCharacter(source), targetCharacter(target), icon(std::move(i)) {}

// The sign is tested after rounding. With a step of 0.5, 2.3 left shows as 2.5, while -0.5 gives
// the empty text.
std::string CustomEffect::RemainingTimeText(float remaining, float step) {
  const float r = CustomUtils::ToNearestMultiple(remaining, step, CustomUtils::ROUNDING::CLOSEST);
  return r >= 0.0f ? engine::ToString(r) : std::string();
}

// Taking a pointer to member lets constructors name the icon without touching GuiManager; the
// field is read only once an instance is known to exist.
engine::SpritePtr CustomEffect::InterfaceIcon(engine::SpritePtr GuiManager::*field) {
  return GuiManager::IsInstanceSet() ? GuiManager::Instance().*field : nullptr;
}

void CustomEffect::ApplyEffect() {
  CustomCharacter* source = sourceCharacter.Get();
  // Only the source is checked here; each DoEffect has to cope with a missing target itself.
  if (!source || !source->isAlive) return;
  DoEffect();
  applied = true;
}

// ---- Duration countdown ----

CustomDurationBuff::CustomDurationBuff(engine::SpritePtr i, CustomCharacter* character, float d)
    : CustomEffect(std::move(i), character, character, 0.0f, AttackDamageType::NONE), duration(d) {}

void CustomDurationBuff::DoEffect() {
  // Reopens Remove for this activation, which would otherwise return at once for a buff that had
  // already ended.
  removeDone = false;
  CustomCharacter* target = targetCharacter.Get();
  if (!target) return;
  // Real-time steps on the slow segment, so the countdown also runs while the game is paused.
  countdown_ = platform::Scheduler::RunBound(ReloadCountdown(shared_from_this()), target->sceneObject(),
                                             platform::Segment::SlowUpdate);
}

// The coroutine's own copy of the shared pointer keeps this object alive across the waits, even
// after the target has dropped it from its list. The target is fetched anew at each use because it
// may vanish in between.
engine::Routine CustomDurationBuff::ReloadCountdown(std::shared_ptr<CustomEffect> keepAlive) {
  if (CustomCharacter* target = targetCharacter.Get()) target->AddEffect(keepAlive);
  OnAdd();
  if (CustomCharacter* target = targetCharacter.Get()) target->OnStateChange.Raise(target);
  engine::Log::Info("Duration buff started ");
  elapsedRefreshTime = 0.0f;
  // A buff without a timed end stays listed with its bonus in place until some other code calls
  // Remove.
  if (duration <= 0.0f) co_return;
  while (true) {
    // Tested before each wait, so a duration of 2.5 passes at 0, 1 and 2 and ends at 3, after
    // three counted steps.
    if (elapsedRefreshTime >= duration) {
      engine::Log::Info("Duration buff ended");
      Remove();
      co_return;
    }
    // Sampled before the wait: a step that began unpaused counts in full even if the game is
    // paused during it, and one that began paused does not count at all.
    const bool pausedAtStart = GameManager::IsGamePaused();
    co_await platform::Scheduler::WaitForSeconds(1.0f);
    if (!pausedAtStart) elapsedRefreshTime += 1.0f;
  }
}

// Ends the buff once per activation, whether the countdown or other code calls it. OnRemove runs
// while the buff is still in the target's list.
void CustomDurationBuff::Remove() {
  if (removeDone) return;
  OnRemove();
  // Lets a countdown that is still waiting finish by itself: after an early removal of a 10 second
  // buff, the next wake-up finds at least 10 elapsed, its Remove returns at once and the routine
  // ends.
  elapsedRefreshTime = duration;
  if (CustomCharacter* target = targetCharacter.Get()) target->RemoveEffect(this);
  removeDone = true;
}

std::string CustomDurationBuff::GetRemainingRefreshTime() const {
  return RemainingTimeText(duration - elapsedRefreshTime, 0.5f);
}

// ---- Stat buffs ----

void StatModifierDurationBuff::AddTo(std::initializer_list<RPGStatType> stats) {
  // Source and target are the same character for these buffs, as the CustomDurationBuff
  // constructor passes one character for both. Without a stats collection nothing is added.
  CustomCharacter* character = sourceCharacter.Get();
  CharacterStats* collection = character ? character->Stats() : nullptr;
  if (!collection) return;
  for (RPGStatType stat : stats) collection->AddStatModifier(stat, modifier, true);
}

void StatModifierDurationBuff::RemoveFrom(std::initializer_list<RPGStatType> stats) {
  CustomCharacter* character = sourceCharacter.Get();
  CharacterStats* collection = character ? character->Stats() : nullptr;
  if (!collection) return;
  // Removal passes the very object that AddTo added, so the modifier must not be replaced while
  // the buff is active.
  for (RPGStatType stat : stats) collection->RemoveStatModifier(stat, modifier, true);
}

ArmorDurationBuff::ArmorDurationBuff(CustomCharacter* character, std::int32_t bonus, float d)
    : StatModifierDurationBuff(InterfaceIcon(&GuiManager::armorBuff), character, d, nullptr), armorPercentageBonus(bonus) {}

void ArmorDurationBuff::OnAdd() {
  // A fresh modifier per start, kept for the matching removal.
  modifier = std::make_shared<RPGStatModTotalPercent>(Fraction(armorPercentageBonus));
  AddTo({RPGStatType::Armor});
}

void ArmorDurationBuff::OnRemove() {
  // The modifier is null until the first OnAdd, so a removal before the start has nothing to take
  // out.
  if (modifier) RemoveFrom({RPGStatType::Armor});
}

// The modifier is built here once and serves every activation, unlike the armour buff's.
AttackSpeedBuff::AttackSpeedBuff(CustomCharacter* character, std::int32_t bonus, float d)
    : StatModifierDurationBuff(InterfaceIcon(&GuiManager::attackSpeedBuff), character, d,
                               std::make_shared<RPGStatModBasePercent>(Fraction(bonus))),
      attackSpeedPercentageBonus(bonus) {}

void AttackSpeedBuff::OnAdd() {
  AddTo({RPGStatType::AttackSpeed});
  engine::Log::Info("AttackSpeedBuff: OnAdd: " + engine::ToString(modifier->Value()));
}

void AttackSpeedBuff::OnRemove() {
  RemoveFrom({RPGStatType::AttackSpeed});
  engine::Log::Info("AttackSpeedBuff: OnRemove: " + engine::ToString(modifier->Value()));
}

CriticalChanceBuff::CriticalChanceBuff(CustomCharacter* character, std::int32_t bonus, float d)
    : CriticalChanceBuff(InterfaceIcon(&GuiManager::criticalChanceBuff), character, bonus, d) {}

// The bonus goes in as points, without Fraction: 5 adds 5, not 0.05.
CriticalChanceBuff::CriticalChanceBuff(engine::SpritePtr i, CustomCharacter* character, std::int32_t bonus, float d)
    : StatModifierDurationBuff(std::move(i), character, d,
                               std::make_shared<RPGStatModBaseAdd>(static_cast<float>(bonus))),
      criticalChanceBonus(bonus) {}

void CriticalChanceBuff::OnAdd() {
  AddTo({RPGStatType::CriticalChance});
  engine::Log::Info("CriticalChanceBuff: OnAdd: " + std::to_string(criticalChanceBonus));
}

void CriticalChanceBuff::OnRemove() {
  RemoveFrom({RPGStatType::CriticalChance});
  engine::Log::Info("CriticalChanceBuff: OnRemove: " + std::to_string(criticalChanceBonus));
}

namespace {
// At namespace scope the list's backing array lives as long as the program, so it can be handed to
// AddTo and RemoveFrom by value. Both must use the same list, or a stat would keep the bonus.
constexpr std::initializer_list<RPGStatType> kDamageStats = {RPGStatType::MinMeleeDamage, RPGStatType::MaxMeleeDamage,
                                                             RPGStatType::MinRangedDamage,
                                                             RPGStatType::MaxRangedDamage};
}  // namespace

DamageBuff::DamageBuff(CustomCharacter* character, std::int32_t bonus, float d)
    : StatModifierDurationBuff(InterfaceIcon(&GuiManager::damageBuff), character, d,
                               std::make_shared<RPGStatModBasePercent>(Fraction(bonus))),
      damagePercentageBonus(bonus) {}

void DamageBuff::OnAdd() {
  // One modifier object serves all four stats.
  AddTo(kDamageStats);
  engine::Log::Info("DamageBuff: OnAdd: " + engine::ToString(modifier->Value()));
}

void DamageBuff::OnRemove() {
  RemoveFrom(kDamageStats);
  engine::Log::Info("DamageBuff: OnRemove: " + engine::ToString(modifier->Value()));
}

EnergyBuff::EnergyBuff(CustomCharacter* character, std::int32_t bonus, float d)
    : StatModifierDurationBuff(InterfaceIcon(&GuiManager::energyBuff), character, d,
                               std::make_shared<RPGStatModTotalAdd>(static_cast<float>(bonus))),
      energBonus(bonus) {}

void EnergyBuff::OnAdd() {
  AddTo({RPGStatType::Energy});
  engine::Log::Info("EnergyBuff: OnAdd: " + std::to_string(energBonus));
  CustomCharacter* character = sourceCharacter.Get();
  CharacterStats* collection = character ? character->Stats() : nullptr;
  // Filling comes after the modifier is in, so that the raised maximum is the one filled to.
  if (Energy* energy = collection ? collection->EnergyStat() : nullptr) energy->SetCurrentValueToMax();
}

void EnergyBuff::OnRemove() {
  RemoveFrom({RPGStatType::Energy});
  engine::Log::Info("EnergyBuff: OnRemove: " + std::to_string(energBonus));
}

HealthBuff::HealthBuff(CustomCharacter* character, std::int32_t bonus, float d)
    : StatModifierDurationBuff(InterfaceIcon(&GuiManager::healthBuff), character, d,
                               std::make_shared<RPGStatModBasePercent>(Fraction(bonus))),
      healthPercentageBonus(bonus) {}

void HealthBuff::OnAdd() {
  AddTo({RPGStatType::Health});
  engine::Log::Info("HealthBuff: OnAdd: " + engine::ToString(modifier->Value()));
  CustomCharacter* character = sourceCharacter.Get();
  CharacterStats* collection = character ? character->Stats() : nullptr;
  // As with energy, the fill has to follow the modifier to include the bonus.
  if (Health* health = collection ? collection->HealthStat() : nullptr) health->SetCurrentValueToMax();
}

void HealthBuff::OnRemove() {
  RemoveFrom({RPGStatType::Health});
  engine::Log::Info("HealthBuff: OnRemove: " + engine::ToString(modifier->Value()));
}

// ---- Energy regeneration ----

namespace {
Energy* EnergyOf(CustomCharacter* character) {
  CharacterStats* stats = character ? character->Stats() : nullptr;
  return stats ? stats->EnergyStat() : nullptr;
}
}  // namespace

// This buff changes a counter on the energy stat instead of adding a modifier, so it derives from
// the plain duration buff.
EnergyRegenerationBuff::EnergyRegenerationBuff(CustomCharacter* character, std::int32_t bonus, float d)
    : CustomDurationBuff(InterfaceIcon(&GuiManager::energyRegenerationBuff), character, d),
      energyRegenerationBonusPercentage(bonus) {}

void EnergyRegenerationBuff::OnAdd() {
  if (Energy* energy = EnergyOf(sourceCharacter.Get())) {
    // Buffs running side by side add up: 20 and 30 make 50, and the end of the first leaves 30.
    // The bonus field must keep its value until OnRemove, which subtracts the same number.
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

// Reads the skill at the time of the call, so a rank gained during the buff counts. Rank 4 gives
// false, rank 5 true.
bool RetaliationDurationBuff::GrantsIncomingDamageCap() const {
  const RetaliationSkill* s = skill_.Get();
  return s && s->IsLearned() && s->rank > 4;
}

std::int32_t RetaliationDurationBuff::SkillRank() const {
  const RetaliationSkill* s = skill_.Get();
  return s ? s->rank : 0;
}

// ---- Next attack ----

CustomNextAttackBuff::CustomNextAttackBuff(engine::SpritePtr i, CustomCharacter* character)
    : CustomEffect(std::move(i), character, character, AttackDamageType::NONE) {}

// Lists the buff, subscribes to the source's attacks and only then calls OnAdd. Without a target
// it does none of this.
void CustomNextAttackBuff::DoEffect() {
  CustomCharacter* target = targetCharacter.Get();
  if (!target) return;
  target->AddEffect(shared_from_this());
  if (CustomCharacter* source = sourceCharacter.Get()) {
    // The list may drop its entry inside the handler; the handler holds the effect meanwhile.
    std::weak_ptr<CustomEffect> weak = weak_from_this();
    // The handler captures a weak pointer so that the subscription alone does not keep the effect
    // alive; if the effect is already gone, the event does nothing.
    subscription_ = source->OnAttackPerformed.Add([weak](Health*, const AttackPerformedEventArgs&) {
      if (auto self = std::static_pointer_cast<CustomNextAttackBuff>(weak.lock())) self->RemoveEffect();
    });
  }
  OnAdd();
}

// Undoes DoEffect. Members are still used after the target drops its entry, so the caller must
// hold a shared pointer, as the event handler does.
void CustomNextAttackBuff::RemoveEffect() {
  OnRemove();
  if (CustomCharacter* target = targetCharacter.Get()) target->RemoveEffect(this);
  if (CustomCharacter* source = sourceCharacter.Get(); source && subscription_ != 0)
    source->OnAttackPerformed.Remove(subscription_);
  // Zero means no subscription, so a further call does not try to unsubscribe again.
  subscription_ = 0;
  applied = false;
}

}  // namespace game
