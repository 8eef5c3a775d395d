/*
 * Keeps widgets, dialogs and text fields in step with the shared UINavigationManager. A state
 * listener polls its widget, raises an event when the state changes and plays cursor sounds. A
 * dialog root makes itself the manager's current dialog while enabled, and on closing hands back
 * the former dialog and focus. The scrollbar's step count depends on the input in use, and the
 * input field gives up Space as a submit key between select and deselect. Handlers that can run
 * during shutdown check for the runtime or manager before using them.
 */
#include "ui/framework/UINavigationWidgets.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "foundation/AudioManager.h"
#include "platform/input/KeyCode.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/framework/VirtualKeyboard.h"

namespace game {

using engine::ui::EventSystem;

namespace {

// Null covers both no manager and one still setting up, so callers need a single check.
UINavigationManager* InitializedManager() {
  UINavigationManager* m = UINavigationManager::InstanceIfSet();
  return m && m->isInitialized ? m : nullptr;
}

// Compares scene objects, so any component on the focused object counts as focused.
bool IsFocused(const engine::Component& c) {
  EventSystem* events = EventSystem::current();
  return events && events->currentSelectedGameObject() == &c.sceneObject();
}

// The map category of the menus, whose keyboard Space submits.
constexpr int kMenuMapCategory = 1;

}  // namespace

// ---- State listener ----

void UINavigationStateChangeListener::Initialize(engine::ui::Selectable* widget) {
  // Must come before uiElement is replaced, since the old widget is the one that holds the hook.
  Unhook();
  uiElement = widget;
  // These values are the baseline: Update reports only changes from here on, not the state the
  // widget starts in.
  lastEnabledState = widget && widget->enabled();
  lastInteractableState = widget && widget->IsInteractable();
  lastActiveInHierarchyState = widget && widget->sceneObject().activeInHierarchy();
  // Keeps OnDisable silent until an OnEnable has been reported for this widget.
  enabledBefore = false;
  destroyed = false;
  audioManager = AudioManager::InstanceIfSet();
  if (auto* button = dynamic_cast<engine::ui::Button*>(widget)) {
    hook_ = button->onClick.Add([this] { PlayClick(); }, this);
    // The kind tells Unhook which event holds the hook and which type to cast to: 1 button, 2
    // slider, 3 toggle.
    hookKind_ = 1;
  } else if (auto* slider = dynamic_cast<engine::ui::Slider*>(widget)) {
    hook_ = slider->onValueChanged.Add([this](float) { PlayHover(); }, this);
    hookKind_ = 2;
  } else if (auto* toggle = dynamic_cast<engine::ui::Toggle*>(widget)) {
    hook_ = toggle->onValueChanged.Add([this](bool) { PlayClick(); }, this);
    hookKind_ = 3;
  }
  // A scrollbar's value changes would play the hover sound, which a scrollbar never plays.
}

// The static casts hold because the kind was set after a dynamic cast of the same widget.
// Resetting it to 0 makes a second call do nothing, as happens with Initialize followed by
// OnDestroy.
void UINavigationStateChangeListener::Unhook() {
  engine::ui::Selectable* widget = uiElement.Get();
  if (widget && hookKind_ == 1) static_cast<engine::ui::Button*>(widget)->onClick.Remove(hook_);
  if (widget && hookKind_ == 2) static_cast<engine::ui::Slider*>(widget)->onValueChanged.Remove(hook_);
  if (widget && hookKind_ == 3) static_cast<engine::ui::Toggle*>(widget)->onValueChanged.Remove(hook_);
  hookKind_ = 0;
}

void UINavigationStateChangeListener::PlayClick() {
  if (AudioManager* audio = audioManager.Get()) audio->PlayCursorSound("UI_SUBMIT", true);
}

void UINavigationStateChangeListener::PlayHover() {
  if (dynamic_cast<engine::ui::Scrollbar*>(uiElement.Get())) return;
  if (AudioManager* audio = audioManager.Get()) audio->PlayCursorSound("UI_HOVER", true);
}

void UINavigationStateChangeListener::OnSubmit() {
  if (IsFocused(*this)) PlayClick();
}

void UINavigationStateChangeListener::Update() {
  engine::ui::Selectable* widget = uiElement.Get();
  if (!widget) return;
  const bool enabledNow = widget->enabled();
  const bool interactableNow = widget->IsInteractable();
  const bool activeNow = widget->sceneObject().activeInHierarchy();
  // Several changes within one frame lead to one event.
  if (enabledNow == lastEnabledState && interactableNow == lastInteractableState && activeNow == lastActiveInHierarchyState)
    return;
  // Stored before raising, so the same change isn't reported again in the next frame.
  lastEnabledState = enabledNow;
  lastInteractableState = interactableNow;
  lastActiveInHierarchyState = activeNow;
  OnStateChanged.Raise();
}

void UINavigationStateChangeListener::OnEnable() {
  // Without an initialized manager enabledBefore stays false, so the matching OnDisable reports
  // nothing either.
  if (!uiElement.Get() || !engine::Runtime::HasCurrent() || !InitializedManager()) return;
  enabledBefore = true;
  OnStateChanged.Raise();
}

void UINavigationStateChangeListener::OnDisable() {
  // While the runtime is closing down, widgets are disabled in bulk, and none of that should reach
  // the navigation.
  if (!EventSystem::current() || !engine::Runtime::HasCurrent() || !engine::Runtime::Current().isPlaying()) return;
  if (destroyed || !enabledBefore || !uiElement.Get()) return;
  UINavigationManager* manager = InitializedManager();
  if (!manager) return;
  OnStateChanged.Raise();
  enabledBefore = false;
  // A widget switched off under the focus would leave it on something unusable, so the focus is
  // cleared and the links are rebuilt in the next frame.
  if (IsFocused(*this)) {
    UINavigationManager::SetEventSystemSelectedObject(nullptr);
    manager->ScheduleUpdateAllNavigationNextFrame();
  }
}

void UINavigationStateChangeListener::OnDestroy() {
  // Set first, so that an OnDisable arriving later returns early.
  destroyed = true;
  Unhook();
  if (UINavigationManager* manager = UINavigationManager::InstanceIfSet()) manager->InvalidateCache(uiElement.Get());
}

// ---- Dialog root ----

UINavigationManager* UINavigationDialogParent::TakeManager() {
  if (!navigation.Get()) navigation = UINavigationManager::InstanceIfSet();
  return navigation.Get();
}

// The first candidate that the manager accepts wins, in the order listed; if none is accepted, the
// selection stays as it is.
void UINavigationDialogParent::SetInitialSelection() {
  UINavigationManager* manager = TakeManager();
  if (!manager || manager->preventUpdateNavigationInitialSetting) return;
  for (const auto* candidate : {&initialSelection, &fallbackSelection1, &fallbackSelection2, &fallbackSelection3,
                                &fallbackSelection4}) {
    engine::ui::Selectable* widget = candidate->Get();
    if (widget && manager->IsSelectable(widget, false)) {
      manager->SetCurrentSelection(widget, false);
      return;
    }
  }
}

void UINavigationDialogParent::OnEnable() {
  UINavigationManager* manager = TakeManager();
  if (!manager) return;
  EventSystem* events = EventSystem::current();
  engine::SceneObject* focused = events ? events->currentSelectedGameObject() : nullptr;
  // Read before SetInitialSelection moves the focus, since OnDisable returns to this widget.
  lastSelectedBeforeOpen = focused ? focused->GetComponent<engine::ui::Selectable>() : nullptr;
  // Each dialog remembers the one it covers, which forms a stack: if B opens over A, B stores A,
  // and closing B makes A current again.
  originalNavigationParent = manager->currentNavigationDialog;
  manager->currentNavigationDialog = this;
  if (navigationMainDialog) manager->mainNavigationDialog = this;
  manager->ScheduleUpdateAllNavigationNextFrame();
  SetInitialSelection();
}

void UINavigationDialogParent::OnDisable() {
  if (!engine::Runtime::HasCurrent() || !engine::Runtime::Current().isPlaying() || destroyed) return;
  UINavigationManager* manager = TakeManager();
  if (!manager || !manager->isInitialized) return;
  UINavigationDialogParent* parent = originalNavigationParent.Get();
  // A covered dialog that has closed meanwhile is passed over in favour of the main one.
  manager->currentNavigationDialog =
      parent && parent->isActiveAndEnabled() ? engine::Ref<UINavigationDialogParent>(parent) : manager->mainNavigationDialog;
  if (navigationMainDialog) manager->mainNavigationDialog = nullptr;
  engine::ui::Selectable* before = lastSelectedBeforeOpen.Get();
  // The earlier widget may have been hidden or disabled while the dialog was open, so it has to
  // pass the manager's test again.
  if (before && manager->IsSelectable(before, false)) {
    manager->SetCurrentSelection(before, false);
    manager->ScheduleUpdateAllNavigationNextFrame();
    return;
  }
  // With no earlier widget to return to, the manager is asked to choose a button itself.
  manager->setInitialButtonRequested = true;
  manager->ScheduleUpdateAllNavigationNextFrame();
}

// ---- Scrollbar ----

bool UINavigationScrollbar::IsControllerActive() { return UINavigationManager::IsMenuNavigationPossible(); }

void UINavigationScrollbar::OnEnable() {
  UINavigationWidget::OnEnable();
  // Recorded once, while the count is still the configured one; the next call may set it to 0, and
  // a later enabling must not take that 0 as the setting.
  if (_initialControllerSteps == -1) _initialControllerSteps = std::max(numberOfSteps, 0);
  ApplyStepsForCurrentInput();
}

void UINavigationScrollbar::ApplyStepsForCurrentInput() {
  // A bar set to 11 steps has 11 while menu navigation is possible and 0, free movement, for the
  // pointer.
  numberOfSteps = IsControllerActive() ? std::max(_initialControllerSteps, 0) : 0;
}

void UINavigationScrollbar::OnBeginDrag(engine::ui::PointerEventData*) {
  // Free movement during the drag; the flag lets OnEndDrag act only after a drag that began here.
  numberOfSteps = 0;
  _stepsTemporarilyZero = true;
}

void UINavigationScrollbar::OnEndDrag(engine::ui::PointerEventData*) {
  if (!_stepsTemporarilyZero) return;
  ApplyStepsForCurrentInput();
  _stepsTemporarilyZero = false;
}

void UINavigationScrollbar::OnSubmit() {
  UINavigationWidget::OnSubmit();
  if (AudioManager* audio = AudioManager::InstanceIfSet()) audio->PlayCursorSound("UI_SUBMIT", true);
}

// ---- Input field ----

void UINavigationInputField::Start() {
  if (platform::InputSystem* system = platform::InputSystem::Find(); system && system->isReady())
    input = system->GetPlayer(0);
}

void UINavigationInputField::OnEnable() {
  // Losing the controller closes the virtual keyboard and makes the field writable again, as the
  // player may have no other way to leave it.
  disconnected_ = platform::InputSystem::Get().ControllerDisconnectedEvent.Add(
      [this](const platform::ControllerStatusChangedEventArgs&) { HideAndRevertSettings(); }, this);
}

void UINavigationInputField::OnDisable() {
  // Looked up with Find because the input system may be gone before the field at shutdown.
  if (platform::InputSystem* system = platform::InputSystem::Find()) system->ControllerDisconnectedEvent.Remove(disconnected_);
}

void UINavigationInputField::OnSelect() {
  engine::Log::Info("UINavigationInputField OnSelect called for: " + sceneObject().GetName(), this);
  UINavigationWidget::OnSelect();
  platform::InputSystem* system = platform::InputSystem::Find();
  platform::InputPlayer* player = system ? system->GetPlayer(0) : nullptr;
  map = kMenuMapCategory;
  // Emptied ahead of the early returns, so OnDeselect can't add back maps from an earlier
  // selection.
  mapsToRemove.clear();
  if (!player) return;
  const int submit = system->GetActionId("UISubmit");
  // A negative id means there is no such action, and so no binding to remove.
  if (submit < 0) return;
  // Space has to type a blank in the field instead of submitting it. Only that one keyboard
  // binding goes; other submit bindings keep working, and the removed maps are kept for
  // OnDeselect.
  mapsToRemove = player->RemoveMapsWhere([submit](const platform::ActionElementMap& m) {
    return m.controllerType == platform::ControllerType::Keyboard && m.categoryId == kMenuMapCategory &&
           m.actionId == submit && m.elementIdentifierId == static_cast<int>(platform::KeyCode::Space);
  });
}

void UINavigationInputField::OnDeselect() {
  engine::Log::Info("UINavigationInputField OnDeselect called for: " + sceneObject().GetName(), this);
  UINavigationWidget::OnDeselect();
  platform::InputSystem* system = platform::InputSystem::Find();
  if (platform::InputPlayer* player = system ? system->GetPlayer(0) : nullptr)
    for (const platform::ActionElementMap& m : mapsToRemove) player->AddMap(m);
  // Emptied after the maps are added back, so a second deselect doesn't add them twice.
  mapsToRemove.clear();
}

void UINavigationInputField::OnSubmit() {
  UINavigationWidget::OnSubmit();
  if (sceneObject().activeInHierarchy()) StartRoutine(ShowKeyboardNextFrame());
}

engine::Routine UINavigationInputField::ShowKeyboardNextFrame() {
  co_await engine::NextFrame{};
  // The focus may have moved during the frame's wait, and the keyboard must not open for a field
  // already left.
  if (IsFocused(*this)) ShowKeyboardIfPossible();
}

void UINavigationInputField::ShowKeyboardIfPossible() {
  // Players using the pointer type into the field directly and get no virtual keyboard.
  if (!UINavigationManager::IsMenuNavigationPossible()) return;
  // Read-only keeps direct typing out while the virtual keyboard is in use. HideAndRevertSettings
  // sets both flags to false, not to what they were before.
  readOnly = true;
  shouldHideMobileInput = true;
  if (VirtualKeyboard* keyboard = VirtualKeyboard::For(*this)) keyboard->ShowKeyboard();
}

void UINavigationInputField::HideAndRevertSettings() {
  readOnly = false;
  shouldHideMobileInput = false;
  if (VirtualKeyboard* keyboard = VirtualKeyboard::For(*this)) keyboard->HideKeyboard();
}

}  // namespace game
