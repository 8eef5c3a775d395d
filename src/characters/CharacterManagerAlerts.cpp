// CharacterManager: projectile-impact alerts. A hero projectile's impact is queued and served in
// later frames by a breadth-first walk over the grid from the impact (at most 10 cell steps),
// spread over frames by a fixed budget of work, that wakes the nearest enemy able to walk there.
// A projectile flying close past an idle enemy wakes it at once.
#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "engine/Engine.h"
#include "foundation/CustomUtils.h"
#include "schemeeight/SchemeEightGeometry.h"
#include "session/GameManager.h"

namespace game {

namespace {

using Phase = CharacterManager::ProjectileAlertPhase;
using State = EnemyAIController::State;

// Raised this far above an enemy's feet, the near-miss sight line ends at its head.

float HorizontalSqr(engine::Vec3 a, engine::Vec3 b) {
  // Height is ignored, and the result stays squared, so callers compare it with a radius times
  // itself instead of taking a root.
  const float dx = a.x - b.x, dz = a.z - b.z;
  return dx * dx + dz * dz;
}

EnemyAIController* AiOf(const CustomCharacter* character) {
  return character ? CustomController::EnemyAIOf(character->controller.Get()) : nullptr;
}

// Hands out the registry when it is set already or the running scene can find one. Otherwise null,
// which the entry points treat as "alert nobody".
CharacterManager* Registry() {
  if (CharacterManager::IsInstanceSet()) return &CharacterManager::Instance();
  if (!engine::Runtime::HasCurrent() || !engine::Runtime::Current().FindFirst<CharacterManager>()) return nullptr;
  return &CharacterManager::Instance();
}

// The grid counterpart of Registry: null means there is no grid to walk, and callers test for that
// before touching its cells.
DataModel* FindGrid() {
  if (DataModel* g = DataModel::InstanceIfSet()) return g;
  if (!engine::Runtime::HasCurrent() || !engine::Runtime::Current().FindFirst<DataModel>()) return nullptr;
  return &DataModel::Instance();
}

// Alive, not dying, hostile, clear-headed and spawned: an enemy that may take part.
bool IsStandingEnemy(const EnemyCharacter* enemy) {
  // The order matters: the fields are read only after engine::IsAlive has accepted the pointer.
  return engine::IsAlive(enemy) && enemy->isAlive && !enemy->deathStarted && !enemy->friendly && !enemy->confused &&
         enemy->spawned;
}

// "Asleep" covers whatever state is neither ATTACKING nor SEARCHING. A null or disabled controller
// is not asleep, so such an enemy cannot be woken.
bool IsAsleep(const EnemyAIController* ai) {
  return ai && ai->enabled() && ai->currentState != State::ATTACKING && ai->currentState != State::SEARCHING;
}

}  // namespace

// ---- Entry points ----

void CharacterManager::AlertProjectileImpact(CustomCharacter* source, engine::Vec3 position,
                                             CustomCharacter* directTarget,
                                             std::optional<engine::Vec3> incomingOrigin) {
  auto* hero = CustomCharacter::HeroOf(source);
  if (!engine::IsAlive(hero) || !hero->isAlive) return;
  CharacterManager* registry = Registry();
  if (!registry) return;
  registry->QueueProjectileAlert(hero, position, directTarget, incomingOrigin);
}

// Records the impact and does no searching itself. When 32 alerts are already waiting, the oldest
// is dropped to make room, so the newest impact is kept.
void CharacterManager::QueueProjectileAlert(PlayerCharacter* hero, engine::Vec3 position,
                                            CustomCharacter* directTarget,
                                            std::optional<engine::Vec3> incomingOrigin) {
  DataModel* grid = FindGrid();
  if (!grid || grid->data.empty()) return;
  if (directTarget) {
    // Only a hostile enemy hit counts as a direct target; a hit on anyone else alerts nobody.
    auto* enemy = CustomCharacter::EnemyOf(directTarget);
    if (!enemy || enemy->friendly) return;
  }
  while (static_cast<std::int32_t>(projectileAlerts.size()) >= MaxPendingProjectileAlerts) projectileAlerts.pop_front();
  ProjectileAlert alert;
  alert.player = hero;
  alert.directTarget = directTarget;
  // The position is copied now because the walk starts in a later frame, when the target may have
  // moved or be gone.
  if (directTarget) alert.directTargetPosition = directTarget->transform().position();
  alert.impact = position;
  alert.incomingOrigin = incomingOrigin.value_or(hero->transform().position());
  // StepProjectileAlerts compares this stamp with the current frame to hold the alert back until a
  // later one.
  alert.frame = engine::Time::frameCount();
  // One enemy may answer besides the direct target, whose own waking does not use up this
  // allowance. A hit can therefore wake the enemy struck and one neighbour.
  alert.remaining = 1;
  alert.queuedAt = engine::Time::time();
  // This is an address, not a copy of the cells. IsProjectileAlertCurrent compares it with the
  // present grid's address before the search reads through it.
  alert.map = &grid->data;
  projectileAlerts.push_back(std::move(alert));
}

// Turns a collider hit into an impact point, then follows the ordinary impact path. A reported
// contact point is preferred; failing that, the point is estimated from the collider, and a
// non-convex mesh gives a point on its bounds rather than on its surface.
void CharacterManager::AlertProjectileColliderImpact(CustomCharacter* source, const engine::Collider* collider,
                                                     engine::Vec3 position, CustomCharacter* directTarget,
                                                     std::optional<engine::Vec3> contactPoint,
                                                     std::optional<engine::Vec3> incomingOrigin) {
  auto* hero = CustomCharacter::HeroOf(source);
  if (!engine::IsAlive(hero) || !engine::IsAlive(collider)) return;
  engine::Vec3 impact;
  if (contactPoint) {
    impact = *contactPoint;
  } else if (const auto* mesh = dynamic_cast<const engine::MeshCollider*>(collider); mesh && !mesh->convex()) {
    impact = collider->ClosestPointOnBounds(position);
  } else {
    impact = collider->ClosestPoint(position);
  }
  engine::Vec3 origin = incomingOrigin.value_or(position);
  // Origin and impact less than 0.01 units apart (0.0001 squared) give no usable direction for
  // probing back from the wall, so the hero's position stands in.
  if ((origin - impact).SqrMagnitude() < 0.0001f) origin = hero->transform().position();
  AlertProjectileImpact(source, impact, directTarget, origin);
}

// Unlike an impact, a near miss is handled at once and not queued. It therefore tests for the
// pause itself, as Update's test does not cover it.
void CharacterManager::AlertProjectileNearMiss(CustomCharacter* source, engine::Vec3 from, engine::Vec3 to) {
  auto* hero = CustomCharacter::HeroOf(source);
  if (!engine::IsAlive(hero) || !hero->isAlive || GameManager::IsGamePaused()) return;
  if (CharacterManager* registry = Registry()) registry->CheckProjectileNearMiss(hero, from, to);
}

// Projects the enemy onto the flight segment on the ground plane. From (0,1,0) to (10,1,0) with
// the enemy at (4,0,2), t = 40/100 = 0.4, the closest point is (4,1,0) and the squared distance 4
// lies within radius 3 (9). A distance equal to the radius counts as a miss close enough to wake.
bool CharacterManager::IsProjectileNearMiss(engine::Vec3& closest, engine::Vec3 enemyPosition, engine::Vec3 from,
                                            engine::Vec3 to, float radius) {
  const engine::Vec3 d = to - from;
  const float q = d.x * d.x + d.z * d.z;
  // A segment with almost no horizontal length, such as a vertical shot, keeps t at 0: that avoids
  // dividing by zero and measures from the start point.
  float t = 0.0f;
  if (q > 0.000001f)
    t = engine::Mathf::Clamp(((enemyPosition.x - from.x) * d.x + (enemyPosition.z - from.z) * d.z) / q, 0.0f, 1.0f);
  // The point keeps the projectile's height at t, though the distance test is flat; the caller
  // needs that height for its sight line. It is written even when the result is false.
  closest = from + d * t;
  const float ex = from.x + d.x * t - enemyPosition.x;
  const float ez = from.z + d.z * t - enemyPosition.z;
  return ex * ex + ez * ez <= radius * radius;
}

void CharacterManager::CheckProjectileNearMiss(PlayerCharacter* hero, engine::Vec3 from, engine::Vec3 to) {
  const std::int32_t frame = engine::Time::frameCount();
  if (nearMissCandidatesFrame != frame) {
    // Built once per frame however many projectiles report.
    nearMissCandidates.clear();
    for (const auto& ref : enemyCharacters) {
      EnemyCharacter* enemy = ref.Get();
      // The list holds enemies that were idle when the frame's first projectile reported, so the
      // loop below tests again for those that died or entered combat since.
      if (IsStandingEnemy(enemy) && !enemy->inCombat && IsAsleep(AiOf(enemy))) nearMissCandidates.push_back(ref);
    }
    nearMissCandidatesFrame = frame;
  }
  // Runs backwards so that erasing an entry does not shift the ones still to be looked at.
  for (std::size_t i = nearMissCandidates.size(); i-- > 0;) {
    EnemyCharacter* enemy = nearMissCandidates[i].Get();
    if (!enemy || !enemy->isAlive || enemy->inCombat) {
      nearMissCandidates.erase(nearMissCandidates.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    engine::Vec3 closest;
    const engine::Vec3 at = enemy->transform().position();
    if (!IsProjectileNearMiss(closest, at, from, to, NearMissRadius)) continue;
    // Dungeon geometry between the flight path and the enemy's head blocks the alert. The enemy
    // stays in the list, since another projectile this frame may pass it in plain view.
    if (engine::Physics::Linecast(closest, at + engine::Vec3::up() * schemeeight::kHeadHeight,
                                  CustomUtils::GetDungeonMask(), engine::QueryTriggerInteraction::Ignore))
      continue;
    // Taken out before it is woken, so a second projectile in the same frame does not alert it
    // again.
    nearMissCandidates.erase(nearMissCandidates.begin() + static_cast<std::ptrdiff_t>(i));
    if (EnemyAIController* ai = AiOf(enemy)) {
      ai->Provoke(hero);
      ai->AlertProjectileImpact(hero, friendlyCharacters);
    }
  }
}

// ---- Tests of the search ----

bool CharacterManager::IsProjectileAlertCurrent() const {
  // Run before each unit of work, because between frames the hero can die or the grid can be
  // replaced. The later helpers dereference the active alert and rely on this test having passed.
  if (!activeProjectileAlert) return false;
  const DataModel* grid = FindGrid();
  const PlayerCharacter* hero = activeProjectileAlert->player.Get();
  return grid && &grid->data == activeProjectileAlert->map && hero && hero->isAlive;
}

// Leaves the visited, goal and depth buffers as they are; StartProjectileAlertSearch resets what
// the next walk depends on.
void CharacterManager::FinishProjectileAlert() {
  projectileAlertOrigin = nullptr;
  projectileAlertPhase = Phase::Idle;
  activeProjectileAlert.reset();
  projectileAlertCandidates.clear();
}

// Returns the controller only while the enemy can still be woken by the active alert, otherwise
// null. It is asked when candidates are collected and again just before waking, since the enemy
// may have changed in between.
EnemyAIController* CharacterManager::GetProjectileAlertController(EnemyCharacter* enemy) const {
  if (!IsStandingEnemy(enemy) || enemy->inCombat) return nullptr;
  // The enemy that was hit is exempt from the radius test, so it can still be woken after moving
  // more than 10 units from the impact.
  const bool direct = activeProjectileAlert->directTarget.Get() == enemy;
  if (!direct && HorizontalSqr(enemy->transform().position(), activeProjectileAlert->impact) >
                     ProjectileAlertRadius * ProjectileAlertRadius)
    return nullptr;
  EnemyAIController* ai = AiOf(enemy);
  return IsAsleep(ai) ? ai : nullptr;
}

// The counterpart for enemies already up. The radius applies here to the direct target as well.
bool CharacterManager::IsProjectileAlertAwake(EnemyCharacter* enemy) const {
  if (!IsStandingEnemy(enemy)) return false;
  if (HorizontalSqr(enemy->transform().position(), activeProjectileAlert->impact) >
      ProjectileAlertRadius * ProjectileAlertRadius)
    return false;
  if (enemy->inCombat) return true;
  const EnemyAIController* ai = AiOf(enemy);
  return ai && (ai->currentState == State::ATTACKING || ai->currentState == State::SEARCHING);
}

bool CharacterManager::ProjectileAlertCellOpen(const Cell* cell) {
  if (!cell || !cell->walkable || cell->blocked) return false;
  // Characters never close a cell to the search; doors, destructibles and other occupants may.
  ICellOccupied* occupant = cell->GetOccupiedEntity();
  // An occupant that is not a character closes the cell only while its own IsCellOccupied says so,
  // which lets the same occupant block at one time and not at another.
  return !occupant || dynamic_cast<CustomCharacter*>(occupant) || !occupant->IsCellOccupied(cell);
}

// Null for coordinates off the grid and for an empty slot. Columns are measured one by one, so
// they need not be equally long.
const Cell* CharacterManager::GetProjectileAlertCell(std::int32_t x, std::int32_t y) const {
  const auto& map = *activeProjectileAlert->map;
  if (x < 0 || x >= static_cast<std::int32_t>(map.size())) return nullptr;
  const auto& column = map[static_cast<std::size_t>(x)];
  if (y < 0 || y >= static_cast<std::int32_t>(column.size())) return nullptr;
  return column[static_cast<std::size_t>(y)].get();
}

const Cell* CharacterManager::GetProjectileAlertCellAt(engine::Vec3 point) const {
  const DataModel* grid = FindGrid();
  if (!grid) return nullptr;
  const float h = grid->moveByHalfCell ? 1.0f : 0.0f;
  const float sx = std::trunc(grid->MapStartPosition.x), sz = std::trunc(grid->MapStartPosition.y);
  // Cells are 2 units wide and centred on their coordinate. With a start of 0 and no half-cell
  // shift, 0.9 gives floor(0.95) = 0 and 2.9 gives floor(1.95) = 1, so cell 1 covers 1 up to 3.
  // The floor matters below the start: -0.5 becomes -1 and is rejected, where a plain cast would
  // give cell 0.
  const auto x = static_cast<std::int32_t>(std::floor((point.x - sx - h + 1.0f) * 0.5f));
  const auto y = static_cast<std::int32_t>(std::floor((point.z - sz - h + 1.0f) * 0.5f));
  return GetProjectileAlertCell(x, y);
}

// Picks the cell the walk starts from: the direct target's recorded cell if it is open, else the
// first open cell on the way back towards the shooter. Null abandons the alert.
const Cell* CharacterManager::FindProjectileAlertOrigin(const ProjectileAlert& alert) const {
  if (alert.directTargetPosition)
    if (const Cell* cell = GetProjectileAlertCellAt(*alert.directTargetPosition); ProjectileAlertCellOpen(cell))
      return cell;
  // Probe back along the way the projectile came, at most 2 units.
  const float dx = alert.incomingOrigin.x - alert.impact.x, dz = alert.incomingOrigin.z - alert.impact.z;
  const float sqr = dx * dx + dz * dz;
  if (sqr < 0.0001f) return nullptr;
  const float len = std::sqrt(sqr);
  const engine::Vec3 dir{dx / len, 0.0f, dz / len};
  const float reach = std::min(len, 2.0f);
  for (int i = 0; i <= 8; ++i) {
    // The impact often lies on a wall face, so the first probe is only 0.01 units off it. The rest
    // go in eighths of the reach: for 2 units, 0.25, 0.5 and so on up to 2.
    const float s = i == 0 ? std::min(reach, 0.01f) : reach * static_cast<float>(i) * 0.125f;
    if (const Cell* cell = GetProjectileAlertCellAt(alert.impact + dir * s); ProjectileAlertCellOpen(cell)) return cell;
  }
  return nullptr;
}

// Maps a cell to its slot in the 21 by 21 window around the origin, or -1 beyond 10 steps. For dx
// = -2, dy = 3 the slot is -42 + 3 + 220 = 181; going back, 181 / 21 = 8 and 181 % 21 = 13, and
// taking 10 from each restores -2 and 3. The step limit also keeps the walk within 1 + 2 * 10 * 11
// = 221 cells, the size of its queue.
std::int32_t CharacterManager::GetProjectileAlertIndex(const Cell* cell) const {
  if (!cell || !projectileAlertOrigin) return -1;
  const std::int32_t dx = cell->dataX - projectileAlertOrigin->dataX;
  const std::int32_t dy = cell->dataY - projectileAlertOrigin->dataY;
  if (std::abs(dx) + std::abs(dy) > ProjectileAlertSteps) return -1;
  return dx * ProjectileAlertGridWidth + dy + ProjectileAlertCenterIndex;
}

bool CharacterManager::StartProjectileAlertSearch() {
  // The origin must be set first, as GetProjectileAlertIndex measures from it.
  projectileAlertOrigin = FindProjectileAlertOrigin(*activeProjectileAlert);
  if (!projectileAlertOrigin) return false;
  const DataModel* grid = FindGrid();
  projectileAlertUseWallLinks = grid && grid->HasSchemeEightConnections();
  // Parents and depths are not cleared, because they are read only for visited slots, and visiting
  // a slot writes them.
  projectileAlertVisited.fill(false);
  projectileAlertGoals.fill(false);
  projectileAlertGoalsLeft = 0;
  projectileAlertCells[0] = projectileAlertOrigin;
  projectileAlertDepth[0] = 0;
  projectileAlertHead = 0;
  projectileAlertTail = 1;
  projectileAlertVisited[ProjectileAlertCenterIndex] = true;
  projectileAlertCellDepth[ProjectileAlertCenterIndex] = 0;
  return true;
}

// Keeps projectileAlertGoalsLeft equal to the number of goal cells not yet reached. A visited cell
// would never be counted down, and two enemies sharing a cell count once.
void CharacterManager::AddProjectileAlertGoal(std::int32_t index) {
  if (index < 0 || projectileAlertVisited[static_cast<std::size_t>(index)] ||
      projectileAlertGoals[static_cast<std::size_t>(index)])
    return;
  projectileAlertGoals[static_cast<std::size_t>(index)] = true;
  ++projectileAlertGoalsLeft;
}

// Adds one neighbour to the walk if it is open, in range and new. First arrival fixes its depth,
// which is the fewest steps from the origin because the queue is served in order.
void CharacterManager::AddProjectileAlertNeighbour(const Cell* from, std::int32_t dx, std::int32_t dy,
                                                   std::int32_t depth) {
  const Cell* next = GetProjectileAlertCell(from->dataX + dx, from->dataY + dy);
  if (!ProjectileAlertCellOpen(next)) return;
  const std::int32_t index = GetProjectileAlertIndex(next);
  if (index < 0 || projectileAlertVisited[static_cast<std::size_t>(index)]) return;
  // The link is asked of the neighbour, looking back. A refused cell stays unvisited, so the walk
  // can still enter it from another side.
  if (projectileAlertUseWallLinks && !next->HasSchemeEightConnection(DataModel::GetCellDirection(next, from))) return;
  const auto i = static_cast<std::size_t>(index);
  // Marked on queueing rather than on serving, so a cell enters the queue once and the tail cannot
  // run past the buffer.
  projectileAlertVisited[i] = true;
  if (projectileAlertGoals[i]) --projectileAlertGoalsLeft;
  projectileAlertParents[i] = static_cast<std::int16_t>(GetProjectileAlertIndex(from));
  projectileAlertCellDepth[i] = static_cast<std::uint8_t>(depth + 1);
  projectileAlertCells[static_cast<std::size_t>(projectileAlertTail)] = next;
  projectileAlertDepth[static_cast<std::size_t>(projectileAlertTail)] = static_cast<std::uint8_t>(depth + 1);
  ++projectileAlertTail;
}

// Fewest steps wins, then the shorter distance, then the earlier entry; a negative depth means
// unreachable. Depths {4, -1, 3, 3} with distances {1, 0, 9, 5} pick entry 3. Both lists must be
// equally long, and -1 comes back when nothing is reachable.
std::int32_t CharacterManager::PickClosestAlertCandidate(const std::vector<std::int32_t>& depths,
                                                         const std::vector<float>& distances) {
  std::int32_t best = -1;
  for (std::size_t i = 0; i < depths.size(); ++i) {
    if (depths[i] < 0) continue;
    if (best < 0 || depths[i] < depths[static_cast<std::size_t>(best)] ||
        (depths[i] == depths[static_cast<std::size_t>(best)] && distances[i] < distances[static_cast<std::size_t>(best)]))
      best = static_cast<std::int32_t>(i);
  }
  return best;
}

// Follows the parents from the enemy's cell back to the origin and tests each cell again, since a
// door or other occupant may have closed one in the frames since the walk passed.
bool CharacterManager::ProjectileAlertRouteStillOpen(std::int32_t index) const {
  if (index < 0 || !projectileAlertVisited[static_cast<std::size_t>(index)]) return false;
  for (int guard = 0; guard <= ProjectileAlertCellLimit; ++guard) {
    const std::int32_t dx = index / ProjectileAlertGridWidth - ProjectileAlertSteps;
    const std::int32_t dy = index % ProjectileAlertGridWidth - ProjectileAlertSteps;
    if (!ProjectileAlertCellOpen(GetProjectileAlertCell(projectileAlertOrigin->dataX + dx,
                                                         projectileAlertOrigin->dataY + dy)))
      return false;
    if (index == ProjectileAlertCenterIndex) return true;
    index = projectileAlertParents[static_cast<std::size_t>(index)];
  }
  return false;
}

// ---- The per-frame step ----

void CharacterManager::Update() {
  if (GameManager::IsGamePaused()) return;
  StepProjectileAlerts();
}

// Runs the alert through Idle, CollectCandidates, Search and Alert. Taking an alert, examining an
// enemy, expanding a cell and trying a pick each cost one unit, while changing phase is free. The
// state lives in members, so work cut off by the budget resumes next frame.
void CharacterManager::StepProjectileAlerts() {
  std::int32_t budget = ProjectileAlertBudget;
  while (budget > 0) {
    if (projectileAlertPhase == Phase::Idle) {
      if (projectileAlerts.empty()) return;
      // An alert starts no earlier than the frame after it was queued.
      if (projectileAlerts.front().frame == engine::Time::frameCount()) return;
      activeProjectileAlert = std::move(projectileAlerts.front());
      projectileAlerts.pop_front();
      --budget;
      // An alert that waited over a second, or whose hero or grid is gone, is dropped at the cost
      // of one unit.
      if (engine::Time::time() - activeProjectileAlert->queuedAt > MaxProjectileAlertWait || !IsProjectileAlertCurrent()) {
        activeProjectileAlert.reset();
        continue;
      }
      projectileAlertPhase = Phase::CollectCandidates;
      projectileAlertCandidates.clear();
      projectileAlertOrigin = nullptr;
      projectileAlertEnemyIndex = static_cast<std::int32_t>(enemyCharacters.size()) - 1;
      continue;
    }
    if (!IsProjectileAlertCurrent()) {
      FinishProjectileAlert();
      continue;
    }
    if (projectileAlertPhase == Phase::CollectCandidates) {
      // The enemy list can shrink between frames, so the saved index is pulled back inside it.
      projectileAlertEnemyIndex =
          std::min(projectileAlertEnemyIndex, static_cast<std::int32_t>(enemyCharacters.size()) - 1);
      if (projectileAlertEnemyIndex < 0) {
        // Without candidates the alert ends here. With no goals left, the candidates stand in the
        // origin's own cell, and the walk is skipped.
        if (projectileAlertCandidates.empty()) FinishProjectileAlert();
        else projectileAlertPhase = projectileAlertGoalsLeft > 0 ? Phase::Search : Phase::Alert;
        continue;
      }
      EnemyCharacter* enemy = enemyCharacters[static_cast<std::size_t>(projectileAlertEnemyIndex)].Get();
      --projectileAlertEnemyIndex;
      --budget;
      // Enemies already up stay in the running, so that a nearer awake one answers instead.
      if (!GetProjectileAlertController(enemy) && !IsProjectileAlertAwake(enemy)) continue;
      // The origin is looked for only once a first suitable enemy turns up, so impacts with nobody
      // around cost no probing.
      if (!projectileAlertOrigin && !StartProjectileAlertSearch()) {
        FinishProjectileAlert();
        continue;
      }
      const std::int32_t index = GetProjectileAlertIndex(enemy->GetCellPosition());
      if (index < 0) continue;
      projectileAlertCandidates.emplace_back(enemy);
      AddProjectileAlertGoal(index);
      continue;
    }
    if (projectileAlertPhase == Phase::Search) {
      // Stops once the goal cells are reached or the queue runs dry. Head and tail are kept, so
      // the Alert phase can send the walk on from here.
      if (projectileAlertHead >= projectileAlertTail || projectileAlertGoalsLeft <= 0) {
        projectileAlertPhase = Phase::Alert;
        continue;
      }
      const auto head = static_cast<std::size_t>(projectileAlertHead++);
      const Cell* cell = projectileAlertCells[head];
      const std::int32_t depth = projectileAlertDepth[head];
      // Cells at the step limit are reached but not expanded.
      if (depth < ProjectileAlertSteps) {
        AddProjectileAlertNeighbour(cell, -1, 0, depth);
        AddProjectileAlertNeighbour(cell, +1, 0, depth);
        AddProjectileAlertNeighbour(cell, 0, -1, depth);
        AddProjectileAlertNeighbour(cell, 0, +1, depth);
      }
      --budget;
      continue;
    }
    if (!ProjectileAlertPickStep(budget)) return;
  }
}

// Tries one candidate. True lets the loop go on with the remaining budget; the unit is spent up
// front, so repeated failures cannot keep a frame busy.
bool CharacterManager::ProjectileAlertPickStep(std::int32_t& budget) {
  --budget;
  if (projectileAlertCandidates.empty()) {
    FinishProjectileAlert();
    return true;
  }
  ProjectileAlert& alert = *activeProjectileAlert;
  std::int32_t pick = -1;
  bool directPick = false;
  // The enemy that was hit goes first, however many steps away it is.
  for (std::size_t i = 0; i < projectileAlertCandidates.size(); ++i)
    if (alert.directTarget.Get() && projectileAlertCandidates[i].Get() == alert.directTarget.Get()) {
      pick = static_cast<std::int32_t>(i);
      directPick = true;
      break;
    }
  if (!directPick) {
    if (alert.remaining <= 0) {
      FinishProjectileAlert();
      return true;
    }
    projectileAlertPickDepths.clear();
    projectileAlertPickDistances.clear();
    for (const auto& ref : projectileAlertCandidates) {
      EnemyCharacter* enemy = ref.Get();
      // The cell is read afresh, since the enemy may have walked on after it was collected.
      const std::int32_t index = enemy ? GetProjectileAlertIndex(enemy->GetCellPosition()) : -1;
      std::int32_t depth = -1;
      if (index >= 0 && projectileAlertVisited[static_cast<std::size_t>(index)]) {
        depth = projectileAlertCellDepth[static_cast<std::size_t>(index)];
      } else if (index >= 0 && projectileAlertHead < projectileAlertTail) {
        // Not reached yet but the walk can go on: search further first.
        AddProjectileAlertGoal(index);
        projectileAlertPhase = Phase::Search;
        return true;
      }
      // An entry is pushed even for a vanished or unreachable enemy, so that positions in these
      // lists match those in the candidate list.
      projectileAlertPickDepths.push_back(depth);
      projectileAlertPickDistances.push_back(enemy ? HorizontalSqr(enemy->transform().position(), alert.impact) : 0.0f);
    }
    pick = PickClosestAlertCandidate(projectileAlertPickDepths, projectileAlertPickDistances);
    if (pick < 0) {
      FinishProjectileAlert();
      return true;
    }
  }
  EnemyCharacter* enemy = projectileAlertCandidates[static_cast<std::size_t>(pick)].Get();
  // Removed before the tests below, so a candidate that fails them is not picked again.
  projectileAlertCandidates.erase(projectileAlertCandidates.begin() + pick);
  if (!enemy) return true;
  EnemyAIController* ai = GetProjectileAlertController(enemy);
  if (!ai) {
    // An awake enemy nearer than any sleeper counts as the answer.
    if (IsProjectileAlertAwake(enemy) && !directPick) --alert.remaining;
    return true;
  }
  // A closed route leaves the allowance unspent, and the next nearest candidate gets its turn.
  if (!ProjectileAlertRouteStillOpen(GetProjectileAlertIndex(enemy->GetCellPosition()))) return true;
  if (!directPick) --alert.remaining;
  ai->AlertProjectileImpact(alert.player.Get(), friendlyCharacters);
  // Waking an enemy ends the frame's work.
  return false;
}

}  // namespace game
