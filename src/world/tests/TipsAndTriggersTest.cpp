// Tutorial tips, the quest and tip triggers, and the trap that burns: played through scenes.
#include <gtest/gtest.h>

#include "combat/CustomEffect.h"
#include "combat/WardenCharacter.h"
#include "dungeon/AsciiGrid.h"
#include "dungeon/DataModel.h"
#include "dungeon/LevelManager.h"
#include "session/CustomSceneManager.h"
#include "session/GameManager.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "items/PlayerEquipment.h"
#include "items/tests/EquipmentTestItems.h"
#include "items/tests/LootTestScene.h"
#include "stats/PlayerStats.h"
#include "types/Difficulty.h"
#include "types/Layers.h"
#include "ui/screens/GuiManager.h"
#include "world/FireballBurningGround.h"
#include "world/QuestAndTipTriggers.h"
#include "world/QuestManager.h"
#include "world/TipManager.h"
#include "world/Traps.h"

namespace game::test {
namespace {

// Drives tutorial tips, quest triggers and traps through one shared scene with a hero, a level
// manager, a tip manager and a GUI. Tests set the state a trigger reads, such as location,
// difficulty, worn items or quest progress, then either call the trigger directly or step frames
// at 0.02 s, and read back the flags, the quest or the hero's health. The fixture starts on the
// tutorial floor at normal difficulty, where tips may show; tests that need another place change
// it first. The trap tests build on the same fixture, some adding a small grid of cells.
constexpr float kDelta = 0.02f;

// The constructor's body runs after the members below are set up, so the managers already exist
// when it fills them. The tips it adds have ids equal to their positions, which is why tests can
// name a tip by id and read it by index.
class Tips : public testing::Test {
 protected:
  Tips() {
    for (int i = 0; i < 3; ++i) {
      TipManager::Tip tip;
      tip.id = static_cast<TipId>(i);
      tip.tipKey = "tip_" + std::to_string(i);
      tips.tips.push_back(tip);
    }
    // The GUI and the tip manager must share one panel: a tip's message is shown and looked up on
    // it.
    gui.infoPanel = &gui.sceneObject().AddComponent<InfoPanelScript>();
    tips.infoPanel = gui.infoPanel;
    StartLevel();
  }
  void StartLevel() {
    // Gives every difficulty in the range neutral factors of 1, so that rates scaled by difficulty
    // leave the plain values the tests expect.
    for (int d = static_cast<int>(Difficulty::NORMAL); d <= static_cast<int>(Difficulty::HELL_10); ++d)
      levels.difficultySettings.push_back({static_cast<Difficulty>(d), 1.0f, 1.0f, 1.0f});
    levels.currentLocation = CustomLocation::DUNGEON;
    levels.currentFloor = DungeonFloor::TUTORIAL;
    levels.currentDifficulty = Difficulty::NORMAL;
  }
  engine::Runtime& rt() { return scene.stats.rt; }

