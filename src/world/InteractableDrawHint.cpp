#include "world/InteractableDrawHint.h"

#include <utility>

#include "engine/draw/DrawHint.h"
#include "engine/draw/FrameDrawer.h"
#include "world/AbstractInteractable.h"
#include "world/LevelInteractables.h"

namespace game {

namespace {

// The object's hint, made once, while a drawer draws; none otherwise.
engine::draw::DrawHint* NewHint(engine::SceneObject& object) {
  const auto* drawer = engine::Runtime::Current().FindService<engine::draw::FrameDrawer>();
  if (!drawer || !drawer->enabled() || object.GetComponent<engine::draw::DrawHint>()) return nullptr;
  auto& hint = object.AddComponent<engine::draw::DrawHint>();
  hint.radius = 0.8f;
  return &hint;
}

}  // namespace

void AddDrawHint(AbstractInteractable& interactable) {
  engine::draw::DrawHint* hint = NewHint(interactable.sceneObject());
  if (!hint) return;
  if (dynamic_cast<DoorInteractable*>(&interactable))
    hint->kind = engine::draw::DrawKind::Door;
  else if (dynamic_cast<ChestInteractable*>(&interactable))
    hint->kind = engine::draw::DrawKind::Chest;
  else if (dynamic_cast<LadderInteractable*>(&interactable) || dynamic_cast<EntryInteractable*>(&interactable) ||
           dynamic_cast<CityEntryInteractable*>(&interactable))
    hint->kind = engine::draw::DrawKind::Stairs;
  else
    hint->kind = engine::draw::DrawKind::Object;
}

void AddLevelObjectDrawHint(engine::SceneObject& object, std::function<bool()> spent) {
  engine::draw::DrawHint* hint = NewHint(object);
  if (!hint) return;
  hint->kind = engine::draw::DrawKind::Object;
  hint->spent = std::move(spent);
}

}  // namespace game
