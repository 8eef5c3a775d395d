/*
 * Keeps analytics calls in memory and, when a path is set, also appends events, user properties,
 * consent and the collection switch to a file, one line of JSON each. Failure flags make the
 * event, property and consent calls throw before they record anything. A dependency check is
 * answered at once or held until AnswerDependencies is called.
 */
#include "platform/analytics/AnalyticsService.h"

#include <fstream>
#include <stdexcept>

#include "engine/services/Json.h"

namespace platform {

// The first parameter of that name wins. The pointer leads into the event's own parameters, so it
// holds only until they change or go; null means no match.
const AnalyticsParameter* AnalyticsEvent::Find(const std::string& parameter) const {
  for (const AnalyticsParameter& p : parameters)
    if (p.name == parameter) return &p;
  return nullptr;
}

std::vector<std::string> AnalyticsEvent::ParameterNames() const {
  std::vector<std::string> names;
  for (const AnalyticsParameter& p : parameters) names.push_back(p.name);
  return names;
}

const char* ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value outside the enum.
  return "UnavailableOther";
}

namespace {

const char* ConsentText(ConsentStatus status) { return status == ConsentStatus::Granted ? "granted" : "denied"; }

void FailIf(bool fails) {
  if (fails) throw std::runtime_error("analytics service failed");
}

}  // namespace

void AnalyticsServiceStandIn::LogEvent(const std::string& name, const AnalyticsParameters& parameters) {
  FailIf(eventsFail);
  events.push_back({name, parameters});
  if (jsonLinesPath_.empty()) return;
  // An array of name and value entries keeps the order and repeated names, which an object keyed
  // by name would not.
  engine::JsonValue params = engine::JsonValue::array();
  for (const AnalyticsParameter& p : parameters) {
    engine::JsonValue entry = {{"name", p.name}};
    std::visit([&](const auto& v) { entry["value"] = v; }, p.value);
    params.push_back(std::move(entry));
  }
  AppendLine(engine::JsonValue{{"event", name}, {"parameters", std::move(params)}}.dump());
}

void AnalyticsServiceStandIn::SetUserProperty(const std::string& name, const std::string& value) {
  FailIf(userPropertiesFail);
  userPropertyCalls.emplace_back(name, value);
  // The list keeps each call, the map the last value: a property set to 1 and then 2 gives two
  // calls and one entry, 2.
  userProperties[name] = value;
  if (!jsonLinesPath_.empty()) AppendLine(engine::JsonValue{{"userProperty", name}, {"value", value}}.dump());
}

void AnalyticsServiceStandIn::SetAnalyticsCollectionEnabled(bool enabled) {
  collectionEnabled = enabled;
  if (!jsonLinesPath_.empty()) AppendLine(engine::JsonValue{{"collectionEnabled", enabled}}.dump());
}

void AnalyticsServiceStandIn::SetConsent(const AdConsent& consent) {
  FailIf(consentFails);
  consentCalls.push_back(consent);
  if (jsonLinesPath_.empty()) return;
  AppendLine(engine::JsonValue{{"consent",
                                {{"adStorage", ConsentText(consent.adStorage)},
                                 {"adUserData", ConsentText(consent.adUserData)},
                                 {"adPersonalization", ConsentText(consent.adPersonalization)}}}}
                 .dump());
}

void AnalyticsServiceStandIn::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> answer) {
  ++dependencyChecks;
  if (holdDependencyAnswer) {
    // One answer is held at a time; a second held check replaces the first.
    heldAnswer_ = std::move(answer);
    return;
  }
  if (answer) answer(dependencyStatus);
}

bool AnalyticsServiceStandIn::AnswerDependencies() {
  if (!heldAnswer_) return false;
  // Emptied before the call, so an answer that starts another held check does not have it wiped
  // out. The status passed is the one at this moment, not at the check.
  auto answer = std::move(heldAnswer_);
  heldAnswer_ = nullptr;
  answer(dependencyStatus);
  return true;
}

std::vector<std::string> AnalyticsServiceStandIn::EventNames() const {
  std::vector<std::string> names;
  for (const AnalyticsEvent& e : events) names.push_back(e.name);
  return names;
}

int AnalyticsServiceStandIn::UserPropertySets(const std::string& name) const {
  int count = 0;
  for (const auto& call : userPropertyCalls) count += call.first == name;
  return count;
}

void AnalyticsServiceStandIn::AppendLine(const std::string& line) const {
  // Opened for each line, so the line has left the stream's buffer when the call returns; binary
  // mode keeps the line end a single byte on Windows too.
  std::ofstream out(jsonLinesPath_, std::ios::app | std::ios::binary);
  out << line << '\n';
}

}  // namespace platform
