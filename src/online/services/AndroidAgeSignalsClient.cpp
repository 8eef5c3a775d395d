/*
 * Runs a round as a chain of asynchronous steps: Start, OnFeatures, RequestAccess, OnAccessResult
 * and CheckAgeSignals, where each step either starts the next or ends the round through Report.
 * The listeners turn a platform result into plain numbers and flags, and only those cross to the
 * main thread. The round number travels unchanged through the whole chain, so AgeAssurance can
 * tell which round an answer belongs to. The proxy registry is the one piece of state that both
 * threads touch.
 */
#include "online/services/AndroidAgeSignalsClient.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/MainThread.h"
#include "online/services/AgeAssurance.h"
#include "platform/services/AgeSignalsBridge.h"

namespace game {

namespace {

// The listener proxies registered with a platform task. The lock guards adding (main thread)
// and removing (platform thread); the platform calls are made outside it.
struct ProxyRegistry {
  std::mutex mutex;
  std::vector<int> live;
  // The last id handed out. It is raised before use, so the first id is 1 and 0 never names a live
  // proxy.
  int next = 0;
  // Both proxies of a task go together: once the task has called one, it never calls the other.
  void Release(int successId, int failureId) {
    std::lock_guard lock(mutex);
    std::erase_if(live, [&](int id) { return id == successId || id == failureId; });
  }
};
struct RuntimeState {
  // Shared so that each listener can hold its own reference and still release its ids if the
  // platform calls after this state is gone.
  std::shared_ptr<ProxyRegistry> liveProxies = std::make_shared<ProxyRegistry>();
};
RuntimeState& State() { return engine::Runtime::Current().Service<RuntimeState>(); }

void Report(int gen, std::optional<bool> mandatory, AgeShareStatus status, std::optional<int> lower = std::nullopt,
            std::optional<int> upper = std::nullopt) {
  AgeAssurance::OnClientResult(gen, mandatory, status, lower, upper);
}

// For failure listeners, which run on the platform's thread, while Report has to run on the main
// thread.
void PostReport(int gen, std::optional<bool> mandatory, AgeShareStatus status) {
  engine::MainThread::Post([=] { Report(gen, mandatory, status); });
}

// Registers a success and failure pair under two fresh ids and drops both ids when either listener
// has run. The first task gets ids 1 and 2, so the live count is 2 until one listener is called
// and then 0. Both callbacks run on the platform's thread; a standard exception from them is
// logged here, so it neither reaches the platform nor skips the release.
template <class Result>
void AddListeners(const std::shared_ptr<platform::AgeTask<Result>>& task, std::function<void(const Result&)> onSuccess,
                  std::function<void()> onFailure) {
  std::shared_ptr<ProxyRegistry> registry = State().liveProxies;
  int successId = 0, failureId = 0;
  {
    // The lock ends with this block because a listener called during registration would take the
    // same mutex in Release, and the mutex is not recursive.
    std::lock_guard lock(registry->mutex);
    successId = ++registry->next;
    failureId = ++registry->next;
    // Listed before the listeners are attached, so a task that has already finished finds its ids
    // to release.
    registry->live.push_back(successId);
    registry->live.push_back(failureId);
  }
  task->AddOnSuccessListener([=](const Result& result) {
    try {
      onSuccess(result);
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string("AgeSignals: success callback failed: ") + e.what());
    }
    registry->Release(successId, failureId);
  });
  task->AddOnFailureListener([=] {
    try {
      onFailure();
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string("AgeSignals: failure callback failed: ") + e.what());
    }
    registry->Release(successId, failureId);
  });
}

}  // namespace

std::size_t AndroidAgeSignalsClient::LiveProxyCount() {
  ProxyRegistry& registry = *State().liveProxies;
  std::lock_guard lock(registry.mutex);
  return registry.live.size();
}

bool AndroidAgeSignalsClient::ReadMandatory(const platform::AgeFeaturesResult& result) {
  const auto& features = result.Features();
  if (!features) return false;
  // An empty optional never equals a number, so null codes need no check of their own: the codes
  // null and 1 together give true.
  return std::any_of(features->begin(), features->end(),
                     [](const std::optional<int>& code) { return code == FEATURE_MANDATORY_SHARING; });
}

