// Collisions of moving bodies through frames with a fixed step: bodies falling on floors, fast
// projectiles against thin walls, bounces, filters, and a journal of the callbacks each object's
// components receive.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Scene.h"

namespace {

using engine::Collision;
using engine::PhysicMaterial;
using engine::PhysicMaterialCombine;
using engine::Physics;
using engine::Rigidbody;
using engine::Vec3;
using namespace physics_test;
using Lines = std::vector<std::string>;

constexpr float kStep = 0.02f;

std::vector<std::string> g_journal;

Lines Take() {
  Lines out;
  out.swap(g_journal);
  return out;
}

// Writes "<object> enter|stay|exit <other object>" and keeps the last collision it received.
class Listener : public engine::Component {
 public:
  std::function<void(const Collision&)> onEnter;
  Collision last;
  int enters = 0;

 protected:
  void OnCollisionEnter(const Collision& c) override {
    Note("enter", c);
    ++enters;
    if (onEnter) onEnter(c);
  }
  void OnCollisionStay(const Collision& c) override { Note("stay", c); }
  void OnCollisionExit(const Collision& c) override { Note("exit", c); }

 private:
  void Note(const char* what, const Collision& c) {
    last = c;
    g_journal.push_back(sceneObject().GetName() + " " + what + " " + c.sceneObject().GetName());
  }
};

// A floor box whose top is at y = 0, and a ball of radius 0.5 above it.
struct Drop {
  engine::Runtime rt;
  engine::BoxCollider* floor;
  engine::SphereCollider* ball;
  Rigidbody* body;
  Listener* floorEar;
  Listener* ballEar;

