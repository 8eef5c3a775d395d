#include "engine/core/Object.h"

#include <atomic>
#include <cstddef>
#include <memory>

#include "engine/core/GroupedStorage.h"

namespace engine {
namespace {
std::atomic<int> g_nextId{1};
}  // namespace

namespace {

// Every object has a token, and every reference reads one: tokens kept together, away from the
// objects and names the general heap would put between them, and without its cost per object.
template <class T>
struct TokenAllocator {
  using value_type = T;
  TokenAllocator() = default;
  template <class U>
  TokenAllocator(const TokenAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(GroupedStorage::LifeTokens().Allocate(n * sizeof(T))); }
  void deallocate(T* memory, std::size_t n) noexcept { GroupedStorage::LifeTokens().Release(memory, n * sizeof(T)); }
  template <class U>
  bool operator==(const TokenAllocator<U>&) const {
    return true;
  }
};

}  // namespace

Object::Object()
    : token_(std::allocate_shared<detail::LifeToken>(TokenAllocator<detail::LifeToken>{})), id_(g_nextId++) {
  token_->object = this;
}

Object::Object(const Object&) : Object() {}

Object::~Object() {
  token_->alive = false;
  token_->object = nullptr;
}

}  // namespace engine
