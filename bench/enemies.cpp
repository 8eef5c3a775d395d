// One frame of a floor with 40 enemies deciding and moving on the grid around a hero, beside the
// same frame with the enemies' controllers switched off (the characters, their routines and the
// rest of the frame stay) in the same run. The hero walks a square of cells, so the pursuers
// keep routing; the rest patrol. Goal: the frame's game logic within 0.3 ms. The same floor runs
// again with the hero under control scheme 8, where the enemies step in eight directions with
// bodies, reservations and the hero's predicted contact. A third run puts the HUD over the fight
// (six skill buttons, the bars, counters, quest and bag buttons, following the hero's events)
// beside the same floor without it. Goal: the HUD's own share within 0.05 ms of a frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "SideBySide.h"
#include "characters/CharacterManager.h"
#include "combat/CustomSkill.h"
#include "combat/HeroSkillTrees.h"
#include "combat/PlayerSkills.h"
#include "characters/CharacterModel.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/AsciiGrid.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "engine/Engine.h"
#include "foundation/Probability.h"
#include "items/PlayerEquipment.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "ui/screens/hud/HudLayout.h"
#include "stats/Health.h"
#include "stats/PlayerStats.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/hud/UIButtonAction.h"
#include "types/ControlScheme.h"
#include "types/Layers.h"

namespace {

using namespace game;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kEnemies = 40;

// A hall of 30 by 30 cells with pillars every sixth cell, so routes bend and sight is cut.
std::string Hall() {
  std::string picture;
  for (int x = 0; x < 32; ++x) {
    for (int y = 0; y < 32; ++y) {
      const bool edge = x == 0 || y == 0 || x == 31 || y == 31;
      const bool pillar = x % 6 == 3 && y % 6 == 3;
      picture += edge || pillar ? '#' : '.';
    }
    picture += '\n';
  }
  return picture;
}

class Floor {
 public:
  engine::Runtime rt;
  DataModel* grid = nullptr;
  AsciiGrid::Blocker blocker;
  PlayerCharacter* hero = nullptr;
  std::vector<EnemyAIController*> controllers;
  std::vector<Cell*> heroRound;
  int frame = 0;

  // `fullHero`: a Warden with statistics, equipment and a skill tree whose first five skills are
  // learned and slotted, as the HUD needs.
  explicit Floor(bool schemeEight = false, bool fullHero = false) {
    Probability::rnd().SetSeed(11);
    rt.CreateObject("CharacterManager").AddComponent<CharacterManager>();
    grid = &rt.CreateObject("grid").AddComponent<DataModel>();
    const std::string picture = Hall();
    AsciiGrid::Load(*grid, picture, &blocker);
    if (schemeEight) AsciiGrid::LinkOpenNeighbours(*grid);
    for (engine::Vec3 at : AsciiGrid::WallCentres(picture)) Wall(at);
    engine::SceneObject& h = rt.CreateObject("Hero");
    h.SetTag("Player");
    h.transform().SetPosition(grid->CellAt(15, 15)->GetPos());
    hero = &h.AddComponent<PlayerCharacter>();
    hero->model = &h.AddComponent<CharacterModel>();
    if (fullHero) EquipHero(h);
    if (schemeEight) {
      auto& controller = h.AddComponent<PlayerController>();
      controller.controls = &h.AddComponent<PlayerControls>();
      controller.controls->controlScheme = ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
      hero->controller = &controller;
      controller.characterCollider = &Body(h);
    }
    CharacterManager::Instance().friendlyCharacters.emplace_back(hero);
    hero->SetSpawnPosition(1);
    for (int i = 0; i < 4; ++i) heroRound.push_back(grid->CellAt(i < 2 ? 14 : 16, i == 0 || i == 3 ? 14 : 16));
    // Enemies on a ring of free cells around the hero.
    int placed = 0;
    for (int cx = 1; cx < 31 && placed < kEnemies; cx += 3)
      for (int cy = 2; cy < 31 && placed < kEnemies; cy += 4) {
        Cell* cell = grid->CellAt(cx, cy);
        if (!cell || !cell->walkable || cell->GetOccupiedEntity()) continue;
        engine::SceneObject& o = rt.CreateObject("enemy" + std::to_string(placed));
        o.SetActive(false);
        o.transform().SetPosition(cell->GetPos());
        o.transform().SetLocalEulerAngles({0.0f, 90.0f * static_cast<float>(placed % 4), 0.0f});
        auto& enemy = o.AddComponent<EnemyCharacter>();
        auto& ai = o.AddComponent<EnemyAIController>();
        ai.character = &enemy;
        enemy.controller = &ai;
        enemy.model = &o.AddComponent<CharacterModel>();
        if (schemeEight) ai.characterCollider = &Body(o);
        o.SetActive(true);
        enemy.SetSpawnPosition(1);
        controllers.push_back(&ai);
        ++placed;
      }
    for (int i = 0; i < 120; ++i) Step(true);  // into the chase
  }

