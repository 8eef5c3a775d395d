#pragma once
// The Ranger's hero character. So far: its class and its typed skill tree.
#include "characters/PlayerCharacter.h"
#include "combat/RangerSkills.h"

namespace game {

class RangerCharacter : public PlayerCharacter {
 public:
  RangerCharacter() { characterClass = CharacterClass::RANGER; }

  RangerSkills* Skills() const { return dynamic_cast<RangerSkills*>(skills.Get()); }
};

}  // namespace game
