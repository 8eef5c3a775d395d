#pragma once
// Small components over the engine's text labels of any screen: a sharper rendering by doubled
// font size at half scale, a cheap drop shadow made of one copy behind the label, and a tooltip
// switch.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

// Scales every label on its object and below once, one frame after it is enabled (so the first
// layout pass has sized them).
class TextAutoScaler : public engine::Component {
 public:
  float parentScaleCompensation = 0.5f;
  float fontScaleFactor = 2.0f;
  int minFontSize = 1;

  // Anchors (0, 0) to (1, 1), each coordinate compared approximately.
  static bool IsFullyStretched(const engine::ui::RectTransform& rect);
  // Scales one label; false when it is marked already, has no rectangle or no size.
  bool ScaleLabel(engine::ui::Text& label);

 protected:
  void OnEnable() override;

 private:
  engine::Routine ScaleAfterLayout();
};

// Present on a label that was scaled already.
class TextScalerMarker : public engine::Component {};

// Gives the label on its object a drop shadow: a copy behind it, made once the text has settled,
// after which the component goes. The shadow does not follow later text changes.
class CheapTextShadow : public engine::Component {
 public:
  static constexpr int kMaxEmptyTextFrames = 30;

  engine::Color shadowColor{0, 0, 0, 0.6f};
  engine::Vec2 pixelOffset{1.5f, -1.5f};
  bool copyMaterialFromSource = true;
  bool multiplyAlphaWithSource = true;
  std::string shadowNameSuffix = "__Shadow";
  bool destroyComponentAfterSync = true;
  int settleFrames = 1;

  engine::Ref<engine::ui::Text> _src;
  engine::Ref<engine::ui::RectTransform> _srcRT;

  engine::ui::Text* CreateOrGetShadowSibling();
  void SyncAll(engine::ui::Text& shadow);
  void PlaceBehind(engine::ui::Text& shadow);

 protected:
  void OnEnable() override;

 private:
  engine::Routine MakeShadow();
};

class TooltipScript : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> tooltip;
  void ShowTooltip() {
    if (tooltip && !tooltip->activeSelf()) tooltip->SetActive(true);
  }
  void HideTooltip() {
    if (tooltip && tooltip->activeSelf()) tooltip->SetActive(false);
  }
  void ToggleTooltip() {
    if (tooltip) tooltip->SetActive(!tooltip->activeSelf());
  }
};

}  // namespace game
