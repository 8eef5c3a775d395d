// The transform sync finds the colliders below a moved transform, and a collider its body,
// through a cast kept per component type in a table that grows: past its first size (a game holds
// hundreds of component types) every answer is dynamic_cast's, and a moved collider is found
// where it went.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Scene.h"
#include "engine/core/ComponentCast.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::Collider;
using engine::Component;
using engine::Vec3;

// Components of many types: every third a box collider, every other one of those with a base of
// its own before the collider's.
struct Weight {
  double grams = 0.0;
  virtual ~Weight() = default;
};
template <int N>
class PlainKind : public Component {};
template <int N>
class ColliderKind : public engine::BoxCollider {};
template <int N>
class OffsetColliderKind : public Weight, public engine::BoxCollider {};

constexpr int kKinds = 300;

template <int N>
Component& AddKind(engine::SceneObject& o) {
  if constexpr (N % 6 == 1) return o.AddComponent<ColliderKind<N>>();
  else if constexpr (N % 6 == 4) return o.AddComponent<OffsetColliderKind<N>>();
  else return o.AddComponent<PlainKind<N>>();
}

// In blocks of 100: clang refuses a fold over more than 256 terms.
constexpr int kKindsABlock = 100;
static_assert(kKinds % kKindsABlock == 0);

template <int First, int... N>
void AddKindBlock(engine::Runtime& rt, std::vector<Component*>& made, std::integer_sequence<int, N...>) {
  (made.push_back(&AddKind<First + N>(rt.CreateObject("Kind" + std::to_string(First + N)))), ...);
}

template <int... Block>
std::vector<Component*> AddKinds(engine::Runtime& rt, std::integer_sequence<int, Block...>) {
  std::vector<Component*> made;
  (AddKindBlock<Block * kKindsABlock>(rt, made, std::make_integer_sequence<int, kKindsABlock>{}), ...);
  return made;
}

TEST(ColliderCasts, ComponentCastAnswersAsDynamicCastForMoreTypesThanTheFirstTableHolds) {
  engine::Runtime rt;
  std::vector<Component*> made = AddKinds(rt, std::make_integer_sequence<int, kKinds / kKindsABlock>{});
  // Built-in kinds too, and the same types asked again in another order (the cached answers).
  auto& o = rt.CreateObject("BuiltIn");
  made.push_back(&o.AddComponent<engine::SphereCollider>(1.0f));
  made.push_back(&o.AddComponent<engine::CapsuleCollider>(0.5f, 2.0f, 1));
  made.push_back(&rt.CreateObject("Body").AddComponent<engine::Rigidbody>());
  int colliders = 0;
  std::mt19937 shuffle(7);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    for (Component* c : made) {
      Collider* expected = dynamic_cast<Collider*>(c);
      ASSERT_EQ(engine::ComponentCast<Collider>(c), expected) << typeid(*c).name();
      ASSERT_EQ(engine::ComponentCast<engine::Rigidbody>(c), dynamic_cast<engine::Rigidbody*>(c)) << typeid(*c).name();
      if (round == 0 && expected) ++colliders;
    }
    std::shuffle(made.begin(), made.end(), shuffle);
  }
  EXPECT_EQ(colliders, kKinds / 3 + 2);
}

// The names of the objects whose colliders touch a small sphere at `at`.
std::vector<std::string> TouchedAt(Vec3 at) {
  std::vector<std::string> names;
  for (const Collider* c : engine::Physics::OverlapSphere(at, 0.1f)) names.push_back(c->sceneObject().GetName());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ColliderCasts, AMovedColliderAmongManyComponentTypesIsFoundWhereItWent) {
  engine::Runtime rt;
  AddKinds(rt, std::make_integer_sequence<int, kKinds / kKindsABlock>{});
  // A moved object holding plain components of several kinds before its own collider, and a
  // child with a collider of its own.
  auto& mover = rt.CreateObject("Mover");
  mover.transform().SetPosition({0, 50, 0});
  (void)AddKind<0>(mover), (void)AddKind<2>(mover), (void)AddKind<3>(mover), (void)AddKind<5>(mover);
  mover.AddComponent<OffsetColliderKind<4>>().SetSize({1, 1, 1});
  auto& child = rt.CreateObject("Child");
  child.transform().SetParent(&mover.transform(), false);
  child.transform().SetLocalPosition({0, 0, 5});
  child.AddComponent<engine::SphereCollider>(0.5f);
  rt.Step(0.02f);
  Vec3 was{0, 50, 0};
  struct Case {
    Vec3 place;
  };
  for (const Case& c : {Case{{10, 50, 0}}, Case{{-30, 52, 7}}, Case{{0, 60, 0}}}) {
    mover.transform().SetPosition(c.place);
    EXPECT_EQ(TouchedAt(c.place), std::vector<std::string>{"Mover"});
    EXPECT_EQ(TouchedAt(c.place + Vec3{0, 0, 5}), std::vector<std::string>{"Child"});
    EXPECT_TRUE(TouchedAt(was).empty()) << "still found where it was";
    EXPECT_TRUE(TouchedAt(was + Vec3{0, 0, 5}).empty()) << "the child still found where it was";
    was = c.place;
  }
}

TEST(ColliderCasts, AColliderFindsTheNearestLiveBodyOnAnActiveObjectAbove) {
  engine::Runtime rt;
  AddKinds(rt, std::make_integer_sequence<int, kKinds / kKindsABlock>{});
  struct Case {
    const char* what;
    bool midBody, midActive, destroyMidBody, leafBody;
    const char* expected;  // the object whose body the leaf's collider reports, "" for none
  };
  const Case cases[] = {
      {"the root's body", false, true, false, false, "Root"},
      {"the nearer body", true, true, false, false, "Mid"},
      {"its own body first", true, true, false, true, "Leaf"},
      {"an inactive object's body skipped", true, false, false, false, "Root"},
      {"a destroyed body skipped", true, true, true, false, "Root"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& root = rt.CreateObject("Root");
    (void)AddKind<0>(root), (void)AddKind<1>(root);
    root.AddComponent<engine::Rigidbody>();
    auto& mid = rt.CreateObject("Mid");
    mid.transform().SetParent(&root.transform(), false);
    (void)AddKind<2>(mid), (void)AddKind<4>(mid);
    engine::Rigidbody* midBody = c.midBody ? &mid.AddComponent<engine::Rigidbody>() : nullptr;
    auto& leaf = rt.CreateObject("Leaf");
    leaf.transform().SetParent(&mid.transform(), false);
    (void)AddKind<3>(leaf), (void)AddKind<5>(leaf);
    auto& collider = leaf.AddComponent<engine::SphereCollider>(0.5f);
    if (c.leafBody) leaf.AddComponent<engine::Rigidbody>();
    if (midBody && c.destroyMidBody) rt.DestroyImmediate(midBody);
    if (!c.midActive) mid.SetActive(false);
    const engine::Rigidbody* body = collider.attachedRigidbody();
    EXPECT_EQ(body, leaf.GetComponentInParent<engine::Rigidbody>());
    EXPECT_EQ(body ? body->sceneObject().GetName() : std::string(), c.expected);
    rt.DestroyImmediate(&root);
  }
}

}  // namespace
