#pragma once
// Selection mode for sliders, scrollbars and input fields under a gamepad: focus first only rests
// on the widget; Submit enters selection mode, in which the stick changes the value (or the field
// takes text) instead of moving focus; Submit, Cancel or losing focus leaves it. The mode shows,
// and is read back, through the widget's selected colour.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace platform {
class InputPlayer;
}

namespace game {

class UINavigationManager;

class UINavigationSelectable : public engine::Component {
 public:
  engine::Ref<engine::ui::Selectable> selectable;
  engine::Ref<UINavigationManager> navManager;
  platform::InputPlayer* realInput = nullptr;
  bool initialized = false;
  bool selectionPressed = false;
  engine::ui::Navigation originalNavigation;
  engine::Ref<engine::ui::RectTransform> rectTransform;

  void Init();
  // Enter, toggle and leave after the end of the frame (toggle: the second frame end).
  void SetDelayedEnableSelectionMode() { Schedule(Pending::Enter, 1); }
  void SetDelayedSelectionMode() { Schedule(Pending::Toggle, 2); }
  void SetDelayedDisableSelectionMode() { Schedule(Pending::Leave, 1); }
  void DisableSelectionMode(bool immediate);
  bool IsEditingColor() const;
  // In selection mode, or about to enter, toggle or leave it at a coming frame end.
  bool InOrChangingSelectionMode() const { return selectionPressed || pending_ != Pending::None; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  enum class Pending { None, Enter, Toggle, Leave, LeaveNow };
  void Schedule(Pending what, int frameEnds);
  void AtEndOfFrame();
  void EnableSelectionMode();
  void LeaveNow();
  void SetSelectedColor(engine::Color color);
  void StepValue(float axis);

  Pending pending_ = Pending::None;
  int frameEndsLeft_ = 0;
  int hook_ = 0;
};

// A select button shown in place of a widget until it is pressed; the widget then holds focus
// until cancel or until focus goes elsewhere (not within half a second of taking it).
// The pointer takes the widget while it rests on it (a finger's press or a drag reaches the
// widget itself): leaving it gives it up, unless pressed, and a press released after the pointer
// left it gives it up then; released on it, the widget stays the pointer's.
// A widget with a selection mode of its own (a slider, scrollbar or text field) is taken straight
// into that mode, and Submit and Cancel are its own while the mode lasts: the pair hands the
// focus back to the select button when the mode ends. Its short delays run on real time, so
// that the pair works on a paused game's menu too.
class UINavigationControllable : public engine::Component,
                                 public engine::ui::IPointerEnterHandler,
                                 public engine::ui::IPointerDownHandler,
                                 public engine::ui::IPointerExitHandler {
 public:
  static constexpr float PreventionSeconds = 0.5f;
  engine::Ref<engine::ui::Button> selectButton;
  engine::Ref<engine::ui::Selectable> controllable;
  engine::Ref<UINavigationManager> navManager;
  platform::InputPlayer* realInput = nullptr;
  float disablePreventionTime = 0;
  bool initialized = false;
  bool enabledByMouse = false;
  bool clickedByMouse = false;
  bool pointerExitByMouseCalled = false;
  bool mousePressed = false;

  void EnableControllable() { EnableControllable(false); }
  void EnableControllable(bool byMouse);
  void DisableControllable();
  void OnPointerEnter(engine::ui::PointerEventData* eventData) override;
  void OnPointerDown(engine::ui::PointerEventData* eventData) override;
  void OnPointerExit(engine::ui::PointerEventData* eventData) override;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void SetUp();
  void Relink(bool widgetFirst);
  void AfterRealtime(std::function<void()> call);
  UINavigationSelectable* WidgetSelection() const;
  engine::EventToken click_ = 0;
  // The widget's selection mode was seen since the pair took the widget.
  bool selectionSeen_ = false;
};

}  // namespace game
