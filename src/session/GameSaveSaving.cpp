// Writing a save: the unchanged-content skip, the synchronous or queued atomic write, backups,
// the removal of the character's older files after the commit, and the cloud hand-off.
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/DateTime.h"
#include "engine/services/Files.h"
#include "engine/services/Utf.h"
#include "types/CustomConstants.h"
#include "foundation/CustomUtils.h"
#include "online/cloud/CloudSaveManager.h"
#include "session/GameData.h"
#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"
#include "session/GameSave.h"
#include "session/SaveOrderNote.h"

namespace game {

namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// The marker's frame always writes the preferences, also when the value stays: whether a queued
// write is seen finished before the check is up to the writer thread, and the file's durable steps
// must not be.
void SetPendingFlush(bool pending) {
  GamePrefs::SaveBool(GamePrefKey::SAVE_IO_PENDING_FLUSH, pending);
  GamePrefs::RequestSave();
}

std::string UnixSecondsNow() {
  // Whole UTC seconds, truncated to 32 bits as the backup names have always been.
  return std::to_string(static_cast<std::int32_t>(engine::DateTime::UtcNow().ToUnixTimeSeconds()));
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The writer's family of one character's primary saves, of which only the newest stays; names
// that differ only in letter case are one character, as SameNameIgnoringCase has it.
std::string PrimarySaveFamily(std::string_view characterName) {
  std::string family = "primary-saves/";
  for (char c : characterName) family += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return family;
}

}  // namespace

bool GameSave::TryConsumeSaveIoFailures(const std::string& prefix) {
  bool anyCritical = false;
  std::string details;
  bool isCritical = false;
  while (SaveIoWorker::TryConsumeFailure(details, isCritical)) {
    if (isCritical) {
      anyCritical = true;
      engine::Log::Error(prefix + details);
    } else {
      engine::Log::Warning(prefix + "(best-effort) " + details);
    }
  }
  return anyCritical;
}

bool GameSave::SaveFile(bool saveToCloud, bool saveToBackup, SaveReason reason) {
  const std::string saveReason = ToString(reason);
  mainSaveRequestState = nullptr;
  syncCommitConfirmed = false;
  saveRefusal.reset();
  auto refuse = [this](const std::string& message) {
    engine::Log::Error(message);
    saveRefusal = message;
    return false;
  };
  bool localCommitConfirmed = false;
  GameData* gameData = GameData::InstanceIfSet();
  try {
    const bool hadPreviousIoFailure = TryConsumeSaveIoFailures("Save IO prior failure: ");
    if (hadPreviousIoFailure) SetPendingFlush(true);

    const bool unchanged = gameData && gameData->lastSaveHash.has_value() && saveToCloud &&
                           *gameData->lastSaveHash == encryptedFileContent && !jsonContent.empty() &&
                           !encryptedFileContent.empty();
    if (unchanged) {
      const bool hasPendingWork = SaveIoWorker::HasPendingWork();
      const bool pendingFlushMarkerSet = GamePrefs::LoadBool(GamePrefKey::SAVE_IO_PENDING_FLUSH, false);
      if (!hadPreviousIoFailure && !hasPendingWork && !pendingFlushMarkerSet) {
        engine::Log::Info("Saving to file skipped, hash is the same.");
        return false;
      }
      engine::Log::Info(std::string("Hash skip blocked. hadPreviousIoFailure: ") + TrueFalse(hadPreviousIoFailure) +
                        ", hasPendingWork: " + TrueFalse(hasPendingWork) +
                        ", pendingFlushMarkerSet: " + TrueFalse(pendingFlushMarkerSet));
    }

    if (CustomUtils::IsByteContentCorrupted(jsonContent)) {
      return refuse("Saving to data failed! The content was empty or corrupted!");
    }
    if (StoredTextCorrupted()) {
      EncodeStoredText(filenameData.dataVersion);
      if (StoredTextCorrupted()) {
        return refuse("Saving to data failed! Encrypted file content was empty or corrupted!");
      }
    }
    if (filePath.empty()) {
      return refuse("Save File path is null or empty.");
    }
    engine::Log::Info("Saving game to: " + filePath);
    if (engine::Log::IsEnabled())
      engine::Log::Info("Data to save size: " + std::to_string(engine::Utf16Length(jsonContent)));

    // The stored text itself serves the note's digest, the save, its backup and the game data's
    // record of the last save.
    const std::shared_ptr<const std::string> stored = encryptedFileContent.Share();
    if (RequiresSyncLocalSave(reason)) {
      SetPendingFlush(true);
      // Before the write: a kill after its commit under a new name leaves proof of the newest.
      SaveOrderNote::NoteNow(filenameData.characterName, fileName, encryptedFileContent);
      SaveIoWorker::WriteTextAtomicSync(filePath, encryptedFileContent, PrimarySaveFamily(filenameData.characterName));
      localCommitConfirmed = true;
      syncCommitConfirmed = true;
      SetPendingFlush(false);
      SaveOrderNote::Settle(filenameData.characterName);
      WriteBackupSync(true);  // always on this path: the application may be stopped any moment now
      engine::Log::Info(std::string("Game saved! localCommitConfirmed: ") + "True" +
                        " (sync lifecycle path, reason: " + saveReason + ")");
    } else {
      SetPendingFlush(true);
      SaveOrderNote::QueueNote(filenameData.characterName, fileName, stored);
      mainSaveRequestState = SaveIoWorker::Enqueue({.targetFilePath = filePath,
                                                    .sharedText = stored,
                                                    .tag = "player-save-" + fileNameWithoutSuffix,
                                                    .isCritical = true,
                                                    .family = PrimarySaveFamily(filenameData.characterName)});
      if (!mainSaveRequestState) {
        return refuse("Saving to data failed! Could not enqueue local save write.");
      }
      SaveOrderNote::Settle(filenameData.characterName);
      if (saveToBackup) QueueBackup(true, stored);  // the stored text passed its check above
      const std::int32_t timeoutMs = GetLifecycleFlushTimeoutMs(reason);
      if (timeoutMs > 0) {
        SaveIoWorker::Flush(timeoutMs);
        TryConsumeSaveIoFailures("Save IO flush failure: ");
      }
      if (mainSaveRequestState->Completed()) {
        localCommitConfirmed = mainSaveRequestState->Succeeded();
        if (localCommitConfirmed) SetPendingFlush(false);
      }
      engine::Log::Info(std::string("Game saved! localCommitConfirmed: ") + TrueFalse(localCommitConfirmed));
    }

    if (gameData) {
      gameData->lastSaveHash = SharedText(stored);
      gameData->lastSaveEncryptedContent = SharedText(stored);
      gameData->lastSaveJsonContent = jsonContent;
    }

    if (saveToCloud && !SuppressesCloudUpload(reason)) {
      CloudSaveManager* cloud = CloudSaveManager::InstanceIfSet();
      if (localCommitConfirmed) {
        // The owed flag is the cloud layer's to clear, once an upload has really succeeded.
        if (cloud) {
          cloud->SaveToCloud(*this, saveReason);
          cloud->SaveSharedDataToCloud(saveReason);
        }
      } else {
        GamePrefs::SaveBool(GamePrefKey::SAVE_IO_PENDING_CLOUD_UPLOAD, true);
        // The normal order: the upload follows the queued write once it is on disk.
        engine::Log::Info("Cloud upload deferred: local save not yet committed for reason: " + saveReason);
        if (cloud) cloud->TrackDeferredCloudUpload(this, mainSaveRequestState, saveReason);
      }
    }
    return true;
  } catch (const std::exception& e) {
    engine::Log::Info("GameSave.SaveFile - Encrypted file content length: " + DescribeSaveContent(encryptedFileContent));
    engine::Log::Error(e.what());
    saveRefusal = e.what();
    try {
      SetPendingFlush(true);
    } catch (const std::exception&) {
    }
    if (gameData) gameData->lastSaveHash = SharedText();
    return false;
  }
}

// ---- Backups ----

void GameSave::SaveToBackup() { QueueBackup(false); }

void GameSave::QueueBackup(bool contentChecked, std::shared_ptr<const std::string> stored) {
  try {
    if (!contentChecked && StoredTextCorrupted()) {
      engine::Log::Warning("Corrupted file content, not saving to backup.");
      return;
    }
    const std::optional<std::string> folder = BackupFolderForWriting();
    if (!folder) return;
    const std::string seconds = UnixSecondsNow();
    const std::string path = engine::Paths::Combine(*folder, fileName + "__" + seconds);
    const std::string tag = "player-backup-" + fileNameWithoutSuffix + "-" + seconds;
    engine::Log::Info("Queueing backup file write: " + path);
    if (!stored) stored = encryptedFileContent.Share();
    if (SaveIoWorker::Enqueue({.targetFilePath = path, .sharedText = std::move(stored), .tag = tag})) {
      const std::string backupDir = *folder;
      if (!SaveIoWorker::Enqueue({.work = [backupDir] { CleanupOldBackups(backupDir); }, .tag = tag + "-cleanup"}))
        engine::Log::Warning("Failed to enqueue backup cleanup for: " + backupDir);
    } else {
      engine::Log::Warning("Failed to enqueue backup write: " + path);
    }
  } catch (const std::exception& e) {
    engine::Log::Warning(e.what());
  }
}

void GameSave::SaveToBackupSync() { WriteBackupSync(false); }

void GameSave::WriteBackupSync(bool contentChecked) {
  try {
    if (!contentChecked && StoredTextCorrupted()) {
      engine::Log::Warning("Corrupted file content, not saving sync backup.");
      return;
    }
    const std::optional<std::string> folder = BackupFolderForWriting();
    if (!folder) return;
    engine::Directories::Create(*folder);
    const std::string path = engine::Paths::Combine(*folder, fileName + "__" + UnixSecondsNow());
    engine::Log::Info("Sync backup file write: " + path);
    SaveIoWorker::WriteTextAtomicSync(path, encryptedFileContent);
    const std::string backupDir = *folder;
    SaveIoWorker::Enqueue({.work = [backupDir] { CleanupOldBackups(backupDir); },
                           .tag = "player-backup-cleanup-" + fileNameWithoutSuffix});
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Sync backup write failed (best-effort, main save already committed): ") +
                         e.what());
  }
}

