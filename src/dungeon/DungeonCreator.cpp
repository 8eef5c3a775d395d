#include "dungeon/DungeonCreator.h"

#include "dungeon/LevelManager.h"
#include "foundation/CustomUtils.h"
#include "platform/scheduler/Scheduler.h"
#include "types/CustomScene.h"
#include "session/CustomSceneManager.h"
#include "session/GameManager.h"

namespace game {

namespace {

double RealNow() { return engine::Runtime::Current().realtimeSinceStartup(); }

bool IsLoaded(const std::string& name) {
  engine::Scene scene = engine::Runtime::Current().GetSceneByName(name);
  return scene.IsValid() && scene.isLoaded();
}

}  // namespace

void DungeonCreator::Awake() {
  startupAwakeRealtime = RealNow();
  if (LevelManager::IsInstanceSet() || engine::Runtime::Current().FindFirst<LevelManager>())
    LevelManager::Instance().Reload();
  startupSceneActivationVersion =
      CustomSceneManager::IsInstanceSet()
          ? CustomSceneManager::Instance().CaptureSelectedSceneActivationVersion(sceneObject().scene().name())
          : -1;
  startupPreparationPending = startupSceneActivationVersion >= 0;
  if (startupPreparationPending) startupWorkTicket = StartupWorkCoordinator::RegisterSceneStartupTask(STARTUP_TICKET_NAME);
}

void DungeonCreator::Start() {
  watchdogDeadline = RealNow() + WATCHDOG_SECONDS;
  BeginGameplayWhenReady();
  platform::Scheduler::RunBound(StartupWatchdog(), sceneObject());
}

void DungeonCreator::OnDestroy() { CompleteTicket(); }

bool DungeonCreator::IsSelectedSceneActivation() const {
  return CustomSceneManager::IsInstanceSet() &&
         CustomSceneManager::Instance().IsSelectedSceneActivationVersionCurrent(sceneObject().scene().name(),
                                                                                startupSceneActivationVersion);
}

void DungeonCreator::CaptureActivation() {
  const int version =
      CustomSceneManager::Instance().CaptureSelectedSceneActivationVersion(sceneObject().scene().name());
  if (version < 0) return;
  startupSceneActivationVersion = version;
  startupPreparationPending = true;
  if (!startupWorkTicket) startupWorkTicket = StartupWorkCoordinator::RegisterSceneStartupTask(STARTUP_TICKET_NAME);
}

void DungeonCreator::CompleteTicket() {
  if (startupWorkTicket) startupWorkTicket->Complete();
  startupWorkTicket.reset();
}

void DungeonCreator::BeginGameplayWhenReady() {
  if (gameplayStarted) return;
  const bool managerExists = CustomSceneManager::IsInstanceSet();
  if (startupPreparationStarted) {
    if (!IsSelectedSceneActivation() && managerExists) {
      const int version =
          CustomSceneManager::Instance().CaptureSelectedSceneActivationVersion(sceneObject().scene().name());
      if (version >= 0) startupSceneActivationVersion = version;
    }
    return;
  }
  if (!IsSelectedSceneActivation() && managerExists) CaptureActivation();
  if (GameManager::IsInstanceSet() && IsSelectedSceneActivation()) {
    startupPreparationStarted = true;
    StartRoutine(PrepareStartupWorkAndBeginGameplay());
  }
}

engine::Routine DungeonCreator::PrepareStartupWorkAndBeginGameplay() {
  co_await engine::NextFrame{};
  if (!IsSelectedSceneActivation()) {
    CancelStartupPreparation();
    co_return;
  }
  // The floor's spawns, chests, themes and markers are prepared here in 28 ms slices once the
  // level builder places them.
  BeginGameplayAfterStartupPreparation();
  CompleteTicket();
}

void DungeonCreator::CancelStartupPreparation() {
  startupPreparationPending = false;
  startupPreparationStarted = false;
  startupSceneActivationVersion = -1;
  watchdogDeadline = RealNow() + WATCHDOG_SECONDS;
  CompleteTicket();
}

void DungeonCreator::BeginGameplayAfterStartupPreparation() {
  gameplayStarted = true;
  startupPreparationPending = false;
  CustomUtils::LogImportantProgramPhase("Dungeon startup preparation finished in " +
                                        engine::ToString(RealNow() - startupAwakeRealtime) + " s");
  GameManager::Instance().StartGame();
  GameManager::UnpauseGame();
  Invoke("LateStart", 1.0f, [this] { LateStart(); });
}

void DungeonCreator::LateStart() {
  // Locked doors and keys, the floor's enemy money and experience join here with the level's
  // objects and enemies.
}

engine::Routine DungeonCreator::StartupWatchdog() {
  while (!gameplayStarted) {
    const bool due = RealNow() >= watchdogDeadline && !startupPreparationStarted && GameManager::IsInstanceSet() &&
                     CustomSceneManager::IsInstanceSet() && IsLoaded(CustomScene::GAME_MAIN) &&
                     IsLoaded(sceneObject().scene().name()) &&
                     CustomSceneManager::Instance().IsLatestSelectedSceneLoadSettled() &&
                     LevelManager::IsInstanceSet();
    if (due) {
      startupPreparationPending = false;
      startupPreparationStarted = true;
      engine::Log::Error(
          "Dungeon startup watchdog: gameplay did not start within 5 s, starting it with synchronous preparation. "
          "Scene: " +
          sceneObject().scene().name());
      BeginGameplayAfterStartupPreparation();
      CompleteTicket();
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

}  // namespace game
