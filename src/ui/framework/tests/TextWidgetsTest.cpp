// The text widgets: labels scaled once for sharpness after the first layout pass, a drop shadow
// made once the text has settled, and the tooltip switch.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/framework/TextWidgets.h"

namespace {

using engine::Runtime;
using engine::SceneObject;
using engine::Vec2;
using engine::ui::RectTransform;
using engine::ui::Text;
using game::CheapTextShadow;
using game::TextAutoScaler;
using game::TextScalerMarker;

// Runs the text widgets in a small world and checks the frame on which each one acts as well as
// its result. The scaler and the shadow both wait for frames to pass, so the tests assert the
// unchanged state first, step the runtime, and then read the labels. Both are also run a second
// time on a label already handled, to show that the work is not repeated. The tooltip switch acts
// at once and needs no frames.
constexpr float kFrame = 1.0f / 60.0f;

// A canvas of 800 by 600 with labels under it. A label made without a parent goes on the canvas,
// and the order of the calls sets the sibling order that the shadow test relies on.
struct Screen {
  Runtime rt;
  SceneObject& canvas = rt.CreateObject("Canvas");
  Screen() { canvas.AddComponent<RectTransform>().SetSize({800, 600}); }
  Text& Label(const std::string& name, Vec2 size, int fontSize, SceneObject* parent = nullptr) {
    SceneObject& o = rt.CreateObject(name);
    o.transform().SetParent(&(parent ? *parent : canvas).transform(), false);
    o.AddComponent<RectTransform>().SetSize(size);
    Text& text = o.AddComponent<Text>();
    text.fontSize = fontSize;
    return text;
  }
};

TEST(TextAutoScaler, ScalesEachLabelOnceAfterAFrameKeepingItsPlace) {
  Screen s;
  SceneObject& panel = s.rt.CreateObject("Panel");
  // Kept inactive while the labels and the scaler are set up, so the scaler first runs with its
  // factor and all four labels in place.
  panel.SetActive(false);
  panel.transform().SetParent(&s.canvas.transform(), false);
  panel.AddComponent<RectTransform>().SetSize({400, 300});
  Text& title = s.Label("Title", {100, 40}, 15, &panel);
  RectTransform& titleRect = *title.sceneObject().GetComponent<RectTransform>();
  titleRect.pivot = {0.5f, 1.0f};
  titleRect.SetAnchoredPosition({10, 50});
  // Switched on so that the test can see the scaler switch it off, as best fit would otherwise
  // choose a font size of its own.
  title.resizeTextForBestFit = true;
  Text& stretched = s.Label("Stretched", {-20, -10}, 13, &panel);
  RectTransform& stretchedRect = *stretched.sceneObject().GetComponent<RectTransform>();
  stretchedRect.anchorMin = {0, 0};
  stretchedRect.anchorMax = {1, 1};
  Text& empty = s.Label("Empty", {0, 20}, 12, &panel);
  Text& hidden = s.Label("Hidden", {50, 20}, 11, &panel);
  hidden.sceneObject().SetActive(false);  // inactive labels are scaled too

  auto& scaler = panel.AddComponent<TextAutoScaler>();
  scaler.fontScaleFactor = 2.5f;
  panel.SetActive(true);
  EXPECT_EQ(title.fontSize, 15);  // the first layout pass comes first
  s.rt.StepFrames(2, kFrame);

  // 15 × 2.5 = 37.5 and 13 × 2.5 = 32.5 and 11 × 2.5 = 27.5 round halves to even.
  EXPECT_EQ(title.fontSize, 38);
  EXPECT_EQ(stretched.fontSize, 32);
  EXPECT_EQ(hidden.fontSize, 28);
  EXPECT_EQ(empty.fontSize, 12);  // no size: left alone
  EXPECT_EQ(empty.sceneObject().GetComponent<TextScalerMarker>(), nullptr);

  EXPECT_EQ(titleRect.pivot.y, 0.5f);
  // The top edge stays at 50 while the pivot moves to the middle, half the height lower: 50 - 0.5
  // × 40 = 30.
  EXPECT_EQ(titleRect.anchoredPosition().y, 30.0f);  // pivot 1 to 0.5 at height 40
  // Half the scale goes with a doubled layout size, 200 for the width of 100 and 80 for the height
  // of 40, so the label covers the same area as before.
  EXPECT_EQ(title.sceneObject().transform().localScale(), (engine::Vec3{0.5f, 0.5f, 1}));
  const auto* element = title.sceneObject().GetComponent<engine::ui::LayoutElement>();
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->preferredWidth, 200.0f);
  EXPECT_EQ(element->minHeight, 80.0f);
  EXPECT_EQ(element->flexibleHeight, 0.0f);
  EXPECT_FALSE(title.resizeTextForBestFit);
  EXPECT_EQ(title.horizontalOverflow, engine::ui::HorizontalWrapMode::Overflow);
  EXPECT_EQ(title.verticalOverflow, engine::ui::VerticalWrapMode::Overflow);
  // The label began with a size of -20 by -10. Zero offsets on full-stretch anchors make it fill
  // the panel exactly.
  EXPECT_EQ(stretchedRect.offsetMin, (Vec2{0, 0}));
  EXPECT_EQ(stretchedRect.offsetMax, (Vec2{0, 0}));

