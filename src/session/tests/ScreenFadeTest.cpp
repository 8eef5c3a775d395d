/*
 * Runs the static ScreenFade inside an engine runtime stepped by hand in frames of 0.02 seconds
 * and compares the order of its events and callbacks with an expected list. Tests with a Journal
 * create the Runtime first, so the Journal is destroyed first and unsubscribes while the runtime
 * still exists. Fade takes the start and end alpha, then the duration and the delay in seconds;
 * the last argument is the callback for a cancelled fade.
 */
#include "session/ScreenFade.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"

namespace {

using game::ScreenFade;

// Records the fade's events and callbacks in order.
struct Journal {
  std::vector<std::string> entries;
  Journal() {
    ScreenFade::OnFadeBegin().Add([this] { entries.push_back("begin"); }, this);
    ScreenFade::OnFadeEnd().Add([this] { entries.push_back("end"); }, this);
  }
  // The events are static and their handlers hold this pointer, so both go before the entries do.
  ~Journal() {
    ScreenFade::OnFadeBegin().RemoveOwner(this);
    ScreenFade::OnFadeEnd().RemoveOwner(this);
  }
  // The text is captured by value because the callback may run long after Note returned.
  ScreenFade::Callback Note(std::string what) {
    return [this, what] { entries.push_back(what); };
  }
};

// No frame is stepped: despite the duration of one second, the callback runs inside the call to
// Fade.
TEST(ScreenFade, EqualAlphasCompleteAtOnceWithoutEvents) {
  engine::Runtime rt;
  Journal j;
  engine::LogCapture log;
  ScreenFade::Fade(engine::Color::black(), 0.0f, 0.0f, 1.0f, 0.0f, false, j.Note("complete"), {}, {});
  EXPECT_EQ(j.entries, (std::vector<std::string>{"complete"}));
  EXPECT_EQ(log.Count(engine::LogLevel::Info), 0);
}

// Again nothing is stepped, so Fade itself must run the first frame before it returns.
TEST(ScreenFade, ZeroDurationEndsInItsFirstFrame) {
  engine::Runtime rt;
  Journal j;
  ScreenFade::Fade(engine::Color::black(), 0.0f, 1.0f, 0.0f, 0.0f, false, j.Note("complete"), {}, {});
  EXPECT_EQ(j.entries, (std::vector<std::string>{"begin", "end", "complete"}));
  EXPECT_EQ(ScreenFade::CurrentAlpha(), 1.0f);
}

TEST(ScreenFade, DelayWaitsOnGameTimeTheFadeItselfOnRealTime) {
  engine::Runtime rt;
  Journal j;
  rt.SetTimeScale(0.0f);
  ScreenFade::Fade(engine::Color::black(), 0.0f, 1.0f, 0.5f, 0.2f, false, j.Note("complete"), {}, {});
  rt.StepFrames(50, 0.02f);  // paused: the delay does not pass
  EXPECT_TRUE(j.entries.empty());
  rt.SetTimeScale(1.0f);
  // 12 frames are 0.24 seconds: past the delay of 0.2, yet far from the end of the 0.5 second
  // fade.
  rt.StepFrames(12, 0.02f);  // the delay passes, the fade begins
  ASSERT_EQ(j.entries, (std::vector<std::string>{"begin"}));
  EXPECT_TRUE(ScreenFade::IsFadingUp());
  rt.SetTimeScale(0.0f);  // pausing does not hold the fade back
  rt.StepFrames(30, 0.02f);
  EXPECT_EQ(j.entries, (std::vector<std::string>{"begin", "end", "complete"}));
  EXPECT_EQ(ScreenFade::CurrentColor(), engine::Color::black());
}

// Neither outer callback may appear in the list, and the final alpha of 0 is the inner fade's
// target, where the outer one would have ended at 1.
TEST(ScreenFade, ANewerFadeCancelsTheRunningOne) {
  engine::Runtime rt;
  Journal j;
  ScreenFade::Fade(engine::Color::black(), 0.0f, 1.0f, 1.0f, 0.0f, false, j.Note("first complete"), {},
                   j.Note("first cancelled"));
  rt.StepFrames(5, 0.02f);
  // The second fade's cancel callback starts a fade of its own: the call that cancelled it then
  // does nothing further, and only the inner fade runs.
  ScreenFade::Fade(engine::Color::black(), 1.0f, 0.0f, 1.0f, 0.0f, false, j.Note("second complete"), {}, [&] {
    j.entries.push_back("second cancelled");
    ScreenFade::Fade(engine::Color::black(), 1.0f, 0.0f, 0.2f, 0.0f, false, j.Note("inner complete"), {}, {});
  });
  ScreenFade::Fade(engine::Color::black(), 0.0f, 1.0f, 0.2f, 0.0f, false, j.Note("outer complete"), {},
                   j.Note("outer cancelled"));
  rt.StepFrames(20, 0.02f);
  EXPECT_EQ(j.entries, (std::vector<std::string>{"begin", "first cancelled", "begin", "second cancelled", "begin",
                                                 "end", "inner complete"}));
  EXPECT_EQ(ScreenFade::CurrentAlpha(), 0.0f);
}

// The newer fade has equal alphas and so completes without events; an "end" or "older complete" in
// the list would mean that the older fade ran on.
TEST(ScreenFade, FadeStartedFromAnUpdateHandlerStopsTheOlderOne) {
  engine::Runtime rt;
  Journal j;
  bool started = false;
  ScreenFade::OnFadeUpdate().Add([&](float progress) {
    if (!started && progress > 0.1f) {
      started = true;
      ScreenFade::Fade(engine::Color::black(), 0.5f, 0.5f, 1.0f, 0.0f, false, j.Note("newer complete"), {}, {});
    }
  });
  ScreenFade::Fade(engine::Color::black(), 0.0f, 1.0f, 0.5f, 0.0f, false, j.Note("older complete"), {}, {});
  rt.StepFrames(60, 0.02f);
  EXPECT_EQ(j.entries, (std::vector<std::string>{"begin", "newer complete"}));
  // The handler was added without an owner and refers to locals of this test, so it must go before
  // they do.
  ScreenFade::OnFadeUpdate().Clear();
}

TEST(ScreenFade, ANewRuntimeStartsTransparentWithoutTheOldListeners) {
  int oldBegins = 0;
  {
    engine::Runtime first;
    ScreenFade::OnFadeBegin().Add([&] { ++oldBegins; });
    ScreenFade::ChangeColor(engine::Color::white(), false);
    ScreenFade::Fade(0.0f, 1.0f, 0.0f, 0.0f, false);
    ASSERT_EQ(ScreenFade::CurrentAlpha(), 1.0f);
    ASSERT_EQ(oldBegins, 1);
  }
  engine::Runtime second;
  Journal j;
  EXPECT_EQ(ScreenFade::CurrentColor(), (engine::Color{0, 0, 0, 0}));
  ScreenFade::FadeUp(0.0f, 0.0f, j.Note("complete"));
  EXPECT_EQ(j.entries, (std::vector<std::string>{"begin", "end", "complete"}));
  EXPECT_EQ(oldBegins, 1);
  EXPECT_EQ(ScreenFade::CurrentColor(), engine::Color::black());  // the base colour is black again
}

TEST(ScreenFade, SceneChangeDestroysTheOverlayButKeepsItsColour) {
  engine::Runtime rt;
  engine::SceneRegistry::Register("NEXT", [] {});
  Journal j;
  ScreenFade::Fade(engine::Color::black(), 0.0f, 1.0f, 0.1f, 0.0f, false, {}, {}, {});
  rt.StepFrames(10, 0.02f);
  ScreenFade::Fade(engine::Color::black(), 1.0f, 0.0f, 5.0f, 0.0f, false, j.Note("complete"), {}, j.Note("cancelled"));
  rt.Step(0.02f);
  rt.LoadScene("NEXT");
  rt.StepFrames(3, 0.02f);
  EXPECT_EQ(rt.FindByName("Screen Fade"), nullptr);
  EXPECT_EQ(j.entries.back(), "cancelled");
  const float alpha = ScreenFade::CurrentAlpha();
  // Four frames of a five second fade take off at most 4 * 0.02 / 5 = 0.016, so the alpha is still
  // near 1.
  EXPECT_GT(alpha, 0.9f);
  rt.StepFrames(10, 0.02f);
  EXPECT_EQ(ScreenFade::CurrentAlpha(), alpha);  // the next scene stays under the same layer

  ScreenFade::FadeDown(0.1f, 0.0f);  // a new overlay is made on demand
  EXPECT_NE(rt.FindByName("Screen Fade"), nullptr);
  rt.StepFrames(10, 0.02f);
  EXPECT_EQ(ScreenFade::CurrentAlpha(), 0.0f);
}

}  // namespace
