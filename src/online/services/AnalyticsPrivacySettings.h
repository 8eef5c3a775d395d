#pragma once
// The player's choice about analytics collection (on unless switched off), applied to both
// collectors: the engine's own analytics and the analytics service.
namespace game {

struct AnalyticsPrivacySettings {
  // The stored choice; the first read stores the default, on.
  static bool IsAnalyticsEnabled();
  // Stores the choice and applies it at once to the engine's analytics and, on a phone build
  // outside the editor, to the analytics service.
  static void SetAnalyticsEnabled(bool enabled);
  // Holds the engine's analytics back until the stored choice is applied.
  static void DeferEngineAnalyticsUntilChoice();
  // The menu scene's start: the stored choice to the engine's analytics only.
  static void ApplyEngineAnalyticsPreference();
};

}  // namespace game
