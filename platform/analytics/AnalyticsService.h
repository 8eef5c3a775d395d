#pragma once
// The analytics service and the crash reporter as the game reaches them: events with ordered,
// typed parameters, user properties, the collection switch, the ad-consent flags, the service's
// dependency check, and the crash reporter's collection switch. The headless stand-ins record
// every call in memory, in order; on request they also append each call as one JSON line to a
// file, so a player or a test can read what would have been sent. Either can be told to fail.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/services/PlatformBinding.h"

namespace platform {

struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, std::int64_t, double> value;
  bool operator==(const AnalyticsParameter&) const = default;
};
using AnalyticsParameters = std::vector<AnalyticsParameter>;

struct AnalyticsEvent {
  std::string name;
  AnalyticsParameters parameters;
  // The parameter's value, none when the event lacks it.
  const AnalyticsParameter* Find(const std::string& parameter) const;
  std::vector<std::string> ParameterNames() const;
};

enum class ConsentStatus { Granted = 0, Denied = 1 };
// The ad-related consent types; analytics storage is never changed by the game.
struct AdConsent {
  ConsentStatus adStorage = ConsentStatus::Granted;
  ConsentStatus adUserData = ConsentStatus::Granted;
  ConsentStatus adPersonalization = ConsentStatus::Granted;
  bool operator==(const AdConsent&) const = default;
};

enum class DependencyStatus { Available = 0, UnavailableDisabled = 1, UnavailableMissing = 2, UnavailableOther = 3 };
const char* ToString(DependencyStatus status);

class IAnalyticsService {
 public:
  virtual ~IAnalyticsService() = default;
  virtual void LogEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual void SetConsent(const AdConsent& consent) = 0;
  virtual void SetLogLevelDebug() = 0;
  // Checks and repairs the service's dependencies; the answer may come later and on another
  // thread.
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> answer) = 0;
};

class ICrashReports {
 public:
  virtual ~ICrashReports() = default;
  virtual void SetCollectionEnabled(bool enabled) = 0;
};

class AnalyticsServiceStandIn : public IAnalyticsService {
 public:
  void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  void SetConsent(const AdConsent& consent) override;
  void SetLogLevelDebug() override { debugLogLevel = true; }
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> answer) override;

  // ---- Scripting ----
  // The dependency check's answer: given at once unless held, then by AnswerDependencies.
  DependencyStatus dependencyStatus = DependencyStatus::Available;
  bool holdDependencyAnswer = false;
  // Runs the held answer (from whichever thread calls it); false when none is held.
  bool AnswerDependencies();
  // The next calls of each kind raise std::runtime_error with "analytics service failed".
  bool eventsFail = false;
  bool userPropertiesFail = false;
  bool consentFails = false;
  // Every later call is also appended as one JSON line to this file (none: memory only).
  void WriteJsonLinesTo(std::string path) { jsonLinesPath_ = std::move(path); }

  // ---- Observation ----
  std::vector<AnalyticsEvent> events;
  std::vector<std::string> EventNames() const;
  // Every user-property call in order, and the last value per name.
  std::vector<std::pair<std::string, std::string>> userPropertyCalls;
  std::map<std::string, std::string> userProperties;
  int UserPropertySets(const std::string& name) const;
  std::optional<bool> collectionEnabled;
  std::vector<AdConsent> consentCalls;
  bool debugLogLevel = false;
  int dependencyChecks = 0;

 private:
  std::function<void(DependencyStatus)> heldAnswer_;
  std::string jsonLinesPath_;
  void AppendLine(const std::string& line) const;
};

class CrashReportsStandIn : public ICrashReports {
 public:
  void SetCollectionEnabled(bool enabled) override { collectionCalls.push_back(enabled); }
  std::vector<bool> collectionCalls;
};

// The engine's own analytics: an on/off switch, a resume of its held-back initialisation, and
// whether it initialises by itself at start-up.
class IEngineAnalytics {
 public:
  virtual ~IEngineAnalytics() = default;
  virtual void SetEnabled(bool enabled) = 0;
  virtual void ResumeInitialization() = 0;
  virtual void SetInitializeOnStartup(bool initialize) = 0;
};

class EngineAnalyticsStandIn : public IEngineAnalytics {
 public:
  void SetEnabled(bool on) override { enabledCalls.push_back(on); }
  void ResumeInitialization() override { ++resumes; }
  void SetInitializeOnStartup(bool initialize) override { initializeOnStartup = initialize; }
  std::vector<bool> enabledCalls;
  int resumes = 0;
  bool initializeOnStartup = true;
};

using AnalyticsService = ServiceAccess<IAnalyticsService, AnalyticsServiceStandIn>;
using EngineAnalytics = ServiceAccess<IEngineAnalytics, EngineAnalyticsStandIn>;
using CrashReports = ServiceAccess<ICrashReports, CrashReportsStandIn>;

}  // namespace platform
