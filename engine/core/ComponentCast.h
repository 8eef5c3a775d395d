#pragma once
// dynamic_cast<T*> of a component, worked out once per dynamic type: the offset of T inside each
// component type met (or that it has none) is kept per thread, so a look-up over many components
// costs a type comparison and a table probe each instead of a walk of the class hierarchy.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

template <class T, class From>
T* ComponentCast(From* object) {
  using Plain = std::remove_cv_t<T>;
  if constexpr (std::is_base_of_v<Plain, From>) {
    return object;
  } else {
    constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
    constexpr std::size_t kSlots = 64;
    struct Slot {
      const std::type_info* type = nullptr;
      std::ptrdiff_t offset = 0;
    };
    static thread_local Slot slots[kSlots];
    const std::type_info* type = &typeid(*object);
    std::size_t at = (reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots;
    for (std::size_t probe = 0; probe < kSlots; ++probe, at = (at + 1) % kSlots) {
      Slot& slot = slots[at];
      if (slot.type == type) {
        if (slot.offset == kNone) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(const_cast<std::remove_cv_t<From>*>(object)) + slot.offset);
      }
      if (!slot.type) {
        T* cast = dynamic_cast<T*>(object);
        slot.type = type;
        slot.offset = cast ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(object) : kNone;
        return cast;
      }
    }
    return dynamic_cast<T*>(object);  // a full table: more types than it holds
  }
}

}  // namespace engine
