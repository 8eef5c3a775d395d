/*
 * Answers with the smaller of two widths: what the processor offers, probed once, and a
 * process-wide cap that starts at the widest value.
 */
#include "engine/core/VectorWidth.h"

#include <algorithm>
#include <atomic>

namespace engine {
namespace {

VectorWidth OfferedWidth() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  // All three extensions are required; a processor with only some of them goes on to the Avx2
  // test.
  if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi") &&
      __builtin_cpu_supports("avx512vnni"))
    return VectorWidth::Avx512;
  if (__builtin_cpu_supports("avx2")) return VectorWidth::Avx2;
#endif
  return VectorWidth::Scalar;
}

std::atomic<VectorWidth> cap{VectorWidth::Avx512};

}  // namespace

const char* VectorWidthName(VectorWidth width) {
  switch (width) {
    case VectorWidth::Scalar:
      return "Scalar";
    case VectorWidth::Avx2:
      return "Avx2";
    case VectorWidth::Avx512:
      return "Avx512";
  }
  return "Unknown";
}

VectorWidth UsableVectorWidth() {
  static const VectorWidth offered = OfferedWidth();
  // Relies on the enumerators standing in order from narrowest to widest: Avx2 offered under a
  // Scalar cap gives Scalar.
  return std::min(offered, cap.load(std::memory_order_relaxed));
}

VectorWidth CapVectorWidth(VectorWidth width) { return cap.exchange(width, std::memory_order_relaxed); }

}  // namespace engine
