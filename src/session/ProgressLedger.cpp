/*
 * Remembers per player id how far rewards have been paid and tells whether a position lies before
 * that point. Merging and raising go through Put, which keeps the larger position, so repeating a
 * merge changes nothing. Load parses the preference on first use and then hands out the runtime's
 * cached entries; code that changes the ledger edits a copy and passes it to Save, which updates
 * preference and cache together. After the preference is changed by another route, InvalidateCache
 * must run, or Load keeps answering from the old entries.
 */
#include "session/ProgressLedger.h"

#include <algorithm>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "engine/core/Runtime.h"
#include "types/CustomConstants.h"
#include "session/GameData.h"
#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"

namespace game {

namespace {

// A non-negative decimal 64-bit number, nothing else.
bool ParsePosition(std::string_view text, std::int64_t& out) {
  if (text.empty() || text.size() > 19) return false;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const int digit = c - '0';
    // Tested before multiplying, so value cannot overflow: after 922337203685477580 a final 7 is
    // accepted, giving INT64_MAX, and a final 8 is refused.
    if (value > (INT64_MAX - digit) / 10) return false;
    value = value * 10 + digit;
  }
  out = value;
  return true;
}

}  // namespace

bool ProgressLedger::IsEnabled() { return CustomConstants::PROGRESS_LEDGER_ENABLED; }

bool ProgressLedger::IsTrackedFloor(std::int32_t floor) { return floor >= 0 && floor <= 98; }

// Two finished playthroughs and floor 7 give 207. Tracked floors end at 98, below the cycle size,
// so a later playthrough always ranks above an earlier one; the floor is not checked here.
std::int64_t ProgressLedger::GetPosition(std::int64_t playthroughsFinished, std::int32_t floor) {
  return playthroughsFinished * POSITION_CYCLE_SIZE + floor;
}

// The result -1 means no entry and cannot be mistaken for a position, as parsing and RaiseTo both
// refuse negative ones.
std::int64_t ProgressLedger::GetNextUnpaid(const std::optional<std::string>& playerId) {
  if (!playerId || playerId->empty()) return -1;
  for (const auto& [id, position] : Load())
    if (id == *playerId) return position;
  return -1;
}

bool ProgressLedger::IsReplay(const std::optional<std::string>& playerId, std::int64_t position) {
  if (!IsEnabled() || !playerId || playerId->empty()) return false;
  const std::int64_t nextUnpaid = GetNextUnpaid(playerId);
  // The stored position is itself still unpaid, hence the strict comparison: with 207 stored, 206
  // is a replay and 207 is not. An unknown player has no replays.
  return nextUnpaid >= 0 && position < nextUnpaid;
}

bool ProgressLedger::IsReplayNow() {
  if (!IsEnabled() || !LevelManager::IsInstanceSet()) return false;
  if (GameData::IsInstanceSet() && GameData::Instance().useTestLevel) return false;
  PlayerCharacter* hero = CharacterManager::GetPlayerCharacter();
  if (!hero) return false;
  const auto floor = static_cast<std::int32_t>(LevelManager::Instance().currentFloor);
  if (!IsTrackedFloor(floor) || floor == static_cast<std::int32_t>(DungeonFloor::TUTORIAL)) return false;
  return IsReplay(hero->playerId, GetPosition(hero->charPlaythroughsFinished, floor));
}

bool ProgressLedger::RaiseTo(const std::optional<std::string>& playerId, std::int64_t nextUnpaid) {
  if (!IsEnabled() || !playerId || playerId->empty() || nextUnpaid < 0) return false;
  // A copy, so the cache stays as it was until Save has written the preference.
  Entries map = Load();
  if (!Put(map, *playerId, nextUnpaid)) return false;
  Save(map);
  return true;
}

// Keeps ids unique and reports whether anything changed: with 120 stored, 150 raises it, while 120
// or 90 returns false.
bool ProgressLedger::Put(Entries& map, const std::string& id, std::int64_t position) {
  for (auto& [known, current] : map) {
    if (known != id) continue;
    if (current >= position) return false;
    current = position;
    return true;
  }
  map.emplace_back(id, position);
  return true;
}

ProgressLedger::Entries ProgressLedger::ParseEntries(const std::vector<std::string>* entries) {
  Entries map;
  if (entries) MergeInto(map, *entries);
  return map;
}

bool ProgressLedger::MergeInto(Entries& map, const std::vector<std::string>& entries) {
  bool changed = false;
  for (const std::string& entry : entries) {
    if (entry.empty()) continue;
    // The last separator splits: an id may itself hold "|".
    const std::size_t split = entry.rfind(SEPARATOR);
    // "a|b|205" gives id "a|b" and position 205; "hero" and "|205" are skipped without stopping
    // the merge.
    if (split == std::string::npos || split == 0) continue;
    std::int64_t position = 0;
    if (!ParsePosition(std::string_view(entry).substr(split + 1), position)) continue;
    // Put must run for every valid entry, so its result is not combined with a short-circuiting
    // "||".
    changed |= Put(map, entry.substr(0, split), position);
  }
  return changed;
}

void ProgressLedger::MergeEntriesIntoPrefs(const std::vector<std::string>* entries) {
  if (!entries || entries->empty()) return;
  Entries map = Load();
  if (MergeInto(map, *entries)) Save(map);
}

void ProgressLedger::MergePrefsIntoEntries(std::vector<std::string>* target) {
  if (!target) return;
  Entries map = ParseEntries(target);
  for (const auto& [id, position] : Load()) Put(map, id, position);
  // Rewritten even when nothing changed: skipped entries go and each id occurs once.
  WriteEntries(*target, map);
}

// Works on the two lists alone, without preference or cache. A null other leaves target as it is,
// whereas an empty one still gets it rewritten.
void ProgressLedger::MergeEntryLists(std::vector<std::string>* target, const std::vector<std::string>* other) {
  if (!target || !other) return;
  Entries map = ParseEntries(target);
  MergeInto(map, *other);
  WriteEntries(*target, map);
}

namespace {

// The parsed preference of one runtime (the preference store is the runtime's too).
struct LedgerCache {
  std::optional<ProgressLedger::Entries> entries;
};

std::optional<ProgressLedger::Entries>& Cache() { return engine::Runtime::Current().Service<LedgerCache>().entries; }

}  // namespace

void ProgressLedger::InvalidateCache() {
  if (engine::Runtime::HasCurrent()) Cache().reset();
}

ProgressLedger::Entries& ProgressLedger::Load() {
  std::optional<Entries>& cache = Cache();
  if (!cache) {
    const std::vector<std::string> stored = GamePrefs::LoadStringList(GamePrefKey::CHARACTER_PROGRESS_LEDGER);
    cache = ParseEntries(&stored);
  }
  return *cache;
}

void ProgressLedger::Save(const Entries& map) {
  std::vector<std::string> list;
  WriteEntries(list, map);
  GamePrefs::SaveStringList(GamePrefKey::CHARACTER_PROGRESS_LEDGER, list);
  // Follows the preference write, so a throw there leaves the earlier entries cached.
  Cache() = map;
}

void ProgressLedger::WriteEntries(std::vector<std::string>& target, const Entries& map) {
  // The map owns copies of its ids, so clearing is harmless even when it was parsed from this
  // list.
  target.clear();
  for (const auto& [id, position] : map) target.push_back(id + SEPARATOR + std::to_string(position));
}

}  // namespace game
