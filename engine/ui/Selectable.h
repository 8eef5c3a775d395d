#pragma once
// Widgets that take focus: a selectable switches its input with `interactable` and names the
// neighbours focus moves to under a gamepad (explicit navigation) or none. A toggle is a
// selectable with an on/off state; changing it raises onValueChanged. Headless: plain state.
// Focus (the event system's selected object) reaches a widget as select and deselect, and the
// submit action as submit.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine::ui {

class Selectable;

struct ISelectHandler {
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};
struct IDeselectHandler {
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};
struct ISubmitHandler {
  virtual ~ISubmitHandler() = default;
  virtual void OnSubmit() = 0;
};

// The tints of a widget's states; the multiplier brightens them, the fade is the transition time.
struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
  Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
  Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
  Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;
};

enum class NavigationMode { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };

struct Navigation {
  NavigationMode mode = NavigationMode::Automatic;
  Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
};

class Selectable : public Component, public ISelectHandler, public IDeselectHandler, public ISubmitHandler {
 public:
  bool interactable = true;
  Navigation navigation;
  ColorBlock colors;
  // The pointer rests on the widget (its hover tint).
  bool highlighted = false;

  void OnSelect() override {}
  void OnDeselect() override {}
  void OnSubmit() override {}

  // Interactable and under no canvas group that switches input off.
  bool IsInteractable() const;
  // The neighbour focus moves to; only explicit navigation names one headless.
  virtual Selectable* FindSelectableOnUp() { return Explicit(navigation.selectOnUp); }
  virtual Selectable* FindSelectableOnDown() { return Explicit(navigation.selectOnDown); }
  virtual Selectable* FindSelectableOnLeft() { return Explicit(navigation.selectOnLeft); }
  virtual Selectable* FindSelectableOnRight() { return Explicit(navigation.selectOnRight); }
  // The first of a list of neighbours that is alive, active and enabled, and interactable.
  static Selectable* FirstUsable(const std::vector<Ref<Selectable>>& candidates);

 private:
  Selectable* Explicit(const Ref<Selectable>& to) const {
    return navigation.mode == NavigationMode::Explicit ? to.Get() : nullptr;
  }
};

class ToggleGroup;

class Toggle : public Selectable {
 public:
  Toggle() = default;
  // A copy takes the settings, the state and the group, not the listeners.
  Toggle(const Toggle& other) : Selectable(other), group(other.group), isOn_(other.isOn_) {}

  Event<bool> onValueChanged;
  // At most one toggle of a group is on: switching one on switches the others off first.
  Ref<ToggleGroup> group;
  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  // Submit with focus on the toggle flips it.
  void OnSubmit() override {
    if (IsInteractable() && isActiveAndEnabled()) SetIsOn(!isOn_);
  }

 private:
  friend class ToggleGroup;
  bool isOn_ = false;
};

// The group of toggles of which at most one is on. Without `allowSwitchOff` the toggle that is on
// cannot be switched off by itself, only by another one switching on.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  std::vector<Ref<Toggle>> toggles;

  void RegisterToggle(Toggle& toggle);
  // Switches every other toggle of the group off, raising their events unless `notify` is false.
  void NotifyToggleOn(const Toggle& toggle, bool notify = true);
  bool AnyTogglesOn() const;
};

}  // namespace engine::ui
