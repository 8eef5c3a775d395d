#pragma once
// Random (version 4) identifiers from the secure generator.
#include <array>
#include <cstdint>
#include <string>

namespace engine {

struct Guid {
  std::array<std::uint8_t, 16> bytes{};

  static Guid NewGuid();
  // "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx", lower case, y one of 8, 9, a, b; 36 characters.
  std::string ToString() const;
  // The same 32 digits without hyphens.
  std::string ToCompactString() const;
  // Short forms for the common use.
  static std::string NewText() { return NewGuid().ToString(); }
  static std::string NewCompactText() { return NewGuid().ToCompactString(); }

  bool operator==(const Guid&) const = default;
};

}  // namespace engine
