#pragma once
// Explicit neighbour lists for gamepad focus on a selectable of the UI kit: each direction moves
// to the first usable entry of its list, and without one falls back to the widget's navigation.
#include <vector>

#include "engine/ui/Selectable.h"

namespace game {

template <class Base>
class NeighbourLists : public Base {
 public:
  using Selectable = engine::ui::Selectable;
  std::vector<engine::Ref<Selectable>> UpSelectables, DownSelectables, LeftSelectables, RightSelectables;

  Selectable* FindSelectableOnUp() override { return Or(UpSelectables, [this] { return Base::FindSelectableOnUp(); }); }
  Selectable* FindSelectableOnDown() override {
    return Or(DownSelectables, [this] { return Base::FindSelectableOnDown(); });
  }
  Selectable* FindSelectableOnLeft() override {
    return Or(LeftSelectables, [this] { return Base::FindSelectableOnLeft(); });
  }
  Selectable* FindSelectableOnRight() override {
    return Or(RightSelectables, [this] { return Base::FindSelectableOnRight(); });
  }

 private:
  // The fallback is the base's own lookup, called without dispatch.
  template <class Fallback>
  static Selectable* Or(const std::vector<engine::Ref<Selectable>>& list, Fallback fallback) {
    if (Selectable* s = Selectable::FirstUsable(list)) return s;
    return fallback();
  }
};

}  // namespace game
