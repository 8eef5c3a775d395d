#pragma once
// The platform's remote-configuration service, the services core it runs on and the core's
// authentication service with anonymous sign-in. The headless stand-ins never touch a network:
// a test scripts the core's initialisation, the sign-in and each fetch (a status delivered after
// a delay of real time, or never, or a throwing request), and the values a successful fetch
// applies. Completions are delivered on the main thread by the scheduler package.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Event.h"
#include "platform/services/PlatformBinding.h"

namespace platform {

// ---- Asynchronous operations ----------------------------------------------------------------
// One asynchronous call of a platform service: pending until completed or failed.
class AsyncOperation {
 public:
  bool IsDone() const { return done_; }
  bool IsFaulted() const { return faulted_; }
  const std::string& Error() const { return error_; }
  void Complete() { done_ = true; }
  void Fail(std::string message) {
    error_ = std::move(message);
    faulted_ = true;
    done_ = true;
  }

 private:
  bool done_ = false;
  bool faulted_ = false;
  std::string error_;
};
using AsyncOp = std::shared_ptr<AsyncOperation>;

// How a scripted operation ends: after `delaySeconds` of real time (at once for 0), with a
// failure when `failure` is set, or never.
struct AsyncScript {
  float delaySeconds = 0.0f;
  std::optional<std::string> failure;
  bool never = false;
};

// Starts an operation that ends as scripted; the completion runs on the scheduler.
AsyncOp StartScripted(const AsyncScript& script);

// ---- Services core ----------------------------------------------------------------------------
enum class ServicesInitializationState : int { Uninitialized = 0, Initializing = 1, Initialized = 2 };

class IServicesCore {
 public:
  virtual ~IServicesCore() = default;
  virtual ServicesInitializationState State() const = 0;
  // May raise at once; otherwise the operation ends when the core is initialised (or failed).
  virtual AsyncOp InitializeAsync() = 0;
};

class ServicesCoreStandIn : public IServicesCore {
 public:
  ServicesInitializationState State() const override { return state; }
  AsyncOp InitializeAsync() override;

  // ---- Scripting ----
  ServicesInitializationState state = ServicesInitializationState::Uninitialized;
  AsyncScript initialization;
  bool initializeThrows = false;
  // ---- Observation ----
  int initializeCalls = 0;
};

// ---- Authentication -----------------------------------------------------------------------------
class IAuthentication {
 public:
  virtual ~IAuthentication() = default;
  virtual bool IsSignedIn() const = 0;
  virtual AsyncOp SignInAnonymouslyAsync() = 0;
};

class AuthenticationStandIn : public IAuthentication {
 public:
  bool IsSignedIn() const override { return signedIn; }
  AsyncOp SignInAnonymouslyAsync() override;

  // ---- Scripting: a successful sign-in sets signedIn when it completes ----
  bool signedIn = false;
  AsyncScript signIn;
  // ---- Observation ----
  int signInCalls = 0;
};

// ---- Remote configuration -------------------------------------------------------------------------
enum class ConfigRequestStatus : int { None = 0, Failed = 1, Success = 2, Pending = 3 };
// "None", "Failed", "Success", "Pending"; "Unknown" otherwise.
std::string ConfigRequestStatusName(ConfigRequestStatus status);

// A value as the service delivers it: a bool, a whole number, a number or a text.
class RemoteValue {
 public:
  using Storage = std::variant<bool, std::int64_t, double, std::string>;
  RemoteValue(bool v) : value_(v) {}
  RemoteValue(int v) : value_(static_cast<std::int64_t>(v)) {}
  RemoteValue(std::int64_t v) : value_(v) {}
  RemoteValue(double v) : value_(v) {}
  RemoteValue(const char* v) : value_(std::string(v)) {}
  RemoteValue(std::string v) : value_(std::move(v)) {}
  const Storage& storage() const { return value_; }

  // The value read as the type asked; none when it does not convert. Texts parse in the
  // invariant culture (bools as true or false in any case); whole numbers out of range, numbers
  // that are not finite or not whole (for the integer reads) do not convert.
  std::optional<bool> AsBool() const;
  std::optional<std::int32_t> AsInt() const;
  std::optional<std::int64_t> AsLong() const;
  std::optional<float> AsFloat() const;
  std::string AsString() const;

 private:
  Storage value_;
};

struct UserAttributes {};
struct AppAttributes {};

class IRemoteConfigService {
 public:
  virtual ~IRemoteConfigService() = default;
  virtual void SetEnvironmentID(const std::string& environmentId) = 0;
  // May raise at once; otherwise fetchCompleted is raised later (or never).
  virtual void FetchConfigs(const UserAttributes& user, const AppAttributes& app) = 0;
  // Reads of the applied configuration: the default for a key it lacks or that does not convert.
  virtual bool HasKey(const std::string& key) const = 0;
  virtual bool GetBool(const std::string& key, bool defaultValue) const = 0;
  virtual std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) const = 0;
  virtual std::int64_t GetLong(const std::string& key, std::int64_t defaultValue) const = 0;
  virtual float GetFloat(const std::string& key, float defaultValue) const = 0;
  virtual std::string GetString(const std::string& key, const std::string& defaultValue) const = 0;

  engine::Event<ConfigRequestStatus> fetchCompleted;
};

class RemoteConfigServiceStandIn : public IRemoteConfigService {
 public:
  // One fetch as scripted: its status after a delay of real time, or never, or a throwing call.
  struct FetchScript {
    ConfigRequestStatus status = ConfigRequestStatus::Success;
    float delaySeconds = 0.5f;
    bool never = false;
    bool throws = false;
  };

  void SetEnvironmentID(const std::string& environmentId) override { environmentIds.push_back(environmentId); }
  void FetchConfigs(const UserAttributes& user, const AppAttributes& app) override;
  bool HasKey(const std::string& key) const override;
  bool GetBool(const std::string& key, bool defaultValue) const override;
  std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) const override;
  std::int64_t GetLong(const std::string& key, std::int64_t defaultValue) const override;
  float GetFloat(const std::string& key, float defaultValue) const override;
  std::string GetString(const std::string& key, const std::string& defaultValue) const override;

  // ---- Scripting ----
  // What the server holds: a successful fetch applies it.
  std::map<std::string, RemoteValue> serverValues;
  // The scripts of the next fetches, in order; `nextFetch` serves once they are used up.
  std::deque<FetchScript> fetchScripts;
  FetchScript nextFetch;
  // Replaces the applied configuration at once (as a fetch kept from an earlier run would).
  void Apply(std::map<std::string, RemoteValue> values) { applied_ = std::move(values); }
  void ApplyTexts(const std::map<std::string, std::string>& values);
  void SetApplied(const std::string& key, RemoteValue value) { applied_.insert_or_assign(key, std::move(value)); }
  void ClearApplied() { applied_.clear(); }
  // A completion now, as the service would report it (a success applies the server values).
  void DeliverCompletion(ConfigRequestStatus status);

  // ---- Observation ----
  std::vector<std::string> environmentIds;
  int fetchCalls = 0;
  mutable int keyReads = 0;  // typed reads and key tests of the applied configuration
  const std::map<std::string, RemoteValue>& applied() const { return applied_; }

 private:
  const RemoteValue* Find(const std::string& key) const;
  std::map<std::string, RemoteValue> applied_;
};

using ServicesCore = ServiceAccess<IServicesCore, ServicesCoreStandIn>;
using Authentication = ServiceAccess<IAuthentication, AuthenticationStandIn>;
using RemoteConfig = ServiceAccess<IRemoteConfigService, RemoteConfigServiceStandIn>;

}  // namespace platform
