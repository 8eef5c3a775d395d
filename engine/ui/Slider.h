#pragma once
// UI slider widget: a value between a minimum and a maximum, optionally whole numbers only.
// Setting a different value raises onValueChanged (as a drag would); SetValueWithoutNotify does
// not. Under automatic navigation a focused slider takes the moves along its own direction: they
// step its value (by one for whole numbers, else a tenth of its range) and focus stays, unless a
// derived widget names a neighbour there; moves across it find neighbours as any widget's do.
// A pointer pressed on it, and dragged from there, puts the value where the pointer lies along
// its rectangle in its direction (also when dragged off it, clamped to the ends); an
// uninteractable slider takes no pointer. Headless: the value is plain state.
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
 public:
  Slider() = default;
  // A copy takes the settings and the value, not the listeners.
  Slider(const Slider& other)
      : Selectable(other),
        minValue(other.minValue),
        maxValue(other.maxValue),
        wholeNumbers(other.wholeNumbers),
        direction(other.direction),
        value_(other.value_) {}

  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Event<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v) {
    float next = Clamp(v);
    if (next == value_) return;
    value_ = next;
    onValueChanged.Raise(value_);
  }
  void SetValueWithoutNotify(float v) { value_ = Clamp(v); }

  void OnPointerDown(PointerEventData* event) override { FollowPointer(event); }
  void OnDrag(PointerEventData* event) override { FollowPointer(event); }

  Selectable* FindSelectableOnLeft() override { return OwnAxis(true) ? nullptr : Selectable::FindSelectableOnLeft(); }
  Selectable* FindSelectableOnRight() override { return OwnAxis(true) ? nullptr : Selectable::FindSelectableOnRight(); }
  Selectable* FindSelectableOnUp() override { return OwnAxis(false) ? nullptr : Selectable::FindSelectableOnUp(); }
  Selectable* FindSelectableOnDown() override { return OwnAxis(false) ? nullptr : Selectable::FindSelectableOnDown(); }
  bool TakeMove(MoveDirection move) override {
    const bool across = move == MoveDirection::Left || move == MoveDirection::Right;
    // A neighbour a derived widget names still takes the focus.
    if (!OwnAxis(across) || !IsInteractable() || FindSelectableOn(move)) return false;
    const bool towardsEnd = move == MoveDirection::Right || move == MoveDirection::Up;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const float step = wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
    SetValue(value_ + (towardsEnd != reversed ? step : -step));
    return true;
  }

 private:
  void FollowPointer(const PointerEventData* event) {
    float t = 0.0f;
    if (PointerFractionAlong(event, direction, t)) SetValue(minValue + (maxValue - minValue) * t);
  }
  // Automatic navigation along the slider's own axis (horizontal when `horizontal`).
  bool OwnAxis(bool horizontal) const {
    const bool mine = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    return navigation.mode == NavigationMode::Automatic && mine == horizontal;
  }
  // Whole numbers round halves to even.
  float Clamp(float v) const {
    float c = v < minValue ? minValue : (v > maxValue ? maxValue : v);
    return wholeNumbers ? std::nearbyint(c) : c;
  }
  float value_ = 0.0f;
};

}  // namespace engine::ui
