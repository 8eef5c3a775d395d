// Stored texts from outside (save files, cloud copies) meet the fast paths first: the digit parse
// that takes 32 blocks at a time, the UTF-8 checks that skip ASCII sixteen bytes at a time and the
// content check that walks eight bytes at a time. Each must answer exactly as the plain reading
// does: one block, one code point, one UTF-16 unit after the other.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/Utf.h"
#include "foundation/CustomUtils.h"
#include "foundation/tests/ContentCheckReference.h"
#include "session/EncryptionUtils.h"

namespace {

// The digit parse one block at a time: the bytes, or the error message.
std::string ParseBlockByBlock(const std::string& text, game::Bytes& out) {
  if (text.empty()) return "Invalid string value in StrToByteArray";
  if (text.size() % 3 != 0) return "Digit text length is not a multiple of three";
  for (std::size_t i = 0; i < text.size(); i += 3) {
    int value = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      const char c = text[i + k];
      if (c < '0' || c > '9') return "Digit text holds a character that is not a digit";
      value = value * 10 + (c - '0');
    }
    if (value > 255) return "Digit text holds a value above 255";
    out.push_back(static_cast<std::uint8_t>(value));
  }
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  // Mostly digits, so that whole groups parse and a stray character lands anywhere.
  std::string digits = text;
  for (char& c : digits)
    if (static_cast<unsigned char>(c) % 16 != 0) c = static_cast<char>('0' + static_cast<unsigned char>(c) % 10);
  for (const std::string* candidate : {&text, static_cast<const std::string*>(&digits)}) {
    game::Bytes expected;
    const std::string expectedError = ParseBlockByBlock(*candidate, expected);
    try {
      const std::optional<game::Bytes> parsed = game::EncryptionUtils::StrToByteArrayOld(*candidate);
      if (!expectedError.empty() || parsed != expected) std::abort();
      if (game::EncryptionUtils::ByteArrToStringOld(*parsed) != *candidate) std::abort();
    } catch (const game::DigitTextError& e) {
      if (expectedError != e.what()) std::abort();
    }
  }

  std::u16string units;
  std::string sanitized;
  bool valid = true;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    const char32_t cp = engine::DecodeUtf8(text, pos);
    if (cp == engine::kReplacementCharacter && text.compare(start, pos - start, "\xEF\xBF\xBD") != 0) valid = false;
    engine::AppendUtf16(units, cp);
    engine::AppendUtf8(sanitized, cp);
  }
  if (engine::Utf8ToUtf16(text) != units || engine::Utf16Length(text) != units.size()) std::abort();
  if (engine::IsValidUtf8(text) != valid || engine::SanitizeUtf8(text) != sanitized) std::abort();
  if (game::EncryptionUtils::GetString(game::Bytes(text.begin(), text.end())) != sanitized) std::abort();
  if (game::CustomUtils::IsByteContentValid(text) != content_check::ValidUnitByUnit(text)) std::abort();
  return 0;
}
