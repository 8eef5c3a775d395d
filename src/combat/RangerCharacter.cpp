/*
 * Applies the Ranger's passive skills during combat and runs his werewolf form. A landed attack
 * may start poison or bleeding, and the bonus methods later read such effects, or a root, off the
 * target. The hit methods give back energy or return damage. WerewolfTransformBuff works directly
 * on the hero's state: OnAdd swaps model, controller and maximum health, ReloadCountdown times the
 * form and waits for an idle moment, and OnRemove restores the human side. The transformed flag
 * set there decides whether the hero's own spiky fur answers a hit.
 */
#include "combat/RangerCharacter.h"

#include <algorithm>
#include <string>

#include "characters/CharacterModel.h"
#include "characters/PlayerIdleDiagnosticHistory.h"
#include "characters/PlayerModel.h"
#include "combat/AttackUtils.h"
#include "combat/ClassBuffs.h"
#include "combat/ClassControllers.h"
#include "combat/CustomAttack.h"
#include "combat/CustomEffect.h"
#include "engine/services/NumberFormat.h"
#include "foundation/AudioManager.h"
#include "foundation/Probability.h"
#include "platform/scheduler/Scheduler.h"
#include "session/GameManager.h"
#include "stats/CharacterStats.h"
#include "ui/screens/GuiManager.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/Log.h"
#include "stats/Hit.h"
#include "stats/RPGConst.h"
#include "stats/StatMath.h"
#include "types/CustomConstants.h"

