/*
 * Decides which input maps are live, answers submit and cancel queries, and fits the HUD to the
 * active control scheme. A map switch goes through one shared runtime state that remembers the
 * last set, so repeated requests do nothing. A scheme reload shows one HUD set, wires its
 * joysticks, lays out the buttons and then informs the controls wrapper, in that order. Each
 * layout records the conditions it was made under, and LateUpdate lays out again when one of them
 * differs.
 */
#include "player/InputManager.h"

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/DelayedExecutor.h"
#include "online/services/CustomAnalyticsSender.h"
#include "platform/input/InputMapping.h"
#include "platform/input/KeyCode.h"
#include "platform/services/DeviceFacts.h"
#include "player/Joystick.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "ui/framework/ControlSchemeRuntime.h"
#include "ui/framework/ControlSettingsService.h"
#include "ui/framework/SettingPosition.h"

namespace game {

namespace {

// ---- Map sets ----

struct MapSet {
  // Stored as lastSetControllerMap, by which a repeated request for the same set is recognised.
  int token;
  const char* label;  // as in the log texts
  bool combat;
  // Indexed by map category id, in the order DesktopBindings uses: 0, 1, 2.
  bool categories[3];  // gameplay, menus, text entry
};

// Each of the three sets enables exactly one category, so gameplay, menu and text-entry bindings
// do not overlap.
constexpr MapSet kUi{InputManager::CONTROLLER_MAP_UI, "UI", false, {false, true, false}};
constexpr MapSet kCombat{InputManager::CONTROLLER_MAP_COMBAT, "Combat", true, {true, false, false}};
constexpr MapSet kUiInput{InputManager::CONTROLLER_MAP_INPUT_UI, "UI Input", false, {false, false, true}};

// Checks the current set again, because a delayed call may arrive after the same set was already
// applied. Two queued requests for one set therefore switch once.
void ApplyNow(const MapSet& set) {
  engine::Log::Info(std::string("Controller Map: ") + set.label + " Enable next internal");
  InputManager::RuntimeState& s = InputManager::State();
  if (s.lastSetControllerMap == set.token) return;
  engine::Log::Info(std::string("Controller Map: ") + set.label + " Enabled");
  s.lastSetControllerMap = set.token;
  // Writes all three categories, also the disabled ones, so nothing of the previous set stays on.
  if (platform::InputSystem* system = platform::InputSystem::Find())
    if (platform::InputPlayer* player = system->GetPlayer(0))
      for (int category = 0; category < 3; ++category) player->SetMapsEnabled(set.categories[category], category);
  s.playerControllerCombatMapping = set.combat;
}

void Switch(const MapSet& set, bool delayed) {
  // The text-entry set logs only once it is known to change.
  const bool logFirst = set.token != InputManager::CONTROLLER_MAP_INPUT_UI;
  if (logFirst) engine::Log::Info(std::string("Controller Map: ") + set.label + " Enable next");
  if (InputManager::State().lastSetControllerMap == set.token) return;
  if (!logFirst) engine::Log::Info(std::string("Controller Map: ") + set.label + " Enable next");
  if (!delayed) {
    ApplyNow(set);
    return;
  }
  // The delayed call keeps this pointer, so the set must outlive the delay. The callers pass the
  // constants above, which last for the whole program; a local set would dangle.
  const MapSet* wanted = &set;
  DelayedExecutor::Run([wanted] { ApplyNow(*wanted); }, 0.1f);
}

// ---- Action queries ----

bool VirtualOn() { return AutoTestVirtualActions::IsEnabled(); }

// True just in the frame of the press (down) or the release (not down), read from the keyboard
// itself rather than through an action.
bool KeyEdge(platform::KeyCode key, bool down) {
  if (VirtualOn()) return false;  // automated play presses actions, not hardware keys
  platform::InputSystem* system = platform::InputSystem::Find();
  if (!system) return false;
  const platform::Controller& keyboard = system->keyboard();
  return down ? keyboard.GetButtonDownById(platform::KeyId(key)) : keyboard.GetButtonUpById(platform::KeyId(key));
}

// Automated play replaces the player's input completely, so input may be null then. Otherwise a
// null input counts as no press.
bool ActionEdge(const platform::InputPlayer* input, const char* action, bool down) {
  if (VirtualOn()) return down ? AutoTestVirtualActions::GetButtonDown(action) : AutoTestVirtualActions::GetButtonUp(action);
  return input && (down ? input->GetButtonDown(action) : input->GetButtonUp(action));
}

void SetActive(const engine::Ref<Joystick>& joystick, bool active) {
  if (Joystick* j = joystick.Get()) j->sceneObject().SetActive(active);
}

}  // namespace

// The state belongs to the current runtime as a service, not to an InputManager instance, so it
// can be used without a component.
InputManager::RuntimeState& InputManager::State() { return engine::Runtime::Current().Service<RuntimeState>(); }

void InputManager::EnableUIControllerMap(bool delayed) { Switch(kUi, delayed); }
void InputManager::EnableCombatControllerMap(bool delayed) { Switch(kCombat, delayed); }
void InputManager::EnableUIInputControllerMap(bool delayed) { Switch(kUiInput, delayed); }
// The internal variants skip both the delay and the first log line, but still do nothing if their
// set is current.
void InputManager::EnableUIControllerMapInternal() { ApplyNow(kUi); }
void InputManager::EnableCombatControllerMapInternal() { ApplyNow(kCombat); }
void InputManager::EnableUIInputControllerMapInternal() { ApplyNow(kUiInput); }

bool InputManager::WasSubmitActionDown(const platform::InputPlayer* input) {
  // Return and keypad Enter are read as keys, so they submit whichever map category is enabled.
  // Keypad Enter has no row in the desktop bindings and depends on this check.
  const bool down = KeyEdge(platform::KeyCode::Return, true) || KeyEdge(platform::KeyCode::KeypadEnter, true) ||
                    ActionEdge(input, PlayerControls::ACTION_UI_SUBMIT, true);
  if (down) engine::Log::Info("WasSubmitActionDown");
  return down;
}

// More than a query: a detected press also blocks the hero's attack until the attack input is
// released, so call it only where the cancel is really handled.
bool InputManager::WasCancelActionDown(const platform::InputPlayer* input) {
  if (!KeyEdge(platform::KeyCode::Escape, true) && !ActionEdge(input, PlayerControls::ACTION_UI_CANCEL, true))
    return false;
  engine::Log::Info("WasCancelActionDown");
  // The key that closed a menu does not also attack.
  if (CharacterManager::IsInstanceSet())
    if (PlayerCharacter* hero = CharacterManager::GetPlayerCharacter())
      if (PlayerController* controller = hero->Controller())
        if (PlayerControls* c = controller->controls.Get()) c->attackPressDisableUntilNoAttack = true;
  return true;
}

// The release has no effect on the attack block; that is set on the press.
bool InputManager::WasCancelActionUp(const platform::InputPlayer* input) {
  if (!KeyEdge(platform::KeyCode::Escape, false) && !ActionEdge(input, PlayerControls::ACTION_UI_CANCEL, false))
    return false;
  engine::Log::Info("WasCancelActionUp");
  return true;
}

// ---- Applying the scheme ----

bool InputManager::TryReloadSimplifiedControls(bool init) {
  // Applying a scheme calls into other objects; a nested request from there is refused instead of
  // starting a second pass over half-applied state.
  if (isReloadingSimplifiedControls) return false;
  platform::InputSystem* system = platform::InputSystem::Find();
  // False means that the scheme was not applied, for instance because input or the hero is not
  // ready yet. The caller can try again later.
  if (!system || !system->isReady() || !controls) return false;
  const PlayerCharacter* hero = CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr;
  PlayerController* controller = hero ? hero->Controller() : nullptr;
  PlayerControls* wrapper = controller ? controller->controls.Get() : nullptr;
  if (!wrapper || !wrapper->EnsureInputInitialized()) return false;
  isReloadingSimplifiedControls = true;
  try {
    ReloadSimplifiedControlsInternal(init);
  } catch (...) {
    // Without this reset an exception would leave the flag set, and every later reload would be
    // refused.
    isReloadingSimplifiedControls = false;
    throw;
  }
  isReloadingSimplifiedControls = false;
  return true;
}

void InputManager::ReloadSimplifiedControlsInternal(bool init) {
  // Relies on TryReloadSimplifiedControls having checked that controls is set.
  PlayerControls& c = *controls;
  // Cleared first because WireScheme runs only if the scheme's HUD set exists; without that set no
  // turn zone of the previous scheme remains.
  c.turnZoneJoystick = nullptr;
  const ControlScheme scheme = ControlSchemeRuntime::GetActive();
  const struct {
    ControlScheme scheme;
    engine::Ref<engine::SceneObject>* set;
  } order[] = {{ControlScheme::BUTTONS_STRAFING_RIGHT, &simplifiedControls},
               {ControlScheme::JOYSTICK_STRAFING_RIGHT, &simplifiedJoystickControls},
               {ControlScheme::BUTTONS_STRAFING_LEFT, &splitButtonAdvancedControls},
               {ControlScheme::JOYSTICK_STRAFING_LEFT, &splitJoystickAdvancedControls},
               {ControlScheme::BUTTONS_STRAFING_BOTTOM, &advancedControls},
               {ControlScheme::BUTTONS_STRAFING_TOP, &reversedAdvancedControls},
               {ControlScheme::JOYSTICK_STRAFING_LEFT_FREE, &joystickStrafingLeftFreeControls},
               {ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE, &joystickMovementLeftFreeControls}};
  // Each scheme occurs once, so at most one set is shown and wired. Sets that are not assigned are
  // skipped.
  for (const auto& entry : order) {
    engine::SceneObject* set = entry.set->Get();
    if (!set) continue;
    set->SetActive(entry.scheme == scheme);
    if (entry.scheme == scheme) WireScheme(scheme);
  }
  // The camera drag zone is hidden under scheme 8 and comes back as it was.
  if (engine::SceneObject* zone = rotateCameraZone.Get()) {
    if (scheme == ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE) {
      // Saves the state on the first entry only. A second reload under scheme 8 would otherwise
      // record the zone as hidden, and leaving the scheme would not bring it back.
      if (!hasSavedRotateCameraZoneState) {
        rotateCameraZoneStateBeforeSchemeEight = zone->activeSelf();
        hasSavedRotateCameraZoneState = true;
      }
      zone->SetActive(false);
    } else if (hasSavedRotateCameraZoneState) {
      zone->SetActive(rotateCameraZoneStateBeforeSchemeEight);
      hasSavedRotateCameraZoneState = false;
    }
  }
  // Read before the assignment below, as the change notice needs the previous scheme.
  const ControlScheme old = c.controlScheme;
  c.controlScheme = scheme;
  // Comes after the wrapper has its new scheme: LateUpdate compares the recorded scheme with the
  // wrapper's and would otherwise lay out again.
  ApplyButtonLayouts(scheme);
  // Copied only now, since WireScheme may have chosen another joystick.
  c.joystick = joystick;
  c.moveRealJoystick = moveRealJoystick;
  c.turnRealJoystick = turnRealJoystick;
  // Reports a change only when this is not the initial load and the scheme differs; reloading the
  // same scheme passes false.
  c.OnControlSchemeChanged(!init && scheme != old);
  CustomAnalyticsSender::SetControlsUserProperty(scheme);
}

// The joysticks of the scheme whose HUD set was just shown.
void InputManager::WireScheme(ControlScheme scheme) {
  PlayerControls& c = *controls;
  // The grid schemes call hideFree and the two free-movement schemes call hideGrid, so joysticks
  // of the other family do not stay active after a change.
  const auto hideFree = [this] {
    for (auto* j : {&strafingLeftJoystickFree, &turningRightJoystickFree, &movementLeftJoystickFree,
                    &turningCameraRightJoystickFree})
      SetActive(*j, false);
  };
  const auto hideGrid = [this] {
    for (auto* j : {&turningJoystick, &turningRightStrafingJoystick, &strafingJoystick, &strafingRightTurningJoystick})
      SetActive(*j, false);
  };
  switch (scheme) {
    case ControlScheme::BUTTONS_STRAFING_LEFT:
    case ControlScheme::BUTTONS_STRAFING_BOTTOM:
    case ControlScheme::BUTTONS_STRAFING_TOP:
      c.turnZoneJoystick = strafingRightTurningJoystick;
      // Scheme 2 shows the swipe turn zone on mobile only.
      SetActive(strafingRightTurningJoystick,
                scheme != ControlScheme::BUTTONS_STRAFING_BOTTOM || CustomPlatformUtils::IsMobile());
      SetActive(turningRightStrafingJoystick, false);
      hideFree();
      break;
    case ControlScheme::BUTTONS_STRAFING_RIGHT:
      c.turnZoneJoystick = nullptr;
      c.strafeZoneJoystick = turningRightStrafingJoystick;
      SetActive(turningRightStrafingJoystick, true);
      SetActive(strafingRightTurningJoystick, false);
      hideFree();
      break;
    // The stick strafes here, so turning is left to the swipe zone.
    case ControlScheme::JOYSTICK_STRAFING_LEFT:
      joystick = strafingJoystick;
      c.turnZoneJoystick = strafingRightTurningJoystick;
      SetActive(strafingJoystick, true);
      SetActive(strafingRightTurningJoystick, true);
      SetActive(turningJoystick, false);
      SetActive(turningRightStrafingJoystick, false);
      hideFree();
      break;
    // The reverse split: the stick turns and the swipe zone strafes.
    case ControlScheme::JOYSTICK_STRAFING_RIGHT:
      joystick = turningJoystick;
      c.turnZoneJoystick = nullptr;
      c.strafeZoneJoystick = turningRightStrafingJoystick;
      SetActive(turningJoystick, true);
      SetActive(turningRightStrafingJoystick, true);
      SetActive(strafingRightTurningJoystick, false);
      SetActive(strafingJoystick, false);
      hideFree();
      break;
    case ControlScheme::JOYSTICK_STRAFING_LEFT_FREE:
      joystick = strafingLeftJoystickFree;
      c.turnZoneJoystick = turningRightJoystickFree;
      hideGrid();
      SetActive(movementLeftJoystickFree, false);
      SetActive(turningCameraRightJoystickFree, false);
      SetActive(strafingLeftJoystickFree, true);
      SetActive(turningRightJoystickFree, true);
      break;
    case ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE:
      joystick = movementLeftJoystickFree;
      c.turnZoneJoystick = turningCameraRightJoystickFree;
      hideGrid();
      SetActive(strafingLeftJoystickFree, false);
      SetActive(turningRightJoystickFree, false);
      SetActive(movementLeftJoystickFree, true);
      SetActive(turningCameraRightJoystickFree, true);
      break;
  }
}

// ---- Button layouts ----

void InputManager::ApplyButtonLayouts(ControlScheme scheme) {
  // Restores whatever an earlier pass hid before laying out again. A control that the new scheme
  // does not mention would otherwise stay invisible.
  for (auto& [id, record] : buttonLayoutVisibility)
    if (record.hidden && record.group) record.SetHidden(false);

  const ControlSettingsService& settings = ControlSettingsService::Instance();
  const std::optional<std::vector<SettingPosition>> saved = settings.GetCustomPositions(scheme);
  std::map<std::string, const SettingPosition*> byId;
  // The map holds pointers into saved, and lookup refers to the map, so both must live until the
  // last lookup below.
  if (saved)
    for (const SettingPosition& p : *saved) byId[p.id] = &p;  // a later duplicate wins
  // Null means that the player has no saved position for this id.
  const ControlSchemeButtonLayout::SavedLookup lookup = [&byId](const std::string& id) -> const SettingPosition* {
    const auto found = byId.find(id);
    return found == byId.end() ? nullptr : found->second;
  };

  if (!buttonLayouts.empty()) {
    const CatalogScheme* entry = layoutCatalog ? layoutCatalog->FindScheme(scheme) : nullptr;
    ControlSchemeButtonLayout::Layouts layouts;
    // Keeps unassigned entries as null, hence the check before Apply. Every layout receives the
    // full list.
    for (const auto& layout : buttonLayouts) layouts.push_back(layout.Get());
    const ControlSchemeButtonLayout::HideCallback hide = [this](engine::ui::RectTransform* control, bool hidden) {
      SetButtonLayoutHidden(control, hidden);
    };
    for (ControlSchemeButtonLayout* layout : layouts)
      if (layout) layout->Apply(scheme, layouts, hide, lookup, entry);
    // Needs the finished result of all layouts, so it stays outside the loop.
    ControlSchemeButtonLayout::ArrangeTouchOrder(scheme, layouts);
  }
  // Runs even without button layouts, because the swipe areas are placed separately; the saved
  // position of the movement control can affect the side.
  ApplySwipeSide(ControlSchemeButtonLayout::SwipesOnTheLeft(scheme, lookup(ControlSchemeButtonLayout::MovementId)));

  const platform::IDeviceFacts& facts = platform::DeviceFacts::Get();
  // From here on the conditions of this layout are recorded for LayoutOutdated. Anything new that
  // influences the layout must be stored here and compared there, or a change of it goes
  // unnoticed.
  ++buttonLayoutApplications;
  buttonLayoutUsesPC = CustomPlatformUtils::IsPCVersion();
  buttonLayoutScheme = scheme;
  buttonLayoutRevision = settings.LayoutRevision();
  buttonLayoutScreenWidth = facts.NativeWidth();
  buttonLayoutScreenHeight = facts.NativeHeight();
  const platform::SafeAreaRect safe = facts.SafeArea();
  buttonLayoutSafeArea = {safe.x, safe.y, safe.width, safe.height};
  hasAppliedButtonLayout = true;
}

void InputManager::ApplySwipeSide(bool mirrored) {
  const auto rectOf = [](const engine::Ref<Joystick>& joystick) -> engine::ui::RectTransform* {
    return joystick ? joystick->GetComponent<engine::ui::RectTransform>() : nullptr;
  };
  PlaceSwipeRect(rectOf(strafingRightTurningJoystick), mirrored, false);
  PlaceSwipeRect(rectOf(turningRightStrafingJoystick), mirrored, false);
  PlaceSwipeRect(swipeHintHolder.Get(), mirrored, true);
}

void InputManager::PlaceSwipeRect(engine::ui::RectTransform* target, bool mirrored, bool flip) {
  if (!target) return;
  const int id = target->GetInstanceID();
  // The position is remembered on the first visit, before anything here moves the rectangle.
  // Mirroring always starts from it; starting from the current position would mirror an already
  // mirrored one.
  auto authored = authoredSwipePositions.find(id);
  if (authored == authoredSwipePositions.end())
    authored = authoredSwipePositions.emplace(id, target->anchoredPosition()).first;
  // The area is the rectangle's parent's parent.
  engine::Transform* parent = target->transform().parent();
  engine::Transform* grand = parent ? parent->parent() : nullptr;
  auto* area = grand ? grand->sceneObject().GetComponent<engine::ui::RectTransform>() : nullptr;
  // Without an area there is nothing to mirror within, so the rectangle returns to its authored
  // position.
  if (!area) {
    target->SetAnchoredPosition(authored->second);
    return;
  }
  ControlSchemeButtonLayout::PlaceMirrored(*target, authored->second, mirrored, flip, *area);
}

void InputManager::SetButtonLayoutHidden(engine::ui::RectTransform* control, bool hidden) {
  if (!control) return;
  const int id = control->GetInstanceID();
  auto record = buttonLayoutVisibility.find(id);
  // A missing record or a destroyed group means there is no saved state. Showing then needs no
  // work, and hiding starts a new record.
  if (record == buttonLayoutVisibility.end() || !record->second.group) {
    if (!hidden) return;
    auto* group = control->GetComponent<engine::ui::CanvasGroup>();
    if (!group) group = &control->sceneObject().AddComponent<engine::ui::CanvasGroup>();
    // insert_or_assign replaces a record whose group is gone; emplace would keep the old one.
    record = buttonLayoutVisibility.insert_or_assign(id, ButtonLayoutVisibility{group}).first;
  }
  record->second.SetHidden(hidden);
}

// Hides through the canvas group, so the object itself stays active. The previous values are saved
// and put back: alpha 0.8 becomes 0 when hidden and 0.8 again when shown.
void InputManager::ButtonLayoutVisibility::SetHidden(bool value) {
  engine::ui::CanvasGroup* g = group.Get();
  // Hiding twice must not save twice, or the second pass would store alpha 0 as the value to
  // restore.
  if (!g || value == hidden) return;
  if (value) {
    alpha = g->alpha;
    interactable = g->interactable;
    blocksRaycasts = g->blocksRaycasts;
    g->alpha = 0.0f;
    g->interactable = false;
    g->blocksRaycasts = false;
  } else {
    g->alpha = alpha;
    g->interactable = interactable;
    g->blocksRaycasts = blocksRaycasts;
  }
  hidden = value;
}

// Lays out again for the wrapper's current scheme without rewiring joysticks or sending a change
// notice.
void InputManager::RefreshButtonLayout() {
  if (PlayerControls* c = controls.Get()) ApplyButtonLayouts(c->controlScheme);
}

// Requires controls to be set, which LateUpdate checks first. One differing value is enough: a
// rotation from 1080 x 1920 to 1920 x 1080 already differs in width.
bool InputManager::LayoutOutdated() const {
  const platform::IDeviceFacts& facts = platform::DeviceFacts::Get();
  const platform::SafeAreaRect safe = facts.SafeArea();
  const engine::Rect safeArea{safe.x, safe.y, safe.width, safe.height};
  return buttonLayoutUsesPC != CustomPlatformUtils::IsPCVersion() || buttonLayoutScheme != controls->controlScheme ||
         buttonLayoutRevision != ControlSettingsService::Instance().LayoutRevision() ||
         buttonLayoutScreenWidth != facts.NativeWidth() || buttonLayoutScreenHeight != facts.NativeHeight() ||
         !(buttonLayoutSafeArea == safeArea);
}

// Waits for a first layout, since the recorded conditions mean nothing before it. The new layout
// records the current ones, so the next frame finds no difference.
void InputManager::LateUpdate() {
  // After the frame's other work: a rotated screen or a changed scheme re-lays the buttons once.
  if (hasAppliedButtonLayout && controls && LayoutOutdated()) ApplyButtonLayouts(controls->controlScheme);
}

}  // namespace game
