#include "enemies/EnemyAIController.h"

namespace game {

EnemyAIController::RuntimeState& EnemyAIController::State() {
  return engine::Runtime::Current().Service<RuntimeState>();
}

bool EnemyAIController::IsSchemeEightSceneUnloading(engine::Scene scene) {
  return State().unloadingScenes.contains(scene.handle());
}

void EnemyAIController::PrepareSchemeEightSceneUnload(engine::Scene scene) {
  if (!scene.IsValid()) return;
  engine::Runtime& rt = engine::Runtime::Current();
  RuntimeState& s = State();
  if (s.unloadingScenes.empty()) {
    if (s.subscription != 0) rt.sceneUnloaded.Remove(s.subscription);
    s.subscription = rt.sceneUnloaded.Add(&EnemyAIController::OnSchemeEightSceneUnloaded);
  }
  s.unloadingScenes.insert(scene.handle());
}

void EnemyAIController::OnSchemeEightSceneUnloaded(engine::Scene scene) {
  RuntimeState& s = State();
  s.unloadingScenes.erase(scene.handle());
  if (s.unloadingScenes.empty()) {
    engine::Runtime::Current().sceneUnloaded.Remove(s.subscription);
    s.subscription = 0;
  }
}

}  // namespace game
