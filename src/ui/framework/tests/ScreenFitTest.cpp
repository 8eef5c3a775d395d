// Fitting the interface to the device: the safe-area panel and its shifted elements, the desktop
// scale and the widescreen side panels, and the scale pulse that plays also while paused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/render/Display.h"
#include "engine/render/ShaderResources.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "platform/services/DeviceFacts.h"
#include "session/GameData.h"
#include "ui/framework/SafeArea.h"
#include "ui/framework/TutorialHintPulse.h"
#include "ui/framework/TweenScaleObject.h"
#include "ui/framework/UIPlatformScaler.h"

namespace {

using engine::Runtime;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using engine::ui::RectTransform;
using game::SafeAreaLocation;

// A tween of 0.25 s is exactly four frames, and loops that add up this step run the expected
// number of times.
constexpr float kFrame = 0.0625f;  // exact in binary

// ---- Safe area ----

// A landscape phone with a full-screen panel and two elements below it, one set for each side.
struct Notch {
  // The member order is needed: the runtime comes before everything created in it, and the panel
  // before the two elements that are parented to it.
  Runtime rt;
  platform::DeviceFactsStandIn& facts = platform::DeviceFacts::StandIn();
  game::GameData& data = rt.CreateObject("GameData").AddComponent<game::GameData>();
  SceneObject& panelObject = rt.CreateObject("SafePanel");
  RectTransform& panel = panelObject.AddComponent<RectTransform>();
  game::SafeAreaComponent& left = Element("LeftButtons", SafeAreaLocation::LEFT, {100, 50});
  game::SafeAreaComponent& right = Element("RightButtons", SafeAreaLocation::RIGHT, {-100, 50});
  // Stays null until the constructor body, because the component reads the screen metrics and its
  // elements as soon as it is added.
  game::SafeArea* safe = nullptr;

