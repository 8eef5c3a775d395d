// The report routine of CustomEmailSender and the text blocks of a report's body.
#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/render/Display.h"
#include "engine/services/Culture.h"
#include "engine/services/DateTime.h"
#include "engine/services/Files.h"
#include "engine/services/Text.h"
#include "foundation/BuildSettings.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "foundation/TomeLocalization.h"
#include "online/services/CohortManager.h"
#include "online/services/CustomEmailSender.h"
#include "online/services/LogViewer.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/DeviceFacts.h"
#include "records/IPlayerData.h"
#include "schemeeight/RotatePlayerCameraScript.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "session/GameSave.h"
#include "types/CharacterClass.h"
#include "types/CustomConstants.h"
#include "types/CustomLocation.h"
#include "types/CustomScene.h"
#include "types/Difficulty.h"
#include "types/DungeonFloor.h"
#include "types/GamePrefKey.h"
#include "ui/framework/ControlSchemeRuntime.h"
#include "ui/framework/ControlSettingsService.h"
#include "ui/frontend/UISettingsScript.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/hud/HudReadouts.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

// Same spelling as the "True" that AppendIfTrue adds, so flags read alike across the report.
const char* Bool(bool value) { return value ? "True" : "False"; }

// Uses the stream's default of six significant digits without trailing zeros: 60 gives "60" and
// 59.94 gives "59.94", but 1234567 becomes "1.23457e+06". Use std::to_string where a large whole
// number must stay exact.
std::string Number(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// Joins the kernel name and release that uname fills in. When the call fails, info holds only
// zeros, so "Unknown" is returned instead of a lone space.
std::string OperatingSystemDescription() {
  utsname info{};
  if (uname(&info) != 0) return "Unknown";
  return std::string(info.sysname) + " " + info.release;
}

// An empty text counts as missing too, so the fallback covers both an unset and a blank value.
std::string Or(const std::optional<std::string>& text, const char* fallback) {
  return text && !text->empty() ? *text : std::string(fallback);
}

}  // namespace

std::string CustomEmailSender::ApplicationVersion() {
  return BuildSettings::GetOr("app_version", std::to_string(CustomPlatformUtils::GetGameBuildNumberVersion()));
}

// On false nothing is added, not even the label. The caller writes the line break beforehand, so a
// false flag shows up in the report as an empty line, never as "False".
bool CustomEmailSender::AppendIfTrue(std::string& builder, const std::string& text, bool condition) {
  if (condition) builder += text + "True";
  return condition;
}

// Negative spans are clamped to zero and fractions of a second are cut off. For 183845 seconds,
// days is 2, the hours are 51 % 24 = 3, the minutes 3064 % 60 = 4 and the seconds 5, which gives
// "2.03:04:05". Below 86400 the day part is left out, so 3661 gives "01:01:01".
std::string CustomEmailSender::FormatTimeSinceStartup(double seconds) {
  const auto total = static_cast<long long>(std::max(seconds, 0.0));
  const long long days = total / 86400;
  char clock[32];
  std::snprintf(clock, sizeof clock, "%02lld:%02lld:%02lld", (total / 3600) % 24, (total / 60) % 60, total % 60);
  return days > 0 ? std::to_string(days) + "." + clock : std::string(clock);
}

// The enum's number is printed beside the name, so a value without a name can still be identified:
// 3 gives "3 (Old School - Grouped 1)" and 0 gives "0 (Unknown)".
std::string CustomEmailSender::FormatControlScheme(ControlScheme scheme) {
  // Position in this table is the scheme's number minus one. A new scheme needs its name at the
  // matching position and a higher upper bound in the range check below.
  static constexpr const char* kNames[] = {"Old School - Split 2",    "Old School - Grouped 2",
                                           "Old School - Grouped 1",  "Old School - Split 1",
                                           "Old School - Joystick 2", "Old School - Joystick 1",
                                           "Old School - Joystick 3", "Modern - Joystick 4 (free)"};
  const int value = static_cast<int>(scheme);
  const char* name = value >= 1 && value <= 8 ? kNames[value - 1] : "Unknown";
  return std::to_string(value) + " (" + name + ")";
}

// ---- System information ----------------------------------------------------------------------

