#pragma once
// A grid level for the class tests: the stat scene's registry and class heroes, a cell grid drawn
// as text with its walls on the dungeon layer, and enemies whose decisions do not run, placed on
// cells. Frames are 1/60 s on the manual clock.
#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterModel.h"
#include "combat/CustomAttack.h"
#include "dungeon/AsciiGrid.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyAIController.h"
#include "player/PlayerControls.h"
#include "stats/tests/StatTestScene.h"
#include "types/ControlScheme.h"
#include "types/Layers.h"

namespace game::test {

// An enemy controller that only stands there.
class StandingEnemyAI : public EnemyAIController {
 protected:
  void LateUpdate() override {}
};

// An enemy that records every hit it takes, with the attack's interrupt flag as it was then.
class HitRecordingEnemy : public EnemyCharacter {
 public:
  struct Received {
    float amount;
    std::int32_t bonus;
    bool interrupts;
    Skill skill;
    std::int32_t damagePercentage;
    float time;
  };
  std::vector<Received> received;

  AttackResult ReceiveDamage(CustomCharacter* /*attacker*/, float amount, std::int32_t bonus, bool /*canCrit*/,
                             std::int32_t /*critBonus*/, AttackType /*type*/, AttackDamageType /*damageType*/,
                             const CustomAttack* attack, HitEffectType /*hitEffectType*/) override {
    received.push_back({amount, bonus, attack && attack->interrupts, attack ? attack->skill : Skill::NONE,
                        attack ? attack->damagePercentage : 0, engine::Time::time()});
    return AttackResult::HIT;
  }
};

class ClassLevel : public StatScene {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;
  DataModel* grid = nullptr;
  AsciiGrid::Blocker blocker;
  AsciiGrid::Marks marks;

  // Line i is column x = i (world x = 2i), character j row y = j (world z = 2j).
  explicit ClassLevel(const std::string& picture) {
    grid = &rt.CreateObject("grid").AddComponent<DataModel>();
    marks = AsciiGrid::Load(*grid, picture, &blocker);
    for (engine::Vec3 at : AsciiGrid::WallCentres(picture)) {
      engine::SceneObject& o = rt.CreateObject("wall");
      o.SetLayer(engine::LayerMask::NameToLayer(Layers::DUNGEON));
      o.transform().SetPosition(at);
      o.AddComponent<engine::BoxCollider>(engine::Vec3{2, 4, 2}, engine::Vec3{0, 2, 0});
    }
  }

  engine::Vec3 Mark(char letter, int n = 0) const { return marks.cells.at(letter).at(n)->GetPos(); }

  // A class hero with its controller of choice and an input wrapper on a grid scheme, placed on a
  // cell; yaw 0 faces EAST (+z).
  template <class Hero, class Controller = PlayerController>
  Hero& AddClassHero(engine::Vec3 at, float yaw = 0.0f,
                     ControlScheme scheme = ControlScheme::BUTTONS_STRAFING_BOTTOM) {
    engine::SceneObject& o = rt.CreateObject("Hero");
    o.SetTag("Player");
    o.transform().SetPosition(at);
    o.transform().SetLocalEulerAngles({0, yaw, 0});
    Hero& hero = o.AddComponent<Hero>();
    hero.name = "Hero";
    hero.equipment = &o.AddComponent<PlayerEquipment>();
    hero.skills = &o.AddComponent<typename SkillTreeOf<Hero>::type>();
    hero.model = &o.AddComponent<PlayerModel>();
    o.AddComponent<PlayerStats>();
    auto& controls = o.AddComponent<PlayerControls>();
    controls.controlScheme = scheme;
    controls.player = &hero;
    auto& controller = o.AddComponent<Controller>();
    controller.controls = &controls;
    controller.character = &hero;
    hero.controller = &controller;
    manager->friendlyCharacters.emplace_back(&hero);
    hero.SetSpawnPosition(1);
    auto attack = std::make_shared<CustomAttack>();
    attack->skill = Skill::BASIC_ATTACK;
    hero.usedAttack = attack;
    return hero;
  }

  template <class Enemy = HitRecordingEnemy>
  Enemy& AddGridEnemy(const std::string& name, engine::Vec3 at, int health = 1000) {
    Enemy& enemy = AddEnemy<Enemy, StandingEnemyAI>(name, health, [at](EnemyCharacter& e, EnemyStats&) {
      e.transform().SetPosition(at);
    });
    enemy.SetSpawnPosition(1);
    manager->enemyCharacters.emplace_back(&enemy);
    return enemy;
  }

  template <class Controller = PlayerController>
  static Controller& ControllerOf(PlayerCharacter& hero) {
    return *static_cast<Controller*>(hero.controller.Get());
  }

  void Frames(int n) { rt.StepFrames(n, kFrame); }
};

}  // namespace game::test
