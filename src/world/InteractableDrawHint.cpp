#include "world/InteractableDrawHint.h"

#include "engine/draw/DrawHint.h"
#include "engine/draw/FrameDrawer.h"
#include "world/AbstractInteractable.h"
#include "world/LevelInteractables.h"

namespace game {

void AddDrawHint(AbstractInteractable& interactable) {
  const auto* drawer = engine::Runtime::Current().FindService<engine::draw::FrameDrawer>();
  engine::SceneObject& object = interactable.sceneObject();
  if (!drawer || !drawer->enabled() || object.GetComponent<engine::draw::DrawHint>()) return;
  auto& hint = object.AddComponent<engine::draw::DrawHint>();
  hint.radius = 0.8f;
  if (dynamic_cast<DoorInteractable*>(&interactable)) hint.kind = engine::draw::DrawKind::Door;
  else if (dynamic_cast<ChestInteractable*>(&interactable)) hint.kind = engine::draw::DrawKind::Chest;
  else if (dynamic_cast<LadderInteractable*>(&interactable) || dynamic_cast<EntryInteractable*>(&interactable) ||
           dynamic_cast<CityEntryInteractable*>(&interactable))
    hint.kind = engine::draw::DrawKind::Stairs;
  else hint.kind = engine::draw::DrawKind::Object;
}

}  // namespace game
