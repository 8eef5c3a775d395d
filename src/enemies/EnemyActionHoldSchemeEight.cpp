// Free movement (control scheme 8): a monster stands still for a short window when a distant cast
// or a shot could come off from where it is (action holds), a ranged keeper waits while its shot
// cools, a monster waits for a pet that comes to fight it, and the route it walked survives an
// attack from a hold. The combat step of the ATTACKING state and AttackCharacter's hand-over to
// the free-movement approach live here too.
#include <algorithm>
#include <cstdlib>

#include "characters/CharacterModel.h"
#include "characters/PlayerCharacter.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "foundation/CustomUtils.h"
#include "foundation/Probability.h"
#include "types/CustomConstants.h"

namespace game {

// A rooted, ranged-preferring or blocked monster may shoot at once. One that shoots only sometimes
// needs a running Ranged hold with its target out of basic melee range, so the draw made in
// UpdateSchemeEightActionHold decides whether it shoots.
bool EnemyAIController::IsSchemeEightRangedAllowed() const {
  const CustomCharacter* c = character.Get();
  if ((c && c->rooted) || rangedPreffered || IsSchemeEightApproachBlocked()) return true;
  if (!rangedSometimes) return false;
  const CustomCharacter* target = targetCharacter.Get();
  return actionHoldKind == SchemeEightActionHoldKind::Ranged && IsSchemeEightActionHoldValid() && target &&
         !IsSchemeEightEnemyBasicMeleeRange(target);
}

// ---- Holds ----

bool EnemyAIController::IsSchemeEightActionHoldValid() const {
  // A change of target makes the hold invalid at once, even before its fields are cleared. The end
  // time itself still counts as inside the window.
  const CustomCharacter* target = actionHoldTarget.Get();
  return actionHoldKind != SchemeEightActionHoldKind::None && target && target == targetCharacter.Get() &&
         Now() <= actionHoldUntil;
}

void EnemyAIController::StartSchemeEightActionHold(SchemeEightActionHoldKind kind, CustomCharacter* target) {
  actionHoldKind = kind;
  actionHoldTarget = target;
  actionHoldUntil = Now() + SCHEME_EIGHT_ACTION_HOLD_SECONDS;
}

void EnemyAIController::EndSchemeEightActionHold(bool coolDown) {
  // Only a cast hold has a pause of its own. Ranged holds are spaced by the probe and roll times
  // set in UpdateSchemeEightActionHold.
  if (coolDown && actionHoldKind == SchemeEightActionHoldKind::Cast)
    actionNextCastHoldTime = Now() + SCHEME_EIGHT_ACTION_HOLD_SECONDS;
  actionHoldKind = SchemeEightActionHoldKind::None;
  actionHoldTarget = nullptr;
}

// Runs before the attack is tried, so a stale hold is gone by then. It ends with the cool-down,
// otherwise UpdateSchemeEightActionHold could open a new cast hold in the same step and the
// monster would never walk on.
void EnemyAIController::ValidateSchemeEightActionHold() {
  if (actionHoldKind == SchemeEightActionHoldKind::None) return;
  CustomCharacter* c = character.Get();
  const CustomCharacter* target = targetCharacter.Get();
  // Losing sight ends the hold only when the target is also the one being pursued.
  const bool unseenPursuit = target && target == schemeEightPursuitTarget.Get() && c && !c->CanSee(target);
  if (!target || !target->isAlive || !IsSchemeEightActionHoldValid() || IsSchemeEightEnemyBasicMeleeRange(target) ||
      unseenPursuit)
    EndSchemeEightActionHold(true);
}

// True means the monster stands still this step. The first half keeps or ends a running hold, the
// second half may open a new one.
bool EnemyAIController::UpdateSchemeEightActionHold() {
  CustomCharacter* c = character.Get();
  CustomCharacter* target = targetCharacter.Get();
  if (!c || !target || !target->isAlive) {
    actionHoldKind = SchemeEightActionHoldKind::None;
    actionHoldTarget = nullptr;
    return false;
  }
  const float now = Now();
  if (actionHoldKind != SchemeEightActionHoldKind::None) {
    const bool unseenPursuit = target == schemeEightPursuitTarget.Get() && !c->CanSee(target);
    if (IsSchemeEightActionHoldValid() && !unseenPursuit && !IsSchemeEightEnemyBasicMeleeRange(target)) {
      if (actionHoldKind == SchemeEightActionHoldKind::Cast) {
        // The cast hold lasts only while a distant cast is ready. Once none is, control falls
        // through to the end of the hold below.
        if (HasReadyDistantCast()) return true;
      } else {
        // The search for a shot is not repeated each step: between two checks the last good answer
        // stands.
        if (now < actionNextRangedProbeTime || now < actionNextHoldRevalidateTime) return true;
        actionNextHoldRevalidateTime = now + SCHEME_EIGHT_RANGED_PROBE_SECONDS;
        if (TryFindSchemeEightRangedCandidate(target, GetSchemeEightAimRotation(target))) return true;
        // The start of a new ranged hold reads this same time, so a shot that has just failed is
        // not searched for again at once.
        actionNextRangedProbeTime = now + SCHEME_EIGHT_RANGED_PROBE_SECONDS;
      }
    }
    EndSchemeEightActionHold(true);
    return false;
  }
  // A hold opens only from a standstill. A monster in the middle of a step finishes it first.
  if (c->movementStarted || c->rooted || IsSchemeEightEnemyBasicMeleeRange(target)) return false;
  SchemeEightActionHoldKind kind = SchemeEightActionHoldKind::None;
  if (now >= actionNextCastHoldTime && HasReadyDistantCast()) {
    kind = SchemeEightActionHoldKind::Cast;
  } else {
    if (!hasRangedAttack || !(rangedPreffered || rangedSometimes)) return false;
    // A monster that prefers range is bound by the probe time alone. The roll time applies to the
    // one that shoots only sometimes.
    if (now < actionNextRangedProbeTime || (!rangedPreffered && now < actionNextRangedRollTime)) return false;
    if (!TryFindSchemeEightRangedCandidate(target, GetSchemeEightAimRotation(target))) {
      actionNextRangedProbeTime = now + SCHEME_EIGHT_RANGED_PROBE_SECONDS;
      return false;
    }
    if (!rangedPreffered) {
      auto& rnd = Probability::rnd();
      // The next roll is set before the draw, so a lost draw waits as long as a won one. With now
      // at 10 and a random value of 0.4 the next roll comes at 11.9. The candidate search comes
      // first, so no roll is spent when there is no shot.
      actionNextRangedRollTime = now + 1.5f + static_cast<float>(rnd.NextDouble());
      if (rnd.NextDouble() >= SCHEME_EIGHT_RANGED_SOMETIMES_CHANCE) return false;
    }
    kind = SchemeEightActionHoldKind::Ranged;
  }
  StartSchemeEightActionHold(kind, target);
  EndSchemeEightWalkForHold();
  return true;
}

void EnemyAIController::EndSchemeEightWalkForHold() {
  CustomCharacter* c = character.Get();
  CharacterModel* model = c ? c->model.Get() : nullptr;
  if (model && model->animator.Get() && IsWalkAnimationOn()) EndWalkAnimation();
}

bool EnemyAIController::ShouldHoldWhileShotCools() {
  if (!CustomConstants::ENEMY_RANGED_HOLD_WHEN_SHOT_COOLING || !IsSchemeEightActive() || !IsRangedKeeper()) return false;
  auto* hero = CustomCharacter::HeroOf(targetCharacter.Get());
  if (!hero || !hero->isAlive || !IsShotOnlyCoolingDown() || !CanShootSchemeEightAware(hero)) return false;
  const float now = Now();
  // A negative start means no wait is running. The start is kept when the limit is reached, so the
  // wait cannot begin again until DecideSchemeEightAttacking resets it after a successful attack.
  if (rangedHoldStartTime < 0.0f) rangedHoldStartTime = now;
  return now - rangedHoldStartTime < SCHEME_EIGHT_SHOT_COOLING_HOLD_SECONDS;
}

bool EnemyAIController::IsPetWithinHoldDistance() const {
  const CustomCharacter* pet = targetCharacter.Get();
  return IsWithinCells(OwnCell(), pet ? const_cast<CustomCharacter*>(pet)->GetCellPosition() : nullptr,
                       SCHEME_EIGHT_PET_HOLD_MAX_CELLS);
}

bool EnemyAIController::ShouldHoldForApproachingPet() {
  CustomCharacter* c = character.Get();
  CustomCharacter* pet = targetCharacter.Get();
  const EnemyAIController* petAi = pet ? CustomController::EnemyAIOf(pet->controller.Get()) : nullptr;
  // Both sides must be after each other, and the pet must be stepping or have a path. A pet that
  // stands still is not worth waiting for.
  const bool applies = IsSchemeEightActive() && c && !c->friendly && !onlyRanged && pet && pet->isAlive &&
                       !CustomCharacter::HeroOf(pet) && CustomUtils::IsSchemeEightPetMeleePair(pet, c) &&
                       petAi && petAi->targetCharacter.Get() == c && !petAi->IsSchemeEightApproachBlocked() &&
                       (pet->movementStarted || !petAi->path.empty()) && IsPetWithinHoldDistance();
  if (!applies) {
    // Any broken condition forgets the start, so a later approach gets a full wait of its own.
    schemeEightPetHoldSince = -1.0f;
    return false;
  }
  const float now = Now();
  // The start time stays after the wait: the same approach is not waited for twice.
  if (schemeEightPetHoldSince < 0.0f) schemeEightPetHoldSince = now;
  return now - schemeEightPetHoldSince < SCHEME_EIGHT_PET_HOLD_MAX_SECONDS;
}

// ---- Route keep ----

void EnemyAIController::ResolveSchemeEightRouteKeep() {
  const CustomCharacter* kept = routeKeepTarget.Get();
  if (!kept) {
    routeKeepTarget = nullptr;
    return;
  }
  const CustomCharacter* target = targetCharacter.Get();
  // With the target dead, changed or already in melee reach the kept route leads nowhere useful,
  // so it goes together with the mark.
  if (!target || !target->isAlive || target != kept || IsSchemeEightEnemyBasicMeleeRange(target)) {
    routeKeepTarget = nullptr;
    path.clear();
    return;
  }
  const CustomCharacter* c = character.Get();
  // The route stays untouched while the attack plays and until the attack delay has passed. Only
  // then is it tested against where things stand now.
  if ((c && (c->attackStarted || c->rangedAttackStarted)) || Now() - lastAttackTime < attackDelay) return;
  routeKeepTarget = nullptr;
  if (!IsSchemeEightRouteStillValid()) path.clear();
}

bool EnemyAIController::IsSchemeEightRouteStillValid() {
  CellPtr attackCell = GetSchemeEightMeleePathTarget();
  CellPtr own = OwnCell();
  if (!attackCell || !PathEndsWithPosition(attackCell) || !own) return false;
  auto it = path.begin();
  // PathEndsWithPosition must have refused an empty path before this point, because the first
  // element is read here.
  CellPtr next = *it;
  if (next && next->IsSameCell(own)) {
    // The path may still begin with the monster's own cell, which is skipped. If nothing follows
    // it, the route is good only when that cell is the attack cell.
    if (++it == path.end()) return own->IsSameCell(attackCell);
    next = *it;
  }
  if (!next) return own->IsSameCell(attackCell);
  if (next->IsSameCell(own)) return false;
  // The next step must be a neighbour, diagonals included. From (4,4) the cell (5,5) differs by 1
  // and 1 and passes, while (6,4) differs by 2 and fails.
  return std::abs(next->dataX - own->dataX) < 2 && std::abs(next->dataY - own->dataY) < 2;
}

// ---- The combat step and the approach hand-over ----

bool EnemyAIController::DecideSchemeEightAttacking() {
  CustomCharacter* c = character.Get();
  ResolveSchemeEightRouteKeep();
  ValidateSchemeEightActionHold();
  // Read before AttackAction, so it tells whether the attack began from a hold, whatever the
  // attack does to the hold.
  const bool holdWasValid = IsSchemeEightActionHoldValid();
  if (AttackAction()) {
    rangedHoldStartTime = -1.0f;
    CustomCharacter* target = targetCharacter.Get();
    const bool shotFromAfar =
        c && c->rangedAttackStarted && !c->chargeRequested && !IsSchemeEightEnemyBasicMeleeRange(target);
    if (holdWasValid || shotFromAfar) {
      routeKeepTarget = target;
      // The hold is cleared without the cast pause, since it led to an attack and did not run out.
      actionHoldKind = SchemeEightActionHoldKind::None;
      actionHoldTarget = nullptr;
    }
    // An attack that was neither from a hold nor from afar drops the route, and a new one is
    // planned afterwards.
    if (!target || routeKeepTarget.Get() != target) path.clear();
    return false;
  }
  if (UpdateSchemeEightActionHold() || CanAttackFromCurrentSchemeEightCell()) return false;
  if (ShouldHoldWhileShotCools()) {
    path.clear();
    routeKeepTarget = nullptr;
    return false;
  }
  if (ShouldHoldForApproachingPet()) path.clear();
  if (path.empty()) TryReplanSchemeEightMeleePosition();
  if (path.empty()) return false;
  return FollowPath();
}

void EnemyAIController::ApproachSchemeEight(CustomCharacter* target) {
  Engage(target);
  const CellPtr meleeCell = GetSchemeEightMeleePathTarget();
  const bool holdValid = IsSchemeEightActionHoldValid();
  if (!holdValid && ShouldHoldWhileShotCools()) {
    routeKeepTarget = nullptr;
    path.clear();
  } else if (holdValid || (target && routeKeepTarget.Get() == target)) {
    // During a hold or a kept route the path is left alone, so that the monster can walk on along
    // it later.
    return;
  }
  if (CanAttackFromCurrentSchemeEightCell()) {
    path.clear();
  } else if (meleeCell && PathEndsWithPosition(meleeCell)) {
    // A route that still ends at the right cell is kept, and only one of three or more cells is
    // worth trying to improve.
    if (path.size() >= 3) TryImproveSchemeEightMeleeRoute();
  } else {
    path.clear();
    TryReplanSchemeEightMeleePosition();
  }
}

}  // namespace game
