#pragma once
// What the game runs on: the build target, the desktop and handheld-PC variants, the device kind
// and graphics vendor, the mouse cursor's state, the build number, whether the signed-in player is
// a developer account, and the device's country as far as the device can tell.
//
// Three things keep state for the run: the handheld-PC answer is cached, the cursor's last applied
// visibility is remembered, and the country is worked out once (telephony network, SIM, locale,
// runtime region) and kept. Main thread only; no query raises.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class CustomPlatformUtils {
 public:
  CustomPlatformUtils() = delete;

  static constexpr const char* ISO_UNKNOWN = "ZZ";
  static constexpr std::int64_t GAME_BUILD_NUMBER = 100663;

  // The build setting that lists the game services' stable player ids counting as developer
  // accounts, separated by commas. Unset by default: nobody has developer rights unless the build
  // lists them.
  static constexpr const char* DEVELOPER_ACCOUNT_IDS_SETTING = "developer_account_ids";
  static std::vector<std::string> DeveloperAccountIds();

  // ---- Build target: the platform profile of the device stand-in (Android unless chosen) ----
  static bool IsAndroid();
  static bool IsMobile() { return IsAndroid() || IsIOS(); }
  static bool IsIOS();
  static constexpr bool IsEditor() { return false; }
  static constexpr std::int64_t GetGameBuildNumberVersion() { return GAME_BUILD_NUMBER; }

  // ---- Build variant and device ----
  // A handheld PC: GameData's steamdeckTest, or a device name containing "STEAMDECK" in any case.
  // Cached for the run once asked.
  static bool IsSteamDeck();
  static void ResetIsSteamDeckCache();
  // GameData's pcTest; a handheld PC is never the desktop version.
  static bool IsPCVersion();
  static bool IsCursorSupportedOnThisPlatform() { return IsPCVersion(); }
  static bool IsSteamVersion();
  static bool IsPlayTestVersion();
  static bool IsHandheld();
  static bool IsConsole();
  static bool IsUnknownDeviceType();
  static bool IsKeybordEnabled();
  static bool IsAMDGPUUsed();
  static bool IsNvidiaGPUUsed();
  static bool IsAdrenoGraphicsDevice();
  static bool IsDebugLoggingEnabled();

  // ---- Developer account ----
  // A player is signed in to the game services and its stable id is listed in the developer
  // account setting. False whenever the services cannot tell.
  static bool IsCurrentUserMyAccount();
  static bool IsDevelopmentOrMyAccount() { return IsCurrentUserMyAccount(); }

  // ---- Cursor (desktop) ----
  static bool IsCursorVisible();
  static void SetCursorVisible(bool visible) { SetCursorVisible(visible, false); }
  // Shown: unlocked. Hidden: locked in the window centre, or left unlocked with onlyTransparent.
  // The engine's state is written only where it differs.
  static void SetCursorVisible(bool visible, bool onlyTransparent);
  // The navigation manager's cursor controller decides when there is one; otherwise the
  // remembered visibility is applied again, keeping the current lock.
  static void RefreshCursorVisibility();

  // ---- Country ----
  // Two upper-case letters, "ZZ" when no source yields one; worked out on the first call.
  static std::string GetBestEffortIso2();
  static bool IsBestEffortCountry(std::string_view iso2);
  // The country of the telephone network or, failing that, of the SIM card; none without either.
  // Visible for tests and support reports.
  static std::optional<std::string> GetTelephonyIso2();
  // Trimmed and upper-cased; none unless exactly two characters remain.
  static std::optional<std::string> NormalizeIso2OrNull(std::optional<std::string_view> text);
  // "null" for a negative mobile country code.
  static std::string SafeMcc(int value);

  // Forgets the run's cached answers (country, handheld PC, cursor memory), as at the start of a
  // run (a new runtime starts with none). For the test harness; the game never calls it.
  static void ResetStaticState();

 private:
  static void Recompute();
  static void EnsureCursorMemory();

  // The run's cached answers live with the runtime.
  struct RuntimeState {
    bool lastAppliedCursorVisible = false;
    bool cursorMemoryInitialized = false;
    std::optional<bool> isSteamDeck;
    bool countryCheckInitialized = false;
    std::string bestEffortIso;
    std::optional<std::string> telephonyIso;
  };
  static RuntimeState& State();
};

}  // namespace game
