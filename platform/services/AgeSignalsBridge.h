#pragma once
// The platform's age-signals service as reached through the native bridge: the API level, the
// service's manager for the current activity, and three asynchronous tasks (the age features
// that apply to the user, the user's access prompt, the age bounds). A task's listeners are
// called on a platform thread. Every call may fail on a device (std::runtime_error), and so may
// reading a result object.
//
// The stand-in is scripted: each task waits until the test completes or fails it, from any thread.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/services/PlatformBinding.h"

namespace platform {

// Reading a result may fail like any bridge call; `readFails` scripts that.
struct AgeFeaturesResult {
  std::optional<std::vector<std::optional<int>>> featureCodes;  // none: a null collection
  bool readFails = false;
  const std::optional<std::vector<std::optional<int>>>& Features() const {
    if (readFails) throw std::runtime_error("features() failed");
    return featureCodes;
  }
};
struct AgeAccessResult {
  std::optional<int> status;  // none: a null status object
  bool readFails = false;
  std::optional<int> AgeSignalsStatus() const {
    if (readFails) throw std::runtime_error("ageSignalsStatus() failed");
    return status;
  }
};
struct AgeSignalsResult {
  std::optional<int> lower, upper;
  bool readFails = false;
  std::optional<int> AgeLower() const {
    if (readFails) throw std::runtime_error("ageLower() failed");
    return lower;
  }
  std::optional<int> AgeUpper() const {
    if (readFails) throw std::runtime_error("ageUpper() failed");
    return upper;
  }
};

// One platform task: listeners are registered after it was started.
template <class Result>
class AgeTask {
 public:
  using OnSuccess = std::function<void(const Result&)>;
  using OnFailure = std::function<void()>;
  void AddOnSuccessListener(OnSuccess listener) {
    std::lock_guard lock(mutex_);
    onSuccess_.push_back(std::move(listener));
  }
  void AddOnFailureListener(OnFailure listener) {
    std::lock_guard lock(mutex_);
    onFailure_.push_back(std::move(listener));
  }
  // The platform's completion (stand-in: the test's), on the calling thread.
  void Succeed(const Result& result) {
    for (auto& l : Take(onSuccess_)) l(result);
  }
  void Fail() {
    for (auto& l : Take(onFailure_)) l();
  }
  std::size_t ListenerCount() {
    std::lock_guard lock(mutex_);
    return onSuccess_.size() + onFailure_.size();
  }

 private:
  template <class L>
  std::vector<L> Take(std::vector<L>& from) {
    std::lock_guard lock(mutex_);
    std::vector<L> taken = std::move(from);
    from.clear();
    onSuccess_.clear();
    onFailure_.clear();
    return taken;
  }
  std::mutex mutex_;
  std::vector<OnSuccess> onSuccess_;
  std::vector<OnFailure> onFailure_;
};

class IAgeSignalsBridge {
 public:
  virtual ~IAgeSignalsBridge() = default;
  // "android.os.Build$VERSION".SDK_INT
  virtual int SdkInt() = 0;
  // The current activity and the service's manager created from it.
  virtual void CreateManager() = 0;
  virtual std::shared_ptr<AgeTask<AgeFeaturesResult>> GetApplicableAgeFeatures() = 0;
  // Opens the platform's access prompt over the activity.
  virtual std::shared_ptr<AgeTask<AgeAccessResult>> RequestAgeSignalsAccess() = 0;
  virtual std::shared_ptr<AgeTask<AgeSignalsResult>> CheckAgeSignals() = 0;
};

class AgeSignalsBridgeStandIn : public IAgeSignalsBridge {
 public:
  int SdkInt() override {
    calls.push_back("SDK_INT");
    return sdkInt;
  }
  void CreateManager() override {
    calls.push_back("create");
    if (managerFails) throw std::runtime_error("no activity");
  }
  std::shared_ptr<AgeTask<AgeFeaturesResult>> GetApplicableAgeFeatures() override {
    return Start(features, "getApplicableAgeFeatures", startFails.features);
  }
  std::shared_ptr<AgeTask<AgeAccessResult>> RequestAgeSignalsAccess() override {
    return Start(access, "requestAgeSignalsAccess", startFails.access);
  }
  std::shared_ptr<AgeTask<AgeSignalsResult>> CheckAgeSignals() override {
    return Start(signals, "checkAgeSignals", startFails.signals);
  }

  // ---- Scripting ----
  int sdkInt = 34;
  bool managerFails = false;
  struct {
    bool features = false, access = false, signals = false;
  } startFails;

  // ---- Observation: the bridge calls in order, and the last task of each kind ----
  std::vector<std::string> calls;
  std::shared_ptr<AgeTask<AgeFeaturesResult>> features;
  std::shared_ptr<AgeTask<AgeAccessResult>> access;
  std::shared_ptr<AgeTask<AgeSignalsResult>> signals;

 private:
  template <class Result>
  std::shared_ptr<AgeTask<Result>> Start(std::shared_ptr<AgeTask<Result>>& slot, const char* call, bool fails) {
    calls.push_back(call);
    if (fails) throw std::runtime_error(std::string(call) + " failed");
    slot = std::make_shared<AgeTask<Result>>();
    return slot;
  }
};

using AgeSignalsBridge = ServiceAccess<IAgeSignalsBridge, AgeSignalsBridgeStandIn>;

}  // namespace platform
