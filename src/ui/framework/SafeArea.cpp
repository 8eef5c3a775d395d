/*
 * Each frame the panel compares the device's safe rectangle, screen size and orientation with the
 * last set it accepted, and does nothing while they match. A change goes through plausibility
 * checks first, then becomes normalized anchors on the panel. From those anchors comes the inset
 * side, which is stored in the game data when that exists and passed to the elements gathered in
 * Awake. Those elements shift from a remembered starting position. Rejected metrics leave the
 * panel as it was and are tried again on the next frame.
 */
#include "ui/framework/SafeArea.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Text.h"
#include "foundation/CustomUtils.h"
#include "platform/services/DeviceFacts.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"

namespace game {

namespace {

const char* LocationName(SafeAreaLocation location) {
  switch (location) {
    case SafeAreaLocation::NONE: return "NONE";
    case SafeAreaLocation::LEFT: return "LEFT";
    case SafeAreaLocation::RIGHT: return "RIGHT";
    case SafeAreaLocation::BOTH: return "BOTH";
  }
  return "NONE";
}

std::string Number(float v) { return engine::Format("{0}", v); }

std::string RectText(const engine::Rect& r) {
  return "(x:" + Number(r.x) + ", y:" + Number(r.y) + ", width:" + Number(r.width) + ", height:" + Number(r.height) +
         ")";
}

}  // namespace

// ---- Element ----

void SafeAreaComponent::Init() {
  // Both Awake and SafeAreaChanged come through here, because the panel may notify an element
  // before that element's own Awake has run. The guard keeps the starting position from being
  // captured a second time after a shift. The shift distance is fixed here too, so a later change
  // of safeAreaTranslateInPx does not alter it.
  if (initialized) return;
  initialized = true;
  panel = sceneObject().GetComponent<engine::ui::RectTransform>();
  if (engine::ui::RectTransform* rect = panel.Get()) initialAnchoredPosition = rect->anchoredPosition();
  translateVector = {safeAreaTranslateInPx, 0};
}

void SafeAreaComponent::SafeAreaChanged(SafeAreaLocation location) {
  Init();
  if (location == lastSafeAreaLocationChecked) return;
  engine::ui::RectTransform* rect = panel.Get();
  if (!rect) return;
  // Every shift starts from the original position, so shifts never add up. With an initial x of
  // 100 and the default 15 pixels, going from LEFT to BOTH gives a LEFT element 85 both times, not
  // 70.
  rect->SetAnchoredPosition(initialAnchoredPosition);
  if (applySafeAreaLocation == SafeAreaLocation::NONE || location == SafeAreaLocation::NONE ||
      safeAreaTranslateInPx == 0.0f)
    return;
  const bool both = location == SafeAreaLocation::BOTH;
  if (applySafeAreaLocation == SafeAreaLocation::LEFT && (location == SafeAreaLocation::LEFT || both))
    rect->SetAnchoredPosition(rect->anchoredPosition() - translateVector);
  else if (applySafeAreaLocation == SafeAreaLocation::RIGHT && (location == SafeAreaLocation::RIGHT || both))
    rect->SetAnchoredPosition(rect->anchoredPosition() + translateVector);
  lastSafeAreaLocationChecked = location;
}

// ---- Panel ----

void SafeArea::Awake() {
  Panel = sceneObject().GetComponent<engine::ui::RectTransform>();
  if (!Panel.Get()) {
    // The whole object goes, not just this component, and the return skips the first Refresh.
    engine::Log::Error("Cannot apply safe area - no RectTransform found on " + sceneObject().GetName(), this);
    engine::Runtime::Current().Destroy(&sceneObject());
    return;
  }
  // Gathered once: elements added below the panel later are not notified unless something puts
  // them in this list.
  for (SafeAreaComponent* c : sceneObject().GetComponentsInChildren<SafeAreaComponent>(false))
    safeAreaComponents.emplace_back(c);
  Refresh();
}

// The notch preference is read on every call, so switching it in the settings changes the
// rectangle compared below and takes effect on the next frame without any event.
void SafeArea::Refresh() {
  if (!Panel.Get()) return;
  const platform::IDeviceFacts& facts = platform::DeviceFacts::Get();
  const int width = facts.NativeWidth();
  const int height = facts.NativeHeight();
  // With the player's notch support switched off the panel takes the whole screen.
  const platform::SafeAreaRect safe =
      GamePrefs::LoadBool(GamePrefKey::NOTCH_SUPPORT, true)
          ? facts.SafeArea()
          : platform::SafeAreaRect{0, 0, static_cast<float>(width), static_cast<float>(height)};
  const engine::Rect rect{safe.x, safe.y, safe.width, safe.height};
  const engine::ScreenOrientation orientation = engine::Screen::Current().orientation;
  if (rect == LastSafeArea && width == LastScreenSize[0] && height == LastScreenSize[1] && orientation == LastOrientation)
    return;
  // The last values are stored only after success. Storing rejected metrics would make the
  // comparison above match and stop the retries.
  if (!TryApplySafeArea(rect, width, height, orientation)) return;
  LastSafeArea = rect;
  LastScreenSize[0] = width;
  LastScreenSize[1] = height;
  LastOrientation = orientation;
}

bool SafeArea::IsFinite(float value) { return std::isfinite(value); }

bool SafeArea::IsScreenStateValid(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  // The floor of 1 keeps the limit positive even if the device reports a texture size of zero or
  // less.
  const int maxTexture = std::max(engine::DeviceInfo::Current().maxTextureSize, 1);
  if (width > maxTexture || height > maxTexture) return false;
  const engine::Display& display = engine::Display::Main();
  // The ratio test is skipped when the display reports no size. Otherwise a 1920 wide display
  // accepts a screen up to 7680 wide. The products are made in 64 bits so that a large display
  // size cannot overflow an int.
  if (display.systemWidth >= 1 && display.systemHeight >= 1 &&
      (static_cast<long long>(width) > static_cast<long long>(MaxScreenToDisplayRatio) * display.systemWidth ||
       static_cast<long long>(height) > static_cast<long long>(MaxScreenToDisplayRatio) * display.systemHeight))
    return false;
  return true;
}

// Accepts a rectangle that overshoots the screen by up to the tolerance: on a 1000 pixel wide
// screen, x may be -2 and the right edge 1002. ApplySafeArea clamps the overshoot away. Empty
// rectangles are refused.
bool SafeArea::IsSafeAreaRectValid(const engine::Rect& rect, int width, int height) {
  if (!IsFinite(rect.x) || !IsFinite(rect.y) || !IsFinite(rect.width) || !IsFinite(rect.height)) return false;
  const float tolerance = SafeAreaBoundsTolerancePixels;
  if (rect.x < -tolerance || rect.y < -tolerance || rect.width <= 0 || rect.height <= 0) return false;
  return rect.x + rect.width <= static_cast<float>(width) + tolerance &&
         rect.y + rect.height <= static_cast<float>(height) + tolerance;
}

bool SafeArea::IsNormalizedAnchorValid(engine::Vec2 min, engine::Vec2 max) {
  for (float v : {min.x, min.y, max.x, max.y})
    if (!IsFinite(v) || v < 0.0f || v > 1.0f) return false;
  return min.x <= max.x && min.y <= max.y;
}

bool SafeArea::TryApplySafeArea(const engine::Rect& rect, int width, int height, engine::ScreenOrientation orientation) {
  if (!IsScreenStateValid(width, height) || !IsSafeAreaRectValid(rect, width, height)) {
    // Refresh retries on every frame, so the warning is given once per run of bad metrics. The
    // next success clears the flag, and a later failure is logged again.
    if (!hasLoggedInvalidSafeAreaState) {
      const engine::Display& display = engine::Display::Main();
      engine::Log::Warning(engine::Format("SafeArea ignored invalid screen metrics on {0}: safeArea={1}, screen={2}x{3}, "
                                          "display={4}x{5}, orientation={6}, device={7}",
                                          sceneObject().GetName(), RectText(rect), width, height, display.systemWidth,
                                          display.systemHeight, static_cast<int>(orientation),
                                          platform::DeviceFacts::Get().DeviceModel()),
                           &sceneObject());
      hasLoggedInvalidSafeAreaState = true;
    }
    return false;
  }
  hasLoggedInvalidSafeAreaState = false;
  ApplySafeArea(rect, width, height);
  return true;
}

// An axis that is not conformed is widened to the full screen before the anchors are computed.
// With the defaults only the horizontal inset counts: x 100 and width 2300 on a 2400 x 1080 screen
// give anchors of about 0.042 to 1 across and 0 to 1 upwards, which is reported as LEFT.
void SafeArea::ApplySafeArea(engine::Rect rect, int screenWidth, int screenHeight) {
  if (!ConformX) {
    rect.x = 0;
    rect.width = static_cast<float>(screenWidth);
  }
  if (!ConformY) {
    rect.y = 0;
    rect.height = static_cast<float>(screenHeight);
  }
  engine::ui::RectTransform& panel = *Panel.Get();
  if (screenWidth > 0 && screenHeight > 0) {
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    // Clamping yields exactly 0 or 1 for an edge at or past the screen's border, and the side
    // detection below relies on that with its exact comparisons.
    const engine::Vec2 min{std::clamp(rect.x / w, 0.0f, 1.0f), std::clamp(rect.y / h, 0.0f, 1.0f)};
    const engine::Vec2 max{std::clamp((rect.x + rect.width) / w, 0.0f, 1.0f),
                           std::clamp((rect.y + rect.height) / h, 0.0f, 1.0f)};
    if (IsNormalizedAnchorValid(min, max)) {
      panel.anchorMin = min;
      panel.anchorMax = max;
    }
  }
  // A full-width safe area keeps the side seen last.
  if (!(panel.anchorMin.x == 0.0f && panel.anchorMax.x == 1.0f)) {
    if (panel.anchorMin.x == 0.0f) newSafeArea = SafeAreaLocation::RIGHT;
    else if (panel.anchorMax.x == 1.0f) newSafeArea = SafeAreaLocation::LEFT;
    else newSafeArea = SafeAreaLocation::BOTH;
  }
  // Stored before the elements are told, so code that reads the game data during their update sees
  // the new side.
  if (GameData* data = GameData::InstanceIfSet()) data->safeAreaLocation = newSafeArea;
  CustomUtils::LogImportantProgramPhase(engine::Format(
      "New safe area applied to {0}: x={1}, y={2}, w={3}, h={4} on full extents w={5}, h={6}, sim={7}, "
      "safeAreaLocation={8}, deviceModel={9}",
      sceneObject().GetName(), rect.x, rect.y, rect.width, rect.height, screenWidth, screenHeight, "None",
      LocationName(newSafeArea), platform::DeviceFacts::Get().DeviceModel()));
  for (const auto& ref : safeAreaComponents)
    if (SafeAreaComponent* c = ref.Get()) c->SafeAreaChanged(newSafeArea);
}

}  // namespace game