void GameSave::CleanupOldBackups(const std::string& backupDir) {
  try {
    if (engine::Text::IsNullOrWhiteSpace(std::string_view(backupDir)) || !engine::Directories::Exists(backupDir))
      return;
    // backup_saves/<name>: neither folder may lead out of the data folder.
    if (!StaysInsideFolderAbove(backupDir, 2)) {
      engine::Log::Warning("Backup cleanup refused, the folder leads out of the data folder: " + backupDir);
      return;
    }
    // The folder is named after its character; only that character's backups count, by the exact
    // name (a file system that folds letter case may hold another name's files here too).
    const std::string character = engine::Paths::GetFileName(backupDir);
    std::vector<std::string> files;
    for (const std::string& path : engine::Directories::GetFiles(backupDir)) {
      const std::optional<std::string> saveName = BackupSaveName(engine::Paths::GetFileName(path));
      std::optional<SaveFilenameData> parsed;
      if (!saveName || !TryParseFileName(*saveName, parsed) || parsed->characterName != character) continue;
      files.push_back(path);
    }
    // Newest first by what the names hold, as the restore orders them (never by file times, which
    // a copied folder resets): a backup newer than the one restored is never the one trimmed.
    // One character's backup names never tie, so no record is read on the writer.
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
      const int byName = CompareByName(a, b);
      return byName != 0 ? byName > 0 : a > b;
    });
    bool deleted = false;
    for (std::size_t i = static_cast<std::size_t>(CustomConstants::BACKUP_FILE_COUNT_PER_CHARACTER); i < files.size();
         ++i) {
      try {
        if (engine::Files::Exists(files[i])) {
          engine::Files::Delete(files[i]);
          deleted = true;
        }
      } catch (const std::exception&) {
      }
    }
    if (deleted) engine::Directories::Sync(backupDir);  // once for all: else they may come back
  } catch (const std::exception&) {
  }
}

