#pragma once
// What a self-check may change of the running game, taken when the scope opens and put back when
// it closes: every preference entry (with what the typed store knows of them and whether a flush
// was asked for) and the game data's current record with the texts and flags a load sets. Loading
// an old save upgrades it, and the upgrade stores the first-played build and replaces the
// current record: inside this scope neither outlives the check.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#include "engine/services/PreferenceStore.h"
#include "records/IPlayerData.h"
#include "session/SharedText.h"

namespace game {

class SelfCheckIsolation {
 public:
  SelfCheckIsolation();
  ~SelfCheckIsolation();
  SelfCheckIsolation(const SelfCheckIsolation&) = delete;
  SelfCheckIsolation& operator=(const SelfCheckIsolation&) = delete;

  // Every entry of the current runtime's preference store, by its stored key.
  static engine::PreferenceStore::Entries PreferenceEntries();

 private:
  void Restore();

  engine::PreferenceStore::Entries preferences_;
  std::optional<std::unordered_set<std::string>> knownKeys_;
  bool saveRequested_ = false;
  int diskSaves_ = 0;
  struct Session {
    std::shared_ptr<IPlayerData> playerData;
    bool skipPlayerSave = false;
    SharedText lastSaveJsonContent;
    SharedText lastSaveEncryptedContent;
    std::int32_t sanitizeAttempts = 0;
    std::int32_t loadFromJsonSanitizeAttempts = 0;
  };
  std::optional<Session> session_;
};

}  // namespace game
