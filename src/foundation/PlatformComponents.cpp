/*
 * Adapts objects to the platform: one component sets its object's active state once in Start, the
 * other polls each frame until the level reports ready and then, on PC above the lowest texture
 * quality, turns shadows on for the renderers it finds.
 */
#include "foundation/PlatformComponents.h"

#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "engine/render/Display.h"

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

bool GraphicsAtLowest() {
  // The lowest texture quality is a mipmap limit of 2 (quarter resolution).
  return engine::QualitySettings::Current().globalTextureMipmapLimit >= 2;
}

void PlatformGraphicsSwitcher::Update() {
  if (applied || !levelReady || !levelReady()) return;
  // Set before the platform and quality test, so the decision is made once and a later quality
  // change does not reopen it.
  applied = true;
  if (CustomPlatformUtils::IsPCVersion() && !GraphicsAtLowest()) EnableShadowsOnPC();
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
