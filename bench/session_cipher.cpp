// Save cipher on a 200 KB save text: the digit text (three decimal digits per byte) against the
// raw AES-256-CBC bytes of the same text, each way, and the digit conversion alone. The ratio of
// the digit-text and the raw timings is the price of the stored text form.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <string>

#include "session/EncryptionUtils.h"

namespace {

constexpr std::size_t kSaveBytes = 200 * 1024;

// An indented record shaped like a player save, cut to the size.
std::string SaveJson() {
  nlohmann::ordered_json items = nlohmann::ordered_json::array();
  std::string text;
  for (int i = 0; text.size() < kSaveBytes; ++i) {
    items.push_back({{"itemSaveString", "0312000450007" + std::to_string(100000 + i) + "0021Sword_of_the_North"},
                     {"equipped", i % 7 == 0},
                     {"bagIndex", i % 48}});
    if (i % 64 == 63) text = nlohmann::ordered_json({{"playerName", "Mira"}, {"items", items}}).dump(4);
  }
  return text.substr(0, kSaveBytes);
}

game::Bytes Seq(std::uint8_t start, std::size_t n) {
  game::Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(start + 37 * i);
  return b;
}

const game::EncryptionUtils& Cipher() {
  static game::EncryptionUtils cipher(Seq(11, 32), Seq(200, 16), 7919);
  return cipher;
}

// Runs `step` on the save text's prepared input and counts the save text's bytes.
template <class Input, class Step>
void RunOnSave(benchmark::State& state, const Input& input, Step step) {
  for (auto _ : state) benchmark::DoNotOptimize(step(input));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSaveBytes));
}

void BM_DigitTextEncrypt200KB(benchmark::State& state) {
  RunOnSave(state, SaveJson(), [](const std::string& json) { return Cipher().EncryptToString(json); });
}
BENCHMARK(BM_DigitTextEncrypt200KB)->Unit(benchmark::kMicrosecond);

void BM_DigitTextDecrypt200KB(benchmark::State& state) {
  RunOnSave(state, Cipher().EncryptToString(SaveJson()),
            [](const std::string& digits) { return Cipher().DecryptString(digits); });
}
BENCHMARK(BM_DigitTextDecrypt200KB)->Unit(benchmark::kMicrosecond);

void BM_RawAesEncrypt200KB(benchmark::State& state) {
  RunOnSave(state, SaveJson(), [](const std::string& json) { return Cipher().Encrypt(json); });
}
BENCHMARK(BM_RawAesEncrypt200KB)->Unit(benchmark::kMicrosecond);

void BM_RawAesDecrypt200KB(benchmark::State& state) {
  RunOnSave(state, Cipher().Encrypt(SaveJson()), [](const game::Bytes& bytes) { return Cipher().Decrypt(bytes); });
}
BENCHMARK(BM_RawAesDecrypt200KB)->Unit(benchmark::kMicrosecond);

// The digit conversion without the cipher, to show where the digit form's time goes.
void BM_DigitTextOnly200KB(benchmark::State& state) {
  RunOnSave(state, Cipher().Encrypt(SaveJson()), [](const game::Bytes& bytes) {
    return game::EncryptionUtils::StrToByteArrayOld(game::EncryptionUtils::ByteArrToStringOld(bytes));
  });
}
BENCHMARK(BM_DigitTextOnly200KB)->Unit(benchmark::kMicrosecond);

}  // namespace
