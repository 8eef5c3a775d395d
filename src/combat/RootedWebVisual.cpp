/*
 * A copy of the web template hangs under the hero, and LateUpdate drives it from then on. The
 * visibility value rises while the hero is rooted and falls otherwise, and RefreshVisual turns it
 * into alpha and, with the collider's bounds, into place and size. Once it falls to zero, the hero
 * is gone or the switch is off, the object removes itself.
 */
#include "combat/RootedWebVisual.h"

#include <algorithm>
#include <cmath>

#include "characters/CustomCharacter.h"
#include "characters/CustomController.h"
#include "characters/PlayerCharacter.h"
#include "types/CustomConstants.h"

namespace game {

RootedWebVisual* RootedWebVisual::Attach(CustomCharacter* c, engine::SceneObject* webTemplate) {
  if (!c || !webTemplate || !CustomCharacter::HeroOf(c) || !c->isAlive ||
      !CustomConstants::ROOT_WEB_VISUAL_ENABLED)
    return nullptr;
  // A web still fading out is reused with its visibility, so a new root at 0.4 climbs on from 0.4
  // instead of starting at zero.
  if (auto* existing = c->GetComponentInChildren<RootedWebVisual>(true)) return existing;
  engine::SceneObject& instance = engine::Instantiate(*webTemplate, &c->transform());
  auto& web = instance.AddComponent<RootedWebVisual>();
  web.character = c;
  web.anchoredRotation = instance.transform().rotation();
  for (engine::Renderer* r : instance.GetComponentsInChildren<engine::Renderer>(true)) web.renderers.emplace_back(r);
  web.RefreshVisual();
  return &web;
}

void RootedWebVisual::LateUpdate() {
  CustomCharacter* c = character.Get();
  if (!c || !CustomConstants::ROOT_WEB_VISUAL_ENABLED) {
    DestroyInstance();
    return;
  }
  if (c->rooted && c->isAlive) {
    visibility = std::min(1.0f, visibility + engine::Time::deltaTime() / CustomConstants::ROOTED_WEB_FADE_IN_SECONDS);
    RefreshVisual();
    return;
  }
  visibility = std::max(0.0f, visibility - engine::Time::deltaTime() / CustomConstants::ROOTED_WEB_FADE_OUT_SECONDS);
  if (visibility > 0.0f) RefreshVisual();
  else DestroyInstance();
}

void RootedWebVisual::RefreshVisual() {
  transform().SetRotation(anchoredRotation);  // the web does not turn with the hero
  CustomCharacter* c = character.Get();
  CustomController* controller = c ? c->controller.Get() : nullptr;
  engine::Collider* collider = controller ? controller->GetActiveCharacterCollider() : nullptr;
  if (collider) {
    // Stays true from the first collider found. Until then the renderers are kept off, and a later
    // refresh without a collider leaves the last placement and size.
    hasPosition = true;
    const engine::Bounds b = collider->bounds();
    const engine::Vec3 e = b.extents;
    // 30 % up from the collider's bottom.
    transform().SetPosition({b.center.x, b.center.y - e.y + 0.3f * (2.0f * e.y), b.center.z});
    const float pulse = 1.0f + 0.035f * std::sin(5.0f * engine::Time::time());
    const float growth = 0.7f + 0.3f * std::clamp(visibility, 0.0f, 1.0f);
    const engine::Vec3 s = c->transform().lossyScale();
    // The hero's scale is divided out because the web is its child. With e.x 0.5, full growth, no
    // pulse and a hero scale of 2, the local x is 1.25 / 2 = 0.625, which shows as 1.25 in the
    // world. The floor of 0.001 prevents a division by zero.
    auto safe = [](float v) { return std::max(std::fabs(v), 0.001f); };
    transform().SetLocalScale({2.0f * e.x * 1.25f * pulse * growth / safe(s.x),
                               2.0f * e.y * 0.6f * pulse * growth / safe(s.y),
                               2.0f * e.z * 1.25f * pulse * growth / safe(s.z)});
  }
  const engine::Color color{1.0f, 1.0f, 1.0f, 0.8f * visibility};
  for (auto& ref : renderers)
    if (engine::Renderer* r = ref.Get()) {
      r->SetEnabled(hasPosition);
      for (const auto& material : r->materials()) material->SetColor(kColorProperty, color);
    }
}

void RootedWebVisual::DestroyInstance() {
  sceneObject().SetActive(false);
  engine::Destroy(&sceneObject());
}

}  // namespace game
