#pragma once
// Sets a writable switch of CustomConstants (or any other process-wide tuning value) for as long
// as the override lives, then puts the earlier value back, so a test that changes a switch never
// changes it for the tests after it, whatever their order.
//
//   game::ScopedConstantOverride noKick(game::CustomConstants::PLAYER_KICK_BREAKABLE_ENABLED, false);
#include <utility>

namespace game {

template <class T>
class ScopedConstantOverride {
 public:
  ScopedConstantOverride(T& constant, T value) : constant_(constant), saved_(constant) { constant_ = std::move(value); }
  ~ScopedConstantOverride() { constant_ = std::move(saved_); }
  ScopedConstantOverride(const ScopedConstantOverride&) = delete;
  ScopedConstantOverride& operator=(const ScopedConstantOverride&) = delete;

  // Another value within the same scope; the value from before the scope still comes back.
  void Set(T value) { constant_ = std::move(value); }

 private:
  T& constant_;
  T saved_;
};

template <class T, class U>
ScopedConstantOverride(T&, U) -> ScopedConstantOverride<T>;

}  // namespace game
