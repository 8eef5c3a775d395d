// The hero controller's frame on a corridor, driven by scripted keys through the input package:
// held forward, the chain's order between skills and attacks, a turn at a side opening, an
// attack press in front of an interactable that prevents attacks, a pause, a skill whose energy
// cannot be paid, the power hold, the kick, the block, the teleport's camera and the hot keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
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
#include "combat/AttackUtils.h"
#include "combat/CustomAttack.h"
#include "dungeon/AsciiGrid.h"
#include "dungeon/CustomLevel.h"
#include "dungeon/DataModel.h"
#include "dungeon/LevelManager.h"
#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Colliders.h"
#include "items/CustomItem.h"
#include "items/PlayerEquipment.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/sheet/UISwitchMenu.h"
#include "world/AbstractDestructable.h"
#include "platform/input/InputMapping.h"
#include "platform/input/KeyCode.h"
#include "player/ButtonController.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "player/tests/InputTestWorld.h"
#include "stats/CharacterStats.h"
#include "stats/Energy.h"
#include "stats/PlayerStats.h"
#include "engine/ui/ScrollRect.h"
#include "ui/screens/hud/UIButtonAction.h"
#include "world/CustomInteractable.h"

namespace game {
namespace {

using inputtest::kDt;
using platform::KeyCode;
using platform::KeyId;

// Streams the whole file into one string, so the row breaks of the map reach AsciiGrid::Load,
// which builds the cells from the rows.
std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::filesystem::path(DUNGEON_TEST_DATA) / name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Something to pull in front of the hero that keeps it from attacking.
class Lever : public engine::Component, public CustomInteractable {
 public:
  // Counts the pulls that went through, so a test can tell one use from a use repeated on every
  // frame the key is held.
  int uses = 0;
  bool inProgress = false;  // pulled: busy until the test lets go
  // Refuses a second pull while the first is in progress. With the attack key held over several
  // frames the count therefore stays at 1.
  bool IsInteractable() override { return !inProgress; }
  void Interact() override {
    ++uses;
    inProgress = true;
  }
  // This answer is what makes the controller treat an attack press in front of the lever as an
  // interaction instead of a swing.
  bool ShouldPreventAttack() override { return true; }
};

// The corridor of tests/data: a hero, its wrapper and controller, the keyboard of the input
// tests, two skill buttons with attack actions and the HUD's interaction entry.
class HeroWorld {
 public:
  // Declared first, so it is built before and destroyed after the other members. The raw pointers
  // below refer to components created in it and must not be used once the world is gone.
  engine::Runtime rt;
  // Must stay above `script`, whose initializer takes it: members are initialised in declaration
  // order, not in the order a constructor names them.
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
  // Three entries for two skills. Index 0 stays null, so that the index equals the skill's number,
  // its slot and the digit in its trigger name.
  CustomSkill* skills[3] = {};
  TriggerAttackAction* actions[3] = {};
  UIButtonAction* slots[3] = {};

