// The interactable scheme eight offers: within 2.5 m of its interaction point, a camera-aimed one
// over any chosen by facing alone, nothing behind the hero unless aimed at, no chest while a
// hostile stands in melee reach; a quick kind acts while the hero runs, a chest stops it first;
// a combat ladder is offered once per visit.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "characters/CharacterManager.h"
#include "schemeeight/tests/FacingTestLevel.h"
#include "types/Layers.h"
#include "world/AbstractInteractable.h"
#include "world/LevelInteractables.h"

namespace game {
namespace {

using engine::Vec3;
using test::At;
using test::Off;

class Interaction : public test::Facing {
 protected:
  template <class T>
  T& Object(const std::string& name, Vec3 at) {
    engine::SceneObject& o = level.rt.CreateObject(name);
    o.SetLayer(engine::LayerMask::NameToLayer(Layers::DUNGEON));
    o.transform().SetPosition(at);
    o.AddComponent<engine::BoxCollider>(Vec3{1, 1, 1}, Vec3{0, 0.5f, 0});
    T& t = o.AddComponent<T>();
    engine::Physics::SyncTransforms();
    return t;
  }
  test::HitRecordingEnemy& Hostile(const std::string& name, Vec3 at) {
    test::HitRecordingEnemy& e = Enemy(name, at);
    auto& all = level.manager->allNonPlayerCharacters;
    if (std::none_of(all.begin(), all.end(), [&](const auto& r) { return r.Get() == &e; })) all.emplace_back(&e);
    return e;
  }
  AbstractInteractable* Offered() {
    controller->RefreshSchemeEightCameraFacingInteractable(true);
    return controller->schemeEightCameraFacingInteractable.Get();
  }
};

TEST_F(Interaction, AChestIsHiddenByAHostileInMeleeReachButAStashIsNot) {
  AddMeleeZone();
  ChestInteractable& chest = Object<ChestInteractable>("Chest", At(10, 8));  // 2 m to the south
  EXPECT_EQ(Offered(), &chest);
  EXPECT_EQ(controller->GetInteractionTarget(), &chest);
  test::HitRecordingEnemy& enemy = Hostile("Enemy", At(8, 9.6f));
  ASSERT_TRUE(CustomUtils::IsSchemeEightMeleeTargetInRange(hero, &enemy));
  EXPECT_EQ(Offered(), nullptr);
  level.rt.Destroy(&chest.sceneObject());
  level.Frames(1);
  StashInteractable& stash = Object<StashInteractable>("Stash", At(10, 8));
  EXPECT_EQ(Offered(), &stash);
  // Beyond 2.5 m nothing is offered.
  stash.transform().SetPosition(At(11.1f, 8));  // its near face 2.6 m away
  engine::Physics::SyncTransforms();
  EXPECT_EQ(Offered(), nullptr);
}

TEST_F(Interaction, ACameraAimedCandidateBeatsOneChosenByFacingAndNothingBehindIsOffered) {
  hero->transform().SetEulerAngles({0, 90, 0});  // the hero faces south, the camera east
  ChestInteractable& aimed = Object<ChestInteractable>("Aimed", At(8, 10.4f));
  ChestInteractable& faced = Object<ChestInteractable>("Faced", At(9.3f, 8));
  EXPECT_EQ(Offered(), &aimed);
  level.rt.Destroy(&aimed.sceneObject());
  level.Frames(1);
  hero->transform().SetEulerAngles({0, 90, 0});
  EXPECT_EQ(Offered(), &faced);
  // Behind the hero (north) and not where the camera looks: not offered.
  hero->transform().SetEulerAngles({0, -90, 0});
  TurnRig(90.0f);  // the camera looks south, at the chest: aimed at, so offered
  EXPECT_EQ(Offered(), &faced);
  TurnRig(0.0f);
  EXPECT_EQ(Offered(), nullptr);
}

TEST_F(Interaction, TheThrottledScanFindsANewObjectWithinATenthOfASecond) {
  EXPECT_EQ(Offered(), nullptr);
  ChestInteractable& chest = Object<ChestInteractable>("Chest", At(10, 8));
  controller->RefreshSchemeEightCameraFacingInteractable(false);
  EXPECT_EQ(controller->schemeEightCameraFacingInteractable.Get(), nullptr);  // scanned this instant
  level.Frames(7);  // the frame scans on its own once 0.1 s has passed
  EXPECT_EQ(controller->schemeEightCameraFacingInteractable.Get(), &chest);
}

TEST_F(Interaction, ADoorActsWhileRunningAChestStopsTheRunAndTurnsTheHero) {
  DoorInteractable& door = Object<DoorInteractable>("Door", At(8, 10));
  ChestInteractable& chest = Object<ChestInteractable>("Chest", At(10, 8));
  AutoTestVirtualActions::SetAxis("Move Vertical", 1.0f);
  level.Frames(3);
  ASSERT_TRUE(controller->freeMovementOwnsNonIdleState);
  EXPECT_TRUE(controller->PrepareSchemeEightInteraction(&door));
  EXPECT_TRUE(controller->freeMovementOwnsNonIdleState);  // the run goes on
  const float yaw = hero->transform().eulerAngles().y;
  controller->FaceCharacterTowardsInteractable(&door);
  EXPECT_NEAR(hero->transform().eulerAngles().y, yaw, 1e-3f);

  EXPECT_TRUE(controller->PrepareSchemeEightInteraction(&chest));
  EXPECT_TRUE(hero->idle);
  EXPECT_EQ(controller->schemeEightMovementBlockingInteraction.Get(), &chest);
  EXPECT_EQ(controller->schemeEightInteractionStartFrame, engine::Time::frameCount());
  controller->FaceCharacterTowardsInteractable(&chest);
  const Vec3 point = controller->GetSchemeEightInteractionPosition(&chest);
  EXPECT_NEAR(Off(hero->transform(), point - hero->transform().position()), 0.0f, 0.05f);
  AutoTestVirtualActions::SetAxis("Move Vertical", 0.0f);
}

TEST_F(Interaction, ACombatLadderIsOfferedOncePerVisit) {
  LadderInteractable& ladder = Object<LadderInteractable>("Ladder", At(10.4f, 8));
  hero->inCombat = true;
  EXPECT_TRUE(controller->CanOfferInteraction(&ladder));
  EXPECT_EQ(controller->schemeEightCombatLadderVisit.Get(), &ladder);
  controller->OnSchemeEightCombatLadderMessageShown();
  EXPECT_FALSE(controller->CanOfferInteraction(&ladder));
  // A new visit in the same fight does not bring it back; the end of the fight does.
  hero->transform().SetPosition(At(4.9f, 8));
  controller->UpdateSchemeEightCombatLadderVisit();
  EXPECT_EQ(controller->schemeEightCombatLadderVisit.Get(), nullptr);
  hero->transform().SetPosition(At(8, 8));
  EXPECT_FALSE(controller->CanOfferInteraction(&ladder));
  hero->inCombat = false;
  controller->UpdateSchemeEightCombatLadderVisit();
  EXPECT_TRUE(controller->CanOfferInteraction(&ladder));
  hero->inCombat = true;
  EXPECT_TRUE(controller->CanOfferInteraction(&ladder));
  // Walking 3.1 m away ends the visit; coming back starts a new one.
  hero->transform().SetPosition(At(7.3f, 8));
  controller->UpdateSchemeEightCombatLadderVisit();
  EXPECT_EQ(controller->schemeEightCombatLadderVisit.Get(), nullptr);
  hero->transform().SetPosition(At(8, 8));
  EXPECT_TRUE(controller->CanOfferInteraction(&ladder));
}

TEST_F(Interaction, ATapJustBesideTheOfferedBoxQueuesItUnlessAWallHidesTheWholeBox) {
  ChestInteractable& chest = Object<ChestInteractable>("Chest", At(8, 10.4f));
  ASSERT_EQ(Offered(), &chest);
  // The box's right edge on the screen, from its eight corners.
  const engine::Bounds box = chest.GetComponent<engine::Collider>()->bounds();
  float right = 0.0f, middleY = 0.0f;
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner = box.center + Vec3{(i & 1) ? box.extents.x : -box.extents.x,
                                          (i & 2) ? box.extents.y : -box.extents.y,
                                          (i & 4) ? box.extents.z : -box.extents.z};
    const Vec3 v = camera->WorldToViewportPoint(corner);
    right = std::max(right, v.x * 1920.0f);
    middleY += v.y * 1080.0f / 8.0f;
  }
  const float pad = 0.02f * 1080.0f;
  const float open = std::numeric_limits<float>::max();
  PlayerControls& c = *controller->controls;
  EXPECT_FALSE(controller->TryTapSchemeEightInteractableBox(camera, {right + pad * 1.5f, middleY}, open));
  EXPECT_FALSE(c.interactQueued);
  // A wall nearer than the whole box hides it.
  EXPECT_FALSE(controller->TryTapSchemeEightInteractableBox(camera, {right + pad * 0.5f, middleY}, 0.5f));
  EXPECT_TRUE(controller->TryTapSchemeEightInteractableBox(camera, {right + pad * 0.5f, middleY}, open));
  EXPECT_TRUE(c.interactQueued);
  EXPECT_EQ(controller->schemeEightPointerInteractable.Get(), &chest);
  c.interactQueued = false;
}

}  // namespace
}  // namespace game
