/*
 * Turns the three build settings into checked cipher inputs and runs the save cipher and the shift
 * cipher with them. Bad settings raise CipherSettingError while the object is being built, so an
 * instance made from the settings has a key, vector and shift of the right form. The shift methods
 * all pass through CaesarCipher, with the stored shift to encipher and its negative to decipher.
 * Absent text stays absent throughout them, and the byte forms add a UTF-8 step outside the shift.
 */
#include "session/EncryptionUtils.h"

#include <algorithm>
#include <cctype>

#include "engine/services/Utf.h"
#include "foundation/BuildSettings.h"

namespace game {
namespace {

// The messages name the setting and where its value came from, never the value: these are secrets.
[[noreturn]] void RefuseSetting(const std::string& name, const std::string& problem) {
  const std::string source = BuildSettings::SourceOf(name);
  throw CipherSettingError(name, "build setting \"" + name + "\" " + problem + " (set in " + source + ")");
}

// A missing setting has no source to name, so the message tells where it can be set. One that is
// present but empty passes here and is refused by the caller's own check.
std::string RequiredSetting(const std::string& name) {
  auto text = BuildSettings::Get(name);
  if (text) return *text;
  const std::string file = BuildSettings::FilePath();
  throw CipherSettingError(name, "build setting \"" + name + "\" is missing: set it in " + file +
                                     (BuildSettings::FileFound() ? "" : " (not found)") + " or in the environment variable " +
                                     BuildSettings::EnvironmentName(name));
}

// The size is in bytes, so 32 asks for 64 digits. Either letter case is accepted.
Bytes HexSetting(const std::string& name, std::size_t size) {
  const std::string text = RequiredSetting(name);
  const std::string digits = std::to_string(size * 2) + " hexadecimal digits";
  // The exact length is checked first, which keeps the paired reads below inside the text.
  if (text.size() != size * 2) RefuseSetting(name, "must be " + digits + " long");
  auto digit = [&](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    RefuseSetting(name, "must be " + digits + " and holds another character");
  };
  Bytes out(size);
  // Two digits make one byte, the high half first: "1f" becomes 1 * 16 + 15 = 31.
  for (std::size_t i = 0; i < size; ++i)
    out[i] = static_cast<std::uint8_t>(digit(text[2 * i]) * 16 + digit(text[2 * i + 1]));
  return out;
}

int ShiftSetting() {
  const std::string name = "pref_shift";
  const std::string text = RequiredSetting(name);
  const char* range = "must be a whole number from -65535 to 65535 other than 0";
  std::size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(text, &used);
  } catch (const std::logic_error&) {  // not a number, or beyond int
    RefuseSetting(name, range);
  }
  // Comparing the count of characters used refuses trailing text: "12x" parses as 12 but uses 2 of
  // 3 characters. The limits match those of CaesarCipher, so a bad shift is reported here and not
  // at the first use.
  if (used != text.size() || value == 0 || value < -65535 || value > 65535) RefuseSetting(name, range);
  return value;
}

// White space in the Unicode sense: the ASCII controls and space, NEL, and the space, line and
// paragraph separators.
bool IsWhiteSpace(char16_t c) {
  return c == u' ' || (c >= u'\t' && c <= u'\r') || c == 0x0085 || c == 0x00A0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// True for an empty string as well.
bool IsBlank(const std::u16string& s) { return std::all_of(s.begin(), s.end(), IsWhiteSpace); }

}  // namespace

EncryptionUtils::EncryptionUtils()
    : EncryptionUtils(HexSetting("save_cipher_key", 32), HexSetting("save_cipher_vector", 16), ShiftSetting()) {}

// The values are thrown away; only the exceptions matter. With several bad settings, the first in
// this order is the one reported.
void EncryptionUtils::CheckSettings() {
  HexSetting("save_cipher_key", 32);
  HexSetting("save_cipher_vector", 16);
  ShiftSetting();
}

// The shift is not checked here; CaesarCipher refuses a bad one each time it is used.
EncryptionUtils::EncryptionUtils(const Bytes& key, const Bytes& vector, int shift)
    : cipher_(std::make_unique<engine::Aes256Cbc>(key, vector)), qfk(shift), key_(key), vector_(vector) {}

// Padding always adds at least one byte, so an empty text gives 16 bytes and a text of 16 bytes
// gives 32.
Bytes EncryptionUtils::EncryptOld(const std::string& textValue) const { return cipher_->Encrypt(textValue); }

std::string EncryptionUtils::DecryptOld(const Bytes& encryptedValue) const {
  // GetString of the plain bytes, deciphered straight into the text and checked in place.
  std::string text = cipher_->DecryptText(encryptedValue.data(), encryptedValue.size());
  engine::MakeValidUtf8(text);
  return text;
}

std::optional<std::u16string> EncryptionUtils::CaesarCipher(const std::optional<std::u16string>& inputString,
                                                            int shiftOrUnshift) {
  // Comes before the shift checks, so an absent text gives none even with a bad shift.
  if (!inputString) return std::nullopt;
  if (shiftOrUnshift == 0) throw ArgumentError("Must not be zero.", "shiftOrUnshift");
  if (shiftOrUnshift < -65535 || shiftOrUnshift > 65535) throw ArgumentError("Out of range.", "shiftOrUnshift");
  std::u16string out(inputString->size(), u'\0');
  // Adding 65536 keeps the sum from going negative, where % would give a negative remainder. Code
  // 65 with shift -70 becomes 65531, and shift 70 brings it back: 131137 % 65536 = 65.
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<char16_t>((static_cast<int>((*inputString)[i]) + shiftOrUnshift + 65536) % 65536);
  return out;
}

std::optional<std::u16string> EncryptionUtils::CaesarEncrypt(const std::optional<std::u16string>& inputString) const {
  return CaesarCipher(inputString, qfk);
}

std::optional<std::u16string> EncryptionUtils::CaesarDecrypt(const std::optional<std::u16string>& inputString) const {
  return CaesarCipher(inputString, -qfk);
}

std::string EncryptionUtils::GetString(const Bytes& value) {
  return engine::SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(value.data()), value.size()));
}

// Blank text is shifted like any other here, whereas EncryptIOS gives none for it.
std::optional<std::u16string> EncryptionUtils::EncryptIOSToString(
    const std::optional<std::u16string>& textValue) const {
  return CaesarCipher(textValue, qfk);
}

std::optional<Bytes> EncryptionUtils::EncryptIOS(const std::optional<std::u16string>& textValue) const {
  if (!textValue || IsBlank(*textValue)) return std::nullopt;
  // The text is known to be present, so CaesarCipher returns a value and it can be read directly.
  std::string utf8 = engine::Utf16ToUtf8(*CaesarCipher(textValue, qfk));
  return Bytes(utf8.begin(), utf8.end());
}

std::optional<std::u16string> EncryptionUtils::DecryptIOS(const std::optional<std::u16string>& encryptedValue) const {
  if (!encryptedValue || IsBlank(*encryptedValue)) return std::nullopt;
  return CaesarCipher(encryptedValue, -qfk);
}

// Undoes EncryptIOS in reverse order: the bytes are decoded to UTF-16 first and then shifted back,
// since the shift works on UTF-16 units and not on bytes.
std::optional<std::u16string> EncryptionUtils::DecryptIOS(const std::optional<Bytes>& encryptedValue) const {
  if (!encryptedValue || encryptedValue->empty()) return std::nullopt;
  std::u16string text = engine::Utf8ToUtf16(GetString(*encryptedValue));
  if (IsBlank(text)) return std::nullopt;
  return CaesarCipher(text, -qfk);
}

}  // namespace game
