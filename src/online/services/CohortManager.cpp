#include "online/services/CohortManager.h"

#include "engine/core/Runtime.h"
#include "engine/services/Guid.h"
#include "foundation/CustomPlatformUtils.h"
#include "platform/services/MobileServices.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"

namespace game {

namespace {

// The label of the run, once resolved.
struct CohortState {
  std::string label;
};

}  // namespace

std::uint64_t CohortManager::StableHash(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

bool CohortManager::DevelopmentOverrideAllowed() {
#ifdef DUNGEON_DEVELOPER_BUILD
  return CustomPlatformUtils::IsCurrentUserMyAccount();
#else
  return false;
#endif
}

CohortManager::DevelopmentCohortOverride CohortManager::CurrentOverride() {
  GameData* data = GameData::InstanceIfSet();
  return data ? static_cast<DevelopmentCohortOverride>(data->developmentCohortOverride) : DevelopmentCohortOverride::Auto;
}

std::string CohortManager::GetDevelopmentOverrideDebugLabel() {
  if (!DevelopmentOverrideAllowed()) return "Disabled";
  switch (CurrentOverride()) {
    case DevelopmentCohortOverride::ForceA: return "ForceA";
    case DevelopmentCohortOverride::ForceB: return "ForceB";
    default: return "Auto";
  }
}

bool CohortManager::TryGetDevelopmentOverrideLabel(std::string& label) {
  if (!DevelopmentOverrideAllowed()) return false;
  switch (CurrentOverride()) {
    case DevelopmentCohortOverride::ForceA: label.assign(1, 'A'); return true;
    case DevelopmentCohortOverride::ForceB: label.assign(1, 'B'); return true;
    default: return false;
  }
}

std::string CohortManager::GetCohortSeed() {
  try {
    platform::IMobileServices& services = platform::MobileServices::Get();
    if (services.IsSignedIn() && !services.PlayerId().empty()) return services.PlayerId();
  } catch (const std::exception&) {
  }
  std::string id = GamePrefs::LoadString(GamePrefKey::GLOBAL_COHORT_INSTALL_GUID, "");
  if (id.empty()) {
    id = engine::Guid::NewCompactText();
    GamePrefs::SaveString(GamePrefKey::GLOBAL_COHORT_INSTALL_GUID, id);
  }
  return id;
}

std::string CohortManager::GetResolvedCohortLabel() {
  CohortState& state = engine::Runtime::Current().Service<CohortState>();
  if (!state.label.empty()) return state.label;
  std::string label;
  if (!TryGetDevelopmentOverrideLabel(label)) {
    if (GamePrefs::HasKey(GamePrefKey::GLOBAL_COHORT)) label = GamePrefs::LoadString(GamePrefKey::GLOBAL_COHORT, "");
    if (label != "A" && label != "B") {
      label = std::string(1, StableHash(GetCohortSeed()) % 2 == 0 ? 'A' : 'B');
      GamePrefs::SaveString(GamePrefKey::GLOBAL_COHORT, label);
    }
  }
  state.label = label;
  return label;
}

std::string CohortManager::ResolveForcedAdsTestGroup(const std::string& testId, std::int32_t groupCount) {
  if (groupCount < 2) return "A";
  const std::string seed = GetCohortSeed();
  if (seed.empty()) return "A";
  const std::uint64_t pick = StableHash(seed + "|" + testId) % static_cast<std::uint64_t>(groupCount);
  return std::string(1, static_cast<char>('A' + pick));
}

}  // namespace game
