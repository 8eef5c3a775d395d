#pragma once
// The settings pages (general settings, controls, action mapping, layout editor) shown one at a
// time. Back returns to the page and focused control each was opened from, and everything between
// opening the first page and leaving the last is one control-settings session, finished with the
// reason it ended so changed control settings are uploaded once.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Selectable.h"

namespace game {

class SettingsWindowFlow : public engine::Component {
 public:
  struct ReturnEntry {
    engine::Ref<engine::SceneObject> window;   // may be none
    engine::Ref<engine::ui::Selectable> selection;  // the focused control there, or none
  };

  engine::Ref<engine::SceneObject> settingsWindow, controlsWindow, actionMappingWindow, customizeLayoutWindow;
  engine::Ref<engine::SceneObject> mainMenuWindow;  // the in-game menu page; none in the main menu
  engine::Event<> onSettingsClosed;

  std::vector<ReturnEntry> returnHistory;
  bool transitioning = false;
  bool sessionOpen = false;
  int lastBackFrame = -1;

  void OpenSettingsFromMainMenu();
  void OpenSettingsFromGameMenu();
  void OpenControls() { OpenChild(controlsWindow.Get()); }
  void OpenActionMapping() { OpenChild(actionMappingWindow.Get()); }
  void OpenCustomizeLayout() {
    PrepareCustomizeWindow();
    OpenChild(customizeLayoutWindow.Get());
  }
  void Back();
  void BackFromClosedActionMapping();
  void ResetFlow();
  bool PrepareForMenuClose();

  void BeginSession(engine::SceneObject* caller);
  void Show(engine::SceneObject* window);
  void PushCaller(engine::SceneObject* caller);
  engine::SceneObject* CurrentWindow() const;
  void OpenChild(engine::SceneObject* destination);
  // Gives the layout editor the scheme selected on the controls page and its display name.
  void PrepareCustomizeWindow();
  void CaptureSettingsDraft();
  void RestoreSettingsDraft();

 private:
  // Back once per engine frame and never inside a page switch; records the frame.
  bool EnterBack();
  // The open page's own finishing step before it is left; false when the page refuses.
  bool FinishCurrentPage(engine::SceneObject* current);
  bool CommitLayoutEditor();
  void FocusRemembered(const ReturnEntry& entry);
  void SwitchPage(engine::SceneObject* from, engine::SceneObject* to);
  void EndSession(const std::string& reason);
};

// What the buttons and input events inside the pages use to reach the flow.
class SettingsWindowLink : public engine::Component {
 public:
  engine::Ref<SettingsWindowFlow> flow;  // found in the loaded scenes when unset at creation

  void OpenControls() {
    if (flow) flow->OpenControls();
  }
  void OpenActionMapping() {
    if (flow) flow->OpenActionMapping();
  }
  void OpenCustomizeLayout() {
    if (flow) flow->OpenCustomizeLayout();
  }
  void Back() {
    if (flow) flow->Back();
  }
  template <class EventData>
  void Back(const EventData& /*eventData*/) {
    Back();
  }

 protected:
  void Awake() override;
};

}  // namespace game
