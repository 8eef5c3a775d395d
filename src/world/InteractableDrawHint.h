#pragma once
// The drawn top view's marks of the level objects: doors, chests, the ways up and down (ladders,
// entries), shrines, other interactables; containers and webs that break. Added only while frames
// are drawn.
#include "engine/draw/DrawHint.h"

namespace game {

class AbstractInteractable;
class AbstractDestructable;

void AddDrawHint(AbstractInteractable& interactable);
void AddDrawHint(AbstractDestructable& container, engine::draw::DrawKind kind);

}  // namespace game