  // Enabled again: the marked labels keep their size.
  panel.SetActive(false);
  panel.SetActive(true);
  s.rt.StepFrames(2, kFrame);
  // A second pass over a marked label would give 38 × 2.5 = 95 here and 32 × 2.5 = 80 below.
  EXPECT_EQ(title.fontSize, 38);
  EXPECT_EQ(stretched.fontSize, 32);
}

TEST(TextAutoScaler, StretchIsComparedApproximately) {
  Runtime rt;
  RectTransform& rect = rt.CreateObject("Rect").AddComponent<RectTransform>();
  // The smallest positive float is not equal to 0 but must count as 0, while 0.9999 further down
  // is too far from 1 to count as stretched.
  rect.anchorMin = {0, std::numeric_limits<float>::denorm_min()};
  rect.anchorMax = {1, 1};
  EXPECT_TRUE(TextAutoScaler::IsFullyStretched(rect));
  rect.anchorMax = {1, 0.9999f};
  EXPECT_FALSE(TextAutoScaler::IsFullyStretched(rect));
}

TEST(CheapTextShadow, ACopyBehindTheSettledTextOnceThenTheComponentGoes) {
  Screen s;
  Text& label = s.Label("Gold", {120, 30}, 20);
  // A later sibling, so the test can tell a shadow put in just before its label from one added at
  // the end.
  s.Label("Other", {10, 10}, 10);
  label.text = "12";
  label.color = {1, 0.8f, 0, 0.5f};
  label.alignment = engine::ui::TextAnchor::MiddleRight;
  label.maskable = false;
  label.sceneObject().SetLayer(5);
  label.sceneObject().GetComponent<RectTransform>()->SetAnchoredPosition({40, 20});
  ASSERT_EQ(label.sceneObject().transform().GetSiblingIndex(), 0);
  label.sceneObject().AddComponent<CheapTextShadow>().settleFrames = 2;

  s.rt.Step(kFrame);
  label.text = "1234";  // still changing: the count starts over
  // The first of these frames notices the new text and the second is only one settled frame out of
  // two, so there is no shadow yet. The next step completes the count.
  s.rt.StepFrames(2, kFrame);
  SceneObject* shadowObject = s.rt.FindByName("Gold__Shadow");
  EXPECT_EQ(shadowObject, nullptr);
  s.rt.Step(kFrame);
  shadowObject = s.rt.FindByName("Gold__Shadow");
  ASSERT_NE(shadowObject, nullptr);
  const Text& shadow = *shadowObject->GetComponent<Text>();
  EXPECT_EQ(shadow.text, "1234");
  EXPECT_EQ(shadow.alignment, engine::ui::TextAnchor::MiddleRight);
  EXPECT_EQ(shadow.fontSize, 20);
  // The shadow's own opacity of 0.6 is multiplied by the label's 0.5, so a half-transparent label
  // gets a fainter shadow.
  EXPECT_EQ(shadow.color.a, 0.6f * 0.5f);
  EXPECT_EQ(shadow.color.r, 0.0f);
  EXPECT_FALSE(shadow.raycastTarget);
  EXPECT_FALSE(shadow.maskable);
  EXPECT_EQ(shadowObject->layer(), 5);
  // Keeps the copy out of its parent's layout, where it would otherwise take up a place of its own
  // beside the label.
  EXPECT_TRUE(shadowObject->GetComponent<engine::ui::LayoutElement>()->ignoreLayout);
  const RectTransform& rect = *shadowObject->GetComponent<RectTransform>();
  // Offset from the label by 1.5 to the right and 1.5 down: 40 + 1.5 and 20 - 1.5.
  EXPECT_EQ(rect.anchoredPosition(), (Vec2{41.5f, 18.5f}));
  EXPECT_EQ(rect.size(), (Vec2{120, 30}));
  EXPECT_EQ(shadowObject->transform().GetSiblingIndex(), 0);  // drawn first
  EXPECT_EQ(label.sceneObject().transform().GetSiblingIndex(), 1);
  s.rt.Step(kFrame);
  EXPECT_EQ(label.sceneObject().GetComponent<CheapTextShadow>(), nullptr);

  // A second shadow component finds the sibling instead of making another.
  label.text = "99";
  label.sceneObject().AddComponent<CheapTextShadow>();
  s.rt.StepFrames(3, kFrame);
  // The three children are the shadow, its label and the other label. The new text is then read
  // through the earlier reference, which shows that the same shadow was brought up to date.
  EXPECT_EQ(s.canvas.transform().childCount(), 3);
  EXPECT_EQ(shadow.text, "99");
}

