#pragma once
// The enemies' decision logic. So far only the notice the scene loader gives before it unloads a
// scene: scheme-eight pursuit state bound to that scene is released once the engine reports the
// scene unloaded. The state machine joins it with the enemies.
#include <set>

#include "engine/Engine.h"

namespace game {

class EnemyAIController {
 public:
  // Remembers a valid scene's handle; subscribes to the runtime's unload notice once.
  static void PrepareSchemeEightSceneUnload(engine::Scene scene);
  static bool IsSchemeEightSceneUnloading(engine::Scene scene);

 private:
  static void OnSchemeEightSceneUnloaded(engine::Scene scene);

  // Scene handles and the subscription belong to one runtime.
  struct RuntimeState {
    std::set<int> unloadingScenes;
    engine::EventToken subscription = 0;
  };
  static RuntimeState& State();
};

}  // namespace game
