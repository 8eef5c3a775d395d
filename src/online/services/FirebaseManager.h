#pragma once
// Brings up the analytics service and the crash reporter on mobile builds, keeps the analytics
// ad-consent flags in step with age assurance, runs the per-frame analytics tick and forwards the
// application's focus and pause changes to the analytics sender.
#include "foundation/Singleton.h"
#include "platform/analytics/AnalyticsService.h"

namespace game {

class FirebaseManager : public Singleton<FirebaseManager> {
 public:
  // The service reported its dependencies available: its default application is usable.
  bool HasApp() const { return app_; }
  void ApplyAgeAdConsent();
  void HandleAgeAssuranceChanged() { ageConsentPending = true; }
  static void SetFirebaseAdConsent(platform::ConsentStatus status);
  // Crash reports are collected on mobile, except on a store pre-launch test device.
  static void RefreshCrashlyticsEnabled();

  bool setGlobalCohortUserPropertyPending = false;
  bool ageConsentPending = false;

 protected:
  void InitializeSingleton() override;
  void Update() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  bool app_ = false;
  long long ageChangedToken_ = 0;
  void OnDependencies(platform::DependencyStatus status);
};

}  // namespace game