TEST(CheapTextShadow, AnEmptyTextGetsItsShadowAfterTheLongestWait) {
  Screen s;
  Text& label = s.Label("Name", {100, 20}, 14);
  auto& shadowMaker = label.sceneObject().AddComponent<CheapTextShadow>();
  // Set before the first frame, so that the component outlives its work and its enabled state can
  // be read at the end.
  shadowMaker.destroyComponentAfterSync = false;
  // One frame to see the text first, the longest wait for an empty text, then the settled frames.
  // Stopping one frame short shows that the shadow comes neither earlier nor later.
  const int frames = 1 + CheapTextShadow::kMaxEmptyTextFrames + shadowMaker.settleFrames;
  s.rt.StepFrames(frames - 1, kFrame);
  EXPECT_EQ(s.rt.FindByName("Name__Shadow"), nullptr);
  s.rt.Step(kFrame);
  SceneObject* shadow = s.rt.FindByName("Name__Shadow");
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->GetComponent<Text>()->text, "");
  EXPECT_FALSE(shadowMaker.enabled());  // kept, switched off
}

TEST(TooltipScript, ShowsHidesAndToggles) {
  Runtime rt;
  auto& tip = rt.CreateObject("Button").AddComponent<game::TooltipScript>();
  tip.ToggleTooltip();  // no tooltip: nothing
  tip.tooltip = &rt.CreateObject("Tooltip");
  // Hidden first, so the toggle that follows starts from a known state and has to show the
  // tooltip.
  tip.HideTooltip();
  EXPECT_FALSE(tip.tooltip->activeSelf());
  tip.ToggleTooltip();
  EXPECT_TRUE(tip.tooltip->activeSelf());
  // Showing a tooltip that is already visible leaves it visible, unlike a toggle.
  tip.ShowTooltip();
  EXPECT_TRUE(tip.tooltip->activeSelf());
}

}  // namespace
