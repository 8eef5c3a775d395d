// The camera-shake package: fades and ends of one-shot and sustained shakes, the offsets on the
// main camera over its rest pose, sums of shakes, seeded noise, time scale and targets.
#include "platform/camerashake/CameraShaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/tests/Journal.h"
#include "platform/camerashake/tests/MainCamera.h"

namespace {

using engine::Quat;
using engine::Runtime;
using engine::Transform;
using engine::Vec3;
using platform::CameraShaker;
using platform::ShakeHandle;
using platform::ShakeSettings;
using platform::ShakeState;

constexpr float kStep = 0.02f;
const Vec3 kRestPosition{1.0f, 2.0f, -3.0f};
const Quat kRestRotation = Quat::Euler(10.0f, 25.0f, 0.0f);

class CameraShakerTest : public coretest::EngineTest {};

Transform& MainCamera(Runtime& rt) { return shaketest::MainCamera(rt, kRestPosition, kRestRotation); }

bool AtRest(const Transform& camera) {
  return camera.localPosition() == kRestPosition && camera.localRotation() == kRestRotation;
}

struct Pose {
  Vec3 position;
  Quat rotation;
  bool operator==(const Pose&) const = default;
};

// The camera's pose after each of `frames` steps.
std::vector<Pose> Poses(Runtime& rt, const Transform& camera, int frames) {
  std::vector<Pose> poses;
  for (int i = 0; i < frames; ++i) {
    rt.Step(kStep);
    poses.push_back({camera.localPosition(), camera.localRotation()});
  }
  return poses;
}

TEST_F(CameraShakerTest, OneShotEndsAfterFadeInPlusFadeOutWithTheCameraExactlyAtRest) {
  struct Case {
    float fadeIn, fadeOut, step;
    int frames;
  };
  for (const Case& c : {Case{0.2f, 0.5f, 0.02f, 35}, Case{0.0f, 1.0f, 0.02f, 50}, Case{0.1f, 0.1f, 1.0f / 60.0f, 12},
                        Case{0.0f, 0.0f, 0.02f, 1}}) {
    SCOPED_TRACE(testing::Message() << c.fadeIn << " + " << c.fadeOut);
    Runtime rt;
    Transform& camera = MainCamera(rt);
    ShakeHandle h = CameraShaker::ShakeOnce(2.0f, 8.0f, c.fadeIn, c.fadeOut);
    int moved = 0;
    for (int i = 0; i + 1 < c.frames; ++i) {
      rt.Step(c.step);
      moved += AtRest(camera) ? 0 : 1;
    }
    EXPECT_EQ(moved, c.frames - 1);
    EXPECT_TRUE(CameraShaker::IsRunning(h));
    rt.Step(c.step);
    EXPECT_FALSE(CameraShaker::IsRunning(h));
    EXPECT_EQ(CameraShaker::State(h), ShakeState::Ended);
    EXPECT_EQ(CameraShaker::Count(), 0);
    EXPECT_TRUE(AtRest(camera));
    EXPECT_EQ(CameraShaker::Get().positionOffset(), Vec3{});
    rt.StepFrames(5, c.step);
    EXPECT_TRUE(AtRest(camera));
  }
}

TEST_F(CameraShakerTest, SustainedShakeHoldsFullStrengthUntilItsFadeOutEnds) {
  Runtime rt;
  Transform& camera = MainCamera(rt);
  ShakeHandle h = CameraShaker::StartShake(2.0f, 5.0f, 0.3f);
  rt.StepFrames(15, kStep);
  EXPECT_EQ(CameraShaker::State(h), ShakeState::Sustained);
  float largest = 0.0f;
  Vec3 previous = camera.localPosition();
  int changed = 0;
  for (int i = 0; i < 500; ++i) {
    rt.Step(kStep);
    ASSERT_EQ(CameraShaker::Strength(h), 2.0f) << "frame " << i;
    const Vec3 offset = camera.localPosition() - kRestPosition;
    for (float axis : {offset.x, offset.y, offset.z}) {
      EXPECT_LE(std::fabs(axis), 2.0f * 0.15f + 1e-5f);  // magnitude times the position influence
      largest = std::max(largest, std::fabs(axis));
    }
    changed += camera.localPosition() == previous ? 0 : 1;
    previous = camera.localPosition();
  }
  EXPECT_GT(largest, 0.1f);  // it really shakes at full strength
  EXPECT_EQ(changed, 500);
  EXPECT_EQ(CameraShaker::State(h), ShakeState::Sustained);

  CameraShaker::StartFadeOut(h, 0.5f);
  rt.StepFrames(24, kStep);
  EXPECT_TRUE(CameraShaker::IsRunning(h));
  EXPECT_FALSE(AtRest(camera));
  rt.Step(kStep);
  EXPECT_FALSE(CameraShaker::IsRunning(h));
  EXPECT_TRUE(AtRest(camera));
}

TEST_F(CameraShakerTest, StopEndsAtOnceAndPutsTheCameraBackBetweenFrames) {
  Runtime rt;
  Transform& camera = MainCamera(rt);
  ShakeHandle h = CameraShaker::StartShake(1.0f, 4.0f, 0.0f);
  rt.StepFrames(10, kStep);
  EXPECT_FALSE(AtRest(camera));
  CameraShaker::Stop(h);
  EXPECT_FALSE(CameraShaker::IsRunning(h));
  EXPECT_TRUE(AtRest(camera));

  ShakeHandle again = CameraShaker::StartShake(1.0f, 4.0f, 0.0f);
  rt.StepFrames(3, kStep);
  CameraShaker::StartFadeOut(again, 0.0f);  // no fade-out time: the same as a stop
  EXPECT_EQ(CameraShaker::Count(), 0);
  EXPECT_TRUE(AtRest(camera));
  CameraShaker::StartFadeOut(again, 1.0f);  // ended handles and empty ones are ignored
  CameraShaker::Stop({});
  EXPECT_EQ(CameraShaker::Strength(again), 0.0f);
}

TEST_F(CameraShakerTest, FadesRiseInTheFadeInAndFallInTheFadeOut) {
  struct Case {
    bool sustained;
    float fadeIn, fadeOut;
    int fadeOutAfter;  // sustained only: frames before StartFadeOut
  };
  for (const Case& c : {Case{false, 0.4f, 0.6f, 0}, Case{false, 0.05f, 2.0f, 0}, Case{true, 0.5f, 0.8f, 40},
                        Case{true, 0.6f, 0.3f, 12}}) {  // the last one fades out from part strength
    SCOPED_TRACE(testing::Message() << c.sustained << " " << c.fadeIn << " " << c.fadeOut);
    Runtime rt;
    MainCamera(rt);
    ShakeHandle h = c.sustained ? CameraShaker::StartShake(3.0f, 6.0f, c.fadeIn)
                                : CameraShaker::ShakeOnce(3.0f, 6.0f, c.fadeIn, c.fadeOut);
    // Each phase compares with its own previous sample: the turn from fade-in to fade-out can
    // fall inside a step, with the peak between two samples.
    float last = CameraShaker::Strength(h);
    ShakeState lastState = CameraShaker::State(h);
    bool fadingOut = false;
    int frames = 0;
    while (CameraShaker::IsRunning(h) && frames < 1000) {
      if (c.sustained && frames == c.fadeOutAfter) {
        CameraShaker::StartFadeOut(h, c.fadeOut);
        lastState = ShakeState::FadingOut;
      }
      rt.Step(kStep);
      ++frames;
      const float now = CameraShaker::Strength(h);
      const ShakeState state = CameraShaker::State(h);
      if (state == ShakeState::FadingIn) {
        EXPECT_FALSE(fadingOut);
        EXPECT_GE(now, last) << "frame " << frames;
      } else if (state == ShakeState::FadingOut || state == ShakeState::Ended) {
        fadingOut = true;
        if (lastState == ShakeState::FadingOut) {
          EXPECT_LE(now, last) << "frame " << frames;
        }
      } else {
        EXPECT_EQ(now, 3.0f);
      }
      EXPECT_GE(now, 0.0f);
      EXPECT_LE(now, 3.0f);
      last = now;
      lastState = state;
    }
    EXPECT_TRUE(fadingOut);
    EXPECT_EQ(last, 0.0f);
    EXPECT_LT(frames, 1000);
  }
}

TEST_F(CameraShakerTest, TwoShakesAddUp) {
  // The n-th shake since the seed draws the same noise whatever the others do, so a run of A with
  // a silent B and one of a silent A with B sum to the run of both.
  auto run = [](float magnitudeA, float magnitudeB, std::vector<Vec3>* positions, std::vector<Vec3>* rotations,
                std::vector<Pose>* poses) {
    Runtime rt;
    Transform& camera = MainCamera(rt);
    CameraShaker::Get().SetSeed(77);
    CameraShaker::ShakeOnce(magnitudeA, 9.0f, 0.1f, 1.0f);
    ShakeSettings b;
    b.magnitude = magnitudeB;
    b.roughness = 3.0f;
    b.fadeInTime = 0.3f;
    b.positionInfluence = {0.5f, 0.0f, 0.25f};
    b.rotationInfluence = {4.0f, 2.0f, 0.0f};
    CameraShaker::StartShake(b);
    for (int i = 0; i < 80; ++i) {
      rt.Step(kStep);
      positions->push_back(CameraShaker::Get().positionOffset());
      rotations->push_back(CameraShaker::Get().rotationOffset());
      poses->push_back({camera.localPosition(), camera.localRotation()});
    }
  };
  std::vector<Vec3> bothPos, bothRot, aPos, aRot, bPos, bRot;
  std::vector<Pose> bothPoses, ignored;
  run(1.5f, 2.0f, &bothPos, &bothRot, &bothPoses);
  run(1.5f, 0.0f, &aPos, &aRot, &ignored);
  run(0.0f, 2.0f, &bPos, &bRot, &ignored);
  int bothMoved = 0;
  for (std::size_t i = 0; i < bothPos.size(); ++i) {
    SCOPED_TRACE(i);
    for (int axis = 0; axis < 3; ++axis) {
      auto get = [axis](Vec3 v) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; };
      EXPECT_NEAR(get(bothPos[i]), get(aPos[i]) + get(bPos[i]), 1e-5f);
      EXPECT_NEAR(get(bothRot[i]), get(aRot[i]) + get(bRot[i]), 1e-4f);
    }
    EXPECT_EQ(bothPoses[i].position, kRestPosition + bothPos[i]);
    EXPECT_EQ(bothPoses[i].rotation, kRestRotation * Quat::Euler(bothRot[i]));
    bothMoved += (aPos[i] != Vec3{} && bPos[i] != Vec3{}) ? 1 : 0;
  }
  EXPECT_GT(bothMoved, 50);  // both really contribute (A ends after 55 frames)
}

