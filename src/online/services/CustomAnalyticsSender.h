#pragma once
// The analytics sender. So far it only remembers the player's last action, which later background
// and quit events report; the events themselves join it with the analytics service.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/DateTime.h"
#include "types/CustomLocation.h"
#include "types/Difficulty.h"
#include "types/DungeonFloor.h"

namespace game {

class PlayerCharacter;

// Names of the analytics user properties the game sets.
struct AnalyticsUserPropertyNames {
  static constexpr const char* USER_PROPERTY__FORCED_ADS = "forced_ads";
  static constexpr const char* USER_PROPERTY__EXP_FORCED_ADS = "exp_forced_ads";
};

class CustomAnalyticsSender {
 public:
  CustomAnalyticsSender() = delete;

  // What the sender remembers lives with the runtime; without one nothing is recorded.
  struct RuntimeState {
    // The stand-in of the analytics service: every event sent, read by tests.
    std::vector<std::string> sentEvents;
    // The stand-in of the service's user properties, by name.
    std::map<std::string, std::string> userProperties;
    std::string lastAction;
    double lastActionRealtime = 0.0;
    std::int64_t lastActionUtcSeconds = 0;
  };
  static RuntimeState& State() { return engine::Runtime::Current().Service<RuntimeState>(); }

  static void RecordAction(const std::string& action) {
    if (!engine::Runtime::HasCurrent()) return;
    RuntimeState& s = State();
    s.lastAction = action;
    s.lastActionRealtime = engine::Runtime::Current().realtimeSinceStartup();
    s.lastActionUtcSeconds = engine::DateTime::UtcNow().ToUnixTimeSeconds();
  }

  // The standard level-up event with the hero's level and class (sent once an analytics service
  // is bound; logged always).
  static void SendLevelUp(const PlayerCharacter* /*player*/) { engine::Log::Info("ANALYTICS: SendLevelUp"); }

  // The game's progress events. Nothing reaches an analytics service yet: each is recorded as the
  // last action and kept in sentEvents.
  static void SendOnboardingStep(const std::string& step) { Send("onboarding_step:" + step); }
  static void SendLevelStart() { Send("level_start"); }
  static void SendLevelComplete() { Send("level_complete"); }
  static void SendTutorialBegin() { Send("tutorial_begin"); }
  static void SendTutorialComplete() { Send("tutorial_complete"); }
  static void SendTutorialSkipped() { Send("tutorial_skipped"); }
  // A tutorial tip was shown or done; `step` is the tip's name in lower case.
  static void SendTutorialStep(const std::string& step, bool done) {
    Send("tutorial_step:" + step + (done ? ":done" : ":shown"));
  }
  // After a boss room that ends an act: the hero's statistics at that boss and difficulty.
  static void SendCharacterStatsAfterBossFloor(DungeonFloor floor, CustomLocation location, Difficulty difficulty);
  // Once per installation, after the first boss room.
  static void SendFirstBossIfDue(DungeonFloor floor, CustomLocation location);
  // The hero fell on a level, with the name of what killed it.
  static void SendLevelFailOnDeath(const PlayerCharacter* /*player*/, const std::string& attackerName) {
    Send("level_fail:" + attackerName);
  }
  // The forced-interstitial switch ("on" or "off") and the forced-ads test label as the user
  // properties "forced_ads" and "exp_forced_ads"; nothing without remote configuration, and no
  // property on a store pre-launch test device. A failure is only a warning.
  static void SetForcedAdsUserProperty();

  // The application quits.
  static void SendGameOver() { Send("game_over"); }

 private:
  static void Send(const std::string& event) {
    if (!engine::Runtime::HasCurrent()) return;
    RecordAction(event);
    State().sentEvents.push_back(event);
  }
};

}  // namespace game
