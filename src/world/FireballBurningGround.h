#pragma once
// The burning ground a Mage's fireball leaves on the cell of its impact. So far what the fireball
// gives it: its caster, whether its hits may be critical, their damage and the burn chance.
#include <cstdint>

#include "engine/Engine.h"

namespace game {

class CustomCharacter;

class FireballBurningGround : public engine::Component {
 public:
  engine::Ref<CustomCharacter> sourceCharacter;
  bool canCrit = false;
  std::int32_t damage = 0;
  std::int32_t dotChance = 0;
};

}  // namespace game
