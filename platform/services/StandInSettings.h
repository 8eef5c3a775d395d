#pragma once
// One line of a run's settings for a stand-in: "<prefix> <key> = <value>", key and value trimmed.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/services/Text.h"

namespace platform {

// The key and the value of a line that starts with `prefix` and a blank and holds " = "; none
// for any other line.
inline std::optional<std::pair<std::string, std::string>> SplitStandInSetting(const std::string& line,
                                                                                 std::string_view prefix) {
  const std::string trimmed = engine::Text::Trim(line);
  const std::size_t equals = trimmed.find('=');
  if (trimmed.size() <= prefix.size() || trimmed.compare(0, prefix.size(), prefix) != 0 ||
      trimmed[prefix.size()] != ' ' || equals == std::string::npos)
    return std::nullopt;
  return std::pair{engine::Text::Trim(trimmed.substr(prefix.size() + 1, equals - prefix.size() - 1)),
                   engine::Text::Trim(trimmed.substr(equals + 1))};
}

}  // namespace platform
