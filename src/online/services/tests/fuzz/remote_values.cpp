// Remote configuration values come from the network: whatever text or number the service
// delivers under a key must be read by every typed getter, the routing keys and the forced-ads
// test keys without failing; the stored forced-ads enrolment (an editable preference) and the
// sanitisers must take any text.
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/Engine.h"
#include "engine/services/PreferenceStore.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/RemoteConfigService.h"
#include "session/GamePrefs.h"
#include "session/tests/fuzz/FuzzScene.h"
#include "types/Difficulty.h"
#include "types/GamePrefKey.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEnabled(false);
  // Writes stay in memory: no frame ends, so the deferred save never runs.
  engine::Prefs::SetGameRunning(true);
  scene_fuzz::Begin();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  engine::Runtime& rt = scene_fuzz::Begin();
  const std::uint8_t kind = data[0];
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

  // The text as each kind of delivered value.
  platform::RemoteValue value(text);
  if (kind % 4 == 1 && text.size() >= sizeof(std::int64_t)) {
    std::int64_t n = 0;
    std::memcpy(&n, text.data(), sizeof n);
    value = platform::RemoteValue(n);
  } else if (kind % 4 == 2 && text.size() >= sizeof(double)) {
    double d = 0;
    std::memcpy(&d, text.data(), sizeof d);
    value = platform::RemoteValue(d);
  } else if (kind % 4 == 3) {
    value = platform::RemoteValue(text.size() % 2 == 0);
  }
  (void)value.AsBool();
  (void)value.AsInt();
  (void)value.AsLong();
  (void)value.AsFloat();
  (void)value.AsString();

  // The stored enrolment and the sanitisers.
  std::optional<std::string> id, group;
  std::int64_t firstBuild = 0;
  if (game::RemoteConfigManager::TryParseForcedAdsEnrolment(text, id, group, firstBuild) &&
      game::RemoteConfigManager::FormatForcedAdsEnrolment(*id, *group, firstBuild) != text)
    __builtin_trap();  // a valid text is exactly its own format
  (void)game::RemoteConfigManager::SanitizeForcedTestId(text);
  (void)game::RemoteConfigManager::SanitizeAdRoutingModeKeySuffix(text);

  // The same value under the keys the manager reads, after loading.
  platform::RemoteConfigServiceStandIn& service = platform::RemoteConfig::StandIn();
  for (const char* key : {"INTERSTITIAL_FORCED", "INTERSTITIAL_FORCED_TEST_NEW_INSTALLS",
                          "INTERSTITIAL_FORCED_TEST_FIRST_BUILD", "INTERSTITIAL_FORCED_TEST_LAST_BUILD",
                          "INTERSTITIAL_FORCED_TEST_ID", "INTERSTITIAL_FORCED_TEST_GROUPS",
                          "INTERSTITIAL_FORCED_FIRST_ALLOWED_BUILD_NUMBER", "SETTINGS__AD_ROUTING_MODE",
                          "SETTINGS__APP_BUNDLE_VERSION_CODE", "SETTINGS__APP_BUNDLE_VERSION_DESC",
                          "SETTINGS__DEVELOPER_INFO", "DIFFICULTY_HELL_DAMAGE_2", "BOSS_1_HITS_TO_BE_KILLED"})
    service.SetApplied(key, value);
  game::GamePrefs::SaveString(game::GamePrefKey::EXP_FORCED_ADS_ENROLMENT, text);
  auto& remote = rt.CreateObject("RemoteConfigManager").AddComponent<game::RemoteConfigManager>();
  remote.initialized = kind & 0x80;
  (void)remote.GetInterstitialForced();
  (void)remote.GetForcedAdsTestLabel();
  (void)remote.GetInterstitialMinTimeBetweenAds();
  (void)remote.GetAdRoutingMode();
  (void)remote.CheckShowDeveloperInfoDialog();
  (void)remote.GetAppVersionDesc();
  (void)remote.GetDevloperInfo();
  (void)remote.GetDifficultyDamageModifier(game::Difficulty::HELL_2, 1.0f);
  (void)remote.GetEnemyHitsToBeKilled(game::EnemyId::CAVE_TROLL, game::Difficulty::NORMAL, 1.0f);
  (void)remote.GetString("INTERSTITIAL_FORCED_TEST_ID", std::nullopt);
  scene_fuzz::End(rt);
  return 0;
}
