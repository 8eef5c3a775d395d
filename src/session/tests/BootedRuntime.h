#pragma once
// A runtime in a scratch folder booted into the game's menu, its log captured, as the floor
// tests start. ECHO_LOG in the environment echoes the log and turns on the game's debug logging.
#include <cstdlib>
#include <string>

#include "engine/Engine.h"
#include "session/GameBoot.h"
#include "session/GamePrefs.h"
#include "session/tests/SessionScratch.h"
#include "types/GamePrefKey.h"

namespace session_test {

struct BootedRuntime {
  Scratch scratch;
  engine::Runtime rt{Options(scratch.path())};
  engine::LogCapture log;

  static engine::RuntimeOptions Options(const std::string& path) {
    engine::RuntimeOptions o;
    o.persistentDataPath = path;
    return o;
  }
  // Boots, then steps three frames of `delta`.
  explicit BootedRuntime(float delta) {
    if (std::getenv("ECHO_LOG")) engine::Log::SetConsoleEcho(true);
    if (std::getenv("ECHO_LOG")) game::GamePrefs::SaveBool(game::GamePrefKey::DEBUG_LOGGING, true);
    game::BootGame(rt);
    rt.StepFrames(3, delta);
  }
};

}  // namespace session_test