// ---- Older save files ----

void GameSave::ScheduleDeleteOlderSavesAfterCommit(const std::vector<std::string>& currentSaves) {
  if (engine::Text::IsNullOrWhiteSpace(std::string_view(filenameData.characterName))) return;
  if (!mainSaveRequestState && !syncCommitConfirmed) {
    engine::Log::Warning("Skipping old-save deletion scheduling: main save request state is null and no sync commit.");
    return;
  }
  std::vector<std::string> files;
  const std::string saveFolder = CustomConstants::SAVE_FOLDER_PATH;
  for (const std::string& path : currentSaves) {
    if (path.empty() || engine::Paths::GetFileNameWithoutExtension(path) == fileNameWithoutSuffix) continue;
    // Only whole save names of this very character: a name that does not parse, or parses to
    // another character ("Hero_Two_..." when "Hero" saves), is never deleted.
    std::optional<SaveFilenameData> parsed;
    if (!TryParseFileName(engine::Paths::GetFileName(path), parsed) ||
        !SameNameIgnoringCase(parsed->characterName, filenameData.characterName) ||
        !SafeChildPath(saveFolder, engine::Paths::GetFileName(path)) ||
        engine::Paths::Combine(saveFolder, engine::Paths::GetFileName(path)) != path) {
      engine::Log::Info("Keeping save file that is not one of this character's: " + path);
      continue;
    }
    files.push_back(path);
  }
  // Queued even with nothing listed: which of the character's files are stale is decided on the
  // writer once this save's write is done, by write order. A save queued earlier that commits
  // after this one started, or a listed file that a later save wrote again, is judged by its own
  // write; the newest committed file stays, whatever this save's name.
  const std::string name = fileNameWithoutSuffix;
  auto removeStale = [](const std::string& path) { DeleteOlderSavesDirectly({path}, std::string()); };
  if (syncCommitConfirmed) {
    if (!SaveIoWorker::Enqueue({.tag = "player-save-post-sync-cleanup-" + name,
                                .family = PrimarySaveFamily(filenameData.characterName),
                                .staleCandidates = files,
                                .removeStale = removeStale}))
      engine::Log::Warning("Could not enqueue post-sync-commit old-save cleanup for: " + name);
    SaveOrderNote::Settle(filenameData.characterName);
    return;
  }
  const SaveIoWorker::RequestState state = mainSaveRequestState;
  if (!SaveIoWorker::Enqueue({.work = [state] { RequireCommittedMainSave(state); },
                              .tag = "player-save-post-commit-cleanup-" + name,
                              .family = PrimarySaveFamily(filenameData.characterName),
                              .staleCandidates = files,
                              .removeStale = removeStale}))
    engine::Log::Warning("Could not enqueue post-commit old-save cleanup for: " + name);
  SaveOrderNote::Settle(filenameData.characterName);
}

