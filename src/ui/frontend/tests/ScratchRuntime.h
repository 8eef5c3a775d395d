#pragma once
// A runtime whose preference store lives in its own scratch folder, so no test sees another's.
#include <string>

#include "engine/Engine.h"
#include "engine/services/tests/ScratchFolder.h"

namespace frontend_test {

struct ScratchRuntime {
  engine::testing::ScratchFolder persistent;
  engine::Runtime rt{Options(persistent.path())};

  static engine::RuntimeOptions Options(const std::string& path) {
    engine::RuntimeOptions o;
    o.persistentDataPath = path;
    return o;
  }
};

}  // namespace frontend_test
