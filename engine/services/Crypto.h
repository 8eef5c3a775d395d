#pragma once
// Ciphers, digests and secure random bytes (OpenSSL underneath).
//
// Error style: failures raise engine::CryptoError with a CryptoFailure kind, so a caller can tell
// enciphered bytes of the wrong length from bytes that fail the padding check.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/VectorAes.h"

namespace engine {

using Bytes = std::vector<std::uint8_t>;

enum class CryptoFailure {
  BadKey = 0,      // key or vector of the wrong size
  BadLength = 1,   // enciphered input empty or not a whole number of blocks
  BadPadding = 2,  // the final block does not end in valid padding (wrong key, vector or data)
  Internal = 3,    // the library failed
};

class CryptoError : public std::runtime_error {
 public:
  CryptoError(CryptoFailure kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  CryptoFailure kind() const { return kind_; }

 private:
  CryptoFailure kind_;
};

// AES-256 in CBC mode with PKCS#7 padding under one 32-byte key and 16-byte vector. The key
// material is wiped when the object goes. Each direction keeps one context set up with the key
// between calls; a call that finds it in use by another thread sets up its own. Where the
// processor has the vector AES instructions, deciphering runs on them (engine/services/VectorAes.h)
// up to the last block, which the library deciphers and unpads.
class Aes256Cbc {
 public:
  static constexpr std::size_t kKeySize = 32;
  static constexpr std::size_t kBlockSize = 16;

  Aes256Cbc(const std::uint8_t* key, std::size_t keySize, const std::uint8_t* iv, std::size_t ivSize);
  Aes256Cbc(const Bytes& key, const Bytes& iv) : Aes256Cbc(key.data(), key.size(), iv.data(), iv.size()) {}
  ~Aes256Cbc();
  Aes256Cbc(const Aes256Cbc&) = delete;
  Aes256Cbc& operator=(const Aes256Cbc&) = delete;

  // n plain bytes give 16 x (floor(n / 16) + 1) enciphered bytes.
  Bytes Encrypt(const std::uint8_t* data, std::size_t size) const;
  Bytes Encrypt(const Bytes& plain) const { return Encrypt(plain.data(), plain.size()); }
  Bytes Encrypt(std::string_view plain) const;
  // Encrypt that hands the enciphered bytes over a part at a time instead of keeping them, so the
  // caller can turn each part into its final form while it is in the first-level cache:
  // `deliver(part, offset, length)` gets bytes [offset, offset + length) of the Encrypt result,
  // every part but the last kEncipherPartSize long. Returns the enciphered length.
  using PartDeliver = std::function<void(const std::uint8_t* part, std::size_t offset, std::size_t length)>;
  std::size_t EncryptParts(const std::uint8_t* data, std::size_t size, const PartDeliver& deliver) const;
  static constexpr std::size_t kEncipherPartSize = 4 * 1024;
  Bytes Decrypt(const std::uint8_t* data, std::size_t size) const;
  Bytes Decrypt(const Bytes& enciphered) const { return Decrypt(enciphered.data(), enciphered.size()); }
  // Decrypt with the plain bytes as they are in a text (not checked as UTF-8), without a copy.
  std::string DecryptText(const std::uint8_t* data, std::size_t size) const;
  // Decrypt over the enciphered bytes themselves; returns the plain length (the plain bytes come
  // first; what follows them is not part of the result). Same failures as Decrypt.
  std::size_t DecryptInPlace(std::uint8_t* data, std::size_t size) const;
  // Decrypt of `size` enciphered bytes that the caller makes a part at a time, each just before it
  // is deciphered, so that a long input passes through the cache once: `fill(part, offset, length)`
  // writes the enciphered bytes [offset, offset + length) to `part`, the plain bytes go to `plain`
  // (room for `size`), and `deciphered(n)` says after each part that the first n of them are final
  // (the last block waits for its padding). Returns the plain length. Same failures as Decrypt,
  // and what `fill` raises; after a failure the plain bytes written are wiped.
  using PartFill = std::function<void(std::uint8_t* part, std::size_t offset, std::size_t length)>;
  std::size_t DecryptParts(std::size_t size, std::uint8_t* plain, const PartFill& fill,
                           const std::function<void(std::size_t)>& deciphered) const;
  static constexpr std::size_t kPartSize = 64 * 1024;  // a part and its plain bytes stay in the first-level cache

 private:
  std::array<std::uint8_t, kKeySize> key_{};
  std::array<std::uint8_t, kBlockSize> iv_{};
  std::array<std::uint8_t, vector_aes::kRoundKeysSize> decipherRounds_{};
  bool vectorRounds_ = false;  // decipherRounds_ is made
  // Whether this call deciphers on the vector instructions.
  bool VectorDecipher() const { return vectorRounds_ && vector_aes::Usable(); }
  // Deciphers `size` bytes from `data` into `plain` (room for size + one block; `plain` may be
  // `data` itself); returns the plain length.
  std::size_t DecryptInto(const std::uint8_t* data, std::size_t size, std::uint8_t* plain) const;
  template <class Buffer>
  Buffer DecryptTo(const std::uint8_t* data, std::size_t size) const;
  struct KeptContexts;
  std::unique_ptr<KeptContexts> kept_;
};

struct Sha256 {
  static std::array<std::uint8_t, 32> Digest(const void* data, std::size_t size);
  static std::array<std::uint8_t, 32> Digest(std::string_view bytes) { return Digest(bytes.data(), bytes.size()); }
  static std::array<std::uint8_t, 32> Digest(const Bytes& bytes) { return Digest(bytes.data(), bytes.size()); }
  static std::string Hex(std::string_view bytes);  // 64 lower-case digits
  static std::string Hex(const Bytes& bytes);
};

struct Md5 {
  static std::array<std::uint8_t, 16> Digest(const void* data, std::size_t size);
  static std::array<std::uint8_t, 16> Digest(std::string_view bytes) { return Digest(bytes.data(), bytes.size()); }
  static std::array<std::uint8_t, 16> Digest(const Bytes& bytes) { return Digest(bytes.data(), bytes.size()); }
  static std::string Hex(std::string_view bytes);  // 32 lower-case digits
  static std::string Hex(const Bytes& bytes);
};

// Bytes from the operating system's cryptographic generator (never seeded by the game).
struct SecureRandom {
  static Bytes Generate(std::size_t count);
  static void Fill(void* data, std::size_t size);
};

// Two lower-case hexadecimal digits per byte, in order.
std::string ToHex(const void* data, std::size_t size);
template <std::size_t N>
std::string ToHex(const std::array<std::uint8_t, N>& bytes) {
  return ToHex(bytes.data(), N);
}
inline std::string ToHex(const Bytes& bytes) { return ToHex(bytes.data(), bytes.size()); }

}  // namespace engine