  explicit Notch(platform::SafeAreaRect area) {
    facts.nativeWidth = 2400;
    facts.nativeHeight = 1080;
    facts.safeArea = area;
    panel.anchorMin = {0, 0};
    panel.anchorMax = {1, 1};
    safe = &panelObject.AddComponent<game::SafeArea>();  // collects the elements and applies
  }
  // The side is set here, before SafeArea is added to the panel, so it is known when the elements
  // are collected.
  game::SafeAreaComponent& Element(const std::string& name, SafeAreaLocation side, Vec2 at) {
    SceneObject& o = rt.CreateObject(name);
    o.transform().SetParent(&panelObject.transform(), false);
    o.AddComponent<RectTransform>().SetAnchoredPosition(at);
    auto& c = o.AddComponent<game::SafeAreaComponent>();
    c.applySafeAreaLocation = side;
    return c;
  }
  Vec2 At(const game::SafeAreaComponent& c) const { return c.panel->anchoredPosition(); }
  // Area and orientation change together before the frame, so the component never sees one without
  // the other.
  void Turn(platform::SafeAreaRect area, engine::ScreenOrientation orientation) {
    facts.safeArea = area;
    engine::Screen::Current().orientation = orientation;
    rt.StepFrames(1, kFrame);
  }
};

TEST(SafeAreaFit, ALeftNotchTurnedHalfwayRoundAndThenGone) {
  // 80 + 2320 = 2400: the area touches the right edge and leaves 80 px free on the left, hence
  // LEFT and a left anchor of 80 / 2400, about 0.033.
  Notch n({80, 0, 2320, 1080});
  EXPECT_FLOAT_EQ(n.panel.anchorMin.x, 80.0f / 2400.0f);
  EXPECT_EQ(n.panel.anchorMin.y, 0.0f);  // the panel does not follow the safe area vertically
  EXPECT_EQ(n.panel.anchorMax, (Vec2{1, 1}));
  EXPECT_EQ(n.safe->newSafeArea, SafeAreaLocation::LEFT);
  EXPECT_EQ(n.data.safeAreaLocation, SafeAreaLocation::LEFT);
  EXPECT_EQ(n.At(n.left), (Vec2{85, 50}));  // 15 px to the left
  EXPECT_EQ(n.At(n.right), (Vec2{-100, 50}));

  // Now the 80 px are free on the right. The left element must return to 100 and the right one go
  // from -100 to -85; shifting without undoing the old side would leave both moved.
  n.Turn({0, 0, 2320, 1080}, engine::ScreenOrientation::LandscapeRight);
  EXPECT_EQ(n.panel.anchorMin, (Vec2{0, 0}));
  EXPECT_FLOAT_EQ(n.panel.anchorMax.x, 2320.0f / 2400.0f);
  EXPECT_EQ(n.safe->newSafeArea, SafeAreaLocation::RIGHT);
  EXPECT_EQ(n.At(n.left), (Vec2{100, 50}));  // back where it was authored
  EXPECT_EQ(n.At(n.right), (Vec2{-85, 50}));

  // A safe area over the whole width keeps the side seen last and moves nothing.
  n.Turn({0, 0, 2400, 1080}, engine::ScreenOrientation::LandscapeRight);
  EXPECT_EQ(n.panel.anchorMax, (Vec2{1, 1}));
  EXPECT_EQ(n.safe->newSafeArea, SafeAreaLocation::RIGHT);
  EXPECT_EQ(n.At(n.right), (Vec2{-85, 50}));
}

TEST(SafeAreaFit, NotchesOnBothSidesShiftBothElements) {
  // 80 + 2240 = 2320, which leaves 80 px on either side.
  Notch n({80, 0, 2240, 1080});
  EXPECT_EQ(n.safe->newSafeArea, SafeAreaLocation::BOTH);
  EXPECT_EQ(n.At(n.left), (Vec2{85, 50}));
  EXPECT_EQ(n.At(n.right), (Vec2{-85, 50}));
}

TEST(SafeAreaFit, ImplausibleMetricsAreIgnoredWithOneWarningPerRun) {
  struct Case {
    const char* name;
    platform::SafeAreaRect area;
    int width, height;
    bool accepted;
  };
  const float nan = std::nanf("");
  // Position and far edge each have a tolerance of two pixels: 2 + 2400 = 2402 passes on a screen
  // of 2400, 2403 does not. A screen without width has to be refused before the anchors are worked
  // out, as they are fractions of that width.
  const Case cases[] = {
      {"x of -2 is within the tolerance", {-2, 0, 2400, 1080}, 2400, 1080, true},
      {"x of -3 is not", {-3, 0, 2400, 1080}, 2400, 1080, false},
      {"two pixels past the right edge", {2, 0, 2400, 1080}, 2400, 1080, true},
      {"three pixels past it", {3, 0, 2400, 1080}, 2400, 1080, false},
      {"no width", {0, 0, 0, 1080}, 2400, 1080, false},
      {"not a number", {nan, 0, 2400, 1080}, 2400, 1080, false},
      {"no screen", {0, 0, 10, 10}, 0, 1080, false},
      {"a screen more than four displays wide", {0, 0, 7681, 1080}, 7681, 1080, false},
      {"larger than the largest texture", {0, 0, 2400, 1000}, 2400, 20000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new runtime for each case, so the single warning is available again. The log capture
    // starts after this valid layout and counts just the frames with the case's metrics.
    Notch n({0, 0, 2400, 1080});  // a plain screen first
    engine::LogCapture log;
    n.facts.nativeWidth = c.width;
    n.facts.nativeHeight = c.height;
    n.facts.safeArea = c.area;
    n.rt.StepFrames(3, kFrame);  // rejected metrics are tried again each frame, warned about once
    // LastSafeArea takes on the new area when the metrics are accepted, so it tells whether they
    // were used.
    const bool applied = n.safe->LastSafeArea == engine::Rect{c.area.x, c.area.y, c.area.width, c.area.height};
    EXPECT_EQ(applied, c.accepted);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.accepted ? 0 : 1);
    if (!c.accepted) {
      EXPECT_EQ(n.panel.anchorMax, (Vec2{1, 1}));  // the previous layout stays
    }
  }
}

TEST(SafeAreaFit, APanelWithoutARectangleRemovesItself) {
  Runtime rt;
  engine::LogCapture log;
  SceneObject& o = rt.CreateObject("NoRect");
  o.AddComponent<game::SafeArea>();
  rt.StepFrames(1, kFrame);
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Error, "NoRect"));
  // The whole object is gone, not just the component. It is looked up by name because the
  // reference above no longer refers to a living object.
  EXPECT_EQ(rt.FindByName("NoRect"), nullptr);
}

// ---- Platform scale ----

