/*
 * Turns a player record into the text and file name of a save, and turns file names and stored
 * texts back into their parts. Built from a record, a GameSave checks the name, sets its paths,
 * makes the JSON and enciphers it by data version; built from a path, it only parses the file
 * name, and DecodeFileToJson reads the file later with the version found there. FileNameOf and
 * TryParseFileName are two halves of one format and must change together. Every path made from a
 * name goes through SafeChildPath, which logs and refuses what is not a direct child of its
 * folder. The name tests further down build on the same parser to tell the store's own files from
 * others.
 */
#include "session/GameSave.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>

#include "engine/core/Log.h"
#include "engine/services/Base64.h"
#include "engine/services/Crypto.h"
#include "engine/services/Files.h"
#include "engine/services/Text.h"
#include "engine/services/Utf.h"
#include "types/CustomConstants.h"
#include "foundation/CustomUtils.h"
#include "session/EncryptionUtils.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "session/SaveOrderNote.h"
#include "records/PlayerData_24.h"
#include "types/Difficulty.h"

namespace game {

// Gives the log enough to tell two contents apart without printing the save itself: the size in
// bytes and the first 12 hex digits of the hash.
std::string DescribeSaveContent(std::string_view storedText) {
  return std::to_string(storedText.size()) + ", sha256: " + engine::Sha256::Hex(storedText).substr(0, 12);
}

namespace {

// Data versions up to 7 store the JSON as Base64, later ones as cipher text. Encoding and decoding
// both branch on this number, so moving it makes existing saves of the versions in between
// unreadable.
constexpr std::int32_t kLastBase64Version = 7;
// The longest file name most file systems take.
constexpr std::size_t kMaxFileNameBytes = 255;

bool IsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The size test has to come first, because std::equal reads as many characters of b as a has. The
// casts are needed since std::tolower is undefined for negative char values.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// An integer in the standard integer form: surrounding white space, an optional sign, digits.
template <class T>
bool ParseInteger(std::string_view text, T& out) {
  while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsAsciiSpace(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // A text that is empty, blank or a lone sign ends here, so out is written only for a complete
  // number.
  if (text.empty()) return false;
  // Accumulated as a negative number so that the minimum fits.
  T value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const T digit = static_cast<T>(c - '0');
    // Tests for overflow before multiplying. For 32 bits and digit 8 the bound is (-2147483648 +
    // 8) / 10 = -214748364, so 2147483648 still fits as a negative; with digit 9 the bound is
    // -214748363 and the same prefix is refused.
    if (value < (std::numeric_limits<T>::min() + digit) / 10) return false;
    value = static_cast<T>(value * 10 - digit);
  }
  if (!negative) {
    // The minimum has no positive counterpart: "-2147483648" is accepted for 32 bits, "2147483648"
    // is refused here.
    if (value == std::numeric_limits<T>::min()) return false;
    value = static_cast<T>(-value);
  }
  out = value;
  return true;
}

// Empty parts are kept, so "a__b" gives "a", "" and "b", and an empty text gives one empty part.
// The parser relies on this to notice names with an empty piece. The views point into text, which
// must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// True for an empty text as well, since all_of holds on an empty range.
bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return IsAsciiSpace(c); });
}

// Printable form of a refused name for the log: control characters become '?'.
std::string Printable(std::string_view text) {
  // Cut to 200 bytes so that an overlong name cannot flood the log.
  std::string out(text.substr(0, 200));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return out;
}

// Why a text cannot be one path segment, or none when it can.
const char* SegmentProblem(std::string_view segment) {
  if (segment.empty() || IsBlank(segment)) return "blank name";
  if (segment == "." || segment == "..") return "relative folder name";
  for (char c : segment) {
    // Both separators are refused on every platform, so a name judged fit on one system is fit on
    // another.
    if (c == '/' || c == '\\') return "path separator in name";
    // The cast keeps UTF-8 names usable: where char is signed, bytes from 0x80 up would be
    // negative and count as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "control character in name";
  }
  return nullptr;
}

}  // namespace

// ---- Construction ----

