#pragma once
// The pure rules of control-settings records: valid keys, sanitizing, canonical texts,
// precedence and the merge of a batch into a keyed set. No storage, no clock, no events; every
// record handed out is a new one.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/framework/SettingRecord.h"

namespace game {

class ControlSettingsMerge {
 public:
  ControlSettingsMerge() = delete;

  static constexpr const char* KeyScheme = "scheme";
  static constexpr const char* KeySensitivity = "sensitivity";
  static constexpr const char* KeyAutoRotate = "autoRotate";
  static constexpr const char* KeyAutoRotateIdle = "autoRotateIdle";
  static constexpr const char* LayoutPrefix = "layout:";

  static constexpr std::int64_t MinValidMs = 1577836800000;  // 2020-01-01 UTC
  static constexpr std::int64_t MaxValidMs = 7258118400000;  // 2200-01-01 UTC
  static constexpr int MaxLayoutScheme = 255;
  static constexpr std::size_t MaxPositions = 64;
  static constexpr float MaxOffset = 100000.0f;
  static constexpr float MaxScale = 10.0f;
  static constexpr std::size_t MaxIdLength = 64;

  // Ordinal keys.
  using RecordMap = std::map<std::string, SettingRecord>;

  static bool IsAutoRotateKey(std::string_view key);
  static std::string LayoutKey(int scheme);
  static bool IsValidKey(std::string_view key);
  // The scheme number of a layout key; none for any other key.
  static std::optional<int> LayoutSchemeOf(std::string_view key);
  static SettingRecord MakeLegacy(const std::string& key, std::int32_t value);
  static bool IsFinite(float f);

  static std::string Canon(const SettingPosition& position);
  static std::string Canon(const SettingRecord& record);
  // Negative, zero or positive: which of two records of the same key wins (null is smallest).
  static int Compare(const SettingRecord* a, const SettingRecord* b);
  static std::optional<SettingRecord> Sanitize(const SettingRecord& record);
  // The keys whose record was added or replaced, in processing order.
  static std::vector<std::string> MergeInto(RecordMap& target, const std::vector<SettingRecord>& incoming);
  static bool SameContent(const SettingRecord* a, const SettingRecord* b);
};

}  // namespace game