namespace game {

namespace {

// Takes a pointer to a GuiManager member so the instance is touched only once it is known to
// exist. Without a GUI the effect simply gets a null icon.
engine::SpritePtr DamageIcon(engine::SpritePtr GuiManager::*field) {
  return GuiManager::IsInstanceSet() ? GuiManager::Instance().*field : nullptr;
}

// A form's part on its own object is switched with that object; a part on the hero's own object by
// itself, which leaves the hero and his other parts on.
void SetObjectActive(const RangerCharacter& ranger, engine::Component* component, bool active) {
  if (!component) return;
  // Deactivating the hero's own scene object would take the whole hero down with the part, so here
  // only the component is toggled.
  if (&component->sceneObject() == &ranger.sceneObject()) component->SetEnabled(active);
  else component->sceneObject().SetActive(active);
}

}  // namespace

void RangerCharacter::OnAttackHit(AttackType attackType, AttackResult result, CustomCharacter* target,
                                  const CustomAttack* attack) {
  // The base handler runs ahead of the guards, so it also sees misses and hits without an attack.
  // The alive checks below then judge the target as the base handler left it.
  PlayerCharacter::OnAttackHit(attackType, result, target, attack);
  // Damage-over-time hits are turned away so that a poison or bleed started here cannot set off
  // further procs by its own damage.
  if (!AttackUtils::Hit(result) || !engine::IsAlive(target) || !target->isAlive || !attack ||
      attackType == AttackType::DAMAGE_OVER_TIME || !Skills() || !Stats())
    return;
  if (attack->IsRanged()) {
    const class PoisonedWeaponsSkill* poison =
        Skills()->IsSkillUnlocked(Skill::RANGER__POISON_WEAPONS) ? Skills()->PoisonedWeaponsSkill() : nullptr;
    // A ranged attack ends inside this branch whether or not poison applies, so it can never cause
    // bleeding.
    if (!poison) return;
    const std::int32_t chance = poison->ApplyPercentChance();
    if (!Probability::Roll(chance)) return;
    // The percentage covers the poison's whole damage, not one tick. With 85 ranged damage at rank
    // 1 (150 percent) this is 127.5 before TruncToInt makes it an integer.
    const auto total = TruncToInt(static_cast<float>(Stats()->RangedDamage()) *
                                  static_cast<float>(poison->DamagePercentage()) / 100.0f);
    engine::Log::Info("Poisoned arrows applied with chance " + std::to_string(chance));
    // The temporary shared pointer is released at the end of this statement, so the effect lives
    // on only if something takes a share of it during ApplyEffect.
    std::make_shared<DamageOverTimeEffect>(DamageIcon(&GuiManager::poisonDamage), this, target,
                                           static_cast<float>(total), 0, 0, poison->duration, false,
                                           AttackDamageType::POISON, false)
        ->ApplyEffect();
    return;
  }
  const class SharpWeaponsSkill* sharp =
      Skills()->IsSkillUnlocked(Skill::RANGER__SHARP_WEAPONS) ? Skills()->SharpWeaponsSkill() : nullptr;
  // The chance is the same at each rank; ranks raise only the damage. The roll comes second, so no
  // roll is spent while the skill is locked.
  if (!sharp || !Probability::Roll(SharpWeaponsSkill::ApplyPercentChance)) return;
  // Same sum as for poison but from melee damage: 80 at rank 2 (150 percent) gives a bleed of 120
  // in total.
  const auto total = TruncToInt(static_cast<float>(Stats()->MeleeDamage()) *
                                static_cast<float>(sharp->DamagePercentage()) / 100.0f);
  engine::Log::Info("Sharp weapons applied with damage percentage " + std::to_string(sharp->DamagePercentage()));
  std::make_shared<DamageOverTimeEffect>(DamageIcon(&GuiManager::bleedingDamage), this, target,
                                         static_cast<float>(total), 0, 0, sharp->duration, false,
                                         AttackDamageType::BLEED, false)
      ->ApplyEffect();
}

// Prey on the weak: each damage over time on the target (three at most) adds to the damage.
std::int32_t RangerCharacter::DamageBonusAgainst(const CustomCharacter& target) {
  // The cap is applied here, not in the skill. Five effects count as three, so at rank 3 (15
  // percent each) the result is 45 percentage points.
  const std::int32_t dots = std::min(target.GetOtherSameEffectCount<DamageOverTimeEffect>(), 3);
  if (dots < 1) return 0;
  RangerSkills* skills = Skills();
  const class PreyOnWeakSkill* prey = skills ? skills->PreyOnWeakSkill() : nullptr;
  return prey && prey->IsLearned() ? dots * prey->BonusDamagePercentage() : 0;
}

// Easy prey: a rooted target is easier to hit critically.
std::int32_t RangerCharacter::CriticalChanceBonusOfHitDealt(const Hit& hit) {
  // targetPresent has to be tested first, because the conditions after it dereference
  // targetCharacter.
  if (!hit.targetPresent || !hit.targetCharacter->isAlive || !hit.targetCharacter->rooted || !Skills() ||
      !Skills()->IsSkillUnlocked(Skill::RANGER__EASY_PREY))
    return 0;
  const EasyPreySkill* easyPrey = Skills()->EasyPreySkill();
  const std::int32_t chance = easyPrey ? easyPrey->PercentChance() : 0;
  if (CustomConstants::COMBAT_DEBUG_LOGS)
    engine::Log::Info("EASY_PRAY active! chance bonus: " + std::to_string(chance));
  return chance;
}

// Adrenaline rush: a critical power attack returns part of the energy it spent.
void RangerCharacter::RewardHitDealt(Hit& hit) {
  // The reward is based on what this hit's source really spent, so an attack that cost nothing
  // returns nothing.
  const std::int32_t energyUsed = hit.SourceEnergyUsed();
  if (!hit.Critical() || energyUsed < 1 || !Skills()) return;
  const AdrenalineRushSkill* rush = Skills()->AdrenalineRushSkill();
  if (!rush || !rush->IsLearned()) return;
  // Rank 2 gives back 25 percent: 45 energy spent yields 11.25, passed on as 11. Small costs can
  // come out as 0, such as 3 energy at 20 percent.
  if (Energy* energy = Stats() ? Stats()->EnergyStat() : nullptr)
    energy->RegainEnergy(
        TruncToInt(static_cast<float>(rush->EnergyRegainedPercentage()) / 100.0f * static_cast<float>(energyUsed)));
}

// Spiky fur in werewolf form returns part of the incoming amount.
void RangerCharacter::OnHitTaken(Hit& hit) {
  // The skill may be learned while the hero is human, but it answers hits only while the werewolf
  // buff has set transformed.
  if (!transformed || !Skills()) return;
  const SpikyFurSkill* fur = Skills()->SpikyFurSkill();
  if (!fur || !fur->IsLearned()) return;
  float x = fur->DamageModifier() * static_cast<float>(hit.amount);
  // An enemy source has the amount reduced for power level first and limited by its maximum health
  // second, so the limit works on the reduced figure. For other sources the plain product goes
  // back, for example 50 at rank 2 (0.2) returns 10.
  if (hit.sourceEnemy)
    x = static_cast<float>(
        fur->LimitDamageAsPercentageOfMaxHp(TruncToInt(hit.ReducedForPowerLevel(x)), hit.sourceCharacter));
  hit.ReturnDamage(this, x);
}

// The wolf's spiky fur: no power-level reduction, and struck in the attacker's own name.
void RangerCharacter::OnWolfHitTaken(Hit& hit) {
  // The transformed flag is not consulted, so the wolf returns damage in either form of the hero
  // as long as the skill is learned.
  const SpikyFurSkill* fur = Skills() ? Skills()->SpikyFurSkill() : nullptr;
  if (!fur || !fur->IsLearned()) return;
  float x = fur->DamageModifier() * static_cast<float>(hit.amount);
  if (hit.sourceEnemy) x = static_cast<float>(fur->LimitDamageAsPercentageOfMaxHp(TruncToInt(x), hit.sourceCharacter));
  // The first argument is the attacker himself, where OnHitTaken passes the Ranger.
  hit.ReturnDamage(hit.sourceCharacter, x);
}

std::int32_t RangerCharacter::HealthPerLevel() const { return RPGConst::RANGER_HEALTH_PER_LEVEL; }

// Combat recovery lets the Ranger regenerate in combat too, with a bonus of its own.
std::optional<std::int32_t> RangerCharacter::CombatHealthRegeneration() {
  CombatRecoverySkill* recovery = Skills() ? Skills()->CombatRecoverySkill() : nullptr;
  // An empty result means the skill is not learned, which a caller can tell apart from a learned
  // skill that yields 0 points.
  if (!recovery || !recovery->IsLearned()) return std::nullopt;
  return recovery->HitPointRegeneration();
}

// Answers null for a missing tree, a missing skill and an unlearned one alike, so a caller needs
// just one test before using the rank values.
PierceSkill* RangerCharacter::LearnedPierceSkill() const {
  class PierceSkill* pierce = Skills() ? Skills()->PierceSkill() : nullptr;
  return pierce && pierce->IsLearned() ? pierce : nullptr;
}

// Rank alone decides the answer, without an IsLearned test: the skill's table starts at rank 2
// with one target, and higher ranks give 10.
std::int32_t RangerCharacter::ExplosiveShotDotTargets() const {
  const ExplosiveShotSkill* shot = Skills() ? Skills()->ExplosiveShotSkill() : nullptr;
  return shot ? shot->DotTargets() : 0;
}

void RangerCharacter::PrepareSkillAttack(CustomAttack& attack, CustomSkill* skill) {
  // The cast is null for a null skill as well as for another kind of skill, and the attack then
  // keeps the percentage it came with.
  if (auto* trap = dynamic_cast<class BearTrapSkill*>(skill)) attack.damagePercentage = trap->DamagePercent();
}

// ---- Werewolf form: the Ranger's own buff, it swaps his two models and controllers ----

WerewolfTransformBuff::WerewolfTransformBuff(engine::SpritePtr icon, CustomCharacter* sourceCharacter, float duration,
                                             engine::SceneObject* smokeEffect)
    : CustomDurationBuff(std::move(icon), sourceCharacter, duration),
      rangerCharacter(dynamic_cast<RangerCharacter*>(sourceCharacter)),
      healthModifier(std::make_shared<RPGStatModTotalPercent>(WerewolfTransformationSkill::MaxHpBonusModifier)),
      smoke(smokeEffect) {}

void WerewolfTransformBuff::PlaySmoke() {
  if (engine::SceneObject* s = smoke.Get()) {
    // Switching off before on restarts the smoke even if its object is still active from the
    // previous change of form.
    s->SetActive(false);
    s->SetActive(true);
  }
}

// Enters the form. The wolf's parts are switched on and made current before the human ones go off,
// so the hero is not left pointing at parts that were just disabled.
void WerewolfTransformBuff::OnAdd() {
  RangerCharacter* ranger = rangerCharacter.Get();
  if (!ranger || !ranger->isAlive) return;
  PlayerIdleDiagnosticHistory::Clear();
  PlayerIdleDiagnosticHistory::Record(ranger, "Werewolf transformation started");
  PlaySmoke();
  // Must come before the swap: afterwards the controller reference is the wolf's, and a block
  // begun as a human would not be ended on the controller that holds it.
  if (CustomController* current = ranger->controller.Get()) current->BlockEnded();
  ranger->ClearComboPoints();
  SetObjectActive(*ranger, ranger->werewolfModel.Get(), true);
  SetObjectActive(*ranger, ranger->werewolfController.Get(), true);
  ranger->model = ranger->werewolfModel.Get();
  ranger->controller = ranger->werewolfController.Get();
  SetObjectActive(*ranger, ranger->humanController.Get(), false);
  SetObjectActive(*ranger, ranger->humanModel.Get(), false);
  ranger->transformed = true;
  if (CharacterStats* stats = ranger->Stats()) {
    // The modifier goes in before MaxHealth is read, so the heal is half of the maximum as it
    // stands with the form's bonus. A maximum of 300 heals 150.
    stats->AddStatModifier(RPGStatType::Health, healthModifier, true);
    ranger->Heal(static_cast<float>(stats->MaxHealth()) * 0.5f);
  }
  // Idle is set after the swap, when the wolf's model and controller are already the current ones.
  ranger->SetIdle(true);
  if (const auto* wolf = dynamic_cast<const WerewolfModel*>(ranger->model.Get()))
    if (AudioManager::IsInstanceSet()) AudioManager::Instance().Play(wolf->S_WEREWOLF_HOWL);
  // Raised last, so listeners find the parts, the flag and the health already changed.
  if (!ranger->OnPlayerTransformationStart.Empty()) ranger->OnPlayerTransformationStart.Raise(ranger);
}

// Mirrors OnAdd, again switching the new parts on before the old ones go off. It acts only on a
// living Ranger.
void WerewolfTransformBuff::OnRemove() {
  RangerCharacter* ranger = rangerCharacter.Get();
  if (!ranger || !ranger->isAlive) return;
  PlayerIdleDiagnosticHistory::Record(ranger, "Werewolf transformation removal started");
  PlaySmoke();
  SetObjectActive(*ranger, ranger->humanModel.Get(), true);
  SetObjectActive(*ranger, ranger->humanController.Get(), true);
  ranger->model = ranger->humanModel.Get();
  ranger->controller = ranger->humanController.Get();
  SetObjectActive(*ranger, ranger->werewolfController.Get(), false);
  SetObjectActive(*ranger, ranger->werewolfModel.Get(), false);
  // Passes the same shared modifier object that OnAdd added, so the bonus can be matched and taken
  // out. Building a fresh one here would break that pairing.
  if (CharacterStats* stats = ranger->Stats()) stats->RemoveStatModifier(RPGStatType::Health, healthModifier, true);
  ranger->SetIdle(true);
  ranger->transformed = false;
  // An attack or block begun as a wolf has no counterpart on the human controller, so these flags
  // are cleared rather than carried over.
  ranger->attackStarted = false;
  ranger->rangedAttackStarted = false;
  ranger->SetBlockStarted(false);
  ranger->Heal(1.0f);
  // Withdraws the idle request that ReloadCountdown made at expiry, now that the form has ended.
  ranger->idleNeeded = false;
  ranger->ClearComboPoints();
  // A weapon put on during the form went to the wolf's model; the human hand takes the worn one.
  if (PlayerModel* human = ranger->Model()) human->ReloadMainWeapon();
  if (CharacterModel* model = ranger->model.Get()) model->ReloadModel();
  if (!ranger->OnPlayerTransformationEnd.Empty()) ranger->OnPlayerTransformationEnd.Raise(ranger);
  PlayerIdleDiagnosticHistory::Record(ranger, "Werewolf transformation removed");
}

// Runs the buff's whole life as a coroutine. The keepAlive parameter is held by value in the
// coroutine frame, so this object outlasts the suspensions and even its removal from the target at
// the end.
engine::Routine WerewolfTransformBuff::ReloadCountdown(std::shared_ptr<CustomEffect> keepAlive) {
  if (CustomCharacter* target = targetCharacter.Get()) target->AddEffect(keepAlive);
  OnAdd();
  engine::Log::Info("Duration buff started");
  if (CustomCharacter* target = targetCharacter.Get()) target->OnStateChange.Raise(target);
  elapsedRefreshTime = 0.0f;
  // Time moves in whole steps, so a duration of 8 takes eight counted waits and 7.5 would take
  // eight too.
  while (elapsedRefreshTime < duration) {
    // The pause state is sampled before the wait: a second that starts paused is not counted,
    // while one paused midway still is.
    const bool pausedAtStart = GameManager::IsGamePaused();
    co_await platform::Scheduler::WaitForSeconds(1.0f);
    if (!pausedAtStart) elapsedRefreshTime += 1.0f;
  }
  // The reference is read again after the waits, since the Ranger may have gone while the
  // coroutine was suspended.
  RangerCharacter* ranger = rangerCharacter.Get();
  PlayerIdleDiagnosticHistory::Record(ranger,
                                      "Werewolf expiry requested idle; elapsed=" + engine::ToString(elapsedRefreshTime));
  // The form is not dropped in the middle of an action; this flag asks for idleness and the loop
  // below waits for it.
  if (ranger) ranger->idleNeeded = true;
  // From here on the counter counts the checks of the idle wait.
  elapsedRefreshTime = 0.0f;
  PlayerIdleDiagnosticHistory::Record(ranger, "Werewolf expiry idle wait started");
  bool fallbackUsed = false;
  // Ends when the Ranger is gone, or when he is idle, not moving and the game is not paused. A
  // pause holds the form without using up the watchdog, because paused frames are not counted.
  while ((ranger = rangerCharacter.Get()) && (!ranger->idle || ranger->movementStarted || GameManager::IsGamePaused())) {
    if (!GameManager::IsGamePaused()) elapsedRefreshTime += 1.0f;
    co_await platform::Scheduler::WaitForOneFrame();
    // Bounds the wait so a Ranger who never settles cannot stay a wolf. Movement is cleared, idle
    // is forced, and the break skips another test of the loop condition.
    if (elapsedRefreshTime > static_cast<float>(IDLE_WAIT_WATCHDOG)) {
      ranger = rangerCharacter.Get();
      PlayerIdleDiagnosticHistory::Record(
          ranger, "Werewolf expiry idle wait watchdog fallback; elapsedFrames=" + engine::ToString(elapsedRefreshTime));
      if (ranger) {
        ranger->movementStarted = false;
        ranger->SetIdle();
      }
      engine::Log::Info("Break issue with werewolf being stuck");
      fallbackUsed = true;
      break;
    }
  }
  PlayerIdleDiagnosticHistory::Record(rangerCharacter.Get(), std::string("Werewolf expiry idle wait ended; fallbackUsed=") +
                                                                 (fallbackUsed ? "True" : "False"));
  engine::Log::Info("Duration buff ended");
  // The human side is restored while the buff is still listed on the target; only then is the
  // effect removed.
  OnRemove();
  if (CustomCharacter* target = targetCharacter.Get()) target->RemoveEffect(this);
}

// Null comes back for another class of character and for a null argument, so callers can test the
// result directly.
RangerCharacter* RangerCharacter::Of(CustomCharacter* c) { return dynamic_cast<RangerCharacter*>(c); }
const RangerCharacter* RangerCharacter::Of(const CustomCharacter* c) { return dynamic_cast<const RangerCharacter*>(c); }

}  // namespace game
