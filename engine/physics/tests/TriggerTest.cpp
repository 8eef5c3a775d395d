// Trigger contacts through frames: a trigger zone, bodies walking through it, and a journal of
// what each object's components receive.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Scene.h"

namespace {

using engine::Physics;
using engine::Vec3;
using namespace physics_test;

std::vector<std::string> g_journal;

// Writes "<object> enter|stay|exit <other object>" and "<object> update".
class Listener : public engine::Component {
 public:
  std::function<void(engine::Component&)> onEnter;

 protected:
  void Update() override { g_journal.push_back(sceneObject().GetName() + " update"); }
  void OnTriggerEnter(engine::Component& other) override {
    g_journal.push_back(sceneObject().GetName() + " enter " + other.sceneObject().GetName());
    if (onEnter) onEnter(other);
  }
  void OnTriggerStay(engine::Component& other) override {
    g_journal.push_back(sceneObject().GetName() + " stay " + other.sceneObject().GetName());
  }
  void OnTriggerExit(engine::Component& other) override {
    g_journal.push_back(sceneObject().GetName() + " exit " + other.sceneObject().GetName());
  }
};

std::vector<std::string> Take() {
  std::vector<std::string> out;
  out.swap(g_journal);
  return out;
}

class Zone : public ::testing::Test {
 protected:
  void SetUp() override {
    g_journal.clear();
    zone = &Box(rt, "zone", {0, 0, 0}, {2, 2, 2});
    zone->SetIsTrigger(true);
    zone->sceneObject().AddComponent<Listener>();
    walker = &Sphere(rt, "walker", {-3, 0, 0}, 0.5f);
    walker->sceneObject().AddComponent<Listener>();
  }
  void Place(float x) { walker->transform().SetPosition({x, 0, 0}); }

  engine::Runtime rt;
  engine::BoxCollider* zone = nullptr;
  engine::SphereCollider* walker = nullptr;
};

TEST_F(Zone, EnterStayExitReachBothObjectsBeforeTheFramesUpdates) {
  using V = std::vector<std::string>;
  rt.Step(0.02f);
  EXPECT_EQ(Take(), (V{"zone update", "walker update"}));
  Place(-1.5f);  // touching the face: contact
  rt.Step(0.02f);
  EXPECT_EQ(Take(), (V{"zone enter walker", "walker enter zone", "zone update", "walker update"}));
  Place(0);
  rt.Step(0.02f);
  EXPECT_EQ(Take(), (V{"zone stay walker", "walker stay zone", "zone update", "walker update"}));
  Place(1.6f);
  rt.Step(0.02f);
  EXPECT_EQ(Take(), (V{"zone exit walker", "walker exit zone", "zone update", "walker update"}));
  rt.Step(0.02f);
  EXPECT_EQ(Take(), (V{"zone update", "walker update"}));
}

TEST_F(Zone, NoReportForAColliderDestroyedOrSwitchedOffInBetween) {
  using V = std::vector<std::string>;
  Place(0);
  rt.Step(0.02f);
  Take();
  walker->SetEnabled(false);
  rt.Step(0.02f);
  EXPECT_EQ(Take(), (V{"zone update", "walker update"}));
  walker->SetEnabled(true);  // still inside: a new contact
  rt.Step(0.02f);
  EXPECT_EQ(Take(), (V{"zone enter walker", "walker enter zone", "zone update", "walker update"}));
  rt.Destroy(&walker->sceneObject());
  rt.Step(0.02f);  // destroyed at the end of the frame: this frame still has the contact
  EXPECT_EQ(Take(), (V{"zone stay walker", "walker stay zone", "zone update", "walker update"}));
  rt.Step(0.02f);
  EXPECT_EQ(Take(), (V{"zone update"}));
}

TEST_F(Zone, AHandlerThatDestroysTheOtherColliderEndsItsDelivery) {
  using V = std::vector<std::string>;
  zone->sceneObject().GetComponent<Listener>()->onEnter = [this](engine::Component& other) {
    rt.DestroyImmediate(&other.sceneObject());
  };
  Place(0);
  rt.Step(0.02f);
  EXPECT_EQ(Take(), (V{"zone enter walker", "zone update"}));
}

TEST_F(Zone, FiltersKeepPairsApart) {
  int wall = engine::LayerMask::NameToLayer("Dungeon Wall");
  int hitbox = engine::LayerMask::NameToLayer("Hitbox");
  zone->sceneObject().SetLayer(wall);
  walker->sceneObject().SetLayer(hitbox);
  Place(0);
  struct Case {
    const char* what;
    std::function<void()> set, reset;
    bool contact;
  } cases[] = {
      {"nothing set", [] {}, [] {}, true},
      {"layers ignore each other", [&] { Physics::IgnoreLayerCollision(wall, hitbox); },
       [&] { Physics::IgnoreLayerCollision(wall, hitbox, false); }, false},
      {"layers ignored but the walker includes the wall layer",
       [&] {
         Physics::IgnoreLayerCollision(wall, hitbox);
         walker->SetIncludeLayers(1 << wall);
       },
       [&] {
         Physics::IgnoreLayerCollision(wall, hitbox, false);
         walker->SetIncludeLayers(0);
       },
       true},
      {"pair ignored", [&] { Physics::IgnoreCollision(*zone, *walker); },
       [&] { Physics::IgnoreCollision(*zone, *walker, false); }, false},
      {"zone excludes the hitbox layer", [&] { zone->SetExcludeLayers(1 << hitbox); },
       [&] { zone->SetExcludeLayers(0); }, false},
      {"walker excludes the wall layer even when included",
       [&] {
         walker->SetExcludeLayers(1 << wall);
         walker->SetIncludeLayers(1 << wall);
       },
       [&] {
         walker->SetExcludeLayers(0);
         walker->SetIncludeLayers(0);
       },
       false},
      {"both on one body", [&] { rt.FindByName("zone")->transform().SetParent(&walker->transform());
                                walker->sceneObject().AddComponent<engine::Rigidbody>(); },
       [] {}, false},
  };
  for (const auto& c : cases) {
    c.set();
    Take();
    rt.Step(0.02f);
    auto lines = Take();
    bool contact = !lines.empty() && lines[0] == "zone enter walker";
    EXPECT_EQ(contact, c.contact) << c.what;
    c.reset();
    walker->SetEnabled(false);  // forget the pair before the next case
    rt.Step(0.02f);
    walker->SetEnabled(true);
  }
  EXPECT_TRUE(Physics::World().GetIgnoreCollision(*zone, *walker) == false);
}

TEST(Triggers, TwoTriggersMakeOnePairAndSolidsAloneMakeNone) {
  using V = std::vector<std::string>;
  g_journal.clear();
  engine::Runtime rt;
  auto& a = Sphere(rt, "a", {0, 0, 0}, 1.0f);
  auto& b = Sphere(rt, "b", {1, 0, 0}, 1.0f);
  a.sceneObject().AddComponent<Listener>();
  b.sceneObject().AddComponent<Listener>();
  rt.Step(0.02f);
  EXPECT_EQ(Take(), (V{"a update", "b update"}));  // two solid colliders: no trigger contact
  b.SetIsTrigger(true);
  rt.Step(0.02f);
  EXPECT_EQ(Take(), (V{"b enter a", "a enter b", "a update", "b update"}));  // the trigger's side first
  a.SetIsTrigger(true);
  rt.Step(0.02f);
  EXPECT_EQ(Take(), (V{"a stay b", "b stay a", "a update", "b update"}));
}

}  // namespace
