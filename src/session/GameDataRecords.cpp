// Reading a player record from its JSON by version, upgrading it step by step to the newest, and
// the one-time repair of invalid JSON escapes around the reading.
#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/services/Json.h"
#include "foundation/CustomUtils.h"
#include "records/PlayerDataVersions.h"
#include "session/GameData.h"
#include "types/CharacterClass.h"
#include "types/CustomLocation.h"
#include "types/Difficulty.h"
#include "types/DungeonFloor.h"

namespace game {

namespace {

// Turns a player's JSON into an IPlayerData of the newest version and makes it the current record.
// ConvertToCurrentPlayerData runs the chain: DeserializePlayerData parses by version, parses again
// if the JSON names another version, and GetNewestVersionOfData upgrades the result. The chain
// runs inside ReadWithEscapeRepair, which gives it one more try on repaired text. LoadFromJson
// shares that repair but only parses. Only a record that passes the enumeration check reaches
// playerData, and skipPlayerSave tells GameManager whether the load changed the record's version.
constexpr std::string_view kInvalidEscape = "Invalid escape character";
// The repair's telemetry lines are written for the first few repairs of a run only.
constexpr std::int32_t kTelemetryRepairs = 3;

bool ContainsIgnoreCase(std::string_view text, std::string_view part) {
  // The casts to unsigned char are needed because tolower is undefined for negative char values,
  // which bytes outside ASCII can be.
  return std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         }) != text.end();
}

// One set of log texts for each caller of ReadWithEscapeRepair, so that the log shows which
// reading path needed the repair.
struct RepairTexts {
  const char* attempt;
  const char* detected;
  const char* sanitized;
  const char* success;
  // Ends in a separator because the second exception's text is appended to it.
  const char* retryFailed;
  const char* noChanges;
};

constexpr RepairTexts kConvertTexts{
    "[TELEMETRY] sanitize-attempt",
    "Invalid escape sequence detected in save JSON. Attempting sanitization...",
    "JSON sanitized. Retrying deserialization...",
    "[TELEMETRY] sanitize-success",
    "[TELEMETRY] sanitize-failed: retry parse failed - ",
    "[TELEMETRY] sanitize-failed: no changes made",
};

constexpr RepairTexts kLoadFromJsonTexts{
    "[TELEMETRY] sanitize-attempt (LoadFromJson)",
    "LoadFromJson: Invalid escape sequence detected. Attempting sanitization...",
    "LoadFromJson: JSON sanitized. Retrying deserialization...",
    "[TELEMETRY] sanitize-success (LoadFromJson)",
    "[TELEMETRY] sanitize-failed: retry parse failed (LoadFromJson) - ",
    "[TELEMETRY] sanitize-failed: no changes made (LoadFromJson)",
};

// Reads once; on a JSON parse error about an invalid escape, repairs the text and reads it once
// more. Any other error, and the first error when the repair changes nothing, go to the caller.
template <class Read>
std::shared_ptr<IPlayerData> ReadWithEscapeRepair(const std::string& json, std::atomic<std::int32_t>& counter,
                                                  const RepairTexts& texts, Read read) {
  try {
    return read(json);
  } catch (const engine::JsonException& first) {
    const std::string_view message = first.what();
    // The kind of error is known only from its message text, so kInvalidEscape must stay in step
    // with the wording of the JSON reader; otherwise no repair is tried.
    if (message.empty() || !ContainsIgnoreCase(message, kInvalidEscape)) throw;
    // The counter rises with each repair, logged or not: repairs 1 to 3 write telemetry, the 4th
    // and later ones only the warnings. Each caller passes its own counter, so one path does not
    // use up the other's three.
    const bool telemetry = ++counter <= kTelemetryRepairs;
    if (telemetry) CustomUtils::LogImportantProgramPhase(texts.attempt);
    engine::Log::Warning(texts.detected);
    const std::string repaired = GameData::SanitizeInvalidJsonEscapes(json);
    if (repaired == json) {
      if (telemetry) CustomUtils::LogImportantProgramPhase(texts.noChanges);
      // Rethrows the first error, since reading the same text again would end the same way.
      throw;
    }
    engine::Log::Warning(texts.sanitized);
    std::shared_ptr<IPlayerData> record;
    try {
      record = read(repaired);
    } catch (const std::exception& second) {
      // This handler only adds telemetry; the bare throw then passes on the second error, not the
      // first.
      if (telemetry) CustomUtils::LogImportantProgramPhase(std::string(texts.retryFailed) + second.what());
      throw;
    }
    if (telemetry) CustomUtils::LogImportantProgramPhase(texts.success);
    return record;
  }
}

}  // namespace

