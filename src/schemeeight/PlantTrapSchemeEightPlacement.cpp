// The free-movement placement of the bear trap: aim at the enemy that is coming (the hero's own
// target in melee range, the nearest valid enemy, an explicitly chosen one) and put the trap on
// the hero's cell or a neighbour on its way in; without one, 2 units ahead along the camera,
// turning by fixed angles while that spot is blocked. Every spot needs a clear cell, free space
// above the ground, ground under it, a clear route over the cells and a sight line from the hero.
#include <algorithm>
#include <cmath>
#include <limits>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/PlantTrapAction.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "foundation/CustomUtils.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "schemeeight/SchemeEightGeometry.h"
#include "types/CustomConstants.h"

namespace game {

using engine::Vec3;
using QTI = engine::QueryTriggerInteraction;

namespace {

// Works in two stages: GetSchemeEightPreferredDirection picks an enemy and a flat direction, and
// TryResolveSchemeEightPlacement turns such a pair into a spot, by cells when an enemy is given
// and by turned angles when not. Both ways end in IsSchemeEightTrapPlacementClear, which holds the
// physical tests. The cell the hero was last on, lastCellPosition, is the origin for the grid
// arithmetic, so without it no spot is accepted. The resolving methods clear their outputs first
// and fill them only on success.
constexpr float kSmallest = std::numeric_limits<float>::denorm_min();

Vec3 FlatUnit(Vec3 v) { return schemeeight::FlatUnitOrZero(v); }

// The grid offset (in cells) of a world offset from the origin cell, halves rounding up.
int CellOffset(float delta) { return static_cast<int>(std::floor(delta * 0.5f + 0.5f)); }

// Where a ray from `origin` along the unit `direction` enters the box, or +infinity.
float RayEntersBox(Vec3 origin, Vec3 direction, Vec3 centre, Vec3 half) {
  // Starting at 0 makes an origin inside the box return 0, and lets a box wholly behind the ray
  // fail: entry at -5 and exit at -3 leave near 0 above far -3.
  float near = 0.0f, far = std::numeric_limits<float>::infinity();
  const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {direction.x, direction.y, direction.z};
  const float lo[3] = {centre.x - half.x, centre.y - half.y, centre.z - half.z};
  const float hi[3] = {centre.x + half.x, centre.y + half.y, centre.z + half.z};
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of faces never crosses them, and dividing by its near-zero
    // component would be useless. Outside the pair it misses the box; between them this axis sets
    // no limit.
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < lo[i] || o[i] > hi[i]) return std::numeric_limits<float>::infinity();
      continue;
    }
    float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
    // A negative direction component meets the high face first, so the two distances are put in
    // order before they narrow the interval.
    if (t1 > t2) std::swap(t1, t2);
    near = std::max(near, t1);
    far = std::min(far, t2);
    if (near > far) return std::numeric_limits<float>::infinity();
  }
  return near;
}

}  // namespace

// The distance test is in three dimensions and includes the limit itself. The sight test comes
// last, so it runs just for enemies that passed the simpler checks.
bool PlantTrapAction::IsValidSchemeEightEnemy(const EnemyCharacter* enemy, float range) const {
  const PlayerCharacter* hero = player.Get();
  if (!hero || !engine::IsAlive(enemy) || !enemy->isAlive || enemy->deathStarted || enemy->friendly ||
      !enemy->isActiveAndEnabled() || !CustomUtils::IsCharacterAttackable(hero, enemy))
    return false;
  if ((enemy->transform().position() - hero->transform().position()).Magnitude() > range) return false;
  return CustomUtils::CanSeeEnemy(hero, enemy, range);
}

