// The free-movement blink: where it lands (a search over the nearby cells along the blink
// direction, else a straight line stopped short of the first wall), whether a landing and the way
// to it are clear, and the warp itself.
#include "schemeeight/SchemeEightBlink.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/DataModel.h"
#include "dungeon/DungeonTileFactory.h"
#include "dungeon/LevelManager.h"
#include "dungeon/TileInfo.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "foundation/CustomUtils.h"
#include "platform/scheduler/Scheduler.h"
#include "player/ControlSchemeInputResolver.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightBlinkSearch.h"
#include "schemeeight/SchemeEightFreeMovement.h"
#include "schemeeight/SchemeEightGeometry.h"
#include "schemeeight/SchemeEightMovementResolver.h"
#include "schemeeight/SchemeEightState.h"
#include "schemeeight/SchemeEightTouches.h"

namespace game {

using engine::Vec3;
using schemeeight::Flat;
using schemeeight::kFloatEpsilon;

namespace {

// A cell window of ±4 columns and rows holds every cell the 8 m reach can give.
constexpr int kWindow = 4;
// Tolerance in metres for the distance comparisons, so rounding alone can't turn down a landing
// that sits exactly on a limit.
constexpr float kReachSlack = 0.0001f;
// A landing may touch a collider but not sink into it by more than this depth.
constexpr float kLandingPenetration = 0.00001f;

using schemeeight::FlatUnit;

}  // namespace

// ---- Search ----

bool SchemeEightBlinkSearch::TryMakeCandidate(Vec3 origin, Vec3 originCellCenter, Vec3 aim, Vec3 cellCenter,
                                              float minimumDistance, float maximumDistance, int maximumCells,
                                              float halfAngle, float cellSize, Candidate& candidate) {
  // Reset first, so every rejection below leaves an empty candidate. Height plays no part in the
  // test: distance and angle are measured in the x/z plane, from the hero's actual position and
  // not from the centre of its cell.
  candidate = {};
  const float dx = cellCenter.x - origin.x;
  const float dz = cellCenter.z - origin.z;
  const float distance = std::sqrt(dx * dx + dz * dz);
  if (distance < minimumDistance || distance > maximumDistance) return false;
  // A purely vertical aim has no flat direction to measure an angle against, so nothing qualifies.
  const Vec3 flatAim{aim.x, 0.0f, aim.z};
  if (flatAim.SqrMagnitude() <= kFloatEpsilon) return false;
  // Offsets in whole cells, counted between cell centres, so where the hero stands inside its cell
  // doesn't change the step count.
  const float cx = CustomUtils::Round(std::fabs(cellCenter.x - originCellCenter.x) / cellSize);
  const float cz = CustomUtils::Round(std::fabs(cellCenter.z - originCellCenter.z) / cellSize);
  const float s = cx * cx + cz * cz;
  // The +1 admits cells one column or row off a straight line at full range. With maximumCells 3
  // the limit is 10: an offset of (3, 1) gives 9 + 1 = 10 and passes, (3, 2) gives 13 and fails.
  // The hero's own cell gives 0 and is refused.
  if (s <= 0.0f || s > static_cast<float>(maximumCells * maximumCells + 1)) return false;
  const float angle = schemeeight::DegreesBetween(flatAim, Vec3{dx, 0.0f, dz});
  if (angle > halfAngle) return false;
  candidate.position = cellCenter;
  // The diagonal length is rounded to whole steps: (2, 2) gives sqrt(8) = 2.83, so 3 steps, and
  // (3, 1) gives 3.16, also 3.
  candidate.steps = static_cast<int>(CustomUtils::Round(std::sqrt(s)));
  candidate.angle = angle;
  candidate.distance = distance;
  return true;
}

// A negative result puts a first. More steps win, then the smaller angle, then the greater
// distance, so 3 steps at 20 degrees come before 2 steps at 0 degrees.
int SchemeEightBlinkSearch::Compare(const Candidate& a, const Candidate& b) {
  if (a.steps != b.steps) return a.steps > b.steps ? -1 : 1;
  if (a.angle != b.angle) return a.angle < b.angle ? -1 : 1;
  if (a.distance != b.distance) return a.distance > b.distance ? -1 : 1;
  return 0;
}

// The stable sort keeps tied candidates in the order they were scanned, so the same surroundings
// give the same landing each time.
void SchemeEightBlinkSearch::Sort(std::vector<Candidate>& candidates) {
  std::stable_sort(candidates.begin(), candidates.end(), FarthestThenStraightest);
}

// ---- Destination ----

bool SchemeEightBlink::IsSchemeEightLocomotionActive() const {
  return hero_->IsSchemeEightActive() && hero_->freeMovementOwnsNonIdleState;
}

// Works in three stages: refuse while the hero is busy, settle one flat direction, then try the
// cell search and fall back to the straight line. It moves nothing; TryPerformSchemeEightBlink
// does the warp and tests the landing again.
bool SchemeEightBlink::TryGetSchemeEightBlinkDestination(Vec3& destination, bool& usesCameraDirection) {
  destination = {};
  usesCameraDirection = false;
  auto* hero = hero_->player.Get();
  CustomCharacter* c = hero_->character.Get();
  PlayerControls* ctl = hero_->controls.Get();
  if (!hero || !c || !ctl || !CustomUtils::IsFreeMovement(hero) || !c->isAlive || !DataModel::IsInstanceSet())
    return false;
  // Any action or state that already holds the hero rules out a blink, including a prepared charge
  // that has not started yet.
  if (c->frozen || c->stunned || c->turning || c->teleportInProgress || c->attackStarted || c->rangedAttackStarted ||
      c->movementStarted || hero_->schemeEightChargePrepared || hero_->schemeEightChargeActive)
    return false;
  engine::Camera* camera = hero->cameraBack ? hero_->GetPlayerViewCamera() : engine::Camera::main();
  if (!camera) return false;
  const Vec3 cameraForward = FlatUnit(camera->transform().forward());
  Vec3 direction = cameraForward;
  const engine::Vec2 axes = ctl->GetFreeMovementAxes();
  // A stick deflection of practically zero counts as released, which selects the camera's
  // direction in the else branch.
  if (axes.SqrMagnitude() > kFloatEpsilon) {
    engine::SceneObject* rig = hero->cameraBack.Get();
    // Without a camera rig the stick is read relative to the view camera's flat forward instead.
    const Vec3 reference =
        rig ? hero_->touches().GetSchemeEightMovementForward(rig->transform().forward(), axes) : cameraForward;
    direction = FlatUnit(ControlSchemeInputResolver::ResolveFreeMovementDirection(
        ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE, axes, hero->transform().forward(), reference));
  } else {
    // Set before the landing is known, so it can be true even when the method returns false.
    // Callers should read it only after a true result.
    usesCameraDirection = true;
  }
  // Both searches need a direction with length; a zero one would keep every landing on the hero's
  // own spot.
  if (direction.SqrMagnitude() <= 0.0f) return false;
  engine::CapsuleCollider* capsule = hero_->GetSchemeEightMovementCollider();
  if (!capsule) return false;
  // Physics must know the current transforms before the sweeps and overlap tests below, or they
  // would measure from stale positions.
  engine::Physics::SyncTransforms();
  if (CustomConstants::SCHEME_EIGHT_BLINK_CELL_SEARCH &&
      TryGetSchemeEightBlinkCellDestination(direction, capsule, destination))
    return true;

  // Fallback for when the cell search is off or finds nothing: one sweep over the full range finds
  // the first wall, and the landings in front of it are then tried from far to near.
  const Vec3 at = hero_->transform().position();
  float reach = SchemeEightBlinkRange;
  engine::RaycastHit hit;
  if (hero_->movementResolver().TryGetSchemeEightMovementCollision(direction * SchemeEightBlinkRange, capsule,
                                                                   CustomUtils::GetDungeonMask(), hit, {})) {
    // The skin keeps the capsule slightly off the wall it hit. If what remains is under the 0.5 m
    // minimum, there is no room to blink.
    reach = hit.distance - SchemeEightMovementResolver::freeMovementCollisionSkin;
    if (reach < SchemeEightBlinkMinimumDistance) return false;
  }
  // With no wall in the way this tries 6.0, 5.75, 5.5 and so on down to 0.5 m. The sweep has
  // already cleared the way up to reach, so each spot needs only the landing test.
  for (; reach >= SchemeEightBlinkMinimumDistance; reach -= SchemeEightBlinkLandingStep) {
    const Vec3 landing{at.x + direction.x * reach, at.y, at.z + direction.z * reach};
    if (IsSchemeEightBlinkLandingClear(landing, capsule)) {
      destination = landing;
      return true;
    }
  }
  destination = {};
  return false;
}

bool SchemeEightBlink::TryGetSchemeEightBlinkCellDestination(Vec3 direction, engine::CapsuleCollider* capsule,
                                                             Vec3& destination) {
  destination = {};
  CustomCharacter* c = hero_->character.Get();
  DataModel* grid = DataModel::InstanceIfSet();
  const Cell* origin = c ? c->GetCellPosition() : nullptr;
  if (!origin || !grid) return false;
  // The list lives in the hero's state and is refilled on each search, so it must be cleared here;
  // its contents mean nothing between calls.
  std::vector<SchemeEightBlinkSearch::Candidate>& candidates = hero_->schemeEightState().schemeEightBlinkCandidates;
  candidates.clear();
  const Vec3 at = hero_->transform().position();
  const Vec3 originCentre = origin->GetPos();
  for (int dx = -kWindow; dx <= kWindow; ++dx) {
    for (int dy = -kWindow; dy <= kWindow; ++dy) {
      const Cell* cell = grid->CellAt(origin->dataX + dx, origin->dataY + dy);
      // Positions without a cell come back null and are skipped like walls.
      if (!cell || !cell->walkable || cell->blocked) continue;
      const Vec3 centre = cell->GetPos();
      SchemeEightBlinkSearch::Candidate candidate;
      // The cell centre is taken at the hero's own height, so a chosen landing never moves the
      // hero up or down.
      if (!SchemeEightBlinkSearch::TryMakeCandidate(
              at, originCentre, direction, {centre.x, at.y, centre.z}, SchemeEightBlinkMinimumDistance,
              SchemeEightBlinkMaxReach, SchemeEightBlinkRangeCells, CustomConstants::SCHEME_EIGHT_BLINK_SEARCH_DEGREES,
              DataModel::CellSize, candidate))
        continue;
      // Asked last, so only cells that already fit the reach and the angle are checked for
      // occupants. The hero itself doesn't count.
      if (cell->IsOccupiedByAnotherEntity(c)) continue;
      candidates.push_back(candidate);
    }
  }
  SchemeEightBlinkSearch::Sort(candidates);
  // Upper bound on how many candidates get the physics tests in one search.
  const int tries = std::min(static_cast<int>(candidates.size()), SchemeEightBlinkMaxCellSweeps);
  // The candidates are in order of preference, so the first one that passes both tests is the
  // answer.
  for (int i = 0; i < tries; ++i) {
    const SchemeEightBlinkSearch::Candidate& winner = candidates[i];
    if (!IsSchemeEightBlinkPathClear(winner.position, capsule) ||
        !IsSchemeEightBlinkLandingClear(winner.position, capsule))
      continue;
    // Only a winner at the full three steps is pushed out towards 6 m. A nearer one was chosen
    // because the farther cells failed or did not exist, so the hero lands on its centre.
    destination = winner.steps >= SchemeEightBlinkRangeCells ? ExtendSchemeEightBlinkLanding(winner.position, capsule)
                                                             : winner.position;
    return true;
  }
  return false;
}

Cell* SchemeEightBlink::GetSchemeEightBlinkLandingCell(Vec3 destination) {
  DataModel* grid = DataModel::InstanceIfSet();
  if (!grid) return nullptr;
  Vec3 probe = destination;
  if (CustomConstants::SCHEME_EIGHT_BLINK_CELL_SEARCH) {
    // The lookup position supplies x and z, while the height comes from the hero's last known cell
    // so the probe stays on that level. With no last cell, the lookup's own height serves.
    const Vec3 lookup = CustomCharacter::GetFreeMovementCellLookupPosition(destination);
    const CustomCharacter* c = hero_->character.Get();
    const Cell* current = c ? c->lastCellPosition : nullptr;
    probe = {lookup.x, current ? current->GetPos().y : lookup.y, lookup.z};
  }
  return grid->GetCellAtPosition(probe);
}

// Two independent tests must pass: the grid cell must be free, and the capsule moved to the
// landing must not overlap dungeon or character colliders beyond the tiny allowed depth.
bool SchemeEightBlink::IsSchemeEightBlinkLandingClear(Vec3 destination, engine::CapsuleCollider* capsule) {
  if (!capsule || !DataModel::IsInstanceSet()) return false;
  const Cell* cell = GetSchemeEightBlinkLandingCell(destination);
  if (!cell || !cell->walkable || cell->blocked || cell->IsOccupiedByAnotherEntity(hero_->character.Get()))
    return false;
  const Vec3 offset = destination - hero_->transform().position();
  return !hero_->movementResolver().IsSchemeEightPenetratedDeeperThan(
      capsule, offset, offset, CustomUtils::GetDungeonOrCharacterMask(), kLandingPenetration);
}

// Sweeps against the dungeon mask alone, unlike the landing test, which also covers characters.
bool SchemeEightBlink::IsSchemeEightBlinkPathClear(Vec3 destination, engine::CapsuleCollider* capsule) {
  const Vec3 offset = Flat(destination - hero_->transform().position());
  engine::RaycastHit hit;
  if (!hero_->movementResolver().TryGetSchemeEightMovementCollision(offset, capsule, CustomUtils::GetDungeonMask(), hit,
                                                                    {}))
    return true;
  // A hit beyond the landing doesn't block, provided the skin's width is left. For a landing 4 m
  // away, the hit must be at 4 m plus the skin or farther, less the slack.
  return hit.distance >= offset.Magnitude() + SchemeEightMovementResolver::freeMovementCollisionSkin - kReachSlack;
}

Vec3 SchemeEightBlink::ExtendSchemeEightBlinkLanding(Vec3 cellLanding, engine::CapsuleCollider* capsule) {
  const Vec3 at = hero_->transform().position();
  const Vec3 offset = Flat(cellLanding - at);
  const float c = offset.Magnitude();
  // A cell already 6 m or more away is kept as it is, and a zero offset has no direction to extend
  // along and would divide by zero.
  if (c >= SchemeEightBlinkRange || c <= 0.0f) return cellLanding;
  const Vec3 direction = offset / c;
  // For a cell centre 5.1 m away this tries 6.0, 5.75, 5.5 and 5.25 m on the same line, then
  // settles for the centre. An extended spot can lie in another cell or behind a wall, so both
  // tests run again.
  for (float reach = SchemeEightBlinkRange; reach > c; reach -= SchemeEightBlinkLandingStep) {
    const Vec3 landing{at.x + direction.x * reach, cellLanding.y, at.z + direction.z * reach};
    if (IsSchemeEightBlinkPathClear(landing, capsule) && IsSchemeEightBlinkLandingClear(landing, capsule))
      return landing;
  }
  return cellLanding;
}

void SchemeEightBlink::RestoreSchemeEightBlinkCollision() {
  DungeonTileFactory* factory = LevelManager::GetTileFactory();
  // Nothing to restore unless the factory switches tiles off.
  if (!factory || !factory->disableTileEnabled) return;
  const Vec3 at = hero_->transform().position();
  // The reach of the cell search and its push-out, with the hero's width beyond it.
  constexpr float kReach = SchemeEightBlinkMaxReach + DataModel::CellSize;
  // Tests the tile's x/z rectangle against a square around the hero, edges included, so a large
  // tile counts even when only its border is within reach. Tiles already destroyed are skipped.
  for (TileInfo* tile : factory->createdTiles)
    if (engine::IsAlive(tile) && tile->startPosition.x <= at.x + kReach && at.x - kReach <= tile->endPosition.x &&
        tile->startPosition.z <= at.z + kReach && at.z - kReach <= tile->endPosition.z)
      factory->EnsureTileCollisionReady(tile, true);
}

// ---- Warp ----

namespace {

// The warp takes the hero out of control for one frame; then it stands idle where it landed.
engine::Routine EndSchemeEightBlinkWarp(engine::Ref<CustomCharacter> self) {
  // The reference is resolved again after the wait, because the character may have been destroyed
  // during that frame.
  co_await engine::NextFrame{};
  CustomCharacter* c = self.Get();
  if (!c) co_return;
  c->teleportInProgress = false;
  c->movementStarted = false;
  // A hero that died during the warp still gets its flags cleared but is not put into idle.
  if (c->isAlive) c->SetIdle(true);
}

}  // namespace

// Checks everything before changing the hero's state, so a false return leaves the hero where it
// was; the tile walls may have been restored by then.
bool SchemeEightBlink::TryPerformSchemeEightBlink(Vec3 destination, bool faceBlinkDirection) {
  auto* hero = hero_->player.Get();
  CustomCharacter* c = hero_->character.Get();
  if (!hero || !c || !CustomUtils::IsFreeMovement(hero) || !c->isAlive || c->teleportInProgress ||
      hero_->schemeEightChargePrepared || hero_->schemeEightChargeActive)
    return false;
  const Vec3 at = hero_->transform().position();
  // The height passed in is ignored: a blink is always level.
  destination.y = at.y;
  // Must come before the landing and path tests, and the sync after it makes the restored walls
  // visible to them.
  RestoreSchemeEightBlinkCollision();
  engine::Physics::SyncTransforms();
  const float distance = schemeeight::HorizontalDistance(destination, at);
  // With the cell search on, the limit is 8.0001 m, since cell centres may lie beyond 6 m;
  // otherwise it is 6.0001 m.
  const float limit =
      (CustomConstants::SCHEME_EIGHT_BLINK_CELL_SEARCH ? SchemeEightBlinkMaxReach : SchemeEightBlinkRange) +
      kReachSlack;
  engine::CapsuleCollider* capsule = hero_->GetSchemeEightMovementCollider();
  if (distance < SchemeEightBlinkMinimumDistance || distance > limit || !capsule ||
      !IsSchemeEightBlinkLandingClear(destination, capsule) || !IsSchemeEightBlinkPathClear(destination, capsule))
    return false;
  const Vec3 offset = Flat(destination - at);
  // The zero check matters because a zero offset can't be normalised into a facing.
  if (faceBlinkDirection && offset.SqrMagnitude() > 0.0f) {
    hero_->facing().ApplySchemeEightPlayerRotation(engine::Quat::LookRotation(offset.Normalized()),
                                                   std::numeric_limits<float>::max());
    hero_->freeMovement().UpdateFreeMovementOrientation();
  }
  // No check can fail from here on. Free movement is ended and gives up the non-idle state before
  // the warp's own flags are set.
  hero_->OnPreTeleportReset();
  hero_->freeMovement().EndFreeMovementAnimation(false);
  hero_->freeMovement().SetFreeMovementNonIdleOwnership(false, "scheme eight blink started");
  // While this is set, both the destination search and a second blink are refused;
  // EndSchemeEightBlinkWarp clears it on the next frame.
  c->teleportInProgress = true;
  c->movementStarted = true;
  c->ClearNextFacingInteractable();
  hero_->Play("TELEPORT_WARP");
  hero_->transform().SetPosition(destination);
  // Synced again after the move, so later physics queries find the hero at the landing.
  engine::Physics::SyncTransforms();
  c->GetCellPosition();
  hero_->freeMovement().UpdateFreeMovementOrientation();
  hero->tileRefreshRequired = true;
  if (CharacterManager::IsInstanceSet()) CharacterManager::Instance().RecalculateAIPathfinding();
  // A one-time request: the flag is cleared once combat has been reset, so the next blink leaves
  // combat alone.
  if (c->resetCombatAfterTeleport) {
    if (CharacterManager::IsInstanceSet()) CharacterManager::Instance().ResetEnemyCombatStates();
    c->SetInCombat(false);
    c->resetCombatAfterTeleport = false;
  }
  hero_->TriggerMinimapRefresh();
  // Bound to the hero's scene object, and it must be started: it is what lowers the two flags
  // raised above.
  platform::Scheduler::RunBound(EndSchemeEightBlinkWarp(hero_->character), hero_->sceneObject());
  return true;
}

// ---- The controller's forwards ----

// The state is reachable from a const controller already; the blink's const members change nothing.
SchemeEightBlink& PlayerSchemeEightCalls::blink() const { return schemeEightState_.Get().blink.For(Hero()); }
// This and the forwards below reach the blink through blink(), which binds the current hero on
// each call.
bool PlayerSchemeEightCalls::IsSchemeEightLocomotionActive() const { return blink().IsSchemeEightLocomotionActive(); }
bool PlayerSchemeEightCalls::TryGetSchemeEightBlinkDestination(Vec3& destination, bool& usesCameraDirection) {
  return blink().TryGetSchemeEightBlinkDestination(destination, usesCameraDirection);
}
void PlayerSchemeEightCalls::RestoreSchemeEightBlinkCollision() { blink().RestoreSchemeEightBlinkCollision(); }
bool PlayerSchemeEightCalls::TryPerformSchemeEightBlink(Vec3 destination, bool faceBlinkDirection) {
  return blink().TryPerformSchemeEightBlink(destination, faceBlinkDirection);
}

}  // namespace game