  explicit HeroWorld(const std::string& fixture) {
    platform::InputPlayer& p = *input.GetPlayer(0);
    // Player 0 gets the whole key table of the input tests, so a scripted key travels through the
    // same action mapping as a real one before the controls read it.
    for (const inputtest::Binding& b : inputtest::kKeys)
      p.AddMap({input.DefineAction(b.action), platform::ControllerType::Keyboard, -1, KeyId(b.key)});
    registry = &rt.CreateObject("CharacterManager").AddComponent<CharacterManager>();
    grid = &rt.CreateObject("grid").AddComponent<DataModel>();
    // Loading fills the grid with cells and returns the marked ones. The mark 'H' then gives the
    // hero's start, which in corridor.txt is cell (2, 1).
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
    // A grid scheme is the default for these tests: the hero moves cell by cell. The teleport
    // tests overwrite it where they need the free joystick scheme.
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

    // Both skills are built alike and differ in id, tier, slot and trigger name. Each scene object
    // carries the skill, its action and its button together.
    for (int n = 1; n <= 2; ++n) {
      engine::SceneObject& s = rt.CreateObject("Skill" + std::to_string(n));
      CustomSkill& skill = s.AddComponent<CustomSkill>();
      skill.id = n == 1 ? Skill::WARDEN__CLEAVE : Skill::WARDEN__ASSAULT;
      skill.unlocked = true;
      skill.rank = 1;
      skill.tier = n;
      // A cooldown well longer than the frames a test runs, so IsOnCooldown still answers true
      // when a test asks whether the skill was really spent.
      skill.cooldown = 5.0f;
      TriggerAttackAction& action = s.AddComponent<TriggerAttackAction>();
      // The trigger name carries the number, so the last entry of firedTriggers() tells which of
      // the two skills ran.
      action.animationTrigger = "Skill" + std::to_string(n);
      // Ties the action to its skill and to the hero who performs it. Tests later compare the
      // action's `attack` with the hero's usedAttack to see whose attack is running.
      action.Init(&skill, hero);
      skill.action = &action;
      UIButtonAction& button = s.AddComponent<UIButtonAction>();
      button.skill = &skill;
      button.button = &rt.CreateObject("SlotButton" + std::to_string(n)).AddComponent<engine::ui::Button>();
      skill.slot = n;
      skills[n] = &skill;
      actions[n] = &action;
      slots[n] = &button;
    }
    // The controls reach a skill through its slot button, so without these two assignments the
    // number keys would have no skill to start.
    controls->slot1Button = slots[1];
    controls->slot2Button = slots[2];
    controls->defendButton = &rt.CreateObject("DefendButton");
    Frame(2);  // past frame 0, whose press times would read as "never"
  }

