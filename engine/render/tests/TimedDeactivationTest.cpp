// Effects that switch themselves off on game time, through frames.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/Render.h"

namespace {

using engine::Runtime;
using engine::TimedDeactivation;

// Frames of 0.1 s until the object is no longer active (at most `limit`).
int FramesUntilOff(Runtime& rt, const engine::Ref<engine::SceneObject>& o, int limit = 100) {
  for (int i = 1; i <= limit; ++i) {
    rt.Step(0.1f);
    if (!o.Get() || !o->activeSelf()) return i;
  }
  return -1;
}

TEST(TimedDeactivation, TurnsTheEffectOffAfterItsTimeAndAgainAfterEachEnable) {
  Runtime rt;
  auto& hit = rt.CreateObject("hit effect");
  auto& timer = hit.AddComponent<TimedDeactivation>(0.5f);
  engine::Ref<engine::SceneObject> ref(&hit);
  EXPECT_EQ(FramesUntilOff(rt, ref), 5);
  rt.StepFrames(3, 0.1f);
  EXPECT_FALSE(hit.activeSelf());
  hit.SetActive(true);  // taken from the pool again: the full time again
  EXPECT_NEAR(timer.RemainingTime(), 0.5f, 1e-5f);
  EXPECT_EQ(FramesUntilOff(rt, ref), 5);
  // Enabling the component restarts it too, and a switch-off and on in between starts it over.
  hit.SetActive(true);
  rt.StepFrames(3, 0.1f);
  timer.SetEnabled(false);
  timer.SetEnabled(true);
  EXPECT_EQ(FramesUntilOff(rt, ref), 5);
  EXPECT_TRUE(ref.Get());  // deactivated, not destroyed
}

TEST(TimedDeactivation, RunsOnGameTimeAndCanDestroyTheObject) {
  Runtime rt;
  auto& sparks = rt.CreateObject("impact sparks");
  sparks.AddComponent<TimedDeactivation>(0.3f, TimedDeactivation::Action::Destroy);
  engine::Ref<engine::SceneObject> ref(&sparks);
  rt.SetTimeScale(0);
  rt.StepFrames(20, 0.1f);  // paused: no game time passes
  EXPECT_TRUE(ref.Get() && ref->activeSelf());
  rt.SetTimeScale(0.5f);  // 0.05 s of game time per frame
  EXPECT_EQ(FramesUntilOff(rt, ref), 6);
  EXPECT_EQ(ref.Get(), nullptr);
}

TEST(TimedDeactivation, AChildEffectGoesOffAloneAndCopiesKeepTheirSettings) {
  Runtime rt;
  auto& arrow = rt.CreateObject("arrow");
  auto& trail = rt.CreateObject("trail");
  trail.transform().SetParent(&arrow.transform(), false);
  trail.AddComponent<TimedDeactivation>(0.2f);
  auto& tpl = rt.CreateAsset("bolt flash");
  tpl.AddComponent<TimedDeactivation>(0.4f, TimedDeactivation::Action::Destroy);
  engine::Ref<engine::SceneObject> copy(&rt.Instantiate(tpl));
  rt.StepFrames(2, 0.1f);
  EXPECT_FALSE(trail.activeSelf());
  EXPECT_TRUE(arrow.activeSelf());
  EXPECT_TRUE(copy.Get());
  rt.StepFrames(2, 0.1f);
  EXPECT_EQ(copy.Get(), nullptr);
  EXPECT_TRUE(tpl.IsAlive());  // the template is never updated
}

}  // namespace
