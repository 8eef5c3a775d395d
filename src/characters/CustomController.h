#pragma once
// Base controller of grid steps, turns, charges, teleports and attack hits. So far it holds the
// plain attack definitions, plays the character's sounds and owns the character's two body
// shapes: the box on the grid and the upright capsule of free movement made from it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Colliders.h"

namespace game {

class CustomAttack;
class CustomCharacter;

class CustomController : public engine::Component {
 public:
  engine::Ref<CustomCharacter> character;
  // The grid body, expected to be a box; and the free-movement capsule, made from it on demand.
  engine::Ref<engine::Collider> characterCollider;
  engine::Ref<engine::CapsuleCollider> schemeEightCharacterCollider;
  // Whether the box was enabled when the capsule was set up; only then is it enabled again.
  bool originalCharacterColliderEnabled = false;
  bool schemeEightCharacterColliderInitialized = false;
  // Enemy controllers: without canPatrol the enemy stays on its spot, without canAggro it never
  // turns hostile on its own (spawners set these).
  bool canPatrol = true;
  bool canAggro = true;
  std::shared_ptr<CustomAttack> basicAttack;
  std::shared_ptr<CustomAttack> basicRangedAttack;
  std::vector<std::shared_ptr<CustomAttack>> specialAttacks;
  // Trigger colliders in front of, behind and beside the character, each with a collision memory.
  engine::Ref<engine::Collider> forwardCollider;
  engine::Ref<engine::Collider> backwardCollider;
  engine::Ref<engine::Collider> leftCollider;
  engine::Ref<engine::Collider> rightCollider;

  // Plays the named sound at the character.
  virtual void Play(const std::string& soundName);
  // Shows the main weapon and marks the block as started.
  virtual void BlockStarted();
  // Clears the block flags.
  virtual void BlockEnded();

  // ---- Body shapes ----
  // Sets the capsule up once; without a body collider it tries again on the next call.
  void EnsureSchemeEightCharacterCollider();
  engine::CapsuleCollider* GetSchemeEightCharacterCollider();
  // The enabled capsule, else the enabled box, else none.
  engine::Collider* GetActiveCharacterCollider() const;
  engine::BoxCollider* GetCharacterBoxCollider() const;
  bool IsUsingSchemeEightCharacterCollider() const;
  // False when the requested shape would overlap another living body or the dungeon (nothing
  // changes then: the caller tries again later). A dead character loses both shapes.
  bool TrySetSchemeEightCharacterColliderMode(bool useCapsule);
  void SetSchemeEightCharacterColliderMode(bool useCapsule) { TrySetSchemeEightCharacterColliderMode(useCapsule); }
  void DisableCharacterColliders();
  // The candidate, enabled at its present pose, would overlap nothing that blocks it.
  bool IsCharacterColliderPoseClear(engine::Collider* candidate);
  // Whether the candidate overlaps either body shape of the other character.
  bool CharacterBodyShapesOverlap(engine::Collider* candidate, CustomController* otherController);
  virtual float GetSchemeEightCapsuleRadius(const engine::BoxCollider& boxCollider) const;

  // World-space bounds of a box or capsule from its transform and its own shape (the same
  // whether it is enabled or not); any other collider's engine bounds.
  static engine::Bounds GetColliderWorldBounds(const engine::Collider& collider);
  static bool IsColliderTransitionCandidate(const engine::Collider* candidate, const engine::Collider* obstacle);
  static bool OverlapsCharacterShape(const engine::Collider* candidate, const engine::Collider* other);
  // Overlap by more than a hair on every axis: touching bodies do not block.
  static bool BoundsOverlap(const engine::Bounds& first, const engine::Bounds& second);
  static bool CharacterHasActiveBody(const CustomCharacter* other);
  static void ExcludeDebrisLayerFromCollider(engine::Collider* collider);

  // Sounds asked for, oldest first (visible for testing).
  const std::vector<std::string>& playedSounds() const { return playedSounds_; }

 protected:
  // Ensures the body shapes.
  void Start() override;

 private:
  std::vector<std::string> playedSounds_;
};

}  // namespace game
