/*
 * Offers a first-time player two control layouts as a pair of toggles and turns the choice into a
 * stored scheme before the character is created. ShouldShowNow gates the window and Open puts it
 * in place of the creation window. Confirm commits the scheme, marks the question as asked and
 * finishes the creation, while Close returns to the creation window. Open switches the creation
 * window's back key off, and a delayed routine started by Close switches it on again.
 */
#include "ui/frontend/UIChooseControlsWindow.h"

#include "foundation/CustomUtils.h"
#include "online/services/CustomAnalyticsSender.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/scheduler/Scheduler.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"
#include "ui/framework/ControlSchemeRuntime.h"
#include "ui/framework/ControlSettingsService.h"
#include "ui/frontend/UINewCharacter.h"

namespace game {

namespace {
constexpr const char* SCHEME_RECORD = "scheme";
}

// Each test can only veto the window. An absent remote configuration does not veto it, while an
// existing scheme record does, even if the shown flag was never saved.
bool UIChooseControlsWindow::ShouldShowNow(bool saveFilesPresent) const {
  if (AutoTestVirtualActions::IsEnabled()) return false;
  RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet();
  if (remote && !remote->GetChooseControlsWindowEnabled()) return false;
  if (saveFilesPresent) return false;
  if (GamePrefs::LoadBool(GamePrefKey::CHOOSE_CONTROLS_WINDOW_SHOWN, false)) return false;
  return !ControlSettingsService::Instance().HasRecord(SCHEME_RECORD);
}

void UIChooseControlsWindow::Open() {
  if (UINewCharacter* creation = newCharacter.Get()) {
    HideNameKeyboard(creation->characterNameObject.Get());
    if (engine::Component* back = creation->backEscapeKeybind.Get()) back->SetEnabled(false);
    CustomUtils::Deactivate(creation->newCharacterWindow.Get());
  }
  CustomUtils::Activate(windowRoot.Get());
  // Preferred scheme 3 preselects old school; 7 or 8 lies outside the grid range and preselects
  // modern. The toggles are set without notification, so the borders need the explicit
  // OnSelectionChanged call below.
  const bool grid = IsGridScheme(static_cast<int>(ControlSchemeRuntime::ResolvePreferred()));
  if (engine::ui::Toggle* oldSchool = oldSchoolToggle.Get()) oldSchool->SetIsOnWithoutNotify(grid);
  if (engine::ui::Toggle* modern = modernToggle.Get()) modern->SetIsOnWithoutNotify(!grid);
  OnSelectionChanged();
}

void UIChooseControlsWindow::SelectModern() {
  if (engine::ui::Toggle* modern = modernToggle.Get()) modern->SetIsOn(true);
  // The toggles form one group: switching one on switches the other off.
  if (engine::ui::Toggle* oldSchool = oldSchoolToggle.Get()) oldSchool->SetIsOn(false);
}

void UIChooseControlsWindow::SelectOldSchool() {
  if (engine::ui::Toggle* oldSchool = oldSchoolToggle.Get()) oldSchool->SetIsOn(true);
  if (engine::ui::Toggle* modern = modernToggle.Get()) modern->SetIsOn(false);
}

void UIChooseControlsWindow::OnSelectionChanged() {
  const auto tint = [this](engine::Ref<engine::ui::Image>& border, const engine::Ref<engine::ui::Toggle>& toggle) {
    // A missing border is skipped; a missing toggle counts as off and gives the normal colour.
    if (engine::ui::Image* image = border.Get())
      image->color = toggle && toggle->isOn() ? selectedBorderColor : normalBorderColor;
  };
  tint(modernBorder, modernToggle);
  tint(oldSchoolBorder, oldSchoolToggle);
}

void UIChooseControlsWindow::Confirm() {
  const ControlScheme preferred = ControlSchemeRuntime::ResolvePreferred();
  const bool oldSchool = oldSchoolToggle && oldSchoolToggle->isOn();
  // Old school keeps a preferred grid scheme: 3 stays 3, while 8 becomes 2. Modern gives 8
  // whatever was preferred.
  const ControlScheme chosen = ResolveScheme(!oldSchool, preferred);
  ControlSettingsService& settings = ControlSettingsService::Instance();
  // Accepting the preselected choice changes nothing, so the missing record is tested as well;
  // otherwise the answer would not be stored.
  if (chosen != preferred || !settings.HasRecord(SCHEME_RECORD)) settings.CommitScheme(static_cast<std::int32_t>(chosen));
  settings.FinishSession("CHOOSE_CONTROLS");
  CustomAnalyticsSender::SendChooseControls(!oldSchool);
  // Saved before the creation is tried: if FinishCreate fails, the player returns to the creation
  // window and ShouldShowNow does not ask again.
  GamePrefs::SaveBool(GamePrefKey::CHOOSE_CONTROLS_WINDOW_SHOWN, true);
  if (UINewCharacter* creation = newCharacter.Get()) {
    if (!creation->FinishCreate()) {
      Close();
      return;
    }
    // The skip fade covers the window until the loading screen replaces the scene.
    if (creation->IsSkippingTutorial()) return;
  }
  CustomUtils::Deactivate(windowRoot.Get());
}

void UIChooseControlsWindow::Close() {
  CustomUtils::Deactivate(windowRoot.Get());
  if (UINewCharacter* creation = newCharacter.Get()) CustomUtils::Activate(creation->newCharacterWindow.Get());
  // On the scheduler, not on this window: a hidden window's own routines do not run.
  platform::Scheduler::Run(EnableBackKeyLater(engine::Ref<UIChooseControlsWindow>(this)), platform::Segment::SlowUpdate);
}

// Static and holding a reference, because the window may be gone by the time the waits end.
engine::Routine UIChooseControlsWindow::EnableBackKeyLater(engine::Ref<UIChooseControlsWindow> window) {
  co_await engine::WaitForSecondsRealtime(BACK_KEY_DELAY_SECONDS);
  co_await engine::NextFrame{};
  UIChooseControlsWindow* self = window.Get();
  // If the window was opened again during the wait, the back key must stay off for it.
  if (!self || self->IsShown()) co_return;
  if (UINewCharacter* creation = self->newCharacter.Get())
    if (engine::Component* back = creation->backEscapeKeybind.Get()) back->SetEnabled(true);
}

}  // namespace game
