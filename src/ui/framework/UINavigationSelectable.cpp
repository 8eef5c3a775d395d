/*
 * Turns a focused widget's selection mode on and off, and swaps a select button for such a widget
 * and back. Submit and Cancel only set a pending action, which a hook at the end of the frame
 * carries out. The pair takes its widget in EnableControllable, asks the widget's own
 * UINavigationSelectable to enter its mode, then polls in Update and gives the widget up once that
 * mode has ended. Both classes work through the navigation manager: its colours mark the mode, and
 * its current selection is what the pair moves.
 */
#include "ui/framework/UINavigationSelectable.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "foundation/AudioManager.h"
#include "platform/input/InputMapping.h"
#include "player/InputManager.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/framework/UINavigationWidgets.h"

namespace game {

namespace {

// Share of a slider's range, or of a scrollbar's 0 to 1, moved per step when neither whole numbers
// nor a step count decide it.
constexpr float ValueStep = 0.2f;

std::string ColorText(engine::Color c) {
  char text[96];
  std::snprintf(text, sizeof text, "RGBA(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a);
  return text;
}

void PlaySound(const char* name) {
  if (AudioManager::IsInstanceSet()) AudioManager::Instance().PlayCursorSound(name, false);
}

}  // namespace

void UINavigationSelectable::Awake() {
  // The hook captures this and lasts until OnDestroy, so it also fires while the component is
  // disabled; OnDisable clears the pending action for that reason.
  hook_ = engine::Runtime::Current().AddPhaseHook(engine::FramePhase::EndOfFrame, [this] { AtEndOfFrame(); });
}

void UINavigationSelectable::OnDestroy() {
  initialized = false;
  // At shutdown the runtime may already be gone, and the hook with it.
  if (hook_ && engine::Runtime::HasCurrent()) engine::Runtime::Current().RemovePhaseHook(hook_);
  hook_ = 0;
}

void UINavigationSelectable::OnEnable() {
  auto setUp = [](UINavigationSelectable* self) -> engine::Routine {
    co_await engine::WaitForSecondsRealtime(0.01f);
    self->Init();
  };
  StartRoutine(setUp(this));
}

void UINavigationSelectable::OnDisable() {
  // Dropped first, so that a scheduled change can't open the mode on a disabled component. An open
  // mode is closed at once, as Update no longer runs to do it.
  pending_ = Pending::None;
  if (initialized && selectionPressed) LeaveNow();
}

// Runs once; later enablings return at the first line. A player or manager that is already set is
// kept.
void UINavigationSelectable::Init() {
  if (initialized) return;
  selectable = GetComponent<engine::ui::Selectable>();
  if (!realInput)
    if (platform::InputSystem* system = platform::InputSystem::Find()) realInput = system->GetPlayer(0);
  if (!navManager && UINavigationManager::IsInstanceSet()) navManager = &UINavigationManager::Instance();
  initialized = true;
}

// Only one action waits at a time: a later call replaces both the action and its countdown.
void UINavigationSelectable::Schedule(Pending what, int frameEnds) {
  pending_ = what;
  frameEndsLeft_ = frameEnds;
}

void UINavigationSelectable::AtEndOfFrame() {
  // A toggle starts at 2: the first frame end lowers it to 1 and returns, the second reaches 0 and
  // runs it. Enter and leave start at 1 and run at the first.
  if (pending_ == Pending::None || --frameEndsLeft_ > 0) return;
  const Pending what = pending_;
  pending_ = Pending::None;
  // Judged now rather than when the button was pressed, so a mode that closed in between is seen
  // as closed.
  const bool editing = IsEditingColor();
  switch (what) {
    case Pending::Enter:
      // Entering twice would save the None navigation as the original, and LeaveNow could then
      // never restore the real links.
      if (!editing) EnableSelectionMode();
      break;
    case Pending::Toggle:
      if (editing)
        LeaveNow();
      else
        EnableSelectionMode();
      break;
    case Pending::Leave:
      if (editing) LeaveNow();
      break;
    // Unlike Leave, this doesn't ask whether the colour still shows the mode.
    case Pending::LeaveNow:
      LeaveNow();
      break;
    case Pending::None:
      break;
  }
}

bool UINavigationSelectable::IsEditingColor() const {
  const engine::ui::Selectable* widget = selectable.Get();
  const UINavigationManager* nav = navManager.Get();
  // The colour itself is the state, so code that changes the widget's selectedColor also changes
  // this answer. selectionPressed is kept separately.
  return widget && nav && widget->colors.selectedColor == nav->selectedEditingColor;
}

void UINavigationSelectable::SetSelectedColor(engine::Color color) {
  engine::ui::Selectable* widget = selectable.Get();
  if (!widget || widget->colors.selectedColor == color) return;
  engine::Log::Info("Setting selected color for: " + widget->sceneObject().GetName() + " to " + ColorText(color), this);
  widget->colors.selectedColor = color;
}

void UINavigationSelectable::EnableSelectionMode() {
  engine::ui::Selectable* widget = selectable.Get();
  UINavigationManager* nav = navManager.Get();
  if (!widget || !nav) return;
  engine::Log::Info("Enabling selection mode for: " + widget->sceneObject().GetName(), this);
  // Must be saved before the navigation is replaced below; LeaveNow writes it back.
  originalNavigation = widget->navigation;
  selectionPressed = true;
  PlaySound("UI_SUBMIT");
  // With no links the stick can't move the focus away while it changes the value.
  widget->navigation = engine::ui::Navigation{engine::ui::NavigationMode::None, {}, {}, {}, {}};
  nav->SetSelectableActive(widget);
  // While a field takes text, Cancel must not close the dialog around it. LeaveNow lifts the ban,
  // so the two have to stay paired.
  if (dynamic_cast<engine::ui::InputField*>(widget)) {
    nav->SetDialogCancelForbidden(true);
    InputManager::EnableUIInputControllerMap(true);
  }
  // Set nowhere else: Update needs this rect to choose the stick axis.
  rectTransform = widget->GetComponent<engine::ui::RectTransform>();
  SetSelectedColor(nav->selectedEditingColor);
}

// The sound plays at once even when the leaving itself waits for the end of the frame.
void UINavigationSelectable::DisableSelectionMode(bool immediate) {
  PlaySound("UI_CANCEL");
  if (immediate)
    LeaveNow();
  else
    Schedule(Pending::LeaveNow, 1);
}

// Expects EnableSelectionMode to have run before, since it writes back the navigation saved there.
void UINavigationSelectable::LeaveNow() {
  engine::ui::Selectable* widget = selectable.Get();
  UINavigationManager* nav = navManager.Get();
  if (!widget || !nav) return;
  engine::Log::Info("Disabling selection mode for: " + widget->sceneObject().GetName(), this);
  SetSelectedColor(nav->selectedColor);
  widget->navigation = originalNavigation;
  selectionPressed = false;
  // Another widget may have become the active one meanwhile, and its entry must stay.
  if (nav->GetSelectableActive() == widget) nav->SetSelectableActive(nullptr);
  if (dynamic_cast<engine::ui::InputField*>(widget)) {
    InputManager::EnableUIControllerMap(false);
    nav->SetDialogCancelForbidden(false);
    // When menu navigation isn't possible, the field is also deselected, so it doesn't keep the
    // focus after editing.
    if (!UINavigationManager::IsMenuNavigationPossible())
      if (engine::ui::EventSystem* events = engine::ui::EventSystem::current()) events->SetSelectedGameObject(nullptr);
  }
}

// Only the sign of the axis counts, and the caller rules out zero, which would step down. An input
// field matches neither branch and is left unchanged.
void UINavigationSelectable::StepValue(float axis) {
  const bool up = axis > 0;
  engine::ui::Selectable* widget = selectable.Get();
  if (auto* slider = dynamic_cast<engine::ui::Slider*>(widget)) {
    // Moves by exactly 1 and stops at either end.
    if (slider->wholeNumbers) {
      if (up && slider->value() < slider->maxValue)
        slider->SetValue(slider->value() + 1);
      else if (!up && slider->value() > slider->minValue)
        slider->SetValue(slider->value() - 1);
      return;
    }
    // A range of 0 to 50 steps by 10; from 45 the sum of 55 is clamped to 50.
    const float step = (slider->maxValue - slider->minValue) * (up ? ValueStep : -ValueStep);
    slider->SetValue(std::clamp(slider->value() + step, slider->minValue, slider->maxValue));
  } else if (auto* bar = dynamic_cast<engine::ui::Scrollbar*>(widget)) {
    const int steps = bar->numberOfSteps;
    // Five steps give 1/4 = 0.25, one step covers the whole range, and zero steps fall back to
    // 0.2. The case of 1 is split off because steps - 1 would divide by zero.
    const float step = steps < 1 ? ValueStep : steps == 1 ? 1.0f : 1.0f / static_cast<float>(steps - 1);
    bar->SetValue(std::clamp(bar->value() + (up ? step : -step), 0.0f, 1.0f));
  }
}

void UINavigationSelectable::Update() {
  engine::ui::Selectable* widget = selectable.Get();
  if (!initialized || !widget) return;
  engine::ui::EventSystem* events = engine::ui::EventSystem::current();
  const bool focused = events && events->currentSelectedGameObject() == &widget->sceneObject();
  const bool usable = widget->enabled() && widget->sceneObject().activeInHierarchy();
  if (!focused || !usable) {
    // Left immediately instead of at the frame end, so the navigation links are back as soon as
    // the loss of focus is noticed.
    if (selectionPressed) LeaveNow();
    return;
  }
  const std::string& name = widget->sceneObject().GetName();
  // Submit both enters and leaves, hence the toggle. Returning here keeps the same frame from also
  // stepping the value.
  if (InputManager::WasSubmitActionDown(realInput)) {
    engine::Log::Info("Submit action pressed for: " + name, this);
    SetDelayedSelectionMode();
    return;
  }
  if (InputManager::WasCancelActionDown(realInput)) {
    engine::Log::Info("Cancel action pressed for: " + name, this);
    // Harmless outside the mode: the frame end finds no editing colour and does nothing.
    SetDelayedDisableSelectionMode();
    return;
  }
  const engine::ui::RectTransform* rect = rectTransform.Get();
  if (!selectionPressed || !rect) return;
  const engine::Vec2 size = rect->size();
  // The longer side decides: 200 by 20 listens to the horizontal axis, 20 by 200 to the vertical
  // one, and a square also to the vertical.
  const float axis = AutoTestVirtualActions::GetAxis(realInput, size.x > size.y ? "Move Horizontal" : "Move Vertical");
  if (axis != 0) StepValue(axis);
}

// ---- Controllable pair ----

void UINavigationControllable::OnEnable() {
  auto setUp = [](UINavigationControllable* self) -> engine::Routine {
    co_await engine::WaitForSecondsRealtime(0.01f);
    self->SetUp();
  };
  StartRoutine(setUp(this));
}

void UINavigationControllable::SetUp() {
  if (platform::InputSystem* system = platform::InputSystem::Find()) realInput = system->GetPlayer(0);
  if (UINavigationManager::IsInstanceSet()) navManager = &UINavigationManager::Instance();
  // The pair switches these two parts on and off itself, and listeners left on them would report
  // each swap as a state change. The casts give both pointers one type for the list.
  for (engine::Component* part :
       {static_cast<engine::Component*>(selectButton.Get()), static_cast<engine::Component*>(controllable.Get())})
    if (part)
      if (auto* listener = part->GetComponent<UINavigationStateChangeListener>())
        engine::Runtime::Current().Destroy(listener);
  if (engine::ui::Button* button = selectButton.Get()) {
    // SetUp runs at each enabling; without the removal a single click would call the handler
    // several times.
    if (click_) button->onClick.Remove(click_);
    click_ = button->onClick.Add([this] { EnableControllable(false); });
  }
  initialized = true;
  // The pair starts with the button shown. Nothing happens here if the widget is already off.
  DisableControllable();
  if (UINavigationManager* nav = navManager.Get()) nav->ScheduleUpdateAllNavigationNextFrame();
}

// The part just switched off is relinked first and the one just switched on last: button then
// widget when taking, widget then button when giving up.
void UINavigationControllable::Relink(bool widgetFirst) {
  UINavigationManager* nav = navManager.Get();
  if (!nav) return;
  if (widgetFirst) nav->UpdateNavigationAndVisibleElements(controllable.Get(), true);
  nav->UpdateNavigationAndVisibleElements(selectButton.Get(), false);
  if (!widgetFirst) nav->UpdateNavigationAndVisibleElements(controllable.Get(), true);
}

void UINavigationControllable::AfterRealtime(std::function<void()> call) {
  // The lambda captures nothing and receives the call as a parameter, because parameters live on
  // in the coroutine's frame while captures would die with the local lambda.
  auto later = [](std::function<void()> then) -> engine::Routine {
    co_await engine::WaitForSecondsRealtime(0.01f);
    then();
  };
  StartRoutine(later(std::move(call)));
}

// Null means the widget has no selection mode, which changes what Submit does in Update.
UINavigationSelectable* UINavigationControllable::WidgetSelection() const {
  const engine::ui::Selectable* widget = controllable.Get();
  return widget ? widget->GetComponent<UINavigationSelectable>() : nullptr;
}

void UINavigationControllable::EnableControllable(bool byMouse) {
  engine::ui::Selectable* widget = controllable.Get();
  // The widget's enabled flag is the pair's state. A pointer entering a widget already taken by
  // the button returns here and doesn't turn it into a pointer's one.
  if (!widget || widget->enabled()) return;
  engine::Log::Info("Enable Controllable: " + sceneObject().GetName(), this);
  enabledByMouse = byMouse;
  // A mode seen during an earlier taking would otherwise end this one as soon as the prevention
  // time is over.
  selectionSeen_ = false;
  if (engine::ui::Button* button = selectButton.Get()) button->SetEnabled(false);
  widget->SetEnabled(true);
  disablePreventionTime = PreventionSeconds;
  AfterRealtime([this, byMouse] {
    Relink(false);
    UINavigationManager* nav = navManager.Get();
    if (!nav) return;
    if (byMouse) {
      nav->SetCurrentSelection(nullptr, false);
      return;
    }
    // The focus has to come first: a widget's Update leaves the mode when it finds the widget
    // unfocused.
    nav->SetCurrentSelection(controllable.Get(), false);
    // The select button was the press that edits: the widget's own mode starts at once.
    if (UINavigationSelectable* selection = WidgetSelection()) selection->SetDelayedEnableSelectionMode();
  });
}

void UINavigationControllable::DisableControllable() {
  engine::ui::Selectable* widget = controllable.Get();
  if (!widget || !widget->enabled()) return;
  if (engine::ui::Button* button = selectButton.Get()) button->SetEnabled(true);
  widget->SetEnabled(false);
  selectionSeen_ = false;
  // Copied because the member is reset at the end of this function, before the delayed call runs.
  const bool byMouse = enabledByMouse;
  AfterRealtime([this, byMouse] {
    Relink(true);
    UINavigationManager* nav = navManager.Get();
    if (!nav) return;
    if (byMouse)
      nav->SetCurrentSelection(nullptr, false);
    else if (nav->lastSetCurrentSelection.Get() == controllable.Get())
      nav->SetCurrentSelection(selectButton.Get(), false);
  });
  enabledByMouse = false;
}

void UINavigationControllable::OnPointerEnter(engine::ui::PointerEventData*) {
  engine::Log::Info("OnPointerEnter", this);
  EnableControllable(true);
  pointerExitByMouseCalled = false;
}

void UINavigationControllable::OnPointerDown(engine::ui::PointerEventData*) {
  engine::Log::Info("OnPointerDown", this);
  // Held until Update sees the release, so that a drag leaving the widget doesn't give it up
  // halfway.
  clickedByMouse = true;
}

void UINavigationControllable::OnPointerExit(engine::ui::PointerEventData*) {
  engine::Log::Info("OnPointerExit", this);
  pointerExitByMouseCalled = true;
  if (enabledByMouse && !clickedByMouse) DisableControllable();
}

void UINavigationControllable::Update() {
  // Under automated tests the button state comes from the virtual pointer instead of the real
  // mouse.
  const bool primaryHeld = AutoTestVirtualActions::IsEnabled() ? AutoTestVirtualActions::GetPointerButton(0)
                                                               : platform::InputSystem::Get().mouse().GetButtonById(0);
  if (primaryHeld) {
    mousePressed = true;
  } else if (mousePressed && clickedByMouse) {
    engine::Log::Info("OnMouseUp", this);
    // Released where it was pressed, the pointer still rests on the widget and may press it
    // again; released after leaving it (a drag carried off the row), nothing points at it.
    if (enabledByMouse && pointerExitByMouseCalled) DisableControllable();
    clickedByMouse = false;
    mousePressed = false;
  }
  // A widget taken by the pointer is given up by OnPointerExit or the release above, so the
  // Cancel, Submit and focus checks below don't apply to it.
  if (!initialized || enabledByMouse) return;
  engine::ui::Selectable* widget = controllable.Get();
  // Submit and Cancel are the widget's own while it is in its selection mode; a widget with a
  // mode takes Submit into it, so only Cancel gives it up before it has been edited.
  const UINavigationSelectable* selection = widget && widget->enabled() ? WidgetSelection() : nullptr;
  const bool editing = selection && selection->InOrChangingSelectionMode();
  // Latched until the next taking, so that editing turning false can be told from a mode that
  // never began.
  selectionSeen_ = selectionSeen_ || editing;
  if (disablePreventionTime <= 0 && widget && widget->enabled() && !editing) {
    const bool cancel = InputManager::WasCancelActionDown(realInput);
    const bool submit = !selection && AutoTestVirtualActions::GetButtonDown(realInput, "UISubmit");
    if (selectionSeen_) {
      engine::Log::Info("Disable Controllable: selection mode ended", this);
      DisableControllable();
    } else if (cancel || submit) {
      PlaySound("UI_CANCEL");
      engine::Log::Info("Disable Controllable: cancelButton", this);
      DisableControllable();
    } else {
      engine::ui::EventSystem* events = engine::ui::EventSystem::current();
      engine::SceneObject* focused = events ? events->currentSelectedGameObject() : nullptr;
      const engine::ui::Button* button = selectButton.Get();
      // Focus resting on the widget or on its button keeps the widget taken.
      if (focused != &widget->sceneObject() && (!button || focused != &button->sceneObject())) {
        // Cleared before giving up, so that the delayed part of DisableControllable doesn't pull
        // the focus back to the button from where the player moved it.
        if (UINavigationManager* nav = navManager.Get()) nav->lastSetCurrentSelection = nullptr;
        engine::Log::Info("Disable Controllable: " + (focused ? focused->GetName() : std::string("none")), this);
        DisableControllable();
      }
    }
  }
  // Unscaled time keeps the countdown going in a paused game: half a second at 0.02 s per frame
  // takes about 25 frames.
  disablePreventionTime = std::max(0.0f, disablePreventionTime - engine::Time::unscaledDeltaTime());
}

}  // namespace game
