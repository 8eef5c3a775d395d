#pragma once
// The Mage's chain lightning: at the cast moment a lightning ray strikes the first target and
// jumps, 0.1 s a jump, to at most two more: the nearest living enemy not struck yet, or a nearer
// breakable container within 10 m (which then breaks without exploding). Each strike is a ray
// effect drawn from the last struck point to the new one. The first target takes the skill's
// full percentage, each later enemy its next-hit percentage.
#include <unordered_set>
#include <vector>

#include "combat/CustomAction.h"
#include "engine/core/Routine.h"

namespace engine {
class Collider;
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class ChainLightningRaycast;
class EnemyCharacter;

class ChainLightningAction : public TriggerAttackAction {
 public:
  // The ray effect; it carries a ChainLightningRaycast.
  engine::Ref<engine::SceneObject> projectileTemplate;
  // Where the spell leaves the Mage's hand.
  engine::Ref<engine::Transform> spawnTransform;
  float RaycastDistance = 150.0f;
  static constexpr float ChainSearchRadius = 10.0f;
  static constexpr int Jumps = 2;

  // The cast moment: starts the strikes.
  void ShootProjectile() override;
  float FirstStrikeReach() const;
  engine::Vec3 GetInitialRayDirection(engine::Vec3 origin) const;
  // The next jump from a point: the nearest enemy, unless a breakable container is strictly nearer.
  bool TryFindNextChainTarget(engine::Vec3 fromPos, EnemyCharacter* lastEnemyHit,
                              const std::vector<engine::Ref<CustomCharacter>>& alreadyHitCharacters,
                              const std::unordered_set<const engine::Collider*>& alreadyHitContainers, int layerMask,
                              EnemyCharacter*& enemyOut, engine::Collider*& containerOut);
  ChainLightningRaycast* CreateLightningRayBetween(engine::Transform* sourceTransform, engine::Vec3 targetPosition);
  virtual void OnDestructableHit(engine::Collider* collider);

  // An enemy's body point: its frost visual, where rays end and the next jump starts.
  static engine::Transform& BodyPoint(CustomCharacter& enemy);

 protected:
  engine::Routine StrikeRoutine();
};

}  // namespace game
