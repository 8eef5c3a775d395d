#pragma once
// Where the HUD and the character sheet stand on a 1920 x 1080 screen (canvas units from the
// top-left corner, scaled to the real screen like the front end's screens): the hero's bars and
// portrait top-left, the floor, money, quest and bag top-right, the messages centre-top, the
// interaction frames in the middle (the action, skill and movement buttons follow the layout
// catalogue), the sheet's tabs across the top over the open page, its money and gem panels
// below it.
namespace engine {
class SceneObject;
}

namespace game {

// The panels' root (bars, read-outs, money, quest button, bag, portrait, status and effects).
void PlaceHudPanels(engine::SceneObject& hud);
// The action buttons' root: the interaction frames (the buttons follow the catalogue).
void PlaceActionButtons(engine::SceneObject& buttons);
// The message lines' root (info, important, quest and tip lines, the menu notice).
void PlaceMessageLines(engine::SceneObject& lines);
// The sheet: its tab toggles across the top and every tab's page below them, then the money and
// gem panels under the page. Before the pages' screens are laid out in them.
void PlaceCharacterSheet(engine::SceneObject& sheet);

}  // namespace game
