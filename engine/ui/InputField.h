#pragma once
// A scrollbar (a handle position between 0 and 1) and a text input field. Headless: plain state
// that tests set and read; changing the scrollbar's value or the field's text raises onValueChanged.
// A pointer pressed on the scrollbar, and dragged from there, puts the handle's middle where the
// pointer lies along the bar in its direction (the handle's half at each end is the end's value),
// snapped to its steps when it has some; an uninteractable bar takes no pointer.
#include <cmath>
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Scrollbar : public Selectable, public IPointerDownHandler, public IDragHandler {
 public:
  Scrollbar() = default;
  // A copy takes the settings and the value, not the listeners.
  Scrollbar(const Scrollbar& other)
      : Selectable(other),
        direction(other.direction),
        size(other.size),
        numberOfSteps(other.numberOfSteps),
        value_(other.value_) {}

  // A scroll view's vertical bar runs bottom to top (its value 1 is the view's top).
  SliderDirection direction = SliderDirection::LeftToRight;
  // The handle's share of the bar.
  float size = 0.2f;
  // Positions the handle snaps to; 0 moves it freely.
  int numberOfSteps = 0;
  Event<float> onValueChanged;
  float value() const { return value_; }
  void SetValue(float v) {
    const float next = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    if (next == value_) return;
    value_ = next;
    onValueChanged.Raise(value_);
  }
  // What a scroll view following its own position sets: no listener hears it.
  void SetValueWithoutNotify(float v) { value_ = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
  void OnPointerDown(PointerEventData* event) override { FollowPointer(event); }
  void OnDrag(PointerEventData* event) override { FollowPointer(event); }

 private:
  void FollowPointer(const PointerEventData* event) {
    float t = 0.0f;
    if (!PointerFractionAlong(event, direction, t)) return;
    const float handle = size < 0.0f ? 0.0f : (size > 1.0f ? 1.0f : size);
    float v = handle >= 1.0f ? 0.0f : (t - handle * 0.5f) / (1.0f - handle);
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    if (numberOfSteps > 1) {
      const float last = static_cast<float>(numberOfSteps - 1);
      v = std::round(v * last) / last;
    }
    SetValue(v);
  }
  float value_ = 0.0f;
};

class InputField : public Selectable {
 public:
  InputField() = default;
  // A copy takes the settings and the text, not the listeners.
  InputField(const InputField& other)
      : Selectable(other), text(other.text), readOnly(other.readOnly), shouldHideMobileInput(other.shouldHideMobileInput) {}

  std::string text;
  // Raised with the new text by SetText (typing, or code filling the field) when it changes.
  Event<const std::string&> onValueChanged;
  void SetText(const std::string& value) {
    if (value == text) return;
    text = value;
    onValueChanged.Raise(text);
  }
  bool readOnly = false;
  // The platform's own text entry over the field stays hidden.
  bool shouldHideMobileInput = false;
};

}  // namespace engine::ui
