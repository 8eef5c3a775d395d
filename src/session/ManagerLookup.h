#pragma once
// The registered manager of a type, looked up in the loaded scenes when none is registered yet;
// none when the scenes hold none (unlike Instance, which raises). For callers that tolerate a
// missing neighbour.
#include "engine/core/Runtime.h"

namespace game {

template <class T>
T* FindManager() {
  if (T::IsInstanceSet()) return &T::Instance();
  if (!engine::Runtime::HasCurrent() || !engine::Runtime::Current().FindFirst<T>()) return nullptr;
  return &T::Instance();
}

}  // namespace game
