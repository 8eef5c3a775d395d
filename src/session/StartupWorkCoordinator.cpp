/*
 * Counts start-up work that is still running and tells when start-up has settled. Registering
 * raises a total and a per-name count in a state held as a service of the current runtime, and
 * completing the ticket lowers both through the ticket's own weak link to that state. A component
 * installed before the first scene seals registration one frame after it starts. Readiness needs
 * that seal, a total of zero and a frame later than the last change.
 */
#include "session/StartupWorkCoordinator.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace game {

int StartupWorkCoordinator::CurrentFrame() { return engine::Time::frameCount(); }

std::shared_ptr<StartupWorkCoordinator::RuntimeState>& StartupWorkCoordinator::Current() {
  return engine::Runtime::Current().Service<Holder>().state;
}

// The seal alone does not close registration: while some ticket is pending, running work can still
// add follow-up work. Once sealed with a total of zero, Register returns null, so its callers must
// check the ticket.
bool StartupWorkCoordinator::CanRegisterStartupWork() {
  const RuntimeState& s = State();
  return !s.registrationSealed || s.pendingWorkCount > 0;
}

bool StartupWorkCoordinator::IsReady() {
  const RuntimeState& s = State();
  // The comparison is strict: a ticket completed in frame 10 gives readiness from frame 11 at the
  // earliest, which leaves the rest of frame 10 for follow-up work.
  return s.registrationSealed && s.pendingWorkCount == 0 &&
         std::max(s.lastCompletionFrame, s.lastRegistrationFrame) < CurrentFrame();
}

bool StartupWorkCoordinator::HasPending(const std::string& workName) {
  if (workName.empty()) return false;
  const RuntimeState& s = State();
  auto it = s.pendingByName.find(workName);
  return it != s.pendingByName.end() && it->second > 0;
}

StartupWorkCoordinator::Ticket StartupWorkCoordinator::Register(const std::string& workName) {
  if (!CanRegisterStartupWork()) return nullptr;
  return RegisterInternal(workName);
}

StartupWorkCoordinator::Ticket StartupWorkCoordinator::RegisterSceneStartupTask(const std::string& workName) {
  return RegisterInternal(workName);
}

StartupWorkCoordinator::Ticket StartupWorkCoordinator::RegisterInternal(const std::string& workName) {
  std::shared_ptr<RuntimeState>& current = Current();
  RuntimeState& s = *current;
  ++s.pendingWorkCount;
  s.lastRegistrationFrame = CurrentFrame();
  ++s.pendingByName[workName];
  auto ticket = std::make_shared<StartupWorkTicket>(workName);
  // The link is weak, so a ticket kept by a component does not keep the state of an ended runtime
  // alive.
  ticket->registry = current;
  return ticket;
}

void StartupWorkCoordinator::SealRegistration() { State().registrationSealed = true; }

void StartupWorkCoordinator::Reset() { State() = RuntimeState{}; }

int StartupWorkCoordinator::PendingWorkCount() { return State().pendingWorkCount; }
int StartupWorkCoordinator::LastCompletionFrame() { return State().lastCompletionFrame; }
int StartupWorkCoordinator::LastRegistrationFrame() { return State().lastRegistrationFrame; }
bool StartupWorkCoordinator::RegistrationSealed() { return State().registrationSealed; }

void StartupWorkCoordinator::StartupWorkTicket::Complete() {
  // A repeated call changes nothing, so one ticket lowers the counts at most once.
  if (completed) return;
  completed = true;
  // A ticket of a runtime that ended has nothing left to count down.
  std::shared_ptr<RuntimeState> owner = registry.lock();
  if (!owner) return;
  RuntimeState& s = *owner;
  // Reset clears the values in place and leaves older tickets linked, so the floor at zero keeps
  // such a ticket from making the total negative.
  s.pendingWorkCount = std::max(0, s.pendingWorkCount - 1);
  auto it = s.pendingByName.find(workName);
  if (it != s.pendingByName.end()) {
    // With two tickets of one name, the first completion leaves 1 and the second removes the
    // entry.
    if (it->second < 2) s.pendingByName.erase(it);
    else --it->second;
  }
  s.lastCompletionFrame = CurrentFrame();
}

void StartupWorkCoordinatorBootstrap::Install() {
  engine::Runtime& runtime = engine::Runtime::Current();
  engine::SceneObject& host = runtime.CreateObject("StartupWorkCoordinator");
  runtime.KeepAliveAcrossLoads(host);
  host.AddComponent<StartupWorkCoordinatorBootstrap>();
}

namespace {
constexpr const char* kResetHook = "StartupWorkCoordinator.Reset";
constexpr const char* kInstallHook = "StartupWorkCoordinatorBootstrap.Install";
}  // namespace

void StartupWorkCoordinatorBootstrap::RegisterStartupHooks() {
  engine::Runtime::AddStartupHook(engine::StartupStage::Earliest, kResetHook, &StartupWorkCoordinator::Reset);
  engine::Runtime::AddStartupHook(engine::StartupStage::BeforeFirstScene, kInstallHook,
                                  &StartupWorkCoordinatorBootstrap::Install);
}

bool StartupWorkCoordinatorBootstrap::StartupHooksRegistered() {
  return engine::Runtime::HasStartupHook(kResetHook) && engine::Runtime::HasStartupHook(kInstallHook);
}

void StartupWorkCoordinatorBootstrap::Start() { StartRoutine(SealNextFrame()); }

engine::Routine StartupWorkCoordinatorBootstrap::SealNextFrame() {
  // The wait lets components that start in the same frame take their tickets before the seal.
  co_await engine::NextFrame{};
  StartupWorkCoordinator::SealRegistration();
  engine::Runtime::Current().Destroy(&sceneObject());
}

}  // namespace game
