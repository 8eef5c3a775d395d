/*
 * Turns the hero's camera rig from drags on a screen zone, and passes presses that stay put to the
 * hero's controller as taps. Under scheme eight a press is owned by one pointer, opens a touch
 * record and rotates only after leaving the tap slop, by an angle based on physical finger travel.
 * A swipe that began on an action button can be adopted and skips the slop and the tap. Other
 * schemes use a simpler drag scaled by frame time. Every drag ends in ClearDrag, which resets the
 * shared state and tells an adopted button.
 */
#include "schemeeight/RotatePlayerCameraScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Display.h"
#include "foundation/CustomPlatformUtils.h"
#include "platform/services/DeviceFacts.h"
#include "player/PlayerController.h"
#include "player/SchemeEightButtonSwipe.h"
#include "schemeeight/SchemeEightCameraTurns.h"
#include "session/GameManager.h"
#include "types/CustomConstants.h"
#include "ui/frontend/CameraSensitivitySlider.h"

namespace game {

namespace {

// The zones of this runtime in enabling order and the diagnostics of the last measured drag.
struct Zones {
  explicit Zones(engine::Runtime&) {}
  // The references do not keep a zone alive, so entries may turn null; they are pruned whenever a
  // zone is enabled or disabled.
  std::vector<engine::Ref<RotatePlayerCameraScript>> enabledZones;
  RotatePlayerCameraScript::SwipeDiagnostics diagnostics;
};

// Kept as a service of the current runtime, so separate runtimes do not share zones or
// diagnostics.
Zones& State() { return engine::Runtime::Current().Service<Zones>(); }

bool Paused() { return GameManager::IsGamePaused(); }

}  // namespace

RotatePlayerCameraScript::SwipeDiagnostics& RotatePlayerCameraScript::Diagnostics() { return State().diagnostics; }

RotatePlayerCameraScript* RotatePlayerCameraScript::Current() {
  std::vector<engine::Ref<RotatePlayerCameraScript>>& zones = State().enabledZones;
  // Searched from the back, so the zone enabled last wins; entries that are gone or inactive are
  // passed over.
  for (auto it = zones.rbegin(); it != zones.rend(); ++it) {
    RotatePlayerCameraScript* zone = it->Get();
    if (zone && zone->isActiveAndEnabled()) return zone;
  }
  return nullptr;
}

// ---- Lifetime ----

void RotatePlayerCameraScript::OnEnable() {
  auto& zones = State().enabledZones;
  // Removing its own entry first keeps the list free of duplicates and moves a zone enabled again
  // to the end, where Current looks first.
  std::erase_if(zones, [this](const engine::Ref<RotatePlayerCameraScript>& z) { return z.Get() == this || !z; });
  zones.emplace_back(this);
}

void RotatePlayerCameraScript::OnDisable() {
  std::erase_if(State().enabledZones,
                [this](const engine::Ref<RotatePlayerCameraScript>& z) { return z.Get() == this || !z; });
  // A zone disabled in mid-drag gets no release, so the held state and an adopted button are let
  // go here.
  ClearDrag();
}

void RotatePlayerCameraScript::Start() {
  player_ = CharacterManager::GetPlayerCharacter();
  PlayerCharacter* hero = player_.Get();
  cameraBack_ = hero ? hero->cameraBack.Get() : nullptr;
}

void RotatePlayerCameraScript::OnApplicationFocus(bool focused) {
  if (!focused) ClearDrag();
}

void RotatePlayerCameraScript::OnApplicationPause(bool paused) {
  if (paused) ClearDrag();
}

void RotatePlayerCameraScript::Update() { CancelInvalidDrag(); }

// The hero is looked up only while the reference is empty, but the rig is read afresh each time,
// so a changed rig is followed.
void RotatePlayerCameraScript::RefreshRig() {
  if (!player_) player_ = CharacterManager::GetPlayerCharacter();
  PlayerCharacter* hero = player_.Get();
  cameraBack_ = hero ? hero->cameraBack.Get() : nullptr;
}

// Also refreshes the hero and the rig, so cameraBack_ is current for tests made after this call.
bool RotatePlayerCameraScript::IsSchemeEightActive() {
  RefreshRig();
  const PlayerController* controller = GetPlayerController();
  return controller && controller->IsSchemeEightActive();
}

PlayerController* RotatePlayerCameraScript::GetPlayerController() const {
  const PlayerCharacter* hero = player_.Get();
  return hero ? hero->Controller() : nullptr;
}

bool RotatePlayerCameraScript::IsTouchOrLeftMouseButton(const engine::ui::PointerEventData* event) {
  return event && (event->pointerId >= 0 || event->button == engine::ui::PointerButton::Left);
}

void RotatePlayerCameraScript::CancelInvalidDrag() {
  if (!isTouching) return;
  RefreshRig();
  const bool schemeEight = IsSchemeEightActive();
  // A drag is valid only under the scheme it was pressed in, since the two kinds keep different
  // state.
  if (!cameraBack_ || schemeEight != pressedUnderSchemeEight_) {
    ClearDrag();
    return;
  }
  // A pause or a rotated device (another screen size) ends a scheme-eight drag.
  const engine::Screen& screen = engine::Screen::Current();
  if (isSchemeEightDrag && (Paused() || screen.width != dragScreenWidth || screen.height != dragScreenHeight))
    ClearDrag();
}

// ---- Measures ----

bool RotatePlayerCameraScript::ManualTurnAims() const {
  // False only for an adopted swipe when the constant says such swipes keep the target.
  return !(isAdoptedButtonSwipe && CustomConstants::SCHEME_EIGHT_BUTTON_SWIPE_KEEPS_TARGET);
}

float RotatePlayerCameraScript::GetSchemeEightDegreesPerCentimetre() const {
  return degreesPerCentimetre * (CustomPlatformUtils::IsMobile() ? 1.05f : 1.0f) *
         CameraSensitivitySlider::SensitivityMultiplier();
}

float RotatePlayerCameraScript::GetEffectiveDpi(int screenWidth) {
  const float dpi = platform::DeviceFacts::Get().ScreenDpi();
  // A reading that is not finite or lies outside the valid range is not used, and the fallback
  // below estimates from the screen width.
  if (std::isfinite(dpi) && dpi >= MIN_VALID_DPI && dpi <= MAX_VALID_DPI) {
    // The game may render below the panel's native resolution.
    const int nativeWidth = engine::Display::Main().systemWidth;
    // Finger travel arrives in rendered pixels, so the density is scaled to match: 400 dpi on a
    // panel 1440 wide, rendered at 1080, counts as 300.
    if (CustomPlatformUtils::IsMobile() && screenWidth > 0 && nativeWidth > 0)
      return dpi * static_cast<float>(screenWidth) / static_cast<float>(nativeWidth);
    return dpi;
  }
  // Zero means unknown, and ApplySchemeEightRotation then does not rotate instead of dividing by
  // it.
  if (screenWidth < 1) return 0.0f;
  // Takes the screen to have a fixed physical width; pixels per centimetre times 2.54 gives pixels
  // per inch.
  return static_cast<float>(screenWidth) * 2.54f / FALLBACK_SCREEN_WIDTH_CENTIMETRES;
}

void RotatePlayerCameraScript::BeginSchemeEightDragMeasure() {
  const engine::Screen& screen = engine::Screen::Current();
  dragScreenWidth = screen.width;
  dragScreenHeight = screen.height;
  // Measured once for the whole drag. It stays valid because CancelInvalidDrag ends the drag when
  // the screen size changes.
  effectiveDpiForDrag = GetEffectiveDpi(dragScreenWidth);
  SwipeDiagnostics& d = Diagnostics();
  d = {};
  d.lastSwipeDpi = effectiveDpiForDrag;
  d.lastSwipeDegreesPerCentimetre = GetSchemeEightDegreesPerCentimetre();
}

std::string RotatePlayerCameraScript::GetSwipeDiagnostics() {
  const SwipeDiagnostics& d = Diagnostics();
  char text[192];
  std::snprintf(text, sizeof text,
                "Scheme8 samples=%d, pixels=%.1f, appliedDegrees=%.1f, effectiveDpi=%.1f, degreesPerCm=%.1f",
                d.lastSwipeSamples, static_cast<double>(d.lastSwipePixels), static_cast<double>(d.lastSwipeDegrees),
                static_cast<double>(d.lastSwipeDpi), static_cast<double>(d.lastSwipeDegreesPerCentimetre));
  return text;
}

// ---- Press, drag, release ----

void RotatePlayerCameraScript::OnPointerDown(engine::ui::PointerEventData* event) {
  if (!event) return;
  // Clears a drag that has become invalid first; otherwise isTouching would make the test below
  // refuse this press.
  CancelInvalidDrag();
  RefreshRig();
  if (!cameraBack_) return;
  // Outside scheme eight no pointer owns the drag, so a later press simply takes over its start
  // position.
  if (!IsSchemeEightActive()) {
    isTouching = true;
    isSchemeEightDrag = false;
    pressedUnderSchemeEight_ = false;
    owningPointerId = NO_POINTER;
    lastDragPosition = event->position.x;
    return;
  }
  // A second finger is refused while the first is down, so two fingers cannot pull the rig in
  // turn.
  if (Paused() || !IsTouchOrLeftMouseButton(event) || isTouching) return;
  isTouching = true;
  isSchemeEightDrag = true;
  pressedUnderSchemeEight_ = true;
  schemeEightRotationStarted = false;
  owningPointerId = event->pointerId;
  schemeEightPressPosition = event->position;
  lastDragPosition = event->position.x;
  if (PlayerController* controller = GetPlayerController()) {
    // The record opened here decides between tap and hold; OnDrag moves it and OnPointerUp ends
    // it.
    controller->BeginTargetTouch(event, true);
    controller->cameraTurns().SetSchemeEightCameraZoneHeld(true);
  }
  BeginSchemeEightDragMeasure();
}

void RotatePlayerCameraScript::OnDrag(engine::ui::PointerEventData* event) {
  if (!event) return;
  CancelInvalidDrag();
  if (!isTouching || !cameraBack_) return;
  if (isSchemeEightDrag) {
    if (event->pointerId != owningPointerId) return;
    PlayerController* controller = GetPlayerController();
    // An adopted swipe opened no touch record in this zone, so there is none to move.
    if (!isAdoptedButtonSwipe && controller) controller->MoveTargetTouch(event);
    if (!schemeEightRotationStarted) {
      // Within the tap slop the press is still a tap.
      const float slop = PlayerController::SchemeEightTapSlopPixels();
      const engine::Vec2 moved = event->position - schemeEightPressPosition;
      if (moved.x * moved.x + moved.y * moved.y <= slop * slop) return;
      schemeEightRotationStarted = true;
      if (controller) controller->CancelSchemeEightQuickTurn();
      // Rotation counts from the crossing point, so the slop is not made up in one jump: pressed
      // at 100, crossed at 112 and next seen at 115, the drag turns by 3 pixels, not 15.
      lastDragPosition = event->position.x;
      return;
    }
    ApplySchemeEightRotation(event->position.x - lastDragPosition, controller);
  } else if (lastDragPosition != 0.0f) {
    // Scaled by a speed and the frame time, without the physical measure that scheme eight uses.
    const float degrees = (event->position.x - lastDragPosition) * rotationSpeedFree * engine::Time::deltaTime() *
                          CameraSensitivitySlider::SensitivityMultiplier();
    if (degrees != 0.0f) {
      engine::Transform& rig = cameraBack_->transform();
      // Multiplied from the right, this turns about the rig's own up axis; the scheme-eight path
      // multiplies from the left and turns about the world's.
      rig.SetLocalRotation(rig.localRotation() * engine::Quat::AngleAxis(degrees, engine::Vec3::up()));
    }
  }
  lastDragPosition = event->position.x;
}

void RotatePlayerCameraScript::ApplySchemeEightRotation(float horizontalDelta, PlayerController* controller) {
  engine::SceneObject* rig = cameraBack_.Get();
  // A finger at rest returns before the cancel below, so it does not stop a running turn. As an
  // example of the conversion, 200 pixels at 400 dpi are 1.27 centimetres, which at 20 degrees per
  // centimetre is 25.4 degrees.
  if (horizontalDelta == 0.0f || effectiveDpiForDrag <= 0.0f || !rig) return;
  // Pixels to inches to centimetres to degrees; a drag to the right turns the view to the right.
  const float degrees = GetSchemeEightDegreesPerCentimetre() * horizontalDelta / effectiveDpiForDrag * 2.54f;
  rig->transform().SetRotation(engine::Quat::AngleAxis(degrees, engine::Vec3::up()) * rig->transform().rotation());
  if (controller) controller->CancelSchemeEightQuickTurn(ManualTurnAims());
  SwipeDiagnostics& d = Diagnostics();
  // Signed sums: a swipe to the right and back comes out near zero, while the sample count keeps
  // growing.
  d.lastSwipePixels += horizontalDelta;
  d.lastSwipeDegrees += degrees;
  ++d.lastSwipeSamples;
}

void RotatePlayerCameraScript::OnPointerUp(engine::ui::PointerEventData* event) {
  if (!event || !isTouching) return;
  if (isSchemeEightDrag) {
    if (event->pointerId != owningPointerId) return;
    // A press that never left the slop resolves as a tap.
    if (!isAdoptedButtonSwipe)
      if (PlayerController* controller = GetPlayerController()) controller->EndTargetTouch(event);
  }
  // Comes after the tap is resolved, because it resets the owner and the adopted mark read above.
  ClearDrag();
}

// A release may bring both a pointer-up and an end-drag; the second finds isTouching false and
// does nothing.
void RotatePlayerCameraScript::OnEndDrag(engine::ui::PointerEventData* event) { OnPointerUp(event); }

void RotatePlayerCameraScript::ClearDrag() {
  // Tested before the reset below: only a scheme-eight drag set the held mark, so only it takes
  // the mark away.
  if (isSchemeEightDrag)
    if (PlayerController* controller = GetPlayerController()) controller->cameraTurns().SetSchemeEightCameraZoneHeld(false);
  // The button is kept aside and told last, when the fields are already reset, so a call it makes
  // back into the zone finds no drag.
  SchemeEightButtonSwipe* source = adoptedSource_.Get();
  adoptedSource_ = nullptr;
  isAdoptedButtonSwipe = false;
  isTouching = false;
  isSchemeEightDrag = false;
  schemeEightRotationStarted = false;
  owningPointerId = NO_POINTER;
  lastDragPosition = 0.0f;
  effectiveDpiForDrag = 0.0f;
  dragScreenWidth = 0;
  dragScreenHeight = 0;
  if (source) source->NotifyAdoptedEnd();
}

// ---- Adopted button swipe ----

bool RotatePlayerCameraScript::TryAdoptButtonSwipe(engine::ui::PointerEventData* event, SchemeEightButtonSwipe* source) {
  // The scheme test stands before the rig test because it refreshes the rig.
  if (!event || !CustomConstants::SCHEME_EIGHT_SWIPE_ON_ACTION_BUTTONS || isTouching || Paused() ||
      !IsTouchOrLeftMouseButton(event) || !IsSchemeEightActive() || !cameraBack_)
    return false;
  isTouching = true;
  isSchemeEightDrag = true;
  pressedUnderSchemeEight_ = true;
  isAdoptedButtonSwipe = true;
  adoptedSource_ = source;
  // The gesture is already a swipe, so rotation starts without a slop and no touch record is
  // opened for a tap.
  schemeEightRotationStarted = true;
  owningPointerId = event->pointerId;
  lastDragPosition = event->position.x;
  BeginSchemeEightDragMeasure();
  if (PlayerController* controller = GetPlayerController()) {
    controller->cameraTurns().SetSchemeEightCameraZoneHeld(true);
    controller->CancelSchemeEightQuickTurn(ManualTurnAims());
  }
  return true;
}

bool RotatePlayerCameraScript::OwnsAdoptedSwipe(const engine::ui::PointerEventData* event,
                                                const SchemeEightButtonSwipe* source) const {
  // A null source matches any button, so a caller may ask about the pointer alone.
  return event && isAdoptedButtonSwipe && owningPointerId == event->pointerId &&
         (!source || adoptedSource_.Get() == source);
}

void RotatePlayerCameraScript::MoveAdoptedSwipe(engine::ui::PointerEventData* event, SchemeEightButtonSwipe*) {
  if (!event || !isAdoptedButtonSwipe || owningPointerId != event->pointerId) return;
  CancelInvalidDrag();
  // Tested again because the check above may have ended the drag and cleared the owner.
  if (!isAdoptedButtonSwipe) return;
  ApplySchemeEightRotation(event->position.x - lastDragPosition, GetPlayerController());
  lastDragPosition = event->position.x;
}

void RotatePlayerCameraScript::HandOverAdoptedSwipe(engine::ui::PointerEventData* event, SchemeEightButtonSwipe* source) {
  if (!OwnsAdoptedSwipe(event, source)) return;
  // Detached: the drag now reaches the zone directly, still adopted (its release resolves no tap).
  adoptedSource_ = nullptr;
  // Later drag events of this pointer now go to the zone's own OnDrag, which goes on from the same
  // last position.
  event->pointerDrag = &sceneObject();
}

void RotatePlayerCameraScript::EndAdoptedSwipe(engine::ui::PointerEventData* event, SchemeEightButtonSwipe* source) {
  if (!OwnsAdoptedSwipe(event, source)) return;
  // Forgotten before ClearDrag, so the button that is ending the swipe itself is not notified of
  // the end.
  adoptedSource_ = nullptr;
  ClearDrag();
}

}  // namespace game
