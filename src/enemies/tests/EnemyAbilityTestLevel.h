#pragma once
// Monsters with stats, an animator whose triggers the test names and ability components, on the
// enemy test level. Their decisions run only where a test asks for them.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "combat/CustomAttack.h"
#include "enemies/EnemyAbilityComponents.h"
#include "enemies/EnemyStats.h"
#include "enemies/tests/EnemyTestLevel.h"
#include "engine/animation/Animator.h"
#include "stats/CharacterStats.h"

namespace game::test {

// An attack whose animation trigger is its name.
inline std::shared_ptr<CustomAttack> NamedAttack(const std::string& name) {
  auto attack = std::make_shared<CustomAttack>();
  attack->name = name;
  attack->animationTrigger = name;
  return attack;
}

class AbilityLevel : public EnemyLevel {
 public:
  // The free-movement links let the retreat's eight-way search pass.
  explicit AbilityLevel(const std::string& picture) : EnemyLevel(picture) { grid->BuildSchemeEightConnections(); }

  // A monster whose animator has the named triggers (each from any state to a state of its
  // name); `setup` adds components before it starts. With the default controller its decisions
  // do not run.
  template <class Controller = IdleEnemyAI, class Character = EnemyCharacter>
  Character& Caster(const std::string& name, const Cell* cell, float yaw, const std::vector<std::string>& triggers,
                    const std::type_identity_t<std::function<void(engine::SceneObject&, Character&)>>& setup = {},
                    int health = 100) {
    engine::SceneObject& o = rt.CreateObject(name);
    o.SetActive(false);
    o.transform().SetPosition(Pos(cell));
    o.transform().SetLocalEulerAngles({0, yaw, 0});
    auto& enemy = o.AddComponent<Character>();
    enemy.name = name;
    auto& ai = o.AddComponent<Controller>();
    ai.character = &enemy;
    enemy.controller = &ai;
    auto controller = engine::AnimatorController::Create(name + "Animator");
    controller->AddState("Idle");
    for (const std::string& trigger : triggers) {
      controller->AddTrigger(trigger);
      controller->AddState(trigger);
      controller->layer(0).AddAnyStateTransition(trigger).OnTrigger(trigger);
    }
    auto& animator = o.AddComponent<engine::Animator>(controller);
    auto& model = o.AddComponent<CharacterModel>();
    model.animator = &animator;
    enemy.model = &model;
    auto& stats = o.AddComponent<EnemyStats>();
    stats.health = health;
    enemy.stats = &stats;
    if (setup) setup(o, enemy);
    o.SetActive(true);
    enemy.SetSpawnPosition(1);
    Frame();
    ai.CollectAbilityComponents();
    return enemy;
  }

  template <class Action>
  static Action& AddAction(engine::SceneObject& o, const std::string& attackName, float refresh = 5.0f) {
    auto& action = o.AddComponent<Action>();
    action.attack = NamedAttack(attackName);
    action.minimumRefreshTime = refresh;
    return action;
  }

  static void SetHealth(EnemyCharacter& enemy, float current) {
    enemy.Stats()->HealthStat()->SetStatCurrentValue(current);
  }
};

}  // namespace game::test