GameSave::GameSave()
    : encryptionUtils(&GamePrefs::encryptionUtils()), dataVersionToUse(GameData::currentPlayerDataVersion) {
  filenameData.location = CustomLocation::NONE;
}

// The order matters: jsonContent and the data version must be set before EncodeStoredText, which
// reads the JSON from the member. An unfit name does not stop the build; JSON and stored text are
// still made, and only loadedSuccessfully tells the caller. An exception is logged and ends the
// build before that flag is set, so check it before using the object.
GameSave::GameSave(std::shared_ptr<IPlayerData> record) : GameSave() {
  try {
    playerData = std::move(record);
    if (!playerData) throw std::invalid_argument("no player record to save");
    // A name unfit for a path leaves the paths empty: the save is refused when written.
    const bool pathsSet = CheckCharacterNameForPath(playerData->GetPlayerName().value_or("")) &&
                          SetPathsInSaveFolder(CreateFileName(*playerData));
    jsonContent = playerData->ToJson(true);
    filenameData.dataVersion = playerData->GetDataVersion();
    EncodeStoredText(filenameData.dataVersion);
    filenameData.characterName = playerData->GetPlayerName().value_or("");
    filenameData.characterClass = playerData->GetPlayerClass();
    filenameData.characterLevel = playerData->GetPlayerLevel();
    filenameData.difficulty = playerData->GetDifficulty();
    filenameData.location = playerData->GetLocation();
    filenameData.floorLevel = playerData->GetFloorLevel();
    filenameData.hardcore = playerData->GetHardcore();
    loadedSuccessfully = pathsSet;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("GameSave - building the save failed: ") + e.what());
  }
}

// Does not touch the file's content. When the name cannot be parsed the paths stay set, but
// filenameData keeps its initial values, including the version that DecodeFileToJson would decode
// with.
GameSave::GameSave(const std::string& savePath) : GameSave() {
  try {
    filePath = savePath;
    fileName = engine::Paths::GetFileName(savePath);
    fileNameWithoutSuffix = engine::Paths::GetFileNameWithoutExtension(savePath);
    if (!ParseFilenameData(fileNameWithoutSuffix))
      engine::Log::Error("Cannot load game, format of fileName is not correct: " + fileName);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("GameSave - reading the file name failed: ") + e.what());
  }
}

// The three path members change together and only after the check, so a refused name leaves them
// as they were.
bool GameSave::SetPathsInSaveFolder(const std::string& name) {
  const std::optional<std::string> path = SafeChildPath(CustomConstants::SAVE_FOLDER_PATH, name);
  if (!path) return false;
  filePath = *path;
  fileName = name;
  fileNameWithoutSuffix = engine::Paths::GetFileNameWithoutExtension(name);
  return true;
}

// ---- File names ----

namespace {

// Writes all seven fields after the name, whatever their values, because the parser counts fields
// from the end when the name itself holds "_". For example Ann, class 2, level 15, difficulty 1,
// floor 3, version 24, location 1, hardcore gives "Ann_2_15_1_3_24_1_1" plus the suffix. Enums are
// written as their numbers, so renumbering one changes the meaning of existing files.
std::string FileNameOf(const GameSave::SaveFilenameData& d) {
  auto number = [](auto value) { return std::to_string(static_cast<std::int64_t>(value)); };
  return d.characterName + "_" + number(d.characterClass) + "_" + number(d.characterLevel) + "_" +
         number(d.difficulty) + "_" + number(d.floorLevel) + "_" + number(d.dataVersion) + "_" + number(d.location) +
         "_" + (d.hardcore ? "1" : "0") + std::string(CustomConstants::SAVE_SUFFIX);
}

}  // namespace

std::string GameSave::CreateFileName(const IPlayerData& record) {
  return FileNameOf({record.GetPlayerName().value_or(""), record.GetPlayerClass(), record.GetPlayerLevel(),
                     record.GetDifficulty(), record.GetFloorLevel(), record.GetDataVersion(), record.GetLocation(),
                     record.GetHardcore()});
}

std::string GameSave::CreateFileName() const { return FileNameOf(filenameData); }

