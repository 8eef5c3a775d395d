#include "engine/services/VectorAes.h"

#include <openssl/crypto.h>

#include "engine/core/VectorWidth.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ENGINE_VECTOR_AES 1
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace engine::vector_aes {

#ifdef ENGINE_VECTOR_AES

namespace {

#define KEY_SCHEDULE __attribute__((target("aes,sse4.1")))
#define VECTOR_AES __attribute__((target("avx2,aes,vaes")))

// One word of the key schedule: `word` folded with its own shifts, then with the spread `assist`.
KEY_SCHEDULE inline __m128i NextWord(__m128i word, __m128i assist) {
  word = _mm_xor_si128(word, _mm_slli_si128(word, 4));
  word = _mm_xor_si128(word, _mm_slli_si128(word, 4));
  word = _mm_xor_si128(word, _mm_slli_si128(word, 4));
  return _mm_xor_si128(word, assist);
}

// The fifteen encipher round keys of AES-256.
KEY_SCHEDULE void ExpandKey(const std::uint8_t* key, __m128i (&rounds)[15]) {
  __m128i even = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key));
  __m128i odd = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key + 16));
  rounds[0] = even;
  rounds[1] = odd;
  // The round constants must be immediates, hence a macro.
#define AES_KEY_EVEN(i, rcon)                                                               \
  even = NextWord(even, _mm_shuffle_epi32(_mm_aeskeygenassist_si128(odd, rcon), 0xFF)); \
  rounds[i] = even;
#define AES_KEY_PAIR(i, rcon)                                                         \
  AES_KEY_EVEN(i, rcon)                                                               \
  odd = NextWord(odd, _mm_shuffle_epi32(_mm_aeskeygenassist_si128(even, 0), 0xAA)); \
  rounds[i + 1] = odd;
  AES_KEY_PAIR(2, 0x01)
  AES_KEY_PAIR(4, 0x02)
  AES_KEY_PAIR(6, 0x04)
  AES_KEY_PAIR(8, 0x08)
  AES_KEY_PAIR(10, 0x10)
  AES_KEY_PAIR(12, 0x20)
  AES_KEY_EVEN(14, 0x40)
#undef AES_KEY_PAIR
#undef AES_KEY_EVEN
}

// Deciphers 2 W blocks: W vectors of two, their rounds interleaved so that the AES units never
// wait on one block's chain of rounds. `prev` is the enciphered block before `in` and becomes the
// group's last. Every input is read before the first store, so `out` may be `in`.
template <int W>
VECTOR_AES inline void DecryptGroup(const __m256i (&keys)[15], __m128i& prev, const std::uint8_t* in,
                                    std::uint8_t* out) {
  __m256i x[W];
#pragma GCC unroll 8
  for (int j = 0; j < W; ++j)
    x[j] = _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 32 * j)), keys[0]);
#pragma GCC unroll 13
  for (int r = 1; r < 14; ++r) {
#pragma GCC unroll 8
    for (int j = 0; j < W; ++j) x[j] = _mm256_aesdec_epi128(x[j], keys[r]);
  }
#pragma GCC unroll 8
  for (int j = 0; j < W; ++j) x[j] = _mm256_aesdeclast_epi128(x[j], keys[14]);
  // Each plain block is its deciphered block with the enciphered block before it.
  const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  x[0] = _mm256_xor_si256(x[0], _mm256_inserti128_si256(_mm256_castsi128_si256(prev), first, 1));
#pragma GCC unroll 8
  for (int j = 1; j < W; ++j)
    x[j] = _mm256_xor_si256(x[j], _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 32 * j - 16)));
  prev = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 32 * W - 16));
#pragma GCC unroll 8
  for (int j = 0; j < W; ++j) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32 * j), x[j]);
}

}  // namespace

VECTOR_AES void DecryptBlocks(const std::uint8_t* roundKeys, const std::uint8_t* chain, const std::uint8_t* in,
                              std::size_t size, std::uint8_t* out) {
  __m256i keys[15];
  for (int r = 0; r < 15; ++r)
    keys[r] = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(roundKeys + 16 * r)));
  __m128i prev = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chain));
  std::size_t i = 0;
  for (; i + 256 <= size; i += 256) DecryptGroup<8>(keys, prev, in + i, out + i);
  if (i + 128 <= size) DecryptGroup<4>(keys, prev, in + i, out + i), i += 128;
  if (i + 64 <= size) DecryptGroup<2>(keys, prev, in + i, out + i), i += 64;
  if (i + 32 <= size) DecryptGroup<1>(keys, prev, in + i, out + i), i += 32;
  if (i < size) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    __m128i x = _mm_xor_si128(block, _mm256_castsi256_si128(keys[0]));
    for (int r = 1; r < 14; ++r) x = _mm_aesdec_si128(x, _mm256_castsi256_si128(keys[r]));
    x = _mm_aesdeclast_si128(x, _mm256_castsi256_si128(keys[14]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_xor_si128(x, prev));
  }
  OPENSSL_cleanse(keys, sizeof keys);
}

KEY_SCHEDULE void MakeDecipherKeys(const std::uint8_t* key, std::uint8_t* roundKeys) {
  __m128i rounds[15];
  ExpandKey(key, rounds);
  // The equivalent inverse cipher: the rounds in reverse, the inner ones through InvMixColumns.
  auto store = [&](int r, __m128i k) { _mm_storeu_si128(reinterpret_cast<__m128i*>(roundKeys + 16 * r), k); };
  store(0, rounds[14]);
  for (int r = 1; r < 14; ++r) store(r, _mm_aesimc_si128(rounds[14 - r]));
  store(14, rounds[0]);
  OPENSSL_cleanse(rounds, sizeof rounds);
}

// VAES is read from its CPUID bit (leaf 7, subleaf 0, ECX bit 9): not every compiler's
// __builtin_cpu_supports knows the name, and each compiler must choose the same path.
bool VaesOffered() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  return __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) != 0 && (ecx & (1u << 9)) != 0;
}

bool Offered() {
  static const bool offered = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("aes") && VaesOffered();
  return offered;
}

#else

bool Offered() { return false; }
void MakeDecipherKeys(const std::uint8_t*, std::uint8_t*) {}
void DecryptBlocks(const std::uint8_t*, const std::uint8_t*, const std::uint8_t*, std::size_t, std::uint8_t*) {}

#endif

bool Usable() { return Offered() && UsableVectorWidth() != VectorWidth::Scalar; }

}  // namespace engine::vector_aes
