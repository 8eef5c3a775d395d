#pragma once
// Test bodies of characters for the tests of any subsystem: a character with a hit box child
// (a capsule on the "Hitbox" layer) and a model child, placed in the world.
#include <string>

#include "characters/CharacterModel.h"
#include "engine/Engine.h"
#include "engine/physics/Physics.h"

namespace chartest {

template <class T>
T& MakeCharacter(engine::Runtime& rt, const std::string& name, engine::Vec3 at, bool friendly) {
  auto& o = rt.CreateObject(name);
  o.transform().SetPosition(at);
  auto& c = o.AddComponent<T>();
  c.name = name;
  c.friendly = friendly;
  auto& body = rt.CreateObject(name + " body");
  body.transform().SetParent(&o.transform(), false);
  body.SetLayer(engine::LayerMask::NameToLayer("Hitbox"));
  body.AddComponent<engine::CapsuleCollider>(0.4f, 2.0f);
  auto& model = rt.CreateObject(name + " model");
  model.transform().SetParent(&o.transform(), false);
  c.model = &model.AddComponent<game::CharacterModel>();
  return c;
}

}  // namespace chartest