// Accepts a bare name or a whole path, with or without its extensions. On false, parsed is empty,
// even if it held a value before.
bool GameSave::TryParseFileName(std::string_view filename, std::optional<SaveFilenameData>& parsed) {
  parsed.reset();
  if (filename.empty() || IsBlank(filename)) return false;
  std::string name = engine::Paths::GetFileName(filename);
  // ".save.old" and ".old.save" both lose their two extensions.
  while (true) {
    const std::string extension = engine::Paths::GetExtension(name);
    // Only these two extensions are taken off, so a dot inside a character name survives. The loop
    // ends because each round shortens the name.
    if (extension.empty() || !(EqualsIgnoreCase(extension, ".save") || EqualsIgnoreCase(extension, ".old"))) break;
    name.resize(name.size() - extension.size());
  }
  const std::vector<std::string_view> parts = Split(name, '_');
  const std::size_t n = parts.size();
  // The shortest form is the name plus class, level, difficulty, floor and version. With 7 parts
  // the location follows, with 8 the hardcore flag too.
  if (n < 6) return false;
  // Exactly seven fields follow a name that holds "_"; shorter forms have a one-part name.
  const std::size_t k = n <= 8 ? 1 : n - 7;

  std::int32_t classNumber = 0, level = 0, difficulty = 0, floor = 0, version = 0;
  // k is the index of the class field, which equals the number of parts in the name.
  // "A_B_2_15_1_3_24_1_0" has 9 parts, so k = 9 - 7 = 2: the name is "A_B" and the class is read
  // from parts[2].
  if (!ParseInteger(parts[k], classNumber) || !ParseInteger(parts[k + 1], level) ||
      !ParseInteger(parts[k + 2], difficulty) || !ParseInteger(parts[k + 3], floor) ||
      !ParseInteger(parts[k + 4], version))
    return false;
  // These values stand for the fields that shorter names lack: location DUNGEON and not hardcore.
  std::int32_t location = static_cast<std::int32_t>(CustomLocation::DUNGEON);
  std::int32_t hardcoreNumber = 0;
  if (k + 5 < n && !ParseInteger(parts[k + 5], location)) return false;
  if (k + 6 < n && !ParseInteger(parts[k + 6], hardcoreNumber)) return false;

  std::string characterName;
  for (std::size_t i = 0; i < k; ++i) {
    // Refuses names that start or end with "_" or hold two in a row, as each leaves an empty part.
    // This also keeps "__" free to mark the stamp of a backup.
    if (IsBlank(parts[i])) return false;
    if (i > 0) characterName += '_';
    characterName += parts[i];
  }
  parsed = SaveFilenameData{std::move(characterName),
                            static_cast<CharacterClass>(classNumber),
                            level,
                            static_cast<Difficulty>(difficulty),
                            static_cast<DungeonFloor>(floor),
                            version,
                            static_cast<CustomLocation>(location),
                            hardcoreNumber == 1};
  return true;
}

// None comes back only for an empty input. A name that does not parse still gives a best effort,
// the text before its first "_" or the whole name without one, so a result is no proof of a valid
// save name.
std::optional<std::string> GameSave::GetCharacterName(std::string_view filename) {
  if (filename.empty()) return std::nullopt;
  std::string name = engine::Paths::GetFileName(filename);
  // A backup name (save name + "__" + seconds) gives its save name.
  const std::size_t stamp = name.rfind("__");
  std::int64_t seconds = 0;
  if (stamp != std::string::npos && stamp > 0 && ParseInteger(std::string_view(name).substr(stamp + 2), seconds))
    name.resize(stamp);
  std::optional<SaveFilenameData> parsed;
  if (TryParseFileName(name, parsed)) return parsed->characterName;
  return name.substr(0, name.find('_'));
}

// The whole name is tried first. A backup such as "Ann_2_15_1_3_24_1_0.save__1700000000" fails
// there, because its extension is no longer plain ".save" and "0.save" lands in a number field;
// cut at the last "__" it parses and gives "24".
std::optional<std::string> GameSave::GetDataVersion(std::string_view filename) {
  std::optional<SaveFilenameData> parsed;
  if (TryParseFileName(filename, parsed)) return std::to_string(parsed->dataVersion);
  const std::size_t stamp = filename.rfind("__");
  if (stamp != std::string_view::npos && TryParseFileName(filename.substr(0, stamp), parsed))
    return std::to_string(parsed->dataVersion);
  return std::nullopt;
}

