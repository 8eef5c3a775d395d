#pragma once
// The one runtime of a fuzz target's run, made on first use with the log silenced (a fuzz run
// reports only its findings). Its persistent data folder is the process's own temporary folder,
// removed when the run ends.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace fuzz_support {

inline engine::Runtime& Runtime() {
  static engine::Runtime* const runtime = [] {
    engine::Log::SetEnabled(false);
    return new engine::Runtime();
  }();
  return *runtime;
}

}  // namespace fuzz_support
