// What the character faces on the grid, melee reach, and whether a charge forward would land.
#include "characters/CharacterManager.h"
#include "characters/CustomCharacter.h"
#include "characters/CustomController.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/CustomLevel.h"
#include "dungeon/DataModel.h"
#include "dungeon/LevelManager.h"
#include "enemies/EnemyAIController.h"
#include "engine/physics/Physics.h"
#include "foundation/CustomUtils.h"
#include "world/CustomDestructable.h"
#include "world/CustomInteractable.h"

namespace game {

namespace {

// A missing grid or a null cell gives null, so callers can chain calls and let a walk along the
// grid end at its edge.
Cell* Neighbour(const Cell* cell, Orientation facing) {
  DataModel* grid = DataModel::InstanceIfSet();
  return grid && cell ? grid->GetNeighbourCell(cell, facing) : nullptr;
}

// Plain floor never carries an interactable.
CustomInteractable* InteractableOn(const Cell* cell) {
  if (!cell || cell->cellType == CellType::NORMAL || !LevelManager::IsInstanceSet()) return nullptr;
  const CustomLevel* level = LevelManager::Instance().dungeonLevel.Get();
  return level ? level->GetInteractableCell(cell) : nullptr;
}

// The charge ray runs at knee height, below overhanging props.
constexpr float kChargeRayHeight = 0.5f;

}  // namespace

// Works from lastCellPosition and orientation, so both must be up to date before the call.
void CustomCharacter::SetFacingObjects() {
  facingCell = Neighbour(lastCellPosition, orientation);
  facingInteractable = InteractableOn(facingCell);
  // The upcoming object is forgotten only at rest. During a step or turn it stays, because
  // IsFacingCellInteractablePreventAttack falls back on it.
  if (idle && !movementStarted && !turning) nextFacingInteractable = nullptr;
}

void CustomCharacter::SetNextFacingObjects() {
  // A turn on the spot keeps the cell but changes the orientation, and a straight step does the
  // reverse; either one means the object faced now is about to be left behind.
  const bool leavesCell = targetCellPosition && !targetCellPosition->IsSameCell(lastCellPosition);
  if (leavesCell || targetOrientation != orientation) facingInteractable = nullptr;
  // Looks one cell past the target. On a step from cell A to cell B this is the cell after B,
  // which will be faced on arrival.
  nextFacingCell = Neighbour(targetCellPosition, targetOrientation);
  nextFacingInteractable = InteractableOn(nextFacingCell);
}

// Overwrites facingCell with the cell in the given direction but leaves facingInteractable alone,
// so the two may differ until SetFacingObjects runs again.
CustomInteractable* CustomCharacter::GetFacingInteractable(Orientation facing) {
  facingCell = Neighbour(GetCellPosition(), facing);
  return InteractableOn(facingCell);
}

bool CustomCharacter::IsFacingCellInteractable() const {
  CustomInteractable* faced = facingInteractable.Get();
  return faced && faced->IsInteractable();
}

bool CustomCharacter::IsFacingCellInteractablePreventAttack() const {
  // The object faced now has the last word, even when it allows the attack. The upcoming one is
  // asked only when there is none, as after SetNextFacingObjects has cleared it.
  if (CustomInteractable* faced = facingInteractable.Get()) return faced->ShouldPreventAttack();
  CustomInteractable* next = nextFacingInteractable.Get();
  return next && next->ShouldPreventAttack();
}

// Asks the forward collider and not the grid, so the answer follows the collider's real position
// even in the middle of a step. Without a controller it is false.
bool CustomCharacter::IsFacingDestructible() const {
  const CustomController* c = controller.Get();
  return c && CustomUtils::GetDestructableInHitzone(c->forwardCollider.Get()) != nullptr;
}

bool CustomCharacter::InMeleeRange(const CustomCharacter* target) const {
  const CustomController* c = controller.Get();
  return c && CustomUtils::InMeleeRange(target, c->forwardCollider.Get());
}

bool CustomCharacter::CanCharge() {
  // An enemy fighting a freely moving hero plans its own eight-way run.
  if (CustomController* c = controller.Get(); c && c->IsFreeMovementEnemyCharge())
    return c->CanPlanSchemeEightEnemyCharge(c->AsEnemyAI()->targetCharacter.Get());
  // The height is a fixed world height, not an offset from the character's own y.
  raycastVector = {transform().position().x, kChargeRayHeight, transform().position().z};
  CustomUtils::RaycastHitBuffer hits = CustomUtils::RentRaycastHits();
  const int count =
      CustomUtils::RaycastSorted(raycastVector, transform().forward(), static_cast<float>(chargeRaycastDistance),
                                 CustomUtils::GetDungeonOrCharacterMask(), hits, engine::QueryTriggerInteraction::Ignore);
  bool answer = false;
  const bool hero = IsHero();
  // Hits come nearest first, so the first wall, character or crate that matters decides. Leaving
  // by break and not by return lets the rented buffer go back below.
  for (int i = 0; i < count; ++i) {
    const engine::Collider* collider = hits[static_cast<std::size_t>(i)].collider.Get();
    if (CustomUtils::IsColliderWithDungeon(collider)) break;
    if (CustomCharacter* other = CustomUtils::GetTargetCharacter(this, collider)) {
      // An ally, or an opponent already on the facing cell (too close to run), ends it.
      const Cell* faced = Neighbour(GetCellPosition(), orientation);
      const bool adjacent = faced && faced->IsSameCell(other->GetCellPosition());
      answer = other->friendly != friendly && !adjacent && ChargePathExists(other);
      break;
    }
    // Only the hero charges at crates. For others the loop skips them and looks at what lies
    // behind; the hero likewise looks past colliders that cannot be destroyed.
    if (!hero) continue;
    if (const CustomDestructable* crate = CustomUtils::GetDestructable(collider); crate && crate->IsDestructable()) {
      answer = ChargePathExistsToNextOccupiedCell();
      break;
    }
  }
  CustomUtils::ReturnRaycastHits(std::move(hits));
  return answer;
}

// The grid's side of the test: at least one free cell must lie between the two. With the target
// three cells ahead and cells 1 and 2 free, the loop stops at cell 3 and succeeds; with the target
// on cell 1 it fails.
bool CustomCharacter::ChargePathExists(const CustomCharacter* target) {
  CellPtr current = GetCellPosition();
  if (!target || !current) return false;
  Cell* cell = Neighbour(current, orientation);
  if (!cell || !cell->walkable) return false;
  // A step reserves its target cell as it starts, so a character already walking finds the first
  // cell occupied by itself. That must not count as an obstacle.
  const bool ownStepTarget = movementStarted && cell->IsSameCell(targetCellPosition);
  if (cell->IsOccupied() && !ownStepTarget) return false;
  CharacterManager* registry = CharacterManager::InstanceIfSet();
  for (cell = Neighbour(cell, orientation); cell && cell->walkable; cell = Neighbour(cell, orientation)) {
    if (!cell->IsOccupied()) continue;
    // The first occupied cell settles it: either the target is heading there or some registered
    // character stands on it. A cell held by anything else stops the charge.
    return cell->IsSameCell(target->targetCellPosition) || (registry && registry->GetCharacterAtPosition(cell));
  }
  return false;
}

// For crates any occupied cell will do, even the adjacent one, as long as it and all cells before
// it are walkable.
bool CustomCharacter::ChargePathExistsToNextOccupiedCell() {
  for (Cell* cell = Neighbour(GetCellPosition(), orientation); cell && cell->walkable; cell = Neighbour(cell, orientation))
    if (cell->IsOccupied()) return true;
  return false;
}

}  // namespace game
