#pragma once
// The runtime's registry of start-up work tickets. Components take a named ticket when they begin
// work that spreads over frames and complete it when done; others ask whether start-up settled.
// Registration is sealed one frame after the first scene began (by the bootstrap component).
// A ticket counts only in the runtime that gave it out.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace game {

class StartupWorkCoordinator {
 public:
  // The registry of one runtime.
  struct RuntimeState {
    int pendingWorkCount = 0;
    int lastCompletionFrame = -1;
    int lastRegistrationFrame = -1;
    bool registrationSealed = false;
    std::map<std::string, int> pendingByName;
  };

  class StartupWorkTicket {
   public:
    explicit StartupWorkTicket(std::string workName) : workName(std::move(workName)) {}
    void Complete();
    bool IsCompleted() const { return completed; }
    const std::string& WorkName() const { return workName; }
    std::string ToString() const { return workName; }

   private:
    friend class StartupWorkCoordinator;
    std::string workName;
    bool completed = false;
    // The registry that gave the ticket out; expired once its runtime ended.
    std::weak_ptr<RuntimeState> registry;
  };
  using Ticket = std::shared_ptr<StartupWorkTicket>;

  static bool CanRegisterStartupWork();
  static bool IsReady();
  static bool HasPending(const std::string& workName);
  // None when registration is sealed and nothing is pending.
  static Ticket Register(const std::string& workName);
  // Scene-bound work registers whatever the seal.
  static Ticket RegisterSceneStartupTask(const std::string& workName);
  static void SealRegistration();
  static void Reset();

  // Visible for testing.
  static int PendingWorkCount();
  static int LastCompletionFrame();
  static int LastRegistrationFrame();
  static bool RegistrationSealed();

 private:
  // Held by shared pointer so that a ticket can tell whether its runtime still exists.
  struct Holder {
    std::shared_ptr<RuntimeState> state = std::make_shared<RuntimeState>();
  };

  static Ticket RegisterInternal(const std::string& workName);
  static int CurrentFrame();
  static std::shared_ptr<RuntimeState>& Current();
  static RuntimeState& State() { return *Current(); }
};

// Seals the registration one frame after start-up, then removes its own object.
class StartupWorkCoordinatorBootstrap : public engine::Component {
 public:
  static void Install();
  // Wires Reset and Install into the engine's two start-up stages.
  static void RegisterStartupHooks();
  static bool StartupHooksRegistered();

 protected:
  void Start() override;

 private:
  engine::Routine SealNextFrame();
};

}  // namespace game
