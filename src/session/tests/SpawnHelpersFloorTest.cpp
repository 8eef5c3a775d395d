// The small helpers the level templates carry, on a floor of the running game: each did its rule
// once as the level was built — the spawn spots' markers are gone, the step spots' markers are off,
// the containers' looks are turned within their range, every scattered prop is the one fresh copy
// its spawn left, the mirrored door wing's body has its shape back — and the Mage's Lightning
// Hands leaves its spark where its stream meets a wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/LightningHandsAction.h"
#include "combat/SpellRaycasts.h"
#include "dungeon/DungeonTileFactory.h"
#include "dungeon/Spawners.h"
#include "engine/Engine.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "foundation/CustomUtils.h"
#include "foundation/SpawnComponents.h"
#include "session/tests/NewHeroVisit.h"
#include "types/DungeonFloor.h"
#include "world/LevelInteractables.h"
#include "world/StepTriggers.h"

namespace {

constexpr float kDelta = session_test::NewHeroVisit::kDelta;

// A trapped floor of the first act holding doors and step spots (the side rooms are drawn at
// random from the tile set).
std::unique_ptr<session_test::NewHeroVisit> TrappedFloor() {
  std::unique_ptr<session_test::NewHeroVisit> visit;
  for (game::DungeonFloor floor : {game::DungeonFloor::MINES_2, game::DungeonFloor::HALLS_3, game::DungeonFloor::CAVES_2,
                                   game::DungeonFloor::CRYPTS_2, game::DungeonFloor::MOLTEN_CORE_2}) {
    visit.reset();  // one runtime at a time
    visit = std::make_unique<session_test::NewHeroVisit>();
    if (!visit->Play(game::CustomLocation::DUNGEON, floor, game::Difficulty::NORMAL, 10)) return nullptr;
    if (!visit->rt.FindAll<game::DoorInteractable>(true).empty() &&
        !visit->rt.FindAll<game::StepCustomTriggerActivator>(true).empty() &&
        !visit->rt.FindAll<game::ObjectSpawner>(true).empty())
      return visit;
  }
  return nullptr;
}

float Yaw(const engine::Transform& t) { return engine::Mathf::Repeat(t.localEulerAngles().y, 360.0f); }

}  // namespace

TEST(SpawnHelpersFloor, EachTemplateHelperDidItsRuleOnceAsTheLevelWasBuilt) {
  const std::unique_ptr<session_test::NewHeroVisit> held = TrappedFloor();
  ASSERT_TRUE(held) << "no trapped floor holds doors, step spots and prop spots";
  engine::Runtime& rt = held->rt;
  // Poses after the build, to see that nothing acts again later.
  std::vector<std::tuple<game::RandomRotateOnStart*, float>> turned;
  for (game::RandomRotateOnStart* r : rt.FindAll<game::RandomRotateOnStart>(true)) turned.emplace_back(r, Yaw(r->transform()));
  rt.StepFrames(100, kDelta);

  // Spawn markers: every spot spawned, and not one marker is left in the level.
  EXPECT_FALSE(rt.FindAll<game::EnemySpawner>(true).empty());
  EXPECT_TRUE(rt.FindAll<game::DestroyAfterSpawn>(true).empty()) << "a spawn marker outlived its tile's copy";

  // Step spots: each keeps its marker, switched off.
  const auto steps = rt.FindAll<game::StepCustomTriggerActivator>(true);
  const auto stepMarkers = rt.FindAll<game::DisableAfterSpawn>(true);
  EXPECT_EQ(stepMarkers.size(), steps.size());
  for (game::DisableAfterSpawn* m : stepMarkers) {
    EXPECT_FALSE(m->sceneObject().activeSelf()) << m->sceneObject().GetName();
    ASSERT_NE(m->transform().parent(), nullptr);
    EXPECT_NE(m->transform().parent()->sceneObject().GetComponent<game::StepCustomTriggerActivator>(), nullptr);
  }

  // Containers: the look turned once within its range; the body keeps its square.
  ASSERT_FALSE(turned.empty()) << "the floor holds no container";
  std::set<int> angles;
  for (const auto& [r, yaw] : turned) {
    ASSERT_TRUE(engine::IsAlive(r));
    EXPECT_GE(r->appliedAngle(), r->minAngle);
    EXPECT_LE(r->appliedAngle(), r->maxAngle);
    EXPECT_NEAR(std::remainder(yaw - r->appliedAngle(), 360.0f), 0.0f, 0.01f) << "turned by another angle";
    EXPECT_NEAR(Yaw(r->transform()), yaw, 1e-4f) << "turned again after it started";
    const engine::Transform* body = r->transform().parent();
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(std::remainder(Yaw(*body), 90.0f), 0.0f, 0.01f) << "the container's body turned";
    angles.insert(static_cast<int>(r->appliedAngle()));
  }
  if (turned.size() > 3) {
    EXPECT_GT(angles.size(), 1u) << "every container turned alike";
  }

  // Scattered props: each is one fresh copy under the level's props, its helper off.
  std::set<std::tuple<int, int>> propSpots;
  const auto props = rt.FindAll<game::DuplicateAndDestroy>(true);
  for (game::DuplicateAndDestroy* p : props) {
    EXPECT_FALSE(p->enabled()) << "a prop would copy itself again";
    ASSERT_NE(p->transform().parent(), nullptr);
    EXPECT_EQ(p->transform().parent()->sceneObject().GetName(), "Props");
    const engine::Vec3 at = p->transform().position();
    EXPECT_TRUE(propSpots.emplace(engine::Mathf::RoundToInt(at.x * 10.0f), engine::Mathf::RoundToInt(at.z * 10.0f)).second)
        << "two props on one spot";
  }
  EXPECT_LE(props.size(), rt.FindAll<game::ObjectSpawner>(true).size());

  // Doors: the mirrored wing's body has a true shape again, and the two bodies bar the doorway
  // as one.
  const auto fixed = rt.FindAll<game::ColliderScaleFixer>(true);
  EXPECT_EQ(fixed.size(), rt.FindAll<game::DoorInteractable>(true).size() -
                              rt.FindAll<game::ExitDoorInteractable>(true).size());
  for (game::ColliderScaleFixer* f : fixed) {
    const engine::Vec3 s = f->transform().lossyScale();
    EXPECT_GT(s.x, 0.0f);
    EXPECT_GT(s.y, 0.0f);
    EXPECT_GT(s.z, 0.0f);
    EXPECT_LT(f->transform().parent()->localScale().z, 0.0f) << "not under the mirror";
  }
  for (game::DoorInteractable* door : rt.FindAll<game::DoorInteractable>(true)) {
    if (dynamic_cast<game::ExitDoorInteractable*>(door) || door->collidersDisabledWhenOpened.size() != 2) continue;
    engine::Bounds both = door->collidersDisabledWhenOpened[0]->bounds();
    both.Encapsulate(door->collidersDisabledWhenOpened[1]->bounds());
    float wide = std::max(both.size().x, both.size().z), thin = std::min(both.size().x, both.size().z);
    EXPECT_NEAR(wide, 3.6f, 1e-3f);
    EXPECT_NEAR(thin, 0.4f, 1e-3f);
    EXPECT_NEAR(both.size().y, 3.0f, 1e-3f);
  }
}

