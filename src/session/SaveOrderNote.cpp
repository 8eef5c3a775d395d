#include "session/SaveOrderNote.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Crypto.h"
#include "engine/services/Files.h"
#include "types/CustomConstants.h"
#include "session/GameSave.h"
#include "session/SaveIoWorker.h"

namespace game {

namespace {

constexpr std::string_view kHeader = "dungeon save order 1";
constexpr std::string_view kWrite = "write ";
constexpr std::string_view kFound = "found ";
constexpr std::size_t kDigestLength = 64;

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// One note's writes of this run; the text is dropped once its digest is taken.
struct NotedWrite {
  std::string fileName;
  std::shared_ptr<const std::string> text;
  std::string digest;
};

// `issued` and `written` are numbers of the note book's writes.
struct FamilyNote {
  std::deque<NotedWrite> writes;  // newest first
  std::optional<std::vector<std::string>> found;
  std::uint64_t issued = 0;
  std::uint64_t written = 0;
};

// The notes of one runtime, shared with the requests it queued on the save writer. Writes are
// numbered across the book and the count never starts again: a settle queued for a write of a
// family that is gone since can never match a later family of the same character.
struct NoteBook {
  std::mutex sync;
  std::map<std::string, FamilyNote> families;  // by note path
  std::uint64_t lastIssued = 0;
};

struct NoteService {
  std::shared_ptr<NoteBook> book = std::make_shared<NoteBook>();
};

std::shared_ptr<NoteBook> CurrentBook() { return engine::Runtime::Current().Service<NoteService>().book; }

// The character's primary save files in the folder, by file name (names that fold to one are one
// character, as the writer's family has it).
std::map<std::string, std::string> PrimariesOf(const std::string& saveFolder, const std::string& family) {
  std::map<std::string, std::string> files;
  if (!engine::Directories::Exists(saveFolder)) return files;
  for (const std::string& path : engine::Directories::GetFiles(saveFolder, "*" + std::string(CustomConstants::SAVE_SUFFIX))) {
    const std::string name = engine::Paths::GetFileName(path);
    std::optional<GameSave::SaveFilenameData> parsed;
    if (GameSave::IsSaveFileName(name) && GameSave::TryParseFileName(name, parsed) &&
        Lower(parsed->characterName) == family)
      files.emplace(name, path);
  }
  return files;
}

std::string FamilyOfNote(const std::string& notePath) {
  const std::string name = engine::Paths::GetFileName(notePath);
  return name.substr(0, name.size() - SaveOrderNote::kSuffix.size());
}

// Every write of the note and every primary on disk has one file name.
bool OneNameOnly(const FamilyNote& note, const std::map<std::string, std::string>& primaries) {
  if (note.writes.empty()) return false;
  const std::string& name = note.writes.front().fileName;
  for (const NotedWrite& write : note.writes)
    if (write.fileName != name) return false;
  for (const auto& [primary, file] : primaries)
    if (primary != name) return false;
  return true;
}

// Writes the note with every write issued so far, unless a later call already did. Raises when
// it cannot, also when the writes to note are gone; the note is then removed, so that no note
// misses a write.
void WriteNote(NoteBook& book, const std::string& path, std::uint64_t upTo) {
  std::lock_guard lock(book.sync);
  auto it = book.families.find(path);
  try {
    if (it == book.families.end())
      throw std::runtime_error("the writes to note were settled before the note was written: " + path);
    if (it->second.written >= upTo) return;
    FamilyNote& note = it->second;
    const std::map<std::string, std::string> primaries =
        PrimariesOf(engine::Paths::GetDirectoryName(path), FamilyOfNote(path));
    if (!note.found) {
      std::vector<std::string> found;
      for (const auto& [name, file] : primaries) found.push_back(name);
      note.found = std::move(found);
    }
    if (OneNameOnly(note, primaries) && !engine::Files::Exists(path)) {
      // Writes to the one primary there is (or to the first) can never leave two: nothing to
      // order, and a note made and removed around every such save would cost it a file's
      // creation and removal. The next note, if one is needed, lists these writes too.
      note.written = note.issued;
      return;
    }
    SaveOrderNote::Contents contents;
    for (NotedWrite& write : note.writes) {
      if (write.digest.empty()) {
        write.digest = engine::Sha256::Hex(*write.text);
        write.text.reset();
      }
      contents.writes.push_back({write.digest, write.fileName});
    }
    contents.found = *note.found;
    const std::string folder = engine::Paths::GetDirectoryName(path);
    if (!engine::Directories::Exists(folder)) engine::Directories::Create(folder);
    engine::Files::WriteAllText(path + ".tmp", SaveOrderNote::Format(contents));
    engine::Files::RenameUnsynced(path + ".tmp", path);
    note.written = note.issued;
  } catch (...) {
    SaveIoWorker::SafeDelete(path + ".tmp");
    SaveIoWorker::SafeDelete(path);
    throw;
  }
}

struct Issued {
  std::shared_ptr<NoteBook> book;
  std::string path;
  std::uint64_t sequence = 0;
};

std::optional<Issued> Issue(std::string_view characterName, const std::string& fileName,
                            std::shared_ptr<const std::string> storedText) {
  const std::optional<std::string> path = SaveOrderNote::PathFor(characterName);
  if (!path) return std::nullopt;
  Issued issued{CurrentBook(), *path, 0};
  std::lock_guard lock(issued.book->sync);
  FamilyNote& note = issued.book->families[*path];
  note.writes.push_front({fileName, std::move(storedText), {}});
  if (note.writes.size() > SaveOrderNote::kKeptWrites) note.writes.pop_back();
  issued.sequence = note.issued = ++issued.book->lastIssued;
  return issued;
}

}  // namespace

bool SaveOrderNote::IsNoteName(std::string_view fileName) {
  if (fileName.size() <= kSuffix.size() || !fileName.ends_with(kSuffix)) return false;
  const std::string_view stem = fileName.substr(0, fileName.size() - kSuffix.size());
  return GameSave::IsSafeCharacterName(stem) && Lower(stem) == stem;
}

std::optional<std::string> SaveOrderNote::PathFor(std::string_view characterName) {
  if (!GameSave::IsSafeCharacterName(characterName)) return std::nullopt;
  return GameSave::SafeChildPath(CustomConstants::SAVE_FOLDER_PATH, Lower(characterName) + std::string(kSuffix));
}

bool SaveOrderNote::NoteNow(std::string_view characterName, const std::string& fileName,
                            const std::string& storedText) {
  const std::optional<Issued> issued = Issue(characterName, fileName, std::make_shared<const std::string>(storedText));
  if (!issued) return false;
  try {
    WriteNote(*issued->book, issued->path, issued->sequence);
    return true;
  } catch (const std::exception& e) {
    engine::Log::Warning("Could not write the save order note " + issued->path + ": " + e.what());
    return false;
  }
}

bool SaveOrderNote::QueueNote(std::string_view characterName, const std::string& fileName,
                              std::shared_ptr<const std::string> storedText) {
  const std::optional<Issued> issued = Issue(characterName, fileName, std::move(storedText));
  if (!issued) return false;
  return SaveIoWorker::Enqueue({.work = [book = issued->book, path = issued->path,
                                         sequence = issued->sequence] { WriteNote(*book, path, sequence); },
                                .tag = "save-order-note-" + fileName}) != nullptr;
}

void SaveOrderNote::Settle(std::string_view characterName) {
  const std::optional<std::string> path = PathFor(characterName);
  if (!path) return;
  std::shared_ptr<NoteBook> book = CurrentBook();
  std::uint64_t sequence = 0;
  {
    std::lock_guard lock(book->sync);
    auto it = book->families.find(*path);
    if (it == book->families.end()) return;
    sequence = it->second.issued;
  }
  // Only once every write issued so far has finished: on the writer, behind them, unless it is
  // idle already.
  auto settle = [book, path = *path, sequence] {
    std::lock_guard lock(book->sync);
    auto it = book->families.find(path);
    // A later save is on its way: its own settling decides. Two primaries still there: the note
    // stays for the clean-up or for the start-up repair.
    if (it == book->families.end() || it->second.issued != sequence ||
        PrimariesOf(engine::Paths::GetDirectoryName(path), FamilyOfNote(path)).size() > 1)
      return;
    engine::Files::Delete(path);
    book->families.erase(it);
  };
  if (SaveIoWorker::IsIdle()) {
    try {
      settle();
    } catch (const std::exception& e) {
      engine::Log::Warning("Could not settle the save order note " + *path + ": " + e.what());
    }
    return;
  }
  SaveIoWorker::Enqueue({.work = std::move(settle), .tag = "save-order-note-settle-" + engine::Paths::GetFileName(*path)});
}

// ---- The file ----

std::string SaveOrderNote::Format(const Contents& contents) {
  std::string text(kHeader);
  text += '\n';
  for (const Contents::Write& write : contents.writes)
    text += std::string(kWrite) + write.digest + " " + write.fileName + "\n";
  for (const std::string& name : contents.found) text += std::string(kFound) + name + "\n";
  return text;
}

std::optional<SaveOrderNote::Contents> SaveOrderNote::Parse(std::string_view text) {
  Contents contents;
  bool header = true;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;  // cut short
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (header) {
      if (line != kHeader) return std::nullopt;
      header = false;
    } else if (line.starts_with(kWrite)) {
      const std::string_view rest = line.substr(kWrite.size());
      if (rest.size() <= kDigestLength + 1 || rest[kDigestLength] != ' ') return std::nullopt;
      const std::string_view digest = rest.substr(0, kDigestLength);
      if (!std::all_of(digest.begin(), digest.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
      const std::string_view name = rest.substr(kDigestLength + 1);
      if (!GameSave::IsSaveFileName(name)) return std::nullopt;
      contents.writes.push_back({std::string(digest), std::string(name)});
    } else if (line.starts_with(kFound)) {
      const std::string_view name = line.substr(kFound.size());
      if (!GameSave::IsSaveFileName(name)) return std::nullopt;
      contents.found.emplace_back(name);
    } else {
      return std::nullopt;
    }
  }
  if (header) return std::nullopt;
  return contents;
}

std::optional<SaveOrderNote::Contents> SaveOrderNote::Read(const std::string& notePath) {
  try {
    if (!engine::Files::Exists(notePath)) return std::nullopt;
    if (engine::Files::Length(notePath) > static_cast<std::int64_t>(kMaxNoteBytes)) {
      engine::Log::Warning("The save order note is too large to be one, it counts as damaged: " + notePath);
      return std::nullopt;
    }
    return Parse(engine::Files::ReadAllText(notePath));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// ---- Start-up repair ----

void SaveOrderNote::FinishInterruptedSaves(const std::string& saveFolder) {
  try {
    if (!engine::Directories::Exists(saveFolder)) return;
    if (!GameSave::IsInsideFolder(saveFolder, engine::Paths::PersistentDataPath())) return;
    for (const std::string& path : engine::Directories::GetFiles(saveFolder, "*" + std::string(kSuffix)))
      if (IsNoteName(engine::Paths::GetFileName(path))) FinishInterruptedSave(path, saveFolder);
  } catch (const std::exception& e) {
    engine::Log::Warning("Interrupted save repair failed in " + saveFolder + ": " + e.what());
  }
}

void SaveOrderNote::FinishInterruptedSave(const std::string& notePath, const std::string& saveFolder) {
  const std::optional<Contents> note = Read(notePath);
  const std::map<std::string, std::string> primaries = PrimariesOf(saveFolder, FamilyOfNote(notePath));
  bool keepNote = false;
  if (note && primaries.size() > 1) {
    std::map<std::string, std::string> digests;  // file name -> digest of its text, when readable
    for (const auto& [name, path] : primaries) {
      try {
        digests[name] = engine::Sha256::Hex(engine::Files::ReadAllText(path));
      } catch (const std::exception&) {
      }
    }
    auto holds = [&digests](const Contents::Write& write) {
      auto it = digests.find(write.fileName);
      return it != digests.end() && it->second == write.digest;
    };
    // The newest write that committed: later ones in the note never reached their file.
    auto newest = std::find_if(note->writes.begin(), note->writes.end(), holds);
    std::vector<std::string> stale;
    std::vector<std::string> unknown;
    if (newest != note->writes.end()) {
      for (const auto& primary : primaries) {
        const std::string& name = primary.first;  // not a structured binding: the lambda below captures it
        if (name == newest->fileName) continue;
        // Older than the newest: there before the noted writes, or holding an earlier one of them.
        const bool listed =
            std::find(note->found.begin(), note->found.end(), name) != note->found.end() ||
            std::any_of(std::next(newest), note->writes.end(),
                        [&](const Contents::Write& write) { return write.fileName == name && holds(write); });
        (listed ? stale : unknown).push_back(name);
      }
    }
    if (newest == note->writes.end() || !unknown.empty()) {
      engine::Log::Warning("Start-up repair found several saves of one character that its save order note cannot "
                           "order; the loading rule chooses among them: " +
                           notePath);
    } else {
      std::vector<std::string> paths;
      std::string names;
      for (const std::string& name : stale) {
        paths.push_back(primaries.at(name));
        names += (names.empty() ? "" : ", ") + name;
      }
      try {
        GameSave::DeleteOlderSavesDirectly(paths, engine::Paths::GetFileNameWithoutExtension(newest->fileName));
        engine::Log::Info("Start-up repair finished an interrupted save: kept " + newest->fileName + ", removed " +
                          names);
      } catch (const std::exception& e) {
        keepNote = true;  // the next start tries again
        engine::Log::Warning("Start-up repair could not remove older saves: " + std::string(e.what()));
      }
    }
  }
  if (!keepNote) {
    try {
      engine::Files::Delete(notePath);
    } catch (const std::exception& e) {
      engine::Log::Warning("Could not remove the save order note " + notePath + ": " + e.what());
    }
  }
}

}  // namespace game
