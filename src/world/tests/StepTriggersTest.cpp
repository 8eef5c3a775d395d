// Volumes that react to characters: damage volumes with their repeat hits and pressure plates;
// the loot bags' look-up.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Scene.h"

#include "combat/WardenCharacter.h"
#include "items/tests/LootTestScene.h"
#include "types/Layers.h"
#include "world/AbstractInteractable.h"
#include "world/StepTriggers.h"
#include "world/tests/WorldTestLevel.h"

namespace {

using engine::Vec3;

// Plays trigger volumes in small scenes stepped by hand at 0.02 s a frame, so that waits become
// frame counts: a tenth of a second is 5 frames. The damage test moves two characters into and out
// of one volume and compares their health between steps. The plate tests let animation events fire
// a recorder that notes whom it was given. The bag test runs a table of scene layouts, each in a
// runtime of its own, and holds the quick look-up to the engine's full search. Positions are set
// directly, so a move counts from the frames stepped after it.
constexpr float kDelta = 0.02f;

// The runtime sits inside the nested scene and holds the objects made here, so the helpers hand
// out references and nothing in the fixture frees them.
class DamageVolumes : public testing::Test {
 protected:
  engine::Runtime& rt() { return scene.stats.rt; }
  // The character's hit box, the collider whose leaving ends its repeat hits.
  static void HitBox(engine::Runtime& rt, game::CustomCharacter& character) {
    // The name comes from the volume's own constant, so the test follows along if that name
    // changes.
    engine::SceneObject& box = rt.CreateObject(game::DamageTrigger::CHARACTER_COLLIDER_NAME);
    box.SetLayer(engine::LayerMask::NameToLayer(game::Layers::HITBOX));
    box.transform().SetParent(&character.transform());
    // Puts the box on its character wherever that stands; the test calls this with the characters
    // already 10 units away from the origin.
    box.transform().SetLocalPosition({0, 0, 0});
    box.AddComponent<engine::BoxCollider>(Vec3{0.8f, 2, 0.8f});
  }
  // Builds a volume at the origin reaching 1 unit each way. A character at z = 10 or -10 is well
  // outside it, one at x = 0.3 or -0.3 well inside.
  game::DamageTrigger& Volume() {
    engine::SceneObject& o = rt().CreateObject("spikes");
    o.AddComponent<engine::BoxCollider>(Vec3{2, 2, 2}).SetIsTrigger(true);
    auto& volume = o.AddComponent<game::DamageTrigger>();
    volume.repeatDamage = true;
    volume.damageScaleFactor = 0.05f;
    return volume;
  }
  game::test::LootScene<game::WardenCharacter> scene;
};

// Two victims share one volume, so the repeat hits must be kept per character: one leaving must
// neither stop the other's hits nor, on returning, earn itself an extra one.
TEST_F(DamageVolumes, TheOneWhoStaysIsStillHurtWhenTheOtherLeaves) {
  game::WardenCharacter& hero = scene.hero;
  hero.transform().SetPosition({0, 0, 10});
  game::EnemyCharacter& goblin = scene.stats.AddEnemy("goblin", 100000);
  goblin.transform().SetPosition({0, 0, -10});
  HitBox(rt(), hero);
  HitBox(rt(), goblin);
  game::DamageTrigger& volume = Volume();
  rt().StepFrames(2, kDelta);
  // Read after two frames with both characters outside, so these are the values before any hit
  // from the volume.
  const int heroFull = hero.Stats()->CurrentHealth(), goblinFull = goblin.Stats()->CurrentHealth();
  // The boxes are 0.8 wide, so at 0.3 to either side both lie wholly within the volume, which
  // spans -1 to 1.
  hero.transform().SetPosition({0.3f, 0, 0});
  goblin.transform().SetPosition({-0.3f, 0, 0});
  rt().StepFrames(2, kDelta);
  const int heroHit = hero.Stats()->CurrentHealth(), goblinHit = goblin.Stats()->CurrentHealth();
  EXPECT_LT(heroHit, heroFull);
  EXPECT_LT(goblinHit, goblinFull);
  EXPECT_TRUE(volume.IsDoingDamageTo(&hero));

  goblin.transform().SetPosition({0, 0, -10});  // leaves
  // 0.2 s is enough for the leaving to be noticed but far short of the one-second repeat, so the
  // goblin's waiting routine has not run out yet.
  rt().StepFrames(10, kDelta);
  EXPECT_FALSE(volume.IsDoingDamageTo(&goblin));
  EXPECT_TRUE(volume.IsDoingDamageTo(&hero));
  // Coming back while its last routine still waits starts no second one.
  goblin.transform().SetPosition({-0.3f, 0, 0});
  // The goblin is back for 0.1 s. A fresh first hit on entering would show here as lost health.
  rt().StepFrames(5, kDelta);
  EXPECT_EQ(goblin.Stats()->CurrentHealth(), goblinHit);
  // Since the first hits 10 + 5 + 40 = 55 frames have passed, about 1.1 s, which leaves room for
  // exactly one repeat.
  rt().StepFrames(40, kDelta);  // a second after the first hits
  const int heroSecond = hero.Stats()->CurrentHealth();
  EXPECT_LT(heroSecond, heroHit);
  // The first hit measures the damage, so the check needs no fixed number. Two routines running
  // side by side would have taken twice this amount.
  const int perHit = goblinFull - goblinHit;
  EXPECT_EQ(goblin.Stats()->CurrentHealth(), goblinHit - perHit);  // one hit, not two
  // Another full second brings the hero's third hit, so the repeat goes on and is not a single
  // echo of the first.
  rt().StepFrames(50, kDelta);
  EXPECT_LT(hero.Stats()->CurrentHealth(), heroSecond);
}

// A pressure plate fires its object when its press has played out, on whoever stands on it then.
class Counting : public engine::Component, public game::IStepTriggerable {
 public:
  // Goes up together with the list of victims, so the two stay the same length.
  int activations = 0;
  std::vector<game::CustomCharacter*> victims;  // none for an activation without a victim
  // Records a null entry where no victim was handed over, so the tests can compare one list
  // whichever overload was called.
  void Activate() override {
    ++activations;
    victims.push_back(nullptr);
  }
  void Activate(game::CustomCharacter* character) override {
    ++activations;
    victims.push_back(character);
  }
};

// A repeating plate at (4, 0, 8) whose press and rise take 0.2 s each, and a goblin beside it.
struct PlateScene {
  // Its runtime holds the objects that the pointers below refer to, so they are good only as long
  // as this struct lives.
  game::test::WorldLevel level;
  Counting* counting = nullptr;
  game::TrapStepTrigger* plate = nullptr;
  game::EnemyCharacter* goblin = nullptr;
  PlateScene() {
    engine::SceneObject& trap = level.rt.CreateObject("trap");
    counting = &trap.AddComponent<Counting>();
    // The states form a ring: Up goes to Press on the trigger, Press to Rise and Rise back to Up,
    // the last two when their clip has played to its end. The way back to Up is what lets the
    // plate be pressed again.
    auto controller = engine::AnimatorController::Create("Plate");
    controller->AddTrigger("Activate");
    auto press = engine::AnimationClip::Create("Press", 0.2f);
    // The event sits on the clip's last moment, so the trap fires 0.2 s into the press and not
    // when the plate is stepped on.
    press->AddEvent(0.2f, "ActivationFinished");
    auto rise = engine::AnimationClip::Create("Rise", 0.2f);
    rise->AddEvent(0.2f, "DeactivationFinished");
    controller->AddState("Up").AddTransition("Press").OnTrigger("Activate");
    controller->AddState("Press", press).AddTransition("Rise").ExitTime(1.0f);
    controller->AddState("Rise", rise).AddTransition("Up").ExitTime(1.0f);
    engine::SceneObject& o = level.rt.CreateObject("plate");
    o.transform().SetPosition({4, 0, 8});
    o.AddComponent<engine::BoxCollider>(Vec3{2, 1, 2}).SetIsTrigger(true);
    plate = &o.AddComponent<game::TrapStepTrigger>();
    plate->animator = &o.AddComponent<engine::Animator>(controller);
    // The plate is given the object, not the recorder on it, so the activation has to find its way
    // to the component.
    plate->trigger = &trap;
    plate->canRepeat = true;
    // The goblin's box ends at z = 2.5 and the plate begins at z = 7, so nothing presses it until
    // a test moves the goblin.
    goblin = &level.AddEnemy("goblin", {4, 0, 2});
    goblin->sceneObject().AddComponent<engine::BoxCollider>(Vec3{1, 2, 1});
    // Lets the new components start before a test moves anything.
    level.rt.StepFrames(2, kDelta);
  }
};

TEST(PressurePlates, AnyCharacterPressesThePlateAndItsObjectFiresAtTheEndOfThePress) {
  PlateScene s;
  s.goblin->transform().SetPosition({4, 0, 8});
  // 0.1 s is half the press: the plate has reacted, but the event at 0.2 s is still to come.
  s.level.rt.StepFrames(5, kDelta);
  EXPECT_TRUE(s.plate->triggered);
  EXPECT_EQ(s.counting->activations, 0);
  // Now 0.3 s in, past the end of the press and still within the rise.
  s.level.rt.StepFrames(10, kDelta);
  EXPECT_EQ(s.counting->activations, 1);
  EXPECT_EQ(s.counting->victims, (std::vector<game::CustomCharacter*>{s.goblin})) << "sprung on the one standing on it";
  // 0.6 s in all, beyond the 0.4 s of press and rise. The goblin has stood there throughout, so
  // being ready again does not by itself start another press.
  s.level.rt.StepFrames(15, kDelta);
  EXPECT_FALSE(s.plate->triggered);  // risen: ready again
}

TEST(PressurePlates, OneWhoSteppedOffBeforeThePressEndedIsNotCaught) {
  PlateScene s;
  s.goblin->transform().SetPosition({4, 0, 8});
  // 0.06 s, enough to press the plate and well before the event at 0.2 s.
  s.level.rt.StepFrames(3, kDelta);
  ASSERT_TRUE(s.plate->triggered);
  s.goblin->transform().SetPosition({4, 0, 2});  // off again
  // 0.3 s in all. The press plays on without the goblin and still fires once, but the victim is
  // settled at the event and not at the step.
  s.level.rt.StepFrames(12, kDelta);
  EXPECT_EQ(s.counting->victims, (std::vector<game::CustomCharacter*>{nullptr})) << "snapped on nothing";
}

// The autoplay asks for the bags on the floor whenever it plans, without walking the scenes when
// at most one bag is reached: the answer must stay the full search's, in its order, in every state
// a bag can be in.
TEST(LootBagLookUp, FindsWhatASearchOfTheScenesFinds) {
  // One scene layout: the set-up fills an empty runtime, and the count is how many bags the full
  // search must return for it.
  struct Case {
    const char* name;
    std::function<void(engine::Runtime&)> setUp;
    std::size_t found;
  };
  auto bagOn = [](engine::SceneObject& object) -> game::LootDropTrigger& {
    return object.AddComponent<game::LootDropTrigger>();
  };
  auto child = [](engine::Runtime& rt, engine::SceneObject& parent) -> engine::SceneObject& {
    engine::SceneObject& c = rt.CreateObject("Child");
    c.transform().SetParent(&parent.transform(), false);
    return c;
  };
  const Case cases[] = {
      {"none", [](engine::Runtime&) {}, 0},
      {"on an active object", [&](engine::Runtime& rt) { bagOn(rt.CreateObject("Bag")); }, 1},
      {"a template outside the scenes", [&](engine::Runtime& rt) { bagOn(rt.CreateAsset("Template")); }, 0},
      {"a copy of a template", [&](engine::Runtime& rt) { rt.Instantiate(bagOn(rt.CreateAsset("Template")).sceneObject()); }, 1},
      {"two copies of a template",
       [&](engine::Runtime& rt) {
         engine::SceneObject& bag = bagOn(rt.CreateAsset("Template")).sceneObject();
         rt.Instantiate(bag);
         // The template itself stays outside the scenes, so only the copies count.
         rt.Instantiate(bag);
       },
       2},
      {"its object made inactive",
       [&](engine::Runtime& rt) {
         engine::SceneObject& o = rt.CreateObject("Bag");
         bagOn(o);
         o.SetActive(false);
       },
       0},
      {"under an inactive parent, beside an active bag",
       [&](engine::Runtime& rt) {
         engine::SceneObject& parent = rt.CreateObject("Parent");
         bagOn(child(rt, parent));
         // The child's own switch stays on; it is the parent that takes its bag out of the answer.
         parent.SetActive(false);
         bagOn(rt.CreateObject("Bag"));
       },
       1},
      {"the component destroyed", [&](engine::Runtime& rt) { rt.DestroyImmediate(&bagOn(rt.CreateObject("Bag"))); }, 0},
      {"its object destroyed at the frame's end, before it",
       [&](engine::Runtime& rt) { rt.Destroy(&bagOn(rt.CreateObject("Bag")).sceneObject()); },
       1},
      {"picked up and gone",
       [&](engine::Runtime& rt) {
         rt.Destroy(&bagOn(rt.CreateObject("Bag")).sceneObject());
         // Destroy takes effect at the end of a frame. This step lets that happen, where the case
         // above asks before it.
         rt.Step(kDelta);
       },
       0},
      {"left in the scene a load replaces, one kept across it",
       [&](engine::Runtime& rt) {
         bagOn(rt.CreateObject("Bag"));
         engine::SceneObject& kept = rt.CreateObject("Kept");
         bagOn(kept);
         rt.KeepAliveAcrossLoads(kept);
         engine::SceneRegistry::Register("Next", [] {});
         rt.LoadScene("Next");
         // The step carries the load through: the first bag goes with its scene, the kept one
         // stays.
         rt.Step(kDelta);
       },
       1},
      {"three in a tree, one switched off", [&](engine::Runtime& rt) {
         engine::SceneObject& root = rt.CreateObject("Root");
         bagOn(child(rt, root));
         bagOn(root);
         engine::SceneObject& off = child(rt, root);
         bagOn(off);
         // Four bags are made and this one drops out, leaving the child's, the root's and the last
         // one.
         off.SetActive(false);
         bagOn(rt.CreateObject("Last"));
       },
       3},
      // Two or more are put in the search's order: cases where the order they were made in is not it.
      {"one moved under an earlier root",
       [&](engine::Runtime& rt) {
         engine::SceneObject& first = rt.CreateObject("First");
         bagOn(rt.CreateObject("Second"));
         engine::SceneObject& late = rt.CreateObject("Late");
         bagOn(late);
         // The later bag now hangs under the first root and so comes before the one on the second
         // root.
         late.transform().SetParent(&first.transform(), false);
       },
       2},
      {"siblings reordered",
       [&](engine::Runtime& rt) {
         engine::SceneObject& root = rt.CreateObject("Root");
         bagOn(child(rt, root));
         engine::SceneObject& second = child(rt, root);
         bagOn(second);
         // The second child moves to the front, ahead of the bag made before it.
         second.transform().SetSiblingIndex(0);
       },
       2},
      {"roots reordered",
       [&](engine::Runtime& rt) {
         bagOn(rt.CreateObject("A"));
         bagOn(rt.CreateObject("B"));
         engine::SceneObject& c = rt.CreateObject("C");
         bagOn(c);
         // The walk is now C, A, B, while the bags were made A, B, C.
         c.transform().SetSiblingIndex(0);
       },
       3},
      {"two on a parent made after one on its child, a deeper one after",
       [&](engine::Runtime& rt) {
         engine::SceneObject& root = rt.CreateObject("Root");
         engine::SceneObject& below = child(rt, root);
         // The bags are made from the deepest object upwards, with two on the same object at the
         // end, so both depth and the order within one object matter.
         bagOn(child(rt, below));
         bagOn(below);
         bagOn(root);
         bagOn(root);
       },
       4},
      {"one kept across loads made before those of two loaded scenes",
       [&](engine::Runtime& rt) {
         engine::SceneObject& kept = rt.CreateObject("Kept");
         bagOn(kept);
         rt.KeepAliveAcrossLoads(kept);
         engine::SceneRegistry::Register("Near", [&] { bagOn(rt.CreateObject("NearBag")); });
         engine::SceneRegistry::Register("Far", [&] { bagOn(rt.CreateObject("FarBag")); });
         rt.LoadScene("Near");
         rt.Step(kDelta);
         rt.LoadSceneAsync("Far", engine::LoadSceneMode::Additive);
         // An asynchronous load needs frames to finish; its bag must be there before the last one
         // is made.
         rt.StepFrames(2, kDelta);
         bagOn(rt.CreateObject("MadeLast"));  // in the active scene, walked before the persistent one
       },
       4},
  };
  for (const Case& c : cases) {
    // A new runtime for each row keeps bags and loaded scenes of one case out of the next.
    engine::Runtime rt;
    c.setUp(rt);
    const std::vector<game::LootDropTrigger*> searched = rt.FindAll<game::LootDropTrigger>(false);
    // Checks the full search against the table first; comparing the two answers alone would also
    // pass if both missed the same bag.
    EXPECT_EQ(searched.size(), c.found) << c.name;
    // Compares the pointers in order, so the right bags in the wrong order fail as well.
    EXPECT_EQ(game::LootDropTrigger::FindOnFloor(), searched) << c.name;
  }
}

}  // namespace