void GameSave::RequireCommittedMainSave(const SaveIoWorker::RequestState& requestState) {
  if (!requestState) throw std::runtime_error("Cannot delete old saves: missing main save request state.");
  if (!requestState->Completed()) throw std::runtime_error("Cannot delete old saves: main save request not completed.");
  if (!requestState->Succeeded())
    throw std::runtime_error("Skipping old-save deletion because main save did not commit. Failure: " +
                             requestState->FailureMessage().value_or("unknown"));
}

void GameSave::DeleteOlderSavesDirectly(const std::vector<std::string>& olderSavesToDelete,
                                        const std::string& newFileName) {
  std::string problems;
  std::optional<engine::FileFailure> kind;  // of the first failure
  auto problem = [&](const std::string& line, const std::exception* e = nullptr) {
    if (!problems.empty()) problems += "\n";
    problems += e ? line + " reason: " + e->what() : line;
    auto* file = dynamic_cast<const engine::FileError*>(e);
    if (!kind) kind = file ? file->kind() : engine::FileFailure::Io;
  };
  std::vector<std::string> folders;  // of the deleted files, each synced once afterwards
  for (const std::string& path : olderSavesToDelete) {
    if (path.empty()) continue;
    try {
      if (engine::Paths::GetFileNameWithoutExtension(path) == newFileName) continue;
      if (!IsSaveFileName(engine::Paths::GetFileName(path))) {
        problem("Kept a file that is no save: " + path);
        continue;
      }
      if (!StaysInsideFolderAbove(engine::Paths::GetDirectoryName(path), 1)) {
        problem("Kept older save reached through a link that leaves the data folder: " + path);
        continue;
      }
      bool deleted = false;
      if (engine::Files::Exists(path)) {
        engine::Files::Delete(path);
        deleted = true;
      }
      // What an interrupted write of it left: older content of a save that is gone now. A ".tmp"
      // stays: it may belong to a write of that name still running; the start-up repair takes it.
      for (const char* suffix : {".bak", ".rollback"}) {
        if (engine::Files::Exists(path + suffix)) {
          engine::Files::Delete(path + suffix);
          deleted = true;
        }
      }
      const std::string folder = engine::Paths::GetDirectoryName(path);
      if (deleted && std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    } catch (const std::exception& e) {
      problem("Could not delete older save: " + path, &e);
    }
  }
  for (const std::string& folder : folders) {
    try {
      engine::Directories::Sync(folder);
    } catch (const std::exception& e) {
      problem("Could not make the deletion of older saves durable in: " + folder, &e);
    }
  }
  if (!problems.empty()) throw engine::FileError(kind.value_or(engine::FileFailure::Io), problems);
}

}  // namespace game
