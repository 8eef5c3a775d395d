#include "enemies/EnemyAIController.h"

namespace game {

void EnemyAIController::PrepareSchemeEightSceneUnload(engine::Scene scene) {
  if (!scene.IsValid()) return;
  engine::Runtime& rt = engine::Runtime::Current();
  if (subscribedRuntime != &rt) {
    unloadingScenes.clear();
    subscription = 0;
    subscribedRuntime = &rt;
  }
  if (unloadingScenes.empty()) {
    if (subscription != 0) rt.sceneUnloaded.Remove(subscription);
    subscription = rt.sceneUnloaded.Add(&EnemyAIController::OnSchemeEightSceneUnloaded);
  }
  unloadingScenes.insert(scene.handle());
}

void EnemyAIController::OnSchemeEightSceneUnloaded(engine::Scene scene) {
  unloadingScenes.erase(scene.handle());
  if (unloadingScenes.empty() && engine::Runtime::HasCurrent()) {
    engine::Runtime::Current().sceneUnloaded.Remove(subscription);
    subscription = 0;
  }
}

}  // namespace game
