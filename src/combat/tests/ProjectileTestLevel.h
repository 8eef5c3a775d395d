#pragma once
// A hall for the projectile tests: the character level's grid and walls, characters with hit
// boxes on the character layer, crates that count their hits, and projectiles made as an action
// makes them (an object with a trigger volume, its shooter and a copy of the attack), stepped in
// frames of 1/60 s.
#include <memory>
#include <string>
#include <vector>

#include "characters/tests/CharacterTestLevel.h"
#include "combat/CustomProjectile.h"
#include "foundation/CustomUtils.h"
#include "types/Layers.h"
#include "world/AbstractDestructable.h"

namespace game::test {

inline constexpr float kProjectileFrame = 1.0f / 60.0f;

// Hits are recorded, not resolved, so amounts and bonuses read plainly.
class TargetEnemy : public EnemyCharacter {
 public:
  struct Received {
    float amount;
    std::int32_t bonus;
    AttackType type;
  };
  std::vector<Received> received;
  AttackResult ReceiveDamage(CustomCharacter* /*attacker*/, float amount, std::int32_t bonus, bool /*canCrit*/,
                             std::int32_t /*critBonus*/, AttackType type, AttackDamageType /*damageType*/,
                             const CustomAttack* /*attack*/, HitEffectType /*hitEffectType*/) override {
    received.push_back({amount, bonus, type});
    return AttackResult::HIT;
  }
};

class TestCrate : public ContainerDestructable {
 public:
  int hits = 0;
  void Damage(engine::Transform*, CustomCharacter*, HitEffectType) override { ++hits; }
};

class ProjectileLevel : public CharacterLevel {
 public:
  explicit ProjectileLevel(const std::string& picture = kOpenHall) : CharacterLevel(picture) {}

  // A hall of 6 x 14 floor cells inside walls.
  static constexpr const char* kOpenHall =
      "################\n"
      "#..............#\n"
      "#..............#\n"
      "#..............#\n"
      "#..............#\n"
      "#..............#\n"
      "#..............#\n"
      "################\n";

  // A 1 x 2 x 1 hit box on the character layer: a trigger, so bodies fly into it.
  static engine::Collider& AddHitbox(CustomCharacter& character) {
    engine::SceneObject& box = engine::Runtime::Current().CreateObject(character.name + " hitbox");
    box.SetLayer(engine::LayerMask::NameToLayer(Layers::HITBOX));
    box.transform().SetParent(&character.transform(), false);
    auto& collider = box.AddComponent<engine::BoxCollider>(engine::Vec3{1, 2, 1}, engine::Vec3{0, 1, 0});
    collider.SetIsTrigger(true);
    return collider;
  }

  template <class Enemy = TargetEnemy>
  Enemy& AddTarget(const std::string& name, engine::Vec3 at, float yaw = 0.0f, bool hitbox = true) {
    engine::SceneObject& o = rt.CreateObject(name);
    o.SetActive(false);
    o.transform().SetPosition(at);
    o.transform().SetLocalEulerAngles({0, yaw, 0});
    auto& enemy = o.AddComponent<Enemy>();
    enemy.name = name;
    auto& ai = o.AddComponent<IdleEnemyAI>();
    ai.character = &enemy;
    enemy.controller = &ai;
    enemy.model = &o.AddComponent<CharacterModel>();
    o.SetActive(true);
    enemy.SetSpawnPosition(1);
    if (hitbox) AddHitbox(enemy);
    return enemy;
  }

  TestCrate& AddCrate(engine::Vec3 at) {
    engine::SceneObject& o = rt.CreateObject("crate");
    o.SetLayer(engine::LayerMask::NameToLayer(Layers::HITBOX));  // where hits and sweeps find it
    o.transform().SetPosition(at);
    o.AddComponent<engine::BoxCollider>(engine::Vec3{1, 1, 1}, engine::Vec3{0, 0.5f, 0});
    return o.AddComponent<TestCrate>();
  }

  // A projectile or spell of the kind at `at` flying along yaw, with a 0.4 m trigger volume.
  template <class Kind>
  Kind& Launch(CustomCharacter* shooter, engine::Vec3 at, float yaw, std::int32_t damagePercentage = 100) {
    engine::SceneObject& o = rt.CreateObject("projectile");
    o.transform().SetPosition(at);
    o.transform().SetLocalEulerAngles({0, yaw, 0});
    auto& volume = o.AddComponent<engine::BoxCollider>(engine::Vec3{0.4f, 0.4f, 0.4f}, engine::Vec3{});
    volume.SetIsTrigger(true);
    Kind& p = o.AddComponent<Kind>();
    p.sourceCharacter = shooter;
    auto attack = std::make_shared<CustomAttack>();
    attack->damagePercentage = damagePercentage;
    attack->attackType = AttackType::RANGED_PROJECTILE;
    p.attack = attack;
    if constexpr (requires { p.expireTimeAfterCollision; }) p.expireTimeAfterCollision = 0.0f;
    CustomUtils::IgnoreFriendlyCollisions(&o, shooter);
    return p;
  }

  void Frames(int n) { rt.StepFrames(n, kProjectileFrame); }
};

// The projectile has ended: its DestroyProjectile ran, or the engine has already freed its object
// (read through a reference taken while it flew, never through the freed projectile).
template <class Kind>
bool Ended(const engine::Ref<Kind>& projectile) {
  return !projectile || projectile->destroyCalled;
}

}  // namespace game::test
