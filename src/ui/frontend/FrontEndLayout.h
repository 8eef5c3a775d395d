#pragma once
// A step the front end's layouts share: a button whose press calls one operation of a screen
// component (nothing once that component is gone).
#include <string>

#include "engine/Engine.h"
#include "ui/framework/UINavigationWidgets.h"

namespace game::layout {

template <class Target>
UINavigationButton& Button(engine::SceneObject& parent, const std::string& name, Target& target, void (Target::*press)()) {
  engine::SceneObject& object = engine::Runtime::Current().CreateObject(name);
  object.transform().SetParent(&parent.transform(), false);
  UINavigationButton& button = object.AddComponent<UINavigationButton>();
  const engine::Ref<Target> ref(&target);
  button.onClick.Add([ref, press] {
    if (Target* t = ref.Get()) (t->*press)();
  });
  return button;
}

}  // namespace game::layout