TEST_F(CameraShakerTest, NoiseFollowsTheSeedAlone) {
  auto poses = [](std::uint32_t seed) {
    Runtime rt;
    Transform& camera = MainCamera(rt);
    CameraShaker::Get().SetSeed(seed);
    CameraShaker::ShakeOnce(1.0f, 10.0f, 0.2f, 1.0f);
    CameraShaker::StartShake(0.5f, 2.0f, 0.0f);
    return Poses(rt, camera, 60);
  };
  const auto first = poses(5);
  EXPECT_EQ(poses(5), first);
  EXPECT_NE(poses(6), first);
}

TEST_F(CameraShakerTest, GameMovesTheRestPoseWhileTheShakeRuns) {
  // A camera rig that moves the camera every frame: the offsets must not pile up in its pose.
  Runtime rt;
  Transform& camera = MainCamera(rt);
  auto& rig = camera.sceneObject().AddComponent<coretest::Probe>("rig", false);
  rig.on["Update"] = [&camera](coretest::Probe&) { camera.SetLocalPosition(camera.localPosition() + Vec3{1, 0, 0}); };
  CameraShaker::ShakeOnce(2.0f, 7.0f, 0.0f, 0.4f);
  for (int i = 1; i <= 19; ++i) {
    rt.Step(kStep);
    const Vec3 rest = kRestPosition + Vec3{static_cast<float>(i), 0, 0};
    EXPECT_EQ(camera.localPosition(), rest + CameraShaker::Get().positionOffset());
  }
  rt.Step(kStep);
  EXPECT_EQ(CameraShaker::Count(), 0);
  const Vec3 rest = kRestPosition + Vec3{20, 0, 0};
  EXPECT_EQ(camera.localPosition(), rest);
  EXPECT_EQ(camera.localRotation(), kRestRotation);
}

