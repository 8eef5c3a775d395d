/*
 * Exchanges the submit and cancel buttons in the joystick maps of player 0, or puts their defaults
 * back, in two map categories. Both ways copy one joystick's map out of the player, edit the copy
 * and write it back whole; saving follows once both categories are done. Joysticks whose name or
 * hardware identifier holds a listed fragment are passed over, and a runtime service remembers the
 * last one logged.
 */
#include "ui/framework/JoystickUIButtonSwapper.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Text.h"
#include "session/GamePrefs.h"
#include "types/CustomConstants.h"
#include "types/GamePrefKey.h"

namespace game {

using platform::ActionElementMap;
using platform::Controller;
using platform::ControllerType;
using platform::InputPlayer;

namespace {

constexpr const char* ActionSubmit = "UISubmit";
constexpr const char* ActionCancel = "UICancel";
// Compared with a lower-cased name, so an entry with capitals would never match.
constexpr const char* ForbiddenFragments[] = {"uinput-fpc", "9945341"};

// Lives in the runtime as a service, so the remembered name is shared by all callers and goes with
// its runtime.
struct ForbiddenJoystickLog {
  explicit ForbiddenJoystickLog(engine::Runtime&) {}
  std::string lastForbiddenJoystick;
};

// A negative id means the action is not known. Both outputs are written even then, so they may be
// used only after a true result.
bool FindActionIds(int& submit, int& cancel) {
  const platform::InputSystem& system = platform::InputSystem::Get();
  submit = system.GetActionId(ActionSubmit);
  cancel = system.GetActionId(ActionCancel);
  if (submit >= 0 && cancel >= 0) return true;
  engine::Log::Error("JoystickUIButtonSwapper: Could not find UISubmit or UICancel action IDs");
  return false;
}

int FindCategory(const std::string& name) {
  const int id = platform::InputSystem::Get().GetMapCategoryId(name);
  if (id < 0) engine::Log::Warning("JoystickUIButtonSwapper: Category '" + name + "' not found");
  return id;
}

// Without a data store nothing is saved, and the maps stay changed in memory only.
void SavePlayerData(const InputPlayer& player) {
  if (platform::PlayerDataStore* store = platform::PlayerDataStore::Find()) store->Save(player);
}

// The controller id counts only together with the type, so a keyboard or mouse map with the same
// number is left alone.
bool IsJoystickOf(const ActionElementMap& map, int joystickId, int categoryId) {
  return map.controllerType == ControllerType::Joystick && map.controllerId == joystickId &&
         map.categoryId == categoryId;
}

}  // namespace

// ---- Swap ----

void JoystickUIButtonSwapper::ApplySwapIfEnabled() {
  // The player may be null here: the swap then reports no change and the save is skipped.
  InputPlayer* player = platform::InputSystem::Get().GetPlayer(0);
  bool changed = false;
  if (GamePrefs::LoadBool(GamePrefKey::CONFIRM_SWAP, CustomConstants::DEFAULT_CONFIRM_SWAP))
    changed = SwapJoystickUIButtons(player);
  // With the skip constant off, the player is saved even when the swap is disabled or changed
  // nothing. A disabled setting does not undo an earlier swap; that takes RemoveSwap.
  if (CustomConstants::SKIP_UNCHANGED_INPUT_SAVE && !changed) return;
  if (player) SavePlayerData(*player);
}

bool JoystickUIButtonSwapper::SwapJoystickUIButtons(InputPlayer* player) {
  int submit = -1, cancel = -1;
  if (!FindActionIds(submit, cancel)) return false;
  // Both calls are made before the results are joined, since a short-circuit would leave the
  // second category unswapped after a change in the first.
  const bool ui = SwapElementMapsForCategory(player, CATEGORY_UI, submit, cancel);
  const bool uiInput = SwapElementMapsForCategory(player, CATEGORY_UI_INPUT, submit, cancel);
  return ui || uiInput;
}

// Handles each joystick on its own: one that is forbidden, has no map here or is already swapped
// is skipped, and the others still get their turn. True if at least one map was rewritten.
bool JoystickUIButtonSwapper::SwapElementMapsForCategory(InputPlayer* player, const std::string& categoryName,
                                                         int actionIdSubmit, int actionIdCancel) {
  const int categoryId = FindCategory(categoryName);
  if (categoryId < 0 || !player) return false;
  bool changed = false;
  for (const Controller* joystick : player->Joysticks()) {
    if (ControlRemapWindowExtension::IsJoystickForbidden(joystick)) continue;
    ControllerMap map = ControllerMapOf(*player, joystick->id(), categoryId);
    // Without the test for a finished swap, applying it a second time would turn the buttons back.
    if (map.empty() || IsAlreadySwapped(map, *joystick, categoryId, actionIdSubmit, actionIdCancel)) continue;
    if (!SwapActionsInMap(map, actionIdSubmit, actionIdCancel)) continue;
    ReplaceControllerMap(*player, joystick->id(), categoryId, map);
    changed = true;
  }
  return changed;
}

// Compares the map with the joystick's defaults. If submit is on element 0 and cancel on 1 by
// default, a map with submit on 1 and cancel on 0 counts as swapped; a partial match does not.
bool JoystickUIButtonSwapper::IsAlreadySwapped(const ControllerMap& map, const Controller& joystick, int categoryId,
                                               int actionIdSubmit, int actionIdCancel) {
  const ControllerMap defaults = platform::InputSystem::Get().DefaultJoystickMaps(joystick, categoryId);
  if (defaults.empty()) return false;
  const std::set<int> defaultSubmit = GetElementIds(defaults, actionIdSubmit);
  const std::set<int> defaultCancel = GetElementIds(defaults, actionIdCancel);
  // With either default set empty, or both the same, the two directions cannot be told apart, so
  // the answer is no.
  if (defaultSubmit.empty() || defaultCancel.empty() || defaultSubmit == defaultCancel) return false;
  return GetElementIds(map, actionIdSubmit) == defaultCancel && GetElementIds(map, actionIdCancel) == defaultSubmit;
}

// Only the action id of each element changes; its button and other settings move along. The
// changed elements go to the end of the map, so their order is not kept.
bool JoystickUIButtonSwapper::SwapActionsInMap(ControllerMap& map, int actionIdSubmit, int actionIdCancel) {
  ControllerMap submits, cancels;
  for (const ActionElementMap& element : map) {
    if (element.actionId == actionIdSubmit)
      submits.push_back(element);
    else if (element.actionId == actionIdCancel)
      cancels.push_back(element);
  }
  // Both actions need an element: with submit alone, the exchange would leave the map without any
  // submit.
  if (submits.empty() || cancels.empty()) return false;
  // The copies taken above hold these elements, so erasing them loses nothing.
  std::erase_if(
      map, [&](const ActionElementMap& e) { return e.actionId == actionIdSubmit || e.actionId == actionIdCancel; });
  for (ActionElementMap element : submits) {
    element.actionId = actionIdCancel;
    map.push_back(element);
  }
  for (ActionElementMap element : cancels) {
    element.actionId = actionIdSubmit;
    map.push_back(element);
  }
  return true;
}

// ---- Removing the swap ----

void JoystickUIButtonSwapper::RemoveSwap() {
  // Works whatever the swap setting says, and saves even if the maps already matched the defaults.
  InputPlayer* player = platform::InputSystem::Get().GetPlayer(0);
  int submit = -1, cancel = -1;
  if (!player || !FindActionIds(submit, cancel)) return;
  RestoreDefaultsForCategory(player, CATEGORY_UI, submit, cancel);
  RestoreDefaultsForCategory(player, CATEGORY_UI_INPUT, submit, cancel);
  SavePlayerData(*player);
}

void JoystickUIButtonSwapper::RestoreDefaultsForCategory(InputPlayer* player, const std::string& categoryName,
                                                         int actionIdSubmit, int actionIdCancel) {
  const int categoryId = FindCategory(categoryName);
  if (categoryId < 0 || !player) return;
  for (const Controller* joystick : player->Joysticks()) {
    if (ControlRemapWindowExtension::IsJoystickForbidden(joystick)) continue;
    ControllerMap map = ControllerMapOf(*player, joystick->id(), categoryId);
    const ControllerMap defaults = platform::InputSystem::Get().DefaultJoystickMaps(*joystick, categoryId);
    // Empty defaults must be skipped, because the restore erases both actions first and would have
    // nothing to put back.
    if (map.empty() || defaults.empty()) continue;
    RestoreActionsFromDefault(map, defaults, actionIdSubmit, actionIdCancel);
    ReplaceControllerMap(*player, joystick->id(), categoryId, map);
  }
}

// Replaces just the two actions. A player's own choice of button for them is lost, while the
// elements of other actions stay as they are.
void JoystickUIButtonSwapper::RestoreActionsFromDefault(ControllerMap& activeMap, const ControllerMap& defaultMap,
                                                        int actionIdSubmit, int actionIdCancel) {
  const auto isUiAction = [&](const ActionElementMap& e) {
    return e.actionId == actionIdSubmit || e.actionId == actionIdCancel;
  };
  std::erase_if(activeMap, isUiAction);
  for (const ActionElementMap& element : defaultMap)
    if (isUiAction(element)) activeMap.push_back(element);
}

// A set, so the order of elements and repeated bindings do not affect the comparison in
// IsAlreadySwapped.
std::set<int> JoystickUIButtonSwapper::GetElementIds(const ControllerMap& map, int actionId) {
  std::set<int> ids;
  for (const ActionElementMap& element : map)
    if (element.actionId == actionId) ids.insert(element.elementIdentifierId);
  return ids;
}

// Returns copies, so edits do not reach the player until ReplaceControllerMap is called.
JoystickUIButtonSwapper::ControllerMap JoystickUIButtonSwapper::ControllerMapOf(const InputPlayer& player,
                                                                                int joystickId, int categoryId) {
  ControllerMap map;
  for (const ActionElementMap& element : player.Maps())
    if (IsJoystickOf(element, joystickId, categoryId)) map.push_back(element);
  return map;
}

// Removes all elements of this joystick and category before adding the given ones, so the map
// passed in must be complete, not just the changed part.
void JoystickUIButtonSwapper::ReplaceControllerMap(InputPlayer& player, int joystickId, int categoryId,
                                                   const ControllerMap& map) {
  player.RemoveMapsWhere([&](const ActionElementMap& e) { return IsJoystickOf(e, joystickId, categoryId); });
  for (const ActionElementMap& element : map) player.AddMap(element);
}

// ---- Forbidden joysticks ----

bool ControlRemapWindowExtension::IsForbiddenJoystickName(const std::string& name) {
  if (name.empty()) return false;
  const std::string lower = engine::Text::ToLowerInvariant(name);
  for (const char* fragment : ForbiddenFragments)
    if (lower.find(fragment) != std::string::npos) return true;
  return false;
}

// Null counts as forbidden, so a caller that gets false may use the pointer. Either the hardware
// identifier or the name is enough for a match.
bool ControlRemapWindowExtension::IsJoystickForbidden(const Controller* joystick) {
  if (!joystick) return true;
  if (!IsForbiddenJoystickName(joystick->hardwareIdentifier()) && !IsForbiddenJoystickName(joystick->name()))
    return false;
  std::string& last = engine::Runtime::Current().Service<ForbiddenJoystickLog>().lastForbiddenJoystick;
  // This is asked again and again for the same joystick, so it is logged only when the identifier
  // differs from the last one.
  if (joystick->hardwareIdentifier() != last) {
    engine::Log::Info("Ignoring unwanted joystick: " + joystick->hardwareIdentifier());
    last = joystick->hardwareIdentifier();
  }
  return true;
}

// Without an input system the lookup yields null, which counts as forbidden.
bool ControlRemapWindowExtension::IsJoystickForbidden(int joystickId) {
  platform::InputSystem* system = platform::InputSystem::Find();
  return IsJoystickForbidden(system ? system->FindJoystick(joystickId) : nullptr);
}

// Takes the player's own joystick order; null if there is no player or every joystick is
// forbidden.
const Controller* ControlRemapWindowExtension::GetFirstAllowedJoystick(const InputPlayer* player) {
  if (!player) return nullptr;
  for (const Controller* joystick : player->Joysticks())
    if (!IsJoystickForbidden(joystick)) return joystick;
  return nullptr;
}

// Empty until a forbidden joystick has been logged. The reference points into the runtime's
// service, so it must not be kept beyond that runtime.
const std::string& ControlRemapWindowExtension::LastForbiddenJoystick() {
  return engine::Runtime::Current().Service<ForbiddenJoystickLog>().lastForbiddenJoystick;
}

}  // namespace game
