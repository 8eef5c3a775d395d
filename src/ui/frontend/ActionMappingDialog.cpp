/*
 * Runs the settings page that shows and changes the input bindings. Enabling the page loads the
 * stored mapping, opens the remapping screen and subscribes to its events; from then on each frame
 * rewrites the rows from the live bindings. A close can start from menu navigation or from the
 * remapping screen itself, and navigationCloseInProgress keeps the one from setting off the other.
 * Event handlers hold a Ref to the page and check it, and their tokens are given back when the
 * page is disabled.
 */
#include "ui/frontend/ActionMappingDialog.h"

#include <cctype>
#include <initializer_list>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/input/KeyCode.h"
#include "player/PlayerControls.h"
#include "session/GamePrefs.h"
#include "types/CustomConstants.h"
#include "types/GamePrefKey.h"
#include "ui/framework/ButtonKeybinds.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/frontend/SettingsSeams.h"
#include "ui/frontend/SettingsWindowFlow.h"

namespace game {

namespace {

// Marks a close under way for a scope; cleared also when a step of the close fails.
class CloseScope {
 public:
  // Callers test the flag before making a scope. A nested scope would clear it at its own end,
  // while the outer close was still running.
  explicit CloseScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~CloseScope() { flag_ = false; }
  CloseScope(const CloseScope&) = delete;
  CloseScope& operator=(const CloseScope&) = delete;