  // Advances whole frames of kDt, which is 1/32 s. Durations in the tests therefore convert by
  // frames / 32: 16 frames are 0.5 s.
  void Frame(int frames = 1) { rt.StepFrames(frames, kDt); }
  // The key goes down (or up) when the next frame begins.
  void Key(KeyCode key, bool held) { script.Key(rt.frameCount() + 1, KeyId(key), held); }
  Cell* At(int x, int y) { return grid->CellAt(x, y); }
  Cell* HeroCell() { return hero->GetCellPosition(); }
  // Dereferences the stats component without a check, which holds because the constructor adds
  // PlayerStats to the hero's object.
  Energy& HeroEnergy() { return *hero->Stats()->EnergyStat(); }
};

// ---- Grid steps ----

TEST(HeroFrame, HeldForwardWalksThenRunsThreeCellsWithoutAnIdleFrame) {
  HeroWorld w("corridor.txt");
  // The start cell and facing are preconditions of the rows counted below. If the fixture or the
  // spawn changes, the test stops here instead of reporting wrong arrivals.
  ASSERT_EQ(w.HeroCell(), w.At(2, 1));
  ASSERT_EQ(w.hero->orientation, Orientation::EAST);
  w.Key(KeyCode::W, true);
  struct Arrival {
    int y;
    int frame;
    float blend;
  };
  // One entry for each cell centre reached: its row, the frame counted from the start of the first
  // step, and the animation blend at that moment.
  std::vector<Arrival> arrivals;
  bool idleBetween = false;
  // Frames counted from the one in which the first step started.
  int frame = 0, started = -1;
  float lastZ = w.hero->transform().position().z;
  // Three arrivals need 16 + 13 + 13 = 42 frames after the start, so 60 leaves room for the press
  // to be noticed, yet ends the loop if the hero gets stuck.
  for (; frame < 60 && arrivals.size() < 3; ++frame) {
    w.Frame();
    if (started < 0 && w.hero->movementStarted) started = frame;
    const float z = w.hero->transform().position().z;
    // Checked from the first step on, because the hero is rightly idle before it. A single idle
    // frame between two steps would show as a stutter in the walk.
    if (started >= 0 && w.hero->idle) idleBetween = true;
    // Cells lie two units apart, so an even whole z is a cell centre: z = 4 is row 2, z = 6 is row
    // 3. The comparison with lastZ keeps a hero standing still on a centre from being counted
    // again.
    if (z != lastZ && z == std::floor(z) && static_cast<int>(z) % 2 == 0)
      arrivals.push_back({static_cast<int>(z) / 2, frame - started, w.controller->velocity});
    lastZ = z;
  }
  // The release takes effect when the next frame begins. The hero still completes one more step
  // after the third arrival, which is why it ends on row 5 and not on row 4.
  w.Key(KeyCode::W, false);
  ASSERT_EQ(arrivals.size(), 3u);
  EXPECT_EQ(arrivals[0].y, 2);
  EXPECT_EQ(arrivals[1].y, 3);
  EXPECT_EQ(arrivals[2].y, 4);
  // 0.5 s of walking, then two running steps of 0.4 s (13 frames of 1/32 s reach 0.40625 s).
  EXPECT_EQ(arrivals[0].frame, 16);
  // Twelve frames give 0.375 s, still short of the 0.4 s a running step takes, so the thirteenth
  // is the first frame on which it can end.
  EXPECT_EQ(arrivals[1].frame - arrivals[0].frame, 13);
  EXPECT_EQ(arrivals[2].frame - arrivals[1].frame, 13);
  EXPECT_FALSE(idleBetween);
  // A blend of exactly 0.5 belongs to walking. By the third arrival it must have risen above that,
  // which shows that the hero changed to running while the key stayed down.
  EXPECT_FLOAT_EQ(arrivals[0].blend, 0.5f);
  EXPECT_TRUE(w.hero->runAllowed);
  EXPECT_GT(w.controller->velocity, 0.5f);
  // Released: the step under way ends and the hero stands idle on its cell.
  w.Frame(20);
  EXPECT_TRUE(w.hero->idle);
  EXPECT_FALSE(w.hero->movementStarted);
  EXPECT_EQ(w.HeroCell(), w.At(2, 5));
  // Occupancy has to move along with the hero: the cell it stands on names it and the cell it left
  // is free again. A stale entry would block others from the corridor.
  EXPECT_EQ(w.At(2, 5)->GetOccupiedEntity(), w.hero);
  EXPECT_EQ(w.At(2, 4)->GetOccupiedEntity(), nullptr);
}

// Pressed together, forward wins and the turn is remembered. The hero takes one step to the cell
// with the opening and turns there, although both keys are up by then.
TEST(HeroFrame, ForwardAndTurnAtASideOpeningStepFirstAndTurnThere) {
  HeroWorld w("corridor.txt");
  w.hero->transform().SetPosition(w.At(2, 3)->GetPos());
  // Moving the transform by hand leaves the grid's record on the old cell. That cell is freed and
  // the hero's two cell memories are cleared, so the next frame registers it on (2, 3).
  w.grid->RemoveOccupiedCell(w.At(2, 1), w.hero);
  w.hero->lastOccupiedCell = w.hero->targetCellPosition = nullptr;
  w.Frame();
  ASSERT_EQ(w.HeroCell(), w.At(2, 3));
  w.Key(KeyCode::W, true);
  w.Key(KeyCode::Q, true);
  w.Frame();
  // The flag marks the turn as held back. The step goes first in the same frame, so the hero is
  // moving and not turning.
  EXPECT_TRUE(w.controller->skipTurningLeft);
  EXPECT_TRUE(w.hero->movingForward);
  w.Key(KeyCode::W, false);
  w.Key(KeyCode::Q, false);
  // 40 frames are 1.25 s, enough for the walking step of 0.5 s followed by the turn.
  w.Frame(40);
  EXPECT_EQ(w.HeroCell(), w.At(2, 4));
  // Facing east, a turn to the left ends in the north. The flag is cleared as well, or the hero
  // would go on owing a turn.
  EXPECT_EQ(w.hero->orientation, Orientation::NORTH);
  EXPECT_FALSE(w.controller->skipTurningLeft);
  EXPECT_TRUE(w.hero->idle);
}

// Only the change to idle drops the held-back turns: SetIdle(false) leaves both flags standing,
// while SetIdle() with its default argument clears both.
TEST(HeroFrame, AHeroBecomingIdleForgetsATurnHeldBack) {
  HeroWorld w("corridor.txt");
  w.controller->skipTurningLeft = w.controller->skipTurningRight = true;
  w.hero->SetIdle(false);
  EXPECT_TRUE(w.controller->skipTurningLeft);
  w.hero->SetIdle();
  EXPECT_FALSE(w.controller->skipTurningLeft);
  EXPECT_FALSE(w.controller->skipTurningRight);
  EXPECT_TRUE(w.hero->idle);
}

// The same two keys as at the side opening, but from cell (2, 1), where the next cell has no
// opening. Nothing is held back: the turn happens at once and the hero keeps its cell.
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
  // The chain stops at the first link that acts. The skill answers on link 1, while a queued
  // attack answers on link 6, as the next test shows, so the swing has to wait.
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
  // The key goes up before the hero is idle again, so the attack that follows can come only from
  // the queue and not from a key still held.
  w.Key(KeyCode::Space, false);
  EXPECT_TRUE(w.controls->IsAttackQueued(InputEntryType::MELEE_ATTACK));
  EXPECT_FALSE(w.hero->attackStarted);
  w.hero->SetIdle(true);
  w.Frame();
  EXPECT_TRUE(w.hero->attackStarted);
  EXPECT_EQ(w.controller->lastChainLink, 6);
  // Starting the attack consumes the queue entry. If it stayed, the same press would swing a
  // second time.
  EXPECT_FALSE(w.controls->IsAnyAttackQueued());
}

TEST(HeroFrame, AnAttackPressFacingAnInteractableThatPreventsAttacksUsesIt) {
  HeroWorld w("corridor.txt");
  Lever& lever = w.rt.CreateObject("Lever").AddComponent<Lever>();
  w.hero->facingInteractable = &lever;
  w.Key(KeyCode::Space, true);
  w.Frame();
  // The press has been turned into a queued interaction in the very frame it arrived, so no attack
  // was started from it.
  EXPECT_TRUE(w.controls->interactQueued);
  EXPECT_FALSE(w.hero->attackStarted);
  // The key stays down for four more frames. The lever is busy after the first use, and the held
  // key must neither pull it again nor begin a swing.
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
  // A release followed by a new press is the one way out of the latch. The hero then attacks,
  // since it no longer faces anything, and the lever's count stays at 1.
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
  // The time scale is a static setting and not part of this world, so it has to be back at 1
  // before the test ends.
  engine::Time::SetTimeScale(0.0f);
  w.Frame();
  EXPECT_FALSE(w.hero->attackStarted);
  EXPECT_FALSE(w.hero->movementStarted);
  EXPECT_FALSE(w.controls->IsAnyAttackQueued());
  // Both keys go up while the game is still paused. What the frames after the pause do can
  // therefore come only from a press that survived it.
  w.Key(KeyCode::Space, false);
  w.Key(KeyCode::W, false);
  w.Frame();
  engine::Time::SetTimeScale(1.0f);
  w.Frame(3);
  EXPECT_FALSE(w.hero->attackStarted);
  EXPECT_FALSE(w.hero->movementStarted);
  EXPECT_TRUE(w.hero->idle);
}

// With 10 energy against a cost of 15 the start is refused before anything changes: no energy,
// attack, last skill or trigger. With 20 the same call succeeds and leaves 20 - 15 = 5.
TEST(HeroFrame, ASkillWhoseEnergyCannotBePaidStartsNothing) {
  HeroWorld w("corridor.txt");
  w.skills[2]->energyRequired = 15;
  w.HeroEnergy().SetStatCurrentValue(10);
  // ActionPossible does not look at the energy and says yes here. The cost is settled inside
  // StartAction, so callers must heed its result.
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

// ---- Power hold, kick and block ----

TEST(HeroCombat, AHeldFreshPressDrainsTenEnergyEveryStepAfterThreeTenthsOfASecond) {
  HeroWorld w("corridor.txt");
  Energy& energy = w.HeroEnergy();
  ASSERT_EQ(energy.MaxEnergy(), 100);
  energy.SetStatCurrentValue(100);
  w.Key(KeyCode::Space, true);
  w.Frame();
  ASSERT_TRUE(w.hero->attackStarted);
  ASSERT_EQ(w.model->animationRecord().back(), "Start MeleeHold");
  // Nothing drains before 0.3 s: 9 frames of 1/32 s are 0.28 s.
  w.Frame(9);
  EXPECT_EQ(energy.CurrentEnergy(), 100);
  EXPECT_FALSE(w.controller->powerAttackPerformed);
  int frames = 0;
  // Expected to end after one pass: the frame after those nine brings the hold to 10/32 = 0.3125
  // s, the first value past 0.3 s. The limit of 5 stops the loop if nothing drains.
  while (energy.CurrentEnergy() == 100 && frames < 5) {
    w.Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 1);
  EXPECT_TRUE(w.controller->powerAttackPerformed);
  // Regeneration is off during the hold. Otherwise the amounts below would be a mix of drain and
  // recovery and not whole steps of ten.
  EXPECT_FALSE(energy.regenerationEnabled);
  const auto& sounds = w.controller->playedSounds();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "MELEE_DRAW_POWER"), sounds.end());
  // One step of a tenth of the maximum per 0.03 s wait (one frame each).
  EXPECT_EQ(energy.CurrentEnergy(), 90);
  // A frame lasts 0.03125 s, slightly more than the 0.03 s wait, so three frames are three steps:
  // 90, 80, 70, 60. Together with the first step that makes 40 energy used.
  w.Frame(3);
  EXPECT_EQ(energy.CurrentEnergy(), 60);
  EXPECT_EQ(w.controller->energyUsed, 40);
  // Let go: the hold ends at once and keeps what it drained.
  w.Key(KeyCode::Space, false);
  w.Frame(3);
  EXPECT_TRUE(w.controller->holdCancelled);
  EXPECT_EQ(w.model->animationRecord().back(), "End MeleeHold");
  EXPECT_EQ(energy.CurrentEnergy(), 60);
  EXPECT_EQ(w.controller->energyUsed, 40);
  // The damage bonus follows from the energy spent: 40 used gives 80 percent.
  EXPECT_EQ(AttackUtils::CalculatePowerAttackBonusPercentage(w.controller->energyUsed), 80);
}

