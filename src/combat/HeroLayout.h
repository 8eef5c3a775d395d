#pragma once
// The hero prefab of each class: the "Player" object with the class's character, controller,
// controls, equipment, skills, body parts, animator, model and stats, its level-up burst, its
// ranged weapon (the Mage's wand, the Ranger's bow with its skill arrows and werewolf form) and
// the camera rig behind it.
#include "engine/core/Object.h"
#include "types/CharacterClass.h"

namespace engine {
class SceneObject;
}

namespace game {

class PlayerCharacter;

// The wand's bolt held before the hero's face, asleep until the release copies it: a bolt that
// strikes alike whichever way it flies.
engine::Ref<engine::SceneObject> AddWandBoltInHand(engine::SceneObject& hero);

// The hero of the class (a Warden for none), a new root object of the scene being built.
PlayerCharacter& AddHero(CharacterClass characterClass);

}  // namespace game
