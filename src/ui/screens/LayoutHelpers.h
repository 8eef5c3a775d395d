#pragma once
// The small steps every layout of the gameplay scene's screens takes: a named child under a
// parent, with a component of its own.
#include <string>

#include "engine/Engine.h"

namespace game::layout {

inline engine::SceneObject& Child(engine::SceneObject& parent, const std::string& name) {
  engine::SceneObject& object = engine::Runtime::Current().CreateObject(name);
  object.transform().SetParent(&parent.transform(), false);
  return object;
}

template <class T>
T& ChildWith(engine::SceneObject& parent, const std::string& name) {
  return Child(parent, name).AddComponent<T>();
}

}  // namespace game::layout
