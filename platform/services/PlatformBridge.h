#pragma once
// Queries the game makes of the device's operating system through the engine's native bridge:
// telephony and locale countries, the runtime's region, the advertising id, the system settings
// table, and sending the task to the background. Every query may fail on a real device (no
// activity, no service, a method the OS version lacks): a failure raises std::runtime_error, and
// "none" answers are std::nullopt. The stand-in answers what a test scripted.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/PlatformBinding.h"

namespace platform {

class IPlatformBridge {
 public:
  virtual ~IPlatformBridge() = default;

  // Telephony service of the current activity's context.
  virtual std::optional<std::string> NetworkCountryIso() const = 0;
  virtual std::optional<std::string> SimCountryIso() const = 0;
  // Country of the first locale of the activity's resource configuration; none when the
  // configuration lists no locales or the first one has no country.
  virtual std::optional<std::string> LocalesFirstCountry() const = 0;
  // Country of the configuration's single legacy locale.
  virtual std::optional<std::string> ConfigurationLocaleCountry() const = 0;
  // The runtime's own current region as a two-letter name (may be empty).
  virtual std::string RuntimeRegionName() const = 0;
  // The advertising id from the store services' advertising-id client.
  virtual std::optional<std::string> AdvertisingId() const = 0;
  // The device's Android ID (Settings.Secure), the identifier ad networks hash for test devices.
  virtual std::optional<std::string> AndroidId() const = 0;
  // A value of the system settings table, read through the activity's content resolver.
  virtual std::optional<std::string> SystemSetting(const std::string& name) const = 0;
  // Sends the application's task to the background; the process keeps running.
  virtual void MoveTaskToBack(bool nonRoot) = 0;
};

class PlatformBridgeStandIn : public IPlatformBridge {
 public:
  // A scripted answer: a value (or none), or a failure of the platform call.
  struct Answer {
    std::optional<std::string> value;
    bool fails = false;
  };
  static Answer Value(std::string v) { return {std::move(v), false}; }
  static Answer None() { return {}; }
  static Answer Fails() { return {std::nullopt, true}; }

  std::optional<std::string> NetworkCountryIso() const override { return Read(networkCountry, "telephony"); }
  std::optional<std::string> SimCountryIso() const override { return Read(simCountry, "telephony"); }
  std::optional<std::string> LocalesFirstCountry() const override { return Read(localesCountry, "configuration"); }
  std::optional<std::string> ConfigurationLocaleCountry() const override {
    return Read(configurationLocaleCountry, "configuration");
  }
  std::string RuntimeRegionName() const override { return runtimeRegion; }
  std::optional<std::string> AdvertisingId() const override { return Read(advertisingId, "advertising id client"); }
  std::optional<std::string> AndroidId() const override { return Read(androidId, "android id"); }
  std::optional<std::string> SystemSetting(const std::string& name) const override;
  void MoveTaskToBack(bool nonRoot) override { moveTaskToBackCalls.push_back(nonRoot); }

  // ---- Scripting (a fresh stand-in is a device without telephony and without locale) ----
  Answer networkCountry;
  Answer simCountry;
  Answer localesCountry;
  Answer configurationLocaleCountry;
  std::string runtimeRegion;
  Answer advertisingId;
  Answer androidId;
  std::map<std::string, std::string> systemSettings;
  bool systemSettingsFail = false;

  // ---- Observation ----
  std::vector<bool> moveTaskToBackCalls;
  mutable int queryCount = 0;  // calls of the scripted queries, to see what a caller asked

 private:
  std::optional<std::string> Read(const Answer& answer, const char* what) const;
};

using PlatformBridge = ServiceAccess<IPlatformBridge, PlatformBridgeStandIn>;

}  // namespace platform
