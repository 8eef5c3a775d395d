#pragma once
// Widgets that take focus: a selectable switches its input with `interactable` and names the
// neighbours focus moves to under a gamepad (explicit navigation) or none. A toggle is a
// selectable with an on/off state; changing it raises onValueChanged. Headless: plain state.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine::ui {

class Selectable;

enum class NavigationMode { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };

struct Navigation {
  NavigationMode mode = NavigationMode::Automatic;
  Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
};

class Selectable : public Component {
 public:
  bool interactable = true;
  Navigation navigation;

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

class Toggle : public Selectable {
 public:
  Toggle() = default;
  // A copy takes the settings and the state, not the listeners.
  Toggle(const Toggle& other) : Selectable(other), isOn_(other.isOn_) {}

  Event<bool> onValueChanged;
  bool isOn() const { return isOn_; }
  void SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    onValueChanged.Raise(isOn_);
  }
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }

 private:
  bool isOn_ = false;
};

}  // namespace engine::ui
