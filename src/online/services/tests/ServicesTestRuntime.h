#pragma once
// Runtimes for the services' tests: over a given persistent folder (a device kept across runs),
// or over a fresh one, so no stored preference of another test shows.
#include <string>

#include "engine/core/Runtime.h"
#include "engine/services/tests/ScratchFolder.h"

namespace services_testing {

inline engine::RuntimeOptions InFolder(const std::string& path) {
  engine::RuntimeOptions options;
  options.persistentDataPath = path;
  return options;
}

struct FreshRuntime {
  engine::testing::ScratchFolder scratch;
  engine::Runtime rt{InFolder(scratch.path())};
};

}  // namespace services_testing