TEST_F(CameraShakerTest, GameTimeStopsTheShakeWhilePausedUnlessUnscaled) {
  for (bool unscaled : {false, true}) {
    SCOPED_TRACE(unscaled);
    Runtime rt;
    Transform& camera = MainCamera(rt);
    CameraShaker::Get().SetUseUnscaledTime(unscaled);
    ShakeHandle h = CameraShaker::ShakeOnce(1.0f, 5.0f, 0.0f, 0.5f);
    rt.StepFrames(5, kStep);
    rt.SetTimeScale(0.0f);
    const auto paused = Poses(rt, camera, 30);
    if (unscaled) {
      EXPECT_FALSE(CameraShaker::IsRunning(h));
      EXPECT_TRUE(AtRest(camera));
    } else {
      EXPECT_TRUE(CameraShaker::IsRunning(h));
      EXPECT_EQ(paused.front(), paused.back());  // held, not ended
      EXPECT_FALSE(AtRest(camera));
      rt.SetTimeScale(1.0f);
      rt.StepFrames(20, kStep);
      EXPECT_FALSE(CameraShaker::IsRunning(h));
      EXPECT_TRUE(AtRest(camera));
    }
  }
}

TEST_F(CameraShakerTest, WithoutACameraItRunsOnNothingAndAnExplicitTargetIsMoved) {
  Runtime rt;
  ShakeHandle h = CameraShaker::ShakeOnce(1.0f, 5.0f, 0.0f, 0.2f);
  rt.StepFrames(3, kStep);
  EXPECT_TRUE(CameraShaker::IsRunning(h));
  EXPECT_NE(CameraShaker::Get().positionOffset(), Vec3{});

  // An explicit target wins over the main camera; the main camera is left alone.
  Transform& camera = MainCamera(rt);
  Transform& other = rt.CreateObject("Other").transform();
  CameraShaker::Get().SetTarget(&other);
  rt.Step(kStep);
  EXPECT_TRUE(AtRest(camera));
  EXPECT_EQ(other.localPosition(), CameraShaker::Get().positionOffset());
  // Switching back takes the offset off the old target at once.
  CameraShaker::Get().SetTarget(nullptr);
  EXPECT_EQ(other.localPosition(), Vec3{});
  rt.Step(kStep);
  EXPECT_FALSE(AtRest(camera));

  // The camera destroyed mid-shake: the shake goes on and ends without it.
  rt.Destroy(&camera.sceneObject());
  rt.StepFrames(20, kStep);
  EXPECT_EQ(CameraShaker::Count(), 0);
}

TEST_F(CameraShakerTest, EachRuntimeHasItsOwnShaker) {
  std::vector<Pose> first;
  {
    Runtime rt;
    Transform& camera = MainCamera(rt);
    CameraShaker::StartShake(1.0f, 5.0f, 0.0f);
    first = Poses(rt, camera, 10);
  }
  Runtime next;
  EXPECT_EQ(CameraShaker::Count(), 0);
  Transform& camera = MainCamera(next);
  CameraShaker::StartShake(1.0f, 5.0f, 0.0f);  // the first shake of a fresh shaker: the same noise
  EXPECT_EQ(Poses(next, camera, 10), first);
}

}  // namespace
