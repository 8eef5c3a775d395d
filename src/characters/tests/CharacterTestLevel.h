#pragma once
// A small level for the character tests: the registry, a grid drawn as text with its walls as
// boxes on the dungeon layer, a hero and enemies placed on cells and spawned there.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/AsciiGrid.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "engine/Engine.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "types/ControlScheme.h"
#include "types/Layers.h"

namespace game::test {

// A hall of 4 x 12 floor cells inside walls. Column x runs down (world x = 2x), row y across
// (world z = 2y); a wall stands at cell (2, 3).
inline constexpr const char* kHall =
    "##############\n"
    "#............#\n"
    "#..#.........#\n"
    "#............#\n"
    "#............#\n"
    "##############\n";

// An enemy controller whose decisions do not run, so that a test alone changes its state.
class IdleEnemyAI : public EnemyAIController {
 protected:
  void LateUpdate() override {}
};

class CharacterLevel {
 public:
  engine::Runtime rt;
  CharacterManager* registry = nullptr;
  DataModel* grid = nullptr;
  AsciiGrid::Blocker blocker;
  AsciiGrid::Marks marks;

  // Line i is column x = i (world x = 2i), character j row y = j (world z = 2j).
  // Options let a test bring its own clock.
  explicit CharacterLevel(const std::string& picture, engine::RuntimeOptions options = {}) : rt(std::move(options)) {
    registry = &rt.CreateObject("CharacterManager").AddComponent<CharacterManager>();
    grid = &rt.CreateObject("grid").AddComponent<DataModel>();
    marks = AsciiGrid::Load(*grid, picture, &blocker);
    for (engine::Vec3 at : AsciiGrid::WallCentres(picture)) Wall(at);
  }

  // A 2 x 4 x 2 wall block centred on the cell.
  void Wall(engine::Vec3 at) {
    engine::SceneObject& o = rt.CreateObject("wall");
    o.SetLayer(engine::LayerMask::NameToLayer(Layers::DUNGEON));
    o.transform().SetPosition(at);
    o.AddComponent<engine::BoxCollider>(engine::Vec3{2, 4, 2}, engine::Vec3{0, 2, 0});
  }

  static engine::Vec3 At(const Cell* cell) { return cell->GetPos(); }

  // With a control scheme the hero gets its controller and input wrapper before it spawns.
  PlayerCharacter& AddHero(engine::Vec3 at, float yaw = 0.0f, std::optional<ControlScheme> scheme = std::nullopt) {
    engine::SceneObject& o = rt.CreateObject("Hero");
    o.SetTag("Player");
    o.transform().SetPosition(at);
    o.transform().SetLocalEulerAngles({0, yaw, 0});
    auto& hero = o.AddComponent<PlayerCharacter>();
    hero.name = "Hero";
    hero.model = &o.AddComponent<CharacterModel>();
    if (scheme) {
      auto& controller = o.AddComponent<PlayerController>();
      controller.controls = &o.AddComponent<PlayerControls>();
      controller.controls->controlScheme = *scheme;
      hero.controller = &controller;
    }
    registry->friendlyCharacters.emplace_back(&hero);
    hero.SetSpawnPosition(1);
    return hero;
  }

  // The controller is an enemy controller unless a test brings its own.
  template <class Controller = EnemyAIController>
  EnemyCharacter& AddEnemy(const std::string& name, engine::Vec3 at, float yaw = 0.0f, bool friendly = false) {
    engine::SceneObject& o = rt.CreateObject(name);
    o.SetActive(false);
    o.transform().SetPosition(at);
    o.transform().SetLocalEulerAngles({0, yaw, 0});
    auto& enemy = o.AddComponent<EnemyCharacter>();
    enemy.name = name;
    enemy.friendly = friendly;
    auto& ai = o.AddComponent<Controller>();
    ai.character = &enemy;
    enemy.controller = &ai;
    enemy.model = &o.AddComponent<CharacterModel>();
    o.SetActive(true);
    enemy.SetSpawnPosition(1);
    return enemy;
  }

  static EnemyAIController& Ai(EnemyCharacter& enemy) { return *static_cast<EnemyAIController*>(enemy.controller.Get()); }
};

// Tests on the hall.
class HallTest : public testing::Test {
 protected:
  CharacterLevel level{kHall};
  Cell* CellAt(engine::Vec3 p) { return level.grid->GetCellAtPosition(p); }
};

}  // namespace game::test
