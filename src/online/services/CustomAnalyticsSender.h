#pragma once
// The analytics sender. So far it only remembers the player's last action, which later background
// and quit events report; the events themselves join it with the analytics service.
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/DateTime.h"

namespace game {

class PlayerCharacter;

class CustomAnalyticsSender {
 public:
  CustomAnalyticsSender() = delete;

  static void RecordAction(const std::string& action) {
    lastAction = action;
    if (!engine::Runtime::HasCurrent()) return;
    lastActionRealtime = engine::Runtime::Current().realtimeSinceStartup();
    lastActionUtcSeconds = engine::DateTime::UtcNow().ToUnixTimeSeconds();
  }

  // The standard level-up event with the hero's level and class (sent once an analytics service
  // is bound; logged always).
  static void SendLevelUp(const PlayerCharacter* /*player*/) { engine::Log::Info("ANALYTICS: SendLevelUp"); }

  static inline std::string lastAction;
  static inline double lastActionRealtime = 0.0;
  static inline std::int64_t lastActionUtcSeconds = 0;
};

}  // namespace game
