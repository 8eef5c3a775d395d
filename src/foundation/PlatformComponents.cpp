#include "foundation/PlatformComponents.h"

#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"

namespace game {

void PlatformAvailabilityScript::Start() {
  bool active;
  if (CustomPlatformUtils::IsPCVersion()) {
    active = CustomPlatformUtils::IsSteamVersion() ? objectActiveInSteamPC : objectActiveInNonSteamPC;
  } else {
    active = objectActiveOnAndroid;
  }
  CustomUtils::SetActive(&sceneObject(), active);
}

void PlatformGraphicsSwitcher::EnableShadowsOnPC() {
  auto renderers = engine::Runtime::Current().FindAll<engine::Renderer>(true);
  for (engine::Renderer* r : renderers) {
    r->receiveShadows = true;
    r->shadowCastingMode = engine::ShadowCastingMode::On;
  }
  engine::Log::Info("[PlatformGraphicsSwitcher] Enabled shadows for " + std::to_string(renderers.size()) +
                    " renderers (PC).");
}

}  // namespace game
