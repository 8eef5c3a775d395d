// Layout groups: children placed one after the other by their layout elements' wishes, and a
// scaled child that asks for its size divided by its scale keeping the box of an unscaled one.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace {

using namespace engine;
using namespace engine::ui;

// Each test builds a fresh panel with a layout group on its root, adds children in the order they
// are to be stacked, runs a layout, and compares canvas-space boxes with ones given from the
// panel's top-left corner. The first test lets a frame step do the layout, while the other two
// rebuild from the root rectangle directly without stepping. Wishes have to be in place before the
// layout runs, since the expected boxes are read straight after it.
constexpr float kFrame = 1.0f / 60.0f;

struct Panel {
  // Stays the first member: members are initialised in declaration order, and both references
  // below come from objects this runtime creates.
  Runtime rt;
  SceneObject& root = rt.CreateObject("Panel");
  RectTransform& rootRect = root.AddComponent<RectTransform>();
  Panel() { rootRect.SetSize({400, 300}); }  // its top-left corner at (-200, 150) in canvas space

  // The order of calls matters, because each expected box starts where the children added earlier
  // end.
  RectTransform& Child(const std::string& name, Vec2 size) {
    SceneObject& o = rt.CreateObject(name);
    o.transform().SetParent(&root.transform(), false);
    RectTransform& rect = o.AddComponent<RectTransform>();
    rect.SetSize(size);
    return rect;
  }
  // Returns the element so that a test can go on to set a minimum or take the child out of the
  // layout.
  static LayoutElement& Wish(RectTransform& rect, float w, float h) {
    LayoutElement& e = rect.sceneObject().AddComponent<LayoutElement>();
    e.preferredWidth = w;
    e.preferredHeight = h;
    return e;
  }
};

// Canvas-space rectangle from a box given from the panel's top-left corner, y downwards.
Rect FromTopLeft(float x, float y, float w, float h) { return {-200 + x, 150 - y - h, w, h}; }

// The checks do not stop at the first mismatch, so a misplaced child reports all its wrong edges
// under its own name.
void ExpectRect(const RectTransform& rect, Rect want) {
  const Rect got = RectTransformUtility::CanvasRect(rect);
  SCOPED_TRACE(rect.sceneObject().GetName());
  EXPECT_FLOAT_EQ(got.x, want.x);
  EXPECT_FLOAT_EQ(got.y, want.y);
  EXPECT_FLOAT_EQ(got.width, want.width);
  EXPECT_FLOAT_EQ(got.height, want.height);
}