std::string CustomEmailSender::GetSystemInfo(const std::optional<std::string>& contactEmail) {
  // Many of the lines below come from the log viewer, so without one the whole block is left out
  // of the report.
  const LogViewer* viewer = reporter.Get();
  if (!viewer) return {};
  std::string b;
  // The line break goes in front of the text, so the block starts on a new line whatever the body
  // ends with, and the last line stays open until a break is added.
  auto line = [&b](const std::string& text) { b += "\n" + text; };
  // The text is built outside the try, so an exception midway costs only the lines that would have
  // followed; those already written are still returned.
  try {
    line("[SYSTEM_INFO]");
    // The address given with this report wins, then the one stored in the preferences, then "-".
    if (!engine::Text::IsNullOrWhiteSpace(contactEmail)) {
      line("Contact email: " + *contactEmail);
    } else {
      const std::string stored = GamePrefs::LoadString(GamePrefKey::EMAIL_SENDER_PREFILLED_EMAIL, "");
      line(engine::Text::IsNullOrWhiteSpace(stored) ? std::string("Contact email: -")
                                                    : "Contact email: " + stored);
    }
    line("Google play/Game Center username: " + currentUserId);
    line("Build Version: v" + ApplicationVersion());
    line("Build number: " + std::to_string(CustomPlatformUtils::GetGameBuildNumberVersion()));
    line(std::string("INAPPS enabled: ") +
         Bool(CustomPlatformUtils::IsMobile() ? CustomUtils::VersionWithInapps() : CustomConstants::ENABLE_INAPPS));
    line(viewer->buildInformation.value_or(""));
    // The current build number is the default, so a profile with no stored first build reports the
    // running one.
    line("First played build version number: " +
         std::to_string(GamePrefs::LoadLong(GamePrefKey::FIRST_PLAYED_GAME_BUILD_NUMBER,
                                            CustomPlatformUtils::GetGameBuildNumberVersion())));
    // May be null when no remote configuration is registered. Both uses below check for that and
    // leave out their lines.
    RemoteConfigManager* config = RemoteConfigManager::InstanceIfSet();
    if (CustomConstants::ENABLE_ADS && config && config->initialized)
      line(std::string("ForcedAds: ") + Bool(config->GetInterstitialForced()));
    line("Engine Version: 1.0 (headless)");
    line("Installer Name: ");
    line(std::string("InForeground: ") + Bool(GameData::Instance().isInForeground));
    line("Encoding: UTF-8");
    if (CustomPlatformUtils::IsMobile()) {
      line("GlobalCohort: " + CohortManager::GetResolvedCohortLabel());
      line("GlobalCohortOverride: " + CohortManager::GetDevelopmentOverrideDebugLabel());
    }
    if (CustomPlatformUtils::IsMobile() && config) {
      line("AdRoutingMode: " + ToString(config->GetAdRoutingMode()));
      line("AdRoutingModeKey: " + config->GetAdRoutingModeResolvedKey());
      line("AdRoutingModeDeviceKey: " + Or(config->GetAdRoutingModeDeviceKey(), "-"));
      line("AdRoutingModeModelKey: " + Or(config->GetAdRoutingModeModelKey(), "-"));
      line("Country: " + CustomPlatformUtils::GetBestEffortIso2());
    }
    line("Current localization: " + TomeLocalization::CurrentLanguage());
    line("Current locale: " + engine::Culture::Current().Name());
    AppendFlagLines(b);
    const platform::IDeviceFacts& device = platform::DeviceFacts::Get();
    line("Device Name: " + viewer->deviceName);
    line("Device Model: " + viewer->deviceModel);
    line("Device Type: " + viewer->deviceType);
    line("Operating System: " + OperatingSystemDescription());
    line("RAM: " + viewer->systemMemorySize);
    const engine::Screen& screen = engine::Screen::Current();
    const engine::Resolution current = screen.CurrentResolution();
    line("Screen Current Resolution Width/Height: " + std::to_string(current.width) + "x" +
         std::to_string(current.height));
    line("Screen Width/Height: " + std::to_string(screen.width) + "x" + std::to_string(screen.height));
    const engine::Display& display = engine::Display::Main();
    line("Display System Width/Height: " + std::to_string(display.systemWidth) + "x" +
         std::to_string(display.systemHeight));
    line("Screen DPI: " + Number(screen.dpi));
    line("Camera Swipe: " + RotatePlayerCameraScript::GetSwipeDiagnostics());
    line("Inches (Calculated): " + Number(CustomUtils::GetDisplaySizeInch()) + "\"");
    const platform::SafeAreaRect safe = device.SafeArea();
    line("Screen Safe Area: (x:" + Number(safe.x) + ", y:" + Number(safe.y) + ", width:" + Number(safe.width) +
         ", height:" + Number(safe.height) + ")");
    line("Graphics Device Name: " + device.GraphicsDeviceName().value_or(""));
    line("Graphics Memory Size: " + viewer->graphicsMemorySize);
    line("Max Texture Size: " + viewer->maxTextureSize);
    line("Texture resolution: " + UISettingsScript::GetTextureResolutionDescription());
    line("Application Started at: " + viewer->startTime);
    line("Current time: " + engine::DateTime::Now().ToString());
    line("Time Since Startup: " + FormatTimeSinceStartup(engine::Time::realtimeSinceStartupAsDouble()));
    // The on-screen counter is preferred because it also knows the minimum. Without it the
    // viewer's own text is used and the report has no "Minimum FPS" line.
    const GuiManager* gui = GuiManager::InstanceIfSet();
    if (const HUDFPS* fps = gui ? gui->fpsCounter.Get() : nullptr) {
      line("Current FPS: " + (fps->currentFPS ? fps->currentFPS->text : std::string()));
      line("Minimum FPS: " + (fps->minFPS ? fps->minFPS->text : std::string()));
    } else {
      line("Current FPS: " + viewer->fpsText);
    }
    line("Screen refresh rate: " + Number(static_cast<double>(current.refreshRate) / 1.0));
    engine::Runtime& rt = engine::Runtime::Current();
    line(std::string("Is Fullscreen: ") + Bool(rt.fullScreen));
    // Indexed by the numeric value of the screen mode with no range check, so the names must
    // follow the order of the enum and a new mode needs an entry here.
    static constexpr const char* kModes[] = {"ExclusiveFullScreen", "FullScreenWindow", "MaximizedWindow", "Windowed"};
    line(std::string("Fullscreen mode: ") + kModes[static_cast<int>(screen.fullScreenMode)]);
    // This is the stored preference, while the next line shows the count the runtime is using. The
    // two can differ, which is why both are reported.
    line(std::string("VSync enabled: ") + Bool(GamePrefs::LoadBool(GamePrefKey::VSYNC, false)));
    line("VSync Count: " + std::to_string(rt.vSyncCount));
    line("TargetFramerate: " + std::to_string(engine::Application::targetFrameRate()));
    line("Current Scene: " + viewer->currentScene);
    line(std::string("Cursor visible (PlatformUtils): ") + Bool(CustomPlatformUtils::IsCursorVisible()));
    // AppendIfTrue adds no line break itself, so one is written first. An empty line here means
    // the cursor is not visible, and the next one that it is not locked.
    b += "\n";
    AppendIfTrue(b, "Cursor visible (real visible): ", device.CursorVisible());
    b += "\n";
    AppendIfTrue(b, "Cursor locked: ", device.CursorLockState() == platform::CursorLockMode::Locked);
    line("Last Active Controller Type: " + GameData::GetLastActiveControllerTypeName());
    const GameData::RuntimeState& run = GameData::State();
    if (run.lastActiveControllerJoystickName)
      line("Last Active Controller (Joystick) name: " + *run.lastActiveControllerJoystickName);
    if (run.lastActiveControllerJoystickHardwareName)
      line("Last Active Controller (Joystick) harware name: " + *run.lastActiveControllerJoystickHardwareName);
    line(std::string("IsKeyboardEnabled:") + Bool(CustomPlatformUtils::IsKeybordEnabled()));
    b += "\n";
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("GetSystemInfo: ") + e.what());
  }
  return b;
}