  void EquipHero(engine::SceneObject& h) {
    hero->equipment = &h.AddComponent<PlayerEquipment>();
    auto& tree = h.AddComponent<PlayerSkills>();
    hero->skills = &tree;
    HeroSkillTrees::ForRuntime().Build(*hero, tree, CharacterClass::WARDEN);
    int slot = 0;
    for (const auto& skill : tree.skills)
      if (skill && skill->action && slot < 5) {
        skill->unlocked = true;
        skill->rank = 1;
        skill->SetSlot(++slot);
      }
    hero->stats = &h.AddComponent<PlayerStats>();
    gui = &rt.CreateObject("GuiManager").AddComponent<GuiManager>();
  }

  // The HUD over the fight, as the gameplay scene builds it; its first frame (the components'
  // start) is stepped here.
  engine::SceneObject& AddHud() {
    engine::SceneObject& root = rt.CreateObject("Hud");
    for (int n = 1; n <= 6; ++n) {
      engine::SceneObject& widget = rt.CreateObject("SkillButton" + std::to_string(n));
      widget.transform().SetParent(&root.transform(), false);
      AddSkillButton(root, n, widget);
    }
    AddHudPanels(*gui, *hero).transform().SetParent(&root.transform(), false);
    Step(true);
    return root;
  }

  GuiManager* gui = nullptr;

  // A body on the hit-box layer, as the character templates carry.
  engine::BoxCollider& Body(engine::SceneObject& owner) {
    engine::SceneObject& body = rt.CreateObject(owner.GetName() + " body");
    body.transform().SetParent(&owner.transform(), false);
    body.SetLayer(engine::LayerMask::NameToLayer(Layers::HITBOX));
    return body.AddComponent<engine::BoxCollider>(engine::Vec3{1, 2, 1}, engine::Vec3{0, 1, 0});
  }

  void Wall(engine::Vec3 at) {
    engine::SceneObject& o = rt.CreateObject("wall");
    o.SetLayer(engine::LayerMask::NameToLayer(Layers::DUNGEON));
    o.transform().SetPosition(at);
    o.AddComponent<engine::BoxCollider>(engine::Vec3{2, 4, 2}, engine::Vec3{0, 2, 0});
  }

  // One frame; every half second the hero moves on by a cell of its square.
  void Step(bool enemiesOn) {
    for (EnemyAIController* ai : controllers)
      if (ai->enabled() != enemiesOn) {
        ai->SetEnabled(enemiesOn);
        // Switched back on, a monster whose step was given up is made idle again, as the
        // character's own enabling does.
        CustomCharacter* c = ai->character.Get();
        if (enemiesOn && c && !c->movementStarted && !c->idle) c->SetIdle();
      }
    // The fight goes on: a hero with statistics is healed before the blows could end it.
    if (CharacterStats* stats = hero->stats.Get(); stats && stats->CurrentHealth() < stats->MaxHealth() / 2)
      stats->HealthStat()->SetCurrentValueToMax();
    if (++frame % 30 == 0) {
      Cell* next = heroRound[static_cast<std::size_t>(frame / 30) % heroRound.size()];
      hero->SetNewPosition(next->GetPos(), hero->transform().rotation());
    }
    rt.Step(kFrame);
  }

