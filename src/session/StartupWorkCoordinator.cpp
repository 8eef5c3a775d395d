#include "session/StartupWorkCoordinator.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace game {

int StartupWorkCoordinator::CurrentFrame() { return engine::Time::frameCount(); }

bool StartupWorkCoordinator::CanRegisterStartupWork() { return !registrationSealed || pendingWorkCount > 0; }

bool StartupWorkCoordinator::IsReady() {
  return registrationSealed && pendingWorkCount == 0 &&
         std::max(lastCompletionFrame, lastRegistrationFrame) < CurrentFrame();
}

bool StartupWorkCoordinator::HasPending(const std::string& workName) {
  if (workName.empty()) return false;
  auto it = pendingByName.find(workName);
  return it != pendingByName.end() && it->second > 0;
}

StartupWorkCoordinator::Ticket StartupWorkCoordinator::Register(const std::string& workName) {
  if (!CanRegisterStartupWork()) return nullptr;
  return RegisterInternal(workName);
}

StartupWorkCoordinator::Ticket StartupWorkCoordinator::RegisterSceneStartupTask(const std::string& workName) {
  return RegisterInternal(workName);
}

StartupWorkCoordinator::Ticket StartupWorkCoordinator::RegisterInternal(const std::string& workName) {
  ++pendingWorkCount;
  lastRegistrationFrame = CurrentFrame();
  ++pendingByName[workName];
  return std::make_shared<StartupWorkTicket>(workName);
}

void StartupWorkCoordinator::SealRegistration() { registrationSealed = true; }

void StartupWorkCoordinator::Reset() {
  pendingWorkCount = 0;
  lastCompletionFrame = -1;
  lastRegistrationFrame = -1;
  registrationSealed = false;
  pendingByName = {};
}

int StartupWorkCoordinator::PendingWorkCount() { return pendingWorkCount; }
int StartupWorkCoordinator::LastCompletionFrame() { return lastCompletionFrame; }
int StartupWorkCoordinator::LastRegistrationFrame() { return lastRegistrationFrame; }
bool StartupWorkCoordinator::RegistrationSealed() { return registrationSealed; }

void StartupWorkCoordinator::StartupWorkTicket::Complete() {
  if (completed) return;
  completed = true;
  pendingWorkCount = std::max(0, pendingWorkCount - 1);
  auto it = pendingByName.find(workName);
  if (it != pendingByName.end()) {
    if (it->second < 2) pendingByName.erase(it);
    else --it->second;
  }
  lastCompletionFrame = CurrentFrame();
}

void StartupWorkCoordinatorBootstrap::Install() {
  engine::Runtime& runtime = engine::Runtime::Current();
  engine::SceneObject& host = runtime.CreateObject("StartupWorkCoordinator");
  runtime.KeepAliveAcrossLoads(host);
  host.AddComponent<StartupWorkCoordinatorBootstrap>();
}

void StartupWorkCoordinatorBootstrap::RegisterStartupHooks() {
  engine::Runtime::AddStartupHook(engine::StartupStage::Earliest, "StartupWorkCoordinator.Reset",
                                  &StartupWorkCoordinator::Reset);
  engine::Runtime::AddStartupHook(engine::StartupStage::BeforeFirstScene, "StartupWorkCoordinatorBootstrap.Install",
                                  &StartupWorkCoordinatorBootstrap::Install);
}

void StartupWorkCoordinatorBootstrap::Start() { StartRoutine(SealNextFrame()); }

engine::Routine StartupWorkCoordinatorBootstrap::SealNextFrame() {
  co_await engine::NextFrame{};
  StartupWorkCoordinator::SealRegistration();
  engine::Runtime::Current().Destroy(&sceneObject());
}

}  // namespace game
