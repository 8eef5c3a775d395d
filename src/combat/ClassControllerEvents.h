#pragma once
// The class controllers' own animation events by name. The table names member functions rather
// than bound handlers, so a copied controller answers for itself.
#include <map>
#include <string>

#include "engine/animation/Animator.h"

namespace game {

template <class C>
using ClassControllerEvents = std::map<std::string, void (*)(C&)>;

template <class C>
bool DispatchClassControllerEvent(const ClassControllerEvents<C>& events, C& controller,
                                  const engine::AnimationEvent& animationEvent) {
  auto it = events.find(animationEvent.functionName);
  if (it == events.end()) return false;
  it->second(controller);
  return true;
}

}  // namespace game
