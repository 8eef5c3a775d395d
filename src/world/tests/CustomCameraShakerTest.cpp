// The game's shakes: recorded always, played on the main camera when there is one.
#include "world/CustomCameraShaker.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "platform/camerashake/tests/MainCamera.h"
#include "platform/scheduler/Scheduler.h"

namespace {

using engine::Quat;
using engine::Runtime;
using engine::Transform;
using engine::Vec3;
using game::CustomCameraShaker;
using platform::CameraShaker;
using platform::ShakeState;

const Vec3 kRest{0.0f, 6.0f, -8.0f};
const Quat kRestRotation = Quat::Euler(40.0f, 0.0f, 0.0f);

Transform& MainCamera(Runtime& rt) { return shaketest::MainCamera(rt, kRest, kRestRotation); }

bool AtRest(const Transform& t) { return t.localPosition() == kRest && t.localRotation() == kRestRotation; }

TEST(CustomCameraShakerPlay, PresetShakesTheMainCameraAndLeavesItAtRest) {
  Runtime rt;
  Transform& camera = MainCamera(rt);
  CustomCameraShaker::MediumHit();  // fade-out 0.25: 13 frames of 0.02 s
  ASSERT_EQ(CustomCameraShaker::Shakes().size(), 1u);
  EXPECT_EQ(CustomCameraShaker::Shakes()[0].magnitude, 0.75f);
  EXPECT_FALSE(CustomCameraShaker::Shakes()[0].sustained);
  EXPECT_EQ(CameraShaker::Count(), 1);
  rt.Step(0.02f);
  EXPECT_FALSE(AtRest(camera));
  rt.StepFrames(12, 0.02f);
  EXPECT_EQ(CameraShaker::Count(), 0);
  EXPECT_TRUE(AtRest(camera));
}

TEST(CustomCameraShakerPlay, WithoutACameraShakesAreOnlyRecorded) {
  Runtime rt;
  CustomCameraShaker::BigHit();
  platform::ShakeHandle h = CustomCameraShaker::StartShake(1.0f, 3.0f, 0.5f);
  EXPECT_FALSE(h);
  CustomCameraShaker::StartFadeOut(h, 1.0f);  // an empty handle is ignored
  CustomCameraShaker::Stop(h);
  ASSERT_EQ(CustomCameraShaker::Shakes().size(), 2u);
  EXPECT_TRUE(CustomCameraShaker::Shakes()[1].sustained);
  EXPECT_EQ(CameraShaker::Count(), 0);
}

TEST(CustomCameraShakerPlay, SustainedShakeHoldsUntilTheGameFadesItOut) {
  Runtime rt;
  Transform& camera = MainCamera(rt);
  platform::ShakeHandle h = CustomCameraShaker::StartShake(1.5f, 4.0f, 0.2f);
  ASSERT_TRUE(h);
  ASSERT_EQ(CustomCameraShaker::Shakes().size(), 1u);
  EXPECT_TRUE(CustomCameraShaker::Shakes()[0].sustained);
  rt.StepFrames(200, 0.02f);
  EXPECT_EQ(CameraShaker::State(h), ShakeState::Sustained);
  EXPECT_EQ(CameraShaker::Strength(h), 1.5f);
  CustomCameraShaker::StartFadeOut(h, 0.4f);
  rt.StepFrames(20, 0.02f);
  EXPECT_FALSE(CameraShaker::IsRunning(h));
  EXPECT_TRUE(AtRest(camera));

  platform::ShakeHandle again = CustomCameraShaker::StartShake(1.0f, 4.0f, 0.0f);
  rt.StepFrames(3, 0.02f);
  CustomCameraShaker::Stop(again);
  EXPECT_TRUE(AtRest(camera));
  EXPECT_EQ(CustomCameraShaker::Shakes().size(), 2u);
}

// The earthquake waits its delay, holds its sustained shake for its duration of game time, then
// fades out at the rate of 1 s for full strength (the shake reaches full strength after its
// fade-in of 0.5 s); of duration 0 it fades out at the next frame, from the little strength it
// gained in that frame.
TEST(CustomCameraShakerPlay, TheEarthquakeHoldsForItsDurationThenFadesOutOverASecond) {
  struct Case {
    float initDelay, duration;
    float startsAfter, restsAfter;  // seconds
  };
  constexpr float kFrame = 0.02f;
  // Of duration 0: a frame gives 4 % of the strength, which fades in 0.04 s.
  for (const Case& c : {Case{0.0f, 0.0f, 0.0f, 2 * kFrame}, Case{0.5f, 1.0f, 0.5f, 0.5f + 1.0f + 1.0f},
                        Case{0.0f, 0.4f, 0.0f, 0.4f + 0.4f / 0.5f}}) {
    SCOPED_TRACE(testing::Message() << c.initDelay << " then " << c.duration);
    Runtime rt;
    platform::Scheduler::Get();
    Transform& camera = MainCamera(rt);
    CustomCameraShaker::DoMediumEarthquakeForDuration(c.initDelay, c.duration);
    int frames = 0;
    while (CustomCameraShaker::Shakes().empty() && frames < 500) {
      rt.Step(kFrame);
      ++frames;
    }
    EXPECT_NEAR(frames * kFrame, c.startsAfter, 1.5f * kFrame);
    ASSERT_EQ(CustomCameraShaker::Shakes().size(), 1u);
    const game::CameraShake& shake = CustomCameraShaker::Shakes()[0];
    EXPECT_EQ(shake.magnitude, 1.0f);
    EXPECT_EQ(shake.roughness, 7.0f);
    EXPECT_EQ(shake.fadeInTime, 0.5f);
    EXPECT_TRUE(shake.sustained);
    while (CameraShaker::Count() > 0 && frames < 500) {
      rt.Step(kFrame);
      ++frames;
    }
    EXPECT_NEAR(frames * kFrame, c.restsAfter, 2.5f * kFrame);
    EXPECT_TRUE(AtRest(camera));
  }
}

TEST(CustomCameraShakerPlay, StopShakeFadesTheEarthquakeOutAndIgnoresAMissingHandle) {
  Runtime rt;
  Transform& camera = MainCamera(rt);
  CustomCameraShaker::StopShake({});
  EXPECT_TRUE(CustomCameraShaker::Shakes().empty());
  platform::ShakeHandle h = CustomCameraShaker::StartMediumEarthquake();
  ASSERT_TRUE(h);
  rt.StepFrames(60, 0.02f);
  EXPECT_TRUE(CameraShaker::IsRunning(h));
  CustomCameraShaker::StopShake(h);
  EXPECT_EQ(CameraShaker::State(h), ShakeState::FadingOut);
  rt.StepFrames(6, 0.02f);  // 0.1 s
  EXPECT_FALSE(CameraShaker::IsRunning(h));
  EXPECT_TRUE(AtRest(camera));
}

}  // namespace
