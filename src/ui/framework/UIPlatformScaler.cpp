/*
 * Adjusts layout by platform: one component gives its object a desktop scale once, the other
 * shifts side panels along x. Awake fetches the canvas rectangle and Start records where the
 * panels stand. Each later size change works out the shift again from those records, so repeated
 * resizes do not add up.
 */
#include "ui/framework/UIPlatformScaler.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "foundation/CustomPlatformUtils.h"

namespace game {

void UIPlatformScaler::Initialize() {
  if (initialized) return;
  initialized = true;
  if (CustomPlatformUtils::IsPCVersion()) transform().SetLocalScale({pcScaleX, pcScaleY, pcScaleZ});
}

void WidescreenCanvasAdjuster::Awake() { _canvasRect = sceneObject().GetComponent<engine::ui::RectTransform>(); }

void WidescreenCanvasAdjuster::Start() {
  if (CustomPlatformUtils::IsMobile()) return;
  for (const auto* side : {&leftSideWidescreenObjects, &rightSideWidescreenObjects})
    for (const auto& ref : *side)
      if (engine::ui::RectTransform* panel = ref.Get())
        _origAnchored.emplace(panel->sceneObject().GetInstanceID(), panel->anchoredPosition());
  // Set before the early returns below, so a canvas that starts no wider than its background can
  // still have its panels placed after a later resize.
  initialized = true;
  const engine::ui::RectTransform* background = backgroundRect.Get();
  const engine::ui::RectTransform* canvas = _canvasRect.Get();
  if (!background || !canvas) return;
  const float canvasWidth = canvas->rectSize().x, backgroundWidth = background->rectSize().x;
  if (canvasWidth <= backgroundWidth) return;
  // At start a padding wider than half the extra width moves the panels inward, as designed.
  Place((canvasWidth - backgroundWidth) * 0.5f - innerPadding);
}

void WidescreenCanvasAdjuster::OnRectTransformDimensionsChange() {
  if (CustomPlatformUtils::IsMobile() || !initialized || !backgroundRect.Get() || !_canvasRect.Get()) return;
  // With a canvas 2400 wide, a background of 1920 and a padding of 40, the shift is 480 * 0.5 - 40
  // = 200.
  const float shift = (_canvasRect->rectSize().x - backgroundRect->rectSize().x) * 0.5f - innerPadding;
  Place(std::max(shift, 0.0f));
}

void WidescreenCanvasAdjuster::Place(float shift) {
  const auto place = [this](const std::vector<engine::Ref<engine::ui::RectTransform>>& panels, float dx) {
    for (const auto& ref : panels) {
      engine::ui::RectTransform* panel = ref.Get();
      if (!panel) continue;
      // A panel put in a list after Start has no recorded position and stays where it is.
      auto it = _origAnchored.find(panel->sceneObject().GetInstanceID());
      if (it != _origAnchored.end()) panel->SetAnchoredPosition({it->second.x + dx, it->second.y});
    }
  };
  place(leftSideWidescreenObjects, shift);
  place(rightSideWidescreenObjects, -shift);
}

}  // namespace game