// Writes one line per platform flag. Flags that are false leave an empty line, so the number of
// lines in this part is the same on every platform.
void CustomEmailSender::AppendFlagLines(std::string& b) {
  const std::pair<const char*, bool> flags[] = {
      {"IsEngineEditor: ", CustomPlatformUtils::IsEditor()},
      {"IsPCVersion: ", CustomPlatformUtils::IsPCVersion()},
      {"IsMobile: ", CustomPlatformUtils::IsMobile()},
      {"IsIOS: ", CustomPlatformUtils::IsIOS()},
      {"IsAndroid: ", CustomPlatformUtils::IsAndroid()},
      {"IsSteamDeck: ", CustomPlatformUtils::IsSteamDeck()},
      {"IsConsole: ", CustomPlatformUtils::IsConsole()},
      {"IsHandheld: ", CustomPlatformUtils::IsHandheld()}};
  for (const auto& [label, value] : flags) {
    b += "\n";
    AppendIfTrue(b, label, value);
  }
}

// ---- Control settings, last save, totals -----------------------------------------------------

std::string CustomEmailSender::GetControlSettingsInfo() {
  // The text is local to the try, unlike in GetSystemInfo: a failure discards whatever was built
  // and the block says "Unavailable" instead of showing half of the settings.
  try {
    const ControlScheme active = ControlSchemeRuntime::GetActive();
    const ControlScheme preferred = ControlSchemeRuntime::ResolvePreferred();
    const ControlSettingsService& settings = ControlSettingsService::Instance();
    std::string b = "[CONTROL_SETTINGS]\nControl scheme: " + FormatControlScheme(active) + "\n";
    // Shown only when the scheme in use is not the one the player's settings resolve to, so a
    // missing line means that the two agree.
    if (preferred != active) b += "Preferred control scheme: " + FormatControlScheme(preferred) + "\n";
    b += std::string("Auto-rotate camera (in combat): ") + (settings.GetAutoRotateCombat() ? "On" : "Off") + "\n";
    b += std::string("Auto-rotate camera (when idle): ") + (settings.GetAutoRotateIdle() ? "On" : "Off") + "\n";
    b += "Camera sensitivity slider: " + std::to_string(settings.GetSensitivity()) + " (range -5 to 15)\n\n";
    return b;
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Could not read control settings for email: ") + e.what());
    return "[CONTROL_SETTINGS]\nUnavailable\n\n";
  }
}