// filenameData is replaced as a whole on success and left untouched on failure.
bool GameSave::ParseFilenameData(const std::string& nameWithoutSuffix) {
  std::optional<SaveFilenameData> parsed;
  if (!TryParseFileName(nameWithoutSuffix, parsed)) return false;
  filenameData = std::move(*parsed);
  return true;
}

// ---- Paths built from character names ----

bool GameSave::IsSafeCharacterName(std::string_view name) {
  // Same rules as CheckCharacterNameForPath, but silent, for callers that only want the answer.
  // The limit counts bytes, so a name in a non-Latin script reaches it with fewer characters.
  return SegmentProblem(name) == nullptr && name.size() <= MAX_CHARACTER_NAME_BYTES;
}

bool GameSave::CheckCharacterNameForPath(std::string_view name) {
  const char* problem = SegmentProblem(name);
  if (!problem && name.size() > MAX_CHARACTER_NAME_BYTES) problem = "name too long";
  if (!problem) return true;
  engine::Log::Error("Refused unsafe save path: " + std::string(problem) + " (\"" + Printable(name) + "\")");
  return false;
}

// The child is tested as a single segment, then the combined path is taken apart again and its
// directory must equal the folder. Works on text alone: nothing has to exist, and links are not
// resolved; BackupFolderForWriting does that for backups.
std::optional<std::string> GameSave::SafeChildPath(const std::string& folder, std::string_view childName) {
  const char* problem = SegmentProblem(childName);
  if (!problem && childName.size() > kMaxFileNameBytes) problem = "name too long";
  std::string path;
  if (!problem) {
    path = engine::Paths::Combine(folder, childName);
    std::string_view parent = folder;
    while (parent.size() > 1 && parent.back() == '/') parent.remove_suffix(1);
    if (engine::Paths::GetDirectoryName(path) != parent) problem = "path outside its folder";
  }
  if (problem) {
    engine::Log::Error("Refused unsafe save path: " + std::string(problem) + " (\"" + Printable(childName) + "\")");
    return std::nullopt;
  }
  return path;
}

// The character name is checked on its own first, since its byte limit differs from the general
// file name limit that SafeChildPath applies.
std::optional<std::string> GameSave::BackupFolder() const {
  if (!CheckCharacterNameForPath(filenameData.characterName)) return std::nullopt;
  return SafeChildPath(CustomConstants::BACKUP_FOLDER_PATH, filenameData.characterName);
}

std::optional<std::string> GameSave::BackupFolderForWriting() const {
  const std::optional<std::string> folder = BackupFolder();
  if (!folder) return std::nullopt;
  // A link is followed only while it stays in the data folder; a dangling one leads nowhere known.
  const std::string dataFolder = engine::Paths::PersistentDataPath();
  // Both levels are tested, because either the common backup folder or the character's own one may
  // be a link.
  for (const std::string& step : {std::string(CustomConstants::BACKUP_FOLDER_PATH), *folder}) {
    std::error_code ec;
    // A folder that does not exist yet is no link and passes, so a first backup is not refused.
    if (!std::filesystem::is_symlink(step, ec) || IsInsideFolder(step, dataFolder)) continue;
    engine::Log::Warning("Backup refused, the backup folder is a link that leads out of the data folder: " + step);
    return std::nullopt;
  }
  return folder;
}

// ---- The store's own files ----

bool GameSave::IsSaveFileName(std::string_view name) {
  std::optional<SaveFilenameData> parsed;
  return name.ends_with(CustomConstants::SAVE_SUFFIX) && engine::Paths::GetFileName(name) == name &&
         TryParseFileName(name, parsed);
}

// Stricter than GetCharacterName: the part before the stamp must itself be a full save file name,
// otherwise the result is none.
std::optional<std::string> GameSave::BackupSaveName(std::string_view name) {
  // The stamp as GetCharacterName reads it.
  const std::size_t stamp = name.rfind("__");
  std::int64_t seconds = 0;
  if (stamp == std::string_view::npos || stamp == 0 || !ParseInteger(name.substr(stamp + 2), seconds))
    return std::nullopt;
  const std::string_view saveName = name.substr(0, stamp);
  if (!IsSaveFileName(saveName)) return std::nullopt;
  return std::string(saveName);
}