TEST(LayoutGroup, ChildrenFollowOneAnotherByTheirWishesSkippingHiddenAndIgnoredOnes) {
  struct Case {
    bool vertical;
    // Where "Wished", "Own" and "AtLeast" stand from the panel's top-left corner.
    Rect wished, own, atLeast;
  };
  // Each start is the previous start plus size plus the spacing of 5: downwards 20 + 30 + 5 = 55,
  // then 55 + 40 + 5 = 100; across 10 + 200 + 5 = 215, then 215 + 120 + 5 = 340.
  const Case cases[] = {
      {true, {10, 20, 200, 30}, {10, 55, 120, 40}, {10, 100, 90, 60}},
      {false, {10, 20, 200, 30}, {215, 20, 120, 40}, {340, 20, 90, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vertical ? "vertical" : "horizontal");
    Panel p;
    // The cast gives both branches a common base type; without it the two unrelated group
    // references would not combine in one conditional.
    HorizontalOrVerticalLayoutGroup& group = c.vertical ? static_cast<HorizontalOrVerticalLayoutGroup&>(
                                                              p.root.AddComponent<VerticalLayoutGroup>())
                                                        : p.root.AddComponent<HorizontalLayoutGroup>();
    group.padding.left = 10;
    group.padding.top = 20;
    group.spacing = 5;
    RectTransform& wished = p.Child("Wished", {50, 50});
    Panel::Wish(wished, 200, 30);
    RectTransform& hidden = p.Child("Hidden", {70, 70});
    // If it still held a slot, the next child would start 70 + 5 further on, at 130 instead of 55
    // in the vertical case.
    hidden.sceneObject().SetActive(false);
    RectTransform& own = p.Child("Own", {120, 40});  // no element: keeps its size
    RectTransform& ignored = p.Child("Ignored", {33, 33});
    Panel::Wish(ignored, 300, 300).ignoreLayout = true;
    RectTransform& atLeast = p.Child("AtLeast", {10, 10});
    LayoutElement& minimum = Panel::Wish(atLeast, 80, 60);
    minimum.minWidth = 90;  // the minimum wins over a smaller preferred size
    // Taken before the layout runs, so the later comparison shows that the group left this child's
    // box alone.
    const Rect ignoredBefore = RectTransformUtility::CanvasRect(ignored);

    p.rt.Step(kFrame);
    ExpectRect(wished, FromTopLeft(c.wished.x, c.wished.y, c.wished.width, c.wished.height));
    ExpectRect(own, FromTopLeft(c.own.x, c.own.y, c.own.width, c.own.height));
    ExpectRect(atLeast, FromTopLeft(c.atLeast.x, c.atLeast.y, c.atLeast.width, c.atLeast.height));
    ExpectRect(ignored, ignoredBefore);

    // A changed wish is followed in the next frame.
    minimum.minWidth = -1;
    // With the minimum gone the preferred width of 80 applies again. The start stays the same
    // because this child is the last one and nothing before it changed.
    minimum.preferredHeight = 20;
    p.rt.Step(kFrame);
    ExpectRect(atLeast, FromTopLeft(c.atLeast.x, c.atLeast.y, 80, 20));
  }
}

TEST(LayoutGroup, AScaledChildWhoseWishIsDividedByItsScaleKeepsTheBoxOfAnUnscaledOne) {
  for (bool counted : {true, false}) {
    SCOPED_TRACE(counted ? "scale counted" : "scale not counted");
    Panel p;
    auto& group = p.root.AddComponent<VerticalLayoutGroup>();
    group.childScaleWidth = group.childScaleHeight = counted;
    group.spacing = 4;
    RectTransform& first = p.Child("First", {1, 1});
    Panel::Wish(first, 580, 38);
    RectTransform& sharpened = p.Child("Sharpened", {1, 1});
    // Scaling works about the pivot, so the uncounted case below depends on it being the centre.
    sharpened.pivot = {0.5f, 0.5f};
    // Twice the wish of its neighbours, which the scale of 0.5 brings back to 580 by 38 as drawn.
    Panel::Wish(sharpened, 1160, 76);
    sharpened.sceneObject().transform().SetLocalScale({0.5f, 0.5f, 1});
    RectTransform& last = p.Child("Last", {1, 1});
    Panel::Wish(last, 580, 38);
    LayoutRebuilder::ForceRebuildLayoutImmediate(p.rootRect);

    ExpectRect(first, FromTopLeft(0, 0, 580, 38));
    if (counted) {
      // The slot is the scaled size: it starts at 38 + 4 = 42, and the next child at 42 + 38 + 4 =
      // 84.
      ExpectRect(sharpened, FromTopLeft(0, 42, 580, 38));
      ExpectRect(last, FromTopLeft(0, 84, 580, 38));
    } else {
      // The slot is the unscaled size; the child shrinks about its middle inside it.
      ExpectRect(sharpened, FromTopLeft(290, 42 + 19, 580, 38));
      ExpectRect(last, FromTopLeft(0, 42 + 76 + 4, 580, 38));
    }
  }
}

TEST(LayoutGroup, ARebuildLaysOutInnerGroupsInTheSizeTheOuterOneGave) {
  Panel p;
  p.root.AddComponent<VerticalLayoutGroup>();
  RectTransform& holder = p.Child("Holder", {10, 10});
  Panel::Wish(holder, 300, 100);
  auto& inner = holder.sceneObject().AddComponent<HorizontalLayoutGroup>();
  inner.padding.left = 7;
  SceneObject& label = p.rt.CreateObject("Label");
  label.transform().SetParent(&holder.transform(), false);
  RectTransform& labelRect = label.AddComponent<RectTransform>();
  Panel::Wish(labelRect, 50, 20);
  // One call on the outer rectangle has to reach the inner group too, as nothing else lays out the
  // label.
  LayoutRebuilder::ForceRebuildLayoutImmediate(p.rootRect);
  ExpectRect(holder, FromTopLeft(0, 0, 300, 100));
  // Counted from the panel's corner, which is also the holder's, so only the inner padding of 7
  // shows.
  ExpectRect(labelRect, FromTopLeft(7, 0, 50, 20));
}

}  // namespace
