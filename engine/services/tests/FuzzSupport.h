#pragma once
// Shared set-up of the fuzz targets. A fuzz run reports only its findings, so the log is silenced
// first. A target builds its runtime and scene once and puts back between inputs only what an
// input changes: a runtime, its services and the game's objects made anew for every input cost
// far more than most inputs do, and libFuzzer's bookkeeping grows with the code that one input
// runs, so a target that rebuilt them went through a few inputs a second.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Files.h"

namespace fuzz_support {

// The run's data folder, removed when the run ends: in memory where the system has a memory file
// system, so that the game's writes (the preference flush, the content files an input is written
// to) cost no device syncs.
inline const std::string& DataFolder() {
  static const std::string folder = [] {
    const std::filesystem::path memory = "/dev/shm";
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory(memory, ec) ? memory : std::filesystem::temp_directory_path();
    std::string pattern = (base / "dungeon-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
  }();
  static const bool cleanup = [] {
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    });
    return true;
  }();
  (void)cleanup;
  return folder;
}

// The one runtime of a run, made on first use over the data folder above; `dataPath` (the
// application's own data) counts only on that first use.
inline engine::Runtime& Runtime(std::string dataPath = {}) {
  static engine::Runtime* const runtime = [&] {
    engine::Log::SetEnabled(false);
    engine::RuntimeOptions options;
    options.persistentDataPath = DataFolder();
    options.dataPath = std::move(dataPath);
    return new engine::Runtime(std::move(options));
  }();
  return *runtime;
}

// A folder of that name in the run's data folder.
inline std::string ScratchFolder(const std::string& name) {
  engine::Log::SetEnabled(false);
  const std::string folder = engine::Paths::Combine(DataFolder(), name);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace fuzz_support