// Takes its facts from the data held in the save object's filenameData. ReportSteps passes null
// when there is no save or its name could not be read, and the block is then empty. After an
// exception the lines written so far are kept.
std::string CustomEmailSender::GetLastSaveInfo(const GameSave* save) {
  if (!save) return {};
  std::string b;
  try {
    const GameSave::SaveFilenameData& d = save->filenameData;
    b += "\n[LAST_SAVE_INFO]";
    b += "\nName: " + d.characterName;
    b += "\nClass: " + ToString(d.characterClass);
    b += "\nLevel: " + std::to_string(d.characterLevel);
    b += "\nDifficulty: " + ToString(d.difficulty);
    b += std::string("\nHardcore: ") + Bool(d.hardcore);
    b += "\nFloor Level: " + ToString(d.floorLevel);
    b += "\nLocation: " + ToString(d.location);
    // Not a fact of the save: this is the scheme active while the report is being built.
    b += "\nControl Scheme: " + ToString(ControlSchemeRuntime::GetActive());
    b += "\nSave Data Version: " + std::to_string(d.dataVersion);
    b += "\n";
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("GetLastSaveInfo: ") + e.what());
  }
  return b;
}

std::string CustomEmailSender::GetStatistics() {
  // Has to come before the total is loaded, or the report would show the play time as of the
  // previous refresh.
  GamePrefs::RefreshTotalPlayedTime();
  const auto total = static_cast<float>(GamePrefs::LoadLong(GamePrefKey::TOTAL_TIME_PLAYED_IN_SECONDS, 0));
  std::string b = "\n[TOTAL_STATISTICS]";
  b += "\nTotal Playtime: " + CustomUtils::GetFormattedDateTimeFromSeconds(total, true);
  b += "\nTotal Enemies Killed: " + std::to_string(GamePrefs::LoadLong(GamePrefKey::TOTAL_KILLS, 0));
  b += "\nTotal Bosses Killed: " + std::to_string(GamePrefs::LoadLong(GamePrefKey::TOTAL_BOSS_KILLS, 0));
  b += "\nTotal Deaths: " + std::to_string(GamePrefs::LoadInt(GamePrefKey::TOTAL_DEATHS, 0));
  b += "\nTotal Dungeons Finished: " + std::to_string(GamePrefs::LoadLong(GamePrefKey::TOTAL_LEVELS_FINISHED, 0));
  b += "\nTotal Acts Finished: " + std::to_string(GamePrefs::LoadLong(GamePrefKey::TOTAL_PLAYTHROUGHS_FINISHED, 0));
  // A profile without a stored maximum reports level 1, whereas the counters above start from 0.
  b += "\nTotal Max Character Level: " + std::to_string(GamePrefs::LoadInt(GamePrefKey::TOTAL_MAX_CHARACTER_LEVEL, 1));
  b += "\n";
  return b;
}

