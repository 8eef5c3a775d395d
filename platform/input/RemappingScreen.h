#pragma once
// The input-mapping package's remapping screen and its store of the players' bindings.
//
// The store keeps a player's maps as text in the preferences (one binding per line, eight
// comma-separated fields: action id, controller type, controller id, element id, element type,
// axis contribution, category, enabled). The preference file is the player's to edit, so a record
// that does not read back whole is refused and the maps in use stay as they are.
//
// The screen opens over a page, lists the player's bindings and replaces one binding of an action
// by the element the player presses next. It closes through its own back button or when the page
// closes it; either way it raises ScreenClosedEvent.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "platform/input/InputMapping.h"

namespace platform {

std::string EncodeMaps(const std::vector<ActionElementMap>& maps);
// The maps of a record, or none with the reason (the line that broke it) for a broken one.
std::optional<std::vector<ActionElementMap>> DecodeMaps(std::string_view text, std::string* reason = nullptr);

class MappingStore : public engine::Component {
 public:
  static constexpr const char* KeyPrefix = "InputMapping.Player";
  static std::string KeyOf(int playerId) { return KeyPrefix + std::to_string(playerId); }

  // Replaces the player's maps by the saved ones; false (maps unchanged) when none are saved, the
  // record is broken or there is no such player.
  bool LoadControllerData(int playerId);
  void SaveControllerData(int playerId);

  int loads = 0, saves = 0;  // visible for testing
};

class RemappingScreen : public engine::Component {
 public:
  engine::Event<> ScreenClosedEvent;

  bool isOpen() const { return open_; }
  void Open();
  // Closes the screen (nothing when it is closed) and raises ScreenClosedEvent.
  void Close();
  // The screen's own back button.
  void Back() { Close(); }
  // Rebuilds the screen's texts (after a language switch); the open state stays.
  void Reset() { ++resets; }

  // Player 0's bindings of the controller type, as the screen lists them.
  std::vector<ActionElementMap> Rows(ControllerType type) const;
  // Binds the action to the element for the controller type in place of its first binding of
  // that type (or in addition, when it has none). False while the screen is closed, for an
  // unknown action or without player 0.
  bool Assign(int actionId, ControllerType type, int elementIdentifierId,
              ControllerElementType elementType = ControllerElementType::Button);

  // Waits for the next key (keyboard) or gamepad button the player presses and binds the action
  // to it as Assign does. Escape, another wait or the screen closing ends the wait unbound; a
  // press already held when the wait began does not count.
  void Listen(int actionId, ControllerType type);
  void StopListening();
  bool listening() const { return listenAction_ >= 0; }
  int listeningAction() const { return listenAction_; }
  ControllerType listeningType() const { return listenType_; }
  // The frame the last wait ended in (its Escape is that frame's, not the page's).
  int listenEndedFrame() const { return listenEndedFrame_; }

  int resets = 0;  // visible for testing

 protected:
  void Update() override;

 private:
  bool open_ = false;
  int listenAction_ = -1;
  ControllerType listenType_ = ControllerType::Keyboard;
  int listenFrame_ = -1, listenEndedFrame_ = -1;
};

}  // namespace platform
