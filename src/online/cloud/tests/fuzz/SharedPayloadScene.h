#pragma once
// The shared payloads' fuzz scene: the game data, the gem wallet, a signed-in player and the cloud
// manager, and one input's run through the conflict merge (and, for one input in eight, a restore
// cycle of the saved-games stand-in). Waking the three managers took most of an input, so the
// scene keeps them from one input to the next when the input went through the merge alone, and
// puts back what the merge changes: every preference entry, the typed preferences' run state, the
// control settings service (when its stored settings changed), the game data's shared record and
// the wallet's loaded ledger. An input
// that left a trace anywhere else (an object, a routine, a call to a stand-in, a breadcrumb, a
// frame, a preference file written, an upload) ends the scene instead, as a restore cycle always
// does, and the next input builds it anew: no input's outcome depends on the inputs before it.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/services/PreferenceStore.h"
#include "online/cloud/CloudSaveManager.h"
#include "online/cloud/tests/fuzz/KeptScene.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "platform/scheduler/Scheduler.h"
#include "platform/services/CrashReportBreadcrumbs.h"
#include "platform/services/MobileServices.h"
#include "platform/services/SavedGames.h"
#include "session/EncryptionUtils.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "session/SharedData_1.h"
#include "session/tests/fuzz/FuzzScene.h"
#include "types/GamePrefKey.h"

namespace shared_payload_fuzz {

// One input in eight, picked by its bytes (a crash still reproduces from its input alone).
inline bool TakesRestoreCycle(const std::vector<std::uint8_t>& bytes) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * 16777619u;
  return hash % 8 == 0;
}

class Scene : public fuzz_scene::KeptScene {
 public:
  using KeptScene::KeptScene;

  // Called when an input's run is over, before the scene is put back or ended (tests read its
  // outcome here).
  std::function<void()> afterInput;

  platform::ConflictStrategy Run(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> raw(data, data + size);
    if (!alive_) Build();
    fuzz_support::ForgetCoverage();  // the set-up, the same for every input
    game::CloudSaveManager& cloud = game::CloudSaveManager::Instance();
    const std::vector<std::uint8_t> enciphered =
        game::GamePrefs::encryptionUtils().Encrypt(std::string(raw.begin(), raw.end()));
    auto own = std::make_shared<platform::SavedGame>(platform::SavedGame{cloud.NewSharedDataFileName(), ""});
    const platform::ConflictStrategy strategy = cloud.SharedDataConflictResolution(own, &enciphered, own, &raw);

    // The same texts read by a restore cycle from the saved games: the cycle's fetch, reads,
    // upload and frames cost several times the merge above.
    if (TakesRestoreCycle(raw)) {
      auto& store = platform::SavedGames::StandIn();
      store.Put("SHARED_DATA_01_01_2020_00_00_00", enciphered, "other");
      store.Put(cloud.NewSharedDataFileName(), raw, "own");
      game::GamePrefs::SaveLong(game::GamePrefKey::TOTAL_TIME_PLAYED_IN_SECONDS, 600);
      cloud.RestoreSharedDataFromCloud(false);
      rt_.StepFrames(4, 0.02f);
    }
    if (afterInput) afterInput();
    bool keep = false;
    {
      const fuzz_support::Uncounted putBack;  // not nested in the end's own
      keep = keepable_ && !TakesRestoreCycle(raw) && MergeLeftNoOtherTrace();
      if (keep) PutBack();
    }
    if (!keep) End();
    return strategy;
  }

 private:
  // Everything outside the put-back state that the merge must leave as the set-up made it.
  struct Trace {
    int objects = 0;
    int components = 0;
    int routines = 0;
    int scheduled = 0;
    int frames = 0;
    int preferenceFileWrites = 0;
    std::size_t savedGameCalls = 0;
    std::size_t gemAdds = 0;
    std::deque<std::string> breadcrumbs;
    bool uploading = false;
    bool operator==(const Trace&) const = default;
  };

  Trace TraceNow() {
    game::CloudSaveManager& cloud = game::CloudSaveManager::Instance();
    return Trace{rt_.LiveObjectCount(),
                 rt_.LiveComponentCount(),
                 rt_.routines().Count(),
                 platform::Scheduler::Count(),
                 rt_.frameCount(),
                 engine::Prefs::Store().SaveCount(),
                 platform::SavedGames::StandIn().Calls().size(),
                 game::InAppPurchaseManager::Instance().gemAdds().size(),
                 platform::CrashReportBreadcrumbs::StandIn().Messages(),
                 cloud.uploadsInFlight() > 0 || !cloud.deferredUploads().empty() || cloud.SharedUploadInFlight() ||
                     cloud.savingInProgress};
  }

  void Build() {
    scene_fuzz::Begin(rt_);
    rt_.CreateObject("GameData").AddComponent<game::GameData>();
    rt_.CreateObject("InAppPurchaseManager").AddComponent<game::InAppPurchaseManager>();
    platform::MobileServices::StandIn().SignIn("player", "Player");
    rt_.CreateObject("CloudSaveManager").AddComponent<game::CloudSaveManager>();
    alive_ = true;
    preferences_.Take(rt_);
    trace_ = TraceNow();
    // The shared record is put back as a fresh one: kept only while waking leaves it so.
    const game::ISharedData* record = game::GameData::Instance().GetCurrentSharedData();
    keepable_ = record && record->ToJson(false) == game::SharedData_1().ToJson(false);
  }

  bool MergeLeftNoOtherTrace() { return TraceNow() == trace_; }

  void PutBack() {
    preferences_.PutBack(rt_);
    game::GameData& data = game::GameData::Instance();
    data.Debug_InvalidateSharedDataForTest();  // and a fresh record in its place
    data.Debug_ReinitializeSharedDataForTest();
    game::InAppPurchaseManager::Instance().ForgetLoadedGemOperations();
  }

  bool keepable_ = false;  // waking left the shared record fresh
  fuzz_scene::KeptPreferences preferences_;
  Trace trace_;
};

}  // namespace shared_payload_fuzz