// Pairs each preference key with whether this build shows it. The key itself serves as the label,
// so renaming a key changes the text of the report. Counters of ads or purchases are left out when
// that feature is switched off in the build, rather than shown as 0.
std::string CustomEmailSender::GetTotalMonetizationStatistics() {
  const bool ads = CustomConstants::ENABLE_ADS, inapps = CustomConstants::ENABLE_INAPPS;
  const std::pair<const char*, bool> lines[] = {
      {GamePrefKey::TOTAL_GEMS_FROM_PLAY, true},
      {GamePrefKey::TOTAL_GEMS_FROM_ADS, ads},
      {GamePrefKey::TOTAL_GEMS_FROM_NO_ADS, true},
      {GamePrefKey::TOTAL_GEMS_FROM_DAILY_GEMS, inapps},
      {GamePrefKey::TOTAL_GEMS_BOUGHT, inapps},
      {GamePrefKey::TOTAL_GEMS_SPENT, true},
      {GamePrefKey::TOTAL_WATCH_ADS, ads},
      {GamePrefKey::TOTAL_WATCH_REWARDED_ADS, ads},
      {GamePrefKey::TOTAL_WATCH_FORCED_INTERSTITIAL_ADS, ads},
      {GamePrefKey::TOTAL_WATCH_OPTIONAL_INTERSTITIAL_ADS, ads},
      {GamePrefKey::TOTAL_CONSUMABLE_BUYS, inapps},
      {GamePrefKey::TOTAL_LONG_TERM_CONSUMABLE_BUYS, inapps},
      {GamePrefKey::TOTAL_PERMANENT_BUYS, inapps},
      {GamePrefKey::TOTAL_LOW_PACKAGE_BUYS, inapps}};
  std::string b = "\n[MONETIZATION_STATISTICS]";
  for (const auto& [key, shown] : lines)
    if (shown) b += "\n" + std::string(key) + ": " + std::to_string(GamePrefs::LoadLong(key, 0));
  b += "\n";
  return b;
}

// ---- Save files ------------------------------------------------------------------------------

std::optional<std::string> CustomEmailSender::GetLastSavedGame(bool onlyCurrentPlayerSave) {
  try {
    std::optional<std::string> name;
    // The living hero's name comes first and the loaded character's name is the fallback. If
    // neither is available, name stays unset and a search limited to the current player finds
    // nothing.
    PlayerCharacter* hero = onlyCurrentPlayerSave && CharacterManager::IsInstanceSet()
                                ? CharacterManager::GetPlayerCharacter()
                                : nullptr;
    if (hero && !hero->name.empty()) name = hero->name;
    else if (GameData::IsInstanceSet()) name = GameData::Instance().loadedCharacterName;
    std::vector<std::string> files = engine::Directories::GetFiles(
        CustomConstants::SAVE_FOLDER_PATH, "*" + std::string(CustomConstants::SAVE_SUFFIX));
    std::vector<std::pair<std::int64_t, std::string>> dated;
    // The move is only a cast here. The string is taken over inside emplace_back, after its
    // creation time has been read, so the order in which the arguments are evaluated does not
    // matter.
    for (std::string& file : files) dated.emplace_back(engine::Files::GetCreationTimeUtc(file), std::move(file));
    // Newest first: files created at 100, 300 and 200 are tried as 300, 200, 100. Stable sorting
    // keeps files of the same time in the order in which they were listed.
    std::stable_sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [created, path] : dated) {
      // A file can disappear between the listing and this check, in which case the next older one
      // is tried.
      if (!engine::Files::Exists(path)) continue;
      if (!onlyCurrentPlayerSave) return std::filesystem::absolute(path).string();
      const std::optional<std::string> character = GetCharacterNameFromSavePath(path);
      if (character && name && *character == *name) return std::filesystem::absolute(path).string();
    }
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("GetLastSavedGame: ") + e.what());
  }
  return std::nullopt;
}

