#pragma once
// Lays its shown children out one after the other, down (vertical) or across (horizontal), from its
// padding's top-left corner, `spacing` apart. On an axis the group controls, a child takes its
// layout element's preferred size, at least its minimum (a child without a wish keeps its own
// size); on the others it keeps its size. With the child's scale counted on an axis, a child's
// slot is its size times its scale and the scaled rectangle fills the slot; otherwise the slot is
// the unscaled size and the child scales about its pivot inside it. Children whose layout element
// ignores the layout, and inactive ones, are left where they are. The group lays its children out
// late in every frame, and at once through `LayoutRebuilder`.
#include "engine/core/Component.h"

namespace engine::ui {

class RectTransform;

class HorizontalOrVerticalLayoutGroup : public Component {
 public:
  struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
  };
  Padding padding;
  float spacing = 0;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childScaleWidth = false;
  bool childScaleHeight = false;

  // Places every child now (their own groups are not laid out: see `LayoutRebuilder`).
  void SetLayout();
  bool vertical() const { return vertical_; }

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
  void LateUpdate() override { SetLayout(); }

 private:
  bool vertical_;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

struct LayoutRebuilder {
  // Lays out the enabled groups on `rect`'s object and below it, outer ones first (each inner
  // group then works in the size its parent's gave it).
  static void ForceRebuildLayoutImmediate(RectTransform& rect);
};

}  // namespace engine::ui