  explicit Drop(float height = 3.0f) {
    g_journal.clear();
    floor = &Box(rt, "floor", {0, -0.5f, 0}, {20, 1, 20});
    floorEar = &floor->sceneObject().AddComponent<Listener>();
    ball = &Sphere(rt, "ball", {0, height, 0}, 0.5f);
    body = &ball->sceneObject().AddComponent<Rigidbody>();
    ballEar = &ball->sceneObject().AddComponent<Listener>();
  }
  float y() const { return ball->transform().position().y; }
  // Frames until the ball's first contact (at most `limit`).
  int FramesToContact(int limit = 200) {
    for (int i = 1; i <= limit; ++i) {
      rt.Step(kStep);
      if (ballEar->enters > 0) return i;
    }
    return -1;
  }
};

TEST(Collisions, AFallingBodyLandsAndRestsWithEnterThenStay) {
  Drop d;
  ASSERT_GT(d.FramesToContact(), 0);
  EXPECT_EQ(Take(), (Lines{"floor enter ball", "ball enter floor"}));  // by creation: the floor first
  // The ball's view: the floor's top under it, the normal up, the floor rising to meet it.
  ASSERT_EQ(d.ballEar->last.contactCount(), 1);
  const auto& contact = d.ballEar->last.GetContact(0);
  EXPECT_NEAR(contact.point.y, 0.0f, 1e-4f);
  EXPECT_NEAR(contact.point.x, 0.0f, 1e-4f);
  EXPECT_NEAR(contact.normal.y, 1.0f, 1e-5f);
  EXPECT_EQ(contact.thisCollider, d.ball);
  EXPECT_EQ(contact.otherCollider, d.floor);
  EXPECT_EQ(d.ballEar->last.collider, d.floor);
  EXPECT_EQ(d.ballEar->last.rigidbody, nullptr);
  EXPECT_NEAR(d.ballEar->last.relativeVelocity.y, 7.0f, 0.2f);  // about sqrt(2 g 2.5)
  // The floor's view: the ball and its body, the normal towards the floor.
  EXPECT_EQ(d.floorEar->last.collider, d.ball);
  EXPECT_EQ(d.floorEar->last.rigidbody, d.body);
  EXPECT_NEAR(d.floorEar->last.GetContact(0).normal.y, -1.0f, 1e-5f);
  EXPECT_NEAR(d.floorEar->last.relativeVelocity.y, -d.ballEar->last.relativeVelocity.y, 1e-5f);
  EXPECT_NEAR(d.y(), 0.5f, 1e-4f);

  for (int i = 0; i < 100; ++i) {
    d.rt.Step(kStep);
    EXPECT_EQ(Take(), (Lines{"floor stay ball", "ball stay floor"})) << "frame " << i;
  }
  EXPECT_NEAR(d.y(), 0.5f, 1e-4f);
  EXPECT_NEAR(d.body->velocity().y, 0.0f, 1e-4f);
  EXPECT_NEAR(d.ballEar->last.GetContact(0).point.y, 0.0f, 1e-4f);
  EXPECT_NEAR(d.ballEar->last.GetContact(0).normal.y, 1.0f, 1e-5f);

  // Without gravity it stays at rest on the floor, still in contact; lifted off, it leaves it.
  d.body->SetUseGravity(false);
  d.rt.StepFrames(5, kStep);
  EXPECT_EQ(Take().size(), 10u);
  d.body->SetVelocity({0, 3, 0});
  d.rt.Step(kStep);
  EXPECT_EQ(Take(), (Lines{"floor exit ball", "ball exit floor"}));
  EXPECT_EQ(d.ballEar->last.contactCount(), 0);
  EXPECT_EQ(d.ballEar->last.collider, d.floor);
  d.rt.StepFrames(5, kStep);
  EXPECT_EQ(Take(), Lines{});
  EXPECT_GT(d.y(), 0.7f);
}

// Far from the origin single-precision positions round by more than the sweeps' touch tolerance:
// the body still lands, rests and stays in contact.
TEST(Collisions, ABodyRestsOnAFloorFarFromTheOrigin) {
  for (Vec3 at : {Vec3{300, 0, -200}, Vec3{-1500, 40, 2500}}) {
    SCOPED_TRACE(at.x);
    g_journal.clear();
    engine::Runtime rt;
    Box(rt, "floor", at + Vec3{0, -0.5f, 0}, {20, 1, 20});
    for (auto* body : {static_cast<engine::Collider*>(&Sphere(rt, "ball", at + Vec3{-3, 3, 0}, 0.5f)),
                       static_cast<engine::Collider*>(&Box(rt, "crate", at + Vec3{3, 2, 0}, {1, 1, 1}))}) {
      body->sceneObject().AddComponent<Rigidbody>();
      body->sceneObject().AddComponent<Listener>();
    }
    rt.StepFrames(60, kStep);
    Take();
    for (int i = 0; i < 50; ++i) {
      rt.Step(kStep);
      EXPECT_EQ(Take(), (Lines{"ball stay floor", "crate stay floor"})) << "frame " << i;
    }
    EXPECT_NEAR(rt.FindByName("ball")->transform().position().y, at.y + 0.5f, 1e-3f);
    EXPECT_NEAR(rt.FindByName("crate")->transform().position().y, at.y + 0.5f, 1e-3f);
    EXPECT_NEAR(rt.FindByName("ball")->GetComponent<Rigidbody>()->velocity().y, 0.0f, 1e-3f);
  }
}

TEST(Collisions, ABodyThatLeavesTheFloorGetsExitAndLandsAgainWithEnter) {
  Drop d(0.5f);  // resting from the start
  d.rt.StepFrames(3, kStep);
  EXPECT_EQ(Take(), (Lines{"floor enter ball", "ball enter floor", "floor stay ball", "ball stay floor",
                           "floor stay ball", "ball stay floor"}));
  d.body->SetVelocity({0, 4, 0});
  d.rt.Step(kStep);
  EXPECT_EQ(Take(), (Lines{"floor exit ball", "ball exit floor"}));
  int frames = 0;
  while (Take().empty() && frames < 200) {
    d.rt.Step(kStep);
    ++frames;
  }
  EXPECT_NEAR(frames, 41, 2);  // up and down again at 4 m/s under gravity: about 0.82 s
  EXPECT_EQ(d.ballEar->enters, 2);
}

// Fast projectiles of every shape against a wall 5 cm thick: one step carries each well past it.
TEST(Collisions, AFastBodyStopsAtAThinWallInsteadOfPassingThrough) {
  struct Case {
    const char* what;
    std::function<engine::Collider&(engine::Runtime&)> make;
    float halfDepth;  // of the projectile along its flight
  } cases[] = {
      {"sphere", [](engine::Runtime& rt) -> engine::Collider& { return Sphere(rt, "arrow", {0, 1, 0}, 0.1f); },
       0.1f},
      {"box", [](engine::Runtime& rt) -> engine::Collider& { return Box(rt, "arrow", {0, 1, 0}, {0.3f, 0.1f, 0.1f}); },
       0.15f},
      {"capsule along the flight",
       [](engine::Runtime& rt) -> engine::Collider& { return Capsule(rt, "arrow", {0, 1, 0}, 0.05f, 0.8f, 0); },
       0.4f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g_journal.clear();
    engine::Runtime rt;
    auto& wall = Box(rt, "wall", {10, 1, 0}, {0.05f, 4, 4});
    wall.sceneObject().AddComponent<Listener>();
    engine::Collider& arrow = c.make(rt);
    auto& body = arrow.sceneObject().AddComponent<Rigidbody>();
    arrow.sceneObject().AddComponent<Listener>();
    body.SetUseGravity(false);
    body.SetVelocity({300, 0, 0});  // 6 m per step
    rt.StepFrames(5, kStep);
    EXPECT_NEAR(arrow.transform().position().x, 10 - 0.025f - c.halfDepth, 1e-3f);
    EXPECT_NEAR(body.velocity().x, 0.0f, 1e-4f);
    auto lines = Take();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "wall enter arrow");
    EXPECT_EQ(lines[1], "arrow enter wall");
  }
}

// A body stopped at a surface touches it for the queries too, wherever its contact pose rounds
// to in single precision: a game that looks for what stopped its projectile finds it.
TEST(Collisions, ABodyStoppedAtASurfaceOverlapsIt) {
  struct Case {
    const char* what;
    float wallFace;  // x of the face the body flies at
    bool ball;       // a ball of radius 0.05, else a box 0.1 deep along its flight and 1.6 wide
  } cases[] = {
      {"box at 89.5", 89.5f, false},
      {"box at 10.5", 10.5f, false},
      {"box at 37.5", 37.5f, false},
      {"box at 250.5", 250.5f, false},
      {"ball at 89.5 (its pose rounds short)", 89.5f, true},
      {"ball at 37.5", 37.5f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Runtime rt;
    auto& wall = Box(rt, "wall", {c.wallFace + 0.5f, 1, 18}, {1, 2, 1});
    const Vec3 start{c.wallFace - 1.314819f, 1, 18.000015f};
    engine::Collider& shot =
        c.ball ? static_cast<engine::Collider&>(Sphere(rt, "shot", start, 0.05f))
               : static_cast<engine::Collider&>(Box(rt, "shot", start, {0.1f, 0.2f, 1.6f}));
    auto& body = shot.sceneObject().AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetVelocity({20, 0, 0});
    rt.StepFrames(10, kStep);
    ASSERT_NEAR(body.velocity().x, 0.0f, 1e-4f);
    EXPECT_NEAR(shot.transform().position().x, c.wallFace - 0.05f, 1e-4f);
    const engine::Bounds b = shot.bounds();
    const auto found = c.ball ? Physics::OverlapSphere(b.center, 0.05f) : Physics::OverlapBox(b.center, b.extents);
    EXPECT_EQ(std::count(found.begin(), found.end(), &wall), 1);
  }
}

// A ball dropped from 3 m (2.5 m above the floor): the bounce takes the combined bounciness of
// the ball's and the floor's materials.
TEST(Collisions, ABouncyBodyComesBackByTheCombinedBounciness) {
  using M = std::shared_ptr<PhysicMaterial>;
  struct Case {
    const char* what;
    M ball, floor;
    bool onBody;  // the ball's material set on its body rather than its collider
    float bounciness;
  } cases[] = {
      {"no materials: stops", nullptr, nullptr, false, 0.0f},
      {"both fully bouncy", std::make_shared<PhysicMaterial>(1.0f), std::make_shared<PhysicMaterial>(1.0f), false,
       1.0f},
      {"average with the default floor", std::make_shared<PhysicMaterial>(0.8f), nullptr, false, 0.4f},
      {"the body's material for its collider", std::make_shared<PhysicMaterial>(0.8f), nullptr, true, 0.4f},
      {"maximum wins over average",
       std::make_shared<PhysicMaterial>(0.8f, PhysicMaterialCombine::Maximum), std::make_shared<PhysicMaterial>(0.2f),
       false, 0.8f},
      {"multiply", std::make_shared<PhysicMaterial>(0.5f, PhysicMaterialCombine::Multiply),
       std::make_shared<PhysicMaterial>(0.6f, PhysicMaterialCombine::Minimum), false, 0.3f},
      {"minimum", std::make_shared<PhysicMaterial>(0.5f, PhysicMaterialCombine::Minimum),
       std::make_shared<PhysicMaterial>(0.9f), false, 0.5f},
      {"out of range is clamped", std::make_shared<PhysicMaterial>(3.0f), std::make_shared<PhysicMaterial>(1.0f),
       false, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Drop d;
    if (c.onBody) d.body->SetSharedMaterial(c.ball);
    else d.ball->SetSharedMaterial(c.ball);
    d.floor->SetSharedMaterial(c.floor);
    ASSERT_GT(d.FramesToContact(), 0);
    const float impact = d.ballEar->last.relativeVelocity.y;
    EXPECT_NEAR(d.body->velocity().y, c.bounciness * impact, 1e-3f);
    float top = d.y();
    for (int i = 0; i < 150; ++i) {
      d.rt.Step(kStep);
      top = std::max(top, d.y());
    }
    // Up to the height the speed carries it (one step of rounding either way).
    const float expected = 0.5f + (c.bounciness * impact) * (c.bounciness * impact) / (2 * 9.81f);
    EXPECT_NEAR(top, expected, 0.15f);
  }
  // The full bounce comes back to the height it fell from.
  Drop d;
  d.ball->SetSharedMaterial(std::make_shared<PhysicMaterial>(1.0f));
  d.floor->SetSharedMaterial(std::make_shared<PhysicMaterial>(1.0f));
  float top = 0;
  d.FramesToContact();
  for (int i = 0; i < 60; ++i) {
    d.rt.Step(kStep);
    top = std::max(top, d.y());
  }
  EXPECT_NEAR(top, 3.0f, 0.15f);
}

TEST(Collisions, ASlowBounceComesToRest) {
  Drop d(0.7f);  // 0.2 m above the floor: under 2 m/s at the floor
  d.ball->SetSharedMaterial(std::make_shared<PhysicMaterial>(1.0f));
  d.floor->SetSharedMaterial(std::make_shared<PhysicMaterial>(1.0f));
  d.rt.StepFrames(50, kStep);
  EXPECT_NEAR(d.y(), 0.5f, 1e-4f);
  EXPECT_EQ(d.ballEar->enters, 1);
}

TEST(Collisions, FilteredPairsPassThroughWithoutCallbacks) {
  const int wall = engine::LayerMask::NameToLayer("Dungeon Wall");
  const int hitbox = engine::LayerMask::NameToLayer("Hitbox");
  struct Case {
    const char* what;
    std::function<void(Drop&)> set;
  } cases[] = {
      {"pair ignored", [](Drop& d) { Physics::IgnoreCollision(*d.floor, *d.ball); }},
      {"layers ignore each other", [&](Drop&) { Physics::IgnoreLayerCollision(wall, hitbox); }},
      {"the body excludes the floor's layer", [&](Drop& d) { d.body->SetExcludeLayers(1 << wall); }},
      {"the floor is a trigger", [](Drop& d) { d.floor->SetIsTrigger(true); }},
      {"the body detects no collisions", [](Drop& d) { d.body->SetDetectCollisions(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Drop d;
    d.floor->sceneObject().SetLayer(wall);
    d.ball->sceneObject().SetLayer(hitbox);
    c.set(d);
    d.rt.StepFrames(60, kStep);
    EXPECT_LT(d.y(), -3.0f);  // fell through the floor
    EXPECT_EQ(Take(), Lines{});
  }
  // The matrix says no, but the ball includes the wall layer: it lands.
  Drop d;
  d.floor->sceneObject().SetLayer(wall);
  d.ball->sceneObject().SetLayer(hitbox);
  Physics::IgnoreLayerCollision(wall, hitbox);
  d.ball->SetIncludeLayers(1 << wall);
  d.rt.StepFrames(60, kStep);
  EXPECT_NEAR(d.y(), 0.5f, 1e-4f);
}

TEST(Collisions, ACallbackThatDestroysTheBodyIsSafe) {
  struct Case {
    const char* what;
    bool fromFloor;  // the floor's callback (delivered first) destroys, else the ball's own
    bool immediate;
    Lines firstFrame;
  } cases[] = {
      {"the floor destroys the ball at once", true, true, {"floor enter ball"}},
      {"the ball destroys itself at once", false, true, {"floor enter ball", "ball enter floor"}},
      {"the floor destroys the ball at the end of the frame", true, false, {"floor enter ball", "ball enter floor"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Drop d;
    engine::Ref<engine::SceneObject> ball(&d.ball->sceneObject());
    Listener* ear = c.fromFloor ? d.floorEar : d.ballEar;
    ear->onEnter = [&](const Collision&) {
      if (c.immediate) d.rt.DestroyImmediate(ball.Get());
      else d.rt.Destroy(ball.Get());
    };
    for (int i = 0; i < 200 && g_journal.empty(); ++i) d.rt.Step(kStep);
    EXPECT_EQ(Take(), c.firstFrame);
    EXPECT_EQ(ball.Get(), nullptr);
    d.rt.StepFrames(3, kStep);
    EXPECT_EQ(Take(), Lines{});
  }
}

TEST(Collisions, KinematicBodiesAreNeitherStoppedNorPushed) {
  g_journal.clear();
  engine::Runtime rt;
  // A kinematic platform carries a dynamic crate that lands on it and is not pushed down by it.
  auto& platform = Box(rt, "platform", {0, 0, 0}, {4, 0.5f, 4});
  auto& platformBody = platform.sceneObject().AddComponent<Rigidbody>();
  platformBody.SetIsKinematic(true);
  platform.sceneObject().AddComponent<Listener>();
  auto& crate = Box(rt, "crate", {0, 2, 0}, {1, 1, 1});
  crate.sceneObject().AddComponent<Rigidbody>();
  crate.sceneObject().AddComponent<Listener>();
  rt.StepFrames(60, kStep);
  EXPECT_NEAR(crate.transform().position().y, 0.75f, 1e-4f);
  EXPECT_EQ(platform.transform().position(), (Vec3{0, 0, 0}));
  auto lines = Take();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "platform enter crate");

  // Moved by its transform into the crate, the platform lifts it out; it goes through a wall.
  platformBody.MovePosition({0, 0.2f, 0});
  rt.Step(kStep);
  EXPECT_NEAR(crate.transform().position().y, 0.95f, 1e-3f);
  auto& wall = Box(rt, "wall", {3, 0, 0}, {0.1f, 4, 4});
  platformBody.MovePosition({3, 0.2f, 0});
  rt.Step(kStep);
  EXPECT_EQ(platform.transform().position(), (Vec3{3, 0.2f, 0}));
  (void)wall;
}

TEST(Collisions, AColliderOnAChildObjectSpeaksForItsBody) {
  g_journal.clear();
  engine::Runtime rt;
  Box(rt, "floor", {0, -0.5f, 0}, {20, 1, 20});
  auto& hammer = rt.CreateObject("hammer");
  hammer.transform().SetPosition({0, 2, 0});
  hammer.AddComponent<Rigidbody>();
  hammer.AddComponent<Listener>();
  auto& head = Box(rt, "head", {0, 0, 0}, {0.4f, 0.4f, 0.4f});
  head.transform().SetParent(&hammer.transform(), false);
  head.transform().SetLocalPosition({0, -0.5f, 0});
  rt.StepFrames(60, kStep);
  EXPECT_NEAR(hammer.transform().position().y, 0.7f, 1e-4f);
  auto lines = Take();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "hammer enter floor");
}

// Two bodies flying at each other: each stops at the other, neither pushes the other, and the
// pair is one contact however many of them met it.
TEST(Collisions, BodiesStopAtEachOtherWithoutPassingImpulses) {
  g_journal.clear();
  engine::Runtime rt;
  auto& left = Sphere(rt, "left", {-2, 1, 0}, 0.5f);
  auto& right = Sphere(rt, "right", {2, 1, 0}, 0.5f);
  auto& crate = Box(rt, "crate", {0, 5, 0}, {1, 1, 1});
  for (engine::Collider* c : {static_cast<engine::Collider*>(&left), static_cast<engine::Collider*>(&right),
                              static_cast<engine::Collider*>(&crate)}) {
    c->sceneObject().AddComponent<Rigidbody>().SetUseGravity(false);
    c->sceneObject().AddComponent<Listener>();
  }
  left.GetComponent<Rigidbody>()->SetVelocity({200, 0, 0});
  right.GetComponent<Rigidbody>()->SetVelocity({-200, 0, 0});
  rt.Step(kStep);
  EXPECT_EQ(Take(), (Lines{"left enter right", "right enter left"}));
  EXPECT_NEAR(right.transform().position().x - left.transform().position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(left.GetComponent<Rigidbody>()->velocity().x, 0.0f, 1e-4f);
  EXPECT_NEAR(right.GetComponent<Rigidbody>()->velocity().x, 0.0f, 1e-4f);

  // A fast ball into a body at rest: the ball stops, the crate keeps its place and its rest.
  auto& ball = Sphere(rt, "ball", {-5, 5, 0}, 0.25f);
  ball.sceneObject().AddComponent<Rigidbody>().SetUseGravity(false);
  ball.sceneObject().AddComponent<Listener>();
  ball.GetComponent<Rigidbody>()->SetVelocity({400, 0, 0});
  rt.Step(kStep);
  Take();
  EXPECT_NEAR(ball.transform().position().x, -0.75f, 1e-4f);
  EXPECT_EQ(crate.transform().position(), (Vec3{0, 5, 0}));
  EXPECT_EQ(crate.GetComponent<Rigidbody>()->velocity(), (Vec3{0, 0, 0}));
}

// FixedUpdate runs once per fixed step, before the step's event and before the bodies move.
class Steering : public engine::Component {
 public:
  Rigidbody* body = nullptr;
  std::vector<float> seenY;

 protected:
  void FixedUpdate() override {
    seenY.push_back(transform().position().y);
    g_journal.push_back("fixed");
  }
  void Update() override { g_journal.push_back("update"); }
};

TEST(FixedUpdate, RunsPerStepBeforeTheStepEventAndTheBodiesMove) {
  g_journal.clear();
  engine::Runtime rt;
  auto& o = rt.CreateObject("bolt");
  o.transform().SetPosition({0, 10, 0});
  auto& body = o.AddComponent<Rigidbody>();
  auto& steer = o.AddComponent<Steering>();
  Physics::World().fixedStep.Add([](float) { g_journal.push_back("step"); }, nullptr);
  rt.Step(kStep);  // Start runs after this frame's physics phase: no FixedUpdate yet
  EXPECT_EQ(Take(), (Lines{"step", "update"}));
  rt.Step(0.05f);  // two fixed steps
  EXPECT_EQ(Take(), (Lines{"fixed", "step", "fixed", "step", "update"}));
  rt.Step(0.005f);  // no fixed step due yet
  EXPECT_EQ(Take(), (Lines{"update"}));
  ASSERT_EQ(steer.seenY.size(), 2u);
  EXPECT_LT(steer.seenY[1], steer.seenY[0]);  // the first of the two steps moved the body after it
  EXPECT_NEAR(steer.seenY[0], 10.0f - 9.81f * kStep * kStep, 1e-5f);  // the body had moved one step before
  steer.SetEnabled(false);
  rt.Step(kStep);
  EXPECT_EQ(Take(), (Lines{"step"}));
  (void)body;
}

}  // namespace
