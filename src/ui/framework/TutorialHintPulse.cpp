/*
 * Lays a second image with the highlight shader over a graphic and swings its opacity while the
 * hint is wanted. SetVisible attaches the component on the first showing; SetActive builds the
 * overlay once, then just switches it and keeps the shared count in the runtime in step. Update
 * animates the shown overlay, and OnDestroy gives back a count still held.
 */
#include "ui/framework/TutorialHintPulse.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/ShaderResources.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {
// The count belongs to the runtime, so a new one starts with none shown.
struct ActiveHints {
  int count = 0;
};
}  // namespace

int TutorialHintPulse::activePulseCount() {
  if (!engine::Runtime::HasCurrent()) return 0;
  const ActiveHints* hints = engine::Runtime::Current().FindService<ActiveHints>();
  // No counter yet means that nothing has been counted, hence 0.
  return hints ? hints->count : 0;
}

void TutorialHintPulse::Count(int delta) {
  if (!engine::Runtime::HasCurrent()) return;
  ActiveHints& hints = engine::Runtime::Current().Service<ActiveHints>();
  hints.count = std::max(hints.count + delta, 0);
}

void TutorialHintPulse::SetVisible(engine::Component* graphic, bool visible) {
  if (!graphic || !graphic->IsAlive()) return;
  TutorialHintPulse* pulse = graphic->GetComponent<TutorialHintPulse>();
  // Hiding a graphic that never had a highlight adds no component.
  if (!pulse && visible) pulse = &graphic->sceneObject().AddComponent<TutorialHintPulse>();
  if (pulse) pulse->SetActive(graphic, visible);
}

void TutorialHintPulse::SetActive(engine::Component* graphic, bool visible) {
  if (!overlay.Get() && visible) {
    auto* image = dynamic_cast<engine::ui::Image*>(graphic);
    std::shared_ptr<engine::Shader> shader = engine::ShaderResources::Load(kShaderName);
    if (!image || !shader) return;  // nothing changes, the count included
    engine::SceneObject& o = engine::Runtime::Current().CreateObject(kOverlayName);
    o.transform().SetParent(&image->transform(), false);
    auto& rect = o.AddComponent<engine::ui::RectTransform>();
    // Stretched to the image's corners, so the highlight follows its size.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.offsetMin = {0, 0};
    rect.offsetMax = {0, 0};
    auto& drawn = o.AddComponent<engine::ui::Image>();
    drawn.sprite = image->sprite;
    drawn.type = image->type;
    drawn.preserveAspect = image->preserveAspect;
    drawn.raycastTarget = false;  // taps go through to the highlighted control
    material = engine::Material::Create(shader->name);
    material->shader = shader;
    drawn.material = material;
    overlay = &drawn;
  }
  if (engine::ui::Image* shown = overlay.Get(); shown && shown->sceneObject().activeSelf() != visible)
    shown->sceneObject().SetActive(visible);
  // The flag makes repeated calls harmless to the count: showing twice adds 1, and hiding
  // something not counted subtracts nothing.
  if (visible != countedAsActive) {
    Count(visible ? 1 : -1);
    countedAsActive = visible;
  }
  // Update is needed only while there is an overlay to animate.
  SetEnabled(visible && overlay.Get() != nullptr);
}

void TutorialHintPulse::Update() {
  engine::ui::Image* shown = overlay.Get();
  if (!shown || !shown->sceneObject().activeInHierarchy()) return;
  // Between 0 and 0.22 about every 1.57 s.
  const float t = engine::Time::unscaledTime();
  // The sine is moved from -1..1 to 0..1 and then scaled; at t = 0 the alpha is 0.11.
  shown->color = {1, 1, 1, (0.5f + 0.5f * std::sin(4.0f * t)) * 0.22f};
}

void TutorialHintPulse::OnDestroy() {
  // A highlight destroyed while shown would otherwise keep HasActiveHints true.
  if (countedAsActive) Count(-1);
  countedAsActive = false;
  material.reset();
}

}  // namespace game
