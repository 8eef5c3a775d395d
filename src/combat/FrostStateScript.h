#pragma once
// The frozen state of a character and its look: the freeze routine holds `frozen` for its
// duration in game time, ice shards stay where the character froze, and a character that dies
// frozen shatters once.
#include "engine/Engine.h"

namespace game {

class AudioManager;
class CustomCharacter;

class FrostStateScript : public engine::Component {
 public:
  engine::Ref<AudioManager> audioManager;
  // The character among the parents, found when the component starts.
  engine::Ref<CustomCharacter> character;
  engine::Ref<engine::SceneObject> frostShardsTemplate;
  engine::Ref<engine::SceneObject> frostExplosionTemplate;
  // The live shards, none before the first freeze.
  engine::Ref<engine::SceneObject> frostShardsObject;
  bool onDeathHappened = false;

  // Ignored while the character is frozen (a freeze never extends a running one); otherwise
  // holds it frozen for `duration` seconds of game time.
  virtual void Freeze(float duration);
  // The ice shards around the character's body collider.
  void StartFreeze(float duration);
  void EndFreeze() {}
  // The shatter, once: explosion, shards removed, corpse remains, camera shake, sound.
  void OnDeath();

  // The routine holding the frozen state (visible for testing).
  const engine::RoutineHandle& freezeRoutine() const { return freezeRoutine_; }

 protected:
  void Start() override;

 private:
  CustomCharacter* Character();
  engine::Routine FreezeRoutine(float duration);

  engine::RoutineHandle freezeRoutine_;
};

}  // namespace game
