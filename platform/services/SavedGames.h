#pragma once
// The saved-games client of the platform's game services: saved games opened by name (with the
// service's own or the caller's conflict resolution), read, written with a description, listed
// and deleted. Every callback arrives on the main thread and carries an error text that is empty
// on success.
//
// The headless stand-in keeps its store in a folder, one pair of files per saved game (the data
// and the description) named by the hex digits of the saved game's name, so no name can reach
// another path. Two runtimes, or two runs of the game, on one folder are two devices of one
// account. Tests script each call (a delay of real time, an error, no result, a throw, or a call
// that never completes until it is released) and the conflicts the next open meets.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/PlatformBinding.h"

namespace platform {

using SavedGameBytes = std::vector<std::uint8_t>;

struct SavedGame {
  std::string name;
  std::string description;
};
// A handle the service gives out; none stands for a missing saved game.
using SavedGameRef = std::shared_ptr<const SavedGame>;

// The two answers of a conflict resolver, numbered as the service numbers them.
enum class ConflictStrategy : int { UseBase = 0, UseRemote = 1 };

using SavedGameOpenCallback = std::function<void(SavedGameRef, const std::string& error)>;
using SavedGameReadCallback = std::function<void(SavedGameRef, const SavedGameBytes& data, const std::string& error)>;
using SavedGameWriteCallback = std::function<void(SavedGameRef, const std::string& error)>;
// None for the list when the service gives none.
using SavedGameFetchCallback =
    std::function<void(const std::optional<std::vector<SavedGameRef>>&, const std::string& error)>;
// Base and remote versions with their data; any of them may be missing.
using SavedGameConflictResolver = std::function<ConflictStrategy(
    SavedGameRef base, const SavedGameBytes* baseData, SavedGameRef remote, const SavedGameBytes* remoteData)>;

class ISavedGames {
 public:
  virtual ~ISavedGames() = default;
  // A name that does not exist yet opens as a new empty saved game of that name.
  virtual void OpenWithAutomaticConflictResolution(const std::string& name, SavedGameOpenCallback callback) = 0;
  virtual void OpenWithManualConflictResolution(const std::string& name, bool prefetchDataOnConflict,
                                                SavedGameConflictResolver resolver, SavedGameOpenCallback callback) = 0;
  virtual void ReadBinaryData(SavedGameRef savedGame, SavedGameReadCallback callback) = 0;
  virtual void CommitUpdate(SavedGameRef savedGame, const std::string& description, const SavedGameBytes& data,
                            SavedGameWriteCallback callback) = 0;
  virtual void FetchAllSavedGames(SavedGameFetchCallback callback) = 0;
  // No callback.
  virtual void Delete(SavedGameRef savedGame) = 0;
};

enum class SavedGamesCall { Open = 0, Read = 1, Write = 2, Fetch = 3 };

// How one call ends: after `delaySeconds` of real time (on the next frame for 0), with `error`,
// with no saved game or list (`missingResult`), never until released (`held`), or by raising
// at once (`throws`).
struct SavedGamesCallScript {
  float delaySeconds = 0.0f;
  std::optional<std::string> error;
  bool missingResult = false;
  bool held = false;
  bool throws = false;

  static SavedGamesCallScript Failing(std::string message) {
    SavedGamesCallScript script;
    script.error = std::move(message);
    return script;
  }
  static SavedGamesCallScript Missing() {
    SavedGamesCallScript script;
    script.missingResult = true;
    return script;
  }
  static SavedGamesCallScript Held() {
    SavedGamesCallScript script;
    script.held = true;
    return script;
  }
  static SavedGamesCallScript Throwing() {
    SavedGamesCallScript script;
    script.throws = true;
    return script;
  }
  static SavedGamesCallScript Delayed(float seconds) {
    SavedGamesCallScript script;
    script.delaySeconds = seconds;
    return script;
  }
};

class SavedGamesStandIn : public ISavedGames {
 public:
  void OpenWithAutomaticConflictResolution(const std::string& name, SavedGameOpenCallback callback) override;
  void OpenWithManualConflictResolution(const std::string& name, bool prefetchDataOnConflict,
                                        SavedGameConflictResolver resolver, SavedGameOpenCallback callback) override;
  void ReadBinaryData(SavedGameRef savedGame, SavedGameReadCallback callback) override;
  void CommitUpdate(SavedGameRef savedGame, const std::string& description, const SavedGameBytes& data,
                    SavedGameWriteCallback callback) override;
  void FetchAllSavedGames(SavedGameFetchCallback callback) override;
  void Delete(SavedGameRef savedGame) override;

