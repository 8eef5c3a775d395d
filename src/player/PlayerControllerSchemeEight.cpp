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

void PlayerController::EndSchemeEightActionFacing() {
  schemeEightActionFacing = false;
  schemeEightActionFacingDirection = {};
}

void PlayerController::EndSchemeEightDirectMeleeSkillFacing() {
  // The hooks go with the facing; the machine lives only as long as its character.
  if (CustomCharacter* c = character.Get()) {
    if (schemeEightDirectMeleeSkillStateMachine && c->state.get() == schemeEightDirectMeleeSkillStateMachine)
      schemeEightDirectMeleeSkillStateMachine->OnAnimationStateEntered.RemoveOwner(this);
    c->OnStateChange.RemoveOwner(this);
  }
  schemeEightDirectMeleeSkillStateMachine = nullptr;
  schemeEightDirectMeleeSkillFacing = false;
  schemeEightDirectMeleeSkillAnimationName.clear();
  // Basic melee facing may still need the captured fallback.
  if (!schemeEightBasicMeleeFacing) ClearSchemeEightMeleeFacing();
}

void PlayerController::ClearSchemeEightMeleeFacing() {
  schemeEightBasicMeleeFacing = false;
  schemeEightMeleeFallbackCaptured = false;
  schemeEightMeleeFallbackDirection = {};
}

void PlayerController::EndSchemeEightShockwaveFacing() {
  schemeEightShockwaveFacing = false;
  schemeEightShockwaveFacingTarget = nullptr;
  schemeEightShockwaveFacingAction = nullptr;
}

void PlayerController::ClearSchemeEightSteering() {
  schemeEightBlockProjectileTarget = nullptr;
  schemeEightBlockSteeringActive = false;
  schemeEightBlockCameraSteeringActive = false;
  schemeEightBlockFacingTarget = nullptr;
  schemeEightBlockNextTargetScan = 0.0f;
  schemeEightBlockFallbackDirection = {};
}

void PlayerController::ClearSchemeEightLightningHandsFacing() {
  schemeEightLightningHandsAction = nullptr;
  schemeEightLightningHandsFacing = false;
  schemeEightLightningHandsCameraSteeringActive = false;
  schemeEightLightningHandsFacingTarget = nullptr;
  schemeEightLightningHandsReachTarget = nullptr;
  schemeEightLightningHandsNextTargetScan = 0.0f;
  schemeEightLightningHandsFallbackDirection = {};
}

void PlayerController::EndSchemeEightLightningArrowBurst(engine::Component* owner) {
  if (!owner || schemeEightLightningArrowOwner.Get() != owner) return;
  schemeEightLightningArrowOwner = nullptr;
  schemeEightLightningArrowDirection = {};
  schemeEightLightningArrowLocksFacing = false;
  schemeEightLightningArrowSuppressesAutoTurn = false;
}

}  // namespace game