TEST(HeroCombat, AFullHoldStopsWhenTheEnergyIsGone) {
  HeroWorld w("corridor.txt");
  Energy& energy = w.HeroEnergy();
  energy.SetStatCurrentValue(35);
  w.Key(KeyCode::Space, true);
  // 30 frames are about 0.94 s: the 0.3 s before the drain starts, the four steps that empty the
  // hero, and time to spare in which nothing more may be taken.
  w.Frame(30);
  // 10, 10, 10, then the last 5 in one go.
  EXPECT_EQ(energy.CurrentEnergy(), 0);
  EXPECT_EQ(w.controller->energyUsed, 35);
  // Below 40 energy the draw makes no sound.
  const auto& sounds = w.controller->playedSounds();
  EXPECT_EQ(std::find(sounds.begin(), sounds.end(), "MELEE_DRAW_POWER"), sounds.end());
  EXPECT_EQ(w.model->animationRecord().back(), "End MeleeHold");
}

TEST(HeroCombat, AnAttackWithoutAFreshPressHoldsNothing) {
  HeroWorld w("corridor.txt");
  w.HeroEnergy().SetStatCurrentValue(100);
  w.Key(KeyCode::Space, true);
  w.Frame(20);
  ASSERT_TRUE(w.controller->powerAttackPerformed);
  // The attack ends while the key is still held: the held key queues the next attack, which may
  // not charge again on the same press.
  w.hero->attackStarted = false;
  w.hero->SetIdle(true);
  const std::int32_t left = w.HeroEnergy().CurrentEnergy();
  w.Frame(20);
  EXPECT_TRUE(w.hero->attackStarted);
  // The new attack starts with its own count at zero. Energy left over from the first hold would
  // otherwise give a swing that charged nothing the bonus of one that did.
  EXPECT_EQ(w.controller->energyUsed, 0);
  EXPECT_EQ(w.HeroEnergy().CurrentEnergy(), left);
}

