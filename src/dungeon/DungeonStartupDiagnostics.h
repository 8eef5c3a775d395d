#pragma once
// The level start-up's diagnostic log. So far every line and message goes straight to the engine
// log; the buffered collection and the phase timing of the sliced start-up join it with the
// level start-up.
#include <string>

namespace game {

class DungeonStartupDiagnostics {
 public:
  DungeonStartupDiagnostics() = delete;

  static void Log(const std::string& message);
  // A text the caller appends one message to and hands back to EndMessage.
  static std::string BeginMessage();
  static void EndMessage(const std::string& message);
};

}  // namespace game
