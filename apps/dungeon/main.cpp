// The game's executable: real clock, start-up hooks, first scene, then frames until quit.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Random.h"
#include "session/GameBoot.h"
#include "session/GameData.h"
#include "session/HeadlessSession.h"
#include "session/SaveIoWorker.h"
#include "session/StartupWorkCoordinator.h"

namespace {

struct Options {
  long frames = -1;  // until quit
  bool headless = false;
  std::string dataDir;
  std::string assetsDir;
  std::optional<unsigned> seed;
  std::string newCharacterName;  // headless floor visit of a new character
  std::string newCharacterClass;
};

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/dungeon";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/dungeon";
  return (std::filesystem::temp_directory_path() / "dungeon").string();
}

void Usage() {
  std::cout << "usage: dungeon [--frames N] [--headless] [--data-dir DIR] [--assets DIR] [--seed N]\n"
               "  --frames N      stop after N frames\n"
               "  --headless      run frames back to back, without waiting for the frame rate\n"
               "  --data-dir DIR  the persistent data folder (default: " << DefaultDataDir() << ")\n"
               "  --assets DIR    the game's data (phrase tables, settings; default: the build's assets)\n"
               "  --seed N        seed of the game's random source (default: drawn at start, and logged)\n"
               "  --new-character NAME --class CLASS\n"
               "                  create the character (CLASS: ranger, mage or warden), play its first floor\n"
               "                  headless through to its completion and save, then quit\n";
}

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* flag) -> const char* {
      if (i + 1 >= argc) {
        std::cerr << "dungeon: " << flag << " needs a value\n";
        return nullptr;
      }
      return argv[++i];
    };
    if (a == "--frames") {
      const char* v = value("--frames");
      if (!v) return false;
      char* end = nullptr;
      o.frames = std::strtol(v, &end, 10);
      if (*end || o.frames < 0) {
        std::cerr << "dungeon: --frames needs a whole number\n";
        return false;
      }
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--data-dir") {
      const char* v = value("--data-dir");
      if (!v) return false;
      o.dataDir = v;
    } else if (a == "--assets") {
      const char* v = value("--assets");
      if (!v) return false;
      o.assetsDir = v;
    } else if (a == "--seed") {
      const char* v = value("--seed");
      if (!v) return false;
      char* end = nullptr;
      unsigned long n = std::strtoul(v, &end, 10);
      if (*end) {
        std::cerr << "dungeon: --seed needs a whole number\n";
        return false;
      }
      o.seed = static_cast<unsigned>(n);
    } else if (a == "--new-character") {
      const char* v = value("--new-character");
      if (!v) return false;
      o.newCharacterName = v;
    } else if (a == "--class") {
      const char* v = value("--class");
      if (!v) return false;
      o.newCharacterClass = v;
    } else if (a == "--help" || a == "-h") {
      Usage();
      std::exit(0);
    } else {
      std::cerr << "dungeon: unknown option " << a << "\n";
      Usage();
      return false;
    }
  }
  if (!o.newCharacterName.empty() && !game::ParseCharacterClass(o.newCharacterClass)) {
    std::cerr << "dungeon: --new-character needs --class ranger, mage or warden\n";
    return false;
  }
  if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
  if (o.assetsDir.empty()) o.assetsDir = DUNGEON_DEFAULT_ASSETS;
  return true;
}

// Boots into the menu, plays the new character's first floor headless, saves and quits.
int RunNewCharacterVisit(engine::Runtime& runtime, const Options& options) {
  const float delta = 1.0f / 60.0f;
  for (int i = 0; i < 600 && !game::StartupWorkCoordinator::IsReady(); ++i) runtime.Step(delta);
  if (const auto refused = game::SelectNewCharacter(game::GameData::Instance(), options.newCharacterName,
                                                    *game::ParseCharacterClass(options.newCharacterClass), false)) {
    std::cerr << "dungeon: " << *refused << "\n";
    runtime.SendQuit();
    return 1;
  }
  // The floor's fades and exit wait on real time: frames are paced on the real clock.
  auto last = std::chrono::steady_clock::now();
  auto frame = [&] {
    last += std::chrono::microseconds(1000000 / 60);
    std::this_thread::sleep_until(last);
    runtime.Step(delta);
  };
  const game::FloorVisitResult visit = game::RunFloorVisit(runtime, frame, 60 * 120);
  const bool flushed = game::SaveIoWorker::Flush(game::SaveIoWorker::kExitDrainTimeoutMs);
  runtime.SendQuit();
  if (!visit.started || !visit.left || !flushed) {
    std::cerr << "dungeon: the floor visit did not complete (started: " << visit.started << ", left: " << visit.left
              << ", saves written: " << flushed << ")\n";
    return 1;
  }
  std::cout << "dungeon: the floor visit ended on " << visit.nextScene << " after " << visit.frames << " frames\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) return 2;

  engine::Log::SetConsoleEcho(true);
  std::error_code ec;
  std::filesystem::create_directories(options.dataDir, ec);
  if (ec) {
    std::cerr << "dungeon: cannot create the data folder " << options.dataDir << ": " << ec.message() << "\n";
    return 1;
  }

  engine::RuntimeOptions ro;
  ro.clock = std::make_unique<engine::SystemClock>();
  ro.persistentDataPath = options.dataDir;
  ro.dataPath = options.assetsDir;
  engine::Runtime runtime(std::move(ro));
  engine::Log::Info("Start-up: data folder " + options.dataDir);
  // Runs differ unless a seed is given; the seed is logged so a run can be repeated.
  unsigned seed = options.seed ? *options.seed : std::random_device{}();
  engine::Random::InitState(static_cast<int>(seed));
  engine::Log::Info("Start-up: random seed " + std::to_string(seed));
  game::BootGame(runtime);

  if (!options.newCharacterName.empty()) return RunNewCharacterVisit(runtime, options);

  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  bool reportedReady = false;
  for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
    float delta;
    if (options.headless) {
      delta = 1.0f / static_cast<float>(runtime.targetFrameRate > 0 ? runtime.targetFrameRate : 60);
    } else {
      auto frameLength = std::chrono::microseconds(1000000 / (runtime.targetFrameRate > 0 ? runtime.targetFrameRate : 60));
      std::this_thread::sleep_until(last + frameLength);
      auto now = clock::now();
      delta = std::chrono::duration<float>(now - last).count();
      last = now;
    }
    runtime.Step(delta);
    if (!reportedReady && game::StartupWorkCoordinator::IsReady()) {
      reportedReady = true;
      engine::Log::Info("Start-up: settled in frame " + std::to_string(runtime.frameCount()));
    }
    if (runtime.quitRequested()) break;
  }
  runtime.SendQuit();
  engine::Log::Info("Shut-down after " + std::to_string(runtime.frameCount()) + " frames");
  return 0;
}
