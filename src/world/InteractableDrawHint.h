#pragma once
// The drawn top view's mark of a level object a player uses: doors, chests, the ways up and down
// (ladders, entries), other interactables; and of the other objects a player meets on a floor
// (teleporters, breakables, webs, pits). Added only while frames are drawn.
#include <functional>

namespace engine {
class SceneObject;
}

namespace game {

class AbstractInteractable;

void AddDrawHint(AbstractInteractable& interactable);
// `spent` (when given) tells when the object is used up, drawn faint from then on.
void AddLevelObjectDrawHint(engine::SceneObject& object, std::function<bool()> spent = {});

}  // namespace game
