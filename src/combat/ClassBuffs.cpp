#include "combat/ClassBuffs.h"

#include <algorithm>
#include <limits>
#include <string>

#include "characters/CharacterModel.h"
#include "characters/PlayerModel.h"
#include "characters/CustomController.h"
#include "characters/PlayerIdleDiagnosticHistory.h"
#include "combat/ClassControllers.h"
#include "combat/CustomAttack.h"
#include "combat/RangerCharacter.h"
#include "combat/RangerSkills.h"
#include "combat/WardenCharacter.h"
#include "combat/WardenSkills.h"
#include "engine/core/Log.h"
#include "engine/services/NumberFormat.h"
#include "foundation/AudioManager.h"
#include "platform/scheduler/Scheduler.h"
#include "player/PlayerController.h"
#include "session/GameManager.h"
#include "stats/CharacterStats.h"
#include "stats/RPGStat.h"

namespace game {

namespace {

// The status bars know an icon by the skill's icon name.
engine::SpritePtr SkillIcon(const CustomSkill* skill) {
  return skill && !skill->icon.empty() ? std::make_shared<engine::Sprite>(skill->icon, nullptr, engine::Rect{})
                                       : nullptr;
}

const char* kTimes = "\xC3\x97";  // the multiplication sign

void SetObjectActive(engine::Component* component, bool active) {
  if (component) component->sceneObject().SetActive(active);
}

}  // namespace

// ---- Berserk ----

BerserkBuff::BerserkBuff(CustomCharacter* sourceCharacter, const BerserkSkill* skill)
    : CustomEffect(SkillIcon(skill), sourceCharacter, sourceCharacter, AttackDamageType::NONE),
      criticalChanceModifier(std::make_shared<RPGStatModBaseAdd>(0.0f)) {}

void BerserkBuff::DoEffect() {
  CustomCharacter* target = targetCharacter.Get();
  if (!target) return;
  target->AddEffect(shared_from_this());
  if (CharacterStats* stats = target->Stats())
    stats->AddStatModifier(RPGStatType::CriticalChance, criticalChanceModifier, true);
}

void BerserkBuff::SetBonus(std::int32_t bonus) {
  criticalChanceModifier->SetValue(static_cast<float>(bonus));
  if (bonus >= 1 && !applied) ApplyEffect();
  else if (bonus == 0 && applied) RemoveEffect();
}

void BerserkBuff::RemoveEffect() {
  if (CustomCharacter* target = targetCharacter.Get()) {
    target->RemoveEffect(this);
    CharacterStats* stats = target->Stats();
    auto* stat = stats ? stats->GetStat<RPGStatModifiable>(RPGStatType::CriticalChance) : nullptr;
    if (stat && stat->HasModifier(criticalChanceModifier))
      stats->RemoveStatModifier(RPGStatType::CriticalChance, criticalChanceModifier, true);
  }
  applied = false;
}

// ---- Defensive stance ----

DefensiveStanceDamageBuff::DefensiveStanceDamageBuff(WardenCharacter* sourceCharacter)
    : CustomEffect(nullptr, sourceCharacter, sourceCharacter, AttackDamageType::NONE) {
  const WardenSkills* skills = sourceCharacter ? sourceCharacter->Skills() : nullptr;
  icon = SkillIcon(skills ? skills->DefensiveStanceSkill() : nullptr);
}

DefensiveStanceDamageBuff::~DefensiveStanceDamageBuff() {
  if (CustomCharacter* source = sourceCharacter.Get(); source && combatSubscription_)
    source->OnCombatStateChange.Remove(combatSubscription_);
}

void DefensiveStanceDamageBuff::AddStack() {
  if (!applied) {
    stackCount = 1;
    ApplyEffect();
  } else {
    stackCount = std::min(stackCount + 1, MAX_STACKS);
  }
}

void DefensiveStanceDamageBuff::DoEffect() {
  if (CustomCharacter* target = targetCharacter.Get()) target->AddEffect(shared_from_this());
  if (CustomCharacter* source = sourceCharacter.Get(); source && !combatSubscription_)
    combatSubscription_ = source->OnCombatStateChange.Add([this](CustomCharacter* sender) { OnCombatStateChange(sender); });
}

void DefensiveStanceDamageBuff::OnCombatStateChange(CustomCharacter* /*sender*/) {
  if (CustomCharacter* source = sourceCharacter.Get(); source && !source->inCombat) RemoveEffect();
}

void DefensiveStanceDamageBuff::PrepareAttack(CustomAttack* attack, bool resolveOnProjectileImpact) {
  if (!attack) return;
  attack->nextAttackDamageBonusPercentage = 0;
  attack->defensiveStanceDamageBonusReservationId = 0;
  if (!applied || stackCount < 1) return;
  const std::int32_t stacks = stackCount;
  stackCount = 0;
  if (resolveOnProjectileImpact) {
    const std::int32_t id = nextReservationId;
    // Wraps to 1 after the largest id.
    nextReservationId = id == std::numeric_limits<std::int32_t>::max() ? 1 : id + 1;
    attack->defensiveStanceDamageBonusReservationId = id;
    pendingAttackBonuses.push_back({id, stacks});
  }
  attack->nextAttackDamageBonusPercentage = stacks * DAMAGE_BONUS_PERCENTAGE_PER_STACK;
  RemoveEffectIfUnused();
}

void DefensiveStanceDamageBuff::ResolveAttack(CustomAttack* attack) {
  if (!attack || attack->defensiveStanceDamageBonusReservationId == 0) return;
  const std::int32_t id = attack->defensiveStanceDamageBonusReservationId;
  attack->defensiveStanceDamageBonusReservationId = 0;
  for (auto it = pendingAttackBonuses.rbegin(); it != pendingAttackBonuses.rend(); ++it)
    if (it->reservationId == id) {
      pendingAttackBonuses.erase(std::next(it).base());
      break;
    }
  RemoveEffectIfUnused();
}

void DefensiveStanceDamageBuff::RemoveEffectIfUnused() {
  if (stackCount < 1 && pendingAttackBonuses.empty()) RemoveEffect();
}

void DefensiveStanceDamageBuff::RemoveEffect() {
  if (CustomCharacter* source = sourceCharacter.Get(); source && combatSubscription_)
    source->OnCombatStateChange.Remove(combatSubscription_);
  combatSubscription_ = 0;
  if (CustomCharacter* target = targetCharacter.Get()) target->RemoveEffect(this);
  stackCount = 0;
  pendingAttackBonuses.clear();
  applied = false;
}

std::string DefensiveStanceDamageBuff::GetRemainingRefreshTime() const {
  if (stackCount > 0) return kTimes + std::to_string(stackCount);
  if (!pendingAttackBonuses.empty()) return kTimes + std::to_string(pendingAttackBonuses.front().stackCount);
  return {};
}

// ---- Werewolf form ----

WerewolfTransformBuff::WerewolfTransformBuff(engine::SpritePtr icon, CustomCharacter* sourceCharacter, float duration,
                                             engine::SceneObject* smokeEffect)
    : CustomDurationBuff(std::move(icon), sourceCharacter, duration),
      rangerCharacter(dynamic_cast<RangerCharacter*>(sourceCharacter)),
      healthModifier(std::make_shared<RPGStatModTotalPercent>(WerewolfTransformationSkill::MaxHpBonusModifier)),
      smoke(smokeEffect) {}

void WerewolfTransformBuff::PlaySmoke() {
  if (engine::SceneObject* s = smoke.Get()) {
    s->SetActive(false);
    s->SetActive(true);
  }
}

void WerewolfTransformBuff::OnAdd() {
  RangerCharacter* ranger = rangerCharacter.Get();
  if (!ranger || !ranger->isAlive) return;
  PlayerIdleDiagnosticHistory::Clear();
  PlayerIdleDiagnosticHistory::Record(ranger, "Werewolf transformation started");
  PlaySmoke();
  if (CustomController* current = ranger->controller.Get()) current->BlockEnded();
  ranger->ClearComboPoints();
  SetObjectActive(ranger->werewolfModel.Get(), true);
  SetObjectActive(ranger->werewolfController.Get(), true);
  ranger->model = ranger->werewolfModel.Get();
  ranger->controller = ranger->werewolfController.Get();
  SetObjectActive(ranger->humanController.Get(), false);
  SetObjectActive(ranger->humanModel.Get(), false);
  ranger->transformed = true;
  if (CharacterStats* stats = ranger->Stats()) {
    stats->AddStatModifier(RPGStatType::Health, healthModifier, true);
    ranger->Heal(static_cast<float>(stats->MaxHealth()) * 0.5f);
  }
  ranger->SetIdle(true);
  if (const auto* wolf = dynamic_cast<const WerewolfModel*>(ranger->model.Get()))
    if (AudioManager::IsInstanceSet()) AudioManager::Instance().Play(wolf->S_WEREWOLF_HOWL);
  if (!ranger->OnPlayerTransformationStart.Empty()) ranger->OnPlayerTransformationStart.Raise(ranger);
}

void WerewolfTransformBuff::OnRemove() {
  RangerCharacter* ranger = rangerCharacter.Get();
  if (!ranger || !ranger->isAlive) return;
  PlayerIdleDiagnosticHistory::Record(ranger, "Werewolf transformation removal started");
  PlaySmoke();
  SetObjectActive(ranger->humanModel.Get(), true);
  SetObjectActive(ranger->humanController.Get(), true);
  ranger->model = ranger->humanModel.Get();
  ranger->controller = ranger->humanController.Get();
  SetObjectActive(ranger->werewolfController.Get(), false);
  SetObjectActive(ranger->werewolfModel.Get(), false);
  if (CharacterStats* stats = ranger->Stats()) stats->RemoveStatModifier(RPGStatType::Health, healthModifier, true);
  ranger->SetIdle(true);
  ranger->transformed = false;
  ranger->attackStarted = false;
  ranger->rangedAttackStarted = false;
  ranger->SetBlockStarted(false);
  ranger->Heal(1.0f);
  ranger->idleNeeded = false;
  ranger->ClearComboPoints();
  // A weapon put on during the form went to the wolf's model; the human hand takes the worn one.
  if (PlayerModel* human = ranger->Model()) human->ReloadMainWeapon();
  if (CharacterModel* model = ranger->model.Get()) model->ReloadModel();
  if (!ranger->OnPlayerTransformationEnd.Empty()) ranger->OnPlayerTransformationEnd.Raise(ranger);
  PlayerIdleDiagnosticHistory::Record(ranger, "Werewolf transformation removed");
}

engine::Routine WerewolfTransformBuff::ReloadCountdown(std::shared_ptr<CustomEffect> keepAlive) {
  if (CustomCharacter* target = targetCharacter.Get()) target->AddEffect(keepAlive);
  OnAdd();
  engine::Log::Info("Duration buff started");
  if (CustomCharacter* target = targetCharacter.Get()) target->OnStateChange.Raise(target);
  elapsedRefreshTime = 0.0f;
  while (elapsedRefreshTime < duration) {
    const bool pausedAtStart = GameManager::IsGamePaused();
    co_await platform::Scheduler::WaitForSeconds(1.0f);
    if (!pausedAtStart) elapsedRefreshTime += 1.0f;
  }
  RangerCharacter* ranger = rangerCharacter.Get();
  PlayerIdleDiagnosticHistory::Record(ranger,
                                      "Werewolf expiry requested idle; elapsed=" + engine::ToString(elapsedRefreshTime));
  if (ranger) ranger->idleNeeded = true;
  // From here on the counter counts the checks of the idle wait.
  elapsedRefreshTime = 0.0f;
  PlayerIdleDiagnosticHistory::Record(ranger, "Werewolf expiry idle wait started");
  bool fallbackUsed = false;
  while ((ranger = rangerCharacter.Get()) && (!ranger->idle || ranger->movementStarted || GameManager::IsGamePaused())) {
    if (!GameManager::IsGamePaused()) elapsedRefreshTime += 1.0f;
    co_await platform::Scheduler::WaitForOneFrame();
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
  OnRemove();
  if (CustomCharacter* target = targetCharacter.Get()) target->RemoveEffect(this);
}

}  // namespace game
