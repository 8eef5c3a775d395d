/*
 * Lets the player rebind actions and keeps the bindings as text in the preferences. The screen
 * works directly on player 0's maps: Listen starts a wait, Update ends it on a fresh press and
 * hands the element to Assign, which swaps the binding. MappingStore writes the whole map list
 * through EncodeMaps and reads it back through DecodeMaps. Changing a binding does not save it;
 * that takes a separate SaveControllerData call.
 */
#include "platform/input/RemappingScreen.h"

#include <array>
#include <charconv>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/services/PreferenceStore.h"

namespace platform {

namespace {

// Must match the number of values EncodeMaps writes per line; DecodeBinding rejects any other
// count.
constexpr std::size_t kFieldsPerBinding = 8;

// The whole text has to be consumed, so an empty field, "12x" or " 12" fails.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  const auto [last, error] = std::from_chars(text.data(), end, out);
  return error == std::errc() && last == end;
}

// Checked before the cast, because the enum's values have gaps: 3, for instance, is no type.
bool KnownControllerType(int value) {
  return value == static_cast<int>(ControllerType::Keyboard) || value == static_cast<int>(ControllerType::Mouse) ||
         value == static_cast<int>(ControllerType::Joystick) || value == static_cast<int>(ControllerType::Custom);
}

std::optional<ActionElementMap> DecodeBinding(std::string_view line) {
  std::array<std::string_view, kFieldsPerBinding> fields;
  std::size_t count = 0;
  for (std::size_t start = 0;;) {
    const std::size_t comma = line.find(',', start);
    // Tested before the store, which keeps a ninth field from being written past the array. A
    // trailing comma counts as one more, empty field.
    if (count == kFieldsPerBinding) return std::nullopt;
    fields[count++] = line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (count != kFieldsPerBinding) return std::nullopt;
  int type = 0, elementType = 0, enabled = 0;
  ActionElementMap map;
  if (!ParseNumber(fields[0], map.actionId) || !ParseNumber(fields[1], type) ||
      !ParseNumber(fields[2], map.controllerId) || !ParseNumber(fields[3], map.elementIdentifierId) ||
      !ParseNumber(fields[4], elementType) || !ParseNumber(fields[5], map.axisContribution) ||
      !ParseNumber(fields[6], map.categoryId) || !ParseNumber(fields[7], enabled))
    return std::nullopt;
  // from_chars also accepts "inf" and "nan", which would spoil every axis sum they enter, hence
  // the finite check.
  if (!KnownControllerType(type) || (elementType != 0 && elementType != 1) || (enabled != 0 && enabled != 1) ||
      !std::isfinite(map.axisContribution))
    return std::nullopt;
  map.controllerType = static_cast<ControllerType>(type);
  map.elementType = static_cast<ControllerElementType>(elementType);
  map.enabled = enabled == 1;
  return map;
}

}  // namespace

// One line per map. Action 3 on button 5 of any gamepad, with the other values at their defaults,
// becomes "3,2,-1,5,1,1,0,1".
std::string EncodeMaps(const std::vector<ActionElementMap>& maps) {
  std::string text;
  for (const ActionElementMap& m : maps) {
    std::array<char, 32> contribution{};
    // to_chars writes the shortest text that reads back as the same float and ignores the locale,
    // so no decimal comma can clash with the separator. It adds no terminator, so the string is
    // built up to written.ptr.
    const auto written = std::to_chars(contribution.data(), contribution.data() + contribution.size(), m.axisContribution);
    text += std::to_string(m.actionId) + ',' + std::to_string(static_cast<int>(m.controllerType)) + ',' +
            std::to_string(m.controllerId) + ',' + std::to_string(m.elementIdentifierId) + ',' +
            std::to_string(static_cast<int>(m.elementType)) + ',' + std::string(contribution.data(), written.ptr) + ',' +
            std::to_string(m.categoryId) + ',' + (m.enabled ? "1" : "0") + '\n';
  }
  return text;
}

// All or nothing: one bad line discards the lot. Empty text is valid and gives an empty list. The
// last line needs its line end too, so text cut off mid-line is refused. `reason` may be null.
std::optional<std::vector<ActionElementMap>> DecodeMaps(std::string_view text, std::string* reason) {
  std::vector<ActionElementMap> maps;
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
      if (reason) *reason = "line " + std::to_string(lineNumber) + ": no line end";
      return std::nullopt;
    }
    std::optional<ActionElementMap> map = DecodeBinding(text.substr(0, end));
    if (!map) {
      if (reason) *reason = "line " + std::to_string(lineNumber) + ": not a binding";
      return std::nullopt;
    }
    maps.push_back(*map);
    text.remove_prefix(end + 1);
  }
  return maps;
}

// ---- MappingStore ----

