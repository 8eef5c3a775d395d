// The scheme-eight facing modes of the hero controller: each clear forgets one mode entirely.
#include "player/PlayerController.h"

#include <cmath>

#include "characters/CustomCharacter.h"
#include "characters/CustomStateMachine.h"
#include "engine/render/Display.h"
#include "foundation/CustomPlatformUtils.h"
#include "platform/services/DeviceFacts.h"
#include "types/CustomConstants.h"
#include "world/AbstractInteractable.h"

namespace game {

float PlayerController::SchemeEightTapSlopPixels(float centimetres) {
  if (!CustomConstants::SCHEME_EIGHT_TAP_SLOP) return 0.0f;
  const platform::IDeviceFacts& facts = platform::DeviceFacts::Get();
  float dpi = facts.ScreenDpi();
  // Without a usable density the slop is a share of the rendered height, as the tap paddings are.
  if (!std::isfinite(dpi) || dpi < 100.0f || dpi > 1000.0f)
    return static_cast<float>(engine::Screen::Current().height) * 0.02f * centimetres / 0.3f;
  // The density is the panel's; a game rendering below the native resolution has fewer pixels per inch.
  const int nativeWidth = engine::Display::Main().systemWidth;
  if (CustomPlatformUtils::IsMobile() && nativeWidth > 0)
    dpi *= static_cast<float>(engine::Screen::Current().width) / static_cast<float>(nativeWidth);
  return dpi / 2.54f * centimetres;
}

}  // namespace game
