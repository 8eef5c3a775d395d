// The patrol around the spawn cell, one neighbouring cell at a time with a preference for going
// on ahead, and the wandering of a confused monster, which turns around whenever it can.
#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/CustomCharacter.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyAIController.h"
#include "foundation/Probability.h"

namespace game {

namespace {

// Out of combat and not confused, a neighbour must stay within the patrol square around the
// spawn cell (rounded world coordinates, along each axis).
bool WithinPatrol(const CustomCharacter& c, const Cell& neighbour, int patrolDistance) {
  // A fighting or confused monster may leave the square, and so may one without a spawn cell,
  // since there is nothing to measure from.
  if (c.confused || c.inCombat) return true;
  const Cell* spawn = c.spawnPosition;
  if (!spawn) return true;
  // Each axis is tested by itself, limit included: with a distance of 2 and the spawn at (10, 10),
  // a neighbour at (12, 8) passes and one at (13, 10) does not.
  return std::fabs(neighbour.GetPosX() - spawn->GetPosX()) <= static_cast<float>(patrolDistance) &&
         std::fabs(neighbour.GetPosZ() - spawn->GetPosZ()) <= static_cast<float>(patrolDistance);
}

}  // namespace

namespace {

using Neighbour = Cell* (DataModel::*)(CustomCharacter*) const;

Cell* NeighbourOf(CustomCharacter* c, Neighbour neighbour) {
  DataModel* grid = DataModel::InstanceIfSet();
  return c && grid ? (grid->*neighbour)(c) : nullptr;
}

}  // namespace

// The null test must come first: a cell is found only when the character exists, so a found cell
// also covers both dereferences that follow.
bool EnemyAIController::CanPatrolForward() {
  CellPtr n = NeighbourOf(character.Get(), &DataModel::GetForwardCell);
  return n && WithinPatrol(*character.Get(), *n, patrolDistance) && CanMoveForward();
}

bool EnemyAIController::CanPatrolLeft() {
  CellPtr n = NeighbourOf(character.Get(), &DataModel::GetLeftCell);
  return n && WithinPatrol(*character.Get(), *n, patrolDistance) && CanStrafeLeft();
}

bool EnemyAIController::CanPatrolRight() {
  CellPtr n = NeighbourOf(character.Get(), &DataModel::GetRightCell);
  return n && WithinPatrol(*character.Get(), *n, patrolDistance) && CanStrafeRight();
}

bool EnemyAIController::CanPatrolBack() {
  CellPtr n = NeighbourOf(character.Get(), &DataModel::GetBackwardCell);
  return n && WithinPatrol(*character.Get(), *n, patrolDistance) && CanMoveBackward();
}

void EnemyAIController::SetDestinationForward() { AppendDestination(NeighbourOf(character.Get(), &DataModel::GetForwardCell)); }
void EnemyAIController::SetDestinationLeft() { AppendDestination(NeighbourOf(character.Get(), &DataModel::GetLeftCell)); }
void EnemyAIController::SetDestinationRight() { AppendDestination(NeighbourOf(character.Get(), &DataModel::GetRightCell)); }

// FollowPath cannot step to a cell behind; it answers with a quarter turn, and later calls turn
// again or step.
void EnemyAIController::SetDestinationBack() {
  EndWalkAnimation();
  AppendDestination(NeighbourOf(character.Get(), &DataModel::GetBackwardCell));
}

// Keeps destination equal to the last route entry. A missing neighbour changes neither. The cell
// is appended, so an entry for the cell just reached may still stand in front; FollowPath drops
// it.
void EnemyAIController::AppendDestination(CellPtr cell) {
  if (!cell) return;
  destination = cell;
  path.push_back(cell);
}

bool EnemyAIController::Patrol() {
  currentState = State::PATROLLING;
  if (IsSchemeEightActive()) return PatrolSchemeEight();
  CustomCharacter* c = character.Get();
  if (!c) return false;
  const bool forward = CanPatrolForward(), left = CanPatrolLeft(), right = CanPatrolRight(), back = CanPatrolBack();
  // Forgetting a reached destination lets this same call choose the next one.
  if (destination && Cell::Same(destination, c->GetCellPosition())) destination = nullptr;
  // A choice under way is kept. Without this, the dice would be rolled again between the quarter
  // turns that lead to one cell.
  if (destination && !path.empty()) return FollowPath();
  if (forward) {
    if ((!left && !right) || Probability::Roll(FORWARD_CHANCE_PERCENT))
      SetDestinationForward();
    else if (left && right)
      Probability::RollFifty() ? SetDestinationRight() : SetDestinationLeft();
    else
      left ? SetDestinationLeft() : SetDestinationRight();
  } else if (left && right) {
    // With the way ahead closed and both sides open, a coin decides. Going back is considered only
    // when the other three ways are closed.
    Probability::RollFifty() ? SetDestinationRight() : SetDestinationLeft();
  } else if (left) {
    SetDestinationLeft();
  } else if (right) {
    SetDestinationRight();
  } else if (back) {
    SetDestinationBack();
  } else {
    // Walled in on all four sides: home, and out of combat when nobody fights any more.
    setCurrentState(State::RETURNING);
    if (CharacterManager::IsInstanceSet() && !CharacterManager::Instance().AreEnemiesAttackingOrSearchingForPlayer())
      if (PlayerCharacter* hero = Player()) hero->SetInCombat(false);
  }
  // When walled in, no cell was appended, so this works with whatever route is left.
  return FollowPath();
}

bool EnemyAIController::Confusion() {
  // The route is emptied on each call, so the cell appended below is its only entry and the choice
  // is made afresh each time.
  path.clear();
  currentState = State::PATROLLING;
  CustomCharacter* c = character.Get();
  if (!c) return false;
  const bool back = CanPatrolBack(), forward = CanPatrolForward(), left = CanPatrolLeft(), right = CanPatrolRight();
  if (destination && Cell::Same(destination, c->GetCellPosition())) destination = nullptr;
  // Back comes first, then forward. With both sides open right wins without a roll, unlike in
  // Patrol.
  if (back)
    SetDestinationBack();
  else if (forward)
    SetDestinationForward();
  else if (left && !right)
    SetDestinationLeft();
  else if (right)
    SetDestinationRight();
  // FollowPath refuses a confused monster that has no target, so the chosen cell is then not
  // walked to.
  return FollowPath();
}

// A target of its own side is dropped once neither of the two is confused; a target that is still
// confused is kept. Emptying the route is enough to make Patrol choose again, even if destination
// is still set.
void EnemyAIController::EndConfusion() {
  CustomCharacter* self = character.Get();
  CustomCharacter* target = targetCharacter.Get();
  if (self && target && target->friendly == self->friendly && !target->confused && !self->confused)
    targetCharacter = nullptr;
  path.clear();
  currentState = State::PATROLLING;
}

}  // namespace game
