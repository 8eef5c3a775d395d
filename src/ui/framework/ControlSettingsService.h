#pragma once
// The player's control settings. So far the stored HUD layouts per scheme, in memory for the
// run, and the layout revision the HUD polls; the stored envelope, the other settings and the
// cloud merge join this class with the control-settings store.
#include <map>
#include <optional>
#include <vector>

#include "types/ControlScheme.h"
#include "ui/framework/SettingPosition.h"

namespace game {

class ControlSettingsService {
 public:
  // The current runtime's; created on first use.
  static ControlSettingsService& Instance();

  int LayoutRevision() const { return layoutRevision; }
  // Copies of the scheme's stored positions sorted by id; none without a layout or after a reset.
  std::optional<std::vector<SettingPosition>> GetCustomPositions(ControlScheme scheme) const;
  // False when nothing changed.
  bool CommitLayout(ControlScheme scheme, const std::vector<SettingPosition>& customized);
  bool ResetLayout(ControlScheme scheme);

 private:
  struct LayoutRecord {
    bool reset = false;
    std::vector<SettingPosition> positions;
  };
  std::map<int, LayoutRecord> layouts;
  int layoutRevision = 0;
};

}  // namespace game
