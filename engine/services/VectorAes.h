#pragma once
// AES-256 CBC deciphering of whole blocks with the 32-byte vector AES instructions: two blocks an
// instruction and sixteen in flight. The library's CBC decipher takes one block an instruction,
// which made the AES the larger half of loading a save. Enciphering stays with the library: CBC
// chains it block by block, so wider instructions would not help it. The padding of the last
// block is left to the library too (Aes256Cbc hands it that block alone).
#include <cstddef>
#include <cstdint>

namespace engine::vector_aes {

constexpr std::size_t kRoundKeysSize = 15 * 16;

// The processor has the vector AES instructions (whatever the width cap says).
bool Offered();

// Offered, and the usable vector width (engine/core/VectorWidth.h) is not capped to scalar code.
bool Usable();

// The decipher round keys of a 32-byte key into `roundKeys` (kRoundKeysSize bytes). Only where
// Offered.
void MakeDecipherKeys(const std::uint8_t* key, std::uint8_t* roundKeys);

// Deciphers `size` bytes (a multiple of 16) from `in` into `out`, which may be `in` itself.
// `chain` is the block before `in` in the chain (the vector for the first block); it is read
// before anything is written. Only where Offered.
void DecryptBlocks(const std::uint8_t* roundKeys, const std::uint8_t* chain, const std::uint8_t* in, std::size_t size,
                   std::uint8_t* out);

}  // namespace engine::vector_aes
