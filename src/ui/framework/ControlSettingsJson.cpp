/*
 * Reads and writes the control-settings members of a shared JSON text without interpreting the
 * other members. Reading locates a root member by byte positions, hands just that slice to the
 * JSON parser, probes its version and sanitizes its records one by one. Sections of a newer schema
 * are kept as canonical text so that they can be written back later. Writing splices raw values in
 * before the closing brace and returns the text unchanged when that is impossible, which
 * AppendWithinBudget takes as its sign of failure.
 */
#include "ui/framework/ControlSettingsJson.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/services/Json.h"
#include "engine/services/Text.h"
#include "ui/framework/ControlSettingsMerge.h"
#include "ui/framework/ControlSettingsService.h"

namespace game {

namespace {

// Room left for the section's value after its framing. InsertMember adds at most 10 characters
// besides name and value, so this section costs 15 + 10 = 25 bytes and the carried list with its
// brackets 26 + 10 + 2 = 38, both below the 64 allowed.
constexpr std::size_t SectionBudget =
    ControlSettingsService::MaxSettingsExportBytes - ControlSettingsJson::MemberOverheadBytes;
// Both members share this limit, so the overhead comes off twice; AppendWithinBudget then
// subtracts the section's own size.
constexpr std::size_t OpaqueBudget =
    ControlSettingsService::MaxSettingsExportBytes - 2 * ControlSettingsJson::MemberOverheadBytes;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

bool IsBlank(std::string_view text) { return std::all_of(text.begin(), text.end(), IsSpace); }

// The version a section declares; none when it is no JSON object.
std::optional<std::int32_t> ProbeVersion(std::string_view raw) {
  // A text the parser rejects counts as having no version, so one bad element does not end the
  // scan of the others.
  try {
    return engine::JsonRecords::FromJson<ControlSettingsJson::VersionProbe>(raw).schemaVersion;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

const char* ControlSettingsJson::StatusName(ExtractStatus status) {
  switch (status) {
    case ExtractStatus::Missing: return "Missing";
    case ExtractStatus::Null: return "Null";
    case ExtractStatus::Malformed: return "Malformed";
    case ExtractStatus::Duplicate: return "Duplicate";
    case ExtractStatus::Invalid: return "Invalid";
    case ExtractStatus::Unsupported: return "Unsupported";
    case ExtractStatus::Ok: return "Ok";
  }
  // Reached only by a number cast into the enumeration from outside its members.
  return "Unknown";
}

// A fresh wire carries schemaVersion 1, the one version that Extract reads back into records.
std::string ControlSettingsJson::Serialize(const std::vector<SettingRecord>& records) {
  ControlSettingsWire wire;
  wire.records = records;
  return engine::JsonRecords::ToJson(wire);
}

// ---- The scanner ----

void ControlSettingsJson::SkipWhitespace(std::string_view s, std::size_t& i) {
  while (i < s.size() && IsSpace(s[i])) ++i;
}

// Moves i past the closing quote and leaves it alone on failure. In the six characters "a\"b" the
// quote at index 3 is stepped over and i ends at 6.
bool ControlSettingsJson::SkipString(std::string_view s, std::size_t& i) {
  if (i >= s.size() || s[i] != '"') return false;
  for (std::size_t j = i + 1; j < s.size(); ++j) {
    if (s[j] == '\\') {
      // The character after a backslash is skipped unread, so an escaped quote does not end the
      // string and an escaped backslash does not escape its successor.
      ++j;
    } else if (s[j] == '"') {
      i = j + 1;
      return true;
    }
  }
  return false;
}

// Finds where a value ends, not whether it is valid JSON; sections cut out this way are parsed
// afterwards. Here too i moves only on success.
bool ControlSettingsJson::SkipValue(std::string_view s, std::size_t& i) {
  if (i >= s.size()) return false;
  const char first = s[i];
  if (first == '"') return SkipString(s, i);
  if (first == '{' || first == '[') {
    // One counter serves braces and brackets alike. The opening character raises it to 1, and the
    // value ends where it returns to 0.
    int depth = 0;
    std::size_t j = i;
    while (j < s.size()) {
      const char c = s[j];
      if (c == '"') {
        // Strings are skipped whole so that brackets inside them are not counted: [1,"]"] ends at
        // its last character.
        if (!SkipString(s, j)) return false;
        continue;
      }
      if (c == '{' || c == '[') ++depth;
      else if ((c == '}' || c == ']') && --depth == 0) {
        i = j + 1;
        return true;
      }
      ++j;
    }
    return false;
  }
  std::size_t j = i;
  while (j < s.size() && s[j] != ',' && s[j] != '}' && s[j] != ']' && s[j] != ' ' && s[j] != '\t' && s[j] != '\r' &&
         s[j] != '\n')
    ++j;
  // Nothing in front of the delimiter means that the value is missing, as in {"a":}.
  if (j == i) return false;
  i = j;
  return true;
}

// Walks on after a match, so that count reveals repeats and true means the text is one complete
// object followed by whitespace at most. The positions are a half-open byte range, that of the
// last match. True with count 0 means the member is absent; on false the outputs may be partly
// filled and must not be used.
bool ControlSettingsJson::TryFindRootMember(std::string_view s, std::string_view name, std::size_t& valueStart,
                                            std::size_t& valueEnd, int& count) {
  count = 0;
  valueStart = valueEnd = 0;
  std::size_t i = 0;
  SkipWhitespace(s, i);
  if (i >= s.size() || s[i] != '{') return false;
  ++i;
  SkipWhitespace(s, i);
  if (i < s.size() && s[i] == '}') {
    ++i;
  } else {
    for (;;) {
      SkipWhitespace(s, i);
      const std::size_t nameStart = i;
      if (!SkipString(s, i)) return false;
      // The raw text between the quotes: escapes are not decoded.
      const std::string_view memberName = s.substr(nameStart + 1, i - nameStart - 2);
      SkipWhitespace(s, i);
      if (i >= s.size() || s[i] != ':') return false;
      ++i;
      SkipWhitespace(s, i);
      const std::size_t start = i;
      if (!SkipValue(s, i)) return false;
      if (memberName == name) {
        ++count;
        valueStart = start;
        valueEnd = i;
      }
      SkipWhitespace(s, i);
      if (i >= s.size()) return false;
      if (s[i] == ',') {
        // A name has to follow the comma. A closing brace there makes SkipString fail, so a
        // trailing comma is refused.
        ++i;
        continue;
      }
      if (s[i] != '}') return false;
      ++i;
      break;
    }
  }
  SkipWhitespace(s, i);
  return i == s.size();
}

// ---- Reading ----

ControlSettingsJson::ExtractResult ControlSettingsJson::Extract(std::string_view json) {
  ExtractResult result;
  // A blank text keeps the initial status Missing, the same answer as an object without the member
  // gets.
  if (IsBlank(json)) return result;
  std::size_t start = 0, end = 0;
  int count = 0;
  if (!TryFindRootMember(json, SectionName, start, end, count)) {
    result.status = ExtractStatus::Malformed;
    return result;
  }
  if (count == 0) return result;
  if (count > 1) {
    result.status = ExtractStatus::Duplicate;
    return result;
  }
  const std::string_view value = json.substr(start, end - start);
  if (value == "null") {
    result.status = ExtractStatus::Null;
    return result;
  }
  // Set in advance, so that the early returns below report Invalid unless a later step replaces
  // it.
  result.status = ExtractStatus::Invalid;
  if (value.size() < 2 || value.front() != '{') return result;
  try {
    const engine::JsonValue parsed = engine::JsonRecords::ParseObject(value);
    VersionProbe probe;
    engine::JsonRecords::ReadInto(parsed, probe);
    // The probe starts at 0, so a section that leaves it there ends as Invalid.
    if (probe.schemaVersion <= 0) return result;
    if (probe.schemaVersion != 1) {
      result.status = ExtractStatus::Unsupported;
      // The records of a newer schema are not read; the section survives as text only.
      result.raw = engine::JsonRecords::Dump(parsed);
      return result;
    }
    ControlSettingsWire wire;
    wire.records.clear();
    engine::JsonRecords::ReadInto(parsed, wire);
    // A record that fails Sanitize is left out by itself. The section stays Ok even when no record
    // remains.
    for (const SettingRecord& record : wire.records)
      if (std::optional<SettingRecord> clean = ControlSettingsMerge::Sanitize(record)) result.records.push_back(*clean);
    result.status = ExtractStatus::Ok;
    result.raw = std::string(value);
  } catch (const std::exception&) {
    result.status = ExtractStatus::Invalid;
    // An exception part-way can leave some records behind, but only an Ok result may carry any.
    result.records.clear();
  }
  return result;
}

std::optional<std::string> ControlSettingsJson::CanonicalUnsupportedSection(std::string_view raw) {
  if (raw.size() < 2 || raw.front() != '{') return std::nullopt;
  try {
    const engine::JsonValue parsed = engine::JsonRecords::ParseObject(raw);
    VersionProbe probe;
    engine::JsonRecords::ReadInto(parsed, probe);
    if (probe.schemaVersion <= 1) return std::nullopt;
    // Dumping the parsed object evens out whitespace, so equal sections can be recognised by
    // comparing their texts.
    return engine::JsonRecords::Dump(parsed);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool ControlSettingsJson::IsUnsupportedSection(std::string_view raw) {
  return CanonicalUnsupportedSection(raw).has_value();
}

std::vector<std::string> ControlSettingsJson::CanonicalUnsupportedSections(const std::vector<std::string>& raw) {
  std::vector<std::string> kept;
  for (const std::string& section : raw) {
    if (std::optional<std::string> canonical = CanonicalUnsupportedSection(section)) {
      kept.push_back(std::move(*canonical));
    } else {
      engine::Log::Warning("ControlSettings: dropping a carried settings section that is not one complete JSON object "
                           "of a newer schema");
    }
  }
  // unique removes neighbours only, so the sort has to come first.
  std::sort(kept.begin(), kept.end());
  kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
  return kept;
}

std::vector<std::string> ControlSettingsJson::ExtractOpaqueSections(std::string_view json) {
  std::vector<std::string> sections;
  if (IsBlank(json)) return sections;
  std::size_t start = 0, end = 0;
  int count = 0;
  if (!TryFindRootMember(json, OpaqueSectionsName, start, end, count) || count != 1) return sections;
  const std::string_view value = json.substr(start, end - start);
  if (value.size() <= 1 || value.front() != '[') return sections;
  // Starts behind the opening bracket. The breaks below end the scan but keep the sections
  // gathered so far.
  std::size_t i = 1;
  for (;;) {
    SkipWhitespace(value, i);
    if (i >= value.size() || value[i] == ']') break;
    const std::size_t elementStart = i;
    if (!SkipValue(value, i)) break;
    const std::string_view element = value.substr(elementStart, i - elementStart);
    // Only complete objects are carried; sections of this schema or without a version are not.
    const std::optional<std::int32_t> version = ProbeVersion(element);
    if (!version)
      engine::Log::Warning("ControlSettings: dropping a carried settings section that is not one complete JSON object");
    else if (std::optional<std::string> canonical = CanonicalUnsupportedSection(element))
      sections.push_back(std::move(*canonical));
    SkipWhitespace(value, i);
    if (i >= value.size() || value[i] != ',') break;
    ++i;
  }
  return sections;
}

// ---- Writing ----

std::string ControlSettingsJson::InsertMember(const std::string& coreJson, std::string_view memberName,
                                              std::string_view rawValue) {
  if (rawValue.empty() || coreJson.empty()) return coreJson;
  const std::size_t brace = coreJson.rfind('}');
  // Only whitespace may follow the last brace, otherwise it does not close the text and nothing is
  // inserted.
  if (brace == std::string::npos || !IsBlank(std::string_view(coreJson).substr(brace + 1))) return coreJson;
  std::size_t last = brace;
  while (last > 0 && IsSpace(coreJson[last - 1])) --last;
  if (last == 0) return coreJson;
  const char before = coreJson[last - 1];
  std::string result;
  result.reserve(last + memberName.size() + rawValue.size() + 12);
  result.append(coreJson, 0, last);
  // An empty object takes no comma. {"a":1} with member b and value 2 becomes {"a":1,"b": 2}, with
  // b on a line of its own.
  if (before != '{') result += ',';
  result += "\n  \"";
  result += memberName;
  result += "\": ";
  result += rawValue;
  result += "\n}";
  return result;
}

std::string ControlSettingsJson::InsertOpaqueSections(const std::string& coreJson,
                                                      const std::vector<std::string>& rawSections) {
  if (rawSections.empty()) return coreJson;
  return InsertMember(coreJson, OpaqueSectionsName, "[" + engine::Text::Join(",", rawSections) + "]");
}

// Adds the section first and the carried ones in a second step, so that carried content that does
// not fit costs only itself and not the section.
std::string ControlSettingsJson::AppendWithinBudget(const std::string& coreJson, const std::string& section,
                                                    const SectionSource& additionalSections, bool& sectionWritten) {
  sectionWritten = false;
  const std::size_t n = ByteCount(section);
  if (n > SectionBudget) return coreJson;
  std::string withSection = InsertSection(coreJson, section);
  // Unchanged text means that InsertMember refused, for example because the section is empty.
  if (withSection == coreJson || ByteCount(withSection) > MaxSharedPayloadBytes) return coreJson;
  sectionWritten = true;
  // A section that fills SectionBudget is 64 bytes larger than OpaqueBudget; the difference of -64
  // is raised to 0.
  const std::int64_t budget = std::max<std::int64_t>(0, static_cast<std::int64_t>(OpaqueBudget) - static_cast<std::int64_t>(n));
  std::vector<std::string> extra;
  if (additionalSections) extra = additionalSections(budget);
  std::string withAll = InsertOpaqueSections(withSection, extra);
  return ByteCount(withAll) > MaxSharedPayloadBytes ? withSection : withAll;
}

}  // namespace game
