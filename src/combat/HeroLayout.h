#pragma once
// The hero prefab of each class: the "Player" object with the class's character, controller,
// controls, equipment, skills, body parts, animator, model and stats, its level-up burst, its
// ranged weapon (the Mage's wand, the Ranger's bow with its skill arrows and werewolf form) and
// the camera rig behind it.
#include "types/CharacterClass.h"

namespace game {

class PlayerCharacter;

// The hero of the class (a Warden for none), a new root object of the scene being built.
PlayerCharacter& AddHero(CharacterClass characterClass);

}  // namespace game