// The return value tells whether a direction was found, not whether there is an enemy: with none,
// enemy stays null and the direction comes from the view.
bool PlantTrapAction::GetSchemeEightPreferredDirection(Vec3& direction, EnemyCharacter*& enemy) {
  direction = {};
  enemy = nullptr;
  PlayerCharacter* hero = player.Get();
  if (!hero) return false;
  auto* current = CustomCharacter::EnemyOf(hero->targetCharacter.Get());
  // The hero's own target wins here even if another enemy stands nearer, because the search below
  // runs only while enemy is still null.
  if (current && IsValidSchemeEightEnemy(current, SchemeEightAttackerRange) &&
      CustomUtils::IsSchemeEightMeleeTargetInRange(hero, current))
    enemy = current;
  if (!enemy && CharacterManager::IsInstanceSet()) {
    float best = std::numeric_limits<float>::infinity();
    for (const engine::Ref<EnemyCharacter>& ref : CharacterManager::Instance().enemyCharacters) {
      EnemyCharacter* e = ref.Get();
      if (!e) continue;
      const float squared = (e->transform().position() - hero->transform().position()).SqrMagnitude();
      // An enemy exactly on the hero's position gives no direction and is skipped. Comparing
      // squared distances first spares the validity and sight tests for enemies that could not
      // win; at equal distance the earlier one in the list stays.
      if (squared <= kSmallest || squared >= best || !IsValidSchemeEightEnemy(e, SchemeEightAttackerRange)) continue;
      best = squared;
      enemy = e;
    }
  }
  // Last chance for a target the player chose explicitly: it is checked against
  // SCHEME_EIGHT_TRAP_TARGET_RANGE instead of the attacker range used above.
  if (!enemy) {
    PlayerController* controller = hero->Controller();
    PlayerControls* controls = controller ? controller->controls.Get() : nullptr;
    if (controls && controls->HasExplicitSchemeEightTarget() && current &&
        IsValidSchemeEightEnemy(current, CustomConstants::SCHEME_EIGHT_TRAP_TARGET_RANGE))
      enemy = current;
  }
  if (enemy) {
    direction = HorizontalDirectionTo(hero->transform().position(), enemy->transform().position());
  } else {
    // The view is taken from the camera under the hero's rig, then the rig itself, then the main
    // camera if there is no rig. With none of these the hero's own forward serves.
    const engine::Transform* view = &hero->transform();
    if (engine::SceneObject* rig = hero->cameraBack.Get()) {
      engine::Camera* camera = rig->GetComponentInChildren<engine::Camera>(false);
      view = camera ? &camera->transform() : &rig->transform();
    } else if (engine::Camera* main = engine::Camera::main()) {
      view = &main->transform();
    }
    direction = FlatUnit(view->forward());
  }
  return direction.SqrMagnitude() > 0.0f;
}

bool PlantTrapAction::TryResolveSchemeEightPlacement(Vec3 preferredDirection, EnemyCharacter* enemy, Vec3& direction,
                                                     Vec3& position) {
  direction = {};
  position = {};
  PlayerCharacter* hero = player.Get();
  if (!hero || !hero->isAlive || hero->deathStarted || hero->interrupted || hero->teleportInProgress ||
      hero->movementStarted || !trapObject || !trapCollider || !trapRenderer || !DataModel::IsInstanceSet())
    return false;
  // Height is dropped so that the trap is placed by heading alone. A direction without a
  // horizontal part is replaced by the hero's forward, and if that has none either the call fails.
  Vec3 dir{preferredDirection.x, 0.0f, preferredDirection.z};
  if (dir.SqrMagnitude() <= kSmallest) dir = {hero->transform().forward().x, 0.0f, hero->transform().forward().z};
  if (dir.SqrMagnitude() <= kSmallest) return false;
  dir = schemeeight::NormalizedOrZero(dir);
  if (dir.SqrMagnitude() <= 0.0f) return false;
  // With an enemy the result is final: if no cell suits, the call fails and the angles below are
  // not tried.
  if (enemy) return TryResolveSchemeEightEnemyPlacement(enemy, dir, direction, position);
  const Vec3 at = hero->transform().position();
  // The order of the angles is their priority, as the first clear spot is taken. For a hero at x
  // 10, z 4 and a turned direction of (0, 0, 1), a distance of 2 gives the spot x 10, z 6.
  for (float angle : SchemeEightPlacementAngles) {
    const Vec3 v = engine::Quat::AngleAxis(angle, Vec3::up()) * dir;
    const Vec3 p{at.x + SchemeEightTrapDistance * v.x, at.y, at.z + SchemeEightTrapDistance * v.z};
    if (!IsSchemeEightTrapPlacementClear(p, v)) continue;
    direction = v;
    position = p;
    return true;
  }
  return false;
}

