#pragma once
// A scrollbar (a handle position between 0 and 1) and a text input field. Headless: plain state
// that tests set and read; changing the scrollbar's value or the field's text raises onValueChanged.
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Scrollbar : public Selectable {
 public:
  Scrollbar() = default;
  // A copy takes the settings and the value, not the listeners.
  Scrollbar(const Scrollbar& other)
      : Selectable(other), size(other.size), numberOfSteps(other.numberOfSteps), value_(other.value_) {}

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

 private:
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
