// Free movement (control scheme 8): a melee monster does not walk onto its target's cell but to an
// attack cell, a cell from whose centre its basic melee reaches the target. The search spreads by
// route cost and takes a cell across a blocked diagonal corner only when it is clearly cheaper
// (and then may hit across that corner for a moment). When the cheap way is barred only by other
// monsters it queues behind them instead of walking a long detour.
#include "schemeeight/EnemySchemeEightMeleeRoutes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "characters/CustomCharacter.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "engine/physics/Physics.h"
#include "foundation/CustomUtils.h"
#include "foundation/Probability.h"
#include "schemeeight/SchemeEightMeleeReach.h"
#include "types/CustomConstants.h"

namespace game {

namespace {

// Drops the height, so the distances compared in this code are horizontal and a difference in
// floor level does not add to them.
engine::Vec3 Flat(engine::Vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

// Adds up a route with the search's own step costs. Two straight steps and one diagonal one cost
// 10 + 10 + 14 = 34. An empty route costs 0, so a caller must tell "already there" from "no route"
// by other means. With a null origin the first cell counts as a straight step.
int EnemySchemeEightMeleeRoutes::SchemeEightRouteCost(const Cell* origin, const Route& route) {
  int cost = 0;
  const Cell* previous = origin;
  for (const Cell* cell : route) {
    // Null cells and repeats are passed over without advancing the previous cell, so a route that
    // lists its origin first costs the same as one that does not.
    if (!cell || (previous && cell->IsSameCell(previous))) continue;
    cost += previous && CustomUtils::AreSchemeEightCellsDiagonal(previous, cell) ? CardinalSearch::DIAGONAL_COST
                                                                                 : CardinalSearch::STRAIGHT_COST;
    previous = cell;
  }
  return cost;
}

// Hands out the attack cell stored by the last adopted route, as long as the situation it was
// searched for still holds: same target, same target cell, and the target no farther from its
// recorded place than the allowed distance. Null means that a new search is needed.
CellPtr EnemySchemeEightMeleeRoutes::GetSchemeEightMeleePathTarget() {
  CustomCharacter* target = ai_->targetCharacter.Get();
  if (ai_->IsSchemeEightActive() && target && ai_->schemeEightMeleeApproachTarget.Get() == target &&
      Cell::Same(target->GetCellPosition(), ai_->schemeEightMeleeApproachTargetCell) &&
      ai_->IsDiagonalSideFree(ai_->schemeEightMeleeApproachDestination) &&
      Flat(target->transform().position() - ai_->schemeEightMeleeApproachTargetPosition).SqrMagnitude() <=
          CustomConstants::SCHEME_EIGHT_ENEMY_TARGET_MOVED_SQR)
    return ai_->schemeEightMeleeApproachDestination;
  // Forgetting the cell matters when the target steps away and comes back: the comparisons above
  // could then match again and revive an outdated destination.
  ai_->schemeEightMeleeApproachDestination = nullptr;
  return nullptr;
}

// Runs one search and fills the three output values. The chosen cell may be one that does not
// attack, because the search can settle for a near cell; callers that need to know must test it
// again, as the queue decision does.
EnemyAIController::Route EnemySchemeEightMeleeRoutes::SearchSchemeEightMeleeRoute(DataModel& dataModel, CellPtr origin,
                                                                                  engine::Vec3 targetPosition,
                                                                                  CellPtr& bestDestination,
                                                                                  bool& usedCornerCell,
                                                                                  CellPtr& geometryTargetCell) {
  bestDestination = nullptr;
  usedCornerCell = false;
  geometryTargetCell = nullptr;
  ai_->schemeEightTraversalCache.clear();  // edge answers live for one search
  ai_->schemeEightMeleeReachCache.clear();
  // Brings moved transforms into the physics world once, before the edge and reach tests of this
  // search.
  engine::Physics::SyncTransforms();
  CustomCharacter* monster = ai_->character.Get();
  CustomCharacter* target = ai_->targetCharacter.Get();
  float radius = 0.0f;
  // When no radius can be found, the distance check is switched off and every cell offered goes
  // through the full reach test.
  const bool bounded = CustomUtils::TryGetSchemeEightMeleeSearchRadius(monster, target, radius);
  // The neighbouring cells are always tested, whatever the reach bound.
  const float boundSqr = std::max(radius * radius, s8reach::SchemeEightAdjacentMeleeReachSquared);
  // Answers whether the melee reaches from a cell, remembering the answer in two bits per mode:
  // one for "known", one for "reaches". Without corner they are bits 0 and 1, with corner bits 2
  // and 3. A hit across a corner stores (1 | 2) << 2 = 12, read back as 12 >> 2 = 3, known and
  // reaching. A miss without corner stores 1: known, but not reaching.
  const AttackCellTest canAttackFromCell = [this, monster, target, targetPosition, bounded, boundSqr](
                                               const Cell* cell, bool allowCorner) {
    if (!cell) return false;
    // A cheap rejection before the cache and the reach test. It needs no cache entry, since the
    // distance is quickly computed again.
    if (bounded && Flat(cell->position - targetPosition).SqrMagnitude() > boundSqr) return false;
    const int shift = allowCorner ? 2 : 0;
    if (const std::uint16_t word = ai_->schemeEightMeleeReachCache.Get(*cell); (word >> shift) & 1)
      return ((word >> (shift + 1)) & 1) != 0;
    const bool reaches = ai_->IsSchemeEightMeleeCellInRange(monster, target, ai_->GetSchemeEightCellPosition(cell),
                                                            std::optional<bool>(allowCorner));
    // The bits are OR-ed in so that the answer for the other mode, kept in the same word,
    // survives.
    ai_->schemeEightMeleeReachCache.Word(*cell) |= static_cast<std::uint16_t>((1u | (reaches ? 2u : 0u)) << shift);
    return reaches;
  };
  CellPtr geometryCell = nullptr;
  if (CustomConstants::SCHEME_EIGHT_ENEMY_NO_CORNER_DIAGONAL_ATTACK)
    geometryCell = dataModel.GetCellAtPosition(CustomCharacter::GetFreeMovementCellLookupPosition(targetPosition));
  // Stays null when corner attacks are not restricted by the setting. Then there is no secondary
  // predicate either, and no cell is picked for its corner.
  geometryTargetCell = geometryCell;

  const CardinalSearch::CellPredicate preferred = [&](const Cell* cell) { return canAttackFromCell(cell, false); };
  CardinalSearch::CellPredicate secondary;
  if (geometryCell)
    secondary = [&](const Cell* cell) {
      // The secondary choice is limited to cells diagonal to the target's cell with a blocked
      // corner, and there the reach is tested with the corner allowed.
      return CustomUtils::IsSchemeEightCornerBlockedDiagonal(&dataModel, cell, geometryCell) &&
             canAttackFromCell(cell, true);
    };
  const CardinalSearch::ScoreFunction nearest = [targetPosition](const Cell* cell) {
    return Flat(cell->position - targetPosition).SqrMagnitude();
  };
  const CustomCharacter* self = ai_->character.Get();
  // Stepping diagonally past a standing enemy is granted to hostile monsters alone; for a friendly
  // one the empty predicate below is passed instead.
  const bool passBeside = CustomConstants::SCHEME_EIGHT_ENEMY_DIAGONAL_PAST_STANDING_ENEMY && self && !self->friendly;
  static const CardinalSearch::SidePredicate kNoSidePassing;
  Cell* selected = nullptr;
  bool usedSecondary = false;
  // The preferred test comes with the secondary one and the extra cost up to which a detour to a
  // preferred cell is still accepted. The node limit is twice the usual one, as the search has
  // many possible goals instead of one.
  CardinalSearch::Path found = dataModel.FindBestReachablePath(
      origin, 2 * CardinalSearch::NODE_SEARCH_LIMIT, preferred, secondary,
      CustomConstants::SCHEME_EIGHT_ENEMY_CORNER_DETOUR_MAX_EXTRA_COST, nearest, ai_->schemeEightTraversalCheck,
      selected, usedSecondary, true, ai_->DoorPass(), passBeside ? ai_->schemeEightPassSideCheck : kNoSidePassing);
  // With no cell selected the monster's own cell becomes the destination, so the caller gets a
  // cell to stand on rather than null whenever the origin is set.
  bestDestination = selected ? selected : origin;
  usedCornerCell = usedSecondary;
  Route route(found.begin(), found.end());
  // The found route is only a proposal: the queue decision may swap the route, the destination and
  // the corner flag together.
  return QueueInsteadOfSchemeEightDetour(dataModel, origin, targetPosition, std::move(route), bestDestination,
                                         usedCornerCell, canAttackFromCell);
}

// Compares the found route with one that ignores the other monsters. If that one is enough
// cheaper, or the found route does not lead to an attack at all, it is cut off in front of the
// first monster on it and returned. In all other cases the given route comes back and the
// destination and corner flag stay as they were.
EnemyAIController::Route EnemySchemeEightMeleeRoutes::QueueInsteadOfSchemeEightDetour(
    DataModel& dataModel, CellPtr origin, engine::Vec3 targetPosition, Route route, CellPtr& destination,
    bool& usedCornerCell, const AttackCellTest& canAttackFromCell) {
  CustomCharacter* target = ai_->targetCharacter.Get();
  if (!ai_->IsDetourQueueCandidate() || !origin || !target) return route;
  CellPtr targetCell = target->GetCellPosition();
  const bool routeAttacks = destination && canAttackFromCell(destination, usedCornerCell);
  const int cost = SchemeEightRouteCost(origin, route);
  // A route is kept early only if it is both cheap and ends where the monster can strike. A cheap
  // route that ends short of an attack goes on to the comparison.
  if (cost <= CustomConstants::SCHEME_EIGHT_ENEMY_SHORT_ATTACK_ROUTE_COST && routeAttacks) return route;

  // The route it would walk if the other monsters were not there.
  const CardinalSearch::CellPredicate attackCell = [&](const Cell* cell) {
    // The target's own cell is ruled out as a goal here and as a step below, so the free route
    // ends beside the target.
    return !cell->IsSameCell(targetCell) && canAttackFromCell(cell, false);
  };
  const CardinalSearch::ScoreFunction nearest = [targetPosition](const Cell* cell) {
    return Flat(cell->position - targetPosition).SqrMagnitude();
  };
  const CardinalSearch::TraversePredicate notOntoTarget = [targetCell](const Cell*, const Cell* to) {
    return !to->IsSameCell(targetCell);
  };
  Cell* queueCell = nullptr;
  bool unusedSecondary = false;
  // Here the target's cell is the one barrier passed in as an edge test. There is no secondary
  // goal, so a corner attack is not considered for the queue.
  const CardinalSearch::Path free = dataModel.FindBestReachablePath(
      origin, 2 * CardinalSearch::NODE_SEARCH_LIMIT, attackCell, nullptr, std::numeric_limits<int>::max(), nearest,
      notOntoTarget, queueCell, unusedSecondary, false, nullptr, nullptr);
  // The search may end at a merely near cell. Queueing towards a place that gives no attack would
  // gain nothing.
  if (!queueCell || !canAttackFromCell(queueCell, false)) return route;
  const Route freeRoute(free.begin(), free.end());
  // An attacking route is given up only for a real saving. With a route of 94 and a free route of
  // 40, the monster queues if the required saving is below 54. A route that cannot attack is not
  // protected by this test.
  if (routeAttacks &&
      !(SchemeEightRouteCost(origin, freeRoute) + CustomConstants::SCHEME_EIGHT_ENEMY_QUEUE_MIN_SAVING < cost))
    return route;

  CellPtr blocking = nullptr;
  Route cut = ai_->TruncateBeforeOccupied(
      dataModel, origin, freeRoute,
      [this, targetCell](const Cell* cell) { return ai_->IsHeldByAnotherMonster(cell, targetCell); }, blocking);
  // Nobody stands on the free route, so something else made the real route longer. That search
  // skipped the usual edge checks, so its route must not be walked.
  if (!blocking) return route;
  // Asked last, because the call also runs the queue clock, which should count only when the
  // monster would really queue.
  if (CustomConstants::SCHEME_EIGHT_ENEMY_QUEUE_GIVES_UP_BEHIND_SHOOTER &&
      ShouldGiveUpQueueBehindShooter(blocking, routeAttacks))
    return route;
  // It walks up to the monster in front and waits; the next replan tries again.
  destination = cut.empty() ? origin : cut.back();
  // The corner belonged to the discarded route. Left set, it would give the corner permission to a
  // monster that is only waiting in line.
  usedCornerCell = false;
  return cut;
}

// Finds who holds a cell: first the character standing on it, then the monster that has reserved
// it and may still be on its way. An occupant that is not a character fails the cast and falls
// through to the reservation.
CustomCharacter* EnemySchemeEightMeleeRoutes::GetSchemeEightCellBlocker(const Cell* cell) {
  if (!cell) return nullptr;
  if (auto* occupant = dynamic_cast<CustomCharacter*>(cell->GetOccupiedEntity())) return occupant;
  const EnemyAIController* owner = EnemyAIController::GetSchemeEightCellReservationOwner(cell);
  return owner ? owner->character.Get() : nullptr;
}

// A hostile monster that shoots by preference or has nothing else. Such a blocker may stand in
// place for long, so a queue behind it gets a time limit.
bool EnemySchemeEightMeleeRoutes::IsSchemeEightRangedHolder() const {
  const CustomCharacter* c = ai_->character.Get();
  return c && !c->friendly && ai_->hasRangedAttack && (ai_->onlyRanged || ai_->rangedPreffered);
}

// Forgets the queue. The start time may keep its old value, because with no blocker remembered the
// next shooter in the way does not match and starts the clock afresh.
void EnemySchemeEightMeleeRoutes::ResetQueueLimit() {
  ai_->queueBlocker = nullptr;
  ai_->queueBlockerCell = nullptr;
  ai_->queueTarget = nullptr;
  ai_->queueGaveUp = false;
  ai_->queueLastSeen = -100.0f;
}

// Limits the wait behind one shooter. The clock starts when this blocker is first met and goes on
// while blocker, its cell and the target stay the same and the calls come close enough together.
// True means that the longer attacking route should be walked instead.
bool EnemySchemeEightMeleeRoutes::ShouldGiveUpQueueBehindShooter(const Cell* blockedCell, bool routeAttacks) {
  CustomCharacter* blocker = GetSchemeEightCellBlocker(blockedCell);
  const EnemyAIController* blockerAi = blocker ? CustomController::EnemyAIOf(blocker->controller.Get()) : nullptr;
  if (!blocker || blocker == ai_->character.Get() || blocker->friendly || !blockerAi ||
      !EnemySchemeEightMeleeRoutes(*blockerAi).IsSchemeEightRangedHolder() ||
      ai_->currentState != EnemyAIController::State::ATTACKING) {
    ResetQueueLimit();
    return false;
  }
  const float now = ai_->Now();
  CustomCharacter* target = ai_->targetCharacter.Get();
  CellPtr blockerCell = blocker->GetCellPosition();
  // Any change here begins a new wait. The gap test catches a monster that stopped queueing for a
  // while and returns later, whose old start time would otherwise make it give up at once.
  if (now - ai_->queueLastSeen > ai_->SCHEME_EIGHT_QUEUE_LIMIT_GAP_SECONDS || ai_->queueTarget.Get() != target ||
      ai_->queueBlocker.Get() != blocker || !blockerCell || !Cell::Same(blockerCell, ai_->queueBlockerCell)) {
    ai_->queueBlocker = blocker;
    ai_->queueBlockerCell = blockerCell;
    ai_->queueTarget = target;
    ai_->queueSince = now;
    ai_->queueGaveUp = false;
  }
  ai_->queueLastSeen = now;
  // Once given up, the decision holds for this same wait, so the monster does not swing between
  // queue and detour at each replan. It still queues whenever the detour offers no attack.
  if (ai_->queueGaveUp) return routeAttacks;
  // Without an attacking alternative it keeps queueing.
  if (!routeAttacks) return false;
  // The clock also runs while no attacking detour exists. If one appears after the limit has
  // passed, it is taken at the next call without a further wait.
  if (now - ai_->queueSince < CustomConstants::SCHEME_EIGHT_ENEMY_QUEUE_GIVE_UP_SECONDS) return false;
  ai_->queueGaveUp = true;
  return true;
}

// Notes for which target, place and cell the search was made, and whether the attack still fails
// from the chosen cell. IsSchemeEightApproachBlocked later compares the present situation with
// this note.
void EnemySchemeEightMeleeRoutes::RecordSchemeEightApproachSearch(CellPtr targetCell, engine::Vec3 targetPosition,
                                                                  CellPtr destination) {
  CustomCharacter* target = ai_->targetCharacter.Get();
  ai_->approachBlockedTarget = target;
  ai_->approachBlockedTargetCell = targetCell;
  ai_->approachBlockedTargetPosition = targetPosition;
  ai_->approachBlockedDestination = destination;
  ai_->approachBlocked = !destination || !target ||
                         !ai_->IsSchemeEightMeleeCellInRange(
                             ai_->character.Get(), target, ai_->GetSchemeEightCellPosition(destination), std::nullopt);
}

// The stored verdict counts only while the monster stands still on the recorded destination and
// the target has not moved on. Any difference makes the answer false without the flag having to be
// cleared.
bool EnemySchemeEightMeleeRoutes::IsSchemeEightApproachBlocked() const {
  CustomCharacter* target = ai_->targetCharacter.Get();
  const CustomCharacter* c = ai_->character.Get();
  if (!ai_->approachBlocked || !target || target != ai_->approachBlockedTarget.Get() ||
      !ai_->approachBlockedDestination || !c || c->movementStarted)
    return false;
  return Cell::Same(target->GetCellPosition(), ai_->approachBlockedTargetCell) &&
         Flat(target->transform().position() - ai_->approachBlockedTargetPosition).SqrMagnitude() <=
             CustomConstants::SCHEME_EIGHT_ENEMY_TARGET_MOVED_SQR &&
         Cell::Same(ai_->OwnCell(), ai_->approachBlockedDestination);
}

namespace {

// Whether the character may search a melee route now (the shared gates of replan and improve).
bool MaySearchMeleeRoute(const CustomCharacter* c, const CustomCharacter* target, bool onlyRanged) {
  // A monster in the middle of a step is refused, so its route is not exchanged while it is
  // between two cells.
  return c && !onlyRanged && target && target->isAlive && !c->rooted && !c->movementStarted;
}

// A route searched by a replan or an improvement, with the target's cell and place it was
// searched for.
struct FoundMeleeRoute {
  EnemySchemeEightMeleeRoutes::Route route;
  CellPtr chosen = nullptr;
  // The cell the route may strike across a corner at; none when it needs no corner.
  CellPtr cornerCell = nullptr;
  CellPtr targetCell = nullptr;
  engine::Vec3 targetPosition{};
};

// The search towards the target as it stands now.
FoundMeleeRoute SearchMeleeRouteToTarget(EnemySchemeEightMeleeRoutes& routes, DataModel& grid, CellPtr origin,
                                         CustomCharacter& target) {
  // Cell and position are read once, before the search, so that the record made on adoption
  // describes the same situation the search worked with.
  FoundMeleeRoute found;
  found.targetCell = target.GetCellPosition();
  found.targetPosition = target.transform().position();
  CellPtr geometryCell = nullptr;
  bool usedCorner = false;
  found.route =
      routes.SearchSchemeEightMeleeRoute(grid, origin, found.targetPosition, found.chosen, usedCorner, geometryCell);
  // The geometry cell is filled in even when a plain attack cell won. Copying it unconditionally
  // would grant a corner hit that the route does not need.
  if (usedCorner) found.cornerCell = geometryCell;
  return found;
}

// A replan or an improvement takes its route: the corner permission, the record of the search
// and the remembered approach.
void AdoptSchemeEightMeleeRoute(EnemyAIController& ai, FoundMeleeRoute found) {
  // The call is made with null too, so the permission is decided anew with every adopted route.
  ai.SetSchemeEightCornerAttackAllowance(found.cornerCell);
  ai.path = std::move(found.route);
  ai.SchemeEightMeleeRoutes().RecordSchemeEightApproachSearch(found.targetCell, found.targetPosition, found.chosen);
  // These values are what GetSchemeEightMeleePathTarget checks later; they must change together
  // with the path, or the old destination would be paired with the new target place.
  ai.schemeEightMeleeApproachDestination = found.chosen;
  ai.schemeEightMeleeApproachTargetCell = found.targetCell;
  ai.schemeEightMeleeApproachTarget = ai.targetCharacter;
  ai.schemeEightMeleeApproachTargetPosition = found.targetPosition;
  // Holds the attack cell, not the cell of the target.
  ai.lastTargetPosition = found.chosen;
}

}  // namespace

// Searches afresh once the replan time is reached and takes the result whatever it is, even an
// empty route. True therefore says that a search was made, not that the target can be reached.
bool EnemySchemeEightMeleeRoutes::TryReplanSchemeEightMeleePosition() {
  CustomCharacter* c = ai_->character.Get();
  CustomCharacter* target = ai_->targetCharacter.Get();
  if (!ai_->IsSchemeEightActive() || !MaySearchMeleeRoute(c, target, ai_->onlyRanged)) return false;
  const float now = ai_->Now();
  if (now < ai_->schemeEightNextMeleeRepathTime || ai_->ShouldHoldForApproachingPet()) return false;
  DataModel* grid = DataModel::InstanceIfSet();
  if (!grid) return false;
  // Set before the own cell is checked, so a monster without a cell also waits out the interval
  // instead of trying again at once.
  ai_->schemeEightNextMeleeRepathTime = now + CustomConstants::SCHEME_EIGHT_ENEMY_MELEE_REPLAN_SECONDS;
  CellPtr origin = ai_->OwnCell();
  if (!origin) return false;
  AdoptSchemeEightMeleeRoute(*ai_, SearchMeleeRouteToTarget(*this, *grid, origin, *target));
  return true;
}

// Looks for a cheaper route while the monster is already walking one of at least three cells.
// Unlike a replan, it leaves the current route alone unless the new one saves enough.
bool EnemySchemeEightMeleeRoutes::TryImproveSchemeEightMeleeRoute() {
  CustomCharacter* c = ai_->character.Get();
  CustomCharacter* target = ai_->targetCharacter.Get();
  if (!ai_->IsSchemeEightActive() || !MaySearchMeleeRoute(c, target, ai_->onlyRanged) || ai_->path.size() < 3)
    return false;
  const float now = ai_->Now();
  if (now < ai_->schemeEightNextRouteImproveTime || ai_->ShouldHoldForApproachingPet()) return false;
  DataModel* grid = DataModel::InstanceIfSet();
  CellPtr origin = ai_->OwnCell();
  if (!grid || !origin) return false;
  EnemyAIController::RuntimeState& shared = ai_->Shared();
  const int frame = engine::Runtime::Current().frameCount();
  // One improvement search per frame is shared by the controllers. A monster turned away here has
  // not had its own time moved, so it may ask again next frame.
  if (shared.schemeEightLastRouteImproveFrame == frame) return false;
  shared.schemeEightLastRouteImproveFrame = frame;
  // The random part spreads the searches: the next one falls between the minimum and the minimum
  // plus the spread, so monsters that started together drift apart.
  ai_->schemeEightNextRouteImproveTime = now + CustomConstants::SCHEME_EIGHT_ENEMY_ROUTE_IMPROVE_MIN_SECONDS +
                                         CustomConstants::SCHEME_EIGHT_ENEMY_ROUTE_IMPROVE_SPREAD_SECONDS *
                                             static_cast<float>(Probability::rnd().NextDouble());
  // Even if the route is rejected below, this search has cleared the caches and may have advanced
  // the queue clock.
  FoundMeleeRoute found = SearchMeleeRouteToTarget(*this, *grid, origin, *target);
  // An empty route costs 0 and would look like the greatest saving of all, so it is sorted out
  // before the comparison.
  if (found.route.empty() || !found.chosen) return false;
  // With 54 left on the present path and 44 on the new one the saving is 10, enough only if the
  // required minimum is 10 or less. This keeps the monster from switching between nearly equal
  // routes.
  if (SchemeEightRouteCost(origin, ai_->path) - SchemeEightRouteCost(origin, found.route) <
      ai_->SCHEME_EIGHT_ROUTE_IMPROVE_MIN_SAVING)
    return false;
  AdoptSchemeEightMeleeRoute(*ai_, std::move(found));
  return true;
}

// ---- The controller's side: the collaborator bound to it, and the forwards other folders call ----

EnemySchemeEightMeleeRoutes EnemyAIController::SchemeEightMeleeRoutes() { return EnemySchemeEightMeleeRoutes(*this); }
// The collaborator holds nothing but a pointer to the controller, so one made for a single call
// loses no state.
CellPtr EnemyAIController::GetSchemeEightMeleePathTarget() {
  return SchemeEightMeleeRoutes().GetSchemeEightMeleePathTarget();
}
bool EnemyAIController::TryReplanSchemeEightMeleePosition() {
  return SchemeEightMeleeRoutes().TryReplanSchemeEightMeleePosition();
}
bool EnemyAIController::TryImproveSchemeEightMeleeRoute() {
  return SchemeEightMeleeRoutes().TryImproveSchemeEightMeleeRoute();
}
int EnemyAIController::SchemeEightRouteCost(const Cell* origin, const Route& route) {
  return EnemySchemeEightMeleeRoutes::SchemeEightRouteCost(origin, route);
}
CustomCharacter* EnemyAIController::GetSchemeEightCellBlocker(const Cell* cell) {
  return EnemySchemeEightMeleeRoutes::GetSchemeEightCellBlocker(cell);
}
bool EnemyAIController::IsSchemeEightApproachBlocked() const {
  return EnemySchemeEightMeleeRoutes(*this).IsSchemeEightApproachBlocked();
}

}  // namespace game
