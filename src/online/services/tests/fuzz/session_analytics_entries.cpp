// The session analytics read back what an earlier run stored on the device (the ad-open marker,
// the exit context, the install time, the onboarding list), and the device's store is editable:
// any text or extreme number under those keys must be reported or dropped without failing.
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/Engine.h"
#include "engine/services/PreferenceStore.h"
#include "online/services/CustomAnalyticsSender.h"
#include "platform/services/DeviceFacts.h"
#include "session/GamePrefs.h"
#include "session/tests/fuzz/FuzzScene.h"
#include "types/GamePrefKey.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEnabled(false);
  engine::Prefs::SetGameRunning(true);
  scene_fuzz::Begin();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 + sizeof(std::int64_t)) return 0;
  engine::Runtime& rt = scene_fuzz::Begin();
  platform::DeviceFacts::StandIn().profile = platform::PlatformProfile::Android;
  using game::GamePrefKey;
  using game::GamePrefs;
  const std::uint8_t kind = data[0];
  std::int64_t number = 0;
  std::memcpy(&number, data + 1, sizeof number);
  const std::string text(reinterpret_cast<const char*>(data) + 1 + sizeof number, size - 1 - sizeof number);

  const char* const numberKeys[] = {GamePrefKey::ANALYTICS_AD_OPEN_UTC,       GamePrefKey::ANALYTICS_AD_OPEN_LEVEL,
                                    GamePrefKey::ANALYTICS_EXIT_BACKGROUND_UTC, GamePrefKey::ANALYTICS_EXIT_ACTION_UTC,
                                    GamePrefKey::ANALYTICS_EXIT_AD_OPEN,      GamePrefKey::ANALYTICS_EXIT_AD_CLOSED_UTC,
                                    GamePrefKey::ANALYTICS_FIRST_LAUNCH_UTC,  GamePrefKey::TOTAL_LEVELS_FINISHED};
  const char* const textKeys[] = {GamePrefKey::ANALYTICS_AD_OPEN_FORMAT, GamePrefKey::ANALYTICS_AD_OPEN_PLACEMENT,
                                  GamePrefKey::ANALYTICS_AD_OPEN_NETWORK, GamePrefKey::ANALYTICS_EXIT_LAST_ACTION,
                                  GamePrefKey::ANALYTICS_ONBOARDING_SENT};
  // Either the number under every numeric key (the low bits pick which get it), or the text
  // itself where a number is expected.
  for (std::size_t i = 0; i < std::size(numberKeys); ++i) {
    if (kind & 1) GamePrefs::SaveString(numberKeys[i], text);
    else if ((number >> i) & 1) GamePrefs::SaveLong(numberKeys[i], number);
    else GamePrefs::SaveLong(numberKeys[i], static_cast<std::int64_t>(i) + 1);
  }
  for (const char* key : textKeys) GamePrefs::SaveString(key, text);

  using game::CustomAnalyticsSender;
  CustomAnalyticsSender::CountLaunch();
  CustomAnalyticsSender::SendOnboardingStep(text);
  CustomAnalyticsSender::MarkCloudRestoreSettled();
  CustomAnalyticsSender::MarkAnalyticsServiceReady();
  CustomAnalyticsSender::SendAdQuitIfDue();
  CustomAnalyticsSender::SendReturnIfDue(true);
  CustomAnalyticsSender::SendFirstBossIfDue(game::DungeonFloor::MINES_2, game::CustomLocation::DUNGEON_BOSS);
  CustomAnalyticsSender::StoreExitContext();
  CustomAnalyticsSender::SendAppBackground();
  CustomAnalyticsSender::OnAppResumed();
  // What the checks leave behind reads as no pending marker and no pending return.
  if (GamePrefs::LoadLong(GamePrefKey::ANALYTICS_AD_OPEN_UTC, 0) > 0) __builtin_trap();
  (void)CustomAnalyticsSender::TipStepName(static_cast<std::int32_t>(number));
  scene_fuzz::End(rt);
  return 0;
}
