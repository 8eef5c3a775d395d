#pragma once
// Widgets that take focus: a selectable switches its input with `interactable` and finds the
// neighbour focus moves to under a gamepad: the one named (explicit navigation), or the nearest
// usable selectable of its canvas in that direction by their laid-out rectangles (automatic; the
// horizontal and vertical modes search along their axis only), or none. A toggle is a
// selectable with an on/off state; changing it raises onValueChanged. Headless: plain state.
// Focus (the event system's selected object) reaches a widget as select and deselect, and the
// submit action as submit.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine::ui {

class Selectable;
struct PointerEventData;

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

enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3 };

// The way a slider's or scrollbar's value grows across its rectangle.
enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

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
  // The neighbour focus moves to: the named one under explicit navigation, the nearest in the
  // direction under automatic navigation and under the mode of the direction's axis, else none.
  virtual Selectable* FindSelectableOnUp() { return Neighbour(navigation.selectOnUp, {0, 1}, NavigationMode::Vertical); }
  virtual Selectable* FindSelectableOnDown() { return Neighbour(navigation.selectOnDown, {0, -1}, NavigationMode::Vertical); }
  virtual Selectable* FindSelectableOnLeft() { return Neighbour(navigation.selectOnLeft, {-1, 0}, NavigationMode::Horizontal); }
  virtual Selectable* FindSelectableOnRight() { return Neighbour(navigation.selectOnRight, {1, 0}, NavigationMode::Horizontal); }
  // The neighbour of a move, through the four above.
  Selectable* FindSelectableOn(MoveDirection move);
  // The selectable whose rectangle lies in `direction` from this one's and is nearest to it:
  // from the point of this rectangle's edge in the direction, a candidate's centre at offset d
  // counts when dot(direction, d) > 0 and scores dot(direction, d) / |d|^2, the highest winning.
  // Candidates are the other selectables of the same canvas that are alive, active and enabled,
  // interactable (canvas groups included), under no disabled canvas and not out of navigation
  // (mode None). None without a rectangle.
  Selectable* FindSelectable(Vec2 direction);
  // A move the focused widget uses itself (a slider along its axis): true keeps the focus here.
  virtual bool TakeMove(MoveDirection) { return false; }
  // The first of a list of neighbours that is alive, active and enabled, and interactable.
  static Selectable* FirstUsable(const std::vector<Ref<Selectable>>& candidates);
  // How far along its own rectangle, in `direction`, a primary-button pointer event lies: 0 at
  // the start, 1 at the end, outside points clamped (the rectangle as drawn, scales included).
  // False for no event, another button, an uninteractable or inactive widget, no rectangle or
  // one of no length along the direction.
  bool PointerFractionAlong(const PointerEventData* event, SliderDirection direction, float& fraction) const;

 private:
  Selectable* Neighbour(const Ref<Selectable>& named, Vec2 direction, NavigationMode axisMode);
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
