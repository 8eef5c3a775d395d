/*
 * Resolves the data folder: the current runtime's path, else the build's default if defined, else
 * an empty string.
 */
#include "foundation/ContentReader.h"

#include "engine/Engine.h"

namespace game {

std::string AssetsFolder() {
  std::string base = engine::Runtime::HasCurrent() ? engine::Runtime::Current().dataPath() : std::string();
#ifdef DUNGEON_DEFAULT_ASSETS
  if (base.empty()) base = DUNGEON_DEFAULT_ASSETS;
#endif
  return base;
}

}  // namespace game
