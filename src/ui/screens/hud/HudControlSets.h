#pragma once
// The HUD's on-screen controls of every control scheme: per scheme its set (the movement buttons
// of the grid schemes, the movement stick of the others) with the left and right layout groups
// whose markers stand at the layout catalogue's default places; the swipe zones the schemes
// share, the gamepad sticks and the scheme-eight camera-turn zone. The input manager shows the
// active scheme's set, wires its sticks into the hero's wrapper and moves the shared action
// buttons into it at the places the player stored, when the floor starts and after each change.
namespace engine {
class SceneObject;
}

namespace game {

class ButtonController;
class InputManager;
struct ControlLayoutCatalog;

// Under `hudCanvas`, whose rectangle takes the catalogue's HUD size for the screen. `buttons` are
// the HUD's action buttons (attack, defence, potion, skills) that every scheme's layout moves; the
// forward button of the scheme played becomes theirs (the start level points at it).
// Returns the controls' root.
engine::SceneObject& AddHudControlSets(InputManager& input, engine::SceneObject& hudCanvas, ButtonController& buttons,
                                       const ControlLayoutCatalog& catalog);

}  // namespace game
