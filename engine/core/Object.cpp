#include "engine/core/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<int> g_nextId{1};
}

Object::Object() : Object(std::string{}) {}

Object::Object(std::string name)
    : id_(g_nextId++), name_(std::move(name)), token_(std::make_shared<detail::LifeToken>()) {
  token_->object = this;
}

Object::Object(const Object& other) : Object(other.name_) {}

Object::~Object() {
  token_->alive = false;
  token_->object = nullptr;
}

}  // namespace engine
