#pragma once
// Cloud copies of the character saves and of the shared record in the platform's game service.
// So far only what the save store calls is here, with an in-process stand-in of the service's
// saved games: uploads are recorded and stay in flight until the service reports their outcome
// (CompleteUpload). Merging on conflict, restores and the retry cycles join it with the cloud
// layer.
//
// The "cloud upload owed" flag (SAVE_IO_PENDING_CLOUD_UPLOAD) is cleared only when an upload
// reports success and nothing else is owed; a failed upload sets it.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Singleton.h"
#include "session/GameSave.h"
#include "session/SaveIoWorker.h"

namespace game {

// The platform's handle of one saved game: its name.
struct CloudSavedGame {
  std::string name;
};

class CloudSaveManager : public Singleton<CloudSaveManager> {
 public:
  // One upload of a character's save handed to the service.
  struct PlayerUpload {
    std::string characterName;
    std::string reason;
    std::string jsonContent;
  };
  // A save whose local write was queued, uploaded once that write has committed.
  struct DeferredUpload {
    std::string characterName;
    std::shared_ptr<GameSave> save;
    SaveIoWorker::RequestState requestState;
    std::string reason;
    std::int64_t sequence = 0;
  };

  // The name of a saved game, or "null" for none or an empty name.
  static std::string CloudSaveName(const CloudSavedGame* savedGame);
  // Deletes the character's saved game; nothing for no name or when nobody is signed in.
  void DeleteSave(const std::optional<std::string>& characterName);
  // Starts an upload of the shared record; true when started.
  bool SaveSharedDataToCloud(const std::string& reason);
  // Uploads the save's JSON as the character's cloud copy (named by the character name).
  void SaveToCloud(const GameSave& save, const std::string& reason);
  // Uploads the save once its queued write has completed and succeeded, unless a newer save of
  // the character was tracked meanwhile.
  void TrackDeferredCloudUpload(const GameSave* save, SaveIoWorker::RequestState requestState,
                                const std::string& reason);

  // ---- The shared record's local backup ----
  // Only iOS keeps a local copy of the shared record; on every other platform, this build's, the
  // write and the restore answer false at once and touch no file.
  bool SaveSharedDataToLocalBackup(const std::string& jsonContent, bool printDebugJson);
  bool RestoreSharedDataFromLocalBackup(bool printDebugJson);
  // A developer check: the current shared record written to the backup and restored at once, with
  // the log switched on meanwhile.
  void TestSharedDataLocalBackup();

  // ---- The service stand-in ----
  // The oldest upload in flight reports its outcome; false when none is in flight.
  bool CompleteUpload(bool succeeded);
  const std::vector<PlayerUpload>& startedUploads() const { return startedUploads_; }
  std::size_t uploadsInFlight() const { return inFlight_.size(); }
  const std::vector<std::string>& sharedDataUploadReasons() const { return sharedDataUploadReasons_; }
  const std::vector<std::string>& deletedSaves() const { return deletedSaves_; }
  const std::vector<DeferredUpload>& deferredUploads() const { return deferred_; }
  // The save last handed over for each character.
  const std::map<std::string, std::shared_ptr<GameSave>>& currentSaves() const { return currentSaves_; }

 protected:
  // Uploads deferred saves whose write has completed.
  void Update() override;

 private:
  static bool IsSignedIn();
  bool NothingElseOwed() const { return deferred_.empty() && inFlight_.empty(); }

  std::vector<PlayerUpload> startedUploads_;
  std::deque<PlayerUpload> inFlight_;
  std::vector<std::string> sharedDataUploadReasons_;
  std::vector<std::string> deletedSaves_;
  std::vector<DeferredUpload> deferred_;
  std::map<std::string, std::int64_t> latestSequence_;
  std::map<std::string, std::shared_ptr<GameSave>> currentSaves_;
  std::int64_t nextSequence_ = 1;
};

}  // namespace game
