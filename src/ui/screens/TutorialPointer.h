#pragma once
// The start-level pointers: copies of the interface owner's inventory touch icon (a pointing hand)
// laid over the control the player should press next, its fingertip on the control's centre.
#include "engine/Engine.h"

namespace game {

// The fingertip of the hand: 22 % of its width and 80 % of its height from its lower left corner.
inline constexpr engine::Vec2 kPointerTip{0.22f, 0.8f};

// The centre of a control's rectangle in world space (the headless rectangle's position is its
// centre).
engine::Vec2 PointerCentreOf(const engine::SceneObject& control);
// Places the pointer so that its fingertip lies on `target`.
void PlacePointerTipAt(engine::SceneObject& pointer, engine::Vec2 target);
// A new copy of the inventory touch icon under `parent`, hidden and named `name`, whose graphics
// (inactive ones included) take no touch meant for the control below; none without the icon.
engine::SceneObject* CopyTouchIconInventory(engine::Transform& parent, const char* name);

}  // namespace game
