// Reading a save with its recovery chain (companions left by an interrupted write, then the
// character's backup folder, then a re-save of the repaired file), and the saves built from a
// stored text or a cloud copy.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/services/Files.h"
#include "types/CustomConstants.h"
#include "foundation/CustomUtils.h"
#include "online/cloud/CloudSaveManager.h"
#include "session/EncryptionUtils.h"
#include "session/GameData.h"
#include "session/GameSave.h"

namespace game {

namespace {

// May be null, so the code below tests the pointer before it writes to the game data, and skips
// that bookkeeping when there is none.
GameData* RegisteredGameData() { return GameData::InstanceIfSet(); }

// Keeps the rejected text as the last save's stored text and clears the JSON beside it, so a bad
// text is not paired with the JSON of an earlier record. When a recovery succeeds, LoadFile
// overwrites both again.
void RememberFailedContent(const std::string& text) {
  if (GameData* data = RegisteredGameData()) {
    data->lastSaveEncryptedContent = text;
    data->lastSaveJsonContent = SharedText();
  }
}

}  // namespace

GameSave::GameSave(const std::string& fileNameWithSuffix, const std::string& encodedContent) : GameSave() {
  try {
    // The result is not checked: the name fields are set again from the argument just below, so a
    // name refused as a path is still parsed and its text decoded, with filePath left empty.
    SetPathsInSaveFolder(fileNameWithSuffix);
    fileName = fileNameWithSuffix;
    fileNameWithoutSuffix = engine::Paths::GetFileNameWithoutExtension(fileNameWithSuffix);
    // A name that does not parse gives no version to read the text by: nothing is loaded.
    if (!ParseFilenameData(fileNameWithoutSuffix)) {
      engine::Log::Error("Cannot load game, format of fileName is not correct: " + fileName);
      return;
    }
    // The version in the name selects both the text decoding and the record conversion.
    // Hero_2_12_1_5_24_2_0.save gives 24, so the text is deciphered, while a 7 in that place would
    // have it read as Base64.
    jsonContent = DecryptData(filenameData.dataVersion, encodedContent);
    playerData = GameData::Instance().ConvertToCurrentPlayerData(filenameData.dataVersion, jsonContent);
    loadedSuccessfully = playerData != nullptr;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("GameSave - reading the stored text failed: ") + e.what());
  }
}

// Decodes the bytes twice. The first pass uses the current version just to learn which version the
// record states and whose it is; the second reads the same bytes by that version and upgrades the
// record. Name, JSON and stored text are then rebuilt from the upgraded record. loadedSuccessfully
// is set as the last step, so any earlier return or exception leaves it false.
GameSave::GameSave(const CloudSavedGame* cloudSave, const std::vector<std::uint8_t>& encryptedContent) : GameSave() {
  const std::string name = CloudSaveManager::CloudSaveName(cloudSave);
  try {
    engine::Log::Info("Creating a GameSave from cloudSave for :" + name);
    jsonContent = DecryptData(GameData::currentPlayerDataVersion, encryptedContent);
    playerData = GameData::LoadFromJson(GameData::currentPlayerDataVersion, jsonContent);
    if (!playerData) {
      engine::Log::Warning("Restore game save skipped: " + name + " could not be parsed.");
      return;
    }
    const std::int32_t embedded = playerData->GetRealDataVersion();
    // Refused before any path is built. If this build supported 24, a copy stating 25 would be
    // dropped here, since it may hold data this build cannot read.
    if (embedded > GameData::currentPlayerDataVersion) {
      CustomUtils::LogImportantProgramPhase("Restore game save skipped: " + name + " has data version " +
                                            std::to_string(embedded) + ", this build supports " +
                                            std::to_string(GameData::currentPlayerDataVersion) + ".");
      playerData = nullptr;
      return;
    }
    // The name of a copy made on another device reaches a path here: refuse what cannot be one.
    if (!CheckCharacterNameForPath(playerData->GetPlayerName().value_or("")) ||
        !SetPathsInSaveFolder(CreateFileName(*playerData))) {
      playerData = nullptr;
      return;
    }
    engine::Log::Info("Old local save filePath:" + filePath);
    // Fills filenameData from the name just built; its version is replaced below by the one the
    // record states.
    if (!ParseFilenameData(fileNameWithoutSuffix)) {
      engine::Log::Error("Cannot load cloud game save, format of fileName is not correct: " + fileName);
      return;
    }
    // A record stating 23 is read as 23; one stating 0 is read as 21.
    if (embedded != 0) {
      filenameData.dataVersion = embedded;
      engine::Log::Info("Real data version: " + std::to_string(embedded));
    } else {
      // Records before version 22 carry no number of their own.
      filenameData.dataVersion = GameData::VERSION_21;
      engine::Log::Info("Older data version than 22, setting it as 21");
    }
    // Starts again from the original bytes, because the first pass parsed them as the current
    // version, and both the encoding and the record layout depend on the real one.
    jsonContent = DecryptData(filenameData.dataVersion, encryptedContent);
    playerData = GameData::Instance().ConvertToCurrentPlayerData(filenameData.dataVersion, jsonContent);
    // Thrown to the handler below, so an unconvertible record is reported with the same size and
    // prefix as a damaged copy.
    if (!playerData)
      throw std::runtime_error("the cloud copy's record version " + std::to_string(filenameData.dataVersion) +
                               " cannot be read");
    filenameData.dataVersion = playerData->GetDataVersion();
    // The JSON must be replaced before EncodeStoredText, which encodes jsonContent; otherwise the
    // stored text would still hold the old record under a new version number.
    jsonContent = playerData->ToJson(true);
    engine::Log::Info("New data version: " + std::to_string(filenameData.dataVersion));
    // The version is part of the file name, so an upgrade from 21 to 24 changes the path, and the
    // one set before the conversion no longer fits.
    if (!SetPathsInSaveFolder(CreateFileName(*playerData))) {
      playerData = nullptr;
      return;
    }
    engine::Log::Info("New local save filePath:" + filePath);
    EncodeStoredText(filenameData.dataVersion);
    loadedSuccessfully = true;
  } catch (const std::exception& e) {
    // A damaged copy is told by its size, the reason and a short prefix: these logs go into bug
    // reports, and the whole record (deciphered or not) is the player's save.
    constexpr std::size_t kReasonChars = 200, kPrefixBytes = 16;
    const std::string reason = std::string(e.what()).substr(0, kReasonChars);
    // The minimum keeps the range inside a short copy: 5 bytes give a prefix of 5, not 16.
    const std::vector<std::uint8_t> prefix(
        encryptedContent.begin(), encryptedContent.begin() + std::min(encryptedContent.size(), kPrefixBytes));
    CustomUtils::LogFormatImportantProgramPhase("Restore game save failed1 : {0} message: {1} size: {2} bytes", name,
                                                reason, std::to_string(encryptedContent.size()));
    CustomUtils::LogFormatImportantProgramPhase("Restore game save failed2 : {0} encryptedContent bytes: {1}, first {2}: {3}",
                                                name, std::to_string(encryptedContent.size()),
                                                std::to_string(prefix.size()), CustomUtils::PrintBytes(prefix));
    engine::Log::Error(e.what());
  }
}

