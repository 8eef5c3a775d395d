#pragma once
// A small level for the level-object tests: the character test hall with the level manager and
// its dungeon level (the interactable and destructible registries), and the animation every
// interactable plays: "Activate" opens over `kOpenSeconds` and reports "ActivationFinished" at
// its end, "Deactivate" closes the same way.
#include <string>

#include "characters/tests/CharacterTestLevel.h"
#include "dungeon/CustomLevel.h"
#include "dungeon/LevelManager.h"
#include "engine/animation/Animator.h"
#include "world/AbstractInteractable.h"

namespace game::test {

inline constexpr float kOpenSeconds = 0.5f;

inline engine::AnimatorControllerPtr TwoWayController() {
  auto controller = engine::AnimatorController::Create("Interactable");
  controller->AddTrigger("Activate");
  controller->AddTrigger("Deactivate");
  auto opening = engine::AnimationClip::Create("Opening", kOpenSeconds);
  opening->AddEvent(kOpenSeconds, "ActivationFinished");
  auto closing = engine::AnimationClip::Create("Closing", kOpenSeconds);
  closing->AddEvent(kOpenSeconds, "DeactivationFinished");
  controller->AddState("Closed").AddTransition("Opening").OnTrigger("Activate");
  controller->AddState("Opening", opening).AddTransition("Open").ExitTime(1.0f);
  controller->AddState("Open").AddTransition("Closing").OnTrigger("Deactivate");
  controller->AddState("Closing", closing).AddTransition("Closed").ExitTime(1.0f);
  return controller;
}

class WorldLevel : public CharacterLevel {
 public:
  LevelManager* manager = nullptr;
  CustomDungeonLevel* dungeon = nullptr;

  explicit WorldLevel(const std::string& picture = kHall) : CharacterLevel(picture) {
    manager = &rt.CreateObject("LevelManager").AddComponent<LevelManager>();
    dungeon = &rt.CreateObject("level").AddComponent<CustomDungeonLevel>();
    manager->dungeonLevel = dungeon;
  }

  // An interactable at `at` (with its animation unless told otherwise), initialised on its cell.
  template <class T>
  T& Place(const std::string& name, engine::Vec3 at, bool animated = true) {
    engine::SceneObject& o = rt.CreateObject(name);
    o.transform().SetPosition(at);
    if (animated) o.AddComponent<engine::Animator>(TwoWayController());
    T& object = o.AddComponent<T>();
    return object;
  }
};

}  // namespace game::test
