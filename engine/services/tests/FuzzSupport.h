#pragma once
// Shared set-up of the fuzz targets. A fuzz run reports only its findings, so the log is silenced
// first; the process's temporary data folder (made by its first runtime) is removed when the run ends.
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Files.h"

namespace fuzz_support {

// The one runtime of a run, made on first use.
inline engine::Runtime& Runtime() {
  static engine::Runtime* const runtime = [] {
    engine::Log::SetEnabled(false);
    return new engine::Runtime();
  }();
  return *runtime;
}

// A folder of that name in the process's temporary data folder, made at the start of a run whose
// targets make a runtime of their own per input.
inline std::string ScratchFolder(const std::string& name) {
  engine::Log::SetEnabled(false);
  const engine::Runtime runtime;
  const std::string folder = engine::Paths::Combine(runtime.persistentDataPath(), name);
  engine::Directories::Create(folder);
  return folder;
}

}  // namespace fuzz_support
