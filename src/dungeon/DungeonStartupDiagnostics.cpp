#include "dungeon/DungeonStartupDiagnostics.h"

#include "engine/core/Log.h"

namespace game {

void DungeonStartupDiagnostics::Log(const std::string& message) { engine::Log::Info(message); }

std::string DungeonStartupDiagnostics::BeginMessage() {
  std::string message;
  message.reserve(256);
  return message;
}

void DungeonStartupDiagnostics::EndMessage(const std::string& message) { engine::Log::Info(message); }

}  // namespace game
