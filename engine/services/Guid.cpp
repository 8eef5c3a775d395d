#include "engine/services/Guid.h"

#include "engine/services/Crypto.h"

namespace engine {

Guid Guid::NewGuid() {
  Guid g;
  SecureRandom::Fill(g.bytes.data(), g.bytes.size());
  g.bytes[6] = static_cast<std::uint8_t>((g.bytes[6] & 0x0F) | 0x40);  // version 4
  g.bytes[8] = static_cast<std::uint8_t>((g.bytes[8] & 0x3F) | 0x80);  // variant 10xx
  return g;
}

std::string Guid::ToCompactString() const { return ToHex(bytes); }

std::string Guid::ToString() const {
  std::string hex = ToCompactString();
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
         hex.substr(20);
}

}  // namespace engine
