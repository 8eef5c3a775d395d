// Finding the newest usable save of a character, falling back to its backup folder, and loading
// it into the selection fields and the current record.
#include <algorithm>
#include <cctype>

#include "dungeon/LevelManager.h"
#include "engine/core/Log.h"
#include "engine/services/Files.h"
#include "engine/services/Text.h"
#include "engine/services/Utf.h"
#include "types/CustomConstants.h"
#include "foundation/CustomUtils.h"
#include "foundation/EnumUtils.h"
#include "session/GameData.h"
#include "session/GameSave.h"

namespace game {

namespace {

// Sizes are compared first because std::equal reads b for as many bytes as a has. The cast to
// unsigned char is needed since std::tolower is undefined for negative values, which bytes of
// non-ASCII letters can have where char is signed. Folding goes byte by byte, so "Anna" equals
// "ANNA".
bool EqualsIgnoreCaseInvariant(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Newest last write first; at equal times the one holding the later record.
struct Candidate {
  std::string path;
  std::int64_t time = 0;
  bool hasTime = true;
};

// True means a takes b's place. The callers keep the candidate they hold on false, so when neither
// time nor record decides, the first one found stays.
bool Newer(const Candidate& a, const Candidate& b) {
  return a.time != b.time ? a.time > b.time : GameSave::HoldsLaterRecord(a.path, b.path);
}

}  // namespace

// Chooses a file, fills the selection fields from its name, then reads its content into
// playerData. Every failure, thrown or not, ends as a logged error and a null result. If reading
// throws, the selection fields already describe the new character while playerData still holds the
// previous record.
std::shared_ptr<IPlayerData> GameData::LoadPlayerData(const std::string& playerName, bool backupBeforeLoad) {
  try {
    std::string path = FindNewestSavePathForPlayer(playerName);
    if (path.empty() || !engine::Files::Exists(path)) {
      const std::string backup = FindNewestBackupSavePathForPlayer(playerName);
      if (!backup.empty()) {
        const std::string restored = RestorePrimarySaveFromBackupFile(backup);
        if (!restored.empty() && engine::Files::Exists(restored)) {
          engine::Log::Warning("Primary save missing for " + playerName + "; restored from backup: " + backup + " -> " +
                               restored);
          path = restored;
        }
      }
    }
    // Checked again because path may have come from the restore, and because a failed restore
    // leaves it as it was.
    if (path.empty() || !engine::Files::Exists(path)) {
      engine::Log::Error("Cannot load game, save path does not exist for character: " + playerName + " path: " + path);
      return nullptr;
    }

    // The selection below is taken from the parsed file name, which is available before LoadFile
    // has read any content.
    GameSave save(path);
    GameData& data = Instance();
    data.loadedCharacterName = save.filenameData.characterName;
    data.loadCharacterClass = save.filenameData.characterClass;
    data.loadDifficulty = save.filenameData.difficulty;
    data.loadFloorNumber = save.filenameData.floorLevel;
    data.loadLocation = save.filenameData.location;
    // A boss room only exists on floors that have one.
    if (data.loadLocation == CustomLocation::DUNGEON_BOSS && !EnumUtils::HasBossLevel(data.loadFloorNumber))
      data.loadLocation = CustomLocation::DUNGEON;
    data.loadHardcore = save.filenameData.hardcore;
    // A power level chosen for an earlier character must not carry over, so the index goes back to
    // its initial -1.
    data.loadEnemyPowerLevelIndex = -1;
    // The level manager exists only in some scenes. When it does, it gets the location after the
    // boss correction above, so both agree.
    if (LevelManager::IsInstanceSet()) {
      LevelManager& level = LevelManager::Instance();
      level.currentLocation = data.loadLocation;
      level.currentFloor = data.loadFloorNumber;
      level.currentDifficulty = data.loadDifficulty;
    }
    if (backupBeforeLoad) save.SaveToBackup();  // holds no text yet: only logs

    engine::Log::Info("Loading game from: " + path);
    save.LoadFile();
    if (!save.jsonContent.empty())
      engine::Log::Info("Loaded data length: \n" + std::to_string(save.jsonContent.size()));
    else
      engine::Log::Info("Loaded data: \n" + save.jsonContent.str());
    playerData = save.playerData;
    engine::Log::Info("Game loaded!");
    return playerData;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("GameData.LoadPlayerData failed: ") + e.what());
    return nullptr;
  }
}

// Sorts the matching files into two tiers: valid ones, with a readable time and more than 10
// bytes, and a fallback for the rest. Returns an empty string for a blank name, a missing folder
// or no match, which sends LoadPlayerData to the backups.
std::string GameData::FindNewestSavePathForPlayer(const std::string& characterName) {
  if (engine::Text::IsNullOrWhiteSpace(std::string_view(characterName))) return std::string();
  const std::string folder = CustomConstants::SAVE_FOLDER_PATH;
  if (!engine::Directories::Exists(folder)) return std::string();
  std::optional<Candidate> valid;
  std::optional<Candidate> fallback;
  int validCount = 0;
  const std::string pattern = "*" + std::string(CustomConstants::SAVE_SUFFIX);
  for (const std::string& path : engine::Directories::GetFiles(folder, pattern)) {
    if (!IsTheSamePlayerName(path, characterName)) continue;
    // The try surrounds a single file, so one that cannot be measured does not end the search for
    // the others.
    try {
      const std::int64_t length = engine::Files::Length(path);
      // A file this short cannot hold a real record: 10 bytes goes to the fallback, 11 counts as
      // valid.
      if (length <= 10) {
        engine::Log::Warning("Skipping too-small save candidate: " + path + " (" + std::to_string(length) + " bytes)");
        Candidate small{path, 0, true};
        try {
          small.time = engine::Files::GetLastWriteTimeUtc(path);
        } catch (const std::exception&) {
          small.time = 0;  // the earliest possible time
        }
        if (!fallback || Newer(small, *fallback)) fallback = small;
        continue;
      }
      Candidate candidate{path, engine::Files::GetLastWriteTimeUtc(path), true};
      ++validCount;
      // With write times 100, 300 and 200 the second file is taken and the third does not replace
      // it.
      if (!valid || Newer(candidate, *valid)) valid = candidate;
    } catch (const std::exception&) {
      // Without a readable length or time there is nothing to rank by, so the greater path wins,
      // which keeps the choice independent of the listing order among such files.
      const Candidate unknown{path, 0, false};
      if (!fallback || unknown.path > fallback->path) fallback = unknown;
    }
  }
  // Any valid file beats the fallback, even a newer one: an empty file written at 300 loses to a
  // full save written at 200.
  if (valid) {
    engine::Log::Info(engine::Format("LoadPlayerData selected newest save. character: {0} candidates: {1} savePath: {2}",
                                     characterName, validCount, valid->path));
    return valid->path;
  }
  // This path exists, so LoadPlayerData does not search the backups itself but passes the damaged
  // file on to LoadFile.
  if (fallback) {
    engine::Log::Warning("Primary save for " + characterName +
                         " is corrupt/too-small; returning it so LoadFile can trigger backup recovery: " +
                         fallback->path);
    return fallback->path;
  }
  return std::string();
}

// Compares the name held in the file name, not in the content. A name that is missing or blank
// never matches, and an exception counts as no match, so one odd file cannot stop a scan.
bool GameData::IsTheSamePlayerName(const std::string& savePath, const std::string& characterName) {
  try {
    const std::optional<std::string> name =
        GameSave::GetCharacterName(engine::Paths::GetFileNameWithoutExtension(savePath));
    return name && !engine::Text::IsNullOrWhiteSpace(std::string_view(*name)) &&
           EqualsIgnoreCaseInvariant(*name, characterName);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("IsTheSamePlayerName failed: ") + e.what());
    return false;
  }
}

