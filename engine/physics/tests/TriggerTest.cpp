// Trigger contacts through frames: a trigger zone, bodies walking through it, and a journal of
// what each object's components receive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Scene.h"

namespace {

using engine::Physics;
using engine::Vec3;
using namespace physics_test;

// Follows trigger contacts from frame to frame. Listener components write the events and updates
// they receive into this one journal; a test changes the scene, steps the runtime, then takes the
// journal and compares its lines in order. Taking it also empties it, so a comparison covers what
// came since the previous take, and each test starts by clearing what an earlier one left. One
// test checks the reported pairs against a brute-force computation through random changes, and the
// last ones follow fast bodies that cross a trigger within a single step.
std::vector<std::string> g_journal;

// Writes "<object> enter|stay|exit <other object>" and "<object> update".
class Listener : public engine::Component {
 public:
  std::function<void(engine::Component&)> onEnter;

 protected:
  void Update() override { g_journal.push_back(sceneObject().GetName() + " update"); }
  void OnTriggerEnter(engine::Component& other) override {
    g_journal.push_back(sceneObject().GetName() + " enter " + other.sceneObject().GetName());
    // Runs after the line is written, because the hook may destroy the other object, whose name
    // the line needs.
    if (onEnter) onEnter(other);
  }
  void OnTriggerStay(engine::Component& other) override {
    g_journal.push_back(sceneObject().GetName() + " stay " + other.sceneObject().GetName());
  }
  void OnTriggerExit(engine::Component& other) override {
    g_journal.push_back(sceneObject().GetName() + " exit " + other.sceneObject().GetName());
  }
};

// Swapping hands the lines to the caller and leaves the journal empty. A call whose result is
// dropped serves to discard lines that are of no interest.
std::vector<std::string> Take() {
  std::vector<std::string> out;
  out.swap(g_journal);
  return out;
}

class Zone : public ::testing::Test {
 protected:
  // The zone is made before the walker, and the expected lines follow that order. The zone spans
  // -1 to 1 and the walker's radius is 0.5, so they are in contact while the walker's x is between
  // -1.5 and 1.5; it starts outside at -3.
  void SetUp() override {
    g_journal.clear();
    zone = &Box(rt, "zone", {0, 0, 0}, {2, 2, 2});
    zone->SetIsTrigger(true);
    zone->sceneObject().AddComponent<Listener>();
    walker = &Sphere(rt, "walker", {-3, 0, 0}, 0.5f);
    walker->sceneObject().AddComponent<Listener>();
  }
  // Moves the walker without reporting anything; the change shows in the journal after the next
  // Step.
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
  // The walker's near side is now at 1.1, past the face at 1. The exit is reported once, and the
  // frame after it has updates alone.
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
  // Switching the collider off ends the contact without an exit on either side. The walker still
  // updates, since its object and Listener stay active.
  walker->SetEnabled(false);
  rt.Step(0.02f);
  EXPECT_EQ(Take(), (V{"zone update", "walker update"}));
  walker->SetEnabled(true);  // still inside: a new contact
  rt.Step(0.02f);
  EXPECT_EQ(Take(), (V{"zone enter walker", "walker enter zone", "zone update", "walker update"}));
  rt.Destroy(&walker->sceneObject());
  rt.Step(0.02f);  // destroyed at the end of the frame: this frame still has the contact
  EXPECT_EQ(Take(), (V{"zone stay walker", "walker stay zone", "zone update", "walker update"}));
  // The object is gone by now, and the zone gets no exit for it.
  rt.Step(0.02f);
  EXPECT_EQ(Take(), (V{"zone update"}));
}

TEST_F(Zone, AHandlerThatDestroysTheOtherColliderEndsItsDelivery) {
  using V = std::vector<std::string>;
  // The walker is destroyed while the zone is being told of the contact, so the walker's own enter
  // line and its update do not follow.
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
    // The scene and the ignore settings carry over from case to case, so reset has to undo all
    // that set did. The last case moves the zone under the walker and does not undo it, so new
    // cases belong before it.
    std::function<void()> set, reset;
    bool contact;
  } cases[] = {
      {"nothing set", [] {}, [] {}, true},
      {"layers ignore each other", [&] { Physics::IgnoreLayerCollision(wall, hitbox); },
       [&] { Physics::IgnoreLayerCollision(wall, hitbox, false); }, false},
      {"layers ignored but the walker includes the wall layer",
       [&] {
         Physics::IgnoreLayerCollision(wall, hitbox);
         // The include mask on one collider is enough to override the ignored layer pair.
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
         // With the same layer in both masks, exclusion wins.
         walker->SetExcludeLayers(1 << wall);
         walker->SetIncludeLayers(1 << wall);
       },
       [&] {
         walker->SetExcludeLayers(0);
         walker->SetIncludeLayers(0);
       },
       false},
      {"both on one body", [&] { rt.FindByName("zone")->transform().SetParent(&walker->transform());
                                // With the body on the walker and the zone as its child, both
                                // colliders belong to one body and make no contact.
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
    // A pair still in contact would be journalled as a stay, which the check for an enter line
    // above would read as no contact.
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
  // The pair is already in contact, so a second trigger gives a stay and not a new enter. It
  // remains one pair, with one line for each side.
  a.SetIsTrigger(true);
  rt.Step(0.02f);
  EXPECT_EQ(Take(), (V{"a stay b", "b stay a", "a update", "b update"}));
}


// The pairs each frame reports (enter or stay) are every overlapping pair with a trigger that may
// touch, computed afresh over all colliders, while colliders move, switch between trigger and
// solid, are switched off, destroyed and made again in freed slots, lose and regain their mesh,
// join and leave one body, and have their pair ignored, while others stay where they were.
TEST(Triggers, ReportedPairsMatchEveryOverlappingPairThroughChanges) {
  g_journal.clear();
  engine::Runtime rt;
  auto& holder = rt.CreateObject("holder");
  auto& body = holder.AddComponent<engine::Rigidbody>();
  body.SetUseGravity(false);
  // Kinematic and without gravity, the holder stays put, so colliders parented to it move only
  // when the test moves them.
  body.SetIsKinematic(true);
  constexpr int kObjects = 6;
  std::vector<engine::Collider*> colliders(kObjects, nullptr);
  // The index fixes the kind: the last is a mesh, the other even ones are spheres, the odd ones
  // boxes, and the first three start as triggers. Storing the pointer at the end replaces the one
  // to a destroyed collider.
  auto make = [&](int k, Vec3 at) {
    const std::string name = "o" + std::to_string(k);
    engine::Collider* c = nullptr;
    if (k == kObjects - 1) {
      auto& o = rt.CreateObject(name);
      o.transform().SetPosition(at);
      c = &o.AddComponent<engine::MeshCollider>(engine::Bounds({0, 0, 0}, {1.2f, 1.2f, 1.2f}));
    } else if (k % 2 == 0) {
      c = &Sphere(rt, name, at, 0.6f);
    } else {
      c = &Box(rt, name, at, {1, 1, 1});
    }
    c->SetIsTrigger(k < 3);
    c->sceneObject().AddComponent<Listener>();
    colliders[static_cast<std::size_t>(k)] = c;
  };
  for (int k = 0; k < kObjects; ++k) make(k, {static_cast<float>(k) * 0.7f - 1.5f, 0, 0});

  // A fixed seed makes every run go through the same changes, so a failing frame number can be
  // reproduced.
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after short periods, so the lowest eight are dropped
    // before the remainder is taken.
    return (seed >> 8) % n;
  };
  auto expected = [&] {
    std::set<std::pair<std::string, std::string>> pairs;
    engine::geom::Shape sa, sb;
    // The loops visit a pair in both orders; putting the smaller name first makes the set keep it
    // once.
    for (engine::Collider* a : colliders)
      for (engine::Collider* b : colliders) {
        if (a == b || !a->IsRegistered() || !b->IsRegistered() || (!a->isTrigger() && !b->isTrigger())) continue;
        // The order of the tests matters: the WorldShape calls fill sa and sb, which Overlaps then
        // reads.
        if (!Physics::World().CanContact(*a, *b) || !a->WorldShape(sa) || !b->WorldShape(sb) ||
            !engine::geom::Overlaps(sa, sb))
          continue;
        pairs.emplace(std::min(a->sceneObject().GetName(), b->sceneObject().GetName()),
                      std::max(a->sceneObject().GetName(), b->sceneObject().GetName()));
      }
    return pairs;
  };
  auto reported = [] {
    std::set<std::pair<std::string, std::string>> pairs;
    for (const std::string& line : Take()) {
      const auto first = line.find(' ');
      // Takes the second word: in "o1 enter o3" the spaces are at 2 and 8, so five characters from
      // 3 give "enter". An update line has no second space and yields the rest of the line. This
      // relies on object names without spaces.
      const std::string verb = line.substr(first + 1, line.find(' ', first + 1) - first - 1);
      if (verb != "enter" && verb != "stay") continue;
      const std::string self = line.substr(0, first), other = line.substr(line.rfind(' ') + 1);
      pairs.emplace(std::min(self, other), std::max(self, other));
    }
    return pairs;
  };
  int changed = 0;
  for (int frame = 0; frame < 400; ++frame) {
    const int k = static_cast<int>(next(kObjects));
    engine::Collider* c = colliders[static_cast<std::size_t>(k)];
    switch (next(6)) {
      case 0:
        // Gives x from -2 to 2 and z from -0.5 to 0.5 in steps of 0.1. Elements in braces are
        // evaluated left to right, so the two draws come in a fixed order.
        c->transform().SetPosition(
            {static_cast<float>(next(41)) * 0.1f - 2.0f, 0, static_cast<float>(next(11)) * 0.1f - 0.5f});
        break;
      case 1:
        c->SetIsTrigger(!c->isTrigger());
        break;
      case 2:
        c->SetEnabled(!c->enabled());
        break;
      case 3: {
        // The position has to be read before the object is destroyed, after which c no longer
        // points to a live collider.
        const Vec3 at = c->transform().position();
        rt.DestroyImmediate(&c->sceneObject());
        make(k, at);
        break;
      }
      case 4:
        // Under the holder a collider belongs to its body, so two colliders parented there stop
        // being a pair.
        c->transform().SetParent(c->transform().parent() ? nullptr : &holder.transform());
        break;
      default:
        if (auto* mesh = dynamic_cast<engine::MeshCollider*>(c)) {
          if (mesh->hasMesh()) mesh->ClearMesh();
          else mesh->SetMeshBounds(engine::Bounds({0, 0, 0}, {1.2f, 1.2f, 1.2f}));
        } else if (next(2) == 0) {
          body.SetDetectCollisions(!body.detectCollisions());
        } else {  // a filter change that moves no shape
          // The mesh, which is the last index, was handled above, so this partner is the next one
          // along and not the collider itself.
          engine::Collider& with = *colliders[static_cast<std::size_t>((k + 1) % kObjects)];
          Physics::IgnoreCollision(*c, with, !Physics::World().GetIgnoreCollision(*c, with));
        }
        break;
    }
    // Computed after the change and before the step, so it describes the state that the step is
    // about to see.
    const auto want = expected();
    rt.Step(0.02f);
    const auto got = reported();
    EXPECT_EQ(got, want) << "frame " << frame;
    // Counts the frames with at least one expected pair, since two empty sets would match and show
    // nothing.
    if (!want.empty()) ++changed;
  }
  EXPECT_GT(changed, 100);  // most frames have pairs to compare
}


// A projectile's body: continuous, no gravity, a small solid ball, flying along +x.
engine::Rigidbody& Shot(engine::Runtime& rt, float x, float speed,
                        engine::CollisionDetectionMode mode = engine::CollisionDetectionMode::ContinuousDynamic) {
  auto& ball = Sphere(rt, "shot", {x, 0, 0}, 0.1f);
  ball.sceneObject().AddComponent<Listener>();
  auto& body = ball.sceneObject().AddComponent<engine::Rigidbody>();
  body.SetUseGravity(false);
  body.SetCollisionDetectionMode(mode);
  body.SetVelocity({speed, 0, 0});
  return body;
}

// The box reaches 0.5 to either side of x. With the shot's radius of 0.1, they are in contact
// while the ball's centre is within 0.6 of x.
engine::BoxCollider& HitBox(engine::Runtime& rt, const std::string& name, float x) {
  auto& box = Box(rt, name, {x, 0, 0}, {1, 1, 1});
  box.SetIsTrigger(true);
  box.sceneObject().AddComponent<Listener>();
  return box;
}

TEST(SweptTriggers, AFastBodyPassingAHitBoxInOneStepGetsEnterAndExit) {
  using V = std::vector<std::string>;
  struct Case {
    const char* what;
    bool triggerTip;  // the shot also carries a trigger tip on a child object
  } cases[] = {{"solid ball through a trigger box", false}, {"trigger tip through a trigger box", true}};
  for (const auto& c : cases) {
    g_journal.clear();
    engine::Runtime rt;
    HitBox(rt, "box", 0);
    engine::Rigidbody& body = Shot(rt, -1.5f, 134);  // 2.68 m in a step of 0.02 s: from -1.5 to 1.18
    if (c.triggerTip) {
      auto& tip = rt.CreateObject("tip");
      tip.transform().SetParent(&body.transform(), false);
      tip.transform().SetLocalPosition({0.3f, 0, 0});
      // The tip reaches 0.35 ahead of the ball's centre, against 0.1 for the ball itself. It
      // carries no Listener, so its contacts appear from the box's side alone.
      tip.AddComponent<engine::SphereCollider>(0.05f).SetIsTrigger(true);
    }
    rt.Step(0.02f);
    V got = Take();
    std::erase(got, "box update");
    std::erase(got, "shot update");
    V want = {"box enter shot", "shot enter box", "box exit shot", "shot exit box"};
    if (c.triggerTip) {  // a collider of its own, ahead of the ball: it meets the box first
      // The lines are grouped by collider, not merged by time: the ball enters after 0.9 m and the
      // tip leaves after 1.75 m, yet the tip's exit comes before the ball's enter.
      want = {"box enter tip", "box exit tip", "box enter shot", "shot enter box", "box exit shot", "shot exit box"};
    }
    EXPECT_EQ(got, want) << c.what;
    EXPECT_NEAR(body.position().x, 1.18f, 1e-4f) << c.what;
    // Enter and exit were both delivered in the previous frame, so nothing is left to report.
    rt.Step(0.02f);
    got = Take();
    EXPECT_EQ(got, (V{"box update", "shot update"})) << c.what;
  }
}

TEST(SweptTriggers, BoxesAlongThePathReportInTheOrderOfTheFlight) {
  using V = std::vector<std::string>;
  g_journal.clear();
  engine::Runtime rt;
  HitBox(rt, "far", 2);  // created first: the lower id
  HitBox(rt, "near", 0);
  HitBox(rt, "last", 4.3f);
  Shot(rt, -1.5f, 134);
  // The first step ends at 1.18, past the near box, and the second crosses the far one. Contact
  // with the last box begins at 4.3 - 0.6 = 3.7, so it has an enter and no exit. Events of both
  // steps come before the frame's updates.
  rt.Step(0.04f);  // two steps: to 3.86, inside the last box
  EXPECT_EQ(Take(), (V{"near enter shot", "shot enter near", "near exit shot", "shot exit near", "far enter shot",
                       "shot enter far", "far exit shot", "shot exit far", "last enter shot", "shot enter last",
                       "far update", "near update", "last update", "shot update"}));
}

TEST(SweptTriggers, SlowAndDiscreteBodiesKeepTheFrameEndContacts) {
  using V = std::vector<std::string>;
  g_journal.clear();
  {
    engine::Runtime rt;
    HitBox(rt, "box", 0);
    Shot(rt, -0.85f, 5);  // 0.1 m a step; touching the box from -0.6 to 0.6
    auto frame = [&] {
      rt.Step(0.02f);
      V got = Take();
      std::erase(got, "box update");
      std::erase(got, "shot update");
      // Stays are dropped along with updates, so a frame's result shows just the changes of
      // contact.
      std::erase(got, "box stay shot");
      std::erase(got, "shot stay box");
      return got;
    };
    EXPECT_EQ(frame(), V{});
    EXPECT_EQ(frame(), V{});
    EXPECT_EQ(frame(), (V{"box enter shot", "shot enter box"}));  // at -0.55
    // Eleven steps of 0.1 take the ball from -0.55 to 0.55, still within 0.6 of the box's centre.
    for (int i = 0; i < 11; ++i) {
      EXPECT_EQ(frame(), V{}) << i;
    }
    EXPECT_EQ(frame(), (V{"box exit shot", "shot exit box"}));  // at 0.65
  }
  {
    engine::Runtime rt;
    HitBox(rt, "box", 0);
    Shot(rt, -1.5f, 134, engine::CollisionDetectionMode::Discrete);
    // The ball goes from -1.5 to 1.18 in this step, and neither position is within 0.6 of the
    // box's centre.
    rt.Step(0.02f);
    EXPECT_EQ(Take(), (V{"box update", "shot update"}));  // a discrete body only sees where it ends
  }
}

}  // namespace
