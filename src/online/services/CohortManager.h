#pragma once
// Two stable test cohorts, "A" and "B", and further test groups drawn from the same per-player
// seed. The label is fixed by the first resolution on a device (stored in GLOBAL_COHORT), so a
// later sign-in that changes the seed does not move the player. Developer accounts may force a
// cohort for the run. The work is static; the scene object only anchors the singleton.
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/Singleton.h"

namespace game {

class CohortManager : public Singleton<CohortManager> {
 public:
  static constexpr const char* COHORT_A = "A";
  static constexpr const char* COHORT_B = "B";

  enum class DevelopmentCohortOverrideMode : std::int32_t { Auto = 0, ForceA = 1, ForceB = 2 };

  static std::string GetResolvedCohortLabel() { return ResolveCohortLabel(); }
  static bool IsResolvedAltCohort() { return ResolveCohortLabel() == COHORT_B; }
  // A group letter ("A", "B", "C" ...) of a remote test with `groupCount` groups.
  static std::string ResolveForcedAdsTestGroup(const std::string& testId, int groupCount);
  static bool TryGetDevelopmentOverrideLabel(std::string& label);
  static std::string ApplyForcedAdsDevelopmentOverride(const std::string& group);

  static DevelopmentCohortOverrideMode GetDevelopmentOverrideMode();
  static void SetDevelopmentOverrideMode(DevelopmentCohortOverrideMode mode);
  static void ForceDevelopmentCohortA() { SetDevelopmentOverrideMode(DevelopmentCohortOverrideMode::ForceA); }
  static void ForceDevelopmentCohortB() { SetDevelopmentOverrideMode(DevelopmentCohortOverrideMode::ForceB); }
  static void UseAutomaticDevelopmentCohort() { SetDevelopmentOverrideMode(DevelopmentCohortOverrideMode::Auto); }
  // "Disabled" when overrides are not allowed, else "ForceA", "ForceB" or "Auto".
  static std::string GetDevelopmentOverrideDebugLabel();
  static void SetFirebaseUserPropertySafe();

  std::string GetCohortLabel() const { return GetResolvedCohortLabel(); }
  bool IsAltCohort() const { return IsResolvedAltCohort(); }
  void SetFirebaseUserProperty() const { SetFirebaseUserPropertySafe(); }

  // The pure parts, visible for testing.
  static std::string ResolveCohortFromSeed(const std::string& seed);
  static std::string ResolveGroupFromSeed(const std::string& seed, int groupCount);
  static std::string GetCohortSeed();
  static bool IsValidLabel(const std::string& label) { return label == COHORT_A || label == COHORT_B; }

 protected:
  void InitializeSingleton() override { ResolveCohortLabel(); }

 private:
  struct RuntimeState {
    std::optional<std::string> cachedCohortLabel;
  };
  static RuntimeState& State() { return engine::Runtime::Current().Service<RuntimeState>(); }
  static std::string ResolveCohortLabel();
  static void EnsureInstance();
  static bool DevelopmentOverrideAllowed();
};

}  // namespace game