bool GameSave::IsStoreTargetName(std::string_view name) {
  return IsSaveFileName(name) || BackupSaveName(name) || name == CustomConstants::SHARED_DATA_RECOVERY_FILE_NAME ||
         SaveOrderNote::IsNoteName(name);
}

bool GameSave::IsCompanionName(std::string_view name) {
  return std::any_of(std::begin(kCompanionSuffixes), std::end(kCompanionSuffixes), [name](std::string_view suffix) {
    // The name must be longer than the suffix, so a bare suffix does not count. What remains after
    // removing one suffix has to be a target name by itself.
    return name.size() > suffix.size() && name.ends_with(suffix) &&
           IsStoreTargetName(name.substr(0, name.size() - suffix.size()));
  });
}

bool GameSave::IsInsideFolder(const std::string& folder, const std::string& dataFolder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // canonical follows links and needs the path to exist, so a missing folder or a dangling link
  // answers false.
  const fs::path resolved = fs::canonical(folder, ec);
  if (ec) return false;
  const fs::path root = fs::canonical(dataFolder, ec);
  if (ec) return false;
  // Inside: the root's parts are the first parts of the folder.
  auto part = resolved.begin();
  for (const fs::path& rootPart : root) {
    // Comparing part by part keeps "/data/game2" out of "/data/game", which a plain prefix
    // comparison would let in. The root itself counts as inside.
    if (part == resolved.end() || *part != rootPart) return false;
    ++part;
  }
  return true;
}

// The ancestor is found on the written path and only then compared with links resolved. With
// levels = 2, "/data/backups/Ann" is held against "/data"; if Ann is a link to "/other", the
// answer is false. Running out of parents also answers false.
bool GameSave::StaysInsideFolderAbove(const std::string& folder, int levels) {
  std::string above = folder;
  for (int i = 0; i < levels; ++i) {
    while (above.size() > 1 && above.back() == '/') above.pop_back();
    above = engine::Paths::GetDirectoryName(above);
    if (above.empty()) return false;
  }
  return IsInsideFolder(folder, above);
}

// ---- Names a save can hold ----

std::optional<std::string> GameSave::StoredNameProblem(std::string_view name) {
  // The cheap tests come first; the trial save below costs an encryption and a decryption. None as
  // the result means the name can be stored.
  if (const char* problem = SegmentProblem(name)) return std::string(problem);
  if (name.size() > MAX_CHARACTER_NAME_BYTES)
    return "longer than " + std::to_string(MAX_CHARACTER_NAME_BYTES) + " bytes";
  if (!engine::IsValidUtf8(name)) return std::string("not valid UTF-8 text");
  try {
    // A fresh character's save of this name, built and read back as the game does.
    auto record = std::make_shared<PlayerData_24>();
    record->dataVersion = GameData::currentPlayerDataVersion;
    record->playerName = std::string(name);
    record->playerClass = CharacterClass::RANGER;
    record->currentLevel = 1;
    record->difficulty = Difficulty::NORMAL;
    GameSave save(record);
    if (!save.loadedSuccessfully) return std::string("no save can be built for it");
    if (CustomUtils::IsByteContentCorrupted(save.jsonContent) ||
        CustomUtils::IsByteContentCorrupted(save.encryptedFileContent))
      return std::string("the save's content check refuses a run of 100 equal characters");
    std::optional<SaveFilenameData> parsed;
    // Uses the largest 32-bit count of seconds as a sample stamp, to prove that the backup's name
    // leads back to the same character.
    const std::string backupName = save.fileName + "__2147483647";
    // Catches names that are legal path segments but do not survive the format. "Ann_" gives
    // "Ann__2_15_...", whose empty second part the parser refuses.
    if (!TryParseFileName(save.fileName, parsed) || parsed->characterName != name ||
        GetCharacterName(save.fileNameWithoutSuffix) != name || GetCharacterName(backupName) != name)
      return std::string("its save file name reads back as another name");
    const std::shared_ptr<IPlayerData> read = GameData::LoadFromJson(
        save.filenameData.dataVersion, save.DecryptData(save.filenameData.dataVersion, save.encryptedFileContent));
    if (!read || read->GetPlayerName() != name) return std::string("its save reads back as another name");
  } catch (const std::exception& e) {
    return std::string("its save cannot be built and read back: ") + e.what();
  }
  return std::nullopt;
}

