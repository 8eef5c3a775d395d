#pragma once
// A hall for the skill action tests: the projectile hall's grid, walls, targets and crates, and a
// class hero with its controller, equipment, skill tree and stats standing on a cell, whose
// skills are learned at a rank and started as the HUD starts them.
#include <cmath>
#include <string>

#include "combat/CustomAction.h"
#include "combat/CustomEffect.h"
#include "combat/MageCharacter.h"
#include "combat/RangerCharacter.h"
#include "combat/WardenCharacter.h"
#include "combat/tests/ProjectileTestLevel.h"
#include "items/PlayerEquipment.h"
#include "stats/Energy.h"
#include "stats/Health.h"
#include "stats/PlayerStats.h"
#include "stats/tests/StatTestScene.h"

namespace game::test {

class SkillActionLevel : public ProjectileLevel {
 public:
  explicit SkillActionLevel(const std::string& picture = kOpenHall) : ProjectileLevel(picture) {}

  template <class Hero, class Controller = PlayerController>
  Hero& AddClassHero(engine::Vec3 at, float yaw = 0.0f) {
    engine::SceneObject& o = rt.CreateObject("Hero");
    o.SetTag("Player");
    o.transform().SetPosition(at);
    o.transform().SetLocalEulerAngles({0, yaw, 0});
    Hero& hero = o.AddComponent<Hero>();
    hero.name = "Hero";
    auto& controller = o.AddComponent<Controller>();
    controller.controls = &o.AddComponent<PlayerControls>();
    controller.controls->controlScheme = ControlScheme::BUTTONS_STRAFING_LEFT;
    hero.controller = &controller;
    hero.equipment = &o.AddComponent<PlayerEquipment>();
    hero.skills = &o.AddComponent<typename SkillTreeOf<Hero>::type>();
    hero.model = &o.AddComponent<PlayerModel>();
    o.AddComponent<PlayerStats>();
    registry->friendlyCharacters.emplace_back(&hero);
    hero.SetSpawnPosition(1);
    return hero;
  }

  // A learned skill on its own object under the hero, with its action initialised as the skill
  // does when it starts.
  template <class S, class Action>
  Action& AddSkillAction(PlayerCharacter& hero, Skill id, int rank, float duration = 0.0f, int energy = 0) {
    engine::SceneObject& o = rt.CreateObject(std::string("skill ") + std::to_string(static_cast<int>(id)));
    o.transform().SetParent(&hero.transform(), false);
    S& skill = o.AddComponent<S>();
    skill.id = id;
    skill.rank = rank;
    skill.unlocked = rank > 0;
    skill.duration = duration;
    skill.energyRequired = energy;
    skill.cooldown = 5.0f;
    hero.skills->skills.emplace_back(&skill);
    Action& action = o.AddComponent<Action>();
    skill.action = &action;
    action.Init(&skill, &hero);
    return action;
  }

  // Uses the skill as the HUD button does: possible, started, then on cooldown.
  static bool Use(CustomAction& action) {
    CustomSkill* skill = action.skill.Get();
    if (!action.ActionPossible() || !action.StartAction()) return false;
    if (skill) skill->SetOnCooldown();
    return true;
  }

  static Energy& EnergyOf(PlayerCharacter& hero) { return *hero.Stats()->EnergyStat(); }
  static Health& HealthOf(CustomCharacter& character) { return *character.Stats()->HealthStat(); }

  // Steps whole frames until at least `seconds` of game time passed.
  void Seconds(float seconds) { Frames(static_cast<int>(std::ceil(seconds / kProjectileFrame - 1e-3f))); }
};

}  // namespace game::test
