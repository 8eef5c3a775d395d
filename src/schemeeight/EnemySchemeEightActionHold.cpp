// Free movement (control scheme 8): a monster stands still for a short window when a distant cast
// or a shot could come off from where it is (action holds), a ranged keeper waits while its shot
// cools, a monster waits for a pet that comes to fight it, and the route it walked survives an
// attack from a hold. The combat step of the ATTACKING state and AttackCharacter's hand-over to
// the free-movement approach live here too.
#include "schemeeight/EnemySchemeEightActionHold.h"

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

// Decides when a monster under free movement stands still for a cast or shot, waits for a cooling
// shot or an approaching pet, or walks on towards melee. The combat step first settles the kept
// route and the current hold, then tries to attack, and only without an attack considers holding,
// waiting and path following. Hold, timers, path and kept route all live in the AI controller, so
// the objects made for each call carry nothing over. A hold is tied to one target and a deadline,
// and a change of target ends its validity.
bool EnemySchemeEightActionHold::IsSchemeEightRangedAllowed() const {
  const CustomCharacter* c = ai_->character.Get();
  if ((c && c->rooted) || ai_->rangedPreffered || ai_->IsSchemeEightApproachBlocked()) return true;
  if (!ai_->rangedSometimes) return false;
  const CustomCharacter* target = ai_->targetCharacter.Get();
  return ai_->actionHoldKind == EnemyAIController::SchemeEightActionHoldKind::Ranged &&
         IsSchemeEightActionHoldValid() && target && !ai_->IsSchemeEightEnemyBasicMeleeRange(target);
}

// ---- Holds ----

bool EnemySchemeEightActionHold::IsSchemeEightActionHoldValid() const {
  const CustomCharacter* target = ai_->actionHoldTarget.Get();
  // The deadline itself still counts as valid. A hold on an earlier target fails here even if its
  // time has not run out.
  return ai_->actionHoldKind != EnemyAIController::SchemeEightActionHoldKind::None && target &&
         target == ai_->targetCharacter.Get() && ai_->Now() <= ai_->actionHoldUntil;
}

void EnemySchemeEightActionHold::StartSchemeEightActionHold(Kind kind, CustomCharacter* target) {
  ai_->actionHoldKind = kind;
  ai_->actionHoldTarget = target;
  // The deadline is set once; later updates that keep the hold do not extend it.
  ai_->actionHoldUntil = ai_->Now() + ai_->SCHEME_EIGHT_ACTION_HOLD_SECONDS;
}

void EnemySchemeEightActionHold::EndSchemeEightActionHold(bool coolDown) {
  // The kind must be read before it is cleared below. Only cast holds get this pause, since ranged
  // holds are spaced by their own probe and roll times.
  if (coolDown && ai_->actionHoldKind == EnemyAIController::SchemeEightActionHoldKind::Cast)
    ai_->actionNextCastHoldTime = ai_->Now() + ai_->SCHEME_EIGHT_ACTION_HOLD_SECONDS;
  ai_->actionHoldKind = EnemyAIController::SchemeEightActionHoldKind::None;
  ai_->actionHoldTarget = nullptr;
}

void EnemySchemeEightActionHold::ValidateSchemeEightActionHold() {
  if (ai_->actionHoldKind == EnemyAIController::SchemeEightActionHoldKind::None) return;
  CustomCharacter* c = ai_->character.Get();
  const CustomCharacter* target = ai_->targetCharacter.Get();
  // A pursued target that is out of sight cannot justify standing still, so the hold gives way to
  // the chase.
  const bool unseenPursuit = target && target == ai_->schemeEightPursuitTarget.Get() && c && !c->CanSee(target);
  if (!target || !target->isAlive || !IsSchemeEightActionHoldValid() ||
      ai_->IsSchemeEightEnemyBasicMeleeRange(target) || unseenPursuit)
    EndSchemeEightActionHold(true);
}

