#pragma once
// The screen zone that turns the hero's camera rig when a finger (or the left mouse button) drags
// across it. Under the grid schemes the rig turns at a fixed speed per pixel and frame. Under
// scheme eight the turn is tied to distance on the glass: one centimetre turns a fixed number of
// degrees whatever the pixel density, and a press that stays within the tap slop is a tap handed
// to touch targeting. A swipe that began on an action button can be adopted, so the player turns
// the camera without lifting the thumb. While a finger holds the zone, automatic turns wait.
#include <climits>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/EventSystem.h"

namespace game {

class PlayerCharacter;
class PlayerController;
class SchemeEightButtonSwipe;

class RotatePlayerCameraScript : public engine::Component,
                                 public engine::ui::IPointerDownHandler,
                                 public engine::ui::IDragHandler,
                                 public engine::ui::IEndDragHandler,
                                 public engine::ui::IPointerUpHandler {
 public:
  static constexpr int NO_POINTER = INT_MIN;
  static constexpr float MIN_VALID_DPI = 100.0f;
  static constexpr float MAX_VALID_DPI = 1000.0f;
  static constexpr float FALLBACK_SCREEN_WIDTH_CENTIMETRES = 6.0f;

  // Settings of the zone.
  float degreesPerCentimetre = 120.0f;
  float rotationSpeedFree = 30.0f;

  // The owned drag (visible for testing).
  bool isTouching = false;
  bool isSchemeEightDrag = false;
  bool schemeEightRotationStarted = false;
  bool isAdoptedButtonSwipe = false;
  int owningPointerId = NO_POINTER;
  engine::Vec2 schemeEightPressPosition{};
  float lastDragPosition = 0.0f;
  float effectiveDpiForDrag = 0.0f;
  int dragScreenWidth = 0;
  int dragScreenHeight = 0;

  // The zone that adopts button swipes: the last enabled one still active and enabled.
  static RotatePlayerCameraScript* Current();

  bool TryAdoptButtonSwipe(engine::ui::PointerEventData* event, SchemeEightButtonSwipe* source);
  bool OwnsAdoptedSwipe(const engine::ui::PointerEventData* event, const SchemeEightButtonSwipe* source) const;
  void MoveAdoptedSwipe(engine::ui::PointerEventData* event, SchemeEightButtonSwipe* source);
  void HandOverAdoptedSwipe(engine::ui::PointerEventData* event, SchemeEightButtonSwipe* source);
  void EndAdoptedSwipe(engine::ui::PointerEventData* event, SchemeEightButtonSwipe* source);

  void OnPointerDown(engine::ui::PointerEventData* event) override;
  void OnDrag(engine::ui::PointerEventData* event) override;
  void OnEndDrag(engine::ui::PointerEventData* event) override;
  void OnPointerUp(engine::ui::PointerEventData* event) override;

  // Whether this drag's manual turn opens camera aim: a swipe from an attack button keeps the target.
  bool ManualTurnAims() const;
  float GetSchemeEightDegreesPerCentimetre() const;
  // The screen's density for a drag, scaled by rendering over native width on a mobile device; a
  // 6 cm wide screen when the reported density is unusable.
  static float GetEffectiveDpi(int screenWidth);
  bool IsSchemeEightActive();
  PlayerController* GetPlayerController() const;
  static bool IsTouchOrLeftMouseButton(const engine::ui::PointerEventData* event);
  // The last measured drag, for bug reports.
  static std::string GetSwipeDiagnostics();
  struct SwipeDiagnostics {
    float lastSwipePixels = 0.0f;
    float lastSwipeDegrees = 0.0f;
    float lastSwipeDpi = 0.0f;
    float lastSwipeDegreesPerCentimetre = 0.0f;
    int lastSwipeSamples = 0;
  };
  static SwipeDiagnostics& Diagnostics();

 protected:
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;

 private:
  void RefreshRig();
  void CancelInvalidDrag();
  void BeginSchemeEightDragMeasure();
  void ApplySchemeEightRotation(float horizontalDelta, PlayerController* controller);
  void ClearDrag();

  engine::Ref<PlayerCharacter> player_;
  engine::Ref<engine::SceneObject> cameraBack_;
  engine::Ref<SchemeEightButtonSwipe> adoptedSource_;
  // The scheme (eight or not) in force at the press.
  bool pressedUnderSchemeEight_ = false;
};

}  // namespace game