// Works through the sources in order: the primary file, its companions, then the backup folder.
// Text that fails the content check tries both fallbacks, while text that passes but cannot be
// decoded goes straight to the backup folder. Exceptions end in the log, so a caller learns the
// outcome from loadedSuccessfully and playerData.
void GameSave::LoadFile() {
  dataVersionToUse = filenameData.dataVersion;
  engine::Log::Info("Load file: " + filePath);
  // A failed read does not end the load: the text stays as it was before the read and goes through
  // the content check below, which leads into the recovery chain.
  try {
    encryptedFileContent = engine::Files::ReadAllText(filePath);
  } catch (const std::exception& e) {
    engine::Log::Info("GameSave.LoadFile - 1 Encrypted file content length: " + DescribeSaveContent(encryptedFileContent));
    engine::Log::Error(e.what());
  }

  std::string text = encryptedFileContent;
  // Reads dataVersionToUse at the time of the call, so a retry after a backup restore uses the
  // backup's version. The flag and the game data's JSON come last and stay untouched when decoding
  // throws, although jsonContent may already have changed.
  auto decode = [this](const std::string& stored) {
    jsonContent = DecryptData(dataVersionToUse, stored);
    playerData = GameData::Instance().ConvertToCurrentPlayerData(dataVersionToUse, jsonContent);
    loadedSuccessfully = true;
    if (GameData* data = RegisteredGameData()) data->lastSaveJsonContent = jsonContent;
  };

  try {
    // From here on, restored means that the text in use did not come from the primary file; it
    // decides whether a failed decode may try a backup and whether the file is re-saved.
    bool restored = CustomUtils::IsByteContentCorrupted(text);
    if (restored) {
      engine::Log::Info("Save file is corrupted or empty! EncryptedFileContent: " + text);
      RememberFailedContent(text);
      engine::Log::Error("Save file is corrupted or empty! Trying to restore: " + filePath);
      // Companions come first because they belong to this very save and share its name, so
      // dataVersionToUse still fits them. A backup may stem from another save of the character.
      std::optional<std::string> candidate = TryRestoreFromSiblingArtifact(filePath);
      if (!candidate || CustomUtils::IsByteContentCorrupted(*candidate))
        candidate = RestoreEncryptedDataFromBackup(filePath);
      text = candidate.value_or("");
      if (CustomUtils::IsByteContentCorrupted(text)) {
        engine::Log::Info("Backupsave file is corrupted or empty! 1BackupEncryptedFileContent: " + text);
        RememberFailedContent(text);
        throw std::runtime_error("Save file is empty! " + filePath);
      }
    }
    if (GameData* data = RegisteredGameData()) data->lastSaveEncryptedContent = text;

    try {
      decode(text);
    } catch (const NewerSaveVersionError& e) {
      // Written by a newer build: an older backup must not replace it.
      engine::Log::Warning(e.what());
      engine::Log::Error("Save file was written by a newer build, it is not replaced by a backup: " + filePath);
      return;
    } catch (const std::exception& e) {
      engine::Log::Warning(e.what());
      if (restored) return;  // the restored text cannot be used either; nothing is written
      try {
        engine::Log::Warning(
            "Decryption failed. Encrypted file content is invalid, trying to restore from backup. Encrypted file "
            "content: " +
            text);
        // This call may also change dataVersionToUse, so it has to come before the second decode.
        text = RestoreEncryptedDataFromBackup(filePath).value_or("");
        if (CustomUtils::IsByteContentCorrupted(text)) {
          engine::Log::Info("Backupsave file is corrupted or empty! 2BackupEncryptedFileContent: " + text);
          RememberFailedContent(text);
          throw std::runtime_error("Save file cannot be decrypted! " + filePath);
        }
        if (GameData* data = RegisteredGameData()) data->lastSaveEncryptedContent = text;
        decode(text);
        restored = true;
      } catch (const std::exception& inner) {
        throw std::runtime_error("Error restoring backup file! " + filePath + " (" + inner.what() + ")");
      }
    }

    if (restored) {
      engine::Log::Info("RESAVE necessary");
      // Forgets the last save's hash before the re-save, so the repaired text is not measured
      // against it.
      if (GameData* data = RegisteredGameData()) data->lastSaveHash.reset();
      encryptedFileContent = text;  // written exactly as it was read, under the primary file's name
      SaveFile(true, true, SaveReason::RESAVE_FILE_NEWER_VERSION);
    }
  } catch (const std::exception& e) {
    engine::Log::Info("GameSave.LoadFile - 2 Encrypted file content length: " + DescribeSaveContent(text));
    engine::Log::Error(e.what());
  }
}

