/*
 * Keeps a hero's short-lived notes about enemies as pairs of a target and the engine time it was
 * noted. Hits and enemy attacks compete for one fought-enemy slot, while clear paths, sightings
 * and attack starts each write their own stamp. Nothing here runs on a tick: a query compares the
 * current time with the stamp, so an old note simply stops answering. Most notes live in the
 * hero's SchemeEightState, but the fought enemy's path time and the far aim target sit on the
 * controller. The PlayerSchemeEightCalls methods at the end pass calls on to the memory of their
 * own hero.
 */
#include "schemeeight/SchemeEightTargetMemory.h"

#include "characters/PlayerCharacter.h"
#include "combat/CustomAttack.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/Time.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightState.h"
#include "types/CustomConstants.h"

namespace game {

namespace {

float Now() { return engine::Time::time(); }

// Alive, not dying, enabled, hostile and active in the scene.
bool Counts(const EnemyCharacter* e) {
  return e && e->isAlive && !e->deathStarted && e->characterEnabled && !e->friendly &&
         e->sceneObject().activeInHierarchy();
}

}  // namespace

void SchemeEightTargetMemory::MarkSchemeEightMarkedClearPath(engine::Component* enemy) {
  SchemeEightState& s = hero_->schemeEightState();
  s.schemeEightMarkedClearEnemy = enemy;
  s.schemeEightMarkedClearTime = Now();
}

// There is one slot, so marking a second enemy ends this answer for the first. The null test is
// needed because an empty slot would otherwise equal a null argument.
bool SchemeEightTargetMemory::WasSchemeEightClearPathRecently(const engine::Component* enemy) const {
  const SchemeEightState& s = hero_->schemeEightState();
  return enemy && s.schemeEightMarkedClearEnemy.Get() == enemy &&
         Now() - s.schemeEightMarkedClearTime <= CustomConstants::SCHEME_EIGHT_RANGED_KEEP_CHASER_SECONDS;
}

engine::Component* SchemeEightTargetMemory::SchemeEightRecentChaser() const {
  engine::Component* e = hero_->schemeEightState().schemeEightMarkedClearEnemy.Get();
  return CustomConstants::SCHEME_EIGHT_RANGED_KEEP_CHASER_WITHOUT_PATH && WasSchemeEightClearPathRecently(e) ? e
                                                                                                              : nullptr;
}

// A returning enemy would not count either; enemies report returning with the melee target
// choice, until then none is.
EnemyCharacter* SchemeEightTargetMemory::SchemeEightFoughtEnemy() const {
  const SchemeEightState& s = hero_->schemeEightState();
  EnemyCharacter* e = s.schemeEightFoughtEnemy.Get();
  if (!CustomConstants::SCHEME_EIGHT_RANGED_KEEP_FOUGHT_ENEMY || !e) return nullptr;
  // An outdated entry is filtered here, not erased. The Record methods read the slot directly and
  // still see it.
  return Now() - s.schemeEightFoughtEnemyTime <= CustomConstants::SCHEME_EIGHT_FOUGHT_ENEMY_SECONDS && Counts(e)
             ? e
             : nullptr;
}

void SchemeEightTargetMemory::TakeSchemeEightFoughtSlot(EnemyCharacter* enemy, bool ownHit) {
  SchemeEightState& s = hero_->schemeEightState();
  // The path stamp carries no enemy of its own, so a new holder must not inherit the old one's
  // grace. -100 puts it far in the past: at time 50 the path counts as 150 seconds old. A renewed
  // entry for the same enemy keeps its stamp.
  if (s.schemeEightFoughtEnemy.Get() != enemy) hero_->schemeEightFoughtEnemyPathTime = -100.0f;
  s.schemeEightFoughtEnemy = enemy;
  s.schemeEightFoughtEnemyTime = Now();
  s.schemeEightFoughtByOwnHit = ownHit;
}

void SchemeEightTargetMemory::RecordSchemeEightPlayerHit(CustomCharacter* target) {
  auto* enemy = CustomCharacter::EnemyOf(target);
  if (!enemy || enemy->friendly) return;
  const EnemyCharacter* fought = hero_->schemeEightState().schemeEightFoughtEnemy.Get();
  // With A in the slot and A as the living marked target, a stray hit on B changes nothing. If the
  // marked target is B, dead or absent, B takes the slot.
  if (fought && fought != enemy) {
    const PlayerCharacter* hero = hero_->player.Get();
    const auto* current = hero ? CustomCharacter::EnemyOf(hero->targetCharacter.Get()) : nullptr;
    if (current && current != enemy && IsSchemeEightEnemyLiving(current)) return;
  }
  TakeSchemeEightFoughtSlot(enemy, true);
}

void SchemeEightTargetMemory::RecordSchemeEightFoughtAttacker(EnemyCharacter* enemy) {
  if (!enemy || enemy->friendly) return;
  const SchemeEightState& s = hero_->schemeEightState();
  const EnemyCharacter* fought = s.schemeEightFoughtEnemy.Get();
  // The holder renews its time and keeps the own-hit flag. Another attacker enters with the flag
  // false, so the next attacker can replace it in turn, whereas an enemy taken by the hero's own
  // hit is not displaced here.
  if (enemy == fought || !fought || !s.schemeEightFoughtByOwnHit)
    TakeSchemeEightFoughtSlot(enemy, enemy == fought && s.schemeEightFoughtByOwnHit);
}

void SchemeEightTargetMemory::ClearSchemeEightFoughtEnemy() {
  SchemeEightState& s = hero_->schemeEightState();
  s.schemeEightFoughtEnemy = nullptr;
  s.schemeEightFoughtByOwnHit = false;
  hero_->schemeEightFoughtEnemyPathTime = -100.0f;
}

void SchemeEightTargetMemory::MarkSchemeEightFoughtEnemyPath() { hero_->schemeEightFoughtEnemyPathTime = Now(); }

// Takes no enemy because the stamp refers to whoever holds the slot; taking the slot for another
// enemy and clearing it both reset the stamp.
bool SchemeEightTargetMemory::WasSchemeEightFoughtEnemyPathRecent() const {
  return Now() - hero_->schemeEightFoughtEnemyPathTime <=
         CustomConstants::SCHEME_EIGHT_FOUGHT_ENEMY_PATH_GRACE_SECONDS;
}

engine::Component* SchemeEightTargetMemory::SchemeEightFarAimTarget() {
  auto* e = CustomCharacter::EnemyOf(hero_->schemeEightFarAimTarget.Get());
  if (CustomConstants::SCHEME_EIGHT_CAMERA_AIM_FAR_ENEMY_FOR_RANGED && Counts(e) && hero_->IsSchemeEightActive())
    return e;
  // Reading has a side effect: once the check fails, the target stays forgotten until it is set
  // again, even if the enemy would count later.
  hero_->schemeEightFarAimTarget = nullptr;
  return nullptr;
}

void SchemeEightTargetMemory::SetSchemeEightFarAimTarget(engine::Component* enemy) {
  hero_->schemeEightFarAimTarget = enemy;
}

void SchemeEightTargetMemory::MarkSchemeEightTargetSeen(engine::Component* target) {
  SchemeEightState& s = hero_->schemeEightState();
  s.schemeEightTargetLastSeen = target;
  s.schemeEightTargetLastSeenTime = Now();
}

bool SchemeEightTargetMemory::IsSchemeEightTargetInHiddenGrace(const engine::Component* target) const {
  const SchemeEightState& s = hero_->schemeEightState();
  return CustomConstants::SCHEME_EIGHT_TARGET_HIDDEN_GRACE_ENABLED && target &&
         s.schemeEightTargetLastSeen.Get() == target &&
         Now() - s.schemeEightTargetLastSeenTime <= CustomConstants::SCHEME_EIGHT_TARGET_HIDDEN_GRACE;
}

void SchemeEightTargetMemory::RecordSchemeEightEnemyAttack(EnemyCharacter* enemy) {
  // Each enemy has one entry, overwritten by its latest attack. The handle is stored beside the
  // time so that a lookup can confirm the id still means the same enemy.
  if (enemy) hero_->schemeEightState().schemeEightEnemyLastAttackTime[enemy->GetInstanceID()] = {enemy, Now()};
  RecordSchemeEightFoughtAttacker(enemy);
}

bool SchemeEightTargetMemory::IsSchemeEightRecentAttacker(const EnemyCharacter* enemy) const {
  if (!enemy) return false;
  const auto& times = hero_->schemeEightState().schemeEightEnemyLastAttackTime;
  auto it = times.find(enemy->GetInstanceID());
  return it != times.end() && it->second.first.Get() == enemy &&
         Now() - it->second.second <= CustomConstants::SCHEME_EIGHT_TARGET_ATTACKER_MEMORY_SECONDS;
}

// Looser than Counts: friendly, disabled or inactive characters pass as long as they live.
bool SchemeEightTargetMemory::IsSchemeEightEnemyLiving(const CustomCharacter* enemy) {
  return enemy && enemy->isAlive && !enemy->deathStarted;
}

bool SchemeEightTargetMemory::HasSchemeEightMarkedEnemy() const {
  const PlayerCharacter* hero = hero_->player.Get();
  return hero && IsSchemeEightEnemyLiving(CustomCharacter::EnemyOf(hero->targetCharacter.Get()));
}

bool SchemeEightTargetMemory::IsSchemeEightIgnoringFoughtEnemy() const {
  const CustomCharacter* ch = hero_->character.Get();
  // The started flags are tested too, because usedAttack alone does not show that an attack is
  // under way.
  return ch && (ch->attackStarted || ch->rangedAttackStarted) && ch->usedAttack &&
         ch->usedAttack->skill == Skill::MAGE__CORPSE_EXPLOSION;
}

// ---- The controller's forwards ----

SchemeEightTargetMemory& PlayerSchemeEightCalls::targetMemory() const {
  return schemeEightState_.Get().targetMemory.For(Hero());
}
void PlayerSchemeEightCalls::RecordSchemeEightPlayerHit(CustomCharacter* enemy) {
  targetMemory().RecordSchemeEightPlayerHit(enemy);
}
void PlayerSchemeEightCalls::RecordSchemeEightFoughtAttacker(EnemyCharacter* enemy) {
  targetMemory().RecordSchemeEightFoughtAttacker(enemy);
}
void PlayerSchemeEightCalls::RecordSchemeEightEnemyAttack(EnemyCharacter* enemy) {
  targetMemory().RecordSchemeEightEnemyAttack(enemy);
}
void PlayerSchemeEightCalls::MarkSchemeEightTargetSeen(engine::Component* target) {
  targetMemory().MarkSchemeEightTargetSeen(target);
}
bool PlayerSchemeEightCalls::IsSchemeEightRecentAttacker(const EnemyCharacter* enemy) const {
  return targetMemory().IsSchemeEightRecentAttacker(enemy);
}
EnemyCharacter* PlayerSchemeEightCalls::SchemeEightFoughtEnemy() const {
  return targetMemory().SchemeEightFoughtEnemy();
}

}  // namespace game
