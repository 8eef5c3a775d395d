// The hero controller's frame on a corridor, driven by scripted keys through the input package:
// held forward, the chain's order between skills and attacks, a turn at a side opening, an
// attack press in front of an interactable that prevents attacks, a pause, and a skill whose
// energy cannot be paid.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomAction.h"
#include "combat/CustomSkill.h"
#include "dungeon/AsciiGrid.h"
#include "dungeon/DataModel.h"
#include "engine/Engine.h"
#include "platform/input/InputMapping.h"
#include "platform/input/KeyCode.h"
#include "player/ButtonController.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "player/tests/InputTestWorld.h"
#include "stats/CharacterStats.h"
#include "stats/Energy.h"
#include "stats/PlayerStats.h"
#include "ui/screens/UIButtonAction.h"
#include "world/CustomInteractable.h"

namespace game {
namespace {

using inputtest::kDt;
using platform::KeyCode;
using platform::KeyId;

std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::filesystem::path(DUNGEON_TEST_DATA) / name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Something to pull in front of the hero that keeps it from attacking.
class Lever : public engine::Component, public CustomInteractable {
 public:
  int uses = 0;
  bool inProgress = false;  // pulled: busy until the test lets go
  bool IsInteractable() override { return !inProgress; }
  void Interact() override {
    ++uses;
    inProgress = true;
  }
  bool ShouldPreventAttack() override { return true; }
};

// The corridor of tests/data: a hero, its wrapper and controller, the keyboard of the input
// tests, two skill buttons with attack actions and the HUD's interaction entry.
class HeroWorld {
 public:
  engine::Runtime rt;
  platform::InputSystem& input = platform::InputSystem::Get();
  platform::ScriptedInputSource script{input};
  CharacterManager* registry = nullptr;
  DataModel* grid = nullptr;
  AsciiGrid::Blocker blocker;
  AsciiGrid::Marks marks;
  PlayerCharacter* hero = nullptr;
  PlayerControls* controls = nullptr;
  PlayerController* controller = nullptr;
  CharacterModel* model = nullptr;
  ButtonController* buttons = nullptr;
  CustomSkill* skills[3] = {};
  TriggerAttackAction* actions[3] = {};
  UIButtonAction* slots[3] = {};

  explicit HeroWorld(const std::string& fixture) {
    platform::InputPlayer& p = *input.GetPlayer(0);
    for (const inputtest::Binding& b : inputtest::kKeys)
      p.AddMap({input.DefineAction(b.action), platform::ControllerType::Keyboard, -1, KeyId(b.key)});
    registry = &rt.CreateObject("CharacterManager").AddComponent<CharacterManager>();
    grid = &rt.CreateObject("grid").AddComponent<DataModel>();
    marks = AsciiGrid::Load(*grid, ReadFixture(fixture), &blocker);

    engine::SceneObject& o = rt.CreateObject("Hero");
    o.SetTag("Player");
    o.transform().SetPosition(marks.First('H')->GetPos());
    hero = &o.AddComponent<PlayerCharacter>();
    hero->name = "Hero";
    model = &o.AddComponent<CharacterModel>();
    hero->model = model;
    o.AddComponent<PlayerStats>();
    // The wrapper ages its memories before the controller reads them.
    controls = &o.AddComponent<PlayerControls>();
    controls->controlScheme = ControlScheme::BUTTONS_STRAFING_BOTTOM;
    controls->player = hero;
    controller = &o.AddComponent<PlayerController>();
    controller->controls = controls;
    controller->character = hero;
    hero->controller = controller;
    buttons = &rt.CreateObject("Buttons").AddComponent<ButtonController>();
    buttons->player = hero;
    controller->buttonController = buttons;
    registry->friendlyCharacters.emplace_back(hero);
    hero->SetSpawnPosition(1);

    for (int n = 1; n <= 2; ++n) {
      engine::SceneObject& s = rt.CreateObject("Skill" + std::to_string(n));
      CustomSkill& skill = s.AddComponent<CustomSkill>();
      skill.id = n == 1 ? Skill::WARDEN__CLEAVE : Skill::WARDEN__ASSAULT;
      skill.unlocked = true;
      skill.rank = 1;
      skill.tier = n;
      skill.cooldown = 5.0f;
      TriggerAttackAction& action = s.AddComponent<TriggerAttackAction>();
      action.animationTrigger = "Skill" + std::to_string(n);
      action.Init(&skill, hero);
      skill.action = &action;
      UIButtonAction& button = s.AddComponent<UIButtonAction>();
      button.skill = &skill;
      button.button = &rt.CreateObject("SlotButton" + std::to_string(n));
      skills[n] = &skill;
      actions[n] = &action;
      slots[n] = &button;
    }
    controls->slot1Button = slots[1];
    controls->slot2Button = slots[2];
    Frame(2);  // past frame 0, whose press times would read as "never"
  }

