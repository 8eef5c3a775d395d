#include "records/PlayerDataVersions.h"

#include <array>
#include <stdexcept>

#include "engine/services/Json.h"
#include "records/PlayerData_24.h"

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
  static std::array<PlayerDataVersions::Parser, PlayerDataVersions::NEWEST_VERSION + 1> table;
  return table;
}

}  // namespace

PlayerDataVersions::Parser PlayerDataVersions::Find(std::int32_t version) {
  if (version < 1 || version > NEWEST_VERSION) return nullptr;
  if (version == PlayerData_24::VERSION) return &Read<PlayerData_24>;
  return Registered()[static_cast<std::size_t>(version)];
}

std::shared_ptr<IPlayerData> PlayerDataVersions::Parse(std::int32_t version, std::string_view json) {
  Parser parser = Find(version);
  return parser ? parser(json) : nullptr;
}

void PlayerDataVersions::RegisterForTest(std::int32_t version, Parser parser) {
  if (version < 1 || version >= NEWEST_VERSION) throw std::invalid_argument("only older layouts can be registered");
  Registered()[static_cast<std::size_t>(version)] = std::move(parser);
}

void PlayerDataVersions::ResetRegistrations() {
  for (auto& entry : Registered()) entry = nullptr;
}

}  // namespace game
