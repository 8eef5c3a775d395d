/*
 * Converts bytes to padded Base64 text and back in groups of three bytes to four characters. The
 * decoder looks characters up in a table built at compile time from the encoder's own alphabet, so
 * the two directions agree. TryDecode does all the checking and reports bad text as an empty
 * optional, which Decode turns into a Base64Error; DecodeToString goes through Decode and fails
 * the same way.
 */
#include "engine/services/Base64.h"

#include <array>

namespace engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Negative, so that none of them can be mistaken for a digit value from 0 to 63.
constexpr int kInvalid = -1, kPad = -2, kSpace = -3;

constexpr std::array<int, 256> MakeTable() {
  std::array<int, 256> t{};
  // Zero is the value of 'A', so entries left at zero would make stray characters decode as data.
  for (auto& v : t) v = kInvalid;
  for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = i;
  t['='] = kPad;
  t[' '] = t['\t'] = t['\r'] = t['\n'] = kSpace;
  return t;
}
constexpr auto kTable = MakeTable();

}  // namespace

std::string Base64::Encode(const void* data, std::size_t size) {
  auto* p = static_cast<const std::uint8_t*>(data);
  std::string out;
  out.reserve((size + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    std::uint32_t v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // One byte over gives two digits and two pads: 'M' (77) splits into 19 and 16, written "TQ==".
  if (size - i == 1) {
    std::uint32_t v = p[i] << 16;
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (size - i == 2) {
    std::uint32_t v = (p[i] << 16) | (p[i + 1] << 8);
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> Base64::TryDecode(std::string_view text) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  int group[4];
  int filled = 0, padding = 0;
  for (char ch : text) {
    // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
    int v = kTable[static_cast<unsigned char>(ch)];
    if (v == kSpace) continue;
    if (v == kInvalid) return std::nullopt;
    if (v == kPad) {
      // Padding only in the third or fourth place of the last group.
      if (filled < 2) return std::nullopt;
      ++padding;
      group[filled++] = 0;
    } else {
      if (padding > 0) return std::nullopt;  // data after padding
      group[filled++] = v;
    }
    if (filled == 4) {
      if (padding > 2) return std::nullopt;
      std::uint32_t bits = (group[0] << 18) | (group[1] << 12) | (group[2] << 6) | group[3];
      out.push_back(static_cast<std::uint8_t>(bits >> 16));
      // Each pad drops one output byte: "TWE=" has one, so it gives the two bytes "Ma".
      if (padding < 2) out.push_back(static_cast<std::uint8_t>(bits >> 8));
      if (padding < 1) out.push_back(static_cast<std::uint8_t>(bits));
      filled = 0;
      // From here a digit fails the padding test and another '=' fails the position test, while
      // spaces still pass.
      if (padding > 0) padding = 3;  // nothing may follow a padded group
    }
  }
  // An unfinished group such as "TWE" is refused, but empty text decodes to an empty vector.
  if (filled != 0) return std::nullopt;
  return out;
}

std::vector<std::uint8_t> Base64::Decode(std::string_view text) {
  auto decoded = TryDecode(text);
  if (!decoded) throw Base64Error("The input is not a valid Base64 text");
  return std::move(*decoded);
}

std::string Base64::DecodeToString(std::string_view text) {
  auto bytes = Decode(text);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace engine
