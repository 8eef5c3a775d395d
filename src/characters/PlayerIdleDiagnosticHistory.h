#pragma once
// An in-memory record of the hero's action flags, input and animator state, kept only while the
// debug-logging setting is on. Its newest entries go into the idle watchdog's repair lines. It
// never changes game state. The record belongs to the runtime (one hero per runtime).
#include <string>

namespace game {

class PlayerCharacter;

class PlayerIdleDiagnosticHistory {
 public:
  static constexpr int Capacity = 32;
  static constexpr int ReportCount = 24;

  // A compact state; a change of it is recorded once.
  struct IdleDiagnosticState {
    bool idle = false;
    bool movement = false;
    bool blockStarted = false;
    bool blocking = false;
    bool forward = false;
    bool defend = false;
    int animatorState = 0;
    bool transitioning = false;
    bool operator==(const IdleDiagnosticState&) const = default;
    bool Equals(const IdleDiagnosticState& other) const { return *this == other; }
    std::string ToString() const;
  };

  PlayerIdleDiagnosticHistory() = delete;

  // Reads the debug-logging preference on first use.
  static bool IsEnabled();
  // Clears the record on the first setting and on every change.
  static void SetEnabled(bool value);
  static void Clear();
  static void Record(PlayerCharacter* player, const std::string& eventName);
  static std::string CaptureSnapshot(PlayerCharacter* player);
  static void RecordTransitionIfChanged(PlayerCharacter* player);
  static IdleDiagnosticState CaptureTransitionState(PlayerCharacter* player);
  // Records the recovery itself, then lists the newest entries, oldest first.
  static std::string GetWatchdogReport(PlayerCharacter* player);
  // Stored entries, at most Capacity (visible for testing).
  static int EntryCount();
};

}  // namespace game