// ---- Stored text ----

std::string GameSave::EncryptData(std::int32_t version, const std::string& /*fileContent*/) const {
  if (version > kLastBase64Version) return encryptionUtils->EncryptToString(jsonContent);
  return engine::Base64::Encode(jsonContent);
}

void GameSave::EncodeStoredText(std::int32_t version) {
  // Dropped first, so that the mark never vouches for a text from an earlier call. Base64 texts
  // get no mark and go through the full check.
  soundStoredText_.reset();
  if (version <= kLastBase64Version) {
    encryptedFileContent = EncryptData(version);
    return;
  }
  EncryptionUtils::DigitCipherText digits = encryptionUtils->EncryptToDigitText(jsonContent);
  encryptedFileContent = std::move(digits.text);
  // The content check refuses a text that is blank, starts with 1001 zero bytes or holds a run of
  // 100 equal characters other than white space. A digit text is none of the first two, and such
  // a run in it takes at least 32 equal triplets in a row: 32 equal enciphered bytes, which fill
  // a uniform block. Without one the check's answer is known; with one it is asked.
  if (!digits.uniformBlock) soundStoredText_ = encryptedFileContent.Share();
}

bool GameSave::StoredTextCorrupted() const {
  // Compares addresses, not characters: the shortcut holds only while encryptedFileContent is
  // still the very text that was marked. If it now refers to another one, the full check runs.
  if (soundStoredText_ && soundStoredText_.get() == &encryptedFileContent.str()) return false;
  return CustomUtils::IsByteContentCorrupted(encryptedFileContent);
}

std::string GameSave::DecryptData(std::int32_t version, const std::string& encryptedText) const {
  // Whether an instance is set is asked first, so decoding also works before the game data exists.
  // With the setting on, the text is returned unchanged for every version.
  if (GameData::IsInstanceSet() && GameData::Instance().loadSaveAsUnencrypted) return encryptedText;
  if (version > kLastBase64Version) return encryptionUtils->DecryptString(encryptedText);
  return CustomUtils::DecodeFromBase64(encryptedText);
}

std::string GameSave::DecryptData(std::int32_t version, const std::vector<std::uint8_t>& encryptedBytes) const {
  const bool unencrypted = GameData::IsInstanceSet() && GameData::Instance().loadSaveAsUnencrypted;
  if (!unencrypted) {
    engine::Log::Info("Decrypting data version: " + std::to_string(version) +
                      " byte[] size: " + std::to_string(encryptedBytes.size()));
    // Only versions above 7 are deciphered from bytes; the others, and everything under the
    // unencrypted setting, fall through to the plain conversion to text.
    if (version > kLastBase64Version) return encryptionUtils->Decrypt(encryptedBytes);
  }
  return EncryptionUtils::GetString(encryptedBytes);
}

// Needs filePath and the parsed data version to be set. Every standard exception, from reading to
// deciphering, is logged and becomes an empty string, so callers must treat empty as failure.
std::string GameSave::DecodeFileToJson() {
  // Declared outside the try block so that the handler can describe what was read; if reading
  // itself failed, it reports size 0.
  std::string text;
  try {
    text = engine::Files::ReadAllText(filePath);
    if (engine::Text::IsNullOrWhiteSpace(std::string_view(text)))
      throw std::runtime_error("DecodeFileToJson encryptedFileContent is empty! " + filePath);
    return DecryptData(filenameData.dataVersion, text);
  } catch (const std::exception& e) {
    engine::Log::Info("GameSave.DecodeFileToJson - Encrypted file content length: " + DescribeSaveContent(text));
    engine::Log::Error(e.what());
    return std::string();
  }
}

}  // namespace game