TEST(HeroCombat, AnAttackFacingAContainerKicksItAndTheHitBreaksIt) {
  HeroWorld w("corridor.txt");
  LevelManager& levels = w.rt.CreateObject("LevelManager").AddComponent<LevelManager>();
  // The location matters to the controller, and the container is looked up through the dungeon
  // level, so both are set before the hero attacks.
  levels.currentLocation = CustomLocation::DUNGEON;
  CustomLevel& level = w.rt.CreateObject("Level").AddComponent<CustomLevel>();
  levels.dungeonLevel = &level;
  // The model's animator is given a controller that declares the trigger "Kick", the one the
  // attack is expected to fire.
  auto kick = engine::AnimatorController::Create("hero");
  kick->AddTrigger("Kick");
  w.model->animator = &w.model->sceneObject().AddComponent<engine::Animator>(kick);
  engine::SceneObject& forward = w.rt.CreateObject("Forward");
  forward.transform().SetParent(&w.hero->transform(), false);
  // The collider hangs on the hero one unit ahead, so it turns with it and covers the space in
  // front, where a kick lands.
  forward.transform().SetLocalPosition({0, 0, 1});
  auto& zone = forward.AddComponent<engine::BoxCollider>(engine::Vec3{1, 1, 1});
  zone.SetIsTrigger(true);
  w.controller->forwardCollider = &zone;
  ContainerDestructable& barrel = w.rt.CreateObject("Barrel").AddComponent<ContainerDestructable>();
  // Every consequence of breaking is switched off, so the test needs no item, enemy or explosion
  // systems and sees the break alone.
  barrel.canDropItems = barrel.canDropMoney = barrel.canDropGems = barrel.canSpawnEnemy = barrel.canExplode = false;
  barrel.cell = w.At(2, 2);
  // The barrel must stand in the level's table under the cell in front of the hero, (2, 2). The
  // kick finds its target there, not by touching the barrel's body.
  level.SetDestructableCell(*barrel.cell, &barrel);
  // A reference that turns false once the object is gone. It lets the test tell a barrel that is
  // broken from one that was removed from the scene.
  engine::Ref<ContainerDestructable> alive(&barrel);
  w.controller->basicAttack = std::make_shared<CustomAttack>();
  w.controller->basicAttack->skill = Skill::BASIC_ATTACK;
  w.Frame();
  w.HeroEnergy().SetStatCurrentValue(100);

  w.Key(KeyCode::Space, true);
  w.Frame();
  ASSERT_TRUE(w.hero->attackStarted);
  EXPECT_EQ(w.model->firedTriggers().back(), "Kick");
  EXPECT_EQ(w.controller->kickTarget.Get(), &barrel);
  EXPECT_TRUE(w.controller->IsKickInProgress());
  // A kick never charges a power attack.
  w.Frame(20);
  EXPECT_FALSE(w.controller->powerAttackPerformed);
  EXPECT_EQ(w.HeroEnergy().CurrentEnergy(), 100);
  for (const std::string& step : w.model->animationRecord()) EXPECT_NE(step, "Start MeleeHold");

  // The result is NONE although the barrel breaks: a kick is not reported as a hit on a character.
  // The target is cleared with it, so the second call has nothing to act on.
  EXPECT_EQ(w.controller->AttackHit(), AttackResult::NONE);
  EXPECT_EQ(w.controller->kickTarget.Get(), nullptr);
  ASSERT_TRUE(alive);
  EXPECT_TRUE(barrel.IsDestroyed());
  // A second hit finds nothing left to kick.
  EXPECT_EQ(w.controller->AttackHit(), AttackResult::NONE);
}

