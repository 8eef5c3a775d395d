/*
 * Plays back scripted answers in place of a system prompt. Configure turns a settings line into
 * queued answers plus a standing one, and RequestPermission uses them up one request at a time. A
 * grant is remembered in granted_, which HasPermission reads, while a denial is not stored there,
 * so the next request consults the script again.
 */
#include "platform/services/RuntimePermissions.h"

#include "engine/services/Text.h"
#include "platform/services/StandInSettings.h"

namespace platform {

std::optional<PermissionAnswer> ParsePermissionAnswer(const std::string& text) {
  if (text == "denied") return PermissionAnswer::Denied;
  if (text == "granted") return PermissionAnswer::Granted;
  if (text == "ask") return PermissionAnswer::ShouldAsk;
  return std::nullopt;
}

bool RuntimePermissionsStandIn::HasPermission(const std::string& permission) const {
  const auto it = granted_.find(permission);
  return it != granted_.end() && it->second;
}

PermissionAnswer RuntimePermissionsStandIn::RequestPermission(const std::string& permission) {
  requests.push_back(permission);
  // A permission already granted returns here without using up a queued answer.
  if (HasPermission(permission)) return PermissionAnswer::Granted;
  PermissionAnswer answer = PermissionAnswer::ShouldAsk;
  std::deque<PermissionAnswer>& queue = queued_[permission];
  if (!queue.empty()) {
    answer = queue.front();
    queue.pop_front();
  } else if (const auto standing = standing_.find(permission); standing != standing_.end()) {
    answer = standing->second;
  }
  if (answer == PermissionAnswer::Granted) granted_[permission] = true;
  return answer;
}

void RuntimePermissionsStandIn::QueueAnswers(const std::string& permission, const std::vector<PermissionAnswer>& answers) {
  std::deque<PermissionAnswer>& queue = queued_[permission];
  queue.insert(queue.end(), answers.begin(), answers.end());
}

void RuntimePermissionsStandIn::SetStandingAnswer(const std::string& permission, PermissionAnswer answer) {
  standing_[permission] = answer;
}

std::optional<std::string> RuntimePermissionsStandIn::Configure(const std::string& line) {
  const auto setting = SplitStandInSetting(line, "permission");
  if (!setting) return "not \"permission <name> = <answer>\": " + engine::Text::Trim(line);
  const auto& [name, rest] = *setting;
  if (name.empty()) return "a permission needs a name: " + engine::Text::Trim(line);
  std::vector<PermissionAnswer> answers;
  std::size_t begin = 0;
  // The bound is <= so that an empty value, or the empty piece after the comma in "ask,", still
  // reaches the parser and is refused. It also guarantees that answers holds something when back()
  // is called.
  while (begin <= rest.size()) {
    const std::size_t comma = rest.find(',', begin);
    const std::string word = engine::Text::Trim(rest.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin));
    const std::optional<PermissionAnswer> answer = ParsePermissionAnswer(word);
    if (!answer) return "the answer \"" + word + "\" of " + name + " is not granted, denied or ask";
    answers.push_back(*answer);
    if (comma == std::string::npos) break;
    begin = comma + 1;
  }
  // Reached only once every word has parsed, so a refused line changes nothing. "denied, granted"
  // queues both and leaves Granted standing.
  QueueAnswers(name, answers);
  SetStandingAnswer(name, answers.back());
  return std::nullopt;
}

}  // namespace platform
