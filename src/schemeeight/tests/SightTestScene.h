#pragma once
// A small free-movement scene for the sight, reach and projectile tests: the hero at the origin
// facing +z (scheme eight), enemies with 1-wide body boxes on the hit-box layer (upright capsules
// once a frame has run) and forward hit zones of their own, walls on the dungeon layer and crates.
#include <memory>
#include <string>
#include <type_traits>

#include "combat/CustomAttack.h"
#include "engine/Engine.h"
#include "engine/physics/LayerMask.h"
#include "foundation/CollisionMemoryScript.h"
#include "foundation/CustomUtils.h"
#include "player/PlayerControls.h"
#include "stats/tests/StatTestScene.h"
#include "types/ControlScheme.h"
#include "types/Layers.h"
#include "world/AbstractDestructable.h"

namespace game::test {

inline int Layer(const std::string& name) { return engine::LayerMask::NameToLayer(name); }

class SightScene {
 public:
  StatScene scene;
  engine::Runtime& rt = scene.rt;
  PlayerCharacter* hero = nullptr;
  PlayerControls* controls = nullptr;

  SightScene() : SightScene(std::type_identity<WardenCharacter>{}) {}
  // A hero of another class, such as a Ranger with its bow.
  template <class Hero>
  explicit SightScene(std::type_identity<Hero>) {
    CustomUtils::ResetCachedLayerMasks();
    hero = &scene.AddHero<Hero>();
    controls = &hero->sceneObject().AddComponent<PlayerControls>();
    controls->controlScheme = ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
    hero->Controller()->controls = controls;
    scene.manager->SetPlayer(&hero->sceneObject());
    hero->controller->characterCollider = &Body(*hero);
    Zone(*hero->controller, 1.5f, 1.0f);
  }
  void UseGridScheme() { controls->controlScheme = ControlScheme::JOYSTICK_STRAFING_LEFT; }

  // A 1 x 2 x 1 box standing on the character's feet, or a `height`-tall one.
  engine::BoxCollider& Body(CustomCharacter& c, float width = 1.0f, float height = 2.0f) {
    engine::SceneObject& body = rt.CreateObject(c.name + " body");
    body.transform().SetParent(&c.transform(), false);
    body.SetLayer(Layer(Layers::HITBOX));
    return body.AddComponent<engine::BoxCollider>(engine::Vec3{width, height, width}, engine::Vec3{0, height / 2, 0});
  }
  // A trigger box `depth` deep centred `ahead` in front of the controller's character.
  engine::BoxCollider& Zone(CustomController& controller, float ahead, float depth) {
    engine::SceneObject& zone = rt.CreateObject("Forward");
    zone.transform().SetParent(&controller.transform(), false);
    zone.transform().SetLocalPosition({0, 1, ahead});
    auto& box = zone.AddComponent<engine::BoxCollider>(engine::Vec3{1, 2, depth});
    box.SetIsTrigger(true);
    zone.AddComponent<CollisionMemoryScript>();
    controller.forwardCollider = &box;
    return box;
  }
  // The enemy's zone reaches `reach` ahead of it.
  template <class Controller = CustomController>
  EnemyCharacter& Enemy(const std::string& name, engine::Vec3 at, float yaw = 180.0f, bool friendly = false,
                        float reach = 2.0f, float height = 2.0f, float width = 1.0f) {
    EnemyCharacter& e =
        scene.AddEnemy<EnemyCharacter, Controller>(name, 1000, [&](EnemyCharacter& enemy, EnemyStats&) {
          enemy.transform().SetPosition(at);
          enemy.transform().SetEulerAngles({0.0f, yaw, 0.0f});
          enemy.friendly = friendly;
        });
    e.controller->characterCollider = &Body(e, width, height);
    const float depth = reach >= 1.0f ? 1.0f : 0.1f;
    Zone(*e.controller, reach - depth / 2.0f, depth);
    return e;
  }
  engine::BoxCollider& Wall(engine::Vec3 center, engine::Vec3 size, const std::string& name = "wall") {
    engine::SceneObject& o = rt.CreateObject(name);
    o.SetLayer(Layer(Layers::DUNGEON_WALL));
    o.transform().SetPosition(center);
    return o.AddComponent<engine::BoxCollider>(size);
  }
  ContainerDestructable& Crate(engine::Vec3 center, engine::Vec3 size = {1, 1, 1}) {
    engine::SceneObject& o = rt.CreateObject("Crate");
    o.SetLayer(Layer(Layers::HITBOX));
    o.transform().SetPosition(center);
    o.AddComponent<engine::BoxCollider>(size);
    return o.AddComponent<ContainerDestructable>();
  }
  void Settle() { rt.StepFrames(2, 0.02f); }
};

}  // namespace game::test
