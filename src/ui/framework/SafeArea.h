#pragma once
// Fits a UI panel to the screen's safe area (the part that no notch or rounded corner cuts off)
// through its anchors, after checking that the reported metrics are plausible, and tells the
// elements below it on which side the safe area is inset, so they can step aside. With the
// player's notch support switched off the whole screen counts as safe.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Display.h"
#include "engine/ui/RectTransform.h"
#include "session/GameData.h"

namespace game {

// Shifts its element sideways by a fixed number of pixels while the safe area is inset on the
// side it is set for.
class SafeAreaComponent : public engine::Component {
 public:
  float safeAreaTranslateInPx = 15.0f;
  SafeAreaLocation applySafeAreaLocation = SafeAreaLocation::NONE;

  bool initialized = false;
  engine::Vec2 initialAnchoredPosition{};
  SafeAreaLocation lastSafeAreaLocationChecked = SafeAreaLocation::NONE;
  engine::Ref<engine::ui::RectTransform> panel;
  engine::Vec2 translateVector{};

  void Init();
  void SafeAreaChanged(SafeAreaLocation location);

 protected:
  void Awake() override { Init(); }
};

class SafeArea : public engine::Component {
 public:
  static constexpr float SafeAreaBoundsTolerancePixels = 2.0f;
  static constexpr int MaxScreenToDisplayRatio = 4;

  engine::Ref<engine::ui::RectTransform> Panel;
  std::vector<engine::Ref<SafeAreaComponent>> safeAreaComponents;
  engine::Rect LastSafeArea{0, 0, 0, 0};
  int LastScreenSize[2] = {0, 0};
  engine::ScreenOrientation LastOrientation = engine::ScreenOrientation::AutoRotation;
  bool ConformX = true;
  bool ConformY = false;
  SafeAreaLocation newSafeArea = SafeAreaLocation::NONE;
  bool hasLoggedInvalidSafeAreaState = false;

  void Refresh();
  bool TryApplySafeArea(const engine::Rect& rect, int width, int height, engine::ScreenOrientation orientation);
  static bool IsScreenStateValid(int width, int height);
  static bool IsSafeAreaRectValid(const engine::Rect& rect, int width, int height);
  static bool IsNormalizedAnchorValid(engine::Vec2 min, engine::Vec2 max);
  static bool IsFinite(float value);

 protected:
  void Awake() override;
  void Update() override { Refresh(); }

 private:
  void ApplySafeArea(engine::Rect rect, int screenWidth, int screenHeight);
};

}  // namespace game
