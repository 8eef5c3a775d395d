/*
 * Lists save files by name suffix, giving queued save writes a chance to reach the disk before the
 * folder is read. Both listings share one helper and let its errors through to the caller, while
 * the presence check turns them into a logged "no". Making folders and stamping the play-time
 * start are separate steps.
 */
#include "ui/frontend/FrontEndSaves.h"

#include "engine/core/Log.h"
#include "engine/services/Files.h"
#include "session/SaveIoWorker.h"
#include "types/CustomConstants.h"

namespace game {

namespace {

std::vector<std::string> FilesEndingIn(std::string_view suffix) {
  // Queued saves land first: a hero saved a moment ago counts as present and its name as taken.
  if (SaveIoWorker::HasPendingWork()) SaveIoWorker::Flush(SaveIoWorker::kExitDrainTimeoutMs);
  const std::string& folder = CustomConstants::SAVE_FOLDER_PATH;
  if (!engine::Directories::Exists(folder)) return {};
  return engine::Directories::GetFiles(folder, "*" + std::string(suffix));
}

}  // namespace

std::vector<std::string> FrontEndSaves::SaveFiles() { return FilesEndingIn(CustomConstants::SAVE_SUFFIX); }

std::vector<std::string> FrontEndSaves::DeletedSaveFiles() {
  return FilesEndingIn(CustomConstants::DELETED_SAVE_SUFFIX);
}

// Set-aside saves don't count here, as only the live suffix is searched.
bool FrontEndSaves::LocalSavesPresent() {
  try {
    return !SaveFiles().empty();
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Save folder could not be listed: ") + e.what());
    return false;
  }
}

void FrontEndSaves::EnsureFolders(const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    // The try sits inside the loop so that one folder's failure doesn't stop the ones after it.
    try {
      if (!engine::Directories::Exists(folder)) engine::Directories::Create(folder);
    } catch (const std::exception& e) {
      engine::Log::Error("Folder " + engine::Paths::GetFileName(folder) + " could not be made: " + e.what());
    }
  }
}

}  // namespace game

#include "engine/core/Time.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"

namespace game {

void StampCharacterPlayTimeStart() {
  // The cast drops the fraction: 12.9 seconds is stored as 12.
  GamePrefs::SaveLong(GamePrefKey::CHAR_TIME_PLAYED_IN_SECONDS_LAST_SAVED_TIME,
                      static_cast<std::int64_t>(engine::Time::realtimeSinceStartupAsDouble()));
}

}  // namespace game
