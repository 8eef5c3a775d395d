/*
 * Keeps menu focus in step with the input device in use: a gamepad gets a focused widget, and any
 * other device has focus taken away unless an input field holds it. Device events and game start
 * write the controller type into the shared game state, and the focus functions read it from there
 * before they act. Start-up first hooks the events, then waits until the screens are ready,
 * registers the widgets and only then accepts relink requests. From then on a widget's state
 * change asks for a relink, which a routine runs a frame later, while the per-frame update
 * restores lost focus. Delayed work runs as routines, with flags that keep one relink and one
 * glyph refresh pending at a time.
 */
#include "ui/framework/UINavigationManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "foundation/TomeLocalization.h"
#include "platform/scheduler/Scheduler.h"
#include "platform/input/UIInputModule.h"
#include "player/InputManager.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "ui/framework/JoystickUIButtonSwapper.h"
#include "ui/framework/UINavigationSelectable.h"
#include "ui/framework/UINavigationWidgets.h"
#include "ui/framework/UITab.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/sheet/UISwitchMenu.h"

namespace game {

using engine::SceneObject;
using engine::ui::EventSystem;
using platform::ControllerType;

namespace {

// Shown for the kind in the connect and disconnect logs.
const char* KindName(ControllerType type) {
  switch (type) {
    case ControllerType::Keyboard: return "Keyboard";
    case ControllerType::Mouse: return "Mouse";
    case ControllerType::Joystick: return "Joystick";
    case ControllerType::Custom: return "Custom";
  }
  return "Unknown";
}

// The connect log's description of a gamepad. The stand-in has no hardware identifiers or GUIDs
// of its own, so its name stands for the hardware name and its id for the hardware identifier.
std::string DescribeController(const platform::Controller* c) {
  // The connect handler passes null when no gamepad is found under the reported id, so the log
  // line still has to be built.
  if (!c) return "?";
  return "Name: " + c->name() + " hwName: " + c->name() + " hwId: " + std::to_string(c->id()) +
         " diGuid: " + std::to_string(c->id()) + " hwGuid: " + KindName(c->type());
}

// Without a current runtime no routine would run, so the relink request must stop here before it
// sets its pending flag, which the routine itself clears.
bool SchedulerRunning() { return engine::Runtime::HasCurrent(); }

bool Live(engine::ui::Selectable* w) { return w && w->IsAlive(); }

}  // namespace

// ---- Static operations ----

bool UINavigationManager::IsMenuNavigationPossible() {
  // The answer comes from the shared game state, not from the device, so it changes only when that
  // state is rewritten. Code that switches the controller must store the new type before it tries
  // to set focus.
  return GameData::State().lastActiveControllerType == ControllerType::Joystick;
}

// Clearing needs nothing but an event system. Setting focus is silently dropped unless a gamepad
// is in use and the object is alive and active in the hierarchy, so a caller that depends on the
// result has to read the selected object back.
void UINavigationManager::SetEventSystemSelectedObject(SceneObject* object) {
  EventSystem* events = EventSystem::current();
  if (!events) return;
  if (!object) {
    events->SetSelectedGameObject(nullptr);
    return;
  }
  if (IsMenuNavigationPossible() && object->IsAlive() && object->activeInHierarchy())
    events->SetSelectedGameObject(object);
}

void UINavigationManager::SetEventSystemSelectedObjectDelayed(SceneObject* object) {
  engine::Ref<SceneObject> target = object;
  // After the wait an empty reference could mean either "clear the focus" or "the target died
  // meanwhile". This flag tells them apart: a dead target leaves the present focus alone.
  const bool cleared = object == nullptr;
  // The lambda takes its values as parameters because a coroutine copies those into its own frame.
  // Captures would live in the lambda object, which is gone by the time the routine resumes.
  auto routine = [](engine::Ref<SceneObject> target, bool cleared) -> engine::Routine {
    co_await engine::WaitForSecondsRealtime(0.02f);
    if (cleared) SetEventSystemSelectedObject(nullptr);
    else if (SceneObject* o = target.Get()) SetEventSystemSelectedObject(o);
  };
  // A focus request is tied to its target, while a clear has no object to be tied to and runs
  // unbound.
  if (object) platform::Scheduler::RunBound(routine(target, cleared), *object);
  else platform::Scheduler::Run(routine(target, cleared));
}

// Queues a glyph for one visibility decision. The queue is emptied by each refresh, so a glyph
// that wants to follow a later controller change must subscribe again, as the disconnect handler
// does for the glyphs it finds.
void UINavigationManager::Subscribe(platform::ControllerGlyph* glyph) {
  if (!glyph) return;
  UINavigationManager* self = InstanceIfSet();
  if (!self) return;
  const bool known = std::any_of(self->subscribers.begin(), self->subscribers.end(),
                                 [glyph](const engine::Ref<platform::ControllerGlyph>& g) { return g.Get() == glyph; });
  if (!known) self->subscribers.emplace_back(glyph);
  // One refresh serves every glyph queued before it wakes: three glyphs subscribing in the same
  // frame start a single routine. While the manager is inactive a glyph just stays queued until a
  // later subscription starts the refresh.
  if (!self->glyphRefreshRunning && self->sceneObject().activeInHierarchy()) {
    self->glyphRefreshRunning = true;
    self->StartRoutine(self->RefreshGlyphs());
  }
}

void UINavigationManager::Unsubscribe(platform::ControllerGlyph* glyph) {
  UINavigationManager* self = InstanceIfSet();
  if (!self || !glyph) return;
  // Matters only while the glyph is still waiting. Entries whose glyph has died don't match here
  // and are skipped by the refresh instead.
  std::erase_if(self->subscribers, [glyph](const engine::Ref<platform::ControllerGlyph>& g) { return g.Get() == glyph; });
}

void UINavigationManager::ReadThroughVirtualSource(platform::UIInputModule& module) {
  // The input system is looked up at each read and nothing is captured, so the module can keep
  // these handlers after the manager or the input system has gone.
  module.buttonDown = [](const std::string& action) {
    platform::InputSystem* system = platform::InputSystem::Find();
    return AutoTestVirtualActions::GetButtonDown(system ? system->GetPlayer(0) : nullptr, action);
  };
  module.axis = [](const std::string& action) {
    platform::InputSystem* system = platform::InputSystem::Find();
    return AutoTestVirtualActions::GetAxis(system ? system->GetPlayer(0) : nullptr, action);
  };
}

// ---- Focus ----

void UINavigationManager::SetCurrentSelection(Selectable* newSelectable, bool preventAutoInitialSelectionAfterwards) {
  // Without a gamepad a request to focus a widget turns into a request to clear the focus.
  if (!IsMenuNavigationPossible()) {
    SetEventSystemSelectedObject(nullptr);
    return;
  }
  EventSystem* events = EventSystem::current();
  if (!events) {
    engine::Log::Error("No EventSystem found in the scene. Please add an EventSystem to your scene.", this);
    return;
  }
  Selectable* chosen = newSelectable;
  // A missing or unselectable widget is replaced by the first entry of the visible list that still
  // exists, so list order decides the fallback.
  if (!chosen || !IsSelectable(chosen, false)) {
    chosen = nullptr;
    for (const auto& w : visibleUiElements)
      if (Selectable* s = w.Get()) {
        chosen = s;
        break;
      }
    if (!chosen) {
      // Nothing can be chosen, but a focus that is already there still satisfies the caller, so
      // the pending initial selection is dropped.
      if (events->currentSelectedGameObject() && preventAutoInitialSelectionAfterwards) setInitialButtonRequested = false;
      return;
    }
  }
  if (events->currentSelectedGameObject() != &chosen->sceneObject()) {
    // Remembered before the attempt, because the setter may refuse an inactive object. The
    // per-frame update can then try the same widget again.
    lastSetCurrentSelection = chosen;
    SetEventSystemSelectedObject(&chosen->sceneObject());
  }
  // The event system is asked again since the setter may have refused. The pending initial
  // selection is cancelled only if something really holds the focus.
  if (events->currentSelectedGameObject() && preventAutoInitialSelectionAfterwards) setInitialButtonRequested = false;
}

void UINavigationManager::ScheduleUpdateAllNavigationNextFrame() {
  // Many changes in one frame collapse into one relink. Requests before initialisation ends are
  // dropped, which loses nothing because initialisation makes its own request as its last step.
  if (!isInitialized || isUpdateScheduled || !SchedulerRunning()) return;
  isUpdateScheduled = true;
  platform::Scheduler::RunBound(RelinkNextFrame(), sceneObject());
}

// A request in frame 10 relinks in frame 11 and handles the initial selection in frame 12. The
// pending flag stays set until then, so further requests in between add no second routine.
engine::Routine UINavigationManager::RelinkNextFrame() {
  // Bound to the object, which may outlive this component: each resumption asks for it first.
  const engine::Ref<UINavigationManager> self(this);
  co_await engine::NextFrame{};
  if (!self.Get()) co_return;
  // An inactive manager skips the relink but carries on, so that the pending flag is still cleared
  // below.
  if (isInitialized && IsAlive() && sceneObject().activeInHierarchy()) UpdateAllNavigations();
  co_await engine::NextFrame{};
  if (!self.Get()) co_return;
  if (setInitialButtonRequested && !preventUpdateNavigationInitialSetting) {
    UINavigationDialogParent* dialog = currentNavigationDialog.Get();
    if (dialog && dialog->isActiveAndEnabled()) dialog->SetInitialSelection();
    // The request is used up even if no enabled dialog was there to serve it, so it can't fire
    // later for an unrelated dialog.
    setInitialButtonRequested = false;
  }
  isUpdateScheduled = false;
}

UINavigationDialogParent* UINavigationManager::GetClosestUINavigationInitialSelection(Selectable* widget) {
  if (!Live(widget)) {
    engine::Log::Error("Selectable is null.", this);
    return nullptr;
  }
  const int id = widget->sceneObject().GetInstanceID();
  auto it = _uiNavigationCache.find(id);
  // An empty or dead cached entry doesn't count as a hit, so the hierarchy is searched again in
  // that case.
  if (it != _uiNavigationCache.end() && it->second.Get()) return it->second.Get();
  // The widget's own object is asked first, then each parent in turn, so with nested dialogs the
  // innermost one wins.
  UINavigationDialogParent* found = widget->sceneObject().GetComponent<UINavigationDialogParent>();
  for (SceneObject* o = widget->sceneObject().parentObject(); !found && o; o = o->parentObject())
    found = o->GetComponent<UINavigationDialogParent>();
  _uiNavigationCache[id] = found;
  return found;
}

// A cached dialog is returned without checking the parents again for as long as it lives. After a
// widget moves under another dialog its entry must be dropped here, or lookups keep giving the old
// one.
void UINavigationManager::InvalidateCache(Selectable* widget) {
  if (widget) _uiNavigationCache.erase(widget->sceneObject().GetInstanceID());
}

void UINavigationManager::SetSelectedObjectDelayednAndPreventInitial(Selectable* widget) {
  // While this is set, neither the relink routine nor the per-frame update picks a widget of its
  // own, so neither can take the focus before the delayed selection does.
  preventUpdateNavigationInitialSetting = true;
  if (!sceneObject().activeInHierarchy()) return;
  StartRoutine(SelectDelayedPreventingInitial(widget));
}

engine::Routine UINavigationManager::SelectDelayedPreventingInitial(engine::Ref<Selectable> widget) {
  co_await engine::WaitForSecondsRealtime(0.02f);
  // A widget that died or became unselectable during the wait is passed over. The second argument
  // to the setter leaves a pending initial selection request in place.
  if (Selectable* w = widget.Get(); w && IsSelectable(w, false)) SetCurrentSelection(w, false);
  preventUpdateNavigationInitialSetting = false;
}

// ---- Selection mode and cancel guard ----

template <class T>
void UINavigationManager::DeferWhileCancelPressed(T& field, T requested) {
  // With cancel not pressed the value is applied at once, so callers may see the change either
  // immediately or some frames later.
  if (!InputManager::WasCancelActionDown(input)) {
    field = requested;
    return;
  }
  const T remembered = field;
  auto routine = [](UINavigationManager* self, T* field, T remembered, T requested) -> engine::Routine {
    // The wait comes before the test, so at least one full frame passes and code that runs later
    // in the frame of the press still sees the old value.
    do {
      co_await engine::NextFrame{};
    } while (InputManager::WasCancelActionDown(self->input));
    // A newer write wins. If the field held A when B was deferred and became C in the meantime, C
    // differs from A and B is dropped.
    if (*field == remembered) *field = requested;
  };
  platform::Scheduler::RunBound(routine(this, &field, remembered, requested), sceneObject());
}

// Leaving selection mode with a null element during a cancel press keeps the old element active
// until the press has passed, so the same press is still seen as happening in selection mode.
void UINavigationManager::SetSelectableActive(Selectable* element) {
  DeferWhileCancelPressed(selectableActive, engine::Ref<Selectable>(element));
}

void UINavigationManager::SetDialogCancelForbidden(bool forbidden) { DeferWhileCancelPressed(dialogCancelForbidden, forbidden); }

bool UINavigationManager::IsDialogCancelForbidden() const {
  // Two independent guards: a lasting flag, and a frame stamp that expires by itself. Suppressed
  // in frame 120, cancel is forbidden in 120 and allowed again in 121 unless the flag is set.
  return dialogCancelForbidden || cancelSuppressedFrame == engine::Time::frameCount();
}

void UINavigationManager::SuppressCancelForCurrentFrame() { cancelSuppressedFrame = engine::Time::frameCount(); }

// ---- Controllers ----

const platform::Controller* UINavigationManager::ChooseController() const {
  if (!inputSystem_) return nullptr;
  if (const platform::Controller* pad =
          ControlRemapWindowExtension::GetFirstAllowedJoystick(inputSystem_->GetPlayer(0)))
    return pad;
  if (CustomPlatformUtils::IsKeybordEnabled()) return &inputSystem_->keyboard();
  return nullptr;
}

void UINavigationManager::RefreshLastActiveController() {
  GameData::RuntimeState& state = GameData::State();
  const platform::Controller* chosen = ChooseController();
  if (chosen && chosen->type() == ControllerType::Joystick) {
    state.lastActiveControllerType = ControllerType::Joystick;
    state.lastActiveControllerJoystickName = chosen->name();
    state.lastActiveControllerJoystickHardwareName = chosen->name();
    return;
  }
  // With no allowed gamepad the type falls to the keyboard if keyboard input is enabled, else to
  // the mouse. The gamepad names are reset with it so they don't describe a device no longer in
  // use.
  state.lastActiveControllerType = chosen ? ControllerType::Keyboard : ControllerType::Mouse;
  state.lastActiveControllerJoystickName.reset();
  state.lastActiveControllerJoystickHardwareName.reset();
}

void UINavigationManager::OnControllerConnected(const platform::ControllerStatusChangedEventArgs& args) {
  // Built-in hardware that reports itself as a gamepad is no gamepad.
  if (args.controllerType == ControllerType::Joystick &&
      ControlRemapWindowExtension::IsJoystickForbidden(args.controllerId))
    return;
  engine::Log::Info(std::string("Controller connected: ") + KindName(args.controllerType), this);
  if (args.controllerType == ControllerType::Joystick) JoystickUIButtonSwapper::ApplySwapIfEnabled();
  const bool combat = InputManager::State().playerControllerCombatMapping;
  if (args.controllerType == ControllerType::Joystick) {
    if (GuiManager::IsInstanceSet() && TomeLocalization::IsLoaded())
      GuiManager::Instance().ShowImportantMessage("controller_connected", GuiManager::Duration::SHORT,
                                                  GuiManager::Priority::NORMAL, true, {});
    // The lookup can come back empty. The type still switches to gamepad then, but the stored
    // names stay as they were.
    const platform::Controller* pad = inputSystem_ ? inputSystem_->FindJoystick(args.controllerId) : nullptr;
    CustomUtils::LogImportantProgramPhase("Controller connected: " + DescribeController(pad));
    GameData::RuntimeState& state = GameData::State();
    // Stored before the dialog picks its initial widget, because the focus setter refuses while
    // the type still says keyboard or mouse.
    state.lastActiveControllerType = ControllerType::Joystick;
    if (pad) {
      state.lastActiveControllerJoystickName = pad->name();
      state.lastActiveControllerJoystickHardwareName = pad->name();
    }
    // Under the combat mapping no menu widget should hold focus, so it is cleared. Otherwise the
    // current dialog chooses where the gamepad starts.
    if (combat) SetEventSystemSelectedObject(nullptr);
    else if (UINavigationDialogParent* dialog = currentNavigationDialog.Get()) dialog->SetInitialSelection();
  } else {
    // Connecting a keyboard or mouse doesn't take over by itself: an allowed gamepad that is still
    // present is chosen first.
    RefreshLastActiveController();
    if (combat) {
      SetEventSystemSelectedObject(nullptr);
    } else {
      ScheduleUpdateAllNavigationNextFrame();
      if (UINavigationDialogParent* dialog = currentNavigationDialog.Get()) dialog->SetInitialSelection();
    }
  }
  if (sceneObject().activeInHierarchy()) StartRoutine(RefreshInputMaps());
  if (args.controllerType == ControllerType::Joystick)
    if (CursorAutoHideController* cursor = cursorAutoHideController.Get()) cursor->ForceHiddenImmediate();
}

engine::Routine UINavigationManager::RefreshInputMaps() {
  // The package re-reads its maps for a new device only when the map set changes: switch to the
  // other set and back, a frame apart.
  co_await engine::NextFrame{};
  // Kept in a local so that the second switch returns to the set in use before the first, whatever
  // the first switch does to this state.
  const bool combat = InputManager::State().playerControllerCombatMapping;
  if (combat) InputManager::EnableUIControllerMap(false);
  else InputManager::EnableCombatControllerMap(false);
  co_await engine::NextFrame{};
  if (combat) InputManager::EnableCombatControllerMap(false);
  else InputManager::EnableUIControllerMap(false);
  if (GuiManager::IsInstanceSet()) GuiManager::Instance().RefreshHUDCanvasScale();
}

void UINavigationManager::OnControllerDisconnected(const platform::ControllerStatusChangedEventArgs& args) {
  engine::Log::Info(std::string("Controller disconnected: ") + KindName(args.controllerType), this);
  if (args.controllerType != ControllerType::Joystick) return;
  // Such a device was ignored when it connected, so its removal must not show a message or open
  // the pause menu either.
  if (ControlRemapWindowExtension::IsForbiddenJoystickName(args.controllerName)) return;
  // Done first, since the steps below depend on the new type. If another allowed gamepad remains,
  // the type stays gamepad and the per-frame update can restore focus after the delayed clear.
  RefreshLastActiveController();
  SetEventSystemSelectedObjectDelayed(nullptr);
  if (GuiManager::IsInstanceSet()) {
    GuiManager& gui = GuiManager::Instance();
    gui.ShowImportantMessage("controller_disconnected", GuiManager::Duration::SHORT, GuiManager::Priority::HIGH, true,
                             {});
    gui.RefreshHUDCanvasScale();
    // A game that is already paused needs no menu, and without the character tabs there is no
    // running screen to open it over.
    if (!GameManager::IsGamePaused() && gui.characterTabs.Get()) OpenPauseMenuOnDisconnect();
  }
  for (platform::ControllerGlyph* glyph : engine::Runtime::Current().FindAll<platform::ControllerGlyph>(false))
    Subscribe(glyph);
  if (CursorAutoHideController* cursor = cursorAutoHideController.Get()) cursor->ForceVisibleFor(0.4f);
}

void UINavigationManager::OpenPauseMenuOnDisconnect() {
  if (openPauseMenuOnDisconnect) {
    openPauseMenuOnDisconnect();
    return;
  }
  if (UISwitchMenu* tabs = GuiManager::Instance().characterTabs.Get()) tabs->ShowIngameMenu();
}

engine::Routine UINavigationManager::RefreshGlyphs() {
  co_await engine::WaitForSecondsRealtime(0.02f);
  if (!subscribers.empty()) {
    const platform::Controller* chosen = ChooseController();
    const ControllerType type = chosen ? chosen->type() : ControllerType::Mouse;
    const int id = chosen ? chosen->id() : -1;
    // Kind and id are compared together, so swapping one gamepad for another is logged too, while
    // repeated refreshes with the same controller stay quiet.
    if (type != lastCachedControllerType || id != lastCachedControllerId) {
      engine::Log::Info(chosen ? "Controller changed: " + chosen->name() + " (" + KindName(type) +
                                     ") ChosenController: " + DescribeController(chosen)
                               : std::string("Controller changed: null"),
                        this);
      lastCachedControllerType = type;
      lastCachedControllerId = id;
    }
    std::vector<engine::Ref<platform::ControllerGlyph>> waiting;
    // The queue is taken over before the glyphs are touched, so a glyph that subscribes or
    // unsubscribes while being shown or hidden can't disturb the loop.
    waiting.swap(subscribers);
    for (const auto& ref : waiting) {
      platform::ControllerGlyph* glyph = ref.Get();
      if (!glyph) continue;
      // A glyph needs a gamepad or keyboard that it isn't told to hide for. With the keyboard
      // chosen, one marked only for hiding under a gamepad is shown, and with no controller all of
      // the queued glyphs are hidden.
      const bool show = chosen && !(type == ControllerType::Joystick && glyph->hideForJoystick) &&
                        !(type == ControllerType::Keyboard && glyph->hideForKeyboard) && type != ControllerType::Mouse;
      glyph->SetShown(show);
    }
  }
  glyphRefreshRunning = false;
}

// ---- Lifecycle ----

void UINavigationManager::InitializeSingleton() {
  isInitialized = false;
  // The input system must be stored before the events are subscribed and the controller is chosen,
  // as both work through this pointer.
  inputSystem_ = &platform::InputSystem::Get();
  input = inputSystem_->GetPlayer(0);
  SubscribeEvents();
  RefreshLastActiveController();
  if (!cursorAutoHideController.Get()) {
    CursorAutoHideController* own = sceneObject().GetComponent<CursorAutoHideController>();
    cursorAutoHideController = own ? own : &sceneObject().AddComponent<CursorAutoHideController>();
  }
  if (sceneObject().activeInHierarchy()) StartRoutine(DelayedInitialization());
}

void UINavigationManager::SubscribeEvents() {
  // Old handlers go first because the tokens are overwritten below. Without this a second call
  // would leave the earlier handlers attached with no token to remove them.
  UnsubscribeEvents();
  connectedToken_ = inputSystem_->ControllerConnectedEvent.Add(
      [this](const platform::ControllerStatusChangedEventArgs& a) { OnControllerConnected(a); }, this);
  disconnectedToken_ = inputSystem_->ControllerDisconnectedEvent.Add(
      [this](const platform::ControllerStatusChangedEventArgs& a) { OnControllerDisconnected(a); }, this);
  if (GameManager::IsInstanceSet()) {
    gameStartedToken_ = GameManager::Instance().OnGameStarted.Add(
        [this](GameManager&) {
          engine::Log::Info("Controller game started", this);
          RefreshLastActiveController();
        },
        this);
    // The game manager may not exist yet, so this records whether the token below belongs to a
    // real subscription.
    subscribedToGameStarted_ = true;
  }
}

void UINavigationManager::UnsubscribeEvents() {
  // The tokens are valid only for the system they came from, so nothing is removed if that system
  // is gone or another has taken its place.
  if (platform::InputSystem* system = platform::InputSystem::Find(); system && system == inputSystem_) {
    system->ControllerConnectedEvent.Remove(connectedToken_);
    system->ControllerDisconnectedEvent.Remove(disconnectedToken_);
  }
  if (subscribedToGameStarted_ && GameManager::IsInstanceSet())
    GameManager::Instance().OnGameStarted.Remove(gameStartedToken_);
  subscribedToGameStarted_ = false;
}

// Until this finishes the manager counts as uninitialised: relink requests are dropped and the
// per-frame update doesn't restore focus.
engine::Routine UINavigationManager::DelayedInitialization() {
  while (!readyToInit) co_await engine::WaitForSeconds(0.1f);
  co_await engine::NextFrame{};  // the end of the frame: the screens of this one are laid out
  allUiElements.clear();
  for (Selectable* w : engine::Runtime::Current().FindAll<Selectable>(true)) allUiElements.emplace_back(w);
  // Widgets of the HUD view stay in the list of all elements but get no menu colours and no state
  // listener.
  for (const auto& ref : allUiElements)
    if (Selectable* w = ref.Get(); w && !IsSelectableOnHUDView(w)) Register(w);
  for (platform::UIInputModule* module : engine::Runtime::Current().FindAll<platform::UIInputModule>(true))
    ReadThroughVirtualSource(*module);
  EventSystem* events = EventSystem::current();
  // With no remembered widget this passes null, which makes the setter fall back to the first
  // visible element.
  if (events && !events->currentSelectedGameObject()) SetCurrentSelection(lastSetCurrentSelection.Get(), false);
  // Must be set before the relink is requested below, or the request would be rejected.
  isInitialized = true;
  RefreshLastActiveController();
  ScheduleUpdateAllNavigationNextFrame();
}

void UINavigationManager::Update() {
  EventSystem* events = EventSystem::current();
  SceneObject* focused = events ? events->currentSelectedGameObject() : nullptr;
  if (isInitialized && IsMenuNavigationPossible() && events && !focused &&
      !InputManager::State().playerControllerCombatMapping && !preventUpdateNavigationInitialSetting) {
    // The last focused widget is tried first, and the dialog's initial selection is used only if
    // that left nothing focused.
    if (Selectable* last = lastSetCurrentSelection.Get()) SetCurrentSelection(last, false);
    if (!events->currentSelectedGameObject())
      if (UINavigationDialogParent* dialog = currentNavigationDialog.Get()) dialog->SetInitialSelection();
  }
  if (CursorAutoHideController* cursor = cursorAutoHideController.Get()) cursor->Tick();
  else CustomPlatformUtils::RefreshCursorVisibility();
  // Read again, because the steps above may have changed the focus since the start of the frame.
  focused = events ? events->currentSelectedGameObject() : nullptr;
  // Input fields are spared so that typing with the keyboard isn't cut off after one frame.
  if (!IsMenuNavigationPossible() && focused && !focused->GetComponent<engine::ui::InputField>())
    SetEventSystemSelectedObject(nullptr);
}

void UINavigationManager::OnDestroy() {
  // The event handlers hold a plain pointer to this manager, so they have to be removed before it
  // goes away.
  UnsubscribeEvents();
  Singleton<UINavigationManager>::OnDestroy();
}

void UINavigationManager::Register(Selectable* widget) {
  engine::ui::ColorBlock& c = widget->colors;
  c.normalColor = normalColor;
  c.highlightedColor = highlightedColor;
  c.pressedColor = pressedColor;
  c.selectedColor = selectedColor;
  c.disabledColor = disabledColor;
  c.colorMultiplier = 1.0f;
  // A tab has a second colour block for its image. Its selected colour is not part of the shared
  // palette and is left as it was.
  if (auto* tab = dynamic_cast<UITab*>(widget)) {
    engine::ui::ColorBlock& image = tab->m_ImageColors;
    image.normalColor = normalColor;
    image.highlightedColor = highlightedColor;
    image.pressedColor = pressedColor;
    image.disabledColor = disabledColor;
    image.colorMultiplier = 1.0f;
  }
  SceneObject& o = widget->sceneObject();
  UINavigationStateChangeListener* listener = o.GetComponent<UINavigationStateChangeListener>();
  // An existing listener is reused, so registering a widget twice doesn't give it two.
  if (!listener) listener = &o.AddComponent<UINavigationStateChangeListener>();
  listener->Initialize(widget);
  // Sliders, scrollbars and fields take the stick and text only in selection mode.
  const bool takesSelection = dynamic_cast<engine::ui::Slider*>(widget) ||
                              dynamic_cast<engine::ui::Scrollbar*>(widget) ||
                              dynamic_cast<engine::ui::InputField*>(widget);
  if (takesSelection && !o.GetComponent<UINavigationSelectable>()) o.AddComponent<UINavigationSelectable>();
  // Removes the handler of an earlier registration by this manager, so one state change doesn't
  // call it several times.
  listener->OnStateChanged.RemoveOwner(this);
  // The widget may outlive this manager (a dialog kept across a scene change): the handler asks
  // whether the manager is still there.
  listener->OnStateChanged.Add(
      [self = engine::Ref<UINavigationManager>(this)] {
        if (UINavigationManager* manager = self.Get()) manager->ScheduleUpdateAllNavigationNextFrame();
      },
      this);
  // Called for its side effect: the widget's dialog is looked up now and stored in the cache for
  // later.
  GetClosestUINavigationInitialSelection(widget);
}

}  // namespace game