// Returns the stored spelling, so asking for "anna" can give "Anna". Folder errors are
// deliberately not caught here: RefuseNewCharacterName turns them into a refusal.
std::optional<std::string> GameData::FindExistingCharacterName(const std::string& name) {
  const std::string saveFolder = CustomConstants::SAVE_FOLDER_PATH;
  if (engine::Directories::Exists(saveFolder)) {
    const std::string pattern = "*" + std::string(CustomConstants::SAVE_SUFFIX);
    for (const std::string& path : engine::Directories::GetFiles(saveFolder, pattern))
      if (IsTheSamePlayerName(path, name))
        return GameSave::GetCharacterName(engine::Paths::GetFileNameWithoutExtension(path));
  }
  // A character whose save is gone is still restored from its backups.
  const std::string backupFolder = CustomConstants::BACKUP_FOLDER_PATH;
  if (engine::Directories::Exists(backupFolder)) {
    for (const std::string& folder : engine::Directories::GetDirectories(backupFolder)) {
      const std::string folderName = engine::Paths::GetFileName(folder);
      if (!EqualsIgnoreCaseInvariant(folderName, name)) continue;
      // One file with a backup's name is enough to keep the name taken; an empty folder, or one
      // with only other files, leaves it free.
      for (const std::string& path : engine::Directories::GetFiles(folder))
        if (GameSave::BackupSaveName(engine::Paths::GetFileName(path))) return folderName;
    }
  }
  return std::nullopt;
}

