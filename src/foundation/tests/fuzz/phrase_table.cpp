// Phrase tables are text files under the data folder (localization/<language>.txt, or one table of
// several languages), which a player or a translator may edit: the loaders must take any text, and
// every phrase they give must be shown with and without format arguments. The input's first byte
// picks the loader: even the one-language file, odd the table of languages.
#include <cstdint>

#include "engine/Engine.h"
#include "foundation/tests/fuzz/PhraseTableScene.h"
#include "session/tests/fuzz/FuzzScene.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEnabled(false);
  scene_fuzz::Begin();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static phrase_table_fuzz::Scene scene(fuzz_support::Runtime());
  scene.Run(data, size);
  return 0;
}
