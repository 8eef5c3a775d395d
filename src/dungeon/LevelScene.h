#pragma once
// Builds a level scene from its level definition in the content files: the grid, the tile
// factory with the definition's tile set, the level definition and the level builder, which
// builds the level as soon as the scene's objects are created.
#include <string>

namespace game {

void BuildLevelScene(const std::string& sceneName);

}  // namespace game
