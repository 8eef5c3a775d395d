#pragma once
// The controls page of the settings flow: one toggle per touch control scheme. The choice is
// stored as the control settings' "scheme" record. In the main menu it only becomes the
// preference; in the gameplay scene a switch between two grid schemes applies at once, while a
// switch to or from scheme eight waits as a pending choice and restarts the level when the page
// is left (refused while the hero fights).
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "types/ControlScheme.h"
#include "ui/framework/ControlSettingsService.h"

namespace game {

class UIIngameMenu;

class UIControlsScript : public engine::Component {
 public:
  static constexpr const char* CombatWarningKey = "main__info_panel__no_combat";
  static constexpr const char* NextRunMessageKey = "main__info_panel__control_scheme_next_run";
  static constexpr const char* RestartMessageKey = "main__info_panel__control_scheme_restart";

  enum class ExitResult { Continue = 0, Blocked = 1, Restarting = 2 };

  engine::Ref<engine::ui::Toggle> simpleControls;              // scheme 4
  engine::Ref<engine::ui::Toggle> strafingBottomControls;      // scheme 2
  engine::Ref<engine::ui::Toggle> strafingTopControls;         // scheme 3
  engine::Ref<engine::ui::Toggle> splitButtonControls;         // scheme 1
  engine::Ref<engine::ui::Toggle> splitJoystickControls;       // scheme 5
  engine::Ref<engine::ui::Toggle> simpleJoystickControls;      // scheme 6
  engine::Ref<engine::ui::Toggle> joystickMovementLeftFreeControls;  // scheme 8, may be absent
  engine::Ref<engine::SceneObject> controlsWindow;
  engine::Ref<UIIngameMenu> menuController;

  bool reloadInputManager = true;
  bool initialized = false;
  bool isReloading = false;
  bool inputManagerReloadPending = false;
  bool schemeChangedDuringWindow = false;
  std::optional<ControlScheme> pendingSchemeEightSelection;
  bool exitPrepared = false;
  bool keepStateForCustomize = false;

  ControlScheme SelectedScheme() const;
  // The first label under the scheme's toggle; none for scheme 7, a missing toggle or an empty label.
  std::optional<std::string> GetSchemeLabel(ControlScheme scheme) const;
  void OnControlsSwitch(bool isOn);
  ExitResult PrepareToLeaveControls();
  void SetKeepStateForCustomize(bool keep) { keepStateForCustomize = keep; }
  void ShowCombatWarning();
  void ScheduleInputManagerReload();
  void ApplyPendingInputManagerReload();
  void OnSettingsRestored(const ControlSettingsService::ReconcileResult& result);
  void CloseControlsWindowAndShowMenu();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::ui::Toggle* ToggleOf(ControlScheme scheme) const;
  // Exactly the scheme's toggle on, without raising events.
  void SetToggles(ControlScheme scheme);
  void Reload();
  void SetPending(ControlScheme scheme);
  void DropPending();
  long long restoredToken_ = 0;
};

// A scheme's picture: a click on it switches its toggle on.
class ControlSchemeDiagramSelector : public engine::Component, public engine::ui::IPointerClickHandler {
 public:
  engine::Ref<engine::ui::Toggle> schemeToggle;
  void SetSchemeToggle(engine::ui::Toggle* toggle) { schemeToggle = toggle; }
  void OnPointerClick(engine::ui::PointerEventData* eventData) override;
};

}  // namespace game
