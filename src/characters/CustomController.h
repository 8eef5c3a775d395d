#pragma once
// Base controller of grid steps, turns, charges, teleports and attack hits. So far it holds the
// plain attack definitions and plays the character's sounds.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Colliders.h"

namespace game {

class CustomAttack;
class CustomCharacter;

class CustomController : public engine::Component {
 public:
  engine::Ref<CustomCharacter> character;
  // Body colliders: the scheme-eight capsule when it is used, else the box.
  engine::Ref<engine::Collider> schemeEightCapsuleCollider;
  engine::Ref<engine::Collider> boxCollider;
  // Enemy controllers: without canPatrol the enemy stays on its spot, without canAggro it never
  // turns hostile on its own (spawners set these).
  bool canPatrol = true;
  bool canAggro = true;
  std::shared_ptr<CustomAttack> basicAttack;
  std::shared_ptr<CustomAttack> basicRangedAttack;
  // Trigger colliders in front of, behind and beside the character, each with a collision memory.
  engine::Ref<engine::Collider> forwardCollider;
  engine::Ref<engine::Collider> backwardCollider;
  engine::Ref<engine::Collider> leftCollider;
  engine::Ref<engine::Collider> rightCollider;

  // The enabled body collider (the scheme-eight capsule before the box), or none.
  engine::Collider* GetActiveCharacterCollider() const;
  // Plays the named sound at the character.
  virtual void Play(const std::string& soundName);
  // Sounds asked for, oldest first (visible for testing).
  const std::vector<std::string>& playedSounds() const { return playedSounds_; }

 private:
  std::vector<std::string> playedSounds_;
};

}  // namespace game
