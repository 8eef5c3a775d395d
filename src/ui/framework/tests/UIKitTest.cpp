// The UI kit: progress bars in steps and by width, the value tween and its runner, double taps,
// tabs with their neighbour lists, and the one-purpose scene helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "foundation/AudioManager.h"
#include "ui/framework/FloatTween.h"
#include "ui/framework/UIKitHelpers.h"
#include "ui/framework/UIProgressBar.h"
#include "ui/framework/UISlotBase.h"
#include "ui/framework/UITab.h"

namespace {

using engine::Runtime;
using engine::SceneObject;
using engine::Vec2;
using engine::ui::Image;
using engine::ui::RectTransform;
using game::FloatTween;
using game::FloatTweenRunner;
using game::UIProgressBar;

// A one-second tween takes exactly four frames of this length, which the frame counts and value
// lists below rely on.
constexpr float kFrame = 0.25f;  // exact in binary: tween values compare exactly

// Each member initialiser uses the ones above it: the runtime makes the object, and the object
// makes the bar and the image. The callback captures this, so a Bar must stay where it was built.
struct Bar {
  Runtime rt;
  SceneObject& o = rt.CreateObject("Bar");
  UIProgressBar& bar = o.AddComponent<UIProgressBar>();
  Image& image = o.AddComponent<Image>();
  std::vector<float> changes;
  Bar() {
    bar.m_TargetImage = &image;
    bar.onChange.Add([this](float v) { changes.push_back(v); });
  }
};

TEST(ProgressBar, StepsRoundToTheNearestStepWithHalvesToEven) {
  struct Case {
    int steps;
    float fill;
    float drawn;
  };
  // N steps leave N - 1 intervals. With 5 steps, 0.3 * 4 = 1.2 rounds to 1 and draws 0.25; 0.375 *
  // 4 = 1.5 goes up to the even 2, and 0.125 * 4 = 0.5 goes down to the even 0. With 3 steps, 0.75
  // * 2 = 1.5 becomes 2, a full bar. Step counts of 0 and 1 draw the amount as it is.
  for (Case c : {Case{0, 0.3f, 0.3f}, Case{1, 0.3f, 0.3f}, Case{5, 0.3f, 0.25f}, Case{5, 0.375f, 0.5f},
                 Case{5, 0.125f, 0.0f}, Case{3, 0.75f, 1.0f}}) {
    Bar b;
    b.bar.m_Steps = c.steps;
    b.bar.SetFillAmount(c.fill);
    EXPECT_FLOAT_EQ(b.image.fillAmount, c.drawn) << c.steps << " steps, fill " << c.fill;
    EXPECT_FLOAT_EQ(b.bar.fillAmount(), c.fill);  // the stored amount is not rounded
    // The image is spoiled with a value no case uses, so the next check can pass only if the
    // reload writes to it.
    b.image.fillAmount = 0.9f;
    b.bar.ReloadFillAmount();  // the stored amount, no steps
    EXPECT_FLOAT_EQ(b.image.fillAmount, c.fill);
  }
}

TEST(ProgressBar, AmountsAreClampedAndOnlyAChangeIsDrawnAndAnnounced) {
  Bar b;
  // Set directly, the starting amount is not announced. After that 1.5 is clamped to 1 and
  // announced, 1.0 equals the stored amount and stays silent, and -2 is clamped to 0 and
  // announced.
  b.bar.m_FillAmount = 0.5f;
  b.bar.SetFillAmount(1.5f);
  b.bar.SetFillAmount(1.0f);
  b.bar.SetFillAmount(-2.0f);
  EXPECT_EQ(b.changes, (std::vector<float>{1.0f, 0.0f}));
  EXPECT_EQ(b.bar.fillAmount(), 0.0f);
  // An inactive bar stores and announces, but draws nothing.
  b.o.SetActive(false);
  b.bar.SetFillAmount(0.75f);
  EXPECT_EQ(b.image.fillAmount, 0.0f);
  EXPECT_EQ(b.changes.back(), 0.75f);
  b.o.SetActive(true);
  // Setting 0.75 again would count as no change and draw nothing, so the redraw is asked for
  // directly.
  b.bar.UpdateBarFill();
  EXPECT_EQ(b.image.fillAmount, 0.75f);
}

TEST(ProgressBar, ResizeSetsTheWidthByFixedBoundsOrByTheParent) {
  Runtime rt;
  SceneObject& back = rt.CreateObject("Back");
  back.AddComponent<RectTransform>().SetSize({200, 20});
  SceneObject& fill = rt.CreateObject("Fill");
  fill.transform().SetParent(&back.transform(), false);
  RectTransform& rect = fill.AddComponent<RectTransform>();
  // Both anchors sit on the left edge, so the width is free to be set, while the height stretches
  // with the parent's 20.
  rect.anchorMin = {0, 0};
  rect.anchorMax = {0, 1};
  auto& bar = back.AddComponent<UIProgressBar>();
  bar.m_Type = UIProgressBar::Type::Resize;
  bar.m_TargetTransform = &rect;
  // A quarter of the parent's width of 200 is 50.
  bar.SetFillAmount(0.25f);
  EXPECT_FLOAT_EQ(rect.rectSize().x, 50.0f);
  EXPECT_FLOAT_EQ(rect.rectSize().y, 20.0f);  // the anchors stay
  bar.m_FillSizing = UIProgressBar::FillSizing::Fixed;
  bar.m_MinWidth = 10;
  bar.m_MaxWidth = 110;
  // Half way between the fixed bounds: 10 + (110 - 10) * 0.5 = 60. The parent's width no longer
  // counts.
  bar.SetFillAmount(0.5f);
  EXPECT_FLOAT_EQ(rect.rectSize().x, 60.0f);
  // A missing target draws nothing.
  bar.m_TargetTransform = nullptr;
  bar.SetFillAmount(1.0f);
  EXPECT_FLOAT_EQ(rect.rectSize().x, 60.0f);
}

// The runner is tied to the owner's transform, so a test steers a tween through the owner's active
// state as well as through the runtime's time.
struct Tweens : ::testing::Test {
  Runtime rt;
  SceneObject& owner = rt.CreateObject("Owner");
  FloatTweenRunner runner;
  std::vector<float> values;
  int finished = 0;
  Tweens() { runner.Init(&owner.transform()); }
  // Tweens made here all write to the fixture's values and finished. A test that must tell two
  // tweens apart gives one of them its own callback and list.
  FloatTween Tween(float from, float to, float seconds) {
    FloatTween t;
    t.m_StartFloat = from;
    t.m_TargetFloat = to;
    t.m_Duration = seconds;
    t.AddOnChangedCallback([this](float v) { values.push_back(v); });
    t.AddOnFinishCallback([this] { ++finished; });
    return t;
  }
};

TEST_F(Tweens, RunFromStartToTargetOverTheDurationThenFinishOnce) {
  FloatTween t = Tween(0, 10, 1.0f);
  int second = 0;
  t.AddOnChangedCallback([&](float) { ++second; });  // both callbacks are called
  runner.StartTween(t);
  // Four frames fill the second; the two extra ones prove that no value or finish follows the end.
  // The first value is 2.5 and not 0, since the first frame already moves the tween.
  rt.StepFrames(6, kFrame);
  EXPECT_EQ(values, (std::vector<float>{2.5f, 5.0f, 7.5f, 10.0f}));
  EXPECT_EQ(second, 4);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(runner.IsRunning());
}

TEST_F(Tweens, EasingShapesTheValuesAndIgnoringTheTimeScaleRunsWhilePaused) {
  FloatTween t = Tween(0, 1, 1.0f);
  t.m_Easing = game::TweenEasing::InQuad;
  t.m_IgnoreTimeScale = true;
  // Game time stands still from here to the end of the test, so the second tween below runs under
  // the same pause.
  rt.SetTimeScale(0.0f);
  runner.StartTween(t);
  rt.StepFrames(4, kFrame);
  ASSERT_EQ(values.size(), 4u);
  EXPECT_FLOAT_EQ(values[0], engine::Ease(engine::TweenEasing::InQuad, 0.25f));
  // The second frame is at half the duration, and InQuad squares it: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(values[1], 0.25f);
  EXPECT_EQ(values.back(), 1.0f);
  // On game time a paused tween stands still.
  values.clear();
  runner.StartTween(Tween(0, 1, 1.0f));
  rt.StepFrames(4, kFrame);
  // The callback still comes on each of the four frames, but with the start value, because no game
  // time has passed.
  EXPECT_EQ(values, (std::vector<float>(4, 0.0f)));
  EXPECT_TRUE(runner.IsRunning());
}

TEST_F(Tweens, ANewTweenStopsTheRunningOneWithoutItsFinish) {
  runner.StartTween(Tween(0, 10, 1.0f));
  rt.StepFrames(2, kFrame);
  std::vector<float> second;
  FloatTween next;
  next.m_StartFloat = 100;
  next.m_TargetFloat = 200;
  next.m_Duration = 0.5f;
  next.AddOnChangedCallback([&](float v) { second.push_back(v); });
  // Started half way through the first tween, this one needs two frames for its 0.5 s. The first
  // gets no value after 5, and its finish callback is the one that would have raised the count.
  runner.StartTween(next);
  rt.StepFrames(4, kFrame);
  EXPECT_EQ(values, (std::vector<float>{2.5f, 5.0f}));
  EXPECT_EQ(second, (std::vector<float>{150.0f, 200.0f}));
  EXPECT_EQ(finished, 0);
}

TEST_F(Tweens, AnInactiveOwnerGivesTheTargetAtOnceAndAnOwnerTurnedOffStopsTheTween) {
  owner.SetActive(false);
  runner.StartTween(Tween(0, 10, 1.0f));
  // The target arrives inside StartTween, before any frame is stepped, and the finish callback is
  // not called for it.
  EXPECT_EQ(values, (std::vector<float>{10.0f}));
  rt.StepFrames(5, kFrame);
  EXPECT_EQ(values.size(), 1u);
  EXPECT_EQ(finished, 0);

  owner.SetActive(true);
  values.clear();
  runner.StartTween(Tween(0, 10, 1.0f));
  rt.Step(kFrame);
  // Turned off after one frame. Turning the owner on again does not resume the tween, so 2.5
  // remains the only value.
  owner.SetActive(false);
  rt.StepFrames(5, kFrame);
  owner.SetActive(true);
  rt.StepFrames(5, kFrame);
  EXPECT_EQ(values, (std::vector<float>{2.5f}));
  EXPECT_EQ(finished, 0);
}

TEST(SlotDoubleTap, OnlyASecondTapOnTheSlotWithinTheIntervalCounts) {
  Runtime rt;
  auto& slot = rt.CreateObject("Slot").AddComponent<game::UISlotBase>();
  slot.doubleTapInterval = 0.3f;
  EXPECT_FALSE(slot.DidDoubleTap());  // the pointer is not down on it
  slot.OnPointerDown(nullptr);
  rt.Step(1.0f);
  EXPECT_FALSE(slot.DidDoubleTap());
  rt.Step(0.2f);
  // Each query stands for a tap. The one at 1.0 s has no recent tap before it, this one comes 0.2
  // s later and is inside the 0.3 s interval, and the next, 0.4 s after this, is too late.
  EXPECT_TRUE(slot.DidDoubleTap());
  rt.Step(0.4f);
  EXPECT_FALSE(slot.DidDoubleTap());
  slot.OnPointerUp(nullptr);
  rt.Step(0.1f);
  // Only 0.1 s after the last query, so the time alone would fit; the lifted pointer is what rules
  // it out.
  EXPECT_FALSE(slot.DidDoubleTap());
}

TEST(Tabs, ActivateShowsThePageAndLeftNeighboursGoToTheFrontOrTheEnd) {
  Runtime rt;
  SceneObject& page = rt.CreateObject("Page");
  page.SetActive(false);
  auto& tab = rt.CreateObject("Tab").AddComponent<game::UITab>();
  tab.m_TargetContent = &page;
  tab.Activate();
  EXPECT_TRUE(tab.isOn());
  EXPECT_TRUE(page.activeSelf());
  tab.SetIsOn(false);
  EXPECT_FALSE(page.activeSelf());

  auto& a = rt.CreateObject("A").AddComponent<engine::ui::Selectable>();
  auto& b = rt.CreateObject("B").AddComponent<engine::ui::Selectable>();
  // False appends and true puts in front, so the search order is b, then a, although a was added
  // first.
  tab.AddLeftSelectable(&a, false);
  tab.AddLeftSelectable(&b, true);
  EXPECT_EQ(tab.FindSelectableOnLeft(), &b);
  // A neighbour that cannot be used is passed over but stays in the list, and the search goes on
  // to the next one.
  b.interactable = false;
  EXPECT_EQ(tab.FindSelectableOnLeft(), &a);
  tab.ClearLeftSelectables();
  EXPECT_EQ(tab.FindSelectableOnLeft(), nullptr);
}

TEST(KitHelpers, ClickRelayTogglesSoundsAndTheStartingCanvas) {
  Runtime rt;
  SceneObject& canvasObject = rt.CreateObject("Canvas");
  auto& canvas = canvasObject.AddComponent<engine::ui::Canvas>();
  canvasObject.AddComponent<RectTransform>().SetSize({100, 100});
  SceneObject& button = rt.CreateObject("Button");
  button.transform().SetParent(&canvasObject.transform(), false);
  button.AddComponent<RectTransform>().SetSize({100, 100});
  auto& relay = button.AddComponent<game::UIClickRelay>();
  int clicks = 0;
  relay.onClick.Add([&] { ++clicks; });
  // The button fills the 100 by 100 canvas, so a pointer at 50, 50 is over it. The right button's
  // press and release must not count as a click.
  auto& pointers = engine::ui::PointerInput::Current();
  pointers.Down(-1, {50, 50}, engine::ui::PointerButton::Right);
  pointers.Up(-1, {50, 50});
  EXPECT_EQ(clicks, 0);
  pointers.Down(-1, {50, 50});
  pointers.Up(-1, {50, 50});
  EXPECT_EQ(clicks, 1);

  SceneObject& off = rt.CreateObject("Off");
  off.SetActive(false);
  SceneObject& other = rt.CreateObject("Holder");
  // The holder is inactive while the component is added, so that its canvas is set before it
  // wakes. On an active object it would wake inside AddComponent with no canvas yet.
  other.SetActive(false);
  auto& turnOff = other.AddComponent<game::TurnOffCanvasOnCreate>();
  turnOff.canvas = &canvas;
  other.SetActive(true);  // created: wakes up now
  EXPECT_FALSE(canvas.enabled());
  auto& toggles = other.AddComponent<game::ToggleScript>();
  toggles.toggleObject1 = &off;
  toggles.ToggleObject1();
  EXPECT_TRUE(off.activeSelf());
  toggles.ToggleObject2();  // not set: nothing
  toggles.ToggleObject1();
  EXPECT_FALSE(off.activeSelf());

  auto& audio = rt.CreateObject("AudioManager").AddComponent<game::AudioManager>();
  auto& sounds = rt.CreateObject("Sounds").AddComponent<game::PlaySoundScript>();
  sounds.Play("UI_SUBMIT");
  sounds.PlayNoPosition("");
  sounds.PlayNoPosition("INVENTORY_NEXT");
  EXPECT_EQ(audio.requestedSounds(), (std::vector<std::string>{"UI_SUBMIT", "INVENTORY_NEXT"}));
}

TEST(KitHelpers, BillboardFacesTheWayTheMainCameraLooks) {
  Runtime rt;
  SceneObject& cam = rt.CreateObject("Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<engine::Camera>();
  cam.transform().SetEulerAngles({30.0f, 45.0f, 0.0f});
  SceneObject& label = rt.CreateObject("Label");
  // The label stands off the camera's line of sight, so turning it towards the camera's position
  // would give another forward vector than copying the camera's direction, which is what is
  // checked.
  label.transform().SetPosition({5, 1, 5});
  auto& canvas = label.AddComponent<engine::ui::Canvas>();
  canvas.renderMode = engine::ui::RenderMode::WorldSpace;
  auto& billboard = label.AddComponent<game::CameraFacingBillboard>();
  billboard.canvas = &canvas;
  SceneObject& shown = rt.CreateObject("Shown");
  shown.SetActive(false);
  billboard.showIfEnabledObject = &shown;
  rt.Step(kFrame);
  // The canvas gets its camera even while the watched object is hidden; only the turning waits for
  // that object to be active.
  EXPECT_EQ(canvas.worldCamera.Get(), cam.GetComponent<engine::Camera>());
  EXPECT_LT(std::abs(label.transform().forward().z - 1.0f), 1e-4f);  // hidden: not turned
  shown.SetActive(true);
  rt.Step(kFrame);
  const engine::Vec3 want = cam.transform().forward(), got = label.transform().forward();
  EXPECT_LT(std::abs(want.x - got.x) + std::abs(want.y - got.y) + std::abs(want.z - got.z), 1e-4f);
}

}  // namespace
