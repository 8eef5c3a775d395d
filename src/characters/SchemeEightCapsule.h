#pragma once
// The free-movement body capsule of a character as a contact sees it.
namespace engine {
class Collider;
}  // namespace engine

namespace game {

class CustomController;

// The collider is the controller's scheme-eight body capsule, enabled and its active body.
bool IsActiveSchemeEightCapsule(const CustomController* controller, const engine::Collider* collider);

}  // namespace game
