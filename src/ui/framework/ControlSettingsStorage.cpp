/*
 * Keeps the settings envelope, its corrupt backup and the integer mirrors as GamePrefs entries,
 * and supplies the wall clock. Reads and the backup turn standard exceptions into an empty answer
 * or a log line, while saving the envelope and writing mirrors let them reach the caller, who has
 * to handle them.
 */
#include "ui/framework/ControlSettingsStorage.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/services/DateTime.h"
#include "engine/services/Files.h"
#include "foundation/CustomTextUtils.h"
#include "session/GamePrefs.h"
#include "types/CustomConstants.h"
#include "types/GamePrefKey.h"

namespace game {

std::optional<std::string> GamePrefsControlSettingsStorage::LoadEnvelopeJson() {
  try {
    if (!GamePrefs::HasKey(GamePrefKey::CONTROL_SETTINGS)) return std::nullopt;
    return GamePrefs::LoadString(GamePrefKey::CONTROL_SETTINGS);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("ControlSettings: could not read canonical settings: ") + e.what());
    return std::nullopt;
  }
}

void GamePrefsControlSettingsStorage::SaveEnvelopeJson(const std::string& json) {
  GamePrefs::SaveString(GamePrefKey::CONTROL_SETTINGS, json);
}

void GamePrefsControlSettingsStorage::PreserveCorruptEnvelope(const std::string& rawJson) {
  try {
    GamePrefs::SaveString(GamePrefKey::CONTROL_SETTINGS_CORRUPT_BACKUP, rawJson);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("ControlSettings: could not preserve corrupt settings: ") + e.what());
  }
}

bool GamePrefsControlSettingsStorage::TryReadLegacyInt(const std::string& key, std::int32_t& value) {
  // Zeroed before the key check, so the early return for a missing entry also hands back 0.
  value = 0;
  try {
    if (!GamePrefs::HasKey(key)) return false;
    // Read as text so that an entry which is no integer counts as missing instead of as 0.
    value = CustomTextUtils::ParseStringToInt(GamePrefs::LoadString(key));
    return true;
  } catch (const std::exception&) {
    value = 0;
    return false;
  }
}

void GamePrefsControlSettingsStorage::WriteMirrorInt(const std::string& key, std::int32_t value) {
  GamePrefs::SaveInt(key, value);
}

bool GamePrefsControlSettingsStorage::LooksLikeExistingInstall() {
  try {
    const std::string folder = CustomConstants::SAVE_FOLDER_PATH.str();
    // The folder is checked before it is listed. An existing but empty folder counts as a fresh
    // install, and so does a folder that can't be read.
    return engine::Directories::Exists(folder) && !engine::Directories::GetFiles(folder).empty();
  } catch (const std::exception&) {
    return false;
  }
}

// Milliseconds since 1970 in UTC. This follows the device's clock, so a later call can return a
// smaller number after the time is set back.
std::int64_t SystemSettingsClock::UtcNowMs() { return engine::DateTime::UtcNow().ToUnixTimeMilliseconds(); }

}  // namespace game
