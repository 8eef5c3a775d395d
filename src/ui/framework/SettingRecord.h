#pragma once
// One keyed control setting with where it came from, when it was made and a unique change id, so
// that copies from several devices merge record by record with one deterministic winner.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/JsonFields.h"
#include "ui/framework/SettingPosition.h"

namespace game {

struct SettingOrigin {
  static constexpr std::int32_t None = 0;  // never valid
  static constexpr std::int32_t Legacy = 1;  // imported from the older preference entries; stamp 0
  static constexpr std::int32_t Deliberate = 2;  // committed by the player on some device
};

struct SettingRecord {
  std::string key;
  std::int32_t origin = SettingOrigin::None;
  std::int64_t modifiedMs = 0;  // UTC Unix milliseconds; 0 = unknown
  std::string changeId;
  std::int32_t value = 0;  // 0 for layout records
  bool reset = false;  // layout records: back to the authored layout
  std::vector<SettingPosition> positions;  // layout records

  JSON_FIELDS(SettingRecord, key, origin, modifiedMs, changeId, value, reset, positions)
};

}  // namespace game
