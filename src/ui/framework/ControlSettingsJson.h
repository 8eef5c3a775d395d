#pragma once
// The control-settings members of the shared record's JSON: "controlSettings", this version's
// section, and "controlSettingsUnsupported", sections of a newer schema passed on. The shared
// record's own reader knows neither, so they are cut out and spliced in with a small scanner.
// Pure text handling; a malformed text gives a failed scan or a status, never an exception.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/JsonFields.h"
#include "ui/framework/SettingRecord.h"

namespace game {

struct ControlSettingsWire {
  std::int32_t schemaVersion = 1;
  std::vector<SettingRecord> records;
  JSON_FIELDS(ControlSettingsWire, schemaVersion, records)
};

class ControlSettingsJson {
 public:
  ControlSettingsJson() = delete;

  struct VersionProbe {
    std::int32_t schemaVersion = 0;
    JSON_FIELDS(VersionProbe, schemaVersion)
  };

  static constexpr const char* SectionName = "controlSettings";
  static constexpr const char* OpaqueSectionsName = "controlSettingsUnsupported";
  static constexpr std::size_t MaxSharedPayloadBytes = 2999968;
  static constexpr std::size_t MemberOverheadBytes = 64;

  enum class ExtractStatus { Missing = 0, Null = 1, Malformed = 2, Duplicate = 3, Invalid = 4, Unsupported = 5, Ok = 6 };
  static const char* StatusName(ExtractStatus status);

  struct ExtractResult {
    ExtractStatus status = ExtractStatus::Missing;
    std::string raw;  // Unsupported: the section in canonical form; Ok: the value as it stood
    std::vector<SettingRecord> records;  // sanitized; empty unless Ok
  };

  static std::size_t ByteCount(std::string_view text) { return text.size(); }
  static std::string Serialize(const std::vector<SettingRecord>& records);
  static ExtractResult Extract(std::string_view json);
  static std::vector<std::string> ExtractOpaqueSections(std::string_view json);
  static bool IsUnsupportedSection(std::string_view raw);
  // A carried section as one complete JSON object with a schema version above 1, written back
  // compact; none for anything else.
  static std::optional<std::string> CanonicalUnsupportedSection(std::string_view raw);
  // The usable ones of `raw` in canonical form, sorted, without repeats; the others are logged.
  static std::vector<std::string> CanonicalUnsupportedSections(const std::vector<std::string>& raw);

  static std::string InsertMember(const std::string& coreJson, std::string_view memberName, std::string_view rawValue);
  static std::string InsertSection(const std::string& coreJson, std::string_view rawSection) {
    return InsertMember(coreJson, SectionName, rawSection);
  }
  static std::string InsertOpaqueSections(const std::string& coreJson, const std::vector<std::string>& rawSections);
  using SectionSource = std::function<std::vector<std::string>(std::int64_t budgetBytes)>;
  static std::string AppendWithinBudget(const std::string& coreJson, const std::string& section,
                                        const SectionSource& additionalSections, bool& sectionWritten);

  // The scanner: positions are byte indices into the text.
  static bool TryFindRootMember(std::string_view s, std::string_view name, std::size_t& valueStart,
                                std::size_t& valueEnd, int& count);
  static void SkipWhitespace(std::string_view s, std::size_t& i);
  static bool SkipValue(std::string_view s, std::size_t& i);
  static bool SkipString(std::string_view s, std::size_t& i);
};

}  // namespace game
