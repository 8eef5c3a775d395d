#pragma once
// Remembers which colliders of other objects overlap the trigger collider on its object, limited
// to level geometry and character hit boxes. Grid steps, melee hits, the attack button and kicks
// ask it instead of making physics queries each frame; contact reports keep it up to date.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/Colliders.h"

namespace game {

class CustomCharacter;
class CustomDestructable;
class CustomInteractable;

class CollisionMemoryScript : public engine::Component {
 public:
  // In order of entry, each at most once. A destroyed collider reads as none and is skipped.
  std::vector<engine::Ref<engine::Collider>> colliders;

  // A remembered collider is level geometry, or a hit box of an eligible character, or a hit box
  // whose destructible can still be destroyed.
  bool HasCollisionWithOtherDungeonOrChars() const;
  // The same without level geometry.
  bool HasCollisionWithOtherChars() const;
  bool HasCollisionWithDungeon() const;
  // A remembered collider's object has exactly this name.
  bool HasCollisionWithObject(const std::string& name) const;
  // A hit box of an eligible character hostile to the owner, or a counting destructible.
  bool HasCollisionWithEnemyChars() const;
  // A hit box of an eligible character hostile to the owner (destructibles do not count).
  bool HasCollisionWithEnemyCharactersOnly() const;
  // Exists, alive, model object active, and not a switched-off enemy.
  static bool IsEligible(const CustomCharacter* character);
  // The eligible character of the first remembered hit box whose character is not excluded.
  CustomCharacter* GetCollisionCharacter(const std::vector<CustomCharacter*>* excluded = nullptr) const;
  // Appends, in memory order, each eligible character neither excluded nor already in `result`.
  void GetCollisionCharacters(const std::vector<CustomCharacter*>* excluded,
                              std::vector<CustomCharacter*>& result) const;
  // The destructible of the first remembered hit box whose destructible can still be destroyed.
  CustomDestructable* GetCollisionDestructable() const;
  // The object of the first remembered collider with exactly this name.
  engine::SceneObject* GetCollisionObject(const std::string& name) const;
  // The first interactable on a remembered collider's object or its children.
  CustomInteractable* GetCollisionInteractable() const;

 protected:
  void OnTriggerEnter(engine::Component& other) override;
  void OnTriggerExit(engine::Component& other) override;
  void OnDisable() override;

 private:
  // Level geometry or a hit box, and not part of this character's own body.
  bool Tracks(const engine::Collider& collider) const;
  bool IsRemembered(const engine::Collider& collider) const;
  CustomCharacter* Owner() const;
  // The character of a hit box when it is eligible (and passes `accept`), else none.
  template <class Accept>
  static CustomCharacter* QualifyingCharacter(const engine::Collider& hitBox, Accept&& accept);
  static bool CountingDestructable(const engine::Collider& hitBox);
  // Whether `test` holds for a remembered hit box that still exists.
  template <class Test>
  bool AnyHitBox(Test&& test) const;
};

}  // namespace game
