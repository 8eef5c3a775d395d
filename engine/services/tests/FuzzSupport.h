#pragma once
// Shared set-up of the fuzz targets. A fuzz run reports only its findings, so the log is silenced
// first. A target builds its runtime and scene once and puts back between inputs only what an
// input changes: a runtime, its services and the game's objects made anew for every input cost
// far more than most inputs do, and libFuzzer's bookkeeping grows with the code that one input
// runs, so a target that rebuilt them went through a few inputs a second.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Files.h"

// The edge counters of the program's instrumented code (clang's inline 8-bit counters, one section
// in a statically linked program), which libFuzzer reads after each input. Their bounds are taken
// in assembly: a C++ declaration of the section's start would clash in this source with the
// compiler's own (which it then renames, and libFuzzer is handed an empty section). Null in a
// program built without them.
#if defined(__clang__) && defined(__ELF__) && defined(__x86_64__)
asm(".weak __start___sancov_cntrs\n"
    ".weak __stop___sancov_cntrs\n"
    ".pushsection .data.rel.ro.dungeon_fuzz_counters,\"aw\",@progbits\n"
    ".weak dungeon_fuzz_counters\n"
    ".balign 8\n"
    "dungeon_fuzz_counters:\n"
    ".quad __start___sancov_cntrs\n"
    ".quad __stop___sancov_cntrs\n"
    ".popsection\n");
extern "C" std::uint8_t* const dungeon_fuzz_counters[2];
#else
inline std::uint8_t* const dungeon_fuzz_counters[2] = {nullptr, nullptr};
#endif

namespace fuzz_support {

// What an input covers is what libFuzzer's counters hold when the input returns, and libFuzzer's
// bookkeeping costs per feature of every input: the set-up and the tear-down around the code under
// test run the same game code for every input (thousands of features that tell the inputs apart in
// nothing), and at a few tens of thousands of features an input that bookkeeping took most of a
// run. These keep them out, so that the run is guided by the code under test alone.

// The counters' bytes (none in a program without them).
inline std::size_t CounterBytes() {
  const std::uint8_t* start = dungeon_fuzz_counters[0];
  const std::uint8_t* stop = dungeon_fuzz_counters[1];
  return start && stop > start ? static_cast<std::size_t>(stop - start) : 0;
}

// Counts nothing of what this input ran so far (call it when the set-up before the code under
// test is done).
inline void ForgetCoverage() {
  if (const std::size_t n = CounterBytes()) std::memset(dungeon_fuzz_counters[0], 0, n);
}

// The code run while one lives leaves the input's coverage as it found it. The counters are kept
// in one buffer of the run (not one nested in another): a fresh copy of this size for each input
// cost more in page faults than the copying.
class Uncounted {
 public:
  Uncounted() {
    if (const std::size_t n = CounterBytes()) {
      Kept().resize(n);
      std::memcpy(Kept().data(), dungeon_fuzz_counters[0], n);
    }
  }
  ~Uncounted() {
    if (const std::size_t n = CounterBytes()) std::memcpy(dungeon_fuzz_counters[0], Kept().data(), n);
  }
  Uncounted(const Uncounted&) = delete;
  Uncounted& operator=(const Uncounted&) = delete;

 private:
  static std::vector<std::uint8_t>& Kept() {
    static std::vector<std::uint8_t> counters;
    return counters;
  }
};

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