// Returns the first companion that passes the content check, without decoding it. Each suffix has
// its own handler, so an unreadable ".rollback" still lets ".bak" be tried.
std::optional<std::string> GameSave::TryRestoreFromSiblingArtifact(const std::string& primarySavePath) {
  for (const char* suffix : {".rollback", ".bak"}) {
    const std::string candidate = primarySavePath + suffix;
    try {
      if (!engine::Files::Exists(candidate) || engine::Files::Length(candidate) < MIN_RECOVERY_FILE_BYTES) continue;
      std::optional<std::string> text = engine::Files::ReadBoundedText(candidate, MAX_SAVE_FILE_BYTES);
      if (text && CustomUtils::IsByteContentValid(*text)) {
        engine::Log::Info(std::string("Restored from sibling artifact ") + suffix + ": " + candidate);
        return text;
      }
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string("Failed to read sibling artifact ") + suffix + ": " + e.what());
    }
  }
  return std::nullopt;
}

// The argument serves the log and the blank test; the folder comes from BackupFolder. On success
// the caller must decode with dataVersionToUse as it stands after the call; when none is returned,
// it is unchanged.
std::optional<std::string> GameSave::RestoreEncryptedDataFromBackup(const std::string& originalSaveFullPath) {
  engine::Log::Info("RestoreEncryptedDataFromBackup for save: " + originalSaveFullPath);
  if (engine::Text::IsNullOrWhiteSpace(std::string_view(originalSaveFullPath))) return std::nullopt;
  try {
    const std::optional<std::string> folder = BackupFolder();
    if (!folder || !engine::Directories::Exists(*folder)) return std::nullopt;
    // By what they hold, never by file times: in a copied folder those are the copy's.
    std::vector<std::string> files = engine::Directories::GetFiles(*folder);
    if (files.empty()) return std::nullopt;
    // The comparison is true when its first path is the later one, so the newest file comes first
    // and the loop stops at the first usable one.
    std::sort(files.begin(), files.end(), HoldsLaterRecord);
    for (const std::string& path : files) {
      try {
        // A file of 10 bytes is skipped, one of 11 is read.
        if (!engine::Files::Exists(path) || engine::Files::Length(path) < MIN_RECOVERY_FILE_BYTES) continue;
        std::optional<std::string> read = engine::Files::ReadBoundedText(path, MAX_SAVE_FILE_BYTES);
        if (!read || CustomUtils::IsByteContentCorrupted(*read)) continue;
        std::string text = std::move(*read);
        engine::Log::Info("RestoreEncryptedDataFromBackup RESTORING from backup: " + path);
        // The backup may have been written at another version than the primary save. If its name
        // yields no number, the text is still returned and the version chosen earlier stays in
        // force.
        if (const auto version = GetDataVersion(engine::Paths::GetFileNameWithoutExtension(path))) {
          try {
            dataVersionToUse = std::stoi(*version);
          } catch (const std::exception& e) {
            engine::Log::Warning(e.what());
          }
        }
        return text;
      } catch (const std::exception& e) {
        engine::Log::Warning("Restore from backup failed");
        engine::Log::Warning(e.what());
      }
    }
  } catch (const std::exception& e) {
    engine::Log::Warning(e.what());
  }
  return std::nullopt;
}

}  // namespace game
