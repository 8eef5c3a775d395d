// Preference entries and remote configuration values are outside text: the preference file can be
// edited (its digest is no secret) and the values come from the network. Every typed read must
// take any stored text in each of the entry forms (current, older enciphered, plain) and answer a
// value or its default; the gem ledger read from the preferences must be summed and compacted.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/Utf.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/RemoteConfigService.h"
#include "session/EncryptionUtils.h"
#include "session/GamePrefs.h"
#include "session/tests/fuzz/FuzzScene.h"
#include "types/GamePrefKey.h"

namespace {

// The stored entry for `text` under `key` in the form chosen by `form`.
struct StoredEntry {
  std::u16string key;
  std::u16string value;
};

StoredEntry EntryOf(int form, const std::string& key, const std::string& text) {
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
void Put(const StoredEntry& entry) {
  engine::PreferenceStore& store = engine::Prefs::Store();
  store.DeleteAll();
  store.SetString(entry.key, entry.value);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEnabled(false);
  // Writes stay in memory: no frame ends, so the deferred save never runs.
  engine::Prefs::SetGameRunning(true);
  scene_fuzz::Begin();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  engine::Runtime& rt = scene_fuzz::Begin();
  const int form = data[0] % 4;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  using game::GamePrefs;
  const std::string key = "FUZZ_KEY";
  const std::function<void()> reads[] = {
      [&] { (void)GamePrefs::LoadString(key, "default"); },
      [&] { (void)GamePrefs::LoadInt(key, 7); },
      [&] { (void)GamePrefs::LoadLong(key, 7); },
      [&] { (void)GamePrefs::LoadFloat(key, 7.0f); },
      [&] { (void)GamePrefs::LoadBool(key, true); },
      [&] { (void)GamePrefs::LoadDateTimeUTC(key, engine::DateTime(2025, 1, 2, 3, 4, 5, engine::DateTimeKind::Utc)); },
      [&] { (void)GamePrefs::LoadStringList(key); },
      [&] { (void)GamePrefs::IncrementLongBy(key, 5, 0); },
  };
  // Enciphered once an input: each read below finds the same entry, alone in the store.
  const StoredEntry entry = EntryOf(form, key, text);
  for (const auto& read : reads) {
    Put(entry);
    read();
  }

  // The gem ledger as the wallet reads it from its preference entry.
  Put(EntryOf(form, game::GamePrefKey::MONETIZATION_GEM_OPERATIONS, text));
  game::InAppPurchaseManager& wallet = rt.CreateObject("InAppPurchaseManager").AddComponent<game::InAppPurchaseManager>();
  (void)wallet.GetTotalOperationGemCount();
  const std::vector<game::GemOperation> ledger = wallet.GetGemOperations();
  bool compacted = false;
  (void)wallet.HistorizeGemOperations(&ledger, compacted);

  // The same text as a delivered remote configuration value.
  auto* remote = &rt.CreateObject("RemoteConfigManager").AddComponent<game::RemoteConfigManager>();
  remote->initialized = true;
  platform::RemoteConfig::StandIn().ApplyTexts({{key, text}});
  (void)remote->GetInt(key, 7);
  (void)remote->GetFloat(key, 7.0f);
  (void)remote->GetLong(key, 7);
  (void)remote->GetBool(key, true);
  scene_fuzz::End(rt);
  return 0;
}
