#pragma once
// The level builder inside each level scene. So far its start-up bookkeeping: it takes the start-up
// ticket "dungeon-startup-preparation" and the scene manager's activation version when it is
// created, prepares the floor only while that activation is current, then lets the game manager
// start play; a watchdog starts play at once when the preparation has not begun within 5 s. The
// generated layout, the tiles and the sliced preparation of spawns, chests and themes join it with
// the dungeon levels.
#include "engine/Engine.h"
#include "session/StartupWorkCoordinator.h"

namespace game {

class DungeonCreator : public engine::Component {
 public:
  static constexpr const char* STARTUP_TICKET_NAME = "dungeon-startup-preparation";
  static constexpr float WATCHDOG_SECONDS = 5.0f;

  bool gameplayStarted = false;
  bool startupPreparationPending = false;
  bool startupPreparationStarted = false;
  int startupSceneActivationVersion = -1;
  double watchdogDeadline = 0.0;
  StartupWorkCoordinator::Ticket startupWorkTicket;
  double startupAwakeRealtime = 0.0;

  void BeginGameplayWhenReady();
  void BeginGameplayAfterStartupPreparation();
  void LateStart();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool IsSelectedSceneActivation() const;
  void CaptureActivation();
  void CompleteTicket();
  void CancelStartupPreparation();
  engine::Routine PrepareStartupWorkAndBeginGameplay();
  engine::Routine StartupWatchdog();
};

}  // namespace game
