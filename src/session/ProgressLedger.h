#pragma once
// The paid-progress ledger: per player id, the next floor position whose reward has not been paid
// yet (finished playthroughs x 100 + floor). A character played again from an older copy of its
// save (backup, cloud copy) gets no reward on floors already paid until it passes that point. Kept
// in the string-list preference CHARACTER_PROGRESS_LEDGER as "id|position" entries and carried
// in the shared record. The ledger never goes down. Main thread only; the parsed ledger is cached
// per runtime.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

class ProgressLedger {
 public:
  ProgressLedger() = delete;

  static constexpr std::int32_t POSITION_CYCLE_SIZE = 100;
  static constexpr char SEPARATOR = '|';

  // Ids in the order they were first added, each with its position.
  using Entries = std::vector<std::pair<std::string, std::int64_t>>;

  static bool IsEnabled();
  static bool IsTrackedFloor(std::int32_t floor);
  static std::int64_t GetPosition(std::int64_t playthroughsFinished, std::int32_t floor);
  static std::int64_t GetNextUnpaid(const std::optional<std::string>& playerId);
  static bool IsReplay(const std::optional<std::string>& playerId, std::int64_t position);
  // The hero on the current floor plays a floor already paid for.
  static bool IsReplayNow();
  static bool RaiseTo(const std::optional<std::string>& playerId, std::int64_t nextUnpaid);
  static Entries ParseEntries(const std::vector<std::string>* entries);
  static void MergeEntriesIntoPrefs(const std::vector<std::string>* entries);
  static void MergePrefsIntoEntries(std::vector<std::string>* target);
  static void MergeEntryLists(std::vector<std::string>* target, const std::vector<std::string>* other);
  static void InvalidateCache();

 private:
  static Entries& Load();
  static void Save(const Entries& map);
  // Adds the entries by the reading rules; true when a position was added or raised.
  static bool MergeInto(Entries& map, const std::vector<std::string>& entries);
  static bool Put(Entries& map, const std::string& id, std::int64_t position);
  static void WriteEntries(std::vector<std::string>& target, const Entries& map);
};

}  // namespace game