// ---- Records ----

std::shared_ptr<IPlayerData> GameData::ConvertToCurrentPlayerData(std::int32_t savedDataVersion,
                                                                  const std::string& savedDataJson) {
  engine::Log::Info("ConvertToCurrentPlayerData " + std::to_string(savedDataVersion));
  std::shared_ptr<IPlayerData> record =
      ReadWithEscapeRepair(savedDataJson, State().sanitizeAttemptCountThisSession, kConvertTexts,
                           [this, savedDataVersion](const std::string& json) {
                             // Parsing and upgrading both run inside the read, so a retry repeats
                             // both from the repaired text.
                             return DeserializePlayerData(savedDataVersion, json);
                           });
  if (!record) return nullptr;
  // Checked before playerData is assigned, so a refused record leaves the previous current record
  // in place.
  if (const std::optional<std::string> field = ForeignEnumerationField(*record)) {
    engine::Log::Warning("Refused a player record: its " + *field + " names no member");
    throw std::runtime_error("the player record was refused, its " + *field + " names no member");
  }
  playerData = record;
  return record;
}

namespace {

// Every member's name is a word; a value that is no member prints as its number.
template <class Enumeration>
std::optional<std::string> NoMember(const char* field, Enumeration value) {
  const std::string number = std::to_string(static_cast<std::int32_t>(value));
  // Relies on ToString printing an unknown value as its number: a class value of 99 without a
  // member prints as "99", equals number and is reported as "playerClass 99".
  if (ToString(value) != number) return std::nullopt;
  return std::string(field) + " " + number;
}

}  // namespace

std::optional<std::string> GameData::ForeignEnumerationField(const IPlayerData& record) {
  if (auto field = NoMember("playerClass", record.GetPlayerClass())) return field;
  // A difficulty of 0 is accepted without asking for a member's name; the other three fields have
  // no such exception.
  if (record.GetDifficulty() != static_cast<Difficulty>(0))
    if (auto field = NoMember("difficulty", record.GetDifficulty())) return field;
  if (auto field = NoMember("gameLevel", record.GetFloorLevel())) return field;
  if (auto field = NoMember("location", record.GetLocation())) return field;
  return std::nullopt;
}

std::shared_ptr<IPlayerData> GameData::DeserializePlayerData(std::int32_t savedDataVersion,
                                                             const std::string& savedDataJson) {
  std::shared_ptr<IPlayerData> record = ParsePlayerDataByVersion(savedDataVersion, savedDataJson);
  if (!record) return nullptr;
  // The version inside the JSON wins over the one in the file name.
  const std::int32_t embedded = record->GetRealDataVersion();
  // An embedded version of 0 or less counts as absent, and the version passed in stands. With 4
  // passed in and 6 embedded, the text is parsed again as 6, unless 6 is above the current
  // version, which throws NewerSaveVersionError.
  if (embedded > 0 && embedded != savedDataVersion) {
    const std::string unsupported = "Unsupported embedded player save version " + std::to_string(embedded);
    if (embedded > currentPlayerDataVersion) throw NewerSaveVersionError(unsupported);
    record = ParsePlayerDataByVersion(embedded, savedDataJson);
    if (!record) throw std::runtime_error(unsupported);
  }
  return GetNewestVersionOfData(std::move(record));
}

std::shared_ptr<IPlayerData> GameData::ParsePlayerDataByVersion(std::int32_t savedDataVersion,
                                                                std::string_view savedDataJson) {
  return PlayerDataVersions::Parse(savedDataVersion, savedDataJson);
}

