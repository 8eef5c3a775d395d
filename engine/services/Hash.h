#pragma once
// A 32-bit hash of text: FNV-1a over the text's bytes (UTF-8), offset basis 2166136261, prime
// 16777619. Stable across runs and builds, so it may name things in data (animation parameters).
#include <cstdint>
#include <string_view>

namespace engine {

constexpr std::uint32_t StringHash32(std::string_view text) {
  std::uint32_t hash = 2166136261u;
  for (char ch : text) {
    hash ^= static_cast<std::uint8_t>(ch);
    hash *= 16777619u;
  }
  return hash;
}

// The same value as a signed 32-bit number, for callers that keep ids as int.
constexpr std::int32_t StringHashInt(std::string_view text) { return static_cast<std::int32_t>(StringHash32(text)); }

}  // namespace engine
