#pragma once
// The player record layouts by version number: version n is read from JSON as the layout of that
// version, fields by name. Numbers without a layout (below 1, above 24) give none.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "records/IPlayerData.h"

namespace game {

struct PlayerDataVersions {
  PlayerDataVersions() = delete;

  static constexpr std::int32_t NEWEST_VERSION = 24;

  // Reads the JSON into a new record of the layout; raises engine::JsonException for text that is
  // not a JSON object.
  using Parser = std::function<std::shared_ptr<IPlayerData>(std::string_view json)>;

  // The layout's reader, or none when the version has no layout.
  static Parser Find(std::int32_t version);
  // The record of `version` read from the JSON; none when the version has no layout.
  static std::shared_ptr<IPlayerData> Parse(std::int32_t version, std::string_view json);

  // Test layouts: installs a reader in place of an older built layout (1 to 23 only), and removes
  // every installed one.
  static void RegisterForTest(std::int32_t version, Parser parser);
  static void ResetRegistrations();
};

}  // namespace game