bool EnemySchemeEightActionHold::UpdateSchemeEightActionHold() {
  CustomCharacter* c = ai_->character.Get();
  CustomCharacter* target = ai_->targetCharacter.Get();
  if (!c || !target || !target->isAlive) {
    // Without a living target the hold is dropped directly, so no cast pause is set and the next
    // target can be held for at once.
    ai_->actionHoldKind = EnemyAIController::SchemeEightActionHoldKind::None;
    ai_->actionHoldTarget = nullptr;
    return false;
  }
  const float now = ai_->Now();
  if (ai_->actionHoldKind != EnemyAIController::SchemeEightActionHoldKind::None) {
    const bool unseenPursuit = target == ai_->schemeEightPursuitTarget.Get() && !c->CanSee(target);
    if (IsSchemeEightActionHoldValid() && !unseenPursuit && !ai_->IsSchemeEightEnemyBasicMeleeRange(target)) {
      if (ai_->actionHoldKind == EnemyAIController::SchemeEightActionHoldKind::Cast) {
        if (ai_->HasReadyDistantCast()) return true;
      } else {
        // The candidate search runs only at intervals; between two searches the hold is taken to
        // be still good.
        if (now < ai_->actionNextRangedProbeTime || now < ai_->actionNextHoldRevalidateTime) return true;
        ai_->actionNextHoldRevalidateTime = now + ai_->SCHEME_EIGHT_RANGED_PROBE_SECONDS;
        if (ai_->TryFindSchemeEightRangedCandidate(target, ai_->GetSchemeEightAimRotation(target))) return true;
        // The hold ends just below, and this time also keeps a new ranged hold from starting until
        // the next probe is due.
        ai_->actionNextRangedProbeTime = now + ai_->SCHEME_EIGHT_RANGED_PROBE_SECONDS;
      }
    }
    // Reached by an invalid hold as well as by one whose cast or shot is gone. Returning here
    // means a new hold can start on the next call at the earliest.
    EndSchemeEightActionHold(true);
    return false;
  }
  // A hold does not start in the middle of a step, nor in melee range, where there is nothing to
  // wait for.
  if (c->movementStarted || c->rooted || ai_->IsSchemeEightEnemyBasicMeleeRange(target)) return false;
  Kind kind = Kind::None;
  if (now >= ai_->actionNextCastHoldTime && ai_->HasReadyDistantCast()) {
    kind = EnemyAIController::SchemeEightActionHoldKind::Cast;
  } else {
    if (!ai_->hasRangedAttack || !(ai_->rangedPreffered || ai_->rangedSometimes)) return false;
    // The roll time binds only monsters that shoot sometimes; those that prefer range wait for the
    // probe time alone.
    if (now < ai_->actionNextRangedProbeTime || (!ai_->rangedPreffered && now < ai_->actionNextRangedRollTime))
      return false;
    if (!ai_->TryFindSchemeEightRangedCandidate(target, ai_->GetSchemeEightAimRotation(target))) {
      ai_->actionNextRangedProbeTime = now + ai_->SCHEME_EIGHT_RANGED_PROBE_SECONDS;
      return false;
    }
    if (!ai_->rangedPreffered) {
      auto& rnd = Probability::rnd();
      // The next roll is set before the chance is tested, so a lost roll also has to wait instead
      // of being repeated each update. At now = 10 a draw of 0.4 gives 11.9.
      ai_->actionNextRangedRollTime = now + 1.5f + static_cast<float>(rnd.NextDouble());
      if (rnd.NextDouble() >= ai_->SCHEME_EIGHT_RANGED_SOMETIMES_CHANCE) return false;
    }
    kind = EnemyAIController::SchemeEightActionHoldKind::Ranged;
  }
  StartSchemeEightActionHold(kind, target);
  // A new hold stops the walk animation, or the monster would keep walking on the spot.
  EndSchemeEightWalkForHold();
  return true;
}

void EnemySchemeEightActionHold::EndSchemeEightWalkForHold() {
  CustomCharacter* c = ai_->character.Get();
  CharacterModel* model = c ? c->model.Get() : nullptr;
  if (model && model->animator.Get() && ai_->IsWalkAnimationOn()) ai_->EndWalkAnimation();
}

bool EnemySchemeEightActionHold::ShouldHoldWhileShotCools() {
  if (!CustomConstants::ENEMY_RANGED_HOLD_WHEN_SHOT_COOLING || !ai_->IsSchemeEightActive() || !ai_->IsRangedKeeper())
    return false;
  auto* hero = CustomCharacter::HeroOf(ai_->targetCharacter.Get());
  if (!hero || !hero->isAlive || !ai_->IsShotOnlyCoolingDown() || !ai_->CanShootSchemeEightAware(hero)) return false;
  const float now = ai_->Now();
  // A negative start time means no wait is running. Once the window is used up the answer stays
  // false until the time is reset, as the combat step does after an attack.
  if (ai_->rangedHoldStartTime < 0.0f) ai_->rangedHoldStartTime = now;
  return now - ai_->rangedHoldStartTime < ai_->SCHEME_EIGHT_SHOT_COOLING_HOLD_SECONDS;
}

