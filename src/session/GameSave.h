#pragma once
// One player save file: the name that encodes the character's summary, the stored text, the JSON
// of the player record inside it and the record itself. Built for one save or one load and
// dropped afterwards (the cloud layer may keep one as the snapshot of a deferred upload).
//
// File name: name_class_level_difficulty_floor_version_location_hardcore.save, the enumerations
// as numbers (Hero_2_12_1_5_24_2_0.save); the character name may hold "_". Stored text: the JSON
// enciphered with the save cipher as digit text for record versions 8 and above, Base64 of its
// UTF-8 bytes for 1 to 7.
//
// A character name becomes part of file and folder paths, also when it comes from a cloud copy
// made elsewhere, so every path built from one is checked first (SafeChildPath): a name that is
// blank, holds a path separator or a control character, is "." or "..", or is longer than
// MAX_CHARACTER_NAME_BYTES is refused with an error log, and nothing is written or deleted.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "types/CharacterClass.h"
#include "types/CustomLocation.h"
#include "types/DifficultyFwd.h"
#include "types/DungeonFloor.h"
#include "types/SaveReason.h"
#include "records/IPlayerData.h"
#include "session/SaveIoWorker.h"
#include "session/SharedText.h"

namespace game {

class EncryptionUtils;
struct CloudSavedGame;

// What a log line may tell of a stored save text: its length and the start of its SHA-256, never
// the text itself (it is the player's enciphered record).
std::string DescribeSaveContent(std::string_view storedText);

class GameSave {
 public:
  // Longest character name that may become part of a path, in UTF-8 bytes: with the name fields,
  // ".save", a backup stamp and a companion suffix the file name stays well inside 255 bytes.
  static constexpr std::size_t MAX_CHARACTER_NAME_BYTES = 100;
  // Files this short are never a save nor a recovery source.
  static constexpr std::int64_t MIN_RECOVERY_FILE_BYTES = 11;

  struct SaveFilenameData {
    std::string characterName;
    CharacterClass characterClass = CharacterClass::NONE;
    std::int32_t characterLevel = 0;
    Difficulty difficulty = static_cast<Difficulty>(0);
    DungeonFloor floorLevel = DungeonFloor::TUTORIAL;
    std::int32_t dataVersion = 0;
    CustomLocation location = CustomLocation::DUNGEON;
    bool hardcore = false;
  };

  std::string filePath;
  std::string fileName;
  std::string fileNameWithoutSuffix;
  // The stored text, shared (not copied) with the writer's requests and the game data.
  SharedText encryptedFileContent;
  // The record's JSON, shared (not copied) with the game data's record of the last save.
  SharedText jsonContent;
  // The summary the file name encodes: from the record when saving, from the name when loading.
  // Before either it names no location.
  SaveFilenameData filenameData;
  std::shared_ptr<IPlayerData> playerData;
  bool loadedSuccessfully = false;
  EncryptionUtils* encryptionUtils = nullptr;
  SaveIoWorker::RequestState mainSaveRequestState;
  bool syncCommitConfirmed = false;
  // Why the last SaveFile wrote nothing; none after a write and after an unchanged-content skip.
  std::optional<std::string> saveRefusal;
  std::int32_t dataVersionToUse = 0;

  // For saving: names the file after the record and encodes its indented JSON.
  explicit GameSave(std::shared_ptr<IPlayerData> playerData);
  // For loading: the name fields from the file name; LoadFile reads the file.
  explicit GameSave(const std::string& savePath);
  // From a file name and its stored text (the self-checks): decoded and upgraded at once.
  GameSave(const std::string& fileNameWithSuffix, const std::string& encodedContent);
  // From a cloud copy: its saved-game handle and stored bytes.
  GameSave(const CloudSavedGame* cloudSave, const std::vector<std::uint8_t>& encryptedContent);

