/*
 * Keeps a page of control scheme toggles in step with the stored preference and decides when a new
 * choice takes effect. A toggle event runs into OnControlsSwitch, which either commits the scheme
 * at once or holds it in pendingSchemeEightSelection. PrepareToLeaveControls later commits a held
 * choice and restarts the level, or refuses while the hero fights. Refreshes set the toggles
 * without notification and under isReloading, so they are not taken for a player's choice.
 * Listeners live from OnEnable to OnDisable, and a pending choice outlasts that gap only if
 * keepStateForCustomize was set.
 */
#include "ui/frontend/UIControlsScript.h"

#include <array>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "foundation/DelayedExecutor.h"
#include "player/ControlSchemeInputResolver.h"
#include "player/InputManager.h"
#include "player/PlayerControls.h"
#include "player/PlayerController.h"
#include "session/GameManager.h"
#include "types/CustomScene.h"
#include "ui/framework/ControlSchemeRuntime.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/dialogs/UIIngameMenu.h"

namespace game {

namespace {

bool InScene(const char* name) { return engine::Runtime::Current().GetActiveScene().name() == name; }

// The hero's input wrapper, which holds the scheme the hero plays under; none before it exists.
PlayerControls* HeroControls() {
  if (!CharacterManager::IsInstanceSet()) return nullptr;
  PlayerCharacter* hero = CharacterManager::GetPlayerCharacter();
  PlayerController* controller = hero ? hero->Controller() : nullptr;
  return controller ? controller->controls.Get() : nullptr;
}

// Does not test whether the CharacterManager exists. Both callers ask only after HeroControls has
// returned a hero's controls, which proves that it does.
bool HeroInCombat() {
  const PlayerCharacter* hero = CharacterManager::GetPlayerCharacter();
  return hero && hero->IsInCombat();
}

void ShowHudMessage(const char* key, bool hidePrevious) {
  if (GuiManager* gui = GuiManager::InstanceIfSet())
    gui->ShowImportantMessage(key, GuiManager::Duration::NORMAL, GuiManager::Priority::HIGH, hidePrevious, {});
}

void RemoveHudMessage(const char* key) {
  if (GuiManager* gui = GuiManager::InstanceIfSet()) gui->RemoveImportantMessage(key);
}

// Sets a flag for a scope and puts the old value back, also when the scope fails.
class FlagScope {
 public:
  // The value to put back is passed in rather than read here. OnEnable passes false to clear the
  // flag whatever it held; the other callers pass its current value, so a nested scope does not
  // end the outer one early.
  FlagScope(bool& flag, bool restored) : flag_(flag), restored_(restored) { flag_ = true; }
  ~FlagScope() { flag_ = restored_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  // A reference, so the flag must outlive the scope.
  bool& flag_;
  bool restored_;
};

}  // namespace

engine::ui::Toggle* UIControlsScript::ToggleOf(ControlScheme scheme) const {
  switch (scheme) {
    case ControlScheme::BUTTONS_STRAFING_LEFT: return splitButtonControls.Get();
    case ControlScheme::BUTTONS_STRAFING_BOTTOM: return strafingBottomControls.Get();
    case ControlScheme::BUTTONS_STRAFING_TOP: return strafingTopControls.Get();
    case ControlScheme::BUTTONS_STRAFING_RIGHT: return simpleControls.Get();
    case ControlScheme::JOYSTICK_STRAFING_LEFT: return splitJoystickControls.Get();
    case ControlScheme::JOYSTICK_STRAFING_RIGHT: return simpleJoystickControls.Get();
    case ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE: return joystickMovementLeftFreeControls.Get();
    default: return nullptr;  // scheme 7 has no toggle
  }
}

// A pending choice wins over the stored preference, so the page shows what the player picked last
// although nothing is committed yet.
ControlScheme UIControlsScript::SelectedScheme() const {
  return pendingSchemeEightSelection ? *pendingSchemeEightSelection : ControlSchemeRuntime::ResolvePreferred();
}

std::optional<std::string> UIControlsScript::GetSchemeLabel(ControlScheme scheme) const {
  const engine::ui::Toggle* toggle = ToggleOf(scheme);
  if (!toggle) return std::nullopt;
  const engine::ui::Text* label = toggle->GetComponentInChildren<engine::ui::Text>(true);
  if (!label || label->text.empty()) return std::nullopt;
  return label->text;
}

// Switches the others off first. For a scheme without a toggle, such as 7, nothing is switched on
// afterwards.
void UIControlsScript::SetToggles(ControlScheme scheme) {
  for (ControlScheme each : ControlSchemeInputResolver::settingsSelectionOrder)
    if (engine::ui::Toggle* toggle = ToggleOf(each); toggle && each != scheme) toggle->SetIsOnWithoutNotify(false);
  if (engine::ui::Toggle* toggle = ToggleOf(scheme)) toggle->SetIsOnWithoutNotify(true);
}

void UIControlsScript::Reload() {
  SetToggles(SelectedScheme());
  // The free-movement toggle is hidden in builds that do not offer those schemes.
  if (engine::ui::Toggle* free = joystickMovementLeftFreeControls.Get())
    free->sceneObject().SetActive(ControlSchemeInputResolver::AreFreeMovementSchemesEnabledInCurrentBuild());
  ControlScheme active{}, preferred{};
  if (ControlSchemeRuntime::PreferredDiffersFromActive(active, preferred)) ShowHudMessage(NextRunMessageKey, false);
}

void UIControlsScript::OnEnable() {
  // Stays false until the toggles show the current scheme and have their listeners, so
  // OnControlsSwitch ignores events raised in between.
  initialized = false;
  if (keepStateForCustomize) {
    keepStateForCustomize = false;  // back from the layout editor: the pending choice stays
  } else {
    // An ordinary opening starts clean: a choice left pending by an earlier visit is forgotten
    // here, not in OnDisable.
    schemeChangedDuringWindow = false;
    pendingSchemeEightSelection.reset();
  }
  {
    FlagScope reloading(isReloading, false);
    Reload();
  }
  for (ControlScheme scheme : ControlSchemeInputResolver::settingsSelectionOrder)
    if (engine::ui::Toggle* toggle = ToggleOf(scheme))
      toggle->onValueChanged.Add([this](bool on) { OnControlsSwitch(on); }, this);
  initialized = true;
  // The service can raise its event independently of this page, so the handler holds a checked
  // reference instead of a bare pointer.
  engine::Ref<UIControlsScript> self(this);
  restoredToken_ = ControlSettingsService::Instance().ChangedExternally.Add(
      [self](const ControlSettingsService::ReconcileResult& result) {
        if (UIControlsScript* page = self.Get()) page->OnSettingsRestored(result);
      });
}

// Takes the restart message down but leaves the pending choice itself for the next OnEnable to
// keep or drop. Clearing exitPrepared lets the next visit be prepared afresh.
void UIControlsScript::OnDisable() {
  if (pendingSchemeEightSelection) RemoveHudMessage(RestartMessageKey);
  exitPrepared = false;
  for (ControlScheme scheme : ControlSchemeInputResolver::settingsSelectionOrder)
    if (engine::ui::Toggle* toggle = ToggleOf(scheme)) toggle->onValueChanged.RemoveOwner(this);
  // During shutdown the service may already be gone, and then there is nothing to unregister from.
  if (ControlSettingsService::IsInstanceSet() && restoredToken_)
    ControlSettingsService::Instance().ChangedExternally.Remove(restoredToken_);
  restoredToken_ = 0;
}

void UIControlsScript::OnSettingsRestored(const ControlSettingsService::ReconcileResult& result) {
  // A choice the player has made but not yet applied is not overwritten by a scheme change from
  // outside.
  if (!result.schemeChanged || pendingSchemeEightSelection) return;
  FlagScope reloading(isReloading, isReloading);
  Reload();
}

// Holds whichever scheme waits for the restart, not just 8: a hero playing under 8 who picks 2 has
// 2 pending. Picking another scheme replaces the value without showing the message twice.
void UIControlsScript::SetPending(ControlScheme scheme) {
  const bool wasPending = pendingSchemeEightSelection.has_value();
  pendingSchemeEightSelection = scheme;
  schemeChangedDuringWindow = true;
  if (!wasPending) ShowHudMessage(RestartMessageKey, false);
}

void UIControlsScript::DropPending() {
  if (!pendingSchemeEightSelection) return;
  RemoveHudMessage(RestartMessageKey);
  pendingSchemeEightSelection.reset();
}

void UIControlsScript::OnControlsSwitch(bool isOn) {
  // Switching within a group also reports the toggle that went off; only the one that went on
  // carries a choice.
  if (!isOn || !initialized || isReloading) return;
  // Entry i belongs to settingsSelectionOrder[i]; the resolver depends on that order. A missing
  // toggle counts as not selected.
  std::array<bool, ControlSchemeInputResolver::settingsSelectionOrder.size()> selected{};
  for (std::size_t i = 0; i < selected.size(); ++i) {
    const engine::ui::Toggle* toggle = ToggleOf(ControlSchemeInputResolver::settingsSelectionOrder[i]);
    selected[i] = toggle && toggle->isOn();
  }
  ControlScheme choice{};
  if (!ControlSchemeInputResolver::TryResolveSettingsSelection(
          selected.data(), selected.size(), ControlSchemeInputResolver::AreFreeMovementSchemesEnabledInCurrentBuild(),
          choice))
    return;

  const bool inGameplay = InScene(CustomScene::GAME_MAIN);
  PlayerControls* hero = inGameplay ? HeroControls() : nullptr;
  constexpr ControlScheme kFree = ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
  // With the hero under 2, picking 5 skips this branch and applies at once, while picking 8 enters
  // it. Picking the scheme the hero already plays under also skips it, which is how a pending
  // choice is taken back.
  if (hero && hero->controlScheme != choice && (hero->controlScheme == kFree || choice == kFree)) {
    // Scheme eight cannot be switched inside a running level: it waits for the restart.
    if (HeroInCombat()) {
      // The refused toggle is already on, so the page is set back to the last valid selection.
      FlagScope reloading(isReloading, isReloading);
      SetToggles(SelectedScheme());
      ShowCombatWarning();
    } else {
      SetPending(choice);
    }
    return;
  }

  // The new choice replaces any pending one. A hero under 8 who picked 2 and then 8 again ends
  // here: the restart message goes and 8 is committed.
  DropPending();
  ControlSettingsService::Instance().CommitScheme(static_cast<std::int32_t>(choice));
  if (inGameplay) {
    if (!hero || hero->controlScheme == choice) return;
    schemeChangedDuringWindow = true;
    ControlSchemeRuntime::SetActive(choice);
    ScheduleInputManagerReload();
  } else if (!InScene(CustomScene::UI_MENU)) {
    ScheduleInputManagerReload();
  }
}

// Several switches in a row share one reload, because the flag blocks further requests until the
// scheduled one has run. The reload goes through the executor rather than running inside the
// toggle's event.
void UIControlsScript::ScheduleInputManagerReload() {
  if (!reloadInputManager || !InputManager::IsInstanceSet() || inputManagerReloadPending) return;
  inputManagerReloadPending = true;
  engine::Ref<UIControlsScript> self(this);
  DelayedExecutor::Run(
      [self] {
        if (UIControlsScript* page = self.Get()) page->ApplyPendingInputManagerReload();
      },
      0.0f);
}

void UIControlsScript::ApplyPendingInputManagerReload() {
  // Cleared before the reload, so a request made while it runs can be scheduled again.
  inputManagerReloadPending = false;
  if (InputManager* input = InputManager::InstanceIfSet()) input->ReloadSimplifiedControls(false);
}

void UIControlsScript::ShowCombatWarning() { ShowHudMessage(CombatWarningKey, true); }

// A repeated call answers Continue until OnDisable clears exitPrepared. Blocked leaves that flag
// unset, so leaving can be tried again after the fight. With the hero under 2, 8 pending and no
// combat, 8 is committed, the session finished, the camera hint requested and the level restarted.
UIControlsScript::ExitResult UIControlsScript::PrepareToLeaveControls() {
  if (exitPrepared) return ExitResult::Continue;
  PlayerControls* hero = nullptr;
  if (schemeChangedDuringWindow && pendingSchemeEightSelection && GameManager::IsInstanceSet() &&
      InScene(CustomScene::GAME_MAIN))
    hero = HeroControls();
  if (hero && hero->controlScheme != *pendingSchemeEightSelection) {
    if (HeroInCombat()) {
      ShowCombatWarning();
      return ExitResult::Blocked;
    }
    // Copied before the restart, so the steps below do not depend on the page's state.
    const ControlScheme choice = *pendingSchemeEightSelection;
    ControlSettingsService& settings = ControlSettingsService::Instance();
    settings.CommitScheme(static_cast<std::int32_t>(choice));
    settings.FinishSession("SCHEME_RESTART");
    exitPrepared = true;
    // Only a change from a grid scheme to 8 asks for the camera hint; going from 8 to 2 does not.
    if (ControlSchemeInputResolver::IsGridScheme(hero->controlScheme) && choice == ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE)
      ControlSchemeRuntime::RequestCameraHintAfterRestart();
    GameManager::Instance().Restart();
    return ExitResult::Restarting;
  }
  exitPrepared = true;
  return ExitResult::Continue;
}

void UIControlsScript::CloseControlsWindowAndShowMenu() {
  // Blocked keeps the page open. Restarting returns too, since that path has already finished the
  // settings session under its own reason.
  if (PrepareToLeaveControls() != ExitResult::Continue) return;
  ControlSettingsService::Instance().FinishSession("CONTROLS_CLOSED");
  if (engine::SceneObject* window = controlsWindow.Get()) window->SetActive(false);
  if (UIIngameMenu* menu = menuController.Get()) menu->EnableMenu();
}

void ControlSchemeDiagramSelector::OnPointerClick(engine::ui::PointerEventData* /*eventData*/) {
  engine::ui::Toggle* toggle = schemeToggle.Get();
  // Uses the notifying setter, so a click on the picture takes the same path as one on the toggle.
  // A toggle that is hidden or not interactable cannot be chosen this way.
  if (toggle && toggle->IsInteractable() && toggle->sceneObject().activeInHierarchy()) toggle->SetIsOn(true);
}

}  // namespace game