  int Fighting() const {
    int n = 0;
    for (const EnemyAIController* ai : controllers)
      n += ai->currentState == EnemyAIController::State::ATTACKING || ai->currentState == EnemyAIController::State::SEARCHING;
    return n;
  }
};

void BM_FloorFrameWith40Enemies(benchmark::State& state) {
  Floor floor;
  bench::SideBySide sides;
  for (auto _ : state) sides.Round(state, [&] { floor.Step(true); }, [&] { floor.Step(false); });
  sides.Report(state, "ms", 0.0);
  state.counters.erase("goal_ratio");  // the goal is the frame time, not a ratio
  state.counters["goal_ms"] = 0.3;
  state.counters["fighting"] = floor.Fighting();
}
BENCHMARK(BM_FloorFrameWith40Enemies)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

// Switching the controllers off gives a held step up (the monster goes back onto its origin), so
// here both sides run a second of frames per round and the counters are per frame.
void BM_FloorFrameWith40EnemiesSchemeEight(benchmark::State& state) {
  constexpr int kBlock = 60;
  Floor floor(true);
  bench::SideBySide sides;
  double stepping = 0;
  // The processor time of each round's frames with the controllers on: beside the wall time it
  // tells the frame's own cost from the waits of a process that shares its core.
  std::vector<double> processor;
  for (auto _ : state)
    sides.Round(
        state,
        [&] {
          const double start = bench::SideBySide::ThreadSeconds();
          for (int i = 0; i < kBlock; ++i) {
            floor.Step(true);
            for (const EnemyAIController* ai : floor.controllers) stepping += ai->hasSchemeEightStepReservation;
          }
          processor.push_back(bench::SideBySide::ThreadSeconds() - start);
        },
        [&] {
          for (int i = 0; i < kBlock; ++i) floor.Step(false);
        });
  sides.Report(state, "ms", 0.0, kBlock);
  state.counters.erase("goal_ratio");
  state.counters["goal_ms"] = 0.3;
  state.counters["fighting"] = floor.Fighting();
  state.counters["stepping_per_frame"] = stepping / static_cast<double>(state.iterations() * kBlock);
  state.counters["project_cpu_ms"] = bench::SideBySide::Median(processor) * 1e3 / kBlock;
}
BENCHMARK(BM_FloorFrameWith40EnemiesSchemeEight)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

// The HUD is built before each round's block of frames and removed after it, so the frames
// without it carry none of its handlers; its start falls in an untimed frame. The counters are
// per frame; hud_ms is the difference of the two medians.
void BM_FloorFrameWith40EnemiesAndHud(benchmark::State& state) {
  constexpr int kBlock = 30;
  Floor floor(false, true);
  bench::SideBySide sides;
  engine::SceneObject* hud = nullptr;
  double fighting = 0;
  auto withHud = [&] {
    for (int i = 0; i < kBlock; ++i) {
      floor.Step(true);
      fighting += floor.Fighting();
    }
  };
  auto without = [&] {
    for (int i = 0; i < kBlock; ++i) floor.Step(true);
  };
  bool hudFirst = true;
  for (auto _ : state) {
    for (int side = 0; side < 2; ++side) {
      if ((side == 0) == hudFirst) {
        hud = &floor.AddHud();
        state.SetIterationTime(sides.Project(withHud));
        floor.rt.DestroyImmediate(hud);
      } else {
        sides.Raw(without);
      }
    }
    hudFirst = !hudFirst;
  }
  sides.Report(state, "ms", 0.0, kBlock);
  state.counters.erase("goal_ratio");
  state.counters["hud_ms"] = state.counters["project_ms"] - state.counters["raw_ms"];
  state.counters["goal_hud_ms"] = 0.05;
  state.counters["fighting_per_frame"] = fighting / static_cast<double>(state.iterations() * kBlock);
  state.counters["hero_alive"] = floor.hero->isAlive;
}
BENCHMARK(BM_FloorFrameWith40EnemiesAndHud)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