// Tries, in this order, the enemy's target cell, the cell it stands on in melee range, the cells
// of its path, and the neighbour best aligned with it. The first three stop at the first usable
// cell; the last compares all candidates.
bool PlantTrapAction::TryResolveSchemeEightEnemyPlacement(EnemyCharacter* enemy, Vec3 enemyDirection, Vec3& direction,
                                                          Vec3& position) {
  direction = {};
  position = {};
  PlayerCharacter* hero = player.Get();
  const Cell* origin = hero ? hero->lastCellPosition : nullptr;
  DataModel* grid = DataModel::InstanceIfSet();
  if (!engine::IsAlive(enemy) || !enemy->isAlive || enemy->deathStarted || !origin || !grid) return false;
  const auto nearOrigin = [&](const Cell* cell) {
    return cell && (cell->IsSameCell(origin) || IsAdjacentSchemeEightTrapCell(origin, cell));
  };
  if (CustomConstants::SCHEME_EIGHT_TRAP_ENEMY_TARGET_CELL && nearOrigin(enemy->targetCellPosition) &&
      TryUseSchemeEightTrapCell(enemy->targetCellPosition, enemyDirection, direction, position))
    return true;
  if (CustomUtils::IsSchemeEightMeleeTargetInRange(hero, enemy) && nearOrigin(enemy->lastCellPosition) &&
      TryUseSchemeEightTrapCell(enemy->lastCellPosition, enemyDirection, direction, position))
    return true;
  auto* ai = CustomController::EnemyAIOf(enemy->controller.Get());
  if (ai && ai->targetCharacter.Get() == hero && !ai->path.empty()) {
    // The enemy walks a path to the hero: only its cells next to the hero will do.
    for (auto it = ai->path.rbegin(); it != ai->path.rend(); ++it)
      if (IsAdjacentSchemeEightTrapCell(origin, *it) && TryUseSchemeEightTrapCell(*it, enemyDirection, direction, position))
        return true;
    return false;
  }
  const Cell* best = nullptr;
  float bestAngle = 0.0f, bestSquared = 0.0f;
  const Vec3 at = hero->transform().position();
  for (int i = -1; i <= 1; ++i) {
    for (int j = -1; j <= 1; ++j) {
      if (i == 0 && j == 0) continue;
      const Vec3 o = origin->GetPos();
      const Cell* cell = grid->GetCellAtPosition({o.x + DataModel::CellSize * i, o.y, o.z + DataModel::CellSize * j});
      Vec3 d, p;
      // Here the call is just a filter: d and p are thrown away, so direction and position stay
      // cleared until a winner is known.
      if (!cell || !TryUseSchemeEightTrapCell(cell, enemyDirection, d, p)) continue;
      const Vec3 v{cell->GetPos().x - at.x, 0.0f, cell->GetPos().z - at.z};
      // Cells beside or behind the hero, seen along the enemy direction, are dropped. With the
      // hero at the cell centre and the enemy along +z, the two side cells give a product of 0 and
      // go, while the front cell and its two corners remain.
      if (Vec3::Dot(enemyDirection, v) <= 0.0f) continue;
      const float angle = schemeeight::DegreesBetween(enemyDirection, v);
      const float squared = v.SqrMagnitude();
      // Angles that differ by rounding count as equal, within a millionth of the larger one. The
      // tiny lower bound is needed for two angles of 0, where a relative tolerance of 0 would
      // never pass the strict comparison.
      const bool equal =
          best && std::fabs(angle - bestAngle) < std::max(0.000001f * std::max(angle, bestAngle), 8.0f * kSmallest);
      // The smaller angle wins and a tie goes to the nearer cell. For an enemy direction halfway
      // between the front cell and a corner, at 22.5 degrees from both, squared distances of 4 and
      // 8 choose the front cell.
      if (best && (equal ? squared >= bestSquared : angle >= bestAngle)) continue;
      best = cell;
      bestAngle = angle;
      bestSquared = squared;
    }
  }
  // The winner is run through the same test again, this time to fill the caller's outputs.
  return best && TryUseSchemeEightTrapCell(best, enemyDirection, direction, position);
}

