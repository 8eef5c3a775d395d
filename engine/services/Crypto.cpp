#include "engine/services/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>

namespace engine {
namespace {

[[noreturn]] void Internal(const char* what) {
  unsigned long code = ERR_get_error();
  char text[256] = "unknown error";
  if (code != 0) ERR_error_string_n(code, text, sizeof text);
  ERR_clear_error();
  throw CryptoError(CryptoFailure::Internal, std::string(what) + ": " + text);
}

// The cipher fetched from the provider once: EVP_aes_256_cbc() makes every set-up fetch it again
// (a locked name look-up), which showed as a large share of enciphering a save. The handle is
// immutable and shared by every thread.
const EVP_CIPHER* Cipher() {
  static EVP_CIPHER* const fetched = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
  return fetched ? fetched : EVP_aes_256_cbc();
}

// A context that keeps its key schedule between calls. A full set-up (allocations, provider
// look-ups, key expansion) on a cold cache cost a tenth of building a save; giving a set-up
// context only the vector again restarts the chain and the padding state from scratch.
struct KeptContext {
  EVP_CIPHER_CTX* ctx = nullptr;
  bool keyed = false;  // set up with the key and the cipher
  std::atomic_flag busy;
  ~KeptContext() { EVP_CIPHER_CTX_free(ctx); }  // wipes the key schedule
};

// One call's context: the kept one when no other call holds it, else one of its own.
class CallContext {
 public:
  CallContext(KeptContext& kept, const std::uint8_t* key, const std::uint8_t* iv, int encrypt) {
    if (!kept.busy.test_and_set(std::memory_order_acquire)) {
      kept_ = &kept;
      if (!kept.ctx) kept.ctx = EVP_CIPHER_CTX_new();
      ctx = kept.ctx;
      if (ctx && kept.keyed && EVP_CipherInit_ex(ctx, nullptr, nullptr, nullptr, iv, encrypt) == 1) return;
      kept.keyed = false;
    } else {
      ctx = own_ = EVP_CIPHER_CTX_new();
    }
    if (!ctx || EVP_CipherInit_ex(ctx, Cipher(), nullptr, key, iv, encrypt) != 1) {
      Release();
      Internal("Cipher set-up failed");
    }
    if (kept_) kept_->keyed = true;
  }
  ~CallContext() { Release(); }
  CallContext(const CallContext&) = delete;
  CallContext& operator=(const CallContext&) = delete;

  EVP_CIPHER_CTX* ctx = nullptr;

