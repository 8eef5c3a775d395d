#pragma once
// The player's A/B cohorts. The cohort label ("A" or "B") is resolved once per run: a developer
// override, else the stored label, else one derived from the cohort seed and stored. The seed is
// the signed-in game-services player id, else an install id created once and stored. A developer
// override exists only in a developer build (DUNGEON_DEVELOPER_BUILD) and only for the developer
// account.
#include <cstdint>
#include <string>

namespace game {

class CohortManager {
 public:
  CohortManager() = delete;

  enum class DevelopmentCohortOverride : std::int32_t { Auto = 0, ForceA = 1, ForceB = 2 };

  static bool IsResolvedAltCohort() { return GetResolvedCohortLabel() == "B"; }
  static std::string GetResolvedCohortLabel();
  // "Disabled" unless a developer override is allowed, then "ForceA", "ForceB" or "Auto".
  static std::string GetDevelopmentOverrideDebugLabel();
  static bool TryGetDevelopmentOverrideLabel(std::string& label);
  // One of the first groupCount letters from "A", the same for one player and test; "A" when
  // groupCount is below 2 or there is no seed.
  static std::string ResolveForcedAdsTestGroup(const std::string& testId, std::int32_t groupCount);
  static std::string GetCohortSeed();
  // A number derived from the text alone (the same in every run and on every device).
  static std::uint64_t StableHash(const std::string& text);

 private:
  static bool DevelopmentOverrideAllowed();
  static DevelopmentCohortOverride CurrentOverride();
};

}  // namespace game
