// The game's executable: options, then one run (DungeonRun) with the quit signals handled.
#include <iostream>
#include <string>
#include <vector>

#include "apps/dungeon/DungeonOptions.h"
#include "apps/dungeon/DungeonRun.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
  dungeon_app::Options defaults;
  // Both folders are filled in before parsing, which takes them as the values to start from.
  defaults.dataDir = dungeon_app::DefaultDataDir();
  defaults.assetsDir = DUNGEON_DEFAULT_ASSETS;
  const dungeon_app::ParsedOptions parsed =
      dungeon_app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), defaults);
  if (!parsed.Accepted()) {
    std::cerr << dungeon_app::RefusalText(parsed.error);
    return dungeon_app::kExitUsage;
  }
  if (parsed.options.help) {
    // Quotes the default data folder, not the one in the parsed options.
    std::cout << dungeon_app::UsageText(defaults.dataDir);
    return dungeon_app::kExitOk;
  }
  // Installed before the run so that a Ctrl-C during start-up only sets a flag; the first frame
  // check then finds it, and the run still ends through its saving shut-down.
  dungeon_app::InstallQuitSignalHandlers();
  engine::Log::SetConsoleEcho(true);
  return dungeon_app::RunGame(parsed.options, {std::cout, std::cerr, dungeon_app::QuitSignalled});
}
