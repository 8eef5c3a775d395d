/*
 * Runs the ads consent flow as a chain of requests to the platform's consent service and their
 * answers. An information update that succeeds leads on to a form load, and the loaded form waits
 * in consentForm until ShowConsentFormIfRequired finds consent required and Play pressed. One
 * in-progress flag per step turns away a repeated call, and the step's completion clears it, on an
 * error too. The completions are wrapped by OnMainThread, so the fields need no lock as long as
 * callers stay on the main thread as well.
 */
#include "online/monetization/UMPConsentScript.h"

#include <tuple>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "foundation/CustomUtils.h"
#include "online/monetization/MultiAdManager.h"

namespace game {

namespace {

void LogConsentWarning(const std::string& prefix, const platform::ConsentError& error) {
  engine::Log::Warning(prefix + std::to_string(error.code) + ": " + error.message);
}

// False while no MultiAdManager is set; the check comes first so that Instance() is not called
// then.
bool PlayClickedOnce() { return MultiAdManager::IsInstanceSet() && MultiAdManager::Instance().atLeastOncePlayClicked; }

}  // namespace

// The shared cell holds the address of this object, which keeps the one lasting strong reference,
// so destroying the object expires the weak references in waiting completions.
UMPConsentScript::UMPConsentScript() : self_(std::make_shared<UMPConsentScript*>(this)) {}

// type_identity_t keeps `step` out of template deduction: callers name Args themselves and may
// pass a plain lambda, which then converts to std::function.
template <class... Args>
std::function<void(Args...)> UMPConsentScript::OnMainThread(
    std::type_identity_t<std::function<void(UMPConsentScript&, Args...)>> step) {
  std::weak_ptr<UMPConsentScript*> weak = self_;
  return [weak, step = std::move(step)](Args... args) {
    // The arguments are stored as decayed copies, because a reference handed in by the service may
    // be dead by the time the main thread runs the step.
    engine::MainThread::Post([weak, step, captured = std::make_tuple(std::decay_t<Args>(args)...)]() mutable {
      // Locked here and not when the answer arrives, since the object may go away in between. The
      // lock holds the cell, not the object, so destruction belongs on the main thread too.
      if (auto self = weak.lock()) {
        std::apply([&](auto&... a) { step(**self, a...); }, captured);
      }
    });
  };
}

bool UMPConsentScript::IsConsentFormRequired() const {
  return platform::ConsentService::Get().Status() == platform::ConsentStatus::Required;
}

void UMPConsentScript::UpdateConsentInfo() {
  if (updateRequestInProgress) {
    engine::Log::Info("UpdateConsentInfo in progress, waiting");
    return;
  }
  updateRequestInProgress = true;
  CustomUtils::LogImportantProgramPhase("UMP: Updating GDPR consent via UMP dialog.");
  platform::ConsentRequestParameters parameters;
  parameters.tagForUnderAgeOfConsent = false;
  parameters.debugGeography = platform::ConsentDebugGeography::Eea;
  platform::ConsentService::Get().RequestConsentInfoUpdate(
      parameters, OnMainThread<const platform::ConsentOutcome&>(
                      [](UMPConsentScript& self, const platform::ConsentOutcome& e) { self.OnConsentInfoUpdated(e); }));
}

void UMPConsentScript::OnConsentInfoUpdated(const platform::ConsentOutcome& error) {
  CustomUtils::LogImportantProgramPhase("UMP: OnConsentInfoUpdated.");
  // Cleared before the outcome is looked at, so a failed update can be requested again.
  updateRequestInProgress = false;
  if (error) {
    LogConsentWarning("UMP: OnConsentInfoUpdated error: ", *error);
  } else if (platform::ConsentService::Get().IsConsentFormAvailable()) {
    LoadConsentForm();
  } else {
    engine::Log::Info("UMP: IsConsentFormAvailable false");
  }
}

void UMPConsentScript::LoadConsentForm() {
  if (loadFormInProgress) return;
  loadFormInProgress = true;
  if (platform::ConsentService::Get().Status() == platform::ConsentStatus::Obtained) {
    engine::Log::Info("UMP: Consent obtained, no need to load the form.");
    return;
  }
  engine::Log::Info("UMP: Load consent form");
  platform::ConsentService::Get().LoadConsentForm(
      OnMainThread<std::shared_ptr<platform::IConsentForm>, const platform::ConsentOutcome&>(
          [](UMPConsentScript& self, std::shared_ptr<platform::IConsentForm> form, const platform::ConsentOutcome& e) {
            self.OnLoadConsentForm(std::move(form), e);
          }));
}

void UMPConsentScript::OnLoadConsentForm(std::shared_ptr<platform::IConsentForm> form,
                                         const platform::ConsentOutcome& error) {
  engine::Log::Info("UMP: OnLoadConsentForm");
  consentForm = std::move(form);
  loadFormInProgress = false;
  if (error) {
    // Drops whatever came with the error, so IsConsentFormLoaded answers false and no form is
    // shown.
    consentForm.reset();
    LogConsentWarning("UMP: OnLoadConsentForm error: ", *error);
    return;
  }
  engine::Log::Info("UMP: Consent form loaded.");
}

bool UMPConsentScript::ShowConsentFormIfRequired() {
  if (showFormInProgress) {
    engine::Log::Info("ShowConsent in progress, waiting");
    return false;
  }
  const platform::ConsentStatus status = platform::ConsentService::Get().Status();
  CustomUtils::LogImportantProgramPhase(std::string("UMP: ShowConsentFormIfRequired status: ") +
                                        platform::ConsentStatusName(status));
  if (status == platform::ConsentStatus::Required) {
    if (consentForm && PlayClickedOnce()) {
      CustomUtils::LogImportantProgramPhase("UMP: Consent required, showing consent form.");
      showFormInProgress = true;
      consentForm->Show(OnMainThread<const platform::ConsentOutcome&>(
          [](UMPConsentScript& self, const platform::ConsentOutcome& e) { self.OnShowForm(e); }));
      return true;
    }
    showFormInProgress = false;
    engine::Log::Info("UMP: Consent form not loaded yet");
    return false;
  }
  if (status == platform::ConsentStatus::Obtained) {
    engine::Log::Info("UMP: Consent already obtained, not showing consent form.");
    showFormInProgress = false;
  }
  return false;
}

void UMPConsentScript::OnShowForm(const platform::ConsentOutcome& error) {
  CustomUtils::LogImportantProgramPhase("UMP: OnShowForm dismissed.");
  showFormInProgress = false;
  if (error) {
    LogConsentWarning("UMP: OnShowForm error: ", *error);
    return;
  }
  // Reached after a dismissal without an error; the wish to play is used up once, so a later
  // dismissal does not start Play again unless the menu sets it anew.
  if (playAfterConfirm && mainMenu) {
    engine::Log::Info("UMP: Play After Confirm wait for Foreground");
    mainMenu();
    playAfterConfirm = false;
  }
}

void UMPConsentScript::ShowConsentOptionsMenu() {
  playAfterConfirm = false;
  platform::ConsentService::Get().ShowPrivacyOptionsForm(OnMainThread<const platform::ConsentOutcome&>(
      [](UMPConsentScript& self, const platform::ConsentOutcome& e) { self.OnConsentOptionsMenu(e); }));
}

void UMPConsentScript::OnConsentOptionsMenu(const platform::ConsentOutcome& error) {
  engine::Log::Info("UMP: OnConsentOptionsMenu dismissed");
  if (error) LogConsentWarning("UMP: OnConsentOptionsMenu error: ", *error);
}

}  // namespace game
