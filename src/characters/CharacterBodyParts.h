#pragma once
// The combat parts every fighting character carries: a hit box other blows find it by and a
// forward hit zone its own blows and steps test. Enemy templates are copied without their
// references, so the parts are found again by name on each copy.
#include <memory>

namespace engine {
class SceneObject;
}

namespace game {

class CustomAttack;
class CustomController;

namespace CharacterBodyParts {

inline constexpr const char* HIT_BOX_NAME = "HitBox";
inline constexpr const char* FORWARD_ZONE_NAME = "ForwardHitZone";

// Adds the hit box (on the hit box layer) and the forward zone (a trigger with its collision
// memory, reaching into the neighbouring cell) as children of the character's object.
void Add(engine::SceneObject& character);
// Points the controller at the parts on its own object where it has none yet.
void Link(CustomController& controller);
// A plain melee basic attack at the character's full melee damage.
std::shared_ptr<CustomAttack> MeleeBasicAttack();

}  // namespace CharacterBodyParts
}  // namespace game