TEST(SpawnHelpersFloor, TheLightningStreamLeavesItsSparkOnTheWallAheadAndTakesItAlongWhenItEnds) {
  session_test::NewHeroVisit visit;
  ASSERT_TRUE(visit.Play(game::CustomLocation::DUNGEON, game::DungeonFloor::MINES_1, game::Difficulty::NORMAL, 10,
                         game::CharacterClass::MAGE));
  game::PlayerCharacter& hero = *game::CharacterManager::GetPlayerCharacter();
  const auto all = visit.rt.FindAll<game::LightningHandsAction>(true);
  ASSERT_EQ(all.size(), 1u);
  game::LightningHandsAction& hands = *all[0];
  ASSERT_TRUE(hands.effectTemplate);
  engine::SceneObject& stream = *hands.effectTemplate;
  EXPECT_FALSE(stream.activeSelf()) << "the stream shows before the channel";
  auto* ray = stream.GetComponent<game::CustomRaycastCollision>();
  ASSERT_NE(ray, nullptr);
  // Turn the hero to a wall within the stream's reach.
  engine::RaycastHit wall{};
  bool found = false;
  for (int quarter = 0; quarter < 4 && !found; ++quarter) {
    hero.transform().SetRotation(engine::Quat::Euler(0.0f, 90.0f * static_cast<float>(quarter), 0.0f));
    found = engine::Physics::Raycast(stream.transform().position(), stream.transform().forward(), wall,
                                     ray->RaycastDistance, game::CustomUtils::GetDungeonMask());
  }
  if (!found) {
    // The start spot is open all round: walk on to the wall ahead.
    for (int i = 0; i < 40 && !found; ++i) {
      hero.transform().SetPosition(hero.transform().position() + hero.transform().forward() * 0.5f);
      found = engine::Physics::Raycast(stream.transform().position(), stream.transform().forward(), wall,
                                       ray->RaycastDistance, game::CustomUtils::GetDungeonMask());
    }
  }
  ASSERT_TRUE(found) << "no wall near the start";
  hands.ShootProjectile();  // the cast clip's event switches the stream on
  visit.rt.Step(kDelta);
  EXPECT_TRUE(stream.activeInHierarchy());
  ASSERT_EQ(ray->CollidedInstances.size(), 1u) << "no spark on the wall";
  const engine::Ref<engine::SceneObject> spark = ray->CollidedInstances[0];
  ASSERT_TRUE(spark);
  const engine::Vec3 want = wall.point + wall.normal * ray->Offset;
  EXPECT_LT((spark->transform().position() - want).Magnitude(), 0.05f);
  // The channel ends with the skill's duration: the stream goes out and its spark with it.
  visit.rt.StepSeconds(hands.skill ? hands.skill->duration + 0.5f : 5.0f, kDelta);
  EXPECT_FALSE(stream.activeSelf());
  EXPECT_FALSE(spark) << "the spark outlived the channel";
}