std::optional<std::string> GameData::FindSetAsideHardcoreSave(const std::string& name) {
  const std::string saveFolder = CustomConstants::SAVE_FOLDER_PATH;
  if (!engine::Directories::Exists(saveFolder)) return std::nullopt;
  std::optional<std::string> setAside;
  // Listed without a pattern because both live and set-aside endings matter.
  for (const std::string& path : engine::Directories::GetFiles(saveFolder)) {
    const std::string fileName = engine::Paths::GetFileName(path);
    const bool live = fileName.ends_with(CustomConstants::SAVE_SUFFIX);
    if (!live && !fileName.ends_with(CustomConstants::DELETED_SAVE_SUFFIX)) continue;
    std::optional<GameSave::SaveFilenameData> parsed;
    if (!GameSave::TryParseFileName(engine::Paths::GetFileNameWithoutExtension(path), parsed) || !parsed ||
        !EqualsIgnoreCaseInvariant(parsed->characterName, name))
      continue;
    // Ends the search even if a set-aside save was found earlier, so the result does not depend on
    // the listing order.
    if (live) return std::nullopt;  // a live save: the character exists
    if (parsed->hardcore) setAside = fileName;
  }
  return setAside;
}

std::optional<std::string> GameData::RefuseNewCharacterName(const std::string& name) {
  // The cut keeps the message short however long the input is. It may split a multi-byte
  // character, so the text is cleaned after cutting, not before.
  std::string shown = engine::SanitizeUtf8(name.substr(0, GameSave::MAX_CHARACTER_NAME_BYTES + 1));
  // Control characters such as a line break would disturb the message, so they show as '?'.
  // Without the unsigned cast, bytes from 0x80 up could be negative and every accented letter
  // would be replaced too.
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  // Runs on the full name, not the shortened one, and before the folders are searched.
  if (const std::optional<std::string> problem = GameSave::StoredNameProblem(name))
    return "Refused new character name \"" + shown + "\": a save cannot hold it (" + *problem + ")";
  try {
    if (const std::optional<std::string> existing = FindExistingCharacterName(name)) {
      // Its backups outlive a hardcore death: the name stays taken, and "exists" would send the
      // player looking for a character the menu no longer lists.
      if (const std::optional<std::string> setAside = FindSetAsideHardcoreSave(name))
        return "Refused new character name \"" + shown + "\": the hardcore hero \"" + *existing +
               "\" is dead and its save is set aside as \"" + *setAside +
               "\"; its name stays taken (names are compared ignoring letter case); nothing was changed";
      return "Refused new character name \"" + shown + "\": the character \"" + *existing +
             "\" already exists (names are compared ignoring letter case); nothing was changed";
    }
  } catch (const std::exception& e) {
    // Unread folders may hold a character of this name: a new one could take over its files.
    return "Refused new character name \"" + shown + "\": the save folders cannot be read (" + e.what() + ")";
  }
  return std::nullopt;
}

