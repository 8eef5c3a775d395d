#pragma once
// Platform layout without touching the canvas scaler: `UIPlatformScaler` gives an interface
// object its own scale on the desktop edition (once), and `WidescreenCanvasAdjuster` pushes
// groups of side panels outward when the canvas is wider than its background (desktop only).
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace game {

class UIPlatformScaler : public engine::Component {
 public:
  float pcScaleX = 1.0f, pcScaleY = 1.0f, pcScaleZ = 1.0f;
  bool initialized = false;
  // Only the first call applies: a scale changed since stays.
  void Initialize();

 protected:
  void Start() override { Initialize(); }
};

class WidescreenCanvasAdjuster : public engine::Component {
 public:
  engine::Ref<engine::ui::RectTransform> backgroundRect;
  std::vector<engine::Ref<engine::ui::RectTransform>> leftSideWidescreenObjects, rightSideWidescreenObjects;
  float innerPadding = 0.0f;
  bool initialized = false;
  engine::Ref<engine::ui::RectTransform> _canvasRect;
  std::map<int, engine::Vec2> _origAnchored;  // by the panel's instance id

  // The canvas's size changed (the canvas scaler calls it after a resize).
  void OnRectTransformDimensionsChange();

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Place(float shift);
};

}  // namespace game
