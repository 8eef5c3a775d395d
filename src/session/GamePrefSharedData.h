#pragma once
// The dated records of the account-wide shared record: one preference value with the key it
// belongs to and the UTC time of its last change ("dd_MM_yyyy_HH_mm_ss"), and the gem wallet's
// dated gem operations. A record is set when both its key and its date are present.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/DateTime.h"
#include "engine/services/JsonFields.h"

namespace game {

// The records' UTC date stamps, as CustomUtils writes and reads them ("dd_MM_yyyy_HH_mm_ss"),
// out of line: the records are included far more widely than the utilities are needed.
namespace shared_stamps {
std::string Of(engine::DateTime date);
std::string Now();
// Raises engine::FormatException for text not in the form.
engine::DateTime Read(const std::string& stamp);
}  // namespace shared_stamps

template <class Value>
struct GamePrefSharedData {
  std::optional<std::string> key;
  std::optional<std::string> dateUTCKey;
  Value value{};

  GamePrefSharedData() = default;
  // Stamped with the current UTC time.
  GamePrefSharedData(std::string prefKey, Value prefValue)
      : key(std::move(prefKey)), dateUTCKey(shared_stamps::Now()), value(prefValue) {}
  GamePrefSharedData(engine::DateTime date, std::string prefKey, Value prefValue)
      : key(std::move(prefKey)), dateUTCKey(shared_stamps::Of(date)), value(prefValue) {}

  bool IsSet() const { return key.has_value() && dateUTCKey.has_value(); }
  // Raises engine::FormatException when the date is absent or not date text.
  engine::DateTime GetDateUTC() const { return shared_stamps::Read(dateUTCKey.value_or("")); }
  // Sets the date to the current UTC time.
  void Stamp() { dateUTCKey = shared_stamps::Now(); }

  JSON_FIELDS(GamePrefSharedData, key, dateUTCKey, value)
};

struct GamePrefSharedDataLong : GamePrefSharedData<std::int64_t> {
  using GamePrefSharedData::GamePrefSharedData;
  std::string ToString() const {
    return "Game Pref Long[DateUTC: " + dateUTCKey.value_or("") + ", key " + key.value_or("") +
           ", value: " + std::to_string(value) + "]";
  }
  JSON_FIELDS_DERIVED(GamePrefSharedDataLong, GamePrefSharedData<std::int64_t>)
};

struct GamePrefSharedDataInt : GamePrefSharedData<std::int32_t> {
  using GamePrefSharedData::GamePrefSharedData;
  std::string ToString() const {
    return "Game Pref Int[DateUTC: " + dateUTCKey.value_or("") + ", key " + key.value_or("") +
           ", value: " + std::to_string(value) + "]";
  }
  JSON_FIELDS_DERIVED(GamePrefSharedDataInt, GamePrefSharedData<std::int32_t>)
};

struct GamePrefSharedDataBool : GamePrefSharedData<bool> {
  using GamePrefSharedData::GamePrefSharedData;
  std::string ToString() const {
    return "Game Pref Bool[DateUTC: " + dateUTCKey.value_or("") + ", key " + key.value_or("") +
           ", value: " + (value ? "True" : "False") + "]";
  }
  JSON_FIELDS_DERIVED(GamePrefSharedDataBool, GamePrefSharedData<bool>)
};

// One gem change: its UTC date text (also its identity when ledgers are merged) and the signed
// amount.
struct GemOperation {
  std::string dateUTCKey;
  std::int64_t value = 0;

  GemOperation() = default;
  // Dated now.
  explicit GemOperation(std::int64_t operation)
      : dateUTCKey(shared_stamps::Now()), value(operation) {}
  GemOperation(engine::DateTime date, std::int64_t operation)
      : dateUTCKey(shared_stamps::Of(date)), value(operation) {}

  // Raises engine::FormatException for a malformed date.
  engine::DateTime GetDateUTC() const { return shared_stamps::Read(dateUTCKey); }
  std::string ToString() const {
    return "GemOperation[DateUTC: " + dateUTCKey + ", operation: " + std::to_string(value) + "]";
  }
  bool operator==(const GemOperation&) const = default;

  JSON_FIELDS(GemOperation, dateUTCKey, value)
};

// The form in which the gem wallet stores its ledger in the preferences.
struct GemOperationList {
  std::vector<GemOperation> gemOperations;
  JSON_FIELDS(GemOperationList, gemOperations)
};

}  // namespace game