  // Must stay the first member: the ones below are made through the runtime inside it, and members
  // are set up in the order they are declared.
  LootScene<WardenCharacter> scene;
  LevelManager& levels = rt().CreateObject("LevelManager").AddComponent<LevelManager>();
  TipManager& tips = rt().CreateObject("TipManager").AddComponent<TipManager>();
  GuiManager& gui = rt().CreateObject("GuiManager").AddComponent<GuiManager>();
};

TEST_F(Tips, SavedFlagsAreMatchedByPosition) {
  // The list carries no ids; the first flag goes to the first tip and so on. A true flag marks its
  // tip both completed and shown.
  tips.LoadDataFromSeeds({true, false, true});
  EXPECT_TRUE(tips.tips[0].completed && tips.tips[0].shown);
  EXPECT_FALSE(tips.tips[1].completed || tips.tips[1].shown);
  EXPECT_TRUE(tips.tips[2].completed);
  EXPECT_EQ(tips.GetDataSeeds(), (std::vector<bool>{true, false, true}));
  // A longer list (a later build's tips): the rest is kept as it was and written back.
  tips.LoadDataFromSeeds({false, true, false, true});
  // Loading only adds completions. Tips 0 and 2 were completed by the first list and stay so
  // although the second says false, tip 1 is completed now, and the fourth flag has no tip but is
  // still written out.
  EXPECT_EQ(tips.GetDataSeeds(), (std::vector<bool>{true, true, true, true}));
  EXPECT_TRUE(tips.CheckTipOrder());
}

TEST_F(Tips, ShowOnlyInTheCityOrOnTheStartLevelAndOnce) {
  struct Case {
    CustomLocation location;
    DungeonFloor floor;
    Difficulty difficulty;
    bool shows;
  };
  // The city row takes a floor and a difficulty that would each bar a tip in the dungeon, so the
  // city alone must be enough. The last two rows each break one of the dungeon's conditions.
  const Case cases[] = {
      {CustomLocation::DUNGEON, DungeonFloor::TUTORIAL, Difficulty::NORMAL, true},
      {CustomLocation::CITY, DungeonFloor::MINES_2, Difficulty::HELL_3, true},
      {CustomLocation::DUNGEON, DungeonFloor::MINES_1, Difficulty::NORMAL, false},
      {CustomLocation::DUNGEON, DungeonFloor::TUTORIAL, Difficulty::NIGHTMARE, false},
  };
  for (const Case& c : cases) {
    // A tip shows once, so without this reset the second row would fail because of the first.
    tips.tips[1].shown = false;
    levels.currentLocation = c.location;
    levels.currentFloor = c.floor;
    levels.currentDifficulty = c.difficulty;
    EXPECT_EQ(tips.ShowTip(TipId::TUTORIAL__EQUIP_WEAPON), c.shows) << static_cast<int>(c.floor);
    // False in every row: either the tip has just been shown, or the place still bars it.
    EXPECT_FALSE(tips.ShowTip(TipId::TUTORIAL__EQUIP_WEAPON));
  }
}

TEST_F(Tips, CompletingHidesItsTextAndMarksAnUnshownTipShown) {
  tips.tips[0].showTouchIcon = TouchIconId::INVENTORY;
  engine::SceneObject& icon = rt().CreateObject("TouchIconInventory");
  // Starts hidden, so that finding it active later proves the tip switched it on.
  icon.SetActive(false);
  gui.touchIconInventory = &icon;
  // Showing a tip raises the event; putting its text on the panel is left to a listener, and here
  // the test plays that part.
  tips.OnTipShown.Add([this](TipManager::Tip* tip, const TipEventArgs&) {
    tips.ShowTipMessage(tip->tipKey, InfoPanelMessagePriority::NORMAL);
  });
  ASSERT_TRUE(tips.ShowTip(TipId::TUTORIAL__OPEN_SARCOPHAGUS));
  rt().Step(kDelta);  // the tip line shows what was queued in the next frame
  EXPECT_TRUE(tips.IsShowingMessage("tip_0"));
  rt().StepFrames(60, kDelta);  // the icon comes after its delay
  EXPECT_TRUE(icon.activeSelf());
  tips.CompleteTip(TipId::TUTORIAL__OPEN_SARCOPHAGUS);
  EXPECT_FALSE(tips.IsShowingMessage("tip_0"));
  // Completes the tip on the object itself, past the manager, to show that the tip marks itself
  // shown. Otherwise the manager would still offer it afterwards.
  tips.tips[2].CompleteTip();
  EXPECT_TRUE(tips.tips[2].shown);
  EXPECT_FALSE(tips.ShowTip(TipId::TUTORIAL__DESTROY_WEB));
}

TEST_F(Tips, ClassAndDifficultyFilteredTriggersActOnlyWhenTheyShould) {
  auto& trigger = rt().CreateObject("ShowTip").AddComponent<ShowTipTrigger>();
  trigger.tipId = TipId::TUTORIAL__EQUIP_WEAPON;
  // Any other difficulty than the trigger's own makes it hold back without touching the tip, so
  // the tip can still be shown later.
  levels.currentDifficulty = Difficulty::NIGHTMARE;
  EXPECT_FALSE(trigger.TriggerAction());  // placed for NORMAL
  EXPECT_FALSE(tips.tips[1].shown);
  levels.currentDifficulty = Difficulty::NORMAL;
  // A class mismatch is final where a difficulty mismatch is not: the trigger returns false but
  // completes the tip.
  trigger.restrictedCharacter = CharacterClass::RANGER;  // the hero is a Warden
  EXPECT_FALSE(trigger.TriggerAction());
  EXPECT_TRUE(tips.tips[1].completed);  // so it never shows for this character
  EXPECT_FALSE(trigger.TriggerAction());

  // The counterpart with the right class: the tip is shown and stays uncompleted, since completing
  // it is up to the player's later action.
  auto& mine = rt().CreateObject("ShowWardenTip").AddComponent<ShowTipTrigger>();
  mine.tipId = TipId::TUTORIAL__DESTROY_WEB;
  mine.restrictedCharacter = CharacterClass::WARDEN;
  EXPECT_TRUE(mine.TriggerAction());
  EXPECT_TRUE(tips.tips[2].shown);
  EXPECT_FALSE(tips.tips[2].completed);
}

TEST_F(Tips, APotionTipFiredAtFullHealthIsSuppressedForGood) {
  auto& trigger = rt().CreateObject("Potion").AddComponent<UsePotionShowTipTrigger>();
  trigger.tipId = TipId::TUTORIAL__OPEN_SARCOPHAGUS;
  // The hero has not been hurt, so advice to drink a potion would be pointless. The trigger
  // reports that nothing was shown, yet marks the tip as shown, which blocks the direct request
  // below.
  EXPECT_FALSE(trigger.TriggerAction());
  EXPECT_TRUE(tips.tips[0].shown);
  EXPECT_FALSE(tips.ShowTip(TipId::TUTORIAL__OPEN_SARCOPHAGUS));
}

TEST_F(Tips, QuestTriggersAdvanceTheirQuestOneStepAndChangeStateKeepsTheChain) {
  QuestManager& quests = rt().CreateObject("QuestManager").AddComponent<QuestManager>();
  Quest quest;
  quest.id = QuestId::QUEST_01_ACT1_FIRST_VISIT;
  quest.state = QuestState::STARTED;
  // The chain adds two steps, so an end of 3 keeps the quest from finishing and lets the count
  // itself be checked.
  quest.endProgress = 3;
  quests.quests.push_back(quest);
  auto& step = rt().CreateObject("Step").AddComponent<IncreaseProgressQuestTrigger>();
  step.questId = quest.id;
  auto& change = rt().CreateObject("Change").AddComponent<ChangeEnabledStateTrigger>();
  auto& finish = rt().CreateObject("Finish").AddComponent<FinishQuestTrigger>();
  finish.questId = quest.id;
  step.nextTrigger = &change;
  change.nextTrigger = &finish;  // no object to change: the chain goes on
  // Only the first trigger is fired by hand; the others run through their links, and the frames
  // below give the chain time to pass along.
  step.Trigger();
  rt().StepFrames(3, kDelta);
  // One step from the first trigger and one from the last. A chain broken at the middle trigger
  // would leave 1.
  EXPECT_EQ(quests.quests[0].currentProgress, 2);
  EXPECT_TRUE(quests.quests[0].IsStarted());
}

TEST_F(Tips, TheElixirTipWaitsForLevelNinetyAndTwoSecondsInTheCity) {
  TipManager::Tip elixir;
  elixir.id = TipId::CITY__ELIXIRS_FOR_SALE;
  // Goes in at position 3 although its id is another number, so this test reads it by position.
  tips.tips.push_back(elixir);
  levels.currentLocation = CustomLocation::CITY;
  rt().CreateObject("CustomSceneManager").AddComponent<CustomSceneManager>();
  GameManager& game = rt().CreateObject("GameManager").AddComponent<GameManager>();
  game.UnpauseGame();
  rt().StepFrames(1, kDelta);  // the tips subscribe to the game start
  // One level short of the bar. The 150 frames that follow are well over 2 s, so a tip that
  // ignored the level would have shown.
  scene.SetLevel(89);
  game.OnGameStarted.Raise(game);
  rt().StepFrames(150, kDelta);
  EXPECT_FALSE(tips.tips[3].shown);
  scene.SetLevel(90);
  // The event is raised again because the wait begins at the game start, and the first one came at
  // too low a level.
  game.OnGameStarted.Raise(game);
  rt().StepFrames(85, kDelta);  // 1.87 s of game time (play runs 10 percent fast)
  EXPECT_FALSE(tips.tips[3].shown);  // not before 2 s
  // 95 frames are 1.9 s, or 2.09 s of game time, just past the wait.
  rt().StepFrames(10, kDelta);
  EXPECT_TRUE(tips.tips[3].shown);
  EXPECT_TRUE(tips.tips[3].completed);  // shown once, then done at once
}

TEST_F(Tips, ReachingLevelTwoOnTheStartLevelShowsTheCharacterSheetTipOnceOutOfCombat) {
  // Fills the list up to position 7, so that the tip wanted here again has an id equal to its
  // position.
  for (int i = 3; i <= 7; ++i) {
    TipManager::Tip tip;
    tip.id = static_cast<TipId>(i);
    tips.tips.push_back(tip);
  }
  // Taken only after the list has stopped growing; adding to a vector can move its elements and
  // leave a reference dangling.
  TipManager::Tip& sheet = tips.tips[7];
  ASSERT_EQ(sheet.id, TipId::TUTORIAL__OPEN_CHARACTER_SHEET);
  rt().StepFrames(1, kDelta);  // the tips subscribe to the hero's level-ups
  // Set before the level-up, so that the request arrives during the fight and has to be held back.
  scene.hero.inCombat = true;
  scene.hero.Stats()->LevelUp();
  // 1.2 s pass in combat. The request must be neither shown nor dropped, for the tip is expected
  // soon after the fight.
  rt().StepFrames(60, kDelta);
  EXPECT_FALSE(sheet.shown);  // waits for the fight to end
  scene.hero.inCombat = false;
  rt().StepFrames(30, kDelta);
  EXPECT_TRUE(sheet.shown);
}

// ---- Traps ----

// Something standing in a cell.
struct Standing : ICellOccupied {
  bool IsCellOccupied(const Cell*) override { return true; }
};


// Adds a small map to the tips fixture: a ring of # five wide and four high round a patch of three
// by two.
class Traps : public Tips {
 protected:
  Traps() {
    grid = &rt().CreateObject("grid").AddComponent<DataModel>();
    AsciiGrid::Load(*grid, "#####\n#...#\n#...#\n#####\n", &blocker);
  }
  float Health() { return scene.hero.Stats()->HealthStat()->StatCurrentValue(); }
  DataModel* grid = nullptr;
  AsciiGrid::Blocker blocker;
};

TEST_F(Traps, AStepTrapBitesAfterItsDelayAndRootsItsVictim) {
  levels.currentFloor = DungeonFloor::MINES_2;
  auto& trap = rt().CreateObject("bear trap").AddComponent<ActivateTrap>();
  const float before = Health();
  trap.Activate(&scene.hero);
  // The two effects come at different times: the victim is held at once, the damage follows later.
  // 0.4 s lies between them.
  rt().StepFrames(20, kDelta);  // 0.4 s: not yet
  EXPECT_FLOAT_EQ(Health(), before);
  EXPECT_TRUE(scene.hero.rooted);
  // 0.6 s in all, so the bite must fall between 0.4 and 0.6 s.
  rt().StepFrames(10, kDelta);
  EXPECT_LT(Health(), before);
}

TEST_F(Traps, ARepeatingTrapBlocksItsCellOnlyWhenNobodyStandsThere) {
  Cell* cell = grid->GetCellAtPosition({2, 0, 2});
  auto& trap = rt().CreateObject("blades").AddComponent<ActivateTrapRepeat>();
  // Placed before the first frame, since by the end of that frame the trap has found the cell it
  // stands on.
  trap.transform().SetPosition({2, 0, 2});
  trap.blockMovementWhenFullyActivated = true;
  rt().StepFrames(1, kDelta);
  ASSERT_EQ(trap.cellPosition, cell);
  // Called by hand in place of the animation, so the claim on the cell can be checked on its own.
  // An empty cell is taken, and given back on deactivation.
  trap.Activated();
  EXPECT_TRUE(trap.cellOccupiedByMe);
  EXPECT_TRUE(DataModel::IsCellOccupied(cell));
  trap.Deactivated();
  EXPECT_FALSE(DataModel::IsCellOccupied(cell));
  Standing someone;
  // Now the cell is taken before the trap closes. The trap must make no claim of its own and so
  // has none to give up.
  grid->SetCellOccupied(cell, &someone);
  trap.Activated();
  EXPECT_FALSE(trap.cellOccupiedByMe);
  trap.Deactivated();
  // Deactivating clears only the trap's own claim; clearing blindly would free a cell somebody
  // still stands in.
  EXPECT_EQ(cell->GetOccupiedEntity(), &someone);
  // The occupant is a local object, so the grid has to let go of its address before the test ends.
  grid->SetCellOccupied(cell, nullptr);
}

// Makes the touch handler callable from a test, so that one contact is one call and does not
// depend on physics steps.
class OpenGround : public FireballBurningGround {
 public:
  using FireballBurningGround::OnTriggerStay;
};

TEST_F(Traps, BurningGroundNeverReignitesABurningVictim) {
  levels.currentFloor = DungeonFloor::MINES_2;
  engine::SceneObject& body = rt().CreateObject("HeroBody");
  body.transform().SetParent(&scene.hero.transform());
  // The handler is given a collider and not a character; the body hangs under the hero so that the
  // touch can be traced back to him.
  body.SetLayer(engine::LayerMask::NameToLayer(Layers::HITBOX));
  auto& heroCollider = body.AddComponent<engine::BoxCollider>(engine::Vec3{1, 2, 1});
  engine::SceneObject& groundObject = rt().CreateObject("Ground");
  auto& ground = groundObject.AddComponent<OpenGround>();
  ground.fireCollider = &groundObject.AddComponent<engine::BoxCollider>(engine::Vec3{2, 2, 2});
  // The first touch must set the hero alight without fail, as the rest of the test starts from a
  // burning victim.
  ground.dotChance = 100;
  ground.sourceCharacter = &scene.hero;
  ground.OnTriggerStay(heroCollider);
  ASSERT_TRUE(scene.hero.HasDamageTypeEffect<DamageOverTimeEffect>(AttackDamageType::FIRE));
  const std::size_t effects = scene.hero.Effects().size();
  // Arms the next tick by hand, so that a missing second effect comes from the burn already
  // running and not from a tick already spent.
  ground.canDamage = true;
  ground.OnTriggerStay(heroCollider);
  // Counts all effects on the hero, which would also catch a second burn stacked beside the first.
  EXPECT_EQ(scene.hero.Effects().size(), effects);
  EXPECT_FALSE(ground.canDamage);  // the touch still used the tick
}

// ---- Fire ----

class OpenFire : public FireTrapRepeat {
 public:
  using FireTrapRepeat::OnTriggerStay;
};

TEST_F(Tips, AScaledFireTrapHurtsOneVictimPerTick) {
  levels.currentFloor = DungeonFloor::MINES_2;
  WardenCharacter& hero = scene.hero;
  engine::SceneObject& body = rt().CreateObject("HeroBody");
  body.transform().SetParent(&hero.transform());
  body.SetLayer(engine::LayerMask::NameToLayer(Layers::HITBOX));
  auto& heroCollider = body.AddComponent<engine::BoxCollider>(engine::Vec3{1, 2, 1});
  engine::SceneObject& fireObject = rt().CreateObject("Fire");
  auto& fire = fireObject.AddComponent<OpenFire>();
  auto& flames = fireObject.AddComponent<engine::BoxCollider>(engine::Vec3{2, 2, 2});
  flames.SetIsTrigger(true);
  fire.fireCollider = &flames;
  Health* health = hero.Stats()->HealthStat();
  const float before = health->StatCurrentValue();
  // A new trap is ready to hurt, so the first touch lands without arming a tick.
  fire.OnTriggerStay(heroCollider);
  const float lost = before - health->StatCurrentValue();
  EXPECT_GT(lost, 0.0f);
  // The half point allows for rounding to whole damage: with a maximum of 100 the bound is 20.5.
  EXPECT_LE(lost, 0.2f * health->StatValue() + 0.5f);  // at most a fifth of his maximum health
  // The first touch used up the tick, and nothing has armed another since no frame has passed.
  fire.OnTriggerStay(heroCollider);  // the same tick: nobody else is hurt
  EXPECT_FLOAT_EQ(before - health->StatCurrentValue(), lost);
  fire.canDamage = true;  // the next tick
  // With the tick armed, this switch is the one thing left that can stop the damage to the hero.
  fire.playerDamageDisabled = true;
  fire.OnTriggerStay(heroCollider);
  EXPECT_FLOAT_EQ(before - health->StatCurrentValue(), lost);
}


// The burning trap run frame by frame through the trap-damage entry: a tick the moment the flames
// catch, then one a second, each a fifth of the hero's maximum health (halved on the first floors at
// the easiest difficulty) and, being damage over time, never above a seventh of it.
TEST_F(Tips, AScaledFireTrapTakesItsShareOfTheHerosHealthEverySecond) {
  struct Case {
    DungeonFloor floor;
    Difficulty difficulty;
    std::int32_t perTick;  // of a maximum health of 100
  };
  // From 100 health the fifth is 20 and the seventh 14.28, taken as 14. Halving gives 10, which is
  // under that cap and so stands; unhalved, the 20 is cut to 14.
  const Case cases[] = {
      {DungeonFloor::HALLS_1, Difficulty::NORMAL, 14},     // 20, held to a seventh
      {DungeonFloor::MINES_2, Difficulty::NORMAL, 10},     // halved
      {DungeonFloor::MINES_2, Difficulty::NIGHTMARE, 14},  // not halved: held to a seventh
  };
  WardenCharacter& hero = scene.hero;
  engine::SceneObject& body = rt().CreateObject("HeroBody");
  body.transform().SetParent(&hero.transform());
  body.SetLayer(engine::LayerMask::NameToLayer(Layers::HITBOX));
  body.AddComponent<engine::BoxCollider>(engine::Vec3{1, 2, 1});
  // Physics needs a rigidbody on one side to report trigger contacts, and a kinematic one is not
  // moved by forces.
  body.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
  Health* health = hero.Stats()->HealthStat();
  // The table's whole numbers hold only for this maximum.
  ASSERT_EQ(hero.Stats()->MaxHealth(), 100);
  for (const Case& c : cases) {
    // Packs both values into one number for the failure message: the last two digits are the
    // difficulty, those before them the floor.
    SCOPED_TRACE(static_cast<int>(c.floor) * 100 + static_cast<int>(c.difficulty));
    scene.data.loadFloorNumber = c.floor;
    scene.data.loadDifficulty = c.difficulty;
    // Four ticks take up to 56 health, so without a refill the hero could not last through the
    // following cases.
    health->SetStatCurrentValue(health->StatValue());
    engine::SceneObject& fireObject = rt().CreateObject("Fire");
    fireObject.transform().SetPosition(hero.transform().position());
    auto& fire = fireObject.AddComponent<FireTrapRepeat>();
    auto& flames = fireObject.AddComponent<engine::BoxCollider>(engine::Vec3{2, 2, 2});
    flames.SetIsTrigger(true);
    // The flames start off, so the harm below can only begin once the trap has switched them on
    // itself.
    flames.SetEnabled(false);
    fire.fireCollider = &flames;
    const float full = health->StatCurrentValue();
    // Stops one frame short of the ignition's end, which pins the first tick from below.
    rt().StepSeconds(FireTrapRepeat::IGNITION_SECONDS - kDelta, kDelta);  // igniting: no harm yet
    EXPECT_FLOAT_EQ(health->StatCurrentValue(), full);
    // Runs about 0.08 s past the ignition: long enough for the first tick, far too short for a
    // second.
    rt().StepSeconds(0.1f, kDelta);  // the flames catch
    EXPECT_FLOAT_EQ(full - health->StatCurrentValue(), static_cast<float>(c.perTick));
    rt().StepSeconds(3.0f, kDelta);  // three more seconds in the flames
    // The tick on catching plus three at one-second intervals make 4, so the rows lose 56, 40 and
    // 56.
    EXPECT_FLOAT_EQ(full - health->StatCurrentValue(), static_cast<float>(4 * c.perTick));
    // Destruction waits for the end of a frame, hence the step after it. A fire left over would
    // burn the hero in the next case too.
    engine::Destroy(&fireObject);
    rt().Step(kDelta);
  }
}

// ---- Quest and equipped-item triggers ----

TEST_F(Tips, QuestTriggersMoveTheirQuestOnlyFromTheStateTheyExpect) {
  QuestManager& quests = rt().CreateObject("QuestManager").AddComponent<QuestManager>();
  Quest quest;
  quest.id = QuestId::QUEST_01_ACT1_FIRST_VISIT;
  quest.endProgress = 2;
  quests.quests.push_back(quest);
  // Taken from the manager's list, because adding the quest copied it; changes by the triggers
  // would not reach the local one.
  Quest& q = quests.quests.back();
  auto& start = rt().CreateObject("Start").AddComponent<StartQuestTrigger>();
  auto& step = rt().CreateObject("Step").AddComponent<FinishQuestStepTrigger>();
  auto& finish = rt().CreateObject("Finish").AddComponent<FinishQuestTrigger>();
  auto& complete = rt().CreateObject("Complete").AddComponent<CompleteQuestTrigger>();
  // Left out of the loop below, so it keeps the id it was made with, which the manager has no
  // quest for.
  auto& unknown = rt().CreateObject("Unknown").AddComponent<StartQuestTrigger>();
  for (QuestTrigger* trigger : std::initializer_list<QuestTrigger*>{&start, &step, &finish, &complete})
    trigger->questId = q.id;
  EXPECT_TRUE(finish.completeTrigger);  // the finishing kinds act once
  EXPECT_TRUE(complete.completeTrigger);
  EXPECT_FALSE(start.completeTrigger);
  struct Row {
    const char* what;
    QuestTrigger* trigger;
    bool acts;
    QuestState state;
    std::int32_t progress;
  };
  // Every action here is refused, so the quest must come out of each row as it went in and the
  // order of rows does not matter.
  const Row rows[] = {
      {"a step before the start", &step, false, QuestState::UNAVAILABLE, 0},
      {"a hand-in before the start", &complete, false, QuestState::UNAVAILABLE, 0},
      {"a quest the manager lacks", &unknown, false, QuestState::UNAVAILABLE, 0},
      {"the start of an unavailable quest", &start, false, QuestState::UNAVAILABLE, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(r.trigger->TriggerAction(), r.acts);
    EXPECT_EQ(q.state, r.state);
    EXPECT_EQ(q.currentProgress, r.progress);
  }
  unknown.questId = QuestId::NONE;
  EXPECT_FALSE(unknown.TriggerAction());
  // Nothing in this test unlocks the quest by play, so the state is set directly; the start
  // trigger works from here on.
  q.state = QuestState::AVAILABLE;
  // These rows are one run and depend on their order. With an end of 2, the step brings the
  // progress to 1 and the finishing trigger to 2, which ends the quest. The repeated triggers in
  // between must change nothing.
  const Row played[] = {
      {"the start", &start, true, QuestState::STARTED, 0},
      {"a second start", &start, false, QuestState::STARTED, 0},
      {"one step", &step, true, QuestState::STARTED, 1},
      {"the last step finishes", &finish, true, QuestState::FINISHED, 2},
      {"no step past the end", &step, false, QuestState::FINISHED, 2},
      {"the hand-in", &complete, true, QuestState::COMPLETED, 2},
      {"no second hand-in", &complete, false, QuestState::COMPLETED, 2},
  };
  for (const Row& r : played) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(r.trigger->TriggerAction(), r.acts);
    EXPECT_EQ(q.state, r.state);
    EXPECT_EQ(q.currentProgress, r.progress);
  }
}

TEST_F(Tips, EquippedItemTriggersAskWhatTheHeroWears) {
  QuestManager& quests = rt().CreateObject("QuestManager").AddComponent<QuestManager>();
  Quest quest;
  quest.id = QuestId::QUEST_01_ACT1_FIRST_VISIT;
  // With a single step needed, one successful action is enough to finish the quest.
  quest.endProgress = 1;
  quests.quests.push_back(quest);
  Quest& q = quests.quests.back();
  PlayerEquipment& gear = scene.Gear();
  const auto ring = items::Accessory(CustomItemType::RING, CustomSlotType::RING, {{RPGStatType::Strength, 1}});
  const auto helmet = items::ArmorPiece(CustomSlotType::HELMET, 1, {});

  // Needs two things together, a started quest and a ring in the slot; the checks below supply
  // them one at a time.
  auto& wearQuest = rt().CreateObject("WearRing").AddComponent<EquippedItemCompleteQuestTrigger>();
  wearQuest.questId = q.id;
  wearQuest.equippedSlotType = CustomSlotType::RING;
  auto& wearTip = rt().CreateObject("WearBoth").AddComponent<EquippedItemCompleteTipTrigger>();
  wearTip.tipId = TipId::TUTORIAL__OPEN_SARCOPHAGUS;
  wearTip.equippedSlotType = CustomSlotType::RING;
  // Naming a second slot makes both necessary: the ring alone will not complete this tip.
  wearTip.equippedSlotType2 = CustomSlotType::HELMET;
  // Works the other way round: it asks for a ring, so it acts only while the slot is empty and its
  // prerequisite has been shown.
  auto& askTip = rt().CreateObject("AskForRing").AddComponent<EquippedItemShowTipTrigger>();
  askTip.tipId = TipId::TUTORIAL__EQUIP_WEAPON;
  askTip.prerequisiteShownTipId = TipId::TUTORIAL__DESTROY_WEB;
  askTip.equippedSlotType = CustomSlotType::RING;
  EXPECT_TRUE(wearQuest.completeTrigger && wearTip.completeTrigger);
  EXPECT_FALSE(askTip.completeTrigger);

  TipManager::Tip& both = tips.tips[0];
  TipManager::Tip& asked = tips.tips[1];
  TipManager::Tip& prerequisite = tips.tips[2];
  // Nothing worn: the quest waits for its start, the tip for both slots, the ask for its prerequisite.
  q.state = QuestState::AVAILABLE;
  EXPECT_FALSE(wearQuest.TriggerAction());  // not started
  ASSERT_TRUE(q.StartQuest());
  EXPECT_FALSE(wearQuest.TriggerAction());  // started, nothing worn
  EXPECT_EQ(q.currentProgress, 0);
  EXPECT_FALSE(wearTip.TriggerAction());
  EXPECT_FALSE(askTip.TriggerAction());
  // A missing prerequisite only postpones: the tip is not marked, so it can still show once the
  // prerequisite has.
  EXPECT_FALSE(asked.shown);
  prerequisite.shown = true;
  EXPECT_TRUE(askTip.TriggerAction());  // prerequisite shown, ring slot empty: the tip shows
  EXPECT_TRUE(asked.shown);
  EXPECT_FALSE(askTip.TriggerAction());  // once

  gear.EquipItem(ring);
  // Makes sure the ring is really worn; otherwise the refusals below could come from an empty
  // slot.
  ASSERT_EQ(gear.EquippedItem(CustomSlotType::RING), ring.get());
  EXPECT_FALSE(wearTip.TriggerAction());  // the second slot is still empty
  EXPECT_FALSE(both.completed);
  EXPECT_TRUE(wearQuest.TriggerAction());
  EXPECT_EQ(q.state, QuestState::FINISHED);
  gear.EquipItem(helmet);
  EXPECT_TRUE(wearTip.TriggerAction());
  EXPECT_TRUE(both.completed);
  EXPECT_FALSE(wearTip.TriggerAction());  // a completed tip stays as it is

  // A hero who already wears the ring never gets the tip asking for it.
  asked.shown = asked.completed = false;
  EXPECT_FALSE(askTip.TriggerAction());
  // Marked shown without being displayed, so taking the ring off later will not bring the tip up,
  // and not completed, since nothing was done about it.
  EXPECT_TRUE(asked.shown);
  EXPECT_FALSE(asked.completed);
  EXPECT_FALSE(tips.ShowTip(TipId::TUTORIAL__EQUIP_WEAPON));
}

// The step trigger shows its tip when the hero walks in, never for anyone else, and with its gate
// only once the prerequisite tip is completed.
TEST_F(Tips, TheStepShowTipTriggerFiresForTheHeroWalkingIn) {
  struct Case {
    const char* what;
    bool gated;
    bool prerequisiteCompleted;
    bool heroWalks;  // otherwise another character does
    bool shows;
  };
  // The second row has no gate and a completed prerequisite, so who walks in is the only reason
  // left for no tip. The third and fourth differ only in the prerequisite.
  const Case cases[] = {
      {"the hero, no gate", false, false, true, true},
      {"another character", false, true, false, false},
      {"the hero, gate closed", true, false, true, false},
      {"the hero, gate open", true, true, true, true},
  };
  WardenCharacter& hero = scene.hero;
  engine::SceneObject& heroBody = rt().CreateObject("HeroBody");
  heroBody.transform().SetParent(&hero.transform());
  heroBody.AddComponent<engine::BoxCollider>(engine::Vec3{1, 2, 1});
  heroBody.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
  engine::SceneObject& stranger = rt().CreateObject("Stranger");
  // Built like the hero's body but attached to no hero, so both cause the same physics contact and
  // only the owner differs.
  stranger.AddComponent<engine::BoxCollider>(engine::Vec3{1, 2, 1});
  stranger.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
  const engine::Vec3 away{0, 0, 40};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A tip shows once, so flags left by one row would decide the next.
    for (TipManager::Tip& tip : tips.tips) tip.shown = tip.completed = false;
    tips.tips[0].shown = true;  // the prerequisite was shown; the gate also wants it completed
    tips.tips[0].completed = c.prerequisiteCompleted;
    hero.transform().SetPosition(away);
    stranger.transform().SetPosition(away);
    // Moves both out before the zone exists, so that nobody is inside when it appears and the
    // contact comes from walking in.
    rt().Step(kDelta);
    engine::SceneObject& zone = rt().CreateObject("TipZone");
    auto& trigger = zone.AddComponent<ShowTipStepTrigger>();
    trigger.tipId = TipId::TUTORIAL__EQUIP_WEAPON;
    trigger.prerequisiteShownTipId = TipId::TUTORIAL__OPEN_SARCOPHAGUS;
    trigger.triggerOnlyWhenPrerequisiteFilled = c.gated;
    zone.AddComponent<engine::BoxCollider>(engine::Vec3{2, 2, 2}).SetIsTrigger(true);
    // Lets the trigger start and physics take note of the zone while it is empty.
    rt().Step(kDelta);
    (c.heroWalks ? hero.transform() : stranger.transform()).SetPosition(engine::Vec3{});
    rt().StepFrames(3, kDelta);
    EXPECT_EQ(tips.tips[1].shown, c.shows);
    engine::Destroy(&zone);
    // Finishes the zone's removal, so that two zones never overlap at the origin.
    rt().Step(kDelta);
  }
}

}  // namespace
}  // namespace game::test
