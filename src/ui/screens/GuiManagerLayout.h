#pragma once
// The interface owner's own parts as the gameplay scene holds them: the HUD canvas with its scaler
// (where the hit-direction indicator is made), the hit-effect families, the damage-type and effect
// icons. The screens it also refers to are placed by their own layouts.
namespace engine {
class SceneObject;
}

namespace game {

class GuiManager;

// Sets the parts on `gui` before it registers; returns the HUD canvas object.
engine::SceneObject& AddInterfaceOwnerParts(GuiManager& gui);

}  // namespace game
