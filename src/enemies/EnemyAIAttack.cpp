// The enemy controller's attack choice: the wait after an attack, blocks, casts, melee strikes,
// charges and shots, the use of the ability components, the ranged keeper's retreat and the grid
// charge.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "combat/SimpleSkillActions.h"
#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "foundation/CustomUtils.h"
#include "foundation/Probability.h"
#include "player/PlayerController.h"
#include "schemeeight/EnemySchemeEightActionHold.h"
#include "schemeeight/SchemeEightGeometry.h"
#include "types/CustomConstants.h"

namespace game {

namespace {

using schemeeight::kHeadHeight;

// Height is dropped, so a target on higher ground gives no extra angle. With no usable direction,
// such as both at one spot, the answer is 0 and the facing gates below let the action through.
float HorizontalAngleTo(const CustomCharacter& self, const CustomCharacter& target) {
  engine::Vec3 forward = self.transform().forward();
  engine::Vec3 to = target.transform().position() - self.transform().position();
  forward.y = 0.0f;
  to.y = 0.0f;
  if (to.SqrMagnitude() < 1e-8f || forward.SqrMagnitude() < 1e-8f) return 0.0f;
  return engine::Vec3::Angle(forward, to);
}

// The cell predicates of the ranged keeper's retreat search around the hero's cell and view.
struct RetreatFilters {
  CardinalSearch::CellPredicate preferred;
  CardinalSearch::CellPredicate secondary;
  CardinalSearch::ScoreFunction score;
  CardinalSearch::TraversePredicate traverse;
};

// The returned functions outlive this call, so they hold copies of the coordinates, the view and
// the callbacks. The grid is held as a plain pointer and must stay alive as long as they are used.
RetreatFilters BuildRangedRetreatFilters(
    const Cell* origin, const Cell* playerCell, engine::Vec3 view, bool schemeEight, CardinalSearch::CellPredicate isFree,
    CardinalSearch::CellPredicate hasLine, CardinalSearch::TraversePredicate extraTraverse, const DataModel* grid) {
  const int heroX = playerCell->dataX;
  const int heroY = playerCell->dataY;
  const int originX = origin->dataX;
  const int originY = origin->dataY;
  const engine::Vec3 heroPos = playerCell->GetPos();
  // Rings around the hero are square: a cell 3 across and 1 up is at distance 3.
  auto distance = [heroX, heroY](const Cell* c) { return std::max(std::abs(c->dataX - heroX), std::abs(c->dataY - heroY)); };
  auto angle = [heroPos, view, heroX, heroY](const Cell* c) {
    // The hero's cell has no direction from the hero, so it is given the widest angle, as if it
    // lay straight behind.
    if (c->dataX == heroX && c->dataY == heroY) return 180.0f;
    engine::Vec3 to = c->GetPos() - heroPos;
    to.y = 0.0f;
    if (to.SqrMagnitude() < 1e-8f) return 180.0f;
    return engine::Vec3::Angle(view, to);
  };
  auto inBand = [distance](const Cell* c) {
    const int d = distance(c);
    return d >= CustomConstants::ENEMY_RANGED_RETREAT_MIN_CELLS && d <= CustomConstants::ENEMY_RANGED_RETREAT_MAX_CELLS;
  };
  // A cell 3 across and 3 up is in line only under scheme eight; one 3 across and 2 up is in line
  // in neither mode.
  auto onLine = [heroX, heroY, schemeEight](const Cell* c) {
    const int dx = std::abs(c->dataX - heroX);
    const int dy = std::abs(c->dataY - heroY);
    return dx == 0 || dy == 0 || (schemeEight && dx == dy);
  };
  // The line test is asked twice for one cell in turn (preferred, then secondary).
  auto lastLineCell = std::make_shared<std::pair<const Cell*, bool>>(nullptr, false);
  // The shared pointer gives both predicates the same one-entry memory, since each holds its own
  // copy of this lambda. The null start value matches no real cell, as the predicates reject null
  // before they get here.
  auto clearLine = [hasLine, lastLineCell](const Cell* c) {
    if (lastLineCell->first != c) *lastLineCell = {c, !hasLine || hasLine(c)};
    return lastLineCell->second;
  };
  RetreatFilters f;
  // The cheap tests run first and the line test last, because the line test may cast a ray.
  f.preferred = [=](const Cell* c) {
    return c && (!isFree || isFree(c)) && inBand(c) &&
           angle(c) <= CustomConstants::ENEMY_RANGED_RETREAT_VIEW_HALF_ANGLE && onLine(c) && clearLine(c);
  };
  // The looser choice: a wider view angle, and under scheme eight the cell need not be in line
  // with the hero.
  f.secondary = [=](const Cell* c) {
    return c && (!isFree || isFree(c)) && inBand(c) &&
           angle(c) < CustomConstants::ENEMY_RANGED_RETREAT_VIEW_MAX_HALF_ANGLE && (schemeEight || onLine(c)) &&
           clearLine(c);
  };
  // Nearer cells score higher: 2 cells away gives -2, 4 cells gives -4. The band test already
  // keeps out cells that are too close.
  f.score = [distance](const Cell* c) { return -static_cast<float>(distance(c)); };
  // Limits the cells the route may pass through, not just its end: none beside the hero, outside
  // the wide view angle or on a teleport link.
  f.traverse = [=](const Cell* from, const Cell* to) {
    if (!to || distance(to) <= 1 || angle(to) >= CustomConstants::ENEMY_RANGED_RETREAT_VIEW_MAX_HALF_ANGLE) return false;
    if (grid && grid->IsTeleportLinkCell(to)) return false;
    // The step limit is measured as square distance from the start cell, so a winding route may
    // hold more steps than the limit.
    if (std::max(std::abs(to->dataX - originX), std::abs(to->dataY - originY)) >
        CustomConstants::ENEMY_RANGED_RETREAT_MAX_STEPS)
      return false;
    // On the grid a missing previous cell refuses the step, as there is nothing to prove it
    // straight.
    if (!schemeEight) return from && (from->dataX == to->dataX || from->dataY == to->dataY);
    return !extraTraverse || extraTraverse(from, to);
  };
  return f;
}

// From (0,0) to (3,2) the result is 3 under scheme eight, where a diagonal counts as one, and 5 on
// the grid.
int RangedCellDistance(const Cell* from, const Cell* to, bool schemeEight) {
  const int dx = std::abs(from->dataX - to->dataX);
  const int dy = std::abs(from->dataY - to->dataY);
  return schemeEight ? std::max(dx, dy) : dx + dy;
}

// Heroes are on the friendly list too and are skipped, so only a living companion counts.
bool IsPetNear(const Cell* cell, int cells) {
  if (!cell || !CharacterManager::IsInstanceSet()) return false;
  for (const auto& ref : CharacterManager::Instance().friendlyCharacters) {
    CustomCharacter* other = ref.Get();
    if (!other || !other->isAlive || CustomCharacter::HeroOf(other)) continue;
    if (EnemyAIController::IsWithinCells(cell, other->GetCellPosition(), cells)) return true;
  }
  return false;
}

}  // namespace

// A missing cell is never within reach. Otherwise the area is a square: with 2 cells, an offset of
// (2,2) is inside and (3,0) is not.
bool EnemyAIController::IsWithinCells(const Cell* a, const Cell* b, int cells) {
  return a && b && std::max(std::abs(a->dataX - b->dataX), std::abs(a->dataY - b->dataY)) <= cells;
}

// The lists are emptied first, so collecting again after a change of components leaves no entry
// twice.
void EnemyAIController::CollectAbilityComponents() {
  projectileActions.clear();
  spellActions.clear();
  castActions.clear();
  chargeAction = nullptr;
  for (auto* action : GetComponentsInChildren<EnemyShootProjectileAction>(true)) projectileActions.emplace_back(action);
  for (auto* action : GetComponentsInChildren<EnemyShootSpellAction>(true)) spellActions.emplace_back(action);
  for (auto* action : GetComponentsInChildren<EnemyCastSpellAction>(true)) castActions.emplace_back(action);
  chargeAction = GetComponentInChildren<EnemyChargeAction>(true);
  waitAction = GetComponentInChildren<NoAction>(true);
}

// ---- The decision of the ATTACKING state ----

bool EnemyAIController::DecideAttacking() {
  CustomCharacter* c = character.Get();
  // A monster busy with an action gets no new decision.
  if (!c || !c->idle) return false;
  if (IsRangedKeeper()) {
    UpdateRangedPlayerApproach();
    // A running retreat is checked before it goes on; otherwise a new one may start. Both calls
    // leave a path to follow when they succeed.
    if (retreatActive ? ContinueRangedRetreat() : TryStartRangedRetreat()) {
      if (FollowPath()) return true;
      // The retreat path could not be followed, so it is dropped and the monster may still attack
      // in this same call.
      EndRangedRetreat(true);
    }
  } else if (retreatActive) {
    // The monster stopped being a keeper in the middle of a retreat, so the leftover path must not
    // steer it.
    EndRangedRetreat(true);
  }
  const bool schemeEight = IsSchemeEightActive();
  if (schemeEight && !onlyRanged) return SchemeEightActionHold().DecideSchemeEightAttacking();
  // True also comes back while the delay after the last attack runs, so the monster drops its path
  // and stands still between attacks.
  if (AttackAction()) {
    rangedHoldStartTime = -1.0f;
    path.clear();
    return false;
  }
  if (schemeEight) {
    CustomCharacter* target = targetCharacter.Get();
    // With a clear shot the monster holds its place, even though no attack started this time,
    // instead of walking closer.
    if (target && target->isAlive && CanShootSchemeEightAware(target)) return false;
  }
  return FollowPath();
}

bool EnemyAIController::IsTargetInMelee(CustomCharacter* target) {
  CustomCharacter* c = character.Get();
  if (onlyRanged || !c || !target || !target->isAlive) return false;
  if (!IsSchemeEightActive()) return c->InMeleeRange(target);
  return CustomUtils::IsWithinBasicMeleeReach(c, target, 0.0f) ||
         (CustomUtils::IsSchemeEightPetMeleePair(c, target) && IsSchemeEightEnemyBasicMeleeRange(target));
}

// The outcome is read from the character's flags, because StartAction may leave the charge waiting
// for its animation or already moving.
bool EnemyAIController::TryCharge() {
  CustomCharacter* c = character.Get();
  EnemyChargeAction* charge = chargeAction.Get();
  if (!c || !canCharge || !charge || !charge->CanUse()) return false;
  charge->StartAction();
  // A charge without a start animation is already running.
  return c->chargeRequested || c->movementStarted;
}

// Does the bookkeeping shared by blocks, strikes, casts, shots and charges. With attackPerformed
// false it changes nothing, so callers can pass on an outcome without testing it first.
bool EnemyAIController::CompleteSchemeEightAttackAction(bool attackPerformed, bool chargePerformed) {
  if (!attackPerformed) return false;
  CustomCharacter* c = character.Get();
  const bool blocks = c && (c->blockStarted || c->blocking);
  // A block is no attack, so it does not earn a ranged keeper its next retreat;
  // TryStartRangedRetreat asks for this flag.
  if (!blocks) attackedSinceRetreat = true;
  if (IsSchemeEightActive()) facingLocked = true;
  auto* hero = CustomCharacter::HeroOf(targetCharacter.Get());
  EnemyCharacter* monster = Character();
  if (hero && monster) {
    PlayerController* heroController = hero->Controller();
    // Under unified targeting the aggro choice only records the attack, and the attack-start
    // notice below records it too: recording it first would make every attacker look known
    // already, and the ambush turn would never come.
    const bool recordedByNotice = heroController && CustomUtils::UsesSchemeEightUnifiedTargeting(hero);
    // The hero turns on an attacker only when it could strike back at it from where it stands.
    if (!blocks && !recordedByNotice &&
        (!CustomConstants::SCHEME_EIGHT_AGGRO_RETARGET_ON_HIT || CustomUtils::IsSchemeEightMeleeTargetInRange(hero, monster)))
      CustomUtils::TrySelectSchemeEightAggroTarget(hero, monster);
    if (heroController) heroController->OnSchemeEightEnemyAttackStarted(monster);
  }
  // A charge skips this part, so attackStarted and the walk animation are left as the charge set
  // them.
  if (!chargePerformed) {
    if (c) c->attackStarted = true;
    EndWalkAnimation();
  }
  return true;
}

// Tries the actions in a fixed order and stops at the first that starts. In melee: block, long
// cooldown casts, other casts, strike. Out of melee: charge, long cooldown casts, shot, other
// casts, block. The strike from lastResort closes both.
bool EnemyAIController::AttackAction() {
  CustomCharacter* c = character.Get();
  CustomCharacter* target = targetCharacter.Get();
  if (!c) return false;
  // Waiting counts as acting: after an attack at 10.0 with a delay of 1.5, calls before 11.5
  // return true and nothing new starts.
  if (Now() - lastAttackTime < attackDelay) return true;
  const bool targetAlive = target && target->isAlive;

  // A monster turned too far from its living target may only charge, and only when the target is
  // out of melee reach. Casts, shots, blocks and strikes wait until it faces the target.
  if (IsSchemeEightActive() && targetAlive &&
      HorizontalAngleTo(*c, *target) > CustomConstants::SCHEME_EIGHT_ENEMY_FACING_GATE_DEGREES) {
    bool charged = false;
    if (!onlyRanged && !IsSchemeEightEnemyBasicMeleeRange(target) && !CustomUtils::IsWithinBasicMeleeReach(c, target, 0.0f))
      charged = TryCharge();
    CompleteSchemeEightAttackAction(charged, true);
    return charged;
  }

  // Chooses the last resort: a strike at a neighbour under free movement, else nothing.
  auto lastResort = [&] {
    // Starts as false so that the shared bookkeeping is skipped when no strike comes off.
    bool acted = false;
    // The free-movement monster geometry: a monster on a diagonal attack cell strikes from there.
    if (!onlyRanged && IsSchemeEightActive() && targetAlive && IsSchemeEightEnemyBasicMeleeRange(target) &&
        StartMeleeAttack(CustomConstants::SCHEME_EIGHT_ENEMY_ADJACENT_SPECIALS)) {
      AggroPetMeleeTarget();
      acted = true;
    }
    CompleteSchemeEightAttackAction(acted, false);
    return acted;
  };
  auto done = [&] { return CompleteSchemeEightAttackAction(true, false); };

  if (IsTargetInMelee(target)) {
    // ShouldBlock makes its own even roll only for a monster that is not rooted. The roll here
    // covers the rooted one, so each faces one such roll.
    if (ShouldBlock() && (!c->rooted || Probability::RollFifty()) && Block()) return done();
    // Long cooldown casts get the first chance, since they are seldom ready; the second call looks
    // at the rest.
    if (CastSpell(true, true) || CastSpell(true, false)) return done();
    if (StartMeleeAttack(true)) {
      AggroPetMeleeTarget();
      return done();
    }
    return lastResort();
  }

  if (TryCharge()) {
    CompleteSchemeEightAttackAction(true, true);
    return true;
  }
  if (CastSpell(false, true)) return done();
  if (hasRangedAttack && targetAlive) {
    bool shot = false;
    if (!IsSchemeEightActive() || onlyRanged) {
      // On the grid a monster that does not prefer shooting needs a reason: it waited last time,
      // it is rooted, or it wins the roll. The roll comes last and is made only if the other
      // reasons fail.
      shot = (lastTimeWaiting || c->rooted || rangedPreffered ||
              (rangedSometimes && Probability::Roll(CustomConstants::ENEMY_RANGED_SOMETIMES_PERCENT))) &&
             c->CanShoot(target) && RangedAttack(target);
    } else if (IsSchemeEightRangedAllowed() && Now() >= actionNextRangedProbeTime) {
      shot = RangedAttack(target);
      // A failed try puts off the next one, so the aim tests over all shooting components are not
      // repeated at each decision.
      if (!shot) actionNextRangedProbeTime = Now() + SCHEME_EIGHT_RANGED_PROBE_SECONDS;
    }
    if (shot) {
      // The wait has been answered with a shot, so it no longer favours shooting or blocking next
      // time.
      lastTimeWaiting = false;
      return done();
    }
  }
  if (CastSpell(false, false)) return done();
  if (ShouldBlock()) {
    // Out of melee a block needs a threat: the target must be able to shoot this monster while it
    // waits. A rooted monster blocks without that.
    const bool underFire =
        lastTimeWaiting && target &&
        (IsSchemeEightActive() ? target->CanShootWithinAngle(c, CustomConstants::SCHEME_EIGHT_ENEMY_SHOOTER_AIM_DEGREES)
                               : target->CanShoot(c));
    if ((c->rooted || underFire) && Block()) return done();
  }
  return lastResort();
}

// ---- Blocks ----

bool EnemyAIController::ShouldBlock() {
  CustomCharacter* c = character.Get();
  if (!canBlock || !c) return false;
  if (!c->rooted) {
    // Reaching the threshold is enough only for a monster that waited last time; one hit more is
    // enough for any. After that there is still an even roll.
    const bool enoughHits = hitReceivedCount > CustomConstants::ENEMY_BLOCK_ROLL_HITS ||
                            (hitReceivedCount == CustomConstants::ENEMY_BLOCK_ROLL_HITS && lastTimeWaiting);
    if (!enoughHits || !Probability::RollFifty()) return false;
  }
  CustomCharacter* target = targetCharacter.Get();
  // Reached by rooted monsters whatever their hit count, so for them facing the target is the only
  // test left.
  return target && CustomUtils::IsFacingTargetsFrontForBlock(&c->transform(), target);
}

bool EnemyAIController::Block() {
  CustomCharacter* c = character.Get();
  if (!c || !c->idle || c->movementStarted) return false;
  CustomCharacter* target = targetCharacter.Get();
  // The facing gate is repeated here, so a block cannot start turned away from a living target,
  // whoever calls.
  if (IsSchemeEightActive() && target && target->isAlive &&
      HorizontalAngleTo(*c, *target) > CustomConstants::SCHEME_EIGHT_ENEMY_FACING_GATE_DEGREES)
    return false;
  c->SetIdle(false);
  BlockStarted();
  c->SetBlocking(true);
  // Without a model the block still holds; only the animation is left out.
  if (CharacterModel* model = c->model.Get()) model->AnimationTrigger(model->A__BLOCK);
  return true;
}

void EnemyAIController::BlockEnded() {
  CustomController::BlockEnded();
  // Hits are counted anew after each block, so the next one has to be earned again.
  hitReceivedCount = 0;
}

// ---- Casts and shots ----

bool EnemyAIController::CastSpell(bool inMeleeRange, bool longerCooldownOnly) {
  CustomCharacter* c = character.Get();
  if (!c || !c->idle || c->movementStarted) return false;
  for (const auto& ref : castActions) {
    EnemyCastSpellAction* cast = ref.Get();
    // Each cast belongs to exactly one of the two groups, so calling with true and then false
    // looks at each component once.
    if (!cast || (cast->minimumRefreshTime >= CustomConstants::ENEMY_LONG_COOLDOWN_SECONDS) != longerCooldownOnly)
      continue;
    if (!cast->CanUse(inMeleeRange)) continue;
    // The first usable component wins, so the order in which they were collected is their
    // priority.
    cast->StartAction();
    return true;
  }
  return false;
}

bool EnemyAIController::RangedAttack(CustomCharacter* target) {
  CustomCharacter* c = character.Get();
  if (!c || !c->idle || c->movementStarted) return false;
  // Under free movement a shot must also get through to the target from where the monster faces.
  const bool schemeEight = IsSchemeEightActive();
  // The rotation is read once, so all components are judged from the same facing.
  const engine::Quat aim = c->transform().rotation();
  const auto projectileUsable = [&](EnemyShootProjectileAction* action) {
    return schemeEight ? IsSchemeEightProjectileActionUsable(action, target, aim) : action && action->CanUse();
  };
  const auto spellUsable = [&](EnemyShootSpellAction* action) {
    return schemeEight ? IsSchemeEightSpellActionUsable(action, target, aim) : action && action->CanUse();
  };
  // Each usable component replaces the pick with probability 1/k: a uniform pick over all.
  EnemyShootProjectileAction* pickedProjectile = nullptr;
  EnemyShootSpellAction* pickedSpell = nullptr;
  // Counts the usable components over both lists. With three, the first is picked for certain,
  // then survives with 1/2 and 2/3, which leaves 1/3 for each. Setting one pick clears the other,
  // so at most one action starts.
  int usable = 0;
  for (const auto& ref : projectileActions)
    if (EnemyShootProjectileAction* action = ref.Get(); projectileUsable(action))
      if (Probability::RandomFromRange(1, ++usable) == 1) pickedProjectile = action, pickedSpell = nullptr;
  for (const auto& ref : spellActions)
    if (EnemyShootSpellAction* action = ref.Get(); spellUsable(action))
      if (Probability::RandomFromRange(1, ++usable) == 1) pickedSpell = action, pickedProjectile = nullptr;
  if (pickedProjectile) {
    pickedProjectile->StartAction();
    return true;
  }
  if (pickedSpell) {
    pickedSpell->StartAction();
    return true;
  }
  return false;
}

// One ordinary shot on cooldown is enough for true. Shockwaves and novas are passed over, so their
// cooldowns do not count.
bool EnemyAIController::IsShotOnlyCoolingDown() {
  for (const auto& ref : projectileActions)
    if (EnemyShootProjectileAction* action = ref.Get();
        action && !dynamic_cast<EnemyShockwaveAction*>(action) && action->IsCoolingDown())
      return true;
  for (const auto& ref : spellActions)
    if (EnemyShootSpellAction* action = ref.Get();
        action && !dynamic_cast<EnemyShootSpellNovaAction*>(action) && action->IsCoolingDown())
      return true;
  return false;
}

// ---- The ranged keeper's retreat ----

bool EnemyAIController::IsRangedKeeper() const {
  // Bosses are left out, as are monsters that can shoot but do not prefer it.
  const CustomCharacter* c = character.Get();
  return CustomConstants::ENEMY_RANGED_KEEP_DISTANCE && c && !c->friendly && hasRangedAttack &&
         (onlyRanged || rangedPreffered) && !c->IsBossEnemy();
}

CellPtr EnemyAIController::HeroLookupCell(PlayerCharacter* hero) const {
  if (!hero) return nullptr;
  if (!IsSchemeEightActive()) return hero->GetCellPosition();
  // Under free movement the hero's cell is looked up from its position, not taken from the cell
  // the character reports.
  DataModel* grid = DataModel::InstanceIfSet();
  return grid ? grid->GetCellAtPosition(CustomCharacter::GetFreeMovementCellLookupPosition(hero->transform().position()))
              : nullptr;
}

void EnemyAIController::UpdateRangedPlayerApproach() {
  // Without the approach rule TryStartRangedRetreat does not read the approach time, so there is
  // nothing to track.
  if (!CustomConstants::ENEMY_RANGED_RETREAT_ONLY_WHEN_PLAYER_APPROACHED || !DataModel::InstanceIfSet()) return;
  auto* hero = CustomCharacter::HeroOf(targetCharacter.Get());
  if (!hero || !hero->isAlive) return;
  CellPtr own = OwnCell();
  CellPtr heroCell = HeroLookupCell(hero);
  if (!own || !heroCell) return;
  const bool schemeEight = IsSchemeEightActive();
  // Both distances are taken from the monster's present cell, so its own steps do not pass for an
  // approach. If the hero goes from 5 cells away to 4, the time is noted; a sideways step at equal
  // distance is not.
  if (retreatLastPlayerCell && !Cell::Same(retreatLastPlayerCell, heroCell) &&
      RangedCellDistance(own, heroCell, schemeEight) < RangedCellDistance(own, retreatLastPlayerCell, schemeEight))
    playerApproachedTime = Now();
  // Stored after steps away as well, so the next comparison starts from the hero's latest cell.
  retreatLastPlayerCell = heroCell;
}

bool EnemyAIController::TryStartRangedRetreat() {
  const float now = Now();
  DataModel* grid = DataModel::InstanceIfSet();
  CustomCharacter* c = character.Get();
  // At least one attack must lie between two retreats, which keeps the monster from only running.
  if (now < nextRetreatAllowedTime || !attackedSinceRetreat || !grid || !c) return false;
  if (c->rooted || c->stunned || c->frozen || c->confused || c->attackStarted || c->rangedAttackStarted ||
      c->movementStarted)
    return false;
  auto* hero = CustomCharacter::HeroOf(targetCharacter.Get());
  if (!hero || !hero->isAlive) return false;
  CellPtr own = OwnCell();
  CellPtr heroCell = HeroLookupCell(hero);
  if (!own || !heroCell) return false;
  const bool schemeEight = IsSchemeEightActive();
  if (RangedCellDistance(own, heroCell, schemeEight) > CustomConstants::ENEMY_RANGED_RETREAT_TRIGGER_CELLS) return false;
  // The approach must be recent and newer than the last retreat, so one approach cannot set off
  // two retreats. One noted at 8.0 is spent by a retreat started at 8.5.
  if (CustomConstants::ENEMY_RANGED_RETREAT_ONLY_WHEN_PLAYER_APPROACHED &&
      (now - playerApproachedTime > CustomConstants::ENEMY_RANGED_RETREAT_APPROACH_MEMORY_SECONDS ||
       playerApproachedTime <= lastRetreatStartTime))
    return false;
  if (IsPetNear(own, CustomConstants::ENEMY_RANGED_RETREAT_PET_BLOCK_CELLS)) return false;
  engine::Vec3 view = hero->transform().forward();
  view.y = 0.0f;
  // A hero looking straight up or down has no heading on the ground, and the view angles would
  // mean nothing.
  if (view.SqrMagnitude() < 1e-6f) return false;
  view = view.Normalized();

  ICellOccupied* self = c;
  // There is no null test here because the filters check the cell before they call this.
  auto isFree = [self](const Cell* cell) { return !cell->IsOccupiedByAnotherEntity(self); };
  const engine::Vec3 heroEye = hero->transform().position() + engine::Vec3{0.0f, kHeadHeight, 0.0f};
  engine::Transform* heroTransform = &hero->transform();
  // The ray runs at head height from the cell to the hero. A hit on something under the same root
  // transform as the hero is the hero itself and leaves the line clear.
  auto hasLine = [heroEye, heroTransform](const Cell* cell) {
    const engine::Vec3 from = cell->GetPos() + engine::Vec3{0.0f, kHeadHeight, 0.0f};
    engine::RaycastHit hit;
    if (!engine::Physics::Linecast(from, heroEye, hit, CustomUtils::GetDungeonMask())) return true;
    // The hero's own colliders do not count.
    const engine::Collider* collider = hit.collider.Get();
    return collider && &collider->transform().root() == &heroTransform->root();
  };
  schemeEightTraversalCache.clear();  // edge answers live for one search
  RetreatFilters f = BuildRangedRetreatFilters(own, heroCell, view, schemeEight, isFree, hasLine,
                                               schemeEight ? schemeEightTraversalCheck : nullptr, grid);
  Cell* selected = nullptr;
  bool usedSecondary = false;
  CardinalSearch::Path route =
      grid->FindBestReachablePath(own, CustomConstants::ENEMY_RANGED_RETREAT_SEARCH_LIMIT, f.preferred, f.secondary,
                                  1 << 20, f.score, f.traverse, selected, usedSecondary, true, nullptr, nullptr);
  if (!route.empty() && selected && (f.preferred(selected) || f.secondary(selected))) {
    path.assign(route.begin(), route.end());
    retreatActive = true;
    retreatTarget = hero;
    // The flag and the start time use up the attack and the approach that allowed this retreat.
    attackedSinceRetreat = false;
    lastRetreatStartTime = now;
    nextRetreatAllowedTime = now + CustomConstants::ENEMY_RANGED_RETREAT_COOLDOWN_SECONDS;
    // The chase target and the held action are dropped, so that neither is taken up again as if it
    // matched the new path.
    lastTargetPosition = nullptr;
    actionHoldKind = SchemeEightActionHoldKind::None;
    actionHoldTarget = nullptr;
    return true;
  }
  // A failed search sets a waiting time of its own, which spares the monster a full search at each
  // decision.
  nextRetreatAllowedTime = now + CustomConstants::ENEMY_RANGED_RETREAT_FAIL_COOLDOWN_SECONDS;
  return false;
}

// A change of target, the hero's death, a disabling state, a used up path or a companion close by
// ends the retreat. The path is cleared with it, so the caller can go straight on to an attack.
bool EnemyAIController::ContinueRangedRetreat() {
  CustomCharacter* c = character.Get();
  CustomCharacter* fleeing = retreatTarget.Get();
  const bool goesOn = c && fleeing && fleeing == targetCharacter.Get() && fleeing->isAlive && !c->rooted &&
                      !c->stunned && !c->frozen && !c->confused && !path.empty() &&
                      !IsPetNear(OwnCell(), CustomConstants::ENEMY_RANGED_RETREAT_PET_BLOCK_CELLS);
  if (!goesOn) EndRangedRetreat(true);
  return goesOn;
}

void EnemyAIController::EndRangedRetreat(bool clearPath) {
  // Without a running retreat this does nothing, so a path that belongs to a chase is not wiped.
  if (!retreatActive) return;
  retreatActive = false;
  retreatTarget = nullptr;
  // With clearPath false only the retreat state ends and the path stays for the caller to use.
  if (!clearPath) return;
  path.clear();
  lastTargetPosition = nullptr;
}

}  // namespace game
