#pragma once
// The platform's user-messaging consent service for ads: a consent-information update, the
// consent status, loading and showing the consent form, and the privacy-options form. Every
// completion arrives on a thread of the service, not the main thread.
//
// The stand-in is scripted: each asynchronous call waits until the test completes it, from any
// thread (a worker thread stands for the service's), with success or an error.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/PlatformBinding.h"

namespace platform {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
const char* ConsentStatusName(ConsentStatus status);

struct ConsentError {
  int code = 0;
  std::string message;
};
using ConsentOutcome = std::optional<ConsentError>;  // empty on success
using ConsentCompletion = std::function<void(const ConsentOutcome&)>;

enum class ConsentDebugGeography { Disabled = 0, Eea = 1, NotEea = 2 };

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  ConsentDebugGeography debugGeography = ConsentDebugGeography::Disabled;
  std::vector<std::string> testDeviceHashedIds;
};

class IConsentForm {
 public:
  virtual ~IConsentForm() = default;
  virtual void Show(ConsentCompletion onDismissed) = 0;
};
using ConsentFormLoaded = std::function<void(std::shared_ptr<IConsentForm>, const ConsentOutcome&)>;

class IConsentService {
 public:
  virtual ~IConsentService() = default;
  virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, ConsentCompletion done) = 0;
  virtual ConsentStatus Status() const = 0;
  virtual bool IsConsentFormAvailable() const = 0;
  // Ads may be requested: consent given or not required.
  virtual bool CanRequestAds() const = 0;
  virtual void LoadConsentForm(ConsentFormLoaded done) = 0;
  virtual void ShowPrivacyOptionsForm(ConsentCompletion onDismissed) = 0;
};

class ConsentServiceStandIn : public IConsentService {
 public:
  void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, ConsentCompletion done) override;
  ConsentStatus Status() const override;
  bool IsConsentFormAvailable() const override;
  bool CanRequestAds() const override;
  void LoadConsentForm(ConsentFormLoaded done) override;
  void ShowPrivacyOptionsForm(ConsentCompletion onDismissed) override;

  // ---- Scripting (thread-safe) ----
  void SetStatus(ConsentStatus status);
  void SetFormAvailable(bool available);
  void SetCanRequestAds(bool can);
  // Complete the oldest pending call of a kind on the calling thread; false when none waits.
  bool CompleteUpdate(const ConsentOutcome& outcome = std::nullopt);
  bool CompleteLoad(const ConsentOutcome& outcome = std::nullopt);  // an error delivers no form
  bool DismissForm(const ConsentOutcome& outcome = std::nullopt);
  bool DismissPrivacyOptions(const ConsentOutcome& outcome = std::nullopt);

  // ---- Observation ----
  std::vector<ConsentRequestParameters> UpdateRequests() const;
  std::size_t LoadRequests() const;
  std::size_t FormShows() const;
  std::size_t PrivacyOptionsShows() const;
  std::size_t PendingUpdates() const;
  std::size_t PendingLoads() const;
  // Forms on screen: shown and not dismissed yet.
  std::size_t PendingShows() const;
  std::size_t PendingPrivacyOptions() const;

 private:
  class Form;
  template <class F>
  static bool TakeFirst(std::mutex& mutex, std::vector<F>& pending, F& out);
  bool CompleteFirst(std::vector<ConsentCompletion>& pending, const ConsentOutcome& outcome);

  mutable std::mutex mutex_;
  ConsentStatus status_ = ConsentStatus::Unknown;
  bool formAvailable_ = false;
  bool canRequestAds_ = false;
  std::vector<ConsentRequestParameters> updateRequests_;
  std::size_t loadRequests_ = 0, formShows_ = 0, privacyShows_ = 0;
  std::vector<ConsentCompletion> pendingUpdates_;
  std::vector<ConsentFormLoaded> pendingLoads_;
  std::vector<ConsentCompletion> pendingShows_;
  std::vector<ConsentCompletion> pendingPrivacy_;
};

using ConsentService = ServiceAccess<IConsentService, ConsentServiceStandIn>;

}  // namespace platform