 private:
  void Release() {
    if (kept_) kept_->busy.clear(std::memory_order_release);
    EVP_CIPHER_CTX_free(own_);
    kept_ = nullptr;
    own_ = nullptr;
  }
  KeptContext* kept_ = nullptr;
  EVP_CIPHER_CTX* own_ = nullptr;
};

int ChunkSize(std::size_t size) {
  if (size > static_cast<std::size_t>(std::numeric_limits<int>::max() - 32))
    throw CryptoError(CryptoFailure::Internal, "Input too large for one cipher call");
  return static_cast<int>(size);
}

template <std::size_t N>
std::array<std::uint8_t, N> Digest(const EVP_MD* md, const void* data, std::size_t size) {
  std::array<std::uint8_t, N> out{};
  unsigned int length = 0;
  if (EVP_Digest(data, size, out.data(), &length, md, nullptr) != 1 || length != N) Internal("Digest failed");
  return out;
}

}  // namespace

struct Aes256Cbc::KeptContexts {
  KeptContext encrypt, decrypt;
};

Aes256Cbc::Aes256Cbc(const std::uint8_t* key, std::size_t keySize, const std::uint8_t* iv, std::size_t ivSize) {
  if (keySize != kKeySize || ivSize != kBlockSize)
    throw CryptoError(CryptoFailure::BadKey, "AES-256-CBC needs a 32-byte key and a 16-byte vector");
  std::copy(key, key + kKeySize, key_.begin());
  std::copy(iv, iv + kBlockSize, iv_.begin());
  // The library is set up before this object is complete, so that its exit handler runs after
  // the destructor of a cipher kept in a static (which frees the kept contexts).
  Cipher();
  kept_ = std::make_unique<KeptContexts>();
  if (vector_aes::Offered()) {
    vector_aes::MakeDecipherKeys(key_.data(), decipherRounds_.data());
    vectorRounds_ = true;
  }
}

Aes256Cbc::~Aes256Cbc() {
  OPENSSL_cleanse(key_.data(), key_.size());
  OPENSSL_cleanse(iv_.data(), iv_.size());
  OPENSSL_cleanse(decipherRounds_.data(), decipherRounds_.size());
}

Bytes Aes256Cbc::Encrypt(std::string_view plain) const {
  return Encrypt(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size());
}

Bytes Aes256Cbc::Encrypt(const std::uint8_t* data, std::size_t size) const {
  CallContext c(kept_->encrypt, key_.data(), iv_.data(), 1);
  Bytes out(size + kBlockSize);
  int written = 0, final = 0;
  if (EVP_EncryptUpdate(c.ctx, out.data(), &written, data, ChunkSize(size)) != 1) Internal("Encryption failed");
  if (EVP_EncryptFinal_ex(c.ctx, out.data() + written, &final) != 1) Internal("Encryption failed");
  out.resize(static_cast<std::size_t>(written + final));
  return out;
}

std::size_t Aes256Cbc::EncryptParts(const std::uint8_t* data, std::size_t size, const PartDeliver& deliver) const {
  ChunkSize(size);
  CallContext c(kept_->encrypt, key_.data(), iv_.data(), 1);
  // Room for a part and the padding block the final call adds.
  alignas(64) std::uint8_t part[kEncipherPartSize + kBlockSize];
  std::size_t done = 0, delivered = 0;
  while (size - done > kEncipherPartSize) {
    int written = 0;
    if (EVP_EncryptUpdate(c.ctx, part, &written, data + done, static_cast<int>(kEncipherPartSize)) != 1)
      Internal("Encryption failed");
    done += kEncipherPartSize;
    deliver(part, delivered, static_cast<std::size_t>(written));
    delivered += static_cast<std::size_t>(written);
  }
  int written = 0, final = 0;
  if (EVP_EncryptUpdate(c.ctx, part, &written, data + done, static_cast<int>(size - done)) != 1 ||
      EVP_EncryptFinal_ex(c.ctx, part + written, &final) != 1)
    Internal("Encryption failed");
  const auto last = static_cast<std::size_t>(written + final);
  deliver(part, delivered, last);
  return delivered + last;
}

namespace {

void CheckDecipherLength(std::size_t size) {
  if (size == 0 || size % Aes256Cbc::kBlockSize != 0)
    throw CryptoError(CryptoFailure::BadLength,
                      "Enciphered data must be a non-empty multiple of 16 bytes, got " + std::to_string(size));
}

[[noreturn]] void BadPadding() {
  ERR_clear_error();
  throw CryptoError(CryptoFailure::BadPadding, "Padding is invalid and cannot be removed");
}

// Deciphers `size` bytes from `data` into `plain` (room for size + one block; `plain` may be
// `data` itself) through the library alone; returns the plain length.
std::size_t DecryptInto(KeptContext& kept, const std::uint8_t* key, const std::uint8_t* iv, const std::uint8_t* data,
                        std::size_t size, std::uint8_t* plain) {
  CallContext c(kept, key, iv, 0);
  int written = 0, final = 0;
  if (EVP_DecryptUpdate(c.ctx, plain, &written, data, ChunkSize(size)) != 1) Internal("Decryption failed");
  if (EVP_DecryptFinal_ex(c.ctx, plain + written, &final) != 1) {
    OPENSSL_cleanse(plain, static_cast<std::size_t>(written));
    BadPadding();
  }
  return static_cast<std::size_t>(written + final);
}

// The last enciphered block `block` through the library, which checks and removes its padding;
// `chain` is the block before it. Writes up to 16 plain bytes to `plain`; returns how many.
std::size_t DecryptLastBlock(KeptContext& kept, const std::uint8_t* key, const std::uint8_t* chain,
                             const std::uint8_t* block, std::uint8_t* plain) {
  return DecryptInto(kept, key, chain, block, Aes256Cbc::kBlockSize, plain);
}

}  // namespace

std::size_t Aes256Cbc::DecryptInto(const std::uint8_t* data, std::size_t size, std::uint8_t* plain) const {
  CheckDecipherLength(size);
  if (!VectorDecipher()) return engine::DecryptInto(kept_->decrypt, key_.data(), iv_.data(), data, size, plain);
  // The last block and the one before it are kept aside first: `plain` may be `data`.
  const std::size_t bulk = size - kBlockSize;
  alignas(16) std::uint8_t tail[2 * kBlockSize];
  std::memcpy(tail, bulk > 0 ? data + bulk - kBlockSize : iv_.data(), kBlockSize);
  std::memcpy(tail + kBlockSize, data + bulk, kBlockSize);
  vector_aes::DecryptBlocks(decipherRounds_.data(), iv_.data(), data, bulk, plain);
  try {
    return bulk + DecryptLastBlock(kept_->decrypt, key_.data(), tail, tail + kBlockSize, plain + bulk);
  } catch (...) {
    OPENSSL_cleanse(plain, bulk);
    throw;
  }
}

// Decrypt into a buffer of the output type (bytes or text), sized once and cut to the plain length.
template <class Buffer>
Buffer Aes256Cbc::DecryptTo(const std::uint8_t* data, std::size_t size) const {
  Buffer out(size + kBlockSize, 0);
  try {
    out.resize(DecryptInto(data, size, reinterpret_cast<std::uint8_t*>(out.data())));
  } catch (const CryptoError&) {
    OPENSSL_cleanse(out.data(), out.size());
    throw;
  }
  return out;
}

Bytes Aes256Cbc::Decrypt(const std::uint8_t* data, std::size_t size) const { return DecryptTo<Bytes>(data, size); }

std::string Aes256Cbc::DecryptText(const std::uint8_t* data, std::size_t size) const {
  return DecryptTo<std::string>(data, size);
}

std::size_t Aes256Cbc::DecryptInPlace(std::uint8_t* data, std::size_t size) const {
  return DecryptInto(data, size, data);
}

std::size_t Aes256Cbc::DecryptParts(std::size_t size, std::uint8_t* plain, const PartFill& fill,
                                    const std::function<void(std::size_t)>& deciphered) const {
  CheckDecipherLength(size);
  ChunkSize(size);
  alignas(64) std::uint8_t part[kPartSize];
  std::size_t written = 0;
  try {
    if (VectorDecipher()) {
      alignas(16) std::uint8_t chain[kBlockSize];
      std::memcpy(chain, iv_.data(), kBlockSize);
      for (std::size_t offset = 0;; offset += kPartSize) {
        const std::size_t length = std::min(kPartSize, size - offset);
        fill(part, offset, length);
        const bool last = offset + length == size;
        const std::size_t bulk = last ? length - kBlockSize : length;
        vector_aes::DecryptBlocks(decipherRounds_.data(), chain, part, bulk, plain + offset);
        written = offset + bulk;
        deciphered(written);
        if (last) {
          const std::uint8_t* before = bulk > 0 ? part + bulk - kBlockSize : chain;
          return written + DecryptLastBlock(kept_->decrypt, key_.data(), before, part + bulk, plain + written);
        }
        std::memcpy(chain, part + length - kBlockSize, kBlockSize);
      }
    }
    CallContext c(kept_->decrypt, key_.data(), iv_.data(), 0);
    for (std::size_t offset = 0; offset < size; offset += kPartSize) {
      const std::size_t length = std::min(kPartSize, size - offset);
      fill(part, offset, length);
      int out = 0;
      if (EVP_DecryptUpdate(c.ctx, plain + written, &out, part, static_cast<int>(length)) != 1)
        Internal("Decryption failed");
      written += static_cast<std::size_t>(out);
      deciphered(written);
    }
    int final = 0;
    if (EVP_DecryptFinal_ex(c.ctx, plain + written, &final) != 1) BadPadding();
    return written + static_cast<std::size_t>(final);
  } catch (...) {
    OPENSSL_cleanse(plain, written);
    throw;
  }
}

std::array<std::uint8_t, 32> Sha256::Digest(const void* data, std::size_t size) {
  return engine::Digest<32>(EVP_sha256(), data, size);
}
std::string Sha256::Hex(std::string_view bytes) { return ToHex(Digest(bytes)); }
std::string Sha256::Hex(const Bytes& bytes) { return ToHex(Digest(bytes)); }

std::array<std::uint8_t, 16> Md5::Digest(const void* data, std::size_t size) {
  return engine::Digest<16>(EVP_md5(), data, size);
}
std::string Md5::Hex(std::string_view bytes) { return ToHex(Digest(bytes)); }
std::string Md5::Hex(const Bytes& bytes) { return ToHex(Digest(bytes)); }

Bytes SecureRandom::Generate(std::size_t count) {
  Bytes out(count);
  Fill(out.data(), out.size());
  return out;
}

void SecureRandom::Fill(void* data, std::size_t size) {
  auto* p = static_cast<unsigned char*>(data);
  while (size > 0) {
    int chunk = size > 1u << 20 ? 1 << 20 : static_cast<int>(size);
    if (RAND_bytes(p, chunk) != 1) Internal("Random generator failed");
    p += chunk;
    size -= static_cast<std::size_t>(chunk);
  }
}

std::string ToHex(const void* data, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  auto* p = static_cast<const std::uint8_t*>(data);
  std::string out(size * 2, '0');
  for (std::size_t i = 0; i < size; ++i) {
    out[2 * i] = kDigits[p[i] >> 4];
    out[2 * i + 1] = kDigits[p[i] & 15];
  }
  return out;
}

}  // namespace engine
