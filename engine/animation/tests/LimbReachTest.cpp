#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/animation/Animation.h"

using namespace engine;

namespace {

// Sets the right hand's goal each IK pass while `on`.
struct HandGoal : Component, AnimatorIKReceiver {
  bool on = true;
  Vec3 goal{};
  float weight = 1.0f;
  void OnAnimatorIK(int) override {
    if (!on) return;
    Animator* a = GetComponent<Animator>();
    a->SetIKPosition(AvatarIKGoal::RightHand, goal);
    a->SetIKPositionWeight(AvatarIKGoal::RightHand, weight);
  }
};

// A body with a right arm: the shoulder at (0.2, 1.4, 0), an upper arm and a forearm of 0.3 each,
// hanging down with the elbow bent a little forward.
struct LimbFixture : ::testing::Test {
  // The bones' slant from the vertical: sin and cos of about 3.8 degrees.
  static constexpr float kSin = 0.0666667f;
  static constexpr float kCos = 0.9977753f;
  Runtime rt;
  SceneObject& body = rt.CreateObject("body");
  Transform* shoulder = nullptr;
  Transform* elbow = nullptr;
  Transform* hand = nullptr;
  Animator* anim = nullptr;
  HandGoal* reach = nullptr;
  void SetUp() override {
    auto c = AnimatorController::Create("Body");
    c->AddState("Idle", AnimationClip::Create("idle", 1.0f, true));
    anim = &body.AddComponent<Animator>(c);
    reach = &body.AddComponent<HandGoal>();
    shoulder = &Bone("Shoulder", body.transform(), {0.2f, 1.4f, 0.0f});
    elbow = &Bone("Elbow", *shoulder, {0.0f, -0.3f * kCos, 0.3f * kSin});
    hand = &Bone("Hand", *elbow, {0.0f, -0.3f * kCos, -0.3f * kSin});
    anim->SetIKLimb(AvatarIKGoal::RightHand, shoulder, elbow, hand);
  }
  Transform& Bone(const std::string& name, Transform& parent, Vec3 local) {
    SceneObject& o = rt.CreateObject(name);
    o.transform().SetParent(&parent, false);
    o.transform().SetLocalPosition(local);
    return o.transform();
  }
  static void Near(Vec3 got, Vec3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
  }
};

}  // namespace

TEST_F(LimbFixture, TheHandReachesItsGoalByItsWeightAndTheBonesKeepTheirLengths) {
  const Vec3 rest = hand->position();
  const Vec3 shoulderAt = shoulder->position();
  struct Case {
    const char* what;
    Vec3 goal;
    float weight;
    Vec3 want;
  } cases[] = {
      {"in front, within reach", {0.1f, 1.2f, 0.35f}, 1.0f, {0.1f, 1.2f, 0.35f}},
      {"across the chest", {-0.05f, 1.3f, 0.3f}, 1.0f, {-0.05f, 1.3f, 0.3f}},
      {"half weight: half way from the pose", {0.1f, 1.2f, 0.35f}, 0.5f,
       Vec3::Lerp(rest, {0.1f, 1.2f, 0.35f}, 0.5f)},
      // Too far: the arm points straight at it, as long as it is.
      {"beyond reach", {0.2f, 1.4f, 2.0f}, 1.0f, {0.2f, 1.4f, 0.6f}},
      {"weight 0: the pose", {0.1f, 1.2f, 0.35f}, 0.0f, rest},
  };
  for (const Case& c : cases) {
    reach->goal = c.goal;
    reach->weight = c.weight;
    rt.Step(0.02f);
    Near(hand->position(), c.want, c.what);
    EXPECT_NEAR((elbow->position() - shoulderAt).Magnitude(), 0.3f, 1e-4f) << c.what;
    EXPECT_NEAR((hand->position() - elbow->position()).Magnitude(), 0.3f, 1e-4f) << c.what;
    EXPECT_EQ(shoulder->position(), shoulderAt) << c.what;
  }
}

TEST_F(LimbFixture, TheReachFollowsAMovingBodyAndADroppedGoalGivesTheArmBack) {
  const Quat upperPose = shoulder->localRotation();
  reach->goal = {0.1f, 1.2f, 0.35f};
  rt.Step(0.02f);
  // The body walks on: the goal stays where it is in the world, so the hand does too.
  body.transform().SetPosition({0.0f, 0.0f, 0.1f});
  rt.Step(0.02f);
  Near(hand->position(), {0.1f, 1.2f, 0.35f}, "after the body moved");
  // Nothing sets the goal any more: its weight is back to 0 and the arm hangs as posed.
  reach->on = false;
  rt.Step(0.02f);
  EXPECT_EQ(anim->GetIKPositionWeight(AvatarIKGoal::RightHand), 0.0f);
  EXPECT_EQ(shoulder->localRotation(), upperPose);
  Near(hand->position(), {0.2f, 1.4f - 0.6f * kCos, 0.1f}, "dropped");
}

TEST_F(LimbFixture, AnUnboundGoalIsStateOnlyAndAGoneBoneEndsTheLimb) {
  anim->SetIKLimb(AvatarIKGoal::RightHand, nullptr, nullptr, nullptr);
  EXPECT_FALSE(anim->GetIKLimb(AvatarIKGoal::RightHand).bound());
  const Vec3 rest = hand->position();
  reach->goal = {0.1f, 1.2f, 0.35f};
  rt.Step(0.02f);
  EXPECT_EQ(hand->position(), rest);
  EXPECT_EQ(anim->GetIKPosition(AvatarIKGoal::RightHand), (Vec3{0.1f, 1.2f, 0.35f}));
  anim->SetIKLimb(AvatarIKGoal::RightHand, shoulder, elbow, hand);
  rt.Destroy(&elbow->sceneObject());
  rt.Step(0.02f);  // the forearm and hand went with it: nothing to move, nothing touched
  EXPECT_FALSE(anim->GetIKLimb(AvatarIKGoal::RightHand).bound());
}
