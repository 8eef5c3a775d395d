// Interactables on the grid: their cells, registrations and the open-close cycle driven by their
// animation; doors with their cells, wings and the enemy rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "ui/screens/GuiManager.h"
#include "world/CustomTrigger.h"
#include "world/LevelInteractables.h"
#include "world/MinimapObjectScript.h"
#include "world/tests/WorldTestLevel.h"

namespace {

using engine::Vec3;
using game::Cell;
using game::CellType;
using game::DoorInteractable;

constexpr float kDelta = 0.02f;
// Frames that play an opening or closing out, with a frame to spare.
constexpr int kSwingFrames = static_cast<int>(game::test::kOpenSeconds / kDelta) + 3;

// Names of the fired triggers in firing order, which lets a test compare the whole sequence at
// once. It is shared by all tests here and cleared in SetUp.
std::vector<std::string> g_fired;

// Reports itself by the name of its scene object, so the name given to Trigger() is what turns up
// in g_fired.
class Record : public game::CustomTrigger {
 public:
  Record() { completeTrigger = true; }
  bool TriggerAction() override {
    g_fired.push_back(sceneObject().GetName());
    return true;
  }
};

class Interactables : public testing::Test {
 protected:
  void SetUp() override { g_fired.clear(); }
  Cell* CellAt(Vec3 p) { return level.grid->GetCellAtPosition(p); }
  Record& Trigger(const std::string& name) { return level.rt.CreateObject(name).AddComponent<Record>(); }
  // Steps far enough for one opening or one closing to end. Call it once for each direction.
  void Swing() { level.rt.StepFrames(kSwingFrames, kDelta); }

