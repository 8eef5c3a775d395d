// Projectiles as the shapes of their own colliders: the shapes a template gives, an enemy
// archer's clearance toward the hero (range, behind the launch, characters and crates in the
// way, a template without colliders), the contact search of the hero's shots (a wall or crate
// beats a character at equal distance, pets are passed, the initial contact ignores an enemy
// behind the shooter, overlaps at the origin) and the surface points they report.
#include <gtest/gtest.h>

#include "schemeeight/tests/SightTestScene.h"

namespace game::test {
namespace {

using engine::Vec3;
using Contact = CustomUtils::SchemeEightProjectileContact;

// An inactive template: a sphere of 0.1 trigger on the default layer, as an arrow's head.
engine::SceneObject& Template(engine::Runtime& rt, float radius = 0.1f) {
  engine::SceneObject& t = rt.CreateObject("ArrowTemplate");
  t.SetActive(false);
  t.AddComponent<engine::SphereCollider>(radius).SetIsTrigger(true);
  return t;
}

TEST(ClearanceShapes, EachColliderGivesItsShapeRelativeToTheRootScaledAndTurned) {
  engine::Runtime rt;
  engine::SceneObject& root = rt.CreateObject("root");
  root.transform().SetPosition({10, 0, 0});
  root.transform().SetEulerAngles({0, 90, 0});
  const auto child = [&](const char* name, Vec3 local, Vec3 scale) -> engine::SceneObject& {
    engine::SceneObject& o = rt.CreateObject(name);
    o.transform().SetParent(&root.transform(), false);
    o.transform().SetLocalPosition(local);
    o.transform().SetLocalScale(scale);
    return o;
  };
  child("box", {0, 0, 1}, {2, 1, -1}).AddComponent<engine::BoxCollider>(Vec3{1, 2, 3}, Vec3{0, 0.5f, 0});
  child("sphere", {0, 1, 0}, {1, 3, 2}).AddComponent<engine::SphereCollider>(0.5f);
  child("capsule", {0, 0, 0}, {1, 2, 1}).AddComponent<engine::CapsuleCollider>(0.25f, 2.0f, 2);
  child("mesh", {0, 0, 0}, {1, 1, 1}).AddComponent<engine::MeshCollider>(engine::Bounds({0, 0, 1}, {1, 1, 1}));
  child("no mesh", {0, 0, 0}, {1, 1, 1}).AddComponent<engine::MeshCollider>().ClearMesh();
  child("disabled", {0, 0, 0}, {1, 1, 1}).AddComponent<engine::SphereCollider>(1.0f).SetEnabled(false);
  engine::SceneObject& off = child("switched off", {0, 0, 0}, {1, 1, 1});
  off.AddComponent<engine::SphereCollider>(1.0f);
  off.SetActive(false);

  const auto shapes = CustomUtils::GetProjectileClearanceShapes(root, false);
  ASSERT_EQ(shapes.size(), 4u);
  const auto near = [](Vec3 a, Vec3 b) { return (a - b).Magnitude() < 1e-5f; };
  EXPECT_EQ(shapes[0].kind, 0);
  EXPECT_TRUE(near(shapes[0].center, {0, 0.5f, 1}));  // in the root's own frame
  EXPECT_TRUE(near(shapes[0].halfExtents, {1, 1, 1.5f}));
  EXPECT_EQ(shapes[1].kind, 1);
  EXPECT_FLOAT_EQ(shapes[1].radius, 1.5f);  // the largest scale
  EXPECT_EQ(shapes[2].kind, 2);
  EXPECT_EQ(shapes[2].axis, Vec3(0, 0, 1));
  EXPECT_FLOAT_EQ(shapes[2].radius, 0.5f);       // across: the larger of x and y scale
  EXPECT_FLOAT_EQ(shapes[2].halfSegment, 0.5f);  // 1 × 2 / 2 − 0.5
  EXPECT_EQ(shapes[3].kind, 0);
  EXPECT_TRUE(near(shapes[3].center, {0, 0, 1}));
  EXPECT_TRUE(near(shapes[3].halfExtents, {0.5f, 0.5f, 0.5f}));
}

// An archer 10 ahead of the hero facing it, shooting from its own axis at 1.5 high.
struct Archer {
  SightScene s;
  EnemyCharacter* archer = nullptr;
  engine::SceneObject* arrow = nullptr;
  Archer() {
    archer = &s.Enemy("Archer", {0, 0, 10});
    arrow = &Template(s.rt);
  }
  bool Clear() {
    s.Settle();
    return CustomUtils::HasSchemeEightProjectileClearance(archer, s.hero, arrow, {0, 1.5f, 9.4f},
                                                          engine::Quat::Euler(0, 180, 0));
  }
};

TEST(ProjectileClearance, TheHeroIsClearUnlessOutOfRangeBehindOrSomethingStandsBetween) {
  struct Row {
    const char* name;
    int setup;
    bool clear;
  } rows[] = {
      {"open ground", 0, true},         {"more than 20.1 along the launch", 1, false},
      {"behind the launch", 2, false},  {"another enemy between", 3, false},
      {"a dead enemy between", 4, true}, {"an intact crate between", 5, false},
      {"a wall between", 6, false},     {"a wall beyond the hero", 7, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Archer a;
    if (row.setup == 1) a.s.hero->transform().SetPosition({0, 0, -11.5f});
    if (row.setup == 2) a.s.hero->transform().SetPosition({0, 0, 12});
    if (row.setup == 3) a.s.Enemy("Rat", {0, 0, 5});
    if (row.setup == 4) a.s.Enemy("Rat", {0, 0, 5}).isAlive = false;
    if (row.setup == 5) a.s.Crate({0, 1.5f, 5});
    if (row.setup == 6) a.s.Wall({0, 1.5f, 5}, {3, 3, 0.2f});
    if (row.setup == 7) a.s.Wall({0, 1.5f, -3}, {3, 3, 0.2f});
    EXPECT_EQ(a.Clear(), row.clear);
  }
}

TEST(ProjectileClearance, ATargetTouchingTheShapeAtTheOriginIsClearUnlessABlockerTouchesToo) {
  Archer a;
  a.s.hero->transform().SetPosition({0, 0, 9.2f});  // its body reaches the arrow's head
  EXPECT_TRUE(a.Clear());
  a.s.Crate({0, 1.5f, 9.4f}, {0.3f, 0.3f, 0.3f});
  EXPECT_FALSE(a.Clear());  // both at 0: the target is not strictly nearer
}

TEST(ProjectileClearance, ATemplateWithoutCollidersFallsBackToTheSightLineAndShapesAreCached) {
  Archer a;
  engine::SceneObject& bare = a.s.rt.CreateObject("bare");
  bare.SetActive(false);
  const auto clear = [&](engine::SceneObject* t) {
    a.s.Settle();
    return CustomUtils::HasSchemeEightProjectileClearance(a.archer, a.s.hero, t, {0, 1.5f, 9.4f},
                                                          engine::Quat::Euler(0, 180, 0));
  };
  EXPECT_TRUE(clear(&bare));
  a.s.Enemy("Rat", {0, 0, 5});
  EXPECT_TRUE(clear(&bare));  // characters never block the sight line
  EXPECT_FALSE(clear(a.arrow));
  // The template was measured once: a collider changed later changes nothing.
  a.arrow->GetComponent<engine::SphereCollider>()->SetRadius(0.01f);
  EXPECT_EQ(CustomUtils::GetProjectileClearanceShapes(*a.arrow, true)[0].radius, 0.1f);
  a.s.Wall({0, 1.5f, 5}, {3, 3, 0.2f});
  EXPECT_FALSE(clear(&bare));
}

// A live hero shot: the sphere head at the hero's chest, swept along +z.
struct Shot {
  SightScene s;
  engine::SceneObject* arrow = nullptr;
  Shot() {
    arrow = &s.rt.CreateObject("Arrow");
    arrow->transform().SetPosition({0, 1, 0});
    arrow->AddComponent<engine::SphereCollider>(0.1f).SetIsTrigger(true);
  }
  bool Find(Vec3 from, Vec3 to, Contact& contact, bool thin = false, bool initial = false) {
    s.Settle();
    return CustomUtils::TryGetSchemeEightProjectileContact(s.hero, arrow, from, to, engine::Quat::identity(), thin,
                                                           contact, {}, initial);
  }
};

TEST(ProjectileContact, AtEqualDistanceACrateOrAWallBeatsACharacterWhicheverIsFoundFirst) {
  for (const bool crateFirst : {true, false}) {
    for (const bool wall : {false, true}) {
      SCOPED_TRACE(std::string(crateFirst ? "blocker made first, " : "enemy made first, ") + (wall ? "wall" : "crate"));
      Shot shot;
      const auto blocker = [&]() -> engine::Collider& {
        if (wall) return shot.s.Wall({0, 1, 5.5f}, {1, 1, 1});
        return *shot.s.Crate({0, 1, 5.5f}).GetComponent<engine::BoxCollider>();
      };
      engine::Collider* made = crateFirst ? &blocker() : nullptr;
      EnemyCharacter& goblin = shot.s.Enemy("Goblin", {0, 0, 5.5f});
      if (!made) made = &blocker();
      Contact contact;
      ASSERT_TRUE(shot.Find({0, 1, 0}, {0, 1, 10}, contact));
      EXPECT_EQ(contact.collider, made);
      EXPECT_FLOAT_EQ(contact.distance, 4.9f);  // both faces at 5, less the head's radius
      EXPECT_EQ(contact.position, Vec3(0, 1, 4.9f));
      // Without the blocker the goblin is the contact.
      made->SetEnabled(false);
      ASSERT_TRUE(shot.Find({0, 1, 0}, {0, 1, 10}, contact));
      EXPECT_EQ(contact.collider, goblin.controller->GetActiveCharacterCollider());
    }
  }
}

TEST(ProjectileContact, PetsArePassedAndTheInitialContactIgnoresAnEnemyBehindTheShooter) {
  Shot shot;
  shot.s.Enemy("Wolf", {0, 0, 3}, 0.0f, true);  // the hero's pet
  EnemyCharacter& behind = shot.s.Enemy("Sneak", {0, 0, -0.3f});  // its body reaches the origin
  Contact contact;
  EXPECT_FALSE(shot.Find({0, 1, 0}, {0, 1, 1}, contact, false, true));
  // The same segment in flight meets the sneak at once, by the overlap at the origin.
  ASSERT_TRUE(shot.Find({0, 1, 0}, {0, 1, 1}, contact));
  EXPECT_EQ(contact.collider, behind.controller->GetActiveCharacterCollider());
  EXPECT_EQ(contact.distance, 0.0f);
  EXPECT_EQ(contact.position, Vec3(0, 1, 0));
  // A zero-length segment still finds the overlap.
  ASSERT_TRUE(shot.Find({0, 1, 0}, {0, 1, 0}, contact));
  EXPECT_EQ(contact.collider, behind.controller->GetActiveCharacterCollider());
  // An enemy in front is met on launch.
  behind.transform().SetPosition({0, 0, 20});
  EnemyCharacter& front = shot.s.Enemy("Front", {0, 0, 0.8f});
  Vec3 impact;
  shot.s.Settle();
  EXPECT_EQ(CustomUtils::FindSchemeEightInitialProjectileContact(shot.s.hero, shot.arrow, {0, 1, 0}, {0, 1, 1},
                                                                 engine::Quat::identity(), impact, false),
            front.controller->GetActiveCharacterCollider());
  EXPECT_EQ(impact, Vec3(0, 1, 0.2f));  // where the head meets its body
}

TEST(ProjectileContact, WithThinWallsAWallIsFoundByItsThinSweepAndACharacterBehindItIsNotHit) {
  Shot shot;
  engine::BoxCollider& wall = shot.s.Wall({0, 1, 5}, {2, 3, 0.2f});
  shot.s.Enemy("Goblin", {0, 0, 7});
  Contact contact;
  ASSERT_TRUE(shot.Find({0, 1, 0}, {0, 1, 10}, contact, true));
  EXPECT_EQ(contact.collider, &wall);
  EXPECT_NEAR(contact.distance, 4.82f, 1e-5f);  // 4.9 less the 0.08 wall radius
  // A goblin whose side the head grazes just behind the end of a wall the thin sweep passes:
  // the line to the grazed point crosses the wall, so it is not hit through it.
  wall.SetSize({2, 3, 0.1f});
  wall.transform().SetPosition({-1.088f, 1, 5.5f});
  EnemyCharacter& corner = shot.s.Enemy("Corner", {-0.55f, 0, 5.8f});
  EXPECT_FALSE(shot.Find({0, 1, 0}, {0, 1, 6}, contact, true));
  // Without thin walls the head meets the wall first.
  ASSERT_TRUE(shot.Find({0, 1, 0}, {0, 1, 6}, contact, false));
  EXPECT_EQ(contact.collider, &wall);
  wall.SetEnabled(false);
  ASSERT_TRUE(shot.Find({0, 1, 0}, {0, 1, 6}, contact, true));
  EXPECT_EQ(contact.collider, corner.controller->GetActiveCharacterCollider());
}

TEST(SurfacePoint, ANonConvexMeshAnswersWithItsBoundsAndOtherShapesExactly) {
  engine::Runtime rt;
  engine::SceneObject& o = rt.CreateObject("mesh");
  o.transform().SetEulerAngles({0, 45, 0});
  auto& mesh = o.AddComponent<engine::MeshCollider>(engine::Bounds({0, 0, 0}, {2, 2, 2}));
  const Vec3 probe{3, 0, 0};
  const Vec3 onBounds = CustomUtils::SchemeEightProjectileSurfacePoint(&mesh, probe);
  EXPECT_NEAR(onBounds.x, std::sqrt(2.0f), 1e-5f);  // the turned box's world bounds reach √2
  mesh.SetConvex(true);
  const Vec3 onShape = CustomUtils::SchemeEightProjectileSurfacePoint(&mesh, probe);
  EXPECT_NEAR(onShape.x, std::sqrt(2.0f), 1e-5f);  // the corner points along x
  EXPECT_NEAR(CustomUtils::SchemeEightProjectileSurfacePoint(&mesh, {0, 0, 3}).z, std::sqrt(2.0f), 1e-5f);
  auto& sphere = rt.CreateObject("s").AddComponent<engine::SphereCollider>(1.0f);
  EXPECT_NEAR(CustomUtils::SchemeEightProjectileSurfacePoint(&sphere, {3, 4, 0}).x, 0.6f, 1e-5f);
}

TEST(EnemyProjectileOrigin, TheShootersAxisAtTheEmittersHeight) {
  SightScene s;
  EnemyCharacter& archer = s.Enemy("Archer", {4, 0, 6});
  engine::SceneObject& emitter = s.rt.CreateObject("emitter");
  emitter.transform().SetPosition({4.3f, 1.7f, 5.5f});
  EXPECT_EQ(CustomUtils::GetSchemeEightEnemyProjectileOrigin(&archer, &emitter.transform()), Vec3(4, 1.7f, 6));
  EXPECT_EQ(CustomUtils::GetSchemeEightEnemyProjectileOrigin(nullptr, &emitter.transform()), Vec3(4.3f, 1.7f, 5.5f));
  EXPECT_EQ(CustomUtils::GetSchemeEightEnemyProjectileOrigin(&archer, nullptr), Vec3());
}

}  // namespace
}  // namespace game::test
