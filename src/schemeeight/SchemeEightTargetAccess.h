#pragma once
// Small lookups the target choice files share: the hero's controls, whether they hold an
// explicit target, and a target component seen as a destructible.
#include "characters/PlayerCharacter.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "world/CustomDestructable.h"

namespace game::schemeeight {

inline PlayerControls* ControlsOf(const PlayerCharacter* hero) {
  const PlayerController* controller = engine::IsAlive(hero) ? hero->Controller() : nullptr;
  return controller ? controller->controls.Get() : nullptr;
}

inline bool HasExplicitTarget(const PlayerCharacter* hero) {
  PlayerControls* controls = ControlsOf(hero);
  return controls && controls->HasExplicitSchemeEightTarget();
}

inline CustomDestructable* AsDestructable(const engine::Component* target) {
  return dynamic_cast<CustomDestructable*>(const_cast<engine::Component*>(target));
}

}  // namespace game::schemeeight
