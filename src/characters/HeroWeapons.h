#pragma once
// The hero's body parts its model shows and hides: the arms the animator's hand reach moves, the
// weapon objects of every kind the hero can hold (each with the grip points its hands are pinned
// to), the shield, the ranged weapon and quiver on the back, and the cape that hangs still until
// the hero stands in the level.
#include "engine/Engine.h"
#include "types/CharacterClass.h"

namespace game {

class CharacterModel;

namespace HeroWeapons {

// The bones of one arm, from the shoulder down, under the model's object.
inline constexpr const char* LEFT_ARM[] = {"LeftUpperArm", "LeftForearm", "LeftHand"};
inline constexpr const char* RIGHT_ARM[] = {"RightUpperArm", "RightForearm", "RightHand"};
inline constexpr const char* LEFT_GRIP = "LeftHandHold";
inline constexpr const char* RIGHT_GRIP = "RightHandHold";
inline constexpr const char* CAPE = "Cape";

// Builds the parts on the model's object (the one carrying its animator) and points the model at
// them; the weapon objects start hidden, for the model to show what the hero wears. The Mage's
// ranged weapon is a wand, the others' a bow.
void Add(CharacterModel& model, CharacterClass characterClass);

}  // namespace HeroWeapons
}  // namespace game
