#include "session/GameBoot.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "session/StartupWorkCoordinator.h"

namespace game {

std::vector<std::string> BuildSceneList() { return {"UI_MENU", "GAME_MAIN"}; }

void RegisterGame() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  StartupWorkCoordinatorBootstrap::RegisterStartupHooks();
  // Scenes hold what exists of them so far; their subsystems fill them.
  for (const std::string& name : BuildSceneList())
    if (!engine::SceneRegistry::Has(name)) engine::SceneRegistry::Register(name, [] {});
}

void BootGame(engine::Runtime& runtime) {
  RegisterGame();
  runtime.SetBuildScenes(BuildSceneList());
  engine::Log::Info("Start-up: running start-up hooks and loading the first scene \"" + BuildSceneList().front() +
                    "\"");
  runtime.Boot();
}

}  // namespace game