TEST(PlatformScale, TheDesktopScaleIsAppliedOnceAndOnlyOnTheDesktop) {
  for (bool desktop : {false, true}) {
    SCOPED_TRACE(desktop ? "desktop" : "phone");
    Runtime rt;
    rt.CreateObject("GameData").AddComponent<game::GameData>().pcTest = desktop;
    platform::DeviceFacts::StandIn().deviceType = desktop ? platform::DeviceType::Desktop : platform::DeviceType::Handheld;
    SceneObject& o = rt.CreateObject("Panel");
    auto& scaler = o.AddComponent<game::UIPlatformScaler>();
    // Set after the component is added but before the first frame, which is when the scale is
    // applied.
    scaler.pcScaleX = 0.8f;
    scaler.pcScaleY = 0.7f;
    rt.StepFrames(1, kFrame);
    EXPECT_EQ(o.transform().localScale(), desktop ? (Vec3{0.8f, 0.7f, 1}) : (Vec3{1, 1, 1}));
    // A value that neither platform would produce, so any second application by Initialize would
    // show.
    o.transform().SetLocalScale({2, 2, 2});
    scaler.Initialize();  // a second call leaves a changed scale alone
    EXPECT_EQ(o.transform().localScale(), (Vec3{2, 2, 2}));
  }
}

TEST(PlatformScale, WidescreenPanelsStayOnAPhone) {
  Runtime rt;
  SceneObject& canvas = rt.CreateObject("Canvas");
  // The canvas is 1600 wide and the background 1280, which leaves 160 on each side. There is a gap
  // to fill, so it is the device that keeps the panel in place.
  canvas.AddComponent<RectTransform>().SetSize({1600, 900});
  SceneObject& background = rt.CreateObject("Background");
  background.AddComponent<RectTransform>().SetSize({1280, 900});
  SceneObject& side = rt.CreateObject("LeftPanel");
  RectTransform& sideRect = side.AddComponent<RectTransform>();
  sideRect.SetAnchoredPosition({-500, 0});
  auto& adjuster = canvas.AddComponent<game::WidescreenCanvasAdjuster>();
  adjuster.backgroundRect = background.GetComponent<RectTransform>();
  adjuster.leftSideWidescreenObjects.emplace_back(&sideRect);
  adjuster.innerPadding = 40;
  rt.StepFrames(1, kFrame);
  // Called directly to cover the second way in: neither the first frame nor a size change may move
  // the panel or record its original position.
  adjuster.OnRectTransformDimensionsChange();
  EXPECT_EQ(sideRect.anchoredPosition(), (Vec2{-500, 0}));
  EXPECT_FALSE(adjuster.initialized);
  EXPECT_TRUE(adjuster._origAnchored.empty());
}

// ---- Scale pulse ----

// Set up inactive, as the scene holds it; the first run activates it.
struct Pulse {
  Runtime rt;
  // Made inactive before the component is added, so a test can still set the mode, loop and button
  // before anything starts.
  SceneObject& o = Inactive(rt.CreateObject("Badge"));
  game::TweenScaleObject& pulse = o.AddComponent<game::TweenScaleObject>();
  // The highest x scale seen at the end of any frame, kept across several Run calls.
  float largest = 0;
  static SceneObject& Inactive(SceneObject& o) {
    o.SetActive(false);
    return o;
  }
  // Whole numbers of frames: two of delay, four of growth and two between loops. With linear
  // easing the peak therefore falls on a frame end, where Run can record it.
  Pulse() {
    pulse.startDelayTime = 0.125f;
    pulse.animationDuration = 0.25f;
    pulse.loopDelay = 0.125f;
    pulse.easeType = engine::TweenEasing::Linear;
  }
  // May be called repeatedly to go on from where the last call stopped. Time is counted in real
  // frames, whatever the time scale.
  void Run(float seconds) {
    o.SetActive(true);
    for (float t = 0; t < seconds; t += kFrame) {
      rt.StepFrames(1, kFrame);
      largest = std::max(largest, o.transform().localScale().x);
    }
  }
};

TEST(ScalePulse, ALoopCountOfThreeGivesExactlyThreePulsesAlsoWhilePaused) {
  // A time scale of zero stands for the pause. Both runs must end alike, so the delays and tweens
  // can't depend on scaled time.
  for (float timeScale : {1.1f, 0.0f}) {
    SCOPED_TRACE(timeScale);
    Pulse p;
    p.rt.SetTimeScale(timeScale);
    p.pulse.loop = true;
    p.pulse.loopCount = 3;
    // 96 frames, far longer than three pulses take, so the count below also shows that no fourth
    // one follows.
    p.Run(6.0f);
    EXPECT_EQ(p.pulse.pulsesStarted, 3);
    EXPECT_FLOAT_EQ(p.largest, 1.2f);
    EXPECT_EQ(p.o.transform().localScale(), (Vec3{1, 1, 1}));
    EXPECT_FALSE(p.pulse.loopActive);
    // The counter is back at zero once the loop is done, which is why the total is read from
    // pulsesStarted.
    EXPECT_EQ(p.pulse.currentLoopCount, 0);
  }
}

