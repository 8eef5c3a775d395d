#pragma once
// The smallest world a HUD component needs: a runtime in a scratch folder with the character
// registry and a hero wearing an (empty) equipment.
#include <string>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/Engine.h"
#include "engine/services/tests/ScratchFolder.h"
#include "items/PlayerEquipment.h"

namespace hudtest {

inline engine::RuntimeOptions InFolder(const std::string& path) {
  engine::RuntimeOptions options;
  options.persistentDataPath = path;
  return options;
}

struct HeroScene {
  static constexpr float kFrame = 0.1f;
  engine::testing::ScratchFolder scratch;
  engine::Runtime rt{InFolder(scratch.path())};
  game::PlayerCharacter* hero = nullptr;
  game::PlayerEquipment* gear = nullptr;

  HeroScene() {
    rt.CreateObject("CharacterManager").AddComponent<game::CharacterManager>();
    engine::SceneObject& h = rt.CreateObject("Hero");
    h.SetTag("Player");
    hero = &h.AddComponent<game::PlayerCharacter>();
    gear = &h.AddComponent<game::PlayerEquipment>();
    hero->equipment = gear;
  }
  void Frames(int n, float dt = kFrame) { rt.StepFrames(n, dt); }
};

}  // namespace hudtest
