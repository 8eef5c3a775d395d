#pragma once
// The projectile hall with a hero of a class who shoots as the game's hero does: a model child
// carrying the bow or the wand, projectiles held in hand before the hero's face, a grid control
// scheme, the class's skill tree and stats, and targets that record what reached them.
#include <memory>
#include <string>
#include <vector>

#include "combat/ArrowKinds.h"
#include "combat/tests/ProjectileTestLevel.h"
#include "items/PlayerEquipment.h"
#include "stats/CharacterStats.h"
#include "stats/Energy.h"
#include "stats/PlayerStats.h"
#include "stats/tests/StatTestScene.h"

namespace game::test {

// Records the attack's percentage and the bonus of each hit; every hit lands.
class ShotTarget : public EnemyCharacter {
 public:
  struct Received {
    std::int32_t percentage;
    std::int32_t bonus;
    AttackType type;
    AttackDamageType damageType;
  };
  std::vector<Received> received;
  AttackResult ReceiveDamage(CustomCharacter* /*attacker*/, float /*amount*/, std::int32_t bonus, bool /*canCrit*/,
                             std::int32_t /*critBonus*/, AttackType type, AttackDamageType damageType,
                             const CustomAttack* attack, HitEffectType /*hitEffectType*/) override {
    received.push_back({attack ? attack->damagePercentage : -1, bonus, type, damageType});
    return AttackResult::HIT;
  }
};

template <class Hero, class Controller = PlayerController>
class RangedShotLevel : public ProjectileLevel {
 public:
  Hero* hero = nullptr;
  Controller* controller = nullptr;
  PlayerControls* controls = nullptr;
  CharacterModel* model = nullptr;
  engine::SceneObject* hand = nullptr;

  explicit RangedShotLevel(const std::string& picture = kOpenHall) : ProjectileLevel(picture) {
    engine::SceneObject& o = rt.CreateObject("Hero");
    o.SetTag("Player");
    o.transform().SetPosition({6, 0, 2});
    hero = &o.AddComponent<Hero>();
    hero->name = "Hero";
    engine::SceneObject& m = rt.CreateObject("model");
    m.transform().SetParent(&o.transform(), false);
    model = &m.AddComponent<PlayerModel>();
    hero->model = model;
    hero->equipment = &o.AddComponent<PlayerEquipment>();
    hero->skills = &o.AddComponent<typename SkillTreeOf<Hero>::type>();
    o.AddComponent<PlayerStats>();
    controls = &o.AddComponent<PlayerControls>();
    controls->controlScheme = ControlScheme::BUTTONS_STRAFING_BOTTOM;
    controls->player = hero;
    controller = &o.AddComponent<Controller>();
    controller->controls = controls;
    controller->character = hero;
    hero->controller = controller;
    registry->friendlyCharacters.emplace_back(hero);
    hero->SetSpawnPosition(1);
    // The test holds the inputs itself: the frame of the controller and its wrapper do not run.
    controller->SetEnabled(false);
    controls->SetEnabled(false);
    hand = &rt.CreateObject("hand");
    hand->transform().SetParent(&o.transform(), false);
    hand->transform().SetLocalPosition({0, 1, 0.6f});
  }

  Energy& HeroEnergy() { return *hero->Stats()->EnergyStat(); }
  void SetEnergy(int max) {
    HeroEnergy().SetStatBaseValue(max);
    HeroEnergy().SetStatCurrentValue(max);
  }

  // A learned skill of the hero's tree.
  template <class S>
  S& Learn(Skill id, int rank) {
    S& skill = hero->sceneObject().template AddComponent<S>();
    skill.id = id;
    skill.rank = rank;
    skill.unlocked = true;
    hero->skills->skills.emplace_back(&skill);
    return skill;
  }

  // The hero's current attack as the controller's ranged start leaves it.
  void UseAttack(Skill skill, float castTime = 0.0f) {
    auto attack = std::make_shared<CustomAttack>();
    attack->skill = skill;
    attack->name = "Basic Ranged Attack";
    attack->attackType = AttackType::RANGED_PROJECTILE;
    attack->castTime = castTime;
    hero->usedAttack = attack;
    hero->rangedAttackStarted = true;
  }
  void Hold(bool held) {
    controls->rangedAttackActionPressed = held;
    controller->OnRangedAttackPressChanged.Raise(controller);
  }

  // A projectile held in hand: inactive, a solid shaft and a trigger tip, facing the hero's way.
  template <class Kind>
  Kind& InHand(const std::string& name) {
    engine::SceneObject& o = rt.CreateObject(name);
    o.transform().SetParent(&hand->transform(), false);
    o.AddComponent<engine::BoxCollider>(engine::Vec3{0.1f, 0.1f, 0.8f}).SetEnabled(false);
    auto& tip = o.AddComponent<engine::BoxCollider>(engine::Vec3{0.2f, 0.2f, 0.2f}, engine::Vec3{0, 0, 0.4f});
    tip.SetIsTrigger(true);
    Kind& kind = o.template AddComponent<Kind>();
    o.SetActive(false);
    return kind;
  }

  template <class Enemy = ShotTarget>
  Enemy& Target(const std::string& name, engine::Vec3 at) {
    Enemy& enemy = AddTarget<Enemy>(name, at);
    engine::SceneObject& spot = rt.CreateObject("spot");
    spot.SetTag("ArrowHitspot");
    spot.transform().SetParent(&enemy.transform(), false);
    return enemy;
  }

  // A container on the level-geometry layers, as the level's containers stand.
  TestCrate& LevelCrate(engine::Vec3 at) {
    TestCrate& crate = AddCrate(at);
    crate.sceneObject().SetLayer(engine::LayerMask::NameToLayer(Layers::DUNGEON));
    return crate;
  }

  template <class Pred>
  int FramesUntil(Pred pred, int limit = 600) {
    int n = 0;
    while (!pred() && n < limit) {
      Frames(1);
      ++n;
    }
    return n;
  }
};

}  // namespace game::test