bool EnemySchemeEightActionHold::IsPetWithinHoldDistance() const {
  const CustomCharacter* pet = ai_->targetCharacter.Get();
  return ai_->IsWithinCells(ai_->OwnCell(), pet ? const_cast<CustomCharacter*>(pet)->GetCellPosition() : nullptr,
                            ai_->SCHEME_EIGHT_PET_HOLD_MAX_CELLS);
}

bool EnemySchemeEightActionHold::ShouldHoldForApproachingPet() {
  CustomCharacter* c = ai_->character.Get();
  CustomCharacter* pet = ai_->targetCharacter.Get();
  const EnemyAIController* petAi = pet ? CustomController::EnemyAIOf(pet->controller.Get()) : nullptr;
  const bool applies = ai_->IsSchemeEightActive() && c && !c->friendly && !ai_->onlyRanged && pet && pet->isAlive &&
                       !CustomCharacter::HeroOf(pet) && CustomUtils::IsSchemeEightPetMeleePair(pet, c) && petAi &&
                       petAi->targetCharacter.Get() == c && !petAi->IsSchemeEightApproachBlocked() &&
                       (pet->movementStarted || !petAi->path.empty()) && IsPetWithinHoldDistance();
  if (!applies) {
    // When any condition fails the wait is forgotten, so a later approach gets its full time
    // again.
    ai_->schemeEightPetHoldSince = -1.0f;
    return false;
  }
  const float now = ai_->Now();
  // The start time stays after the wait: the same approach is not waited for twice.
  if (ai_->schemeEightPetHoldSince < 0.0f) ai_->schemeEightPetHoldSince = now;
  return now - ai_->schemeEightPetHoldSince < ai_->SCHEME_EIGHT_PET_HOLD_MAX_SECONDS;
}

// ---- Route keep ----

void EnemySchemeEightActionHold::ResolveSchemeEightRouteKeep() {
  const CustomCharacter* kept = ai_->routeKeepTarget.Get();
  if (!kept) {
    ai_->routeKeepTarget = nullptr;
    return;
  }
  const CustomCharacter* target = ai_->targetCharacter.Get();
  // The kept route led to a target that is lost, dead, replaced or already in reach, so the path
  // goes together with the mark.
  if (!target || !target->isAlive || target != kept || ai_->IsSchemeEightEnemyBasicMeleeRange(target)) {
    ai_->routeKeepTarget = nullptr;
    ai_->path.clear();
    return;
  }
  const CustomCharacter* c = ai_->character.Get();
  // While an attack runs or its delay lasts, both mark and path stay untouched; the route is
  // judged only afterwards.
  if ((c && (c->attackStarted || c->rangedAttackStarted)) || ai_->Now() - ai_->lastAttackTime < ai_->attackDelay)
    return;
  ai_->routeKeepTarget = nullptr;
  if (!IsSchemeEightRouteStillValid()) ai_->path.clear();
}

bool EnemySchemeEightActionHold::IsSchemeEightRouteStillValid() {
  CellPtr attackCell = ai_->GetSchemeEightMeleePathTarget();
  CellPtr own = ai_->OwnCell();
  // A route that does not end at the current melee cell is out of date, for instance after the
  // target has moved.
  if (!attackCell || !ai_->PathEndsWithPosition(attackCell) || !own) return false;
  auto it = ai_->path.begin();
  CellPtr next = *it;
  // The route may still begin with the cell the monster stands on. That entry is skipped, and if
  // nothing follows, the route is good only when this cell is already the goal.
  if (next && next->IsSameCell(own)) {
    if (++it == ai_->path.end()) return own->IsSameCell(attackCell);
    next = *it;
  }
  if (!next) return own->IsSameCell(attackCell);
  if (next->IsSameCell(own)) return false;
  // The next cell must be a neighbour, diagonals included. From (4, 4) the cell (5, 5) passes,
  // while (6, 4) is two away and calls for a new route.
  return std::abs(next->dataX - own->dataX) < 2 && std::abs(next->dataY - own->dataY) < 2;
}

// ---- The combat step and the approach hand-over ----

