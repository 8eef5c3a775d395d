// Whether an attacker's melee reaches a target. The reach comes from the attacker's
// forward hit zone, the distance from the attacker to the nearest point of the target's body;
// where the rule is reciprocal the target must reach back; the lane must be clear; and enemies
// striking the hero also reach from a neighbouring cell, but not across a blocked diagonal corner.
#include "schemeeight/SchemeEightMeleeReach.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "characters/CustomCharacter.h"
#include "characters/CustomController.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "engine/physics/Physics.h"
#include "foundation/CustomUtils.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightGeometry.h"
#include "schemeeight/SchemeEightState.h"
#include "schemeeight/SchemeEightTargetResolver.h"
#include "types/CustomConstants.h"
#include "world/CustomDestructable.h"

namespace game::s8reach {

using engine::Vec3;
using namespace schemeeight;

namespace {

// Decides melee reach by comparing two horizontal lengths: the distance from a position to the
// target's body and the forward reach of the attacker's hit zone. The reciprocal variants fold the
// target's own reach into the attacker's figure, so callers still make one comparison. Enemy
// strikes add a grid rule for neighbouring cells and closed corners, and sight is checked last,
// once the geometry has passed. Most questions take a hypothetical position, so a move can be
// judged before it is made. The CustomUtils members at the end pass straight through to these
// functions.
constexpr float kCellHeightTolerance = 0.01f;
// The lane and the sight lines run at chest height.
constexpr float kLaneHeight = 1.0f;
constexpr float kNearestPointPull = 0.05f;

// Gives null when no grid exists or no cell is found, and the cell tests below treat null as not
// neighbouring and not diagonal. The position first goes through the free-movement lookup
// conversion.
Cell* CellUnder(Vec3 position) {
  const DataModel* grid = DataModel::IsInstanceSet() ? &DataModel::Instance() : nullptr;
  return grid ? grid->GetCellAtPosition(CustomCharacter::GetFreeMovementCellLookupPosition(position)) : nullptr;
}

// A cell counts as its own neighbour, since both index differences may be 0. Diagonals count too,
// but cells whose heights differ by more than 0.01 do not.
bool AreNeighbourCells(const Cell* a, const Cell* b) {
  return a && b && std::fabs(a->GetPos().y - b->GetPos().y) <= kCellHeightTolerance &&
         std::abs(a->dataX - b->dataX) <= 1 && std::abs(a->dataY - b->dataY) <= 1;
}

}  // namespace

// Only a pair in which both are friendly is refused, so two unfriendly characters may strike each
// other. The target must be living in game terms, while the source need only exist as an engine
// object.
bool IsCharacterAttackable(const CustomCharacter* source, const CustomCharacter* target) {
  if (!engine::IsAlive(source) || !engine::IsAlive(target) || !target->isAlive) return false;
  return !(source->friendly && target->friendly);
}

engine::Collider* GetSchemeEightMeleeBody(const engine::Component* target) {
  if (!engine::IsAlive(target)) return nullptr;
  // A character with a controller is represented by its active collider alone. If that is null the
  // result is null, with no fall back to other colliders, which might be weapons or hit zones.
  if (const auto* character = dynamic_cast<const CustomCharacter*>(target))
    if (const CustomController* controller = character->controller.Get())
      return controller->GetActiveCharacterCollider();
  // Anything else, including a character without a controller, uses its own collider first and
  // then the first one found among its children.
  if (auto* own = target->GetComponent<engine::Collider>()) return own;
  for (engine::Collider* child : target->GetComponentsInChildren<engine::Collider>(false))
    if (child) return child;
  return nullptr;
}

bool TryGetSchemeEightMeleeDistancesAtPose(const CustomCharacter* attacker, const engine::Component* target,
                                           Vec3 position, engine::Quat rotation, float& distance, float& reach) {
  // The outputs start at values that fail a reach test, infinity against 0, so an early return
  // cannot leave a pair that looks in range.
  distance = std::numeric_limits<float>::infinity();
  reach = 0.0f;
  if (!engine::IsAlive(attacker) || !engine::IsAlive(target)) return false;
  const CustomController* controller = attacker->controller.Get();
  if (!controller || !controller->forwardCollider) return false;
  const engine::Collider* body = GetSchemeEightMeleeBody(target);
  if (!IsUsable(body)) return false;
  if (!TryGetSchemeEightMeleeForwardReachAtPose(attacker, position, rotation, reach)) return false;
  // The distance does not depend on the facing; only the reach comes from the hit zone.
  Vec3 center;
  float radius = 0.0f;
  if (TryGetSchemeEightUprightMeleeCapsule(body, center, radius)) {
    // For an upright capsule the nearest surface point lies one radius short of its axis: a centre
    // 3.0 away with radius 0.5 gives 2.5. A position inside the capsule gives 0 rather than a
    // negative distance.
    distance = std::max(0.0f, HorizontalDistance(position, center) - radius);
  } else {
    // Other shapes are probed at the height of the body's centre, so a difference in floor height
    // does not pull the closest point toward the top or bottom of the body.
    const Vec3 probe{position.x, body->bounds().center.y, position.z};
    distance = HorizontalDistance(position, body->ClosestPoint(probe));
  }
  // A reach of zero or less is a failure even though both outputs have been filled in by now, so
  // callers must test the result before using them.
  return reach > 0.0f;
}

// Measures from any position but with the attacker's present facing. The identity rotation only
// stands in for an attacker that no longer exists, which the posed version then refuses.
bool TryGetSchemeEightMeleeDistances(const CustomCharacter* attacker, const engine::Component* target, Vec3 position,
                                     float& distance, float& reach) {
  const engine::Quat rotation = engine::IsAlive(attacker) ? attacker->transform().rotation() : engine::Quat::identity();
  return TryGetSchemeEightMeleeDistancesAtPose(attacker, target, position, rotation, distance, reach);
}

bool TryGetSchemeEightMeleeForwardReach(const CustomCharacter* attacker, float& reach) {
  reach = 0.0f;
  if (!engine::IsAlive(attacker)) return false;
  return TryGetSchemeEightMeleeForwardReachAtPose(attacker, attacker->transform().position(),
                                                  attacker->transform().rotation(), reach);
}

// Both sides must reach: the attacker from the given position, and a target that is a character
// back at the attacker. Other targets, such as destructibles, need only be reached. A character
// whose own distances cannot be measured makes the whole test fail.
bool TryGetReciprocalMeleeDistances(const CustomCharacter* attacker, const engine::Component* target, Vec3 position,
                                    float& distance, float& reach) {
  if (!TryGetSchemeEightMeleeDistances(attacker, target, position, distance, reach)) return false;
  const auto* character = dynamic_cast<const CustomCharacter*>(target);
  if (!character) return true;
  // The target stands displaced as the hypothetical attacker position is.
  const Vec3 displaced = character->transform().position() - (position - attacker->transform().position());
  float targetDistance = 0.0f, targetReach = 0.0f;
  if (!TryGetSchemeEightMeleeDistances(character, attacker, displaced, targetDistance, targetReach)) return false;
  // The target's slack is carried over to the attacker's distance, so distance <= reach holds only
  // if both sides reach. With distance 1.5, reach 2.0, target distance 1.6 and target reach 1.8
  // the result is 1.7, which passes. A target reach of 1.4 gives 1.3, which fails.
  reach = std::min(reach, distance + targetReach - targetDistance);
  return reach > 0.0f;
}

bool TryGetReciprocalMeleeDistancesAtPose(const CustomCharacter* attacker, const engine::Component* target,
                                          Vec3 position, engine::Quat rotation, float& distance, float& reach) {
  if (!TryGetSchemeEightMeleeDistances(attacker, target, position, distance, reach)) return false;
  const auto* character = dynamic_cast<const CustomCharacter*>(target);
  if (!character) return true;
  // The pair keeps its posed relative geometry: the target is measured toward the real attacker.
  const Vec3 origin = attacker->transform().position();
  const engine::Quat delta = rotation * attacker->transform().rotation().Inverse();
  // The offset from the posed attacker to the target is turned back into the attacker's real
  // frame. For a pose at (5,0,0) turned half round and a target at (5,0,-2), an attacker really at
  // the origin sees the target at (0,0,2).
  const Vec3 from = origin + delta.Inverse() * (character->transform().position() - position);
  float targetDistance = 0.0f, targetReach = 0.0f;
  if (!TryGetSchemeEightMeleeDistances(character, attacker, from, targetDistance, targetReach)) return false;
  // As in the unposed version, the smaller slack of the two sides limits the reach, so the
  // caller's one comparison covers both.
  reach = std::min(reach, distance + targetReach - targetDistance);
  return reach > 0.0f;
}

// The margin shortens the reach, so a positive one asks the attacker to stand closer than strictly
// needed. The ray casts for sight run only after the distance has passed.
bool IsWithinBasicMeleeReach(const CustomCharacter* attacker, const engine::Component* target, float margin) {
  if (!engine::IsAlive(attacker) || !engine::IsAlive(target)) return false;
  const Vec3 position = attacker->transform().position();
  float distance = 0.0f, reach = 0.0f;
  if (!TryGetReciprocalMeleeDistances(attacker, target, position, distance, reach)) return false;
  // The limit is kept at 0 or above: a reach of 1.7 with margin 0.2 allows 1.5, and a margin
  // larger than the reach still accepts a body at distance 0.
  return distance <= std::max(0.0f, reach - margin) && HasBasicMeleeLineOfSight(attacker, target, position);
}

// Judges a stance the attacker has not taken yet, without a margin. The sight line starts from the
// posed position too, not from where the attacker stands.
bool IsWithinBasicMeleeReachAtPose(const CustomCharacter* attacker, const engine::Component* target, Vec3 position,
                                   engine::Quat rotation) {
  float distance = 0.0f, reach = 0.0f;
  return TryGetReciprocalMeleeDistancesAtPose(attacker, target, position, rotation, distance, reach) &&
         reach >= distance && HasBasicMeleeLineOfSight(attacker, target, position);
}

// The one-sided test: the target need not reach back, and other characters standing in the lane do
// not block it, since only the scenery sight check is made.
bool IsWithinSchemeEightMeleeReach(const CustomCharacter* attacker, const engine::Component* target, float margin) {
  if (!engine::IsAlive(attacker) || !engine::IsAlive(target)) return false;
  const Vec3 position = attacker->transform().position();
  float distance = 0.0f, reach = 0.0f;
  if (!TryGetSchemeEightMeleeDistances(attacker, target, position, distance, reach)) return false;
  return distance <= std::max(0.0f, reach - margin) && HasSchemeEightMeleeLineOfSight(position, target);
}

// A character is in range if the mutual test passes or if it is an enemy that could strike the
// hero itself. The second case covers enemies that reach through the neighbouring-cell rule when
// the hit zones alone fall short. Other targets use the one-sided test.
bool IsSchemeEightMeleeTargetInRange(const PlayerCharacter* hero, const engine::Component* target) {
  if (!CustomUtils::IsFreeMovement(hero) || !engine::IsAlive(target)) return false;
  const CustomController* controller = hero->controller.Get();
  if (!controller || !controller->forwardCollider) return false;
  if (const auto* character = dynamic_cast<const CustomCharacter*>(target))
    return IsWithinBasicMeleeReach(hero, character, 0.0f) ||
           IsWithinSchemeEightReciprocalEnemyMeleeReach(hero, character);
  return IsWithinSchemeEightMeleeReach(hero, target, 0.0f);
}

bool IsSchemeEightMeleeTargetInRange(const CustomCharacter* hero, const engine::Component* target) {
  const auto* player = CustomCharacter::HeroOf(hero);
  // The pointer is a PlayerCharacter here, so the call picks the hero overload above. Passing the
  // base pointer instead would make this function call itself without end.
  return player && IsSchemeEightMeleeTargetInRange(player, target);
}

// Lets the hero hit whatever can hit the hero, so an enemy striking from a neighbouring cell
// cannot stay out of reach. It applies only to enemies using scheme-eight combat, and friendly
// ones are ruled out as not attackable.
bool IsWithinSchemeEightReciprocalEnemyMeleeReach(const PlayerCharacter* hero, const CustomCharacter* target) {
  if (!CustomUtils::IsFreeMovement(hero)) return false;
  const auto* enemy = CustomCharacter::EnemyOf(target);
  const auto* enemyController = enemy ? CustomController::EnemyAIOf(enemy->controller.Get()) : nullptr;
  if (!enemyController || !enemyController->UsesSchemeEightCombat() || !IsCharacterAttackable(hero, enemy))
    return false;
  // The first call already checks the enemy's lane to the hero. The second checks the hero's own
  // lane, which may differ because the hero's attacks pass friendly pets.
  return IsWithinSchemeEightEnemyBasicMeleeReach(enemy, hero) &&
         HasBasicMeleeLineOfSight(hero, enemy, hero->transform().position());
}

// True for a friendly summon with an owner attacking an unfriendly enemy, and only while the
// setting is on. Such a pair gets the neighbouring-cell reach that is otherwise kept for enemies
// striking the hero.
bool IsSchemeEightPetMeleePair(const CustomCharacter* attacker, const CustomCharacter* target) {
  const auto* pet = CustomCharacter::EnemyOf(attacker);
  const auto* enemy = CustomCharacter::EnemyOf(target);
  return CustomConstants::SCHEME_EIGHT_PET_ADJACENT_MELEE && pet && pet->friendly && pet->summonOwner && enemy &&
         !enemy->friendly;
}

// Decides an enemy's or pet's strike by distance and grid alone, leaving sight to the caller.
// allowCorner answers the closed-corner question in advance; when it is empty, the attacker's
// controller decides.
bool IsWithinSchemeEightEnemyBasicMeleeGeometryAtPose(const CustomCharacter* attacker, const CustomCharacter* target,
                                                      Vec3 position, engine::Quat rotation,
                                                      std::optional<bool> allowCorner) {
  const bool petPair = IsSchemeEightPetMeleePair(attacker, target);
  const auto* enemy = CustomCharacter::EnemyOf(attacker);
  // A friendly attacker is accepted only as part of a pet pair, and in the other case the target
  // must be the hero. An attacker whose controller is marked onlyRanged never passes.
  if (!enemy || (enemy->friendly && !petPair)) return false;
  const auto* enemyController = CustomController::EnemyAIOf(enemy->controller.Get());
  if (enemyController && enemyController->onlyRanged) return false;
  if (!petPair && !CustomCharacter::HeroOf(target)) return false;
  if (!IsCharacterAttackable(attacker, target) || !enemy->controller || !target->controller) return false;
  if (!IsUsable(enemy->controller->GetActiveCharacterCollider()) ||
      !IsUsable(target->controller->GetActiveCharacterCollider()))
    return false;
  float distance = 0.0f, reach = 0.0f;
  // A failed measurement only makes this false and does not end the function, because the
  // neighbouring-cell rule below can still grant the strike.
  const bool geometric =
      TryGetSchemeEightMeleeDistancesAtPose(attacker, target, position, rotation, distance, reach) && reach >= distance;
  // Without a grid there are no cells or corners to judge, so the hit-zone result stands alone.
  if (!DataModel::IsInstanceSet()) return geometric;
  const Cell* from = CellUnder(position);
  const Cell* to = CellUnder(target->transform().position());
  const Vec3 targetPosition = target->transform().position();
  const float dx = position.x - targetPosition.x, dz = position.z - targetPosition.z;
  // The fallback needs both conditions: the two positions in the same or touching cells at one
  // height, and their horizontal distance within the adjacent limit. It compares squares, so no
  // root is taken, and measures between the positions themselves, not to the body's surface.
  if (!geometric && !(AreNeighbourCells(from, to) && dx * dx + dz * dz <= SchemeEightAdjacentMeleeReachSquared))
    return false;
  // The corner rule comes after both ways of reaching, so even a hit zone that covers the target
  // does not strike across a closed corner unless this is allowed.
  if (CustomConstants::SCHEME_EIGHT_ENEMY_NO_CORNER_DIAGONAL_ATTACK &&
      IsSchemeEightCornerBlockedDiagonal(&DataModel::Instance(), from, to)) {
    if (allowCorner) return *allowCorner;
    // An attacker without an enemy AI controller has nobody to grant the exception and is refused.
    return enemyController && enemyController->IsSchemeEightCornerAttackAllowed(target);
  }
  return true;
}

// Adds the sight and lane checks from the same posed position to the geometry test, which runs
// first because it is the one that can spare the ray casts.
bool IsWithinSchemeEightEnemyBasicMeleeReachAtPose(const CustomCharacter* attacker, const CustomCharacter* target,
                                                   Vec3 position, engine::Quat rotation,
                                                   std::optional<bool> allowCorner) {
  return IsWithinSchemeEightEnemyBasicMeleeGeometryAtPose(attacker, target, position, rotation, allowCorner) &&
         HasBasicMeleeLineOfSight(attacker, target, position);
}

// The present-pose form. It leaves allowCorner empty, so at a closed corner the attacker's
// controller has the last word.
bool IsWithinSchemeEightEnemyBasicMeleeReach(const CustomCharacter* attacker, const CustomCharacter* target) {
  if (!attacker) return false;
  return IsWithinSchemeEightEnemyBasicMeleeReachAtPose(attacker, target, attacker->transform().position(),
                                                       attacker->transform().rotation(), std::nullopt);
}

// Both indices must differ by exactly 1: (3,4) and (4,5) are diagonal, while (3,4) with (3,5) or
// (4,6) is not. Unlike AreNeighbourCells, a cell paired with itself fails.
bool AreSchemeEightCellsDiagonal(const Cell* from, const Cell* to) {
  return from && to && std::abs(from->dataX - to->dataX) == 1 && std::abs(from->dataY - to->dataY) == 1 &&
         std::fabs(from->GetPos().y - to->GetPos().y) <= kCellHeightTolerance;
}

bool IsSchemeEightCornerBlockedDiagonal(const DataModel* grid, const Cell* from, const Cell* to) {
  // False means that no corner blocks the pair, not that the strike is possible. Pairs that are
  // not diagonal, or that have an unwalkable end, are left for other tests to refuse.
  if (!grid || !AreSchemeEightCellsDiagonal(from, to) || !from->walkable || !to->walkable) return false;
  Orientation sideA = Orientation::CENTER, sideB = Orientation::CENTER;
  // A diagonal step passes between two side cells, both neighbours of the starting cell. Going
  // northwest from (3,4), they are the cells to its north and to its west.
  switch (DataModel::GetCellDirection(from, to)) {
    case Orientation::NORTHWEST:
      sideA = Orientation::NORTH, sideB = Orientation::WEST;
      break;
    case Orientation::NORTHEAST:
      sideA = Orientation::NORTH, sideB = Orientation::EAST;
      break;
    case Orientation::SOUTHEAST:
      sideA = Orientation::SOUTH, sideB = Orientation::EAST;
      break;
    case Orientation::SOUTHWEST:
      sideA = Orientation::SOUTH, sideB = Orientation::WEST;
      break;
    default:
      return false;
  }
  return IsSchemeEightCornerBlockedDiagonal(grid->GetNeighbourCell(from, sideA), grid->GetNeighbourCell(from, sideB));
}

// One closed side is enough to block the corner. A missing cell counts as closed, so a diagonal
// along the edge of the grid is blocked as well.
bool IsSchemeEightCornerBlockedDiagonal(const Cell* sideA, const Cell* sideB) {
  const auto open = [](const Cell* c) { return c && c->walkable && !c->blocked; };
  return !(open(sideA) && open(sideB));
}

// Two stages: the scenery must leave a sight line, then no other living character may stand
// between. The target needs no check of its own here, because the first stage already fails for
// one that is gone.
bool HasBasicMeleeLineOfSight(const CustomCharacter* attacker, const engine::Component* target, Vec3 position) {
  if (!engine::IsAlive(attacker) || !HasSchemeEightMeleeLineOfSight(position, target)) return false;
  const Vec3 from = position + Vec3{0.0f, kLaneHeight, 0.0f};
  const Vec3 lane = target->transform().position() + Vec3{0.0f, kLaneHeight, 0.0f} - from;
  const float length = lane.Magnitude();
  // With attacker and target at the same point there is no lane to cross, and dividing by this
  // length to get a direction would go wrong.
  if (length < std::numeric_limits<float>::min()) return true;
  // One fixed buffer: a lane crowded enough to fill it counts as blocked.
  CustomUtils::RaycastHitBuffer& hits = CustomUtils::State().basicMeleeLaneHits;
  const int count = engine::Physics::RaycastNonAlloc(from, lane / length, hits, length, CustomUtils::GetCharacterMask(),
                                                     engine::QueryTriggerInteraction::Ignore);
  // A full buffer may have dropped hits, so the blocking character could be among those not
  // reported. The lane is therefore refused instead of being judged on a partial list.
  if (count >= static_cast<int>(hits.size())) return false;
  const bool heroAttacks = CustomCharacter::HeroOf(attacker) != nullptr;
  for (int i = 0; i < count; ++i) {
    const engine::Collider* collider = hits[static_cast<std::size_t>(i)].collider.Get();
    // The ray can touch colliders belonging to the two fighters themselves, and these must not
    // count as somebody in between.
    if (!collider || IsInside(collider, &attacker->transform()) || IsInside(collider, &target->transform())) continue;
    const CustomCharacter* other = CustomUtils::GetCharacter(collider);
    if (!other || !other->isAlive) continue;
    const auto* otherEnemy = CustomCharacter::EnemyOf(other);
    // The exemption depends on who attacks: a friendly summon in the lane does not stop the hero,
    // but it does stop an enemy's strike.
    if (heroAttacks && otherEnemy && otherEnemy->friendly) continue;  // the hero's pets stand aside
    // An enemy not yet enabled is passed over, though it is living. Whoever is left blocks the
    // lane, and one is enough.
    if (otherEnemy && !otherEnemy->characterEnabled) continue;
    return false;
  }
  return true;
}

// Tries the plain line to the target's own position first. Characters get only that one; other
// targets may get two more tries, at the nearest point and at the centre of their body.
bool HasSchemeEightMeleeLineOfSight(Vec3 position, const engine::Component* target) {
  if (!engine::IsAlive(target)) return false;
  const engine::Transform* own = &target->transform();
  const Vec3 from = position + Vec3{0.0f, kLaneHeight, 0.0f};
  if (CustomUtils::HasSchemeEightCombatLineOfSight(from, own->position() + Vec3{0.0f, kLaneHeight, 0.0f}, own))
    return true;
  if (!CustomConstants::SCHEME_EIGHT_DESTRUCTIBLE_REACH_SIGHT_TO_NEAREST_POINT ||
      dynamic_cast<const CustomCharacter*>(target))
    return false;
  // A crate half hidden behind a corner is seen through its nearest point.
  const engine::Collider* body = GetSchemeEightMeleeBody(target);
  if (!IsUsable(body)) return false;
  const engine::Bounds bounds = body->bounds();
  // The aim height stays within the body: from a height of 1.0, a crate reaching from 0 to 0.6 is
  // aimed at 0.6, while a taller one is aimed at level.
  const float height = std::clamp(from.y, bounds.min().y, bounds.max().y);
  Vec3 nearest = CustomUtils::SchemeEightProjectileSurfacePoint(body, {from.x, height, from.z});
  const Vec3 toCentre = bounds.center - nearest;
  // Moves the end point 0.05 from the surface toward the centre, so that the line ends just inside
  // the body. A point already that close to the centre stays put, since the step would carry it
  // past.
  if (toCentre.Magnitude() > kNearestPointPull) nearest = nearest + toCentre.Normalized() * kNearestPointPull;
  // Either line is enough, so a target whose nearest point is hidden may still be seen through its
  // centre.
  return CustomUtils::HasSchemeEightCombatLineOfSight(from, nearest, own) ||
         CustomUtils::HasSchemeEightCombatLineOfSight(from, bounds.center, own);
}

// Accepts a target by mutual reach or, failing that, because the target could strike the spinning
// attacker from where it stands. Only scenery can shield it: a character in between does not,
// since one spin may hit several.
bool IsWithinSchemeEightWhirlwindReach(const CustomCharacter* attacker, const CustomCharacter* target) {
  if (!IsCharacterAttackable(attacker, target) || !attacker->controller || !target->controller) return false;
  const engine::Collider* attackerBody = attacker->controller->GetActiveCharacterCollider();
  const engine::Collider* targetBody = target->controller->GetActiveCharacterCollider();
  if (!IsUsable(attackerBody) || !IsUsable(targetBody)) return false;
  // A body wholly above or below the spinning one is never struck.
  const engine::Bounds a = attackerBody->bounds(), b = targetBody->bounds();
  // Heights that just touch still count as overlapping. A body from 0 to 2 misses one from 2.5 to
  // 4, but not one starting at exactly 2.
  if (a.min().y > b.max().y || b.min().y > a.max().y) return false;
  const Vec3 position = attacker->transform().position();
  float distance = 0.0f, reach = 0.0f;
  bool reaches = TryGetReciprocalMeleeDistances(attacker, target, position, distance, reach) && reach >= distance;
  if (!reaches) {
    const auto* enemy = CustomCharacter::EnemyOf(target);
    const auto* ai = enemy ? CustomController::EnemyAIOf(enemy->controller.Get()) : nullptr;
    // The roles are swapped here: the enemy is the striker and the spinning character its target.
    // The geometry form is used because the full reach test would also let a bystander in the lane
    // block the hit.
    reaches = ai && ai->UsesSchemeEightCombat() &&
              IsWithinSchemeEightEnemyBasicMeleeGeometryAtPose(enemy, attacker, enemy->transform().position(),
                                                               enemy->transform().rotation(), std::nullopt);
  }
  return reaches && HasSchemeEightMeleeLineOfSight(position, target);
}

// A cheap first filter by distances alone, with no sight or facing checks. It has to err toward
// true: a true only means that the exact tests are worth running, while a wrong false would hide a
// real strike.
bool CanSchemeEightMeleePairBeInReach(const PlayerCharacter* hero, const EnemyCharacter* enemy,
                                      float playerMeleeRange) {
  if (!engine::IsAlive(hero) || !engine::IsAlive(enemy)) return false;
  const engine::Collider* heroBody = hero->controller ? hero->controller->GetActiveCharacterCollider() : nullptr;
  const engine::Collider* enemyBody = enemy->controller ? enemy->controller->GetActiveCharacterCollider() : nullptr;
  if (!engine::IsAlive(heroBody) || !engine::IsAlive(enemyBody)) return true;  // nothing can be ruled out
  const Vec3 heroAt = hero->transform().position();
  const Vec3 enemyAt = enemy->transform().position();
  const engine::Bounds enemyBounds = enemyBody->bounds();
  // First the hero's side: the distance to the near edge of the enemy's body. A centre 4.0 away
  // with radius 0.5 gives 3.5, which is compared with the hero's range plus the margin.
  if (HorizontalDistance(heroAt, enemyBounds.center) - HorizontalRadius(enemyBounds) <=
      playerMeleeRange + SchemeEightMeleePrecheckMargin)
    return true;
  // Next the neighbouring-cell rule, which works between positions and needs no hit zone. The
  // limit is stored squared, hence the root before the margin is added.
  if (HorizontalDistance(heroAt, enemyAt) <=
      std::sqrt(SchemeEightAdjacentMeleeReachSquared) + SchemeEightMeleePrecheckMargin)
    return true;
  const engine::Collider* zone = enemy->controller->forwardCollider.Get();
  // The hero's range and the neighbouring-cell rule have both failed by now, so an enemy without a
  // hit zone has no way left to reach.
  if (!engine::IsAlive(zone)) return false;
  const engine::Bounds heroBounds = heroBody->bounds();
  const engine::Bounds zoneBounds = zone->bounds();
  // Last the enemy's side: the near edge of the hero's body against the far edge of the hit zone.
  // A body 3.0 away with radius 0.5 gives 2.5; a zone 1.2 away with radius 0.8 gives 2.0, so the
  // margin must cover 0.5. Using lengths, not directions, allows for the enemy turning round.
  return HorizontalDistance(enemyAt, heroBounds.center) - HorizontalRadius(heroBounds) <=
         HorizontalDistance(enemyAt, zoneBounds.center) + HorizontalRadius(zoneBounds) + SchemeEightMeleePrecheckMargin;
}

// Not a pure question: while a fight is on, each call also updates the remembered fighters, which
// is why the hero is not const. Always false when the setting is off or the hero does not use
// unified targeting.
bool IsSchemeEightInCombat(PlayerCharacter* hero) {
  if (!CustomConstants::SCHEME_EIGHT_TARGET_COMBAT_IGNORES_DESTRUCTIBLES ||
      !CustomUtils::UsesSchemeEightUnifiedTargeting(hero))
    return false;
  PlayerController* controller = hero->Controller();
  if (!controller) return false;
  const bool fighting = controller->schemeEightState().schemeEightIntentInCombat;
  // Without lingering the intent's flag is the whole answer, and the remembered fighters are left
  // untouched.
  if (!CustomConstants::SCHEME_EIGHT_TARGET_COMBAT_LINGER) return fighting;
  // The list is copied while the fight lasts, so that the last set of fighters is still known once
  // the flag drops.
  if (fighting)
    controller->schemeEightState().schemeEightIntentLastFighters =
        controller->schemeEightState().schemeEightIntentFighters;
  // The check for dead fighters is made only after the flag has dropped, so it cannot cut short a
  // fight that is still going on.
  const bool allDead = !fighting && CustomConstants::SCHEME_EIGHT_TARGET_COMBAT_ENDS_WHEN_FIGHTERS_DIE &&
                       CustomUtils::AreSchemeEightLastFightersDead(hero);
  return SchemeEightCombatState::IsActive(fighting, allDead, engine::Time::time(),
                                          controller->schemeEightState().schemeEightIntentLastCombatTime,
                                          CustomConstants::SCHEME_EIGHT_TARGET_COMBAT_LINGER_SECONDS);
}

}  // namespace game::s8reach

