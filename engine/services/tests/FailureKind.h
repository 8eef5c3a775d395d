#pragma once
// The failure kind an action raises, for tables of expected failures.
#include <gtest/gtest.h>

#include <functional>

namespace engine::testing {

template <class Error>
auto FailureKind(const std::function<void()>& action) -> decltype(std::declval<Error>().kind()) {
  try {
    action();
  } catch (const Error& e) {
    return e.kind();
  }
  ADD_FAILURE() << "expected a failure";
  return {};
}

}  // namespace engine::testing
