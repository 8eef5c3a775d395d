#pragma once
// The analytics sender. So far it only remembers the player's last action, which later background
// and quit events report; the events themselves join it with the analytics service.
#include <cstdint>
#include <string>
#include <vector>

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

  // The game's progress events. Nothing reaches an analytics service yet: each is recorded as the
  // last action and kept in sentEvents (the stand-in of the service, read by tests).
  static void SendOnboardingStep(const std::string& step) { Send("onboarding_step:" + step); }
  static void SendLevelStart() { Send("level_start"); }
  static void SendLevelComplete() { Send("level_complete"); }
  static void SendTutorialBegin() { Send("tutorial_begin"); }
  static void SendTutorialComplete() { Send("tutorial_complete"); }
  static void SendTutorialSkipped() { Send("tutorial_skipped"); }
  static inline std::vector<std::string> sentEvents;

  static inline std::string lastAction;
  static inline double lastActionRealtime = 0.0;

 private:
  static void Send(const std::string& event) {
    RecordAction(event);
    sentEvents.push_back(event);
  }

 public:
  static inline std::int64_t lastActionUtcSeconds = 0;
};

}  // namespace game