TEST(ScalePulse, AnEndlessLoopGoesOnAndOnePulseWithoutLoop) {
  // A count of -1 with loop on has no end, so only a lower bound matters and 1000 is merely out of
  // reach. With loop off, the count of 3 is ignored and one pulse plays.
  struct Case {
    bool loop;
    int loopCount;
    int atLeast, atMost;
  };
  for (Case c : {Case{true, -1, 5, 1000}, Case{false, 3, 1, 1}}) {
    SCOPED_TRACE(c.loop);
    Pulse p;
    p.pulse.loop = c.loop;
    p.pulse.loopCount = c.loopCount;
    p.Run(6.0f);
    EXPECT_GE(p.pulse.pulsesStarted, c.atLeast);
    EXPECT_LE(p.pulse.pulsesStarted, c.atMost);
  }
}

TEST(ScalePulse, AButtonClickGrowsTheElementAndShrinksItAway) {
  Pulse p;
  auto& button = p.o.AddComponent<engine::ui::Button>();
  p.pulse.startMode = game::TweenScaleObject::StartMode::OnButtonClick;
  p.pulse.buttonComponent = &button;
  // Longer than the start delay, to show that activation alone starts nothing in this mode.
  p.Run(0.5f);
  EXPECT_EQ(p.pulse.pulsesStarted, 0);
  button.Click();
  p.Run(1.0f);
  EXPECT_FLOAT_EQ(p.largest, 1.2f);
  // Unlike the other modes, which return to the normal scale, a click leaves the element at zero.
  EXPECT_EQ(p.o.transform().localScale(), (Vec3{0, 0, 0}));
}

TEST(ScalePulse, AButtonThatTurnsNotInteractableStopsItsPulseAtOnce) {
  Pulse p;
  auto& button = p.o.AddComponent<engine::ui::Button>();
  p.pulse.startMode = game::TweenScaleObject::StartMode::OnButtonInteractable;
  p.pulse.buttonComponent = &button;
  p.pulse.loop = true;
  p.Run(0.25f);  // interactable from the first frame: a pulse after the delay
  EXPECT_EQ(p.pulse.pulsesStarted, 1);
  button.interactable = false;
  // One frame for the component to notice the change. The scale is read after that, since it is
  // not defined beforehand where the tween stops.
  p.Run(0.0625f);
  const Vec3 stopped = p.o.transform().localScale();
  // Longer than the loop delay and a full pulse, so a loop that was still waiting would show up
  // here.
  p.Run(2.0f);
  EXPECT_EQ(p.o.transform().localScale(), stopped);  // every tween of the object was cancelled
  EXPECT_EQ(p.pulse.pulsesStarted, 1);
  button.interactable = true;
  p.Run(0.25f);
  EXPECT_EQ(p.pulse.pulsesStarted, 2);
}

TEST(ScalePulse, DisablingHoldsTheGrowingHalfWhereItIsAndEnablingGoesOn) {
  Pulse p;
  p.pulse.startMode = game::TweenScaleObject::StartMode::OnStart;
  p.pulse.startDelayTime = 0.0625f;
  p.Run(0.25f);  // the delay, then two of the four frames of growth
  const Vec3 held = p.o.transform().localScale();
  // Strictly between start and peak, which proves that the pulse was caught during growth and
  // makes the comparison after the pause meaningful.
  EXPECT_GT(held.x, 1.0f);
  EXPECT_LT(held.x, 1.2f);
  // Disables the component while its object stays active. The eight frames are twice the growth
  // time, so a tween left running would have reached the peak.
  p.pulse.SetEnabled(false);
  p.rt.StepFrames(8, kFrame);
  EXPECT_EQ(p.o.transform().localScale(), held);
  p.pulse.SetEnabled(true);
  p.Run(1.0f);
  EXPECT_FLOAT_EQ(p.largest, 1.2f);
  EXPECT_EQ(p.o.transform().localScale(), (Vec3{1, 1, 1}));
  // Still the first pulse: enabling continues it and does not start another.
  EXPECT_EQ(p.pulse.pulsesStarted, 1);
}

