#pragma once
// The inventory window's layout on a page of the character sheet: the description panel with its
// buttons, the twelve worn slots, four bag positions of 20 slots each and the bag unlock dialogs.
// The gameplay scene and the tests lay it out through this one function.
namespace engine {
class SceneObject;
}

namespace game {

class UIInventoryWindow;

// The window on `page` itself (it starts when the page is first shown), its parts under it.
UIInventoryWindow& AddInventoryWindow(engine::SceneObject& page);

}  // namespace game
