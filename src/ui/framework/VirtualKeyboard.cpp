/*
 * Runs the on-screen keyboard: a key's click handler calls the keyboard it was bound to in
 * RefreshButtons, and the keyboard edits its linked field through SetText. While the panel is
 * visible, Update keeps the dialog's cancel forbidden and brings a strayed selection back to a
 * key. Closing hides the panel at once, but focus and cancel are given back later by the
 * RestoreField routine. Key colours travel through one service per runtime, written by
 * ColorDataStore in Awake and read by the keys in Start.
 */
#include "ui/framework/VirtualKeyboard.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Text.h"
#include "engine/ui/EventSystem.h"
#include "foundation/AudioManager.h"
#include "platform/input/InputMapping.h"
#include "player/InputManager.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/framework/UINavigationWidgets.h"

namespace game {

namespace {

// Kept as a runtime service rather than a static, so separate runtimes don't share colours. The
// defaults hold until a ColorDataStore wakes; if several do, the last one to wake wins.
struct SharedKeyColors {
  explicit SharedKeyColors(engine::Runtime&) {}
  engine::Color border = engine::Color::white(), fill = engine::Color::black(), text = engine::Color::white(),
                actionText = engine::Color::white();
};

SharedKeyColors& Colors() { return engine::Runtime::Current().Service<SharedKeyColors>(); }

// Null while no manager exists; callers check for that, so the keyboard also works without one.
UINavigationManager* Navigation() {
  return UINavigationManager::IsInstanceSet() ? &UINavigationManager::Instance() : nullptr;
}

// Removes the last UTF-8 character.
void PopLastCharacter(std::string& text) {
  if (text.empty()) return;
  // UTF-8 continuation bytes have the form 10xxxxxx, so the loop steps back over them to the
  // character's first byte. For "aé" (61 C3 A9) end starts at 2, skips A9, stops at 1, and the
  // erase leaves "a".
  std::size_t end = text.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.erase(end);
}

// Counts the bytes that begin a character, so the two-byte "é" counts as one.
std::size_t CharacterCount(const std::string& text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

// ---- Keyboard ----

void VirtualKeyboard::Awake() {
  if (platform::InputSystem* system = platform::InputSystem::Find()) input = system->GetPlayer(0);
  RefreshButtons();
}

VirtualKeyboard* VirtualKeyboard::For(const UINavigationInputField& field) {
  for (VirtualKeyboard* keyboard : engine::Runtime::Current().FindAll<VirtualKeyboard>(false))
    if (keyboard->inputField.Get() == &field) return keyboard;
  return nullptr;
}

void VirtualKeyboard::RefreshButtons() {
  // A filled list is left as it is, so the calls from Awake and ShowKeyboard gather the keys once;
  // the second call serves a panel that had no keys at Awake.
  if (!buttons.empty() || !keyboard) return;
  for (KeyboardButtonController* key : keyboard->GetComponentsInChildren<KeyboardButtonController>(true)) {
    key->virtualKeyboard = this;
    buttons.emplace_back(key);
  }
}

// False for null as well, and keys that no longer exist are skipped.
bool VirtualKeyboard::IsKey(const engine::SceneObject* object) const {
  if (!object) return false;
  return std::any_of(buttons.begin(), buttons.end(),
                     [object](const auto& key) { return key && &key->sceneObject() == object; });
}

bool VirtualKeyboard::IsKeyboardVisible() const { return keyboard && keyboard->activeInHierarchy(); }

void VirtualKeyboard::ShowKeyboard() {
  UINavigationManager* nav = Navigation();
  // Cancel closes the keyboard only, not the dialog around it.
  if (nav) nav->SetDialogCancelForbidden(true);
  // The list must be filled before the selection is examined below, because both IsKey and the
  // fallback to the first key read it.
  RefreshButtons();
  if (nav) nav->preventUpdateNavigationInitialSetting = false;
  engine::ui::EventSystem* events = engine::ui::EventSystem::current();
  engine::SceneObject* selected = events ? events->currentSelectedGameObject() : nullptr;
  if (IsKey(selected))
    originalSelectedButton = selected;
  else
    originalSelectedButton = !buttons.empty() && buttons.front() ? &buttons.front()->sceneObject() : nullptr;
  if (autoSetFirstLetterUpper) {
    UINavigationInputField* field = inputField.Get();
    // Blank text starts in upper case, as does a missing field; a field already holding "Bob"
    // opens in lower case.
    SwitchCaseTo(!field || engine::Text::IsNullOrWhiteSpace(field->text));
  }
  InputManager::EnableUIInputControllerMap(true);
  if (keyboard) keyboard->SetActive(true);
}

void VirtualKeyboard::HideKeyboard() {
  // Visibility has to be read before the panel is deactivated at the end. On a closed keyboard
  // this block is skipped, so no focus change is started.
  if (IsKeyboardVisible() && inputField) {
    InputManager::EnableUIControllerMap(false);
    if (UINavigationManager* nav = Navigation()) nav->preventUpdateNavigationInitialSetting = true;
    if (sceneObject().activeInHierarchy()) StartRoutine(RestoreField());
  }
  if (keyboard) keyboard->SetActive(false);
}

// Runs on this component's object, not on the panel. The field and the manager are looked up again
// after the waits, since either may have gone in the meantime.
engine::Routine VirtualKeyboard::RestoreField() {
  co_await engine::NextFrame{};
  if (UINavigationInputField* field = inputField.Get())
    UINavigationManager::SetEventSystemSelectedObject(&field->sceneObject());
  co_await engine::WaitForSecondsRealtime(0.1f);
  UINavigationManager* nav = Navigation();
  if (nav) nav->preventUpdateNavigationInitialSetting = false;
  if (UINavigationInputField* field = inputField.Get()) field->HideAndRevertSettings();
  // Cancel is given back last, after the waits, so the release that closed the keyboard doesn't
  // also close the dialog.
  if (nav) nav->SetDialogCancelForbidden(false);
}

void VirtualKeyboard::Update() {
  // Checked even while the keyboard is closed; HideKeyboard copes with that.
  if (InputManager::WasCancelActionUp(input)) {
    if (AudioManager::IsInstanceSet()) AudioManager::Instance().PlayCursorSound("UI_CANCEL", false);
    HideKeyboard();
  }
  engine::ui::EventSystem* events = engine::ui::EventSystem::current();
  // After a cancel above, the panel is already inactive, so this returns before cancel could be
  // forbidden again.
  if (!IsKeyboardVisible() || !events) return;
  if (UINavigationManager* nav = Navigation()) nav->SetDialogCancelForbidden(true);
  InputManager::EnableUIInputControllerMap(false);
  engine::SceneObject* selected = events->currentSelectedGameObject();
  // An empty selection is left alone; only an object that isn't a key sends the focus back to the
  // key remembered at opening.
  if (selected && !IsKey(selected) && originalSelectedButton)
    UINavigationManager::SetEventSystemSelectedObjectDelayed(originalSelectedButton.Get());
}

void VirtualKeyboard::AddLetter(const std::string& letter) {
  UINavigationInputField* field = inputField.Get();
  if (!field) return;
  field->SetText(field->text + letter);  // as typing does: the field's listeners hear it
  // Only the first visible character ends the automatic capital. Trimming keeps leading spaces
  // from counting: " " gives 0 and stays upper case, " A" gives 1 and switches to lower.
  if (autoSetFirstLetterUpper && CharacterCount(engine::Text::Trim(field->text)) == 1) SwitchCaseTo(false);
}

void VirtualKeyboard::DeleteLetter() {
  UINavigationInputField* field = inputField.Get();
  if (!field) return;
  std::string shorter = field->text;
  PopLastCharacter(shorter);
  field->SetText(shorter);
  // Emptying the field brings the capital back for the next first letter, and so does a delete on
  // an already empty field.
  if (autoSetFirstLetterUpper && field->text.empty()) SwitchCaseTo(true);
}

void VirtualKeyboard::SubmitWord() {
  if (UINavigationInputField* field = inputField.Get()) field->text = std::string(field->text);
}

void VirtualKeyboard::SwitchCaseTo(bool upper) {
  engine::Log::Info(std::string("SwitchCase to upper: ") + (upper ? "True" : "False") +
                        " buttonsSize: " + std::to_string(buttons.size()),
                    this);
  // Stored as well as handed to the keys, because a key enabled later reads it in OnEnable.
  uppercaseCharacters = upper;
  for (const auto& key : buttons)
    if (KeyboardButtonController* k = key.Get()) k->SwitchCase(upper);
}

// ---- Keys ----

void KeyboardButtonController::AddLetter() {
  // The label shown is also the text typed, so changing a key's case changes its input: "A"
  // switched to lower case types "a".
  const std::string label = containerText ? containerText->text : std::string();
  if (VirtualKeyboard* keyboard = virtualKeyboard.Get())
    keyboard->AddLetter(label);
  else
    engine::Log::Info(label + " is pressed", this);
}

void KeyboardButtonController::PressSpace() {
  if (VirtualKeyboard* keyboard = virtualKeyboard.Get())
    keyboard->AddLetter(" ");
  else
    engine::Log::Info("Space is pressed", this);
}

void KeyboardButtonController::PressEnter() {
  if (VirtualKeyboard* keyboard = virtualKeyboard.Get())
    keyboard->AddLetter("\n");
  else
    engine::Log::Info("Enter is pressed", this);
}

void KeyboardButtonController::DeleteLetter() {
  if (VirtualKeyboard* keyboard = virtualKeyboard.Get())
    keyboard->DeleteLetter();
  else
    engine::Log::Info("Last char deleted", this);
}

void KeyboardButtonController::SubmitWord() {
  if (VirtualKeyboard* keyboard = virtualKeyboard.Get())
    keyboard->SubmitWord();
  else
    engine::Log::Info("Submitted successfully!", this);
}

void KeyboardButtonController::SwitchCase(bool uppercase) {
  engine::ui::Text* label = containerText.Get();
  // Keys such as "Space" turn switchCasePossible off and keep their label in both cases.
  if (!switchCasePossible || !label) return;
  label->text = uppercase ? engine::Text::ToUpperInvariant(label->text) : engine::Text::ToLowerInvariant(label->text);
}

void KeyboardButtonController::OnEnable() {
  if (VirtualKeyboard* keyboard = virtualKeyboard.Get()) SwitchCase(keyboard->uppercaseCharacters);
}

void KeyboardButtonController::Start() {
  // Read in Start rather than Awake, so that a ColorDataStore waking together with the keys has
  // published its colours first.
  SetContainerBorderColor(ColorDataStore::borderColor());
  SetContainerFillColor(ColorDataStore::fillColor());
  SetContainerTextColor(ColorDataStore::textColor());
  SetContainerActionTextColor(ColorDataStore::actionTextColor());
}

void KeyboardButtonController::SetContainerBorderColor(engine::Color color) {
  if (engine::ui::Image* image = containerBorderImage.Get()) image->color = color;
}
void KeyboardButtonController::SetContainerFillColor(engine::Color color) {
  if (engine::ui::Image* image = containerFillImage.Get()) image->color = color;
}
void KeyboardButtonController::SetContainerTextColor(engine::Color color) {
  if (engine::ui::Text* text = containerText.Get()) text->color = color;
}
void KeyboardButtonController::SetContainerActionTextColor(engine::Color color) {
  if (engine::ui::Text* text = containerActionText.Get()) text->color = color;
  // The icon shares the action text's colour; a key may have either, both or neither.
  if (engine::ui::Image* icon = containerIcon.Get()) icon->color = color;
}

// ---- Colours ----

void ColorDataStore::Awake() {
  SharedKeyColors& colors = Colors();
  colors.border = _borderColor;
  colors.fill = _fillColor;
  colors.text = _textColor;
  colors.actionText = _actionTextColor;
}

engine::Color ColorDataStore::borderColor() { return Colors().border; }
engine::Color ColorDataStore::fillColor() { return Colors().fill; }
engine::Color ColorDataStore::textColor() { return Colors().text; }
engine::Color ColorDataStore::actionTextColor() { return Colors().actionText; }

}  // namespace game
