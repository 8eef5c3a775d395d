// The free-movement spawn searches of the summon. The hero's creature goes next to the enemy the
// hero faces, on a scored cell close to the hero and inside the camera's view; without one, onto
// a fixed order of cells around the hero, turned to the camera's 8-way direction. An enemy owner
// fighting under free-movement rules uses the same order around its own facing.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/SummonMinionAction.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "engine/render/Camera.h"
#include "foundation/CustomUtils.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightFreeMovement.h"
#include "schemeeight/SchemeEightGeometry.h"
#include "types/CustomConstants.h"

namespace game {

using engine::Vec3;

namespace {

// Makes IsZero practically an exact test for zero: just vectors whose squared length is 0 or
// underflows to the smallest float count as having no direction.
constexpr float kSmallest = std::numeric_limits<float>::denorm_min();
// Four world units make one scoring unit, so a distance of 10 adds 2.5 before any weight. The
// distance limits in the search below use the same factor of 4.
constexpr float kUnits = 0.25f;  // world units to scoring units: one unit is two cells

Vec3 Flat(Vec3 v) { return {v.x, 0.0f, v.z}; }
Vec3 Unit(Vec3 v) { return schemeeight::NormalizedOrZero(v); }
bool IsZero(Vec3 v) { return v.SqrMagnitude() <= kSmallest; }

// The letters are moves relative to the owner's facing, read by Walk; limit is the longest path
// allowed from the owner to the cell they lead to.
struct Step {
  std::string_view cells;
  int limit;
};
// The fixed order: the cell ahead, its sides, two ahead, the owner's sides, three ahead, behind.
constexpr Step kOrder[] = {{"F", 5},    {"FL", 8},    {"FR", 8},    {"FLL", 10},  {"FRR", 10},  {"FF", 8},
                           {"FFL", 10}, {"FLLL", 12}, {"SL", 5},    {"SR", 5},    {"FRRR", 12}, {"FFR", 10},
                           {"FFF", 12}, {"FFFL", 12}, {"FFFR", 12}, {"SB", 5}};

// F, L and R step along the given orientations, and any other letter steps opposite to f. "FLL" is
// one step ahead and two to the left. The result is null as soon as the walk leaves the grid, and
// callers pass that null on to the free test, which refuses it.
Cell* Walk(const DataModel& grid, Cell* start, std::string_view steps, Orientation f, Orientation l, Orientation r) {
  Cell* cell = start;
  for (char c : steps) {
    // S makes no move: "SL" is simply the cell to the owner's left and "SB" the one behind.
    if (c == 'S') continue;
    if (!cell) return nullptr;
    const Orientation o = c == 'F' ? f : c == 'L' ? l : c == 'R' ? r : OrientationMethods::GetOpposite(f);
    if (o == Orientation::CENTER) return nullptr;
    cell = grid.GetNeighbourCell(cell, o);
  }
  return cell;
}

}  // namespace

// ---- Scores and view tests ----

bool SummonMinionAction::IsInCameraView(Vec3 player, Vec3 point, Vec3 cameraForward) {
  // The test is flat, so the camera's pitch has no influence. Without a horizontal forward there
  // is no view to be outside of, and the point passes.
  const Vec3 forward = Flat(cameraForward);
  if (IsZero(forward)) return true;
  const Vec3 f = Unit(forward);
  // The cone starts behind the hero rather than at the hero, so cells close beside the hero can
  // still lie inside it.
  const Vec3 eye = player - f * (SpawnCameraEyeCells * 4.0f);
  const Vec3 d = Flat(point - eye);
  if (IsZero(d)) return true;
  return Vec3::Dot(Unit(d), f) > SpawnCameraViewMinDot;
}

// Narrows the camera cone with a second one whose tip is at the hero, which drops points that the
// set-back eye sees but the hero has beside or behind them. A point on the hero itself passes.
bool SummonMinionAction::IsInFrontOfPlayer(Vec3 player, Vec3 point, Vec3 cameraForward) {
  if (!IsInCameraView(player, point, cameraForward)) return false;
  const Vec3 forward = Flat(cameraForward), toPoint = Flat(point - player);
  if (IsZero(forward) || IsZero(toPoint)) return true;
  return Vec3::Dot(Unit(toPoint), Unit(forward)) > SpawnFrontOfPlayerMinDot;
}

// Lower is better. An enemy 8 world units away straight along the view scores 2, and turning away
// by SpawnFocusDegreesPerCell costs as much as 4 more world units. Where either direction is
// missing, distance alone decides.
float SummonMinionAction::ScoreSchemeEightFocusCandidate(Vec3 player, Vec3 enemy, Vec3 cameraForward) {
  const Vec3 forward = Flat(cameraForward), toEnemy = Flat(enemy - player);
  const float angle = IsZero(forward) || IsZero(toEnemy) ? 0.0f : schemeeight::DegreesBetween(forward, toEnemy);
  return toEnemy.Magnitude() * kUnits + angle / SpawnFocusDegreesPerCell;
}

// Lower is better, and a score may be negative through the attack bonus. The camera view, the
// anchor, the camera forward and the diagonal flag count only when spawning near the player is
// switched on; the other formula returns before reading them.
float SummonMinionAction::ScoreSchemeEightSpawnCandidate(Vec3 player, Vec3 enemy, Vec3 candidate, bool hasSight,
                                                         bool inAttackReach, bool inCameraView,
                                                         const Vec3* distanceAnchor, const Vec3* cameraForward,
                                                         bool diagonalToEnemy) {
  const Vec3 toEnemy = Flat(enemy - player), toCand = Flat(candidate - player), fromEnemy = Flat(candidate - enemy);
  const bool good = hasSight && inAttackReach;
  // With the enemy on the hero's own spot there is no front or back to judge, so the nearest cell
  // wins.
  if (IsZero(toEnemy)) return toCand.Magnitude() * kUnits;
  float side = 0.0f, cosine = 1.0f;
  if (!IsZero(toCand)) {
    cosine = Vec3::Dot(Unit(toCand), Unit(toEnemy));
    // The cosine splits the surroundings into ahead, behind and beside, seen from the hero towards
    // the enemy. Beside has its own penalty for cells that can attack.
    side = cosine > SpawnFrontCos     ? 0.0f
           : cosine < -SpawnFrontCos ? SpawnBehindPlayerPenalty
           : good                    ? SpawnSidePenaltyAttacking
                                     : SpawnSidePenalty;
  }
  const float enemyUnits = fromEnemy.Magnitude() * kUnits;
  // Positive when the cell lies beyond the enemy. With the hero at 0 and the enemy at 8 on one
  // axis, a cell at 12 gives 8 * 4 = 32, while a cell at 4 gives 8 * -4 = -32.
  const bool behindEnemy = Vec3::Dot(toEnemy, fromEnemy) > 0.0f;
  if (!CustomConstants::SCHEME_EIGHT_PET_SPAWN_NEAR_PLAYER) {
    // The first term is a deviation from the preferred distance, so a cell too close to the enemy
    // costs as much as one equally too far.
    float score = std::fabs(enemyUnits - SpawnPreferredEnemyDistance) + side +
                  SpawnPlayerDistanceWeight * toCand.Magnitude() * kUnits;
    if (behindEnemy) score += SpawnBehindEnemyPenalty;
    if (good) score -= SpawnCanAttackBonus;
    else if (!hasSight) score += SpawnNoSightPenalty;
    return score;
  }
  const bool cameraFront = CustomConstants::SCHEME_EIGHT_PET_SPAWN_CAMERA_FRONT;
  // Comes on top of the side penalty chosen above. A cosine of -0.05 is about 93 degrees, so cells
  // exactly to the side are spared, and the two extras exclude each other.
  if (cosine < -SpawnFrontCos) side += SpawnNearBehindPlayerExtra;
  else if (cosine < -0.05f) side += SpawnNearBehindShoulderPenalty;
  if (!inCameraView) side += SpawnOffCameraPenalty;
  if (cameraFront && cameraForward) {
    const Vec3 forward = Flat(*cameraForward);
    // An angle between vectors this short would carry no meaning, so such cells get no camera side
    // penalty.
    if (!IsZero(toCand) && !IsZero(forward) && std::sqrt(toCand.SqrMagnitude() * forward.SqrMagnitude()) >= 1e-15f) {
      const float angle = schemeeight::DegreesBetween(toCand, forward);
      if (angle > SpawnCameraSideFarAngle) side += 3.0f;
      else if (angle > SpawnCameraSideAngle) side += SpawnCameraSidePenalty;
    }
  }
  // With an anchor, closeness is measured from there instead of from the hero; the search passes
  // the cell a running hero is about to enter. The side and camera angles still use the hero.
  const Vec3 anchorVec = distanceAnchor ? Flat(candidate - *distanceAnchor) : toCand;
  float score = side + SpawnNearPlayerDistanceWeight * anchorVec.Magnitude() * kUnits +
                SpawnNearEnemyDistanceWeight * enemyUnits;
  if (behindEnemy) score += SpawnBehindEnemyPenalty;
  if (good) {
    score -= SpawnNearCanAttackBonus;
    // Takes back some of the attack bonus so that straight neighbours of the enemy are favoured
    // over diagonal ones. A cell with sight but out of reach gets neither bonus nor penalty.
    if (diagonalToEnemy && cameraFront) score += SpawnDiagonalAttackPenalty;
  } else if (!hasSight) {
    score += SpawnNearNoSightPenalty;
  }
  return score;
}

// ---- Searches ----

bool SummonMinionAction::CanSpawnMinionForSchemeEightEnemy() {
  // Needs an owner standing on a cell and an existing grid. A failed search leaves spawnCell and
  // rotation as they were, unlike the hero's search, which clears them at its start.
  CustomCharacter* owner = character.Get();
  DataModel* grid = DataModel::InstanceIfSet();
  Cell* origin = owner ? owner->GetCellPosition() : nullptr;
  if (!origin || !grid) return false;
  const Orientation f = owner->orientation;
  const Cell* keptCell = spawnCell;
  const float keptRotation = rotation;
  if (TrySchemeEightSpawnOrder(origin, f, OrientationMethods::GetPrevious(f), OrientationMethods::GetNext(f), false))
    return true;
  spawnCell = const_cast<Cell*>(keptCell);
  rotation = keptRotation;
  return false;
}

bool SummonMinionAction::CanSpawnMinionRelativeToSchemeEightCamera() {
  // Results of the previous attempt are dropped before any check can return, so after a failure
  // spawnCell is null.
  spawnCell = nullptr;
  schemeEightFocusEnemy = nullptr;
  rotation = 0.0f;
  schemeEightRunning = false;
  auto* hero = CustomCharacter::HeroOf(character.Get());
  DataModel* grid = DataModel::InstanceIfSet();
  if (!hero || !grid) return false;
  // The view comes from the hero's own camera rig, then the main camera, then the body. A view
  // looking straight down has no flat forward, and the body's forward stands in for it.
  const engine::Transform* view = &hero->transform();
  if (engine::SceneObject* rig = hero->cameraBack.Get()) view = &rig->transform();
  else if (engine::Camera* main = engine::Camera::main()) view = &main->transform();
  Vec3 forward = Flat(view->forward());
  if (IsZero(forward)) forward = Flat(hero->transform().forward());
  if (IsZero(forward)) return false;
  schemeEightCameraForward = Unit(forward);
  // The heading in degrees, 0 along +z and 90 along +x, brought from atan2's -180 to 180 into 0 to
  // 360.
  float a = std::atan2(schemeEightCameraForward.x, schemeEightCameraForward.z) * 57.29577951308232f;
  if (a < 0.0f) a += 360.0f;
  // Rounds to the nearest 45 degree step. 30 gives floor(0.67 + 0.5) = 1, and 350 gives floor(7.78
  // + 0.5) = 8, which the modulo wraps back to 0.
  const int i = static_cast<int>(std::floor(std::min(a, 360.0f) / 45.0f + 0.5f)) % 8;
  const Orientation f = SchemeEightOrientations[i];
  // Six steps forward on the ring of eight equal two steps back, so left is a quarter turn from f
  // without a negative index; from 0 it is entry 6 and right is entry 2.
  const Orientation l = SchemeEightOrientations[(i + 6) % 8];
  const Orientation r = SchemeEightOrientations[(i + 2) % 8];
  Cell* origin = hero->GetCellPosition();
  if (!origin) return false;
  PlayerController* controller = hero->Controller();
  // Must be set before either search, since both reject the cell a running hero is about to enter
  // and derive it from these two members.
  schemeEightRunning = controller && controller->freeMovement().TryGetSchemeEightRunDirection(schemeEightRunDirection);
  schemeEightFocusEnemy = GetSchemeEightFocusEnemy(hero, schemeEightCameraForward);
  // Without a focus enemy this returns false at once and the fixed order takes over; it does so
  // too when none of the scored cells can be used.
  if (TryUseSchemeEightEnemyAwareSpawnCell(origin, schemeEightFocusEnemy.Get())) return true;
  return TrySchemeEightSpawnOrder(origin, f, l, r, true);
}

bool SummonMinionAction::TrySchemeEightSpawnOrder(Cell* origin, Orientation f, Orientation l, Orientation r,
                                                  bool heroRun) {
  const DataModel& grid = DataModel::Instance();
  if (heroRun) {
    // Running into the cell ahead: the one beyond it comes first.
    Cell* ahead = Walk(grid, origin, "F", f, l, r);
    // Applies only if the hero runs the way the view faces. When running sideways the claimed cell
    // is a different one and the fixed order starts from its first entry.
    if (ahead && IsSchemeEightRunClaimedCell(origin, ahead) &&
        TryUseSchemeEightSpawnCell(origin, Walk(grid, origin, "FF", f, l, r), 8))
      return true;
  }
  for (const Step& step : kOrder)
    if (TryUseSchemeEightSpawnCell(origin, Walk(grid, origin, step.cells, f, l, r), step.limit)) return true;
  return false;
}

// The hero's current target wins outright while it stands in front, without being scored.
// Otherwise the best-scoring enemy is taken among those whose AI is after this very hero, that may
// be attacked and that are in front. Null means nobody qualifies.
EnemyCharacter* SummonMinionAction::GetSchemeEightFocusEnemy(const PlayerCharacter* player, Vec3 cameraForward) {
  if (!player) return nullptr;
  const Vec3 at = player->transform().position();
  const auto standing = [](const EnemyCharacter* e) { return e && e->isAlive && !e->deathStarted && !e->friendly; };
  auto* target = CustomCharacter::EnemyOf(player->targetCharacter.Get());
  if (standing(target) && IsInFrontOfPlayer(at, target->transform().position(), cameraForward)) return target;
  if (!CharacterManager::IsInstanceSet()) return nullptr;
  EnemyCharacter* best = nullptr;
  float bestScore = std::numeric_limits<float>::infinity();
  for (const engine::Ref<EnemyCharacter>& ref : CharacterManager::Instance().enemyCharacters) {
    EnemyCharacter* e = ref.Get();
    if (!standing(e)) continue;
    const auto* ai = CustomController::EnemyAIOf(e->controller.Get());
    if (!ai || ai->targetCharacter.Get() != player || !ai->IsAttackingOrSearchForPlayer() ||
        !CustomUtils::IsCharacterAttackable(player, e) || !IsInFrontOfPlayer(at, e->transform().position(), cameraForward))
      continue;
    const float score = ScoreSchemeEightFocusCandidate(at, e->transform().position(), cameraForward);
    // The strict comparison keeps the earlier enemy in the list when two score the same.
    if (score < bestScore) {
      best = e;
      bestScore = score;
    }
  }
  return best;
}

// The null test has to stay first because the later ones read the cell. The footprint is tested
// with the rotation the creature would get at that spot, so position and turn are judged together.
bool SummonMinionAction::IsSchemeEightSpawnCandidateFree(const Cell* origin, const Cell* candidate) const {
  return candidate && !IsSchemeEightRunClaimedCell(origin, candidate) && !candidate->IsOccupied() &&
         !EnemyAIController::IsSchemeEightCellReserved(candidate) && candidate->walkable &&
         CustomUtils::IsSchemeEightSpawnFootprintClear(minionTemplate.Get(), candidate->GetPos(),
                                                       GetSchemeEightSpawnRotation(candidate->GetPos()), nullptr);
}

// Writes spawnCell and rotation only after the cell is free and a path of at most maxPathLength
// leads to it, so a refused candidate leaves the earlier choice untouched and searches can simply
// try the next one.
bool SummonMinionAction::TryUseSchemeEightSpawnCell(Cell* origin, Cell* candidate, int maxPathLength) {
  DataModel* grid = DataModel::InstanceIfSet();
  if (!grid || !IsSchemeEightSpawnCandidateFree(origin, candidate) ||
      !grid->ExistsPath(origin, candidate, false, maxPathLength))
    return false;
  spawnCell = candidate;
  rotation = 0.0f;
  return true;
}

// Gathers cells, scores those that are free, then takes the best one the hero can reach. False
// leaves spawnCell unchanged, and that includes an enemy sharing the hero's cell, where there is
// no direction to place the creature in.
bool SummonMinionAction::TryUseSchemeEightEnemyAwareSpawnCell(Cell* origin, EnemyCharacter* enemy) {
  DataModel* grid = DataModel::InstanceIfSet();
  Cell* e = engine::IsAlive(enemy) ? enemy->GetCellPosition() : nullptr;
  if (!origin || !grid || !e || e->IsSameCell(origin)) return false;
  const Cell* claimed = GetSchemeEightRunClaimedCell(origin);
  const bool near = CustomConstants::SCHEME_EIGHT_PET_SPAWN_NEAR_PLAYER;
  const bool cameraFront = CustomConstants::SCHEME_EIGHT_PET_SPAWN_CAMERA_FRONT;
  std::vector<Cell*> cells;
  // A running hero widens the search by one ring, because the cell ahead is excluded and distances
  // are scored from it.
  CollectSchemeEightCellsAround(origin, (near ? 2 : 3) + (claimed ? 1 : 0), cells);
  if (!near) CollectSchemeEightCellsAround(e, 2, cells);
  // In world units: away from the near mode a standing hero gets 4.5 * 4 = 18 and a running one
  // 5.5 * 4 = 22.
  const float limit = ((near ? SpawnNearPlayerMaxCells : 4.5f) + (claimed ? 1.0f : 0.0f)) * 4.0f;
  const Vec3 o = origin->GetPos();
  const Vec3 enemyAt = e->GetPos();
  std::vector<std::pair<float, Cell*>> scored;
  for (Cell* c : cells) {
    // The hero's and the enemy's cells need their own tests, since gathering around one of them
    // can return the other.
    if (!c || c->IsSameCell(origin) || c->IsSameCell(e) || (claimed && c->IsSameCell(claimed)) || c->IsOccupied() ||
        !c->walkable || (c->GetPos() - o).Magnitude() > limit || EnemyAIController::IsSchemeEightCellReserved(c) ||
        !CustomUtils::IsSchemeEightSpawnFootprintClear(minionTemplate.Get(), c->GetPos(),
                                                       GetSchemeEightSpawnRotation(c->GetPos()), nullptr))
      continue;
    const Vec3 p = c->GetPos();
    const bool sight = CustomUtils::HasSchemeEightMeleeLineOfSight(p, enemy);
    const float dx = p.x - enemyAt.x, dz = p.z - enemyAt.z;
    bool reach = !CustomUtils::IsSchemeEightCornerBlockedDiagonal(grid, c, e) &&
                 (cameraFront ? std::abs(c->dataX - e->dataX) <= 1 && std::abs(c->dataY - e->dataY) <= 1 &&
                                    dx * dx + dz * dz <= 10.0f
                              : std::sqrt(dx * dx + dz * dz) <= 6.0f);
    const bool diagonal = CustomUtils::AreSchemeEightCellsDiagonal(c, e);
    // A diagonal neighbour counts as in reach only while both cells flanking the diagonal are
    // open, with the hero's own cell treated as an obstacle.
    if (reach && diagonal && cameraFront) reach = !IsSchemeEightDiagonalSideBlocked(c, e, origin);
    const bool view = IsInCameraView(o, p, schemeEightCameraForward);
    // Lives for this pass of the loop only; the score function reads it through the pointer during
    // the call.
    const Vec3 anchor = claimed ? claimed->GetPos() : Vec3{};
    scored.emplace_back(ScoreSchemeEightSpawnCandidate(o, enemyAt, p, sight, reach, view, claimed ? &anchor : nullptr,
                                                       &schemeEightCameraForward, diagonal),
                        c);
  }
  // Best score first. The order of equal scores is not defined, since std::sort is not stable and
  // the cell is not compared.
  std::sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // The path check is left until here so that it runs from the best cell down and stops at the
  // first success, instead of once for each gathered cell.
  for (const auto& [score, c] : scored) {
    const float d = (c->GetPos() - o).Magnitude() * kUnits;
    // Farther cells may take longer paths: 6 world units are 1.5 and allow 5, 8 are 2 and allow 8,
    // 12 are 3 and allow 12.
    const int pathLimit = d <= 1.5f ? 5 : d <= 2.5f ? 8 : 12;
    if (TryUseSchemeEightSpawnCell(origin, c, pathLimit)) return true;
  }
  return false;
}

// The cell found 4 world units along the run direction, whatever that vector's length. Null while
// the hero is not running, which callers take as nothing being claimed.
Cell* SummonMinionAction::GetSchemeEightRunClaimedCell(const Cell* origin) const {
  DataModel* grid = DataModel::InstanceIfSet();
  if (!origin || !schemeEightRunning || !grid) return nullptr;
  const Vec3 ahead = origin->GetPos() + Unit(schemeEightRunDirection) * 4.0f;
  return grid->GetCellAtPosition(CustomCharacter::GetFreeMovementCellLookupPosition(ahead));
}

bool SummonMinionAction::IsSchemeEightRunClaimedCell(const Cell* origin, const Cell* candidate) const {
  const Cell* claimed = GetSchemeEightRunClaimedCell(origin);
  return claimed && candidate && claimed->IsSameCell(candidate);
}

// Spreads ring by ring and appends to result without clearing it, so two calls can fill one list
// without duplicates. The centre is left out. On an open grid radius 1 adds 8 cells and radius 2
// adds 24.
void SummonMinionAction::CollectSchemeEightCellsAround(const Cell* center, int radius, std::vector<Cell*>& result) {
  const DataModel* grid = DataModel::InstanceIfSet();
  if (!grid || !center || radius < 1) return;
  std::vector<const Cell*> ring{center};
  const auto seen = [&](const Cell* c) {
    return c->IsSameCell(center) ||
           std::any_of(result.begin(), result.end(), [c](const Cell* r) { return r->IsSameCell(c); });
  };
  for (int step = 0; step < radius; ++step) {
    std::vector<const Cell*> next;
    for (const Cell* c : ring) {
      for (Orientation o : SchemeEightOrientations) {
        Cell* n = grid->GetNeighbourCell(c, o);
        if (!n || seen(n)) continue;
        result.push_back(n);
        next.push_back(n);
      }
    }
    // Just the newly found cells are expanded next. Those already in the list from an earlier call
    // are not walked through again.
    ring = std::move(next);
  }
}

// Meant for diagonal neighbours: NORTHWEST checks the cells north and west of from. A straight
// direction would fall through to south or east cells that have nothing to do with the move, so
// callers test for a diagonal first.
bool SummonMinionAction::IsSchemeEightDiagonalSideBlocked(const Cell* from, const Cell* to, const Cell* playerCell) {
  const DataModel* grid = DataModel::InstanceIfSet();
  if (!grid || !from || !to) return false;
  const Orientation d = DataModel::GetCellDirection(from, to);
  const bool north = d == Orientation::NORTHWEST || d == Orientation::NORTHEAST;
  const bool west = d == Orientation::NORTHWEST || d == Orientation::SOUTHWEST;
  const Cell* sides[] = {grid->GetNeighbourCell(from, north ? Orientation::NORTH : Orientation::SOUTH),
                         grid->GetNeighbourCell(from, west ? Orientation::WEST : Orientation::EAST)};
  // A side off the grid does not block. The hero's cell blocks even if it is not marked as
  // occupied.
  for (const Cell* side : sides)
    if (side && ((playerCell && side->IsSameCell(playerCell)) || side->IsOccupied())) return true;
  return false;
}

}  // namespace game
