#pragma once
// The runners of the checks that exist only in editor and development builds: here each logs
// that it was skipped and reads neither argument.

namespace game {

class GameDataTest;

struct MinimapBoundsRegressionTestRunner {
  static void Run(GameDataTest& owner);

  static constexpr const char* LOG_PREFIX = "[MINIMAP_BOUNDS_TEST]";
  static constexpr int RANDOM_FUZZ_SEED = 91731;
  static constexpr int RANDOM_FUZZ_SCENARIOS = 40;
};

struct PlayerSaveMechanicsSmokeTestRunner {
  static void Run(GameDataTest& owner, bool restoreOriginalStateAfterTest);

  static constexpr const char* LOG_PREFIX = "[PLAYER_SAVE_SMOKE]";
};

struct SharedDataMechanicsSmokeTestRunner {
  static void Run(GameDataTest& owner, bool restoreOriginalStateAfterTest);

  static constexpr const char* LOG_PREFIX = "[SHARED_SMOKE]";
};

}  // namespace game
