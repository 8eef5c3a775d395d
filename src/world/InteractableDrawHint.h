#pragma once
// The drawn top view's mark of a level object a player uses: doors, chests, the ways up and down
// (ladders, entries), other interactables. Added only while frames are drawn.
namespace game {

class AbstractInteractable;

void AddDrawHint(AbstractInteractable& interactable);

}  // namespace game