// Failures end as a logged warning and an empty string, so the caller treats an unreadable backup
// folder like one without backups.
std::string GameData::FindNewestBackupSavePathForPlayer(const std::string& characterName) {
  if (engine::Text::IsNullOrWhiteSpace(std::string_view(characterName))) return std::string();
  try {
    // The name becomes a folder name here, so it must pass the path check before it is joined to
    // the backup folder.
    if (!GameSave::CheckCharacterNameForPath(characterName)) return std::string();
    const std::optional<std::string> folder =
        GameSave::SafeChildPath(CustomConstants::BACKUP_FOLDER_PATH, characterName);
    if (!folder || !engine::Directories::Exists(*folder)) return std::string();
    // By what they hold: a copied folder's file times are those of the copy.
    std::vector<std::string> files = engine::Directories::GetFiles(*folder);
    // Latest record first, so the loop can return the first file that passes its checks.
    std::sort(files.begin(), files.end(), GameSave::HoldsLaterRecord);
    for (const std::string& file : files) {
      try {
        // The same 10-byte limit as for primary saves; a rejected file only moves the search on to
        // the next older one.
        if (!engine::Files::Exists(file) || engine::Files::Length(file) <= 10) continue;
        const std::optional<std::string> text = engine::Files::ReadBoundedText(file, GameSave::MAX_SAVE_FILE_BYTES);
        if (text && CustomUtils::IsByteContentValid(*text)) return file;
      } catch (const std::exception& e) {
        engine::Log::Warning(std::string("FindNewestBackupSavePathForPlayer - candidate read failed: ") + e.what());
      }
    }
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("FindNewestBackupSavePathForPlayer failed: ") + e.what());
  }
  return std::string();
}

// Copies the backup to the primary name it was made from and returns the new path, or an empty
// string on failure. The backup itself stays in place.
std::string GameData::RestorePrimarySaveFromBackupFile(const std::string& backupFullPath) {
  if (backupFullPath.empty()) return std::string();
  try {
    const std::string backupName = engine::Paths::GetFileName(backupFullPath);
    const std::size_t stamp = backupName.find("__");
    // Everything from the first "__" on is dropped, so a primary name followed by "__5" gives the
    // primary name again. A name without "__", or starting with it, is kept whole.
    const std::string primaryName = stamp == std::string::npos || stamp == 0 ? backupName : backupName.substr(0, stamp);
    const std::string_view suffix = CustomConstants::SAVE_SUFFIX;
    // The length test must come first: with a shorter name the unsigned subtraction would wrap and
    // compare would throw.
    if (primaryName.empty() || primaryName.size() < suffix.size() ||
        primaryName.compare(primaryName.size() - suffix.size(), suffix.size(), suffix) != 0) {
      engine::Log::Warning("RestorePrimarySaveFromBackupFile - unexpected backup filename shape: " + backupName);
      return std::string();
    }
    const std::string saveFolder = CustomConstants::SAVE_FOLDER_PATH;
    const std::optional<std::string> target = GameSave::SafeChildPath(saveFolder, primaryName);
    if (!target) return std::string();
    // The save folder may be missing when only backups are left, so it is created before the
    // write.
    engine::Directories::Create(saveFolder);
    // Through the atomic writer like every save that reaches the disk.
    SaveIoWorker::WriteTextAtomicSync(*target, engine::Files::ReadAllText(backupFullPath));
    return *target;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("RestorePrimarySaveFromBackupFile failed: ") + e.what());
    return std::string();
  }
}

}  // namespace game
