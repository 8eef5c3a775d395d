#pragma once
// The level start-up's timing record and buffered log. While a collection runs (from the level
// builder's creation to its flush) start-up lines gather in one buffer and phases sum their
// seconds; a flush writes the "[StartupTiming startup]" summary and the buffer as one entry. The
// summary is an information line; the lines (layout printouts, the builder's steps, the grid's
// extent) are diagnostics, written at the debug level (dungeon --log-level debug). The record
// belongs to the runtime, so a new runtime starts without one.
#include <string>
#include <utility>
#include <vector>

namespace game {

class DungeonStartupDiagnostics {
 public:
  DungeonStartupDiagnostics() = delete;

  // Per-runtime state (visible for testing).
  struct Record {
    std::string buffer;
    bool collecting = false;
    bool startupCollectionStarted = false;
    std::vector<std::pair<std::string, double>> phaseSeconds;  // insertion order
    double lastPhaseMark = 0.0;
  };
  static Record& State();

  static void Begin();
  // Adds the real time since the last mark to the phase.
  static void MarkPhase(const std::string& key);
  static void AddPhase(const std::string& key, double seconds);
  // One line "[StartupTiming label] key=Nms ..."; nothing without phases. Clears the phases.
  static void LogPhaseSummary(const std::string& label);
  static void Flush();
  static bool IsCollecting();

  // Buffered while collecting, logged at once before the first collection, dropped after it.
  static void Log(const std::string& message);
  // A text the caller appends one message to and hands back to EndMessage.
  static std::string BeginMessage();
  static void EndMessage(const std::string& message);
};

}  // namespace game
