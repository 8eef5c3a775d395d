/*
 * Finds a label by trying, in order, the development override, the copy in memory, the stored
 * preference and a hash of the player's seed. Only the last step writes GLOBAL_COHORT, and a
 * forced label is neither cached nor stored, so going back to Auto brings back the player's own
 * cohort. The forced-ads groups hash the same seed with a suffix but are not stored, so they
 * follow the seed if a sign-in changes it.
 */
#include "online/services/CohortManager.h"

#include <exception>

#include "engine/services/Crypto.h"
#include "engine/services/Guid.h"
#include "foundation/CustomPlatformUtils.h"
#include "online/services/FirebaseConst.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/services/OnlineAuthentication.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"

namespace game {

void CohortManager::EnsureInstance() {
  // Nothing is created outside play, and the label is still resolved there, since the static
  // methods need no instance.
  if (IsInstanceSet() || !engine::Application::isPlaying()) return;
  engine::Log::Warning("CohortManager not found in scene, auto-creating. Add it to persistent managers to avoid this.");
  engine::Runtime::Current().CreateObject("CohortManager").AddComponent<CohortManager>();
}

std::string CohortManager::ResolveCohortLabel() {
  EnsureInstance();
  if (std::string label; TryGetDevelopmentOverrideLabel(label)) return label;
  RuntimeState& s = State();
  if (s.cachedCohortLabel && IsValidLabel(*s.cachedCohortLabel)) return *s.cachedCohortLabel;
  std::string label = GamePrefs::LoadString(GamePrefKey::GLOBAL_COHORT, "");
  // Both a missing entry, read as empty, and a stored value other than A or B are replaced by a
  // fresh draw.
  if (!IsValidLabel(label)) {
    label = ResolveCohortFromSeed(GetCohortSeed());
    GamePrefs::SaveString(GamePrefKey::GLOBAL_COHORT, label);
  }
  s.cachedCohortLabel = label;
  return label;
}

// Prefers the signed-in player's id. A failure, a missing sign-in or an empty id falls through to
// an identifier made once per installation.
std::string CohortManager::GetCohortSeed() {
  try {
    const platform::IOnlineAuthentication& auth = platform::OnlineAuthentication::Get();
    if (auth.ServicesInitialized() && auth.IsSignedIn()) {
      std::string id = auth.PlayerId();
      if (!id.empty()) return id;
    }
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Failed to read Authentication PlayerId for cohort: ") + e.what());
  }
  std::string install = GamePrefs::LoadString(GamePrefKey::GLOBAL_COHORT_INSTALL_GUID, "");
  if (!install.empty()) return install;
  install = engine::Guid::NewText();
  // Stored before use, so later calls and runs without a sign-in get the same seed.
  GamePrefs::SaveString(GamePrefKey::GLOBAL_COHORT_INSTALL_GUID, install);
  return install;
}

// The lowest bit of the first digest byte decides: 0x3A is even and gives A, 0x3B gives B. An
// empty seed gives A.
std::string CohortManager::ResolveCohortFromSeed(const std::string& seed) {
  if (seed.empty()) return COHORT_A;
  return (engine::Sha256::Digest(seed)[0] & 1u) != 0 ? COHORT_B : COHORT_A;
}

std::string CohortManager::ResolveGroupFromSeed(const std::string& seed, int groupCount) {
  if (groupCount < 2 || seed.empty()) return COHORT_A;
  const auto digest = engine::Sha256::Digest(seed);
  // The first four bytes form a number with the lowest byte first, widened before the shift so
  // that a high byte cannot overflow a signed int. Bytes 7, 0, 0, 0 give 7, and with three groups
  // 7 % 3 = 1 gives B. Results stay letters for up to 26 groups.
  const std::uint32_t value = static_cast<std::uint32_t>(digest[0]) | static_cast<std::uint32_t>(digest[1]) << 8 |
                              static_cast<std::uint32_t>(digest[2]) << 16 | static_cast<std::uint32_t>(digest[3]) << 24;
  return std::string(1, static_cast<char>('A' + value % static_cast<std::uint32_t>(groupCount)));
}

std::string CohortManager::ResolveForcedAdsTestGroup(const std::string& testId, int groupCount) {
  std::string seed = GetCohortSeed() + ":forced_ads";
  // The test id is part of the hashed text, so each test draws anew: seed "abc" and test "t1" hash
  // "abc:forced_ads:t1".
  if (!testId.empty()) seed += ":" + testId;
  return ResolveGroupFromSeed(seed, groupCount);
}

// The developer account grants nothing outside a developer build.
bool CohortManager::DevelopmentOverrideAllowed() {
#ifdef DUNGEON_DEVELOPER_BUILD
  return CustomPlatformUtils::IsCurrentUserMyAccount();
#else
  return false;
#endif
}

CohortManager::DevelopmentCohortOverrideMode CohortManager::GetDevelopmentOverrideMode() {
  const GameData* data = GameData::InstanceIfSet();
  const int mode = data ? data->developmentCohortOverride : 0;
  // A stored number outside the enum, such as 3, counts as Auto, as does missing game data.
  return mode == 1 || mode == 2 ? static_cast<DevelopmentCohortOverrideMode>(mode) : DevelopmentCohortOverrideMode::Auto;
}

// The label is written only when the result is true; otherwise the caller's string is left as it
// was.
bool CohortManager::TryGetDevelopmentOverrideLabel(std::string& label) {
  if (!DevelopmentOverrideAllowed()) return false;
  switch (GetDevelopmentOverrideMode()) {
    case DevelopmentCohortOverrideMode::ForceA: label = COHORT_A; return true;
    case DevelopmentCohortOverrideMode::ForceB: label = COHORT_B; return true;
    case DevelopmentCohortOverrideMode::Auto: break;
  }
  return false;
}

// A forced cohort replaces the drawn group, so in a test with more than two groups it can only
// give A or B.
std::string CohortManager::ApplyForcedAdsDevelopmentOverride(const std::string& group) {
  std::string label;
  return TryGetDevelopmentOverrideLabel(label) ? label : group;
}

void CohortManager::SetDevelopmentOverrideMode(DevelopmentCohortOverrideMode mode) {
  GameData* data = GameData::InstanceIfSet();
  if (!data) {
    engine::Log::Warning("Cannot set development cohort override because GameData is not initialized.");
    return;
  }
  data->developmentCohortOverride = static_cast<int>(mode);
  // Dropped before the user property is sent, because sending resolves the label again.
  State().cachedCohortLabel.reset();
  SetFirebaseUserPropertySafe();
}

std::string CohortManager::GetDevelopmentOverrideDebugLabel() {
  if (!DevelopmentOverrideAllowed()) return "Disabled";
  switch (GetDevelopmentOverrideMode()) {
    case DevelopmentCohortOverrideMode::ForceA: return "ForceA";
    case DevelopmentCohortOverrideMode::ForceB: return "ForceB";
    case DevelopmentCohortOverrideMode::Auto: break;
  }
  return "Auto";
}

void CohortManager::SetFirebaseUserPropertySafe() {
  try {
    // The label is resolved inside the try as well, so a failure there is also logged and does not
    // reach the caller.
    platform::AnalyticsService::Get().SetUserProperty(FirebaseConst::USER_PROPERTY__GLOBAL_COHORT,
                                                      GetResolvedCohortLabel());
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Failed to set Firebase cohort user property: ") + e.what());
  }
}

}  // namespace game
