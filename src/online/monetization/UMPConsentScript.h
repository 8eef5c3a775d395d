#pragma once
// The ads consent form: asks the consent service for an information update, loads the form when
// one is available, shows it when consent is required - never before the first Play press - and
// opens the privacy-options form on request. After a dismissal it resumes Play when the main menu
// asked for that. The service answers on its own thread; every answer is moved to the main thread
// before it touches this object, and one that arrives after the object is gone is dropped.
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/services/ConsentService.h"

namespace game {

class UMPConsentScript {
 public:
  UMPConsentScript();
  UMPConsentScript(const UMPConsentScript&) = delete;
  UMPConsentScript& operator=(const UMPConsentScript&) = delete;

  std::shared_ptr<platform::IConsentForm> consentForm;  // empty: not loaded
  // Set by the main menu when a Play press opened the form: Play resumes after the dismissal.
  bool playAfterConfirm = false;
  // The main menu's Play-when-in-foreground action, set when the menu starts.
  std::function<void()> mainMenu;
  bool updateRequestInProgress = false;
  // Stays set for good once a load found consent already obtained.
  bool loadFormInProgress = false;
  bool showFormInProgress = false;

  void UpdateConsentInfo();
  bool IsShowInProgress() const { return showFormInProgress; }
  bool IsConsentFormLoaded() const { return consentForm != nullptr; }
  bool IsConsentFormRequired() const;
  // Shows the loaded form when consent is required and Play was pressed; true when shown.
  bool ShowConsentFormIfRequired();
  void ShowConsentOptionsMenu();
  void LoadConsentForm();

  // Completions of the consent service, run on the main thread.
  void OnConsentInfoUpdated(const platform::ConsentOutcome& error);
  void OnLoadConsentForm(std::shared_ptr<platform::IConsentForm> form, const platform::ConsentOutcome& error);
  void OnShowForm(const platform::ConsentOutcome& error);
  void OnConsentOptionsMenu(const platform::ConsentOutcome& error);

 private:
  // Wraps a main-thread step as a completion that the service may call from any thread.
  template <class... Args>
  std::function<void(Args...)> OnMainThread(std::type_identity_t<std::function<void(UMPConsentScript&, Args...)>> step);

  std::shared_ptr<UMPConsentScript*> self_;
};

}  // namespace game