// Nothing is decrypted here: the content arrives as plain text and is written unchanged into the
// report's folder. The returned path is later attached to the mail. Blank content, a missing
// GameData or a failed write give none, and the report goes on without this file.
std::optional<std::string> CustomEmailSender::GetDecryptedJson(const std::string& folder, const std::string& filename,
                                                               const std::string& jsonContent) {
  if (!GameData::IsInstanceSet() || engine::Text::IsNullOrWhiteSpace(jsonContent)) return std::nullopt;
  try {
    return WriteToTemporaryFile(folder, filename, jsonContent);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("GetDecryptedJson: ") + e.what());
    return std::nullopt;
  }
}

// ---- The report routine ----------------------------------------------------------------------

struct CustomEmailSender::ReportState {
  bool automatic = false;
  std::string feedbackText;
  bool sendGameSaves = false;
  std::optional<std::string> contactEmail;
  bool requireErrorLog = false;
  // Set just before the mail is handed over. From then on the guard neither frees the sender nor
  // removes the folder.
  bool sendCalled = false;
  // Tells a report that took the sender from one still queued for it. Both see
  // emailSendingInProgress set, but only the holder may clear it.
  bool holdsSender = false;
  bool waitingForScreenshot = false;
  // Decided once in PrepareSnapshots. Later steps keep to this value even if the scene changes
  // while the report waits.
  bool mainGameScene = false;
  std::optional<std::string> lastSavePath, tmp1, tmp2, tmp3;
  std::string folder;
};

// Not a coroutine itself: it moves the arguments into shared state and passes that by value to
// ReportSteps, so the routine depends on no reference to the caller's strings once it is
// suspended.
engine::Routine CustomEmailSender::SendBugReportCoroutine(bool automatic, std::string feedbackText, bool sendGameSaves,
                                                          std::optional<std::string> contactEmail,
                                                          bool requireErrorLogForAutomaticReport) {
  auto state = std::make_shared<ReportState>();
  state->automatic = automatic;
  state->feedbackText = std::move(feedbackText);
  state->sendGameSaves = sendGameSaves;
  state->contactEmail = std::move(contactEmail);
  state->requireErrorLog = requireErrorLogForAutomaticReport;
  return ReportSteps(state);
}

// Runs before the first suspension of ReportSteps, because the report may then wait many frames
// for the sender while the game state moves on. Each snapshot has its own try, so one that fails
// leaves its path unset without costing the others.
void CustomEmailSender::PrepareSnapshots(ReportState& s) {
  const LogViewer* viewer = reporter.Get();
  const std::string scene = viewer ? viewer->currentScene : engine::Runtime::Current().GetActiveScene().name();
  s.mainGameScene = scene == CustomScene::GAME_MAIN;
  if (s.automatic && s.mainGameScene && !CharacterManager::IsInstanceSet()) {
    try {
      CustomUtils::ScreenFadeInToTransparent();
    } catch (...) {
    }
  }
  // Needed before any snapshot, since they are written into this folder. It is also created when
  // GameData is missing, because the log files and the screenshot go there too.
  s.folder = CreateReportFolder();
  if (!GameData::IsInstanceSet()) return;
  GameData& data = GameData::Instance();
  try {
    // The last saved content is taken whenever the player is in the game scene, even for a manual
    // report sent without game saves.
    if (s.mainGameScene && data.GetCurrentPlayerData() && CustomUtils::IsByteContentValid(data.lastSaveJsonContent.str()))
      s.tmp2 = GetDecryptedJson(s.folder, std::string(CustomConstants::SAVE_PREVIOUS_PLAINTEXT_FILE_NAME),
                                data.lastSaveJsonContent.str());
  } catch (...) {
  }
  // A manual report goes further only when saves were asked for during play. An automatic one
  // always does.
  if (!(s.automatic || (s.sendGameSaves && s.mainGameScene))) return;
  try {
    if (IPlayerData* record = data.GetCurrentPlayerData()) {
      // The player's present state has to be put into the record first, because ToJson turns the
      // record into text and would otherwise describe an earlier state.
      record->SavePlayerToData();
      const std::string json = record->ToJson(true);
      if (CustomUtils::IsByteContentValid(json))
        s.tmp1 = GetDecryptedJson(s.folder, std::string(CustomConstants::SAVE_CURRENT_PLAINTEXT_FILE_NAME), json);
    }
  } catch (...) {
  }
  try {
    s.tmp3 = GetPreviousEncryptedJson(s.folder);
  } catch (...) {
  }
}