// Diagonal neighbours count and the origin itself does not: from (5, 5) the cell (6, 4) is
// adjacent, (7, 5) is not.
bool PlantTrapAction::IsAdjacentSchemeEightTrapCell(const Cell* origin, const Cell* candidate) {
  return origin && candidate && std::abs(origin->dataX - candidate->dataX) <= 1 &&
         std::abs(origin->dataY - candidate->dataY) <= 1 && !origin->IsSameCell(candidate);
}

bool PlantTrapAction::TryUseSchemeEightTrapCell(const Cell* cell, Vec3 enemyDirection, Vec3& direction,
                                                Vec3& position) {
  const PlayerCharacter* hero = player.Get();
  if (!hero || !IsSchemeEightTrapCellClear(cell)) return false;
  // The trap goes to the cell's centre but at the hero's height, since the later checks measure up
  // and down from there. The direction handed back is the one to the enemy, not the one to the
  // cell.
  const Vec3 p{cell->GetPos().x, hero->transform().position().y, cell->GetPos().z};
  if (!IsSchemeEightTrapPlacementClear(p, enemyDirection)) return false;
  direction = enemyDirection;
  position = p;
  return true;
}

bool PlantTrapAction::IsSchemeEightTrapCellClear(const Cell* cell) {
  if (!cell || !cell->walkable || cell->blocked) return false;
  ICellOccupied* occupant = cell->GetOccupiedEntity();
  // A character standing on the cell does not block it, so a trap can go under the hero or an
  // enemy. Other occupants decide for themselves whether they fill this cell.
  if (!occupant || dynamic_cast<CustomCharacter*>(occupant)) return true;
  return !occupant->IsCellOccupied(cell);
}

bool PlantTrapAction::IsSchemeEightTrapGroundClear(Vec3 position, const Cell* origin) const {
  const DataModel* grid = DataModel::InstanceIfSet();
  if (!grid || !origin) return false;
  const Vec3 o = origin->GetPos();
  // Snaps the spot to the centre of its cell, counted from the origin cell: with the origin at x
  // 10, a spot at 11.4 gives offset 1 and the centre 12. The origin's height is kept for the grid
  // lookup.
  const Vec3 under{o.x + CellOffset(position.x - o.x) * DataModel::CellSize, o.y,
                   o.z + CellOffset(position.z - o.z) * DataModel::CellSize};
  return IsSchemeEightTrapCellClear(grid->GetCellAtPosition(under));
}

