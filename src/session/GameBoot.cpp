#include "session/GameBoot.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/ShaderResources.h"
#include "online/services/AnalyticsPrivacySettings.h"
#include "session/GameScenes.h"
#include "session/StartupWorkCoordinator.h"
#include "ui/framework/TutorialHintPulse.h"

namespace game {

std::vector<std::string> BuildSceneList() {
  std::vector<std::string> scenes{"UI_START",          "UI_MENU",           "UI_NEW_CHARACTER",  "UI_LOAD_CHARACTER",
                                  "UI_LOADING_SCREEN", "UI_LEVEL_COMPLETE", "GAME_MAIN"};
  for (std::string& level : LevelSceneNames()) scenes.push_back(std::move(level));
  return scenes;
}

void RegisterGame() {
  // Asks the registries instead of remembering a first call, so that a registry cleared since (a
  // test's fresh start) is filled again.
  if (!StartupWorkCoordinatorBootstrap::StartupHooksRegistered()) StartupWorkCoordinatorBootstrap::RegisterStartupHooks();
  // The engine's analytics waits for the player's stored choice (applied by the menu scene).
  constexpr const char* kDeferAnalyticsHook = "AnalyticsPrivacySettings.DeferEngineAnalyticsUntilChoice";
  if (!engine::Runtime::HasStartupHook(kDeferAnalyticsHook))
    engine::Runtime::AddStartupHook(engine::StartupStage::BeforeFirstScene, kDeferAnalyticsHook,
                                    &AnalyticsPrivacySettings::DeferEngineAnalyticsUntilChoice);
  // The shaders the build ships, which the game loads by name: the start level's pulsing highlights.
  constexpr const char* kShadersHook = "GameShaders.Register";
  if (!engine::Runtime::HasStartupHook(kShadersHook))
    engine::Runtime::AddStartupHook(engine::StartupStage::BeforeFirstScene, kShadersHook,
                                    [] { engine::ShaderResources::Current().Register(TutorialHintPulse::kShaderName); });
  // Scenes hold what exists of them so far; their subsystems fill them.
  RegisterGameScenes();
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