// Neither upgrades the record nor touches playerData, so SavePlayerData can read back the JSON it
// has just written without replacing the current record.
std::shared_ptr<IPlayerData> GameData::LoadFromJson(std::int32_t savedDataVersion, const std::string& savedDataJson) {
  return ReadWithEscapeRepair(savedDataJson, State().loadFromJsonSanitizeCountThisSession, kLoadFromJsonTexts,
                              [savedDataVersion](const std::string& json) {
                                return ParsePlayerDataByVersion(savedDataVersion, json);
                              });
}

std::shared_ptr<IPlayerData> GameData::GetNewestVersionOfData(std::shared_ptr<IPlayerData> savedPlayerData) {
  if (!savedPlayerData) return nullptr;
  // The flag goes to the registered instance when there is one, because
  // GameManager::CheckPlayerState reads it from there, even if the conversion runs on another
  // GameData object.
  GameData& registered = IsInstanceSet() ? Instance() : *this;
  if (savedPlayerData->GetDataVersion() == currentPlayerDataVersion) {
    registered.skipPlayerSave = true;
    return savedPlayerData;
  }
  registered.skipPlayerSave = false;
  while (true) {
    // A record of a newer version passes unchanged.
    if (savedPlayerData->GetDataVersion() >= currentPlayerDataVersion) return savedPlayerData;
    const std::int32_t from = savedPlayerData->GetDataVersion();
    savedPlayerData = savedPlayerData->ConvertToNextVersion();
    // Each step must raise the version without passing the current one, which also guarantees that
    // the loop ends. With a current version of 5, a record of 3 may become 4 or 5; null, 3 again
    // or 6 throws.
    if (!savedPlayerData || savedPlayerData->GetDataVersion() <= from ||
        savedPlayerData->GetDataVersion() > currentPlayerDataVersion)
      throw std::runtime_error("Player save migration did not advance from version " + std::to_string(from));
  }
}

// ---- Repair of invalid JSON escapes ----

bool GameData::IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool GameData::IsValidJsonEscapeSequence(std::string_view json, std::int32_t slashIndex) {
  if (json.empty() || slashIndex < 0) return false;
  const auto at = static_cast<std::size_t>(slashIndex);
  if (at + 1 >= json.size()) return false;
  switch (json[at + 1]) {
    case '"':
    case '\\':
    case '/':
    case 'b':
    case 'f':
    case 'n':
    case 'r':
    case 't':
      return true;
    case 'u':
      // The last of the four hex digits sits at at + 5, so a text that ends earlier is refused
      // before the digits are read. For a slash at 0, the text needs at least 6 characters.
      if (at + 5 >= json.size()) return false;
      return IsHexDigit(json[at + 2]) && IsHexDigit(json[at + 3]) && IsHexDigit(json[at + 4]) &&
             IsHexDigit(json[at + 5]);
    default:
      return false;
  }
}

// Walks the text once and changes only backslashes inside string literals. The value "C:\dir"
// becomes "C:\\dir" because \d is no JSON escape, while "C:\new" stays as it is because \n is one.
// Text without invalid escapes comes back equal, which ReadWithEscapeRepair uses to see that a
// retry is pointless.
std::string GameData::SanitizeInvalidJsonEscapes(const std::string& json) {
  if (json.empty()) return json;
  std::string out;
  out.reserve(json.size() + 32);
  bool inString = false;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (!inString) {
      out += c;
      if (c == '"') inString = true;
      continue;
    }
    // A quote seen here does end the string, because an escaped quote is copied together with its
    // backslash below and never reaches this test.
    if (c == '"') {
      out += c;
      inString = false;
    } else if (c == '\\') {
      if (IsValidJsonEscapeSequence(json, static_cast<std::int32_t>(i))) {
        const std::size_t length = json[i + 1] == 'u' ? 6 : 2;
        out.append(json, i, length);
        i += length - 1;
      } else {
        // A lone backslash becomes an escaped one; the next character is read normally.
        out += "\\\\";
      }
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace game
