// Save cipher on a 200 KB UTF-8 save text, each way against bare OpenSSL EVP AES-256-CBC on the
// same bytes under the same key and vector, in alternating rounds of one benchmark:
// - text to digit text (encipher, three decimal digits per byte) against EVP encryption alone;
// - digit text back to text (digit parse, decipher, UTF-8 check) against EVP decryption alone;
//   the game deciphers on the vector AES instructions where the processor has them.
// The raw side reuses its output buffer; the game's side returns fresh texts, as the game uses them.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

#include "SideBySide.h"
#include "engine/services/Json.h"
#include "engine/services/Utf.h"
#include "session/EncryptionUtils.h"

namespace {

constexpr std::size_t kSaveBytes = 200 * 1024;

// An indented record shaped like a player save, cut to the size. Names and some item labels hold
// two-, three- and four-byte UTF-8 characters.
std::string SaveJson() {
  static const char* const kLabels[] = {"Sword_of_the_North", "Épée du Nord", "Klinge der Wölfe", "北の剣",
                                        "Sword_of_the_South", "Axe 🪓 of Dawn", "Bow_of_the_West", "Shield_of_Ages"};
  nlohmann::ordered_json items = nlohmann::ordered_json::array();
  std::string text;
  for (int i = 0; text.size() < kSaveBytes; ++i) {
    items.push_back({{"itemSaveString", "0312000450007" + std::to_string(100000 + i) + "0021"},
                     {"label", kLabels[i % 8]},
                     {"equipped", i % 7 == 0},
                     {"bagIndex", i % 48}});
    if (i % 64 == 63) text = nlohmann::ordered_json({{"playerName", "Mira Þórsdóttir"}, {"items", items}}).dump(4);
  }
  std::size_t cut = kSaveBytes;
  while ((static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters only
  return text.substr(0, cut);
}

game::Bytes Seq(std::uint8_t start, std::size_t n) {
  game::Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(start + 37 * i);
  return b;
}

const game::Bytes& Key() {
  static const game::Bytes key = Seq(11, 32);
  return key;
}
const game::Bytes& Vector() {
  static const game::Bytes vector = Seq(200, 16);
  return vector;
}

const game::EncryptionUtils& Cipher() {
  static game::EncryptionUtils cipher(Key(), Vector(), 7919);
  return cipher;
}

// Bare EVP AES-256-CBC with PKCS#7 into a buffer sized once.
class RawAes {
 public:
  RawAes() : ctx_(EVP_CIPHER_CTX_new()) {
    if (!ctx_) throw std::runtime_error("EVP_CIPHER_CTX_new failed");
  }
  ~RawAes() { EVP_CIPHER_CTX_free(ctx_); }
  RawAes(const RawAes&) = delete;
  RawAes& operator=(const RawAes&) = delete;

  std::size_t Encrypt(const void* data, std::size_t size) { return Run(1, data, size); }
  std::size_t Decrypt(const void* data, std::size_t size) { return Run(0, data, size); }
  const game::Bytes& Out() const { return out_; }

 private:
  std::size_t Run(int encrypt, const void* data, std::size_t size) {
    out_.resize(size + 16);
    int written = 0, final = 0;
    if (EVP_CipherInit_ex(ctx_, EVP_aes_256_cbc(), nullptr, Key().data(), Vector().data(), encrypt) != 1 ||
        EVP_CipherUpdate(ctx_, out_.data(), &written, static_cast<const unsigned char*>(data),
                         static_cast<int>(size)) != 1 ||
        EVP_CipherFinal_ex(ctx_, out_.data() + written, &final) != 1)
      throw std::runtime_error("EVP cipher failed");
    return static_cast<std::size_t>(written + final);
  }

  EVP_CIPHER_CTX* ctx_;
  game::Bytes out_;
};

void BM_DigitTextEncrypt200KBVsRawEvp(benchmark::State& state) {
  const std::string json = SaveJson();
  RawAes raw;
  if (raw.Encrypt(json.data(), json.size()) * 3 != Cipher().EncryptToString(json).size() ||
      game::Bytes(raw.Out().begin(), raw.Out().begin() + static_cast<std::ptrdiff_t>(json.size() / 16 * 16 + 16)) !=
          Cipher().Encrypt(json))
    return state.SkipWithError("the raw side does not encipher the same bytes");
  bench::SideBySide::Compare(
      state, [&] { benchmark::DoNotOptimize(Cipher().EncryptToString(json)); },
      [&] { benchmark::DoNotOptimize(raw.Encrypt(json.data(), json.size())); }, "us", 1.5);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSaveBytes));
}
BENCHMARK(BM_DigitTextEncrypt200KBVsRawEvp)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_DigitTextDecrypt200KBVsRawEvp(benchmark::State& state) {
  const std::string json = SaveJson();
  const std::string digits = Cipher().EncryptToString(json);
  const game::Bytes enciphered = Cipher().Encrypt(json);
  RawAes raw;
  if (Cipher().DecryptString(digits) != json || raw.Decrypt(enciphered.data(), enciphered.size()) != json.size())
    return state.SkipWithError("the two sides do not decipher the same text");
  bench::SideBySide::Compare(
      state, [&] { benchmark::DoNotOptimize(Cipher().DecryptString(digits)); },
      [&] { benchmark::DoNotOptimize(raw.Decrypt(enciphered.data(), enciphered.size())); }, "us", 2.0);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSaveBytes));
}
BENCHMARK(BM_DigitTextDecrypt200KBVsRawEvp)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The digit conversion without the cipher, each way, to show where the digit form's time goes.
void BM_DigitTextFormat200KB(benchmark::State& state) {
  const game::Bytes enciphered = Cipher().Encrypt(SaveJson());
  for (auto _ : state) benchmark::DoNotOptimize(game::EncryptionUtils::ByteArrToStringOld(enciphered));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSaveBytes));
}
BENCHMARK(BM_DigitTextFormat200KB)->Unit(benchmark::kMicrosecond);

void BM_DigitTextParse200KB(benchmark::State& state) {
  const std::string digits = Cipher().EncryptToString(SaveJson());
  for (auto _ : state) benchmark::DoNotOptimize(game::EncryptionUtils::StrToByteArrayOld(digits));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSaveBytes));
}
BENCHMARK(BM_DigitTextParse200KB)->Unit(benchmark::kMicrosecond);

// The UTF-8 check of the deciphered text alone (GetString adds the copy into its result).
void BM_Utf8Check200KB(benchmark::State& state) {
  const std::string json = SaveJson();
  for (auto _ : state) benchmark::DoNotOptimize(engine::IsValidUtf8(json));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSaveBytes));
}
BENCHMARK(BM_Utf8Check200KB)->Unit(benchmark::kMicrosecond);

}  // namespace
