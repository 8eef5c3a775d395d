#include "ui/framework/ControlSettingsService.h"

#include <algorithm>
#include <tuple>

#include "engine/core/Runtime.h"

namespace game {

ControlSettingsService& ControlSettingsService::Instance() {
  return engine::Runtime::Current().Service<ControlSettingsService>();
}

std::optional<std::vector<SettingPosition>> ControlSettingsService::GetCustomPositions(ControlScheme scheme) const {
  const auto found = layouts.find(static_cast<int>(scheme));
  if (found == layouts.end() || found->second.reset) return std::nullopt;
  std::vector<SettingPosition> copies;
  copies.reserve(found->second.positions.size());
  for (const SettingPosition& p : found->second.positions) copies.push_back(p.Clone());
  return copies;
}

bool ControlSettingsService::CommitLayout(ControlScheme scheme, const std::vector<SettingPosition>& customized) {
  LayoutRecord record;
  for (const SettingPosition& p : customized) record.positions.push_back(p.Clone());
  std::stable_sort(record.positions.begin(), record.positions.end(),
                   [](const SettingPosition& a, const SettingPosition& b) { return a.id < b.id; });
  const auto same = [](const SettingPosition& a, const SettingPosition& b) {
    return std::tie(a.id, a.side, a.x, a.y, a.scale) == std::tie(b.id, b.side, b.x, b.y, b.scale);
  };
  auto found = layouts.find(static_cast<int>(scheme));
  if (found != layouts.end() && !found->second.reset &&
      std::equal(found->second.positions.begin(), found->second.positions.end(), record.positions.begin(),
                 record.positions.end(), same))
    return false;
  layouts[static_cast<int>(scheme)] = std::move(record);
  ++layoutRevision;
  return true;
}

bool ControlSettingsService::ResetLayout(ControlScheme scheme) {
  auto found = layouts.find(static_cast<int>(scheme));
  if (found != layouts.end() && found->second.reset) return false;
  layouts[static_cast<int>(scheme)] = LayoutRecord{true, {}};
  ++layoutRevision;
  return true;
}

}  // namespace game
