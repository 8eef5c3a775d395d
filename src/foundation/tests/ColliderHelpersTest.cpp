// Layer masks, collider tests, the friendly-fire exclusion, scene searches, triggers, distances
// and the small type helpers of CustomUtils.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "characters/CharacterManager.h"
#include "characters/CustomCharacter.h"
#include "combat/CustomAttack.h"
#include "combat/CustomAttackTrigger.h"
#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "types/CustomConstants.h"
#include "types/ScopedConstantOverride.h"
#include "foundation/CustomUtils.h"
#include "ui/screens/inventory/UIInventorySlot.h"
#include "world/AbstractDestructable.h"
#include "world/CustomTrigger.h"

namespace {

using engine::Collider;
using engine::LayerMask;
using engine::Vec3;
using game::CustomUtils;

// Gives the layer's index, not a mask. Use 1 << index where a bit is needed; LayerMask::GetMask
// returns the bits already combined.
int Layer(const char* name) { return LayerMask::NameToLayer(name); }

// Puts the box on an object of its own, at the origin unless told otherwise. Boxes in one test may
// overlap there, which does no harm because the tests in this file do not step the runtime.
engine::BoxCollider& BoxOn(engine::Runtime& rt, const std::string& name, const char* layer, Vec3 at = {}) {
  auto& o = rt.CreateObject(name);
  o.SetLayer(Layer(layer));
  o.transform().SetPosition(at);
  return o.AddComponent<engine::BoxCollider>();
}

// Each test gets a new runtime and starts with cached layer masks switched on; a test that wants
// the other mode calls cachedMasks.Set. The override is declared first, so it is in force before
// the runtime is built and is undone only after the runtime is gone.
class Helpers : public ::testing::Test {
 protected:
  game::ScopedConstantOverride<bool> cachedMasks{game::CustomConstants::SCHEME_EIGHT_CACHED_LAYER_MASKS, true};
  engine::Runtime rt;
};

TEST_F(Helpers, CachedMasksFillTogetherAndRecomputeOnlyAfterReset) {
  const int dungeon = LayerMask::GetMask({"Dungeon", "Dungeon Wall", "Dungeon Light", "Dungeon Wall Light"});
  const int hitbox = LayerMask::GetMask({"Hitbox"});
  // Held by reference, so the later checks see the state as the helpers change it, not a snapshot.
  const CustomUtils::RuntimeState& state = CustomUtils::State();
  EXPECT_FALSE(state.layerMasksCached);  // a new runtime has none
  // Asking for the character mask alone fills the three cached masks together, as the following
  // lines check. The single layerMasksCached flag covers them all.
  EXPECT_EQ(CustomUtils::GetCharacterMask(), hitbox);
  EXPECT_TRUE(state.layerMasksCached);
  EXPECT_EQ(state.cachedDungeonMask, dungeon);
  EXPECT_EQ(state.cachedCharacterMask, hitbox);
  EXPECT_EQ(state.cachedDungeonOrCharacterMask, dungeon | hitbox);

  // The layer table changes: the cache keeps the old masks until it is reset.
  LayerMask::SetLayerName(Layer("Hitbox"), "");
  // Hitbox now names layer 30, so a fresh lookup would give 1 << 30. The next call still returns
  // the old bit, which shows that the cache is not tied to the layer table.
  LayerMask::SetLayerName(30, "Hitbox");
  EXPECT_EQ(CustomUtils::GetCharacterMask(), hitbox);
  CustomUtils::ResetCachedLayerMasks();
  EXPECT_EQ(CustomUtils::GetCharacterMask(), 1 << 30);
  // After the reset only the character part has moved; the dungeon layers keep their bits in the
  // combined mask.
  EXPECT_EQ(CustomUtils::GetDungeonOrCharacterMask(), dungeon | (1 << 30));
}

TEST_F(Helpers, UncachedMasksLookTheNamesUpEachTimeAndLeaveTheCacheAlone) {
  cachedMasks.Set(false);
  // A marker planted in the cache. The uncached path must neither return it nor overwrite it, and
  // the last line of the test looks for it again.
  CustomUtils::State().cachedCharacterMask = 12345;
  EXPECT_EQ(CustomUtils::GetCharacterMask(), LayerMask::GetMask({"Hitbox"}));
  // The index has to be read before the name is removed, because the mask check below still needs
  // the old bit.
  int dungeon = Layer("Dungeon");
  LayerMask::SetLayerName(dungeon, "");
  LayerMask::SetLayerName(30, "Dungeon");
  // Keeps only the old and the new Dungeon bit, so the other dungeon layers in the mask do not
  // matter. Just bit 30 may remain.
  EXPECT_EQ(CustomUtils::GetDungeonMask() & ((1 << 30) | (1 << dungeon)), 1 << 30);
  EXPECT_FALSE(CustomUtils::State().layerMasksCached);
  EXPECT_EQ(CustomUtils::State().cachedCharacterMask, 12345);
}

TEST_F(Helpers, ColliderGroupsInBothMaskModes) {
  Collider* hitbox = &BoxOn(rt, "hitbox", "Hitbox");
  Collider* wall = &BoxOn(rt, "wall", "Dungeon Wall");
  Collider* light = &BoxOn(rt, "light", "Dungeon Wall Light");
  Collider* other = &BoxOn(rt, "other", "Default");
  struct Case {
    const char* what;
    Collider* c;
    bool dungeon, characters, either;
  } cases[] = {
      {"hit box", hitbox, false, true, true},
      {"wall", wall, true, false, true},
      {"lit wall", light, true, false, true},
      {"default layer", other, false, false, false},
      {"missing", nullptr, false, false, false},
  };
  // The same table runs in both modes, so cached and uncached masks must sort colliders alike, and
  // a missing collider belongs to no group in either.
  for (bool cached : {true, false}) {
    cachedMasks.Set(cached);
    for (const auto& c : cases) {
      EXPECT_EQ(CustomUtils::IsColliderWithDungeon(c.c), c.dungeon) << c.what << " cached " << cached;
      EXPECT_EQ(CustomUtils::IsColliderWithCharacters(c.c), c.characters) << c.what << " cached " << cached;
      EXPECT_EQ(CustomUtils::IsColliderWithDungeonOrCharacters(c.c), c.either) << c.what << " cached " << cached;
    }
  }
  // One matching name is enough. In the next line an unknown name adds nothing to the match and
  // causes no failure.
  EXPECT_TRUE(CustomUtils::IsColliderOnLayer(wall, {"Hitbox", "Dungeon Wall"}));
  EXPECT_FALSE(CustomUtils::IsColliderOnLayer(wall, {"Hitbox", "No Such Layer"}));
  // An empty mask contains no layer, so no collider can be in it.
  EXPECT_FALSE(CustomUtils::IsColliderInMask(wall, 0));
}

TEST_F(Helpers, SameParentPointInsideAndSolidColliders) {
  auto& body = rt.CreateObject("body");
  auto& arm = rt.CreateObject("arm");
  arm.transform().SetParent(&body.transform());
  Collider* a = &body.AddComponent<engine::SphereCollider>(0.5f);
  Collider* b = &arm.AddComponent<engine::SphereCollider>(0.5f);
  Collider* far = &BoxOn(rt, "far", "Default");
  // The arm hangs below the body, so their colliders count as belonging together although they sit
  // on different objects.
  EXPECT_TRUE(CustomUtils::HasSameParent(a, b));
  EXPECT_FALSE(CustomUtils::HasSameParent(a, far));
  // A missing collider on either side answers true, not false. Callers must test for null
  // themselves if they need to tell the cases apart.
  EXPECT_TRUE(CustomUtils::HasSameParent(a, nullptr));
  EXPECT_TRUE(CustomUtils::HasSameParent(nullptr, nullptr));

  // The world box of a turned cube holds points the cube itself does not.
  auto& turned = BoxOn(rt, "turned", "Default", {10, 0, 0});
  turned.transform().SetRotation(engine::Quat::Euler(0, 45, 0));
  // A cube with edges of 1 turned by 45 degrees has a world box reaching about 0.707 from its
  // centre on x and z. The offset 0.65 is inside that box, but the cube itself only reaches points
  // whose x and z offsets add up to 0.707, and 0.65 + 0.65 = 1.3. The helper therefore tests the
  // box, not the shape.
  EXPECT_TRUE(CustomUtils::PointInsideCollider({10.65f, 0, 0.65f}, &turned));
  // ClosestPoint returns the point itself when it lies inside the shape, so a different result
  // confirms that this point is outside the cube.
  EXPECT_FALSE(turned.ClosestPoint({10.65f, 0, 0.65f}) == (Vec3{10.65f, 0, 0.65f}));
  EXPECT_FALSE(CustomUtils::PointInsideCollider({11.5f, 0, 0}, &turned));
  EXPECT_FALSE(CustomUtils::PointInsideCollider({10, 0, 0}, nullptr));

  auto& trigger = BoxOn(rt, "trigger", "Default");
  trigger.SetIsTrigger(true);
  auto& solidA = BoxOn(rt, "A", "Default");
  auto& disabled = BoxOn(rt, "disabled", "Default");
  disabled.SetEnabled(false);
  auto& solidB = BoxOn(rt, "B", "Default");
  std::vector<Collider*> list{&trigger, &solidA, nullptr, &disabled, &solidB};
  // Filters the list in place: triggers, disabled colliders and null entries are dropped, and the
  // remaining ones keep their order.
  CustomUtils::KeepSolidColliders(list);
  EXPECT_EQ(list, (std::vector<Collider*>{&solidA, &solidB}));
}

// A character with a solid body collider and a trigger zone below it.
game::CustomCharacter& Character(engine::Runtime& rt, const std::string& name, bool friendly, bool alive = true) {
  auto& o = rt.CreateObject(name);
  // The character lookups accept only colliders on this layer. The zone below is a separate object
  // and is not put on it.
  o.SetLayer(Layer("Hitbox"));
  auto& c = o.AddComponent<game::CustomCharacter>();
  c.name = name;
  c.friendly = friendly;
  c.isAlive = alive;
  o.AddComponent<engine::CapsuleCollider>();
  auto& zone = rt.CreateObject(name + " zone");
  zone.transform().SetParent(&o.transform());
  zone.AddComponent<engine::SphereCollider>(2.0f).SetIsTrigger(true);
  return c;
}

TEST_F(Helpers, FriendlyProjectilesIgnoreOnlyLivingFriendsSolidColliders) {
  auto& registry = rt.CreateObject("registry").AddComponent<game::CharacterManager>();
  auto& hero = Character(rt, "hero", true);
  auto& pet = Character(rt, "pet", true);
  auto& deadPet = Character(rt, "dead pet", true, false);
  auto& enemy = Character(rt, "enemy", false);
  // The enemy is registered among the friendly characters on purpose, so leaving it out must come
  // from its own friendly flag and not from its absence in the list.
  for (auto* c : {&hero, &pet, &deadPet, &enemy}) registry.friendlyCharacters.emplace_back(c);

  auto& arrow = rt.CreateObject("arrow");
  // The arrow carries a solid collider on its root and a trigger on a child, so one call shows
  // which of the projectile's colliders take part.
  auto& arrowBody = arrow.AddComponent<engine::BoxCollider>();
  auto& tip = rt.CreateObject("tip");
  tip.transform().SetParent(&arrow.transform());
  auto& tipZone = tip.AddComponent<engine::SphereCollider>(0.1f);
  tipZone.SetIsTrigger(true);

  auto body = [](game::CustomCharacter& c) { return c.GetComponent<engine::CapsuleCollider>(); };
  auto zone = [&](game::CustomCharacter& c) {
    // Relies on Character having attached the zone as the first child.
    return c.sceneObject().childObjects().front()->GetComponent<engine::SphereCollider>();
  };
  // Asks the physics engine about one pair of colliders, so the checks see the actual effect and
  // not the helper's own lists.
  auto ignored = [&](const Collider& a, const Collider& b) { return engine::Physics::GetIgnoreCollision(a, b); };

  // An enemy shooter changes nothing.
  CustomUtils::IgnoreFriendlyCollisions(&arrow, &enemy);
  EXPECT_FALSE(ignored(arrowBody, *body(pet)));

  // Only the pair of the arrow's solid body and the living pet's solid body is switched off. The
  // checks below change one condition at a time: trigger, shooter, dead, not friendly.
  CustomUtils::IgnoreFriendlyCollisions(&arrow, &hero);
  EXPECT_TRUE(ignored(arrowBody, *body(pet)));
  EXPECT_FALSE(ignored(arrowBody, *zone(pet)));       // triggers are not solid
  EXPECT_FALSE(ignored(tipZone, *body(pet)));
  EXPECT_FALSE(ignored(arrowBody, *body(hero)));      // the shooter itself
  EXPECT_FALSE(ignored(arrowBody, *body(deadPet)));
  EXPECT_FALSE(ignored(arrowBody, *body(enemy)));      // not friendly
  // The helper gathers colliders in lists kept in the shared state. They must be empty afterwards,
  // or colliders of this projectile would leak into the next call.
  EXPECT_TRUE(CustomUtils::State().friendlyIgnoreProjectileColliders.empty());
  EXPECT_TRUE(CustomUtils::State().friendlyIgnoreCharacterColliders.empty());

  // A projectile without solid colliders changes nothing.
  auto& spark = rt.CreateObject("spark");
  auto& sparkZone = spark.AddComponent<engine::SphereCollider>(0.1f);
  sparkZone.SetIsTrigger(true);
  CustomUtils::IgnoreFriendlyCollisions(&spark, &hero);
  EXPECT_FALSE(ignored(sparkZone, *body(pet)));
}

TEST_F(Helpers, CharacterAndContainerOfAHitCollider) {
  auto& hero = Character(rt, "hero", true);
  auto& enemy = Character(rt, "enemy", false);
  auto& deadEnemy = Character(rt, "dead enemy", false, false);
  auto& limb = rt.CreateObject("limb");
  limb.SetLayer(Layer("Hitbox"));
  // The limb has no character component of its own, so its owner can be found only by going up
  // through the parents.
  limb.transform().SetParent(&enemy.transform());
  Collider* limbCollider = &limb.AddComponent<engine::SphereCollider>(0.2f);
  auto& barrel = BoxOn(rt, "barrel", "Hitbox");
  barrel.sceneObject().AddComponent<game::ContainerDestructable>();
  auto& web = BoxOn(rt, "web", "Hitbox");
  // The web can be destroyed but holds nothing, which separates the container test from a test for
  // destructables in general.
  web.sceneObject().AddComponent<game::AbstractDestructable>();
  Collider* wall = &BoxOn(rt, "wall", "Dungeon Wall");
  wall->sceneObject().AddComponent<game::CustomCharacter>();  // a character on the wrong layer

  // One table drives three lookups. GetTargetHitCharacter also returns a dead enemy, whereas
  // GetTargetCharacter returns only a living one. Both give null for the attacker's own body, and
  // both check the layer before looking for a character.
  struct Case {
    const char* what;
    Collider* collider;
    game::CustomCharacter* hitCharacter;     // GetTargetHitCharacter(hero, ...)
    game::CustomCharacter* targetCharacter;  // GetTargetCharacter(hero, ...)
    bool container;
  } cases[] = {
      {"enemy body", enemy.GetComponent<engine::CapsuleCollider>(), &enemy, &enemy, false},
      {"enemy limb (a child)", limbCollider, &enemy, &enemy, false},
      {"dead enemy", deadEnemy.GetComponent<engine::CapsuleCollider>(), &deadEnemy, nullptr, false},
      {"own body", hero.GetComponent<engine::CapsuleCollider>(), nullptr, nullptr, false},
      {"wall with a character", wall, nullptr, nullptr, false},
      {"barrel", &barrel, nullptr, nullptr, true},
      {"web (not a container)", &web, nullptr, nullptr, false},
      {"missing", nullptr, nullptr, nullptr, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CustomUtils::GetTargetHitCharacter(&hero, c.collider), c.hitCharacter) << c.what;
    EXPECT_EQ(CustomUtils::GetTargetCharacter(&hero, c.collider), c.targetCharacter) << c.what;
    EXPECT_EQ(CustomUtils::HitDestructableContainer(c.collider), c.container) << c.what;
  }
  EXPECT_TRUE(CustomUtils::IsFriendlyPair(&hero, &Character(rt, "pet", true)));
  // A character does not form a friendly pair with itself, and a missing partner answers false as
  // well.
  EXPECT_FALSE(CustomUtils::IsFriendlyPair(&hero, &hero));
  EXPECT_FALSE(CustomUtils::IsFriendlyPair(&hero, &enemy));
  EXPECT_FALSE(CustomUtils::IsFriendlyPair(nullptr, &hero));
}

TEST_F(Helpers, SceneSearches) {
  // root
  //   a
  //     deep "target"
  //   target (direct, later)
  auto& root = rt.CreateObject("root");
  auto& a = rt.CreateObject("a");
  a.transform().SetParent(&root.transform());
  auto& deep = rt.CreateObject("target");
  deep.transform().SetParent(&a.transform());
  deep.SetTag("Marker");
  auto& direct = rt.CreateObject("target");
  direct.transform().SetParent(&root.transform());
  direct.SetTag("Marker");
  EXPECT_EQ(CustomUtils::FindTransform(&root.transform(), "root"), &root.transform());
  // The search goes depth first: it finishes the branch under a before it looks at root's next
  // child. Going level by level would return the direct child instead. The search by tag below
  // follows the same order.
  EXPECT_EQ(CustomUtils::FindTransform(&root.transform(), "target"), &deep.transform());
  EXPECT_EQ(CustomUtils::FindTransform(&root.transform(), "nothing"), nullptr);
  EXPECT_EQ(CustomUtils::FindTransformByTag(&root.transform(), "Marker"), &deep.transform());
  // Root and a were given no tag, yet asking for "Untagged" finds nothing.
  EXPECT_EQ(CustomUtils::FindTransformByTag(&root.transform(), "Untagged"), nullptr);
  // Returns the topmost object above the tagged one, not the tagged object itself.
  EXPECT_EQ(CustomUtils::GetSceneObjectByTag("Marker"), &root);
  EXPECT_EQ(CustomUtils::GetSceneObjectByTag("Nobody"), nullptr);

  // Switching a off also takes deep out of the active scene, since it hangs below a. With direct
  // off too, no active object carries the tag.
  a.SetActive(false);
  direct.SetActive(false);
  EXPECT_EQ(CustomUtils::GetSceneObjectByTag("Marker"), nullptr);  // only inactive ones carry it
  // Counts direct children only, and both are inactive here. Once direct is switched on again the
  // count is 1; a null parent counts as 0.
  EXPECT_EQ(CustomUtils::CountActiveImmediateChildObjects(&root), 0);
  direct.SetActive(true);
  EXPECT_EQ(CustomUtils::CountActiveImmediateChildObjects(&root), 1);
  EXPECT_EQ(CustomUtils::CountActiveImmediateChildObjects(nullptr), 0);

  deep.AddComponent<engine::SphereCollider>();
  direct.AddComponent<engine::SphereCollider>();
  // One of the two sphere colliders sits under the inactive a and is still found, unlike in the
  // search by tag.
  EXPECT_EQ(CustomUtils::FindObjectsOfTypeAll<engine::SphereCollider>().size(), 2u);  // inactive included
}

TEST_F(Helpers, FloorMarkerCubeAndRotation) {
  // The arguments are x, z and edge length. The cube is a flat plate 0.1 high, centred just above
  // the floor at y = 0.01.
  engine::SceneObject& cube = CustomUtils::CreateCube(3, -4, 2, engine::Color::red());
  EXPECT_EQ(cube.transform().position(), (Vec3{3, 0.01f, -4}));
  EXPECT_EQ(cube.transform().localScale(), (Vec3{2, 0.1f, 2}));
  // The marker has no collider, so collider queries cannot hit it.
  EXPECT_EQ(cube.GetComponent<Collider>(), nullptr);
  ASSERT_NE(cube.GetComponent<engine::MeshFilter>(), nullptr);
  EXPECT_EQ(cube.GetComponent<engine::MeshRenderer>()->material()->color(), engine::Color::red());

  engine::Quat q = engine::Quat::Euler(0, 90, 0);
  // The turn of 90 degrees about y points forward along +x. Pitching in the turned frame then tips
  // it straight down, to (0, -1, 0). Pitching about the world's x axis would leave it at (1, 0,
  // 0), so the two checks tell the orders apart.
  engine::Quat r = CustomUtils::RotateQuaternion(q, 90, 0, 0);  // pitch in the turned frame
  Vec3 f = r * Vec3::forward();
  EXPECT_NEAR(f.x, 0.0f, 1e-6f);
  EXPECT_NEAR(f.y, -1.0f, 1e-6f);
}

// Records each firing into a shared list.
std::vector<std::string> g_fired;
// Writes its object's name to the file-wide list, which outlives a single test, so a test must
// clear g_fired before it relies on the contents.
class Fires : public game::CustomTrigger {
 public:
  Fires() { completeTrigger = true; }
  bool TriggerAction() override {
    g_fired.push_back(sceneObject().GetName());
    return true;
  }
};
// Records who hit whom as "name source>target", with "-" for a missing character. Unlike Fires it
// leaves completeTrigger to the test.
class AttackFires : public game::CustomAttackTrigger {
 public:
  bool DoEffect() override {
    g_fired.push_back(sceneObject().GetName() + " " + (sourceCharacter ? sourceCharacter->name : "-") + ">" +
                      (targetCharacter ? targetCharacter->name : "-"));
    return true;
  }
};

TEST_F(Helpers, TriggerArraysFireInOrderAndSkipMissingEntries) {
  g_fired.clear();
  auto& first = rt.CreateObject("first").AddComponent<Fires>();
  auto& gone = rt.CreateObject("gone").AddComponent<Fires>();
  auto& last = rt.CreateObject("last").AddComponent<Fires>();
  std::vector<engine::Ref<game::CustomTrigger>> triggers{&first, nullptr, &gone, &last};
  // Destroyed only after the list was built, so its entry refers to an object that no longer
  // exists. Such an entry must be skipped just like the plain null.
  rt.DestroyImmediate(&gone.sceneObject());
  CustomUtils::ExecuteTrigger(&triggers);
  // The casts choose the overload, since a bare nullptr would not say whether a list or a single
  // trigger is meant. Both calls must do nothing.
  CustomUtils::ExecuteTrigger(static_cast<const std::vector<engine::Ref<game::CustomTrigger>>*>(nullptr));
  CustomUtils::ExecuteTrigger(static_cast<game::CustomTrigger*>(nullptr));
  EXPECT_EQ(g_fired, (std::vector<std::string>{"first", "last"}));

  g_fired.clear();
  auto& source = Character(rt, "hero", true);
  auto& target = Character(rt, "wolf", false);
  auto& onHit = rt.CreateObject("bleed").AddComponent<AttackFires>();
  onHit.completeTrigger = true;
  auto& always = rt.CreateObject("heal").AddComponent<AttackFires>();
  always.completeTrigger = true;
  // Heal is to fire whatever the result of the attack, while bleed keeps the default and fires
  // only on a hit.
  always.executeOnlyOnHit = false;
  std::vector<engine::Ref<game::CustomAttackTrigger>> attackTriggers{&onHit, nullptr, &always};
  game::CustomAttack attack;
  // The hit fires bleed and then heal, and the blocked attack fires heal alone, which gives the
  // three entries expected below in list order.
  CustomUtils::ExecuteTrigger(&attackTriggers, &source, &target, &attack, game::AttackResult::HIT);
  CustomUtils::ExecuteTrigger(&attackTriggers, &source, &target, &attack, game::AttackResult::BLOCKED);
  EXPECT_EQ(g_fired, (std::vector<std::string>{"bleed hero>wolf", "heal hero>wolf", "heal hero>wolf"}));
  EXPECT_EQ(onHit.result, game::AttackResult::BLOCKED);  // stored even when it does not fire
}

TEST_F(Helpers, DistancesBetweenPointsAndCharacters) {
  // The points are sqrt(9 + 16) = 5 apart and the limit is inclusive. The extra 0.01 on z in the
  // next line is enough to exceed it.
  EXPECT_TRUE(CustomUtils::InDistance({0, 0, 0}, {3, 4, 0}, 5));  // exactly the distance apart
  EXPECT_FALSE(CustomUtils::InDistance({0, 0, 0}, {3, 4, 0.01f}, 5));
  // Despite its name this is the squared distance: 1 + 4 + 9 = 14. DistanceComparisonValue squares
  // a limit in the same way, 1.5 to 2.25, so the two can be compared without a square root.
  EXPECT_FLOAT_EQ(CustomUtils::DistanceMagnitude({1, 1, 1}, {2, 3, 4}), 14.0f);
  EXPECT_FLOAT_EQ(CustomUtils::DistanceComparisonValue(1.5f), 2.25f);

  auto& a = Character(rt, "Ann", true);
  auto& b = Character(rt, "Bob", false);
  auto& dead = Character(rt, "Dead", false, false);
  a.transform().SetPosition({1, 0, 2});
  b.transform().SetPosition({5, 0, 2});
  b.spawnTileNumber = 7;
  game::Cell spawn(3, 4, Vec3{6, 0, 8}), cellA(0, 0, Vec3{0, 0, 0}), cellB(1, 2, Vec3{2, 0, 4});
  b.spawnPosition = &spawn;
  engine::LogCapture log;
  // A dead or missing character gives the far-away value 9999 quietly. That is an expected case,
  // so no error is logged.
  EXPECT_EQ(CustomUtils::Distance(&a, &dead), 9999.0f);
  EXPECT_EQ(CustomUtils::Distance(&a, nullptr), 9999.0f);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

  // Both are alive but have no last cell yet. The result is again 9999, this time with one error
  // for each character, naming its position and spawn data. Ann has no spawn cell, so that part of
  // her message is empty.
  EXPECT_EQ(CustomUtils::Distance(&a, &b), 9999.0f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Ann source character has null cell position at transform: (1.00, 0.00, 2.00) with spawn "
                           "position:  tile: -1"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Bob target character has null cell position at transform: (5.00, 0.00, 2.00) with spawn "
                           "position: Cell[3, 4] - pos(6, 0, 8) minimap: null tile: 7"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);

  a.lastCellPosition = &cellA;
  b.lastCellPosition = &cellB;
  // Measured between the cells at (0, 0, 0) and (2, 0, 4): sqrt(4 + 16), about 4.47. The
  // transforms are exactly 4 apart, so the result shows that they are not used.
  EXPECT_FLOAT_EQ(CustomUtils::Distance(&a, &b), std::sqrt(20.0f));
}

TEST_F(Helpers, SlotKindsAndListRemoval) {
  auto& inventory = rt.CreateObject("i").AddComponent<game::UIInventorySlot>();
  auto& equipment = rt.CreateObject("e").AddComponent<game::UIEquipmentSlot>();
  auto& bag = rt.CreateObject("b").AddComponent<game::UIBagSlot>();
  // The three kinds exclude each other: a bag slot answers only to IsBagSlot even though its type
  // is also an equipment slot, and a missing slot is of no kind.
  struct Case {
    const char* what;
    const engine::Object* slot;
    bool equipment, bag, inventory;
  } cases[] = {
      {"inventory", &inventory, false, false, true},
      {"equipment", &equipment, true, false, false},
      {"bag (an equipment slot too)", &bag, false, true, false},
      {"missing", nullptr, false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CustomUtils::IsEquipmentSlot(c.slot), c.equipment) << c.what;
    EXPECT_EQ(CustomUtils::IsBagSlot(c.slot), c.bag) << c.what;
    EXPECT_EQ(CustomUtils::IsInventorySlot(c.slot), c.inventory) << c.what;
  }

  std::list<int> values{1, 2, 3, 4, 5, 6};
  // Returns how many entries were removed, here 2, 4 and 6, and leaves the rest in order. The next
  // call removes the three that remain.
  EXPECT_EQ(CustomUtils::RemoveAll(&values, [](int v) { return v % 2 == 0; }), 3);
  EXPECT_EQ(values, (std::list<int>{1, 3, 5}));
  EXPECT_EQ(CustomUtils::RemoveAll(&values, [](int) { return true; }), 3);
  EXPECT_TRUE(values.empty());
  // A missing list counts as nothing removed. The cast is needed because the element type cannot
  // be deduced from a bare nullptr.
  EXPECT_EQ(CustomUtils::RemoveAll(static_cast<std::list<int>*>(nullptr), [](int) { return true; }), 0);
}

}  // namespace
