#include "platform/services/SavedGames.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/services/Files.h"
#include "platform/scheduler/Scheduler.h"
#include "platform/services/StandInSettings.h"

namespace platform {

namespace {

constexpr const char* kDataExtension = ".data";
constexpr const char* kDescriptionExtension = ".desc";

std::string HexOf(const std::string& name) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(name.size() * 2);
  // The unsigned type matters: a negative char would shift to a negative index into kDigits.
  for (unsigned char c : name) {
    hex.push_back(kDigits[c >> 4]);
    hex.push_back(kDigits[c & 15]);
  }
  return hex;
}

// Inverse of HexOf: "4a" gives 4 * 16 + 10 = 74, the letter J. An odd length or a character HexOf
// does not write, uppercase included, yields none, and Names then skips that file.
std::optional<std::string> NameOf(const std::string& hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string name;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = digit(hex[i]), low = digit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    name.push_back(static_cast<char>(high * 16 + low));
  }
  return name;
}

// The parameters are taken by value because the coroutine suspends before deliver runs, when the
// caller's arguments may be gone. A zero delay suspends too, so that the callback does not run
// inside the client call.
engine::Routine DeliverLater(float delaySeconds, std::function<void()> deliver) {
  if (delaySeconds > 0.0f) {
    co_await engine::WaitForSecondsRealtime(delaySeconds);
  } else {
    co_await engine::NextFrame{};
  }
  deliver();
}

}  // namespace

std::string SavedGamesStandIn::Folder() const {
  return folder_.empty() ? engine::Paths::Combine(engine::Application::persistentDataPath(), "Cloud") : folder_;
}

std::string SavedGamesStandIn::PathOf(const std::string& name, const char* extension) const {
  return engine::Paths::Combine(Folder(), HexOf(name) + extension);
}

bool SavedGamesStandIn::Exists(const std::string& name) const {
  return engine::Files::Exists(PathOf(name, kDataExtension));
}

// A missing entry returns none and leaves refusal untouched, while a failed or oversized read
// fills it. ReadBinaryData relies on that difference to tell a new game from an error.
std::optional<SavedGameBytes> SavedGamesStandIn::Data(const std::string& name, std::string* refusal) const {
  std::string reason;
  std::optional<SavedGameBytes> data;
  // The platform answers a failing read with an error; so does the stand-in, never a throw.
  try {
    if (!Exists(name)) return std::nullopt;
    data = engine::Files::ReadBoundedBytes(PathOf(name, kDataExtension), kMaxDataBytes, &reason);
  } catch (const std::exception& e) {
    if (refusal) *refusal = "the saved game " + name + " could not be read: " + e.what();
    return std::nullopt;
  }
  if (!data && refusal) *refusal = "the saved game " + name + " is refused: " + reason;
  return data;
}

std::optional<std::string> SavedGamesStandIn::Description(const std::string& name) const {
  const std::string path = PathOf(name, kDescriptionExtension);
  try {
    if (!engine::Files::Exists(path)) return std::nullopt;
    return engine::Files::ReadBoundedText(path, kMaxDescriptionBytes);
  } catch (const std::exception&) {
    return std::nullopt;  // an unreadable description reads as none; the data's read says why
  }
}

void SavedGamesStandIn::Put(const std::string& name, const SavedGameBytes& data, const std::string& description) {
  engine::Directories::Create(Folder());
  // The description goes first: Exists and Names look only at the data file, so a new entry shows
  // up once both files are written. If this write throws, the data file is not touched.
  engine::Files::WriteAtomic(PathOf(name, kDescriptionExtension), description.data(), description.size());
  engine::Files::WriteAtomic(PathOf(name, kDataExtension), data);
}

std::string SavedGamesStandIn::TryPut(const std::string& name, const SavedGameBytes& data,
                                      const std::string& description) {
  try {
    Put(name, data, description);
    return "";
  } catch (const std::exception& e) {
    return "the saved game " + name + " could not be written: " + e.what();
  }
}

std::vector<std::string> SavedGamesStandIn::Names() const {
  std::vector<std::string> names;
  if (!engine::Directories::Exists(Folder())) return names;
  for (const std::string& path : engine::Directories::GetFiles(Folder(), std::string("*") + kDataExtension))
    if (std::optional<std::string> name = NameOf(engine::Paths::GetFileNameWithoutExtension(path)))
      names.push_back(*name);
  std::sort(names.begin(), names.end());
  return names;
}

