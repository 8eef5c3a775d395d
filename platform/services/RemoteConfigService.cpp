#include "platform/services/RemoteConfigService.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/services/NumberFormat.h"
#include "engine/services/Text.h"
#include "platform/scheduler/Scheduler.h"

namespace platform {

namespace {

// Parameters are taken by value because the coroutine resumes after its caller has returned;
// references would dangle by then.
engine::Routine EndAfter(AsyncOp op, AsyncScript script, std::function<void()> onSuccess) {
  co_await engine::WaitForSecondsRealtime(script.delaySeconds);
  if (script.failure) {
    op->Fail(*script.failure);
  } else {
    // Runs before Complete, so whoever sees the operation done also sees the state the callback
    // changed.
    if (onSuccess) onSuccess();
    op->Complete();
  }
}

AsyncOp StartScripted(const AsyncScript& script, std::function<void()> onSuccess) {
  auto op = std::make_shared<AsyncOperation>();
  // The operation stays pending for good: nothing is scheduled to end it.
  if (script.never) return op;
  // With no delay the operation is finished before the caller receives it, and the callback has
  // already run inside this call.
  if (script.delaySeconds <= 0.0f) {
    if (script.failure) {
      op->Fail(*script.failure);
    } else {
      if (onSuccess) onSuccess();
      op->Complete();
    }
    return op;
  }
  Scheduler::Deliver(EndAfter(op, script, std::move(onSuccess)));
  return op;
}

// Keeps a plain pointer, so the service must still exist when the delay ends.
engine::Routine DeliverAfter(RemoteConfigServiceStandIn* service, float delaySeconds, ConfigRequestStatus status) {
  co_await engine::WaitForSecondsRealtime(delaySeconds);
  service->DeliverCompletion(status);
}

template <class T>
std::optional<T> WholeNumber(double value) {
  if (!std::isfinite(value) || value != std::trunc(value)) return std::nullopt;
  // The minimum is a power of two and exact as a double, but the 64-bit maximum would round up to
  // 2^63. Negating the minimum gives that bound exactly, and it is excluded: 9223372036854775808.0
  // yields none, while 3.0 yields 3.
  if (value < static_cast<double>(std::numeric_limits<T>::min()) ||
      value >= -static_cast<double>(std::numeric_limits<T>::min()))
    return std::nullopt;
  return static_cast<T>(value);
}

}  // namespace

// The null callback becomes an empty std::function, which is why it is tested before each call.
AsyncOp StartScripted(const AsyncScript& script) { return StartScripted(script, nullptr); }

AsyncOp ServicesCoreStandIn::InitializeAsync() {
  ++initializeCalls;
  if (initializeThrows) throw std::runtime_error("services core initialisation could not start");
  // Must come before StartScripted: without a delay the callback sets Initialized inside that
  // call, and a later assignment would overwrite it.
  state = ServicesInitializationState::Initializing;
  auto op = StartScripted(initialization, [this] { state = ServicesInitializationState::Initialized; });
  if (op->IsFaulted()) state = ServicesInitializationState::Uninitialized;
  return op;
}

AsyncOp AuthenticationStandIn::SignInAnonymouslyAsync() {
  ++signInCalls;
  // A script that fails or never ends leaves signedIn as it was.
  return StartScripted(signIn, [this] { signedIn = true; });
}

std::string ConfigRequestStatusName(ConfigRequestStatus status) {
  switch (status) {
    case ConfigRequestStatus::None: return "None";
    case ConfigRequestStatus::Failed: return "Failed";
    case ConfigRequestStatus::Success: return "Success";
    case ConfigRequestStatus::Pending: return "Pending";
  }
  return "Unknown";
}

// ---- RemoteValue --------------------------------------------------------------------------------

std::optional<bool> RemoteValue::AsBool() const {
  if (const bool* b = std::get_if<bool>(&value_)) return *b;
  if (const std::string* text = std::get_if<std::string>(&value_)) {
    bool parsed = false;
    if (engine::TryParseBool(engine::Text::Trim(*text), parsed)) return parsed;
    return std::nullopt;
  }
  // Any non-zero whole number is true; a stored double falls through to none, even 1.0.
  if (const std::int64_t* n = std::get_if<std::int64_t>(&value_)) return *n != 0;
  return std::nullopt;
}

std::optional<std::int64_t> RemoteValue::AsLong() const {
  if (const std::int64_t* n = std::get_if<std::int64_t>(&value_)) return *n;
  // A stored 3.0 reads as 3 and 2.5 as none; a stored bool matches no branch here and does not
  // become 0 or 1.
  if (const double* d = std::get_if<double>(&value_)) return WholeNumber<std::int64_t>(*d);
  if (const std::string* text = std::get_if<std::string>(&value_)) {
    std::int64_t parsed = 0;
    if (engine::TryParseInt64(*text, parsed, engine::NumberStyles::Integer, engine::Culture::Invariant()))
      return parsed;
  }
  return std::nullopt;
}

std::optional<std::int32_t> RemoteValue::AsInt() const {
  // Goes through the 64-bit read so that range is checked before narrowing: 3000000000 is a valid
  // long but gives none here.
  std::optional<std::int64_t> wide = AsLong();
  if (!wide || *wide < std::numeric_limits<std::int32_t>::min() || *wide > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(*wide);
}

std::optional<float> RemoteValue::AsFloat() const {
  if (const double* d = std::get_if<double>(&value_)) return static_cast<float>(*d);
  if (const std::int64_t* n = std::get_if<std::int64_t>(&value_)) return static_cast<float>(*n);
  if (const std::string* text = std::get_if<std::string>(&value_)) {
    float parsed = 0.0f;
    if (engine::TryParseFloat(*text, parsed, engine::NumberStyles::Float, engine::Culture::Invariant())) return parsed;
  }
  return std::nullopt;
}

std::string RemoteValue::AsString() const {
  if (const std::string* text = std::get_if<std::string>(&value_)) return *text;
  if (const bool* b = std::get_if<bool>(&value_)) return *b ? "true" : "false";
  if (const std::int64_t* n = std::get_if<std::int64_t>(&value_)) return std::to_string(*n);
  // Only double is left of the four alternatives, so this get cannot throw.
  return engine::ToStringInvariant(std::get<double>(value_));
}

// ---- RemoteConfigServiceStandIn -----------------------------------------------------------------

void RemoteConfigServiceStandIn::FetchConfigs(const UserAttributes&, const AppAttributes&) {
  ++fetchCalls;
  FetchScript script = nextFetch;
  // The queued script is removed before its outcome is looked at, so a fetch that throws or never
  // answers uses up its entry too.
  if (!fetchScripts.empty()) {
    script = fetchScripts.front();
    fetchScripts.pop_front();
  }
  if (script.throws) throw std::runtime_error("remote configuration request could not be sent");
  if (script.never) return;
  Scheduler::Deliver(DeliverAfter(this, script.delaySeconds, script.status));
}

void RemoteConfigServiceStandIn::DeliverCompletion(ConfigRequestStatus status) {
  // Applied before the event so that handlers read the new values. The whole map is copied as it
  // stands at delivery, so keys the server lacks disappear; any other status keeps the earlier
  // configuration.
  if (status == ConfigRequestStatus::Success) applied_ = serverValues;
  fetchCompleted.Raise(status);
}

void RemoteConfigServiceStandIn::ApplyTexts(const std::map<std::string, std::string>& values) {
  applied_.clear();
  // Values stay texts and are converted at each read: "42" gives 42 from GetInt and "42" from
  // GetString.
  for (const auto& [key, text] : values) applied_.insert_or_assign(key, RemoteValue(text));
}

const RemoteValue* RemoteConfigServiceStandIn::Find(const std::string& key) const {
  // HasKey and the typed getters all come through here, so lookups that miss are counted as well.
  ++keyReads;
  auto it = applied_.find(key);
  return it == applied_.end() ? nullptr : &it->second;
}

bool RemoteConfigServiceStandIn::HasKey(const std::string& key) const { return Find(key) != nullptr; }

bool RemoteConfigServiceStandIn::GetBool(const std::string& key, bool defaultValue) const {
  const RemoteValue* v = Find(key);
  // The default covers both a missing key and a value that does not convert; the numeric getters
  // follow the same pattern.
  return v ? v->AsBool().value_or(defaultValue) : defaultValue;
}
std::int32_t RemoteConfigServiceStandIn::GetInt(const std::string& key, std::int32_t defaultValue) const {
  const RemoteValue* v = Find(key);
  return v ? v->AsInt().value_or(defaultValue) : defaultValue;
}
std::int64_t RemoteConfigServiceStandIn::GetLong(const std::string& key, std::int64_t defaultValue) const {
  const RemoteValue* v = Find(key);
  return v ? v->AsLong().value_or(defaultValue) : defaultValue;
}
float RemoteConfigServiceStandIn::GetFloat(const std::string& key, float defaultValue) const {
  const RemoteValue* v = Find(key);
  return v ? v->AsFloat().value_or(defaultValue) : defaultValue;
}
std::string RemoteConfigServiceStandIn::GetString(const std::string& key, const std::string& defaultValue) const {
  const RemoteValue* v = Find(key);
  // Every stored type has a text form, so the default is used only when the key is missing.
  return v ? v->AsString() : defaultValue;
}

}  // namespace platform
