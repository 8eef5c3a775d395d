#pragma once
// The minimap in the HUD and the full map of the sheet's map tab. The minimap's spawner holds the
// marker templates the level builder copies for every floor, wall, column, door and stairs it
// places; its camera looks down on those markers and draws into the HUD's picture, or into the
// map tab's while the tab is open.
#include "engine/Engine.h"

namespace game {

class MapScript;
class MiniMapScript;
class MinimapSpawner;
class UISwitchMenu;

struct MinimapParts {
  MinimapSpawner* spawner = nullptr;
  MiniMapScript* camera = nullptr;
  engine::SceneObject* picture = nullptr;  // the HUD's minimap picture, the hero arrow in it
};

// The spawner with its marker templates, the minimap camera and the HUD's picture with its arrow;
// the picture is the map button, opening the sheet's map tab.
MinimapParts AddMinimap(engine::SceneObject& hud, UISwitchMenu& tabs);
// The full map on the map tab's page: the panned picture, zoom buttons, the finish-floor button.
MapScript& AddFullMap(engine::SceneObject& mapPage);

}  // namespace game
