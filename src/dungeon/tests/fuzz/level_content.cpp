// The level content is three text files under the data folder (themes, tiles, levels), which a
// player or a modder may edit: the reader must take any text and either refuse it with an error
// naming file and line, or give content whose templates are built. The input holds the three
// files one after the other, split at the byte 0x01.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dungeon/LevelContent.h"
#include "dungeon/tests/fuzz/ContentFiles.h"
#include "engine/Engine.h"
#include "engine/services/tests/FuzzSupport.h"
#include "session/tests/fuzz/FuzzScene.h"

namespace {

// The content folder inside the process's temporary data folder (removed when the run ends).
std::string folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folder = fuzz_support::ScratchFolder("dungeon");
  scene_fuzz::Begin();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  content_fuzz::WriteContentFiles(input, folder);
  // The templates are assets of the run's runtime, destroyed at the end of each input.
  engine::Runtime& rt = scene_fuzz::Begin();
  try {
    (void)game::LevelContent::Load(folder);
  } catch (const game::LevelContentError& e) {
    if (std::string(e.what()).rfind(folder + "/", 0) != 0) std::abort();  // errors name the file
  }
  scene_fuzz::End(rt);
  return 0;
}
