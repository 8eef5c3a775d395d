#pragma once
// The burning ground of the fire family, also left by a Mage's fireball on the cell of its
// impact: a touch sets the victim on fire (a burn over time from the caster) with `dotChance`,
// otherwise hurts at once as the fire trap does; a victim already burning takes nothing, and
// pets are never touched.
#include <cstdint>

#include "world/Traps.h"

namespace game {

class CustomCharacter;

class FireballBurningGround : public FireTrapRepeat {
 public:
  engine::Ref<CustomCharacter> sourceCharacter;  // the caster when a fireball left the ground
  bool canCrit = false;
  std::int32_t dotChance = 25;  // percent

 protected:
  void Burn(CustomCharacter& victim) override;
};

}  // namespace game
