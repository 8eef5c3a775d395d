#pragma once
// The widest vector instructions that the text conversions and the cipher may use. It is what
// the processor offers, or less where a test caps it, so that each width's code runs on a machine
// that has all of them.

namespace engine {

enum class VectorWidth {
  Scalar,
  Avx2,
  // 64-byte vectors with the byte, byte-permute and byte dot-product extensions.
  Avx512,
};

// "Scalar", "Avx2", "Avx512".
const char* VectorWidthName(VectorWidth width);

// The processor's widest width, capped by CapVectorWidth.
VectorWidth UsableVectorWidth();

// Caps UsableVectorWidth at `width` until the next call; returns the cap it replaces. For tests:
// the cap is one process-wide setting.
VectorWidth CapVectorWidth(VectorWidth width);

// Caps the width while it lives.
class ScopedVectorWidthCap {
 public:
  explicit ScopedVectorWidthCap(VectorWidth width) : replaced_(CapVectorWidth(width)) {}
  ~ScopedVectorWidthCap() { CapVectorWidth(replaced_); }
  ScopedVectorWidthCap(const ScopedVectorWidthCap&) = delete;
  ScopedVectorWidthCap& operator=(const ScopedVectorWidthCap&) = delete;

 private:
  VectorWidth replaced_;
};

}  // namespace engine