// Gathers everything for one report in order: snapshots, sender, screenshot, attachments, body,
// subject. The work is spread over frames so that no single frame carries all of it. An early
// co_return needs no cleanup of its own, since the Release guard below undoes what the report has
// taken.
engine::Routine CustomEmailSender::ReportSteps(std::shared_ptr<ReportState> state) {
  if (!IsInstanceSet()) co_return;
  engine::Ref<CustomEmailSender> self(&Instance());
  // Runs however the routine ends: the screenshot wait and the sender are released, and a report
  // that handed no mail over removes its own files.
  struct Release {
    // A Ref and not a plain pointer, because the guard can run after the sender has gone; it then
    // has nothing to release.
    engine::Ref<CustomEmailSender> self;
    std::shared_ptr<ReportState> state;
    ~Release() {
      CustomEmailSender* sender = self.Get();
      if (!sender || state->sendCalled) return;
      // Only what this report took is undone. A report stopped while still queued has holdsSender
      // false and must not clear the flag that another report set.
      if (state->waitingForScreenshot) sender->screenshotFinished = true;
      if (state->holdsSender) sender->emailSendingInProgress = false;
      if (!state->folder.empty()) sender->ClearTempDir(state->folder);
    }
  } release{self, state};
  ReportState& s = *state;
  CustomEmailSender* me = self.Get();
// The sender can disappear during any suspended frame, so me is looked up again after each one and
// the routine ends when it is gone. Suspend only through this macro, and hold no reference to a
// member of the sender across it.
#define REPORT_NEXT_FRAME()        \
  co_await engine::NextFrame{};    \
  if (!(me = self.Get())) co_return

  // 1. Snapshots, before the wait for the sender.
  me->PrepareSnapshots(s);
  // 2. One report holds the sender at a time.
  for (int i = 0; me->emailSendingInProgress && ++i <= MAX_WAIT_FRAMES;) {
    // The wait is bounded: after MAX_WAIT_FRAMES frames the loop ends and this report takes the
    // sender even if the flag is still set.
    REPORT_NEXT_FRAME();
  }
  // 3. Take the sender.
  me->emailSendingInProgress = true;
  // There is no suspension between the end of the wait and taking the sender, so no other report
  // on the scheduler can get in between. From here the guard gives the sender back if the routine
  // ends without a mail.
  s.holdsSender = true;
  me->LoadCurrentUserName();
  // TemporaryFileName puts this counter into the names it builds, so two files written in the same
  // millisecond by different reports still get different names.
  ++me->fileNameCounter;
  me->TakeScreenshot(s.folder);
  s.waitingForScreenshot = true;
  // There is no frame limit here, so whatever takes the screenshot must set screenshotFinished on
  // failure as well. A shot that is already finished costs no frame.
  while (!me->screenshotFinished) {
    REPORT_NEXT_FRAME();
  }
  s.waitingForScreenshot = false;
  // 4. The newest save and the snapshots.
  std::vector<std::string> attachments;
  std::unique_ptr<GameSave> save;
  // In play only the current character's newest save counts; elsewhere it is the newest of any
  // character.
  s.lastSavePath = me->GetLastSavedGame(s.mainGameScene);
  if (s.lastSavePath && engine::Files::Exists(*s.lastSavePath)) {
    // A name that cannot be read leaves save null. The report then has no [LAST_SAVE_INFO] block
    // but still names the path.
    try {
      save = std::make_unique<GameSave>(*s.lastSavePath);
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string("Cannot read the newest save's name: ") + e.what());
    }
  }
  // Attached in the order current state, last saved content, previous save. Snapshots that were
  // not made are skipped.
  for (const auto* snapshot : {&s.tmp1, &s.tmp2, &s.tmp3})
    if (*snapshot) attachments.push_back(**snapshot);
  REPORT_NEXT_FRAME();
  // 5, 6. Log files and the screenshot.
  if (auto full = me->GetFullLog(s.folder, s.automatic)) attachments.push_back(*full);
  REPORT_NEXT_FRAME();
  if (auto collapsed = me->GetCollapsedLog(s.folder)) attachments.push_back(*collapsed);
  // The screenshot depends on this flag as well: it is taken for every report that gets this far
  // but attached only when saves are included.
  if (s.sendGameSaves) {
    if (me->screenshotPath) attachments.push_back(*me->screenshotPath);
    REPORT_NEXT_FRAME();
    // A copy, because the loaded character can change during the frames that follow.
    const std::string character = GameData::IsInstanceSet() ? GameData::Instance().loadedCharacterName : std::string();
    // 7. Every save, for a manual report outside play.
    if (!s.automatic && !s.mainGameScene) {
      try {
        me->AddPlayerSaveToAttachments(CustomConstants::SAVE_FOLDER_PATH, false, character, attachments, false);
      } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Cannot list the saves: ") + e.what());
      }
      REPORT_NEXT_FRAME();
    }
    // 8. Backups: in play only the loaded character's first.
    try {
      me->AddPlayerSaveToAttachments(CustomConstants::BACKUP_FOLDER_PATH, s.mainGameScene, character, attachments,
                                     true);
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string("Cannot list the backups: ") + e.what());
    }
    REPORT_NEXT_FRAME();
  }
  // 9. The body: feedback and error logs.
  std::string text;
  if (!engine::Text::IsNullOrWhiteSpace(s.feedbackText)) text += "\n[FEEDBACK]\n" + s.feedbackText + "\n\n";
  // Kept apart from the body because step 10 searches it for the error marker, which must not be
  // found in the player's own feedback text.
  const std::string errorLogs = me->GetErrorLogsWithStackTrace();
  text += errorLogs;
  REPORT_NEXT_FRAME();
  // 10. An automatic report needs a real error.
  if (!engine::Text::IsNullOrWhiteSpace(s.lastSavePath)) text += "\n[LAST_SAVE_PATH]\n" + *s.lastSavePath + "\n";
  // Ends an automatic report whose logs hold no "\nERROR nr." entry or whose text contains a
  // forbidden error. The marker must match what GetErrorLogsWithStackTrace writes. The check
  // stands before the system information, so the filter sees only the feedback, the error logs and
  // the save path. The guard then frees the sender and deletes the files gathered so far.
  if (s.automatic && s.requireErrorLog &&
      (errorLogs.find("\nERROR nr.") == std::string::npos || me->ContainsForbiddenErrors(text)))
    co_return;
  text += me->GetSystemInfo(s.contactEmail);
  text += me->GetControlSettingsInfo();
  REPORT_NEXT_FRAME();
  text += me->GetLastSaveInfo(save.get());
  REPORT_NEXT_FRAME();
  text += me->GetStatistics();
  REPORT_NEXT_FRAME();
  text += me->GetTotalMonetizationStatistics();
  REPORT_NEXT_FRAME();
