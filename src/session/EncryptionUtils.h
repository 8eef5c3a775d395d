#pragma once
// The game's two ciphers and the text forms of their output. The save cipher (AES-256-CBC with
// PKCS#7 under the build's key and vector) is deterministic, so the same text always gives the
// same digit text; the preference store relies on that to find entries of the older form. The
// shift cipher moves every UTF-16 code unit by a fixed amount modulo 65536.
// Key, vector and shift are build settings ("save_cipher_key", "save_cipher_vector",
// "pref_shift"), never logged. One instance serves the game; calls must not overlap.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Crypto.h"

namespace game {

using Bytes = std::vector<std::uint8_t>;

// A bad argument of the shift cipher; `what()` is the message ("Must not be zero.").
class ArgumentError : public std::invalid_argument {
 public:
  ArgumentError(const std::string& message, std::string paramName)
      : std::invalid_argument(message), paramName_(std::move(paramName)) {}
  const std::string& ParamName() const { return paramName_; }

 private:
  std::string paramName_;
};

// A digit text that is not three decimal digits (0..255) per byte.
class DigitTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A cipher setting that is missing or malformed. The message names the setting and where its
// value came from, never the value.
class CipherSettingError : public std::runtime_error {
 public:
  CipherSettingError(std::string setting, const std::string& message)
      : std::runtime_error(message), setting_(std::move(setting)) {}
  const std::string& Setting() const { return setting_; }

 private:
  std::string setting_;
};

class EncryptionUtils {
 public:
  // Reads key, vector and shift from the build settings; raises CipherSettingError when one is
  // missing or malformed.
  EncryptionUtils();
  // Reads the three settings as the constructor does (the app asks before anything is written).
  static void CheckSettings();
  EncryptionUtils(const Bytes& key, const Bytes& vector, int shift);

  // True when `other` was made from the same key, vector and shift: it enciphers every text as
  // this one does.
  bool SameCipherAs(const EncryptionUtils& other) const {
    return qfk == other.qfk && key_ == other.key_ && vector_ == other.vector_;
  }
  // A cipher of the same settings, for a holder that outlives this one.
  EncryptionUtils Copy() const { return EncryptionUtils(key_, vector_, qfk); }

  Bytes Encrypt(const std::string& textValue) const { return EncryptOld(textValue); }
  std::string Decrypt(const Bytes& encryptedValue) const { return DecryptOld(encryptedValue); }
  std::string EncryptToString(const std::string& textValue) const { return EncryptToDigitText(textValue).text; }
  struct DigitCipherText {
    std::string text;
    // The enciphered bytes hold a uniform block (HasUniformBlock): without one the digit text
    // cannot hold 32 equal triplets in a row.
    bool uniformBlock = false;
  };
  // EncryptToString made a part at a time: each enciphered part becomes digits while it is in the
  // cache, and no enciphered copy of the whole text is kept.
  DigitCipherText EncryptToDigitText(std::string_view textValue) const;
  // Whether one of the 16-byte blocks at multiples of 16 from `bytes` is a single value repeated
  // (32 equal bytes in a row always fill one).
  static bool HasUniformBlock(const std::uint8_t* bytes, std::size_t size);
  std::string DecryptString(const std::string& encryptedString) const;

  Bytes EncryptOld(const std::string& textValue) const;
  std::string DecryptOld(const Bytes& encryptedValue) const;
  static std::string ByteArrToStringOld(const Bytes& byteArr);
  // None for an absent text; raises DigitTextError for an empty or malformed one.
  static std::optional<Bytes> StrToByteArrayOld(std::optional<std::string_view> str);

  std::optional<std::u16string> CaesarEncrypt(const std::optional<std::u16string>& inputString) const;
  std::optional<std::u16string> CaesarDecrypt(const std::optional<std::u16string>& inputString) const;
  static std::optional<std::u16string> CaesarCipher(const std::optional<std::u16string>& inputString,
                                                    int shiftOrUnshift);

  // UTF-8 decoding; invalid sequences become U+FFFD.
  static std::string GetString(const Bytes& value);

  std::optional<std::u16string> EncryptIOSToString(const std::optional<std::u16string>& textValue) const;
  std::optional<Bytes> EncryptIOS(const std::optional<std::u16string>& textValue) const;
  std::optional<std::u16string> DecryptIOS(const std::optional<std::u16string>& encryptedValue) const;
  std::optional<std::u16string> DecryptIOS(const std::optional<Bytes>& encryptedValue) const;

 private:
  std::unique_ptr<engine::Aes256Cbc> cipher_;
  int qfk = 0;
  Bytes key_, vector_;  // as given, for SameCipherAs and Copy
};

}  // namespace game
