#pragma once
// The small steps every screen's layout takes: a named child under a
// parent, with a component of its own.
#include <string>

#include "engine/Engine.h"

namespace game::layout {

inline engine::SceneObject& Child(engine::SceneObject& parent, const std::string& name) {
  engine::SceneObject& object = engine::Runtime::Current().CreateObject(name);
  object.transform().SetParent(&parent.transform(), false);
  return object;
}

// The child shown or hidden from the start: a hidden one comes up when the screen shows it.
inline engine::SceneObject& Child(engine::SceneObject& parent, const std::string& name, bool active) {
  engine::SceneObject& object = Child(parent, name);
  object.SetActive(active);
  return object;
}

template <class T>
T& ChildWith(engine::SceneObject& parent, const std::string& name) {
  return Child(parent, name).AddComponent<T>();
}

}  // namespace game::layout
