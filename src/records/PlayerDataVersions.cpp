/*
 * Turns saved JSON into a player record of the layout that matches its version number. Parse asks
 * Find for a reader and runs it; Find looks first in a table that tests can fill, then in a table
 * of readers built at compile time. The two tables start at different versions, so their index
 * sums differ. A registration lasts until it is replaced or reset.
 */
#include "records/PlayerDataVersions.h"

#include <array>
#include <stdexcept>
#include <utility>

#include "engine/services/Json.h"
#include "records/PlayerDataLayouts.h"
#include "records/PlayerData_24.h"
#include "types/Difficulty.h"

namespace game {

namespace {

template <class Layout>
std::shared_ptr<IPlayerData> Read(std::string_view json) {
  auto record = std::make_shared<Layout>();
  engine::JsonRecords::FromJsonOverwrite(json, *record);
  return record;
}

// Index = version; entry 0 is never used.
std::array<PlayerDataVersions::Parser, PlayerDataVersions::NEWEST_VERSION + 1>& Registered() {
  // Created on the first call; the + 1 lets a version be its own index.
  static std::array<PlayerDataVersions::Parser, PlayerDataVersions::NEWEST_VERSION + 1> table;
  return table;
}

using Reader = std::shared_ptr<IPlayerData> (*)(std::string_view json);

// The built layouts' readers; index = version - 1.
template <std::size_t... Index>
constexpr std::array<Reader, sizeof...(Index) + 1> BuiltReaders(std::index_sequence<Index...>) {
  // Index values 0 to 22 give versions 1 to 23, and the newest layout closes the table at entry
  // 23.
  return {&Read<PlayerDataLayout<static_cast<std::int32_t>(Index) + 1>>..., &Read<PlayerData_24>};
}

constexpr auto kBuiltReaders = BuiltReaders(std::make_index_sequence<PlayerDataVersions::NEWEST_VERSION - 1>());

}  // namespace

PlayerDataVersions::Parser PlayerDataVersions::Find(std::int32_t version) {
  if (version < 1 || version > NEWEST_VERSION) return nullptr;
  // A test layout takes the place of a built older one.
  if (Parser registered = Registered()[static_cast<std::size_t>(version)]) return registered;
  // Version 24 reads entry 23, the PlayerData_24 reader.
  return kBuiltReaders[static_cast<std::size_t>(version - 1)];
}

// A layout without the field answers the first difficulty.
Difficulty IPlayerData::GetDifficulty() const { return Difficulty::NORMAL; }

std::shared_ptr<IPlayerData> PlayerDataVersions::Parse(std::int32_t version, std::string_view json) {
  Parser parser = Find(version);
  return parser ? parser(json) : nullptr;
}

void PlayerDataVersions::RegisterForTest(std::int32_t version, Parser parser) {
  // The newest layout cannot be replaced: 24 >= 24 throws.
  if (version < 1 || version >= NEWEST_VERSION) throw std::invalid_argument("only older layouts can be registered");
  Registered()[static_cast<std::size_t>(version)] = std::move(parser);
}

void PlayerDataVersions::ResetRegistrations() {
  for (auto& entry : Registered()) entry = nullptr;
}

}  // namespace game
