#include "ui/frontend/CameraAutoRotateToggle.h"

#include "online/services/RemoteConfigManager.h"

namespace game {

void CameraAutoRotateToggle::RefreshDefaultsFromRemoteConfig() {
  Setting& s = State();
  RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet();
  if (!s.inCombatChosen) s.inCombat = remote ? remote->GetAutoRotateCameraInCombatDefault() : true;
  if (!s.whenIdleChosen) s.whenIdle = remote ? remote->GetAutoRotateCameraWhenIdleDefault() : true;
}

}  // namespace game
