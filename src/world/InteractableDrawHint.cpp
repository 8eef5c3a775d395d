/*
 * Marks level objects for the frame drawer with a kind and, where an object can be used up, a
 * `spent` callback. The callbacks hold a Ref instead of a plain reference, so they can still be
 * asked after the object is gone and then answer true. MarkForDrawing may give no hint, and then
 * no callback is set.
 */
#include "world/InteractableDrawHint.h"

#include <utility>

#include "engine/draw/DrawHint.h"
#include "engine/draw/FrameDrawer.h"
#include "world/AbstractDestructable.h"
#include "world/AbstractInteractable.h"
#include "world/LevelInteractables.h"
#include "world/NpcAndShrineInteractables.h"

namespace game {

void AddDrawHint(AbstractInteractable& interactable) {
  using engine::draw::DrawKind;
  DrawKind kind = DrawKind::Object;
  // The first matching type wins, and derived types count: an ExitDoorInteractable is a
  // DoorInteractable and becomes Door, while a StashInteractable matches none of the tests and
  // stays Object.
  if (dynamic_cast<DoorInteractable*>(&interactable)) kind = DrawKind::Door;
  else if (dynamic_cast<ChestInteractable*>(&interactable)) kind = DrawKind::Chest;
  else if (dynamic_cast<LadderInteractable*>(&interactable) || dynamic_cast<EntryInteractable*>(&interactable) ||
           dynamic_cast<CityEntryInteractable*>(&interactable))
    kind = DrawKind::Stairs;
  else if (dynamic_cast<ShrineInteractable*>(&interactable) || dynamic_cast<FireShrineInteractable*>(&interactable))
    kind = DrawKind::Shrine;
  engine::draw::DrawHint* hint = engine::draw::MarkForDrawing(interactable.sceneObject(), kind, 0.8f);
  // A shrine once used is drawn faint.
  if (hint && kind == DrawKind::Shrine) {
    engine::Ref<AbstractInteractable> shrine(&interactable);
    hint->spent = [shrine] { return !shrine || shrine->activated; };
  }
}

void AddDrawHint(AbstractDestructable& container, engine::draw::DrawKind kind) {
  engine::draw::DrawHint* hint = engine::draw::MarkForDrawing(container.sceneObject(), kind);
  if (!hint) return;
  // A broken one is drawn faint until it is gone.
  engine::Ref<AbstractDestructable> ref(&container);
  hint->spent = [ref] { return !ref || ref->IsDestroyed(); };
}

void AddLevelObjectDrawHint(engine::SceneObject& object, std::function<bool()> spent) {
  engine::draw::DrawHint* hint = engine::draw::MarkForDrawing(object, engine::draw::DrawKind::Object, 0.8f);
  // Without an argument `spent` stays empty, as for the teleporter.
  if (hint) hint->spent = std::move(spent);
}

}  // namespace game