namespace game {

// ---- CustomUtils's forwards ----

bool CustomUtils::IsCharacterAttackable(const CustomCharacter* source, const CustomCharacter* target) {
  // The s8reach:: prefix matters in all these members: without it the name would be looked up in
  // CustomUtils first, and the member would call itself.
  return s8reach::IsCharacterAttackable(source, target);
}
engine::Collider* CustomUtils::GetSchemeEightMeleeBody(const engine::Component* target) {
  return s8reach::GetSchemeEightMeleeBody(target);
}
bool CustomUtils::TryGetSchemeEightMeleeDistances(const CustomCharacter* attacker, const engine::Component* target,
                                                  engine::Vec3 position, float& distance, float& reach) {
  return s8reach::TryGetSchemeEightMeleeDistances(attacker, target, position, distance, reach);
}
bool CustomUtils::TryGetSchemeEightMeleeForwardReach(const CustomCharacter* attacker, float& reach) {
  return s8reach::TryGetSchemeEightMeleeForwardReach(attacker, reach);
}
// The mutual test with the lane check; IsWithinSchemeEightMeleeReach below takes the same
// arguments but asks neither for reach back nor for a lane free of characters.
bool CustomUtils::IsWithinBasicMeleeReach(const CustomCharacter* attacker, const engine::Component* target,
                                          float margin) {
  return s8reach::IsWithinBasicMeleeReach(attacker, target, margin);
}
bool CustomUtils::IsWithinBasicMeleeReachAtPose(const CustomCharacter* attacker, const engine::Component* target,
                                                engine::Vec3 position, engine::Quat rotation) {
  return s8reach::IsWithinBasicMeleeReachAtPose(attacker, target, position, rotation);
}
bool CustomUtils::IsWithinSchemeEightMeleeReach(const CustomCharacter* attacker, const engine::Component* target,
                                                float margin) {
  return s8reach::IsWithinSchemeEightMeleeReach(attacker, target, margin);
}
bool CustomUtils::IsSchemeEightMeleeTargetInRange(const PlayerCharacter* hero, const engine::Component* target) {
  return s8reach::IsSchemeEightMeleeTargetInRange(hero, target);
}
// Accepts any character pointer and answers false for one that is not the hero.
bool CustomUtils::IsSchemeEightMeleeTargetInRange(const CustomCharacter* hero, const engine::Component* target) {
  return s8reach::IsSchemeEightMeleeTargetInRange(hero, target);
}
bool CustomUtils::IsWithinSchemeEightReciprocalEnemyMeleeReach(const PlayerCharacter* hero,
                                                               const CustomCharacter* target) {
  return s8reach::IsWithinSchemeEightReciprocalEnemyMeleeReach(hero, target);
}
bool CustomUtils::IsSchemeEightPetMeleePair(const CustomCharacter* attacker, const CustomCharacter* target) {
  return s8reach::IsSchemeEightPetMeleePair(attacker, target);
}
// An empty allowCorner and false are different answers: empty asks the attacker's controller,
// false refuses the closed corner outright.
bool CustomUtils::IsWithinSchemeEightEnemyBasicMeleeGeometryAtPose(const CustomCharacter* attacker,
                                                                   const CustomCharacter* target, engine::Vec3 position,
                                                                   engine::Quat rotation,
                                                                   std::optional<bool> allowCorner) {
  return s8reach::IsWithinSchemeEightEnemyBasicMeleeGeometryAtPose(attacker, target, position, rotation, allowCorner);
}
bool CustomUtils::IsWithinSchemeEightEnemyBasicMeleeReachAtPose(const CustomCharacter* attacker,
                                                                const CustomCharacter* target, engine::Vec3 position,
                                                                engine::Quat rotation,
                                                                std::optional<bool> allowCorner) {
  return s8reach::IsWithinSchemeEightEnemyBasicMeleeReachAtPose(attacker, target, position, rotation, allowCorner);
}
bool CustomUtils::IsWithinSchemeEightEnemyBasicMeleeReach(const CustomCharacter* attacker,
                                                          const CustomCharacter* target) {
  return s8reach::IsWithinSchemeEightEnemyBasicMeleeReach(attacker, target);
}
bool CustomUtils::AreSchemeEightCellsDiagonal(const Cell* from, const Cell* to) {
  return s8reach::AreSchemeEightCellsDiagonal(from, to);
}
bool CustomUtils::IsSchemeEightCornerBlockedDiagonal(const DataModel* grid, const Cell* from, const Cell* to) {
  return s8reach::IsSchemeEightCornerBlockedDiagonal(grid, from, to);
}
// For callers that already hold the two side cells; it does not check that they belong to a
// diagonal.
bool CustomUtils::IsSchemeEightCornerBlockedDiagonal(const Cell* sideA, const Cell* sideB) {
  return s8reach::IsSchemeEightCornerBlockedDiagonal(sideA, sideB);
}
bool CustomUtils::HasBasicMeleeLineOfSight(const CustomCharacter* attacker, const engine::Component* target,
                                           engine::Vec3 position) {
  return s8reach::HasBasicMeleeLineOfSight(attacker, target, position);
}
bool CustomUtils::HasSchemeEightMeleeLineOfSight(engine::Vec3 position, const engine::Component* target) {
  return s8reach::HasSchemeEightMeleeLineOfSight(position, target);
}
bool CustomUtils::IsWithinSchemeEightWhirlwindReach(const CustomCharacter* attacker, const CustomCharacter* target) {
  return s8reach::IsWithinSchemeEightWhirlwindReach(attacker, target);
}
// A true result is no proof of reach and must be followed by one of the exact tests.
bool CustomUtils::CanSchemeEightMeleePairBeInReach(const PlayerCharacter* hero, const EnemyCharacter* enemy,
                                                   float playerMeleeRange) {
  return s8reach::CanSchemeEightMeleePairBeInReach(hero, enemy, playerMeleeRange);
}
bool CustomUtils::IsSchemeEightInCombat(PlayerCharacter* hero) { return s8reach::IsSchemeEightInCombat(hero); }
bool CustomUtils::TryGetSchemeEightMeleeForwardReachAtPose(const CustomCharacter* attacker, engine::Vec3 position,
                                                           engine::Quat rotation, float& reach) {
  return s8reach::TryGetSchemeEightMeleeForwardReachAtPose(attacker, position, rotation, reach);
}
bool CustomUtils::TryGetSchemeEightUprightMeleeCapsule(const engine::Collider* collider, engine::Vec3& center,
                                                       float& radius) {
  return s8reach::TryGetSchemeEightUprightMeleeCapsule(collider, center, radius);
}
bool CustomUtils::TryGetSchemeEightMeleeSearchRadius(const CustomCharacter* attacker, const CustomCharacter* target,
                                                     float& radius) {
  return s8reach::TryGetSchemeEightMeleeSearchRadius(attacker, target, radius);
}
bool CustomUtils::SchemeEightAttackVolumesOverlap(const engine::Collider* attackCollider,
                                                  const engine::Collider* targetCollider) {
  return s8reach::SchemeEightAttackVolumesOverlap(attackCollider, targetCollider);
}
CustomDestructable* CustomUtils::GetDestructableInHitzone(const engine::Collider* collider) {
  return s8reach::GetDestructableInHitzone(collider);
}
CustomCharacter* CustomUtils::GetSchemeEightCharacterInFootprint(const CustomCharacter* source, engine::Vec3 center,
                                                                 engine::Quat rotation, engine::Vec2 halfExtents,
                                                                 const CustomCharacter* excluded) {
  return s8reach::GetSchemeEightCharacterInFootprint(source, center, rotation, halfExtents, excluded);
}
bool CustomUtils::IsCharacterBodyOverlappingAttackCollider(const engine::Collider* attackCollider,
                                                           const CustomCharacter* target) {
  return s8reach::IsCharacterBodyOverlappingAttackCollider(attackCollider, target);
}
// Here the pose is that of the attack collider itself. The overload below takes the attacker's
// pose and works out the collider's from it, so the two positions are not interchangeable.
bool CustomUtils::IsCharacterBodyOverlappingAttackColliderAtPose(const engine::Collider* attackCollider,
                                                                 engine::Vec3 attackPosition,
                                                                 engine::Quat attackRotation,
                                                                 const CustomCharacter* target) {
  return s8reach::IsCharacterBodyOverlappingAttackColliderAtPose(attackCollider, attackPosition, attackRotation,
                                                                 target);
}
bool CustomUtils::IsCharacterBodyOverlappingAttackColliderAtPose(const CustomCharacter* attacker,
                                                                 engine::Vec3 attackerPosition,
                                                                 engine::Quat attackerRotation,
                                                                 const CustomCharacter* target) {
  return s8reach::IsCharacterBodyOverlappingAttackColliderAtPose(attacker, attackerPosition, attackerRotation, target);
}

}  // namespace game
