// A floor is built from the level content files under the data folder (themes, tiles, levels),
// which a player or a modder may edit: whatever the reader accepts for the level "FUZZ" must build
// into a floor whose tiles start and spawn their characters. The input holds the three files one
// after the other, split at the byte 0x01; the rest of the data folder is the game's own.
#include <cstdint>
#include <filesystem>
#include <string>

#include "dungeon/LevelContent.h"
#include "dungeon/LevelScene.h"
#include "dungeon/tests/fuzz/ContentFiles.h"
#include "engine/Engine.h"
#include "engine/services/tests/FuzzSupport.h"
#include "foundation/Probability.h"

namespace {

// A copy of the game's data inside the process's temporary data folder (removed when the run ends).
std::string dataFolder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dataFolder = fuzz_support::ScratchFolder("data");
  std::filesystem::copy(game::LevelContent::DefaultFolder() + "/..", dataFolder, std::filesystem::copy_options::recursive);
  engine::SceneRegistry::Register("FUZZ", [] { game::BuildLevelScene("FUZZ"); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  content_fuzz::WriteContentFiles(input, dataFolder + "/dungeon");
  engine::RuntimeOptions options;
  options.dataPath = dataFolder;
  engine::Runtime rt(std::move(options));
  try {
    if (!game::LevelContent::ForRuntime().FindLevel("FUZZ")) return 0;
  } catch (const game::LevelContentError&) {
    return 0;  // refused: the level content target covers the reader's errors
  }
  game::Probability::rnd().SetSeed(static_cast<int>(size));
  rt.LoadScene("FUZZ");
  rt.StepFrames(3, 0.02f);
  return 0;
}