int SavedGamesStandIn::CountCalls(const std::string& call) const {
  return static_cast<int>(std::count(calls_.begin(), calls_.end(), call));
}

void SavedGamesStandIn::ScriptConflict(const std::string& name, std::optional<SavedGameBytes> remoteData,
                                       bool baseMissing) {
  conflicts_[name].push_back({std::move(remoteData), baseMissing});
}

void SavedGamesStandIn::Dispatch(SavedGamesCall call, std::function<void(const SavedGamesCallScript&)> complete) {
  SavedGamesCallScript script;
  if (auto it = scripts_.find(call); it != scripts_.end() && !it->second.empty()) {
    script = it->second.front();
    it->second.pop_front();
  } else if (call == SavedGamesCall::Write) {
    // The default write delay applies only when no script is queued; a scripted write keeps its
    // own delay, even if that is 0.
    script.delaySeconds = writeDelaySeconds_;
  }
  // Thrown inside the client call, with the script already used up; complete is dropped, so the
  // callback never runs.
  if (script.throws) throw std::runtime_error("saved games: the call could not be made");
  if (script.held) {
    held_.push_back({[script, complete](const std::optional<std::string>& error) {
      // The copy keeps a scripted error or missing result, and an error passed to ReleaseHeld
      // replaces the scripted one. A scripted delay plays no part here, since complete runs
      // directly.
      SavedGamesCallScript released = script;
      released.held = false;
      if (error) released.error = error;
      complete(released);
    }});
    return;
  }
  Scheduler::Deliver(DeliverLater(script.delaySeconds, [script, complete] { complete(script); }));
}

std::optional<std::string> SavedGamesStandIn::Configure(const std::string& line) {
  const auto setting = SplitStandInSetting(line, "saved-games");
  if (!setting || setting->first != "write seconds")
    return "not \"saved-games write seconds = S\": " + engine::Text::Trim(line);
  const std::string& value = setting->second;
  int seconds = -1;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
  // from_chars stops at the first character it cannot use, so the end check is what refuses "5s"
  // or "2.5"; an empty value is caught through error.
  if (error != std::errc() || end != value.data() + value.size() || seconds < 0 || seconds > 600)
    return "the writes' seconds \"" + value + "\" are not a whole number from 0 to 600";
  SetWriteDelay(static_cast<float>(seconds));
  return std::nullopt;
}

bool SavedGamesStandIn::ReleaseHeld(std::optional<std::string> error) {
  if (held_.empty()) return false;
  // Taken off the queue before it completes, since its callback may add another held call or
  // release the next one.
  HeldCall call = std::move(held_.front());
  held_.pop_front();
  call.complete(error);
  return true;
}

void SavedGamesStandIn::Open(const std::string& name, SavedGameConflictResolver resolver,
                             SavedGameOpenCallback callback) {
  calls_.push_back("open " + name);
  Dispatch(SavedGamesCall::Open, [this, name, resolver, callback](const SavedGamesCallScript& script) {
    if (script.error) return callback(nullptr, *script.error);
    if (script.missingResult) return callback(nullptr, "");
    auto handle = std::make_shared<SavedGame>(SavedGame{name, Description(name).value_or("")});
    // A scripted error or missing result returns before this point, so the conflict waits for a
    // later open. An open without a resolver uses the conflict up and leaves the stored version as
    // it is.
    if (auto it = conflicts_.find(name); it != conflicts_.end() && !it->second.empty()) {
      const Conflict conflict = it->second.front();
      it->second.pop_front();
      if (resolver) {
        const std::optional<SavedGameBytes> baseData = conflict.baseMissing ? std::nullopt : Data(name);
        SavedGameRef base = conflict.baseMissing ? nullptr : handle;
        SavedGameRef remote = std::make_shared<SavedGame>(SavedGame{name, "remote"});
        // The data pointers refer to locals, valid only until the resolver returns. Base data is
        // also null when the stored entry is absent or could not be read.
        const ConflictStrategy answer = resolver(base, baseData ? &*baseData : nullptr, remote,
                                                 conflict.remoteData ? &*conflict.remoteData : nullptr);
        // UseRemote without remote data writes nothing, and the open still succeeds.
        if (answer == ConflictStrategy::UseRemote && conflict.remoteData)
          if (std::string error = TryPut(name, *conflict.remoteData, name); !error.empty()) return callback(nullptr, error);
      }
    }
    callback(handle, "");
  });
}

