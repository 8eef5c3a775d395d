#pragma once
// The physics world's own component casts: which components are colliders, which a rigidbody.
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Colliders.h"

namespace engine {

// The T inside a component, or none: dynamic_cast's answer, kept per dynamic type in a table
// that grows with the types met. The transform sync asks it of every component below each moved
// transform, each contact test for the rigidbody above both colliders; a game has more component
// types than ComponentCast's fixed table holds (a full table probes every slot and then walks the
// class hierarchy all the same).
template <class T>
class GrowingCast {
 public:
  T* Of(Component* component) {
    const std::type_info* type = &typeid(*component);
    const Slot& slot = Find(type);
    if (slot.type) {
      if (slot.offset == kNone) return nullptr;
      return reinterpret_cast<T*>(reinterpret_cast<char*>(component) + slot.offset);
    }
    T* cast = dynamic_cast<T*>(component);
    Add(type, cast ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(component) : kNone);
    return cast;
  }

 private:
  static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
  struct Slot {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
  };
  // The slot holding `type`, or the empty one where it belongs (open addressing, at most three
  // quarters full).
  Slot& Find(const std::type_info* type) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = (reinterpret_cast<std::uintptr_t>(type) >> 4) & mask;; at = (at + 1) & mask)
      if (slots_[at].type == type || !slots_[at].type) return slots_[at];
  }
  void Add(const std::type_info* type, std::ptrdiff_t offset) {
    if ((used_ + 1) * 4 > slots_.size() * 3) {
      std::vector<Slot> old(slots_.size() * 2);
      old.swap(slots_);
      for (const Slot& s : old)
        if (s.type) Find(s.type) = s;
    }
    Find(type) = {type, offset};
    ++used_;
  }
  std::vector<Slot> slots_ = std::vector<Slot>(64);
  std::size_t used_ = 0;
};

using ColliderCasts = GrowingCast<Collider>;

}  // namespace engine
