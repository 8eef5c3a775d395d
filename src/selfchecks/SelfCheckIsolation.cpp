/*
 * Copies the preference entries, the flusher's bookkeeping and the game data's session fields on
 * construction, and writes them back from the destructor. Restoring compares before it writes, so
 * a check that changed no preference causes no rewrite of the store.
 */
#include "selfchecks/SelfCheckIsolation.h"

#include "session/GameData.h"
#include "session/GamePrefs.h"

namespace game {

engine::PreferenceStore::Entries SelfCheckIsolation::PreferenceEntries() {
  engine::PreferenceStore& store = engine::Prefs::Store();
  engine::PreferenceStore::Entries entries;
  // Each key is tried as text, then as a whole number, then as a float; one that answers to none
  // is left out.
  for (const std::u16string& key : store.Keys()) {
    if (auto text = store.FindString(key)) {
      entries.emplace(key, std::move(*text));
    } else if (auto whole = store.FindInt(key)) {
      entries.emplace(key, *whole);
    } else if (auto number = store.FindFloat(key)) {
      entries.emplace(key, *number);
    }
  }
  return entries;
}

SelfCheckIsolation::SelfCheckIsolation()
    : preferences_(PreferenceEntries()), diskSaves_(engine::Prefs::Store().SaveCount()) {
  // Without a flusher or game data at this point the matching optional stays empty, and Restore
  // then leaves that part alone.
  if (GamePrefs::GamePrefsFlusher* flusher = GamePrefs::GamePrefsFlusher::instance()) {
    knownKeys_ = flusher->savedKeys;
    saveRequested_ = flusher->saveRequested;
  }
  if (GameData* data = GameData::InstanceIfSet()) {
    const GameData::RuntimeState& state = GameData::State();
    // The shared pointer keeps the earlier record alive while a load puts another in its place.
    session_ = Session{data->playerData,
                       data->skipPlayerSave,
                       data->lastSaveJsonContent,
                       data->lastSaveEncryptedContent,
                       state.sanitizeAttemptCountThisSession.load(),
                       state.loadFromJsonSanitizeCountThisSession.load()};
  }
}

SelfCheckIsolation::~SelfCheckIsolation() { Restore(); }

void SelfCheckIsolation::Restore() {
  engine::PreferenceStore& store = engine::Prefs::Store();
  if (PreferenceEntries() != preferences_) {
    // Setting the old entries alone would leave behind a key added inside the scope, so the store
    // is emptied first.
    store.DeleteAll();
    for (const auto& [key, value] : preferences_) {
      if (const auto* text = std::get_if<std::u16string>(&value)) {
        store.SetString(key, *text);
      } else if (const auto* whole = std::get_if<std::int32_t>(&value)) {
        store.SetInt(key, *whole);
      } else {
        store.SetFloat(key, std::get<float>(value));
      }
    }
  }
  // Outside the frames a preference write reaches the disk at once: the file goes back too.
  if (store.SaveCount() != diskSaves_) store.Save();
  if (GamePrefs::GamePrefsFlusher* flusher = GamePrefs::GamePrefsFlusher::instance(); flusher && knownKeys_) {
    flusher->savedKeys = *knownKeys_;
    flusher->saveRequested = saveRequested_;
  }
  GameData* data = GameData::InstanceIfSet();
  // Game data that first appeared inside the scope has no earlier state to return to and stays as
  // it is.
  if (!data || !session_) return;
  data->playerData = session_->playerData;
  data->skipPlayerSave = session_->skipPlayerSave;
  data->lastSaveJsonContent = session_->lastSaveJsonContent;
  data->lastSaveEncryptedContent = session_->lastSaveEncryptedContent;
  GameData::RuntimeState& state = GameData::State();
  state.sanitizeAttemptCountThisSession = session_->sanitizeAttempts;
  state.loadFromJsonSanitizeCountThisSession = session_->loadFromJsonSanitizeAttempts;
}

}  // namespace game
