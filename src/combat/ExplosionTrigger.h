#pragma once
// The blast volume of explosive fire arrows and of exploding containers. So far the fields its
// creators set; its hits join it with the projectiles.
#include <memory>

#include "engine/Engine.h"

namespace game {

class CustomAttack;
class CustomCharacter;

class ExplosionTrigger : public engine::Component {
 public:
  engine::Ref<CustomCharacter> sourceCharacter;  // none: a trap explosion
  std::shared_ptr<const CustomAttack> attack;
  engine::Ref<CustomCharacter> firstHitCharacter;
  float trapDamageScaleFactor = 0.45f;
};

}  // namespace game