TEST(HeroCombat, TheBlockKeyRaisesTheBlockAndLettingGoEndsIt) {
  HeroWorld w("corridor.txt");
  w.Key(KeyCode::LeftAlt, true);
  w.Frame();
  EXPECT_TRUE(w.hero->blockStarted);
  EXPECT_FALSE(w.hero->idle);
  EXPECT_EQ(w.model->animationRecord().back(), "Start Block");
  // The press memory is used up when the block begins. Left running, it could raise a second block
  // from the same press.
  EXPECT_EQ(w.controls->defensePressRemember, 0.0f);
  // While the block is up the value runs below 9999. It returns to exactly that when the block
  // ends, which marks that no block is being timed.
  EXPECT_LT(w.controller->perfectBlockTime, 9999.0f);
  // Held: the block stays up and no second block starts.
  w.Frame(5);
  EXPECT_TRUE(w.hero->blockStarted);
  // Asking directly is refused as well while a block stands, so the rule does not depend on the
  // key handling.
  EXPECT_FALSE(w.controller->Defend());
  w.Key(KeyCode::LeftAlt, false);
  w.Frame(2);
  EXPECT_FALSE(w.hero->blockStarted);
  EXPECT_FALSE(w.hero->blocking);
  EXPECT_TRUE(w.hero->idle);
  EXPECT_EQ(w.model->animationRecord().back(), "End Block");
  EXPECT_EQ(w.controller->perfectBlockTime, 9999.0f);
  EXPECT_TRUE(w.controller->perfectBlockManualTouch);
}

