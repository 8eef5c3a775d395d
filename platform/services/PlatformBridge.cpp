/*
 * Turns scripted answers into a query's value, an empty result or a std::runtime_error.
 */
#include "platform/services/PlatformBridge.h"

#include <stdexcept>

namespace platform {

std::optional<std::string> PlatformBridgeStandIn::Read(const Answer& answer, const char* what) const {
  // Counted before the failure check, so a query that throws is counted too; the member is mutable
  // because queries are const.
  ++queryCount;
  if (answer.fails) throw std::runtime_error(std::string("platform bridge: ") + what + " is not available");
  return answer.value;
}

std::optional<std::string> PlatformBridgeStandIn::SystemSetting(const std::string& name) const {
  if (systemSettingsFail) throw std::runtime_error("platform bridge: the system settings table is not available");
  auto it = systemSettings.find(name);
  if (it == systemSettings.end()) return std::nullopt;
  return it->second;
}

}  // namespace platform