 public:
  // Public because the setup functions in the enemy door table receive a plain Interactables
  // reference and create objects through it. Protected access would not reach through that base
  // type.
  game::test::WorldLevel level;
};

// Covers which cell an object claims and what happens when two objects claim the same one. The
// cell type is overwritten by the later object, while the registration stays with the earlier one.
TEST_F(Interactables, WriteTheirCellTypeOccupyTheirCellAndTheFirstKeepsTheRegistration) {
  auto& stash = level.Place<game::StashInteractable>("stash", {2, 0, 4});
  // Its interaction point lies one cell away from its model.
  engine::SceneObject& point = level.rt.CreateObject("point");
  point.transform().SetParent(&stash.transform());
  // Set after parenting and in world space, so the point ends up at x 4 while the stash stays at x
  // 2. Cells are 2 units apart, which makes this the neighbouring cell.
  point.transform().SetPosition({4, 0, 4});
  // Has to be known before Init, which looks up the cell from this point instead of the model.
  stash.interactableTransform = &point.transform();
  stash.Init();
  Cell* used = CellAt({4, 0, 4});
  EXPECT_EQ(used->cellType, CellType::STASH);
  EXPECT_EQ(CellAt({2, 0, 4})->cellType, CellType::NORMAL);
  EXPECT_EQ(used->GetOccupiedEntity(), &stash);
  EXPECT_TRUE(used->IsOccupied());
  EXPECT_EQ(level.dungeon->GetInteractableCell(used), &stash);

  // A second object on the cell writes its type, but the level keeps the first one.
  auto& chest = level.Place<game::ChestInteractable>("chest", {4, 0, 4});
  chest.Init();
  EXPECT_EQ(used->cellType, CellType::CHEST);
  EXPECT_EQ(level.dungeon->GetInteractableCell(used), &stash);
  // Init again (the object's start after the grid build) changes nothing.
  stash.Init();
  // A repeated Init that did its work again would have written STASH back over CHEST.
  EXPECT_EQ(used->cellType, CellType::CHEST);

  engine::LogCapture log;
  // This position lies outside the test grid. Init logs the error and still counts as done,
  // leaving the cell null, so code that uses an interactable's cell must be ready for that.
  auto& lost = level.Place<game::StashInteractable>("lost", {40, 0, 40});
  lost.tileNumber = 7;
  lost.Init();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Interactable cell not found! " + engine::ToString(Vec3{40, 0, 40}) + " on tile number:7"));
  EXPECT_TRUE(lost.initialized);
  EXPECT_EQ(lost.cell, nullptr);
}

TEST_F(Interactables, AUseRunsTheAnimationAndFiresTheListsAtItsStartAndEnd) {
  auto& stash = level.Place<game::StashInteractable>("stash", {2, 0, 4});
  // Without this the second Interact below would not close the stash again, as an open object that
  // cannot be deactivated is no longer interactable.
  stash.canDeactivate = true;
  // The null entry checks that an empty slot in a trigger list is skipped without stopping the
  // use.
  stash.activationStartedTriggers = {&Trigger("open started"), nullptr};
  stash.activationFinishedTriggers = {&Trigger("open finished")};
  stash.deactivationStartedTriggers = {&Trigger("close started")};
  stash.deactivationFinishedTriggers = {&Trigger("close finished")};
  // Init is left to the object's own start here, where most tests call it by hand.
  level.rt.Step(kDelta);  // starts: Init
  ASSERT_TRUE(stash.initialized);
  stash.Interact();
  EXPECT_TRUE(stash.interactionInProgress);
  EXPECT_FALSE(stash.IsInteractable());  // repeated presses are ignored
  stash.Interact();
  // Two presses, one entry: the press during the animation neither restarts it nor fires the list
  // again.
  EXPECT_EQ(g_fired, (std::vector<std::string>{"open started"}));
  Swing();
  EXPECT_TRUE(stash.activated);
  EXPECT_FALSE(stash.interactionInProgress);
  stash.Interact();
  Swing();
  EXPECT_FALSE(stash.activated);
  EXPECT_EQ(g_fired, (std::vector<std::string>{"open started", "open finished", "close started", "close finished"}));
  // Activate only opens, Deactivate only closes.
  stash.Deactivate();
  EXPECT_FALSE(stash.interactionInProgress);
  stash.Activate();
  Swing();
  EXPECT_TRUE(stash.activated);
}

// The rows fit two rules. An object is interactable when nothing is in progress and it is either
// closed or may be closed again. It prevents an attack when manual use is allowed and it is closed
// or may be closed again, even during the animation. The fourth row shows the difference: a
// running stash gives false for the first and true for the second, so pressing on does not turn
// into an attack.
TEST_F(Interactables, TheAttackControlInteractsOnlyWhileTheObjectMayStillBeUsed) {
  struct Case {
    bool manual, activated, canDeactivate, inProgress;
    bool interactable, preventsAttack;
  };
  for (const Case& c : {Case{true, false, false, false, true, true}, Case{true, true, false, false, false, false},
                        Case{true, true, true, false, true, true}, Case{true, false, false, true, false, true},
                        Case{false, false, false, false, true, false}}) {
    // The flags are written straight onto a fresh stash without Init, so the two answers depend on
    // nothing but the row.
    auto& stash = level.Place<game::StashInteractable>("stash", {2, 0, 4});
    stash.manualInteractionAllowed = c.manual;
    stash.activated = c.activated;
    stash.canDeactivate = c.canDeactivate;
    stash.interactionInProgress = c.inProgress;
    EXPECT_EQ(stash.IsInteractable(), c.interactable) << c.manual << c.activated << c.canDeactivate << c.inProgress;
    EXPECT_EQ(stash.ShouldPreventAttack(), c.preventsAttack)
        << c.manual << c.activated << c.canDeactivate << c.inProgress;
    level.rt.DestroyImmediate(&stash.sceneObject());
  }
}

// The last argument of Place leaves out the animator. With no animation to report an end, a
// started interaction would stay in progress, so both Interact and Activate must leave the stash
// idle.
TEST_F(Interactables, WithoutAnimationNothingStarts) {
  auto& stash = level.Place<game::StashInteractable>("stash", {2, 0, 4}, false);
  stash.Init();
  stash.Interact();
  stash.Activate();
  EXPECT_FALSE(stash.interactionInProgress);
}

// ---- Doors ----

class Doors : public Interactables {
 protected:
  // Init has already run when this returns. Fields that Init reads, such as secretDoor for hiding
  // the cell, must be set on a door placed by hand; fields read at the moment of use can still be
  // changed afterwards.
  DoorInteractable& Door(Vec3 at = {4, 0, 8}) {
    auto& door = level.Place<DoorInteractable>("door", at);
    door.Init();
    return door;
  }
};

TEST_F(Doors, AClosedDoorBlocksItsCellAndAnOpenOneFreesIt) {
  game::PlayerCharacter& hero = level.AddHero({2, 0, 8});
  DoorInteractable& door = Door();
  Cell* cell = CellAt({4, 0, 8});
  EXPECT_EQ(cell->cellType, CellType::DOOR);
  // A closed door leaves the cell walkable and blocks it by occupying it. Code that asks only for
  // walkable would therefore take a closed door for open floor.
  EXPECT_TRUE(cell->walkable);
  EXPECT_TRUE(game::DataModel::IsCellOccupied(cell));
  door.Interact();
  EXPECT_TRUE(game::DataModel::IsCellOccupied(cell));  // still while it swings
  // The first use switches manual use off as soon as the swing starts, not when it ends.
  EXPECT_FALSE(door.manualInteractionAllowed);
  Swing();
  EXPECT_TRUE(door.activated);
  EXPECT_FALSE(game::DataModel::IsCellOccupied(cell));
  EXPECT_EQ(cell->GetOccupiedEntity(), nullptr);
  (void)hero;
}

TEST_F(Doors, ASecretDoorHidesWhatLiesBehindUntilItOpens) {
  auto& marker = level.rt.CreateObject("marker").AddComponent<game::MinimapObjectScript>();
  auto& linked = level.rt.CreateObject("linked").AddComponent<game::MinimapObjectScript>();
  Cell* cell = CellAt({4, 0, 8});
  // The marker must be on the cell before Init, which flags it as a wall so that the map does not
  // give the door away.
  cell->minimapObject = &marker;
  auto& door = level.Place<DoorInteractable>("door", {4, 0, 8});
  door.secretDoor = true;
  door.linkedHiddenMinimapObject = &linked;
  door.Init();
  EXPECT_TRUE(cell->blockVisibility);
  EXPECT_TRUE(marker.isWall);
  EXPECT_TRUE(linked.hidden);
  EXPECT_FALSE(door.CanBeOpenedByEnemy());
  door.Activate();  // a lever or a trigger
  Swing();
  EXPECT_FALSE(cell->blockVisibility);
  EXPECT_FALSE(marker.isWall);
  EXPECT_FALSE(linked.hidden);
}

// The same open door is asked three times: with the doorway empty, with an enemy in it, and with
// the enemy gone. The hero stands one cell away and does not count.
TEST_F(Doors, ClosingIsRefusedWhileACharacterStandsInTheDoorway) {
  level.AddHero({2, 0, 8});
  DoorInteractable& door = Door();
  door.canDeactivate = true;
  door.Activate();
  Swing();
  ASSERT_TRUE(door.activated);
  EXPECT_TRUE(door.CanDeactivate());
  game::EnemyCharacter& goblin = level.AddEnemy("goblin", {4, 0, 8});
  EXPECT_FALSE(door.CanDeactivate());
  door.Deactivate();
  // The refusal is silent: no closing starts, and the door can be asked again later.
  EXPECT_FALSE(door.interactionInProgress);
  level.rt.DestroyImmediate(&goblin.sceneObject());
  door.Deactivate();
  Swing();
  EXPECT_FALSE(door.activated);
  // Closing takes the cell back, so the door blocks as it did before it was opened.
  EXPECT_TRUE(game::DataModel::IsCellOccupied(CellAt({4, 0, 8})));
}

TEST_F(Doors, AClosedDoorWithAMessageOnlyShowsItButALeverStillOpensIt) {
  level.AddHero({2, 0, 8});
  auto& gui = level.rt.CreateObject("GuiManager").AddComponent<game::GuiManager>();
  (void)gui;
  DoorInteractable& door = Door();
  // Read at the time of use, so setting it after Init is enough. It stops the hero's Interact,
  // while Activate passes it by.
  door.closedInteractionMessageKey = "main__info_panel__door_jammed";
  door.Interact();
  EXPECT_FALSE(door.interactionInProgress);
  door.Activate();
  EXPECT_TRUE(door.interactionInProgress);
}

// An enemy opens only plain doors.
TEST_F(Doors, AnEnemyOpensAPlainDoorButNoDoorSomethingElseOperates) {
  struct Case {
    const char* name;
    // Changes the door after its Init. The fixture is passed along for rows that need further
    // objects.
    std::function<void(DoorInteractable&, Interactables&)> setUp;
    bool opens;
  };
  // Each row after the first changes one thing on an otherwise plain door, so the traced name
  // points at the condition that failed. Add a row here when a new condition should keep enemies
  // from opening a door.
  const Case cases[] = {
      {"plain", [](DoorInteractable&, Interactables&) {}, true},
      {"locked", [](DoorInteractable& d, Interactables&) { d.locked = true; }, false},
      {"key type", [](DoorInteractable& d, Interactables&) { d.requiredKeyType = game::CustomItemType::KEY_GOLD; },
       false},
      {"secret", [](DoorInteractable& d, Interactables&) { d.secretDoor = true; }, false},
      {"lever", [](DoorInteractable& d, Interactables&) { d.externallyOperated = true; }, false},
      {"message", [](DoorInteractable& d, Interactables&) { d.closedInteractionMessageKey = "key"; }, false},
      {"hero only", [](DoorInteractable& d, Interactables&) { d.manualInteractionAllowedAtStart = false; }, false},
      {"trigger list",
       [](DoorInteractable& d, Interactables& t) {
         d.activationFinishedTriggers = {&t.level.rt.CreateObject("t").AddComponent<Record>()};
       },
       false},
      {"open", [](DoorInteractable& d, Interactables&) { d.activated = true; }, false},
  };
  level.AddHero({2, 0, 2});
  // Stands in the cell next to the door, so distance is the same for every row.
  game::EnemyCharacter& goblin = level.AddEnemy("goblin", {2, 0, 8});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoorInteractable& door = Door();
    c.setUp(door, *this);
    EXPECT_EQ(door.CanBeOpenedByEnemy(), c.opens);
    // The attempt must agree with the question asked just before it, so an enemy that is told no
    // cannot open the door anyway.
    EXPECT_EQ(door.OpenByEnemy(&goblin), c.opens);
    if (c.opens) {
      EXPECT_TRUE(door.enemyOpened);
      Swing();
      EXPECT_TRUE(door.activated);
      EXPECT_FALSE(game::DataModel::IsCellOccupied(CellAt({4, 0, 8})));
      EXPECT_FALSE(door.OpenByEnemy(&goblin));  // open now
    }
    // Clears the doorway cell, since the next row places its door at the same spot.
    level.rt.DestroyImmediate(&door.sceneObject());
  }
  EXPECT_FALSE(Door().OpenByEnemy(nullptr));
}

