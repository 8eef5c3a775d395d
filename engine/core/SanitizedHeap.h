#pragma once
// Whether a sanitizer's allocator serves the heap (AddressSanitizer or ThreadSanitizer). The tools
// then need each object's own allocation to see its use after release and its races, and they
// take the heap's settings without following them.

namespace engine {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitizedHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool kSanitizedHeap = true;
#else
inline constexpr bool kSanitizedHeap = false;
#endif
#else
inline constexpr bool kSanitizedHeap = false;
#endif

}  // namespace engine
