/*
 * Switches between the settings pages by hiding one window and showing another, with a stack of
 * return entries for the way back. Opening settings starts a session whose bottom entry is the
 * caller; each child page pushes the page it was opened from. Back lets the open page finish or
 * refuse, pops one entry and shows its window, and ends the session when that entry holds no
 * window or the game menu. The open page is not stored but read from which window is active.
 */
#include "ui/frontend/SettingsWindowFlow.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "ui/framework/ControlSettingsService.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/frontend/ActionMappingDialog.h"
#include "ui/frontend/SettingsSeams.h"
#include "ui/frontend/UIControlsScript.h"
#include "ui/frontend/UISettingsScript.h"

namespace game {

namespace {

void SuppressCancel() {
  if (UINavigationManager::IsInstanceSet()) UINavigationManager::Instance().SuppressCancelForCurrentFrame();
}

void FinishControlSettingsSession(const std::string& reason) {
  if (ControlSettingsService::IsInstanceSet()) ControlSettingsService::Instance().FinishSession(reason);
}

UISettingsScript* SettingsPage(const engine::Ref<engine::SceneObject>& window) {
  return window ? window->GetComponent<UISettingsScript>() : nullptr;
}

UIControlsScript* ControlsPage(const engine::Ref<engine::SceneObject>& window) {
  return window ? window->GetComponent<UIControlsScript>() : nullptr;
}

ActionMappingDialog* MappingPage(const engine::Ref<engine::SceneObject>& window) {
  return window ? window->GetComponent<ActionMappingDialog>() : nullptr;
}

bool Shown(const engine::Ref<engine::SceneObject>& window) { return window && window->activeSelf(); }

// A missing controls component lets the page go.
bool ControlsMayBeLeft(UIControlsScript* page) {
  // On any other result the callers stop before they change the history or switch windows.
  return !page || page->PrepareToLeaveControls() == UIControlsScript::ExitResult::Continue;
}

}  // namespace

void SettingsWindowFlow::BeginSession(engine::SceneObject* caller) {
  // Opening again during a session keeps the existing history, so the first caller is not lost.
  if (sessionOpen) return;
  sessionOpen = true;
  returnHistory.clear();
  PushCaller(caller);
}

void SettingsWindowFlow::Show(engine::SceneObject* window) {
  if (!window) return;
  // All four are hidden first because CurrentWindow reports the first active one it finds.
  for (auto* page : {&settingsWindow, &controlsWindow, &actionMappingWindow, &customizeLayoutWindow})
    if (*page) (*page)->SetActive(false);
  window->SetActive(true);
}

void SettingsWindowFlow::PushCaller(engine::SceneObject* caller) {
  ReturnEntry entry;
  entry.window = caller;
  // The focus must be read while the caller is still shown, so callers push before they hide
  // anything. With nothing focused the entry keeps an empty selection, which FocusRemembered
  // ignores.
  if (engine::ui::EventSystem* events = engine::ui::EventSystem::current())
    if (engine::SceneObject* selected = events->currentSelectedGameObject())
      entry.selection = selected->GetComponent<engine::ui::Selectable>();
  returnHistory.push_back(entry);
}

engine::SceneObject* SettingsWindowFlow::CurrentWindow() const {
  for (auto* page : {&settingsWindow, &controlsWindow, &actionMappingWindow, &customizeLayoutWindow})
    if (Shown(*page)) return page->Get();
  return nullptr;
}

void SettingsWindowFlow::OpenSettingsFromMainMenu() {
  BeginSession(nullptr);
  if (!settingsWindow) return;
  // The page cannot appear under an inactive parent, so the parent is activated first.
  if (engine::Transform* parent = settingsWindow->transform().parent()) parent->sceneObject().SetActive(true);
  Show(settingsWindow.Get());
}

void SettingsWindowFlow::OpenSettingsFromGameMenu() {
  BeginSession(mainMenuWindow.Get());
  if (mainMenuWindow) mainMenuWindow->SetActive(false);
  Show(settingsWindow.Get());
}

void SettingsWindowFlow::SwitchPage(engine::SceneObject* from, engine::SceneObject* to) {
  // Activating or hiding a window can run its components' own code; while the flag is set,
  // OpenChild and both ways back refuse to start a second switch.
  transitioning = true;
  if (from) from->SetActive(false);
  if (to) to->SetActive(true);
  transitioning = false;
}

void SettingsWindowFlow::OpenChild(engine::SceneObject* destination) {
  engine::SceneObject* current = CurrentWindow();
  if (transitioning || !destination || !current) return;
  if (current == controlsWindow.Get()) {
    UIControlsScript* controls = ControlsPage(controlsWindow);
    if (destination == customizeLayoutWindow.Get()) {
      // Going to the layout editor is not treated as leaving the controls page: its exit check is
      // skipped and it is told to keep its state.
      if (controls) controls->SetKeepStateForCustomize(true);
    } else if (!ControlsMayBeLeft(controls)) {
      return;
    }
  }
  if (current == settingsWindow.Get()) CaptureSettingsDraft();
  // From the main menu through settings to controls the history is {none, settings}: one Back pops
  // settings and shows it, the next pops the empty entry and closes.
  PushCaller(current);
  SwitchPage(current, destination);
  SuppressCancel();
}

bool SettingsWindowFlow::EnterBack() {
  // A call refused here does not record the frame, so it does not use up that frame's one Back.
  if (transitioning) return false;
  const int frame = engine::Time::frameCount();
  if (frame == lastBackFrame) return false;  // a key and a button in the same frame act once
  lastBackFrame = frame;
  return true;
}

void SettingsWindowFlow::FocusRemembered(const ReturnEntry& entry) {
  engine::ui::Selectable* control = entry.selection.Get();
  // A control that has gone, is hidden or is disabled since it was remembered is skipped and the
  // focus is left alone.
  if (!control || !control->sceneObject().activeInHierarchy() || !control->IsInteractable()) return;
  if (UINavigationManager::IsInstanceSet()) UINavigationManager::Instance().SetCurrentSelection(control, false);
}

void SettingsWindowFlow::Back() {
  if (!EnterBack()) return;
  engine::SceneObject* current = CurrentWindow();
  // A refusal leaves the history as it was, so a Back in a later frame tries the same step again.
  if (!current || !FinishCurrentPage(current)) return;

  ReturnEntry entry;
  // An empty history leaves the entry without a window, which closes settings below.
  if (!returnHistory.empty()) {
    entry = returnHistory.back();
    returnHistory.pop_back();
  }
  engine::SceneObject* target = entry.window.Get();
  SwitchPage(current, target);
  if (target && target == settingsWindow.Get()) RestoreSettingsDraft();
  if (!target || target == mainMenuWindow.Get()) {
    // The session is cleared before the event is raised, so a listener that opens settings again
    // starts a fresh one.
    sessionOpen = false;
    returnHistory.clear();
    FinishControlSettingsSession("SETTINGS_BACK");
    onSettingsClosed.Raise();
  } else {
    FocusRemembered(entry);
  }
  SuppressCancel();
}

bool SettingsWindowFlow::FinishCurrentPage(engine::SceneObject* current) {
  if (current == actionMappingWindow.Get()) {
    ActionMappingDialog* mapping = MappingPage(actionMappingWindow);
    return !mapping || mapping->CloseForNavigation();
  }
  if (current == controlsWindow.Get()) return ControlsMayBeLeft(ControlsPage(controlsWindow));
  if (current == customizeLayoutWindow.Get()) {
    CommitLayoutEditor();
  } else if (current == settingsWindow.Get()) {
    if (UISettingsScript* page = SettingsPage(settingsWindow)) page->ApplyChanges();
  }
  return true;
}

bool SettingsWindowFlow::CommitLayoutEditor() {
  engine::SceneObject* editor = customizeLayoutWindow.Get();
  return !editor || SettingsSeams::Get().layoutEditor->CommitForClose(*editor);
}

void SettingsWindowFlow::PrepareCustomizeWindow() {
  engine::SceneObject* editor = customizeLayoutWindow.Get();
  UIControlsScript* controls = ControlsPage(controlsWindow);
  if (!editor || !controls) return;
  const ControlScheme scheme = controls->SelectedScheme();
  // A scheme without a label reaches the editor with an empty name.
  SettingsSeams::Get().layoutEditor->Prepare(*editor, scheme, controls->GetSchemeLabel(scheme).value_or(""));
}

void SettingsWindowFlow::BackFromClosedActionMapping() {
  // FinishCurrentPage is not called here, so the mapping dialog is not asked to close. EnterBack
  // records the frame, so a Back in the same frame does nothing more.
  if (!EnterBack() || returnHistory.empty()) return;
  const ReturnEntry entry = returnHistory.back();
  returnHistory.pop_back();
  if (!entry.window) return;
  SwitchPage(actionMappingWindow.Get(), entry.window.Get());
  FocusRemembered(entry);
  SuppressCancel();
}

void SettingsWindowFlow::ResetFlow() {
  // The editor's layout is committed while its window is still active; the window is hidden last.
  if (Shown(customizeLayoutWindow)) CommitLayoutEditor();
  if (UIControlsScript* controls = ControlsPage(controlsWindow)) controls->SetKeepStateForCustomize(false);
  if (sessionOpen) FinishControlSettingsSession("SETTINGS_FLOW_RESET");
  transitioning = false;
  sessionOpen = false;
  returnHistory.clear();
  if (Shown(customizeLayoutWindow)) customizeLayoutWindow->SetActive(false);
}

bool SettingsWindowFlow::PrepareForMenuClose() {
  // Without a session there is nothing to finish, and the menu may close. False means a page
  // refused and the session goes on.
  if (!sessionOpen) return true;
  engine::SceneObject* current = CurrentWindow();
  if (current && current == controlsWindow.Get()) {
    if (!ControlsMayBeLeft(ControlsPage(controlsWindow))) return false;
  } else if (current && current == actionMappingWindow.Get()) {
    if (ActionMappingDialog* mapping = MappingPage(actionMappingWindow); mapping && !mapping->CloseForNavigation())
      return false;
  } else if (current && current == customizeLayoutWindow.Get()) {
    CommitLayoutEditor();
    // OpenChild skipped the controls page's exit check on the way to the editor, so it is made
    // here. The keep-state mark is dropped only once the page agrees; a refusal leaves the editor
    // shown.
    UIControlsScript* controls = ControlsPage(controlsWindow);
    if (!ControlsMayBeLeft(controls)) return false;
    if (controls) controls->SetKeepStateForCustomize(false);
    customizeLayoutWindow->SetActive(false);
  } else if (current && current == settingsWindow.Get()) {
    if (UISettingsScript* page = SettingsPage(settingsWindow)) page->ApplyChanges();
  }
  FinishControlSettingsSession("SETTINGS_MENU_CLOSE");
  return true;
}

void SettingsWindowFlow::CaptureSettingsDraft() {
  if (UISettingsScript* page = SettingsPage(settingsWindow)) page->CaptureDisplayDraft();
}

void SettingsWindowFlow::RestoreSettingsDraft() {
  if (UISettingsScript* page = SettingsPage(settingsWindow)) page->RestoreDisplayDraft();
}

void SettingsWindowLink::Awake() {
  // A flow assigned beforehand is kept. If none is found either, the link's calls do nothing,
  // since each tests the reference.
  if (flow) return;
  std::vector<SettingsWindowFlow*> flows = engine::Runtime::Current().FindAll<SettingsWindowFlow>(true);
  if (!flows.empty()) flow = flows.front();
}

}  // namespace game
