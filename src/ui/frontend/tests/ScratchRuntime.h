#pragma once
// A runtime whose preference store lives in its own scratch folder, so no test sees another's.
#include <string>

#include "engine/Engine.h"
#include "engine/services/tests/ScratchFolder.h"

namespace frontend_test {

struct ScratchRuntime {
  engine::testing::ScratchFolder persistent;
  engine::Runtime rt;

  // `dataPath`: the game's data folder (the phrase tables); none by default.
  explicit ScratchRuntime(const std::string& dataPath = {}) : rt(Options(persistent.path(), dataPath)) {}

  static engine::RuntimeOptions Options(const std::string& path, const std::string& dataPath = {}) {
    engine::RuntimeOptions o;
    o.persistentDataPath = path;
    o.dataPath = dataPath;
    return o;
  }
};

}  // namespace frontend_test