bool EnemySchemeEightActionHold::DecideSchemeEightAttacking() {
  CustomCharacter* c = ai_->character.Get();
  ResolveSchemeEightRouteKeep();
  ValidateSchemeEightActionHold();
  // Read before AttackAction so that the route decision below rests on the hold as it stood before
  // the attack.
  const bool holdWasValid = IsSchemeEightActionHoldValid();
  if (ai_->AttackAction()) {
    ai_->rangedHoldStartTime = -1.0f;
    CustomCharacter* target = ai_->targetCharacter.Get();
    // A shot from outside melee range keeps the route even without a hold, but a requested charge
    // does not, as it moves the monster off its route.
    const bool shotFromAfar =
        c && c->rangedAttackStarted && !c->chargeRequested && !ai_->IsSchemeEightEnemyBasicMeleeRange(target);
    if (holdWasValid || shotFromAfar) {
      ai_->routeKeepTarget = target;
      ai_->actionHoldKind = EnemyAIController::SchemeEightActionHoldKind::None;
      ai_->actionHoldTarget = nullptr;
    }
    // After any other attack the path is dropped and must be planned again.
    if (!target || ai_->routeKeepTarget.Get() != target) ai_->path.clear();
    return false;
  }
  // Returning false here means no step is taken. The path is left as it is, so the walk can resume
  // after the hold.
  if (UpdateSchemeEightActionHold() || ai_->CanAttackFromCurrentSchemeEightCell()) return false;
  if (ShouldHoldWhileShotCools()) {
    ai_->path.clear();
    ai_->routeKeepTarget = nullptr;
    return false;
  }
  if (ShouldHoldForApproachingPet()) ai_->path.clear();
  // Planning runs only when no path is left; if it finds none, the monster stays where it is for
  // this call.
  if (ai_->path.empty()) ai_->TryReplanSchemeEightMeleePosition();
  if (ai_->path.empty()) return false;
  return ai_->FollowPath();
}

void EnemySchemeEightActionHold::ApproachSchemeEight(CustomCharacter* target) {
  ai_->Engage(target);
  const CellPtr meleeCell = ai_->GetSchemeEightMeleePathTarget();
  const bool holdValid = IsSchemeEightActionHoldValid();
  if (!holdValid && ShouldHoldWhileShotCools()) {
    ai_->routeKeepTarget = nullptr;
    ai_->path.clear();
  } else if (holdValid || (target && ai_->routeKeepTarget.Get() == target)) {
    // A valid hold or a route kept for this same target must survive the hand-over, so no planning
    // happens.
    return;
  }
  if (ai_->CanAttackFromCurrentSchemeEightCell()) {
    ai_->path.clear();
  } else if (meleeCell && ai_->PathEndsWithPosition(meleeCell)) {
    // A path that already ends at the right cell is kept, and a better one is sought only from
    // three entries up; with two it stays as it is.
    if (ai_->path.size() >= 3) ai_->TryImproveSchemeEightMeleeRoute();
  } else {
    ai_->path.clear();
    ai_->TryReplanSchemeEightMeleePosition();
  }
}

// ---- The controller's side: the collaborator bound to it, and the forwards other folders call ----

EnemySchemeEightActionHold EnemyAIController::SchemeEightActionHold() { return EnemySchemeEightActionHold(*this); }
// SchemeEightActionHold() is not const, so the const forwards build their own temporary
// collaborator.
bool EnemyAIController::IsSchemeEightRangedAllowed() const {
  return EnemySchemeEightActionHold(*this).IsSchemeEightRangedAllowed();
}
// The collaborator lives only for this call; the hold outlasts it because it is written to the
// controller's fields.
void EnemyAIController::StartSchemeEightActionHold(SchemeEightActionHoldKind kind, CustomCharacter* target) {
  SchemeEightActionHold().StartSchemeEightActionHold(kind, target);
}
void EnemyAIController::EndSchemeEightActionHold(bool coolDown) {
  SchemeEightActionHold().EndSchemeEightActionHold(coolDown);
}
bool EnemyAIController::IsSchemeEightActionHoldValid() const {
  return EnemySchemeEightActionHold(*this).IsSchemeEightActionHoldValid();
}
void EnemyAIController::ValidateSchemeEightActionHold() { SchemeEightActionHold().ValidateSchemeEightActionHold(); }
bool EnemyAIController::UpdateSchemeEightActionHold() { return SchemeEightActionHold().UpdateSchemeEightActionHold(); }
bool EnemyAIController::ShouldHoldWhileShotCools() { return SchemeEightActionHold().ShouldHoldWhileShotCools(); }
bool EnemyAIController::ShouldHoldForApproachingPet() { return SchemeEightActionHold().ShouldHoldForApproachingPet(); }
void EnemyAIController::ResolveSchemeEightRouteKeep() { SchemeEightActionHold().ResolveSchemeEightRouteKeep(); }
bool EnemyAIController::IsSchemeEightRouteStillValid() {
  return SchemeEightActionHold().IsSchemeEightRouteStillValid();
}

}  // namespace game
