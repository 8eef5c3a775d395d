#include "online/monetization/MultiAdManager.h"

#include "engine/core/Log.h"
#include "online/services/RemoteConfigManager.h"
#include "types/CustomConstants.h"

namespace game {

void MultiAdManager::InitializeAdmob() {
  ++initializeAdmobCalls;
  RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet();
  if (!CustomConstants::ENABLE_ADS || !remote || !remote->initialized) return;
  const AdRoutingMode mode = remote->GetAdRoutingMode();
  engine::Log::Info("InitializeAdmob: routing mode " + ToString(mode));
  adProviderStarts.push_back(static_cast<int>(mode));
}

}  // namespace game
