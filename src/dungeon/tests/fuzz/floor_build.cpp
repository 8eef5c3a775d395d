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
#include "session/tests/fuzz/FuzzScene.h"

namespace {

// A copy of the game's data inside the run's data folder (removed when the run ends).
std::string dataFolder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dataFolder = fuzz_support::ScratchFolder("data");
  std::filesystem::copy(game::LevelContent::DefaultFolder() + "/..", dataFolder, std::filesystem::copy_options::recursive);
  engine::SceneRegistry::Register("FUZZ", [] { game::BuildLevelScene("FUZZ"); });
  // The run's one runtime reads its content from the copy.
  fuzz_support::Runtime(dataFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  content_fuzz::WriteContentFiles(input, dataFolder + "/dungeon");
  // The content is read anew for each input (the runtime's services end with the one before), and
  // the floor with everything it made is destroyed at the end.
  engine::Runtime& rt = scene_fuzz::Begin();
  bool found = false;
  try {
    found = game::LevelContent::ForRuntime().FindLevel("FUZZ") != nullptr;
  } catch (const game::LevelContentError&) {
    // refused: the level content target covers the reader's errors
  }
  if (found) {
    game::Probability::rnd().SetSeed(static_cast<int>(size));
    rt.LoadScene("FUZZ");
    rt.StepFrames(3, 0.02f);
  }
  scene_fuzz::End(rt);
  return 0;
}
