#pragma once
// What the fuzz scenes kept from one input to the next share: the scene's life on the run's one
// runtime, and its preferences, taken when the scene is made and put back after an input that went
// through the code under test alone (every preference entry, the typed preferences' run state: the
// keys they know, a flush asked for, the reports they made; and the control settings service, made
// anew from the entries when an input changed its stored settings).
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/services/PreferenceStore.h"
#include "session/GamePrefs.h"
#include "session/tests/fuzz/FuzzScene.h"
#include "types/GamePrefKey.h"
#include "ui/framework/ControlSettingsService.h"

namespace fuzz_scene {

class KeptPreferences {
 public:
  // As the scene's set-up left them.
  void Take(engine::Runtime& rt) {
    engine::PreferenceStore& store = engine::Prefs::Store();
    entries_ = store.Snapshot();
    auto& flusher = rt.Service<game::GamePrefs::GamePrefsFlusher>();
    knownKeys_ = flusher.savedKeys;
    saveRequested_ = flusher.saveRequested;
    settingsEntries_.clear();
    for (const char* key : {game::GamePrefKey::CONTROL_SETTINGS, game::GamePrefKey::CONTROL_SCHEME,
                            game::GamePrefKey::CAMERA_SENSITIVITY}) {
      const std::u16string stored = flusher.FormsOf(key).current;
      settingsEntries_.emplace_back(stored, store.FindString(stored));
    }
  }

  // The services are made anew here, as the set-up left them, so that the next input's coverage
  // holds none of their making.
  void PutBack(engine::Runtime& rt) const {
    engine::PreferenceStore& store = engine::Prefs::Store();
    // The settings service changes only with its stored settings: whatever a reconcile changes
    // it stores (the envelope, and the mirrored scheme and sensitivity with a changed record).
    bool settingsChanged = false;
    for (const auto& [key, entry] : settingsEntries_) settingsChanged = settingsChanged || store.FindString(key) != entry;
    store.Restore(entries_);
    if (auto* flusher = rt.FindService<game::GamePrefs::GamePrefsFlusher>()) flusher->saveRequested = false;
    rt.EndService<game::GamePrefs::GamePrefsFlusher>();  // the reports it made, the keys it knew
    auto& flusher = rt.Service<game::GamePrefs::GamePrefsFlusher>();
    flusher.savedKeys = knownKeys_;
    flusher.saveRequested = saveRequested_;
    if (settingsChanged) {
      game::ControlSettingsService::EndInstance();
      (void)game::ControlSettingsService::Instance();
    }
  }

 private:
  engine::PreferenceStore::Entries entries_;
  std::vector<std::pair<std::u16string, std::optional<std::u16string>>> settingsEntries_;
  std::unordered_set<std::string> knownKeys_;
  bool saveRequested_ = false;
};

// A scene on the run's runtime: made by the first input that needs it, kept while inputs
// leave no trace outside what it puts back, ended (the runtime as scene_fuzz::End leaves it) when
// one does.
class KeptScene {
 public:
  explicit KeptScene(engine::Runtime& rt) : rt_(rt) {}
  KeptScene(const KeptScene&) = delete;
  KeptScene& operator=(const KeptScene&) = delete;

  // Whether the scene of the last input is kept for the next one.
  bool kept() const { return alive_; }

  void End() {
    if (!alive_) return;
    alive_ = false;
    scene_fuzz::End(rt_);
  }

 protected:
  engine::Runtime& rt_;
  bool alive_ = false;
};

}  // namespace fuzz_scene
