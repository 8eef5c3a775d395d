#pragma once
// The interface of every saved player record version. So far what the balance tables read.
#include <cstdint>

namespace game {

class IPlayerData {
 public:
  virtual ~IPlayerData() = default;
  // The level stored in the record.
  virtual std::int32_t GetPlayerLevel() const = 0;
};

}  // namespace game