TEST(ScalePulse, AStartInvisibleElementGrowsFromNothingFirst) {
  Pulse p;
  p.pulse.startInvisible = true;
  p.Run(0.0625f);
  // The element is already at zero during the start delay, so it does not flash up at full size.
  EXPECT_EQ(p.o.transform().localScale(), (Vec3{0, 0, 0}));
  p.Run(2.0f);
  // Growing from zero to normal size is not counted as a pulse.
  EXPECT_EQ(p.pulse.pulsesStarted, 1);
  EXPECT_FLOAT_EQ(p.largest, 1.2f);
  EXPECT_EQ(p.o.transform().localScale(), (Vec3{1, 1, 1}));
}

// ---- Tutorial hint ----

TEST(TutorialHint, ShownHintsAreCountedOnceAndHiddenOnesNeverBelowNone) {
  Runtime rt;
  // Without this registration no overlay is made, as the last test shows.
  engine::ShaderResources::Current().Register(game::TutorialHintPulse::kShaderName);
  SceneObject& slot = rt.CreateObject("Slot");
  auto& image = slot.AddComponent<engine::ui::Image>();
  // Turned on so that the check on the overlay proves the setting is carried over.
  image.preserveAspect = true;
  auto& label = rt.CreateObject("Label").AddComponent<engine::ui::Text>();

  game::TutorialHintPulse::SetVisible(&label, true);  // not an image: no overlay, not counted
  EXPECT_FALSE(game::TutorialHintPulse::HasActiveHints());
  game::TutorialHintPulse::SetVisible(&image, true);
  game::TutorialHintPulse::SetVisible(&image, true);
  // Slots are counted, not calls: showing the same one twice must still give one, or a single hide
  // could not bring the count back to none.
  EXPECT_EQ(game::TutorialHintPulse::activePulseCount(), 1);
  auto* pulse = slot.GetComponent<game::TutorialHintPulse>();
  ASSERT_NE(pulse, nullptr);
  engine::ui::Image* overlay = pulse->overlay.Get();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->sceneObject().GetName(), "TutorialHighlight");
  EXPECT_EQ(overlay->sceneObject().parentObject(), &slot);
  EXPECT_TRUE(overlay->preserveAspect);
  // The overlay lies over the slot and must not catch the pointer input meant for it.
  EXPECT_FALSE(overlay->raycastTarget);
  ASSERT_NE(overlay->material, nullptr);
  EXPECT_EQ(overlay->material->name(), "TutorialEquipHighlight");

  rt.StepFrames(5, kFrame);  // 0.3125 s: alpha (0.5 + 0.5 sin 1.25) 0.22
  // Worked through: sin 1.25 is about 0.949, so the wave is at 0.974 and the alpha about 0.214.
  // The time starts at zero when the hint is shown.
  EXPECT_NEAR(overlay->color.a, (0.5f + 0.5f * std::sin(4.0f * 0.3125f)) * 0.22f, 1e-5f);

  game::TutorialHintPulse::SetVisible(&image, false);
  game::TutorialHintPulse::SetVisible(&image, false);
  EXPECT_EQ(game::TutorialHintPulse::activePulseCount(), 0);
  // Hiding keeps the overlay and the component but switches both off, so the pointers taken above
  // are still valid here.
  EXPECT_FALSE(overlay->sceneObject().activeSelf());
  EXPECT_FALSE(pulse->enabled());

  game::TutorialHintPulse::SetVisible(&image, true);
  // Destroyed while shown, with no hide before it, so the component has to take itself off the
  // count. The image, pulse and overlay must not be used after this line.
  rt.DestroyImmediate(&slot);  // a destroyed highlight is no longer counted
  EXPECT_EQ(game::TutorialHintPulse::activePulseCount(), 0);
}

TEST(TutorialHint, WithoutTheHighlightShaderNothingChanges) {
  Runtime rt;
  SceneObject& slot = rt.CreateObject("Slot");
  auto& image = slot.AddComponent<engine::ui::Image>();
  game::TutorialHintPulse::SetVisible(&image, true);
  EXPECT_FALSE(game::TutorialHintPulse::HasActiveHints());
  // The component is added even when the shader is missing, so it can be read here without a null
  // check; it just has no overlay and is not counted.
  EXPECT_EQ(slot.GetComponent<game::TutorialHintPulse>()->overlay.Get(), nullptr);
}

}  // namespace
