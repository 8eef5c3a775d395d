/*
 * Start-up asks the analytics service to check its dependencies, and the answer is passed to the
 * main thread, where OnDependencies marks the application usable and raises two pending flags.
 * Update consumes them on a later frame: the cohort step runs once, while the consent step waits
 * until age assurance is resolved. On other platforms the check is not started, so app_ stays
 * false and only the launch count and sender calls take effect.
 */
#include "online/services/FirebaseManager.h"

#include <exception>

#include "engine/core/MainThread.h"
#include "engine/services/Text.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "online/services/AgeAssurance.h"
#include "online/services/AnalyticsPrivacySettings.h"
#include "online/services/CohortManager.h"
#include "online/services/CustomAnalyticsSender.h"
#include "session/ApplicationManager.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"

namespace game {

void FirebaseManager::InitializeSingleton() {
  // Zero means no subscription. Dropping the old one first keeps a repeated initialisation from
  // leaving two listeners behind.
  if (ageChangedToken_ != 0) AgeAssurance::RemoveOnChanged(ageChangedToken_);
  ageChangedToken_ = AgeAssurance::AddOnChanged([this] { HandleAgeAssuranceChanged(); });
  CustomAnalyticsSender::CountLaunch();
  if (!CustomPlatformUtils::IsMobile()) {
    CustomUtils::LogImportantProgramPhase("Firebase is not initialized for non-mobile platform.");
    return;
  }
  CustomUtils::LogImportantProgramPhase("Initializing Firebase for mobile platform.");
  platform::IAnalyticsService& service = platform::AnalyticsService::Get();
  service.SetAnalyticsCollectionEnabled(AnalyticsPrivacySettings::IsAnalyticsEnabled());
  service.SetLogLevelDebug();
  // The answer may come on a worker thread: everything it changes is done on the main thread.
  engine::Ref<FirebaseManager> self(this);
  // The callback holds a Ref rather than a bare this, because the manager may be gone by the time
  // the posted task runs.
  service.CheckAndFixDependenciesAsync([self](platform::DependencyStatus status) {
    engine::MainThread::Post([self, status] {
      if (FirebaseManager* manager = self.Get()) manager->OnDependencies(status);
    });
  });
}

void FirebaseManager::OnDependencies(platform::DependencyStatus status) {
  // On failure app_ and both flags keep their values, so the start-up block in Update does not
  // run.
  if (status != platform::DependencyStatus::Available) {
    CustomUtils::LogImportantProgramPhase("Firebase NOT initialized!");
    engine::Log::Error(engine::Format("Could not resolve all Firebase dependencies: {0}", platform::ToString(status)));
    return;
  }
  app_ = true;
  CustomUtils::LogImportantProgramPhase("Firebase initialized.");
  RefreshCrashlyticsEnabled();
  setGlobalCohortUserPropertyPending = true;
  ageConsentPending = true;
}

void FirebaseManager::Update() {
  CustomAnalyticsSender::Tick(engine::Runtime::Current().unscaledDeltaTime());
  if (setGlobalCohortUserPropertyPending) {
    // Cleared before the calls so the block runs once per request, not every frame.
    setGlobalCohortUserPropertyPending = false;
    CohortManager::SetFirebaseUserPropertySafe();
    CustomAnalyticsSender::MarkAnalyticsServiceReady();
    CustomAnalyticsSender::SendAdQuitIfDue();
    CustomAnalyticsSender::SendReturnIfDue(true);
    CustomAnalyticsSender::SetStartupUserProperties();
  }
  // An age change can raise the flag before the application is usable; it then stays raised until
  // app_ is set.
  if (ageConsentPending && app_) ApplyAgeAdConsent();
}

void FirebaseManager::ApplyAgeAdConsent() {
  if (!AgeAssurance::IsResolved()) return;  // tried again next frame
  // Lowered before the attempt, so an update that throws is logged once and not repeated every
  // frame; the next age change raises it again.
  ageConsentPending = false;
  try {
    if (AgeAssurance::IsRestricted()) {
      SetFirebaseAdConsent(platform::ConsentStatus::Denied);
      GamePrefs::SaveBool(GamePrefKey::AGE_FIREBASE_AD_CONSENT_DENIED, true);
    } else if (GamePrefs::LoadBool(GamePrefKey::AGE_FIREBASE_AD_CONSENT_DENIED, false)) {
      // Consent is granted only to undo a denial saved earlier. A player who was never restricted
      // reaches neither branch, and no consent is sent.
      SetFirebaseAdConsent(platform::ConsentStatus::Granted);
      GamePrefs::SaveBool(GamePrefKey::AGE_FIREBASE_AD_CONSENT_DENIED, false);
    }
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Firebase ad consent update failed: ") + e.what());
  }
}

void FirebaseManager::SetFirebaseAdConsent(platform::ConsentStatus status) {
  platform::AnalyticsService::Get().SetConsent({status, status, status});
}

void FirebaseManager::RefreshCrashlyticsEnabled() {
  const bool enabled = CustomPlatformUtils::IsMobile() && !ApplicationManager::State().isPreLaunchReportDevice;
  engine::Log::Info(std::string("Crashlytics enabled: ") + (enabled ? "True" : "False"));
  platform::CrashReports::Get().SetCollectionEnabled(enabled);
}

void FirebaseManager::OnApplicationFocus(bool focused) {
  if (focused) {
    CustomAnalyticsSender::OnFocusRegained();
  } else {
    CustomAnalyticsSender::StoreExitContext();
  }
}

void FirebaseManager::OnApplicationPause(bool paused) {
  if (paused) {
    CustomAnalyticsSender::SendAppBackground();
  } else {
    CustomAnalyticsSender::OnAppResumed();
  }
}

void FirebaseManager::OnDestroy() {
  if (ageChangedToken_ != 0) AgeAssurance::RemoveOnChanged(ageChangedToken_);
  // The listener captures this, so it must go before the manager does; the zero stops a second
  // removal.
  ageChangedToken_ = 0;
  Singleton<FirebaseManager>::OnDestroy();
}

}  // namespace game
