#pragma once
// Everything the game registers with the engine before it runs: start-up hooks, scene builders
// and the build's scene list. The app and the end-to-end tests boot through here.
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace game {

// The scenes of the build, first scene first.
std::vector<std::string> BuildSceneList();

// Registers the start-up hooks and scene builders that are missing; repeated calls are harmless.
void RegisterGame();

// RegisterGame, the build scene list, then the runtime's Boot (hooks, first scene).
void BootGame(engine::Runtime& runtime);

}  // namespace game
