/*
 * Acts as the consent service's platform side while no real binding is installed. Update settles
 * the consent status, completes pending updates and loads, and keeps the window's visibility equal
 * to whether a form is pending. The two buttons meet in Answer, which records the result before it
 * dismisses the form.
 */
#include "ui/frontend/ConsentFormView.h"

#include "foundation/CustomUtils.h"
#include "platform/services/ConsentService.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"

namespace game {

namespace {

bool StandInAnswers() {
  return !engine::Runtime::Current().Service<platform::ConsentService::Holder>().HasInstalled();
}

}  // namespace

void ConsentFormView::Update() {
  if (!StandInAnswers()) return;
  platform::ConsentServiceStandIn& service = platform::ConsentService::StandIn();
  if (service.PendingUpdates() > 0) {
    service.SetFormAvailable(true);
    // Only an unknown status becomes required, so consent already obtained is not asked for again.
    if (service.Status() == platform::ConsentStatus::Unknown) service.SetStatus(platform::ConsentStatus::Required);
  }
  // The stand-in platform's record of the answer is the preference: answered once (here or in
  // the menu's dialog), consent is obtained.
  if (service.Status() == platform::ConsentStatus::Required && GamePrefs::HasKey(GamePrefKey::PERSONALIZED_ADS)) {
    service.SetStatus(platform::ConsentStatus::Obtained);
    service.SetCanRequestAds(true);
  }
  // Completed after the status is settled, so the update finishes with its final result in place.
  if (service.PendingUpdates() > 0) service.CompleteUpdate();
  if (service.PendingLoads() > 0) service.CompleteLoad();
  const bool up = service.PendingShows() > 0 || service.PendingPrivacyOptions() > 0;
  if (engine::SceneObject* shown = window.Get(); shown && shown->activeSelf() != up) {
    CustomUtils::SetActive(shown, up);
  }
}

void ConsentFormView::Consent() { Answer(true); }
void ConsentFormView::DoNotConsent() { Answer(false); }

void ConsentFormView::Answer(bool personalizedAds) {
  if (!StandInAnswers()) return;
  platform::ConsentServiceStandIn& service = platform::ConsentService::StandIn();
  personalized = personalizedAds;
  // Status and preference are written before the dismissal, which hands control back to code that
  // may read them.
  service.SetStatus(platform::ConsentStatus::Obtained);
  service.SetCanRequestAds(true);
  GamePrefs::SaveBool(GamePrefKey::PERSONALIZED_ADS, personalizedAds);
  CustomUtils::LogImportantProgramPhase(std::string("Consent form answered: ") +
                                        (personalizedAds ? "consent" : "do not consent"));
  // The privacy options are dismissed only when no consent form was there to dismiss.
  if (!service.DismissForm()) service.DismissPrivacyOptions();
  if (engine::SceneObject* shown = window.Get()) CustomUtils::SetActive(shown, false);
}

}  // namespace game