  // ---- File names ----
  static std::string CreateFileName(const IPlayerData& playerData);
  std::string CreateFileName() const;
  // Reads a save file name (a path, with ".save" / ".old" extensions or without); none and false
  // when it is no save name.
  static bool TryParseFileName(std::string_view filename, std::optional<SaveFilenameData>& parsed);
  // The character name of a save or backup file name; the text before the first "_" when the
  // name does not parse; none for an empty one.
  static std::optional<std::string> GetCharacterName(std::string_view filename);
  // The record version field of a save or backup file name, as text; none when neither parses.
  static std::optional<std::string> GetDataVersion(std::string_view filename);
  bool ParseFilenameData(const std::string& fileNameWithoutSuffix);

  // ---- Paths built from character names ----
  static bool IsSafeCharacterName(std::string_view name);
  // As IsSafeCharacterName, logging the error "Refused unsafe save path: " + the reason when not.
  static bool CheckCharacterNameForPath(std::string_view name);
  // folder + "/" + childName when the child is a single safe path segment and the result lies
  // directly inside the folder; otherwise none, with the same error.
  static std::optional<std::string> SafeChildPath(const std::string& folder, std::string_view childName);

  // ---- Stored text ----
  // Encodes this save's own jsonContent by the version (the second argument is not used).
  std::string EncryptData(std::int32_t dataVersion, const std::string& fileContent = {}) const;
  std::string DecryptData(std::int32_t dataVersion, const std::string& encryptedFileContent) const;
  std::string DecryptData(std::int32_t dataVersion, const std::vector<std::uint8_t>& encryptedFileContent) const;
  // Reads and decodes the file; the empty text on any failure. No part of the game calls it.
  std::string DecodeFileToJson();
  SaveIoWorker::RequestState GetMainSaveRequestState() const { return mainSaveRequestState; }

  // ---- Saving ----
  bool SaveFile(bool saveToCloud, bool saveToBackup, SaveReason saveReason);
  bool SaveFile(bool saveToCloud, SaveReason saveReason) { return SaveFile(saveToCloud, true, saveReason); }
  // The reason's row of the table (types/SaveReason.h), one question each.
  static bool RequiresSyncLocalSave(SaveReason saveReason) {
    return Traits(saveReason).write == SaveWrite::SYNCHRONOUS;
  }
  static bool SuppressesCloudUpload(SaveReason saveReason) { return Traits(saveReason).suppressesCloudUpload; }
  static std::int32_t GetLifecycleFlushTimeoutMs(SaveReason saveReason) { return Traits(saveReason).flushWaitMs; }
  // Takes every recorded writer failure, oldest first, and logs it; true when one was critical.
  static bool TryConsumeSaveIoFailures(const std::string& prefix);
  void SaveToBackup();
  void SaveToBackupSync();
  // Keeps the BACKUP_FILE_COUNT_PER_CHARACTER newest backups (by CompareByName) of the character
  // the folder is named after; errors swallowed. Files of other names are never touched, so two
  // names that one file system folds into one folder keep their backups apart.
  static void CleanupOldBackups(const std::string& backupDir);
  // Queues the removal of the character's stale primary saves (the listed ones and any its writes
  // made), decided on the writer after this save's write: the newest committed one stays.
  void ScheduleDeleteOlderSavesAfterCommit(const std::vector<std::string>& currentSaves);
  // Writer-thread checks and work: raise on a main write that did not commit, and on files that
  // could not be deleted.
  static void RequireCommittedMainSave(const SaveIoWorker::RequestState& requestState);
  // Deletes each older save with its ".bak" and ".rollback" companions; a save whose folder is
  // reached through a link that leaves the data folder is kept and reported.
  static void DeleteOlderSavesDirectly(const std::vector<std::string>& olderSavesToDelete,
                                       const std::string& newFileName);

