#pragma once
// dynamic_cast<T*> of a component, worked out once per dynamic type: the offset of T inside each
// component type met (or that it has none) is kept per thread, so a look-up over many components
// costs a type comparison and a table probe each instead of a walk of the class hierarchy.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

namespace detail {

// One target type's casts, keyed by dynamic type. Open addressing, kept at most three quarters
// full and doubled past that: a game holds hundreds of component types, and a full fixed table
// would probe every slot and then walk the class hierarchy all the same.
class CastTable {
 public:
  static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;

  // The offset kept for `type`, or null when the type was not met yet.
  const std::ptrdiff_t* Find(const std::type_info* type) const {
    const Slot& slot = slots_[SlotOf(type)];
    return slot.type ? &slot.offset : nullptr;
  }

  void Add(const std::type_info* type, std::ptrdiff_t offset) {
    if ((used_ + 1) * 4 > slots_.size() * 3) {
      std::vector<Slot> old(slots_.size() * 2);
      old.swap(slots_);
      for (const Slot& s : old)
        if (s.type) slots_[SlotOf(s.type)] = s;
    }
    slots_[SlotOf(type)] = {type, offset};
    ++used_;
  }

 private:
  struct Slot {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
  };
  // The slot holding `type`, or the empty one where it belongs.
  std::size_t SlotOf(const std::type_info* type) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = (reinterpret_cast<std::uintptr_t>(type) >> 4) & mask;
    while (slots_[at].type != type && slots_[at].type) at = (at + 1) & mask;
    return at;
  }
  std::vector<Slot> slots_ = std::vector<Slot>(64);
  std::size_t used_ = 0;
};

}  // namespace detail

template <class T, class From>
T* ComponentCast(From* object) {
  using Plain = std::remove_cv_t<T>;
  if constexpr (std::is_base_of_v<Plain, From>) {
    return object;
  } else {
    static thread_local detail::CastTable table;
    const std::type_info* type = &typeid(*object);
    if (const std::ptrdiff_t* offset = table.Find(type)) {
      if (*offset == detail::CastTable::kNone) return nullptr;
      return reinterpret_cast<T*>(reinterpret_cast<char*>(const_cast<std::remove_cv_t<From>*>(object)) + *offset);
    }
    T* cast = dynamic_cast<T*>(object);
    table.Add(type, cast ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(object)
                         : detail::CastTable::kNone);
    return cast;
  }
}

}  // namespace engine
