#pragma once
// The collision side of the hero's free movement: the movement capsule and its geometry, the
// capsule casts and penetration tests, the resolver that turns a requested move into the move
// made (sliding along walls and characters, enemy spacing, enemy gaps), overlap recovery, the
// dungeon clip and the corner assist. One lives in each hero's scheme-eight state; its buffers and
// memories stay in that state, and the controller it works for is bound on every access.
#include <vector>

#include "engine/core/Math.h"
#include "schemeeight/SchemeEightCollisionQueries.h"
#include "schemeeight/SchemeEightHeroBound.h"

namespace engine {
class CapsuleCollider;
class Collider;
struct RaycastHit;
}  // namespace engine

namespace game {

class EnemyCharacter;
class PlayerController;
struct SchemeEightState;

class SchemeEightMovementResolver : public SchemeEightHeroBound<SchemeEightMovementResolver> {
 public:
  static constexpr float freeMovementCollisionSkin = 0.02f;
  static constexpr int schemeEightCollisionSlideIterations = 2;
  static constexpr float schemeEightWallSlideMaxInwardRatio = 0.9659259915351868f;
  static constexpr float schemeEightEnemySpacing = 0.2f;
  static constexpr float schemeEightGapEnemySpacing = 0.15f;
  static constexpr int schemeEightOverlapRecoveryIterations = 4;
  static constexpr float schemeEightMaximumRecoveryPerFrame = 0.12f;
  static constexpr float schemeEightOverlapRecoverySkin = 0.01f;
  static constexpr float schemeEightMaximumOverlapDepth = 0.25f;
  static constexpr float schemeEightCornerAssistMaximumRadiusRatio = 1.5f;
  static constexpr float schemeEightCornerAssistMinimumProgressRatio = 0.1f;
  static constexpr float schemeEightCornerAssistForwardProbeRadiusRatio = 0.5f;
  static constexpr float schemeEightCornerAssistDirectionTolerance = 15.0f;

  // ---- Capsule casts, penetration, the per-frame resolver ----
  // The hero's movement capsule (cached while it hangs under the hero).
  engine::CapsuleCollider* GetSchemeEightMovementCollider();
  // World centre, scaled radius and the distance from the centre to either end sphere's centre.
  static void GetSchemeEightCapsuleGeometry(const engine::CapsuleCollider& capsule, engine::Vec3& centre, float& radius,
                                            float& halfSegment);
  static bool IsSchemeEightCharacterCollider(const engine::Collider* collider);
  bool IsSchemeEightCollisionCandidate(const engine::CapsuleCollider* capsule, const engine::Collider* other) const;
  // Whether the capsule moved by `offset` penetrates `other` horizontally; the push-out direction
  // (flat, unit) and depth.
  bool TryGetSchemeEightPenetration(const engine::CapsuleCollider* capsule, const engine::Collider* other,
                                    engine::Vec3 offset, engine::Vec3 fallback, engine::Vec3& direction, float& depth);
  // Colliders overlapping the capsule moved by `offset`, written to the overlap buffer.
  int GetSchemeEightOverlaps(const engine::CapsuleCollider* capsule, engine::Vec3 offset, int layerMask);
  // The capsule moved by `offset` sinks deeper than `limit` into a collider it collides with.
  bool IsSchemeEightPenetratedDeeperThan(const engine::CapsuleCollider* capsule, engine::Vec3 offset,
                                         engine::Vec3 fallback, int layerMask, float limit);
  const std::vector<engine::Collider*>& SchemeEightOverlapHits() const;
  // The nearest hit the move goes into (a character already penetrated counts at distance 0).
  bool TryGetSchemeEightMovementCollision(engine::Vec3 movement, engine::CapsuleCollider* movementCollider,
                                          int layerMask, engine::RaycastHit& closestHit, engine::Vec3 offset);
  engine::Vec3 ResolveSchemeEightMovementCollisions(engine::Vec3 movement, engine::CapsuleCollider* capsule,
                                                    int layerMask, bool& collided, bool relaxInitialSpacing,
                                                    bool useGapSpacing);
  engine::Vec3 ResolveSchemeEightMovementWithSpacingFallback(engine::Vec3 movement, engine::CapsuleCollider* capsule,
                                                             int layerMask, bool& collided);
  bool IsSchemeEightHeadingIntoNearWall(engine::Vec3 direction);

  // ---- Enemy spacing and overlap recovery ----
  bool IsSchemeEightEnemySpacingCollider(const engine::CapsuleCollider* capsule, const engine::Collider* other) const;
  static bool TryGetSchemeEightSpacingEscape(engine::Vec3 centre, float halfSegment, const engine::Collider* other,
                                             engine::Vec3& escape);
  engine::Vec3 ResolveSchemeEightEnemySpacingOverlaps(engine::Vec3 movement, engine::CapsuleCollider* capsule,
                                                      engine::Vec3 offset, bool& collided, bool captureInitialOverlaps,
                                                      bool relaxInitialSpacing, bool useGapSpacing);
  bool TryGetSchemeEightEnemySpacingCollision(engine::Vec3 movement, engine::CapsuleCollider* capsule,
                                              engine::Vec3 offset, bool relaxInitialSpacing, bool useGapSpacing,
                                              engine::RaycastHit& closestHit);
  bool TryFindSchemeEightEnemyGap(engine::Vec3 movement, engine::CapsuleCollider* capsule);
  bool IsSchemeEightGapEnemy(const engine::Collider* collider) const;
  bool IsInitialSchemeEightSpacingOverlap(const engine::Collider* collider) const;
  void RecoverSchemeEightCharacterOverlaps(engine::Vec2 axes, int layerMask);
  void RecoverSchemeEightOverlapsDuringAction();
  bool IsSchemeEightRecoverySafe(engine::CapsuleCollider* capsule, engine::Vec3 correction, int layerMask);
  bool TryGetSchemeEightOverlapRecovery(engine::CapsuleCollider* capsule, int layerMask, bool allowHazardRecovery,
                                        engine::Vec3 requestedMovement, engine::Vec3& recovery);
  static bool IsSchemeEightWaterOrHoleTrigger(const engine::Collider* collider);
  static bool TryGetSchemeEightHorizontalHazardEscape(const engine::Collider* hazard, engine::Vec3 centre, float radius,
                                                      engine::Vec3& direction, float& distance);
  bool TryGetSchemeEightChargeRingOverlap(engine::CapsuleCollider* capsule, engine::Vec3 direction,
                                          engine::Collider*& enemy);
  static bool IsSchemeEightBoxOnlyEnemy(const EnemyCharacter* enemy);
  static bool ShouldUseSchemeEightEnemyCapsule(const EnemyCharacter* enemy);

  // ---- Dungeon clip and corner assist ----
  // Shortened to stay inside the level's existing cells (unchanged in the city, zero without a grid).
  engine::Vec3 ClipSchemeEightMovementToDungeon(engine::Vec3 movement);
  bool IsSchemeEightCornerSegmentSafe(engine::CapsuleCollider* capsule, engine::Vec3 offset, engine::Vec3 movement,
                                      int layerMask);
  bool TryGetSchemeEightCornerAssistMovement(engine::Vec3 requested, engine::Vec3 resolved,
                                             engine::CapsuleCollider* capsule, int layerMask, bool blocked,
                                             engine::Vec3& assisted);

 private:
  SchemeEightState& state() const;

  // The capsule queries a frame's resolving asks again unchanged, answered while the world stays.
  s8q::QueryMemo queries_;
};

}  // namespace game