  // ---- The store's own files: the only ones its clean-up and repair touch ----
  // The companions the writer leaves beside a target while it replaces it.
  static constexpr std::string_view kCompanionSuffixes[] = {".tmp", ".bak", ".rollback"};
  // A save file name: parses as one and ends in ".save".
  static bool IsSaveFileName(std::string_view fileName);
  // The save file name inside a backup name (save file name + "__" + seconds); none when the
  // name is no backup name.
  static std::optional<std::string> BackupSaveName(std::string_view fileName);
  // A save, a backup, the shared-record recovery file or a save order note: the targets written
  // here.
  static bool IsStoreTargetName(std::string_view fileName);
  // A target's companion: a store target name + one of kCompanionSuffixes.
  static bool IsCompanionName(std::string_view fileName);
  // True when `folder`, every symbolic link resolved, lies inside `dataFolder` (also resolved).
  // False when either cannot be resolved.
  static bool IsInsideFolder(const std::string& folder, const std::string& dataFolder);
  // The same for the folder `levels` steps above `folder` (its path text): for the writer thread,
  // which cannot ask the runtime for the data folder.
  static bool StaysInsideFolderAbove(const std::string& folder, int levels);

  // ---- Names a save can hold ----
  // Why a save could not store a character of this name and read it back, or none when it can:
  // unfit for a path, not UTF-8, refused by the content check (a run of 100 equal characters),
  // or a file name that reads back as another name.
  static std::optional<std::string> StoredNameProblem(std::string_view name);

  // ---- Which of a character's files holds the later record ----
  // File times say nothing once a folder is copied, restored from an archive or the clock moved,
  // so a character's saves and backups are ordered by what they hold. By the names: the backup
  // stamp's seconds first (backups), then the save name's fields as numbers in name order
  // (class, level, difficulty, floor, version, location, hardcore); > 0 when `a` is the later,
  // < 0 when `b` is, 0 when the names tell nothing (a name that parses as neither comes last).
  static int CompareByName(std::string_view a, std::string_view b);
  // By the records' counters that only grow (time played, floors finished, playthroughs, kills,
  // boss kills), read from the two files; a file that cannot be read as a record is the earlier.
  static int CompareByRecordCounters(const std::string& pathA, const std::string& pathB);
  // CompareByName, then CompareByRecordCounters, then the path as text: a strict order.
  static bool HoldsLaterRecord(const std::string& pathA, const std::string& pathB);
  // A save or backup is tens of kilobytes: a file larger than this is never read as one.
  static constexpr std::size_t MAX_SAVE_FILE_BYTES = 16 * 1024 * 1024;

  // ---- Loading with recovery ----
  void LoadFile();
  // The ".rollback", then the ".bak" companion of the primary file, when usable.
  std::optional<std::string> TryRestoreFromSiblingArtifact(const std::string& primarySavePath);
  // The newest usable file of the character's backup folder; may change dataVersionToUse.
  std::optional<std::string> RestoreEncryptedDataFromBackup(const std::string& originalSaveFullPath);

 private:
  GameSave();
  // Sets filePath, fileName and fileNameWithoutSuffix for a name in the save folder; false (paths
  // left empty) when the name cannot be a path there.
  bool SetPathsInSaveFolder(const std::string& name);
  // SaveToBackup and SaveToBackupSync; `contentChecked` when SaveFile has just checked this very
  // stored text, so the check is not run twice.
  // `stored`: the stored text already shared with the save's own write (else shared here).
  void QueueBackup(bool contentChecked, std::shared_ptr<const std::string> stored = nullptr);
  // Sets encryptedFileContent to jsonContent encoded by the version.
  void EncodeStoredText(std::int32_t dataVersion);
  // The content check of encryptedFileContent (CustomUtils::IsByteContentCorrupted), answered
  // without a scan for the text EncodeStoredText proved sound as it wrote it.
  bool StoredTextCorrupted() const;
  void WriteBackupSync(bool contentChecked);
  std::optional<std::string> BackupFolder() const;
  // BackupFolder, refused with a warning when it or the folder of all backups is a symbolic link
  // leading out of the data folder: a backup is never written outside.
  std::optional<std::string> BackupFolderForWriting() const;

  // The stored text that passes the content check by construction, while encryptedFileContent
  // is that very text.
  std::shared_ptr<const std::string> soundStoredText_;
};

}  // namespace game