TEST(HeroCombat, NoBlockInTheCity) {
  HeroWorld w("corridor.txt");
  // The location alone decides: the same hero in the same corridor may block until a level manager
  // says it is in the city.
  w.rt.CreateObject("LevelManager").AddComponent<LevelManager>().currentLocation = CustomLocation::CITY;
  EXPECT_FALSE(w.controller->Defend());
  EXPECT_FALSE(w.hero->blockStarted);
  EXPECT_TRUE(w.hero->idle);
}

// ---- Teleport ----

TEST(HeroTeleport, UnderSchemeEightTheCameraRigTurnsToTheDestinationsFacing) {
  struct Case {
    const char* name;
    ControlScheme scheme;
    float rigYaw, destinationYaw, expectedRigYaw;
  };
  const Case cases[] = {
      {"scheme eight, rig north, destination east", ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE, -90.0f, 0.0f, 0.0f},
      {"scheme eight, rig east, destination south", ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE, 0.0f, 90.0f, 90.0f},
      {"a grid scheme leaves the camera", ControlScheme::BUTTONS_STRAFING_BOTTOM, -90.0f, 0.0f, -90.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeroWorld w("corridor.txt");
    w.controls->controlScheme = c.scheme;
    engine::SceneObject& rig = w.rt.CreateObject("CameraBack");
    rig.transform().SetRotation(engine::Quat::Euler({0, c.rigYaw, 0}));
    w.hero->cameraBack = &rig;
    engine::SceneObject& destination = w.rt.CreateObject("Destination");
    destination.transform().SetPosition(w.At(2, 6)->GetPos());
    destination.transform().SetRotation(engine::Quat::Euler({0, c.destinationYaw, 0}));
    // An optional keeps three outcomes apart: the callback has not run, it ran with failure, or it
    // ran with success.
    std::optional<bool> arrived;
    ASSERT_TRUE(w.controller->Teleport(&destination.transform(), "TELEPORT_WARP", [&](bool ok) { arrived = ok; }));
    w.Frame(3);
    ASSERT_EQ(arrived, true);
    EXPECT_EQ(w.HeroCell(), w.At(2, 6));
    // Compares where the rig looks and not its quaternion, since a quaternion and its negative are
    // the same rotation. Yaw 0, for example, has to give (0, 0, 1).
    const engine::Vec3 look = rig.transform().forward();
    const engine::Vec3 expected = engine::Quat::Euler({0, c.expectedRigYaw, 0}) * engine::Vec3{0, 0, 1};
    EXPECT_NEAR(look.x, expected.x, 1e-4f);
    EXPECT_NEAR(look.z, expected.z, 1e-4f);
  }
}

TEST(HeroTeleport, ARefusedTeleportReportsFailureAndLeavesTheCamera) {
  HeroWorld w("corridor.txt");
  w.controls->controlScheme = ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
  engine::SceneObject& rig = w.rt.CreateObject("CameraBack");
  w.hero->cameraBack = &rig;
  engine::SceneObject& destination = w.rt.CreateObject("Destination");
  destination.transform().SetPosition(w.At(2, 6)->GetPos());
  destination.transform().SetRotation(engine::Quat::Euler({0, 90, 0}));
  // A hero in the middle of a step may not teleport. The destination is turned by 90 degrees, so a
  // camera that moved in spite of the refusal would show.
  w.hero->movementStarted = true;  // stepping
  std::optional<bool> arrived;
  EXPECT_FALSE(w.controller->Teleport(&destination.transform(), "TELEPORT_WARP", [&](bool ok) { arrived = ok; }));
  // No frame has run since the call: a refusal reports through the callback at once, not after the
  // transition a successful teleport goes through.
  EXPECT_EQ(arrived, false);
  EXPECT_EQ(rig.transform().rotation(), engine::Quat::identity());
  // Without a destination the call is refused, and it has to cope with an empty callback on that
  // path.
  EXPECT_FALSE(w.controller->Teleport(nullptr, "TELEPORT_WARP", {}));
}

// ---- Hot keys ----

TEST(HeroFrame, TheFirstHotKeyThatWentDownOpensItsTab) {
  HeroWorld w("corridor.txt");
  platform::InputPlayer& p = *w.input.GetPlayer(0);
  const std::pair<const char*, KeyCode> keys[] = {{"Open Map", KeyCode::Tab},
                                                 {"Open Inventory", KeyCode::Alpha3},
                                                 {"Open Character Sheet", KeyCode::Alpha4},
                                                 {"Quest Journal", KeyCode::Backspace},
                                                 {"Open Menu", KeyCode::UpArrow}};
  // These actions are added on top of the table bound by HeroWorld, because the hot keys are
  // looked up by their action names.
  for (const auto& [action, key] : keys)
    p.AddMap({w.input.DefineAction(action), platform::ControllerType::Keyboard, -1, KeyId(key)});
  GuiManager& gui = w.rt.CreateObject("GuiManager").AddComponent<GuiManager>();
  UISwitchMenu& tabs = w.rt.CreateObject("Tabs").AddComponent<UISwitchMenu>();
  UILootIconScript& icon = w.rt.CreateObject("LootIcon").AddComponent<UILootIconScript>();
  tabs.lootIconScript = &icon;
  gui.characterTabs = &tabs;
  w.controller->guiManager = &gui;
  // Each tab opened pauses the game; the hot keys are read in play, so play resumes after each.
  auto press = [&](KeyCode key) {
    w.Key(key, true);
    w.Frame();
    w.Key(key, false);
    w.Frame(2);  // held or released, nothing more opens
    GameManager::UnpauseGame();
  };
  press(KeyCode::Tab);
  EXPECT_EQ(tabs.mapTabShownCount, 1);
  press(KeyCode::Alpha3);
  EXPECT_EQ(tabs.inventoryTabShownCount, 1);  // through the bag button, without loot
  press(KeyCode::Backspace);
  EXPECT_EQ(tabs.questTabShownCount, 1);
  press(KeyCode::UpArrow);
  EXPECT_EQ(tabs.ingameMenuShownCount, 1);
  // The character sheet: the loot tab for a keyboard player with looted items, else skills or
  // character.
  PlayerEquipment& gear = w.hero->sceneObject().AddComponent<PlayerEquipment>();
  w.hero->equipment = &gear;
  GameData::State().lastActiveControllerType = platform::ControllerType::Keyboard;
  // Three presses cover the choice. A keyboard without loot gives skills or character, a joystick
  // with loot gives the same, and a keyboard with loot gives the loot tab.
  press(KeyCode::Alpha4);
  EXPECT_EQ(tabs.skillOrCharacterTabShownCount, 1);
  gear.lootedItems.push_back(std::make_shared<CustomItem>());
  GameData::State().lastActiveControllerType = platform::ControllerType::Joystick;
  press(KeyCode::Alpha4);
  EXPECT_EQ(tabs.skillOrCharacterTabShownCount, 2);
  GameData::State().lastActiveControllerType = platform::ControllerType::Keyboard;
  press(KeyCode::Alpha4);
  EXPECT_EQ(tabs.lootTabShownCount, 1);
  // Two keys in one frame: only the first of the order opens.
  w.Key(KeyCode::Tab, true);
  w.Key(KeyCode::UpArrow, true);
  w.Frame();
  // The map counter rises from 1 to 2 while the menu counter stays at 1, so the second key of the
  // frame is dropped and not opened after the first.
  EXPECT_EQ(tabs.mapTabShownCount, 2);
  EXPECT_EQ(tabs.ingameMenuShownCount, 1);
  GameManager::UnpauseGame();
  // A stunned hero opens nothing.
  w.Key(KeyCode::Tab, false);
  w.Key(KeyCode::UpArrow, false);
  w.Frame();
  w.hero->stunned = true;
  press(KeyCode::Tab);
  EXPECT_EQ(tabs.mapTabShownCount, 2);
}

}  // namespace
}  // namespace game
