#pragma once
// UI slider widget: a value between a minimum and a maximum, optionally whole numbers only.
// Setting a different value raises onValueChanged (as a drag would); SetValueWithoutNotify does
// not. Headless: the value is plain state that tests set and read.
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Slider : public Selectable {
 public:
  Slider() = default;
  // A copy takes the settings and the value, not the listeners.
  Slider(const Slider& other)
      : Selectable(other),
        minValue(other.minValue),
        maxValue(other.maxValue),
        wholeNumbers(other.wholeNumbers),
        value_(other.value_) {}

  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  Event<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v) {
    float next = Clamp(v);
    if (next == value_) return;
    value_ = next;
    onValueChanged.Raise(value_);
  }
  void SetValueWithoutNotify(float v) { value_ = Clamp(v); }

 private:
  // Whole numbers round halves to even.
  float Clamp(float v) const {
    float c = v < minValue ? minValue : (v > maxValue ? maxValue : v);
    return wholeNumbers ? std::nearbyint(c) : c;
  }
  float value_ = 0.0f;
};

}  // namespace engine::ui