void SavedGamesStandIn::OpenWithAutomaticConflictResolution(const std::string& name, SavedGameOpenCallback callback) {
  Open(name, nullptr, std::move(callback));
}

void SavedGamesStandIn::OpenWithManualConflictResolution(const std::string& name, bool,
                                                         SavedGameConflictResolver resolver,
                                                         SavedGameOpenCallback callback) {
  Open(name, std::move(resolver), std::move(callback));
}

void SavedGamesStandIn::ReadBinaryData(SavedGameRef savedGame, SavedGameReadCallback callback) {
  const std::string name = savedGame ? savedGame->name : std::string();
  calls_.push_back("read " + name);
  Dispatch(SavedGamesCall::Read, [this, savedGame, name, callback](const SavedGamesCallScript& script) {
    if (script.error) return callback(savedGame, {}, *script.error);
    // No handle comes with an empty error here, so callers have to check both.
    if (script.missingResult || !savedGame) return callback(nullptr, {}, "");
    std::string refusal;
    std::optional<SavedGameBytes> data = Data(name, &refusal);
    if (!data && !refusal.empty()) return callback(savedGame, {}, refusal);
    // A game with no data file yet reads as empty bytes without an error.
    callback(savedGame, data.value_or(SavedGameBytes{}), "");
  });
}

// Data and description are copied into the lambda, so the caller may change its buffers while the
// write is pending. Until it completes, the store still holds the previous content.
void SavedGamesStandIn::CommitUpdate(SavedGameRef savedGame, const std::string& description, const SavedGameBytes& data,
                                     SavedGameWriteCallback callback) {
  const std::string name = savedGame ? savedGame->name : std::string();
  calls_.push_back("write " + name);
  Dispatch(SavedGamesCall::Write,
           [this, savedGame, name, description, data, callback](const SavedGamesCallScript& script) {
             if (script.error) return callback(savedGame, *script.error);
             if (!savedGame) return callback(nullptr, "no saved game to write");
             if (data.size() > kMaxDataBytes || description.size() > kMaxDescriptionBytes)
               return callback(savedGame, "the saved game " + name + " is refused: larger than the service allows");
             if (std::string error = TryPut(name, data, description); !error.empty()) return callback(savedGame, error);
             // The files are written by now, so a scripted missing result means stored data but no
             // handle in the answer; a scripted error returns earlier and leaves the store
             // unchanged.
             callback(script.missingResult ? nullptr : savedGame, "");
           });
}

void SavedGamesStandIn::FetchAllSavedGames(SavedGameFetchCallback callback) {
  calls_.push_back("fetch");
  Dispatch(SavedGamesCall::Fetch, [this, callback](const SavedGamesCallScript& script) {
    if (script.missingResult) return callback(std::nullopt, script.error.value_or(""));
    // An error may come with the list.
    std::vector<SavedGameRef> games;
    std::vector<std::string> names;
    try {
      names = Names();
    } catch (const std::exception& e) {
      return callback(std::nullopt, std::string("the saved games could not be listed: ") + e.what());
    }
    for (const std::string& name : names)
      games.push_back(std::make_shared<SavedGame>(SavedGame{name, Description(name).value_or("")}));
    callback(games, script.error.value_or(""));
  });
}

void SavedGamesStandIn::Delete(SavedGameRef savedGame) {
  if (!savedGame) return;
  calls_.push_back("delete " + savedGame->name);
  // The data file goes first because its removal alone takes the game out of Exists and Names.
  // With a try for each file, the description is still attempted when the data could not be
  // deleted.
  for (const char* extension : {kDataExtension, kDescriptionExtension}) {
    const std::string path = PathOf(savedGame->name, extension);
    try {
      if (engine::Files::Exists(path)) engine::Files::Delete(path);
    } catch (const std::exception&) {
      // No callback to answer: the entry stays, as on a service that could not delete it.
    }
  }
}

}  // namespace platform
