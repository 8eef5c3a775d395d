#pragma once
// Standard Base64 (alphabet A-Z a-z 0-9 + /, '=' padding).
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Base64Error : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

struct Base64 {
  static std::string Encode(const void* data, std::size_t size);
  static std::string Encode(const std::vector<std::uint8_t>& bytes) { return Encode(bytes.data(), bytes.size()); }
  static std::string Encode(std::string_view bytes) { return Encode(bytes.data(), bytes.size()); }
  // Spaces, tabs and line breaks are ignored. The rest must be whole groups of four characters
  // of the alphabet with at most two '=' closing the last group; anything else raises
  // Base64Error ("The input is not a valid Base64 text").
  static std::vector<std::uint8_t> Decode(std::string_view text);
  static std::optional<std::vector<std::uint8_t>> TryDecode(std::string_view text);
  // The decoded bytes as a string (for UTF-8 text).
  static std::string DecodeToString(std::string_view text);
};

}  // namespace engine