bool PlantTrapAction::IsSchemeEightTrapRouteClear(Vec3 start, Vec3 end, const Cell* origin) const {
  const DataModel* grid = DataModel::InstanceIfSet();
  if (!grid || !origin) return false;
  const Vec3 offset = end - start;
  const float length = offset.Magnitude();
  // A spot on the hero's own position has no route to test, and the division below needs a length
  // above 0.
  if (length <= 0.0f) return true;
  const Vec3 direction = offset / length;
  const Vec3 o = origin->GetPos();
  // The cells are limited to the rectangle around the route. The margin of 0.01 matches the box
  // half size of 1.01, so a route that runs along a border also tests the cell on the other side.
  const int i0 = CellOffset(std::min(start.x, end.x) - o.x - 0.01f), i1 = CellOffset(std::max(start.x, end.x) - o.x + 0.01f);
  const int j0 = CellOffset(std::min(start.z, end.z) - o.z - 0.01f), j1 = CellOffset(std::max(start.z, end.z) - o.z + 0.01f);
  const int si = CellOffset(start.x - o.x), sj = CellOffset(start.z - o.z);
  for (int i = i0; i <= i1; ++i) {
    for (int j = j0; j <= j1; ++j) {
      // The starting cell is left out, as the hero is already in it and its state must not block
      // the way.
      if (i == si && j == sj) continue;
      const Vec3 centre{o.x + DataModel::CellSize * i, start.y, o.z + DataModel::CellSize * j};
      // A box entered beyond the end of the route, or missed altogether (infinity), does not lie
      // on it. The box is centred at the start's height, so a level route passes through its
      // middle.
      if (RayEntersBox(start, direction, centre, {1.01f, 1.0f, 1.01f}) > length) continue;
      if (!IsSchemeEightTrapCellClear(grid->GetCellAtPosition({centre.x, o.y, centre.z}))) return false;
    }
  }
  return true;
}

bool PlantTrapAction::IsSchemeEightTrapPlacementClear(Vec3 position, Vec3 /*direction*/) {
  const PlayerCharacter* hero = player.Get();
  const engine::SceneObject* trap = trapObject.Get();
  const engine::Collider* own = trapCollider.Get();
  if (!hero || !DataModel::IsInstanceSet() || !trap || !trapRenderer || !own) return false;
  const Cell* origin = hero->lastCellPosition;
  if (!origin || !IsSchemeEightTrapGroundClear(position, origin)) return false;
  const Vec3 at = hero->transform().position();
  if (!IsSchemeEightTrapRouteClear(at, position, origin)) return false;
  const int mask = CustomUtils::GetDungeonMask();
  const int count = engine::Physics::OverlapBoxNonAlloc(position + Vec3{0, 0.5f, 0}, {0.2f, 0.3f, 0.2f},
                                                        schemeEightPlacementOverlaps, engine::Quat::identity(), mask,
                                                        QTI::Ignore);
  // A full buffer may have left out further hits, so it is treated as blocked.
  if (count >= static_cast<int>(schemeEightPlacementOverlaps.size())) return false;
  for (int i = 0; i < count; ++i) {
    const engine::Collider* hit = schemeEightPlacementOverlaps[i];
    // The trap's own collider and those below its object are ignored, or the trap could block its
    // own placement.
    if (!hit || hit == own || hit->transform().IsChildOf(trap->transform())) continue;
    // Colliders that rise at most 0.05 above the spot are taken as floor: with the spot at height
    // 0, a top at 0.04 passes and one at 0.6 refuses it.
    if (hit->bounds().max().y > position.y + 0.05f) return false;
  }
  float ground = 0.0f;
  if (!TryGetSchemeEightGroundHeight(position, ground)) return false;
  // Two sight lines, low and higher, are both needed: an obstacle under 0.5 would escape the upper
  // one, and one that starts above 0.2 the lower.
  for (float lift : {0.2f, 0.5f})
    if (engine::Physics::Linecast(at + Vec3{0, lift, 0}, position + Vec3{0, lift, 0}, mask, QTI::Ignore)) return false;
  return true;
}

bool PlantTrapAction::TryGetSchemeEightGroundHeight(Vec3 position, float& height) {
  height = position.y;
  engine::RaycastHit hit;
  // The ray starts 1.5 above the spot and is 3 long, so it finds ground from 1.5 above to 1.5
  // below: for a spot at height 2, between 3.5 and 0.5. On a miss height keeps the spot's own
  // height.
  if (!engine::Physics::Raycast(position + Vec3{0, 1.5f, 0}, Vec3::down(), hit, 3.0f, CustomUtils::GetDungeonMask(),
                                QTI::Ignore))
    return false;
  height = hit.point.y;
  return true;
}

}  // namespace game