#undef REPORT_NEXT_FRAME
  // 14. Send.
  if (me->currentUserId == UNINITIALIZED_USER) me->currentUserId.clear();
  // For a user "user1" an automatic report gives "A[BUGREPORT] QF user1", and a manual one with
  // feedback "[FEEDBACK]- QF user1 ". The placeholder name was cleared just above and so leaves
  // that part empty, while the system information built earlier still shows it.
  std::string subject;
  if (s.automatic) {
    const std::string developer = BuildSettings::GetOr(DEVELOPER_ACCOUNT_SETTING, DEFAULT_DEVELOPER_ACCOUNT);
    // With the limit on, reports of other accounts end here, and the guard removes their files.
    if (me->limitAutomaticSendingToMeOnly && me->currentUserId != developer) co_return;
    subject = std::string(SUBJECT_BUGREPORT_AUTO) + SUBJECT_APPNAME + me->currentUserId;
  } else {
    const bool feedback = !engine::Text::IsNullOrWhiteSpace(s.feedbackText);
    subject = std::string(feedback ? SUBJECT_FEEDBACK_MANUAL : SUBJECT_BUGREPORT_MANUAL) + SUBJECT_APPNAME +
              me->currentUserId + " ";
  }
  // The client reads the attachments in the background after this routine has ended, so the folder
  // must outlive it. Setting the flag makes the guard leave the folder and the sender alone;
  // SendEmail gets the folder's path so that the end of the send can remove it.
  s.sendCalled = true;
  me->SendEmail(subject, text, attachments, s.folder);
}

}  // namespace game
