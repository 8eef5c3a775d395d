/*
 * Decides whether the blink can go off, finds its landing and carries it out, along two paths that
 * split on FreeMovementController. ActionPossible runs the search and leaves the outcome in
 * targetCell, targetPosition and the selected fields. StartAction searches again before it
 * commits, because things may have changed in between; on the grid path it can reuse the stored
 * direction, so a successful ActionPossible has to come first. PerformBlink makes the move for
 * both paths, then handles the shake, the effect, a root and the energy roll.
 */
#include "combat/BlinkAction.h"

#include "characters/CustomController.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomEffect.h"
#include "combat/FrostStateScript.h"
#include "combat/MageSkills.h"
#include "dungeon/DataModel.h"
#include "engine/Engine.h"
#include "foundation/CustomUtils.h"
#include "foundation/Probability.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "stats/CharacterStats.h"
#include "stats/Energy.h"
#include "types/CustomConstants.h"
#include "world/CustomCameraShaker.h"

namespace game {

namespace {

// Accepts null, so the search can pass on a neighbour that does not exist without testing it
// first.
bool Candidate(const Cell* cell) { return cell && cell->walkable && !cell->IsOccupied(); }
}  // namespace

PlayerControls* BlinkAction::HeroControls() const {
  auto* hero = CustomCharacter::HeroOf(character.Get());
  PlayerController* controller = hero ? hero->Controller() : nullptr;
  return controller ? controller->controls.Get() : nullptr;
}

// Slots 1 to 5 map onto consecutive input types, so slot 3 gives SKILL_1 + 2 and the enumerators
// must stay in that order. On failure type is still set to SKILL_1, and
// TryGetQueuedBlinkMovementDirection goes on with that value because it ignores the result.
bool BlinkAction::TryGetQueuedSkillType(InputEntryType& type) const {
  type = InputEntryType::SKILL_1;
  const CustomSkill* s = skill.Get();
  if (!s || s->slot < 1 || s->slot > 5) return false;
  type = static_cast<InputEntryType>(static_cast<int>(InputEntryType::SKILL_1) + s->slot - 1);
  return true;
}

// A true result does not by itself mean that a direction was chosen; hasMovementDirection tells
// that. On failure the outputs hold false and the character's facing, or NORTH without a
// character.
bool BlinkAction::TryGetQueuedBlinkMovementDirection(bool& hasMovementDirection, Orientation& orientation) const {
  hasMovementDirection = false;
  orientation = character ? character->orientation : Orientation::NORTH;
  PlayerControls* controls = HeroControls();
  InputEntryType type;
  TryGetQueuedSkillType(type);
  bool has = false;
  Orientation queued = orientation;
  if (!controls || !controls->TryGetQueuedMovementDirection(type, has, queued)) return false;
  hasMovementDirection = has;
  orientation = queued;
  return true;
}

bool BlinkAction::TryGetLastPressedMovementOrientation(Orientation& orientation) const {
  orientation = character ? character->orientation : Orientation::NORTH;
  if (!useLastPressedMovementDirection) return false;
  PlayerControls* controls = HeroControls();
  Orientation held = orientation;
  // The lookup writes to a separate variable, so a failed one leaves the facing in orientation for
  // the caller to use.
  if (!controls || !controls->TryGetLatestHeldMovementOrientation(orientation, held)) return false;
  orientation = held;
  return true;
}

void BlinkAction::ConsumeQueuedSkillPress() {
  PlayerControls* controls = HeroControls();
  InputEntryType type;
  if (controls && skill && TryGetQueuedSkillType(type)) controls->RemoveFirstAttackQueued(type);
}

// Clears only the flag that matches ranged; the flag of the other attack kind is left as it is.
void BlinkAction::ClearAttackStarted() {
  if (CustomCharacter* c = character.Get()) (ranged ? c->rangedAttackStarted : c->attackStarted) = false;
}

PlayerController* BlinkAction::FreeMovementController() const {
  PlayerCharacter* hero = CustomCharacter::HeroOf(character.Get());
  return hero && CustomUtils::IsFreeMovement(hero) ? hero->Controller() : nullptr;
}

bool BlinkAction::ActionPossible() {
  CustomCharacter* c = character.Get();
  if (!CustomAction::ActionPossible()) return false;
  if (PlayerController* free = FreeMovementController()) {
    // A busy hero is turned away without touching the queued press. Only a failed destination
    // search, here and on the grid path, removes it.
    if (!c->idle && !free->IsSchemeEightLocomotionActive()) return false;
    if (free->TryGetSchemeEightBlinkDestination(targetPosition, selectedSchemeEightBlinkUsesCameraDirection))
      return true;
    ConsumeQueuedSkillPress();
    return false;
  }
  CustomController* controller = c->controller.Get();
  CellPtr interruption = nullptr;
  // A step in progress does not rule out the blink if the controller can name a cell at which the
  // step may be cut short.
  const bool cutShort = useLastPressedMovementDirection && c->movementStarted && controller &&
                        controller->TryGetMovementInterruptionCell(interruption);
  if (!c->idle && !cutShort) return false;
  if (CanTeleport()) return true;
  ConsumeQueuedSkillPress();
  return false;
}

// The grid schemes' search over the cells in the chosen direction.
bool BlinkAction::CanTeleport() { return CanTeleport(nullptr, false, false); }

bool BlinkAction::CanTeleport(const Orientation* forcedOrientation, bool forcedHasMovementDirection,
                              bool forceCapturedDirection) {
  CustomCharacter* c = character.Get();
  DataModel* grid = DataModel::InstanceIfSet();
  if (!c || !grid || (c->movementStarted && !useLastPressedMovementDirection) || !CanFinishAction()) return false;
  targetCell = nullptr;
  Orientation direction = c->orientation;
  bool hasMovementDirection = false;
  bool captured = false;
  // The direction comes from the first source that applies: the one forced by StartAction, the one
  // stored with the queued press, or the latest held one. If none is held,
  // TryGetLastPressedMovementOrientation leaves the current facing.
  if (forcedOrientation && forceCapturedDirection) {
    direction = *forcedOrientation;
    hasMovementDirection = forcedHasMovementDirection;
    captured = true;
  } else if (useLastPressedMovementDirection && TryGetQueuedBlinkMovementDirection(hasMovementDirection, direction)) {
    captured = true;
  } else {
    hasMovementDirection = TryGetLastPressedMovementOrientation(direction);
    captured = forceCapturedDirection;
  }
  CellPtr origin = nullptr;
  if (c->movementStarted) {
    CustomController* controller = c->controller.Get();
    if (!useLastPressedMovementDirection || !controller || !controller->TryGetMovementInterruptionCell(origin))
      return false;
  } else {
    origin = c->GetCellPosition();
  }
  if (!origin) return false;
  // A character standing still with no chosen or captured direction probes one cell size along its
  // real forward vector; otherwise the first cell is the grid neighbour of the origin. The later
  // cells step on by grid direction, and a missing cell makes the ones after it null.
  Cell* c1 = c->movementStarted || hasMovementDirection || captured
                 ? grid->GetNeighbourCell(origin, direction)
                 : grid->GetCellAtPosition(c->transform().position() + c->transform().forward() * DataModel::CellSize);
  Cell* c2 = c1 ? grid->GetNeighbourCell(c1, direction) : nullptr;
  Cell* c3 = c2 ? grid->GetNeighbourCell(c2, direction) : nullptr;
  Cell* c4 = c3 ? grid->GetNeighbourCell(c3, direction) : nullptr;
  const auto reachable = [&](Cell* cell, int limit) {
    return Candidate(cell) && grid->ExistsPath(origin, cell, false, limit);
  };
  // The order of preference is three cells away, then two, four and one. If the third is occupied
  // and the second is free and reachable, the blink lands on the second even when the fourth is
  // free too. The adjacent cell is tested with the smaller limit, 8 instead of 20.
  if (reachable(c3, SearchLimit)) targetCell = c3;
  else if (reachable(c2, SearchLimit)) targetCell = c2;
  else if (reachable(c4, SearchLimit)) targetCell = c4;
  else if (reachable(c1, FirstCellSearchLimit)) targetCell = c1;
  if (!targetCell) return false;
  // Stored only on success, so StartAction repeats the direction of the last search that found a
  // landing.
  selectedBlinkOrientation = direction;
  selectedBlinkHasMovementDirection = hasMovementDirection;
  return true;
}

bool BlinkAction::StartAction() {
  CustomCharacter* c = character.Get();
  if (!c) return false;
  if (PlayerController* free = FreeMovementController()) {
    targetCell = nullptr;
    // The landing is looked for again with the walls within reach on.
    free->RestoreSchemeEightBlinkCollision();
    if (!free->TryGetSchemeEightBlinkDestination(targetPosition, selectedSchemeEightBlinkUsesCameraDirection) ||
        !TriggerAttackAction::StartAction()) {
      ClearAttackStarted();
      return false;
    }
    const bool face = selectedSchemeEightBlinkUsesCameraDirection || CustomConstants::SCHEME_EIGHT_BLINK_CELL_SEARCH;
    // By now the base action has started, so a failed move must also cancel the cast; the earlier
    // failure only clears the started flag.
    if (!PerformBlink(true, face)) {
      ClearAttackStarted();
      if (CustomSkill* s = skill.Get()) s->CancelCast();
      return false;
    }
    return true;
  }
  CustomController* controller = c->controller.Get();
  // The running step is interrupted before the second search, so the landing is worked out from
  // the state the interruption leaves.
  bool ok = !c->movementStarted || (controller && controller->InterruptMovementForTeleport());
  if (ok) {
    const Orientation kept = selectedBlinkOrientation;
    // Forcing the stored direction keeps a key pressed since ActionPossible from turning the
    // blink, while the cells are still checked afresh.
    ok = useLastPressedMovementDirection ? CanTeleport(&kept, selectedBlinkHasMovementDirection, true) : CanTeleport();
  }
  ok = ok && targetCell && TriggerAttackAction::StartAction();
  if (!ok) {
    ClearAttackStarted();
    return false;
  }
  PerformBlink(false, false);
  return true;
}

bool BlinkAction::PerformBlink(bool freeMovementBlink, bool faceBlinkDirection) {
  CustomCharacter* c = character.Get();
  if (!c) return false;
  if (freeMovementBlink) {
    PlayerController* free = FreeMovementController();
    if (!free || !free->TryPerformSchemeEightBlink(targetPosition, faceBlinkDirection)) return false;
    // Takes the position the hero really ended up at, so the effect below appears there and not at
    // the requested point.
    targetPosition = c->transform().position();
  } else {
    if (targetCell) targetPosition = targetCell->GetPos();
    if (CustomController* controller = c->controller.Get())
      controller->Teleport(targetPosition, c->transform().rotation(), "TELEPORT_WARP");
  }
  CustomCameraShaker::MediumHit();
  if (engine::SceneObject* effect = effectTemplate.Get()) {
    const FrostStateScript* frost = c->frostScript.Get();
    effectPosition = {targetPosition.x, frost ? frost->transform().position().y : c->transform().position().y,
                      targetPosition.z};
    engine::Runtime::Current().Instantiate(*effect, effectPosition, c->transform().rotation(), &c->transform());
  }
  if (c->rooted)
    if (RootDurationDebuff* root = c->GetBuff<RootDurationDebuff>()) root->Remove();
  // The roll is made only for a learned skill. A win does not waive the cost but gives
  // energyRequired back after the jump.
  if (auto* blink = dynamic_cast<BlinkSkill*>(skill.Get());
      blink && blink->IsLearned() && Probability::RollPercent(blink->NoEnergyCostPercentage()))
    if (auto* hero = CustomCharacter::HeroOf(c))
      if (Energy* energy = hero->Stats() ? hero->Stats()->EnergyStat() : nullptr) energy->RegainEnergy(blink->energyRequired);
  return true;
}

}  // namespace game