  void Frame(int frames = 1) { rt.StepFrames(frames, kDt); }
  // The key goes down (or up) when the next frame begins.
  void Key(KeyCode key, bool held) { script.Key(rt.frameCount() + 1, KeyId(key), held); }
  Cell* At(int x, int y) { return grid->CellAt(x, y); }
  Cell* HeroCell() { return hero->GetCellPosition(); }
  Energy& HeroEnergy() { return *hero->Stats()->EnergyStat(); }
};

// ---- Grid steps ----

TEST(HeroFrame, HeldForwardWalksThenRunsThreeCellsWithoutAnIdleFrame) {
  HeroWorld w("corridor.txt");
  ASSERT_EQ(w.HeroCell(), w.At(2, 1));
  ASSERT_EQ(w.hero->orientation, Orientation::EAST);
  w.Key(KeyCode::W, true);
  struct Arrival {
    int y;
    int frame;
    float blend;
  };
  std::vector<Arrival> arrivals;
  bool idleBetween = false;
  // Frames counted from the one in which the first step started.
  int frame = 0, started = -1;
  float lastZ = w.hero->transform().position().z;
  for (; frame < 60 && arrivals.size() < 3; ++frame) {
    w.Frame();
    if (started < 0 && w.hero->movementStarted) started = frame;
    const float z = w.hero->transform().position().z;
    if (started >= 0 && w.hero->idle) idleBetween = true;
    if (z != lastZ && z == std::floor(z) && static_cast<int>(z) % 2 == 0)
      arrivals.push_back({static_cast<int>(z) / 2, frame - started, w.controller->velocity});
    lastZ = z;
  }
  w.Key(KeyCode::W, false);
  ASSERT_EQ(arrivals.size(), 3u);
  EXPECT_EQ(arrivals[0].y, 2);
  EXPECT_EQ(arrivals[1].y, 3);
  EXPECT_EQ(arrivals[2].y, 4);
  // 0.5 s of walking, then two running steps of 0.4 s (13 frames of 1/32 s reach 0.40625 s).
  EXPECT_EQ(arrivals[0].frame, 16);
  EXPECT_EQ(arrivals[1].frame - arrivals[0].frame, 13);
  EXPECT_EQ(arrivals[2].frame - arrivals[1].frame, 13);
  EXPECT_FALSE(idleBetween);
  EXPECT_FLOAT_EQ(arrivals[0].blend, 0.5f);
  EXPECT_TRUE(w.hero->runAllowed);
  EXPECT_GT(w.controller->velocity, 0.5f);
  // Released: the step under way ends and the hero stands idle on its cell.
  w.Frame(20);
  EXPECT_TRUE(w.hero->idle);
  EXPECT_FALSE(w.hero->movementStarted);
  EXPECT_EQ(w.HeroCell(), w.At(2, 5));
  EXPECT_EQ(w.At(2, 5)->GetOccupiedEntity(), w.hero);
  EXPECT_EQ(w.At(2, 4)->GetOccupiedEntity(), nullptr);
}

TEST(HeroFrame, ForwardAndTurnAtASideOpeningStepFirstAndTurnThere) {
  HeroWorld w("corridor.txt");
  w.hero->transform().SetPosition(w.At(2, 3)->GetPos());
  w.grid->RemoveOccupiedCell(w.At(2, 1), w.hero);
  w.hero->lastOccupiedCell = w.hero->targetCellPosition = nullptr;
  w.Frame();
  ASSERT_EQ(w.HeroCell(), w.At(2, 3));
  w.Key(KeyCode::W, true);
  w.Key(KeyCode::Q, true);
  w.Frame();
  EXPECT_TRUE(w.controller->skipTurningLeft);
  EXPECT_TRUE(w.hero->movingForward);
  w.Key(KeyCode::W, false);
  w.Key(KeyCode::Q, false);
  w.Frame(40);
  EXPECT_EQ(w.HeroCell(), w.At(2, 4));
  EXPECT_EQ(w.hero->orientation, Orientation::NORTH);
  EXPECT_FALSE(w.controller->skipTurningLeft);
  EXPECT_TRUE(w.hero->idle);
}

TEST(HeroFrame, ATurnWithoutAnOpeningAheadTurnsOnTheSpot) {
  HeroWorld w("corridor.txt");
  w.Key(KeyCode::W, true);
  w.Key(KeyCode::Q, true);
  w.Frame();
  EXPECT_FALSE(w.controller->skipTurningLeft);
  EXPECT_TRUE(w.hero->turning);
  w.Key(KeyCode::W, false);
  w.Key(KeyCode::Q, false);
  w.Frame(20);
  EXPECT_EQ(w.HeroCell(), w.At(2, 1));
  EXPECT_EQ(w.hero->orientation, Orientation::NORTH);
}

// ---- The chain ----

TEST(HeroFrame, ASkillGoesBeforeAnAttackPressedInTheSameFrame) {
  HeroWorld w("corridor.txt");
  w.Key(KeyCode::Space, true);
  w.Key(KeyCode::Alpha1, true);
  w.Frame();
  EXPECT_EQ(w.controller->lastChainLink, 1);
  EXPECT_EQ(w.hero->usedAttack, w.actions[1]->attack);
  EXPECT_TRUE(w.hero->attackStarted);
  EXPECT_TRUE(w.skills[1]->IsOnCooldown());
  EXPECT_EQ(w.model->firedTriggers().back(), "Skill1");
}

TEST(HeroFrame, AQueuedAttackRunsOnceTheHeroIsIdleAgain) {
  HeroWorld w("corridor.txt");
  w.hero->SetIdle(false);  // busy: the press waits in the queue
  w.Key(KeyCode::Space, true);
  w.Frame();
  w.Key(KeyCode::Space, false);
  EXPECT_TRUE(w.controls->IsAttackQueued(InputEntryType::MELEE_ATTACK));
  EXPECT_FALSE(w.hero->attackStarted);
  w.hero->SetIdle(true);
  w.Frame();
  EXPECT_TRUE(w.hero->attackStarted);
  EXPECT_EQ(w.controller->lastChainLink, 6);
  EXPECT_FALSE(w.controls->IsAnyAttackQueued());
}

TEST(HeroFrame, AnAttackPressFacingAnInteractableThatPreventsAttacksUsesIt) {
  HeroWorld w("corridor.txt");
  Lever& lever = w.rt.CreateObject("Lever").AddComponent<Lever>();
  w.hero->facingInteractable = &lever;
  w.Key(KeyCode::Space, true);
  w.Frame();
  EXPECT_TRUE(w.controls->interactQueued);
  EXPECT_FALSE(w.hero->attackStarted);
  w.Frame(4);
  EXPECT_EQ(lever.uses, 1);
  EXPECT_FALSE(w.hero->attackStarted);
  EXPECT_FALSE(w.controls->IsAnyAttackQueued());
  // The latch holds the attack key until it is released, also once nothing is faced any more.
  EXPECT_TRUE(w.controls->attackPressDisableUntilNoAttack);
  w.hero->facingInteractable = nullptr;
  w.controls->interactQueued = false;
  w.Frame(2);
  EXPECT_TRUE(w.controls->attackPressDisableUntilNoAttack);
  EXPECT_FALSE(w.hero->attackStarted);
  w.Key(KeyCode::Space, false);
  w.Frame();
  EXPECT_FALSE(w.controls->attackPressDisableUntilNoAttack);
  w.Key(KeyCode::Space, true);
  w.Frame();
  EXPECT_TRUE(w.hero->attackStarted);
  EXPECT_EQ(lever.uses, 1);
}

TEST(HeroFrame, APauseClearsEveryPressAndNothingRunsAfterIt) {
  HeroWorld w("corridor.txt");
  w.Key(KeyCode::Space, true);
  w.Key(KeyCode::W, true);
  engine::Time::SetTimeScale(0.0f);
  w.Frame();
  EXPECT_FALSE(w.hero->attackStarted);
  EXPECT_FALSE(w.hero->movementStarted);
  EXPECT_FALSE(w.controls->IsAnyAttackQueued());
  w.Key(KeyCode::Space, false);
  w.Key(KeyCode::W, false);
  w.Frame();
  engine::Time::SetTimeScale(1.0f);
  w.Frame(3);
  EXPECT_FALSE(w.hero->attackStarted);
  EXPECT_FALSE(w.hero->movementStarted);
  EXPECT_TRUE(w.hero->idle);
}

TEST(HeroFrame, ASkillWhoseEnergyCannotBePaidStartsNothing) {
  HeroWorld w("corridor.txt");
  w.skills[2]->energyRequired = 15;
  w.HeroEnergy().SetStatCurrentValue(10);
  ASSERT_TRUE(w.actions[2]->ActionPossible());
  EXPECT_FALSE(w.actions[2]->StartAction());
  EXPECT_EQ(w.HeroEnergy().CurrentEnergy(), 10);
  EXPECT_FALSE(w.hero->attackStarted);
  EXPECT_EQ(w.hero->usedAttack, nullptr);
  EXPECT_EQ(w.hero->lastUsedSkill, Skill::NONE);
  EXPECT_TRUE(w.model->firedTriggers().empty());
  w.HeroEnergy().SetStatCurrentValue(20);
  EXPECT_TRUE(w.actions[2]->StartAction());
  EXPECT_EQ(w.HeroEnergy().CurrentEnergy(), 5);
  EXPECT_EQ(w.hero->usedAttack, w.actions[2]->attack);
  EXPECT_EQ(w.hero->lastUsedSkill, Skill::WARDEN__ASSAULT);
}

}  // namespace
}  // namespace game
