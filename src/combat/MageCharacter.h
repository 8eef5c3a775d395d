#pragma once
// The Mage's hero character. So far: its class and its typed skill tree.
#include "characters/PlayerCharacter.h"
#include "combat/MageSkills.h"

namespace game {

class MageCharacter : public PlayerCharacter {
 public:
  MageCharacter() { characterClass = CharacterClass::MAGE; }

  MageSkills* Skills() const { return dynamic_cast<MageSkills*>(skills.Get()); }
};

}  // namespace game