 private:
  bool& flag_;
};

// The bindings of one kind of device for the action, joined; "-" for none.
std::string BindingsText(const platform::InputPlayer& input, int actionId,
                         std::initializer_list<platform::ControllerType> types) {
  std::string text;
  // The order of the types is the order in the text: with keyboard before mouse, W and the first
  // mouse button give "W, Mouse 1".
  for (const platform::ControllerType type : types)
    for (const platform::ActionElementMap* binding : input.MapsForAction(type, actionId)) {
      if (!binding->enabled) continue;
      if (!text.empty()) text += ", ";
      text += ActionMappingDialog::BindingText(*binding);
    }
  return text.empty() ? "-" : text;
}

// Runs for each row on every frame, so the text is written only when it differs. The glyph is
// hidden for "-" but stays for "...", and either pointer may be null.
void Show(engine::ui::Text* text, engine::ui::Image* glyph, const std::string& shown) {
  if (text && text->text != shown) text->text = shown;
  if (glyph) glyph->sceneObject().SetActive(shown != "-");
}

}  // namespace

const std::vector<const char*>& ActionMappingDialog::RemappableActions() {
  using C = PlayerControls;
  static const std::vector<const char*> actions{
      C::ACTION_MOVE_FORWARD, C::ACTION_MOVE_BACKWARD, C::ACTION_STRAFE_LEFT,  C::ACTION_STRAFE_RIGHT,
      C::ACTION_TURN_LEFT,    C::ACTION_TURN_RIGHT,    C::ACTION_QUICK_TURN,   C::ACTION_ATTACK_INTERACT,
      C::ACTION_BLOCK,        C::ACTION_USE_SKILL_1,   C::ACTION_USE_SKILL_2,  C::ACTION_USE_SKILL_3,
      C::ACTION_USE_SKILL_4,  C::ACTION_USE_SKILL_5,   C::ACTION_DRINK_POTION, C::ACTION_OPEN_INVENTORY,
      C::ACTION_OPEN_CHARACTER_SHEET, C::ACTION_QUEST_JOURNAL, C::ACTION_OPEN_MAP, C::ACTION_OPEN_MENU};
  return actions;
}

std::string ActionMappingDialog::BindingText(const platform::ActionElementMap& binding) {
  const int id = binding.elementIdentifierId;
  switch (binding.controllerType) {
    // Mouse buttons are counted from 1 for the player, so id 0 reads "Mouse 1"; joystick ids are
    // shown as they are.
    case platform::ControllerType::Mouse: return "Mouse " + std::to_string(id + 1);
    case platform::ControllerType::Joystick:
      return (binding.elementType == platform::ControllerElementType::Axis ? "Axis " : "Button ") + std::to_string(id);
    // Leaves the switch, because a keyboard id is a key code and is named below.
    case platform::ControllerType::Keyboard: break;
    default: return "Control " + std::to_string(id);
  }
  using K = platform::KeyCode;
  switch (static_cast<K>(id)) {
    case K::Backspace: return "Backspace";
    case K::Tab: return "Tab";
    case K::Return: return "Enter";
    case K::Escape: return "Escape";
    case K::Space: return "Space";
    case K::KeypadEnter: return "Keypad Enter";
    case K::UpArrow: return "Up";
    case K::DownArrow: return "Down";
    case K::RightArrow: return "Right";
    case K::LeftArrow: return "Left";
    case K::LeftShift: return "Left Shift";
    case K::LeftAlt: return "Left Alt";
    case K::RightAlt: return "Right Alt";
    default: break;
  }
  // Codes 33 to 126 are the visible ASCII characters: 97 gives "A". Space, 32, is named above, and
  // other codes fall through to a number, such as "Key 300".
  if (id > 32 && id < 127) return std::string(1, static_cast<char>(std::toupper(id)));
  return "Key " + std::to_string(id);
}

void ActionMappingDialog::RefreshRows() {
  platform::InputSystem* system = platform::InputSystem::Find();
  const platform::RemappingScreen* mapper = controlMapper.Get();
  for (const engine::Ref<ActionMappingRow>& ref : rows) {
    ActionMappingRow* row = ref.Get();
    if (!row) continue;
    // The player is looked up once per row and kept; while there is no input system the row has
    // none and shows "-".
    if (!row->input && system) row->input = system->GetPlayer(0);
    const int actionId = system ? system->GetActionId(row->action) : -1;
    const bool known = row->input && actionId >= 0;
    using T = platform::ControllerType;
    // True only for the row and the device column the remapping screen is listening for, so a
    // single cell shows "...".
    const auto waiting = [&](T type) {
      return mapper && mapper->listening() && mapper->listeningAction() == actionId && mapper->listeningType() == type;
    };
    // Waiting comes before the bindings, so "..." replaces the old text while a new input is
    // expected. Mouse bindings share the keyboard column.
    Show(row->keyboardMappingText.Get(), row->keyboardGlyph.Get(),
         waiting(T::Keyboard) ? "..." : known ? BindingsText(*row->input, actionId, {T::Keyboard, T::Mouse}) : "-");
    Show(row->joystickMappingText.Get(), row->joystickGlyph.Get(),
         waiting(T::Joystick) ? "..." : known ? BindingsText(*row->input, actionId, {T::Joystick}) : "-");
  }
}

void ActionMappingDialog::Rebind(const std::string& action, platform::ControllerType type) {
  platform::RemappingScreen* mapper = controlMapper.Get();
  platform::InputSystem* system = platform::InputSystem::Find();
  if (!mapper || !system) return;
  // The screen is opened if needed before it is told to listen. The refresh at the end shows "..."
  // at once instead of at the next Update.
  if (!mapper->isOpen()) mapper->Open();
  mapper->Listen(system->GetActionId(action), type);
  RefreshRows();
}

void ActionMappingDialog::Update() {
  if (ButtonEscapeKeybind* back = backEscape.Get()) {
    const platform::RemappingScreen* mapper = controlMapper.Get();
    // The frame in which listening ended still counts as waiting, so the Escape press that ended
    // it does not also leave the page. If it ended in frame 100, the keybind is back on in frame
    // 101.
    const bool waiting = mapper && (mapper->listening() || engine::Time::frameCount() <= mapper->listenEndedFrame());
    // Enabled and waiting being equal means the keybind is in the wrong state; only then is it
    // switched.
    if (back->enabled() == waiting) back->SetEnabled(!waiting);
  }
  RefreshRows();
}

void ActionMappingDialog::OnEnable() {
  // Comes first because it finds the player and the store and loads the mapping, so the rows are
  // filled from the loaded bindings.
  ShowDialog();
  RefreshRows();
  if (!windowLink) windowLink = sceneObject().GetComponent<SettingsWindowLink>();
  engine::Ref<ActionMappingDialog> self(this);
  if (platform::RemappingScreen* mapper = controlMapper.Get())
    mapperClosedToken_ = mapper->ScreenClosedEvent.Add(
        [self] {
          if (ActionMappingDialog* page = self.Get()) page->OnMapperScreenClosed();
        },
        this);
  const auto connection = [self](const platform::ControllerStatusChangedEventArgs& args) {
    if (ActionMappingDialog* page = self.Get()) page->OnControllerConnectionChanged(args);
  };
  platform::InputSystem& system = platform::InputSystem::Get();
  connectedToken_ = system.ControllerConnectedEvent.Add(connection, this);
  disconnectedToken_ = system.ControllerDisconnectedEvent.Add(connection, this);
}

void ActionMappingDialog::OnDisable() {
  if (platform::RemappingScreen* mapper = controlMapper.Get()) mapper->ScreenClosedEvent.Remove(mapperClosedToken_);
  // Find may return null, when the input system is already gone at shutdown; then there is nothing
  // to unsubscribe from. Removing the handlers keeps them from piling up each time the page is
  // enabled.
  if (platform::InputSystem* system = platform::InputSystem::Find()) {
    system->ControllerConnectedEvent.Remove(connectedToken_);
    system->ControllerDisconnectedEvent.Remove(disconnectedToken_);
  }
}

void ActionMappingDialog::ShowDialog() {
  if (!input) input = platform::InputSystem::Get().GetPlayer(0);
  if (!userDataStore) userDataStore = engine::Runtime::Current().FindFirst<platform::MappingStore>();
  UpdateConfirmSwapToggleVisibility();
  // The stored mapping is loaded before the remapping screen opens, so the screen starts from the
  // same bindings as the rows.
  LoadActionMapping();
  if (platform::RemappingScreen* mapper = controlMapper.Get()) mapper->Open();
}

void ActionMappingDialog::UpdateConfirmSwapToggleVisibility() {
  engine::ui::Toggle* toggle = confirmSwapToggle.Get();
  if (!toggle) return;
  const bool shown = UINavigationManager::IsMenuNavigationPossible();
  toggle->sceneObject().SetActive(shown);
  if (!shown) return;
  // Set without notifying: showing the stored choice must not run the change handler, which would
  // save it and switch the swap again.
  toggle->SetIsOnWithoutNotify(GamePrefs::LoadBool(GamePrefKey::CONFIRM_SWAP, CustomConstants::DEFAULT_CONFIRM_SWAP));
  // This method runs on every enable and on every joystick change, so the old handler is cleared
  // first; otherwise one click would be handled several times.
  toggle->onValueChanged.Clear();
  engine::Ref<ActionMappingDialog> self(this);
  toggle->onValueChanged.Add([self](bool on) {
    if (ActionMappingDialog* page = self.Get()) page->OnConfirmSwapToggleChanged(on);
  });
}

void ActionMappingDialog::OnConfirmSwapToggleChanged(bool newValue) {
  // Saved before the swap is touched, so the new choice is already stored when the swap code runs.
  GamePrefs::SaveBool(GamePrefKey::CONFIRM_SWAP, newValue);
  SettingsConfirmSwap& swap = *SettingsSeams::Get().confirmSwap;
  if (newValue)
    swap.ApplySwapIfEnabled();
  else
    swap.RemoveSwap();
}

void ActionMappingDialog::OnControllerConnectionChanged(const platform::ControllerStatusChangedEventArgs& args) {
  // Serves both connecting and disconnecting. Only joysticks matter, as they can change whether
  // the toggle is shown.
  if (args.controllerType == platform::ControllerType::Joystick) UpdateConfirmSwapToggleVisibility();
}

bool ActionMappingDialog::CloseForNavigation() {
  if (navigationCloseInProgress) return false;
  // The flag must be up before the remapping screen is closed: its closed event leads to
  // OnMapperScreenClosed, which then returns at once instead of also sending the window flow back.
  // False above tells the caller that a close is already running.
  CloseScope closing(navigationCloseInProgress);
  SaveActionMapping();
  if (platform::RemappingScreen* mapper = controlMapper.Get(); mapper && mapper->isOpen()) mapper->Close();
  HidePage();
  return true;
}

void ActionMappingDialog::OnMapperScreenClosed() {
  if (navigationCloseInProgress) return;
  {
    // The scope ends before the window flow is called below, so a CloseForNavigation made from
    // there would not be refused.
    CloseScope closing(navigationCloseInProgress);
    HidePage();
  }
  if (SettingsWindowLink* link = windowLink.Get())
    if (SettingsWindowFlow* flow = link->flow.Get()) flow->BackFromClosedActionMapping();
}

void ActionMappingDialog::HidePage() { sceneObject().SetActive(false); }

void ActionMappingDialog::LoadActionMapping() {
  // Player 0 is the one whose bindings the rows show. Without a store nothing is loaded, and the
  // bindings stay as they are.
  if (platform::MappingStore* store = userDataStore.Get()) store->LoadControllerData(0);
}

void ActionMappingDialog::SaveActionMapping() {
  if (platform::MappingStore* store = userDataStore.Get()) store->SaveControllerData(0);
}

}  // namespace game
