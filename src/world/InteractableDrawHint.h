#pragma once
// The drawn top view's marks of the level objects: doors, chests, the ways up and down (ladders,
// entries), shrines, other interactables; containers and webs that break; the other objects a
// player meets on a floor (teleporters, pits). Added only while frames are drawn.
#include <functional>

#include "engine/draw/DrawHint.h"

namespace game {

class AbstractInteractable;
class AbstractDestructable;

void AddDrawHint(AbstractInteractable& interactable);
void AddDrawHint(AbstractDestructable& container, engine::draw::DrawKind kind);
// `spent` (when given) tells when the object is used up, drawn faint from then on.
void AddLevelObjectDrawHint(engine::SceneObject& object, std::function<bool()> spent = {});

}  // namespace game
