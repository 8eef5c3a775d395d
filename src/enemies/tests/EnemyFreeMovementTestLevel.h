#pragma once
// Monsters and a hero under free movement (control scheme 8) on the enemy test level: bodies on
// the hit-box layer and forward hit zones, so that the melee reach, the sight lines and the route
// searches see them as the game does. A zone reaching 2 units ahead lets a monster hit from each
// of the eight cells around its target and from no farther cell.
#include <string>

#include "enemies/tests/EnemyAbilityTestLevel.h"
#include "foundation/CollisionMemoryScript.h"

namespace game::test {

class FreeLevel : public AbilityLevel {
 public:
  explicit FreeLevel(const std::string& picture) : AbilityLevel(picture) {}

  PlayerCharacter& FreeHero(const Cell* cell, float yaw = 0.0f) {
    PlayerCharacter& hero = AddHero(Pos(cell), yaw, ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
    hero.controller->characterCollider = &Body(hero);
    // The basic melee reach is mutual: the hero's own zone counts too.
    Zone(*hero.controller);
    return hero;
  }
  // A melee monster whose decisions run (the enemy controller unless a test brings its own).
  template <class Controller = EnemyAIController>
  EnemyCharacter& Melee(const std::string& name, const Cell* cell, float yaw = 0.0f) {
    EnemyCharacter& enemy = AddEnemy<Controller>(name, Pos(cell), yaw);
    Equip(enemy);
    return enemy;
  }
  // A body and a forward zone for a monster made elsewhere (a caster).
  void Equip(EnemyCharacter& enemy) {
    enemy.controller->characterCollider = &Body(enemy);
    Zone(*enemy.controller);
  }

  // A 1 x 2 x 1 box standing on the character's feet.
  engine::BoxCollider& Body(CustomCharacter& c) {
    engine::SceneObject& body = rt.CreateObject(c.name + " body");
    body.transform().SetParent(&c.transform(), false);
    body.SetLayer(engine::LayerMask::NameToLayer(Layers::HITBOX));
    return body.AddComponent<engine::BoxCollider>(engine::Vec3{1, 2, 1}, engine::Vec3{0, 1, 0});
  }
  // A trigger box 1 deep whose far face lies 2 units ahead.
  engine::BoxCollider& Zone(CustomController& controller) {
    engine::SceneObject& zone = rt.CreateObject("Forward");
    zone.transform().SetParent(&controller.transform(), false);
    zone.transform().SetLocalPosition({0, 1, 1.5f});
    auto& box = zone.AddComponent<engine::BoxCollider>(engine::Vec3{1, 2, 1});
    box.SetIsTrigger(true);
    zone.AddComponent<CollisionMemoryScript>();
    controller.forwardCollider = &box;
    return box;
  }

  static CellPtr CellOf(CustomCharacter& c) { return c.GetCellPosition(); }
};

}  // namespace game::test