  // ---- Setting: the store's folder (default: "Cloud" in the runtime's persistent data folder) ----
  void SetFolder(std::string folder) { folder_ = std::move(folder); }
  std::string Folder() const;

  // ---- Scripting ----
  // The next call of that kind takes the oldest script queued for it; unscripted calls complete
  // on the next frame.
  void Script(SavedGamesCall call, SavedGamesCallScript script) { scripts_[call].push_back(script); }
  // The next open of `name` meets a conflict: the stored version is the base, `remoteData` the
  // remote version (missing data for none). The resolver's answer decides which one stays; the
  // automatic resolution keeps the base.
  void ScriptConflict(const std::string& name, std::optional<SavedGameBytes> remoteData, bool baseMissing = false);
  // Completes the oldest held call now, as it would have completed, or with `error`; false when
  // none is held.
  bool ReleaseHeld(std::optional<std::string> error = std::nullopt);
  std::size_t HeldCount() const { return held_.size(); }
  // Every write not scripted otherwise ends after this much real time (0: on the next frame), as
  // a slow connection answers.
  void SetWriteDelay(float seconds) { writeDelaySeconds_ = seconds; }
  // One line of a run's settings ("saved-games write seconds = S"): why it is refused, none when
  // taken.
  std::optional<std::string> Configure(const std::string& line);

  // What one saved game may hold, as the service's own limits: a save is tens of kilobytes. An
  // entry beyond them is refused from its size, never read; a larger write is refused.
  static constexpr std::size_t kMaxDataBytes = 4 * 1024 * 1024;
  static constexpr std::size_t kMaxDescriptionBytes = 64 * 1024;

  // ---- The store, read and written directly ----
  bool Exists(const std::string& name) const;
  // None for a missing entry, and for one beyond kMaxDataBytes (`refusal` then says so).
  std::optional<SavedGameBytes> Data(const std::string& name, std::string* refusal = nullptr) const;
  // None for a missing description and for one beyond kMaxDescriptionBytes.
  std::optional<std::string> Description(const std::string& name) const;
  // Raises on a failing folder; the calls above answer such a failure with an error instead.
  void Put(const std::string& name, const SavedGameBytes& data, const std::string& description);
  std::vector<std::string> Names() const;  // sorted

  // ---- Observation: "open NAME", "read NAME", "write NAME", "fetch", "delete NAME" ----
  const std::vector<std::string>& Calls() const { return calls_; }
  int CountCalls(const std::string& call) const;

 private:
  struct Conflict {
    std::optional<SavedGameBytes> remoteData;
    bool baseMissing = false;
  };
  struct HeldCall {
    std::function<void(const std::optional<std::string>& error)> complete;
  };
  // Takes the call's script and runs `complete` as scripted (with the scripted error, if any).
  void Dispatch(SavedGamesCall call, std::function<void(const SavedGamesCallScript&)> complete);
  void Open(const std::string& name, SavedGameConflictResolver resolver, SavedGameOpenCallback callback);
  // Put, with a failure of the folder as the error text (empty on success) instead of a throw.
  std::string TryPut(const std::string& name, const SavedGameBytes& data, const std::string& description);
  std::string PathOf(const std::string& name, const char* extension) const;

  std::string folder_;
  float writeDelaySeconds_ = 0.0f;
  std::map<SavedGamesCall, std::deque<SavedGamesCallScript>> scripts_;
  std::map<std::string, std::deque<Conflict>> conflicts_;
  std::deque<HeldCall> held_;
  std::vector<std::string> calls_;
};

using SavedGames = ServiceAccess<ISavedGames, SavedGamesStandIn>;

}  // namespace platform