void AndroidAgeSignalsClient::Start(int gen, bool skipPrompt) {
  try {
    platform::IAgeSignalsBridge& bridge = platform::AgeSignalsBridge::Get();
    // On an older system the round ends within this call, with sharing reported as not mandatory
    // and no manager created.
    if (bridge.SdkInt() < MIN_SDK_INT) {
      Report(gen, false, AgeShareStatus::NotAsked);
      return;
    }
    bridge.CreateManager();
    AddListeners<platform::AgeFeaturesResult>(
        bridge.GetApplicableAgeFeatures(),
        [gen, skipPrompt](const platform::AgeFeaturesResult& result) {
          // Kept apart so that a result that could not be read is not taken for a region without
          // the duty: OnFeatures then reports the mandatory flag as unknown instead of false.
          bool parsed = false, mandatory = false;
          try {
            mandatory = ReadMandatory(result);
            parsed = true;
          } catch (const std::exception& e) {
            engine::Log::Warning(std::string("AgeSignals: reading features failed: ") + e.what());
          }
          engine::MainThread::Post([=] { OnFeatures(gen, skipPrompt, parsed, mandatory); });
        },
        [gen] { PostReport(gen, std::nullopt, AgeShareStatus::Error); });
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("AgeSignals: start failed: ") + e.what());
    // The flag stays unset because nothing was learned about the region. From RequestAccess on,
    // failures report true, since only a mandatory region gets that far.
    Report(gen, std::nullopt, AgeShareStatus::Error);
  }
}

void AndroidAgeSignalsClient::OnFeatures(int gen, bool skipPrompt, bool parsed, bool mandatory) {
  if (!parsed) {
    Report(gen, std::nullopt, AgeShareStatus::Error);
    return;
  }
  // Told ahead of the round's result, because the access prompt may stay open for a long time
  // before there is one.
  AgeAssurance::OnMandatoryKnown(gen, mandatory);
  if (!mandatory) {
    Report(gen, false, AgeShareStatus::NotAsked);
  } else if (skipPrompt) {
    Report(gen, true, AgeShareStatus::NotAsked);  // declined lately: not asked again
  } else {
    RequestAccess(gen);
  }
}

// The prompt flag goes up before the request and must come down on each way out: in
// OnAccessResult, in the failure listener and in the catch below.
void AndroidAgeSignalsClient::RequestAccess(int gen) {
  AgeAssurance::SetPromptInFlight(gen, true);
  try {
    AddListeners<platform::AgeAccessResult>(
        platform::AgeSignalsBridge::Get().RequestAgeSignalsAccess(),
        [gen](const platform::AgeAccessResult& result) {
          // A missing or unreadable status stays -1, which matches no case in OnAccessResult and
          // so ends as Error.
          int status = -1;
          try {
            status = result.AgeSignalsStatus().value_or(-1);
          } catch (const std::exception& e) {
            engine::Log::Warning(std::string("AgeSignals: reading access status failed: ") + e.what());
          }
          engine::MainThread::Post([=] { OnAccessResult(gen, status); });
        },
        [gen] {
          // One post does both steps, so the flag is down before the error is reported.
          engine::MainThread::Post([gen] {
            AgeAssurance::SetPromptInFlight(gen, false);
            Report(gen, true, AgeShareStatus::Error);
          });
        });
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("AgeSignals: access request failed: ") + e.what());
    AgeAssurance::SetPromptInFlight(gen, false);
    Report(gen, true, AgeShareStatus::Error);
  }
}

void AndroidAgeSignalsClient::OnAccessResult(int gen, int status) {
  AgeAssurance::SetPromptInFlight(gen, false);
  switch (status) {
    // Access alone carries no age, so this case goes on to a further request while the others end
    // the round.
    case STATUS_SHARED: CheckAgeSignals(gen); break;
    case STATUS_NOT_SHARED: Report(gen, true, AgeShareStatus::NotShared); break;
    case STATUS_VERIFICATION_REQUIRED: Report(gen, true, AgeShareStatus::VerificationRequired); break;
    default: Report(gen, true, AgeShareStatus::Error); break;
  }
}

void AndroidAgeSignalsClient::CheckAgeSignals(int gen) {
  try {
    AddListeners<platform::AgeSignalsResult>(
        platform::AgeSignalsBridge::Get().CheckAgeSignals(),
        [gen](const platform::AgeSignalsResult& result) {
          bool parsed = false;
          // Here -1 stands for a missing bound. Bounds 13 and 15 are reported as Shared with both;
          // 18 without an upper bound is Shared with the upper left empty; a missing lower bound
          // gives NotShared even if an upper one came.
          int lower = -1, upper = -1;
          try {
            lower = result.AgeLower().value_or(-1);
            upper = result.AgeUpper().value_or(-1);
            parsed = true;
          } catch (const std::exception& e) {
            engine::Log::Warning(std::string("AgeSignals: reading age bounds failed: ") + e.what());
          }
          engine::MainThread::Post([=] {
            if (!parsed) {
              Report(gen, true, AgeShareStatus::Error);
            } else if (lower >= 0) {
              Report(gen, true, AgeShareStatus::Shared, lower, upper >= 0 ? std::optional<int>(upper) : std::nullopt);
            } else {
              Report(gen, true, AgeShareStatus::NotShared);
            }
          });
        },
        [gen] { PostReport(gen, true, AgeShareStatus::Error); });
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("AgeSignals: checkAgeSignals failed: ") + e.what());
    Report(gen, true, AgeShareStatus::Error);
  }
}

}  // namespace game
