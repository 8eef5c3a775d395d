#pragma once
// A small gameplay scene for the stat tests: the character registry, a hero of a chosen class with
// its controller, equipment, skill tree and stats, and enemies built from their settings.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/PlayerModel.h"
#include "combat/FrostStateScript.h"
#include "combat/MageCharacter.h"
#include "combat/RangerCharacter.h"
#include "combat/WardenCharacter.h"
#include "engine/Engine.h"
#include "enemies/EnemyCharacter.h"
#include "foundation/Probability.h"
#include "items/PlayerEquipment.h"
#include "player/PlayerController.h"
#include "stats/PlayerStats.h"

namespace game::test {

template <class Hero>
struct SkillTreeOf;
template <>
struct SkillTreeOf<WardenCharacter> {
  using type = WardenSkills;
};
template <>
struct SkillTreeOf<RangerCharacter> {
  using type = RangerSkills;
};
template <>
struct SkillTreeOf<MageCharacter> {
  using type = MageSkills;
};

// Seeds the shared generator so that the next percent rolls come out as listed
// ({chance, success}); found by trying seeds, so the tests never restate the roll itself.
inline void SeedRolls(const std::vector<std::pair<int, bool>>& rolls) {
  for (int seed = 1; seed < 1000000; ++seed) {
    Probability::rnd().SetSeed(seed);
    bool match = true;
    for (const auto& [chance, success] : rolls)
      if (Probability::Roll(chance) != success) {
        match = false;
        break;
      }
    if (match) {
      Probability::rnd().SetSeed(seed);
      return;
    }
  }
  throw std::runtime_error("no seed gives the wanted rolls");
}

// A data folder of its own, so preference entries never leak from one test into another.
class ScratchData {
 public:
  ScratchData() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("stats-tests-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchData() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  engine::RuntimeOptions Options() const {
    engine::RuntimeOptions options;
    options.persistentDataPath = path_.string();
    return options;
  }

 private:
  std::filesystem::path path_;
};

class StatScene {
 public:
  ScratchData data;
  engine::Runtime rt{data.Options()};
  CharacterManager* manager = nullptr;

  StatScene() { manager = &rt.CreateObject("CharacterManager").AddComponent<CharacterManager>(); }

  template <class Hero>
  Hero& AddHero(const std::string& name = "Hero") {
    engine::SceneObject& object = rt.CreateObject(name);
    object.SetTag("Player");
    Hero& hero = object.AddComponent<Hero>();
    hero.name = name;
    hero.controller = &object.AddComponent<PlayerController>();
    hero.equipment = &object.AddComponent<PlayerEquipment>();
    hero.skills = &object.AddComponent<typename SkillTreeOf<Hero>::type>();
    hero.model = &object.AddComponent<PlayerModel>();
    object.AddComponent<PlayerStats>();
    return hero;
  }

  // A learned skill of the hero's tree.
  template <class S>
  S& AddSkill(PlayerCharacter& hero, Skill id, int rank, float duration = 0.0f) {
    S& skill = hero.sceneObject().AddComponent<S>();
    skill.id = id;
    skill.rank = rank;
    skill.unlocked = rank > 0;
    skill.duration = duration;
    hero.skills->skills.emplace_back(&skill);
    return skill;
  }

  // An enemy built from its settings before it wakes, as a placed template would be.
  template <class Enemy = EnemyCharacter, class Controller = CustomController>
  Enemy& AddEnemy(const std::string& name, int health,
                  const std::function<void(EnemyCharacter&, EnemyStats&)>& settings = {}) {
    engine::SceneObject& object = rt.CreateObject(name);
    object.SetActive(false);
    Enemy& enemy = object.AddComponent<Enemy>();
    enemy.name = name;
    Controller& controller = object.AddComponent<Controller>();
    controller.character = &enemy;
    enemy.controller = &controller;
    // A model with a wound trigger and a frost visual, so stuns and freezes take hold.
    enemy.model = &object.AddComponent<CharacterModel>();
    engine::SceneObject& frost = rt.CreateObject(name + " frost");
    frost.transform().SetParent(&object.transform());
    enemy.frostScript = &frost.AddComponent<FrostStateScript>();
    EnemyStats& stats = object.AddComponent<EnemyStats>();
    stats.health = health;
    stats.magicResistance = 25;
    if (settings) settings(enemy, stats);
    object.SetActive(true);
    return enemy;
  }

  static std::shared_ptr<CustomEquipment> EnchantedWith(CustomItemEffect effect, CustomSlotType slot) {
    auto item = std::make_shared<CustomEquipment>();
    item->slotType = slot;
    item->enchantItem = std::make_shared<CustomEnchantScroll>();
    item->enchantItem->itemEffect = effect;
    return item;
  }

  static std::shared_ptr<CustomWeapon> Weapon(CustomSlotType slot, bool twoHanded, int lifesteal = 0) {
    auto weapon = std::make_shared<CustomWeapon>();
    weapon->slotType = slot;
    weapon->twoHanded = twoHanded;
    weapon->lifesteal = lifesteal;
    return weapon;
  }
};

}  // namespace game::test
