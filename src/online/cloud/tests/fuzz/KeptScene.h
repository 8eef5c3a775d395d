#pragma once
// What the fuzz scenes kept from one input to the next share: the scene's life on the run's one
// runtime, and its preferences, taken when the scene is made and put back after an input that went
// through the code under test alone (every preference entry, the typed preferences' run state: the
// keys they know, a flush asked for, the reports they made; and the control settings service, made
// anew from the entries when an input changed its stored settings).
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Files.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/tests/FuzzSupport.h"
#include "platform/services/CrashReportBreadcrumbs.h"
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

// A kept scene whose inputs make objects (and the services those use) on a set-up that keeps its
// own: after an input the objects it made are destroyed, the services made after the set-up are
// ended, the preferences are put back (and what the scene puts back besides, PutBackMore), and
// the preference file an input's frames flushed is removed. An input that left a trace anywhere
// else (an object, a routine, a breadcrumb, a service of the set-up ended or made anew) ends the
// scene instead, and the next input builds it anew.
class InputObjectsScene : public KeptScene {
 public:
  using KeptScene::KeptScene;
  virtual ~InputObjectsScene() = default;

 protected:
  // An object of this input, destroyed when it ends.
  engine::SceneObject& Make(const char* name) {
    made_.push_back(&rt_.CreateObject(name));
    return *made_.back();
  }

  // The set-up is done: what it made is what every input must leave as it found it.
  void SetUpDone() {
    alive_ = true;
    preferences_.Take(rt_);
    setupServices_ = rt_.ServiceCount();
    trace_ = TraceNow();
  }

  // The input is done: the scene is put back for the next one, or ended.
  void EndInput() {
    bool keep = false;
    {
      const fuzz_support::Uncounted putBack;  // not nested in the end's own
      for (auto it = made_.rbegin(); it != made_.rend(); ++it)
        if ((*it)->IsAlive()) rt_.DestroyImmediate(*it);
      made_.clear();
      keep = rt_.ServiceCount() >= setupServices_ && TraceNow() == trace_;
      if (keep) PutBack();
    }
    if (!keep) End();
  }

  virtual void PutBackMore() {}

  void RemovePreferenceFile() {
    std::error_code ec;
    std::filesystem::remove(engine::Paths::Combine(rt_.persistentDataPath(), engine::PreferenceStore::kFileName), ec);
  }

 private:
  // Everything outside the put-back state that an input must leave as the set-up made it.
  struct Trace {
    int objects = 0;
    int components = 0;
    int routines = 0;
    std::deque<std::string> breadcrumbs;
    std::vector<const void*> services;  // the set-up's, in the order made
    bool operator==(const Trace&) const = default;
  };

  Trace TraceNow() {
    Trace trace{rt_.LiveObjectCount(), rt_.LiveComponentCount(), rt_.routines().Count(), {}, {}};
    if (auto* crumbs = rt_.FindService<platform::CrashReportBreadcrumbs::Holder>())
      trace.breadcrumbs = crumbs->standIn().Messages();
    for (std::size_t i = 0; i < setupServices_ && i < rt_.ServiceCount(); ++i) trace.services.push_back(rt_.ServiceAt(i));
    return trace;
  }

  void PutBack() {
    rt_.EndServicesAfter(setupServices_);
    // The frame below frees what was destroyed, as the end's own frame does; a flush an input
    // asked for is no part of it (the entries are put back after it).
    if (auto* flusher = rt_.FindService<game::GamePrefs::GamePrefsFlusher>()) flusher->saveRequested = false;
    rt_.Step(0.0f);
    rt_.EndServicesAfter(setupServices_);  // whatever the frame made
    engine::Log::SetEnabled(false);  // the game switches it by a preference
    preferences_.PutBack(rt_);
    PutBackMore();
    RemovePreferenceFile();  // an input's frames may have flushed its entries
    setupServices_ = rt_.ServiceCount();  // the typed preferences' (and settings') made anew
    trace_ = TraceNow();
  }

  std::vector<engine::SceneObject*> made_;
  KeptPreferences preferences_;
  std::size_t setupServices_ = 0;
  Trace trace_;
};

}  // namespace fuzz_scene