bool MappingStore::LoadControllerData(int playerId) {
  ++loads;
  InputPlayer* player = InputSystem::Get().GetPlayer(playerId);
  const std::string key = KeyOf(playerId);
  if (!player || !engine::Prefs::HasKey(key)) return false;
  // Decoded in full before the old maps are removed, so unreadable text leaves the current
  // bindings in place.
  std::optional<std::vector<ActionElementMap>> maps = DecodeMaps(engine::Prefs::GetString(key));
  if (!maps) return false;
  player->RemoveMapsWhere([](const ActionElementMap&) { return true; });
  for (const ActionElementMap& map : *maps) player->AddMap(map);
  return true;
}

void MappingStore::SaveControllerData(int playerId) {
  InputPlayer* player = InputSystem::Get().GetPlayer(playerId);
  if (!player) return;
  ++saves;
  engine::Prefs::SetString(KeyOf(playerId), EncodeMaps(player->Maps()));
}

// ---- RemappingScreen ----

void RemappingScreen::Open() { open_ = true; }

void RemappingScreen::Close() {
  if (!open_) return;
  StopListening();
  // Cleared before the event, so a listener that calls Close again returns at once instead of
  // raising it twice.
  open_ = false;
  ScreenClosedEvent.Raise();
}

std::vector<ActionElementMap> RemappingScreen::Rows(ControllerType type) const {
  std::vector<ActionElementMap> rows;
  if (const InputPlayer* player = InputSystem::Get().GetPlayer(0))
    for (const ActionElementMap& map : player->Maps())
      if (map.controllerType == type) rows.push_back(map);
  return rows;
}

// Replaces the first binding of this action on this device type, or adds one if there is none.
// Further bindings of the action stay, as do other actions on the same element. The new binding
// goes to the end: rebinding the first of rows A, B gives B, A.
bool RemappingScreen::Assign(int actionId, ControllerType type, int elementIdentifierId,
                             ControllerElementType elementType) {
  InputSystem& system = InputSystem::Get();
  InputPlayer* player = system.GetPlayer(0);
  if (!open_ || !player || !system.GetAction(actionId)) return false;
  ActionElementMap binding{actionId, type, -1, elementIdentifierId, elementType};
  bool replaced = false;
  std::vector<ActionElementMap> removed = player->RemoveMapsWhere([&](const ActionElementMap& map) {
    if (replaced || map.actionId != actionId || map.controllerType != type) return false;
    replaced = true;
    return true;
  });
  // The replaced binding's device, push and category carry over, so a key that pushed an axis by
  // -1 still does. Otherwise the defaults apply: any controller, +1, category 0.
  if (!removed.empty()) {
    binding.controllerId = removed.front().controllerId;
    binding.axisContribution = removed.front().axisContribution;
    binding.categoryId = removed.front().categoryId;
  }
  player->AddMap(binding);
  return true;
}

namespace {

// The element ids a wait looks at: every key code of the keyboard, every button of a gamepad.
constexpr int kKeyIds = 512, kPadButtons = 32;
constexpr int kEscape = 27;

}  // namespace

// An earlier wait is dropped even when the new one is refused.
void RemappingScreen::Listen(int actionId, ControllerType type) {
  StopListening();
  if (!open_ || !InputSystem::Get().GetAction(actionId)) return;
  listenAction_ = actionId;
  listenType_ = type;
  listenFrame_ = engine::Time::frameCount();
}

void RemappingScreen::StopListening() {
  if (!listening()) return;
  listenAction_ = -1;
  listenEndedFrame_ = engine::Time::frameCount();
}

void RemappingScreen::Update() {
  // The frame in which the wait began is skipped, so the press that started it is not taken as the
  // new binding.
  if (!listening() || engine::Time::frameCount() <= listenFrame_) return;
  InputSystem& system = InputSystem::Get();
  // Tested before the scan and for gamepad waits too, so Escape always cancels and cannot be bound
  // this way.
  if (system.keyboard().GetButtonDownById(kEscape)) {
    StopListening();
    return;
  }
  int pressed = -1;
  if (listenType_ == ControllerType::Keyboard) {
    // Starts at 1 because 0 is KeyCode::None. If several keys go down in one frame, the lowest
    // code wins.
    for (int key = 1; key < kKeyIds && pressed < 0; ++key)
      if (system.keyboard().GetButtonDownById(key)) pressed = key;
  } else if (listenType_ == ControllerType::Joystick) {
    for (const Controller* pad : system.Joysticks())
      for (int button = 0; button < kPadButtons && pressed < 0; ++button)
        if (pad->GetButtonDownById(button)) pressed = button;
  }
  if (pressed < 0) return;
  // Copied first, because StopListening resets listenAction_ to -1, which Assign would be given
  // instead.
  const int action = listenAction_;
  StopListening();
  Assign(action, listenType_, pressed);
}

}  // namespace platform
