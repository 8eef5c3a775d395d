#pragma once
// The typed preference reads' fuzz scene: each input's text stored in one of the entry forms and
// read by every typed read, then read as the gem wallet's ledger (the wallet made for the input),
// then as a delivered remote configuration value (the remote configuration manager made for it).
// The runtime's end after every input, and the cipher and the platform's store made anew for the
// next, took most of an input, so the scene keeps the services its set-up made: after an input it
// destroys what the input made, ends the services the input made (the remote configuration, and
// whatever else a read made) and puts back the preferences (every entry, the typed preferences'
// run state), as fuzz_scene::InputObjectsScene does. An input that left a trace anywhere else (an
// object, a routine, a breadcrumb, a service of the set-up ended) ends the scene instead, and the
// next input builds it anew: no input's outcome depends on the inputs before it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/services/DateTime.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/Utf.h"
#include "online/cloud/tests/fuzz/KeptScene.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/services/StoreClient.h"
#include "session/EncryptionUtils.h"
#include "session/GamePrefSharedData.h"
#include "session/GamePrefs.h"
#include "session/tests/fuzz/FuzzScene.h"
#include "types/GamePrefKey.h"

namespace game_prefs_fuzz {

// What one input's reads gave.
struct Reads {
  std::string text;
  std::int32_t integer = 0;
  std::int64_t number = 0;
  float real = 0.0f;
  bool flag = false;
  std::int64_t dateTicks = 0;
  std::vector<std::string> list;
  std::int64_t incremented = 0;
  std::int64_t ledgerTotal = 0;
  std::vector<game::GemOperation> ledger;
  std::vector<game::GemOperation> historized;
  bool compacted = false;
  std::int32_t remoteInt = 0;
  float remoteFloat = 0.0f;
  std::int64_t remoteLong = 0;
  bool remoteBool = false;
};

// The stored entry for `text` under `key` in the form chosen by `form`.
struct StoredEntry {
  std::u16string key;
  std::u16string value;
};

inline StoredEntry EntryOf(int form, const std::string& key, const std::string& text) {
  game::EncryptionUtils& cipher = game::GamePrefs::encryptionUtils();
  const std::u16string value = engine::Utf8ToUtf16(text);
  switch (form) {
    case 0: return {*cipher.CaesarEncrypt(engine::Utf8ToUtf16(key)), *cipher.CaesarEncrypt(value)};
    case 1: return {engine::Utf8ToUtf16(cipher.EncryptToString(key)), engine::Utf8ToUtf16(cipher.EncryptToString(text))};
    case 2: return {engine::Utf8ToUtf16(cipher.EncryptToString(key)), value};  // not a cipher text
    default: return {engine::Utf8ToUtf16(key), value};
  }
}

// Puts the entry alone in the store.
inline void Put(const StoredEntry& entry) {
  engine::PreferenceStore& store = engine::Prefs::Store();
  store.DeleteAll();
  store.SetString(entry.key, entry.value);
}

class Scene : public fuzz_scene::InputObjectsScene {
 public:
  using InputObjectsScene::InputObjectsScene;

  // Called when the input's reads are done, before the scene is put back or ended (tests read
  // its outcome there).
  std::function<void()> afterInput;

  // The input's first byte picks the entry form, the rest is the stored text.
  Reads Run(const std::uint8_t* data, std::size_t size) {
    Reads reads;
    if (size == 0) return reads;
    if (!alive_) Build();
    if (engine::ManualClock* clock = rt_.manualClock()) clock->SetUtcTicks(engine::ManualClock::kDefaultUtcTicks);
    const int form = data[0] % 4;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    using game::GamePrefs;
    const std::string key = "FUZZ_KEY";

    // Enciphered once an input: each read below finds the same entry, alone in the store.
    const StoredEntry entry = EntryOf(form, key, text);
    Put(entry);
    reads.text = GamePrefs::LoadString(key, "default");
    Put(entry);
    reads.integer = GamePrefs::LoadInt(key, 7);
    Put(entry);
    reads.number = GamePrefs::LoadLong(key, 7);
    Put(entry);
    reads.real = GamePrefs::LoadFloat(key, 7.0f);
    Put(entry);
    reads.flag = GamePrefs::LoadBool(key, true);
    Put(entry);
    reads.dateTicks =
        GamePrefs::LoadDateTimeUTC(key, engine::DateTime(2025, 1, 2, 3, 4, 5, engine::DateTimeKind::Utc)).Ticks();
    Put(entry);
    reads.list = GamePrefs::LoadStringList(key);
    Put(entry);
    reads.incremented = GamePrefs::IncrementLongBy(key, 5, 0);

    // The gem ledger as the wallet reads it from its preference entry.
    Put(EntryOf(form, game::GamePrefKey::MONETIZATION_GEM_OPERATIONS, text));
    auto& wallet = Make("InAppPurchaseManager").AddComponent<game::InAppPurchaseManager>();
    reads.ledgerTotal = wallet.GetTotalOperationGemCount();
    reads.ledger = wallet.GetGemOperations();
    reads.historized = wallet.HistorizeGemOperations(&reads.ledger, reads.compacted);

    // The same text as a delivered remote configuration value.
    auto& remote = Make("RemoteConfigManager").AddComponent<game::RemoteConfigManager>();
    remote.initialized = true;
    platform::RemoteConfig::StandIn().ApplyTexts({{key, text}});
    reads.remoteInt = remote.GetInt(key, 7);
    reads.remoteFloat = remote.GetFloat(key, 7.0f);
    reads.remoteLong = remote.GetLong(key, 7);
    reads.remoteBool = remote.GetBool(key, true);
    if (afterInput) afterInput();

    EndInput();
    return reads;
  }

 private:
  // The run's runtime with the services every input uses and keeps as it finds them: the cipher
  // (its settings read once), the typed preferences' run state (put back after each input) and the
  // platform's store (a wallet adds its handlers to it while it lives). The set-up's own coverage
  // counts in the input that builds it, as it did when every input built it.
  void Build() {
    scene_fuzz::Begin(rt_);
    (void)game::GamePrefs::encryptionUtils();
    (void)platform::StoreClient::Get();
    SetUpDone();
  }
};

}  // namespace game_prefs_fuzz
