#pragma once
// The HUD's on-screen controls of every control scheme: per scheme its set (the movement buttons
// of the grid schemes, the movement stick of the others) with the left and right layout groups
// whose markers stand at the layout catalogue's default places; the swipe zones the schemes
// share, the gamepad sticks and the scheme-eight camera-turn zone. The input manager shows the
// active scheme's set, wires its sticks into the hero's wrapper and moves the shared action
// buttons into it at the places the player stored, when the floor starts and after each change.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}

namespace game {

class ButtonController;
class InputManager;
struct ControlLayoutCatalog;

// On the HUD canvas: keeps its rectangle at the catalogue's HUD size for the engine's screen and
// its scale covering the screen. When the screen's size changes during a floor (a resized window)
// it fits the canvas again and has the input manager lay the controls out anew, so that the
// controls stand where the layout puts them on a screen of that size.
class HudCanvasFit : public engine::Component {
 public:
  engine::Ref<InputManager> input;
  const ControlLayoutCatalog* catalog = nullptr;

  // The canvas's size and scale for a screen of `screen` pixels, and the controls laid out there
  // once a layout was applied.
  void Fit(engine::Vec2 screen);
  engine::Vec2 FittedScreen() const { return fitted_; }

 protected:
  void Update() override;

 private:
  engine::Vec2 fitted_{};
};

// Under `hudCanvas`, whose rectangle takes the catalogue's HUD size for the screen. `buttons` are
// the HUD's action buttons (attack, defence, potion, skills) that every scheme's layout moves; the
// forward button of the scheme played becomes theirs (the start level points at it).
// Returns the controls' root.
engine::SceneObject& AddHudControlSets(InputManager& input, engine::SceneObject& hudCanvas, ButtonController& buttons,
                                       const ControlLayoutCatalog& catalog);

}  // namespace game
