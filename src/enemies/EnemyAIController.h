#pragma once
// The enemies' decision logic. So far only the notice the scene loader gives before it unloads a
// scene: scheme-eight pursuit state bound to that scene is released once the engine reports the
// scene unloaded. The state machine joins it with the enemies.
#include <set>

#include "engine/Engine.h"

namespace game {

class EnemyAIController {
 public:
  // Remembers a valid scene's handle; subscribes to the engine's unload notice once.
  static void PrepareSchemeEightSceneUnload(engine::Scene scene);
  static bool IsSchemeEightSceneUnloading(engine::Scene scene) { return unloadingScenes.contains(scene.handle()); }

 private:
  static void OnSchemeEightSceneUnloaded(engine::Scene scene);

  static inline std::set<int> unloadingScenes;
  static inline engine::EventToken subscription = 0;
  static inline const engine::Runtime* subscribedRuntime = nullptr;  // a new runtime starts afresh
};

}  // namespace game
