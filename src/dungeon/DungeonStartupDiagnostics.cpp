/*
 * Collects start-up log lines and phase times in a record fetched from the current runtime, then
 * writes them out together. Begin opens a collection, MarkPhase and Log fill it, and Flush writes
 * the summary ahead of the lines and closes it. Two flags in the record decide whether a line is
 * buffered, logged or dropped.
 */
#include "dungeon/DungeonStartupDiagnostics.h"

#include "engine/Engine.h"
#include "engine/services/NumberFormat.h"

namespace game {

namespace {

constexpr std::size_t kBufferCapacity = 4096;
constexpr std::size_t kMessageCapacity = 256;

double RealNow() { return engine::Runtime::HasCurrent() ? engine::Runtime::Current().realtimeSinceStartup() : 0.0; }

}  // namespace

DungeonStartupDiagnostics::Record& DungeonStartupDiagnostics::State() {
  return engine::Runtime::Current().Service<Record>();
}

void DungeonStartupDiagnostics::Begin() {
  Record& r = State();
  // A collection still open is written out first, so the clearing below does not lose its lines.
  if (r.collecting) Flush();
  r.phaseSeconds.clear();
  r.lastPhaseMark = RealNow();
  r.buffer.clear();
  r.buffer.reserve(kBufferCapacity);
  r.collecting = true;
  // No method here clears this flag again, which is why Log drops lines once the collection has
  // ended.
  r.startupCollectionStarted = true;
}

void DungeonStartupDiagnostics::AddPhase(const std::string& key, double seconds) {
  Record& r = State();
  for (auto& [name, total] : r.phaseSeconds)
    if (name == key) {
      total += seconds;
      return;
    }
  r.phaseSeconds.emplace_back(key, seconds);
}

void DungeonStartupDiagnostics::MarkPhase(const std::string& key) {
  Record& r = State();
  const double now = RealNow();
  // The clock is read once per mark, so no time falls between phases: marks at 2.0 and 2.25
  // seconds give the second key 250ms. AddPhase alone does not move the mark.
  AddPhase(key, now - r.lastPhaseMark);
  r.lastPhaseMark = now;
}

void DungeonStartupDiagnostics::LogPhaseSummary(const std::string& label) {
  Record& r = State();
  if (r.phaseSeconds.empty()) return;
  std::string line = "[StartupTiming " + label + "]";
  for (const auto& [key, seconds] : r.phaseSeconds)
    line += " " + key + "=" + engine::ToStringInvariant(seconds * 1000.0, "0") + "ms";
  r.phaseSeconds.clear();
  engine::Log::Info(line);
}

void DungeonStartupDiagnostics::Flush() {
  LogPhaseSummary("startup");
  Record& r = State();
  if (!r.buffer.empty()) {
    engine::Log::Debug(r.buffer);
    r.buffer.clear();
  }
  r.collecting = false;
}

bool DungeonStartupDiagnostics::IsCollecting() { return engine::Runtime::HasCurrent() && State().collecting; }

void DungeonStartupDiagnostics::Log(const std::string& message) {
  if (!engine::Runtime::HasCurrent()) {
    engine::Log::Debug(message);
    return;
  }
  Record& r = State();
  if (r.collecting) {
    r.buffer += message;
    r.buffer += '\n';
  } else if (!r.startupCollectionStarted) {
    engine::Log::Debug(message);
  }
}

std::string DungeonStartupDiagnostics::BeginMessage() {
  std::string message;
  message.reserve(kMessageCapacity);
  return message;
}

// Unlike Log, this still writes the message at once after a collection has ended.
void DungeonStartupDiagnostics::EndMessage(const std::string& message) {
  if (IsCollecting()) {
    Record& r = State();
    r.buffer += message;
    r.buffer += '\n';
  } else {
    engine::Log::Debug(message);
  }
}

}  // namespace game