// Plays a wing's opening as the door animation would: a quarter turn to the right over the
// opening, written each frame before the door's late step.
class WingSwing : public engine::Component {
 public:
  engine::Ref<DoorInteractable> door;
  engine::Ref<engine::Transform> wing;
  float angle = 0.0f;

 protected:
  void Update() override {
    DoorInteractable* d = door.Get();
    // Writes only during the interaction, so the wing keeps its last rotation once the door has
    // finished.
    if (!d || !wing || !d->interactionInProgress) return;
    // Adds the share of 90 degrees that belongs to this frame and stops at 90, so an extra frame
    // cannot turn the wing too far.
    angle = std::min(90.0f, angle + 90.0f * engine::Time::deltaTime() / game::test::kOpenSeconds);
    wing->SetLocalRotation(engine::Quat::Euler(0, angle, 0));
  }
};

TEST_F(Doors, TheWingSwingsAwayFromTheHeroOnWhicheverSideHeStands) {
  // The wing hangs at the door's west post and reaches east; turning it right swings it south
  // (+x). A hero south of the door gets the swing mirrored to the north; one north of it sees it
  // as animated.
  struct Case {
    Vec3 hero;
    // Given as an angle from 0 to 360: the animated swing ends at 90, and its mirror image at -90
    // reads as 270.
    float yaw;  // of the wing once open
  };
  for (const Case& c : {Case{{6, 0, 8}, 270.0f}, Case{{2, 0, 8}, 90.0f}}) {
    SCOPED_TRACE(c.hero.x);
    game::PlayerCharacter& hero = level.AddHero(c.hero);
    auto& door = level.Place<DoorInteractable>("door", {4, 0, 8});
    engine::SceneObject& wing = level.rt.CreateObject("wing");
    wing.transform().SetParent(&door.transform());
    // The hinge sits at z 7, half a cell west of the door's centre at z 8. It is set in world
    // space after parenting.
    wing.transform().SetPosition({4, 0, 7});
    auto& renderer = wing.AddComponent<engine::Renderer>();
    // The bounds are centred on z 8, east of the hinge, which gives the direction in which the
    // wing extends.
    renderer.bounds = engine::Bounds({4, 1, 8}, {0.2f, 2, 2});
    door.swingingWings = {&wing.transform()};
    auto& swing = door.sceneObject().AddComponent<WingSwing>();
    swing.door = &door;
    swing.wing = &wing.transform();
    door.Init();
    // The hero is already in place at this point, on the side under test. Both cases play the same
    // animation, so a different end angle comes from his position alone.
    door.Interact();
    Swing();
    ASSERT_TRUE(door.activated);
    EXPECT_NEAR(wing.transform().localEulerAngles().y, c.yaw, 0.01f);
    level.rt.DestroyImmediate(&door.sceneObject());
    // The hero goes too, or the next case would have one on each side of the door.
    level.rt.DestroyImmediate(&hero.sceneObject());
  }
}

}  // namespace
