#pragma once
// The inventory window's layout on a page of the character sheet: the description panel with its
// buttons, the twelve worn slots, four bag positions of 20 slots each and the bag unlock dialogs.
// The gameplay scene and the tests lay it out through this one function.
#include <functional>

namespace engine {
class SceneObject;
}

namespace game {

class UIBuyDescriptionDialog;
class UIInventoryWindow;
class UINotEnoughGemsDialog;

// The window on `page` itself (it starts when the page is first shown), its parts under it.
UIInventoryWindow& AddInventoryWindow(engine::SceneObject& page);

// The sheet's gem dialogs, hidden over the middle of a page: a price confirmation named `name`
// (its "Price", a "BuyButton" that confirms and a "CloseButton"), and the dialog that tells the
// gems are short (a "GetMoreGemsButton" to the gem store and a "CloseButton").
UIBuyDescriptionDialog& AddPriceDialog(engine::SceneObject& page, const char* name, std::function<void()> confirm);
UINotEnoughGemsDialog& AddNotEnoughGemsDialog(engine::SceneObject& page, const char* name);

}  // namespace game
