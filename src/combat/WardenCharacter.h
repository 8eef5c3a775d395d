#pragma once
// The Warden's hero character. So far: its class and its typed skill tree.
#include "characters/PlayerCharacter.h"
#include "combat/WardenSkills.h"

namespace game {

class WardenCharacter : public PlayerCharacter {
 public:
  WardenCharacter() { characterClass = CharacterClass::WARDEN; }

  WardenSkills* Skills() const { return dynamic_cast<WardenSkills*>(skills.Get()); }
};

}  // namespace game
